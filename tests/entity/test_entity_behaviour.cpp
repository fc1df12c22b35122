// Mob behaviour helpers: idle life, pack orders, villages and block rules,
// and mob inventories and labour.

#include "support/EntityTestWorld.h"

#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "dimension/Dimension.h"
#include "inventory/Inventory.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

using testsupport::fillCells;

// An entity stores its idle act as a plain byte, so the enum values are cast once here for the
// comparisons below.
constexpr uint8_t kGraze = static_cast<uint8_t>(IdleAct::Graze);
constexpr uint8_t kLook = static_cast<uint8_t>(IdleAct::Look);
constexpr uint8_t kStroll = static_cast<uint8_t>(IdleAct::Amble);

// A grass floor with its top at y 65, shared by the behaviour and labour tests. Tests make their
// own managers with a fixed seed and mostly call one helper at a time, so timers, positions and
// flags that a full update would move are set by hand.
class BehaviourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        fillCells(world, {-24, 64, -24}, {24, 64, 24}, BlockId::Grass);
        testsupport::markGenerated(world);
    }

    // The mob goes straight into the manager's list. That list is a std::vector, so a reference
    // must be taken after the last spawn or looked up again.
    Entity& mob(EntityManager& m, EntityType t, glm::vec3 at)
    {
        Entity& e = m.spawn(t, at);
        e.onGround = true;
        return e;
    }

    World world;
    Player player;
};

// Grazing alternates short steps and pauses whose lengths depend on the kind.
TEST_F(BehaviourTest, GrazingRhythmFollowsTheKind)
{
    struct Case {
        EntityType type;
        float stepMin, stepMax, pauseMin, pauseMax;
    };
    for (const Case c : {Case{EntityType::Chicken, 0.35f, 0.8f, 0.5f, 1.9f}, {EntityType::Cow, 0.7f, 1.5f, 1.5f, 4.5f}}) {
        EntityManager m(world, 61, DimId::Overworld);
        Entity& e = mob(m, c.type, {0.5f, 65.0f, 0.5f});
        e.idleAct = kGraze;
        // So long an act cannot end during the test and hand over to another one.
        e.idleTimer = 1e6f;
        // A pause about to run out, so the first step starts at once.
        e.grazeTimer = -0.001f;
        int steps = 0;
        int pauses = 0;
        const float dt = 0.001f;
        // 40000 frames of 1 ms are 40 seconds.
        for (int i = 0; i < 40000; ++i) {
            const float before = e.grazeTimer;
            m.wanderWish(e, 1.0f, dt, 0.5f, 2.0f, 6.0f);
            EXPECT_EQ(e.grazePose, 1);
            if (before <= 0.0f && e.grazeTimer > 0.0f) {
                ++steps;
                // The frame that starts a step has already taken dt off it, so dt is added back
                // before the comparison. A pause is read as it was set.
                EXPECT_GE(e.grazeTimer + dt, c.stepMin - 1e-4f);
                EXPECT_LE(e.grazeTimer + dt, c.stepMax + 1e-4f);
            } else if (before > 0.0f && e.grazeTimer < 0.0f) {
                ++pauses;
                EXPECT_GE(-e.grazeTimer, c.pauseMin - 1e-4f);
                EXPECT_LE(-e.grazeTimer, c.pauseMax + 1e-4f);
            }
        }
        // The longest cow cycle is 1.5 + 4.5 = 6 s, so 40 s hold at least six steps and the range
        // checks are not empty.
        EXPECT_GT(steps, 5) << static_cast<int>(c.type);
        EXPECT_GT(pauses, 5) << static_cast<int>(c.type);
    }
}

// First a watcher 7 blocks off who stands still, then a table of distance, speed and cooldown
// around the limits.
TEST_F(BehaviourTest, WatchersAreNoticedNearbyOrWhenTheyRush)
{
    EntityManager m(world, 62, DimId::Overworld);
    Entity& cow = mob(m, EntityType::Cow, {0.5f, 65.0f, 0.5f});
    cow.idleTimer = 100.0f;
    // The watchers are written in directly: position, speed and player id.
    m.idleWatchers = {{{7.5f, 65.0f, 0.5f}, 0.0f, 0}};
    m.wanderWish(cow, 1.0f, 0.05f, 0.5f, 2.0f, 6.0f);
    EXPECT_EQ(cow.idleAct, kLook);
    EXPECT_TRUE(cow.watching);
    // The watcher stands along +x, which is yaw 0.
    EXPECT_NEAR(cow.lookYaw, 0.0f, 1e-3f);
    // A new look sets a cooldown of 8 to 16 s, which the rows below replace with their own.
    EXPECT_GE(cow.watchCooldown, 8.0f);
    EXPECT_LE(cow.watchCooldown, 16.0f);
    EXPECT_EQ(cow.grazePose, 0);

    struct Case {
        float distance;
        float speed;
        float cooldown;
        bool noticed;
    };
    // At 8.5 a standing player is missed and a rushing one seen, even with 4 s of cooldown left
    // but not with 6. Nearer, at 7.5, any cooldown left still blocks the look. Beyond 10 even
    // speed 9 goes unnoticed.
    for (const Case c : {Case{8.5f, 0.0f, 4.0f, false}, {8.5f, 6.0f, 4.0f, true}, {8.5f, 6.0f, 6.0f, false},
                         {7.5f, 0.0f, 0.5f, false}, {7.5f, 0.0f, 0.0f, true}, {10.5f, 9.0f, 0.0f, false}}) {
        // The cow is put back to rest before each row, or the look of the previous row would count
        // for this one.
        cow.idleAct = static_cast<uint8_t>(IdleAct::Rest);
        cow.watching = false;
        cow.watchCooldown = c.cooldown + 0.05f; // one frame runs it down to the case's value
        // Lets the check for watchers run in this very frame.
        cow.watchCheckTimer = 0.0f;
        cow.idleTimer = 100.0f;
        m.idleWatchers = {{{0.5f + c.distance, 65.0f, 0.5f}, c.speed, 0}};
        m.wanderWish(cow, 1.0f, 0.05f, 0.5f, 2.0f, 6.0f);
        EXPECT_EQ(cow.idleAct == kLook, c.noticed) << c.distance << " " << c.speed << " " << c.cooldown;
    }
}

