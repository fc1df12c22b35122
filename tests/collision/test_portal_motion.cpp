#include "block/BlockRegistry.h"
#include "collision/PortalOpening.h"
#include "util/AABB.h"
#include "collision/Physics.h"
#include "collision/PortalMotion.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace tevak2 {
namespace {

using Physics::OrientedBox;
using Physics::PortalMotion;

const glm::vec3 kPortalBody(0.6f, 1.8f, 0.6f);

void expectNear(const glm::vec3& got, const glm::vec3& want, float eps)
{
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

PortalOpening opening(glm::vec3 center, glm::vec3 normal, int dim = 0)
{
    PortalOpening o;
    o.open = 1;
    o.dim = dim;
    o.center = center;
    o.normal = normal;
    o.up = {0, 1, 0};
    o.right = glm::cross(o.up, o.normal);
    return o;
}

// Oriented boxes

TEST(OrientedBox, BoundsOfRotatedAndDegenerateRotations)
{
    OrientedBox turned{{0, 0, 0}, {2, 1, 2}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))};
    const AABB b = Physics::orientedBoxBounds(turned);
    EXPECT_NEAR(b.max.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.max.z, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.max.y, 0.5f, 1e-5f);

    // A zero quaternion is no rotation; an unnormalised one is normalised.
    const OrientedBox zero{{1, 2, 3}, {2, 4, 6}, glm::quat(0, 0, 0, 0)};
    EXPECT_EQ(Physics::orientedBoxBounds(zero), (AABB{{0, 0, 0}, {2, 4, 6}}));
    const OrientedBox scaled{{0, 0, 0}, {2, 1, 2}, turned.rotation * 3.0f};
    const AABB s = Physics::orientedBoxBounds(scaled);
    EXPECT_NEAR(s.max.x, b.max.x, 1e-4f);
}

TEST(OrientedBox, SeparatingAxisContactAlongX)
{
    struct Case {
        float offset;
        bool hit;
    };
    for (const Case c : {Case{0.25f, true}, Case{0.9f, true}, Case{1.0f, false}, Case{-0.4f, true}}) {
        const OrientedBox a{{0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0)};
        const OrientedBox b{{c.offset, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0)};
        glm::vec3 n(9.0f);
        float depth = -1.0f;
        EXPECT_EQ(Physics::orientedBoxesIntersect(a, b, &n, &depth), c.hit) << c.offset;
        if (c.hit) {
            expectNear(n, {c.offset < 0 ? -1.0f : 1.0f, 0, 0}, 1e-6f);
            EXPECT_NEAR(depth, 1.0f - std::abs(c.offset), 1e-6f);
        } else {
            expectNear(n, glm::vec3(9.0f), 0.0f); // outputs untouched on a miss
            EXPECT_EQ(depth, -1.0f);
        }
    }
    // A box turned 45 degrees reaches further along x than its half width.
    const OrientedBox a{{0, 0, 0}, {1, 1, 1}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))};
    const OrientedBox b{{1.1f, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0)};
    EXPECT_TRUE(Physics::orientedBoxesIntersect(a, b));
}

class OrientedBoxWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        for (int z = -2; z <= 2; ++z) {
            for (int x = -2; x <= 2; ++x)
                world.setBlock(x, 63, z, BlockId::Stone);
        }
    }
    World world;
};

