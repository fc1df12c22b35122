// Moving bodies: the physics step of walkers, items, swimmers and springs,
// the ground probes and steering, path following with its budget and stuck
// rule, the locomotion governor, and ridden mounts.

#include "support/EntityTestWorld.h"

#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Pathfinder.h"
#include "collision/Physics.h"
#include "entity/Player.h"
#include "dimension/Dimension.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

using testsupport::fillCells;

// Gives each test its own world with a flat stone floor, and a player for the calls that take one.
// No update loop runs here: a test sets a body's speed, wish or flags by hand, makes one call or a
// counted run of fixed steps, and compares the result with numbers worked out beforehand. Managers
// are built inside the tests, because seed and dimension differ between them.
class MotionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        // Both corners are inclusive, so the floor covers x and z from -20 to 21 in block edges.
        // Its top is at y = 65, which is why bodies that stand on it are placed at 65.0.
        fillCells(world, {-20, 64, -20}, {20, 64, 20}, BlockId::Stone);
    }

    // Sets onGround by hand, since no physics step has run yet that could find the floor. The
    // result is a reference to the manager's own entity, so tests that go on to spawn or step for
    // long keep the netId and look the body up again.
    Entity& mob(EntityManager& m, EntityType t, glm::vec3 at)
    {
        Entity& e = m.spawn(t, at);
        e.onGround = true;
        return e;
    }

    World world;
    Player player;
};

// Runs two bodies at the same ledge in different lanes. The zombie at z = 0.5 meets a plain
// one-block rise; the cow at z = 4.5 is in line with the fence. Sixty steps of 0.05 s at a wish of
// 2 allow up to 6 blocks of travel, so both have ample time to reach x = 6.
TEST_F(MotionTest, WalkersStepUpLedgesButLivestockStopsAtFences)
{
    fillCells(world, {6, 65, -20}, {20, 65, 20}, BlockId::Stone);
    // Cuts a one-cell lane through the ledge at z = 4. The next call puts a fence in its mouth,
    // and the order matters: clearing the lane afterwards would remove the fence too.
    fillCells(world, {6, 65, 4}, {20, 65, 4}, BlockId::Air);
    fillCells(world, {6, 65, 4}, {6, 65, 4}, BlockId::Fence);
    EntityManager m(world, 1, DimId::Overworld);
    struct Case {
        EntityType type;
        float z;
        bool climbs;
    };
    for (const Case c : {Case{EntityType::Zombie, 0.5f, true}, {EntityType::Cow, 4.5f, false}}) {
        Entity& e = mob(m, c.type, {4.5f, 65.0f, c.z});
        const uint32_t id = e.netId;
        float lift = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Entity& w = m.mutableEntities()[static_cast<size_t>(m.indexOfNetId(id))];
            // The wish is set afresh before every step, as nothing else in the loop steers the
            // body.
            w.wishDir = glm::vec3(2.0f, 0.0f, 0.0f);
            m.stepPhysics(w, player, 0.05f);
            // Keeps the highest upward speed of the run. The climber has to show at least 3.69 at
            // some step, so a body that was only shifted upwards without gaining speed would fail.
            lift = std::max(lift, w.vel.y);
        }
        const Entity& w = m.entities()[static_cast<size_t>(m.indexOfNetId(id))];
        SCOPED_TRACE(static_cast<int>(c.type));
        if (c.climbs) {
            EXPECT_GE(lift, 3.69f);
            EXPECT_GT(w.pos.x, 7.0f);
            EXPECT_NEAR(w.pos.y, 66.0f, 0.01f);
        } else {
            EXPECT_LT(w.pos.x, 6.0f);
            EXPECT_LT(w.pos.y, 65.1f) << "no step-up and no wall jump at a fence";
        }
    }
}

// The cells behind an open opening are holes: a wall too high to climb stops a
// walker until the manager is lent the hole boxes, then it walks through.
TEST_F(MotionTest, WalkersPassPortalHolesOnlyWhileLent)
{
    // The wall is four blocks high, with its top at y = 69, and runs the full depth of the floor,
    // so there is no way round its ends.
    fillCells(world, {6, 65, -20}, {6, 68, 20}, BlockId::Stone);
    const std::vector<AABB> holes = {AABB{glm::vec3(6.0f, 65.0f, 0.0f), glm::vec3(7.0f, 67.0f, 1.0f)}};
    // A box of the same size in the same wall but nine blocks along it. It shows that the place of
    // the hole counts, and not merely that some hole was lent.
    const std::vector<AABB> elsewhere = {AABB{glm::vec3(6.0f, 65.0f, 9.0f), glm::vec3(7.0f, 67.0f, 10.0f)}};
    const std::vector<AABB> none;
    struct Case {
        const std::vector<AABB>* lent;
        bool through;
    };
    for (const Case c : {Case{nullptr, false}, {&none, false}, {&elsewhere, false}, {&holes, true}}) {
        EntityManager m(world, 1, DimId::Overworld);
        const uint32_t id = mob(m, EntityType::Zombie, {3.5f, 65.0f, 0.5f}).netId;
        // The manager holds a pointer to the list, not a list of its own. The vectors are declared
        // outside the loop, so they outlive every manager that points at them.
        m.portalHoles = c.lent;
        // Three seconds at a wish of 2 give up to 6 blocks, from x = 3.5 to about 9.5, so the 7.5
        // mark beyond the wall is well within reach once the hole is open.
        for (int i = 0; i < 60; ++i) {
            Entity& z = m.mutableEntities()[static_cast<size_t>(m.indexOfNetId(id))];
            z.wishDir = glm::vec3(2.0f, 0.0f, 0.0f);
            m.stepPhysics(z, player, 0.05f);
        }
        const Entity& z = m.entities()[static_cast<size_t>(m.indexOfNetId(id))];
        SCOPED_TRACE(c.lent == nullptr ? -1 : static_cast<int>(c.lent->size()));
        if (c.through)
            EXPECT_GT(z.pos.x, 7.5f) << "through the hole";
        else
            EXPECT_LT(z.pos.x, 6.0f) << "the wall stands";
        EXPECT_LT(z.pos.y, 68.0f);
    }
}

