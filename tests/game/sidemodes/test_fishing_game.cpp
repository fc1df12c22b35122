#include "game/sidemodes/FishingGame.h"

#include "block/BlockRegistry.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tevak2;

namespace {

// A row of water along +x at y 64, z 0, from x0 to x1.
std::unique_ptr<World> fishingTestPond(int x0, int x1)
{
    BlockRegistry::init();
    auto w = std::make_unique<World>();
    for (int x = x0; x <= x1; ++x)
        w->setBlock(x, 64, 0, BlockId::Water);
    return w;
}

void fishingTestCharge(FishingGame& g, float seconds)
{
    g.beginCharge();
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
        g.update(0.05f);
}

} // namespace

// A full charge reaches 18 blocks and lands 16 to 19 out; an empty one tries
// 4, 3, 5, 3 and 6 blocks.
TEST(FishingGame, CastReachFollowsTheCharge)
{
    struct Row {
        float chargeSeconds; // 0 or the full swing's top, pi / 2.75
        int onlyWaterAt;
        bool lands;
    };
    const float top = 3.14159265f / 2.75f;
    const Row rows[] = {
        {top, 18, true}, {top, 16, true}, {top, 19, true}, {top, 15, false}, {top, 20, false},
        {0.0f, 4, true}, {0.0f, 3, true}, {0.0f, 6, true}, {0.0f, 7, false},
    };
    for (const Row& r : rows) {
        auto w = fishingTestPond(r.onlyWaterAt, r.onlyWaterAt);
        FishingGame g;
        fishingTestCharge(g, r.chargeSeconds);
        const bool landed = g.cast(*w, glm::vec3(0.5f, 65.5f, 0.5f), glm::vec3(1.0f, 0.0f, 0.0f), 7u);
        EXPECT_EQ(landed, r.lands) << "charge " << g.charge() << " water at " << r.onlyWaterAt;
        if (landed) {
            EXPECT_FLOAT_EQ(g.bobber().x, static_cast<float>(r.onlyWaterAt) + 0.5f);
            EXPECT_FLOAT_EQ(g.bobber().y, 64.92f);
            EXPECT_EQ(g.phase(), FishingGame::Phase::Waiting);
        } else {
            EXPECT_EQ(g.phase(), FishingGame::Phase::Resolved);
        }
    }
}

// Straight up or down, or outside the charge, a cast does nothing useful.
TEST(FishingGame, CastRefusals)
{
    auto w = fishingTestPond(3, 20);
    FishingGame idle;
    EXPECT_FALSE(idle.cast(*w, glm::vec3(0.5f, 70.0f, 0.5f), glm::vec3(1.0f, -0.25f, 0.0f), 1u));
    EXPECT_EQ(idle.phase(), FishingGame::Phase::Idle);
    FishingGame down;
    fishingTestCharge(down, 0.5f);
    EXPECT_FALSE(down.cast(*w, glm::vec3(5.5f, 70.0f, 0.5f), glm::vec3(0.0f, -1.0f, 0.0f), 1u));
    EXPECT_EQ(down.phase(), FishingGame::Phase::Resolved);
}

