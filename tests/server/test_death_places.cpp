// Where a death grave goes and which beds and campfires still count as places
// to wake.

#include "block/BlockRegistry.h"
#include "server/DeathPlaces.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

class RespawnWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        for (int z = -4; z <= 4; ++z)
            for (int x = -4; x <= 4; ++x)
                world.setBlock(x, 63, z, BlockId::Stone);
    }
    void fillStone(int y0, int y1)
    {
        for (int y = y0; y <= y1; ++y)
            for (int z = -3; z <= 3; ++z)
                for (int x = -3; x <= 3; ++x)
                    world.setBlock(x, y, z, BlockId::Stone);
    }
    World world;
};

TEST_F(RespawnWorld, GraveTakesTheFirstFreeTwoCellColumn)
{
    // Open air: the cell above the feet comes first.
    EXPECT_EQ(graveCellNear(world, {0, 64, 0}), glm::ivec3(0, 65, 0));
    // Buried up to the eyes with one free column at ring 2: that column, at
    // the highest free height of the order y + 1, y, y - 1, y - 2.
    fillStone(60, 70);
    world.setBlock(2, 64, -2, BlockId::Air);
    world.setBlock(2, 65, -2, BlockId::Air);
    world.setBlock(1, 64, 0, BlockId::Air); // one free cell is not enough
    EXPECT_EQ(graveCellNear(world, {0, 64, 0}), glm::ivec3(2, 64, -2));
}

TEST_F(RespawnWorld, GraveInSolidRockStaysAtTheDeathCell)
{
    fillStone(58, 70);
    EXPECT_EQ(graveCellNear(world, {0, 64, 0}), glm::ivec3(0, 64, 0));
}

TEST_F(RespawnWorld, SpawnAnchors)
{
    struct Case {
        const char* what;
        bool headPresent;
        uint8_t headFacing;
        bool stoneAbove;
        bool usable;
    };
    const Case cases[] = {
        {"whole bed", true, 0, false, true},
        {"head half broken", false, 0, false, false},
        {"head turned another way", true, 1, false, false},
        {"blocked above", true, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.setBlockWithState(0, 64, 0, BlockId::Bed, 0); // foot, facing 0: head at +z
        world.setBlockWithState(0, 64, 1, c.headPresent ? BlockId::Bed : BlockId::Air,
                                static_cast<uint8_t>(8 | (c.headFacing << 1)));
        world.setBlock(0, 66, 0, c.stoneAbove ? BlockId::Stone : BlockId::Air);
        bool bed = false;
        EXPECT_EQ(spawnAnchorUsable(world, {0, 64, 0}, bed), c.usable);
        EXPECT_EQ(bed, c.usable);
    }
    // Leaves in either cell above the foot block it as stone does: the bed the
    // player sleeps in under a tree is refused by the same rule.
    for (int y : {65, 66}) {
        SCOPED_TRACE(y);
        world.setBlockWithState(0, 64, 1, BlockId::Bed, 8);
        world.setBlock(0, 66, 0, BlockId::Air);
        world.setBlock(0, y, 0, BlockId::LeavesOak);
        bool whole = false;
        EXPECT_FALSE(spawnAnchorUsable(world, {0, 64, 0}, whole));
        world.setBlock(0, y, 0, BlockId::Air);
        EXPECT_TRUE(spawnAnchorUsable(world, {0, 64, 0}, whole));
    }
    // The head half itself is no anchor; a lit campfire is, until two stones cover it.
    bool bed = true;
    world.setBlockWithState(0, 64, 1, BlockId::Bed, 8);
    EXPECT_FALSE(spawnAnchorUsable(world, {0, 64, 1}, bed));
    world.setBlock(3, 64, 3, BlockId::CampfireLit);
    EXPECT_TRUE(spawnAnchorUsable(world, {3, 64, 3}, bed));
    EXPECT_FALSE(bed);
    world.setBlock(3, 65, 3, BlockId::Stone);
    world.setBlock(3, 66, 3, BlockId::Stone);
    EXPECT_FALSE(spawnAnchorUsable(world, {3, 64, 3}, bed));
}

} // namespace
} // namespace tevak2
