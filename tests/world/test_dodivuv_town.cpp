/*
 * Checks the town in two forms: the ordered cell list that one building writes into a sink, and
 * the blocks that stamping leaves in a fresh chunk. World coordinates are split into a chunk
 * position and local coordinates from 0 to 15 before a block is read. The tests that stamp call
 * BlockRegistry::init first. The objectives link both forms: no building cell may lie in their
 * clearance, and the same cells must be air after stamping.
 */
#include "world/gen/Dodivuv.h"

#include "block/BlockRegistry.h"
#include "world/Chunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace tevak2 {
namespace {

// The defaulted equality compares position and block, so one EXPECT_EQ on two cell lists also
// checks their order.
struct TownCell {
    int x, y, z;
    BlockId block;
    bool operator==(const TownCell&) const = default;
};

class TownRecorder final : public Dodivuv::CellSink {
public:
    // Cells are appended as they arrive, so a cell written twice appears twice and the writing
    // order is kept.
    void put(int x, int y, int z, BlockId block) override { cells.push_back({x, y, z, block}); }
    std::vector<TownCell> cells;
};

std::vector<TownCell> townBuildingCells(int index)
{
    TownRecorder r;
    Dodivuv::buildingCells(Dodivuv::building(index), r);
    return r.cells;
}

// Flattens a chunk with x running fastest, then z, then y, so (x, y, z) lands at index (y * 16 +
// z) * 16 + x; for example, (0, 82, 2) is entry 21024.
std::vector<BlockId> townChunkBlocks(const Chunk& c)
{
    std::vector<BlockId> out;
    out.reserve(16 * 16 * 256);
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                out.push_back(c.getBlock(x, y, z));
    return out;
}

TEST(DodivuvTown, OriginChunkPavesTheStreetAndRepeats)
{
    BlockRegistry::init();
    Chunk a(ChunkPos{0, 0});
    Dodivuv::stamp(a);
    EXPECT_EQ(a.getBlock(0, 82, 2), BlockId::StoneBricks);
    EXPECT_EQ(a.getBlock(0, 83, 2), BlockId::Air);
    EXPECT_EQ(a.getBlock(0, 84, 2), BlockId::Air);
    EXPECT_EQ(a.getBlock(0, 77, 2), BlockId::Stone);
    EXPECT_EQ(a.getBlock(0, 81, 2), BlockId::Dirt);
    Chunk b(ChunkPos{0, 0});
    Dodivuv::stamp(b);
    // The second stamp meets the blocks of the first and must still end in the same chunk.
    Dodivuv::stamp(b);
    EXPECT_EQ(townChunkBlocks(a), townChunkBlocks(b)) << "stamping is a pure function of the chunk";

    // These chunks begin at x 400, z 160, x -96 and z -112, beyond the town on its four sides, so
    // stamping must leave them as air.
    for (ChunkPos far : {ChunkPos{25, 0}, ChunkPos{0, 10}, ChunkPos{-6, 0}, ChunkPos{0, -7}}) {
        Chunk c(far);
        Dodivuv::stamp(c);
        const std::vector<BlockId> blocks = townChunkBlocks(c);
        EXPECT_TRUE(std::all_of(blocks.begin(), blocks.end(), [](BlockId id) { return id == BlockId::Air; }))
            << far.x << "," << far.z;
    }
}

TEST(DodivuvTown, RiverBridgeAndFountain)
{
    BlockRegistry::init();
    Chunk river(ChunkPos{12, 1}); // x 192..207, z 16..31
    Dodivuv::stamp(river);
    // At z 20 the sine term is about 4.8 and the cast cuts it to 4, which gives world x 200 and
    // local x 8.
    const int centre = 196 + static_cast<int>(7.0f * std::sin(0.038f * 20.0f)) - 192;
    EXPECT_EQ(river.getBlock(centre, 76, 4), BlockId::Gravel) << "the river bed";
    EXPECT_EQ(river.getBlock(centre, 80, 4), BlockId::Water);
    EXPECT_EQ(river.getBlock(centre, 81, 4), BlockId::Air);

    // Local x 4 is world x 196, a multiple of 4 that carries a post; its neighbour at 197 must
    // have none.
    Chunk bridge(ChunkPos{12, 0});
    Dodivuv::stamp(bridge);
    EXPECT_EQ(bridge.getBlock(4, 82, 0), BlockId::StoneBricks) << "deck over the river at (196, 0)";
    EXPECT_EQ(bridge.getBlock(4, 83, 4), BlockId::StoneBricks) << "parapet";
    EXPECT_EQ(bridge.getBlock(4, 84, 4), BlockId::StoneBricks) << "post where x is a multiple of 4";
    EXPECT_EQ(bridge.getBlock(5, 84, 4), BlockId::Air);

    Chunk fountain(ChunkPos{-1, -1}); // x -16..-1, z -16..-1
    Dodivuv::stamp(fountain);
    EXPECT_EQ(fountain.getBlock(3, 82, 13), BlockId::Water) << "(-13, -3) basin";
    EXPECT_EQ(fountain.getBlock(3, 86, 13), BlockId::Lumenite);
    EXPECT_EQ(fountain.getBlock(8, 83, 13), BlockId::StoneBricks) << "rim at distance 5";
}

TEST(DodivuvTown, BuildingsStayAboveTheFloorAndClearTheirObjectives)
{
    // Collected over all buildings, so the exact check after the loop fails if the tallest one
    // grows or shrinks.
    int top = 0;
    for (int i = 0; i < Dodivuv::kBuildingCount; ++i) {
        const std::vector<TownCell> cells = townBuildingCells(i);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells, townBuildingCells(i)) << "the same cells in the same order";
        for (const TownCell& c : cells) {
            ASSERT_GE(c.y, 82) << i;
            top = std::max(top, c.y);
            ASSERT_FALSE(Dodivuv::objectiveClearance(c.x, c.y, c.z)) << "building " << i << " at " << c.x << ","
                                                                      << c.y << "," << c.z;
        }
    }
    EXPECT_EQ(top, 106) << "the bell tower's spire";
    // The records hall's back shelves stand beside its objective, not on it.
    const std::vector<TownCell> records = townBuildingCells(1);
    const bool shelf = std::any_of(records.begin(), records.end(), [](const TownCell& c) {
        return c.block == BlockId::Bookshelf && c.z == -35 && c.y == 84;
    });
    EXPECT_TRUE(shelf);
    for (int stage = 0; stage < Dodivuv::kStageCount; ++stage) {
        const Dodivuv::TargetColumn t = Dodivuv::targetColumn(stage);
        // The clearance is three cells tall, 83 to 85; the floor at 82 and the cell at 86 must
        // fall outside it.
        for (int y = 83; y <= 85; ++y)
            EXPECT_TRUE(Dodivuv::objectiveClearance(static_cast<int>(t.x), y, static_cast<int>(t.z)));
        EXPECT_FALSE(Dodivuv::objectiveClearance(static_cast<int>(t.x), 82, static_cast<int>(t.z)));
        EXPECT_FALSE(Dodivuv::objectiveClearance(static_cast<int>(t.x), 86, static_cast<int>(t.z)));
    }
}

TEST(DodivuvTown, StampedObjectivesStandFreeOnTheFloor)
{
    BlockRegistry::init();
    for (int stage = 0; stage < Dodivuv::kStageCount; ++stage) {
        const Dodivuv::TargetColumn t = Dodivuv::targetColumn(stage);
        const int x = static_cast<int>(t.x), z = static_cast<int>(t.z);
        // The shift rounds down and the mask matches it, so x -13 becomes chunk -1 and local 3;
        // plain division would give chunk 0.
        Chunk c(ChunkPos{x >> 4, z >> 4});
        Dodivuv::stamp(c);
        const int lx = x & 15, lz = z & 15;
        EXPECT_TRUE(BlockRegistry::get(c.getBlock(lx, 82, lz)).solid) << stage;
        for (int y = 83; y <= 85; ++y)
            EXPECT_EQ(c.getBlock(lx, y, lz), BlockId::Air) << stage << " at y " << y;
    }
}

} // namespace
} // namespace tevak2
