/*
 * Checks body movement, collision with partial blocks, stepping up, and raycasts in tiny worlds
 * built cell by cell. The helpers take a world and a body size and compare the resulting position
 * with the height or face that the blocks dictate. testPhysics owns the worlds and sets the order,
 * which matters for the shaped one, as a helper adds stairs to it midway.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "util/AABB.h"
#include "collision/Physics.h"
#include "player/Raycast.h"
#include "world/World.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>

namespace tevak2 {

namespace {

const glm::vec3 kBodySize(0.6f, 1.8f, 0.6f);

// The suite's gravity loop: true once a step ends on the ground.
bool fallUntilLanded(const World& world, glm::vec3& pos, glm::vec3& vel, const glm::vec3& size, int maxSteps)
{
    // Gravity is added before the move, and moveEntity updates both pos and vel. After n steps the
    // speed is 0.48 * n, so a fall of 7 blocks takes about 43 steps, far below the limits passed
    // in.
    for (int i = 0; i < maxSteps; ++i) {
        vel.y -= 0.48f;
        const glm::vec3 move = vel * 0.016f;
        if (Physics::moveEntity(world, pos, size, vel, move).onGround)
            return true;
    }
    return false;
}

// Both corners are included, and lo must not exceed hi on any axis or nothing is placed.
void fill(World& world, glm::ivec3 lo, glm::ivec3 hi, BlockId id)
{
    for (int y = lo.y; y <= hi.y; ++y) {
        for (int z = lo.z; z <= hi.z; ++z) {
            for (int x = lo.x; x <= hi.x; ++x)
                world.setBlock(x, y, z, id);
        }
    }
}

// Stone floor x, z 0..5 with its top at 65, and a wall at x = 5 on top of it.
void buildBoxWorld(World& world)
{
    fill(world, {0, 60, 0}, {5, 64, 5}, BlockId::Stone);
    fill(world, {5, 65, 0}, {5, 68, 5}, BlockId::Stone);
}

void landOnFloor(const World& world, const glm::vec3& size)
{
    glm::vec3 pos(2.5f, 72.0f, 2.5f);
    glm::vec3 vel(0.0f);
    const bool landed = fallUntilLanded(world, pos, vel, size, 400);
    CHECK(landed);
    CHECK(std::abs(pos.y - 65.0f) < 0.05f);
}

void stopAtWall(const World& world, const glm::vec3& size)
{
    glm::vec3 wpos(3.0f, 65.05f, 2.5f);
    glm::vec3 wvel(0.0f);
    // The move would carry the centre from x = 3 to 6, into the wall that begins at x = 5. With a
    // half width of 0.3 the body must stop so that its face is at 5, give or take 0.01. Starting
    // at 65.05 keeps it just clear of the floor.
    Physics::moveEntity(world, wpos, size, wvel, glm::vec3(3.0f, 0.0f, 0.0f));
    CHECK(wpos.x + size.x * 0.5f <= 5.01f);
    CHECK(wvel.x == 0.0f);
}

void landOnSlab(const World& shaped, const glm::vec3& size)
{
    glm::vec3 slabPos(1.5f, 69.0f, 1.5f);
    glm::vec3 vel(0.0f);
    const bool slabLanded = fallUntilLanded(shaped, slabPos, vel, size, 300);
    CHECK(slabLanded);
    // The slab fills the lower half of cell y = 64, so the feet come to rest at 64.5 and not at
    // the full block's 65.
    CHECK(std::abs(slabPos.y - 64.5f) < 0.05f);
}

void overlapShapedBlocks(World& shaped, const glm::vec3& size)
{
    // The feet are 0.001 above the half-height surface, so a block treated as a full cube would
    // collide.
    CHECK(!Physics::boxCollides(shaped, AABB::fromFeet({1.5f, 64.501f, 1.5f}, size)));
    shaped.setBlockWithState(3, 64, 1, BlockId::JadeCrystalBrickStairs, 0);
    // The first box covers z 0.85 to 1.45 and stays over the low half of the stairs. The second
    // covers 1.45 to 2.05 and meets the half that rises to full height.
    CHECK(!Physics::boxCollides(shaped, AABB::fromFeet({3.5f, 64.501f, 1.15f}, size)));
    CHECK(Physics::boxCollides(shaped, AABB::fromFeet({3.5f, 64.501f, 1.75f}, size)));
}

void stepOntoSlab(const World& stepWorld, const glm::vec3& size)
{
    glm::vec3 stepped(0.0f);
    // The lift of 0.501 takes the feet from 64.001 to 64.502, just clear of the slab's top at
    // 64.5. The result arrives in stepped; the start position is a temporary and stays out of it.
    CHECK(Physics::tryStepUp(stepWorld, {0.5f, 64.001f, 0.5f}, size, {0.8f, 0, 0}, 0.501f, stepped));
    CHECK(std::abs(stepped.y - 64.502f) < 0.01f);
}

// A horizontal ray through the empty upper half of a bottom slab's cell.
void rayAboveSlab(const World& shaped)
{
    // The ray covers x 0.25 to 2.25, so it crosses the slab's cell but ends before the stairs at x
    // = 3.
    const RaycastHit aboveSlab = raycast(shaped, {0.25f, 64.75f, 1.5f}, {1.0f, 0.0f, 0.0f}, 2.0f, false);
    CHECK(!aboveSlab.hit);
}

void raysThroughWater()
{
    World water;
    water.setBlockWithState(0, 65, 2, BlockId::Water, 0);
    water.setBlock(0, 65, 3, BlockId::Stone);
    // Both rays run along the same line and differ only in the last argument. With false the ray
    // passes the water at z = 2 and hits the stone at z = 3; with true it stops at the water.
    const RaycastHit ordinary = raycast(water, {0.5f, 65.5f, 0.5f}, {0.0f, 0.0f, 1.0f}, 5.0f, false);
    const RaycastHit bucket = raycast(water, {0.5f, 65.5f, 0.5f}, {0.0f, 0.0f, 1.0f}, 5.0f, true);
    selftest::report(ordinary.hit && ordinary.cell.z == 3, "ordinary.hit && ordinary.block.z == 3", __FILE__, __LINE__);
    selftest::report(bucket.hit && bucket.cell.z == 2, "bucket.hit && bucket.block.z == 2", __FILE__, __LINE__);
}

} // namespace

// One helper per phase, called in the suite's order.
void testPhysics()
{
    selftest::describe("physics + raycast");
    const glm::vec3 size = kBodySize;

    World boxWorld;
    buildBoxWorld(boxWorld);
    landOnFloor(boxWorld, size);
    stopAtWall(boxWorld, size);

    World shaped;
    shaped.setBlockWithState(1, 64, 1, BlockId::JadeCrystalBrickSlab, 0);
    // The landing and overlap checks both need the slab, and the second one also places the
    // stairs.
    landOnSlab(shaped, size);
    overlapShapedBlocks(shaped, size);
    rayAboveSlab(shaped);

    World stepWorld;
    stepWorld.setBlock(0, 63, 0, BlockId::Stone);
    stepWorld.setBlock(1, 63, 0, BlockId::Stone);
    stepWorld.setBlock(2, 63, 0, BlockId::Stone);
    stepWorld.setBlockWithState(1, 64, 0, BlockId::PlanksSlab, 0);
    stepOntoSlab(stepWorld, size);

    // Falls on column (2, 2), away from the wall, so the first block met is the top floor layer at
    // y = 64, entered through its upper face.
    const RaycastHit hit = raycast(boxWorld, {2.5f, 72.0f, 2.5f}, {0.0f, -1.0f, 0.0f}, 20.0f, false);
    CHECK(hit.hit);
    raysThroughWater();
    // Fixed at build time: the body the suite drops and the ray it reads.
    CHECK(kBodySize.x == kBodySize.z && kBodySize.y > kBodySize.x);
    CHECK(sizeof(RaycastHit::cell) == 3 * sizeof(int32_t));
    selftest::report(hit.cell.y == 64, "hit.block.y == 64", __FILE__, __LINE__);
    CHECK((hit.normal == glm::ivec3(0, 1, 0)));
}

} // namespace tevak2
