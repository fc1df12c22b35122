#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/GenMath.h"
#include "world/gen/WorldGen.h"

#include "../../support/ChunkImage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tevak2;

TEST(ZodazedWorld, FourCanopyGlyph)
{
    struct Case {
        float along, across;
        int row, n, height;
        bool inside;
    };
    const Case cases[] = {
        {0, 0, 0, 4, 9, true},    // stem
        {-4, 0, 3, 4, 9, true},   // bar row 9 / 3
        {-4, 0, 0, 4, 9, false},  // below the bar, left of the stem
        {0, 1.0f, 0, 4, 9, false}, // across beyond l
        {0, 0, -3, 4, 9, false},  // below the glyph
        {0, 0, 10, 4, 9, false},  // above its height
        {0, 0, 0, 0, 9, false},   // no width
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorldGen::zodazedFourCanopyContains(c.along, c.across, c.row, c.n, c.height), c.inside)
            << c.along << "," << c.across << " row " << c.row;
}

TEST(ZodazedWorld, LatteGateIsAlwaysFoundNearTheOrigin)
{
    BlockRegistry::init();
    WorldGen z(1179604306u, GenMode::Zodazed);
    int gx = 0, gz = 0, gy = 0;
    ASSERT_TRUE(z.zodazedLatteGateNear(0, 0, gx, gz, gy));
    EXPECT_NEAR(std::sqrt(static_cast<float>(gx * gx + gz * gz)), 170.0f, 130.0f);
    EXPECT_GE(gy, 52);
    EXPECT_LE(gy, 116);
    WorldGen over(1179604306u, GenMode::Overworld);
    EXPECT_FALSE(over.zodazedLatteGateNear(0, 0, gx, gz, gy));

    // The gate's chunk holds the gateway between its espresso posts.
    ASSERT_TRUE(z.zodazedLatteGateNear(0, 0, gx, gz, gy));
    Chunk c({gen::floorDiv(gx, 16), gen::floorDiv(gz, 16)});
    z.generateChunk(c);
    int gateway = 0;
    for (int y = 0; y < 256; ++y)
        for (int lz = 0; lz < 16; ++lz)
            for (int lx = 0; lx < 16; ++lx)
                gateway += c.getBlock(lx, y, lz) == BlockId::CirrusPortal;
    EXPECT_GT(gateway, 0);
}

TEST(ZodazedWorld, ColumnsHaveSeaCeilingAndDeterminism)
{
    BlockRegistry::init();
    WorldGen a(1179604306u, GenMode::Zodazed);
    WorldGen b(1179604306u, GenMode::Zodazed);
    int wet = 0, dry = 0;
    for (ChunkPos p : {ChunkPos{5, 9}, ChunkPos{-7, 3}, ChunkPos{20, -14}}) {
        Chunk ca(p), cb(p);
        a.generateChunk(ca);
        b.generateChunk(cb);
        EXPECT_TRUE(testsupport::captureCells(ca) == testsupport::captureCells(cb));
        for (int lz = 0; lz < 16; ++lz)
            for (int lx = 0; lx < 16; ++lx) {
                const int x = p.x * 16 + lx, z = p.z * 16 + lz;
                if (a.biomeAt(x, z) == Biome::EndlessSchool)
                    continue;
                EXPECT_EQ(ca.getBlock(lx, 0, lz), BlockId::Bedrock);
                EXPECT_EQ(ca.getBlock(lx, 255, lz), BlockId::ZodazedStone) << "the stone sky";
                const int w = a.zodazedHeight(x, z);
                EXPECT_GE(w, 8);
                EXPECT_LE(w, 196);
                if (w < 51 && ca.getBlock(lx, w, lz) == BlockId::ZodazedSoil) {
                    ++wet;
                    EXPECT_EQ(ca.getBlock(lx, 51, lz), BlockId::Water);
                } else if (w >= 51) {
                    ++dry;
                }
            }
    }
    EXPECT_GT(wet + dry, 0);
}
