// A blast right after a death was cleared away reaches the living mobs once
// each, and nothing of the one that left.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace tevak2 {
namespace {

TEST(BlastAfterRemoval, EachLivingMobIsHurtOnceAndTheRemovedOneNotAtAll)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-12, 40, -12}, {12, 64, 12}, BlockId::Stone);
    testsupport::markGenerated(world);
    EntityManager m(world, 5, DimId::Overworld);
    Player player;
    player.pos = {40.5f, 65.0f, 40.5f};
    const glm::vec3 spots[] = {{2.5f, 65.0f, 0.5f}, {-1.5f, 65.0f, 0.5f}, {0.5f, 65.0f, 2.5f}};
    for (const glm::vec3& at : spots)
        m.spawn(EntityType::Zombie, at);
    ASSERT_EQ(m.entities().size(), 3u);
    m.mutableEntities()[1].alive = false;
    Inventory inventory;
    m.update(player, inventory, 0.02f, 1.0, false, true, false, {}, 0.5f);
    ASSERT_EQ(m.entities().size(), 2u);

    std::vector<glm::vec3> hurtAt;
    m.onMobSound = [&](MobSound sound, EntityType, const glm::vec3& at) {
        if (sound == MobSound::Hurt)
            hurtAt.push_back(at);
    };
    m.blastWave(player, {0.5f, 65.5f, 0.5f}, 6.0f, 4.0f, 3.0f, false, 1.0f);
    ASSERT_EQ(hurtAt.size(), 2u);
    for (const Entity& e : m.entities()) {
        EXPECT_TRUE(e.alive);
        EXPECT_LT(e.health, mobDef(EntityType::Zombie).maxHealth);
    }
}

} // namespace
} // namespace tevak2
