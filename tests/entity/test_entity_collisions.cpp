// Bodies pushing bodies: standing on mobs and platforms, shoving mobs free or
// pinned, a joined game's player against its copy, and balls meeting balls
// and mobs.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "dimension/Dimension.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>

namespace tevak2 {
namespace {

using testsupport::fillCells;
using K = EntityType;

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        fillCells(world, {-20, 64, -20}, {20, 64, 20}, BlockId::Stone);
        player.size = {0.6f, 1.8f, 0.6f};
    }

    Entity& body(K type, glm::vec3 at, glm::vec3 size)
    {
        Entity& e = m.spawn(type, at);
        e.size = size;
        e.onGround = true;
        return e;
    }

    World world;
    Player player;
    EntityManager m{world, 5, DimId::Overworld};
};

TEST_F(CollisionTest, PlayerStandsOnAMobAndIsCarried)
{
    Entity& cow = body(K::Cow, {0.5f, 65.0f, 0.5f}, {0.9f, 1.3f, 0.9f});
    cow.vel = {2.0f, 0.0f, 0.0f};
    player.pos = {0.6f, 66.2f, 0.5f};
    player.vel = {1.0f, -3.0f, 0.0f};
    m.resolvePlayerMobCollisions(player, 0.05f);
    EXPECT_NEAR(player.pos.y, 66.303f, 1e-4f);
    EXPECT_NEAR(player.pos.x, 0.7f, 1e-4f);
    EXPECT_TRUE(player.onGround);
    EXPECT_FLOAT_EQ(player.vel.y, 0.0f);
    EXPECT_NEAR(cow.vel.x, 2.05f, 1e-5f);
    EXPECT_EQ(player.camera.pos, player.eyePos());

    // A spectator passes through everything.
    Player ghost = player;
    ghost.mode = GameMode::Spectator;
    ghost.pos = {0.5f, 65.0f, 0.5f};
    m.resolvePlayerMobCollisions(ghost, 0.05f);
    EXPECT_EQ(ghost.pos, glm::vec3(0.5f, 65.0f, 0.5f));
}

TEST_F(CollisionTest, WalkingIntoAMobShovesItOrThePlayer)
{
    struct Case {
        bool pinned;
        float playerShare;
    };
    for (const Case c : {Case{false, 0.12f}, {true, 0.45f}}) {
        World w;
        fillCells(w, {-20, 64, -20}, {20, 64, 20}, BlockId::Stone);
        if (c.pinned)
            fillCells(w, {2, 65, -3}, {2, 67, 3}, BlockId::Stone);
        EntityManager em(w, 5, DimId::Overworld);
        Entity& zombie = em.spawn(K::Zombie, {1.7f, 65.0f, 0.5f});
        zombie.size = {0.6f, 1.9f, 0.6f};
        Player p;
        p.size = {0.6f, 1.8f, 0.6f};
        p.pos = {1.3f, 65.0f, 0.5f}; // 0.2 into the zombie along x
        em.resolvePlayerMobCollisions(p, 0.05f);
        SCOPED_TRACE(c.pinned);
        EXPECT_NEAR(p.pos.x, 1.3f - 0.2f * c.playerShare, 1e-4f);
        if (!c.pinned) {
            EXPECT_NEAR(zombie.pos.x, 1.7f + 0.15f, 1e-4f);
            EXPECT_NEAR(zombie.vel.x, 2.4f, 1e-4f);
        }
    }
}

TEST_F(CollisionTest, PlatformsCatchFallsAndStopJumpsFromBelow)
{
    Entity& platform = body(K::ChamberPlatform, {0.5f, 70.0f, 0.5f}, {1.0f, 1.0f, 1.0f});
    platform.variant = 1 | (0 << 2) | (1 << 4); // 2 wide, 1 high, 2 deep
    // Feet 0.8 under the top this frame, falling at 20: still lands.
    player.pos = {0.5f, 70.2f, 0.5f};
    player.vel = {0.0f, -20.0f, 0.0f};
    m.resolvePlayerMobCollisions(player, 0.05f);
    EXPECT_NEAR(player.pos.y, 71.003f, 1e-4f);

    // Jumping into its underside pushes the player down and ends the rise.
    Player jumper;
    jumper.size = {0.6f, 1.8f, 0.6f};
    jumper.pos = {0.5f, 68.3f, 0.5f}; // head 0.1 into the platform
    jumper.vel = {0.0f, 6.0f, 0.0f};
    m.resolvePlayerMobCollisions(jumper, 0.05f);
    EXPECT_NEAR(jumper.pos.y, 68.197f, 1e-4f);
    EXPECT_FLOAT_EQ(jumper.vel.y, 0.0f);

    // A joined game's copy moves only its own player.
    std::vector<Entity> snapshot{m.entities()[0]};
    Player client;
    client.size = {0.6f, 1.8f, 0.6f};
    client.pos = {0.5f, 70.9f, 0.5f};
    m.resolvePlayerSnapshotCollisions(client, snapshot, 0.05f);
    EXPECT_NEAR(client.pos.y, 71.003f, 1e-4f);
}

// The collision box and the chamber layouts read the same size code; a
// platform's own size field does not count, anyone else's does.
TEST(EntityBodySize, APlatformsBoxIsItsSizeCodeEveryOtherBodysItsSize)
{
    Entity e;
    e.type = K::ChamberPlatform;
    e.size = {9.0f, 9.0f, 9.0f};
    for (int v = 0; v < 256; ++v) {
        e.variant = static_cast<uint8_t>(v);
        EXPECT_EQ(entityBodySize(e), glm::vec3(crucible::platformSize(e.variant))) << v;
    }
    e.type = K::ChamberCube;
    e.variant = 66;
    EXPECT_EQ(entityBodySize(e), glm::vec3(9.0f));
}

