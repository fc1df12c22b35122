// Right-clicks on entities and the farm animals' and hunters' brains: the
// rules no self-check suite pins.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

using K = EntityType;
using testsupport::fillCells;

// Each test starts on a dirt floor whose top face is at y 65, with a Survival player standing on
// it at x and z 0.5 and a manager whose chat lines land in a list. Entities are added with spawnAt
// and reached by index through at(). For one placed along +x, yaw 0 faces away from the player,
// yaw 180 faces them, and a negative wishDir.x heads their way.
class InteractTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Members are constructed before SetUp runs, so world and m exist by now; the block tables
        // are filled here before the first cell is written.
        testsupport::initBlockTables();
        fillCells(world, {-24, 60, -24}, {24, 64, 24}, BlockId::Dirt);
        testsupport::markGenerated(world);
        player.pos = {0.5f, 65.0f, 0.5f};
        player.mode = GameMode::Survival;
        m.onChatLine = [this](const std::string& line) { chat.push_back(line); };
    }

    // Returns an index, which can be looked up again after later spawns. It relies on spawn
    // appending to the end of the list.
    int spawnAt(K type, const glm::vec3& at)
    {
        m.spawn(type, at);
        return static_cast<int>(m.entities().size()) - 1;
    }
    void hold(ItemId id, int count) { inv.slot(inv.selectedHotbar()) = ItemStack(id, count); }
    Entity& at(int i) { return m.mutableEntities()[static_cast<size_t>(i)]; }

    // Declared ahead of m, which is constructed from it: members initialise in declaration order
    // and are destroyed in reverse, so the world outlives the manager.
    World world;
    EntityManager m{world, 41, DimId::Overworld};
    Player player;
    Inventory inv;
    std::vector<std::string> chat;
};

// Three clicks give one tip, the other, and the first again. The fourth comes with no chat
// callback set and must still leave variant at 3 and specialCd at 30, so that state cannot depend
// on someone listening.
TEST_F(InteractTest, WalrusAlternatesAdviceAndKeepsItsTimerWithoutChat)
{
    const int w = spawnAt(K::Walrus, {3.5f, 65.0f, 0.5f});
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m.interactEntity(w, player, inv));
    ASSERT_EQ(chat.size(), 3u);
    EXPECT_NE(chat[0].find("Break tree leaves"), std::string::npos);
    EXPECT_NE(chat[1].find("Make a crafting table"), std::string::npos);
    EXPECT_NE(chat[2].find("Break tree leaves"), std::string::npos);
    m.onChatLine = nullptr;
    ASSERT_TRUE(m.interactEntity(w, player, inv));
    EXPECT_EQ(at(w).variant, 3);
    EXPECT_EQ(at(w).specialCd, 30.0f);
}