// Routes and ground probes read the same holes: a walled-off goal is reached
// only through a lent hole, the step ahead into the hole is clear, and a floor
// cell that is a hole holds no one.
TEST_F(MotionTest, RoutesAndProbesSeeThePortalHoles)
{
    fillCells(world, {6, 65, -20}, {6, 68, 20}, BlockId::Stone);
    const std::vector<AABB> holes = {AABB{glm::vec3(6.0f, 65.0f, 0.0f), glm::vec3(7.0f, 68.0f, 1.0f)}};
    // Built from a raw pointer and a count, so the vector is declared first and left unchanged
    // while the context is in use.
    const Physics::MoveContext lent(world, holes.data(), static_cast<int>(holes.size()));
    const glm::ivec3 start(3, 65, 0), goal(9, 65, 0);
    const std::vector<glm::ivec3> blocked = Pathfinder::findPath(world, start, goal, 2000);
    EXPECT_TRUE(blocked.empty() || blocked.back() != goal) << "the wall stands: at most the nearest cell before it";
    // Start, goal and the limit of 2000 are the same as in the search before, which leaves the
    // lent hole as the difference that opens the route. As the wall is as deep as the floor, the
    // route has to contain cell (6, 65, 0).
    const std::vector<glm::ivec3> route = Pathfinder::findPath(lent, start, goal, Pathfinder::AgentProfile{}, 2000);
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(route.back(), goal);
    EXPECT_NE(std::find(route.begin(), route.end(), glm::ivec3(6, 65, 0)), route.end()) << "through the hole";

    EntityManager m(world, 1, DimId::Overworld);
    const uint32_t id = mob(m, EntityType::Zombie, {5.5f, 65.0f, 0.5f}).netId;
    // Looks the zombie up again at every use, because another mob is spawned into the same manager
    // further down.
    const auto zombie = [&]() -> const Entity& { return m.entities()[static_cast<size_t>(m.indexOfNetId(id))]; };
    const glm::vec3 east(1.0f, 0.0f, 0.0f);
    EXPECT_FALSE(m.groundStepClear(zombie(), east));
    m.portalHoles = &holes;
    EXPECT_TRUE(m.groundStepClear(zombie(), east));

    // A hole in the floor ahead: no footing there.
    const std::vector<AABB> pit = {AABB{glm::vec3(5.0f, 64.0f, 3.0f), glm::vec3(6.0f, 65.0f, 4.0f)}};
    // Stands at z = 2.5 and looks south, so the cell it would step on is (5, 64, 3), just the one
    // the pit box covers. The probe is asked first without holes, to show that the floor there
    // holds when nothing is lent.
    const uint32_t other = mob(m, EntityType::Zombie, {5.5f, 65.0f, 2.5f}).netId;
    const glm::vec3 south(0.0f, 0.0f, 1.0f);
    m.portalHoles = nullptr;
    EXPECT_TRUE(m.footingSafe(m.entities()[static_cast<size_t>(m.indexOfNetId(other))], south, 0, false));
    m.portalHoles = &pit;
    EXPECT_FALSE(m.footingSafe(m.entities()[static_cast<size_t>(m.indexOfNetId(other))], south, 0, false));
    // The pit list is declared after the manager and is therefore destroyed before it. Clearing
    // the pointer keeps the manager from ending its life with a pointer to a dead vector.
    m.portalHoles = nullptr;
}