// Sends a pig at a walled goal and expects it to give up in time.
TEST_F(BehaviourTest, StrollsEndWhenStuckOrTooLong)
{
    // The goal lies inside a closed pen too high to hop over.
    fillCells(world, {3, 65, -3}, {9, 67, 4}, BlockId::Stone);
    // Hollowing the stone block leaves walls one thick and three high, with the goal inside.
    fillCells(world, {4, 65, -2}, {8, 67, 3}, BlockId::Air);
    EntityManager m(world, 63, DimId::Overworld);
    Entity& pig = mob(m, EntityType::Pig, {1.5f, 65.0f, 0.5f});
    pig.yaw = 0.0f;
    pig.strolling = true;
    pig.idleAct = kStroll;
    const glm::vec3 goal(6.5f, 65.0f, 0.5f);
    pig.strollGoal = goal;
    pig.strollSpeed = 1.0f;
    Player p;
    int frames = 0;
    // A new goal counts as the end of this stroll too, since the pig may start the next one in the
    // same frame. The limit of 400 frames is 20 s.
    while (pig.strolling && pig.strollGoal == goal && frames < 400) {
        // The wish must be set before the physics step that moves the pig by it.
        pig.wishDir = m.wanderWish(pig, 1.0f, 0.05f, 0.5f, 2.0f, 6.0f);
        m.stepPhysics(pig, p, 0.05f);
        ++frames;
    }
    EXPECT_LE(frames * 0.05f, 14.5f);
    // The wall begins at x 3, so the pig has not got through.
    EXPECT_LT(pig.pos.x, 3.0f);
}

TEST_F(BehaviourTest, WanderGoalsNeedFootingAndHeadroom)
{
    // An island of grass in a sea of lava, water, fire and air.
    World sea;
    // Later fills replace earlier ones: lava over the stone, water over part of the lava, then the
    // grass island, and fire along one edge of it.
    fillCells(sea, {-12, 64, -12}, {12, 64, 12}, BlockId::Stone);
    fillCells(sea, {-12, 65, -12}, {12, 65, 12}, BlockId::Lava);
    fillCells(sea, {-12, 65, 4}, {12, 65, 12}, BlockId::Water);
    fillCells(sea, {-2, 65, -2}, {2, 65, 2}, BlockId::Grass);
    fillCells(sea, {-1, 65, 2}, {1, 65, 2}, BlockId::Fire);
    EntityManager m(sea, 64, DimId::Overworld);
    Entity cow = m.makeMob(EntityType::Cow, {0.5f, 66.0f, 0.5f});
    cow.onGround = true;
    int found = 0;
    for (int i = 0; i < 200; ++i) {
        glm::vec3 goal;
        // A failed pick is allowed; the goal is read only after a success.
        if (!m.pickWanderGoal(cow, 1.0f, 6.0f, goal, nullptr, 3.14159f))
            continue;
        ++found;
        // Cells left of zero need floor: -1.5 lies in cell -2, while a plain cast gives -1. The
        // height is above zero, so the cast will do there.
        const int x = static_cast<int>(std::floor(goal.x));
        const int y = static_cast<int>(goal.y);
        const int z = static_cast<int>(std::floor(goal.z));
        // The goal's y is the cell of the feet, so the ground is one below.
        EXPECT_EQ(sea.getBlock(x, y - 1, z), BlockId::Grass) << x << "," << y << "," << z;
        EXPECT_EQ(sea.getBlock(x, y, z), BlockId::Air);
        EXPECT_EQ(sea.getBlock(x, y + 1, z), BlockId::Air) << "a cow taller than a block needs two cells";
    }
    // Makes sure that the checks in the loop ran often enough to mean something.
    EXPECT_GT(found, 20);
}

// A sheep far from its herd mostly strolls, and toward the herd.
TEST_F(BehaviourTest, StraysHeadBackToTheHerd)
{
    // The herd stands at x -10.5 to -7.5 and the stray at 2.5, ten blocks from the nearest sheep.
    EntityManager m(world, 65, DimId::Overworld);
    for (int i = 0; i < 4; ++i)
        mob(m, EntityType::Sheep, {-10.5f + i, 65.0f, 0.5f});
    Entity& stray = mob(m, EntityType::Sheep, {2.5f, 65.0f, 0.5f});
    int strolls = 0;
    int homeward = 0;
    for (int i = 0; i < 200; ++i) {
        // Cleared before each choice, so that the 200 choices start from the same state and differ
        // by their random draws.
        stray.strolling = false;
        stray.idleAct = 0;
        m.chooseIdleAct(stray, 0.5f, 2.0f, 6.0f, false);
        if (stray.idleAct != kStroll || !stray.strolling)
            continue;
        ++strolls;
        // The herd lies toward smaller x, so a goal left of the sheep counts as homeward.
        homeward += stray.strollGoal.x < stray.pos.x;
    }
    // A share of 0.65 would give about 130 strolls in 200 choices; 100 leaves room for chance.
    EXPECT_GT(strolls, 100); // 1.4 of 2.16 of the weights
    EXPECT_GT(homeward, strolls * 9 / 10);
}

// A herd-mate whose stroll would leave the herd and that finds no way back
// toward it looks around instead of leaving.
TEST_F(BehaviourTest, StrollsThatCannotTurnBackToTheHerdBecomeLooks)
{
    // A one-block ledge running east; the herd stands beyond its west end.
    World ledge;
    // The ledge is one block wide, so a sheep on it can stroll only along x.
    fillCells(ledge, {0, 64, 0}, {30, 64, 0}, BlockId::Grass);
    EntityManager m(ledge, 66, DimId::Overworld);
    // These sheep have no ground under them, but stay in place because no physics step runs.
    for (int i = 0; i < 4; ++i)
        mob(m, EntityType::Sheep, {-4.5f, 65.0f, 0.5f});
    Entity& sheep = mob(m, EntityType::Sheep, {0.5f, 65.0f, 0.5f});
    const glm::vec3 centre(-4.5f, 65.0f, 0.5f);
    int strolls = 0;
    int astray = 0;
    for (int i = 0; i < 600; ++i) {
        sheep.strolling = false;
        sheep.idleAct = 0;
        m.chooseIdleAct(sheep, 0.5f, 2.0f, 6.0f, false);
        if (sheep.idleAct != kStroll || !sheep.strolling)
            continue;
        ++strolls;
        // The stroller starts 5 blocks from the herd's centre; a goal more than 8 away, past x
        // 3.5, counts as leaving.
        astray += std::hypot(sheep.strollGoal.x - centre.x, sheep.strollGoal.z - centre.z) > 8.0f;
    }
    EXPECT_GT(strolls, 20);
    // Only the strolls that skip the turn back (one in ten for a sheep) or find a
    // way back that still ends far may leave.
    EXPECT_LT(astray * 5, strolls) << astray << " of " << strolls;
}

