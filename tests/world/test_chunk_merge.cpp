// Two saves of one chunk put together over the terrain: each cell's block,
// state and carved volume is one value, taken from the save that changed it,
// and a cell both changed differently keeps the later save's value with the
// earlier's set aside over the terrain.

#include "world/Chisel.h"
#include "world/Chunk.h"
#include "world/ChunkMerge.h"
#include "world/ChunkRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

struct MergeCell {
    BlockId block = BlockId::Stone;
    uint8_t state = 0;
    int carved = 0; // rows of a carved volume; 0: none
};

std::shared_ptr<const BitVolume> carvedRows(int rows)
{
    BitVolume v;
    v.palette = {BlockId::Air, BlockId::Planks};
    for (int i = 0; i < BitVolume::kBits; ++i)
        v.bits[static_cast<size_t>(i)] = (i >> 8) < rows ? 1 : 0;
    v.rebuild();
    return std::make_shared<const BitVolume>(std::move(v));
}

// A floor of stone with the cell at (3, 1, 4) as given.
std::unique_ptr<Chunk> chunkWith(const MergeCell& cell)
{
    auto c = std::make_unique<Chunk>(ChunkPos{2, 5});
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            c->setBlock(x, 0, z, BlockId::Stone);
    c->setBlock(3, 1, 4, cell.block);
    c->setBlockState(3, 1, 4, cell.state);
    if (cell.carved > 0)
        c->putChisel(Chunk::cellKey(3, 1, 4), carvedRows(cell.carved));
    return c;
}

MergeCell cellOf(const std::vector<uint8_t>& record)
{
    Chunk c({2, 5});
    RegionManager::deserializeChunk(c, record);
    MergeCell cell{c.getBlock(3, 1, 4), c.getBlockState(3, 1, 4), 0};
    if (const std::shared_ptr<const BitVolume> v = c.chisel(3, 1, 4))
        cell.carved = 16 - v->counts[0] / 256;
    return cell;
}

} // namespace

TEST(ChunkMerge, EachCellTakesTheSaveThatChangedItAndSetsAsideTheEarlierOfTwoChanges)
{
    const MergeCell air{BlockId::Air, 0, 0};
    const MergeCell glass{BlockId::Glass, 0, 0};
    const MergeCell planks{BlockId::Planks, 0, 0};
    const MergeCell crop1{BlockId::GarlicCrop, 1, 0};
    const MergeCell crop5{BlockId::GarlicCrop, 5, 0};
    const MergeCell carved3{BlockId::ChiseledBlock, 0, 3};
    const MergeCell carved7{BlockId::ChiseledBlock, 0, 7};
    struct Row {
        const char* name;
        MergeCell ground, earlier, later, merged;
        int conflicts;
    };
    const Row rows[] = {
        {"neither changed it", air, air, air, air, 0},
        {"the earlier save alone", air, glass, air, glass, 0},
        {"the later save alone", air, air, glass, glass, 0},
        {"a dig in the earlier save", planks, air, planks, air, 0},
        {"both alike", air, glass, glass, glass, 0},
        {"both, each its own way", air, glass, planks, planks, 1},
        {"a state alone", crop1, crop5, crop1, crop5, 0},
        {"a state each way", crop1, crop5, air, air, 1},
        {"a carving alone", carved3, carved7, carved3, carved7, 0},
        {"carved alike", air, carved3, carved3, carved3, 0},
        {"carved each its own way", air, carved3, carved7, carved7, 1},
        {"a carving against a block", air, carved3, glass, glass, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<Chunk> ground = chunkWith(row.ground);
        const ChunkMerge m =
            mergeChunkSaves(*ground, RegionManager::serializeChunk(*chunkWith(row.earlier)), RegionManager::serializeChunk(*chunkWith(row.later)));
        const MergeCell got = cellOf(m.record);
        EXPECT_EQ(got.block, row.merged.block);
        EXPECT_EQ(got.state, row.merged.state);
        EXPECT_EQ(got.carved, row.merged.carved);
        EXPECT_EQ(m.conflicts, row.conflicts);
        if (row.conflicts == 0) {
            EXPECT_TRUE(m.setAside.empty());
            continue;
        }
        // The set-aside record is the terrain with the earlier save's cell: that one cell apart.
        const MergeCell aside = cellOf(m.setAside);
        EXPECT_EQ(aside.block, row.earlier.block);
        EXPECT_EQ(aside.state, row.earlier.state);
        EXPECT_EQ(aside.carved, row.earlier.carved);
        EXPECT_EQ(cellsApartFrom(*ground, m.setAside), 1);
    }
}

} // namespace tevak2
