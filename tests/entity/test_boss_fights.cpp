// The bosses and thieves at their edges: the Zorvek's grab and fling and its
// gang shield, the Vantosh's minion shield, the Septic Tank's valves, the
// Vezava's theft, the Four's beam cycle and the village guard's two rounds.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

using K = EntityType;

// Each test gets its own fixture, so world, player, inventory and clock start afresh and nothing
// carries over. The tests build their own EntityManager on top, because the seed and dimension
// differ from fight to fight, and drive it through bossStep.
class BossFightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        // Fills layers 63 and 64, so the floor's top is at y = 65, the height at which the tests
        // place the player and the mobs.
        testsupport::fillCells(world, {-40, 63, -20}, {40, 64, 20}, BlockId::Stone);
        testsupport::markGenerated(world);
        player.pos = {0.5f, 65.0f, 0.5f};
        player.mode = GameMode::Survival;
        player.syncCamera();
    }

    // Moves the clock on before the update, so a callback that reads it during the update sees the
    // time of the step being run: the first default step runs at 1.1, not 1.0. Tests that need a
    // finer step pass 0.05.
    void bossStep(EntityManager& m, int steps, float dt = 0.1f)
    {
        for (int i = 0; i < steps; ++i) {
            clock += dt;
            m.update(player, inventory, dt, clock, false, true, false, {}, 0.5f);
        }
    }

    // Counts entities in the live list that are still alive; a dead one not yet removed adds
    // nothing. A kind named twice would be counted twice.
    static int livingKinds(const EntityManager& m, std::initializer_list<K> kinds)
    {
        int n = 0;
        for (const Entity& e : m.entities())
            for (const K k : kinds)
                n += e.alive && e.type == k ? 1 : 0;
        return n;
    }

    World world;
    Player player;
    Inventory inventory;
    double clock = 1.0;
};

// The player starts 4.7 blocks from the boss, and the first step must already take hold.
TEST_F(BossFightTest, ZorvekGrabsHoldsAndFlingsThePlayerWithoutFallDamage)
{
    EntityManager m(world, 778, DimId::NoahsArk);
    float hurt = 0.0f;
    std::vector<std::string> chat;
    m.onPlayerHurt = [&hurt](float d, const glm::vec3&) { hurt += d; };
    m.onChatLine = [&chat](const std::string& line) { chat.push_back(line); };
    m.spawn(K::Zorvek, {0.5f, 65.0f, 0.5f});
    player.pos = {5.2f, 65.0f, 0.5f};
    bossStep(m, 1);
    ASSERT_GT(player.zorvekGrabTime, 0.0f);
    EXPECT_EQ(chat.front(), "ZORVEK grabs hold of you!");
    int steps = 0;
    // The cap of 15 steps ends the loop even if the hold never runs out; the count below then
    // fails instead of the test hanging.
    while (player.zorvekGrabTime > 0.0f && steps < 15) {
        bossStep(m, 1);
        ++steps;
    }
    // Eight steps and the one that grabbed make 0.9 s, the first multiple of 0.1 s beyond 0.85 s.
    EXPECT_EQ(steps, 8) << "the hold lasts 0.85 s";
    EXPECT_GE(glm::length(glm::vec3(player.vel.x, 0.0f, player.vel.z)), 16.0f);
    EXPECT_GE(player.vel.y, 12.0f);
    EXPECT_TRUE(player.fallDamageNegated);
    // The callback adds up all harm, so 10 is the total for grab, hold and fling together.
    EXPECT_FLOAT_EQ(hurt, 10.0f);
    EXPECT_EQ(chat.back(), "ZORVEK: BACK TO THE DEEP WITH YOU!");
}

TEST_F(BossFightTest, ZorvekGangShieldsItUntilTheLastMemberFalls)
{
    EntityManager m(world, 777, DimId::NoahsArk);
    std::vector<std::string> chat;
    m.onChatLine = [&chat](const std::string& line) { chat.push_back(line); };
    m.spawn(K::Zorvek, {15.5f, 65.0f, 0.5f});
    bossStep(m, 1);
    // Index 0 is the boss, the first entity spawned. The wound alone is not enough for the checks:
    // the gang is counted after one more step.
    m.damageEntity(0, 2600.0f, glm::vec3(0.0f), false, -1);
    bossStep(m, 1);
    EXPECT_EQ(livingKinds(m, {K::HomeroomRaider, K::Orange, K::MiniSleepyStar}), 9);
    ASSERT_TRUE(m.entities()[0].shielded);
    EXPECT_EQ(chat[0], "ZORVEK: Behold my GAMER GANG! I am UNTOUCHABLE until they fall!");
    const float before = m.entities()[0].health;
    m.damageEntity(0, 900.0f, glm::vec3(0.0f), false, -1);
    EXPECT_FLOAT_EQ(m.entities()[0].health, before);
    // Goes by index because damageEntity takes a position in the list, not an id.
    for (size_t i = 0; i < m.entities().size(); ++i) {
        const K t = m.entities()[i].type;
        if (t == K::HomeroomRaider || t == K::Orange || t == K::MiniSleepyStar)
            m.damageEntity(static_cast<int>(i), 100000.0f, glm::vec3(0.0f), false, -1);
    }
    bossStep(m, 1);
    EXPECT_FALSE(m.entities()[0].shielded);
    EXPECT_EQ(chat.back(), "ZORVEK: My gang... NO! You will pay for this!");
}