// Runs five cows for 30 s twice with one seed and once with another. The positions must match
// exactly, so a random draw from outside the manager's seed would break this test.
TEST_F(BehaviourTest, IdleLifeRepeatsForTheSameSeed)
{
    auto run = [&](uint32_t seed) {
        EntityManager m(world, seed, DimId::Overworld);
        Player p;
        for (int i = 0; i < 5; ++i)
            mob(m, EntityType::Cow, {i * 2.5f, 65.0f, 0.5f});
        for (int frame = 0; frame < 600; ++frame) {
            for (Entity& e : m.mutableEntities()) {
                // Wish, then the limits on locomotion, then physics: each stage uses what the one
                // before it left in the mob.
                e.wishDir = m.wanderWish(e, 1.4f * 0.45f, 0.05f, 0.5f, 2.0f, 6.0f);
                m.governLocomotion(e, 0.05f);
                m.stepPhysics(e, p, 0.05f);
            }
        }
        // The positions are copied out, as the manager and its mobs end with this call.
        std::vector<glm::vec3> where;
        for (const Entity& e : m.entities())
            where.push_back(e.pos);
        return where;
    };
    const std::vector<glm::vec3> a = run(77);
    EXPECT_EQ(a, run(77));
    EXPECT_NE(a, run(78));
    float moved = 0.0f;
    // Compares with the starting places, x at multiples of 2.5 and z at 0.5, to show that equal
    // runs are not just cows standing still.
    for (int i = 0; i < 5; ++i)
        moved += std::abs(a[static_cast<size_t>(i)].x - i * 2.5f) + std::abs(a[static_cast<size_t>(i)].z - 0.5f);
    EXPECT_GT(moved, 2.0f) << "idle cows do get about";
}

// Raises alarms from different mobs and reads who becomes alert. The list indexes follow the order
// of spawning.
TEST_F(BehaviourTest, AlarmsReachTheirOwnKindAndThePack)
{
    EntityManager m(world, 66, DimId::Overworld);
    mob(m, EntityType::Zombie, {0.5f, 65.0f, 0.5f});
    mob(m, EntityType::Skeleton, {20.5f, 65.0f, 0.5f});
    mob(m, EntityType::Slime, {3.5f, 65.0f, 0.5f});
    mob(m, EntityType::Slime, {16.5f, 65.0f, 0.5f});
    mob(m, EntityType::Blastling, {2.5f, 65.0f, 2.5f});
    const glm::vec3 alarm(5.0f, 65.0f, 5.0f);
    const std::vector<Entity>& list = m.entities();
    m.alertAllies(list[0], alarm);
    // The skeleton is 20 blocks from the zombie and still hears it: both belong to the pack, and
    // it gets the place of the alarm too.
    EXPECT_EQ(list[1].alert, 6.0f);
    EXPECT_EQ(list[1].focusPos, alarm);
    EXPECT_EQ(list[2].alert, 0.0f) << "slimes are no pack";
    EXPECT_EQ(list[4].alert, 0.0f) << "blastlings hear no alarm";
    m.alertAllies(list[2], alarm);
    EXPECT_EQ(list[3].alert, 0.0f) << "the other slime is 13 blocks away";
    // From x 3.5 to 15.5 is 12 blocks, which is near enough for a slime; 13 was not.
    m.mutableEntities()[3].pos.x = 15.5f;
    m.alertAllies(list[2], alarm);
    EXPECT_EQ(list[3].alert, 6.0f);
    // The zombie may be alert from earlier calls, so the blastling's alarm is checked by
    // comparison and not against zero.
    const float before = list[0].alert;
    m.alertAllies(list[4], alarm);
    EXPECT_EQ(list[0].alert, before);
}

TEST_F(BehaviourTest, ShelterIsARoofOrTwoWalls)
{
    EntityManager m(world, 67, DimId::Overworld);
    // Feet at 65: a roof at 69 is four above them, one at 70 five above.
    player.pos = glm::vec3(0.5f, 65.0f, 0.5f);
    EXPECT_FALSE(m.isPlayerSheltered(player));
    fillCells(world, {0, 69, 0}, {0, 69, 0}, BlockId::Stone);
    EXPECT_TRUE(m.isPlayerSheltered(player)) << "a roof four up";
    fillCells(world, {0, 69, 0}, {0, 69, 0}, BlockId::Air);
    fillCells(world, {0, 70, 0}, {0, 70, 0}, BlockId::Stone);
    EXPECT_FALSE(m.isPlayerSheltered(player)) << "five up is no roof";
    // One wall at head height. The block at 70 is still there, and the two together are no
    // shelter.
    fillCells(world, {1, 66, 0}, {1, 66, 0}, BlockId::Stone);
    EXPECT_FALSE(m.isPlayerSheltered(player));
    // The second wall is on the opposite side and at foot height, so either body cell will do for
    // a wall.
    fillCells(world, {-1, 65, 0}, {-1, 65, 0}, BlockId::Stone);
    EXPECT_TRUE(m.isPlayerSheltered(player)) << "two walls";
}

TEST_F(BehaviourTest, StandableSpotsSearchRingsOutward)
{
    EntityManager m(world, 68, DimId::Overworld);
    // The point's own column has ground four cells lower; a neighbour has it at the same level.
    fillCells(world, {0, 60, 0}, {0, 64, 0}, BlockId::Air);
    // Leaves stone at y 60 as the column's floor, so a body there stands at y 61.
    fillCells(world, {0, 60, 0}, {0, 60, 0}, BlockId::Stone);
    glm::vec3 out;
    ASSERT_TRUE(m.findStandableNear({0.5f, 65.0f, 0.5f}, 65, out));
    // The point's own column wins although it is four lower than asked and its neighbours have
    // level ground.
    EXPECT_EQ(out, glm::vec3(0.5f, 61.0f, 0.5f));
    // A world without blocks gives no footing at all, and the search must end with false.
    World empty;
    EntityManager none(empty, 68, DimId::Overworld);
    EXPECT_FALSE(none.findStandableNear({0.5f, 65.0f, 0.5f}, 65, out));
}