// The bite comes, the marker sweeps, a strike at the zone's centre is a
// bullseye, and an unanswered bite resolves after 3.5 s and returns to idle.
TEST(FishingGame, BiteStrikeAndTimeouts)
{
    auto w = fishingTestPond(3, 20);
    FishingGame g;
    fishingTestCharge(g, 0.8f);
    ASSERT_TRUE(g.cast(*w, glm::vec3(0.5f, 70.0f, 0.5f), glm::vec3(1.0f, -0.25f, 0.0f), 123u));
    EXPECT_GE(g.biteDelay(), 1.25f);
    EXPECT_LE(g.biteDelay(), 3.6f);
    EXPECT_GE(g.target(), 0.22f);
    EXPECT_LE(g.target(), 0.78f);
    FishingGame timeout = g;
    int guard = 0;
    while (g.phase() == FishingGame::Phase::Waiting && guard++ < 100)
        g.update(0.1f);
    ASSERT_EQ(g.phase(), FishingGame::Phase::Bite);
    // Step in small increments until the marker sits inside the inner band.
    guard = 0;
    while (std::abs(g.marker() - g.target()) > 0.15f * g.tolerance() && guard++ < 10000)
        g.update(0.0005f);
    const FishingGame::HookResult hit = g.hook();
    EXPECT_EQ(hit.outcome, FishingGame::Outcome::Catch);
    EXPECT_EQ(hit.reward, 3u);
    EXPECT_GT(hit.quality, 0.8f);
    EXPECT_FLOAT_EQ(g.resultTimer(), 1.4f);
    EXPECT_EQ(g.hook().outcome, FishingGame::Outcome::None);

    guard = 0;
    while (timeout.phase() == FishingGame::Phase::Waiting && guard++ < 100)
        timeout.update(0.1f);
    for (int k = 0; k < 34; ++k)
        timeout.update(0.1f);
    EXPECT_EQ(timeout.phase(), FishingGame::Phase::Bite);
    timeout.update(0.1f);
    timeout.update(0.1f); // 3.6 s into the bite
    EXPECT_EQ(timeout.phase(), FishingGame::Phase::Resolved);
    for (int k = 0; k < 9; ++k)
        timeout.update(0.1f);
    EXPECT_EQ(timeout.phase(), FishingGame::Phase::Resolved);
    timeout.update(0.1f);
    timeout.update(0.1f);
    EXPECT_EQ(timeout.phase(), FishingGame::Phase::Idle);
}

TEST(FishingGame, UpdateStepIsClamped)
{
    FishingGame big;
    big.beginCharge();
    big.update(5.0f);
    FishingGame tenth;
    tenth.beginCharge();
    tenth.update(0.1f);
    EXPECT_FLOAT_EQ(big.charge(), tenth.charge());
    FishingGame back;
    back.beginCharge();
    back.update(-1.0f);
    EXPECT_EQ(back.charge(), 0.0f);
    EXPECT_EQ(FishingGame::rewardForError(0.0f, 0.0f), 0);
    EXPECT_NEAR(FishingGame::timingMarker(-3.0f, 1.0f), 0.0f, 1e-6f);
}

// In steps of a sixteenth of a second, which add up exactly: the bite ends on the step that reaches
// its 3.5 s window, and the result clears on the step that uses up its second.
TEST(FishingGame, TheBiteAndTheResultEndOnTheStepThatMeetsThemExactly)
{
    auto w = fishingTestPond(3, 20);
    FishingGame g;
    fishingTestCharge(g, 0.8f);
    ASSERT_TRUE(g.cast(*w, glm::vec3(0.5f, 70.0f, 0.5f), glm::vec3(1.0f, -0.25f, 0.0f), 77u));
    int guard = 0;
    while (g.phase() == FishingGame::Phase::Waiting && guard++ < 200)
        g.update(0.0625f);
    ASSERT_EQ(g.phase(), FishingGame::Phase::Bite);
    for (int k = 1; k <= 55; ++k) {
        g.update(0.0625f);
        ASSERT_EQ(g.phase(), FishingGame::Phase::Bite) << k;
    }
    g.update(0.0625f);
    ASSERT_EQ(g.phase(), FishingGame::Phase::Resolved) << "the 56th step reaches 3.5 s";
    for (int k = 1; k <= 15; ++k) {
        g.update(0.0625f);
        ASSERT_EQ(g.phase(), FishingGame::Phase::Resolved) << k;
    }
    g.update(0.0625f);
    EXPECT_EQ(g.phase(), FishingGame::Phase::Idle) << "the 16th step uses up the result's second";
}

// Both sides of each reward edge, the edges themselves included, and the marker
// running 0 to 1 and back.
TEST(FishingGame, RewardEdgesAndMarkerSweep)
{
    const struct {
        float error;
        int reward;
    } rewards[] = {{0.0f, 3}, {0.18f, 3}, {0.19f, 2}, {0.55f, 2}, {0.56f, 1}, {1.0f, 1}, {1.01f, 0}};
    for (const auto& r : rewards)
        EXPECT_EQ(FishingGame::rewardForError(r.error, 1.0f), r.reward) << r.error;
    const struct {
        float time, at;
    } sweeps[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.5f, 0.5f}, {2.0f, 0.0f}, {2.5f, 0.5f}};
    for (const auto& m : sweeps)
        EXPECT_NEAR(FishingGame::timingMarker(m.time, 1.0f), m.at, 0.001f) << m.time;
}
