// The odd-card boss's pure rules and its first frame against a far player.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "entity/ZuvovozTactics.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace tevak2 {
namespace {

using T = ZuvovozTactic;

TEST(ZuvovozTactics, TheChoiceFollowsTheSituation)
{
    // The speed comes from mirroring a default Player, so every distance below is judged at the
    // pace of a boss that copied an unmodified player.
    const float s = mirrorZuvovozStats(Player{}).sprintSpeed;
    // The first two calls differ only in the first argument: 40 gives Drive and 4 gives Trap. A
    // fifth argument of 0.25 turns the boss to Cover at 9, and a false sixth argument makes it
    // Breach at 8.
    EXPECT_EQ(chooseZuvovozTactic(40, 0, 0, s, 1, true, false, true), T::Drive);
    EXPECT_EQ(chooseZuvovozTactic(4, 0, 0, s, 1, true, false, true), T::Trap);
    EXPECT_EQ(chooseZuvovozTactic(9, 0, 0, s, 0.25f, true, false, true), T::Cover);
    EXPECT_EQ(chooseZuvovozTactic(8, 0, 0, s, 1, false, false, true), T::Breach);

    struct Case {
        float distance, unseen, health, playerHealth;
        bool sees, airborne;
        T last, expected;
    };
    // The first two rows differ only in unseen time: after 0.1 the boss still flanks, after 1.0 it
    // breaches. The third row shows that low health does not force Cover at distance 2. The fifth
    // has the distance and health that gave Cover above, but a player at 0.15 health turns the
    // answer to Shotgun.
    const Case cases[] = {
        {8, 0.1f, 1, 1, false, false, T::Flank, T::Flank},
        {8, 1.0f, 1, 1, false, false, T::Flank, T::Breach},
        {2, 0, 0.2f, 1, true, false, T::Flank, T::Sword},
        {4, 0, 1, 1, true, true, T::Flank, T::Shotgun},
        {9, 0, 0.25f, 0.15f, true, false, T::Flank, T::Shotgun},
        {16, 0, 1, 1, true, false, T::Drive, T::Drive},
    };
    for (const Case& c : cases) {
        ZuvovozSituation z;
        z.distance = c.distance;
        z.bossSpeed = s;
        z.healthFraction = c.health;
        z.playerHealthFraction = c.playerHealth;
        z.seesPlayer = c.sees;
        z.playerAirborne = c.airborne;
        z.unseenTime = c.unseen;
        z.lastTactic = static_cast<uint8_t>(c.last);
        z.hasBlocks = true;
        EXPECT_EQ(chooseZuvovozTactic(z), c.expected) << c.distance;
    }
}

TEST(ZuvovozTactics, AimPointsAndSides)
{
    // Covering 20 blocks at speed 20 takes 1 second, and in that time a target moving 8 along z
    // gets to z 8.
    EXPECT_FLOAT_EQ(zuvovozPursuitPoint({0, 0, 0}, {20, 0, 0}, {0, 0, 8}, 20, 1).z, 8.0f);
    // The player stands in cell x 5 and moves toward +x, so the block has to land ahead of that
    // cell, although the third argument points the other way.
    EXPECT_GT(zuvovozEscapeBlock({5.5f, 64, 5.5f}, {3, 0, 0}, {-1, 0, 0}).x, 5);
    EXPECT_EQ(zuvovozFlankSign({1, 0, 0}, {0, 0, 1}), -1);
    const glm::vec3 p(3, 4, 5);
    // Shooter and target coincide, so there is no distance to derive a lead from. The aim must be
    // the point itself, not a point shifted by the velocity of 9 on each axis.
    EXPECT_EQ(zuvovozShotgunAim(p, p, {9, 9, 9}), p);
}

TEST(ZuvovozTactics, ItMirrorsThePlayerAndDrivesAfterAFarOne)
{
    testsupport::initBlockTables();
    World world;
    // The floor runs under both of them and the 48 blocks between, from x 2.5 to x 50.5, so the
    // boss has ground to drive on.
    testsupport::fillCells(world, {-8, 63, -8}, {60, 63, 8}, BlockId::Stone);
    testsupport::markGenerated(world);
    Player p;
    p.maxHealth = 73.0f;
    p.health = 73.0f;
    p.pos = {50.5f, 64.0f, 0.5f};
    p.syncCamera();
    Inventory inv;
    EntityManager m(world, 115, DimId::Overworld);
    m.spawn(EntityType::Zuvovoz, {2.5f, 64.0f, 0.5f});
    m.update(p, inv, 0.05f, 1.0, false, true, false, {}, 0.5f);
    const Entity& boss = m.entities()[0];
    const ZuvovozStats stats = mirrorZuvovozStats(p);
    EXPECT_EQ(stats.maxHealth, 73.0f);
    EXPECT_EQ(stats.defensePoints, p.naturalDefensePoints());
    EXPECT_FLOAT_EQ(boss.mirroredMaxHealth, 73.0f);
    // The variant byte holds the boss's current tactic, so this checks that the first frame
    // already chose a driving one.
    EXPECT_TRUE(zuvovozIsDriving(boss.variant));
    EXPECT_EQ(boss.equipMain, items::Shotgun);
    EXPECT_GT(boss.size.y, 3.9f);
    EXPECT_EQ(EntityManager::countMobItem(boss, items::ShotgunShell), 64);
}

// The boss's build and craft clocks run down once a frame, whether or not the
// frame runs the action step (which counts them itself).
TEST(ZuvovozTactics, ItsClocksRunDownOnceAFrameInEveryTactic)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-8, 63, -8}, {20, 63, 8}, BlockId::Stone);
    testsupport::markGenerated(world);
    Player p;
    p.pos = {8.5f, 64.0f, 0.5f};
    p.syncCamera();
    for (const T tactic : {T::Breach, T::Sword, T::Flank}) {
        for (const bool mining : {false, true}) {
            // A fresh manager for each of the six combinations keeps clocks and kit from carrying
            // over into the next one.
            EntityManager m(world, 115, DimId::Overworld);
            Entity& boss = m.spawn(EntityType::Zuvovoz, {2.5f, 64.0f, 0.5f});
            EXPECT_TRUE(m.tickZuvovozPhaseOne(boss, p, 0.05f, true, true)); // the kit and the mirror
            boss.variant = static_cast<uint8_t>(tactic);
            // Five seconds far outlast the 0.1 step, so the forced tactic's time cannot run out
            // within the frame under test. The fields are set only after the first call, whose
            // set-up work could otherwise overwrite them.
            boss.tacticTimer = 5.0f;
            boss.isMining = mining;
            boss.miningTarget = {2, 70, 0};
            boss.actionCd = 1.0f;
            boss.craftCd = 1.0f;
            EXPECT_TRUE(m.tickZuvovozPhaseOne(boss, p, 0.1f, true, true));
            SCOPED_TRACE(std::to_string(static_cast<int>(tactic)) + (mining ? " mining" : ""));
            // A mining boss that breaches runs the action step twice, and counts twice.
            EXPECT_NEAR(boss.craftCd, tactic == T::Breach && mining ? 0.8f : 0.9f, 1e-4f);
            // The action clock is compared only while it is plainly counting down. A value at or
            // below 0, or at 1 and above, is passed over, because an action taken in the frame may
            // have set the clock anew.
            if (boss.actionCd > 0.0f && boss.actionCd < 1.0f && !(tactic == T::Breach && mining)) {
                EXPECT_NEAR(boss.actionCd, 0.9f, 1e-4f);
            }
        }
    }
}