TEST_F(BossFightTest, VantoshIsShieldedBelowHalfOnlyByMoreThanTwoNearMinions)
{
    struct Case {
        int nearMinions;
        bool farMinion;
        bool shielded;
    };
    // The second row has three minions in all but only two near, which shows that the far one does
    // not count towards the shield.
    for (const Case c : {Case{3, false, true}, Case{2, true, false}, Case{2, false, false}}) {
        EntityManager m(world, 61, DimId::Overworld);
        Entity& boss = m.spawn(K::Vantosh, {30.5f, 65.0f, 0.5f});
        boss.health = 0.4f * mobDef(K::Vantosh).maxHealth;
        // A cooldown of 100 s cannot run out in the single 0.05 s step, so the special move stays
        // out of the case.
        boss.specialCd = 100.0f;
        // These stand at x 25.5, 26.5 and 27.5, roughly 10 to 11 blocks from the boss; the far one
        // is 70 blocks away.
        for (int i = 0; i < c.nearMinions; ++i)
            m.spawn(K::VantoshFurry, {25.5f + i, 65.0f, 10.5f});
        if (c.farMinion)
            m.spawn(K::VantoshObject, {-39.5f, 65.0f, 0.5f});
        player.pos = {-39.0f, 65.0f, 19.0f};
        bossStep(m, 1, 0.05f);
        EXPECT_EQ(m.entities()[0].shielded, c.shielded) << c.nearMinions << " near";
    }
}

TEST_F(BossFightTest, SepticTankArmourFollowsTheOpenValvesInItsBox)
{
    struct Case {
        std::vector<glm::ivec3> open;
        int armour;
    };
    // Armour starts at 3 and loses one for each open valve in the box. Two valves leave 1 and a
    // third at x = -15 leaves 0, while one at x = 16 or down at y = 59 is outside and changes
    // nothing.
    const std::vector<Case> cases = {
        {{}, 3},
        {{{5, 65, 0}, {0, 73, 5}}, 1},
        {{{5, 65, 0}, {0, 73, 5}, {-15, 66, 15}}, 0},
        {{{5, 65, 0}, {0, 73, 5}, {16, 66, 0}}, 1},
        {{{5, 65, 0}, {0, 73, 5}, {3, 59, 0}}, 1},
    };
    for (const Case& c : cases) {
        // A new world for each case, or the valves opened by one would still count in the next.
        World w;
        testsupport::fillCells(w, {-20, 64, -20}, {20, 64, 20}, BlockId::Stone);
        for (const glm::ivec3& v : c.open)
            w.setBlockWithState(v.x, v.y, v.z, BlockId::PipeValve, 1);
        testsupport::markGenerated(w);
        EntityManager m(w, 5, DimId::Poop);
        int lines = 0;
        m.onChatLine = [&lines](const std::string&) { ++lines; };
        Entity& tank = m.spawn(K::SepticTank, {0.5f, 65.0f, 0.5f});
        tank.angry = true;
        tank.alert = 60.0f;
        m.update(player, inventory, 0.05f, 1.0, false, true, false, {}, 0.5f);
        EXPECT_EQ(m.entities()[0].variant, c.armour) << c.open.size() << " valves";
        EXPECT_EQ(m.entities()[0].shielded, c.armour > 0);
        // The chat line comes only when the last armour is gone.
        EXPECT_EQ(lines, c.armour == 0 ? 1 : 0);
    }
}

