// The Terra mode's fixed facts, the air rule when there is nothing to add,
// swimming, and a jump that peaks alike at every frame rate.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "player/TerraMoveset.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tevak2 {
namespace {

constexpr float kDt = 1.0f / 60.0f;

} // namespace

TEST(TerraFacts, ModeTuningAndAFreshMoveset)
{
    // The number itself is pinned, so putting another mode ahead of this one in the enum fails
    // here.
    EXPECT_EQ(static_cast<int>(GameMode::Terra), 9);
    EXPECT_TRUE(gmIsTerra(GameMode::Terra));
    EXPECT_TRUE(gmHasMoveset(GameMode::Terra));
    EXPECT_FALSE(gmIsUltra(GameMode::Terra));
    EXPECT_GT(TerraMoveset::kSprintSpeed, TerraMoveset::kMaxSpeed);
    EXPECT_GT(TerraMoveset::kJump, 0.0f);
    const TerraInput defaults;
    EXPECT_EQ(defaults.surfaceFriction, 1.0f);
    EXPECT_EQ(defaults.surfaceAccel, 1.0f);
    EXPECT_EQ(defaults.surfaceSpeed, 1.0f);
    // A fresh moveset counts as grounded, so the tests that start in water or in the air clear the
    // flag themselves.
    const TerraMoveset fresh;
    EXPECT_TRUE(fresh.onGround);
    EXPECT_FALSE(fresh.ducked);
    EXPECT_EQ(fresh.speed, 0.0f);
    EXPECT_EQ(fresh.coyoteTimer, 0.0f);
    EXPECT_FALSE(fresh.surfing);
    EXPECT_FALSE(TerraStepOut{}.jumped);
}

// No wish in the air, no speed or no time leaves the velocity as it was.
TEST(TerraFacts, AirAccelerationWithNothingToAddKeepsTheVelocity)
{
    // Every component is nonzero, so a change on any axis shows. The three calls below each take
    // away one thing: the wish direction, the wish speed, then the time.
    const glm::vec3 coast(3.0f, -1.0f, 2.0f);
    EXPECT_EQ(TerraMoveset::airAccelerate(coast, glm::vec3(0.0f), 6.25f, 100.0f, kDt), coast);
    EXPECT_EQ(TerraMoveset::airAccelerate(coast, {0.0f, 0.0f, 1.0f}, 0.0f, 100.0f, kDt), coast);
    EXPECT_EQ(TerraMoveset::airAccelerate(coast, {0.0f, 0.0f, 1.0f}, 6.25f, 100.0f, 0.0f), coast);
}

// In deep water an idle swimmer sinks slowly and one holding jump rises.
TEST(TerraFacts, AnIdleSwimmerSinksSlowlyAndAHeldJumpRises)
{
    BlockRegistry::init();
    ItemRegistry::init();
    for (const bool jump : {false, true}) {
        auto w = std::make_unique<World>();
        // Stone at y 50 is the floor, with water from 51 to 70. Starting at y 60 keeps the swimmer
        // well away from both the floor and the surface for the half second tested.
        for (int y = 50; y <= 70; ++y)
            for (int z = 0; z <= 8; ++z)
                for (int x = 0; x <= 8; ++x)
                    w->setBlock(x, y, z, y == 50 ? BlockId::Stone : BlockId::Water);
        Player p;
        p.mode = GameMode::Terra;
        p.size = {0.6f, 1.8f, 0.6f};
        p.pos = {4.5f, 60.0f, 4.5f};
        p.inLiquid = true;
        TerraMoveset sm;
        sm.onGround = false;
        TerraInput in;
        in.jumpHeld = jump;
        for (int i = 0; i < 30; ++i) {
            // The test supplies the liquid flag afresh before every step, so the result does not
            // depend on what the update leaves in it.
            p.inLiquid = true;
            sm.update(p, *w, in, kDt, 30.0f);
        }
        if (jump) {
            EXPECT_GT(p.pos.y, 60.5f);
        } else {
            EXPECT_LT(p.pos.y, 60.0f);
            // Sinking must be slow: less than one block in 30 ticks, half a second.
            EXPECT_GT(p.pos.y, 59.0f);
        }
    }
}

