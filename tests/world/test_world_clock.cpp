/*
 * Checks that one shared clock turns wall time into world time by adding its offset, and that fire
 * and fluid updates fall due by that world time. The test sets the offset directly before each
 * tick, so the same wall time can come before or after an update's due time.
 */
#include "block/BlockRegistry.h"
#include "world/World.h"
#include "world/WorldClock.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

// Puts the process-wide clock back as the test found it.
struct SavedWorldClock {
    WorldClock saved = WorldClock::get();
    ~SavedWorldClock() { WorldClock::get() = saved; }
};

} // namespace

TEST(WorldClock, OneClockWhoseOffsetFluidAndFireAdd)
{
    BlockRegistry::init();
    // Must be made before the clock is changed: it copies the clock here and its destructor writes
    // that copy back.
    SavedWorldClock keep;
    WorldClock& clock = WorldClock::get();
    EXPECT_EQ(&clock, &WorldClock::get());
    clock = WorldClock{};

    // A quarter-speed frame moves the shared offset behind wall time.
    clock.scale = 0.25f;
    // Wall time 1.0 plus the offset of -0.75 gives world time 0.25.
    const WorldClock::Step step = WorldClock::get().advance(1.0, 1.0, 1.0f / 60.0f);
    EXPECT_DOUBLE_EQ(clock.offset, -0.75);
    EXPECT_DOUBLE_EQ(step.worldTime, 0.25);

    clock.offset = 0.0;
    World world;
    world.setBlock(0, 10, 0, BlockId::Stone);
    FireSystem fire(world, 3);
    world.setBlockWithState(0, 70, 0, BlockId::Fire, 0);
    fire.schedule({0, 70, 0}, 0.0); // due one world second later
    clock.offset = 0.6;
    EXPECT_EQ(fire.tick(0.5, false), 1) << "wall 0.5 is world 1.1 under the offset";

    clock.offset = 0.0;
    world.setBlock(4, 63, 4, BlockId::Stone);
    world.setBlockWithState(4, 70, 4, BlockId::Water, 0);
    Fluid fluid(world);
    fluid.scheduleAround({4, 70, 4}, 0.0);
    clock.offset = -5.0;
    EXPECT_EQ(fluid.tick(1.0, 100).updates, 0) << "world time -4 is before the update falls due";
    EXPECT_DOUBLE_EQ(fluid.lastTickTime(), -4.0);
    clock.offset = 0.0;
    EXPECT_GT(fluid.tick(1.0, 100).updates, 0);
}
