// Missiles, balls, chamber props and primed charges in flight: walls stop
// every missile at any frame length, and each kind keeps its own rules.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "dimension/Dimension.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tevak2 {
namespace {

using testsupport::fillCells;
using K = EntityType;

// The floor fills cells at y 60, so its top face is at y 61. That is why bodies in these tests
// stand at 61, and why open flights start well above it.
class MissileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        fillCells(world, {-30, 60, -30}, {40, 60, 30}, BlockId::Stone);
    }

    // Builds a missile the short way: spawn it, then overwrite variant, velocity and size, so a
    // test does not depend on the values spawn gives those three. The reference points at the
    // manager's own entity. Tests that run for many steps keep the netId and look the entity up
    // again instead.
    Entity& shot(EntityManager& m, K type, uint8_t variant, glm::vec3 at, glm::vec3 vel)
    {
        Entity& e = m.spawn(type, at);
        e.variant = variant;
        e.vel = vel;
        e.size = glm::vec3(0.25f);
        return e;
    }

    World world;
    Player player;
};

// Runs every kind against every frame length and speed. The hardest case is 119 blocks a second
// with a 0.1 s frame: one step is 11.9 blocks, from x 0.5 to about 12.4, clean over a wall that
// fills only x 5 to 6. Checking just the end point of the step would miss it.
TEST_F(MissileTest, NoMissileTunnelsThroughAOneBlockWall)
{
    fillCells(world, {5, 61, -30}, {5, 70, 30}, BlockId::Stone);
    struct Kind {
        K type;
        uint8_t variant;
    };
    const Kind kinds[] = {{K::Arrow, 0}, {K::Arrow, 4}, {K::Projectile, 0}, {K::Projectile, 39},
                          {K::Projectile, 35}, {K::Fireball, 0}, {K::Fireball, 12}};
    for (const Kind k : kinds) {
        for (const float dt : {1.0f / 144.0f, 1.0f / 60.0f, 0.05f, 1.0f / 15.0f, 0.1f}) {
            for (const float speed : {20.0f, 60.0f, 119.0f}) {
                // World and manager are new for each combination, so no case sees a missile or a
                // changed block left by the one before.
                World w;
                fillCells(w, {-30, 60, -30}, {40, 60, 30}, BlockId::Stone);
                fillCells(w, {5, 61, -30}, {5, 70, 30}, BlockId::Stone);
                EntityManager m(w, 9, DimId::Overworld);
                const uint32_t id = shot(m, k.type, k.variant, {0.5f, 65.5f, 0.5f}, {speed, 0.0f, 0.1f}).netId;
                // The slowest case needs 4.5 blocks at 20 a second, about 33 frames of 1/144 s at
                // full speed, so 200 steps leave ample room.
                for (int i = 0; i < 200; ++i) {
                    Entity* e = m.entityByNetId(id);
                    // stepPhysics clears alive but the entity can still be found by its id. The
                    // check after the loop relies on that too.
                    if (!e->alive)
                        break;
                    m.stepPhysics(*e, player, dt);
                    // Also checked on the step in which the missile dies, so its last position
                    // must lie on the near side of the wall as well.
                    ASSERT_LT(e->pos.x, 5.0f) << int(k.type) << "/" << int(k.variant) << " dt " << dt << " v " << speed;
                }
                // Staying in front of the wall is not enough. The missile must have ended there,
                // so one that hangs against the wall fails here.
                EXPECT_FALSE(m.entityByNetId(id)->alive) << int(k.type) << "/" << int(k.variant);
            }
        }
    }
}

