// Saplings grown by the world step: trunk heights, the room a tree needs, what
// it leaves in place and what it writes.

#include "server/SaplingGrowth.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <set>

namespace tevak2 {
namespace {

// Nine chunks of air around the origin with a sapling on tilled sakura grass at (8, y, 8).
struct Plot {
    World world;
    glm::ivec3 cell;
    Plot(BlockId sapling, int y = 64) : cell(8, y, 8)
    {
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx)
                world.getOrCreateChunk({cx, cz});
        world.setBlock(cell.x, cell.y - 1, cell.z, BlockId::TilledSakuraGrass);
        world.setBlock(cell.x, cell.y, cell.z, sapling);
    }
    BlockId at(int x, int y, int z) const { return world.getBlock(x, y, z); }
};

TEST(SaplingGrowth, SakuraHeightsAreFiveToEightAndStable)
{
    std::set<int> seen;
    for (int x = -40; x < 40; ++x) {
        const int h = sakuraTreeHeight(1337, x, 3 * x + 1);
        ASSERT_GE(h, 5);
        ASSERT_LE(h, 8);
        EXPECT_EQ(h, sakuraTreeHeight(1337, x, 3 * x + 1));
        seen.insert(h);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(SaplingGrowth, GoldwoodAndSakuraShapes)
{
    Plot gold(BlockId::GoldwoodSapling);
    const std::vector<glm::ivec3> written = growSapling(gold.world, gold.cell, BlockId::GoldwoodSapling, 1337);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.front(), gold.cell);
    for (int y = 64; y < 70; ++y)
        EXPECT_EQ(gold.at(8, y, 8), BlockId::GoldwoodLog) << y;
    EXPECT_EQ(gold.world.getBlockState(8, 64, 8), 128);
    EXPECT_NE(gold.at(8, 70, 8), BlockId::GoldwoodLog);
    EXPECT_EQ(gold.at(10, 67, 9), BlockId::GoldwoodLeaves); // layer -2 of a centre at 69
    EXPECT_NE(gold.at(10, 67, 10), BlockId::GoldwoodLeaves); // no corners
    EXPECT_EQ(gold.at(9, 70, 9), BlockId::GoldwoodLeaves);  // top layer, radius 1
    EXPECT_NE(gold.at(10, 70, 8), BlockId::GoldwoodLeaves);

    Plot sakura(BlockId::BerrySapling);
    const int h = sakuraTreeHeight(99, 8, 8);
    ASSERT_FALSE(growSapling(sakura.world, sakura.cell, BlockId::BerrySapling, 99).empty());
    EXPECT_EQ(sakura.at(8, 64 + h - 1, 8), BlockId::SakuraWood);
    EXPECT_EQ(sakura.at(8, 64 + h, 8), BlockId::SakuraLeaves);
    EXPECT_EQ(sakura.at(11, 64 + h, 8), BlockId::SakuraLeaves);    // 9 <= 10
    EXPECT_EQ(sakura.at(11, 64 + h, 9), BlockId::SakuraLeaves);    // 10 <= 10
    EXPECT_NE(sakura.at(11, 64 + h, 10), BlockId::SakuraLeaves);   // 13 > 10
    EXPECT_NE(sakura.at(11, 64 + h + 1, 8), BlockId::SakuraLeaves); // 9 + 2 > 10
}

TEST(SaplingGrowth, RefusesWithoutRoomOrGround)
{
    // A solid block in the canopy stops a tree; leaves in the way do not and stay.
    Plot blocked(BlockId::GoldwoodSapling);
    blocked.world.setBlock(9, 68, 9, BlockId::Stone);
    EXPECT_TRUE(growSapling(blocked.world, blocked.cell, BlockId::GoldwoodSapling, 1).empty());
    EXPECT_EQ(blocked.at(8, 64, 8), BlockId::GoldwoodSapling);

    Plot leafy(BlockId::GoldwoodSapling);
    leafy.world.setBlockWithState(9, 68, 9, BlockId::SakuraLeaves, 3);
    EXPECT_FALSE(growSapling(leafy.world, leafy.cell, BlockId::GoldwoodSapling, 1).empty());
    EXPECT_EQ(leafy.at(9, 68, 9), BlockId::SakuraLeaves);
    EXPECT_EQ(leafy.world.getBlockState(9, 68, 9), 3);

    // Not on tilled grass, no longer the sapling, or a trunk past y 254.
    Plot bare(BlockId::GoldwoodSapling);
    bare.world.setBlock(8, 63, 8, BlockId::Dirt);
    EXPECT_TRUE(growSapling(bare.world, bare.cell, BlockId::GoldwoodSapling, 1).empty());
    Plot gone(BlockId::GoldwoodSapling);
    EXPECT_TRUE(growSapling(gone.world, gone.cell, BlockId::BerrySapling, 1).empty());
    Plot high(BlockId::GoldwoodSapling, 249);
    EXPECT_TRUE(growSapling(high.world, high.cell, BlockId::GoldwoodSapling, 1).empty());
    Plot highest(BlockId::GoldwoodSapling, 248);
    EXPECT_FALSE(growSapling(highest.world, highest.cell, BlockId::GoldwoodSapling, 1).empty());
}

} // namespace
} // namespace tevak2