TEST_F(MotionTest, GravityFollowsTheDimension)
{
    struct Case {
        DimId dim;
        float fall; // blocks per second gained in one 0.05 s step
    };
    // Divided by the 0.05 s step, the gains are 28 blocks per second squared in the Overworld,
    // half of that (14) in Second, and 1.4 times it (39.2) in RevavAri.
    for (const Case c : {Case{DimId::Overworld, 1.4f}, {DimId::Second, 0.7f}, {DimId::RevavAri, 1.96f}}) {
        EntityManager m(world, 2, c.dim);
        // Starts at rest, 35 blocks above the floor, so no landing can disturb the speed and one
        // step shows gravity alone.
        Entity& e = m.spawn(EntityType::Zombie, {0.5f, 100.0f, 0.5f});
        m.stepPhysics(e, player, 0.05f);
        EXPECT_NEAR(e.vel.y, -c.fall, 1e-4f) << static_cast<int>(c.dim);
    }
}

// On the ground a drop keeps 70 % of its speed a step whatever the step. In
// the air it keeps its speed but for drag: the ground's grip applied there too
// stopped a thrown item within a block of the hand, so it fell back at the
// thrower's feet. This departs from the flat rate a step on purpose.
TEST_F(MotionTest, DropsSlideToAHaltOnTheGroundAndCarryInTheAir)
{
    EntityManager m(world, 3, DimId::Overworld);
    struct Case {
        bool grounded;
        float dt, speedAfter;
    };
    // On the ground 4.0 * 0.7 = 2.8 for both step lengths. In the air the loss does depend on the
    // step: exp(-1.15 * 0.05) is about 0.944 and leaves 3.776, while a step of 0.01 s leaves about
    // 3.954.
    const Case cases[] = {
        {true, 0.01f, 2.8f},
        {true, 0.05f, 2.8f},
        {false, 0.01f, 4.0f * std::exp(-1.15f * 0.01f)},
        {false, 0.05f, 4.0f * std::exp(-1.15f * 0.05f)},
    };
    for (const Case& c : cases) {
        // makeMob hands back a value that is not in the manager's list. stepPhysics works on
        // whatever entity it is given, so each case has its own item and nothing needs removing
        // afterwards.
        Entity item = m.makeMob(EntityType::DroppedItem, {0.5f, c.grounded ? 65.0f : 80.0f, 0.5f});
        item.onGround = c.grounded;
        item.vel = glm::vec3(4.0f, 0.0f, 0.0f);
        m.stepPhysics(item, player, c.dt);
        EXPECT_NEAR(item.vel.x, c.speedAfter, 1e-5f) << (c.grounded ? "on the ground, dt " : "in the air, dt ") << c.dt;
    }
    // Submerged drops float up.
    m.fluidPush = [](const glm::vec3&, const glm::vec3&) {
        // Stands in for the fluid query: it reports full coverage at any place, so the drop counts
        // as submerged though this world holds no water.
        FluidPush wet;
        wet.jetCoverage = 1.0f;
        return wet;
    };
    Entity item = m.makeMob(EntityType::DroppedItem, {0.5f, 70.0f, 0.5f});
    m.stepPhysics(item, player, 0.05f);
    EXPECT_EQ(item.vel.y, 1.5f);
}

TEST_F(MotionTest, ToskoCubesBounceOnHardLandings)
{
    EntityManager m(world, 4, DimId::Overworld);
    int bounces = 0;
    m.onMobSound = [&](MobSound s, EntityType t, const glm::vec3&) {
        bounces += s == MobSound::Bounce && t == EntityType::ToskoCube;
    };
    struct Case {
        float landing; // vertical speed after this step's gravity
        float rebound;
        float boost;
    };
    // The rows fit a rebound of 0.65 times the landing speed: 12 gives 7.8, while 30 would give
    // 19.5 and is held at 16. The boost fits 0.075 for each unit above 9, so (12 - 9) * 0.075 =
    // 0.225 and (30 - 9) * 0.075 = 1.575. At 8 the cube simply stops.
    for (const Case c : {Case{-12.0f, 7.8f, 0.225f}, {-30.0f, 16.0f, 1.575f}, {-8.0f, 0.0f, 0.0f}}) {
        Entity cube = m.makeMob(EntityType::ToskoCube, {0.5f, 65.05f, 0.5f});
        // Gives back in advance the 1.4 that one step of gravity takes, so the cube meets the
        // floor at exactly the listed speed. It starts only 0.05 above the floor, and even at 8
        // blocks per second it covers 0.4 in the step, so every row lands.
        cube.vel.y = c.landing + 28.0f * 0.05f;
        m.stepPhysics(cube, player, 0.05f);
        EXPECT_NEAR(cube.vel.y, c.rebound, 1e-4f) << c.landing;
        EXPECT_NEAR(cube.springBoost, c.boost, 1e-4f) << c.landing;
    }
    // One sound for each of the two hard landings; the soft one at 8 is silent.
    EXPECT_EQ(bounces, 2);
}

