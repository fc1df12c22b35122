// The per-kind brains at their edges: the skeleton's range, the blastling's
// fuse, hopping, the fish's surface, the secondman's calm, the fliers' bands,
// the walrus under the player's gaze, bookcase fear and the machine's ram.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/FighterState.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tevak2 {
namespace {

using K = EntityType;
using testsupport::fillCells;

// Puts single creatures on a stone strip near a survival player and runs their brain a step at a
// time, reading the wish, velocity, fuse or anger it leaves behind. The fixture's world, player
// and inventory are shared by the managers a test creates, so a wall or pool added halfway stays
// for the rest of that test. Distances are set by writing positions between steps, and most tests
// call the brain directly; the coffin rabbit goes through the full update because its panic has to
// run out over time.
class KindBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        fillCells(world, {-40, 64, -8}, {40, 64, 8}, BlockId::Stone);
        testsupport::markGenerated(world);
        player.pos = {0.5f, 65.0f, 0.5f};
        player.mode = GameMode::Survival;
        player.syncCamera();
    }

    // Marks the body as grounded by hand, since no physics step has run to find the floor; the
    // hopping test depends on that flag.
    Entity& put(EntityManager& m, K type, glm::vec3 at)
    {
        Entity& e = m.spawn(type, at);
        e.onGround = true;
        return e;
    }

    void think(EntityManager& m, Entity& e, bool night = true, bool targetable = true, float dt = 0.05f)
    {
        m.stepAI(e, player, inventory, dt, 10.0, night, targetable, 0.5f);
    }

    // Counts in the pending list, because what a brain spawns during its step waits there until it
    // is flushed into the main list.
    static int arrowsIn(const EntityManager& m)
    {
        int n = 0;
        for (const Entity& e : m.pending())
            n += e.type == K::Arrow ? 1 : 0;
        return n;
    }

    World world;
    Player player;
    Inventory inventory;
};

TEST_F(KindBehaviourTest, SkeletonShootsOnlyWithinTwentyTwoBlocks)
{
    for (const float d : {27.0f, 21.0f}) {
        EntityManager m(world, 7, DimId::Overworld);
        Entity& s = put(m, K::Skeleton, {0.5f + d, 65.0f, 0.5f});
        // With the cooldown already at zero, range alone decides whether the single step looses an
        // arrow.
        s.shootCd = 0.0f;
        think(m, s);
        EXPECT_EQ(arrowsIn(m), d < 22.0f ? 1 : 0) << d;
        EXPECT_LT(s.wishDir.x, 0.0f) << "beyond the bands it approaches, at " << d;
    }
}

TEST_F(KindBehaviourTest, BlastlingFuseBurnsOnBetweenTheBandsAndHissesOnce)
{
    EntityManager m(world, 8, DimId::Overworld);
    int hisses = 0;
    m.onMobSound = [&hisses](MobSound s, EntityType, const glm::vec3&) { hisses += s == MobSound::FuseHiss ? 1 : 0; };
    Entity& b = put(m, K::Blastling, {3.0f, 65.0f, 0.5f});
    think(m, b, true, true, 0.1f);
    ASSERT_GT(b.fuse, 0.0f) << "lit at 2.5 blocks";
    b.pos.x = 4.5f; // 4 blocks: keeps burning
    think(m, b, true, true, 0.1f);
    EXPECT_GT(b.fuse, 0.0f);
    // Two steps of 0.1 s have passed, the second of them at 4 blocks. A fuse relit at that point
    // would not stand at 1.2, and a second hiss would be counted.
    EXPECT_NEAR(b.fuse, 1.2f, 1e-4f);
    EXPECT_EQ(hisses, 1);
    b.pos.x = 5.8f; // 5.3 blocks: out
    think(m, b, true, true, 0.1f);
    // A fuse below zero means unlit, which is why a burning one is checked as greater than zero.
    EXPECT_LT(b.fuse, 0.0f);
}