TEST_F(OrientedBoxWorld, DroppedBoxRestsOnTheFloor)
{
    OrientedBox box{{0.5f, 65.0f, 0.5f}, {0.5f, 0.5f, 0.5f}, glm::quat(1, 0, 0, 0)};
    glm::vec3 vel(1.0f, -5.0f, 0.0f);
    const MoveResult r = Physics::moveOrientedBox(world, box, vel, {0.0f, -2.0f, 0.0f});
    EXPECT_TRUE(r.onGround);
    EXPECT_TRUE(r.hitY);
    EXPECT_FALSE(r.hitX);
    EXPECT_NEAR(box.center.y - 0.25f, 64.001f, 1e-4f);
    EXPECT_EQ(vel.y, 0.0f);
    EXPECT_EQ(vel.x, 1.0f);

    // Moving away from the contact keeps the velocity.
    glm::vec3 up(0.0f, 3.0f, 0.0f);
    Physics::moveOrientedBox(world, box, up, {0.0f, 0.1f, 0.0f});
    EXPECT_EQ(up.y, 3.0f);

    EXPECT_FALSE(Physics::orientedBoxCollides(world, box));
    OrientedBox sunk = box;
    sunk.center.y = 64.1f;
    EXPECT_TRUE(Physics::orientedBoxCollides(world, sunk));
    // Turned 45 degrees about z beside the floor's edge (x = 3): its bounds
    // reach into the top corner of the last floor block, the box does not.
    const OrientedBox tilted{{3.3f, 64.3f, 0.5f}, {0.5f, 0.5f, 0.5f},
                             glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))};
    EXPECT_LT(Physics::orientedBoxBounds(tilted).min.y, 64.0f);
    EXPECT_LT(Physics::orientedBoxBounds(tilted).min.x, 3.0f);
    EXPECT_FALSE(Physics::orientedBoxCollides(world, tilted));
    OrientedBox square = tilted;
    square.rotation = glm::quat(1, 0, 0, 0);
    square.center.y = 64.2f;
    square.center.x = 3.2f;
    EXPECT_TRUE(Physics::orientedBoxCollides(world, square));
}

// Portal holes

class PortalLayer : public ::testing::Test {
protected:
    void SetUp() override { BlockRegistry::init(); }
};

// Holes reach a scan only through the context it is given: the same world
// without them, a null list and a count of 0 all keep the blocks solid.
TEST_F(PortalLayer, HolesApplyToTheirContextOnly)
{
    World a;
    World b;
    for (World* w : {&a, &b}) {
        for (int y = 64; y <= 66; ++y)
            w->setBlock(0, y, 10, BlockId::Stone);
    }
    const AABB probe{{0.2f, 64.2f, 10.2f}, {0.8f, 66.8f, 10.8f}};
    const AABB hole{{0, 64, 10}, {1, 67, 11}};
    EXPECT_FALSE(Physics::boxCollides({a, &hole, 1}, probe));
    EXPECT_TRUE(Physics::boxCollides(a, probe));
    EXPECT_TRUE(Physics::boxCollides(b, probe));

    EXPECT_TRUE(Physics::boxCollides({a, nullptr, 1}, probe));
    EXPECT_TRUE(Physics::boxCollides({a, &hole, 0}, probe));
    EXPECT_TRUE(Physics::boxCollides({a, &hole, -3}, probe));
}

TEST_F(PortalLayer, ContextLendsTheFirst256Boxes)
{
    World w;
    std::vector<AABB> holes;
    for (int i = 0; i < 300; ++i)
        holes.push_back({{float(i), 64, 0}, {float(i + 1), 65, 1}});
    w.setBlock(255, 64, 0, BlockId::Stone);
    w.setBlock(256, 64, 0, BlockId::Stone);
    const Physics::MoveContext ctx(w, holes.data(), 300);
    EXPECT_FALSE(Physics::boxCollides(ctx, {{255.2f, 64.2f, 0.2f}, {255.8f, 64.8f, 0.8f}}));
    EXPECT_TRUE(Physics::boxCollides(ctx, {{256.2f, 64.2f, 0.2f}, {256.8f, 64.8f, 0.8f}}));
}