// Counts how often a skeleton may plan a pit, then checks that a place with two spiders gets no
// more of them.
TEST_F(BehaviourTest, SpiderPitsArePlannedRarelyAndBreedNoCrowd)
{
    EntityManager m(world, 69, DimId::Overworld);
    mob(m, EntityType::Skeleton, {0.5f, 65.0f, 0.5f});
    mob(m, EntityType::Zombie, {2.5f, 65.0f, 0.5f});
    player.pos = glm::vec3(20.5f, 65.0f, 0.5f);
    int plans = 0;
    for (int frame = 0; frame < 200; ++frame) { // ten seconds
        Entity& s = m.mutableEntities()[0];
        // The timer is run down here because the full update, which is not called, would otherwise
        // have to do it.
        s.packPlanTimer = std::max(s.packPlanTimer - 0.05f, 0.0f);
        // Read before the call, since a plan sets the timer again.
        const bool ready = s.packPlanTimer <= 0.0f;
        m.tryCoordinateSpiderPit(s, player, 20.0f, false);
        plans += ready;
    }
    // Two or three plans in ten seconds mean that some seconds pass between them.
    EXPECT_GE(plans, 2);
    EXPECT_LE(plans, 3);
    const Entity& digger = m.entities()[1];
    EXPECT_TRUE(digger.pitDigging);
    // The pit is a cell of the floor itself, y 64, and the skeleton's focus is the middle of its
    // top.
    EXPECT_EQ(digger.pitCell, glm::ivec3(5, 64, 0));
    EXPECT_EQ(m.entities()[0].focusPos, glm::vec3(5.5f, 65.0f, 0.5f));

    EntityManager crowd(world, 70, DimId::Overworld);
    mob(crowd, EntityType::Skeleton, {0.5f, 65.0f, 0.5f});
    mob(crowd, EntityType::Zombie, {2.5f, 65.0f, 0.5f});
    mob(crowd, EntityType::Spider, {0.5f, 65.0f, 3.5f});
    mob(crowd, EntityType::Spider, {0.5f, 65.0f, -3.5f});
    for (int i = 0; i < 50; ++i) {
        // Clearing the timer gives all 50 calls the chance to plan, so chance alone cannot explain
        // that no spider is added.
        crowd.mutableEntities()[0].packPlanTimer = 0.0f;
        crowd.tryCoordinateSpiderPit(crowd.mutableEntities()[0], player, 20.0f, true);
    }
    EXPECT_TRUE(crowd.pending().empty());
    // The spiders already present are called in instead.
    EXPECT_EQ(crowd.entities()[2].alert, 5.0f);
}

// A skeleton sets up a siege of a sheltered player: the blastling is to break in, and the zombie
// waits beside it as bait.
TEST_F(BehaviourTest, SiegeEscortsHoldBesideTheirBlastling)
{
    EntityManager m(world, 71, DimId::Overworld);
    // The player stands between two walls.
    player.pos = glm::vec3(0.5f, 65.0f, 0.5f);
    // Two walls, two blocks high, on both sides of the player count as shelter, without which
    // there is no siege.
    fillCells(world, {-1, 65, 0}, {-1, 66, 0}, BlockId::Stone);
    fillCells(world, {1, 65, 0}, {1, 66, 0}, BlockId::Stone);
    mob(m, EntityType::Skeleton, {0.5f, 65.0f, 14.5f});
    mob(m, EntityType::Blastling, {0.5f, 65.0f, 10.5f});
    mob(m, EntityType::Zombie, {8.5f, 65.0f, 10.5f});
    // Taken after the last spawn, so the references stay valid for the rest of the test.
    Entity& skeleton = m.mutableEntities()[0];
    Entity& zombie = m.mutableEntities()[2];
    zombie.isMining = true;
    ASSERT_TRUE(m.tryCoordinateBlastlingSiege(skeleton, player, 14.0f, true));
    // The order ends the zombie's own digging, or it would go on with that instead of taking its
    // post.
    EXPECT_FALSE(zombie.isMining);
    EXPECT_EQ(zombie.packPlanTimer, 2.5f);
    EXPECT_GE(zombie.alert, 9.0f);
    EXPECT_GE(skeleton.alert, 4.0f);
    // The skeleton is drawn to within 5.5 of the player, counted along x and z.
    EXPECT_LE(std::abs(skeleton.focusPos.x - 0.5f) + std::abs(skeleton.focusPos.z - 0.5f), 5.5f);
    // The bait point lies 3.2 blocks from the blastling toward the shelter.
    EXPECT_NEAR(std::hypot(zombie.focusPos.x - 0.5f, zombie.focusPos.z - 10.5f), 3.2f, 0.8f);

    glm::vec3 look;
    // The hold starts only near the post, so a zombie on its way is left free to walk.
    EXPECT_FALSE(m.holdZombieForBlastlingSiege(zombie, player, look)) << "still far from its post";
    // Put straight onto the post in place of the walk.
    zombie.pos = zombie.focusPos;
    EXPECT_TRUE(m.holdZombieForBlastlingSiege(zombie, player, look));
    // While it holds, the zombie looks at the blastling and not at the player.
    EXPECT_EQ(look, glm::vec3(0.5f, 65.0f, 10.5f));
    // With one wall gone the player is no longer sheltered, which ends the hold.
    fillCells(world, {-1, 65, 0}, {-1, 66, 0}, BlockId::Air);
    EXPECT_FALSE(m.holdZombieForBlastlingSiege(zombie, player, look)) << "the player left shelter";
}

// Two zombies side by side get the same order toward +x; what lies in the next cell decides who
// digs.
TEST_F(BehaviourTest, ZombiesOrderedToDigTakeTheBlockAhead)
{
    // Stone at head height before the first zombie, bedrock at foot height before the second.
    fillCells(world, {2, 66, 0}, {2, 66, 0}, BlockId::Stone);
    fillCells(world, {2, 65, 1}, {2, 65, 1}, BlockId::Bedrock);
    EntityManager m(world, 72, DimId::Overworld);
    mob(m, EntityType::Skeleton, {0.5f, 65.0f, 5.5f});
    mob(m, EntityType::Zombie, {1.5f, 65.0f, 0.5f});
    mob(m, EntityType::Zombie, {1.5f, 65.0f, 1.5f});
    mob(m, EntityType::Spider, {0.5f, 65.0f, 8.5f});
    // A copy, so the caller of the orders is not an element of the list that the orders change.
    const Entity skeleton = m.entities()[0];
    m.commandZombiesToward(skeleton, {8.5f, 65.0f, 0.5f}, true);
    m.commandSpidersToward(skeleton, {8.5f, 65.0f, 0.5f}, true);
    const std::vector<Entity>& list = m.entities();
    EXPECT_TRUE(list[1].isMining);
    EXPECT_EQ(list[1].miningTarget, glm::ivec3(2, 66, 0)) << "head height first";
    EXPECT_FALSE(list[2].isMining) << "bedrock is not for mobs";
    // The second zombie has nothing it may dig but is still set on its way, with an alert of 8;
    // the spider gets 7.
    EXPECT_EQ(list[2].alert, 8.0f);
    EXPECT_EQ(list[3].alert, 7.0f);
}