TEST_F(MotionTest, StrandedFishFlopAndSuffocate)
{
    EntityManager m(world, 5, DimId::Overworld);
    Entity fish = m.makeMob(EntityType::Fish, {0.5f, 65.0f, 0.5f});
    fish.onGround = true;
    int flops = 0;
    int groundFrames = 0;
    for (int i = 0; i < 600; ++i) {
        // Refilled before each step so that the fish survives the run. At 0.1 lost a step, 3.0
        // would be gone after 30 of the 600 steps. The check below also holds for steps spent in
        // the air, so a flop does not interrupt the suffocation.
        fish.health = 3.0f;
        // Read before the step, because a flop starts from the ground and the step itself changes
        // onGround.
        const bool grounded = fish.onGround;
        m.stepPhysics(fish, player, 0.05f);
        groundFrames += grounded;
        flops += grounded && fish.vel.y > 4.0f;
        EXPECT_NEAR(fish.health, 2.9f, 1e-5f);
    }
    ASSERT_GT(groundFrames, 100);
    // A grounded fish flops with a chance of one in six a step. The ratio is taken over grounded
    // steps alone, since steps in mid-hop could not start a flop, and the assertion above makes
    // sure there are enough of them to judge by.
    EXPECT_NEAR(flops / double(groundFrames), 1.0 / 6, 0.06);
}

TEST_F(MotionTest, FlungMobsSteerOnlyWeakly)
{
    EntityManager m(world, 6, DimId::Overworld);
    Entity z = m.makeMob(EntityType::Zombie, {0.5f, 80.0f, 0.5f});
    z.stunTime = 1.0f;
    z.wishDir = glm::vec3(5.0f, 0.0f, 0.0f);
    m.stepPhysics(z, player, 0.1f);
    // In 0.1 s the stunned zombie takes up only 4.8 % of its wished speed: 5.0 * 0.048 = 0.24. The
    // stun itself runs down by the length of the step, from 1.0 to 0.9.
    EXPECT_NEAR(z.vel.x, 5.0f * 0.048f, 1e-4f);
    EXPECT_NEAR(z.stunTime, 0.9f, 1e-6f);
}

TEST_F(MotionTest, GroundProbesAndSteering)
{
    fillCells(world, {6, 65, 0}, {6, 65, 0}, BlockId::Fence);
    EntityManager m(world, 7, DimId::Overworld);
    const glm::vec3 east(1.0f, 0.0f, 0.0f);
    Entity cow = m.makeMob(EntityType::Cow, {5.3f, 65.0f, 0.5f});
    cow.onGround = true;
    Entity zombie = m.makeMob(EntityType::Zombie, {5.5f, 65.0f, 0.5f});
    zombie.onGround = true;
    EXPECT_FALSE(m.groundStepUpClear(cow, east));
    EXPECT_FALSE(m.tryStepLift(cow, east));
    EXPECT_TRUE(m.groundStepUpClear(zombie, east));
    // Unlike the probe, this call moves the body: the zombie's feet are above 66 afterwards
    // without any physics step. The same fence refuses the cow in both calls.
    EXPECT_TRUE(m.tryStepLift(zombie, east));
    EXPECT_GT(zombie.pos.y, 66.0f);

    // A seven-block cliff: a slime drops, a pig turns aside.
    World cliff;
    // The low ground has its top at 65 and the plateau, which ends at x = 6, has its top at 72.
    // The drop of seven lies between the limits in the table further down: 8 for a slime, 2 or 3
    // for a sheep.
    fillCells(cliff, {-5, 64, -5}, {12, 64, 5}, BlockId::Stone);
    fillCells(cliff, {-5, 65, -5}, {5, 71, 5}, BlockId::Stone);
    EntityManager c(cliff, 8, DimId::Overworld);
    Entity slime = c.makeMob(EntityType::Slime, {5.6f, 72.0f, 0.5f});
    slime.onGround = true;
    Entity pig = c.makeMob(EntityType::Pig, {5.2f, 72.0f, 0.5f});
    pig.onGround = true;
    EXPECT_TRUE(c.groundDropClear(slime, east));
    EXPECT_FALSE(c.groundDropClear(pig, east));
    const glm::vec3 wish = c.smartGroundWish(pig, east, 1.5f);
    EXPECT_GT(std::abs(wish.z), 1.0f) << "the pig side-steps along the edge";
    EXPECT_NEAR(glm::length(wish), 1.5f, 1e-4f);

    // A wall ahead is not a fall, whatever the drop limit.
    fillCells(world, {-3, 65, 2}, {3, 66, 2}, BlockId::Stone);
    Entity near = m.makeMob(EntityType::Zombie, {0.5f, 65.0f, 1.5f});
    EXPECT_TRUE(m.footingSafe(near, glm::vec3(0, 0, 1), -1, false));

    // navMaxDrop is static and needs no manager or world, so one bare entity is reused and its
    // type and two flags are overwritten for each row.
    Entity sheep;
    sheep.type = EntityType::Sheep;
    struct Drop {
        EntityType type;
        bool idle;
        bool ridden;
        int drop;
    };
    // Idling costs the sheep a block, from 3 to 2, and a rider raises the cube's limit from 20 to
    // 48.
    for (const Drop d : {Drop{EntityType::Sheep, true, false, 2}, {EntityType::Sheep, false, false, 3},
                         {EntityType::Zombie, false, false, 4}, {EntityType::Slime, true, false, 8},
                         {EntityType::ToskoCube, false, false, 20}, {EntityType::ToskoCube, false, true, 48}}) {
        sheep.type = d.type;
        sheep.idleLife = d.idle;
        sheep.ridden = d.ridden;
        EXPECT_EQ(EntityManager::navMaxDrop(sheep), d.drop) << static_cast<int>(d.type);
    }

    // The short way from 170 to -170 is 20 degrees across the 180 line, not 340 back. At 100
    // degrees a second, 0.05 s turns 5, so yaw, changed in place, becomes 175 and the 15 still to
    // go is returned.
    float yaw = 170.0f;
    EXPECT_NEAR(EntityManager::yawTurnToward(yaw, -170.0f, 100.0f, 0.05f), 15.0f, 1e-4f);
    EXPECT_NEAR(yaw, 175.0f, 1e-4f);
    EXPECT_TRUE(m.hasLineOfSight({0.5f, 66.0f, 0.5f}, {0.5f, 66.0f, 0.8f}));
    // The sight line runs at y = 66 and crosses the two-block wall at z = 2; the line checked
    // before it ends at z = 0.8, well short of that wall.
    EXPECT_FALSE(m.hasLineOfSight({0.5f, 66.0f, 0.5f}, {0.5f, 66.0f, 4.5f}));
}