// The setters lend holes and the carried record only for the context's own
// world, switch them off for a null world, a null list or a count below 1,
// and keep at most 256 boxes.
TEST_F(PortalLayer, SettersLendOnlyForTheContextsWorld)
{
    World a;
    World b;
    std::vector<AABB> holes(300, AABB{{0, 64, 10}, {1, 67, 11}});
    struct Case {
        const World* world;
        const AABB* boxes;
        int count;
        int lent; // the hole count the context keeps
    };
    const Case cases[] = {
        {&a, holes.data(), 1, 1},   {&a, holes.data(), 300, 256}, {&b, holes.data(), 1, 0},
        {nullptr, holes.data(), 1, 0}, {&a, nullptr, 5, 0},        {&a, holes.data(), 0, 0},
        {&a, holes.data(), -2, 0},
    };
    for (const Case& c : cases) {
        Physics::MoveContext ctx(a, holes.data(), 7);
        ctx.setPortalHoles(c.world, c.boxes, c.count);
        EXPECT_EQ(ctx.holeCount, c.lent) << c.count;
        EXPECT_EQ(ctx.holes, c.lent > 0 ? c.boxes : nullptr) << c.count;
    }

    Physics::PortalMotion motion;
    Physics::MoveContext ctx(a);
    ctx.setPortalMotion(&a, &motion);
    EXPECT_EQ(ctx.carried, &motion);
    ctx.setPortalMotion(&b, &motion);
    EXPECT_EQ(ctx.carried, nullptr) << "a record for another world is not lent";
    ctx.setPortalMotion(&a, &motion);
    ctx.setPortalMotion(nullptr, nullptr);
    EXPECT_EQ(ctx.carried, nullptr) << "nulls remove the hook";
}

// Oriented boxes and their moves honour the context's holes as well.
TEST_F(PortalLayer, OrientedBoxesPassThroughHoles)
{
    World w;
    for (int x = -2; x <= 2; ++x) {
        for (int z = -2; z <= 2; ++z)
            w.setBlock(x, 63, z, BlockId::Stone);
    }
    const AABB hole{{-1, 63, -1}, {2, 64, 2}};
    const Physics::MoveContext ctx(w, &hole, 1);
    const OrientedBox sunk{{0.5f, 63.5f, 0.5f}, {0.5f, 0.5f, 0.5f}};
    EXPECT_TRUE(Physics::orientedBoxCollides(w, sunk));
    EXPECT_FALSE(Physics::orientedBoxCollides(ctx, sunk));

    OrientedBox box{{0.5f, 64.5f, 0.5f}, {0.5f, 0.5f, 0.5f}};
    glm::vec3 vel(0.0f, -1.0f, 0.0f);
    const MoveResult r = Physics::moveOrientedBox(ctx, box, vel, {0.0f, -1.0f, 0.0f});
    EXPECT_FALSE(r.onGround || r.hitY);
    EXPECT_NEAR(box.center.y, 63.5f, 1e-4f);
}

// Portal motion

// Pair 0: blue faces +z at the origin, orange faces +x twenty blocks east.
class PortalWalk : public PortalLayer {
protected:
    void SetUp() override
    {
        PortalLayer::SetUp();
        pairs[0].p[0] = opening({0.5f, 65.0f, 0.0f}, {0, 0, 1});
        pairs[0].p[1] = opening({20.0f, 65.0f, 0.5f}, {1, 0, 0});
    }

    MoveResult walk(glm::vec3& feet, glm::vec3& vel, const glm::vec3& delta)
    {
        motion.openings = pairs;
        motion.body = &feet;
        return Physics::moveEntity({world, nullptr, 0, &motion}, feet, kPortalBody, vel, delta);
    }

    World world;
    PortalPair pairs[PortalMotion::kPairs];
    PortalMotion motion;
};

