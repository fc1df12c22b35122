/*
 * Fires two kinds of projectile at animals in small worlds and steps the entity manager to see the
 * result. One must hurt its target and be gone afterwards, the other must steer past a tamed
 * animal toward an untamed one. The player is there because stepping needs one, and is set to
 * creative mode.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <glm/vec3.hpp>

#include <memory>

namespace tevak2 {

namespace {

constexpr EntityType kProjectile = EntityType::Projectile;

void pebble()
{
    auto world = std::make_unique<World>();
    selftest::fillCells(*world, {-8, 64, -8}, {8, 64, 8}, BlockId::Stone);
    auto player = std::make_unique<Player>();
    selftest::placePlayer(*player, {0.5f, 65.0f, 0.5f});
    player->mode = GameMode::Creative;
    auto inventory = std::make_unique<Inventory>();
    auto em = std::make_unique<EntityManager>(*world, 222u, DimId::Overworld);
    // The health is copied out at once, so no reference into the entity list has to survive the
    // next spawn.
    const float hp0 = em->spawn(EntityType::Cow, {3.5f, 65.0f, 0.5f}).health;
    CHECK(hp0 > 0.0f);
    em->spawnPebble({1.0f, 65.6f, 0.5f}, {22.0f, 0.0f, 0.0f}, 0, 1.0f, false);
    bool hurt = false;
    // At speed 22 a step of 0.02 covers 0.44 blocks, so the 2.5 blocks to the cow take about six
    // steps. Forty leave ample room, and the loop ends with the step that hurts it.
    for (int n = 1; n <= 40 && !hurt; ++n) {
        selftest::stepEntities(*em, *player, *inventory, 0.02f, 0.02 * n, false);
        for (const Entity& e : em->entities())
            hurt = hurt || (e.type == EntityType::Cow && e.health < hp0);
    }
    CHECK(hurt);
    int livePebbles = 0;
    for (const Entity& e : em->entities())
        livePebbles += e.alive && e.type == kProjectile ? 1 : 0;
    // Checked right after the hit: a pebble still alive here could strike again.
    CHECK(livePebbles == 0);
}

// The shard flies past a pet and turns toward the other animal, on whichever side it is.
void twilightShard()
{
    auto world = std::make_unique<World>();
    world->setBlock(1, 65, 0, BlockId::Stone);
    auto player = std::make_unique<Player>();
    selftest::placePlayer(*player, {-20.0f, 65.0f, 0.0f});
    player->mode = GameMode::Creative;
    auto inventory = std::make_unique<Inventory>();
    auto em = std::make_unique<EntityManager>(*world, 333u, DimId::Jade);
    // The tamed cow is straight ahead and the pig further off at z = 1. The shard starts with no
    // speed along z, so a positive vel.z means that it turned toward the pig.
    em->spawn(EntityType::Cow, {2.0f, 65.0f, 0.0f}).tamed = true;
    em->spawn(EntityType::Pig, {6.0f, 65.0f, 1.0f});
    em->spawnTwilightShard({0.0f, 65.0f, 0.0f}, {12.0f, 0.0f, 0.0f}, 0, 1.0f);
    selftest::stepEntities(*em, *player, *inventory, 0.1f, 0.1, false);
    const Entity* shard = nullptr;
    for (const Entity& e : em->entities())
        if (e.type == kProjectile)
            shard = &e;
    CHECK(shard != nullptr);
    if (!shard)
        return;
    CHECK(shard->vel.z > 0.0f);
    // One step of 0.1 at speed 12 is about 1.2 blocks, which takes the shard beyond x = 1, where
    // the stone cell begins. It has to be alive there.
    CHECK(shard->alive && shard->pos.x > 1.0f);
}

} // namespace

void testPebbleProjectile()
{
    selftest::describe("pebble projectile");
    selftest::initTables();
    pebble();
    twilightShard();
}

} // namespace tevak2
