/*
 * Checks the fluid simulation, from how a cell stores its volume up to falling, spreading, flight,
 * saving and whirlpools. The World holds the resting units as block and state, while the Fluid
 * built over it holds the queue of cells, the parcels in flight and the drains. Tests call
 * BlockRegistry::init before filling a World, then act on the Fluid directly, through handle for a
 * single cell, or through tick. They pass the time in seconds to these calls themselves, which
 * fixes the length of each step.
 */
#include "support/TempDir.h"
#include "block/BlockRegistry.h"
#include "level/LevelData.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"
#include "world/WorldClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace tevak2;

namespace {

// Both corners are inclusive. Only water resting in cells is counted, so a caller that wants the
// full total adds airborneVolume for the units in flight.
int fluidTestUnits(const World& w, glm::ivec3 lo, glm::ivec3 hi)
{
    int units = 0;
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                units += volumeAt(w, {x, y, z}, BlockId::Water);
    return units;
}

void fluidTestFloor(World& w, int r, int y)
{
    for (int z = -r; z <= r; ++z)
        for (int x = -r; x <= r; ++x)
            w.setBlock(x, y, z, BlockId::Stone);
}

// A slope of stone steps falling towards +x: step k has its top at y 70 - k.
void fluidTestSlope(World& w)
{
    // Integer halving makes each step two cells long: x 2 and 3 top out at y 69, x 12 at y 64. The
    // max keeps the upper end flat; without it x = -2 would rise to y 71.
    for (int x = -2; x <= 12; ++x)
        for (int z = -3; z <= 3; ++z)
            for (int y = 50; y <= 70 - std::max(x, 0) / 2; ++y)
                w.setBlock(x, y, z, BlockId::Stone);
}

} // namespace

TEST(FluidCells, VolumeEncodingAndWrites)
{
    BlockRegistry::init();
    // Water state counts the units missing from a full cell of 16, so 5 units are stored as state
    // 11. Lava is full at 4, so state 3 leaves 1 unit. A water state of 255, past the 0 to 15
    // range, reads as full.
    EXPECT_EQ(Fluid::volumeOfState(BlockId::Water, 0), 16);
    EXPECT_EQ(Fluid::volumeOfState(BlockId::Water, 1), 15);
    EXPECT_EQ(Fluid::volumeOfState(BlockId::Water, 15), 1);
    EXPECT_EQ(Fluid::volumeOfState(BlockId::Water, 255), 16);
    EXPECT_EQ(Fluid::volumeOfState(BlockId::Lava, 3), 1);
    World w;
    fluidTestFloor(w, 2, 63);
    Fluid f(w);
    f.setVolume({0, 64, 0}, BlockId::Water, 5, 0.0);
    EXPECT_EQ(w.getBlockState(0, 64, 0), 11);
    f.setVolume({1, 64, 0}, BlockId::Lava, 2, 0.0);
    EXPECT_EQ(w.getBlockState(1, 64, 0), 2);
    f.setVolume({1, 64, 0}, BlockId::Lava, 0, 0.0);
    EXPECT_EQ(w.getBlock(1, 64, 0), BlockId::Air);

    int reports = 0;
    f.onEdit = [&](const glm::ivec3&, BlockId, uint8_t) { ++reports; };
    f.setVolume({0, 64, 0}, BlockId::Water, 5, 0.0);
    EXPECT_EQ(reports, 0); // the same block and state: no edit

    // NaN is refused and the starting value of 24 stays, which is why this case runs before the
    // others change it. Numbers out of range are clamped to 0 and 100.
    f.setGravity(std::nanf(""));
    EXPECT_EQ(f.gravity(), 24.0f);
    f.setGravity(-3.0f);
    EXPECT_EQ(f.gravity(), 0.0f);
    f.setGravity(250.0f);
    EXPECT_EQ(f.gravity(), 100.0f);
}

