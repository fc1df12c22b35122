// Soft balls meeting the ground and each other: a dropped ball springs back off
// the floor, and two balls rolled together bounce only once they touch.

#include "support/EntityTestWorld.h"

#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "softbody/SoftbodyBalls.h"
#include "softbody/SoftbodyLattice.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tevak2 {
namespace {

// A particle that hits the floor keeps no speed into it (it would press on
// through the next step), and what it had coming in springs the ball back.
TEST(SoftBallContacts, ADroppedBallSpringsBackOffTheFloorAndNothingPressesIntoIt)
{
    BlockRegistry::init();
    World w;
    for (int z = -3; z <= 3; ++z)
        for (int x = -3; x <= 3; ++x)
            w.setBlock(x, 63, z, BlockId::Stone);
    SoftbodyLattice l;
    glm::vec3 pos(0.5f, 69.0f, 0.5f);
    glm::vec3 vel(0.0f);
    glm::vec3 size(0.8f);
    float squash = 0.0f;
    float fastestDown = 0.0f, fastestUp = 0.0f, deepestInto = 0.0f;
    int contacts = 0;
    for (int i = 0; i < 120; ++i) {
        l.stepFree(w, 1.0f / 60.0f, 26.0f, softbodyTune(), pos, vel, size, squash);
        fastestDown = std::min(fastestDown, vel.y);
        if (fastestDown < -5.0f)
            fastestUp = std::max(fastestUp, vel.y);
        for (size_t k = 0; k < l.positions.size(); ++k) {
            const glm::vec3& n = l.contactNormals[k];
            if (glm::dot(n, n) > 0.5f) {
                ++contacts;
                deepestInto = std::min(deepestInto, glm::dot(l.velocities[k], n));
            }
        }
    }
    EXPECT_LT(fastestDown, -12.0f);
    EXPECT_GT(fastestUp, 3.0f);
    EXPECT_GT(contacts, 100);
    EXPECT_GT(deepestInto, -1e-3f);
}

TEST(SoftBallContacts, TwoBallsRolledTogetherBounceOnlyOnceTheyTouch)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-16, 60, -16}, {16, 64, 16}, BlockId::Stone);
    testsupport::markGenerated(world);
    Player player;
    player.pos = {12.5f, 65.0f, 12.5f};
    auto m = std::make_unique<EntityManager>(world, 4, DimId::Overworld);
    installSoftBallHooks(*m);
    Entity& a = m->spawn(EntityType::SoftbodyBall, {-1.5f, 65.05f, 0.5f});
    a.vel = {3.0f, 0.0f, 0.0f};
    Entity& b = m->spawn(EntityType::SoftbodyBall, {2.5f, 65.05f, 0.5f});
    b.vel = {-3.0f, 0.0f, 0.0f};
    const float width = m->entities()[0].size.x;
    float closest = 1e9f;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 90; ++i) {
        for (Entity& e : m->mutableEntities())
            m->stepPhysics(e, player, dt);
        m->resolveBallCollisions(dt);
        const auto& es = m->entities();
        closest = std::min(closest, es[1].pos.x - es[0].pos.x);
    }
    // Each squashes into the other's reach before they part, and they part.
    EXPECT_LT(closest, width);
    EXPECT_GT(closest, 0.45f);
    EXPECT_LT(m->entities()[0].vel.x, -0.5f);
    EXPECT_GT(m->entities()[1].vel.x, 0.5f);
}

} // namespace
} // namespace tevak2