TEST_F(InteractTest, CagesTraderAndMilkFollowTheHeldStack)
{
    struct Case {
        const char* what;
        K type;
        ItemId held;
        int count;
        GameMode mode;
        int traded; // the trader's trades so far
        ItemId gained;
        int gainedCount;
        int heldLeft; // what stays in the selected slot
    };
    // A heldLeft of 1 can mean two things. Two empty cages leave one empty cage in the slot and
    // the filled one goes elsewhere; a single cage or bucket in Survival is replaced, so the 1 is
    // the gained item itself. A trade that spends the one emerald leaves 0.
    const Case cases[] = {
        {"two cages keep one", K::Cow, items::EmptyAnimalCage, 2, GameMode::Survival, 0, items::AnimalCage, 1, 1},
        {"one cage becomes the caged cow", K::Cow, items::EmptyAnimalCage, 1, GameMode::Survival, 0,
         items::AnimalCage, 1, 1},
        {"seventh trade is the map", K::ScatlingTrader, items::Emerald, 1, GameMode::Survival, 6,
         items::ScatlingStrongholdMap, 1, 0},
        {"eighth trade is resin", K::ScatlingTrader, items::Emerald, 1, GameMode::Survival, 7, items::SepticResin,
         3, 0},
        {"creative milk keeps the bucket", K::Cow, items::Bucket, 1, GameMode::Creative, 0, items::MilkBucket, 1, 1},
        {"one bucket becomes milk", K::Cow, items::Bucket, 1, GameMode::Survival, 0, items::MilkBucket, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several rows gain the same item, so leftovers from the row before would spoil the
        // counts.
        inv.clearAll();
        player.mode = c.mode;
        const int e = spawnAt(c.type, {3.5f, 65.0f, 0.5f});
        at(e).variant = static_cast<uint8_t>(c.traded);
        hold(c.held, c.count);
        ASSERT_TRUE(m.interactEntity(e, player, inv));
        EXPECT_EQ(inv.count(c.gained), c.gainedCount);
        EXPECT_EQ(inv.slot(inv.selectedHotbar()).count, c.heldLeft);
        at(e).alive = false;
    }
}

TEST_F(InteractTest, PickpocketSeenTurnsTheMarketUnseenLiftsEmeralds)
{
    const int v = spawnAt(K::Villager, {3.5f, 65.0f, 0.5f});
    const int other = spawnAt(K::Villager, {20.5f, 65.0f, 0.5f});
    at(v).alive = true; // the game spawns no villagers; these stand in for generated ones
    at(other).alive = true;
    // Sneaking holds for both clicks, so the victim's yaw is what separates a theft unseen from
    // one seen. Being seen also angers the second villager, 17 blocks off (20.5 - 3.5).
    player.sneaking = true;
    at(v).yaw = 0.0f; // facing away from the player at x 0.5
    ASSERT_TRUE(m.interactEntity(v, player, inv));
    EXPECT_EQ(inv.count(items::Emerald), 1);
    EXPECT_FALSE(at(other).angry);
    at(v).yaw = 180.0f; // facing the player
    ASSERT_TRUE(m.interactEntity(v, player, inv));
    EXPECT_TRUE(at(v).angry);
    EXPECT_TRUE(at(other).angry);
    EXPECT_EQ(at(other).alert, 90.0f);
}

TEST_F(InteractTest, RetroPhoneAnswersOnceAndRefusesOtherKinds)
{
    const int phone = spawnAt(K::RetroPhone, {3.5f, 65.0f, 0.5f});
    const int cow = spawnAt(K::Cow, {5.5f, 65.0f, 0.5f});
    EXPECT_FALSE(m.answerRetroPhone(0));
    EXPECT_FALSE(m.answerRetroPhone(at(cow).netId));
    ASSERT_TRUE(m.answerRetroPhone(at(phone).netId));
    EXPECT_TRUE(at(phone).specialUsed);
    EXPECT_EQ(at(phone).variant, 1);
    // A second answer still returns true; the different chat line is what shows that the phone was
    // already used.
    ASSERT_TRUE(m.answerRetroPhone(at(phone).netId));
    EXPECT_EQ(chat.back(), "[RETRO PHONE] The line is dead.");
}

TEST_F(InteractTest, DonkeyIgnoresAClickWhileAnotherMountIsRidden)
{
    const int d = spawnAt(K::Donkey, {3.5f, 65.0f, 0.5f});
    at(d).tamed = true;
    player.riding = true;
    EXPECT_FALSE(m.interactEntity(d, player, inv));
    EXPECT_FALSE(m.interactEntity(99, player, inv));
}

// Births and shots made by a direct stepAI call are looked for in pending(), not in entities().
int pendingOf(const EntityManager& em, K type)
{
    int n = 0;
    for (const Entity& e : em.pending())
        n += e.type == type ? 1 : 0;
    return n;
}

class FarmBrainTest : public InteractTest {
protected:
    // Runs the AI of one entity without a stepPhysics call or a whole frame. The arguments after
    // dt are fixed, so results differ through the entity, the player and the held item.
    void stepBrain(int i, float dt = 0.05f)
    {
        m.stepAI(at(i), player, inv, dt, 1.0, false, true, 0.3f);
    }
};

TEST_F(FarmBrainTest, TamedAnimalStandsWithinReachAndWalksBeyond)
{
    for (const float gap : {2.6f, 2.61f}) {
        const int c = spawnAt(K::Cow, {0.5f + gap, 65.0f, 0.5f});
        at(c).tamed = true;
        at(c).onGround = true;
        stepBrain(c);
        // The length of wishDir is a speed, not 1: beyond 2.6 blocks a tamed cow walks at 1.3
        // times its own animalSpeed.
        const float speed = glm::length(at(c).wishDir);
        if (gap <= 2.6f) {
            EXPECT_EQ(speed, 0.0f);
            EXPECT_NEAR(at(c).yaw, 180.0f, 0.01f);
        } else {
            EXPECT_NEAR(speed, EntityManager::animalSpeed(at(c)) * 1.3f, 0.01f);
        }
        at(c).alive = false;
    }
}

TEST_F(FarmBrainTest, SpeedTraitIsClampedAndFoodLuresOnlyInsideNineBlocks)
{
    Entity slow = m.makeMob(K::Cow, {0, 0, 0});
    // Read as a percentage, 30 would give 0.3 and 255 would give 2.55; the limits turn them into
    // 0.4 and 2.2 times the row's speed.
    slow.traits.moveSpeed = 30;
    EXPECT_FLOAT_EQ(EntityManager::animalSpeed(slow), mobDef(K::Cow).moveSpeed * 0.4f);
    slow.traits.moveSpeed = 255;
    EXPECT_FLOAT_EQ(EntityManager::animalSpeed(slow), mobDef(K::Cow).moveSpeed * 2.2f);

    hold(items::AnimalFeed, 1);
    for (const float gap : {8.9f, 9.0f}) {
        const int c = spawnAt(K::Sheep, {0.5f + gap, 65.0f, 0.5f});
        at(c).onGround = true;
        at(c).idleTimer = 30.0f;
        stepBrain(c);
        if (gap < 9.0f)
            EXPECT_LT(at(c).wishDir.x, -0.1f);
        else
            EXPECT_GE(at(c).wishDir.x, -0.1f);
        at(c).alive = false;
    }
}

TEST_F(FarmBrainTest, CloseAdultsBackAwayUnlessInLove)
{
    for (const bool love : {false, true}) {
        const int s = spawnAt(K::Sheep, {2.5f, 65.0f, 0.5f});
        at(s).onGround = true;
        at(s).idleTimer = 30.0f;
        at(s).inLove = love ? 10.0f : 0.0f;
        stepBrain(s);
        if (love)
            EXPECT_LE(at(s).wishDir.x, 0.01f);
        else
            EXPECT_GT(at(s).wishDir.x, 0.1f);
        at(s).alive = false;
    }
}

TEST_F(FarmBrainTest, HerdOfFourteenCourtsButGivesNoBirth)
{
    // Thirteen cows leave room for one calf and fourteen leave none, although the courting pair is
    // the same in both rounds.
    for (const int herd : {13, 14}) {
        SCOPED_TRACE(herd);
        EntityManager farm{world, 7, DimId::Overworld};
        for (int i = 0; i < herd; ++i) {
            Entity& c = farm.spawn(K::Cow, {0.0f, 65.0f, 0.0f});
            c.onGround = true;
            if (i < 2) {
                c.inLove = 20.0f;
                c.breedCooldown = 0.0f;
                // The pair stands at x -10.5 and -9.1, 1.4 blocks apart. The rest of the herd
                // lines up 6 blocks away along z, still near enough to count towards the limit.
                c.pos = glm::vec3(-10.5f + 1.4f * static_cast<float>(i), 65.0f, 0.5f);
            } else {
                c.pos = glm::vec3(-8.0f + 0.5f * static_cast<float>(i), 65.0f, 6.5f);
            }
        }
        farm.stepAI(farm.mutableEntities()[0], player, inv, 0.05f, 1.0, false, true, 0.3f);
        EXPECT_EQ(pendingOf(farm, K::Cow), herd < 14 ? 1 : 0);
    }
}

// No cow carries family 991 or 992, so the baby has no parent to find. The stranger is nearer, 6
// blocks towards +x against 9 towards -x, so a negative wishDir.x proves that being a grandparent
// outweighs distance.
TEST_F(FarmBrainTest, BabyFollowsAGrandparentBeforeAStranger)
{
    const int stranger = spawnAt(K::Cow, {6.5f, 65.0f, 0.5f});
    const int grand = spawnAt(K::Cow, {-8.5f, 65.0f, 0.5f});
    at(grand).grandparent = true;
    const int baby = spawnAt(K::Cow, {0.5f, 65.0f, 0.5f});
    at(baby).age = -100.0f;
    at(baby).parentFamilyA = 991;
    at(baby).parentFamilyB = 992;
    at(baby).onGround = true;
    player.pos = {0.5f, 65.0f, 20.5f};
    stepBrain(baby);
    EXPECT_LT(at(baby).wishDir.x, -0.1f);
    EXPECT_EQ(at(baby).idleAct, static_cast<uint8_t>(IdleAct::Interrupted));
    (void)stranger;
}

// An idling baby sets off only once its parent is more than 5 blocks away; a
// following one keeps on until it is within 2.2 blocks. Beyond 14 neither follows.
TEST_F(FarmBrainTest, BabyFollowsItsParentWithHysteresis)
{
    struct Case {
        bool following;
        float gap;
        bool follows;
    };
    const Case cases[] = {
        {false, 4.9f, false}, {false, 5.0f, false}, {false, 5.1f, true}, {false, 13.9f, true},
        {false, 14.0f, false}, {true, 2.2f, false}, {true, 2.3f, true},  {true, 4.0f, true},
    };
    player.pos = {0.5f, 65.0f, 20.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "following " << c.following << " gap " << c.gap);
        const int parent = spawnAt(K::Cow, {0.5f + c.gap, 65.0f, 0.5f});
        at(parent).familyId = 771;
        const int baby = spawnAt(K::Cow, {0.5f, 65.0f, 0.5f});
        at(baby).age = -100.0f;
        at(baby).parentFamilyA = 771;
        at(baby).onGround = true;
        at(baby).idleTimer = 30.0f;
        // The idle act is the baby's memory of whether it was following. With Interrupted it walks
        // on at a gap of 4.0; with Rest it stays put even at 4.9.
        at(baby).idleAct = static_cast<uint8_t>(c.following ? IdleAct::Interrupted : IdleAct::Rest);
        stepBrain(baby);
        EXPECT_EQ(at(baby).idleAct == static_cast<uint8_t>(IdleAct::Interrupted), c.follows);
        if (c.follows) {
            EXPECT_GT(at(baby).wishDir.x, 0.1f);
        }
        at(parent).alive = false;
        at(baby).alive = false;
    }
}

