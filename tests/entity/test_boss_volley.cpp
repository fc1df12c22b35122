// The final boss's shotgun volley on foot: its pellets leave from inside its own
// enlarged body, so they must pass through the boss and strike what lies ahead;
// and the blocks it builds its traps of.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tevak2 {
namespace {

struct VolleyRun {
    float bossHealthBefore = 0.0f;
    float bossHealthAfter = 0.0f;
    int pelletsFired = 0; // the most in flight at once
    float playerDamage = 0.0f;
    float standerHealthBefore = 0.0f;
    float standerHealthAfter = 0.0f;
};

// The boss starts at the wheel of its pursuit car with the player far off; a few steps on the player stands
// `distance` ahead of it, in shotgun range, so it leaves the car and fires on foot. A zombie stands just before the
// player when asked.
VolleyRun runVolley(float distance, bool standerInLine)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-30, 60, -12}, {70, 63, 12}, BlockId::Stone);
    testsupport::markGenerated(world);
    Player p;
    p.mode = GameMode::Survival;
    p.pos = {50.5f, 64.0f, 0.5f};
    p.syncCamera();
    Inventory inv;
    EntityManager m(world, 0xCA5u, DimId::Overworld);
    VolleyRun r;
    m.onPlayerHurt = [&r](float damage, const glm::vec3&) { r.playerDamage += damage; };
    m.zuvovozDriveCar = [](Entity& boss, const EntityManager::ZuvovozCarInput& in, float dt) {
        boss.carSpeed = std::min(boss.carSpeed + (in.forward ? 14.0f : -6.0f) * dt, 18.0f);
        boss.pos.x += boss.carSpeed * dt;
        return false;
    };
    m.spawn(EntityType::Zuvovoz, {2.5f, 64.0f, 0.5f});
    m.flushPending();
    for (int step = 0; step < 60; ++step) {
        if (step == 8) {
            // By now the boss has taken on the player's health.
            r.bossHealthBefore = m.entities()[0].health;
            p.pos = m.entities()[0].pos + glm::vec3(distance, 0.0f, 0.0f);
            if (standerInLine) {
                m.spawn(EntityType::Zombie, p.pos - glm::vec3(1.2f, 0.0f, 0.0f));
                m.flushPending();
                r.standerHealthBefore = m.entities().back().health;
            }
        }
        p.vel = glm::vec3(0.0f);
        p.onGround = true;
        p.syncCamera();
        m.update(p, inv, 0.05f, 1.0 + 0.05 * step, false, true, false, {}, 0.5f);
        int inFlight = 0;
        for (const std::vector<Entity>* list : {&m.entities(), &m.pending()})
            for (const Entity& e : *list)
                inFlight += e.alive && e.type == EntityType::Arrow && e.variant == 5;
        r.pelletsFired = std::max(r.pelletsFired, inFlight);
    }
    for (const Entity& e : m.entities()) {
        if (e.type == EntityType::Zuvovoz)
            r.bossHealthAfter = e.health;
        if (e.type == EntityType::Zombie)
            r.standerHealthAfter = e.alive ? e.health : 0.0f;
    }
    return r;
}

TEST(BossVolley, PelletsPassThroughTheBossAndStrikeWhatLiesAhead)
{
    for (const float distance : {9.0f, 12.0f, 16.0f}) {
        SCOPED_TRACE(distance);
        const VolleyRun open = runVolley(distance, false);
        ASSERT_GT(open.pelletsFired, 0) << "the boss fires at mid range";
        EXPECT_EQ(open.bossHealthAfter, open.bossHealthBefore) << "its own pellets leave the boss whole";
        EXPECT_GT(open.playerDamage, 0.0f) << "the pellets reach the player";

        const VolleyRun blocked = runVolley(distance, true);
        ASSERT_GT(blocked.pelletsFired, 0);
        EXPECT_EQ(blocked.bossHealthAfter, blocked.bossHealthBefore);
        EXPECT_LT(blocked.standerHealthAfter, blocked.standerHealthBefore) << "a zombie in the line takes the pellets";
    }
}

// A boss on a ledge over a player close below traps them: one block from what it carries at each action, and
// never more than one at once.
TEST(BossTrap, OneBlockAnActionFromWhatItCarries)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-12, 60, -12}, {12, 63, 12}, BlockId::Stone);
    testsupport::fillCells(world, {-3, 64, -3}, {0, 67, 3}, BlockId::Stone); // the ledge
    testsupport::markGenerated(world);
    Player p;
    p.mode = GameMode::Survival;
    Inventory inv;
    EntityManager m(world, 0x7A9u, DimId::Overworld);
    m.spawn(EntityType::Zuvovoz, {-1.5f, 68.0f, 0.5f});
    m.flushPending();
    auto carried = [&m] {
        const Entity& boss = m.entities()[0];
        return EntityManager::countMobItem(boss, static_cast<uint16_t>(BlockId::Cobblestone)) +
               EntityManager::countMobItem(boss, static_cast<uint16_t>(BlockId::Planks));
    };
    int placed = 0;
    int mostAtOnce = 0;
    int before = -1;
    for (int step = 0; step < 40; ++step) {
        p.pos = {2.5f, 64.0f, 0.5f};
        p.vel = glm::vec3(0.0f);
        p.onGround = true;
        p.syncCamera();
        m.update(p, inv, 0.05f, 1.0 + 0.05 * step, false, true, false, {}, 0.5f);
        const int now = carried();
        if (before >= 0 && now < before) {
            placed += before - now;
            mostAtOnce = std::max(mostAtOnce, before - now);
        }
        before = now;
    }
    EXPECT_GT(placed, 0) << "the boss builds its trap";
    EXPECT_EQ(mostAtOnce, 1) << "one block an action";
}

} // namespace
} // namespace tevak2
