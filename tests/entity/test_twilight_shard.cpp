// A twilight shard turns toward the untamed mob on either side of its line,
// never toward the tamed one straight ahead, and flies past the block in its way.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {

TEST(TwilightShard, TurnsTowardTheUntamedMobOnEitherSide)
{
    testsupport::initBlockTables();
    for (const float pigZ : {1.0f, -1.0f}) {
        World world;
        world.setBlock(1, 65, 0, BlockId::Stone);
        Player player;
        player.pos = glm::vec3(-20.0f, 65.0f, 0.0f);
        player.camera.pos = player.pos + glm::vec3(0.0f, 1.62f, 0.0f);
        player.mode = GameMode::Creative;
        Inventory inventory;
        EntityManager em(world, 333u, DimId::Jade);
        em.spawn(EntityType::Cow, {2.0f, 65.0f, 0.0f}).tamed = true;
        em.spawn(EntityType::Pig, {6.0f, 65.0f, pigZ});
        em.spawnTwilightShard({0.0f, 65.0f, 0.0f}, {12.0f, 0.0f, 0.0f}, 0, 1.0f);
        em.update(player, inventory, 0.1f, 0.1, false, true, false, {}, 0.3f);
        const Entity* shard = nullptr;
        for (const Entity& e : em.entities())
            if (e.type == EntityType::Projectile)
                shard = &e;
        ASSERT_NE(shard, nullptr) << pigZ;
        EXPECT_GT(shard->vel.z * pigZ, 0.0f) << pigZ;
        EXPECT_TRUE(shard->alive && shard->pos.x > 1.0f) << pigZ;
    }
}

} // namespace tevak2