// A mining boss hunts a player it may target, so the block in its way is dug
// on, not dropped as idle work.
TEST(ZuvovozTactics, AMiningBossDigsOnThroughTheBlockInItsWay)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-8, 63, -8}, {20, 63, 8}, BlockId::Stone);
    // A pillar two blocks high stands in the cell next to the boss, on the straight line to the
    // player at x 8.5.
    testsupport::fillCells(world, {4, 64, 0}, {4, 65, 0}, BlockId::Stone);
    testsupport::markGenerated(world);
    Player p;
    p.pos = {8.5f, 64.0f, 0.5f};
    p.syncCamera();
    for (const T tactic : {T::Breach, T::Flank}) {
        EntityManager m(world, 115, DimId::Overworld);
        Entity& boss = m.spawn(EntityType::Zuvovoz, {3.5f, 64.0f, 0.5f});
        m.tickZuvovozPhaseOne(boss, p, 0.05f, true, true);
        boss.variant = static_cast<uint8_t>(tactic);
        boss.tacticTimer = 5.0f;
        boss.angry = true;
        boss.isMining = true;
        boss.miningTarget = {4, 64, 0};
        // Progress starts at zero, so any positive value after one 0.05 step shows that the dig
        // went on. The unchanged target shows that it went on in the same block.
        boss.miningProgress = 0.0f;
        m.tickZuvovozPhaseOne(boss, p, 0.05f, true, true);
        SCOPED_TRACE(static_cast<int>(tactic));
        EXPECT_TRUE(boss.isMining);
        EXPECT_GT(boss.miningProgress, 0.0f);
        EXPECT_EQ(boss.miningTarget, glm::ivec3(4, 64, 0));
    }
}