TEST_F(MotionTest, DeadEndsSideStepByNetId)
{
    fillCells(world, {6, 65, -20}, {6, 66, 20}, BlockId::Stone);
    EntityManager m(world, 9, DimId::Overworld);
    Entity a = m.makeMob(EntityType::Zombie, {5.5f, 65.0f, 0.5f});
    // Copied before the ids are set, so the two zombies differ in netId alone. A negative product
    // of their z wishes then means that both step aside, and to opposite sides.
    Entity b = a;
    a.netId = 4;
    b.netId = 5;
    const glm::vec3 wa = m.smartGroundWish(a, {1, 0, 0}, 2.0f);
    const glm::vec3 wb = m.smartGroundWish(b, {1, 0, 0}, 2.0f);
    EXPECT_LT(wa.z * wb.z, 0.0f);
}

TEST_F(MotionTest, TeleportLandsOnFootingNearby)
{
    EntityManager m(world, 10, DimId::Overworld);
    Entity e = m.makeMob(EntityType::Secondman, {0.5f, 65.0f, 0.5f});
    ASSERT_TRUE(m.teleport(e, {0.5f, 65.0f, 0.5f}));
    EXPECT_EQ(e.pos.y, 65.0f);
    EXPECT_LE(std::abs(e.pos.x - 0.5f), 16.0f);
    // Landing is on a cell centre. Because floor rounds down, this holds for negative places too:
    // -3.5 - (-4) = 0.5.
    EXPECT_EQ(e.pos.x - std::floor(e.pos.x), 0.5f);
    // A world without any block offers no footing, so the call has to fail, and a failed teleport
    // must leave the position exactly as it was.
    World empty;
    EntityManager none(empty, 10, DimId::Overworld);
    Entity f = none.makeMob(EntityType::Secondman, {0.5f, 65.0f, 0.5f});
    EXPECT_FALSE(none.teleport(f, {0.5f, 65.0f, 0.5f}));
    EXPECT_EQ(f.pos, glm::vec3(0.5f, 65.0f, 0.5f));
}

// A mob sent next to the player lands around it, never in or beside its cell.
TEST_F(MotionTest, TeleportNeverLandsOnTheCellItAimsAt)
{
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        EntityManager m(world, seed, DimId::Overworld);
        for (int i = 0; i < 20; ++i) {
            // Starts eight cells from the target, so a place near cell (0, 0) can only come from
            // the teleport. Failed tries are skipped, as they leave the body where it started.
            Entity e = m.makeMob(EntityType::Walrus, {8.5f, 65.0f, 8.5f});
            if (!m.teleport(e, {0.5f, 65.0f, 0.5f}))
                continue;
            const int dx = static_cast<int>(std::floor(e.pos.x));
            const int dz = static_cast<int>(std::floor(e.pos.z));
            ASSERT_FALSE(std::abs(dx) <= 1 && std::abs(dz) <= 1) << "seed " << seed << " at " << dx << "," << dz;
        }
    }
}

TEST_F(MotionTest, CloseGoalsNeedNoSearch)
{
    EntityManager m(world, 11, DimId::Overworld);
    Entity z = m.makeMob(EntityType::Zombie, {0.5f, 65.0f, 0.5f});
    z.onGround = true;
    // The counters belong to Pathfinder itself and not to a manager, so searches of earlier tests
    // would still be in them. Reset them right before the call that is measured.
    Pathfinder::resetStats();
    const glm::vec3 wish = m.pathFollowWish(z, {4.5f, 65.0f, 0.5f}, 2.6f, 0.05f, 0.0f);
    EXPECT_EQ(Pathfinder::stats().queries, 0u);
    EXPECT_NEAR(wish.x, 2.6f, 1e-4f);
}