TEST_F(BossFightTest, VezavaStealsTheLargestFoodStackAndRunsOff)
{
    EntityManager m(world, 144, DimId::Overworld);
    std::vector<std::string> chat;
    m.onChatLine = [&chat](const std::string& line) { chat.push_back(line); };
    inventory.slot(0) = ItemStack(items::CookedBeef, 20);
    *inventory.storagePointers()[3] = ItemStack(items::CookedBeef, 40);
    Entity& v = m.spawn(K::Vezava, {1.3f, 65.0f, 0.5f});
    v.onGround = true;
    bossStep(m, 1, 0.05f);
    EXPECT_EQ(inventory.slot(0).count, 20);
    // 20 in the hotbar and 40 in storage make 60; less 16 from the larger stack, 44 remain.
    EXPECT_EQ(inventory.count(items::CookedBeef), 44) << "16 of the 40 in storage";
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0], std::string("<Vezava> *chomp* Stole 16 ") + ItemRegistry::get(items::CookedBeef).name + "!");
    EXPECT_GT(m.entities()[0].panicTime, 0.0f);
}

TEST_F(BossFightTest, VezavaKeepsEatingAfterManyDigestedMeals)
{
    // Every meal eaten and digested to the last bite; a finished meal must not
    // keep a place in the pouch, or the thief stops eating after a few.
    EntityManager m(world, 145, DimId::Overworld);
    // Keeps the id, not the reference: entities live in vectors, so a pointer may not outlast a
    // spawn or a step, and the thief is looked up again after each.
    const uint32_t id = m.spawn(K::Vezava, {12.5f, 65.0f, 0.5f}).netId;
    for (int meal = 0; meal < 24; ++meal) {
        Entity* v = m.entityByNetId(id);
        ASSERT_NE(v, nullptr);
        v->onGround = true;
        v->tacticTimer = 0.0f;
        // With 3 s left on this timer the step eats the bread but does not digest it; setting it
        // to zero further down lets the next step finish the meal.
        v->specialCd = 3.0f;
        Entity& drop = m.spawn(K::DroppedItem, v->pos);
        drop.itemId = items::Bread;
        drop.itemCount = 1;
        const uint32_t dropId = drop.netId;
        bossStep(m, 1, 0.05f);
        const Entity* left = m.entityByNetId(dropId);
        // An eaten drop may be gone from the list or still be there marked dead; both count.
        EXPECT_TRUE(left == nullptr || !left->alive) << "meal " << meal << " lies uneaten";
        v = m.entityByNetId(id);
        EXPECT_EQ(EntityManager::countMobItem(*v, items::Bread), 1) << meal;
        v->specialCd = 0.0f;
        bossStep(m, 1, 0.05f);
        v = m.entityByNetId(id);
        EXPECT_EQ(EntityManager::countMobItem(*v, items::Bread), 0) << meal;
        EXPECT_LE(v->inventory.size(), 1u) << meal;
    }
}

// A shot is timed by the harm it does to the player, 20 blocks off.
TEST_F(BossFightTest, FourChargesOneSecondAndChargesAgainFourSecondsAfterAShot)
{
    EntityManager m(world, 131, DimId::Zodazed);
    std::vector<double> shots;
    m.onPlayerHurt = [&shots, this](float, const glm::vec3&) { shots.push_back(clock); };
    Entity& four = m.spawn(K::Numeral, {20.5f, 65.0f, 0.5f});
    four.angry = true;
    four.alert = 60.0f;
    bossStep(m, 100);
    ASSERT_GE(shots.size(), 2u);
    // The first step runs at 1.1, so a second of charge ends near 2.1. The tolerance is just over
    // one 0.1 s step.
    EXPECT_NEAR(shots[0] - 1.0, 1.1, 0.11) << "a second of charge after the first frame";
    // Four seconds of rest and one of charge.
    EXPECT_NEAR(shots[1] - shots[0], 5.0, 0.11);
    EXPECT_LT(glm::length(m.entities()[0].pos - glm::vec3(20.5f, 65.0f, 0.5f)), 0.5f) << "it stands at range";
}

TEST_F(BossFightTest, VillageGuardFiresTwoRoundsThenReloads)
{
    EntityManager m(world, 154, DimId::Overworld);
    std::vector<double> shots;
    m.onMobSound = [&shots, this](MobSound s, EntityType t, const glm::vec3&) {
        if (s == MobSound::Shot && t == K::Boymoder)
            shots.push_back(clock);
    };
    Entity& guard = m.spawn(K::Boymoder, {15.5f, 65.0f, 0.5f});
    EXPECT_EQ(guard.equipMain, ITEM_NONE);
    // Eight seconds must hold three shots, and from first to third at least about 5.8 s pass.
    bossStep(m, 80);
    ASSERT_GE(shots.size(), 3u);
    EXPECT_NEAR(shots[1] - shots[0], 1.1, 0.11);
    EXPECT_GE(shots[2] - shots[1], 4.7);
    // The weapon shows in displayMain, though equipMain was empty at spawn.
    EXPECT_EQ(m.entities()[0].displayMain, items::CervicalDislocator);
}

} // namespace
} // namespace tevak2