TEST_F(FarmBrainTest, ProvokedFireFoxHoldsItsDistanceAndFiresEveryTwoSeconds)
{
    const int fox = spawnAt(K::Kith09, {10.5f, 65.0f, 0.5f});
    at(fox).angry = true;
    at(fox).onGround = true;
    int shots = 0;
    // A hundred steps of 0.05 make 5 seconds, so one shot every two seconds gives two or three,
    // depending on when the first falls.
    for (int i = 0; i < 100; ++i) {
        const int before = pendingOf(m, K::Fireball);
        stepBrain(fox, 0.05f);
        shots += pendingOf(m, K::Fireball) > before ? 1 : 0;
        EXPECT_EQ(at(fox).wishDir, glm::vec3(0.0f));
    }
    EXPECT_GE(shots, 2);
    EXPECT_LE(shots, 3);
}

TEST_F(FarmBrainTest, SecondmanStaysCalmBeyondFortyAndNeverBlinksInClose)
{
    const int far = spawnAt(K::Secondman, {41.5f, 65.0f, 0.5f});
    stepBrain(far);
    EXPECT_FALSE(at(far).angry);
    const int close = spawnAt(K::Secondman, {5.5f, 65.0f, 0.5f});
    at(close).angry = true;
    for (int i = 0; i < 200; ++i) {
        // Put back before each step, so the check after it covers that single step: neither a
        // blink nor a walk may shift the creature.
        at(close).pos = glm::vec3(5.5f, 65.0f, 0.5f);
        stepBrain(close);
        EXPECT_EQ(at(close).pos, glm::vec3(5.5f, 65.0f, 0.5f));
    }
}

} // namespace
} // namespace tevak2
