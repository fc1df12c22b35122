#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/DecorFrame.h"
#include "world/gen/DecorPasses.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

using namespace tevak2;

// The foundry replaces the surface under its 7 x 5 floor and raises six short
// chimneys and one tall one, clipped to the chunk it is stamped into.
TEST(ThemedObjects, ChipFoundryFloorAndChimneys)
{
    BlockRegistry::init();
    const WorldGen gen(4242u, GenMode::Overworld);
    Chunk chunk({0, 0});
    decor::Stamper st(chunk);
    const int x = 8, z = 8;
    const int H = gen.terrainHeightAt(x, z);
    decor::chipFoundry(st, gen, x, z);
    for (int dx = -3; dx <= 3; ++dx)
        for (int dz = -2; dz <= 2; ++dz)
            EXPECT_EQ(chunk.getBlock(x + dx, H, z + dz), BlockId::FABCOFoundry) << dx << "," << dz;
    EXPECT_EQ(chunk.getBlock(x, H + 5, z), BlockId::FABCOFoundry);
    EXPECT_EQ(chunk.getBlock(x, H + 6, z), BlockId::Air);
    for (int cx : {-2, 0, 2})
        for (int cz : {-1, 1}) {
            EXPECT_EQ(chunk.getBlock(x + cx, H + 4, z + cz), BlockId::FABCOFoundry);
            EXPECT_EQ(chunk.getBlock(x + cx, H + 5, z + cz), BlockId::Air);
        }
    EXPECT_EQ(chunk.getBlock(x + 1, H + 1, z), BlockId::Air) << "only the chimneys rise";

    // At the chunk's edge only the inside half is written.
    Chunk edge({0, 0});
    decor::Stamper es(edge);
    decor::chipFoundry(es, gen, 0, 8);
    EXPECT_EQ(edge.getBlock(0, gen.terrainHeightAt(0, 8), 8), BlockId::FABCOFoundry);
    EXPECT_EQ(edge.getBlock(3, gen.terrainHeightAt(3, 8), 8), BlockId::FABCOFoundry);
}