TEST(FluidCells, SchedulingKeepsTheFirstDueAndRefusesUnloadedCells)
{
    BlockRegistry::init();
    World w;
    fluidTestFloor(w, 2, 63);
    w.setBlockWithState(0, 64, 0, BlockId::Water, 0);
    w.setBlockWithState(1, 64, 0, BlockId::Lava, 0);
    Fluid f(w);
    f.scheduleAroundAt({0, 64, 0}, 0.0);
    // Had this later time replaced the first one, the tick at 0.3 would not yet reach the water,
    // and the lava would still be there at the end.
    f.scheduleAroundAt({0, 64, 0}, 5.0);
    EXPECT_EQ(f.pending(), 2u); // the water and its lava neighbour, once each
    f.enqueue({0, 256, 0}, 0.0);
    f.enqueue({100, 64, 100}, 0.0);
    EXPECT_EQ(f.pending(), 2u);
    // The lava is due 0.65 s later: at 0.3 only the water has been handled.
    f.tick(0.3, 50.0);
    EXPECT_NE(w.getBlock(1, 64, 0), BlockId::Lava); // water beside full lava hardens it
}

TEST(FluidRules, DropSpreadAndLink)
{
    BlockRegistry::init();
    {
        World w;
        w.setBlockWithState(0, 64, 0, BlockId::Water, 0);
        w.setBlock(0, 62, 0, BlockId::Stone);
        Fluid f(w);
        f.handle({{0, 64, 0}, 0.0}, 0.0);
        EXPECT_EQ(w.getBlock(0, 64, 0), BlockId::Air);
        EXPECT_EQ(volumeAt(w, {0, 63, 0}, BlockId::Water), 16);
        // A fall of one cell under gravity 24 ends at sqrt(2 * 24 * 1) = 6.93, downwards.
        EXPECT_NEAR(f.cellVelocity({0, 63, 0}, 0.0).y, -6.93f, 0.01f);
    }
    {
        World w;
        fluidTestFloor(w, 6, 63);
        w.setBlockWithState(0, 64, 0, BlockId::Water, 0);
        Fluid f(w);
        f.handle({{0, 64, 0}, 0.0}, 0.0);
        // 16 units over five cells give 3 each with 1 left over, which stays in the middle: 4 + 4
        // * 3 = 16.
        EXPECT_EQ(volumeAt(w, {0, 64, 0}, BlockId::Water), 4);
        for (glm::ivec3 n : {glm::ivec3(1, 64, 0), glm::ivec3(-1, 64, 0), glm::ivec3(0, 64, 1), glm::ivec3(0, 64, -1)}) {
            EXPECT_EQ(volumeAt(w, n, BlockId::Water), 3);
            EXPECT_NEAR(glm::length(f.cellVelocity(n, 0.0)), 1.875f, 1e-4f);
        }
    }
    {
        World w;
        fluidTestFloor(w, 3, 63);
        w.setBlockWithState(0, 64, 0, BlockId::Water, 15);
        Fluid f(w);
        f.handle({{0, 64, 0}, 0.0}, 0.0);
        EXPECT_EQ(volumeAt(w, {1, 64, 0}, BlockId::Water), 0); // one unit never spreads
    }
    {
        World w;
        w.setBlockWithState(0, 0, 0, BlockId::Water, 0);
        Fluid f(w);
        f.handle({{0, 0, 0}, 0.0}, 0.0);
        EXPECT_EQ(w.getBlock(0, 0, 0), BlockId::Air); // the bottom drains
    }
    {
        World w;
        fluidTestFloor(w, 3, 63);
        w.setBlockWithState(0, 64, 0, BlockId::Water, 0);
        Fluid f(w);
        f.setGravity(0.0f);
        // With gravity on, the hole under the water would take all 16 units, as in the first case.
        // At zero gravity the cell spreads sideways instead.
        w.setBlock(0, 63, 0, BlockId::Air);
        f.handle({{0, 64, 0}, 0.0}, 0.0);
        EXPECT_EQ(w.getBlock(0, 63, 0), BlockId::Air); // no drop without gravity
        EXPECT_EQ(volumeAt(w, {1, 64, 0}, BlockId::Water), 3);
    }
}

