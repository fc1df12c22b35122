// The pack plans keep their own countdown, apart from the pack orders' pace and
// the neighbour brain's tactic: run through the manager's frame at night on a
// flat field.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <vector>

namespace tevak2 {
namespace {

class PackPlanTimers : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        testsupport::fillCells(world, {-40, 64, -12}, {40, 64, 12}, BlockId::Stone);
        testsupport::markGenerated(world);
        player.mode = GameMode::Survival;
    }
    void frames(EntityManager& m, int n)
    {
        const std::vector<EntityManager::ActivityAnchor> none;
        for (int i = 0; i < n; ++i) {
            now += 0.05;
            m.update(player, inventory, 0.05f, now, true, true, false, none, 0.8f);
        }
    }

    World world;
    Player player;
    Inventory inventory;
    double now = 10.0;
};

// A skeleton that has just planned a spider pit still sends its zombies after
// the player it then sees, at its own pace of under a second.
TEST_F(PackPlanTimers, APitPlanLeavesTheSkeletonsOrdersOnTheirOwnPace)
{
    EntityManager m(world, 301, DimId::Overworld);
    const uint32_t skeleton = m.spawn(EntityType::Skeleton, {0.5f, 65.0f, 0.5f}).netId;
    m.flushPending();
    const uint32_t digger = m.spawn(EntityType::Zombie, {-3.5f, 65.0f, 0.5f}).netId;
    const uint32_t far = m.spawn(EntityType::Zombie, {-20.5f, 65.0f, 0.5f}).netId;
    m.flushPending();
    player.pos = {36.5f, 65.0f, 0.5f}; // out of the skeleton's range: it idles and plans a pit
    m.entityByNetId(skeleton)->alert = 5.0f; // roused, but the player is out of its range
    frames(m, 1);
    ASSERT_TRUE(m.entityByNetId(digger)->pitDigging) << "a pit was planned";
    player.pos = {20.5f, 65.0f, 0.5f}; // in sight now; the far zombie cannot see this far
    frames(m, 16);                     // 0.8 s: one order at most 0.75 s apart
    const Entity* z = m.entityByNetId(far);
    ASSERT_NE(z, nullptr);
    EXPECT_GT(z->alert, 7.0f) << "the skeleton ordered it out (an alarm alone rouses it to 6)";
    EXPECT_LT(glm::length(z->focusPos - player.pos), 2.0f);
}

// A zombie no skeleton sent to a blastling does not stand guard beside one:
// it strikes the sheltered player next to it, whatever the neighbour brain's
// tactic timer says.
TEST_F(PackPlanTimers, AnUnescortedZombieByABlastlingStillStrikes)
{
    // The player stands between two walls: sheltered.
    testsupport::fillCells(world, {0, 65, -1}, {0, 66, -1}, BlockId::Stone);
    testsupport::fillCells(world, {0, 65, 1}, {0, 66, 1}, BlockId::Stone);
    player.pos = {0.5f, 65.0f, 0.5f};
    EntityManager m(world, 302, DimId::Overworld);
    int blows = 0;
    m.onPlayerHurt = [&blows](float, const glm::vec3&) { ++blows; };
    Entity& zombie = m.spawn(EntityType::Zombie, {1.7f, 65.0f, 0.5f});
    zombie.onGround = true;
    const uint32_t id = zombie.netId;
    m.spawn(EntityType::Blastling, {4.6f, 65.0f, 0.5f});
    float tactic = 0.0f;
    for (int i = 0; i < 10 && blows == 0; ++i) {
        frames(m, 1);
        if (const Entity* z = m.entityByNetId(id))
            tactic = std::max(tactic, z->tacticTimer);
    }
    EXPECT_GT(tactic, 0.0f) << "the neighbour brain gave it a tactic";
    EXPECT_GT(blows, 0) << "and it struck all the same";
}

} // namespace
} // namespace tevak2
