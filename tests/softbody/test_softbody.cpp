// Soft-body lattices: the shapes they are built from, their rest measures,
// free bodies in open air, on the ground and on stairs, placement out of
// blocks, mutual penetration and the ball registry.

#include "softbody/SoftbodyLattice.h"

#include "block/BlockRegistry.h"
#include "util/AABB.h"
#include "collision/Physics.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tevak2 {
namespace {

// Checks the lattice without an entity manager, from its construction up to whole falls. reset
// builds a box from a node count per side, while resetShape builds one of the numbered shapes.
// stepFree takes a body through a frame and writes its position, velocity, size and squash back to
// the caller, building the lattice itself when it was not built before. In those calls the
// position is the middle of the body's base, not its centre. The last test covers the global
// registry that holds lattices by id.
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

TEST(SoftbodyLattice, ShapesAndTheirRestMeasures)
{
    struct Case {
        int kind; // -100 - n: reset(n); otherwise resetShape(kind)
        int particles;
        glm::ivec3 dims;
    };
    // Out-of-range requests still build a body. Node counts are held to 2 to 4 a side, so 0 and 1
    // give 2 and 9 gives 4; shape -3 measures the same as shape 0. The particle count can be below
    // the product of the dims, since empty cells bring no nodes: shape 3 spans 7 x 5 x 3 = 105
    // places but has 81 particles.
    const Case cases[] = {
        {-101, 8, {2, 2, 2}}, {-100, 8, {2, 2, 2}}, {-109, 64, {4, 4, 4}}, {0, 64, {4, 4, 4}},
        {-3, 64, {4, 4, 4}},  {1, 81, {9, 3, 3}},   {2, 75, {5, 5, 3}},    {3, 81, {7, 5, 3}},
        {8, 81, {7, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SoftbodyLattice l;
        // Undoes the table's coding: -109 becomes -(-109 + 100) = 9 nodes a side.
        if (c.kind <= -100)
            l.reset({0.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, kIdentity, -(c.kind + 100));
        else
            l.resetShape({0.0f, 5.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, kIdentity, c.kind);
        EXPECT_TRUE(l.ready());
        EXPECT_EQ(l.count(), c.particles);
        EXPECT_LE(l.count(), SoftbodyLattice::kMaxParticles);
        EXPECT_EQ(l.dims, c.dims);
        EXPECT_NEAR(l.volumeRatio(), 1.0f, 1e-4f);
        EXPECT_LT(l.maxDisplacement(), 1e-4f);
        EXPECT_FALSE(l.surface().empty());
        // The surface list holds three points for each triangle, with no sharing between
        // triangles.
        EXPECT_EQ(l.surface().size(), l.surfaceTriangles.size() * 3);
    }
    SoftbodyLattice thin;
    thin.reset({0.0f, 0.0f, 0.0f}, {1.0f, 0.01f, 1.0f}, kIdentity, 3);
    // A side thinner than 0.08 is widened to it, so the lattice never gets the 0.01 asked for
    // here.
    EXPECT_FLOAT_EQ(thin.extents.y, 0.08f);
    // A 2 x 2 x 2 box of cells shows 24 outside quads; interior faces none.
    SoftbodyLattice box;
    box.reset({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, kIdentity, 3);
    // Three nodes a side make two cells, so each of the six faces shows four quads, and each quad
    // is two triangles.
    EXPECT_EQ(box.surfaceTriangles.size(), 48u);
}

TEST(SoftbodyLattice, DeformPointFollowsTheParticles)
{
    SoftbodyLattice never;
    // An unbuilt lattice has no particles to follow, so the point is just added to the centre,
    // unscaled and unturned.
    EXPECT_EQ(never.deformPoint({0.5f, -0.5f, 0.25f}), never.center() + glm::vec3(0.5f, -0.5f, 0.25f));
    SoftbodyLattice l;
    const glm::quat turned = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f)));
    l.reset({3.0f, 4.0f, 5.0f}, {2.0f, 1.0f, 0.5f}, turned, 3);
    // Moves the particles after the build, so that an answer worked out from the original
    // placement would miss them by 0.3.
    l.translate({0.3f, 0.0f, 0.0f});
    for (int z = 0; z < 3; ++z) {
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Node steps 0, 1 and 2 become -0.5, 0 and 0.5, the body's own coordinates from
                // face to face.
                const glm::vec3 q = glm::vec3(x, y, z) / 2.0f - 0.5f;
                // The grid runs x first, then y, then z: node (2, 1, 0) sits at 2 + 3 * (1 + 0) =
                // 5. The entry is a particle index and is checked for being negative before use.
                const int idx = l.nodeIndex[static_cast<size_t>(x + 3 * (y + 3 * z))];
                ASSERT_GE(idx, 0);
                EXPECT_LT(glm::length(l.deformPoint(q) - l.positions[static_cast<size_t>(idx)]), 1e-5f);
            }
        }
    }
}

// In open air with no gravity a frame moves the body by its velocity and
// keeps its shape.
TEST(SoftbodyLattice, FreeBodyInOpenAirMovesRigidly)
{
    BlockRegistry::init();
    World w;
    SoftbodyLattice l;
    l.resetShape({0.5f, 100.5f, 0.5f}, {1.0f, 1.0f, 1.0f}, kIdentity, 0);
    // Half a block below the lattice's centre, as this is the base of a body one block high.
    glm::vec3 pos(0.5f, 100.0f, 0.5f);
    glm::vec3 vel(3.0f, 0.0f, 0.0f);
    glm::vec3 size(1.0f);
    float squash = 0.0f;
    const float before = l.center().x;
    l.stepFree(w, 1.0f / 60.0f, 0.0f, SoftbodyTune{}, pos, vel, size, squash);
    // 3 blocks a second for 1/60 of a second is 0.05.
    EXPECT_NEAR(l.center().x - before, 0.05f, 0.0005f);
    EXPECT_NEAR(l.volumeRatio(), 1.0f, 0.005f);
    EXPECT_LT(l.maxDisplacement(), 0.002f);
    EXPECT_NEAR(vel.x, 3.0f, 0.01f);
    // Frames that are not steps change nothing.
    const glm::vec3 keep = pos;
    // Gravity is on here, so a frame that was wrongly taken would show in the position, which has
    // to stay exactly equal.
    for (float dt : {0.0f, -1.0f, NAN, INFINITY})
        l.stepFree(w, dt, 26.0f, SoftbodyTune{}, pos, vel, size, squash);
    EXPECT_EQ(pos, keep);
}

TEST(SoftbodyLattice, PlacementLiftsOnceAndGivesUpWhenBuried)
{
    BlockRegistry::init();
    World w;
    // A one-block pillar with its top at y = 80; the first body stands well away from it, and the
    // other two start inside it.
    for (int y = 0; y < 80; ++y)
        w.setBlock(0, y, 0, BlockId::Stone);
    SoftbodyLattice free;
    free.resetShape({5.5f, 100.0f, 5.5f}, {1.0f, 1.0f, 1.0f}, kIdentity, 0);
    const glm::vec3 c = free.center();
    EXPECT_TRUE(free.placeClear(w));
    EXPECT_EQ(free.center(), c);
    EXPECT_TRUE(free.placeClear(w));

    SoftbodyLattice lifted;
    lifted.resetShape({0.5f, 79.4f, 0.5f}, {0.5f, 0.5f, 0.5f}, kIdentity, 0);
    EXPECT_TRUE(lifted.placeClear(w));
    EXPECT_GT(lifted.center().y, 80.0f);

    SoftbodyLattice buried;
    glm::vec3 pos(0.5f, 40.0f, 0.5f);
    glm::vec3 vel(0.0f, 5.0f, 0.0f);
    glm::vec3 size(0.5f);
    float squash = 0.0f;
    // The pillar's top is 40 blocks up, beyond what the lift reaches. The body is then held where
    // it is with its speed cleared, and placePending stays set.
    buried.stepFree(w, 1.0f / 60.0f, 26.0f, SoftbodyTune{}, pos, vel, size, squash);
    EXPECT_EQ(vel, glm::vec3(0.0f));
    EXPECT_EQ(pos, glm::vec3(0.5f, 40.0f, 0.5f));
    EXPECT_TRUE(buried.placePending);
}

TEST(SoftbodyLattice, SeparatePushesOnlyOverlappingBodies)
{
    SoftbodyLattice a;
    SoftbodyLattice b;
    a.reset({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, kIdentity, 3);
    b.reset({3.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, kIdentity, 3);
    EXPECT_FALSE(a.separate(b));
    // The centres end 0.55 apart in x, and the small y and z offsets keep the two grids from
    // lining up.
    b.translate({-2.45f, 0.2f, 0.15f}); // overlapping by about half
    // A copy, because separate moves the particles of the body it is called on.
    const std::vector<glm::vec3> before = a.positions;
    EXPECT_TRUE(a.separate(b));
    float moved = 0.0f;
    for (size_t i = 0; i < before.size(); ++i)
        moved = std::max(moved, glm::length(a.positions[i] - before[i]));
    EXPECT_GT(moved, 0.01f);

    SoftbodyLattice unbuilt;
    EXPECT_FALSE(a.separate(unbuilt));
}

// A ball dropped on flat ground comes to rest without sinking through it.
TEST(SoftbodyLattice, BallSettlesOnTheGround)
{
    BlockRegistry::init();
    World w;
    for (int z = -3; z <= 3; ++z)
        for (int x = -3; x <= 3; ++x)
            w.setBlock(x, 63, z, BlockId::Stone);
    SoftbodyLattice l;
    glm::vec3 pos(0.5f, 66.0f, 0.5f);
    glm::vec3 vel(0.0f);
    glm::vec3 size(0.8f);
    float squash = 0.0f;
    for (int i = 0; i < 180; ++i)
        l.stepFree(w, 1.0f / 60.0f, 26.0f, softbodyTune(), pos, vel, size, squash);
    EXPECT_LT(std::fabs(vel.y), 0.3f);
    EXPECT_NEAR(pos.y, 64.0f, 0.1f);
    // Checks the deformed skin as well as the position, since a sagging corner could be below the
    // floor while the base reads 64.
    for (const glm::vec3& q : l.surface())
        EXPECT_GE(l.deformPoint(q).y, 64.0f - 0.005f);
}

// Dropped onto a staircase a ball bounces and rolls down; no particle ever
// ends up inside a block or leaves the world.
TEST(SoftbodyLattice, BallOnStairsNeverEscapesTheWorld)
{
    BlockRegistry::init();
    World w;
    for (int z = -4; z <= 12; ++z)
        for (int x = -4; x <= 4; ++x)
            w.setBlock(x, 60, z, BlockId::Stone);
    // Each step is one block lower toward +z: at z = 0 the stair block is at y = 66 on five
    // stones, and at z = 5 it lies at 61 straight on the floor. The ball starts above the top
    // step, moving the downhill way.
    for (int step = 0; step < 6; ++step)
        for (int x = -4; x <= 4; ++x) {
            for (int y = 61; y < 61 + (5 - step); ++y)
                w.setBlock(x, y, step, BlockId::Stone);
            w.setBlockWithState(x, 61 + (5 - step), step, BlockId::StoneStairs, 0); // rising toward -z
        }
    SoftbodyLattice l;
    glm::vec3 pos(0.5f, 70.0f, 0.7f);
    glm::vec3 vel(0.0f, 0.0f, 2.0f);
    glm::vec3 size(0.7f);
    float squash = 0.0f;
    int buriedFrames = 0;
    for (int i = 0; i < 360; ++i) {
        l.stepFree(w, 1.0f / 60.0f, 26.0f, softbodyTune(), pos, vel, size, squash);
        ASSERT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z));
        ASSERT_GT(pos.y, 60.5f) << "frame " << i;
        for (const glm::vec3& p : l.positions) {
            // The box is half the particle's radius, so a particle resting against a face is not
            // counted, only one whose centre has come nearer than that.
            const float r = 0.5f * l.radius;
            if (Physics::boxCollides(w, AABB{p - glm::vec3(r), p + glm::vec3(r)}))
                ++buriedFrames;
        }
    }
    EXPECT_EQ(buriedFrames, 0);
    EXPECT_LT(pos.y, 67.0f); // it came down the stairs
}

// find only looks, softbodyBallLattice creates on first use, and release returns how many it
// removed. The references must stay good while other ids come and go, which the address checks
// cover.
TEST(SoftbodyRegistry, LatticesLiveUnderTheirIdsUntilReleased)
{
    EXPECT_EQ(findSoftbodyBallLattice(900001), nullptr);
    EXPECT_EQ(findSoftbodyBallLattice(900001), nullptr); // looking did not insert
    SoftbodyLattice& a = softbodyBallLattice(900001);
    SoftbodyLattice& b = softbodyBallLattice(900002);
    EXPECT_NE(&a, &b);
    EXPECT_FALSE(a.ready());
    a.resetShape({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, kIdentity, 0);
    b.resetShape({5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, kIdentity, 2);
    EXPECT_EQ(&softbodyBallLattice(900001), &a);
    EXPECT_EQ(releaseSoftbodyBallLattice(900001), 1u);
    EXPECT_EQ(releaseSoftbodyBallLattice(900001), 0u);
    EXPECT_EQ(findSoftbodyBallLattice(900001), nullptr);
    ASSERT_EQ(findSoftbodyBallLattice(900002), &b);
    EXPECT_EQ(b.count(), 75);
    EXPECT_FALSE(softbodyBallLattice(900001).ready()); // a fresh lattice for a reused id
    // The registry outlives the test, so both ids are given back.
    releaseSoftbodyBallLattice(900001);
    releaseSoftbodyBallLattice(900002);
}

} // namespace
} // namespace tevak2