TEST_F(MotionTest, SearchesAreRationedAndSizedByDistance)
{
    EntityManager m(world, 12, DimId::Overworld);
    struct Case {
        float goalX; // beyond the floor, so the search spends its whole budget
        uint32_t nodes;
    };
    // The goals are 18 and 19 blocks from the zombie at -15.5, one on each side of the distance at
    // which a search grows from 650 to 900 nodes.
    for (const Case c : {Case{-15.5f + 18.0f, 650}, {-15.5f + 19.0f, 900}}) {
        World strip;
        // The strip has 29 * 41 = 1189 floor cells, more than the larger budget of 900. A smaller
        // strip could run out of cells first, and the node count would then say nothing about the
        // budget.
        fillCells(strip, {-30, 64, -20}, {-2, 64, 20}, BlockId::Stone);
        EntityManager s(strip, 12, DimId::Overworld);
        Entity z = s.makeMob(EntityType::Zombie, {-15.5f, 65.0f, 0.5f});
        Pathfinder::resetStats();
        s.pathFollowWish(z, {c.goalX, 65.0f, 0.5f}, 2.6f, 0.05f, 0.0f);
        EXPECT_EQ(Pathfinder::stats().queries, 1u);
        EXPECT_EQ(Pathfinder::stats().expanded, c.nodes) << c.goalX;
        EXPECT_EQ(s.pathBudget, 3);
    }

    // Without budget a stale path stays and the retry comes within 0.06 to 0.14 s.
    Entity z = m.makeMob(EntityType::Zombie, {0.5f, 65.0f, 0.5f});
    // This path leads to cell (2, 65, 0) while the goal asked for below is 18 blocks off, so a new
    // search is due and only the empty budget holds it back.
    z.path = {{1, 65, 0}, {2, 65, 0}};
    z.pathGoal = {2, 65, 0};
    m.pathBudget = 0;
    Pathfinder::resetStats();
    m.pathFollowWish(z, {18.5f, 65.0f, 0.5f}, 2.6f, 0.05f, 0.0f);
    EXPECT_EQ(Pathfinder::stats().queries, 0u);
    EXPECT_EQ(z.path.size(), 2u);
    EXPECT_GE(z.repathTimer, 0.06f);
    EXPECT_LE(z.repathTimer, 0.14f);
}

TEST_F(MotionTest, AWedgedMobDropsItsPath)
{
    EntityManager m(world, 13, DimId::Overworld);
    Entity z = m.makeMob(EntityType::Zombie, {0.5f, 65.0f, 0.5f});
    z.path = {{1, 65, 8}};
    // Matches the cell of the goal asked for in the loop, and the long timer puts off any new
    // search, so the path can only vanish through the stuck rule. The zombie makes no progress
    // because pathFollowWish returns a wish and no physics step carries it out.
    z.pathGoal = {12, 65, 0};
    z.repathTimer = 100.0f;
    int calls = 0;
    // The limit of 50 turns a path that is never dropped into a failed check instead of an endless
    // loop. The step of 0.125 s is exact in binary, so eight of them add up to 1 s without
    // rounding.
    while (!z.path.empty() && calls < 50) {
        m.pathFollowWish(z, {12.5f, 65.0f, 0.5f}, 2.6f, 0.125f, 0.0f);
        ++calls;
    }
    EXPECT_EQ(calls, 9) << "progress noted, then 0.875 s is not yet stuck and 1 s is";
    // The whole path state goes back to its start values. With the timer at 0 the next call need
    // not wait before it searches again.
    EXPECT_EQ(z.pathGoal, glm::ivec3(kNoPathGoal));
    EXPECT_EQ(z.progressIndex, -1);
    EXPECT_EQ(z.repathTimer, 0.0f);
}

TEST_F(MotionTest, GovernorTurnsWalkersAwayFromDeepLedges)
{
    World ledge;
    // The lower ground has its top at 59 and the plateau at 65, a drop of six blocks, which is
    // more than the zombie's limit of 4.
    fillCells(ledge, {-10, 58, -10}, {10, 58, 10}, BlockId::Stone);
    fillCells(ledge, {-10, 59, -10}, {0, 64, 10}, BlockId::Stone);
    EntityManager m(ledge, 14, DimId::Overworld);
    // A wandering cow will not take three blocks, its limit being two.
    Entity cow = m.makeMob(EntityType::Cow, {0.7f, 65.0f, 0.5f});
    cow.onGround = true;
    cow.idleLife = true;
    cow.strolling = true;
    cow.wishDir = glm::vec3(1.0f, 0.0f, 0.0f);
    World low;
    fillCells(low, {-10, 61, -10}, {10, 61, 10}, BlockId::Stone);
    fillCells(low, {-10, 62, -10}, {0, 64, 10}, BlockId::Stone);
    EntityManager lm(low, 14, DimId::Overworld);
    // The cow was made by the other manager, but the world that counts is that of the manager
    // called. Here the fall at x = 1 is from 65 to 62, three blocks.
    lm.governLocomotion(cow, 0.05f);
    EXPECT_LT(cow.wishDir.x, 0.5f);
    EXPECT_NEAR(glm::length(cow.wishDir), 0.8f, 1e-4f);
    EXPECT_NEAR(cow.strollStall, 0.1f, 1e-6f);

    // Zombies with neighbouring netIds turn to opposite sides.
    Entity a = m.makeMob(EntityType::Zombie, {0.7f, 65.0f, 0.5f});
    a.onGround = true;
    a.wishDir = glm::vec3(2.0f, 0.0f, 0.0f);
    Entity b = a;
    a.netId = 6;
    b.netId = 7;
    m.governLocomotion(a, 0.05f);
    m.governLocomotion(b, 0.05f);
    EXPECT_LT(a.wishDir.z * b.wishDir.z, 0.0f);
    // In the air a walker over the edge stops.
    Entity air = m.makeMob(EntityType::Zombie, {0.7f, 65.5f, 0.5f});
    air.idleLife = true;
    air.wishDir = glm::vec3(2.0f, 0.0f, 0.0f);
    m.governLocomotion(air, 0.05f);
    EXPECT_EQ(air.wishDir.x, 0.0f);
}

