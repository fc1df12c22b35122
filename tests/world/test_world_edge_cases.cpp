#include "block/BlockRegistry.h"
#include "world/ByteIO.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tevak2 {
namespace {

void loadSettled(World& w, std::initializer_list<ChunkPos> positions)
{
    for (ChunkPos p : positions)
        w.getOrCreateChunk(p);
    for (ChunkPos p : w.loadedKeys())
        w.getChunk(p)->setMeshDirty(false);
}

// A batch edit on a chunk border remeshes the neighbour across that border and
// no other, as a single edit does.
TEST(WorldBatchEdits, BorderEditRemeshesTheNeighbourAcrossIt)
{
    struct Case {
        int x, z;
        std::vector<ChunkPos> marked;
    };
    const Case cases[] = {
        {5, 5, {}},
        {15, 5, {{1, 0}}},
        {0, 5, {{-1, 0}}},
        {5, 15, {{0, 1}}},
        {5, 0, {{0, -1}}},
        {15, 15, {{1, 0}, {0, 1}}},
        {0, 0, {{-1, 0}, {0, -1}}},
    };
    const std::vector<ChunkPos> neighbours = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const Case& c : cases) {
        World w;
        loadSettled(w, {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}});
        const World::BlockChange edit[] = {{c.x, 70, c.z, BlockId::Stone, 0}};
        EXPECT_EQ(w.setBlocks(edit, false).changes.size(), 1u);
        for (ChunkPos n : neighbours) {
            const bool expected = std::find(c.marked.begin(), c.marked.end(), n) != c.marked.end();
            EXPECT_EQ(w.getChunk(n)->meshDirty(), expected)
                << "cell " << c.x << "," << c.z << " neighbour " << n.x << "," << n.z;
        }
    }
}

// A fluid cell's state change inside a body of the same fluid needs no new
// mesh; one open on any of its six sides does.
TEST(WorldFluidCells, AStateChangeRemeshesOnlyAnOpenCell)
{
    BlockRegistry::init();
    const glm::ivec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (BlockId fluid : {BlockId::Water, BlockId::Lava}) {
        for (int open = -1; open < 6; ++open) {
            World w;
            for (int y = 39; y <= 41; ++y)
                for (int z = 7; z <= 9; ++z)
                    for (int x = 7; x <= 9; ++x)
                        w.setBlockWithState(x, y, z, fluid, 0);
            if (open >= 0) {
                const glm::ivec3 n = glm::ivec3(8, 40, 8) + sides[open];
                w.setBlock(n.x, n.y, n.z, BlockId::Air);
            }
            w.getChunk({0, 0})->setMeshDirty(false);
            EXPECT_EQ(w.setFluidCell(8, 40, 8, fluid, 1), open >= 0) << static_cast<int>(fluid) << " side " << open;
            EXPECT_EQ(w.getBlockState(8, 40, 8), 1);
        }
    }
}

// The checksum written into saved files is the common CRC-32; files written
// by any earlier build must keep reading.
TEST(ByteIOChecksum, Crc32MatchesTheStandardCheckValues)
{
    const char* digits = "123456789";
    EXPECT_EQ(crc32(reinterpret_cast<const uint8_t*>(digits), 9), 0xCBF43926u);
    const uint8_t zeros[4] = {0, 0, 0, 0};
    EXPECT_EQ(crc32(zeros, 4), 0x2144DF1Cu);
    EXPECT_EQ(crc32(zeros, 0), 0u);
}

} // namespace
} // namespace tevak2