TEST_F(PortalWalk, WalkingThroughBlueComesOutOfOrange)
{
    glm::vec3 feet(0.5f, 64.1f, 1.0f);
    glm::vec3 vel(0.0f, 0.0f, -5.0f);
    walk(feet, vel, {0.0f, 0.0f, -2.0f});
    EXPECT_EQ(motion.exit, 1);
    ASSERT_EQ(motion.crossings.size(), 1u);
    EXPECT_EQ(motion.crossings[0].exit, 1);
    // One block before the opening, one after it, now heading east.
    expectNear(feet, {21.0f, 64.1f, 0.5f}, 0.02f);
    expectNear(vel, {5.0f, 0.0f, 0.0f}, 1e-3f);
    expectNear(motion.rotation * glm::vec3(0, 0, -1), {1, 0, 0}, 1e-5f);
    expectNear(motion.look, {1, 0, 0}, 1e-5f);
    EXPECT_EQ(motion.destinationDimension, -1);
}

TEST_F(PortalWalk, WalkingThroughOrangeComesOutOfBlue)
{
    glm::vec3 feet(21.0f, 64.1f, 0.5f);
    glm::vec3 vel(-4.0f, 0.0f, 0.0f);
    walk(feet, vel, {-2.0f, 0.0f, 0.0f});
    EXPECT_EQ(motion.exit, 0);
    ASSERT_EQ(motion.crossings.size(), 1u);
    expectNear(feet, {0.5f, 64.1f, 1.0f}, 0.02f);
}

TEST_F(PortalWalk, MissingTheOpeningCrossesNothing)
{
    glm::vec3 feet(3.5f, 64.1f, 1.0f);
    glm::vec3 vel(0.0f);
    walk(feet, vel, {0.0f, 0.0f, -2.0f});
    EXPECT_EQ(motion.exit, -1);
    EXPECT_TRUE(motion.crossings.empty());
    expectNear(feet, {3.5f, 64.1f, -1.0f}, 1e-4f);

    // A body that is not the carried one is never carried.
    glm::vec3 other(0.5f, 64.1f, 1.0f);
    motion.openings = pairs;
    motion.body = &feet;
    Physics::moveEntity({world, nullptr, 0, &motion}, other, kPortalBody, vel, {0.0f, 0.0f, -2.0f});
    EXPECT_TRUE(motion.crossings.empty());
}

TEST_F(PortalWalk, CrossingIntoAnotherDimensionEndsTheMove)
{
    pairs[0].p[1].dim = 2;
    glm::vec3 feet(0.5f, 64.1f, 1.0f);
    glm::vec3 vel(0.0f, 0.0f, -5.0f);
    const MoveResult r = walk(feet, vel, {0.0f, -0.2f, -2.0f});
    EXPECT_FALSE(r.onGround || r.hitX || r.hitY || r.hitZ);
    EXPECT_EQ(motion.exit, 1);
    EXPECT_EQ(motion.destinationDimension, 2);
    // Just in front of the orange opening, feet below its centre.
    EXPECT_GT(motion.destinationPosition.x, 20.0f);
    EXPECT_LT(motion.destinationPosition.x, 20.01f);
    EXPECT_NEAR(motion.destinationPosition.y + kPortalBody.y * 0.5f, 65.0f, 0.3f);
    // The body itself stays just before the blue opening.
    EXPECT_GT(feet.z, -0.01f);
    EXPECT_LT(feet.z, 0.1f);
}

// Openings tagged with another instance are not there for this body; an exit
// in another instance of the same dimension ends the move like another dimension.
TEST_F(PortalWalk, InstanceTagsChooseOpeningsAndEndTheMove)
{
    motion.instance = 3;
    pairs[0].p[0].address = 5;
    glm::vec3 feet(0.5f, 64.1f, 1.0f);
    glm::vec3 vel(0.0f, 0.0f, -5.0f);
    walk(feet, vel, {0.0f, 0.0f, -2.0f});
    EXPECT_EQ(motion.exit, -1);
    EXPECT_TRUE(motion.crossings.empty());

    pairs[0].p[0].address = 3;
    pairs[0].p[1].address = 4;
    feet = {0.5f, 64.1f, 1.0f};
    const MoveResult r = walk(feet, vel, {0.0f, -0.2f, -2.0f});
    EXPECT_FALSE(r.onGround || r.hitX || r.hitY || r.hitZ);
    EXPECT_EQ(motion.exit, 1);
    EXPECT_EQ(motion.destinationDimension, 0);
    EXPECT_EQ(motion.destinationInstance, 4);
    EXPECT_GT(motion.destinationPosition.x, 20.0f);
    EXPECT_GT(feet.z, -0.01f);
}