TEST_F(KindBehaviourTest, HoppersHopOnlyFromTheGround)
{
    EntityManager m(world, 9, DimId::Overworld);
    Entity& slime = put(m, K::Slime, {5.5f, 65.0f, 0.5f});
    slime.onGround = false;
    slime.wishDir = {0.3f, 0.0f, 0.0f};
    think(m, slime);
    EXPECT_FLOAT_EQ(slime.wishDir.x, 0.3f) << "in the air the wish stays";
    slime.onGround = true;
    slime.jumpTimer = 0.0f;
    think(m, slime);
    EXPECT_FLOAT_EQ(slime.vel.y, 7.0f);

    Entity& cube = put(m, K::ToskoCube, {3.4f, 65.0f, 0.5f});
    cube.tamed = true;
    think(m, cube, false);
    EXPECT_EQ(cube.vel.y, 0.0f) << "2.9 blocks from its player it sits";
    cube.pos.x = 8.5f;
    // Now 8 blocks from the player, the tame cube hops after it; the boost shows up in the wish,
    // which is 2.25 times the kind's own speed.
    cube.springBoost = 1.0f;
    think(m, cube, false);
    EXPECT_FLOAT_EQ(cube.vel.y, 6.2f);
    EXPECT_NEAR(glm::length(cube.wishDir), mobDef(K::ToskoCube).moveSpeed * 2.25f, 1e-3f);
}

TEST_F(KindBehaviourTest, FishKeepsUnderTheSurfaceAndLiesStillOnLand)
{
    // The pool replaces the floor's single layer, so the water is one block deep with air above
    // it. A fish at its bottom is therefore already close under the surface and is sent down.
    fillCells(world, {20, 64, 5}, {22, 64, 7}, BlockId::Water);
    EntityManager m(world, 10, DimId::Overworld);
    Entity& wet = put(m, K::Fish, {21.5f, 64.0f, 6.5f});
    wet.size = {0.4f, 0.4f, 0.4f};
    think(m, wet, false);
    EXPECT_NEAR(wet.wishDir.y, -0.6f * mobDef(K::Fish).moveSpeed, 1e-4f);
    Entity& dry = put(m, K::Fish, {10.5f, 65.0f, 0.5f});
    think(m, dry, false);
    EXPECT_EQ(glm::length(dry.wishDir), 0.0f);
}

TEST_F(KindBehaviourTest, SecondmanStaysCalmBeyondFortyBlocks)
{
    EntityManager m(world, 11, DimId::Overworld);
    Entity& far = put(m, K::Secondman, {0.5f, 65.0f, 0.5f});
    far.pos.x = 38.5f;
    player.pos.x = -2.5f; // 41 blocks
    player.syncCamera();
    think(m, far);
    EXPECT_FALSE(far.angry);
    // Nothing but the distance changes, from 41 blocks to 13, so the anger comes from range and
    // not from the hour or the player.
    far.pos.x = 10.5f;
    think(m, far);
    EXPECT_TRUE(far.angry);
}

// Closing in beyond 24 blocks, holding from 12 to 24, backing off nearer; braking behind a wall.
TEST_F(KindBehaviourTest, WailerHoversBacksOffAndBrakes)
{
    struct Case {
        float dist;
        float alert;
        float expectX; // the radial wish along x in speeds: -1 closing in, 0 holding, 1 backing off
    };
    for (const Case c : {Case{30.0f, 5.0f, -1.0f}, Case{20.0f, 5.0f, 0.0f}, Case{10.0f, 5.0f, 1.0f}}) {
        EntityManager m(world, 12, DimId::Overworld);
        Entity& w = put(m, K::Wailer, {0.5f + c.dist, 72.0f, 0.5f});
        // The alert time and the focus on the player put it in the engaged state without its
        // having to notice the player first.
        w.alert = c.alert;
        w.focusPos = player.pos;
        think(m, w);
        EXPECT_NEAR(w.wishDir.x, c.expectX * mobDef(K::Wailer).moveSpeed, 1e-3f) << c.dist;
    }
    fillCells(world, {5, 65, -8}, {5, 80, 8}, BlockId::Stone);
    EntityManager m(world, 13, DimId::Overworld);
    Entity& unseen = put(m, K::Wailer, {10.5f, 66.0f, 0.5f});
    unseen.wishDir = {1.0f, 0.0f, 0.0f};
    think(m, unseen);
    // The wall at x 5 stands between the two, and the alert is left as spawned. One step takes the
    // old wish from 1 to 0.92 instead of steering anew.
    EXPECT_NEAR(unseen.wishDir.x, 0.92f, 1e-5f) << "not engaged: it only brakes";
}

