// The entity manager's frame update and the shared brain frame.

#include "support/EntityTestWorld.h"

#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/ThrowDamage.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "dimension/Dimension.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tevak2 {
namespace {

using K = EntityType;
using Anchor = EntityManager::ActivityAnchor;
using testsupport::fillCells;

// One step is a twentieth of a second, so 20 steps make a second and the loops of 200 and 240
// steps below cover 10 and 12 seconds.
constexpr float kDt = 0.05f;

// The floor is a single layer of stone at y 64 reaching 24 blocks out from the centre, with the
// player standing on it in the middle. World, player and inventory are shared by all managers
// within one test, so a test that loops over cases has to reset what it changes in them.
class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        fillCells(world, {-24, 64, -24}, {24, 64, 24}, BlockId::Stone);
        testsupport::markGenerated(world);
        player.pos = {0.5f, 65.0f, 0.5f};
        player.syncCamera();
    }

    Entity& put(EntityManager& m, K type, glm::vec3 at)
    {
        Entity& e = m.spawn(type, at);
        e.onGround = true;
        return e;
    }

    // Spawning stays off so that only the records a test makes take part.
    void step(EntityManager& m, const std::vector<Anchor>& anchors = {}, bool targetable = true, bool night = true)
    {
        // The manager is given the address of this flag and still holds it after step returns, so
        // the flag must outlive the call. A plain local would leave a dangling pointer.
        static const bool kNoSpawning = false;
        m.mobSpawningRule = &kNoSpawning;
        // Night is the default, which keeps zombies and skeletons from losing health to daylight
        // in tests that are about something else.
        m.update(player, inventory, kDt, 100.0, night, targetable, false, anchors, 0.5f);
    }

    static Anchor remote(uint32_t id, glm::vec3 pos, float health = 20.0f)
    {
        Anchor a;
        a.pos = pos;
        a.playerId = id;
        a.health = health;
        return a;
    }

    World world;
    Player player;
    Inventory inventory;
};

TEST_F(UpdateTest, AnchorsDropDuplicatesAndBadPositions)
{
    EntityManager m(world, 1, DimId::Overworld);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The entry for player 0 stands on the local player and must not appear twice. Player 4 is
    // 0.05 blocks from player 3 and counts as a duplicate, and a NaN position is dropped. Of the
    // five entries and the local player, ids 0, 3 and 6 remain, in that order.
    step(m, {remote(0, player.pos), remote(3, {10.0f, 65.0f, 0.0f}), remote(4, {10.05f, 65.0f, 0.0f}),
             remote(5, {nan, 65.0f, 0.0f}), remote(6, {-10.0f, 65.0f, 0.0f})});
    ASSERT_EQ(m.anchors().size(), 3u);
    EXPECT_EQ(m.anchors()[0].playerId, 0u);
    EXPECT_EQ(m.anchors()[1].playerId, 3u);
    EXPECT_EQ(m.anchors()[2].playerId, 6u);
}

TEST_F(UpdateTest, WatchersSkipSpectatorsAndMeasureRemoteSpeed)
{
    EntityManager m(world, 1, DimId::Overworld);
    Anchor walker = remote(2, {5.0f, 65.0f, 0.0f});
    Anchor ghost = remote(3, {-5.0f, 65.0f, 0.0f});
    ghost.gameMode = 3;
    player.vel = {3.0f, -7.0f, 4.0f};
    step(m, {walker, ghost});
    ASSERT_EQ(m.idleWatchers.size(), 2u);
    // Speed is measured on the ground plane: velocity 3 and 4 along x and z gives 5, and the fall
    // of 7 does not count.
    EXPECT_FLOAT_EQ(m.idleWatchers[0].speed, 5.0f);
    EXPECT_FLOAT_EQ(m.idleWatchers[1].speed, 0.0f) << "a new remote starts at rest";

    walker.pos.x += 0.5f; // 10 blocks per second
    step(m, {walker, ghost});
    // The position changed by 0.5 in 0.05 s, which is 10 per second, but one step brings the
    // estimate only three tenths of the way up from 0. The speed of a remote player is thus
    // smoothed over several steps.
    EXPECT_NEAR(m.idleWatchers[1].speed, 3.0f, 1e-4f);
    walker.pos.x += 2.0f; // 40 per second: a teleport, not a run
    step(m, {walker, ghost});
    // A jump resets the estimate to 0. Blending 40 into the earlier 3 would have given a value
    // above 3 and made the player look like a runner.
    EXPECT_FLOAT_EQ(m.idleWatchers[1].speed, 0.0f);

    player.mode = GameMode::Spectator;
    step(m, {walker});
    ASSERT_EQ(m.idleWatchers.size(), 1u);
    EXPECT_EQ(m.idleWatchers[0].playerId, 2u);
}