TEST_F(MissileTest, FlightRulesPerKind)
{
    EntityManager m(world, 3, DimId::Overworld);
    // A mint-volley arrow flies level and is retired after six seconds.
    Entity& level = shot(m, K::Arrow, 4, {0.5f, 70.5f, 0.5f}, {0.0f, 0.0f, 0.5f});
    const uint32_t levelId = level.netId;
    int frames = 0;
    // The frame cap makes an arrow that never retires fail the count below instead of hanging the
    // test.
    while (m.entityByNetId(levelId)->alive && frames < 1000) {
        m.stepPhysics(*m.entityByNetId(levelId), player, 0.05f);
        ++frames;
    }
    EXPECT_FLOAT_EQ(m.entityByNetId(levelId)->pos.y, 70.5f);
    // 120 frames of 0.05 s make 6 s. One frame of slack allows for rounding when the frame lengths
    // are added up.
    EXPECT_NEAR(frames, 120, 1) << "six seconds of 50 ms frames";

    // A sawblade with three bounces ricochets twice and ends on its third wall.
    fillCells(world, {4, 61, -3}, {4, 64, 3}, BlockId::Stone);
    // Cell -4 spans x -4 to -3, so the blade flies between faces at x 4 and x -3. It starts at 0.5
    // and has about 3.5 blocks to the first wall, then 7 for each crossing.
    fillCells(world, {-4, 61, -3}, {-4, 64, 3}, BlockId::Stone);
    Entity& saw = shot(m, K::Projectile, 36, {0.5f, 62.5f, 0.5f}, {20.0f, 0.0f, 0.0f});
    // For this missile health is the count of wall contacts it has left, not hit points: 3 gives
    // two ricochets and an end on the third wall.
    saw.health = 3.0f;
    const uint32_t sawId = saw.netId;
    int turns = 0;
    float lastVx = 20.0f;
    for (int i = 0; i < 200 && m.entityByNetId(sawId)->alive; ++i) {
        Entity* e = m.entityByNetId(sawId);
        m.stepPhysics(*e, player, 0.02f);
        // A turn is a change of sign in vel.x. The alive test leaves out the last contact, which
        // ends the blade and must not count as a third turn.
        if (e->alive && (e->vel.x > 0.0f) != (lastVx > 0.0f))
            ++turns;
        lastVx = e->vel.x;
        ASSERT_GT(e->pos.x, -4.0f);
        ASSERT_LT(e->pos.x, 4.0f);
    }
    EXPECT_EQ(turns, 2);
    EXPECT_FALSE(m.entityByNetId(sawId)->alive);

    // A blood glob that slows down splats in mid-air onto the floor below; far up it leaves nothing.
    Entity& glob = shot(m, K::Projectile, 9, {2.5f, 64.5f, 8.5f}, {0.1f, 0.0f, 0.0f});
    // At 0.1 blocks a second the glob is already slow enough, so a single short step ends it.
    m.stepPhysics(glob, player, 0.01f);
    ASSERT_EQ(m.bloodPools().pools().size(), 1u);
    // The floor's top is at 61 and the stain lies 0.02 above it. The glob itself was 3.5 blocks
    // higher, so the height comes from the ground below and not from where the glob ended.
    EXPECT_NEAR(m.bloodPools().pools()[0].pos.y, 61.02f, 1e-4f);
    EXPECT_FLOAT_EQ(m.bloodPools().pools()[0].radius, 0.42f);
    // The same glob 14.5 blocks above the floor. It still ends, but the ground is out of reach, so
    // the pool count stays at one.
    Entity& high = shot(m, K::Projectile, 9, {2.5f, 75.5f, 8.5f}, {0.1f, 0.0f, 0.0f});
    m.stepPhysics(high, player, 0.01f);
    EXPECT_FALSE(m.entities().back().alive);
    EXPECT_EQ(m.bloodPools().pools().size(), 1u);

    // The stain ages with the frame updates and is gone once it is 75 s old.
    Inventory inventory;
    // Each update passes a frame of one second. After 74 of them the stain is 74 s old and still
    // there; the update after the loop brings it to 75 and removes it.
    for (int i = 0; i < 74; ++i)
        m.update(player, inventory, 1.0f, 100.0 + i, false, false, false, {}, 0.5f);
    EXPECT_EQ(m.bloodPools().pools().size(), 1u);
    m.update(player, inventory, 1.0f, 175.0, false, false, false, {}, 0.5f);
    EXPECT_TRUE(m.bloodPools().pools().empty());
}

