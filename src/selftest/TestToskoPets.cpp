/*
 * Checks two tameable mobs in a tiny stone world, from first click to finished behaviour. A scene
 * is filled with a floor, a player and one mob, clicks go through interactEntity, and petStep
 * advances the simulation. The checks run as a chain on the entity at index 0: the cube has to be
 * tamed before it is made sticky, mounted, ridden, made to jump and left.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"

#include <cmath>
#include <memory>

namespace tevak2 {

namespace {

struct ToskoPetScene {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<Player> player = std::make_unique<Player>();
    std::unique_ptr<Inventory> inventory = std::make_unique<Inventory>();
    // Declared last so it is destroyed first, while the world it was constructed with still
    // exists.
    std::unique_ptr<EntityManager> manager;
};

void buildToskoPetScene(ToskoPetScene& s, glm::ivec3 lo, glm::ivec3 hi, uint32_t seed, EntityType mob)
{
    selftest::fillCells(*s.world, lo, hi, BlockId::Stone);
    selftest::markChunksReady(*s.world);
    selftest::placePlayer(*s.player, {0.5f, 65.0f, 0.5f});
    s.player->mode = GameMode::Survival;
    s.manager = std::make_unique<EntityManager>(*s.world, seed, DimId::Overworld);
    // The mob stands one block from the player, on top of the floor cells at y 64, and becomes
    // index 0 in the new manager.
    s.manager->spawn(mob, {1.5f, 65.0f, 0.5f});
}

void petStep(ToskoPetScene& s, double now)
{
    selftest::stepEntities(*s.manager, *s.player, *s.inventory, 0.1f, now, false);
}

} // namespace

void testToskoPet()
{
    selftest::describe("tosko pet");
    selftest::initTables();
    ToskoPetScene s;
    buildToskoPetScene(s, {-4, 64, -4}, {4, 64, 4}, 777u, EntityType::ToskoCube);
    EntityManager& em = *s.manager;
    Player& p = *s.player;
    Inventory& inv = *s.inventory;
    CHECK(em.entities().size() == 1);
    CHECK(em.entities()[0].type == EntityType::ToskoCube);
    CHECK(!em.entities()[0].tamed);

    inv.slot(0) = ItemStack(static_cast<ItemId>(BlockId::Corn), 2);
    CHECK(em.interactEntity(0, p, inv));
    CHECK(em.entities()[0].tamed);
    CHECK(inv.slot(0).count == 1);
    CHECK(!p.riding);

    inv.slot(0) = ItemStack(items::Slimeball, 2);
    CHECK(em.interactEntity(0, p, inv));
    CHECK(em.entities()[0].stickyTosko);
    CHECK(inv.slot(0).count == 1);
    // A second Slimeball on an already sticky cube still counts as handled, but none is used up,
    // so the count stays at 1.
    CHECK(em.interactEntity(0, p, inv));
    CHECK(inv.slot(0).count == 1);

    inv.slot(0) = ItemStack();
    CHECK(em.interactEntity(0, p, inv));
    CHECK(p.riding);
    CHECK(em.entities()[0].ridden);

    const float beforeRideX = em.entities()[0].pos.x;
    p.rideVelocity = {4.0f, 0.0f, 0.0f};
    petStep(s, 0.1);
    CHECK(p.riding);
    CHECK(em.entities()[0].pos.x > beforeRideX + 0.2f);
    CHECK(p.pos.y > em.entities()[0].pos.y + 1.0f);

    // Grounded by hand so the jump doesn't depend on how the previous step ended.
    em.mutableEntities()[0].onGround = true;
    const float beforeJumpY = em.entities()[0].pos.y;
    p.rideVelocity = glm::vec3(0.0f);
    p.rideJump = true;
    petStep(s, 0.2);
    CHECK(em.entities()[0].pos.y > beforeJumpY + 0.2f);

    p.sneaking = true;
    petStep(s, 0.3);
    CHECK(!p.riding);
    CHECK(!em.entities()[0].ridden);
    CHECK(std::abs(p.camera.worldUp.y - 1.0f) < 0.001f);
}

void testGubbyPet()
{
    selftest::describe("gubby pet");
    selftest::initTables();
    ToskoPetScene s;
    buildToskoPetScene(s, {-10, 64, -6}, {10, 64, 6}, 555u, EntityType::Gubby);
    EntityManager& em = *s.manager;
    Player& p = *s.player;
    Inventory& inv = *s.inventory;
    // Only read before the first petStep; the loop at the end searches the list again instead.
    const Entity& gubby = em.entities()[0];
    CHECK(em.entities().size() == 1);
    CHECK(gubby.type == EntityType::Gubby);
    CHECK(!gubby.tamed);

    inv.slot(0) = ItemStack(static_cast<ItemId>(BlockId::Corn), 1);
    CHECK(em.interactEntity(0, p, inv));
    CHECK(!gubby.tamed);
    CHECK(inv.slot(0).count == 1);

    inv.slot(0) = ItemStack(items::GubbyMeat, 2);
    CHECK(em.interactEntity(0, p, inv));
    CHECK(gubby.tamed);
    CHECK(inv.slot(0).count == 1);
    CHECK(!p.riding);
    // Once the mob is tamed, a click with the remaining GubbyMeat returns false and doesn't mount
    // it.
    CHECK(!em.interactEntity(0, p, inv));
    CHECK(!p.riding);

    em.mutableEntities()[0].pos = {6.5f, 65.0f, 0.5f};
    const float before = std::abs(6.5f - p.pos.x);
    // With the player at x 0.5 the gap starts at 6.0, and 40 steps of 0.1 give it four seconds to
    // shrink below 5.0.
    for (int i = 0; i < 40; ++i)
        petStep(s, 0.4 + 0.1 * i);
    // Starts at the old distance, so the check fails if no tamed mob is found.
    float after = before;
    for (const Entity& e : em.entities())
        if (e.type == EntityType::Gubby && e.tamed)
            after = std::abs(e.pos.x - p.pos.x);
    CHECK(after < before - 1.0f);
}

} // namespace tevak2
