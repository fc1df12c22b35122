// The chisel showroom's stamps: the sphere's cut-away and core, the staircase's
// steps, the checkerboard's halves and the grooved block.

#include "player/ChiselDemo.h"

#include "support/EntityTestWorld.h"

#include "world/Chisel.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tevak2 {
namespace {

// Stamps the showroom into a fresh world and compares chosen sub-cells and material totals with
// the shapes they should form. Both readers look up a cell's chisel volume and go through its
// palette. A cell with no volume gives an empty tally here, where a lookup then reads 0, but its
// whole block in the sub-cell reader.
std::map<BlockId, int> chiselMaterialCounts(const World& w, const glm::ivec3& c)
{
    std::map<BlockId, int> out;
    const auto v = w.chiselAt(c.x, c.y, c.z);
    if (!v)
        return out;
    for (uint8_t i : v->bits)
        ++out[v->palette[i]];
    return out;
}

BlockId chiselSubCell(const World& w, const glm::ivec3& c, int x, int y, int z)
{
    const auto v = w.chiselAt(c.x, c.y, c.z);
    return v ? v->palette[v->bits[static_cast<size_t>(BitVolume::index(x, y, z))]] : w.getBlock(c.x, c.y, c.z);
}

struct ShowroomWorld {
    World world;
    static constexpr int cx = 8, by = 64, cz = 8;
    ShowroomWorld()
    {
        testsupport::initBlockTables();
        // The pad corners checked below, -2 and 18 on x and z, lie in chunks -1 and 1, so all nine
        // chunks are made before the stamp.
        for (int z = -1; z <= 1; ++z)
            for (int x = -1; x <= 1; ++x)
                world.getOrCreateChunk({x, z});
        stampChiselShowroom(world, cx, by, cz);
    }
};

TEST(ChiselDemo, TheStampsHoldTheirSubCells)
{
    ShowroomWorld r;
    const glm::ivec3 core{8, 66, 12}; // floor of (8.5, 66.5, 12.5)
    EXPECT_EQ(chiselSubCell(r.world, core, 8, 8, 8), BlockId::BlockOfGold);
    // At about 0.41 from the centre this would be gold but for the cut, which takes the side below
    // the centre on both x and z.
    EXPECT_EQ(chiselSubCell(r.world, core, 7, 8, 1), BlockId::Air) << "in the cut-away quarter";
    for (int dy = -1; dy <= 1; ++dy) {
        const glm::ivec3 c = core + glm::ivec3(-1, dy, -1);
        EXPECT_EQ(r.world.getBlock(c.x, c.y, c.z), BlockId::Air) << "wholly cut away, dy " << dy;
        EXPECT_EQ(r.world.chiselAt(c.x, c.y, c.z), nullptr);
    }

    const glm::ivec3 stairs{5, 65, 9};
    // Four steps, each 16 wide and 4 deep: 16 * 4 * (16 + 12 + 8 + 4) = 2560.
    EXPECT_EQ(chiselMaterialCounts(r.world, stairs)[BlockId::Stone], 2560);
    EXPECT_EQ(chiselSubCell(r.world, stairs, 5, 15, 3), BlockId::Stone);
    EXPECT_EQ(chiselSubCell(r.world, stairs, 5, 15, 4), BlockId::Air);
    EXPECT_EQ(chiselSubCell(r.world, stairs, 5, 0, 15), BlockId::Stone);

    const glm::ivec3 board{11, 65, 9};
    auto counts = chiselMaterialCounts(r.world, board);
    EXPECT_EQ(counts[BlockId::Obsidian], 2048);
    EXPECT_EQ(counts[BlockId::Planks], 2048);
    // Equal totals would also pass with the two materials swapped, so one corner fixes which comes
    // first.
    EXPECT_EQ(chiselSubCell(r.world, board, 0, 0, 0), BlockId::Obsidian);
}

TEST(ChiselDemo, ThePadIsClearedAndTheGroovedBlockCut)
{
    ShowroomWorld r;
    EXPECT_EQ(r.world.getBlock(-2, 64, -2), BlockId::Grass);
    EXPECT_EQ(r.world.getBlock(18, 63, 18), BlockId::Dirt);
    EXPECT_EQ(r.world.getBlock(0, 72, 0), BlockId::Air);
    const glm::ivec3 grooved{8, 65, 6};
    auto counts = chiselMaterialCounts(r.world, grooved);
    EXPECT_EQ(counts[BlockId::Grass], 4096 - 4 * 64) << "a groove 4 deep and 4 wide across the top";
    EXPECT_EQ(chiselSubCell(r.world, grooved, 15, 12, 4), BlockId::Air);
    EXPECT_EQ(chiselSubCell(r.world, grooved, 15, 12, 8), BlockId::Grass);
}

} // namespace
} // namespace tevak2
