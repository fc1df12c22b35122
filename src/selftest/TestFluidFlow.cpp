/*
 * Builds small worlds block by block, lets Fluid run on them with hand-fed clock times, and then
 * counts what is left where. The main measure is volume: a water cell holds 16 minus its state in
 * units, and flow may move units but not make or lose them. Changing a block does not start the
 * flow here; each scene also calls scheduleAround on the cells that should move and then ticks
 * with rising times. The scenes cover linked cells, work budgets, chunk edges, falls, basins and a
 * two-stage drain through a mountain.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"

#include <cstdio>
#include <memory>

namespace tevak2 {

namespace {

void flowStone(World& w, int x, int y, int z) { w.setBlock(x, y, z, BlockId::Stone); }

void flowWater(World& w, int x, int y, int z) { w.setBlockWithState(x, y, z, BlockId::Water, 0); }

void flowFloor(World& w, int x0, int x1, int z0, int z1, int y)
{
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            flowStone(w, x, y, z);
}

// Sums water volume over a box whose bounds are inclusive on both ends. State 0 is a full cell of
// 16 units and state 8 is half of one. The bounds come in the order x, z, y.
int flowUnitsIn(const World& w, int x0, int x1, int z0, int z1, int y0, int y1)
{
    int units = 0;
    for (int y = y0; y <= y1; ++y)
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (w.getBlock(x, y, z) == BlockId::Water)
                    units += 16 - w.getBlockState(x, y, z);
    return units;
}

// Walls a cell in from below and on its four sides but leaves the top open, so liquid set in it
// stays put unless a link carries it away.
void flowCup(World& w, const glm::ivec3& c)
{
    flowStone(w, c.x, c.y - 1, c.z);
    flowStone(w, c.x + 1, c.y, c.z);
    flowStone(w, c.x - 1, c.y, c.z);
    flowStone(w, c.x, c.y, c.z + 1);
    flowStone(w, c.x, c.y, c.z - 1);
}

void flowCups(World& w, const glm::ivec3& a, const glm::ivec3& b)
{
    flowCup(w, a);
    flowCup(w, b);
}

// A one-way link: source leads to exit, but asking about exit gives false. On false, out is left
// untouched.
struct PairLink {
    glm::ivec3 source;
    glm::ivec3 exit;
    bool operator()(const glm::ivec3& cell, glm::ivec3& out) const
    {
        if (cell != source)
            return false;
        out = exit;
        return true;
    }
};

// One tick must level a full cell with the cell it is linked to. Water splits 16 units into 8 and
// 8, so both states read 16 - 8 = 8. Lava has 4 units when full, so each side keeps 2 and both
// states read 4 - 2 = 2.
void checkLinks()
{
    const glm::ivec3 source(0, 64, 0);
    const glm::ivec3 exit(8, 64, 0);
    World waterWorld;
    flowCups(waterWorld, source, exit);
    auto waterFlow = std::make_unique<Fluid>(waterWorld);
    waterFlow->cellLink = PairLink{source, exit};
    flowWater(waterWorld, source.x, source.y, source.z);
    waterFlow->scheduleAround(source, 0.0);
    waterFlow->tick(0.25, 100.0);
    CHECK(waterWorld.getBlock(exit.x, exit.y, exit.z) == BlockId::Water);
    CHECK(waterWorld.getBlockState(source.x, source.y, source.z) == 8);
    CHECK(waterWorld.getBlockState(exit.x, exit.y, exit.z) == 8);

    World lavaWorld;
    flowCups(lavaWorld, source, exit);
    auto lavaFlow = std::make_unique<Fluid>(lavaWorld);
    lavaFlow->cellLink = PairLink{source, exit};
    lavaWorld.setBlockWithState(source.x, source.y, source.z, BlockId::Lava, 0);
    lavaFlow->scheduleAround(source, 0.0);
    lavaFlow->tick(1.0, 100.0);
    CHECK(lavaWorld.getBlock(exit.x, exit.y, exit.z) == BlockId::Lava);
    CHECK(lavaWorld.getBlockState(source.x, source.y, source.z) == 2);
    CHECK(lavaWorld.getBlockState(exit.x, exit.y, exit.z) == 2);
    // Each Fluid was built on a world of this function, so both are let go while those worlds
    // still exist.
    lavaFlow.reset();
    waterFlow.reset();
}

void checkFloodBudgets()
{
    World w;
    // x runs 0, 4, ... 252, which gives 64 pairs of cups. With a step of 4 the walls of
    // neighbouring cups do not touch: the cup at 0 ends at x 1 and the next begins at x 3.
    for (int x = 0; x <= 252; x += 4) {
        flowCup(w, {x, 64, 0});
        flowWater(w, x, 64, 0);
        flowCup(w, {x, 64, 8});
    }
    Fluid flow(w);
    // This link works both ways, since 8 - z turns 0 into 8 and 8 into 0. Cells that are not cup
    // centres are refused, so walls and gaps have no link.
    flow.cellLink = [](const glm::ivec3& c, glm::ivec3& out) {
        if (c.y != 64 || (c.z != 0 && c.z != 8) || c.x < 0 || c.x > 252 || c.x % 4 != 0)
            return false;
        out = glm::ivec3(c.x, 64, 8 - c.z);
        return true;
    };
    for (int j = 0; j < 120; ++j) {
        // The same cells are asked for eight times a round, 64 * 8 = 512 requests. The bound on
        // pending() below stays at 64 * 14 = 896 through 120 rounds, so repeated requests must not
        // pile up in the queue.
        for (int x = 0; x <= 252; x += 4)
            for (int k = 0; k < 8; ++k)
                flow.scheduleAround({x, 64, 0}, j * 0.025);
        const Fluid::Stats stats = flow.tick((j + 1) * 0.025, 2.0);
        CHECK(stats.updates<=Fluid::kUpdateBudget);
        // Edits may run past their budget by as much as one atomic group, because a group is not
        // cut in half; volume is therefore whole after each tick.
        CHECK(stats.edits<=Fluid::kEditBudget+Fluid::kMaxAtomicEdits);
        int volume = 0;
        for (int x = 0; x <= 252; x += 4)
            volume += flowUnitsIn(w, x, x, 0, 0, 64, 64) + flowUnitsIn(w, x, x, 8, 8, 64, 64);
        CHECK(volume==64*16);
        CHECK(flow.pending()<=64*14);
    }
    int filled = 0;
    for (int x = 0; x <= 252; x += 4)
        filled += w.getBlock(x, 64, 8) == BlockId::Water ? 1 : 0;
    // The budget must not starve any pair: by the end each of the 64 far cups holds some water.
    CHECK(filled==64);
}

// Water in the last column of chunk 0 has a neighbour at x 16, in a chunk that does not exist.
// Flow must not create that chunk, so it is looked up both before and after the ticks.
void checkUnloadedEdge()
{
    World w;
    flowFloor(w, 0, 15, 0, 15, 63);
    flowWater(w, 15, 64, 8);
    CHECK(!w.getChunk({1, 0}));
    Fluid flow(w);
    flow.scheduleAround({15, 64, 8}, 0.0);
    for (int i = 1; i <= 4; ++i)
        flow.tick(i * 0.25, 2.0);
    CHECK(!w.getChunk({1, 0}));
}

// One full cell on a wide floor must thin out over several cells while its total stays at 16
// units. A cell holds at least one unit, so it can cover 16 cells at most.
void checkSpreadThin()
{
    World w;
    constexpr int kWaterLevels = Fluid::kWaterLevels;
    flowFloor(w, -20, 20, -20, 20, 63);
    flowWater(w, 0, 64, 0);
    Fluid flow(w);
    flow.scheduleAround({0, 64, 0}, 0.0);
    for (int m = 1; m <= 600; ++m)
        flow.tick(m * 0.25, 2.0);
    int units = 0;
    int cells = 0;
    for (int y = 64; y <= 70; ++y)
        for (int z = -20; z <= 20; ++z)
            for (int x = -20; x <= 20; ++x)
                if (w.getBlock(x, y, z) == BlockId::Water) {
                    units += 16 - w.getBlockState(x, y, z);
                    ++cells;
                }
    CHECK(units == kWaterLevels + 1);
    CHECK(cells > 1);
}

void checkMountain()
{
    World w;
    auto unitsIn = [&w](int x0, int x1, int z0, int z1, int y0, int y1) {
        return flowUnitsIn(w, x0, x1, z0, z1, y0, y1);
    };
    for (int y = 30; y <= 66; ++y)
        for (int z = -6; z <= 6; ++z)
            for (int x = -6; x <= 6; ++x) {
                // The well is a 5 by 5 shaft open at the top with its floor at y 60. The cave is
                // 11 by 11 from y 40 to 50. Solid rock from y 51 to 59 keeps them apart until the
                // second stage.
                const bool well = x >= -2 && x <= 2 && z >= -2 && z <= 2 && y >= 60;
                const bool cave = x >= -5 && x <= 5 && z >= -5 && z <= 5 && y >= 40 && y <= 50;
                if (!well && !cave)
                    flowStone(w, x, y, z);
            }
    int placed = 0;
    for (int y = 64; y <= 65; ++y)
        for (int z = -2; z <= 2; ++z)
            for (int x = -2; x <= 2; ++x) {
                flowWater(w, x, y, z);
                // Two layers of 25 full cells make 2 * 25 * 16 = 800 units, the total that both
                // stages must keep.
                placed += 16;
            }
    Fluid flow(w);
    for (int z = -2; z <= 2; ++z)
        for (int x = -2; x <= 2; ++x)
            flow.scheduleAround({x, 64, z}, 0.0);
    for (int i = 1; i <= 4000; ++i)
        flow.tick(i * 0.25, 2.0);
    CHECK(unitsIn(-6, 6, -6, 6, 30, 66) == placed);
    int floorFull = 0;
    for (int z = -2; z <= 2; ++z)
        for (int x = -2; x <= 2; ++x)
            floorFull += w.getBlock(x, 60, z) == BlockId::Water && w.getBlockState(x, 60, z) == 0 ? 1 : 0;
    // 800 units are just enough to fill two layers, so after the fall the 25 floor cells must be
    // full, at state 0, and y 64 must be empty.
    CHECK(floorFull == 25);
    CHECK(w.getBlock(0, 64, 0) == BlockId::Air);

    // Opens a shaft one cell wide from the well floor to the cave roof. The new schedule starts at
    // 1000.0, where the first loop's clock stopped (4000 * 0.25), so time does not run backwards.
    for (int y = 51; y <= 59; ++y)
        w.setBlock(0, y, 0, BlockId::Air);
    flow.scheduleAround({0, 59, 0}, 1000.0);
    for (int i = 1; i <= 20000; ++i)
        flow.tick(1000.0 + i * 0.25, 2.0);
    CHECK(unitsIn(-6, 6, -6, 6, 30, 66) == placed);
    const int x0 = -2, x1 = 2, z0 = -2, z1 = 2;
    // Of the 800 units, fewer than 200 may stay in the well and more than 400 must reach the cave.
    // The gap leaves room for water still in the shaft.
    CHECK(unitsIn(x0, x1, z0, z1, 60, 66) < placed / 4);
    const int c0 = -5, c1 = 5;
    CHECK(unitsIn(c0, c1, c0, c1, 40, 50) > placed / 2);
}

// The one hole in the floor is three cells away on the +x side. The first tick must send water
// that way and leave the other three neighbours dry, so flow looks ahead for a drop instead of
// spreading evenly.
void checkNearestDrop()
{
    World w;
    flowFloor(w, -6, 6, -6, 6, 63);
    w.setBlock(3, 63, 0, BlockId::Air);
    flowWater(w, 0, 64, 0);
    Fluid flow(w);
    flow.scheduleAround({0, 64, 0}, 0.0);
    flow.tick(0.25, 2.0);
    CHECK(w.getBlock(1, 64, 0) == BlockId::Water);
    CHECK(w.getBlock(-1, 64, 0) == BlockId::Air);
    CHECK(w.getBlock(0, 64, 1) == BlockId::Air);
    CHECK(w.getBlock(0, 64, -1) == BlockId::Air);
}

// Water falls six cells into a 3 by 3 basin with a wall one block high. The count covers y 64 to
// 70, so a splash over the wall or a unit left behind in the column would show up.
void checkBasinFall()
{
    World w;
    constexpr int kWaterLevels = Fluid::kWaterLevels;
    flowFloor(w, -2, 2, -2, 2, 63);
    for (int z = -2; z <= 2; ++z)
        for (int x = -2; x <= 2; ++x)
            if (x == -2 || x == 2 || z == -2 || z == 2)
                flowStone(w, x, 64, z);
    flowWater(w, 0, 70, 0);
    Fluid flow(w);
    flow.scheduleAround({0, 70, 0}, 0.0);
    for (int u = 1; u <= 200; ++u)
        flow.tick(u * 0.25, 2.0);
    CHECK(w.getBlock(0, 70, 0) == BlockId::Air);
    const int units = flowUnitsIn(w, -2, 2, -2, 2, 64, 70);
    CHECK(units == kWaterLevels + 1);
    CHECK(w.getBlock(0, 64, 0) == BlockId::Water);
}

// Two full cells with a gap of one between them must not turn the gap into a third full cell. The
// total stays at 2 * 16 = 32, and the gap must not reach state 0.
void checkNoThirdSource()
{
    World w;
    constexpr int kWaterLevels = Fluid::kWaterLevels;
    flowFloor(w, -12, 14, -12, 12, 63);
    flowWater(w, 0, 64, 0);
    flowWater(w, 2, 64, 0);
    Fluid flow(w);
    flow.scheduleAround({0, 64, 0}, 0.0);
    flow.scheduleAround({2, 64, 0}, 0.0);
    for (int v = 1; v <= 800; ++v)
        flow.tick(v * 0.25, 2.0);
    const int units = flowUnitsIn(w, -12, 14, -12, 12, 64, 64);
    CHECK(units == 2 * (kWaterLevels + 1));
    CHECK(w.getBlockState(1, 64, 0) != 0);
}

} // namespace

// The eight checks called first build their own worlds, so none depends on what another left
// behind.
void testFluidMountainFlow()
{
    selftest::describe("flowing water: links, budgets, chunk edges, conservation, a draining mountain");
    checkLinks();
    checkFloodBudgets();
    checkUnloadedEdge();
    checkSpreadThin();
    checkMountain();
    checkNearestDrop();
    checkBasinFall();
    checkNoThirdSource();
    testFluidMountainFlowTintAndMesh();
}

void testFluidPriorityBudget()
{
    selftest::describe("fluid throughput and frame budget");
    World first;
    Fluid f(first);
    flowFloor(first, 0, 95, 0, 95, 63);
    // Both loops take 11 steps, giving 121 full cells that all want to spread at once. That is
    // more work than one tick may do, so the counts must come near the budgets and some cells must
    // still be pending.
    for (int z = 6; z <= 86; z += 8)
        for (int x = 6; x <= 86; x += 8) {
            flowWater(first, x, 64, z);
            f.scheduleAround({x, 64, z}, 0.0);
        }
    const Fluid::Stats stats = f.tick(0.25, 100.0);
    CHECK(stats.updates >= 100 && stats.updates <= Fluid::kUpdateBudget);
    CHECK(stats.edits >= 400);
    // The overshoot is one less than a whole group: a group can start while a single edit is left,
    // and that edit counts towards it.
    CHECK(stats.edits <= Fluid::kEditBudget + Fluid::kMaxAtomicEdits - 1);
    CHECK(f.pending() > 0);

    World second;
    Fluid fall(second);
    flowStone(second, 0, 63, 0);
    flowWater(second, 0, 80, 0);
    fall.scheduleAround({0, 80, 0}, 0.0);
    // Stays -1 if the water never lands, which the arrivalFrame > 0 check turns into a failure.
    // The drop from y 80 to 64 is 16 cells, so 32 frames allow two frames a cell.
    int arrivalFrame = -1;
    for (int frame = 1; frame <= 60; ++frame) {
        fall.tick(frame / 60.0, 100.0);
        if (second.getBlock(0, 64, 0) == BlockId::Water) {
            arrivalFrame = frame;
            break;
        }
    }
    std::printf("[selftest]   water fall arrival frame: %d\n", arrivalFrame);
    CHECK(true);
    CHECK(arrivalFrame > 0 && arrivalFrame <= 32);

    World drainWorld;
    Fluid drain(drainWorld);
    flowWater(drainWorld, 0, 0, 0);
    drain.scheduleAround({0, 0, 0}, 0.0);
    drain.tick(0.25, 100.0);
    CHECK(drainWorld.getBlock(0, 0, 0) == BlockId::Air);
}

} // namespace tevak2