class RidingTest : public MotionTest {
protected:
    // Marks the cube as tamed and ridden without seating a player, so the riding physics can be
    // driven through wishDir alone.
    Entity& cube(EntityManager& m, glm::vec3 at)
    {
        Entity& e = mob(m, EntityType::ToskoCube, at);
        e.tamed = true;
        e.ridden = true;
        return e;
    }
};

TEST_F(RidingTest, HardLandingsSpringTheMount)
{
    EntityManager m(world, 20, DimId::Overworld);
    int bounces = 0;
    m.onMobSound = [&](MobSound s, EntityType, const glm::vec3&) { bounces += s == MobSound::Bounce; };
    Entity& c = cube(m, {0.5f, 65.05f, 0.5f});
    c.onGround = false;
    // A ridden cube falls at 24 instead of 28, so 1.2 is given back in advance to land at exactly
    // 12. It also springs harder than a free one: 12 * 0.7 = 8.4 against 7.8, with a boost of
    // 0.255 against 0.225.
    c.vel.y = -12.0f + 24.0f * 0.05f;
    m.stepRiddenToskoPhysics(c, 0.05f);
    EXPECT_NEAR(c.vel.y, 8.4f, 1e-4f);
    EXPECT_NEAR(c.springBoost, 0.255f, 1e-5f);
    EXPECT_FALSE(c.onGround);
    EXPECT_EQ(bounces, 1);
}

// A ridden cube climbs up to 3.65 blocks at once, and hops against a wall it
// cannot climb; a wall of six blocks is beyond both.
TEST_F(RidingTest, ClimbsLowWallsButNotHighOnes)
{
    for (const int wall : {3, 6}) {
        World w;
        fillCells(w, {-10, 64, -5}, {20, 64, 5}, BlockId::Stone);
        fillCells(w, {4, 65, -5}, {20, 64 + wall, 5}, BlockId::Stone);
        EntityManager m(w, 21, DimId::Overworld);
        Entity& c = cube(m, {1.5f, 65.0f, 0.5f});
        // Two seconds at a wish of 6 allow up to 12 blocks, far past the wall face at x = 4. The
        // three-block wall has its top at 68, where the cube must end; the six-block one reaches
        // 71.
        for (int i = 0; i < 40; ++i) {
            c.wishDir = glm::vec3(6.0f, 0.0f, 0.0f);
            m.stepRiddenToskoPhysics(c, 0.05f);
        }
        if (wall == 3)
            EXPECT_NEAR(c.pos.y, 68.0f, 0.01f);
        else
            EXPECT_LT(c.pos.y, 68.0f) << "six blocks are beyond a hop and a climb";
    }
}

// The ledge climb lifts only a ridden cube, and only when it is driven at a rise.
TEST_F(RidingTest, LedgeClimbLiftsOnlyARiddenCubeDrivenAtARise)
{
    World w;
    fillCells(w, {-10, 64, -5}, {20, 64, 5}, BlockId::Stone);
    fillCells(w, {2, 65, -5}, {20, 65, 5}, BlockId::Stone);
    EntityManager m(w, 23, DimId::Overworld);
    Entity& c = cube(m, {1.2f, 65.0f, 0.5f});
    c.wishDir = glm::vec3(6.0f, 0.0f, 0.0f);
    // The direction passed in decides, not the wish stored on the cube: with a zero direction
    // nothing happens although wishDir points at the ledge.
    EXPECT_FALSE(m.tryRiddenToskoClimb(c, glm::vec3(0.0f), 0.05f));
    c.ridden = false;
    EXPECT_FALSE(m.tryRiddenToskoClimb(c, {1.0f, 0.0f, 0.0f}, 0.05f));
    c.ridden = true;
    EXPECT_FALSE(m.tryRiddenToskoClimb(c, {-1.0f, 0.0f, 0.0f}, 0.05f)) << "nothing to climb behind it";
    // The refusals come first because a successful climb moves the cube. The exact comparison
    // shows that none of them shifted it.
    EXPECT_EQ(c.pos.y, 65.0f);
    ASSERT_TRUE(m.tryRiddenToskoClimb(c, {1.0f, 0.0f, 0.0f}, 0.05f));
    // The ledge top is at 66, so the cube is set 0.03 above it and, by the next check, 0.375
    // forward, all in one call.
    EXPECT_NEAR(c.pos.y, 66.03f, 1e-4f);
    EXPECT_NEAR(c.pos.x, 1.2f + 0.375f, 1e-4f);
    EXPECT_TRUE(c.onGround);
}

