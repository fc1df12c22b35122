// Which kinds of thing an Ultra punch can catch and send back: only living arrows,
// projectiles and fireballs; every other kind, and any dead shot, is left alone.

#include "game/UltraParry.h"

#include "block/EntityType.h"
#include "entity/Entity.h"

#include <gtest/gtest.h>

#include <vector>

namespace tevak2 {
namespace {

bool isCatchableKind(EntityType t)
{
    return t == EntityType::Arrow || t == EntityType::Projectile || t == EntityType::Fireball;
}

Entity incoming(EntityType type, bool alive)
{
    Entity e;
    e.type = type;
    e.alive = alive;
    e.pos = {3.0f, 65.6f, 0.0f}; // straight ahead, within reach
    e.vel = {-30.0f, 0.0f, 0.0f}; // flying at the player
    e.ownerPlayer = 2;
    return e;
}

TEST(UltraParryKinds, OnlyLivingShotsAreCaughtAndTurned)
{
    const glm::vec3 eye(0.0f, 65.6f, 0.0f);
    const glm::vec3 look(1.0f, 0.0f, 0.0f);
    int caughtKinds = 0;
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
        const auto type = static_cast<EntityType>(t);
        for (const bool alive : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << t << (alive ? " alive" : " dead"));
            const bool want = alive && isCatchableKind(type);
            std::vector<Entity> list{incoming(type, alive)};
            EXPECT_EQ(parryProjectile(list, eye, look, 4.0f), want ? 0 : -1);
            EXPECT_EQ(deflectProjectile(list, 0, {0.0f, 0.0f, 1.0f}), want);
            // A refused thing keeps its flight and its owner.
            EXPECT_EQ(list[0].ownerPlayer, want ? 0 : 2);
            EXPECT_FLOAT_EQ(list[0].vel.z, want ? 52.5f : 0.0f);
            caughtKinds += want ? 1 : 0;
        }
    }
    EXPECT_EQ(caughtKinds, 3);
}

TEST(UltraParryKinds, TheNearestShotIsPickedOverACloserCreature)
{
    const glm::vec3 eye(0.0f, 65.6f, 0.0f);
    std::vector<Entity> list{incoming(EntityType::Zombie, true), incoming(EntityType::Fireball, true)};
    list[0].pos.x = 1.5f;
    EXPECT_EQ(parryProjectile(list, eye, {1.0f, 0.0f, 0.0f}, 4.0f), 1);
}

} // namespace
} // namespace tevak2
