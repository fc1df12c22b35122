// Blows, deaths and blasts: armour and resistance, knockback and the kinds'
// reactions, sweeps and credit, loot per kind, craters and the fall-off
// damage of explosions, and the loose things that deaths and blasts leave.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "dimension/Dimension.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

using testsupport::fillCells;
using K = EntityType;

// Googletest builds a new object of this class for each test, so no mob, callback or block edit
// carries over. The floor fills layer 64, which puts its top face at y = 65, the height at which
// the tests stand most of their mobs.
class CombatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        fillCells(world, {-20, 64, -20}, {20, 64, 20}, BlockId::Stone);
    }

    // A standing mob at full health; its index in the list.
    int mob(K type, glm::vec3 at)
    {
        // The new mob is expected at the end of the list, which is why its index is the count less
        // one. An index still names the same mob after later spawns grow the list, where a held
        // reference might not.
        Entity& e = m.spawn(type, at);
        e.onGround = true;
        // Full health from the kind's table gives the tests a known starting point, so they can
        // measure a blow as the health that has gone.
        e.health = mobDef(type).maxHealth;
        return static_cast<int>(m.count()) - 1;
    }
    // Looked up afresh on each use, because a call such as damageEntity can itself add a mob, as
    // the shop keeper's twin shows.
    Entity& at(int i) { return m.mutableEntities()[static_cast<size_t>(i)]; }

    World world;
    Player player;
    // Declared after the world it is given, so the world is constructed before the manager and
    // destroyed after it.
    EntityManager m{world, 7, DimId::Overworld};
};

// Armour and resistance multiply rather than add: 20 points leave 0.2 of the blow, amplifier 1
// leaves 0.6, and together they leave 0.12, so a blow of 10 takes 1.2.
TEST_F(CombatTest, ArmourCurveAndResistanceCutTheBlow)
{
    struct Case {
        uint32_t armour;
        int resistanceAmp; // -1: none
        float taken;       // share of a blow of 10
    };
    // The armour rows bend at 20 points: 10 points cut 40 percent and 20 cut 80, but the next 5
    // cut just 5 more, and 30 and 60 both end at a tenth. Resistance cuts a fifth per level,
    // counted from amplifier 0, and stops at four fifths, so amplifiers 3 and 9 agree.
    const Case cases[] = {
        {0, -1, 1.0f},  {10, -1, 0.6f}, {20, -1, 0.2f}, {25, -1, 0.15f}, {30, -1, 0.1f},
        {60, -1, 0.1f}, {0, 0, 0.8f},   {0, 1, 0.6f},   {0, 3, 0.2f},    {0, 9, 0.2f},
        {20, 1, 0.12f},
    };
    for (const Case& c : cases) {
        const int i = mob(K::Zuvovoz, {0.5f, 65.0f, 0.5f});
        // This kind carries its armour in a field of its own, so a row can set any number of
        // points without finding items that add up to it.
        at(i).zuvovozArmor = c.armour;
        if (c.resistanceAmp >= 0) {
            // An expired entry before the live one must not decide.
            at(i).effects.push_back({EffectType::Resistance, 0.0f, 7, 0.0f});
            // With amplifier 0 the blow must leave 0.8. Had the spent entry of amplifier 7
            // decided, the cut would have reached its cap and left 0.2.
            at(i).effects.push_back({EffectType::Resistance, 10.0f, c.resistanceAmp, 0.0f});
        }
        const float before = at(i).health;
        // The arguments are the mob's index, the damage, the knock direction, whether the blow
        // sweeps, and the player who gets the credit, with 0 for the local one.
        m.damageEntity(i, 10.0f, {1.0f, 0.0f, 0.0f}, false, 0);
        SCOPED_TRACE(testing::Message() << "armour " << c.armour << " amp " << c.resistanceAmp);
        EXPECT_NEAR(before - at(i).health, 10.0f * c.taken, 1e-4f);
        // The flash lasts equally long in every row, however much of the blow the armour takes
        // away.
        EXPECT_FLOAT_EQ(at(i).hurtTime, 0.35f);
    }
}

TEST_F(CombatTest, WornArmourAddsToTheKindsOwn)
{
    const int i = mob(K::Zombie, {0.5f, 65.0f, 0.5f});
    // A bare zombie already has 2 points, the figure that the sweep and blast tests feed to
    // armorReduction.
    EXPECT_EQ(m.mobArmorPoints(at(i)), 2);
    at(i).equipArmor[1] = 503;
    at(i).equipArmor[3] = 505;
    const int worn = ItemRegistry::get(503).armorPoints + ItemRegistry::get(505).armorPoints;
    // Without this, items that give no armour would let the next check pass as 2 + 0 and prove
    // nothing about worn pieces.
    ASSERT_GT(worn, 0);
    EXPECT_EQ(m.mobArmorPoints(at(i)), 2 + worn);
}

