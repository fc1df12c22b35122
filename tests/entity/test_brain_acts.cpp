// The recurring acts of the kinds' brains: melee blows, summons, fireball
// rings, food checks and a charge's hit.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "entity/ManagerMath.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

using K = EntityType;
using testsupport::fillCells;

// Each test starts on a fresh dirt slab filled from y 60 to 64, so feet at y 65 stand on it. The
// tests call single acts on the manager instead of running update, and a blow on the player shows
// only as an amount added to hurt.
class BrainActsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        fillCells(world, {-16, 60, -16}, {16, 64, 16}, BlockId::Dirt);
        testsupport::markGenerated(world);
        player.pos = {2.5f, 65.0f, 0.5f};
        m.onPlayerHurt = [this](float amount, const glm::vec3&) { hurt.push_back(amount); };
    }

    World world;
    // Declared after world, because members are built in order and the manager is constructed from
    // that world.
    EntityManager m{world, 4, DimId::Overworld};
    Player player;
    std::vector<float> hurt;
};

TEST_F(BrainActsTest, MeleeStrikeNeedsReachCooldownAndAClearLine)
{
    struct Case {
        const char* what;
        float reach;
        float cooldown;
        bool wall;
        uint16_t weapon;
        float want; // 0: no blow
    };
    // Zombie and player stand 2 blocks apart on x, so a reach of 2.5 covers the gap and 1.9 falls
    // just short. Each row that expects no blow changes one thing from the first row, so a blow
    // landing there points at a single check.
    const Case cases[] = {
        {"in reach", 2.5f, 0.0f, false, ITEM_NONE, 3.0f},
        {"out of reach", 1.9f, 0.0f, false, ITEM_NONE, 0.0f},
        {"cooling down", 2.5f, 0.2f, false, ITEM_NONE, 0.0f},
        {"behind a wall", 2.5f, 0.0f, true, ITEM_NONE, 0.0f},
        {"a better weapon", 2.5f, 0.0f, false, items::IronSword, ItemRegistry::get(items::IronSword).attackDamage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hurt.clear();
        // Refilled for every case, so a wall never carries over into the next row. It fills x 1,
        // between the zombie at 0.5 and the player at 2.5.
        fillCells(world, {1, 65, -1}, {1, 67, 1}, c.wall ? BlockId::Stone : BlockId::Air);
        Entity z = m.makeMob(K::Zombie, {0.5f, 65.0f, 0.5f});
        z.attackCooldown = c.cooldown;
        z.equipMain = c.weapon;
        const float pressureBefore = m.neighborBrain.pressure();
        const bool landed = m.strike(z, player, c.reach);
        EXPECT_EQ(landed, c.want > 0.0f);
        if (c.want > 0.0f) {
            ASSERT_EQ(hurt.size(), 1u);
            // The larger of 3 and the weapon's listed damage is expected, so a weapon listed below
            // 3 would still have to deal 3.
            EXPECT_FLOAT_EQ(hurt[0], std::max(3.0f, c.want));
            EXPECT_EQ(z.attackCooldown, 1.0f);
            EXPECT_LE(m.neighborBrain.pressure(), pressureBefore);
        } else {
            EXPECT_TRUE(hurt.empty());
        }
    }
}

TEST_F(BrainActsTest, SummonsGoToThePendingListAroundTheCaller)
{
    Entity boss = m.makeMob(K::Zorvek, {0.5f, 65.0f, 0.5f});
    const glm::vec3 target(5.0f, 65.0f, 5.0f);
    m.summonMinions(boss, K::VantoshFurry, 2, target);
    m.callBossMinions(boss, K::Orange);
    const auto& p = m.pending();
    // Two from summonMinions, then three from callBossMinions. The index ranges below rely on this
    // order.
    ASSERT_EQ(p.size(), 5u);
    for (size_t i = 0; i < 2; ++i) {
        const float r = detail::horizontalDistance(p[i].pos, boss.pos);
        EXPECT_GE(r, 2.5f - 1e-4f);
        EXPECT_LE(r, 4.5f + 1e-4f);
        EXPECT_TRUE(p[i].angry);
        EXPECT_EQ(p[i].alert, 20.0f);
        EXPECT_EQ(p[i].focusPos, target);
        EXPECT_FLOAT_EQ(p[i].pos.y, 65.5f);
    }
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(p[i].type, K::Orange);
        const float r = detail::horizontalDistance(p[i].pos, boss.pos);
        EXPECT_GE(r, 8.0f - 1e-4f);
        EXPECT_LE(r, 15.0f + 1e-4f);
    }
}