TEST(FluidParcels, ConstantAccelerationFlightAndLifting)
{
    BlockRegistry::init();
    World w;
    w.setBlock(8, 10, 8, BlockId::Stone); // loads the chunk
    Fluid f(w);
    FluidParcel p;
    p.fluid = BlockId::Water;
    p.volume = 4;
    p.pos = {8.5f, 80.5f, 8.5f};
    p.vel = {6.0f, 8.0f, 0.0f};
    ASSERT_TRUE(f.launchAt(p, 0.0));
    f.tick(0.05, 50.0);
    f.tick(0.10, 50.0);
    ASSERT_EQ(f.parcels().size(), 1u);
    // After 0.1 s in two steps, x = 8.5 + 6 * 0.1 and y = 80.5 + 8 * 0.1 - 12 * 0.1 * 0.1 = 81.18.
    // Steps of velocity times time, with no half-acceleration term, would give 81.12 or 81.24,
    // outside the tolerance.
    EXPECT_NEAR(f.parcels()[0].pos.x, 9.1f, 1e-3f);
    EXPECT_NEAR(f.parcels()[0].pos.y, 81.18f, 1e-3f);
    EXPECT_NEAR(f.parcels()[0].vel.y, 5.6f, 1e-3f);

    w.setBlockWithState(3, 64, 3, BlockId::Water, 7); // 9 units
    EXPECT_TRUE(f.liftCell({3, 64, 3}, {0, 5, 0}, 0.1));
    EXPECT_EQ(w.getBlock(3, 64, 3), BlockId::Air);
    EXPECT_EQ(f.airborneVolume(BlockId::Water), 13);
    EXPECT_FALSE(f.liftCell({3, 64, 3}, {0, 5, 0}, 0.1));

    // p still holds the valid launch values, so each refusal comes from the one field changed: the
    // speed here, the place below.
    FluidParcel bad = p;
    bad.vel = {100.0f, 0.0f, 0.0f};
    EXPECT_FALSE(f.launchAt(bad, 0.1));
    bad = p;
    bad.pos = {8.5f, 10.5f, 8.5f}; // inside stone
    EXPECT_FALSE(f.launchAt(bad, 0.1));
}

