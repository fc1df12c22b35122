/*
 * Checks one boss from its definition to its death by stepping entity managers with hand-built
 * players. The definition and offering checks come first and need no world. Three managers then
 * share one plank-floored world, so each scenario has its own entity list. The fight manager
 * carries its state from section to section: light hit, heavy hit, shield, loss of the gang and
 * kill must stay in that order.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "entity/EntityKinds.h"
#include "entity/MobData.h"
#include "game/progression/ZorvekRitual.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tevak2 {

namespace {

std::unique_ptr<Player> zorvekArenaPlayer(const glm::vec3& feet)
{
    auto p = std::make_unique<Player>();
    selftest::placePlayer(*p, feet);
    p->mode = GameMode::Survival;
    p->difficulty = Difficulty::Normal;
    return p;
}

// Matches on type alone without reading alive, so a dead entry still in the list is found too.
// Callers test for -1 before indexing, and search again after a step rather than trust an old
// index.
int firstZorvekIndex(const EntityManager& em)
{
    for (size_t i = 0; i < em.entities().size(); ++i)
        if (em.entities()[i].type == EntityType::Zorvek)
            return static_cast<int>(i);
    return -1;
}

// Used both to count the boss's helpers and to pick the ones to kill, so a kind left out here
// would be missed by both.
bool isZorvekGangKind(EntityType t)
{
    return t == EntityType::HomeroomRaider || t == EntityType::Orange || t == EntityType::MiniSleepyStar;
}

} // namespace

void testZorvek()
{
    selftest::describe("zorvek boss");
    selftest::initTables();
    const MobDef& md = mobDef(EntityType::Zorvek);
    CHECK(isHostile(EntityType::Zorvek));
    CHECK(!isPassive(EntityType::Zorvek));
    CHECK(md.maxHealth >= 800.0f);
    CHECK(!md.flying);
    CHECK(md.attackDamage > 0.0f);
    // No drop may be one of the ritual's shards, so a kill never pays back part of the offering.
    for (const MobDef::Drop& d : md.drops)
        CHECK(std::find(ZorvekRitual::shards().begin(), ZorvekRitual::shards().end(), d.id) == ZorvekRitual::shards().end());

    // One of each shard must be enough, and consuming the offering must leave a count of zero for
    // each of them.
    auto offerBox = std::make_unique<Inventory>();
    Inventory& offer = *offerBox;
    for (const ItemId id : ZorvekRitual::shards())
        offer.add(id, 1);
    CHECK(ZorvekRitual::hasOffering(offer));
    CHECK(ZorvekRitual::missingCount(offer) == 0);
    CHECK(ZorvekRitual::consumeOffering(offer));
    for (const ItemId id : ZorvekRitual::shards())
        CHECK(offer.count(id) == 0);

    auto world = std::make_unique<World>();
    selftest::fillCells(*world, {-32, 64, -32}, {32, 64, 32}, BlockId::Planks);
    auto arena = zorvekArenaPlayer({0.5f, 65.0f, 0.5f});
    auto grabbedBox = zorvekArenaPlayer({5.2f, 65.0f, 0.5f});
    auto shield = zorvekArenaPlayer({0.5f, 66.0f, 0.5f});
    Player& grabbed = *grabbedBox;
    auto arenaInv = std::make_unique<Inventory>();
    auto grabbedInv = std::make_unique<Inventory>();
    auto shieldInv = std::make_unique<Inventory>();
    auto first = std::make_unique<EntityManager>(*world, 776u, DimId::NoahsArk);
    auto fight = std::make_unique<EntityManager>(*world, 777u, DimId::NoahsArk);
    auto grab = std::make_unique<EntityManager>(*world, 778u, DimId::NoahsArk);

    // Fifty steps of 0.1 move the clock from 1.0 to 5.9. The boss must not turn up in that time,
    // since nothing here spawned it.
    for (int i = 0; i < 50; ++i)
        selftest::stepEntities(*first, *arena, *arenaInv, 0.1f, 1.0 + 0.1 * i, false);
    const bool autoZorvek = std::any_of(first->entities().begin(), first->entities().end(),
                                        [](const Entity& e) { return e.alive && e.type == EntityType::Zorvek; });
    CHECK(!autoZorvek);

    const Entity& boss = fight->spawn(EntityType::Zorvek, ZorvekRitual::kSummonPos);
    CHECK(boss.health == md.maxHealth);
    const int idx = firstZorvekIndex(*fight);
    CHECK(idx >= 0);
    if (idx >= 0) {
        const glm::vec3 velBefore = fight->entities()[static_cast<size_t>(idx)].vel;
        fight->damageEntity(idx, 50.0f, {1.0f, 0.0f, 0.0f}, false, -1);
        // If the boss is gone after the hit, the fallbacks keep the code from indexing a missing
        // entry. Health then reads as full and fails its check, while the velocity difference
        // reads as zero.
        const bool there = firstZorvekIndex(*fight) == idx;
        const float hp = there ? fight->entities()[static_cast<size_t>(idx)].health : md.maxHealth;
        const glm::vec3 velAfter = there ? fight->entities()[static_cast<size_t>(idx)].vel : velBefore;
        CHECK(there);
        CHECK(hp < md.maxHealth);
        // The hit points along x, so an unchanged x velocity shows that the boss takes the damage
        // without being pushed.
        CHECK(std::abs(velAfter.x - velBefore.x) < 0.001f);
    }

    float grabbedDamage = 0.0f;
    grab->onPlayerHurt = [&grabbedDamage](float damage, const glm::vec3&) { grabbedDamage += damage; };
    // The player stands 4.7 blocks away along x (5.2 - 0.5), and a single step must be enough to
    // start the grab.
    grab->spawn(EntityType::Zorvek, {0.5f, 65.0f, 0.5f});
    selftest::stepEntities(*grab, grabbed, *grabbedInv, 0.1f, 1.0, false);
    CHECK(grabbed.zorvekGrabTime > 0.0f);
    // Gives the grab at most 15 more steps, 1.5 on the clock, to end. The loop stops on the step
    // that clears the timer, so the velocity checked below is the throw itself, before later steps
    // can change it.
    for (int i = 0; i < 15 && grabbed.zorvekGrabTime > 0.0f; ++i)
        selftest::stepEntities(*grab, grabbed, *grabbedInv, 0.1f, 1.1 + 0.1 * i, false);
    const bool released = grabbed.zorvekGrabTime <= 0.0f;
    CHECK(released);
    CHECK(glm::length(glm::vec3(grabbed.vel.x, 0.0f, grabbed.vel.z)) >= 14.0f);
    CHECK(grabbed.vel.y >= 11.0f);
    CHECK(grabbedDamage >= 10.0f);

    // Comes on top of the earlier 50 damage. One step afterwards lets the boss react, and it must
    // then have at least six helpers and a shield.
    const int bossIdx = firstZorvekIndex(*fight);
    if (bossIdx >= 0)
        fight->damageEntity(bossIdx, 2600.0f, glm::vec3(0.0f), false, -1);
    selftest::stepEntities(*fight, *shield, *shieldInv, 0.1f, 1.0, false);
    int gang = 0;
    for (const Entity& e : fight->entities())
        gang += isZorvekGangKind(e.type) ? 1 : 0;
    const int afterIdx = firstZorvekIndex(*fight);
    const bool shieldedNow = afterIdx >= 0 && fight->entities()[static_cast<size_t>(afterIdx)].shielded;
    CHECK(gang >= 6);
    CHECK(shieldedNow);
    if (afterIdx >= 0) {
        const float hpBefore = fight->entities()[static_cast<size_t>(afterIdx)].health;
        fight->damageEntity(afterIdx, 900.0f, glm::vec3(0.0f), false, -1);
        const float hpAfter = fight->entities()[static_cast<size_t>(afterIdx)].health;
        CHECK(std::abs(hpAfter - hpBefore) < 0.001f);
    }
    // Goes by index because damageEntity takes one, and reads the size again on each pass in case
    // a kill changes the list.
    for (size_t i = 0; i < fight->entities().size(); ++i)
        if (isZorvekGangKind(fight->entities()[i].type))
            fight->damageEntity(static_cast<int>(i), 100000.0f, glm::vec3(0.0f), false, -1);
    selftest::stepEntities(*fight, *shield, *shieldInv, 0.1f, 2.0, false);
    const int laterIdx = firstZorvekIndex(*fight);
    // A missing boss also counts as unshielded here; in that case the kill count at the end is
    // what fails.
    const bool stillShielded = laterIdx >= 0 && fight->entities()[static_cast<size_t>(laterIdx)].shielded;
    CHECK(!stillShielded);

    // Hooked up only after the gang is dead, so their deaths are not counted and exactly one kill
    // is expected. COUNT is a start value that cannot pass for the boss.
    EntityType killed = EntityType::COUNT;
    int kc = 0;
    fight->onMobKilled = [&killed, &kc](EntityType t, const glm::vec3&, int) {
        killed = t;
        ++kc;
    };
    if (laterIdx >= 0)
        fight->damageEntity(laterIdx, 100000.0f, glm::vec3(0.0f), false, -1);
    CHECK(kc == 1);
    CHECK(killed == EntityType::Zorvek);
}

} // namespace tevak2