TEST_F(CombatTest, KnockbackAndReactionsByKind)
{
    std::vector<std::string> chat;
    m.onChatLine = [&](const std::string& s) { chat.push_back(s); };
    int sounds = 0;
    // Other sounds are passed over, so the tally moves by one for each hurt sound and stays
    // comparable across the mobs below.
    m.onMobSound = [&](MobSound s, EntityType, const glm::vec3&) { sounds += s == MobSound::Hurt ? 1 : 0; };

    // A cow hit from the west runs east.
    const int cow = mob(K::Cow, {0.5f, 65.0f, 0.5f});
    // The knock is longer than one and tilted upwards, yet the cow must leave at exactly 9
    // sideways and 6 up: the horizontal direction counts, not the length or the tilt.
    m.damageEntity(cow, 2.0f, {3.0f, 0.5f, 0.0f}, false, 0);
    EXPECT_FLOAT_EQ(at(cow).panicTime, 4.0f);
    // Fleeing runs at 2.2 times the normal walking speed along the push, and yaw 0 faces the same
    // way, towards +x.
    EXPECT_NEAR(at(cow).wishDir.x, mobDef(K::Cow).moveSpeed * 2.2f, 1e-4f);
    EXPECT_NEAR(at(cow).yaw, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(at(cow).vel.x, 9.0f);
    EXPECT_FLOAT_EQ(at(cow).vel.y, 6.0f);

    // A shielded mob flashes and sounds hurt, but keeps its health and place.
    const int guard = mob(K::Zombie, {5.5f, 65.0f, 0.5f});
    at(guard).shielded = true;
    // The cow's blow may already have been counted, so the guard's sound is measured as a
    // difference.
    const int before = sounds;
    m.damageEntity(guard, 50.0f, {1.0f, 0.0f, 0.0f}, false, 0);
    EXPECT_FLOAT_EQ(at(guard).health, mobDef(K::Zombie).maxHealth);
    // A blocked blow flashes for 0.12 seconds instead of the 0.35 of one that lands.
    EXPECT_FLOAT_EQ(at(guard).hurtTime, 0.12f);
    EXPECT_EQ(at(guard).vel, glm::vec3(0.0f));
    EXPECT_EQ(sounds, before + 1);

    // Hostiles turn angry; the heavy ones are not knocked back.
    const int buffalo = mob(K::Buffalo, {-8.5f, 65.0f, 0.5f});
    m.damageEntity(buffalo, 1.0f, {0.0f, 0.0f, 1.0f}, false, 0);
    EXPECT_TRUE(at(buffalo).angry);
    EXPECT_TRUE(at(buffalo).specialUsed);
    EXPECT_EQ(at(buffalo).vel, glm::vec3(0.0f));

    // The shop keeper is replaced by his hostile twin, once; the twin is hurt normally.
    const int clerk = mob(K::FirehouseEmployee, {0.5f, 65.0f, 8.5f});
    m.damageEntity(clerk, 3.0f, {1.0f, 0.0f, 0.0f}, false, 0);
    // The second blow falls on a clerk who is already gone. It must add neither a second chat line
    // nor another twin.
    m.damageEntity(clerk, 3.0f, {1.0f, 0.0f, 0.0f}, false, 0);
    EXPECT_FALSE(at(clerk).alive);
    // An assert rather than an expect, since reading chat[0] from an empty list would be undefined
    // behaviour.
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0], "<Firehouse Employee> No fighting in the store. Fine. Mustard time.");
    // The twin goes straight into the list, not into the pending ones, so it is the last entry at
    // once.
    const int twin = static_cast<int>(m.count()) - 1;
    EXPECT_EQ(at(twin).type, K::HostileFirehouseEmployee);
    EXPECT_TRUE(at(twin).angry);
    EXPECT_FLOAT_EQ(at(twin).alert, 30.0f);
    const float twinHealth = at(twin).health;
    m.damageEntity(twin, 3.0f, {1.0f, 0.0f, 0.0f}, false, 0);
    EXPECT_LT(at(twin).health, twinHealth);

    // An index outside the list is ignored.
    m.damageEntity(-1, 5.0f, {1.0f, 0.0f, 0.0f}, false, 0);
    // The count itself is one past the last valid index, the nearest miss on the upper side, as -1
    // is on the lower.
    m.damageEntity(static_cast<int>(m.count()), 5.0f, {1.0f, 0.0f, 0.0f}, false, 0);
}

