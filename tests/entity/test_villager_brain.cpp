// The villager's brain: home range, daily routine, provoked chases and courting.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/ManagerMath.h"
#include "entity/VillageStructures.h"
#include "entity/VillagerLife.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace tevak2 {
namespace {

using K = EntityType;
using testsupport::fillCells;

// Drives one villager's AI step at a time in a small dirt world and reads the result from its wish
// direction, shown item, cooldowns, broken cells and the damage reported to the player. SetUp lays
// ground whose top is at y 65 and routes player damage into hits; each test then places villagers
// by hand, sets the state it needs and calls step with a time of day. Only the entity passed to
// step runs its AI, so the others act as a fixed setting.
class VillagerBrainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        fillCells(world, {-24, 60, -24}, {72, 64, 24}, BlockId::Dirt);
        testsupport::markGenerated(world);
        player.pos = {0.5f, 65.0f, 20.5f};
        m.onPlayerHurt = [this](float amount, const glm::vec3&) { hits.push_back(amount); };
    }

    // A live villager in the manager's list; spawning refuses the kind.
    Entity& villager(glm::vec3 at, uint32_t family)
    {
        Entity e = m.makeMob(K::Villager, at);
        e.onGround = true;
        e.netId = 1000 + static_cast<uint32_t>(m.entities().size());
        e.familyId = family;
        e.homePos = home;
        e.homeRadius = 54.0f;
        e.breedCooldown = 0.0f;
        e.age = 0.0f;
        m.mutableEntities().push_back(e);
        // The reference points into the entity vector, so a later push that reallocates leaves it
        // dangling. Tests that hold several villagers reserve room first.
        return m.mutableEntities().back();
    }

    void step(Entity& e, float dt, float dayTime)
    {
        m.stepAI(e, player, inventory, dt, 0.0, false, true, dayTime);
    }

    World world;
    // Declared after world because it is constructed from it, and members are initialised in
    // declaration order.
    EntityManager m{world, 4, DimId::Overworld};
    Player player;
    Inventory inventory;
    glm::vec3 home{0.5f, 65.0f, 0.5f};
    std::vector<float> hits;
};

TEST_F(VillagerBrainTest, FarFromHomeWalksHomeEvenAtWorkTime)
{
    // 60 blocks from home is outside the radius of 54, while the ground reaches x 72, so it still
    // has footing.
    Entity& v = villager({60.5f, 65.0f, 0.5f}, VillagerLife::identityWithProfession(VillagerProfession::Farmer));
    step(v, 0.05f, 0.5f);
    EXPECT_LT(v.wishDir.x, -0.1f);
    EXPECT_EQ(v.displayMain, ITEM_NONE);
}

TEST_F(VillagerBrainTest, AtWorkTimeAFarWorkerWalksToItsWorkplaceShowingItsTool)
{
    const uint32_t key = VillagerLife::identityWithProfession(VillagerProfession::Farmer);
    Entity& v = villager(home, key);
    const glm::vec3 dest = home + VillageStructures::destinationOffset(VillagerProfession::Farmer, key, 0.5f);
    // Guards the setup: a workplace close to home might count as reached, and the walking checks
    // below would mean nothing.
    ASSERT_GT(detail::horizontalDistance(dest, home), 10.0f);
    step(v, 0.05f, 0.5f);
    EXPECT_EQ(v.displayMain, VillagerLife::workItem(VillagerProfession::Farmer));
    EXPECT_NE(v.displayMain, ITEM_NONE);
    EXPECT_NEAR(detail::horizontalLength(v.wishDir), 0.8f * 1.4f, 1e-3f);
    // A dot product above 0.9 allows about 25 degrees of deviation from the straight line.
    EXPECT_GT(glm::dot(detail::flatUnit(v.wishDir), detail::flatUnit(dest - v.pos)), 0.9f);
}

TEST_F(VillagerBrainTest, ProvokedVillagerHitsForTwentyEveryCooldownWhileItSeesThePlayer)
{
    player.pos = {2.2f, 65.0f, 0.5f};
    Entity& v = villager({0.5f, 65.0f, 0.5f}, 7);
    v.angry = true;
    for (int i = 0; i < 20; ++i) { // one second
        // Put back each frame so that movement cannot change the 1.7 block gap to the player.
        v.pos = {0.5f, 65.0f, 0.5f};
        step(v, 0.05f, 0.5f);
    }
    ASSERT_EQ(hits.size(), 3u); // at 0, about 0.45 and about 0.9 s
    EXPECT_EQ(hits[0], 20.0f);
    EXPECT_GE(v.alert, 29.0f);

    // Behind a wall it cannot break, it lands nothing.
    hits.clear();
    fillCells(world, {1, 65, -1}, {1, 67, 2}, BlockId::Bedrock);
    // With the cooldown cleared, the wall is what keeps hits empty, not a wait left from the last
    // blow.
    v.attackCooldown = 0.0f;
    v.pos = {0.5f, 65.0f, 0.5f};
    step(v, 0.05f, 0.5f);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(world.getBlock(1, 65, 0), BlockId::Bedrock);
}

