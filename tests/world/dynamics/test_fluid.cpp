#include "support/TempDir.h"
#include "block/BlockRegistry.h"
#include "level/LevelData.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tevak2;

namespace {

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
    for (int x = -2; x <= 12; ++x)
        for (int z = -3; z <= 3; ++z)
            for (int y = 50; y <= 70 - std::max(x, 0) / 2; ++y)
                w.setBlock(x, y, z, BlockId::Stone);
}

} // namespace

TEST(FluidCells, VolumeEncodingAndWrites)
{
    BlockRegistry::init();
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
    struct Case {
        const char* name;
        int volume;
        bool hole; // an empty cell under the water
    };
    {
        World w;
        w.setBlockWithState(0, 64, 0, BlockId::Water, 0);
        w.setBlock(0, 62, 0, BlockId::Stone);
        Fluid f(w);
        f.handle({{0, 64, 0}, 0.0}, 0.0);
        EXPECT_EQ(w.getBlock(0, 64, 0), BlockId::Air);
        EXPECT_EQ(volumeAt(w, {0, 63, 0}, BlockId::Water), 16);
        EXPECT_NEAR(f.cellVelocity({0, 63, 0}, 0.0).y, -6.93f, 0.01f);
    }
    {
        World w;
        fluidTestFloor(w, 6, 63);
        w.setBlockWithState(0, 64, 0, BlockId::Water, 0);
        Fluid f(w);
        f.handle({{0, 64, 0}, 0.0}, 0.0);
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
    EXPECT_NEAR(f.parcels()[0].pos.x, 9.1f, 1e-3f);
    EXPECT_NEAR(f.parcels()[0].pos.y, 81.18f, 1e-3f);
    EXPECT_NEAR(f.parcels()[0].vel.y, 5.6f, 1e-3f);

    w.setBlockWithState(3, 64, 3, BlockId::Water, 7); // 9 units
    EXPECT_TRUE(f.liftCell({3, 64, 3}, {0, 5, 0}, 0.1));
    EXPECT_EQ(w.getBlock(3, 64, 3), BlockId::Air);
    EXPECT_EQ(f.airborneVolume(BlockId::Water), 13);
    EXPECT_FALSE(f.liftCell({3, 64, 3}, {0, 5, 0}, 0.1));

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
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                if (const BlockId b = w.getBlock(x, y, z); b != BlockId::Air)
                    again.setBlockWithState(x, y, z, b, w.getBlockState(x, y, z));
    Fluid resumed(again);
    for (const LevelData::FlyingFluid& p : loaded.flyingFluids)
        ASSERT_TRUE(resumed.launchAt(p.parcel, t));
    for (const LevelData::FlowingCell& c : loaded.flowingCells)
        resumed.scheduleAroundAt(c.cell, t);
    EXPECT_EQ(fluidTestUnits(again, lo, hi) + resumed.airborneVolume(BlockId::Water), placed);

    for (int i = 0; i < 400 && (resumed.pending() > 0 || !resumed.parcels().empty()); ++i)
        resumed.tick(t += 0.05, 50.0);
    EXPECT_EQ(resumed.pending(), 0u);
    EXPECT_TRUE(resumed.parcels().empty());
    EXPECT_EQ(fluidTestUnits(again, lo, hi), placed);
    // It ran down the slope: water now lies at the low end, none at the pour.
    EXPECT_GT(fluidTestUnits(again, {8, 51, -4}, {13, 80, 4}), 0);
}
