// The showroom sphere's layers: air in the cut-away and past its radius, a
// gold core, and stone between; sampled at sub-cell centres on both sides of
// each radius.

#include "player/ChiselDemo.h"

#include "support/EntityTestWorld.h"

#include "world/Chisel.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(ChiselDemoSphere, LayersChangeAtTheirRadii)
{
    testsupport::initBlockTables();
    World world;
    for (int z = -1; z <= 1; ++z)
        for (int x = -1; x <= 1; ++x)
            world.getOrCreateChunk({x, z});
    const glm::ivec3 core{8, 66, 12};
    const glm::vec3 centre = glm::vec3(core) + 0.5f;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz)
            chiselDemoSphere(world, core + glm::ivec3(dx, 0, dz), centre);

    // Sub-cells along +x from the centre: sub-cell i of a cell sits at
    // (i + 0.5) / 16 past the cell's edge, so r = dx + (i - 7.5) / 16.
    const struct {
        int dx, sub;
        BlockId block;
    } cases[] = {
        {0, 8, BlockId::BlockOfGold},  // r 0.03
        {0, 15, BlockId::BlockOfGold}, // r 0.47
        {1, 1, BlockId::BlockOfGold},  // r 0.59
        {1, 2, BlockId::Stone},        // r 0.66
        {1, 8, BlockId::Stone},        // r 1.03
        {1, 14, BlockId::Stone},       // r 1.41
        {1, 15, BlockId::Air},         // r 1.47
    };
    for (const auto& c : cases) {
        const glm::ivec3 cell = core + glm::ivec3(c.dx, 0, 0);
        const auto v = world.chiselAt(cell.x, cell.y, cell.z);
        ASSERT_NE(v, nullptr) << c.dx;
        EXPECT_EQ(v->palette[v->bits[static_cast<size_t>(BitVolume::index(c.sub, 8, 8))]], c.block)
            << "cell dx " << c.dx << " sub-cell " << c.sub;
    }
}

} // namespace
} // namespace tevak2
