/*
 * Checks the writer that places structure blocks into a chunk, the kit functions that build roofs
 * and floors through such a writer, and the turning of offsets. The kit needs nothing from its
 * target but put and putState, so most tests hand it a recorder in place of a chunk and inspect
 * the cells afterwards. The recorder keeps untouched cells apart from cells written as air, which
 * lets a test prove that something was left alone.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/BuildingKit.h"
#include "world/structures/StampWriter.h"
#include "world/structures/SurfaceSites.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace tevak2;

namespace {

// Records what the kit writes, cell by cell, with the state written after it.
struct KitRecorder {
    struct Cell {
        BlockId block = BlockId::Air;
        int state = -1; // -1: no state written
    };
    std::map<std::tuple<int, int, int>, Cell> cells;

    bool put(int x, int y, int z, BlockId b)
    {
        // Refuses the same heights as StampWriter, so the kit meets the limits it has in a real
        // chunk.
        if (y < 1 || y > 255)
            return false;
        // Replaces the whole cell, dropping an earlier state; a state therefore has to be written
        // after its block.
        cells[{x, y, z}] = Cell{b, -1};
        return true;
    }
    // Makes the cell if it is missing, so a state written after a refused put would show up as an
    // extra air cell.
    void putState(int x, int y, int z, uint8_t s) { cells[{x, y, z}].state = s; }
    // Gives null for a cell that was not written, which differs from one written as air.
    const Cell* at(int x, int y, int z) const
    {
        auto it = cells.find({x, y, z});
        return it == cells.end() ? nullptr : &it->second;
    }
};

} // namespace

TEST(StampWriter, ClipsToTheChunkAndHeightsOneTo255)
{
    Chunk c(ChunkPos{2, -1});
    // Chunk (2, -1) starts at block (32, -16) and covers x 32 to 47 and z -16 to -1. The cases sit
    // on both sides of those edges.
    const StampWriter w{c, 32, -16};
    struct Case {
        int x, y, z;
        bool written;
    } cases[] = {
        {32, 1, -16, true},  {47, 255, -1, true},  {32, 0, -16, false}, {32, 256, -16, false},
        {31, 10, -16, false}, {48, 10, -16, false}, {40, 10, -17, false}, {40, 10, 0, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(w.put(k.x, k.y, k.z, BlockId::Stone), k.written) << k.x << " " << k.y << " " << k.z;
        if (k.written) {
            // Back to chunk coordinates: x = 47 becomes 15 and z = -1 becomes 15.
            EXPECT_EQ(c.getBlock(k.x - 32, k.y, k.z + 16), BlockId::Stone);
        }
    }
    EXPECT_EQ(c.getBlock(0, 0, 0), BlockId::Air);
}

TEST(StampWriter, OldCropIdsBecomeTheCropWithItsStage)
{
    Chunk c(ChunkPos{0, 0});
    const StampWriter w{c, 0, 0};
    // A leftover state that the stone written below has to clear.
    c.setBlockState(3, 70, 3, 7);
    // The ids 71 and 72 are turned into one crop block, with stage 1 or 2 moved into the block
    // state.
    w.put(1, 70, 1, static_cast<BlockId>(71));
    w.put(2, 70, 2, static_cast<BlockId>(72));
    w.put(3, 70, 3, BlockId::Stone);
    EXPECT_EQ(c.getBlock(1, 70, 1), BlockId::SweetPotatoCrop0);
    EXPECT_EQ(c.getBlockState(1, 70, 1), 1);
    EXPECT_EQ(c.getBlock(2, 70, 2), BlockId::SweetPotatoCrop0);
    EXPECT_EQ(c.getBlockState(2, 70, 2), 2);
    // A structure block never inherits the state of what it replaced.
    EXPECT_EQ(c.getBlockState(3, 70, 3), 0);
    EXPECT_TRUE(w.putChest(5, 80, 5));
    EXPECT_EQ(c.getBlock(5, 80, 5), BlockId::Chest);
}

TEST(BuildingKit, NarrowRoofRunsAlongZWithStairsSlabAndGables)
{
    KitRecorder r;
    // Both ends are inclusive, so 0 to 4 is five cells.
    const Footprint f{0, 4, 0, 8}; // 5 x 9
    kitGableRoof(r, f, 70, BlockId::Planks, BlockId::Cobblestone);
    // The roof overhangs the footprint by one cell on all sides, hence z from -1 to 9. Each course
    // is one higher and one further in: x = -1 and 5 at y 70, 0 and 4 at 71, 1 and 3 at 72. One
    // column is left for the slab at 73.
    for (int z = -1; z <= 9; ++z) {
        struct Row {
            int x, y;
            BlockId block;
            int state;
        } rows[] = {
            {-1, 70, BlockId::RoofTilesStairs, 3}, {5, 70, BlockId::RoofTilesStairs, 1},
            {0, 71, BlockId::RoofTilesStairs, 3},  {4, 71, BlockId::RoofTilesStairs, 1},
            {1, 72, BlockId::RoofTilesStairs, 3},  {3, 72, BlockId::RoofTilesStairs, 1},
            {2, 73, BlockId::RoofTilesSlab, -1},
        };
        for (const Row& row : rows) {
            const KitRecorder::Cell* c = r.at(row.x, row.y, z);
            ASSERT_NE(c, nullptr) << row.x << " " << row.y << " " << z;
            EXPECT_EQ(c->block, row.block) << row.x << " " << row.y << " " << z;
            EXPECT_EQ(c->state, row.state) << row.x << " " << row.y << " " << z;
        }
    }
    // The gables fill the end walls between the stairs: three cells at y 71, then one at 72.
    for (int zEnd : {0, 8}) {
        for (int x = 1; x <= 3; ++x)
            EXPECT_EQ(r.at(x, 71, zEnd)->block, BlockId::Cobblestone) << x;
        EXPECT_EQ(r.at(2, 72, zEnd)->block, BlockId::Cobblestone);
    }
    EXPECT_EQ(r.at(2, 71, 4), nullptr) << "nothing under the roof but the ceiling";
    EXPECT_EQ(r.at(2, 70, 4)->block, BlockId::Planks);
    EXPECT_EQ(r.at(2, 74, 4), nullptr);
}

TEST(BuildingKit, EvenRoofEndsWithTwoStairRowsAndASquareRunsAlongX)
{
    KitRecorder even;
    // With the overhang the cross width is 6, from z = -1 to 4, which three pairs of stairs fill
    // exactly. The last pair meets at z = 1 and 2, leaving no middle row for a slab.
    kitGableRoof(even, Footprint{0, 9, 0, 3}, 64, BlockId::Planks, BlockId::Stone); // ridge along x, cross width 4
    bool slab = false;
    for (const auto& [key, cell] : even.cells)
        slab = slab || cell.block == BlockId::RoofTilesSlab;
    EXPECT_FALSE(slab);
    EXPECT_EQ(even.at(5, 66, 1)->block, BlockId::RoofTilesStairs);
    EXPECT_EQ(even.at(5, 66, 2)->block, BlockId::RoofTilesStairs);
    // A near-side stair of a ridge along x has state 0, which is never written.
    EXPECT_EQ(even.at(5, 66, 1)->state, -1);
    EXPECT_EQ(even.at(5, 66, 2)->state, 2);

    KitRecorder square;
    kitGableRoof(square, Footprint{0, 4, 0, 4}, 64, BlockId::Planks, BlockId::Stone);
    EXPECT_EQ(square.at(2, 64, -1)->block, BlockId::RoofTilesStairs);
    EXPECT_EQ(square.at(2, 67, 2)->block, BlockId::RoofTilesSlab);
    // The slab row reaches the overhang at x = -1, which shows that the ridge of a square runs
    // along x.
    EXPECT_EQ(square.at(-1, 67, 2)->block, BlockId::RoofTilesSlab);
}

TEST(BuildingKit, RoofOutsideTheHeightRangeKeepsTheCoursesThatFit)
{
    KitRecorder low;
    // The course at y = 0 is refused but the count goes on, so the next lands at 1 and the slab at
    // 3.
    kitGableRoof(low, Footprint{0, 4, 0, 4}, 0, BlockId::Planks, BlockId::Stone);
    EXPECT_EQ(low.at(2, 0, 2), nullptr); // no ceiling at 0
    ASSERT_NE(low.at(0, 1, 0), nullptr);
    EXPECT_EQ(low.at(0, 1, 0)->block, BlockId::RoofTilesStairs);
    EXPECT_EQ(low.at(2, 3, 2)->block, BlockId::RoofTilesSlab);

    KitRecorder high;
    kitGableRoof(high, Footprint{0, 4, 0, 4}, 256, BlockId::Planks, BlockId::Stone);
    EXPECT_TRUE(high.cells.empty());

    KitRecorder none;
    // The x range ends before it begins.
    kitGableRoof(none, Footprint{3, 2, 0, 4}, 70, BlockId::Planks, BlockId::Stone);
    for (const auto& [key, cell] : none.cells)
        EXPECT_NE(cell.block, BlockId::Planks) << "an empty footprint gets no ceiling";
}

TEST(BuildingKit, FloorFillsFromTheTerrainAndNeverClearsAboveIt)
{
    BlockRegistry::init();
    WorldGen gen(7u, GenMode::Superflat);
    const int h = gen.terrainHeightAt(3, 3);
    // Keeps the floor at h - 2 further down inside the writable heights.
    ASSERT_GT(h, 2);
    KitRecorder above;
    // Each column gets cobblestone at h, h + 1 and h + 2 and planks at h + 3: four cells in each
    // of four columns.
    kitFloor(gen, above, Footprint{2, 3, 2, 3}, h + 3, BlockId::Planks, BlockId::Cobblestone);
    for (int y = h; y < h + 3; ++y)
        EXPECT_EQ(above.at(3, y, 3)->block, BlockId::Cobblestone) << y;
    EXPECT_EQ(above.at(3, h + 3, 3)->block, BlockId::Planks);
    EXPECT_EQ(above.at(3, h - 1, 3), nullptr);
    EXPECT_EQ(above.cells.size(), 4u * 4u);

    KitRecorder below;
    // The terrain above this floor is left standing; clearing it would add air cells to the count
    // of 4.
    kitFloor(gen, below, Footprint{2, 3, 2, 3}, h - 2, BlockId::Planks, BlockId::Cobblestone);
    EXPECT_EQ(below.cells.size(), 4u) << "only the floor block where the terrain is above the floor";
    EXPECT_EQ(below.at(2, h - 2, 2)->block, BlockId::Planks);

    KitRecorder empty;
    kitFloor(gen, empty, Footprint{2, 1, 2, 3}, h + 3, BlockId::Planks, BlockId::Cobblestone);
    EXPECT_TRUE(empty.cells.empty());
}

TEST(SurfaceSites, RotateOffsetTurnsByQuarterTurns)
{
    struct Case {
        int turns;
        glm::ivec2 out;
    } cases[] = {{0, {2, 3}}, {1, {-3, 2}}, {2, {-2, -3}}, {3, {3, -2}}, {4, {2, 3}}, {-1, {3, -2}}, {-3, {-3, 2}}};
    for (const Case& c : cases)
        EXPECT_EQ(Structures::rotateOffset({2, 3}, c.turns), c.out) << c.turns;
}
