// Block and entity rays.

#include "block/BlockRegistry.h"
#include "entity/Camera.h"
#include "entity/Entity.h"
#include "player/Raycast.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace tevak2 {
namespace {

// These tests fire rays through a small world in which each test places the blocks it needs, and
// check what comes back. Block rays go through raycast, which gives the cell, the face normal, the
// distance and the hit point. Entity rays pick from a plain vector, with or without the world's
// blocks in the way. The last test feeds raycast from a camera's yaw and pitch, joining view and
// ray. The fixture's world is new for each test, but setBlock calls within one test add up, so
// later rays there meet the earlier blocks too.
class RayWorld : public ::testing::Test {
protected:
    void SetUp() override { BlockRegistry::init(); }
    World world;
};

TEST_F(RayWorld, FirstAimableBlockWithItsFaceAndDistance)
{
    world.setBlock(5, 64, 0, BlockId::Stone);
    // The direction has length 2, yet the distance is in blocks: from x = 0.5 to the face at x = 5
    // is 4.5, not 2.25.
    const RaycastHit h = raycast(world, {0.5f, 64.5f, 0.5f}, {2.0f, 0.0f, 0.0f}, 10.0f, false);
    ASSERT_TRUE(h.hit);
    EXPECT_EQ(h.cell, glm::ivec3(5, 64, 0));
    EXPECT_EQ(h.normal, glm::ivec3(-1, 0, 0));
    EXPECT_NEAR(h.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(h.point.x, 5.0f, 1e-5f);
    // The range ends at x = 4.9, just short of the face.
    EXPECT_FALSE(raycast(world, {0.5f, 64.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 4.4f, false).hit);
    // A zero direction has nowhere to go and must come back as a miss.
    EXPECT_FALSE(raycast(world, {0.5f, 64.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, 10.0f, false).hit);
    // Nothing stands overhead, so even a huge range has to end in a miss.
    EXPECT_FALSE(raycast(world, {0.5f, 64.5f, 0.5f}, {0.0f, 1.0f, 0.0f}, 1e6f, false).hit);
}

TEST_F(RayWorld, StartingInsideHitsAtZeroWithNoFace)
{
    world.setBlock(0, 64, 0, BlockId::Stone);
    const RaycastHit h = raycast(world, {0.5f, 64.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 5.0f, false);
    ASSERT_TRUE(h.hit);
    EXPECT_EQ(h.cell, glm::ivec3(0, 64, 0));
    // No face was crossed on the way in, so the normal is zero; code that places a block against
    // the normal must expect this.
    EXPECT_EQ(h.normal, glm::ivec3(0));
    EXPECT_EQ(h.distance, 0.0f);
}

TEST_F(RayWorld, ATieStepsIntoTheYNeighbourFirst)
{
    // From the cell's centre the diagonal reaches y = 65 and x = 1 at the same moment. Both
    // neighbours are solid, so the result shows which axis is stepped first.
    world.setBlock(0, 65, 0, BlockId::Stone);
    world.setBlock(1, 64, 0, BlockId::Stone);
    const RaycastHit h = raycast(world, {0.5f, 64.5f, 0.5f}, {1.0f, 1.0f, 0.0f}, 5.0f, false);
    ASSERT_TRUE(h.hit);
    EXPECT_EQ(h.cell, glm::ivec3(0, 65, 0));
    EXPECT_EQ(h.normal, glm::ivec3(0, -1, 0));
}

TEST_F(RayWorld, SlabsAreHitOnlyWhereTheyAre)
{
    world.setBlock(2, 64, 0, BlockId::StoneSlab); // bottom half
    world.setBlock(5, 64, 0, BlockId::Stone);
    // At y = 64.75 the ray enters the slab's cell but passes above its top at 64.5, and goes on to
    // the stone behind.
    const RaycastHit over = raycast(world, {0.5f, 64.75f, 0.5f}, {1.0f, 0.0f, 0.0f}, 10.0f, false);
    ASSERT_TRUE(over.hit);
    EXPECT_EQ(over.cell, glm::ivec3(5, 64, 0));
    const RaycastHit into = raycast(world, {0.5f, 64.25f, 0.5f}, {1.0f, 0.0f, 0.0f}, 10.0f, false);
    ASSERT_TRUE(into.hit);
    EXPECT_EQ(into.cell, glm::ivec3(2, 64, 0));
    EXPECT_EQ(into.normal, glm::ivec3(-1, 0, 0));
    const RaycastHit down = raycast(world, {2.5f, 66.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, 10.0f, false);
    ASSERT_TRUE(down.hit);
    // The point lies on the slab's own top, in the middle of the cell, not on the cell's border at
    // 65.
    EXPECT_NEAR(down.point.y, 64.5f, 1e-5f);
    EXPECT_EQ(down.normal, glm::ivec3(0, 1, 0));
}

TEST_F(RayWorld, WaterOnlyWhenAskedFor)
{
    world.setBlock(3, 64, 0, BlockId::Water);
    world.setBlock(6, 64, 0, BlockId::Stone);
    EXPECT_EQ(raycast(world, {0.5f, 64.5f, 0.5f}, {1, 0, 0}, 10.0f, false).cell, glm::ivec3(6, 64, 0));
    EXPECT_EQ(raycast(world, {0.5f, 64.5f, 0.5f}, {1, 0, 0}, 10.0f, true).cell, glm::ivec3(3, 64, 0));
}

TEST_F(RayWorld, EntitiesNearestPickableAndUnobstructed)
{
    auto at = [](float x, EntityType type) {
        Entity e;
        e.type = type;
        e.pos = {x, 64.0f, 0.5f};
        e.netId = static_cast<uint32_t>(x * 100.0f);
        return e;
    };
    // The farther animal comes first, so index 1 proves that distance decides and not the order in
    // the vector.
    std::vector<Entity> mobs{at(8.0f, EntityType::Cow), at(4.0f, EntityType::Pig)};
    const glm::vec3 eye(0.5f, 64.5f, 0.5f);
    const glm::vec3 east(1.0f, 0.0f, 0.0f);
    EntityRayHit hit = raycastEntitySurface(mobs, eye, east, 20.0f);
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.index, 1);
    // The pig's near side is 0.35 before its centre, at x = 3.65, which is 3.15 from the eye. The
    // 3.0 range below therefore misses it.
    EXPECT_NEAR(hit.distance, 4.0f - 0.35f - 0.5f, 1e-5f);
    EXPECT_EQ(hit.normal, glm::ivec3(-1, 0, 0));
    EXPECT_EQ(raycastEntities(mobs, eye, east, 3.0f), -1);
    // With the pig dead the ray passes through it and finds the cow behind.
    mobs[1].alive = 0;
    EXPECT_EQ(raycastEntities(mobs, eye, east, 20.0f), 0);
    mobs[0].type = static_cast<EntityType>(29);
    EXPECT_EQ(raycastEntities(mobs, eye, east, 20.0f), -1);

    // A wall face at x = 5: the entity just behind it hides, one 0.01 beyond the face does not.
    world.setBlock(5, 64, 0, BlockId::Stone);
    std::vector<Entity> behind{at(6.5f, EntityType::Cow)};
    EXPECT_EQ(raycastEntitiesUnobstructed(world, behind, eye, east, 20.0f), -1);
    // The near side is at x = 5.01, so the ray is 4.51 long against 4.5 to the wall. Such a small
    // excess still counts as unobstructed.
    std::vector<Entity> touching{at(5.0f + 0.01f + 0.35f, EntityType::Cow)};
    EXPECT_EQ(raycastEntitiesUnobstructed(world, touching, eye, east, 20.0f), 0);
    EXPECT_TRUE(entityPickable(25));
    EXPECT_TRUE(entityPickable(150));
    EXPECT_FALSE(entityPickable(156));
}

// Straight down and straight up, whatever the yaw and wherever in its cell the
// eye is: the view's ray meets the block under the feet and the one over the
// head. One degree short of vertical, from the middle of the cell, likewise.
TEST_F(RayWorld, StraightDownAndUpFromTheView)
{
    struct Case {
        glm::vec3 eye;
        float yaw;
        float pitch;
    };
    // Eyes at exactly x = 0 and z = 0 sit on the cell's edge, where a tiny sideways rounding error
    // in the view direction could carry the ray into an empty neighbour. The 89 degree cases start
    // in the middle, since they drift about 1.62 * tan(1°) = 0.03 on the way down.
    const Case cases[] = {
        {{0.5f, 65.62f, 0.5f}, -90.0f, -90.0f}, {{0.5f, 65.62f, 0.5f}, 0.0f, -90.0f},
        {{0.5f, 65.62f, 0.5f}, 45.0f, 90.0f},   {{0.01f, 65.62f, 0.99f}, 180.0f, -90.0f},
        {{0.99f, 65.0f, 0.01f}, 270.0f, 90.0f}, {{0.0f, 65.62f, 0.0f}, -90.0f, -90.0f},
        {{0.0f, 65.62f, 0.0f}, 135.0f, 90.0f},  {{0.5f, 65.62f, 0.5f}, 30.0f, -89.0f},
        {{0.5f, 65.62f, 0.5f}, 200.0f, 89.0f},
    };
    // The dirt's top is at y = 64 and the stone's underside at 67, so both are within the 4.5
    // range from each eye height.
    world.setBlock(0, 63, 0, BlockId::Dirt);
    world.setBlock(0, 67, 0, BlockId::Stone);
    for (const Case& c : cases) {
        {
            const float pitch = c.pitch;
            Camera cam;
            cam.yaw = c.yaw;
            cam.pitch = pitch;
            const RaycastHit h = raycast(world, c.eye, cam.front(), 4.5f, false);
            SCOPED_TRACE(::testing::Message() << "eye " << c.eye.x << "," << c.eye.y << "," << c.eye.z << " yaw "
                                              << c.yaw << " pitch " << pitch);
            ASSERT_TRUE(h.hit);
            EXPECT_EQ(h.cell, pitch < 0.0f ? glm::ivec3(0, 63, 0) : glm::ivec3(0, 67, 0));
            EXPECT_EQ(h.normal, pitch < 0.0f ? glm::ivec3(0, 1, 0) : glm::ivec3(0, -1, 0));
        }
    }
}

} // namespace
} // namespace tevak2