TEST_F(MissileTest, BallsPropsAndChargesFallByTheirOwnRules)
{
    EntityManager m(world, 3, DimId::Overworld);
    // A dropped ball bounces back at 55% of its landing speed.
    Entity& ball = m.spawn(K::PhysicsBall, {0.5f, 64.0f, 0.5f});
    ball.size = glm::vec3(0.8f);
    const uint32_t ballId = ball.netId;
    float landing = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Entity* e = m.entityByNetId(ballId);
        // The speed before the step has to be saved, because after the contact frame the velocity
        // already points upward.
        const float before = e->vel.y;
        m.stepPhysics(*e, player, 0.01f);
        if (e->vel.y > 0.0f) {
            // The step adds gravity, 26 blocks per second squared, before it resolves the contact.
            // The true landing speed is therefore the saved one plus a frame's worth, 0.26 more
            // downward.
            landing = before - 26.0f * 0.01f;
            break;
        }
    }
    // landing stays 0 if the ball never came back up in 100 steps, so this catches a missing
    // bounce before the ratio is compared.
    ASSERT_LT(landing, -1.0f);
    // A landing at -12 would have to leave at about 6.6. The minus sign turns the downward speed
    // into an upward one.
    EXPECT_NEAR(m.entityByNetId(ballId)->vel.y, -0.55f * landing, 0.05f);

    // A chamber cube on bounce gel leaves faster the faster it lands.
    struct Drop {
        float speed;
        float leaves;
    };
    // The hook reports the same contact for any place asked about, so no gel has to be painted in
    // the world.
    m.gelContact = [](const glm::vec3&, float, float) { return 1; };
    for (const Drop d : {Drop{20.0f, 18.36f}, {5.0f, 11.900001f}}) {
        // The cube starts 0.05 above the floor top. Even the slow one covers 5.26 * 0.01 = 0.0526
        // in this frame, just enough to make contact in the single step that follows.
        Entity& cube = m.spawn(K::ChamberCube, {3.5f, 61.05f, 0.5f});
        cube.size = glm::vec3(0.9f);
        cube.vel = {0.0f, -d.speed, 0.0f};
        m.stepPhysics(cube, player, 0.01f);
        // The landing speed grows by one frame of gravity before the contact.
        const float s = d.speed + 0.26f;
        // The fast cube leaves at 20.26 * 1.08 * 0.85, about 18.6. The same formula would give the
        // slow one only about 4.83, yet it must leave at 11.9, so a weak landing gets a minimum
        // rebound.
        EXPECT_NEAR(cube.vel.y, d.speed > 12.0f ? s * 1.08f * 0.85f : d.leaves, 1e-3f) << d.speed;
    }

    // A primed charge in water sinks slowly.
    fillCells(world, {10, 61, 0}, {12, 70, 2}, BlockId::Water);
    Entity& tnt = m.spawn(K::PrimedTnt, {11.5f, 69.0f, 1.5f});
    tnt.vel = {0.0f, -20.0f, 0.0f};
    for (int i = 0; i < 30; ++i) {
        m.stepPhysics(tnt, player, 0.05f);
        // The charge enters at -20, and the bound holds from the first step on: water cuts the
        // fall at once rather than slowing it over several frames.
        EXPECT_GE(tnt.vel.y, -1.6f);
    }
    // 30 steps of 0.05 s come to 1.5 s, so the charge's clock keeps running under water.
    EXPECT_NEAR(tnt.lifetime, 1.5f, 1e-4f);
}

} // namespace
} // namespace tevak2