// Water poured on a slope flows down and comes to rest; a save taken mid-way
// (cells, queued cells and airborne parcels) resumes to the same total.
TEST(FluidSave, FlowResumesAfterReloadWithNoUnitLostOrMade)
{
    BlockRegistry::init();
    const glm::ivec3 lo(-3, 51, -4), hi(13, 80, 4);
    World w;
    fluidTestSlope(w);
    Fluid f(w);
    for (int z = -1; z <= 1; ++z) {
        w.setBlockWithState(0, 71, z, BlockId::Water, 0);
        f.scheduleAround({0, 71, z}, 0.0);
    }
    FluidParcel drop;
    drop.fluid = BlockId::Water;
    drop.volume = 7;
    drop.pos = {1.5f, 76.0f, 0.5f};
    ASSERT_TRUE(f.launchAt(drop, 0.0));
    // Three full cells and the parcel make 3 * 16 + 7 = 55 units, counted before the first tick.
    const int placed = fluidTestUnits(w, lo, hi) + f.airborneVolume(BlockId::Water);
    double t = 0.0;
    for (int i = 0; i < 12; ++i)
        f.tick(t += 0.05, 50.0);
    ASSERT_GT(f.pending(), 0u);

    // Save: the parcels and the queued cells go to the level record, the cells to a copy of the world.
    LevelData saved;
    for (const FluidParcel& p : f.parcels())
        saved.flyingFluids.push_back({0, 0, p});
    for (const glm::ivec3& c : f.scheduledCells())
        saved.flowingCells.push_back({0, 0, c});
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_fluid_resume");
    ASSERT_TRUE(saveLevel((dir / "level.dat").string(), saved));
    LevelData loaded;
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), loaded));
    std::filesystem::remove_all(dir);
    World again;
    // The state is copied with the block because it holds the volume; setBlock alone would lose
    // how full each cell is.
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                if (const BlockId b = w.getBlock(x, y, z); b != BlockId::Air)
                    again.setBlockWithState(x, y, z, b, w.getBlockState(x, y, z));
    Fluid resumed(again);
    // A refused launch would lose its units, so each one is asserted. The new Fluid starts with an
    // empty queue, so the saved cells must be scheduled again or the copied water would stay
    // still.
    for (const LevelData::FlyingFluid& p : loaded.flyingFluids)
        ASSERT_TRUE(resumed.launchAt(p.parcel, t));
    for (const LevelData::FlowingCell& c : loaded.flowingCells)
        resumed.scheduleAroundAt(c.cell, t);
    // Checked before any tick, so a mismatch here comes from the save and reload rather than from
    // the flow after it.
    EXPECT_EQ(fluidTestUnits(again, lo, hi) + resumed.airborneVolume(BlockId::Water), placed);

    // At most 20 s of simulated time; the checks after the loop tell coming to rest from running
    // out of steps.
    for (int i = 0; i < 400 && (resumed.pending() > 0 || !resumed.parcels().empty()); ++i)
        resumed.tick(t += 0.05, 50.0);
    EXPECT_EQ(resumed.pending(), 0u);
    EXPECT_TRUE(resumed.parcels().empty());
    EXPECT_EQ(fluidTestUnits(again, lo, hi), placed);
    // It ran down the slope: water now lies at the low end, none at the pour.
    EXPECT_GT(fluidTestUnits(again, {8, 51, -4}, {13, 80, 4}), 0);
}

TEST(FluidMotion, StandingWaterRiversJetsAndTheBoxLimit)
{
    BlockRegistry::init();
    World w;
    fluidTestFloor(w, 6, 63);
    for (int y = 64; y <= 66; ++y)
        for (int z = -6; z <= 6; ++z)
            for (int x = -6; x <= 6; ++x)
                w.setBlockWithState(x, y, z, BlockId::Water, 0);
    Fluid f(w);
    const glm::vec3 body(0.6f, 1.8f, 0.6f);
    FluidPush still = f.pushAt({0.5f, 64.0f, 0.5f}, body, 0.0);
    EXPECT_LT(glm::length(still.current), 0.01f);
    EXPECT_EQ(still.drag, 1.0f);
    // A 4 x 4 x 4 box spans at least 64 cells, so even drag is 0 though it sits in water.
    EXPECT_EQ(f.pushAt({0.5f, 64.0f, 0.5f}, {4.0f, 4.0f, 4.0f}, 0.0).drag, 0.0f) << "boxes past 48 cells get no push";

    f.riverCurrent = [](int32_t, int32_t) { return glm::vec2(0.0f, 1.5f); };
    EXPECT_NEAR(f.pushAt({0.5f, 64.0f, 0.5f}, body, 0.0).current.z, 1.5f, 0.01f);
    f.riverCurrent = nullptr;

    FluidParcel up;
    up.fluid = BlockId::Water;
    up.volume = 8;
    // The parcel starts in the air over the top water layer at y 66. After 0.02 s it is at about
    // 67.5 + 20 * 0.02 = 67.9, still within the body probed at y 67.
    up.pos = {0.5f, 67.5f, 0.5f};
    up.vel = {0.0f, 20.0f, 0.0f};
    ASSERT_TRUE(f.launchAt(up, 0.0));
    f.tick(0.02, 50.0);
    const FluidPush jet = f.pushAt({0.5f, 67.0f, 0.5f}, body, 0.02);
    EXPECT_GT(jet.jetCoverage, 0.3f);
    EXPECT_GT(jet.jet.y, 0.0f);
}

