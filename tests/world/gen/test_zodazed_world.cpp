/*
 * Checks the Zodazed generator through its position queries and through the cells of finished
 * chunks. The glyph test needs no world; the others build generators from one fixed seed, pick
 * world positions, generate the chunks around them and scan the blocks. BlockRegistry::init comes
 * before any generation. Because the scans skip columns or cells that do not qualify, they count
 * what they found and assert on the counts, so a run that matched nothing cannot pass.
 */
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
    // With height 9 the bar is at row 9 / 3 = 3, so along = -4 is inside at row 3 and outside at
    // row 0, where only the stem stands.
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
    // A tolerance of 130 around 170 accepts any distance from 40 to 300 blocks.
    EXPECT_NEAR(std::sqrt(static_cast<float>(gx * gx + gz * gz)), 170.0f, 130.0f);
    EXPECT_GE(gy, 52);
    EXPECT_LE(gy, 116);
    WorldGen over(1179604306u, GenMode::Overworld);
    EXPECT_FALSE(over.zodazedLatteGateNear(0, 0, gx, gz, gy));

    // The gate's chunk holds the gateway between its espresso posts.
    ASSERT_TRUE(z.zodazedLatteGateNear(0, 0, gx, gz, gy));
    // The gate was looked up again just above, so these coordinates come from the Zodazed
    // generator whatever the refused Overworld call did to them. floorDiv rounds down: x = -1
    // belongs to chunk -1, not 0.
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
                // Columns of this biome are left out of the bedrock, ceiling, height and sea
                // checks.
                if (a.biomeAt(x, z) == Biome::EndlessSchool)
                    continue;
                EXPECT_EQ(ca.getBlock(lx, 0, lz), BlockId::Bedrock);
                EXPECT_EQ(ca.getBlock(lx, 255, lz), BlockId::ZodazedStone) << "the stone sky";
                const int w = a.zodazedHeight(x, z);
                EXPECT_GE(w, 8);
                EXPECT_LE(w, 196);
                // A low column counts as wet only while its top block is still soil; one with
                // something else at w is counted neither wet nor dry.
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

// Falls carry their direction in their state: spire cores flow one way or the
// other, islands pour down, and nothing written over a tree keeps its mark.
TEST(ZodazedWorld, FallsFlowOnlyUpOrDown)
{
    BlockRegistry::init();
    WorldGen z(1179604306u, GenMode::Zodazed);
    int falls = 0, spires = 0;
    for (int cell = 0; cell < 40 && spires < 4; ++cell) {
        const int cx = cell % 7 - 3, cz = cell / 7 - 3;
        const uint32_t h = z.cellHash(cx, cz, 0x1A7E47EDu);
        // Each cell is 112 wide and the hash places the spire 24 to 87 blocks into it. For cx = -3
        // that is X from -312 to -249.
        const int X = 112 * cx + 24 + static_cast<int>((h >> 8) & 63u);
        const int Z = 112 * cz + 24 + static_cast<int>((h >> 16) & 63u);
        // Keeps hashes whose remainder is 0 to 79, about four cells in five.
        if (h % 100u > 79u || z.biomeAt(X, Z) == Biome::EndlessSchool)
            continue;
        ++spires;
        Chunk c({gen::floorDiv(X, 16), gen::floorDiv(Z, 16)});
        z.generateChunk(c);
        for (int y = 0; y < 256; ++y)
            for (int lz = 0; lz < 16; ++lz)
                for (int lx = 0; lx < 16; ++lx)
                    if (c.getBlock(lx, y, lz) == BlockId::ZodazedFall) {
                        ++falls;
                        ASSERT_LE(c.getBlockState(lx, y, lz), 1) << X << "," << y << "," << Z;
                    }
    }
    EXPECT_EQ(spires, 4);
    EXPECT_GT(falls, 0);
}