TEST_F(BrainActsTest, FireballRingFansEvenlyAndCallsOnce)
{
    int calls = 0;
    // Counts only a Shot sound given as a Wailer's, though the caller is a Zorvek, so the kind
    // passed with the sound is checked along with the number of calls.
    m.onMobSound = [&](MobSound s, EntityType t, const glm::vec3&) {
        calls += s == MobSound::Shot && t == K::Wailer ? 1 : 0;
    };
    Entity e = m.makeMob(K::Zorvek, {0.5f, 65.0f, 0.5f});
    m.fireballRing(e, 20, 17.0f);
    ASSERT_EQ(m.pending().size(), 20u);
    EXPECT_EQ(calls, 1);
    // Velocities spread evenly round a circle cancel out, so a sum near zero on x and z shows that
    // the 20 directions, 18 degrees apart, leave no gap.
    glm::vec3 sum(0.0f);
    for (const Entity& f : m.pending()) {
        EXPECT_EQ(f.type, K::Fireball);
        EXPECT_NEAR(detail::horizontalLength(f.vel), 17.0f, 1e-3f);
        sum += f.vel;
    }
    EXPECT_NEAR(sum.x, 0.0f, 1e-2f);
    EXPECT_NEAR(sum.z, 0.0f, 1e-2f);
    m.fireballRing(e, 0, 17.0f);
    EXPECT_EQ(m.pending().size(), 20u);
}

TEST_F(BrainActsTest, FoodChecksSeeHotbarStorageAndOffhand)
{
    Inventory inv;
    EXPECT_FALSE(EntityManager::playerCarriesFood(inv, true));
    // The flag decides whether the offhand counts: the same apple is found with true and missed
    // with false.
    inv.offhand() = ItemStack(items::Apple, 1);
    EXPECT_TRUE(EntityManager::playerCarriesFood(inv, true));
    EXPECT_FALSE(EntityManager::playerCarriesFood(inv, false));
    inv.offhand() = ItemStack();
    inv.slot(4) = ItemStack(items::Bread, 2);
    EXPECT_TRUE(EntityManager::playerCarriesFood(inv, true));

    // The 64 stone are the largest stack but not food, so they must be passed over, and the 9
    // apples then beat both stacks of 5.
    const ItemStack a(items::Bread, 5), b(items::Apple, 5), c(items::Apple, 9), stone(1, 64);
    const ItemStack* kept = nullptr;
    for (const ItemStack* s : {&a, &stone, &b, &c})
        EntityManager::keepLargestFood(kept, *s);
    EXPECT_EQ(kept, &c);
    kept = nullptr;
    for (const ItemStack* s : {&a, &b})
        EntityManager::keepLargestFood(kept, *s);
    EXPECT_EQ(kept, &a); // a tie keeps the first
}