TEST_F(PortalWalk, FacingOpeningsCrossAtMostFourTimes)
{
    // Blue faces +z at z 0, orange faces -z at z 1: whatever enters blue
    // comes out of orange heading straight back into blue.
    pairs[0].p[1] = opening({0.5f, 65.0f, 1.0f}, {0, 0, -1});
    glm::vec3 feet(0.5f, 64.1f, 0.5f);
    glm::vec3 vel(0.0f, 0.0f, -4.0f);
    walk(feet, vel, {0.0f, 0.0f, -10.0f});
    EXPECT_EQ(motion.crossings.size(), 4u);
}

TEST_F(PortalWalk, WallBehindTheOpeningLetsTheBodyThrough)
{
    // Blue lies on a stone wall; its support cells are passable while the
    // body straddles it, so the body's centre reaches the plane.
    for (int y = 62; y <= 68; ++y) {
        for (int x = -2; x <= 3; ++x)
            world.setBlock(x, y, -1, BlockId::Stone);
    }
    PortalOpening& blue = pairs[0].p[0];
    blue.supports[0] = {0, 64, -1};
    blue.supports[1] = {0, 65, -1};
    blue.supportCount = 2;

    glm::vec3 blocked(0.5f, 64.1f, 1.0f);
    glm::vec3 vel(0.0f);
    const MoveResult plain = Physics::moveEntity(world, blocked, kPortalBody, vel, {0.0f, 0.0f, -2.0f});
    EXPECT_TRUE(plain.hitZ);
    EXPECT_NEAR(blocked.z, 0.301f, 1e-4f);

    glm::vec3 feet(0.5f, 64.1f, 1.0f);
    walk(feet, vel, {0.0f, 0.0f, -2.0f});
    EXPECT_EQ(motion.exit, 1);
    EXPECT_GT(feet.x, 20.0f);
}

TEST(PortalMotionRecord, MoveAssignmentTakesTheCrossings)
{
    glm::vec3 feet(1.0f);
    PortalMotion a;
    a.body = &feet;
    a.dimension = 4;
    a.exit = 3;
    a.destinationDimension = 7;
    a.crossings.push_back({3, {1, 2, 3}});
    PortalMotion b;
    b.crossings.push_back({9, {0, 0, 0}});
    b = std::move(a);
    EXPECT_EQ(b.body, &feet);
    EXPECT_EQ(b.dimension, 4);
    EXPECT_EQ(b.exit, 3);
    EXPECT_EQ(b.destinationDimension, 7);
    ASSERT_EQ(b.crossings.size(), 1u);
    EXPECT_EQ(b.crossings[0].exit, 3);
    EXPECT_TRUE(a.crossings.empty());
}

// Opening queries used by collision

