#include "support/RecordingDevice.h"
#include "block/BlockRegistry.h"
#include "render/ParticleSystem.h"
#include "world/World.h"

#include <gtest/gtest.h>

using namespace tevak2;
using rendertest::RecordingDevice;

namespace {

// A particle in open air counts its life down by each step, falls under its own gravity, and is gone once its life
// runs out.
TEST(ParticleMotion, LifeCountsDownAndGravityPullsDown)
{
    BlockRegistry::init();
    RecordingDevice device;
    ParticleSystem ps;
    ASSERT_TRUE(ps.init(device));
    World world;
    const struct {
        float life, gravity, step;
        bool alive;
    } cases[] = {
        {1.0f, 14.0f, 0.25f, true}, {1.0f, 0.0f, 0.25f, true}, {0.2f, 14.0f, 0.25f, false}, {0.3f, 5.0f, 0.1f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "life " << c.life << " gravity " << c.gravity << " step " << c.step);
        ps.particles.clear();
        ParticleSystem::P p;
        p.life = p.maxLife = c.life;
        p.gravity = c.gravity;
        p.pos = glm::vec3(0.5f, 120.0f, 0.5f);
        ps.push(p);
        ps.update(world, c.step);
        if (!c.alive) {
            EXPECT_TRUE(ps.particles.empty());
            continue;
        }
        ASSERT_EQ(ps.particles.size(), 1u);
        const ParticleSystem::P& q = ps.particles[0];
        EXPECT_NEAR(q.life, c.life - c.step, 1e-5f);
        EXPECT_NEAR(q.vel.y, -c.gravity * c.step, 1e-4f);
        EXPECT_LE(q.pos.y, 120.0f);
        if (c.gravity > 0.0f)
            EXPECT_LT(q.pos.y, 120.0f);
    }
}

} // namespace