TEST_F(BrainActsTest, QuarryHitHurtsThePlayerOrTheQuarryAndKillsIt)
{
    Entity buffalo = m.makeMob(K::Buffalo, {0.5f, 65.0f, 0.5f});
    // An index of -1 means the player; other values index the entity list. The buffalo was only
    // made, never added to that list, so the cow pushed below becomes index 0.
    m.quarryHit(buffalo, buffalo.pos, -1, 6.0f, false);
    ASSERT_EQ(hurt.size(), 1u);
    EXPECT_EQ(hurt[0], 6.0f);

    Entity cow = m.makeMob(K::Cow, {2.5f, 65.0f, 0.5f});
    cow.health = 5.0f;
    m.mutableEntities().push_back(cow);
    m.quarryHit(buffalo, buffalo.pos, 0, 3.0f, true);
    // 5 health less 3 leaves 2, and the next hit of 3 takes more than is left, so the cow dies.
    EXPECT_EQ(m.entities()[0].health, 2.0f);
    EXPECT_EQ(m.entities()[0].hurtTime, 0.35f);
    m.quarryHit(buffalo, buffalo.pos, 0, 3.0f, false);
    EXPECT_FALSE(m.entities()[0].alive);
    m.quarryHit(buffalo, buffalo.pos, 7, 3.0f, false); // no such quarry
}

// The cage alone shields the boss: a step after the caged flag clears, blows land.
TEST_F(BrainActsTest, VantoshIsShieldedOnlyWhileCaged)
{
    Inventory inventory;
    Entity boss = m.makeMob(K::Vantosh, {0.5f, 65.0f, 0.5f});
    // Only the caged bit is set here and cleared later; the other bits of variant are kept.
    boss.variant = static_cast<uint8_t>(boss.variant | 0x80);
    m.stepAI(boss, player, inventory, 1.0f / 60.0f, 0.0, false, true, 0.3f);
    EXPECT_TRUE(boss.shielded);
    boss.variant = static_cast<uint8_t>(boss.variant & ~0x80);
    m.stepAI(boss, player, inventory, 1.0f / 60.0f, 0.02, false, true, 0.3f);
    EXPECT_FALSE(boss.shielded);
}

// In its cage the boss stands still facing the player and taunts only when its
// timer is up and the player is within earshot; each taunt re-arms the timer.
TEST_F(BrainActsTest, CagedVantoshTauntsNearbyPlayersOnItsTimer)
{
    Inventory inventory;
    std::vector<std::string> lines;
    m.onChatLine = [&](const std::string& line) { lines.push_back(line); };
    Entity boss = m.makeMob(K::Vantosh, player.pos + glm::vec3(0.0f, 0.0f, 5.0f));
    boss.variant = static_cast<uint8_t>(boss.variant | 0x80);
    const float dt = 1.0f / 60.0f;

    // Set to nonzero values so that the step has something to clear.
    boss.vel = {1.0f, -0.5f, 1.0f};
    boss.wishDir = {1.0f, 0.0f, 1.0f};
    boss.specialCd = 0.5f;
    m.stepAI(boss, player, inventory, dt, 0.0, false, true, 0.3f);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(boss.vel.x, 0.0f);
    EXPECT_EQ(boss.vel.z, 0.0f);
    EXPECT_EQ(boss.wishDir, glm::vec3(0.0f));
    EXPECT_NEAR(boss.yaw, detail::yawOf(0.0f, -5.0f), 1e-4f);
    EXPECT_NEAR(boss.specialCd, 0.5f - dt, 1e-6f);

    boss.specialCd = 0.0f;
    m.stepAI(boss, player, inventory, dt, 0.02, false, true, 0.3f);
    ASSERT_EQ(lines.size(), 1u);
    // A search backwards from position 0 can match only at the start, so this tests the prefix.
    // The prefix is 10 characters long, so a size above 10 means that words follow it.
    EXPECT_EQ(lines[0].rfind("<Vantosh> ", 0), 0u);
    EXPECT_GT(lines[0].size(), 10u);
    EXPECT_GE(boss.specialCd, 14.0f);
    EXPECT_LE(boss.specialCd, 24.0f);

    boss.pos = player.pos + glm::vec3(26.5f, 0.0f, 0.0f);
    boss.specialCd = 0.0f;
    m.stepAI(boss, player, inventory, dt, 0.04, false, true, 0.3f);
    EXPECT_EQ(lines.size(), 1u) << "too far to be heard";
    // Out of earshot the timer is not re-armed: it runs on from 0 to just below it.
    EXPECT_LT(boss.specialCd, 0.0f);
}

} // namespace
} // namespace tevak2