TEST_F(UpdateTest, NearbyDropsMergeIntoTheEarlierOne)
{
    struct Case {
        const char* what;
        uint16_t item;
        int first, second;
        bool debris, cage;
        int expectFirst, expectSecond; // -1: the second is gone
        uint16_t secondItem = 0;       // 0: the same item as the first
    };
    const uint16_t stone = static_cast<uint16_t>(BlockId::Stone);
    const int max = ItemRegistry::get(stone).maxStack;
    // The drops lie 0.7 blocks apart, near enough to merge. In the second row max - 2 and 5 add up
    // to max + 3, so the first fills to max and 3 stay behind in the second.
    const Case cases[] = {
        {"merge", stone, 3, 4, false, false, 7, -1},
        {"up to the maximum", stone, max - 2, 5, false, false, max, 3},
        {"debris never", stone, 3, 4, true, false, 3, 4},
        {"filled cage never", 744, 1, 1, false, true, 1, 1},
        {"another item never, however near", stone, 3, 4, false, false, 3, 4, static_cast<uint16_t>(BlockId::Dirt)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntityManager m(world, 1, DimId::Overworld);
        player.pos = {10.5f, 65.0f, 10.5f}; // out of reach
        m.spawnDrop({0.5f, 65.0f, 0.5f}, c.item, c.first);
        m.spawnDrop({1.2f, 65.0f, 0.5f}, c.secondItem != 0 ? c.secondItem : c.item, c.second);
        // Drops wait in the pending list until they are flushed. Without this the loop below would
        // find no live records to edit.
        m.flushPending();
        for (Entity& e : m.mutableEntities()) {
            // The long pickup delay and debris life keep both records around through the step, so
            // that a missing second drop can only mean a merge.
            e.pickupDelay = 10.0f;
            e.debris = c.debris;
            e.debrisLife = 10.0f;
            if (c.cage)
                e.item.caged.type = static_cast<uint8_t>(K::Cow);
        }
        step(m);
        ASSERT_GE(m.count(), 1u);
        EXPECT_EQ(m.entities()[0].itemCount, c.expectFirst);
        // The count is held twice, in the record and in its item stack, and a merge has to change
        // both alike.
        EXPECT_EQ(m.entities()[0].item.count, c.expectFirst);
        if (c.expectSecond < 0) {
            EXPECT_EQ(m.count(), 1u);
        } else {
            ASSERT_EQ(m.count(), 2u);
            EXPECT_EQ(m.entities()[1].itemCount, c.expectSecond);
        }
    }
}

TEST_F(UpdateTest, DimensionAndDifficultyRulesClearKinds)
{
    struct Case {
        DimId dim;
        Difficulty difficulty;
        K kind;
        bool survives;
    };
    const Case cases[] = {
        {DimId::Overworld, Difficulty::Peaceful, K::Zombie, false},
        {DimId::Overworld, Difficulty::Peaceful, K::Vantosh, true},
        {DimId::Overworld, Difficulty::Normal, K::Zombie, true},
        {DimId::Overworld, Difficulty::Peaceful, K::Cow, true},
        {DimId::Poop, Difficulty::Normal, K::HomeroomRaider, false},
        {DimId::Overworld, Difficulty::Normal, K::Villager, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EntityManager m(world, 1, c.dim);
        Entity e = m.makeMob(c.kind, {3.5f, 65.0f, 0.5f});
        // The record goes straight into the live list instead of through spawn, so it is the
        // update itself that has to remove it.
        m.mutableEntities().push_back(e);
        // Set anew for each row because the player outlives the managers; otherwise Peaceful would
        // carry over into the rows after it.
        player.difficulty = c.difficulty;
        step(m);
        EXPECT_EQ(m.count(), c.survives ? 1u : 0u);
    }
}

TEST_F(UpdateTest, OnlyTheFirstTamedMountStaysRidden)
{
    EntityManager m(world, 1, DimId::Overworld);
    // Both cubes claim the rider. The one that comes first in the list keeps the claim and the
    // other loses it.
    for (float x : {3.5f, 6.5f}) {
        Entity& t = put(m, K::ToskoCube, {x, 65.0f, 0.5f});
        t.tamed = true;
        t.ridden = true;
    }
    player.riding = true;
    step(m);
    EXPECT_TRUE(m.entities()[0].ridden);
    EXPECT_FALSE(m.entities()[1].ridden);
    EXPECT_TRUE(player.riding);

    // A mount must be tamed to stay ridden. The second cube lost its flag in the step before, so
    // once the first loses its own there is no mount left and the player's riding flag has to fall
    // too.
    m.mutableEntities()[0].tamed = false;
    step(m);
    EXPECT_FALSE(m.entities()[0].ridden);
    EXPECT_FALSE(player.riding) << "nobody carries the rider any more";
}

TEST_F(UpdateTest, EffectsHurtHealAndFlash)
{
    struct Case {
        EffectType type;
        float health;
        float seconds;
        float expect;
        bool dies;
    };
    const float cowMax = mobDef(K::Cow).maxHealth;
    const Case cases[] = {
        {EffectType::Poison, 3.0f, 10.0f, 1.0f, false},   // never below 1
        {EffectType::Cancer, 3.0f, 10.0f, 0.0f, true},    // can kill
        {EffectType::MazePoison, 5.0f, 1.6f, 4.0f, false}, // one tick of 1.5 s
        {EffectType::Regen, cowMax - 1.0f, 10.0f, cowMax, false},
        {EffectType::DungeonIce, 9.0f, 2.1f, 7.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EntityManager m(world, 1, DimId::Overworld);
        Entity& cow = put(m, K::Cow, {3.5f, 65.0f, 0.5f});
        cow.health = c.health;
        addEffect(cow.effects, c.type, c.seconds, 0);
        // The limit of 200 steps is 10 s, as long as the longest effect in the table, so each
        // effect has time to run out. The loop ends early when the cow dies or leaves the list.
        for (int i = 0; i < 200 && m.count() > 0 && m.entities()[0].alive; ++i)
            step(m);
        if (c.dies) {
            // A dead cow may show up in three ways: the list is empty, another record has taken
            // the first place, or the cow is still there with alive cleared.
            EXPECT_TRUE(m.count() == 0 || m.entities()[0].type != K::Cow || !m.entities()[0].alive);
            continue;
        }
        ASSERT_GE(m.count(), 1u);
        EXPECT_FLOAT_EQ(m.entities()[0].health, c.expect);
        EXPECT_TRUE(m.entities()[0].effects.empty());
    }
}

TEST_F(UpdateTest, ThunderCurseFlashesEveryTwoToFiveSecondsAndStops)
{
    EntityManager m(world, 1, DimId::Overworld);
    Entity& cow = put(m, K::Cow, {3.5f, 65.0f, 0.5f});
    addEffect(cow.effects, EffectType::DungeonThunder, 12.0f, 0);
    int flashes = 0;
    float last = -1.0f;
    float t = 0.0f;
    for (int i = 0; i < 240; ++i) {
        const float before = m.entities()[0].thunderFlash;
        step(m);
        t += kDt;
        const Entity& e = m.entities()[0];
        // A rise in the value marks a new flash, since between flashes it does not go up. The very
        // first flash has no predecessor and so gives no interval to check.
        if (e.thunderFlash > before) {
            EXPECT_FLOAT_EQ(e.thunderFlash, 0.5f);
            if (last >= 0.0f) {
                EXPECT_GE(t - last, 2.0f - 1e-3f);
                // Time is counted in whole steps, so a flash due after 5 s may be seen up to one
                // step later.
                EXPECT_LE(t - last, 5.0f + kDt + 1e-3f);
            }
            last = t;
            ++flashes;
        }
    }
    // Even at the longest interval of 5 s, two flashes fit into the 12 s of the curse.
    EXPECT_GE(flashes, 2);
    // The end of the curse puts both fields back to their resting values, 0 for the flash and 2
    // for the timer, however recent the last flash was.
    EXPECT_FLOAT_EQ(m.entities()[0].thunderFlash, 0.0f);
    EXPECT_FLOAT_EQ(m.entities()[0].thunderTimer, 2.0f);
}

TEST_F(UpdateTest, DoughBouncesAFallingPlayerThenRests)
{
    EntityManager m(world, 1, DimId::Overworld);
    Entity& dough = put(m, K::DealDough, {0.5f, 65.0f, 0.5f});
    const float top = 65.0f + dough.size.y;
    int calls = 0;
    m.onMobSound = [&](MobSound s, EntityType, const glm::vec3&) { calls += s == MobSound::Ambient; };
    // The player is 0.4 off the axis and 0.3 above the top of the dough, falling, which is close
    // enough to bounce.
    player.pos = {0.9f, top + 0.3f, 0.5f};
    player.vel = {0.0f, -5.0f, 0.0f};
    step(m);
    EXPECT_FLOAT_EQ(player.vel.y, 10.8f);
    EXPECT_EQ(m.entities()[0].variant, 1);
    // The bounce sets the cooldown to 0.24 before the brain runs, and the brain takes off 0.05 in
    // the same step, which leaves 0.19. Swapping the two would leave 0.24.
    EXPECT_NEAR(m.entities()[0].attackCooldown, 0.24f - kDt, 1e-5f) << "the brain ran its clock down";
    EXPECT_GE(calls, 1);

    // Too far off the axis: no bounce.
    m.mutableEntities()[0].attackCooldown = 0.0f;
    // The player is now a full block off the axis. Height and fall speed would still allow a
    // bounce and the cooldown has been cleared, so the sideways distance is the one thing that
    // prevents it.
    player.pos = {1.5f, top + 0.1f, 0.5f};
    player.vel = {0.0f, -5.0f, 0.0f};
    step(m);
    EXPECT_FLOAT_EQ(player.vel.y, -5.0f);
}

TEST_F(UpdateTest, LavaAndFireSetMobsBurning)
{
    struct Case {
        BlockId block;
        float atLeast;
    };
    for (const Case c : {Case{BlockId::Lava, 8.0f}, Case{BlockId::Fire, 4.0f}}) {
        EntityManager m(world, 1, DimId::Overworld);
        // The block fills the cell in which the pig's feet stand, as x 3.5 and z 0.5 fall into
        // cell 3, 0.
        world.setBlock(3, 65, 0, c.block);
        put(m, K::Pig, {3.5f, 65.0f, 0.5f});
        step(m);
        // The step that sets the pig alight may already run its burn time down once, so one step
        // is allowed for: lava must leave at least 7.95 and fire 3.95.
        EXPECT_GE(m.entities()[0].burnTime, c.atLeast - kDt - 1e-4f);
        // The world is shared by both cases, so the cell is cleared again before the next pig is
        // placed.
        world.setBlock(3, 65, 0, BlockId::Air);
    }
}

TEST_F(UpdateTest, ThrownMobHitsTheFirstMobAndRebounds)
{
    EntityManager m(world, 1, DimId::Overworld);
    Entity& thrown = put(m, K::Pig, {2.5f, 65.0f, 0.5f});
    thrown.thrownTime = 1.0f;
    // At speed 10 the pig covers half a block in one step, which brings it into both the cow and
    // the sheep.
    thrown.vel = {10.0f, 0.0f, 0.0f};
    thrown.onGround = false;
    thrown.health = 7.0f;
    put(m, K::Cow, {3.2f, 65.0f, 0.5f}).health = 5.0f;
    put(m, K::Sheep, {3.3f, 65.0f, 0.5f}).health = 5.0f;
    const float volume = thrown.size.x * thrown.size.y * thrown.size.z;
    const float dmg = thrownMobDamage(volume, 10.0f);
    step(m);
    EXPECT_LT(m.entities()[1].health, 5.0f);
    EXPECT_FLOAT_EQ(m.entities()[2].health, 5.0f) << "only one record is hit";
    // The thrown mob pays for the hit itself, with the damage that its own volume and its speed of
    // 10 give.
    EXPECT_NEAR(m.entities()[0].health, 7.0f - dmg, 1e-3f);
    // Clearing the throw time ends the flight, so the same throw cannot hit again in later steps.
    EXPECT_FLOAT_EQ(m.entities()[0].thrownTime, 0.0f);
    EXPECT_LE(m.entities()[0].vel.x, 0.0f);
}

TEST_F(UpdateTest, ThrowDamageFollowsHeftAndSpeed)
{
    EXPECT_NEAR(thrownMobDamage(1.0f, 18.0f), 2.8f, 1e-5f);
    // The heft is limited at both ends: a volume of 100 counts as 12 and a volume of 0 as 0.05, so
    // even the smallest body does some damage.
    EXPECT_FLOAT_EQ(thrownMobDamage(100.0f, 18.0f), thrownMobDamage(12.0f, 18.0f));
    EXPECT_FLOAT_EQ(thrownMobDamage(0.0f, 18.0f), thrownMobDamage(0.05f, 18.0f));
    EXPECT_FLOAT_EQ(thrownBlockDamage(BlockId::Air, 18.0f), 0.0f);
    const float leaves = thrownBlockDamage(BlockId::LeavesOak, 18.0f);
    const float dirt = thrownBlockDamage(BlockId::Dirt, 18.0f);
    const float stone = thrownBlockDamage(BlockId::Stone, 18.0f);
    const float obsidian = thrownBlockDamage(BlockId::Obsidian, 18.0f);
    EXPECT_LT(leaves, dirt);
    EXPECT_LT(dirt, stone);
    EXPECT_LT(stone, obsidian);
    // Speed has limits as well. Going from 54 to 90 adds nothing, and 1.0 hurts as much as 3.6.
    // These limits are 3 times and a fifth of the 18 used above.
    EXPECT_FLOAT_EQ(thrownBlockDamage(BlockId::Stone, 54.0f), thrownBlockDamage(BlockId::Stone, 90.0f));
    EXPECT_FLOAT_EQ(thrownBlockDamage(BlockId::Stone, 3.6f), thrownBlockDamage(BlockId::Stone, 1.0f));
}

TEST_F(UpdateTest, DebrisHitsOnceThenWaits)
{
    EntityManager m(world, 1, DimId::Overworld);
    // At speed 12 the block travels 0.6 in one step, from x 2.0 to the player's 2.6.
    m.spawnDrop({2.0f, 66.0f, 0.5f}, static_cast<uint16_t>(BlockId::Stone), 1, glm::vec3(12.0f, 0.0f, 0.0f));
    m.flushPending();
    Entity& d = m.mutableEntities()[0];
    d.debris = true;
    d.debrisLife = 5.0f;
    d.size = glm::vec3(0.5f);
    player.pos = {2.6f, 65.0f, 0.5f};
    int hurts = 0;
    m.onPlayerHurt = [&](float, const glm::vec3&) { ++hurts; };
    step(m);
    ASSERT_EQ(hurts, 1);
    EXPECT_FLOAT_EQ(m.entities()[0].debrisHitCd, 0.65f);
    // The hit also holds back the pickup, or the player who was just struck would collect the
    // block at once.
    EXPECT_GE(m.entities()[0].pickupDelay, 0.55f);
    // The speed is restored because the first hit may have slowed the block. With 0.65 s on the
    // clock and one step gone, only the cooldown can now prevent a second hit.
    m.mutableEntities()[0].vel = {12.0f, 0.0f, 0.0f};
    step(m);
    EXPECT_EQ(hurts, 1) << "the cooldown holds";
}

TEST_F(UpdateTest, PickupsPreferTheLocalPlayer)
{
    const uint16_t stone = static_cast<uint16_t>(BlockId::Stone);
    {
        EntityManager m(world, 1, DimId::Overworld);
        m.spawnDrop({0.5f, 65.2f, 0.5f}, stone, 5);
        int pickups = 0;
        m.onPickupSound = [&] { ++pickups; };
        // Pending records count too, because a new drop sits there until the first update. With
        // the live count alone the loop would end before its first step.
        for (int i = 0; i < 40 && m.count() + m.pending().size() > 0; ++i) {
            step(m, {remote(2, {0.6f, 65.0f, 0.5f})});
        }
        EXPECT_EQ(m.count(), 0u);
        EXPECT_EQ(pickups, 1);
        EXPECT_TRUE(m.drainRemotePickups().empty());
    }
    {
        EntityManager m(world, 1, DimId::Overworld);
        player.pos = {20.5f, 65.0f, 0.5f};
        m.spawnDrop({0.5f, 65.2f, 0.5f}, stone, 5);
        // The dead player 2 is only 0.1 away from the drop and player 3 is 0.9 away, yet player 3
        // must get the whole stack of 5. The local player is 20 blocks off and out of the contest.
        for (int i = 0; i < 40 && m.count() + m.pending().size() > 0; ++i)
            step(m, {remote(2, {0.6f, 65.0f, 0.5f}, 0.0f), remote(3, {-0.4f, 65.0f, 0.5f})});
        // What remote players collect is queued in the manager and handed out here, instead of
        // going into the local inventory.
        const auto got = m.drainRemotePickups();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].player, 3u) << "a dead player collects nothing";
        EXPECT_EQ(got[0].stack.count, 5);
    }
}

TEST_F(UpdateTest, LeadsPullFromAfarAndTeleportBeyondReach)
{
    struct Case {
        float distance;
        bool pulled;
        bool teleported;
    };
    for (const Case c : {Case{2.0f, false, false}, Case{6.0f, true, false}, Case{22.0f, true, false}}) {
        SCOPED_TRACE(c.distance);
        EntityManager m(world, 1, DimId::Overworld);
        Entity& cow = put(m, K::Cow, {0.5f + c.distance, 65.0f, 0.5f});
        cow.leashed = true;
        step(m);
        const Entity& e = m.entities()[0];
        if (c.pulled) {
            // The cow stands on the +x side of the player, so being pulled means wanting to move
            // towards negative x.
            EXPECT_LT(e.wishDir.x, 0.0f);
        } else {
            EXPECT_GE(e.wishDir.x, -1.0f);
        }
    }
    EntityManager m(world, 1, DimId::Overworld);
    // The cow is 20 blocks away on both axes, about 28.3 in a straight line. To get below 24
    // within one step it would have to run at over 80 blocks per second, so only a teleport can
    // pass.
    Entity& cow = put(m, K::Cow, {20.5f, 65.0f, 20.5f});
    cow.leashed = true;
    player.pos = {0.5f, 65.0f, 0.5f};
    step(m);
    EXPECT_LT(glm::length(m.entities()[0].pos - player.pos), 24.0f);
}

TEST_F(UpdateTest, FarAndFallenEntitiesDisappearUnlessExempt)
{
    struct Case {
        K kind;
        glm::vec3 at;
        bool tamed;
        bool survives;
    };
    // An untamed cow survives at 100 blocks but not at 200, and being tamed lifts that limit.
    // Taming does not help against falling: at y -20 the tamed cow is removed, while Tevak8dos is
    // put back at y 106.
    const Case cases[] = {
        {K::Cow, {200.5f, 65.0f, 0.5f}, false, false},
        {K::Cow, {200.5f, 65.0f, 0.5f}, true, true},
        {K::PhysicsBall, {200.5f, 65.0f, 0.5f}, false, true},
        {K::Cow, {100.5f, 65.0f, 0.5f}, false, true},
        {K::Cow, {0.5f, -20.0f, 0.5f}, true, false},
        {K::Tevak8dos, {0.5f, -20.0f, 0.5f}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EntityManager m(world, 1, DimId::Overworld);
        put(m, c.kind, c.at).tamed = c.tamed;
        step(m);
        EXPECT_EQ(m.count(), c.survives ? 1u : 0u);
        if (c.kind == K::Tevak8dos && m.count() == 1) {
            EXPECT_FLOAT_EQ(m.entities()[0].pos.y, 106.0f);
        }
    }
}

TEST_F(UpdateTest, PassengersSitOnTheirCubeAndDeadRecordsLeaveInOrder)
{
    EntityManager m(world, 1, DimId::Overworld);
    Entity& cube = put(m, K::ToskoCube, {3.5f, 65.0f, 0.5f});
    // The id is kept rather than an index, since indices shift when dead records are removed: the
    // pig moves from place 2 to place 1 once the cow is gone.
    const uint32_t cubeId = cube.netId;
    put(m, K::Cow, {6.5f, 65.0f, 0.5f}).health = -1.0f;
    put(m, K::Pig, {8.5f, 65.0f, 0.5f}).vehicleNetId = cubeId;
    put(m, K::Sheep, {10.5f, 65.0f, 0.5f}).vehicleNetId = 9999;
    step(m);
    ASSERT_EQ(m.count(), 3u);
    EXPECT_EQ(m.entities()[0].type, K::ToskoCube);
    EXPECT_EQ(m.entities()[1].type, K::Pig);
    EXPECT_EQ(m.entities()[2].type, K::Sheep);
    EXPECT_NEAR(m.entities()[1].pos.y, m.entities()[0].pos.y + m.entities()[0].size.y + 0.02f, 1e-4f);
    // An id that matches no record is reset to 0, which stands for no vehicle, so the sheep goes
    // on as a free mob.
    EXPECT_EQ(m.entities()[2].vehicleNetId, 0u) << "no such vehicle";
}

TEST_F(UpdateTest, HostileMobsHuntTheNearestRemotePlayer)
{
    EntityManager m(world, 1, DimId::Overworld);
    int remoteHits = 0;
    m.onRemotePlayerHit = [&](uint8_t, float, const glm::vec3&, uint8_t) { ++remoteHits; };
    bool localHookKept = false;
    // The manager puts its own hooks in place while a mob deals with a remote player. This one is
    // called by hand after the step to show that the original has been put back.
    m.onPlayerHurt = [&](float, const glm::vec3&) { localHookKept = true; };
    put(m, K::Zombie, {0.5f, 65.0f, 0.5f});
    player.pos = {0.5f, 65.0f, 20.5f};
    const glm::vec3 near(6.5f, 65.0f, 0.5f);
    step(m, {remote(4, near)});
    const Entity& z = m.entities()[0];
    EXPECT_GE(z.alert, 4.9f);
    // The remote player is 6 blocks from the zombie and the local one 20, so the focus has to be
    // the remote position.
    EXPECT_EQ(z.focusPos, near) << "it saw the remote player through the proxy";
    ASSERT_TRUE(m.onPlayerHurt);
    m.onPlayerHurt(1.0f, glm::vec3(0.0f));
    EXPECT_TRUE(localHookKept) << "the forwarders are gone after the step";
}

// Every kind goes through a few updates without harm to the records around it.
TEST_F(UpdateTest, EveryKindSurvivesTheFrame)
{
    for (int n = 0; n < static_cast<int>(K::COUNT); ++n) {
        SCOPED_TRACE(n);
        EntityManager m(world, 7, DimId::Overworld);
        put(m, static_cast<K>(n), {4.5f, 65.0f, 4.5f});
        put(m, K::Cow, {-4.5f, 65.0f, -4.5f});
        // Day and night alternate from step to step, so both branches of each brain get a turn.
        // The number of records is not checked, because the update removes some kinds from the
        // Overworld, such as Villager.
        for (int i = 0; i < 20; ++i)
            step(m, {}, true, (i & 1) != 0);
        for (const Entity& e : m.entities()) {
            EXPECT_TRUE(std::isfinite(e.pos.x) && std::isfinite(e.pos.y) && std::isfinite(e.pos.z));
            EXPECT_TRUE(std::isfinite(e.wishDir.x) && std::isfinite(e.wishDir.z));
        }
    }
}

// The brain frame

TEST_F(UpdateTest, BrainRewritesTheRetiredKindAndBurnsUndeadByDay)
{
    EntityManager m(world, 1, DimId::Overworld);
    // The record is loose and passed to the brain directly, without the physics and clean-up of a
    // full update. The brain changes its type in place.
    Entity e = m.makeMob(K::LegacyOhioMob, {3.5f, 65.0f, 0.5f});
    m.stepAI(e, player, inventory, kDt, 0.0, true, true, 0.5f);
    EXPECT_EQ(e.type, K::ToskoCube);

    struct Case {
        DimId dim;
        bool night;
        K kind;
        bool burns;
    };
    const Case cases[] = {
        {DimId::Overworld, false, K::Zombie, true},   {DimId::Overworld, false, K::Skeleton, true},
        {DimId::Overworld, true, K::Zombie, false},   {DimId::Second, false, K::Zombie, false},
        {DimId::Overworld, false, K::IceZombie, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EntityManager dm(world, 1, c.dim);
        Entity z = dm.makeMob(c.kind, {3.5f, 65.0f, 0.5f});
        const float before = z.health;
        // With a step of a whole second the loss equals the rate, 3.5 health per second. It takes
        // daylight, the Overworld and a kind that burns; each of the last three rows lacks one of
        // these.
        dm.stepAI(z, player, inventory, 1.0f, 0.0, c.night, true, 0.5f);
        if (c.burns) {
            EXPECT_NEAR(z.health, before - 3.5f, 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(z.health, before);
        }
    }
}

TEST_F(UpdateTest, DuskCurseSlowsOnlyTheAttackClocks)
{
    EntityManager m(world, 1, DimId::Overworld);
    Entity e = m.makeMob(K::Cow, {3.5f, 65.0f, 0.5f});
    addEffect(e.effects, EffectType::DungeonDusk, 10.0f, 0);
    e.attackCooldown = e.shootCd = e.hurtTime = e.alert = 1.0f;
    m.stepAI(e, player, inventory, 0.2f, 0.0, true, true, 0.5f);
    // Under the curse the attack clocks run at half speed: a step of 0.2 takes 0.1 off them and
    // the full 0.2 off hurtTime and alert.
    EXPECT_NEAR(e.attackCooldown, 0.9f, 1e-5f);
    EXPECT_NEAR(e.shootCd, 0.9f, 1e-5f);
    EXPECT_NEAR(e.hurtTime, 0.8f, 1e-5f);
    EXPECT_NEAR(e.alert, 0.8f, 1e-5f);
}

TEST_F(UpdateTest, ScareModeSendsMobsAwayButNotBuffaloOrBots)
{
    player.mode = GameMode::Scare;
    struct Case {
        K kind;
        bool flees;
    };
    for (const Case c : {Case{K::Zombie, true}, Case{K::Cow, true}, Case{K::Buffalo, false}, Case{K::BoilerBot, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EntityManager m(world, 1, DimId::Overworld);
        // Mob and player share the same position, so there is no direction to flee in and
        // normalizing the zero offset would give NaN. The brain has to fall back to +x.
        Entity e = m.makeMob(c.kind, player.pos);
        e.onGround = true;
        e.alert = 5.0f;
        m.stepAI(e, player, inventory, kDt, 0.0, true, true, 0.5f);
        if (c.flees) {
            EXPECT_GT(e.wishDir.x, 0.0f) << "standing on the player it runs along +x";
            EXPECT_FLOAT_EQ(e.alert, 0.0f);
        }
    }
}

TEST_F(UpdateTest, SightAndAlarmFollowTheRules)
{
    // The wall is at x 2 and the player at 0.5, so mobs at x 8.5 are hidden behind it and those at
    // -6.5 have a clear view.
    fillCells(world, {2, 65, -3}, {2, 70, 3}, BlockId::Stone); // a wall between mob and player
    struct Case {
        const char* what;
        K kind;
        Difficulty difficulty;
        glm::vec3 at;
        bool night, angry, targetable, helmet;
        DimId dim;
        float alertAtLeast; // < 0: alert stays 0
    };
    const Case cases[] = {
        {"nightmare sees through walls", K::Zombie, Difficulty::Nightmare, {8.5f, 65.0f, 0.5f}, true, false, true,
         false, DimId::Overworld, 30.0f},
        {"nightmare needs a target", K::Zombie, Difficulty::Nightmare, {8.5f, 65.0f, 0.5f}, true, false, false,
         false, DimId::Overworld, -1.0f},
        {"walls block sight", K::Zombie, Difficulty::Normal, {8.5f, 65.0f, 0.5f}, true, false, true, false,
         DimId::Overworld, -1.0f},
        {"in the open", K::Zombie, Difficulty::Normal, {-6.5f, 65.0f, 0.5f}, true, false, true, false,
         DimId::Overworld, 5.0f},
        {"spider by day", K::Spider, Difficulty::Normal, {-6.5f, 65.0f, 0.5f}, false, false, true, false,
         DimId::Overworld, -1.0f},
        {"angry spider by day", K::Spider, Difficulty::Normal, {-6.5f, 65.0f, 0.5f}, false, true, true, false,
         DimId::Overworld, 5.0f},
        // No alarm for a blastling: only its own chase keeps it alert, for 2 s.
        {"blastling", K::Blastling, Difficulty::Normal, {-6.5f, 65.0f, 0.5f}, true, false, true, false,
         DimId::Overworld, 2.0f},
        {"helmet calms secondmen", K::Secondman, Difficulty::Nightmare, {-6.5f, 65.0f, 0.5f}, true, false, true,
         true, DimId::Second, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntityManager m(world, 1, c.dim);
        // Player and inventory are made fresh for each row, so neither the difficulty nor the
        // helmet reaches the next one.
        Player p = player;
        p.difficulty = c.difficulty;
        Inventory inv;
        if (c.helmet)
            inv.slot(36) = ItemStack(676, 1);
        Entity e = m.makeMob(c.kind, c.at);
        e.angry = c.angry;
        // The brain is called without an update here, so the manager's own difficulty is set by
        // hand to match the player's.
        m.difficulty = static_cast<uint8_t>(c.difficulty);
        m.stepAI(e, p, inv, kDt, 0.0, c.night, c.targetable, 0.5f);
        if (c.alertAtLeast < 0.0f) {
            EXPECT_FLOAT_EQ(e.alert, 0.0f);
        } else {
            EXPECT_GE(e.alert, c.alertAtLeast);
            EXPECT_EQ(e.focusPos, p.pos);
            // The upper bound tells the two sources of alertness apart: the general alarm would
            // give 5 s, the blastling's own chase gives 2.
            if (c.kind == K::Blastling) {
                EXPECT_LT(e.alert, 5.0f);
            }
        }
    }
}

TEST_F(UpdateTest, AmbientCallsOnlyNearThePlayer)
{
    for (const float distance : {10.0f, 26.0f}) {
        EntityManager m(world, 1, DimId::Overworld);
        int calls = 0;
        m.onMobSound = [&](MobSound s, EntityType, const glm::vec3&) { calls += s == MobSound::Ambient; };
        Entity e = m.makeMob(K::Cow, player.pos + glm::vec3(distance, 0.0f, 0.0f));
        // The timer is shorter than one step, so it runs out during this call. It is drawn anew
        // between 6 and 15 s even when the player is too far away to hear the call.
        e.ambientTimer = 0.01f;
        m.stepAI(e, player, inventory, kDt, 0.0, true, true, 0.5f);
        EXPECT_EQ(calls, distance < 26.0f ? 1 : 0);
        EXPECT_GE(e.ambientTimer, 6.0f);
        EXPECT_LE(e.ambientTimer, 15.0f);
    }
}

TEST_F(UpdateTest, UntargetablePlayersCalmHostilesButNotBlastlings)
{
    EntityManager m(world, 1, DimId::Overworld);
    Entity z = m.makeMob(K::Zombie, {-6.5f, 65.0f, 0.5f});
    Entity b = m.makeMob(K::Blastling, {-6.5f, 65.0f, 0.5f});
    // Both start at 10 with a player who cannot be targeted. The zombie forgets at once, while the
    // blastling merely loses the one step of 0.05 from its clock.
    z.alert = b.alert = 10.0f;
    m.stepAI(z, player, inventory, kDt, 0.0, true, false, 0.5f);
    m.stepAI(b, player, inventory, kDt, 0.0, true, false, 0.5f);
    EXPECT_FLOAT_EQ(z.alert, 0.0f);
    EXPECT_NEAR(b.alert, 10.0f - kDt, 1e-5f);
}

} // namespace
} // namespace tevak2