// A tapped jump leaves the ground and peaks at the same height whatever the frame rate.
TEST(TerraFacts, ATappedJumpPeaksAlikeAtEveryFrameRate)
{
    BlockRegistry::init();
    ItemRegistry::init();
    // Zero means no peak has been recorded yet. The first rate in the list is 1/60, so its peak
    // becomes the reference for the others.
    float peakAt60 = 0.0f;
    for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 250.0f, 1.0f / 1000.0f}) {
        auto w = std::make_unique<World>();
        for (int x = -4; x <= 4; ++x)
            for (int z = 4; z <= 12; ++z)
                w->setBlock(x, 64, z, BlockId::Stone);
        Player p;
        p.mode = GameMode::Terra;
        p.size = {0.6f, 1.8f, 0.6f};
        p.pos = {0.5f, 65.0f, 8.5f};
        TerraMoveset sm;
        TerraInput in;
        // Settling uses the fixed step at every rate, so each jump starts from the same state and
        // only the jump itself runs at the tested step.
        for (int i = 0; i < 10; ++i)
            sm.update(p, *w, in, kDt, 30.0f);
        ASSERT_TRUE(p.onGround) << 1.0f / dt;
        in.jumpPressed = true;
        float peak = 0.0f;
        // Each rate covers the same 0.6 s of flight, about 18 steps at 30 frames a second and 600
        // at 1000.
        const int steps = static_cast<int>(0.6f / dt);
        for (int i = 0; i < steps; ++i) {
            sm.update(p, *w, in, dt, 30.0f);
            // The press lasts one step and jump is never marked as held, which makes this a tap.
            in.jumpPressed = false;
            // Height is measured from y 65, the top of the stone the player stood on.
            peak = std::max(peak, p.pos.y - 65.0f);
        }
        if (peakAt60 == 0.0f)
            peakAt60 = peak;
        // This lower bound keeps the comparison below from passing when no rate leaves the ground.
        EXPECT_GT(peak, 0.3f) << 1.0f / dt;
        EXPECT_NEAR(peak, peakAt60, 0.1f) << 1.0f / dt;
    }
}

} // namespace tevak2

namespace tevak2 {

// Off the ground a jump is allowed only while time is left after this tick.
TEST(TerraFacts, CoyoteJumpNeedsTimeLeftAfterTheTick)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Row {
        float coyote;
        float dt;
        bool jumps;
    };
    // The tick is taken off before the timer is judged: 0.08 - 0.05 leaves 0.03 and jumps, 0.03 -
    // 0.05 runs out, and 0.05 - 0.05 leaves exactly nothing, which is also refused. At 1/60 a
    // timer of 0.02 still has about 0.003 left.
    const Row rows[] = {
        {0.08f, 0.05f, true}, {0.03f, 0.05f, false}, {0.05f, 0.05f, false}, {0.02f, 1.0f / 60.0f, true},
        {0.0f, 1.0f / 60.0f, false},
    };
    for (const Row& r : rows) {
        // The world stays empty, so there is no ground to jump from and only the timer can allow
        // the jump.
        auto w = std::make_unique<World>();
        Player p;
        p.mode = GameMode::Terra;
        p.size = {0.6f, 1.8f, 0.6f};
        p.pos = {0.5f, 80.0f, 0.5f};
        TerraMoveset sm;
        sm.onGround = false;
        sm.coyoteTimer = r.coyote;
        TerraInput in;
        in.jumpPressed = true;
        const TerraStepOut out = sm.update(p, *w, in, r.dt, 30.0f);
        EXPECT_EQ(out.jumped, r.jumps) << r.coyote << " s left, tick " << r.dt;
        // A jump spends whatever time was left, so it cannot be used twice. Without one the timer
        // runs down by the tick and stops at zero: 0.03 less 0.05 gives 0, not -0.02.
        EXPECT_EQ(sm.coyoteTimer, r.jumps ? 0.0f : std::max(r.coyote - r.dt, 0.0f)) << r.coyote;
    }
}

} // namespace tevak2
