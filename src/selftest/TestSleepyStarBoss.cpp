/*
 * Checks the boss from its static data up to its death in a running entity manager. The first half
 * asks only tables and static functions about kind, summoning, drops and spawn rolls. The second
 * half puts a survival player and the boss on a stone floor, steps them, and then kills the boss
 * through the manager. The approach is measured on the living boss, so the kill has to come last.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "entity/EntityKinds.h"
#include "entity/MobData.h"

#include <cmath>
#include <memory>

namespace tevak2 {

void testSleepyStarBoss()
{
    selftest::describe("sleepy star boss");
    selftest::initTables();
    CHECK(isHostile(EntityType::SleepyStar));
    CHECK(static_cast<int>(EntityType::SleepyStar) < static_cast<int>(EntityType::COUNT));
    CHECK(!isPassive(EntityType::SleepyStar));
    CHECK(isMobType(EntityType::SleepyStar));

    // One accepted combination is followed by three that each change a single part: the item, the
    // dimension, then the block. A failure therefore points at the part that is not being tested.
    CHECK(EntityManager::canSummonSleepyStar(DimId::RevavAri, BlockId::SleepyStarAltar, items::StarCrystal));
    CHECK(!EntityManager::canSummonSleepyStar(DimId::RevavAri, BlockId::SleepyStarAltar, items::Emerald));
    CHECK(!EntityManager::canSummonSleepyStar(DimId::Overworld, BlockId::SleepyStarAltar, items::StarCrystal));
    CHECK(!EntityManager::canSummonSleepyStar(DimId::RevavAri, BlockId::Schist, items::StarCrystal));

    const MobDef& md = mobDef(EntityType::SleepyStar);
    bool dropsFragment = false;
    // The fragment has to be certain: a chance of at least 1 and a minimum count above zero, in
    // the same drop entry.
    for (const MobDef::Drop& d : md.drops)
        dropsFragment = dropsFragment || (d.id == items::BobFragment && d.minN > 0 && d.chance >= 1.0f);
    CHECK(md.maxHealth >= 100.0f);
    CHECK(md.attackDamage > 0.0f);
    CHECK(dropsFragment);
    CHECK(isHostile(EntityType::VESPIR));

    for (int roll = 0; roll < 10; ++roll) {
        const EntityType t = EntityManager::revavAriSpawnForRoll(true, roll);
        CHECK(t!=EntityType::Fenwick&&t!=EntityType::Tevak);
    }
    CHECK(EntityManager::revavAriSpawnForRoll(false,0)==EntityType::Fenwick);
    CHECK(EntityManager::revavAriSpawnForRoll(false,4)==EntityType::Tevak);

    auto world = std::make_unique<World>();
    selftest::fillCells(*world, {-22, 64, -22}, {22, 64, 22}, BlockId::Stone);
    auto player = std::make_unique<Player>();
    Player& p = *player;
    p.pos = {0.5f, 65.0f, 0.5f};
    p.mode = GameMode::Survival;
    auto inventory = std::make_unique<Inventory>();
    auto manager = std::make_unique<EntityManager>(*world, 999u, DimId::RevavAri);
    EntityManager& em = *manager;
    const Entity& boss = em.spawn(EntityType::SleepyStar, {15.5f, 65.0f, 0.5f});
    CHECK(boss.health == md.maxHealth);
    const float before = std::abs(boss.pos.x - p.pos.x);
    for (int j = 0; j < 50; ++j)
        selftest::stepEntities(em, p, *inventory, 0.1f, 0.4 + 0.1 * j, false);
    // Starting from the old distance makes the check below fail if the boss is no longer found
    // alive. The distance starts at 15.5 - 0.5 = 15, so it must end below 14.
    float after = before;
    for (const Entity& e : em.entities())
        if (e.alive && e.type == EntityType::SleepyStar)
            after = std::abs(e.pos.x - p.pos.x);
    CHECK(after < before - 1.0f);

    int killCount = 0;
    // COUNT stands for no kill reported yet, so the type check fails if the callback never runs.
    EntityType killedType = EntityType::COUNT;
    em.onMobKilled = [&killCount, &killedType](EntityType t, const glm::vec3&, int) {
        killedType = t;
        ++killCount;
    };
    // Damage is addressed by list index, so the index is looked up after the last step, right
    // before it is used.
    int bossIdx = -1;
    for (size_t i = 0; i < em.entities().size() && bossIdx < 0; ++i)
        if (em.entities()[i].type == EntityType::SleepyStar)
            bossIdx = static_cast<int>(i);
    CHECK(bossIdx >= 0);
    // The extra 10 makes the blow exceed full health, whatever health the boss has left.
    if (bossIdx >= 0)
        em.damageEntity(bossIdx, md.maxHealth + 10.0f, glm::vec3(0.0f), false, -1);
    CHECK(killCount == 1);
    CHECK(canonicalEntityType(killedType) == EntityType::SleepyStar);
}

} // namespace tevak2