namespace tevak2 {
namespace {

// Adds nothing to the fixture. It gives the strike tests a suite name of their own with the same
// floor and player.
class StrikeTest : public MissileTest {};

TEST_F(StrikeTest, AFastArrowStrikesTheFirstBodyOnItsPathButNoneBehindAWall)
{
    for (const float dt : {1.0f / 144.0f, 0.05f, 0.1f}) {
        for (const float speed : {30.0f, 119.0f}) {
            for (const bool wall : {false, true}) {
                World w;
                fillCells(w, {-30, 60, -30}, {40, 60, 30}, BlockId::Stone);
                // The wall fills x 4 to 5, between the arrow at 0.5 and the nearer zombie, whose
                // side is at 5.7. In the fastest case one step of 11.9 blocks spans the wall and
                // both zombies, so the strike search has to stop at the first block.
                if (wall)
                    fillCells(w, {4, 61, -3}, {4, 70, 3}, BlockId::Stone);
                EntityManager m(w, 9, DimId::Overworld);
                Entity& arrow = m.spawn(K::Arrow, {0.5f, 62.0f, 0.5f});
                arrow.variant = 4;
                arrow.size = glm::vec3(0.25f);
                arrow.vel = {speed, 0.0f, 0.0f};
                // Index 0 is the arrow, 1 the zombie at 7.5 and 2 the one at 6.0. A search that
                // took the first match in list order would hit the wrong one.
                for (const float x : {7.5f, 6.0f}) { // the nearer one is second in the list
                    Entity& z = m.spawn(K::Zombie, {x, 61.0f, 0.5f});
                    z.size = {0.6f, 1.9f, 0.6f};
                    z.health = 20.0f;
                }
                Player far;
                // The player stands 20 blocks to the side, so the arrow cannot end on him.
                far.pos = {0.5f, 61.0f, 20.5f};
                for (int i = 0; i < 100 && m.entities()[0].alive; ++i) {
                    // The strike comes before the move, and it looks along the path the arrow is
                    // about to fly. An arrow that struck is dead and must not be moved afterwards.
                    m.stepLooseThing(m.mutableEntities()[0], far, dt);
                    if (m.entities()[0].alive)
                        m.stepPhysics(m.mutableEntities()[0], far, dt);
                }
                SCOPED_TRACE(testing::Message() << dt << " " << speed << " " << wall);
                EXPECT_FALSE(m.entities()[0].alive);
                EXPECT_FLOAT_EQ(m.entities()[1].health, 20.0f) << "the farther zombie";
                if (wall) {
                    EXPECT_FLOAT_EQ(m.entities()[2].health, 20.0f);
                } else {
                    EXPECT_LT(m.entities()[2].health, 20.0f);
                }
            }
        }
    }
}

TEST_F(StrikeTest, WhoEachMissileStrikes)
{
    EntityManager m(world, 9, DimId::Overworld);
    auto missile = [&](K type, uint8_t variant, glm::vec3 at) -> Entity& {
        Entity& e = m.spawn(type, at);
        e.variant = variant;
        e.size = glm::vec3(0.3f);
        return e;
    };
    // Two overlapping creatures: only the first in the list is struck.
    const int a = static_cast<int>(m.count());
    m.spawn(K::Zombie, {0.5f, 61.0f, 0.5f});
    m.spawn(K::Zombie, {0.6f, 61.0f, 0.5f});
    missile(K::Arrow, 0, {0.55f, 62.0f, 0.5f});
    // A frame length of zero leaves no path to search, so only bodies that overlap the missile
    // where it stands can be struck.
    m.stepLooseThing(m.mutableEntities()[static_cast<size_t>(a + 2)], player, 0.0f);
    EXPECT_LT(m.entities()[static_cast<size_t>(a)].health, mobDef(K::Zombie).maxHealth);
    EXPECT_FLOAT_EQ(m.entities()[static_cast<size_t>(a + 1)].health, mobDef(K::Zombie).maxHealth);

    // A boiler bot's arrow passes a zombie and strikes a buffalo for 256 before armour.
    const int b = static_cast<int>(m.count());
    m.spawn(K::Zombie, {10.5f, 61.0f, 0.5f});
    m.spawn(K::Buffalo, {10.5f, 61.0f, 0.5f});
    missile(K::Arrow, 2, {10.5f, 62.0f, 0.5f});
    m.stepLooseThing(m.mutableEntities()[static_cast<size_t>(b + 2)], player, 0.0f);
    // The zombie is first in the list and overlaps the arrow too, so it is passed over for what it
    // is and not for its place.
    EXPECT_FLOAT_EQ(m.entities()[static_cast<size_t>(b)].health, mobDef(K::Zombie).maxHealth);
    EXPECT_NEAR(mobDef(K::Buffalo).maxHealth - m.entities()[static_cast<size_t>(b + 1)].health,
                256.0f * (1.0f - armorReduction(mobDef(K::Buffalo).armorPoints)), 1e-2f);

    // A face touching exactly is no strike.
    const int c = static_cast<int>(m.count());
    Entity& side = m.spawn(K::Zombie, {20.5f, 61.0f, 0.5f});
    side.size = {0.6f, 1.9f, 0.6f};
    // Half the zombie's width is 0.3 and half the missile's is 0.15, so the two boxes share a face
    // at x 20.8 without overlapping.
    missile(K::Arrow, 0, {20.5f + 0.3f + 0.15f, 62.0f, 0.5f});
    m.stepLooseThing(m.mutableEntities()[static_cast<size_t>(c + 1)], player, 0.0f);
    EXPECT_TRUE(m.entities()[static_cast<size_t>(c + 1)].alive);

    // An angry villager turns an arrow back; a twilight shard strikes him.
    const int d = static_cast<int>(m.count());
    // makeMob returns the villager by value and the test adds him to the list itself. The local
    // copy keeps his starting health for the comparison at the end of this test.
    Entity vill = m.makeMob(K::Villager, {-10.5f, 61.0f, 0.5f});
    vill.angry = true;
    vill.netId = 999;
    m.mutableEntities().push_back(vill);
    Entity& back = missile(K::Arrow, 0, {-10.5f, 62.0f, 0.5f});
    back.vel = {2.0f, 0.0f, 0.0f};
    m.stepLooseThing(m.mutableEntities()[static_cast<size_t>(d + 1)], player, 0.0f);
    EXPECT_TRUE(m.entities()[static_cast<size_t>(d + 1)].alive);
    // The arrow comes back faster than it arrived: 2.0 * -1.35 = -2.7.
    EXPECT_FLOAT_EQ(m.entities()[static_cast<size_t>(d + 1)].vel.x, -2.7f);
    missile(K::Projectile, 3, {-10.5f, 62.0f, 0.5f});
    m.stepLooseThing(m.mutableEntities()[static_cast<size_t>(d + 2)], player, 0.0f);
    EXPECT_FALSE(m.entities()[static_cast<size_t>(d + 2)].alive);
    EXPECT_LT(m.entities()[static_cast<size_t>(d)].health, vill.health);
}

// A player's arrow leaves from inside the shooter's body when aimed down: it
// never strikes the one who loosed it, but strikes another player there.
TEST_F(StrikeTest, APlayersOwnArrowSparesItsShooterAndStrikesAnother)
{
    struct Row {
        const char* what;
        uint8_t owner;   // 0 the host's player, 3 the guest
        // Owner 0 alone cannot tell the host's arrow from a mob's, since both carry it. The first
        // and last rows differ only in this flag and expect opposite results.
        bool playerShot; // a mob's arrow names no shooting player
        int standsAt;    // 0 the host's player, 3 the guest
        bool struck;
    };
    const Row rows[] = {
        {"the host's own arrow", 0, true, 0, false},
        {"a guest's own arrow", 3, true, 3, false},
        {"the host's arrow at the guest", 0, true, 3, true},
        {"the guest's arrow at the host", 3, true, 0, true},
        {"a skeleton's arrow at the host", 0, false, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        World w;
        fillCells(w, {-12, 55, -12}, {12, 60, 12}, BlockId::Stone);
        EntityManager m(w, 11, DimId::Overworld);
        Player host;
        host.pos = {0.5f, 61.0f, 0.5f};
        host.size = {0.6f, 1.8f, 0.6f};
        std::vector<EntityManager::ActivityAnchor> anchors(2);
        anchors[0].pos = host.pos;
        anchors[0].health = 20.0f;
        // The guest stands 8 blocks from the host, so an arrow loosed down at one cannot reach the
        // other.
        anchors[1].pos = {8.5f, 61.0f, 0.5f};
        anchors[1].playerId = 3;
        anchors[1].health = 20.0f;
        std::vector<int> hit;
        // Both hooks write to one list, with 0 for the host and the guest's id otherwise, so the
        // final comparison shows who was hit and how often.
        m.onPlayerHurt = [&](float, const glm::vec3&) { hit.push_back(0); };
        m.onRemotePlayerHit = [&](uint8_t id, float, const glm::vec3&, uint8_t) { hit.push_back(id); };
        // Loosed straight down from the eyes, 0.75 ahead, as a held bow shoots.
        const glm::vec3 feet = row.standsAt == 0 ? host.pos : anchors[1].pos;
        // The arrow starts at 61 + 1.62 - 0.75 = 61.87, inside a body that reaches from 61 to
        // 62.8. playerShot is set through the returned reference before the first update lets the
        // arrow act.
        m.spawnArrow(feet + glm::vec3(0.0f, 1.62f - 0.75f, 0.0f), {0.0f, -28.0f, 0.0f}, row.owner, 0, 1.0f, false)
            .playerShot = row.playerShot;
        Inventory inventory;
        // At 28 blocks a second the arrow drops about 0.47 a frame and has 0.87 to the floor, so
        // four frames see it through.
        for (int i = 0; i < 4; ++i)
            m.update(host, inventory, 1.0f / 60.0f, 1.0 + i, true, true, false, anchors, 0.8f);
        // The whole list is compared, so a second hit by the same arrow fails just like a hit on
        // the wrong player.
        EXPECT_EQ(hit, row.struck ? std::vector<int>{row.standsAt} : std::vector<int>{});
    }
}

TEST_F(StrikeTest, FireballsCurseOrBurnAndOrbsSeekThePlayer)
{
    EntityManager m(world, 9, DimId::Overworld);
    int explosions = 0;
    m.onExplosion = [&](const glm::vec3&) { ++explosions; };
    std::vector<float> hurt;
    m.onPlayerHurt = [&](float d, const glm::vec3&) { hurt.push_back(d); };
    Entity& ember = m.spawn(K::Emberkin, {0.5f, 61.0f, 0.5f});
    ember.size = {0.6f, 1.8f, 0.6f};
    Entity& bolt = m.spawn(K::Fireball, {0.5f, 62.0f, 0.5f});
    bolt.variant = 13;
    bolt.size = glm::vec3(0.3f);
    m.stepLooseThing(m.mutableEntities().back(), player, 0.0f);
    EXPECT_FALSE(m.entities()[1].alive) << "a curse bolt strikes even a fire creature";
    ASSERT_EQ(m.entities()[0].effects.size(), 1u);
    EXPECT_EQ(m.entities()[0].effects[0].type, EffectType::DungeonLeaf);
    EXPECT_EQ(explosions, 0);

    // Moves the player 30 blocks from the first target, still over the floor, so the next fireball
    // can meet only him.
    player.pos = {30.5f, 61.0f, 0.5f};
    player.size = {0.6f, 1.8f, 0.6f};
    player.burnTime = 2.0f;
    Entity& f = m.spawn(K::Fireball, {30.5f, 62.0f, 0.5f});
    f.size = glm::vec3(0.3f);
    m.stepLooseThing(m.mutableEntities().back(), player, 0.0f);
    EXPECT_FLOAT_EQ(player.burnTime, 6.0f);
    // Exactly one entry: the direct hit and the explosion together hurt the player once.
    EXPECT_EQ(hurt, std::vector<float>{6.0f});
    EXPECT_EQ(explosions, 1);

    // Orbs: 3.9 from the eye they are drawn in, at 4.0 not, and never while their delay runs.
    struct Orb {
        float distance;
        float delay;
        bool drawn;
    };
    // The range excludes its edge, as 4.0 is not drawn. The last orb is well inside it at 1.0, so
    // only the delay of 5 can hold it back.
    for (const Orb o : {Orb{3.9f, 0.0f, true}, {4.0f, 0.0f, false}, {1.0f, 5.0f, false}}) {
        Entity& orb = m.spawn(K::XpOrb, player.eyePos() + glm::vec3(o.distance, 0.0f, 0.0f));
        orb.pickupDelay = o.delay;
        m.stepLooseThing(m.mutableEntities().back(), player, 0.05f);
        // The orb lies on the +x side of the eye, so a pull toward the player shows as a negative
        // vel.x.
        EXPECT_EQ(m.entities().back().vel.x < 0.0f, o.drawn) << o.distance;
    }
}

} // namespace
} // namespace tevak2

namespace tevak2 {
namespace {

TEST_F(MissileTest, ShotsVolleysAndRockets)
{
    EntityManager m(world, 4, DimId::Overworld);
    EXPECT_FALSE(m.spawnUltraProjectile(31, {0, 70, 0}, {1, 0, 0}, 5.0f, 1));
    EXPECT_FALSE(m.spawnUltraProjectile(43, {0, 70, 0}, {1, 0, 0}, 5.0f, 1));
    // A refused kind must leave nothing in the queue, not just return false.
    EXPECT_TRUE(m.pending().empty());
    ASSERT_TRUE(m.spawnUltraProjectile(36, {0, 70, 0}, {1, 0, 0}, 900.0f, 1));
    EXPECT_FLOAT_EQ(m.pending().back().health, 8.0f);
    // The 900 asked for is cut to 250.
    EXPECT_FLOAT_EQ(m.pending().back().projectileDamage, 250.0f);

    // Rockets: one moving, one at rest with an old saved velocity.
    m.spawnUltraProjectile(39, {0, 70, 0}, {3, 0, 0}, 5.0f, 1);
    m.spawnUltraProjectile(39, {0, 70, 0}, {0, 0, 0}, 5.0f, 1);
    // The queue is moved into the list in order: index 0 is the 36 spawned above, 1 the moving
    // rocket, 2 the one at rest. References are taken only after this, and nothing is spawned
    // while they are in use.
    m.flushPending();
    Entity& fast = m.mutableEntities()[1];
    Entity& rest = m.mutableEntities()[2];
    // wishDir is where a frozen rocket keeps its velocity. Freezing must not overwrite this with
    // the resting rocket's zero, or the saved 7 would be lost.
    rest.wishDir = {0, 0, 7};
    m.setUltraRocketsFrozen(true);
    EXPECT_EQ(fast.vel, glm::vec3(0.0f));
    EXPECT_EQ(fast.wishDir, glm::vec3(3, 0, 0));
    EXPECT_EQ(rest.wishDir, glm::vec3(0, 0, 7)) << "a rocket at rest keeps its saved velocity";
    // Gives the first rocket a new velocity while frozen. Its saved (3, 0, 0) must then not
    // replace it on release.
    fast.vel = {0, 1, 0};
    m.setUltraRocketsFrozen(false);
    EXPECT_EQ(fast.vel, glm::vec3(0, 1, 0)) << "a moving rocket is left alone";
    EXPECT_EQ(rest.vel, glm::vec3(0, 0, 7));

    // A mint volley aimed straight up fans along x.
    EntityManager v(world, 4, DimId::Overworld);
    // A straight-up aim has no horizontal part to take a sideways direction from, so this pins the
    // axis used in that case.
    v.spawnMintVolley({0, 70, 0}, {0, 30, 0}, 2, 1.0f);
    ASSERT_EQ(v.pending().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const Entity& a = v.pending()[i];
        EXPECT_EQ(a.variant, 4);
        // The five arrows are spaced 0.07 apart around the middle one: x runs from -0.14 through 0
        // to 0.14.
        EXPECT_NEAR(a.pos.x, 0.07f * (static_cast<float>(i) - 2.0f), 1e-5f);
        EXPECT_NEAR(glm::length(a.vel), 30.0f, 1e-3f);
        EXPECT_FLOAT_EQ(a.pos.z, 0.0f);
    }
    v.spawnLunarVolley({0, 70, 0}, {1, 0, 0}, 2, 1.0f);
    // Seven shots join the five mint arrows still queued.
    EXPECT_EQ(v.pending().size(), 12u);
    // The aim had length 1, yet the shot flies at 28: only the direction of the aim is used, not
    // its length.
    EXPECT_NEAR(glm::length(v.pending().back().vel), 28.0f, 1e-3f);
    v.spawnLunarVolley({0, 70, 0}, {0.05f, 0, 0}, 2, 1.0f);
    EXPECT_EQ(v.pending().size(), 12u) << "no aim, no volley";
}

TEST_F(MissileTest, SpiritsAndHologramCats)
{
    EntityManager m(world, 4, DimId::Overworld);
    const uint32_t zombieA = m.spawn(K::Zombie, {0, 61, 0}).netId;
    const uint32_t zombieB = m.spawn(K::Zombie, {5, 61, 0}).netId;
    const uint32_t wolf = m.summonSpiritWolf({1, 61, 0}, zombieA, 1);
    ASSERT_NE(wolf, 0u);
    // A return of 0 means nothing was summoned. The refusal holds for another owner as well, so
    // the limit goes by target.
    EXPECT_EQ(m.summonSpiritWolf({1, 61, 0}, zombieA, 2), 0u) << "the target already has a wolf";
    EXPECT_EQ(m.summonSpiritWolf({1, 61, 0}, wolf, 2), 0u) << "a spirit is never a target";
    EXPECT_EQ(m.summonSpiritGuardian(K::Zombie, {1, 61, 0}, zombieB, 1), 0u);
    // zombieB is still free, so the refused guardian above left no claim on it.
    const uint32_t second = m.summonSpiritWolf({1, 61, 0}, zombieB, 1);
    ASSERT_NE(second, 0u);
    EXPECT_FALSE(m.entityByNetId(wolf)->alive) << "one wolf per owner";
    EXPECT_EQ(m.summonSpiritTrinity({1, 61, 0}, zombieA, 3), 3);

    const uint32_t cat = m.spawn(K::HologramCat, {2, 61, 0}).netId;
    m.spawn(K::HologramCat, {3, 61, 0}).ownerPlayer = 4;
    EXPECT_EQ(m.commandHologramCats(cat, 0), 0) << "cats never hunt cats";
    // Player 4 moves only the cat he owns, while player 0 in the next check moves both, his own
    // and player 4's.
    EXPECT_EQ(m.commandHologramCats(zombieA, 4), 1);
    EXPECT_EQ(m.commandHologramCats(zombieA, 0), 2);
    int hairballs = 0;
    // Whether a hairball comes is a matter of chance, so the count over 200 strokes is held only
    // to a wide band, from 6 to 49.
    for (int i = 0; i < 200; ++i)
        hairballs += m.petHologramCat(cat) ? 1 : 0;
    EXPECT_GT(hairballs, 5);
    EXPECT_LT(hairballs, 50);
    EXPECT_FALSE(m.petHologramCat(zombieA));
}

TEST_F(MissileTest, AHologramCatKeepsByThePlayerOrGoesForItsQuarry)
{
    player.mode = GameMode::Survival;
    player.pos = {0.0f, 61.0f, 0.0f};
    Inventory inventory;
    struct Case {
        float x;
        bool walks, teleported;
    };
    // The player is at the origin, so x is the distance. The rows sit on both sides of each limit:
    // below 2.8 the cat stands, from 2.8 up to and including 32 it walks, beyond 32 it teleports.
    const Case cases[] = {{0.0f, false, false},  {2.79f, false, false}, {2.8f, true, false},  {2.81f, true, false},
                          {31.9f, true, false},  {32.0f, true, false},  {32.01f, false, true}, {39.5f, false, true}};
    for (const Case& c : cases) {
        EntityManager m(world, 4, DimId::Overworld);
        const uint32_t other = m.spawn(K::HologramCat, {-4.0f, 61.0f, 3.0f}).netId;
        Entity& cat = m.spawn(K::HologramCat, {c.x, 61.0f, 0.0f});
        // A cat is never a quarry; the stale mark is dropped with the anger.
        cat.spiritTarget = other;
        cat.angry = true;
        m.stepAI(cat, player, inventory, 0.05f, 0.0, false, true, 0.3f);
        const float flat = std::hypot(cat.pos.x - player.pos.x, cat.pos.z - player.pos.z);
        EXPECT_EQ(cat.spiritTarget, 0u) << c.x;
        EXPECT_FALSE(cat.angry) << c.x;
        // stepAI only sets the wish to walk; stepPhysics is not called here. A shift of more than
        // one block can therefore only be a teleport.
        const bool moved = glm::distance(cat.pos, glm::vec3(c.x, 61.0f, 0.0f)) > 1.0f;
        EXPECT_EQ(moved, c.teleported) << c.x;
        if (c.teleported) {
            EXPECT_LT(flat, 24.0f) << c.x << ": lands near the player";
        }
        if (c.walks) {
            EXPECT_LT(cat.wishDir.x, 0.0f) << c.x << ": heads for the player";
        } else {
            EXPECT_EQ(cat.wishDir, glm::vec3(0.0f)) << c.x;
        }
    }

    // A sent cat goes for its quarry: a biter closes in and bites, a spitter
    // keeps its distance and spits while the quarry is in range.
    struct Hunt {
        bool spitter;
        float x;
        bool walks, hits;
    };
    // A biter at 1.3 both walks and bites, so its reach is longer than the distance at which it
    // stops. A spitter holds fire at 2.9, spits from 3.0 to 24.0, and walks closer only when the
    // quarry is farther than about 7.
    const Hunt hunts[] = {{false, 1.0f, false, true}, {false, 1.3f, true, true},  {false, 1.4f, true, false},
                          {false, 6.0f, true, false}, {true, 2.9f, false, false}, {true, 3.0f, false, true},
                          {true, 6.9f, false, true},  {true, 7.1f, true, true},   {true, 24.0f, true, true},
                          {true, 24.2f, true, false}};
    for (const Hunt& h : hunts) {
        EntityManager m(world, 4, DimId::Overworld);
        const uint32_t quarry = m.spawn(K::Zombie, {h.x, 61.0f, 0.0f}).netId;
        m.flushPending();
        Entity& cat = m.spawn(K::HologramCat, {0.0f, 61.0f, 0.0f});
        cat.variant = h.spitter ? 1 : 0;
        cat.spiritTarget = quarry;
        const float before = m.entityByNetId(quarry)->health;
        // A spit is queued as a new pending entity, so the queue length before the step is the
        // baseline for telling whether one was fired.
        const size_t shots = m.pending().size();
        m.stepAI(cat, player, inventory, 0.05f, 0.0, false, true, 0.3f);
        // The quarry is kept even when it is out of reach, as in the rows at 6.0 and 24.2.
        EXPECT_EQ(cat.spiritTarget, quarry) << h.x;
        EXPECT_EQ(cat.wishDir.x > 0.0f, h.walks) << h.x;
        if (h.spitter) {
            EXPECT_EQ(m.pending().size() > shots, h.hits) << h.x;
            // The cooldown may start only when a shot was really fired, or a cat out of range
            // would lose its first one.
            EXPECT_EQ(cat.shootCd > 0.0f, h.hits) << h.x;
        } else {
            EXPECT_EQ(m.entityByNetId(quarry)->health < before, h.hits) << h.x;
            EXPECT_EQ(cat.attackCooldown > 0.0f, h.hits) << h.x;
        }
    }
}

} // namespace
} // namespace tevak2