TEST_F(CombatTest, PropsAreKickedNotHurt)
{
    struct Case {
        K type;
        glm::vec3 knock;
        glm::vec3 vel;
        float hurt;
    };
    // A zero knock has no direction to normalise, so the first ball falls back to +x. The second
    // knock has length 2 but gives the same speed of 14.7, so length does not matter. The platform
    // neither moves nor flashes.
    const Case cases[] = {
        {K::PhysicsBall, {0.0f, 0.0f, 0.0f}, {14.7f, 3.0f, 0.0f}, 0.25f},
        {K::SoftbodyBall, {0.0f, 0.0f, -2.0f}, {0.0f, 3.0f, -14.7f}, 0.25f},
        {K::ChamberCube, {1.0f, 0.0f, 0.0f}, {5.5f, 2.0f, 0.0f}, 0.2f},
        {K::ChamberTurret, {1.0f, 0.0f, 0.0f}, {3.5f, 2.5f, 0.0f}, 0.2f},
        {K::ChamberPlatform, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        const int i = mob(c.type, {0.5f, 65.0f, 0.5f});
        const float health = at(i).health;
        m.damageEntity(i, 20.0f, c.knock, false, 0);
        SCOPED_TRACE(static_cast<int>(c.type));
        // The length of the difference checks all three components at once, so a stray sideways
        // push fails too.
        EXPECT_NEAR(glm::length(at(i).vel - c.vel), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(at(i).hurtTime, c.hurt);
        EXPECT_FLOAT_EQ(at(i).health, health);
    }
    // The list starts empty and each case adds one entity, so index 3 is the fourth row, the
    // turret. The lowest bit of its variant records that it has fallen.
    EXPECT_EQ(m.entities()[3].variant & 1, 1) << "the turret is knocked over";
}

// The neighbours stand 2, 3 and 1.5 from the target, and the sweep reaches the first and last of
// them but not the one at 3. A swept mob is dealt 3.4 for this blow of 10, before its own armour.
TEST_F(CombatTest, SweepHitsNeighboursAndItsKillsShareTheCredit)
{
    const int target = mob(K::Zombie, {0.5f, 65.0f, 0.5f});
    const int near = mob(K::Zombie, {2.5f, 65.0f, 0.5f});
    const int far = mob(K::Zombie, {3.5f, 65.0f, 0.5f});
    const int weak = mob(K::Skeleton, {0.5f, 65.0f, 2.0f});
    // One point of health makes the sweep itself lethal here, so the credit for an indirect kill
    // can be checked.
    at(weak).health = 1.0f;
    m.damageEntity(target, 10.0f, {1.0f, 0.0f, 0.0f}, true, 2);
    const float reduced = 1.0f - armorReduction(2);
    EXPECT_NEAR(mobDef(K::Zombie).maxHealth - at(near).health, 3.4f * reduced, 1e-4f);
    EXPECT_GT(at(near).vel.x, 0.0f);
    EXPECT_FLOAT_EQ(at(far).health, mobDef(K::Zombie).maxHealth);
    // The skeleton stands on the target's +z side while the blow points along +x, so a positive z
    // speed shows that the push starts from the target.
    EXPECT_GT(at(weak).vel.z, 0.0f) << "pushed away from the target";
    EXPECT_FALSE(at(weak).alive);
    const auto loot = m.drainCreditedLoot();
    // Must hold before back() is called below, which is undefined on an empty list.
    ASSERT_FALSE(loot.empty());
    for (const auto& l : loot)
        EXPECT_EQ(l.player, 2);
    // Experience comes as the last entry under a marker in place of an item id, so whoever reads
    // the loot must test for the marker before treating the entry as an item.
    EXPECT_EQ(loot.back().item, EntityManager::CreditedLoot::kExperienceOnly);
    EXPECT_EQ(loot.back().experience, static_cast<int>(mobDef(K::Skeleton).xpDrop));
    EXPECT_TRUE(m.pending().empty()) << "a credited kill leaves nothing in the world";
}

TEST_F(CombatTest, BacklashReturnsAQuarterToTheShooter)
{
    const int shooter = mob(K::Skeleton, {0.5f, 65.0f, 0.5f});
    Entity missile = m.makeMob(K::Projectile, {4.0f, 66.0f, 0.5f});
    missile.backlashArmed = true;
    // The missile finds its shooter by net id. A quarter of its 8 damage comes back, so the
    // skeleton loses 2.
    missile.shooterNetId = at(shooter).netId;
    m.applyProjectileLeafBacklash(missile, 8.0f);
    EXPECT_FLOAT_EQ(mobDef(K::Skeleton).maxHealth - at(shooter).health, 2.0f);
    // The first call clears the mark on the missile passed in, so repeating it with the same
    // missile takes nothing more.
    m.applyProjectileLeafBacklash(missile, 8.0f);
    EXPECT_FLOAT_EQ(mobDef(K::Skeleton).maxHealth - at(shooter).health, 2.0f) << "the mark is spent";

    std::vector<float> remote;
    std::vector<float> local;
    m.onLeafBacklash = [&](uint8_t, float b, const glm::vec3&) { remote.push_back(b); };
    m.onPlayerHitUnblockable = [&](float b, const glm::vec3&) { local.push_back(b); };
    // Owner 3 is a remote player and owner 0 the local one. Each shot of 4 returns 1, and the
    // single entry in each list shows that a shot reaches one callback and not both.
    for (uint8_t owner : {uint8_t{3}, uint8_t{0}}) {
        Entity shot = m.makeMob(K::Projectile, {4.0f, 66.0f, 0.5f});
        shot.backlashArmed = true;
        shot.ownerPlayer = owner;
        m.applyProjectileLeafBacklash(shot, 4.0f);
    }
    EXPECT_EQ(remote, std::vector<float>{1.0f});
    EXPECT_EQ(local, std::vector<float>{1.0f});
}

// Everything a kill credited to a remote player hands out, as (item, count).
std::multiset<std::pair<int, int>> creditedItems(EntityManager& m)
{
    // A multiset keeps repeated drops apart, so a test can notice an item handed out twice.
    // Draining empties the manager's list, so the next call sees just the kills made since this
    // one.
    std::multiset<std::pair<int, int>> out;
    for (const auto& l : m.drainCreditedLoot()) {
        if (l.item != EntityManager::CreditedLoot::kExperienceOnly)
            out.insert({l.item, l.count});
    }
    return out;
}

TEST_F(CombatTest, DeathDropsPerKind)
{
    // The buffalo's hoard comes before its table.
    const int buffalo = mob(K::Buffalo, {0.5f, 65.0f, 0.5f});
    // Credit to player 1 sends the loot to the drained list instead of the world, which is how the
    // kills in this test are inspected.
    m.killMob(buffalo, 1);
    const auto hoard = creditedItems(m);
    for (int id : {502, 503, 504, 505, 460, 465, 470, 475})
        EXPECT_EQ(hoard.count({id, 1}), 1u) << id;

    // Corn guards drop popcorn or corn, one or two, and never their table.
    for (int n = 0; n < 40; ++n) {
        // Drops are random, so the kill is repeated and every result must stay within the
        // permitted set.
        m.killMob(mob(K::CornGuard, {0.5f, 65.0f, 0.5f}), 1);
        for (const auto& [id, count] : creditedItems(m)) {
            EXPECT_TRUE(id == 529 || id == 56) << id;
            EXPECT_TRUE(count == 1 || count == 2);
        }
    }

    // A boiler bot gives up its RAM and keeps everything else it carries.
    const int bot = mob(K::BoilerBot, {0.5f, 65.0f, 0.5f});
    // Two stacks are carried so that the test can tell handing over the RAM from handing over the
    // whole inventory.
    at(bot).inventory = {ItemStack(items::Ram, 5), ItemStack(451, 9)};
    m.killMob(bot, 1);
    const auto botLoot = creditedItems(m);
    EXPECT_EQ(botLoot.count({items::Ram, 5}), 1u);
    EXPECT_EQ(botLoot.count({451, 9}), 0u);

    // Walruses never roll their rare item through the table.
    for (int n = 0; n < 200; ++n) {
        // A rare drop needs many kills to have a fair chance of appearing. When the egg sack does,
        // it must come singly, and anything else must be item 512.
        m.killMob(mob(K::Walrus, {0.5f, 65.0f, 0.5f}), 1);
        for (const auto& [id, count] : creditedItems(m)) {
            if (id == items::EggSack)
                EXPECT_EQ(count, 1);
            else
                EXPECT_EQ(id, 512);
        }
    }

    // The immortals get their health back instead.
    const int boss = mob(K::Tevak8dos, {0.5f, 65.0f, 0.5f});
    // Health is already below zero here, so the check for full health afterwards shows that
    // killMob restored it.
    at(boss).health = -5.0f;
    m.killMob(boss, 1);
    EXPECT_TRUE(at(boss).alive);
    EXPECT_FLOAT_EQ(at(boss).health, mobDef(K::Tevak8dos).maxHealth);
    EXPECT_TRUE(m.drainCreditedLoot().empty());
}

TEST_F(CombatTest, ALocalKillLeavesDropsAndAnOrb)
{
    std::vector<int> killed;
    // Packs kind and killer into one number. The expected 0 therefore means both the cow's enum
    // value, 0, and the local player, 0.
    m.onMobKilled = [&](EntityType t, const glm::vec3&, int who) { killed.push_back(static_cast<int>(t) * 10 + who); };
    const int cow = mob(K::Cow, {0.5f, 65.0f, 0.5f});
    at(cow).equipMain = 460;
    m.killMob(cow, 0);
    m.killMob(cow, 0);
    EXPECT_EQ(killed, std::vector<int>{0}) << "a dead mob dies once";
    int orbs = 0;
    // What a death leaves waits in the pending list until flushPending, so it is looked for there
    // and not among the entities. The orb starts 0.4 above the cow's feet and items 0.3, and a
    // waiting item has no net id yet.
    for (const Entity& e : m.pending()) {
        if (e.type == K::XpOrb) {
            ++orbs;
            EXPECT_EQ(e.xpValue, static_cast<int>(mobDef(K::Cow).xpDrop));
            EXPECT_NEAR(e.pos.y, 65.4f, 1e-4f);
        } else {
            EXPECT_EQ(e.type, K::DroppedItem);
            EXPECT_NEAR(e.pos.y, 65.3f, 1e-4f);
            EXPECT_EQ(e.netId, 0u);
        }
    }
    EXPECT_EQ(orbs, 1);
    EXPECT_TRUE(m.drainCreditedLoot().empty());
}

TEST_F(CombatTest, SlimesSplitIntoTwoOfTheNextSize)
{
    const int big = mob(K::Slime, {0.5f, 65.0f, 0.5f});
    at(big).variant = 3;
    // Credited to a remote player, so no loot joins the pending list and the two children are all
    // it holds.
    m.killMob(big, 1);
    std::vector<Entity> slimes;
    for (const Entity& e : m.pending())
        slimes.push_back(e);
    ASSERT_EQ(slimes.size(), 2u);
    for (const Entity& s : slimes) {
        EXPECT_EQ(s.variant, 2);
        EXPECT_NEAR(s.size.x, 1.0f, 1e-5f);
        EXPECT_NEAR(s.health, mobDef(K::Slime).maxHealth * 2.0f / 3.0f, 1e-4f);
        EXPECT_LE(std::abs(s.pos.x - 0.5f), 0.5f);
        EXPECT_NEAR(s.pos.y, 65.3f, 1e-4f);
    }
    // Moves the children into the entity list, which makes the last index one of them, and empties
    // the pending list for the next kill.
    m.flushPending();
    const int child = static_cast<int>(m.count()) - 1;
    m.killMob(child, 1);
    // This refers into the pending list, so it may be used only until the next flush.
    const Entity& tiny = m.pending().back();
    EXPECT_EQ(tiny.variant, 1);
    EXPECT_NEAR(tiny.size.y, 0.7f, 1e-5f);
    const size_t before = m.pending().size();
    m.flushPending();
    // The last entry is now a slime of size 1. The flush left nothing pending, so any entry after
    // this kill would be a further split.
    m.killMob(static_cast<int>(m.count()) - 1, 1);
    EXPECT_EQ(m.pending().size(), 0u) << "the smallest slimes do not split; " << before;
}

TEST_F(CombatTest, MeatFollowsTheAnimalsYield)
{
    // Cows always roll raw beef; its count scales with the yield.
    struct Case {
        uint8_t yield;
        int lo, hi; // per roll of 1 to 3 beef
    };
    // The yield works as a percentage: at 200 a roll of 1 to 3 becomes 2, 4 or 6. At 30 the same
    // rolls give 0.3 to 0.9, and each must still come out as one piece.
    for (const Case c : {Case{200, 2, 6}, Case{30, 1, 1}}) {
        for (int n = 0; n < 30; ++n) {
            const int cow = mob(K::Cow, {0.5f, 65.0f, 0.5f});
            at(cow).traits.meatYield = c.yield;
            m.killMob(cow, 1);
            for (const auto& [id, count] : creditedItems(m)) {
                // Cows may drop other things too, and the limits here apply to the beef alone.
                if (id != items::RawBeef)
                    continue;
                EXPECT_GE(count, c.lo);
                EXPECT_LE(count, c.hi);
                if (c.yield == 200) {
                    EXPECT_EQ(count % 2, 0) << "doubled";
                }
            }
        }
    }
}

// Reuses the helpers of CombatTest but replaces its SetUp without calling it: the world is a solid
// block of stone from y = 40 to 70, so craters are cut from the inside.
class BlastTest : public CombatTest {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        fillCells(world, {-12, 40, -12}, {12, 70, 12}, BlockId::Stone);
        testsupport::markGenerated(world);
    }
};

int cellsWithin(float radius)
{
    // Rounded up so that the cube searched covers a fractional radius. Distance is measured
    // between cell centres and the rim counts: radius 1 gives 7 cells, the centre and its six
    // neighbours, and radius 2.5 gives 81.
    const int r = static_cast<int>(std::ceil(radius));
    int n = 0;
    for (int y = -r; y <= r; ++y)
        for (int z = -r; z <= r; ++z)
            for (int x = -r; x <= r; ++x)
                n += static_cast<float>(x * x + y * y + z * z) <= radius * radius ? 1 : 0;
    return n;
}

TEST_F(BlastTest, EachPowerCarvesItsBallAndRelightsTheCraterOnce)
{
    for (const float power : {1.0f, 2.5f, 3.6f, 4.0f, 6.0f}) {
        World w;
        fillCells(w, {-12, 40, -12}, {12, 70, 12}, BlockId::Stone);
        testsupport::markGenerated(w);
        EntityManager em(w, 3, DimId::Overworld);
        std::vector<BlockId> broken;
        std::vector<ChunkPos> edited;
        // The cell must already be air when the callback runs, which is why the old block arrives
        // as an argument instead of being read from the world.
        em.onBlockBlasted = [&](const glm::ivec3& c, BlockId old, uint8_t) {
            broken.push_back(old);
            EXPECT_EQ(w.getBlock(c.x, c.y, c.z), BlockId::Air);
        };
        // The manager just reports the edited chunk; queueing the relight is left to the listener,
        // as here.
        em.onChunkEdited = [&](const ChunkPos& p) {
            edited.push_back(p);
            w.queueRelight(p);
        };
        const glm::vec3 centre(0.5f, 55.5f, 0.5f);
        em.explode(centre, power);
        SCOPED_TRACE(power);
        EXPECT_EQ(static_cast<int>(broken.size()), cellsWithin(power));
        EXPECT_EQ(w.getBlock(0, 55, 0), BlockId::Air);
        // Straight up, the crater reaches the whole cells within the power: at 3.6 cell 58 is air
        // and cell 59 is still stone.
        const int r = static_cast<int>(std::floor(power));
        EXPECT_EQ(w.getBlock(0, 55 + r, 0), BlockId::Air);
        EXPECT_EQ(w.getBlock(0, 55 + r + 1, 0), BlockId::Stone);
        // The crater straddles the chunk corner at the origin: four chunks, each once.
        std::set<std::pair<int, int>> unique;
        for (const ChunkPos& p : edited)
            unique.insert({p.x, p.z});
        EXPECT_EQ(unique.size(), edited.size());
        // The centre cell lies in one chunk and its -x and -z neighbours in two more. The diagonal
        // cell is about 1.41 away, so power 1 misses its chunk and the larger powers reach it.
        EXPECT_EQ(edited.size(), power >= 1.5f ? 4u : 3u) << "the diagonal chunk needs a reach of sqrt 2";
        EXPECT_EQ(w.pendingRelights(), edited.size());
        EXPECT_EQ(w.processRelights(16), static_cast<int>(edited.size()));
        EXPECT_EQ(w.pendingRelights(), 0u);
    }
}

TEST_F(BlastTest, GuardedHardAndProofCellsSurvive)
{
    // The test relies on a negative hardness marking a block that cannot be broken.
    ASSERT_LT(BlockRegistry::get(BlockId::Bedrock).hardness, 0.0f);
    world.setBlock(1, 55, 0, BlockId::Bedrock);
    world.setBlock(-1, 55, 0, BlockId::FireElementalBrick);
    world.setBlock(0, 54, 0, BlockId::Air);
    int effects = 0;
    m.onExplosion = [&](const glm::vec3&) { ++effects; };
    // Returning true claims the cell, so the blast leaves its block in place and does not report
    // it as broken.
    m.onIgniteTnt = [](const glm::ivec3& c) { return c == glm::ivec3(0, 56, 0); };
    int broken = 0;
    m.onBlockBlasted = [&](const glm::ivec3&, BlockId, uint8_t) { ++broken; };
    m.explode({0.5f, 55.5f, 0.5f}, 2.5f);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(world.getBlock(1, 55, 0), BlockId::Bedrock);
    EXPECT_EQ(world.getBlock(-1, 55, 0), BlockId::FireElementalBrick);
    EXPECT_EQ(world.getBlock(0, 56, 0), BlockId::Stone);
    // This cell lies behind the claimed one as seen from the centre, and is carved all the same: a
    // surviving block gives no cover.
    EXPECT_EQ(world.getBlock(0, 57, 0), BlockId::Air);
    // Two across and two up make a squared distance of 8, above the 6.25 that a power of 2.5
    // allows.
    EXPECT_EQ(world.getBlock(2, 57, 0), BlockId::Stone) << "outside 2.5 of the centre cell";
    // The four cells taken off are the bedrock, the brick, the claimed cell and the one that was
    // air already, which leaves 77 of 81.
    EXPECT_EQ(broken, cellsWithin(2.5f) - 4);
}

TEST_F(BlastTest, DamageFallsOffWithDistanceAndKillsDrop)
{
    // Clears the stone above layer 64, so the mobs stand on open ground at y = 65.
    fillCells(world, {-12, 65, -12}, {12, 70, 12}, BlockId::Air);
    std::vector<float> playerHits;
    m.onPlayerHurt = [&](float d, const glm::vec3&) { playerHits.push_back(d); };
    player.pos = {3.0f, 65.0f, 0.5f};
    player.size = {0.6f, 1.8f, 0.6f};
    const glm::vec3 centre(0.5f, 65.95f, 0.5f);
    const int near = mob(K::Zombie, {2.5f, 65.0f, 0.5f});    // body centre 2 away
    const int weak = mob(K::Skeleton, {-1.0f, 65.0f, 0.5f}); // 1.5 away
    at(weak).health = 1.0f;
    const int far = mob(K::Zombie, {8.5f, 65.0f, 0.5f});
    const int cow = mob(K::Cow, {0.5f, 65.3f, 3.5f});
    m.applyExplosionDamage(player, nullptr, centre, 5.0f, 18.0f, true);
    ASSERT_EQ(playerHits.size(), 1u);
    // Distance runs to the middle of the body, half of 1.8 above the feet. It is about 2.5 of the
    // radius of 5, so the player takes about half of 18.
    const float playerDist = glm::length(glm::vec3(3.0f, 65.9f, 0.5f) - centre);
    EXPECT_NEAR(playerHits[0], (1.0f - playerDist / 5.0f) * 18.0f, 1e-3f);
    // The share at the zombie is 0.6, which gives 10.8 damage before armour and a push of 8.8
    // sideways and 7 up.
    const float t = 1.0f - 2.0f / 5.0f;
    EXPECT_NEAR(mobDef(K::Zombie).maxHealth - at(near).health, t * 18.0f * (1.0f - armorReduction(2)), 1e-3f);
    EXPECT_NEAR(at(near).vel.x, 4.0f + 8.0f * t, 1e-3f);
    EXPECT_NEAR(at(near).vel.y, 4.0f + 5.0f * t, 1e-3f);
    EXPECT_TRUE(at(near).angry);
    EXPECT_FLOAT_EQ(at(far).health, mobDef(K::Zombie).maxHealth);
    EXPECT_GT(at(cow).wishDir.z, 0.0f) << "livestock runs from the blast";
    EXPECT_FALSE(at(weak).alive);
    int orbs = 0;
    for (const Entity& e : m.pending())
        orbs += e.type == K::XpOrb ? 1 : 0;
    // The skeleton's orb is the only one, so the other mobs in range were hurt but not killed.
    EXPECT_EQ(orbs, 1);

    // An exploding shot never hurts the player.
    playerHits.clear();
    m.applyExplosionDamage(player, nullptr, centre, 5.0f, 18.0f, false);
    EXPECT_TRUE(playerHits.empty());
}

TEST_F(BlastTest, PushesMoveThePlayerOnlyPastNineAndImplosionsPull)
{
    fillCells(world, {-12, 65, -12}, {12, 70, 12}, BlockId::Air);
    const glm::vec3 centre(0.5f, 65.95f, 0.5f); // level with the zombie's body centre
    struct Case {
        float push;
        bool implode;
        float playerShare; // of the mob's impulse
    };
    for (const Case c : {Case{9.0f, false, 0.0f}, {18.0f, false, 0.5f}, {10.0f, true, -1.35f}}) {
        EntityManager em(world, 5, DimId::Overworld);
        Entity& z = em.spawn(K::Zombie, {3.5f, 65.0f, 0.5f}); // body centre 3 away, level
        // A starting speed shows what happens to existing motion: a push adds to it, giving 2 + 9
        // = 11 at strength 18, while an implosion first cuts it to a quarter, giving 0.5 - 5 =
        // -4.5.
        z.vel = {2.0f, 0.0f, 0.0f};
        Player p;
        p.pos = {-2.5f, 65.0f, 0.5f};
        p.size = {0.6f, 1.8f, 0.6f};
        em.blast(p, centre, 6.0f, 0.0f, c.push, c.implode);
        const float s = 0.5f * c.push;
        // The player's body centre is slightly lower than the blast, so the share is worked out
        // from the real distance instead of the even half used for the zombie.
        const float sp = (1.0f - glm::length(glm::vec3(-2.5f, 65.9f, 0.5f) - centre) / 6.0f) * c.push;
        const Entity& after = em.entities()[0];
        SCOPED_TRACE(c.push);
        if (c.implode)
            EXPECT_NEAR(after.vel.x, 2.0f * 0.25f - s, 1e-3f);
        else
            EXPECT_NEAR(after.vel.x, 2.0f + s, 1e-3f);
        // The player stands on the -x side, so a push is negative and a pull positive: about -4.5
        // at strength 18, and about +6.75 for the implosion of 10.
        EXPECT_NEAR(p.vel.x, -sp * std::abs(c.playerShare) * (c.implode ? -1.0f : 1.0f), 2e-3f);
    }
}

TEST_F(CombatTest, LooseThingsStartAsTheirKindSays)
{
    m.spawnDrop({0.0f, 70.0f, 0.0f}, items::RawBeef, 0);
    m.spawnDrop({0.0f, 70.0f, 0.0f}, ItemStack(items::RawBeef, 0), glm::vec3(0.0f));
    m.spawnXp({0.0f, 70.0f, 0.0f}, 0);
    m.spawnXp({0.0f, 70.0f, 0.0f}, 7);
    // Four calls leave two entries: one of the two drop calls adds nothing, and neither does the
    // orb worth 0.
    ASSERT_EQ(m.pending().size(), 2u);
    EXPECT_EQ(m.pending()[0].type, K::DroppedItem);
    EXPECT_EQ(m.pending()[1].xpValue, 7);
    EXPECT_FLOAT_EQ(m.pending()[1].pickupDelay, 0.4f);
    EXPECT_FLOAT_EQ(m.pending()[1].vel.y, 2.5f);

    struct Fuse {
        float seconds;
        int variant;
    };
    // The fuse is kept in a byte at 20 to the second, so 2 seconds become 40. 13 seconds would be
    // 260 and stop at 255, while a negative time or one that is not a number becomes 0.
    for (const Fuse f : {Fuse{2.0f, 40}, {-1.0f, 0}, {13.0f, 255}, {NAN, 0}}) {
        const uint32_t id = m.spawnPrimedTnt({0.5f, 66.0f, 0.5f}, BlockId::Stone, f.seconds);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(m.entityByNetId(id)->variant, f.variant) << f.seconds;
    }

    m.spawnTornadoDebris({0.0f, 70.0f, 0.0f}, BlockId::Stone, {90.0f, 0.0f, 0.0f});
    EXPECT_NEAR(m.pending().back().vel.x, 60.0f, 1e-3f);
    EXPECT_TRUE(m.pending().back().debris);
    m.spawnTornadoDebris({0.0f, 70.0f, 0.0f}, BlockId::Air, {1.0f, 0.0f, 0.0f});
    m.spawnThrownBlock({0.0f, 70.0f, 0.0f}, {200.0f, 0.0f, 0.0f}, static_cast<BlockId>(448), 1);
    // Just the stone debris counts so far. Air and block 448 were both refused, and the tally
    // includes things still pending.
    EXPECT_EQ(m.tornadoDebrisCount(), 1);
    // Blast ejecta share the tally with tornado debris, which is what lets this loop reach 128 and
    // end.
    while (m.tornadoDebrisCount() < 128)
        m.spawnBlastEjecta({0.0f, 70.0f, 0.0f}, BlockId::Stone, {1.0f, 0.0f, 0.0f});
    m.spawnTornadoDebris({0.0f, 70.0f, 0.0f}, BlockId::Stone, {1.0f, 0.0f, 0.0f});
    m.spawnBlastEjecta({0.0f, 70.0f, 0.0f}, BlockId::Stone, {1.0f, 0.0f, 0.0f});
    // At 128 both kinds of debris are turned away without a word, so the count stands still.
    EXPECT_EQ(m.tornadoDebrisCount(), 128);
    m.spawnThrownBlock({0.0f, 70.0f, 0.0f}, {200.0f, 0.0f, 0.0f}, BlockId::Stone, 1);
    EXPECT_EQ(m.tornadoDebrisCount(), 129) << "the player can always throw";
    // A thrown block may go faster than debris: 200 is held to 120, where debris was held to 60.
    EXPECT_NEAR(m.pending().back().vel.x, 120.0f, 1e-3f);
    EXPECT_EQ(m.pending().back().ownerPlayer, 1);
}

} // namespace
} // namespace tevak2