TEST(PortalQueries, LinkHoleAndTests)
{
    const PortalOpening blue = opening({0.5f, 65.0f, 0.0f}, {0, 0, 1});
    const PortalOpening orange = opening({20.0f, 70.0f, 3.5f}, {-1, 0, 0});
    const glm::mat4 link = portalLink(blue, orange);
    expectNear(glm::vec3(link * glm::vec4(blue.center, 1.0f)), orange.center, 1e-3f);
    expectNear(glm::vec3(link * glm::vec4(-blue.normal, 0.0f)), orange.normal, 1e-4f);

    PortalOpening wall = blue;
    wall.supports[0] = {0, 64, 10};
    wall.supports[1] = {0, 66, 10};
    wall.supports[2] = {0, 65, 10};
    wall.supportCount = 3;
    EXPECT_EQ(portalHole(wall), (AABB{{0, 64, 10}, {1, 67, 11}}));
    EXPECT_EQ(portalHole(blue), (AABB{{-0.5f, 64, -1}, {1.5f, 66, 1}}));

    float t = -1.0f;
    EXPECT_TRUE(portalCenterCrossed(blue, {0.5f, 65, 0.5f}, {0.5f, 65, -0.5f}, kPortalBody, t, 0.0f));
    EXPECT_NEAR(t, 0.5f, 1e-5f);
    EXPECT_FALSE(portalCenterCrossed(blue, {0.5f, 65, -0.5f}, {0.5f, 65, 0.5f}, kPortalBody, t, 0.0f));
    EXPECT_FALSE(portalCenterCrossed(blue, {4.5f, 65, 0.5f}, {4.5f, 65, -0.5f}, kPortalBody, t, 0.0f));
    PortalOpening closed = blue;
    closed.open = 0;
    EXPECT_FALSE(portalCenterCrossed(closed, {0.5f, 65, 0.5f}, {0.5f, 65, -0.5f}, kPortalBody, t, 0.0f));

    EXPECT_TRUE(portalStraddleAllowed(blue, {0.5f, 65, 0.25f}, kPortalBody, 0.0f));
    EXPECT_FALSE(portalStraddleAllowed(blue, {0.5f, 65, 0.5f}, kPortalBody, 0.0f));
    EXPECT_TRUE(portalStraddleAllowed(blue, {0.5f, 65, 0.5f}, kPortalBody, 0.25f));
    EXPECT_FALSE(portalStraddleAllowed(blue, {0.5f, 65, -0.01f}, kPortalBody, 1.0f));
    EXPECT_FALSE(portalStraddleAllowed(blue, {1.1f, 65, 0.2f}, kPortalBody, 1.0f));

    // Slow travellers leave at 3.2 along the exit normal; fast ones keep their speed.
    const PortalTraveller slow = portalTravelStraddle(blue, orange, {{0.5f, 65, 0}, {0, 0, -1}, {0, 0, -1}}, kPortalBody);
    EXPECT_NEAR(glm::dot(slow.vel, orange.normal), 3.2f, 1e-4f);
    const PortalTraveller fast = portalTravelStraddle(blue, orange, {{0.5f, 65, 0}, {0, 0, -14}, {0, 0, -1}}, kPortalBody);
    EXPECT_NEAR(glm::length(fast.vel), 14.0f, 1e-3f);
    EXPECT_GE(glm::dot(fast.center - orange.center, orange.normal), 0.004f - 1e-6f);
}

// Two openings cut in a stone wall, only the first lent: a body walks through
// the lent one and stops at the other, whatever lies past the count.
TEST_F(PortalLayer, WalkPassesOnlyTheLentHoles)
{
    World world;
    for (int y = 60; y <= 68; ++y) {
        for (int z = 0; z <= 5; ++z) {
            for (int x = 0; x <= 5; ++x) {
                if (y <= 64 || x == 5)
                    world.setBlock(x, y, z, BlockId::Stone);
            }
        }
    }
    const AABB holes[] = {{{5, 65, 1}, {6, 67, 2}}, {{5, 65, 4}, {6, 67, 5}}};
    Physics::MoveContext ctx(world);
    ctx.setPortalHoles(&world, holes, 1);
    struct Walk {
        float z;
        bool through;
    };
    const Walk walks[] = {{1.5f, true}, {4.5f, false}};
    for (const Walk& w : walks) {
        glm::vec3 pos(3.0f, 65.05f, w.z);
        glm::vec3 vel(0.0f);
        Physics::moveEntity(ctx, pos, {0.6f, 1.5f, 0.6f}, vel, {3.0f, 0.0f, 0.0f});
        EXPECT_EQ(pos.x > 5.9f, w.through) << w.z;
    }
}

} // namespace
} // namespace tevak2