// A villager without a village takes the place where it stands as home, and keeps it.
TEST_F(BehaviourTest, VillagersKeepTheirFirstHome)
{
    EntityManager m(world, 73, DimId::Overworld);
    Entity v;
    v.type = EntityType::Villager;
    v.pos = glm::vec3(3.0f, 65.0f, 4.0f);
    // A value that no village could have set here, to show that a failed search leaves the output
    // alone.
    glm::vec3 centre(9.0f);
    EXPECT_FALSE(m.villageCenterNear(v.pos, centre));
    EXPECT_EQ(centre, glm::vec3(9.0f));
    m.refreshVillagerHome(v);
    EXPECT_EQ(v.homePos, glm::vec3(3.0f, 65.0f, 4.0f));
    EXPECT_EQ(v.homeRadius, 54.0f);
    // 77 blocks away, well outside the home radius of 54, and yet the home must not move.
    v.pos = glm::vec3(80.0f, 65.0f, 4.0f);
    m.refreshVillagerHome(v);
    EXPECT_EQ(v.homePos, glm::vec3(3.0f, 65.0f, 4.0f));

    // Population: home near the centre, or standing within the radius; the
    // dead never count, the pending do.
    Entity& far = m.spawn(EntityType::Villager, {100.5f, 65.0f, 0.5f});
    far.alive = true;
    // This one stands 100 blocks off and counts by its home, 4 blocks from the centre and so
    // within 12.
    far.homePos = glm::vec3(4.0f, 65.0f, 0.0f);
    far.homeRadius = 54.0f;
    Entity& near = m.spawn(EntityType::Villager, {10.5f, 65.0f, 0.5f});
    near.alive = true;
    // Near the centre, but unlike the two before it not marked alive here; the expected count is
    // 2.
    m.spawn(EntityType::Villager, {1.5f, 65.0f, 0.5f});
    EXPECT_EQ(m.villagerPopulationNear({0.0f, 65.0f, 0.0f}, 12.0f), 2);
}

TEST_F(BehaviourTest, BlockRulesForMobs)
{
    using M = EntityManager;
    // Blocks with a use for players, unbreakable ones, things that are not solid and two raw ids,
    // 448 and 60000: a mob may mine none of them.
    for (const BlockId b : {BlockId::CraftingTable, BlockId::Chest, BlockId::Bedrock, BlockId::Air, BlockId::Water,
                            BlockId::Fire, static_cast<BlockId>(448), static_cast<BlockId>(60000)})
        EXPECT_FALSE(M::canMobMineBlock(b)) << static_cast<int>(b);
    // A closed range of ids, both ends included, that mobs must leave alone.
    for (int id = 149; id <= 168; ++id)
        EXPECT_FALSE(M::canMobMineBlock(static_cast<BlockId>(id))) << id;
    EXPECT_TRUE(M::canMobMineBlock(BlockId::Stone) && M::canMobBuildWith(BlockId::Stone));
    // Placing and building are separate rules: a mob may set up a crafting table but not use one
    // up as a bridge or pillar.
    EXPECT_TRUE(M::canMobPlaceBlock(BlockId::CraftingTable));
    EXPECT_FALSE(M::canMobBuildWith(BlockId::CraftingTable));
    EXPECT_FALSE(M::canMobBuildWith(BlockId::StoneStairs)) << "no shaped blocks as building material";
    EXPECT_TRUE(M::canMobMineBlock(BlockId::StoneStairs));
    // Goes through the whole block table, so a new block is checked too: one that is not solid or
    // has negative hardness is never for mobs, and none may be both log and leaf.
    for (int id = 0; id < kBlockCount; ++id) {
        const BlockId b = static_cast<BlockId>(id);
        const BlockDef& def = BlockRegistry::get(b);
        if (!def.solid || def.hardness < 0.0f) {
            EXPECT_FALSE(M::canMobMineBlock(b)) << id;
        }
        EXPECT_FALSE(M::isTreeLog(b) && M::isTreeLeaf(b)) << id;
    }
    EXPECT_TRUE(M::isTreeLog(BlockId::WoodOak) && M::isTreeLeaf(BlockId::LeavesOak));
    EXPECT_FALSE(M::isTreeLog(static_cast<BlockId>(448)) || M::isTreeLeaf(static_cast<BlockId>(448)));
}

// Adds bare zombies for the item and crafting rules. Those are static functions that work on one
// entity, so no manager is needed until blocks or drops come in.
class LabourTest : public BehaviourTest {
protected:
    Entity zombie() const
    {
        Entity e;
        e.type = EntityType::Zombie;
        return e;
    }
    static int count(const Entity& e, ItemId id) { return EntityManager::countMobItem(e, id); }
};

// Raw ids for the wood items; two kinds of log are needed because crafting treats them separately.
const ItemId kPlanks = 5;
const ItemId kTable = 26;
const ItemId kOakLog = 8;
const ItemId kBirchLog = 9;

TEST_F(LabourTest, ItemListsMergeWithinTheirLimits)
{
    Entity e = zombie();
    // Fifteen different items and the planks make 16 entries, after which no new item fits.
    for (int i = 0; i < 15; ++i)
        e.inventory.emplace_back(static_cast<ItemId>(100 + i), 1);
    e.inventory.emplace_back(kPlanks, 60);
    // 60 + 5 would be 65, over the 64 of an entry, and a part of it is not taken either. 60 + 4
    // fits exactly.
    EXPECT_FALSE(EntityManager::addMobItem(e, kPlanks, 5));
    EXPECT_EQ(count(e, kPlanks), 60) << "a refused addition changes nothing";
    EXPECT_TRUE(EntityManager::addMobItem(e, kPlanks, 4));
    EXPECT_EQ(e.inventory.back().count, 64);
    EXPECT_FALSE(EntityManager::addMobItem(e, items::Stick, 1));

    Entity f = zombie();
    // A new entry takes the full 100: the limit of 64 showed when adding to one that was already
    // there.
    EXPECT_TRUE(EntityManager::addMobItem(f, items::Stick, 100));
    ASSERT_EQ(f.inventory.size(), 1u);
    EXPECT_EQ(f.inventory[0].count, 100);
    EXPECT_FALSE(EntityManager::addMobItem(f, ITEM_NONE, 1));

    Entity g = zombie();
    g.inventory = {{kPlanks, 3}, {items::Stick, 2}, {kPlanks, 4}, {items::Coal, 1}};
    // Asks for more than the 7 planks in two entries: both go, nothing fails, and the other items
    // keep their order.
    EntityManager::removeMobItem(g, kPlanks, 10);
    ASSERT_EQ(g.inventory.size(), 2u);
    EXPECT_EQ(g.inventory[0].id, items::Stick);
    EXPECT_EQ(g.inventory[1].id, items::Coal);
}