TEST_F(KindBehaviourTest, WalrusCreepsOnlyWhileWatched)
{
    EntityManager m(world, 14, DimId::Overworld);
    Entity& w = put(m, K::Walrus, {10.5f, 65.0f, 0.5f});
    w.tacticTimer = 100.0f;
    player.camera.yaw = 0.0f; // looking along +x, at the walrus
    player.camera.pitch = 0.0f;
    think(m, w, false);
    EXPECT_LT(w.wishDir.x, 0.0f);
    player.camera.yaw = 180.0f;
    think(m, w, false);
    EXPECT_EQ(glm::length(w.wishDir), 0.0f);
}

TEST_F(KindBehaviourTest, BookcaseScaresTwoCreaturesOnly)
{
    inventory.slot(inventory.selectedHotbar()) = ItemStack{188, 1};
    for (const K type : {K::Kith44, K::Kith47, K::Kith40}) {
        EntityManager m(world, 15, DimId::Overworld);
        Entity& e = put(m, type, {4.5f, 65.0f, 0.5f});
        e.angry = true;
        think(m, e, false);
        // The wish must point away from the player at 90 percent or more of the fleeing pace, 1.9
        // times the kind's speed, so ordinary walking does not count as flight.
        const bool fled = e.wishDir.x > 0.9f * mobDef(type).moveSpeed * 1.9f;
        EXPECT_EQ(fled, type != K::Kith40) << static_cast<int>(type);
    }
}

// A hurt coffin rabbit fights for its panic time and then calms down.
TEST_F(KindBehaviourTest, AHurtCoffinRabbitCalmsAfterItsPanic)
{
    EntityManager m(world, 8642u, DimId::Overworld);
    Entity& rabbit = m.spawn(K::CoffinRabbit, {0.5f, 65.0f, 0.5f});
    rabbit.angry = true;
    rabbit.panicTime = 1.0f;
    player.pos = {4.5f, 65.0f, 0.5f};
    player.syncCamera();
    static const std::vector<EntityManager::ActivityAnchor> kNoAnchors;
    m.update(player, inventory, 0.2f, 1.0, false, true, false, kNoAnchors, 0.3f);
    EXPECT_TRUE(m.entities()[0].angry) << "calm before its panic ran out";
    // The first update leaves 0.8 s of panic; six more bring the total to 1.4 s, past the 1.0 s it
    // was given.
    for (int i = 1; i <= 6; ++i)
        m.update(player, inventory, 0.2f, 1.0 + 0.2 * i, false, true, false, kNoAnchors, 0.3f);
    EXPECT_FALSE(m.entities()[0].angry);
}

TEST_F(KindBehaviourTest, WornOutBoilerBotRamsItsBuffalo)
{
    EntityManager m(world, 16, DimId::Overworld);
    Entity& bot = put(m, K::BoilerBot, {0.5f, 65.0f, 4.5f});
    bot.health = 80.0f;
    const uint32_t buffaloId = put(m, K::Buffalo, {5.5f, 65.0f, 4.5f}).netId;
    // Both bodies are looked up again by index, since the second spawn may move the list and leave
    // the first reference dangling.
    Entity& botAgain = m.mutableEntities()[0];
    const Entity& buffalo = m.mutableEntities()[1];
    const glm::vec3 eye = botAgain.pos + glm::vec3(0.0f, 0.62f * botAgain.size.y, 0.0f);
    const float d = glm::length(buffalo.pos + glm::vec3(0.0f, 0.56f * buffalo.size.y, 0.0f) - eye);
    const float before = buffalo.health;
    think(m, botAgain);
    EXPECT_FALSE(botAgain.alive);
    ASSERT_NE(m.entityByNetId(buffaloId), nullptr);
    // The loss falls off in a straight line and reaches zero at 9 blocks: at 5 blocks it would be
    // 1600 * 4 / 9, about 711. The distance runs between points partway up both bodies, so it is
    // slightly different from the 5 blocks along x.
    EXPECT_NEAR(before - m.entityByNetId(buffaloId)->health, 1600.0f * (1.0f - d / 9.0f), 0.5f);
}

} // namespace
} // namespace tevak2
