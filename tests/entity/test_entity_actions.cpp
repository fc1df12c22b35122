// The crafting mobs' work step: digging, pillaring, bridging, work search and felling.

#include "support/EntityTestWorld.h"

#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "entity/ThrowDamage.h"
#include "entity/Player.h"
#include "dimension/Dimension.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

using K = EntityType;
using testsupport::fillCells;

// Gives the tests a dirt floor with its top at y 65 and calls the mobs' work step directly,
// without the manager's update. No physics runs, so tests set positions and ground contact by
// hand. The manager holds on to the world and is therefore declared after it.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        fillCells(world, {-16, 60, -16}, {16, 64, 16}, BlockId::Dirt);
        testsupport::markGenerated(world);
        player.pos = {3.5f, 65.0f, 0.5f};
    }

    // makeMob hands back a copy that the test owns. Ground contact is set because no physics step
    // would do it.
    Entity mob(K kind, glm::vec3 at)
    {
        Entity e = m.makeMob(kind, at);
        e.onGround = true;
        return e;
    }

    World world;
    EntityManager m{world, 4, DimId::Overworld};
    Player player;
};

TEST_F(ActionTest, HuntersDigTheHeadCellThenTheFeetCell)
{
    struct Case {
        BlockId head, feet;
        int wantY; // -1: no digging
    };
    // The zombie faces +x toward the player. The head cell is at y 66, the feet cell at 65: dirt
    // at the head is dug first, a chest there passes the work down, and two chests leave nothing
    // to dig.
    const Case cases[] = {
        {BlockId::Dirt, BlockId::Dirt, 66},
        {BlockId::Chest, BlockId::Dirt, 65},
        {BlockId::Chest, BlockId::Chest, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wantY);
        world.setBlock(1, 65, 0, c.feet);
        world.setBlock(1, 66, 0, c.head);
        Entity z = mob(K::Zombie, {0.5f, 65.0f, 0.5f});
        // Alert stands for a running hunt; the last argument of the step is true in the hunting
        // cases and false in the search for work.
        z.alert = 5.0f;
        const bool used = m.tickMobActions(z, player, 0.05f, true);
        EXPECT_EQ(used, c.wantY >= 0);
        EXPECT_EQ(z.isMining, c.wantY >= 0);
        if (c.wantY >= 0) {
            EXPECT_EQ(z.miningTarget, glm::ivec3(1, c.wantY, 0));
        }
    }
}

// Starts a dig at progress 0.2 and steps it by fractions of the block's hardness, so the expected
// numbers hold whatever hardness dirt has.
TEST_F(ActionTest, MiningCracksOncePerFrameAndBreaksTheBlock)
{
    world.setBlock(1, 65, 0, BlockId::Dirt);
    std::vector<float> cracks;
    m.onMobBlockCrack = [&](const glm::ivec3&, BlockId, float p) { cracks.push_back(p); };
    Entity z = mob(K::Zombie, {0.5f, 65.0f, 0.5f});
    z.alert = 5.0f;
    z.isMining = true;
    z.miningTarget = {1, 65, 0};
    z.miningProgress = 0.2f;
    // The lower bound of 0.05 keeps the step from becoming zero for a block without hardness.
    const float h = std::max(BlockRegistry::get(BlockId::Dirt).hardness, 0.05f);
    // A step of 0.4 times the hardness adds 0.4, so progress goes from 0.2 to 0.6 and passes both
    // crack marks at once.
    EXPECT_TRUE(m.tickMobActions(z, player, 0.4f * h, true));
    ASSERT_EQ(cracks.size(), 1u) << "0.25 and 0.5 passed in one frame: one report";
    EXPECT_NEAR(cracks[0], 0.6f, 1e-4f);
    // From 0.6 about two more steps finish the block; 20 is only a limit against an endless loop.
    for (int i = 0; i < 20 && z.isMining; ++i)
        m.tickMobActions(z, player, 0.2f * h, true);
    EXPECT_FALSE(z.isMining);
    EXPECT_EQ(world.getBlock(1, 65, 0), BlockId::Air);
}