TEST_F(VillagerBrainTest, ProvokedVillagerBreaksFeetAndHeadCellsAtItsPace)
{
    player.pos = {10.5f, 65.0f, 0.5f};
    Entity& v = villager({0.5f, 65.0f, 0.5f}, 7);
    v.angry = true;
    std::vector<glm::ivec3> broken;
    m.onMobBrokeBlock = [&](const glm::ivec3& c, BlockId) { broken.push_back(c); };
    int frames = 0;
    for (; frames < 10; ++frames) {
        // Both cells are refilled each frame, so the count measures the pace of breaking and not
        // how much wall there was. Breaks on frames 0, 3, 6 and 9 give four pairs, the upper bound
        // of 8 cells.
        fillCells(world, {1, 65, 0}, {1, 66, 0}, BlockId::Dirt);
        v.pos = {0.5f, 65.0f, 0.5f};
        step(v, 0.05f, 0.5f);
    }
    // 0.5 s at one break pair per 0.12 s (rounded up to whole frames: 0.15 s).
    ASSERT_GE(broken.size(), 6u);
    EXPECT_EQ(broken[0], glm::ivec3(1, 65, 0));
    EXPECT_EQ(broken[1], glm::ivec3(1, 66, 0));
    EXPECT_EQ(broken.size() % 2, 0u);
    EXPECT_LE(broken.size(), 8u);
}

TEST_F(VillagerBrainTest, CourtingCouplesHaveAChildUnlessTheVillageIsFull)
{
    // With the couple these make 17 and 18 villagers; a birth needs fewer than 18.
    for (const int crowd : {15, 16}) {
        SCOPED_TRACE(crowd);
        m.mutableEntities().clear();
        m.mutableEntities().reserve(32);
        Entity& a = villager({0.5f, 65.0f, 0.5f}, 11);
        Entity& b = villager({1.9f, 65.0f, 0.5f}, 12);
        // The cooldown of 50 keeps the crowd from courting, so they count only towards the
        // village's size.
        for (int i = 0; i < crowd; ++i)
            villager({-6.0f + static_cast<float>(i % 4), 65.0f, -6.0f - static_cast<float>(i / 4)}, 100 + i)
                .breedCooldown = 50.0f;
        // The pending list is not cleared between passes, so a birth is seen as growth and not as
        // a non-empty list.
        const size_t before = m.pending().size();
        const float breakfast = 0.25f;
        step(a, 0.05f, breakfast);
        const bool born = m.pending().size() > before;
        EXPECT_EQ(born, crowd + 2 < 18);
        if (born) {
            const Entity& child = m.pending().back();
            EXPECT_EQ(child.type, K::Villager);
            EXPECT_LT(child.age, 0.0f);
            EXPECT_EQ(child.homePos, home);
            EXPECT_EQ(child.homeRadius, 54.0f);
            EXPECT_GE(a.breedCooldown, 95.0f);
            // Only a was stepped, so its step must set the partner's cooldown too.
            EXPECT_GE(b.breedCooldown, 95.0f);
            EXPECT_EQ(a.wishDir, glm::vec3(0.0f));
        }
    }
}

TEST_F(VillagerBrainTest, ChildrenFollowTheirOwnParentFirstAndGrandparentsWatchGrandchildren)
{
    m.mutableEntities().reserve(8);
    Entity& stranger = villager({4.5f, 65.0f, 0.5f}, 20);
    Entity& parent = villager({0.5f, 65.0f, 8.5f}, 21);
    parent.parentFamilyA = 22;
    Entity& grandma = villager({0.5f, 65.0f, -9.5f}, 22);
    grandma.grandparent = true;
    Entity& child = villager({0.5f, 65.0f, 0.5f}, 0);
    child.age = -100.0f;
    // Family ids link the generations: the child names 21 as parent, and 21 names 22, which makes
    // 22 the grandparent. The stranger is 4 blocks away and the parent 8, so choosing by distance
    // alone would fail.
    child.parentFamilyA = 21;
    static_cast<void>(stranger);
    step(child, 0.05f, 0.5f);
    EXPECT_GT(child.wishDir.z, 0.5f); // toward its parent, not the nearer stranger

    step(grandma, 0.05f, 0.5f);
    EXPECT_GT(grandma.wishDir.z, 0.3f); // walks to the grandchild
    EXPECT_NEAR(detail::horizontalLength(grandma.wishDir), 0.55f * 1.4f, 1e-3f);
}

} // namespace
} // namespace tevak2