// A fast ball turns as it rolls, so its trailing edge grazes the floor block it
// leaves: that keeps it rolling on; a wall ahead bounces it back.
TEST_F(CollisionTest, ARollingBallBouncesOffWallsButNotOffTheFloorBehindIt)
{
    Entity& rolling = body(K::PhysicsBall, {3.0f, 65.0f, 0.5f}, glm::vec3(0.9f));
    rolling.vel = {16.0f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        m.stepPhysics(m.mutableEntities()[0], player, 0.05f);
        EXPECT_GT(m.entities()[0].vel.x, 0.0f) << "step " << i;
    }

    EntityManager walled(world, 6, DimId::Overworld);
    fillCells(world, {8, 65, -2}, {8, 67, 3}, BlockId::Stone);
    Entity& ball = walled.spawn(K::PhysicsBall, {6.5f, 65.0f, 0.5f});
    ball.size = glm::vec3(0.9f);
    ball.vel = {16.0f, 0.0f, 0.0f};
    bool bounced = false;
    for (int i = 0; i < 10 && !bounced; ++i) {
        walled.stepPhysics(walled.mutableEntities()[0], player, 0.05f);
        bounced = walled.entities()[0].vel.x < 0.0f;
    }
    EXPECT_TRUE(bounced) << "the wall sends the ball back";
    EXPECT_LT(walled.entities()[0].pos.x + 0.45f, 8.0f) << "and it stays out of the wall";
}

TEST_F(CollisionTest, BallsBounceOffBallsAndHurtMobsOnce)
{
    body(K::PhysicsBall, {0.0f, 66.0f, 0.5f}, glm::vec3(0.8f));
    body(K::PhysicsBall, {0.7f, 66.0f, 0.5f}, glm::vec3(0.8f));
    m.mutableEntities()[0].vel = {5.0f, 0.0f, 0.0f};
    m.mutableEntities()[1].vel = {-5.0f, 0.0f, 0.0f};
    m.resolveBallCollisions(0.05f);
    EXPECT_NEAR(m.entities()[0].vel.x, -2.75f, 1e-3f);
    EXPECT_NEAR(m.entities()[1].vel.x, 2.75f, 1e-3f);
    EXPECT_GT(m.entities()[1].pos.x - m.entities()[0].pos.x, 0.7f) << "pushed apart";

    // A ball rolling at 10 into a zombie deals 4.4 once in 0.35 seconds.
    EntityManager em(world, 5, DimId::Overworld);
    em.spawn(K::PhysicsBall, {0.0f, 65.0f, 0.5f});
    em.mutableEntities()[0].size = glm::vec3(0.8f);
    em.mutableEntities()[0].vel = {10.0f, 0.0f, 0.0f};
    Entity& zombie = em.spawn(K::Zombie, {0.6f, 65.0f, 0.5f});
    zombie.size = {0.6f, 1.9f, 0.6f};
    zombie.health = 20.0f;
    const float armour = 1.0f - armorReduction(em.mobArmorPoints(zombie));
    em.resolveBallCollisions(0.05f);
    EXPECT_NEAR(20.0f - em.entities()[1].health, 4.4f * armour, 1e-3f);
    EXPECT_FLOAT_EQ(em.entities()[0].attackCooldown, 0.35f);
    em.mutableEntities()[0].vel = {10.0f, 0.0f, 0.0f};
    em.mutableEntities()[1].vel = glm::vec3(0.0f);
    em.resolveBallCollisions(0.05f);
    EXPECT_NEAR(20.0f - em.entities()[1].health, 4.4f * armour, 1e-3f) << "no second hit while cooling";
}

// A soft ball knocked by a hard one gains wobble by the closing speed, at
// most 2.4 a knock; the hard ball gains none, and balls moving apart none.
TEST_F(CollisionTest, AKnockFromAHardBallWobblesASoftOne)
{
    struct Case {
        const char* what;
        float closing; // speed of the two towards each other along x
        float wobble;
    };
    const Case cases[] = {
        {"a closing speed of 10", 10.0f, 1.2f},
        {"one of 20, exactly at the most", 20.0f, 2.4f},
        {"one of 40, held to the most", 40.0f, 2.4f},
        {"moving apart", -4.0f, 0.0f},
    };
    for (const Case& c : cases)
        for (const bool softFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (softFirst ? ", the soft ball first" : ", the hard ball first"));
            EntityManager em(world, 5, DimId::Overworld);
            em.spawn(softFirst ? K::SoftbodyBall : K::PhysicsBall, {0.0f, 66.0f, 0.5f}).size = glm::vec3(0.8f);
            em.spawn(softFirst ? K::PhysicsBall : K::SoftbodyBall, {0.7f, 66.0f, 0.5f}).size = glm::vec3(0.8f);
            em.mutableEntities()[0].vel = {0.5f * c.closing, 0.0f, 0.0f};
            em.mutableEntities()[1].vel = {-0.5f * c.closing, 0.0f, 0.0f};
            em.resolveBallCollisions(0.05f);
            const Entity& soft = em.entities()[softFirst ? 0 : 1];
            const Entity& hard = em.entities()[softFirst ? 1 : 0];
            EXPECT_NEAR(soft.wobble, c.wobble, 1e-4f);
            EXPECT_EQ(hard.wobble, 0.0f) << "a hard ball does not wobble";
            // A soft ball in the pair bounces them apart harder than two hard ones.
            const float bounce = c.closing > 0.0f ? 0.5f * c.closing * 1.78f : 0.0f;
            EXPECT_NEAR(em.entities()[0].vel.x, 0.5f * c.closing - bounce, 1e-3f);
        }
}

} // namespace
} // namespace tevak2
