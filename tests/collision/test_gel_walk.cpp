/*
 * Checks a body walking on walls and ceilings coated with adhesion gel, from finding a coated face
 * to taking hold, walking and letting go. The fixture builds the same room afresh for each test.
 * The up vector points out of the surface towards the body, so it is -x on the east wall and -y on
 * the ceiling. A step takes one state and returns the next, so the tests feed each result back in
 * until the body changes surface or lets go.
 */
#include "block/BlockRegistry.h"
#include "collision/GelWalk.h"
#include "collision/Physics.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

constexpr BlockId kWalkAdhesion = static_cast<BlockId>(412);
const glm::vec3 kWalkBody(0.6f, 1.8f, 0.6f);

// A room: floor at y = 64, ceiling at 76, an east wall at x = 10 coated from
// inside (y 65..75) and a ceiling coat for x 3..8, all for z -3..3.
class GelWalkRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        for (int z = -4; z <= 4; ++z) {
            for (int x = -2; x <= 12; ++x) {
                room.setBlock(x, 64, z, BlockId::Stone);
                room.setBlock(x, 76, z, BlockId::Stone);
            }
            for (int y = 65; y <= 75; ++y) {
                room.setBlock(10, y, z, BlockId::Stone);
                room.setBlock(-2, y, z, BlockId::Stone);
            }
        }
        // The coats fill the open cells beside the stone, so the walking surfaces are the stone
        // faces at x = 10 and y = 76. State 3 clings towards +x and state 1 upwards. The rows at z
        // = -4 and 4 stay bare.
        for (int z = -3; z <= 3; ++z) {
            for (int y = 65; y <= 75; ++y)
                room.setBlockWithState(9, y, z, kWalkAdhesion, 3);
            for (int x = 3; x <= 8; ++x)
                room.setBlockWithState(x, 75, z, kWalkAdhesion, 1);
        }
    }

    World room;
};

TEST_F(GelWalkRoom, BoxesAndCoatedFaces)
{
    EXPECT_TRUE(gelwalk::coatedFace(room, {10, 70, 0}, {-1, 0, 0}));
    // The west wall is the same stone without a coat.
    EXPECT_FALSE(gelwalk::coatedFace(room, {-2, 70, 0}, {1, 0, 0}));
    const AABB onWall = gelwalk::bodyBox({10, 70, 0.5f}, {-1, 0, 0}, kWalkBody);
    // On the wall the body lies along x: its height of 1.8 reaches from 10 back to 8.2, and its
    // width of 0.6 lies along y.
    EXPECT_NEAR(onWall.min.x, 8.2f, 1e-4f);
    EXPECT_NEAR(onWall.max.x, 10.0f, 1e-4f);
    EXPECT_NEAR(onWall.max.y - onWall.min.y, 0.6f, 1e-4f);
    // baseOf undoes bodyBox: from the box and the up vector it finds the point where the feet
    // stand.
    EXPECT_LT(glm::length(gelwalk::baseOf(onWall, {-1, 0, 0}) - glm::vec3(10, 70, 0.5f)), 1e-4f);
    EXPECT_TRUE(gelwalk::grip(room, {10, 70, 0.5f}, {-1, 0, 0}, 0.3f));
    EXPECT_FALSE(gelwalk::grip(room, {10, 70, 5.5f}, {-1, 0, 0}, 0.3f)) << "no coat beyond z = 3";
}

TEST_F(GelWalkRoom, WallToTakeNeedsAWishTowardTheCoat)
{
    // With half a width of 0.3, the body at 9.7 just touches the wall at x = 10.
    const glm::vec3 feet(9.7f, 65.0f, 0.5f);
    struct Row {
        float degrees;
        bool takes;
    };
    for (const Row r : {Row{0, true}, Row{45, true}, Row{75, false}}) {
        const float a = r.degrees * 0.017453292f;
        // The wish turns away from the wall by the angle given. At 45 degrees about 0.71 of it
        // still points at the coat, at 75 only about 0.26, which is too little.
        const glm::vec3 wish(std::cos(a), 0.0f, std::sin(a));
        const glm::vec3 up = gelwalk::wallToTake(room, feet, kWalkBody, wish);
        EXPECT_EQ(up == glm::vec3(-1, 0, 0), r.takes) << r.degrees;
    }
    // A zero vector means that no wall was taken. This wish points straight at the coat but is too
    // short.
    EXPECT_EQ(gelwalk::wallToTake(room, feet, kWalkBody, {0.1f, 0, 0}), glm::vec3(0.0f));
    EXPECT_EQ(gelwalk::wallToTake(room, {-1.4f, 65.0f, 0.5f}, kWalkBody, {-1, 0, 0}), glm::vec3(0.0f));
}

TEST_F(GelWalkRoom, ClimbsOntoTheCeilingAndKeepsItsSpeed)
{
    gelwalk::State s{{10.0f, 66.0f, 0.5f}, {-1, 0, 0}, {0, 0, 0}, true};
    bool ceiling = false;
    // 600 steps are ten seconds, ample for the ten blocks from y = 66 to 76, which take under 2.5
    // s at a speed of 4.3. The limit ends the loop if the body gets stuck.
    for (int i = 0; i < 600 && s.walking && !ceiling; ++i) {
        s = gelwalk::step(room, s, {0, 1, 0}, false, 4.3f, 1.0f / 60.0f, kWalkBody);
        ceiling = s.walking && s.up.y < -0.5f;
    }
    ASSERT_TRUE(ceiling);
    EXPECT_NEAR(s.pos.y, 76.0f, 0.1f);
    // Half a second lets the speed settle on the new surface. At 4.3 that covers about 2.2 blocks,
    // less than the six cells of ceiling coat.
    for (int i = 0; i < 30; ++i)
        s = gelwalk::step(room, s, {-1, 0, 0}, false, 4.3f, 1.0f / 60.0f, kWalkBody);
    ASSERT_TRUE(s.walking);
    // Taking out the part of the velocity along up leaves the speed along the surface, which is
    // what the walking speed governs.
    const glm::vec3 along = s.vel - s.up * glm::dot(s.vel, s.up);
    EXPECT_NEAR(glm::length(along), 4.3f, 0.05f);

    const gelwalk::State off = gelwalk::step(room, s, {-1, 0, 0}, true, 4.3f, 1.0f / 60.0f, kWalkBody);
    EXPECT_FALSE(off.walking);
    // The jump pushes off at 6.5 along up, which is downwards from a ceiling, and keeps the motion
    // along the surface.
    EXPECT_NEAR(off.vel.y, -6.5f + glm::dot(along, glm::vec3(0, 1, 0)), 1e-3f);
    // Once released the body is upright again, and its upright box must not end up in the ceiling.
    EXPECT_FALSE(Physics::boxCollides(room, AABB::fromFeet(off.pos, kWalkBody)));
}

TEST_F(GelWalkRoom, WalkingOffTheCoatReleasesUpright)
{
    gelwalk::State s{{4.5f, 76.0f, 0.5f}, {0, -1, 0}, {0, 0, 0}, true};
    // The coat ends at x = 3, only 1.5 blocks away, so three seconds are more than enough to walk
    // off it.
    for (int i = 0; i < 180 && s.walking; ++i)
        s = gelwalk::step(room, s, {-1, 0, 0}, false, 4.3f, 1.0f / 60.0f, kWalkBody);
    EXPECT_FALSE(s.walking);
    EXPECT_LT(s.pos.x, 3.6f);
    EXPECT_FALSE(Physics::boxCollides(room, AABB::fromFeet(s.pos, kWalkBody)));
}

} // namespace
} // namespace tevak2