TEST_F(ActionTest, HuntersPillarUpAndBridgeDeepGaps)
{
    // Under a player 3 above: jump off solid ground first, then place in the air.
    Entity z = mob(K::Zombie, {0.5f, 65.0f, 0.5f});
    z.alert = 5.0f;
    z.inventory.emplace_back(static_cast<uint16_t>(BlockId::Cobblestone), 3);
    // The player is 3 above and 0.4 to the side, so the way is up and not across.
    player.pos = {0.9f, 68.0f, 0.5f};
    m.tickMobActions(z, player, 0.05f, true);
    EXPECT_GE(z.vel.y, 8.5f);
    // The jump alone costs no block.
    EXPECT_EQ(z.inventory[0].count, 3);
    // The rise is done by hand: with the feet at 65.9 the mob is off the ground and still has its
    // jump speed, so the block can go into cell y 65 beneath it.
    z.pos.y = 65.9f;
    z.onGround = false;
    m.tickMobActions(z, player, 0.05f, true);
    EXPECT_EQ(world.getBlock(0, 65, 0), BlockId::Cobblestone);
    EXPECT_EQ(z.inventory[0].count, 2);
    EXPECT_FLOAT_EQ(z.actionCd, 0.6f);

    // A bridge goes only over a gap two or more deep.
    for (const int depth : {1, 2}) {
        SCOPED_TRACE(depth);
        // Depth 1 opens y 64 alone, depth 2 opens 63 and 64. The gap is three wide along z, and
        // the mob walks toward it from x 4.5.
        fillCells(world, {5, 65 - depth, -1}, {5, 64, 1}, BlockId::Air);
        Entity b = mob(K::Zombie, {4.5f, 65.0f, 0.5f});
        b.alert = 5.0f;
        b.inventory.emplace_back(static_cast<uint16_t>(BlockId::Cobblestone), 3);
        b.wishDir = {1.0f, 0.0f, 0.0f};
        b.vel = {1.0f, 0.0f, 0.0f};
        player.pos = {12.5f, 65.0f, 0.5f};
        m.tickMobActions(b, player, 0.05f, true);
        EXPECT_EQ(world.getBlock(5, 64, 0) == BlockId::Cobblestone, depth == 2);
        // Puts the dirt back, over the bridge block too, so the next depth starts from a whole
        // floor.
        fillCells(world, {5, 60, -1}, {5, 64, 1}, BlockId::Dirt);
    }
}

TEST_F(ActionTest, WorkSearchPrefersNearLogsAndFellsWholeTrunks)
{
    fillCells(world, {-6, 61, -6}, {6, 64, 6}, BlockId::Dirt);
    world.setBlock(2, 65, 0, BlockId::CoalOre);  // 1.5 away: 1.2
    fillCells(world, {-2, 65, 0}, {-2, 68, 0}, BlockId::WoodOak);
    fillCells(world, {-3, 69, -1}, {-1, 69, 1}, BlockId::LeavesOak);
    Entity z = mob(K::Zombie, {0.5f, 65.0f, 0.5f});
    player.pos = {40.5f, 65.0f, 40.5f};
    m.tickMobActions(z, player, 0.05f, false);
    // Log and ore have their centres equally far off, 2.06 blocks, so the weights decide: about
    // 0.93 for the log against 1.65 for the ore.
    ASSERT_TRUE(z.hasWorkTarget);
    EXPECT_EQ(z.workTarget, glm::ivec3(-2, 65, 0)) << "the log (0.45 x 2.06) beats the ore (0.8 x 2.06)";
    EXPECT_TRUE(z.felling);

    for (int i = 0; i < 400 && z.hasWorkTarget; ++i) {
        // The mob is put back beside the trunk before each step, so felling is tested without its
        // walk. The trunk's top log is three above its feet and must still be reached.
        z.pos = {-1.0f, 65.0f, 0.5f};
        m.tickMobActions(z, player, 0.1f, false);
    }
    for (int y = 65; y <= 68; ++y)
        EXPECT_EQ(world.getBlock(-2, y, 0), BlockId::Air) << y;
    EXPECT_FALSE(z.felling);
}

TEST_F(ActionTest, StoneIsNoWorkForAFullPurseAndSkeletonsHuntOnly)
{
    world.setBlock(2, 65, 0, BlockId::Stone);
    Entity z = mob(K::Zombie, {0.5f, 65.0f, 0.5f});
    // Five stone and three cobblestone count together as a full stock, so the stone block nearby
    // is no target.
    z.inventory.emplace_back(static_cast<uint16_t>(BlockId::Stone), 5);
    z.inventory.emplace_back(static_cast<uint16_t>(BlockId::Cobblestone), 3);
    player.pos = {40.5f, 65.0f, 40.5f};
    m.tickMobActions(z, player, 0.05f, false);
    EXPECT_FALSE(z.hasWorkTarget);

    Entity s = mob(K::Skeleton, {0.5f, 65.0f, 0.5f});
    // The skeleton is given leftovers of a dig, a work target and a loot target; the step must
    // clear all three, even though it reports no action.
    s.alert = 2.0f;
    s.isMining = true;
    s.hasWorkTarget = true;
    s.lootTargetNetId = 7;
    EXPECT_FALSE(m.tickMobActions(s, player, 0.05f, true));
    EXPECT_FALSE(s.isMining);
    EXPECT_FALSE(s.hasWorkTarget);
    EXPECT_EQ(s.lootTargetNetId, 0u);
}

