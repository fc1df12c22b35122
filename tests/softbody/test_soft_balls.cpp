// Soft-ball props as jelly lattices: they fall and rest on the world, push
// each other apart, and give their lattices back when they go.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "softbody/SoftbodyBalls.h"
#include "softbody/SoftbodyLattice.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>

namespace tevak2 {
namespace {

using testsupport::fillCells;

// Drives soft balls through an EntityManager above a stone floor whose top is at y = 65. ball()
// spawns one and run() advances them all, stepping each entity and then resolving ball against
// ball once a frame. The tests read the moved entities back from the manager by index, in spawn
// order, and reach their lattices through a registry keyed by netId. That registry is not part of
// the fixture, so what a test leaves in it or in the live mesh profile would outlast the test.
class SoftBallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        fillCells(world, {-16, 60, -16}, {16, 64, 16}, BlockId::Stone);
        testsupport::markGenerated(world);
        player.pos = {12.5f, 65.0f, 12.5f};
        // The manager already exists here, because its member initializer runs when the fixture is
        // constructed, before SetUp.
        installSoftBallHooks(*m);
    }

    // Callers take the netId from the returned reference at once or drop it, and later look the
    // ball up by index.
    Entity& ball(glm::vec3 at, glm::vec3 vel)
    {
        Entity& e = m->spawn(EntityType::SoftbodyBall, at);
        e.vel = vel;
        return e;
    }

    // Time is summed in floats, so run(3.0f) makes about 180 passes; rounding may shift the count
    // by one.
    void run(float seconds)
    {
        const float dt = 1.0f / 60.0f;
        for (float t = 0.0f; t < seconds; t += dt) {
            for (Entity& e : m->mutableEntities())
                m->stepPhysics(e, player, dt);
            // Resolved after the whole loop, so that both balls of a pair have reached the same
            // frame.
            m->resolveBallCollisions(dt);
        }
    }

    // Must stay declared above the manager, which is built from it and is destroyed before it.
    World world;
    std::unique_ptr<EntityManager> m = std::make_unique<EntityManager>(world, 4, DimId::Overworld);
    Player player;
};

TEST_F(SoftBallTest, ABallFallsAndComesToRestOnTheFloor)
{
    const uint32_t id = ball({0.5f, 68.0f, 0.5f}, glm::vec3(0.0f)).netId;
    run(3.0f);
    const Entity& e = m->entities()[0];
    EXPECT_NEAR(e.pos.y, 65.0f, 0.25f);
    EXPECT_LT(glm::length(e.vel), 0.5f);
    EXPECT_TRUE(e.onGround);
    ASSERT_NE(findSoftbodyBallLattice(id), nullptr);
    EXPECT_TRUE(findSoftbodyBallLattice(id)->ready());
}

TEST_F(SoftBallTest, TwoBallsThrownTogetherDoNotPassThroughEachOther)
{
    ball({-1.5f, 65.05f, 0.5f}, {4.0f, 0.0f, 0.0f});
    ball({2.5f, 65.05f, 0.5f}, {-4.0f, 0.0f, 0.0f});
    float closest = 1e9f;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) {
        for (Entity& e : m->mutableEntities())
            m->stepPhysics(e, player, dt);
        m->resolveBallCollisions(dt);
        const auto& es = m->entities();
        // The gap is signed: if the balls swapped sides it would turn negative, and the smallest
        // value would keep that even if they swapped back.
        closest = std::min(closest, es[1].pos.x - es[0].pos.x);
    }
    EXPECT_GT(closest, 0.45f); // the 0.9-wide balls squash but never swap sides
    EXPECT_LT(m->entities()[0].pos.x, m->entities()[1].pos.x);
}

TEST_F(SoftBallTest, LatticesAreReleasedWhenBallsDieAndWithTheManager)
{
    const uint32_t a = ball({0.5f, 66.0f, 0.5f}, glm::vec3(0.0f)).netId;
    const uint32_t b = ball({4.5f, 66.0f, 0.5f}, glm::vec3(0.0f)).netId;
    run(0.1f);
    ASSERT_NE(findSoftbodyBallLattice(a), nullptr);
    // run() only steps physics; the update below is what drops the dead ball and its lattice.
    m->mutableEntities()[0].alive = false;
    Inventory inventory;
    m->update(player, inventory, 0.02f, 1.0, false, true, false, {}, 0.5f);
    EXPECT_EQ(findSoftbodyBallLattice(a), nullptr);
    EXPECT_NE(findSoftbodyBallLattice(b), nullptr);
    m.reset();
    EXPECT_EQ(findSoftbodyBallLattice(b), nullptr);
}

// The live mesh profile (the soft-body mesh editing command) reshapes the
// props too: a changed axis scale rebuilds a resting ball's lattice at the new
// rest size; an unchanged profile leaves it as it is.
TEST_F(SoftBallTest, ABallTakesTheLiveMeshProfileScaleWhenItChanges)
{
    SoftbodyMeshProfile& profile = softbodyMeshProfile();
    const SoftbodyMeshProfile saved = profile;
    const uint32_t id = ball({0.5f, 66.0f, 0.5f}, glm::vec3(0.0f)).netId;
    run(1.5f);
    const glm::vec3 before = m->entities()[0].size;
    run(0.5f);
    EXPECT_NEAR(m->entities()[0].size.x, before.x, 0.05f * before.x) << "no change, no new shape";

    profile.scale = {2.0f, 1.0f, 1.0f};
    ++profile.revision;
    run(1.5f);
    const glm::vec3 after = m->entities()[0].size;
    // Restored before the checks, since a failed ASSERT returns early and would leave the
    // stretched scale to later tests.
    profile = saved;
    EXPECT_GT(after.x, 1.6f * before.x);
    EXPECT_NEAR(after.z, before.z, 0.2f * before.z);
    ASSERT_NE(findSoftbodyBallLattice(id), nullptr);
    EXPECT_TRUE(findSoftbodyBallLattice(id)->ready());
}

} // namespace
} // namespace tevak2
