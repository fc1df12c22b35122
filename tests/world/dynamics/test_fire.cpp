/*
 * Drives a FireSystem by hand over small worlds built block by block. Fires are written into the
 * World first, then queued with schedule or seedChunk; tick is given a time and a rain flag,
 * handles the cells that are due and changes the World, which the checks read back. Time is only
 * the number passed in, so many seconds of burning run at once. Seeds are fixed, so results that
 * hang on chance repeat from run to run.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

// Writes the fire into the world only; a test still has to queue it before a tick handles it.
// State 0 is a fresh fire, and the same byte holds both the age and the kPersistent bit.
void fireTestFire(World& w, int x, int y, int z, uint8_t state = 0)
{
    w.setBlockWithState(x, y, z, BlockId::Fire, state);
}

} // namespace

TEST(FireSystem, SupportWaterAndPersistence)
{
    BlockRegistry::init();
    World w;
    w.setBlock(0, 10, 0, BlockId::Stone); // loads the chunk
    FireSystem fire(w, 1234);
    fireTestFire(w, 0, 70, 0); // on air
    fire.schedule({0, 70, 0}, 0.0);
    EXPECT_EQ(fire.pending(), 1u);
    EXPECT_EQ(fire.tick(1.1, false), 1);
    EXPECT_EQ(w.getBlock(0, 70, 0), BlockId::Air);

    w.setBlock(4, 63, 4, BlockId::Stone);
    // The fire gets stone under it here, so missing support cannot be what puts it out.
    w.setBlockWithState(5, 64, 4, BlockId::Water, 0);
    fireTestFire(w, 4, 64, 4);
    fire.schedule({4, 64, 4}, 0.0);
    fire.tick(1.1, false);
    EXPECT_EQ(w.getBlock(4, 64, 4), BlockId::Air) << "water beside it puts it out";

    w.setBlock(8, 63, 8, BlockId::Ashrock);
    fireTestFire(w, 8, 64, 8, FireSystem::kPersistent);
    fire.schedule({8, 64, 8}, 2.0);
    // Scheduled at 2.0 and so due at 3.0; the ticks run at 3.1, 4.1 and on to 19.1, seventeen in
    // all. An unfed fire on stone without the flag is gone on its twelfth update.
    for (double t = 3.1; t < 19.2; t += 1.0)
        fire.tick(t, false);
    EXPECT_EQ(w.getBlock(8, 64, 8), BlockId::Fire);
    EXPECT_EQ(w.getBlockState(8, 64, 8) & FireSystem::kPersistent, FireSystem::kPersistent);
}

TEST(FireSystem, BurnsOutOnItsTwelfthUpdateWithoutFuel)
{
    BlockRegistry::init();
    World w;
    w.setBlock(0, 63, 0, BlockId::Stone);
    FireSystem fire(w, 99);
    std::vector<uint8_t> ages;
    // Collects only changes that leave a fire in the cell. Eleven updates raise the age and report
    // Fire; the twelfth removes the block, hence 12 updates but 11 ages.
    fire.onBlockChanged = [&](const glm::ivec3&, BlockId b, uint8_t s) {
        if (b == BlockId::Fire)
            ages.push_back(s);
    };
    fireTestFire(w, 0, 64, 0);
    fire.schedule({0, 64, 0}, 0.0);
    int updates = 0;
    for (double t = 1.0; t < 30.0 && w.getBlock(0, 64, 0) == BlockId::Fire; t += 1.0)
        updates += fire.tick(t, false);
    EXPECT_EQ(updates, 12);
    EXPECT_EQ(ages.size(), 11u);
    EXPECT_EQ(w.getBlock(0, 64, 0), BlockId::Air);
}

TEST(FireSystem, SpreadsBudgetSeedingAndGusts)
{
    BlockRegistry::init();
    World w;
    for (int i = 0; i < 14; ++i) {
        // With a stride of 3 the leaves touch their own fire at x but not the next one at x + 3,
        // so each of the 14 is a separate try.
        w.setBlock(i * 3, 63, 0, BlockId::Stone);
        w.setBlock(i * 3 + 1, 64, 0, BlockId::LeavesOak);
        fireTestFire(w, i * 3, 64, 0);
    }
    FireSystem fire(w, 7);
    for (int i = 0; i < 14; ++i)
        fire.schedule({i * 3, 64, 0}, 0.0);
    fire.tick(1.1, false);
    int lit = 0;
    for (int i = 0; i < 14; ++i)
        lit += w.getBlock(i * 3 + 1, 64, 0) == BlockId::Fire ? 1 : 0;
    EXPECT_GE(lit, 1);

    World many;
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 13; ++z) {
            // 16 x 13 gives 208 fires in chunk (0, 0), more than one tick may handle.
            many.setBlock(x, 63, z, BlockId::Stone);
            fireTestFire(many, x, 64, z);
        }
    FireSystem busy(many, 3);
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 13; ++z)
            busy.schedule({x, 64, z}, 0.0);
    EXPECT_EQ(busy.tick(1.1, false), FireSystem::kUpdateBudget);

    // The tick above removed none of them, since a fire on stone outlasts its first update, so a
    // new system seeded from the chunk finds all 208.
    FireSystem seeded(many, 3);
    seeded.seedChunk(*many.getChunk({0, 0}), 0.0);
    EXPECT_EQ(seeded.pending(), 208u);
    seeded.schedule({0, 64, 0}, -100.0); // already pending: keeps its first time
    EXPECT_EQ(seeded.pending(), 208u);

    // Wind needs a horizontal direction: neither a zero vector nor straight up carries fire.
    EXPECT_FALSE(fire.windGust({0, 64, 0}, {0, 0, 0}, 2.0));
    EXPECT_FALSE(fire.windGust({0, 64, 0}, {0, 1, 0}, 2.0));
    // A gust that runs into ground not loaded stops there and lights nothing.
    w.setBlock(47, 63, 0, BlockId::Stone);
    fireTestFire(w, 47, 64, 0);
    EXPECT_FALSE(fire.windGust({47, 64, 0}, {1, 0, 0}, 2.0));
}

// The queue is not saved: the fires of a chunk that loads burn on from where
// they stand, in staggered groups.
TEST(FireSystem, AChunksFiresBurnOnWhereTheyStandOnceItLoads)
{
    BlockRegistry::init();
    World w;
    w.setBlock(16, 10, 32, BlockId::Stone); // loads chunk (1, 2)
    fireTestFire(w, 21, 70, 37);            // both on air: each goes out when handled
    fireTestFire(w, 22, 70, 37);
    FireSystem fire(w, 5);
    fire.seedChunk(*w.getChunk({1, 2}), 0.0);
    EXPECT_EQ(fire.pending(), 2u);
    // Seeded fires skip the one-second wait of schedule: at 0.22 the first (0.2) is due and the
    // second (0.25) is not.
    EXPECT_EQ(fire.tick(0.22, false), 1);
    EXPECT_EQ(w.getBlock(21, 70, 37), BlockId::Air) << "the first fire found wakes after 0.2 s";
    EXPECT_EQ(w.getBlock(22, 70, 37), BlockId::Fire) << "the next one 0.05 s later";
    EXPECT_EQ(fire.tick(0.3, false), 1);
    EXPECT_EQ(w.getBlock(22, 70, 37), BlockId::Air);
}

TEST(FireSystem, RainPutsOutSomeButNotAllUnderOpenSky)
{
    BlockRegistry::init();
    World w;
    for (int i = 0; i < 16; ++i) {
        w.setBlock(i * 2, 63, 0, BlockId::Stone);
        fireTestFire(w, i * 2, 64, 0);
        // No lighting pass runs here, so full sky light is set by hand to make the fires count as
        // open to the sky.
        w.setSky(i * 2, 64, 0, 15);
    }
    FireSystem fire(w, 11);
    for (int i = 0; i < 16; ++i)
        fire.schedule({i * 2, 64, 0}, 0.0);
    fire.tick(1.1, true);
    int out = 0;
    for (int i = 0; i < 16; ++i)
        out += w.getBlock(i * 2, 64, 0) == BlockId::Air ? 1 : 0;
    EXPECT_GT(out, 0);
    EXPECT_LT(out, 16);
}

TEST(FireSystem, DueOneSecondLaterAndOverBudgetWaitsForTheNextTick)
{
    BlockRegistry::init();
    World w;
    std::vector<glm::ivec3> cells;
    // Steps of 2 keep the fires apart and leave air under each. A layer holds 8 x 8 = 64 cells, so
    // 200 fill the layers at 60, 62 and 64 and take 8 from 66.
    for (int y = 60; y < 80 && cells.size() < 200; y += 2)
        for (int z = 0; z < 16 && cells.size() < 200; z += 2)
            for (int x = 0; x < 16 && cells.size() < 200; x += 2)
                cells.push_back({x, y, z});
    for (const glm::ivec3& c : cells)
        fireTestFire(w, c.x, c.y, c.z);
    FireSystem fire(w, 5);
    for (const glm::ivec3& c : cells)
        fire.schedule(c, 0.0);
    fire.schedule(cells.front(), 0.0);
    EXPECT_EQ(fire.pending(), 200u) << "a cell scheduled twice is pending once";
    EXPECT_EQ(fire.tick(0.9, false), 0) << "not due before one second";
    EXPECT_EQ(fire.pending(), 200u);
    // The pair of checks holds only for a budget from 100 to 200: the second tick is bound by it
    // too and must clear all that the first left.
    EXPECT_EQ(fire.tick(1.1, false), FireSystem::kUpdateBudget);
    EXPECT_EQ(fire.tick(1.2, false), 200 - FireSystem::kUpdateBudget) << "the rest on the next tick";
    int lit = 0;
    for (const glm::ivec3& c : cells)
        lit += w.getBlock(c.x, c.y, c.z) == BlockId::Fire ? 1 : 0;
    EXPECT_EQ(lit, 0) << "every unfed fire in the air went out";
}