TEST(ThrowDamage, StoneOfHardnessOneAndAHalf)
{
    testsupport::initBlockTables();
    const BlockDef& stone = BlockRegistry::get(BlockId::Stone);
    // The exact mass holds only for these block values, so a change of the block table skips this
    // line and not the relations below.
    if (stone.hardness == 1.5f && stone.sfxMaterial == SfxMaterial::Stone) {
        EXPECT_NEAR(thrownBlockMass(BlockId::Stone), 3.24875f, 1e-5f);
    }
    const float mass = thrownBlockMass(BlockId::Stone);
    // Damage is the mass times a factor of the speed, and not in proportion: 36 times the speed
    // gives 10 times the damage, 2.0 against 0.2.
    EXPECT_NEAR(thrownBlockDamage(BlockId::Stone, 36.0f), 2.0f * mass, 1e-5f);
    EXPECT_NEAR(thrownBlockDamage(BlockId::Stone, 1.0f), 0.2f * mass, 1e-5f);
    EXPECT_LT(thrownBlockDamage(BlockId::Wool, 18.0f), thrownBlockDamage(BlockId::Dirt, 18.0f));
}


// The beam's packed word decodes back to the aimed point, in any direction
// and up to the 64-block reach, where it is cut short.
TEST(NumeralBeam, EndDecodesTheAimedPoint)
{
    Entity four;
    four.pos = glm::vec3(5.5f, 64.0f, 3.5f);
    four.size = glm::vec3(1.2f, 2.4f, 1.2f);
    // The beam starts at 0.78 of the body height: 1.872 above the feet, so y 65.872.
    const glm::vec3 eye = four.pos + glm::vec3(0.0f, 0.78f * four.size.y, 0.0f);
    for (const glm::vec3 offset : {glm::vec3(0.0f, 1.62f, 7.0f), glm::vec3(-12.0f, -3.0f, -0.5f),
                                   glm::vec3(1.0f, 8.0f, 2.0f), glm::vec3(3.0f, 0.0f, -40.0f)}) {
        aimNumeralBeam(four, eye + offset);
        EXPECT_LT(glm::distance(numeralBeamEnd(four), eye + offset), 0.01f) << offset.x << "," << offset.z;
    }
    // The target is 100 away; the direction stays and the length is cut to 64.
    aimNumeralBeam(four, eye + glm::vec3(100.0f, 0.0f, 0.0f));
    EXPECT_NEAR(glm::distance(numeralBeamEnd(four), eye), 64.0f, 0.01f);
}

// A pillar block that cannot go under the feet (the hunter is not rising into
// it) leaves the frame to the next rule: a bridge over the deep gap ahead.
TEST_F(ActionTest, AHunterThatCannotPillarBridgesInstead)
{
    // Opens two cells in depth right ahead, enough for a bridge.
    fillCells(world, {1, 63, -1}, {1, 64, 1}, BlockId::Air);
    // In the air at 65.9 without an upward speed, unlike the pillar test, where the jump speed was
    // still there.
    Entity z = mob(K::Zombie, {0.5f, 65.9f, 0.5f});
    z.onGround = false;
    z.alert = 5.0f;
    z.inventory.emplace_back(static_cast<uint16_t>(BlockId::Cobblestone), 3);
    z.wishDir = {1.0f, 0.0f, 0.0f};
    player.pos = {0.9f, 68.0f, 0.5f};
    m.tickMobActions(z, player, 0.05f, true);
    EXPECT_EQ(world.getBlock(0, 65, 0), BlockId::Air) << "no block into its own falling body";
    // The bridge block goes into the cell ahead at the height of the feet, y 65, and one
    // cobblestone is spent.
    EXPECT_EQ(world.getBlock(1, 65, 0), BlockId::Cobblestone);
    EXPECT_EQ(z.inventory[0].count, 2);
}

} // namespace
} // namespace tevak2