// Follows the stock through two rounds of crafting by hand, in which logs, planks, sticks and the
// table depend on one another.
TEST_F(LabourTest, CraftingAwayFromAStation)
{
    Entity e = zombie();
    e.inventory = {{kOakLog, 2}, {kBirchLog, 1}};
    EntityManager::tryMobCrafting(e, false);
    // One log of each kind: 8 planks, then 2 into 4 sticks, then 4 into a table.
    EXPECT_EQ(count(e, kOakLog), 1);
    // The single birch log is gone while one oak log stays: a round takes one of each kind.
    EXPECT_EQ(count(e, kBirchLog), 0);
    EXPECT_EQ(count(e, items::Stick), 4);
    EXPECT_EQ(count(e, kTable), 1);
    EXPECT_EQ(count(e, kPlanks), 2);
    EntityManager::tryMobCrafting(e, false);
    EXPECT_EQ(count(e, kOakLog), 0);
    EXPECT_EQ(count(e, kTable), 1) << "one table is enough";
    // The last oak log adds 4 planks to the 2 left over. There is no second table, and these
    // planks stay.
    EXPECT_EQ(count(e, kPlanks), 6);
}

// Crafts at a station and checks that a mob does not spend material on a tool worse than the one
// it has.
TEST_F(LabourTest, StationCraftsOneToolPerKindAndNeverADowngrade)
{
    Entity e = zombie();
    e.inventory = {{items::Diamond, 2}, {items::IronIngot, 2}, {items::Stick, 2}};
    EntityManager::tryMobCrafting(e, true);
    // The best sword comes first and goes straight into the hand.
    EXPECT_EQ(e.equipMain, items::DiamondSword);
    EXPECT_EQ(count(e, items::IronSword), 0);
    // Two ingots and a stick would still be there for an iron sword, so it is the better one in
    // hand that prevents it.
    EntityManager::tryMobCrafting(e, true);
    EXPECT_EQ(count(e, items::IronSword), 0) << "a better sword is carried";
    EXPECT_EQ(count(e, items::IronIngot), 2);

    Entity h = zombie();
    h.equipMain = items::IronSword;
    // One cobblestone and one stone: neither is enough alone, so the sword shows that they are
    // counted as one material.
    h.inventory = {{itemOfBlock(BlockId::Cobblestone), 1}, {itemOfBlock(BlockId::Stone), 1}, {items::Stick, 1}};
    EntityManager::tryMobCrafting(h, true);
    EXPECT_EQ(count(h, items::StoneSword), 0);
    EXPECT_EQ(h.equipMain, items::IronSword);
    // The same stock with an empty hand; now the stone sword is an improvement and is made.
    h.equipMain = ITEM_NONE;
    EntityManager::tryMobCrafting(h, true);
    EXPECT_EQ(h.equipMain, items::StoneSword) << "stone from cobblestone and stone together";
    EXPECT_EQ(count(h, itemOfBlock(BlockId::Cobblestone)) + count(h, itemOfBlock(BlockId::Stone)), 0);

    Entity a = zombie();
    // Five leather make one helmet, which goes on at once into armour slot 0 and leaves the
    // inventory empty.
    a.inventory = {{items::Leather, 5}};
    EntityManager::tryMobCrafting(a, true);
    EXPECT_EQ(a.equipArmor[0], items::LeatherHelmet);
    EXPECT_TRUE(a.inventory.empty());
}

TEST_F(LabourTest, ToolsAreChosenByTheBlocksMaterial)
{
    Entity e = zombie();
    // No tool suits glass, so the sword must stay in the inventory.
    e.inventory = {{items::GoldenSword, 1}};
    EntityManager::autoEquipBestToolForBlock(e, BlockId::Glass);
    EXPECT_EQ(e.equipMain, ITEM_NONE);
    // The golden and the wooden pickaxe rank the same, and a fixed choice by id keeps the result
    // from depending on the order of the inventory.
    e.inventory = {{items::GoldenPickaxe, 1}, {items::WoodPickaxe, 1}, {items::IronSword, 1}};
    EntityManager::autoEquipBestToolForBlock(e, BlockId::Stone);
    EXPECT_EQ(e.equipMain, items::WoodPickaxe) << "equal ranks: the lower id";
    // The tool in hand is changed when the block asks for another kind; for planks, with no axe, a
    // sword replaces the pickaxe.
    EntityManager::autoEquipBestToolForBlock(e, BlockId::Planks);
    EXPECT_EQ(e.equipMain, items::IronSword) << "no axe: the best sword";
}

