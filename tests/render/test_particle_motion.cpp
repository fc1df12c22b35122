/*
 * Drives the particle system directly on a recording device, with no window or graphics card. One
 * test pushes a single particle, advances it by one update and reads it back from the particle
 * list. The other calls the funnel spawner repeatedly without any update, so the lives it reads
 * are those given at birth. Both clear the list between cases, because one system serves them all.
 */
#include "support/RecordingDevice.h"
#include "block/BlockRegistry.h"
#include "render/ParticleSystem.h"
#include "world/World.h"
#include "world/dynamics/Tornado.h"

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
    // The third case has less life than one step, 0.2 against 0.25, so a single update must remove
    // the particle.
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
        // The particle starts at rest, so one step gives gravity times step: 14 * 0.25 is 3.5
        // downwards.
        EXPECT_NEAR(q.vel.y, -c.gravity * c.step, 1e-4f);
        EXPECT_LE(q.pos.y, 120.0f);
        if (c.gravity > 0.0f) {
            EXPECT_LT(q.pos.y, 120.0f);
        }
    }
}

// Whatever its kind, a funnel's debris and streaks live long enough to be seen: none is born about to die.
TEST(ParticleMotion, FunnelDebrisOfEveryKindLivesAtLeastHalfASecond)
{
    BlockRegistry::init();
    RecordingDevice device;
    ParticleSystem ps;
    ASSERT_TRUE(ps.init(device));
    for (uint8_t kind = 0; kind < static_cast<uint8_t>(TornadoKind::Count); ++kind) {
        ps.particles.clear();
        ps.funnels.clear();
        TornadoState s;
        s.phase = TornadoPhase::Active;
        s.category = 3;
        s.kind = static_cast<TornadoKind>(kind);
        s.visualSeed = 77;
        s.pos = glm::vec3(0, 64, 0);
        s.intensity = 1.0f;
        // Twenty calls, with times running from 0 to 0.95, gather enough particles for the size
        // check below.
        for (int frame = 0; frame < 20; ++frame)
            ps.spawnTornadoFunnel(s, 0.05 * frame);
        ASSERT_GT(ps.particles.size(), 30u) << "kind " << int(kind);
        for (const ParticleSystem::P& p : ps.particles) {
            EXPECT_GE(p.life, 0.5f) << "kind " << int(kind);
            // Holds because no update has run yet; the first one would lower life below maxLife.
            EXPECT_EQ(p.life, p.maxLife);
        }
    }
}

} // namespace