TEST(FluidMotion, AWhirlpoolFormsOverAPitAndSweepsABody)
{
    BlockRegistry::init();
    World w;
    // A pond 11 x 11, surface at y 66, over a pit at the centre that drains away.
    fluidTestFloor(w, 7, 60);
    for (int y = 61; y <= 65; ++y)
        for (int z = -5; z <= 5; ++z)
            for (int x = -5; x <= 5; ++x)
                w.setBlockWithState(x, y, z, BlockId::Water, 0);
    Fluid f(w);
    f.noteDrain({0, 61, 0}, 16, 0.0, false);
    ASSERT_EQ(f.drains().size(), 1u);
    const FluidDrain& d = f.drains()[0];
    EXPECT_NEAR(d.surfaceY, 66.0f, 1.0f);
    EXPECT_TRUE(d.rotation == 1.0f || d.rotation == -1.0f);
    // A steady inflow of 40 units a second for a second.
    for (int i = 1; i <= 20; ++i) {
        f.noteDrain({0, 61, 0}, 2, i * 0.05, false);
        f.updateDrains(i * 0.05);
    }
    ASSERT_EQ(f.drains().size(), 1u);
    EXPECT_GE(f.drains()[0].flow, 24.0f);
    EXPECT_GE(f.drains()[0].radius(), 2.5f);
    EXPECT_GE(f.drains()[0].strength(), 0.8f);
    const FluidDrain pool = f.drains()[0];
    // The pit's centre is at x 0.5, z 0.5, so this body is 2 cells out along +x: turning shows in
    // z, the inward pull in negative x. Either sense is allowed, so z is multiplied by rotation
    // before its sign is tested.
    const FluidPush rim = f.pushAt({2.5f, 62.0f, 0.5f}, {0.6f, 1.8f, 0.6f}, 1.0);
    EXPECT_GT(pool.rotation * rim.current.z, 0.0f) << "swept round in the turning sense";
    EXPECT_LT(rim.current.x, 0.0f) << "and drawn inward";
    EXPECT_LT(f.pushAt({0.5f, 61.0f, 0.5f}, {0.6f, 1.8f, 0.6f}, 1.0).current.y, -1.0f) << "pulled down at the throat";
    // The inflow stops: the whirlpool is gone once it is old and weak.
    for (int i = 1; i <= 60; ++i)
        f.updateDrains(1.0 + i * 0.05);
    // Three seconds have passed without inflow. With the 0.6 s smoothing that the next test
    // expects, the flow shrinks by exp(-5), to under 1% of what it was.
    EXPECT_TRUE(f.drains().empty());
}

// The whirlpool clock runs with every tick, so a whirlpool founded after a long
// calm measures its first inflow over one frame, not over the whole calm.
TEST(FluidMotion, AWhirlpoolFoundedAfterACalmMeasuresItsFirstFrame)
{
    BlockRegistry::init();
    World w;
    fluidTestFloor(w, 7, 60);
    for (int y = 61; y <= 65; ++y)
        for (int z = -5; z <= 5; ++z)
            for (int x = -5; x <= 5; ++x)
                w.setBlockWithState(x, y, z, BlockId::Water, 0);
    Fluid f(w);
    // noteDrain below is given 10.0 outright, so the offset is taken off here to bring tick to
    // that same moment.
    const double calm = 10.0 - WorldClock::get().offset;
    f.tick(calm, 50.0);
    f.noteDrain({0, 61, 0}, 16, 10.0, false);
    ASSERT_EQ(f.drains().size(), 1u);
    f.tick(calm + 0.05, 50.0);
    ASSERT_EQ(f.drains().size(), 1u);
    // Over one frame the inflow is 16 / 0.05 = 320 units a second, of which 1 - exp(-0.05 / 0.6),
    // about 0.08, is taken up: about 25.6. Measured over the 10 s calm, it would be about 1.6 and
    // fail.
    EXPECT_NEAR(f.drains()[0].flow, 16.0f / 0.05f * (1.0f - std::exp(-0.05f / 0.6f)), 0.05f);
}
