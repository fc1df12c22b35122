/*
 * Steps mobs on a stone platform and checks how they run. In the first half a zombie and a cow
 * must move away from a player in Scare mode; in the second a struck cow must bolt from a Survival
 * player and later calm down. World, player and inventory are shared, while each half has its own
 * EntityManager.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "entity/MobData.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>

namespace tevak2 {

namespace {

bool scareTargetable(GameMode mode)
{
    return mode != GameMode::Creative && mode != GameMode::Spectator && mode != GameMode::Scare;
}

// Gives the last match in storage order, or null when the type is absent. The callers dereference
// the result at once, so spawn the type first.
const Entity* lastScareOf(const EntityManager& em, EntityType t)
{
    const Entity* found = nullptr;
    for (const Entity& e : em.entities())
        if (e.type == t)
            found = &e;
    return found;
}

} // namespace

void testScareMode()
{
    selftest::describe("scare mode (mobs flee)");
    selftest::initTables();
    CHECK(static_cast<int>(GameMode::Scare) == 4);
    CHECK(GameMode::Scare != GameMode::Survival);
    CHECK(!scareTargetable(GameMode::Scare));
    CHECK(scareTargetable(GameMode::Survival));
    CHECK(mobDef(EntityType::Cow).moveSpeed > 0.0f);

    auto world = std::make_unique<World>();
    selftest::fillCells(*world, {-24, 64, -24}, {24, 64, 24}, BlockId::Stone);
    auto player = std::make_unique<Player>();
    Player& p = *player;
    p.mode = GameMode::Scare;
    selftest::placePlayer(p, {0.5f, 65.0f, 0.5f});
    auto inventory = std::make_unique<Inventory>();
    Inventory& inv = *inventory;

    auto flee = std::make_unique<EntityManager>(*world, 777u, DimId::Overworld);
    flee->spawn(EntityType::Zombie, {3.5f, 65.0f, 0.5f});
    flee->spawn(EntityType::Cow, {0.5f, 65.0f, 3.5f});
    const float zDist0 = glm::length(lastScareOf(*flee, EntityType::Zombie)->pos - p.pos);
    const float cDist0 = glm::length(lastScareOf(*flee, EntityType::Cow)->pos - p.pos);
    // 24 steps of 0.1 make 2.4 seconds, with the clock argument running from 0.1 to 2.4.
    for (int j = 0; j < 24; ++j)
        selftest::stepEntities(*flee, p, inv, 0.1f, 0.1 * (j + 1), false, scareTargetable(p.mode));
    const float zDist1 = glm::length(lastScareOf(*flee, EntityType::Zombie)->pos - p.pos);
    const float cDist1 = glm::length(lastScareOf(*flee, EntityType::Cow)->pos - p.pos);
    CHECK(zDist1 > zDist0 + 2.0f);
    CHECK(cDist1 > cDist0 + 2.0f);
    CHECK(p.health == p.maxHealth);
    // wishDir carries speed as well as direction, so its length compares directly with moveSpeed.
    for (const Entity& e : flee->entities())
        if (e.type == EntityType::Cow || e.type == EntityType::Zombie)
            CHECK(glm::length(e.wishDir) >= mobDef(e.type).moveSpeed * 1.9f);

    p.mode = GameMode::Survival;
    auto startledStore = std::make_unique<EntityManager>(*world, 778u, DimId::Overworld);
    EntityManager& startled = *startledStore;
    Entity& cow = startled.spawn(EntityType::Cow, {4.5f, 65.0f, 0.5f});
    cow.onGround = true;
    // By the facing formula below, yaw 90 looks along +z. Flight is along +x, so the cow must turn
    // within the first step to pass.
    cow.yaw = 90.0f;
    inv.slot(inv.selectedHotbar()) = ItemStack(EntityManager::breedingFood(EntityType::Cow), 1);
    startled.damageEntity(0, 1.0f, {1.0f, 0.0f, 0.0f}, false, -1);
    for (int j = 0; j < 20; ++j) {
        selftest::stepEntities(startled, p, inv, 0.05f, 10.0 + 0.05 * j, true, true);
        const Entity& runner = startled.entities().front();
        const float yawRad = runner.yaw / 57.29578f;
        const glm::vec3 facing(std::cos(yawRad), 0.0f, std::sin(yawRad));
        CHECK(runner.wishDir.x > mobDef(EntityType::Cow).moveSpeed * 1.9f);
        CHECK(glm::dot(facing, glm::normalize(runner.wishDir)) > 0.98f);
    }
    // Adds 3.25 seconds to the first second; panicTime must then be exactly zero, not merely
    // small.
    for (int k = 0; k < 65; ++k)
        selftest::stepEntities(startled, p, inv, 0.05f, 11.0 + 0.05 * k, true, true);
    CHECK(startled.entities().front().panicTime == 0.0f);
}

} // namespace tevak2
