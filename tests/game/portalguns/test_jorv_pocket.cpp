/*
 * Checks how pockets are addressed and their folders named, then follows a portal shot from fire
 * through repeated ticks to its opening. Firing resets the shot and sets its unit direction, scale
 * and dimension; each tick moves it on and returns true only when the portal opens. Open-air
 * flights here share one sum: a range of 8 blocks at 36 blocks per second takes 0.222 s. A flight
 * can also end with no portal, so flying and opening.open are checked separately.
 */
#include "block/BlockRegistry.h"
#include "game/portalguns/JorvPocket.h"
#include "game/portalguns/JorvPortalShot.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace tevak2 {
namespace {

TEST(JorvPocketAddress, SerialsOfOneSeedNeverCollideAndTheSeedCounts)
{
    std::set<uint32_t> seen;
    // insert reports false in second for a value already held, so a repeat fails at the serial
    // that caused it.
    for (uint32_t i = 1; i <= 256; ++i)
        EXPECT_TRUE(seen.insert(jorvPocketAddress(1337, i)).second) << i;
    EXPECT_NE(jorvPocketAddress(1337, 1), 0u);
    EXPECT_NE(jorvPocketAddress(1337, 1), jorvPocketAddress(1338, 1));
    EXPECT_EQ(jorvPocketAddress(1337, 1), jorvPocketAddress(1337, 1));
}

TEST(JorvPocketAddress, FolderHoldsEightUpperCaseHexDigits)
{
    // 26 is 1A in hex, padded with zeros to eight digits.
    EXPECT_EQ(jorvPocketDirectory("/tmp/world", 26), "/tmp/world/DIM-JORV-0000001A");
    EXPECT_EQ(jorvPocketDirectory("w/", 0xDEADBEEFu), "w//DIM-JORV-DEADBEEF") << "base is kept as given";
    EXPECT_EQ(jorvPocketDirectory("", 26), "") << "a world with no folder has no pocket folders";
}

TEST(JorvPortalShotFlight, ScaleFollowsTheSizeFactorWithinItsBounds)
{
    struct Case {
        float size, scale;
    };
    // The scale is 0.72 times the size factor, held between 0.2 and 2: 0.1 counts as 0.2 and gives
    // 0.144, while 3.0 counts as 2 and gives 1.44.
    for (const Case c : {Case{0.1f, 0.144f}, Case{3.0f, 1.44f}, Case{1.0f, 0.72f}, Case{2.0f, 1.44f}}) {
        JorvPortalShot shot;
        shot.fire({0, 5, 0}, {0, 0, -2}, 0, false, c.size);
        EXPECT_FLOAT_EQ(shot.scale, c.scale) << c.size;
        EXPECT_FLOAT_EQ(shot.direction.z, -1.0f);
    }
}

TEST(JorvPortalShotFlight, ADegenerateDirectionLeavesTheShotIdle)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Covers a zero vector, one too short to give a heading, and two that cannot be normalised to
    // finite numbers.
    for (const glm::vec3 d : {glm::vec3(0.0f), glm::vec3(0.0f, 0.0005f, 0.0f), glm::vec3(nan, 0, 0), glm::vec3(inf, 0, 0)}) {
        JorvPortalShot shot;
        // Set by hand so the test can tell that a refused shot still clears the old opening.
        shot.opening.open = 1;
        shot.fire({0, 5, 0}, d, 3, true, 1.0f);
        EXPECT_FALSE(shot.flying);
        EXPECT_FALSE(shot.opening.open) << "firing discards the previous opening";
        EXPECT_FALSE(shot.returnHome);
    }
}