TEST_F(LabourTest, StandingTreesAndStations)
{
    EntityManager m(world, 81, DimId::Overworld);
    // Four logs with a leaf block straight on top, the plain case of a tree.
    fillCells(world, {0, 65, 0}, {0, 68, 0}, BlockId::WoodOak);
    fillCells(world, {0, 69, 0}, {0, 69, 0}, BlockId::LeavesOak);
    EXPECT_TRUE(m.isStandingTree({0, 65, 0}));
    // Seven logs and no leaves near the top, such as a built column, which mobs should not take
    // for a tree.
    fillCells(world, {3, 65, 0}, {3, 71, 0}, BlockId::WoodOak);
    EXPECT_FALSE(m.isStandingTree({3, 65, 0})) << "a pole of logs";
    fillCells(world, {6, 65, 0}, {6, 66, 0}, BlockId::WoodOak);
    // The leaf is not above the trunk but beside the air cell over it, which is enough.
    fillCells(world, {7, 67, 0}, {7, 67, 0}, BlockId::LeavesOak);
    EXPECT_TRUE(m.isStandingTree({6, 65, 0})) << "air above, leaves beside";

    // Measured to the cells' corners, the first two tables are (-0.5, 3.5) and (0.5, -3.5) away
    // along x and z, both about 3.54, and the third 5.52. The tie makes the order of the search
    // visible.
    fillCells(world, {-4, 65, 3}, {-4, 65, 3}, BlockId::CraftingTable);
    fillCells(world, {-3, 65, -4}, {-3, 65, -4}, BlockId::CraftingTable);
    fillCells(world, {-4, 65, 5}, {-4, 65, 5}, BlockId::CraftingTable);
    glm::ivec3 found;
    ASSERT_TRUE(m.findCraftStationNear({-3.5f, 65.0f, -0.5f}, 8.0f, found));
    EXPECT_EQ(found, glm::ivec3(-3, 65, -4)) << "equal distance: the lower z first";
    // A negative radius holds no cell, not even the nearest one.
    EXPECT_FALSE(m.findCraftStationNear({-3.5f, 65.0f, -0.5f}, -1.0f, found));
}

// Goes through breaking and then placing; refusals must leave the world as it was, and successes
// must be reported.
TEST_F(LabourTest, MobsBreakAndPlaceOnlyWhatTheyMay)
{
    EntityManager m(world, 82, DimId::Overworld);
    int edits = 0;
    BlockId broken = BlockId::Air;
    // The callbacks store what the manager reports, so the one real break below must account for
    // the single edit.
    m.onChunkEdited = [&](const ChunkPos&) { ++edits; };
    m.onMobBrokeBlock = [&](const glm::ivec3&, BlockId b) { broken = b; };
    fillCells(world, {0, 65, 0}, {0, 65, 0}, BlockId::Chest);
    fillCells(world, {1, 65, 0}, {1, 65, 0}, BlockId::Stone);
    EXPECT_FALSE(m.tryMobBreakBlock({0, 65, 0}, true));
    EXPECT_EQ(world.getBlock(0, 65, 0), BlockId::Chest);
    // A height of 256 is refused before any block is read.
    EXPECT_FALSE(m.tryMobBreakBlock({1, 256, 0}, true));
    EXPECT_FALSE(m.tryMobBreakBlock({500, 65, 0}, true)) << "no chunk there";
    // x 500 belongs to chunk 31. Asking about a block there must not create that chunk.
    EXPECT_EQ(world.getChunk({31, 0}), nullptr) << "and none is made";
    EXPECT_TRUE(m.tryMobBreakBlock({1, 65, 0}, true));
    EXPECT_EQ(world.getBlock(1, 65, 0), BlockId::Air);
    EXPECT_EQ(broken, BlockId::Stone);
    EXPECT_EQ(edits, 1);
    // The dropped item waits in pending() and is not yet in the list of entities.
    ASSERT_EQ(m.pending().size(), 1u);
    EXPECT_EQ(m.pending()[0].itemId, itemOfBlock(BlockId::Stone));

    // Protected cells stay as they are and report nothing broken.
    world.editGuard = [](const glm::ivec3& c) { return c.x == 4; };
    fillCells(world, {4, 65, 0}, {4, 65, 0}, BlockId::Stone);
    world.editGuard = [](const glm::ivec3& c) { return c.x == 4; };
    EXPECT_FALSE(m.tryMobBreakBlock({4, 65, 0}, false));
    // Removed again so that the placing tests below run without a guard.
    world.editGuard = nullptr;

    Entity& builder = m.spawn(EntityType::Zombie, {5.5f, 65.0f, 5.5f});
    // The id is kept because the list may change; the mob is found again by it further down.
    const uint32_t builderId = builder.netId;
    player.pos = glm::vec3(8.5f, 65.0f, 8.5f);
    EXPECT_FALSE(m.tryMobPlaceBlock(builder, player, {8, 65, 8}, BlockId::Stone)) << "the player stands there";
    fillCells(world, {10, 65, 10}, {10, 65, 10}, BlockId::Water);
    EXPECT_FALSE(m.tryMobPlaceBlock(builder, player, {10, 65, 10}, BlockId::Stone));
    // Tall grass gives way to a placed block, whereas water in the cell before it does not.
    fillCells(world, {11, 65, 10}, {11, 65, 10}, BlockId::TallGrass);
    EXPECT_TRUE(m.tryMobPlaceBlock(builder, player, {11, 65, 10}, BlockId::Stone));
    // The cell is free and the player far from it; the kind of block is the reason for the
    // refusal.
    EXPECT_FALSE(m.tryMobPlaceBlock(builder, player, {12, 65, 10}, BlockId::Chest));

    // A rising mob pillars up: the block goes under its feet and lifts it.
    Entity& riser = m.mutableEntities()[static_cast<size_t>(m.indexOfNetId(builderId))];
    // The feet at 65.9 are in cell y 65, the same cell the block is meant for.
    riser.pos.y = 65.9f;
    riser.vel.y = 0.0f;
    EXPECT_FALSE(m.tryMobPlaceBlock(riser, player, {5, 65, 5}, BlockId::Stone)) << "not rising";
    // An upward speed alone turns the refusal into a placement.
    riser.vel.y = 3.0f;
    EXPECT_TRUE(m.tryMobPlaceBlock(riser, player, {5, 65, 5}, BlockId::Stone));
    // The block's top is at y 66, and the mob is set just above it so that it does not stand
    // inside the block.
    EXPECT_NEAR(riser.pos.y, 66.001f, 1e-4f);
}