TEST_F(RidingTest, RiderInputBecomesTheMountsWish)
{
    EntityManager m(world, 22, DimId::Overworld);
    Entity& raft = mob(m, EntityType::ScatlingRaft, {0.5f, 65.0f, 0.5f});
    raft.ridden = true;
    player.riding = true;
    player.rideVelocity = glm::vec3(100.0f, 0.0f, 0.0f);
    m.stepRiddenTosko(raft, player, 0.05f);
    const float cap = mobDef(EntityType::ScatlingRaft).moveSpeed * 3.2f;
    EXPECT_NEAR(raft.wishDir.x, cap, 1e-3f);
    // The input is used up by the step, so it has to be set again before the next one. The wish of
    // 100 is cut to the cap in both cases, which is what makes the cap visible.
    EXPECT_EQ(player.rideVelocity, glm::vec3(0.0f));
    raft.variant = 2; // methane engine
    player.rideVelocity = glm::vec3(100.0f, 0.0f, 0.0f);
    m.stepRiddenTosko(raft, player, 0.05f);
    EXPECT_NEAR(raft.wishDir.x, cap * 1.75f, 1e-3f);

    player.rideJump = true;
    m.stepRiddenTosko(raft, player, 0.05f);
    EXPECT_EQ(raft.vel.y, 10.2f);
    EXPECT_EQ(raft.jumpTimer, 0.35f);

    // Sneaking gets the rider off, and both sides of the link have to be cleared: ridden on the
    // mount and riding on the player.
    player.sneaking = true;
    m.stepRiddenTosko(raft, player, 0.05f);
    EXPECT_FALSE(raft.ridden);
    EXPECT_FALSE(player.riding);
}

TEST_F(RidingTest, SeatingAndDismounting)
{
    EntityManager m(world, 23, DimId::Overworld);
    Entity& c = cube(m, {0.5f, 65.0f, 0.5f});
    // The cube is marked as ridden but the player is not yet riding; this call seats the player.
    // The feet go to the cube's height of 65 plus 1.1 plus 0.01, and the camera follows at eye
    // height.
    m.syncRider(c, player, 0.05f);
    EXPECT_TRUE(player.riding && player.onGround);
    EXPECT_NEAR(player.pos.y, 65.0f + 1.1f + 0.01f, 1e-4f);
    EXPECT_NEAR(player.camera.pos.y, player.pos.y + player.eyeHeight, 1e-4f);

    m.dismount(c, player);
    EXPECT_FALSE(player.riding || c.ridden);
    EXPECT_NEAR(player.pos.y, 65.05f, 1e-4f);
    EXPECT_GT(glm::length(glm::vec2(player.pos.x - 0.5f, player.pos.z - 0.5f)), 1.0f);

    // Walled in on every side the rider ends on top.
    fillCells(world, {-2, 65, -2}, {3, 67, 3}, BlockId::Stone);
    // Carves a shaft of two by two cells around x = z = 1, so the cube fits while the ground
    // beside it is stone. The rider then gets off at 65 + 1.1 + 0.05 = 66.15.
    fillCells(world, {0, 65, 0}, {1, 67, 1}, BlockId::Air);
    Entity& boxed = cube(m, {1.0f, 65.0f, 1.0f});
    m.dismount(boxed, player);
    EXPECT_NEAR(player.pos.y, 65.0f + 1.1f + 0.05f, 1e-4f);
}

TEST_F(RidingTest, StickyCubesClimbOntoWalls)
{
    fillCells(world, {4, 65, -5}, {4, 70, 5}, BlockId::Stone);
    EntityManager m(world, 24, DimId::Overworld);
    Entity& c = cube(m, {2.5f, 65.0f, 0.5f});
    c.stickyTosko = true;
    // Stops as soon as the cube's up direction turns, so later steps cannot carry it on along the
    // wall. The expected (-1, 0, 0) points away from the wall face at x = 4, back to where the
    // cube came from.
    for (int i = 0; i < 40 && c.stickyUp.x > -0.5f; ++i) {
        c.wishDir = glm::vec3(4.0f, 0.0f, 0.0f);
        m.stepRiddenToskoPhysics(c, 0.05f);
    }
    EXPECT_EQ(c.stickyUp, glm::vec3(-1.0f, 0.0f, 0.0f));
}

} // namespace
} // namespace tevak2