TEST(JorvPortalShotFlight, OpensInAirAtRangeAndAboveAFloor)
{
    BlockRegistry::init();
    World air;
    JorvPortalShot shot;
    shot.fire({0, 5, 0}, {0, 0, -1}, 4, true, 1.0f);
    EXPECT_TRUE(shot.flying);
    EXPECT_EQ(shot.opening.dim, 4);
    EXPECT_FALSE(shot.tick(air, 0.05f));
    EXPECT_TRUE(shot.flying);
    EXPECT_LT(shot.position.z, -1.0f);
    int opened = 0;
    // One tick has already run, so the portal opens on the fourth pass, the fifth tick in all; the
    // other passes must return false.
    for (int i = 0; i < 20; ++i)
        opened += shot.tick(air, 0.05f) ? 1 : 0;
    EXPECT_EQ(opened, 1) << "true exactly on the opening tick";
    EXPECT_FALSE(shot.flying);
    EXPECT_TRUE(shot.opening.open);
    EXPECT_FLOAT_EQ(shot.opening.openT, 1.0f);
    EXPECT_NEAR(shot.opening.center.z, -8.0f, 1e-3f);
    EXPECT_NEAR(shot.opening.normal.z, 1.0f, 1e-6f) << "faces back along the flight";

    World floor;
    for (int x = -2; x <= 2; ++x)
        for (int z = -12; z <= 1; ++z)
            floor.setBlock(x, 0, z, BlockId::Stone);
    // Reuses the opened shot: fire clears the old portal, so the assert below can only be met by
    // this second flight.
    shot.fire({0, 2.62f, 0}, {0, 0, -1}, 0, false, 1.0f);
    for (int i = 0; i < 20; ++i)
        shot.tick(floor, 0.05f);
    ASSERT_TRUE(shot.opening.open);
    // The floor's top is at y 1, so the centre sits 1.025 above it and 0.595 below the line of
    // flight.
    EXPECT_NEAR(shot.opening.center.y, 2.025f, 1e-4f) << "the lowest candidate touches the floor, the next is free";
    EXPECT_NEAR(shot.opening.center.z, -8.0f, 1e-3f);
}

// However the frame times add up, a shot through open air opens at its full
// range on the first tick that reaches it. The last row's third frame ends the
// flight a thousandth short of the range, which counts as arrived rather than
// costing one more sliver of a step.
TEST(JorvPortalShotFlight, OpensAtFullRangeWhateverTheFrameTimes)
{
    BlockRegistry::init();
    World air;
    struct Case {
        std::vector<float> frames;
        float rest;
        int openingTick;
    };
    // At 36 blocks per second, 0.05 s frames cover 1.8 blocks each, so the fifth reaches 8. A 0.5
    // s frame would cover 18 at once, yet the portal opens on tick 3, as with 0.1 s, because the
    // travel of one tick is limited. The set frames of the last row add up to 0.22219 s, or 7.999
    // blocks.
    for (const Case& c : {Case{{}, 0.05f, 5}, Case{{}, 0.1f, 3}, Case{{}, 0.5f, 3}, Case{{}, 0.016f, 14},
                          Case{{0.1f, 0.1f, 0x1.6ba234p-6f}, 0.016f, 3}}) {
        JorvPortalShot shot;
        shot.fire({0.5f, 5.5f, 0.5f}, {0, 0, -1}, 0, false, 1.0f);
        int openedAt = 0;
        for (int t = 1; t <= 40 && openedAt == 0; ++t) {
            const size_t i = static_cast<size_t>(t - 1);
            if (shot.tick(air, i < c.frames.size() ? c.frames[i] : c.rest))
                openedAt = t;
        }
        EXPECT_EQ(openedAt, c.openingTick) << c.frames.size() << " set frames, then " << c.rest;
        // The tolerance of 0.002 leaves room for the row that stops 0.001 short.
        EXPECT_NEAR(shot.opening.center.z, 0.5f - 8.0f, 2e-3f) << c.frames.size() << " set frames, then " << c.rest;
    }
}

TEST(JorvPortalShotFlight, NoRoomMeansNoPortal)
{
    BlockRegistry::init();
    World solid;
    for (int x = -3; x <= 3; ++x)
        for (int y = 0; y <= 10; ++y)
            for (int z = -4; z <= 3; ++z)
                if (!(x == 0 && y == 5 && z == 0))
                    solid.setBlock(x, y, z, BlockId::Stone);
    JorvPortalShot shot;
    shot.fire({0.5f, 5.5f, 0.5f}, {0, 0, -1}, 0, false, 1.0f);
    // False is also what a shot still in flight returns, so the two checks below are needed to
    // show that it ended without a portal.
    EXPECT_FALSE(shot.tick(solid, 0.05f));
    EXPECT_FALSE(shot.flying);
    EXPECT_FALSE(shot.opening.open);
}

} // namespace
} // namespace tevak2