// No player is shut in by a mob's solid block, whoever the mob acts against:
// a guest standing in the cell, or reaching into it, refuses it as the local
// player does, and so does the local player while the mob thinks for a guest
// (the stand-in it is given then is the guest). A body beside the cell, or a
// half-size guest under it, leaves it free.
TEST_F(LabourTest, NoMobBuildsIntoAPlayer)
{
    struct Case {
        const char* what;
        glm::vec3 localFeet;
        glm::vec3 guestFeet;
        uint32_t guestMode;
        bool actsForGuest;
        glm::ivec3 cell;
        bool placed;
    };
    const glm::vec3 away(-8.5f, 65.0f, -8.5f);
    const glm::vec3 there(8.5f, 65.0f, 8.5f);
    // Rows differ in who is in the cell and for whom the mob acts. The cell at y 66 is tried
    // against a guest with feet at 65: the normal body reaches into it, the half-size one of mode
    // 5 does not.
    const Case cases[] = {
        {"guest in the cell", away, there, 0, false, {8, 65, 8}, false},
        {"guest's head in the cell", away, there, 0, false, {8, 66, 8}, false},
        {"guest beside the cell", away, {10.5f, 65.0f, 8.5f}, 0, false, {8, 65, 8}, true},
        {"half-size guest under the cell", away, there, 5, false, {8, 66, 8}, true},
        {"local player in the cell, acting for a guest", there, away, 0, true, {8, 65, 8}, false},
        {"both away, acting for a guest", {-4.5f, 65.0f, -4.5f}, away, 0, true, {8, 65, 8}, true},
    };
    Inventory inventory;
    for (const Case& k : cases) {
        // Clears both tested cells, since a block from the row before would refuse the next one
        // for the wrong reason.
        fillCells(world, {8, 65, 8}, {8, 66, 8}, BlockId::Air);
        EntityManager m(world, 84, DimId::Overworld);
        EntityManager::ActivityAnchor guest;
        guest.playerId = 2;
        guest.pos = k.guestFeet;
        guest.gameMode = k.guestMode;
        player.pos = k.localFeet;
        // The guests reach the manager through an update, so one short step has to run before the
        // placement. The builder is spawned after it and takes no part in that step.
        m.update(player, inventory, 0.01f, 1.0, false, false, false, {guest}, 0.5f);
        Entity& builder = m.spawn(EntityType::Zombie, {5.5f, 65.0f, 5.5f});
        Player standIn;
        standIn.pos = k.guestFeet;
        // The target is the player the mob acts against; whoever is not the target must still be
        // kept out of the block.
        const Player& target = k.actsForGuest ? standIn : player;
        EXPECT_EQ(m.tryMobPlaceBlock(builder, target, k.cell, BlockId::Stone), k.placed) << k.what;
        // The return value and the world have to agree, so a refusal that still placed the block
        // would show.
        EXPECT_EQ(world.getBlock(k.cell.x, k.cell.y, k.cell.z), k.placed ? BlockId::Stone : BlockId::Air) << k.what;
    }
    fillCells(world, {8, 65, 8}, {8, 66, 8}, BlockId::Air);
}

// Four drops lie around a zombie: the two nearest are not for it, so the stick at 3 blocks must
// win over the coal at 6.
TEST_F(LabourTest, LootersPickTheNearestFreeDrop)
{
    EntityManager m(world, 83, DimId::Overworld);
    Entity& z = mob(m, EntityType::Zombie, {0.5f, 65.0f, 0.5f});
    const uint32_t zid = z.netId;
    m.spawnDrop({3.5f, 65.0f, 0.5f}, items::Stick, 2);
    m.spawnDrop({6.5f, 65.0f, 0.5f}, items::Coal, 1);
    m.spawnDrop({1.5f, 65.0f, 0.5f}, items::Bone, 1);
    ItemStack caged(items::Stick, 1);
    // Giving the stack a caged type turns an ordinary stick into a cage with a mob in it, which
    // looters pass over.
    caged.caged.type = 0;
    m.spawnDrop({0.5f, 65.0f, 1.5f}, caged, glm::vec3(0.0f));
    // Drops wait in pending() until this call; only then can looters find them in the list.
    m.flushPending();
    std::vector<Entity>& list = m.mutableEntities();
    // Delays are set by hand so that the bone alone is still waiting to be picked up.
    for (Entity& d : list)
        d.pickupDelay = d.itemId == items::Bone ? 0.5f : 0.0f;
    // The flush has made the list grow, so the zombie is looked up again by its id.
    Entity& looter = list[static_cast<size_t>(m.indexOfNetId(zid))];
    EXPECT_FALSE(m.tickMobLooting(looter, 0.05f)) << "the first frame only chooses";
    // Index 1 is the stick: the drops follow the zombie in the order in which they were spawned.
    EXPECT_EQ(looter.lootTargetNetId, list[1].netId) << "the bone is not ready, the cage is no loot";
    EXPECT_TRUE(m.tickMobLooting(looter, 0.05f));
    // The second step walks toward the chosen drop, which lies along +x.
    EXPECT_GT(looter.wishDir.x, 0.0f);

    // A cow does not loot: no step is taken and no target is chosen, though drops lie near.
    Entity cow = m.makeMob(EntityType::Cow, {0.5f, 65.0f, 0.5f});
    EXPECT_FALSE(m.tickMobLooting(cow, 0.05f));
    EXPECT_EQ(cow.lootTargetNetId, 0u);
}

// Takes a zombie with wood but no table through the steps of making one, placing it, crafting at
// it and losing it.
TEST_F(LabourTest, CraftingMobsSetUpATableWhenTheyNeedOne)
{
    EntityManager m(world, 84, DimId::Overworld);
    Entity& z = mob(m, EntityType::Zombie, {0.5f, 65.0f, 0.5f});
    // Eight planks cover the table, which takes 4, and leave 4 for the sword that needs the
    // station.
    z.inventory = {{kPlanks, 8}, {items::Stick, 1}};
    player.pos = glm::vec3(20.5f, 65.0f, 20.5f);
    ASSERT_TRUE(EntityManager::mobNeedsCraftStation(z));
    EXPECT_TRUE(m.tickMobCraftStation(z, player, 0.05f));
    EXPECT_TRUE(z.hasCraftStation);
    EXPECT_EQ(world.getBlock(z.craftStation.x, z.craftStation.y, z.craftStation.z), BlockId::CraftingTable);
    // The table went from the inventory into the world, and the mob remembers its cell.
    EXPECT_EQ(count(z, kTable), 0);
    // Ends the wait between two crafts by hand, so the next step may craft at once. Crafting then
    // sets it to 0.6 again.
    z.craftCd = 0.0f;
    EXPECT_TRUE(m.tickMobCraftStation(z, player, 0.05f));
    EXPECT_EQ(z.equipMain, items::WoodSword);
    EXPECT_EQ(z.craftCd, 0.6f);

    // The remembered cell is checked against the world, so a table that is gone is dropped from
    // memory; two sticks give no reason to build a new one.
    world.setBlock(z.craftStation.x, z.craftStation.y, z.craftStation.z, BlockId::Air);
    z.inventory = {{items::Stick, 2}};
    EXPECT_FALSE(m.tickMobCraftStation(z, player, 0.05f));
    EXPECT_FALSE(z.hasCraftStation) << "a broken table is forgotten";
}

} // namespace
} // namespace tevak2