TEST(ZuvovozTactics, ItIsBornWithTheStrongestSwordAtTheHeadOfItsKit)
{
    testsupport::initBlockTables();
    World world;
    EntityManager m(world, 115, DimId::Overworld);
    const Entity& boss = m.spawn(EntityType::Zuvovoz, {2.5f, 64.0f, 0.5f});
    // This stops the test at once when nothing is held, since the comparisons below need a real
    // item definition.
    ASSERT_NE(boss.equipMain, ITEM_NONE);
    const ItemDef& held = ItemRegistry::get(boss.equipMain);
    EXPECT_EQ(held.tool, ToolType::Sword);
    // Ids below the held one must be strictly weaker, while the held sword itself and later ones
    // may be equal. Of two swords with the same greatest damage, the one with the lower id is
    // therefore expected.
    for (int id = 0; id < ItemRegistry::count(); ++id) {
        const ItemDef& d = ItemRegistry::get(static_cast<ItemId>(id));
        if (d.tool != ToolType::Sword)
            continue;
        // Strictly greatest: an equal sword later in the table does not displace it.
        if (id < boss.equipMain)
            EXPECT_LT(d.attackDamage, held.attackDamage) << id;
        else
            EXPECT_LE(d.attackDamage, held.attackDamage) << id;
    }
    ASSERT_GE(boss.inventory.size(), 2u);
    EXPECT_EQ(boss.inventory[0].id, boss.equipMain);
    EXPECT_EQ(boss.inventory[0].count, 1);
    EXPECT_EQ(boss.inventory[1].id, items::Shotgun);
    EXPECT_TRUE(boss.specialUsed);
}

TEST(ZuvovozTactics, TheCarSteersTheShortWayWhateverTurnsItsYawHasWound)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-8, 63, -8}, {60, 63, 8}, BlockId::Stone);
    testsupport::markGenerated(world);
    Player p;
    p.pos = {50.5f, 64.0f, 0.5f};
    p.syncCamera();
    Inventory inv;
    // The player lies dead ahead along +x, 30 degrees to the car's left: the
    // same heading however many whole turns the car's yaw has gathered.
    for (const float yaw : {-30.0f, 330.0f, 690.0f, 1050.0f, -390.0f}) {
        EntityManager m(world, 115, DimId::Overworld);
        std::vector<EntityManager::ZuvovozCarInput> inputs;
        // The hook stands in for the car and only records what the boss asks of it. It captures
        // the vector by reference, so the inputs can be read after the update.
        m.zuvovozDriveCar = [&inputs](Entity&, const EntityManager::ZuvovozCarInput& in, float) {
            inputs.push_back(in);
            return false;
        };
        m.spawn(EntityType::Zuvovoz, {2.5f, 64.0f, 0.5f}).yaw = yaw;
        m.update(p, inv, 0.05f, 1.0, false, true, false, {}, 0.5f);
        // One update must ask for exactly one input. The assertion also guards the indexing below.
        ASSERT_EQ(inputs.size(), 1u) << yaw;
        // Each yaw is 30 degrees short of a whole turn, for example 690 - 720 = -30, so the steer
        // is 30 / 38, about 0.79. A difference not wrapped to the short way would give another
        // value for the wound-up yaws.
        EXPECT_NEAR(inputs[0].steer, 30.0f / 38.0f, 1e-4f) << yaw;
        EXPECT_TRUE(inputs[0].forward) << yaw;
        EXPECT_FALSE(inputs[0].handbrake) << yaw;
    }
}

} // namespace
} // namespace tevak2
