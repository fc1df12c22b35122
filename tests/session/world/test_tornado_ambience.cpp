// A tornado that has touched down on water throws up a waterspout around it,
// as wide as its funnel makes it and turning its way; over dry ground, or before
// it touches down, none. Its funnel is drawn while it is near enough to be seen,
// faint while it is still forming.

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "render/ParticleSystem.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/MobReplication.h"
#include "session/Session.h"
#include "session/netplay/HostStorms.h"
#include "session/state/HostStepState.h"
#include "session/state/PlayState.h"
#include "session/run/WorldWiring.h"
#include "session/world/WorldDynamics.h"
#include "world/Chunk.h"
#include "world/dynamics/Fluid.h"
#include "world/dynamics/Tornado.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

// The spray ring of a waterspout: the droplets thrown from its foot.
bool sprayDroplet(const ParticleSystem::P& p)
{
    return p.color == glm::vec3(0.88f, 0.94f, 0.98f) && p.gravity == 9.0f;
}

struct AmbienceRig {
    std::unique_ptr<Session> s = std::make_unique<Session>();
    std::unique_ptr<Dimension> d =
        std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    AmbienceRig()
    {
        BlockRegistry::init();
        s->world.stepLength = 0.1f;
        // The particles are read as spawned: the frame's own update moves them by nothing.
        s->world.clockStep.subSteps = 1;
        s->world.clockStep.subStepLength = 0.0f;
        auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
        chunk->setState(Chunk::State::Stitched);
        d->world.insertChunk(chunk);
    }
    void frame(const TornadoState& t)
    {
        ClientWorldRefs r = clientWorldRefs(*s);
        afterActiveDimension(r, *d, {t});
    }
};

TornadoState tornadoAt(const glm::vec3& base, uint8_t phase)
{
    TornadoState t;
    t.phase = static_cast<TornadoPhase>(phase);
    t.category = 2;
    t.visualSeed = 77;
    t.pos = base;
    t.intensity = 1.0f;
    t.radius = t.targetRadius = 3.0f;
    t.height = 20.0f;
    return t;
}

} // namespace

TEST(TornadoAmbience, AWaterspoutOnlyWhereATouchedDownFunnelStandsOnWater)
{
    struct Case {
        const char* what;
        int waterFrom, waterTo; // the water column, below 0: none
        uint8_t phase;
        float radius, rotation, intensity;
        bool spout;
        float surface; // the spray's height above it
    };
    // The funnel's foot is the cell at height 5.
    const Case cases[] = {
        {"in water", 5, 5, 2, 3.0f, 1.0f, 1.0f, true, 6.0f},
        {"over water", 2, 4, 2, 3.0f, 1.0f, 1.0f, true, 5.0f},
        {"a wide funnel in deep water", 4, 7, 2, 10.0f, -1.0f, 0.5f, true, 8.0f},
        {"water over its foot", 6, 6, 2, 3.0f, 1.0f, 1.0f, false, 0.0f},
        {"water two below", 3, 3, 2, 3.0f, 1.0f, 1.0f, false, 0.0f},
        {"dry ground", -1, -1, 2, 3.0f, 1.0f, 1.0f, false, 0.0f},
        {"still forming", 5, 5, 1, 3.0f, 1.0f, 1.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AmbienceRig rig;
        for (int y = c.waterFrom; y >= 0 && y <= c.waterTo; ++y)
            rig.d->world.setBlock(8, y, 8, BlockId::Water);
        TornadoState t = tornadoAt({8.5f, 5.0f, 8.5f}, c.phase);
        t.radius = c.radius;
        t.rotation = c.rotation;
        t.intensity = c.intensity;
        const float ring = std::max(0.55f * c.radius, 2.0f);
        const float turn = 1.6f * c.rotation * (0.6f + 0.4f * c.intensity);
        int droplets = 0;
        for (int frame = 0; frame < 3; ++frame) {
            rig.frame(t);
            for (const ParticleSystem::P& p : rig.s->particles.particles) {
                if (!sprayDroplet(p))
                    continue;
                ++droplets;
                const float off = glm::length(glm::vec2(p.pos.x - t.pos.x, p.pos.z - t.pos.z));
                EXPECT_GE(off, 0.45f * ring - 0.01f);
                EXPECT_LE(off, ring + 0.01f);
                EXPECT_NEAR(p.spin, turn, 1e-4f) << "the funnel's own spin and strength";
            }
            rig.s->particles.particles.clear();
        }
        EXPECT_EQ(droplets > 0, c.spout);
        if (c.spout) {
            rig.frame(t);
            for (const ParticleSystem::P& p : rig.s->particles.particles) {
                if (sprayDroplet(p)) {
                    EXPECT_NEAR(p.pos.y, c.surface + 0.1f, 1e-4f) << "thrown from the water's surface";
                    break;
                }
            }
        }
    }
}

TEST(TornadoAmbience, FunnelsAreDrawnWithinSightAndFaintWhileForming)
{
    struct Case {
        const char* what;
        float away; // blocks from the player, horizontally
        uint8_t phase;
        bool drawn;
        float intensity;
    };
    TornadoState probe = tornadoAt({0.0f, 5.0f, 0.0f}, 2);
    const float sight = std::max(1.35f * tornadoReach(probe), 280.0f);
    const Case cases[] = {
        {"on the ground nearby", 40.0f, 2, true, 1.0f},
        {"forming nearby", 40.0f, 1, true, 0.45f},
        {"just within sight", sight - 1.0f, 2, true, 1.0f},
        {"at the edge of sight", sight, 2, false, 0.0f},
        {"far away", sight + 500.0f, 2, false, 0.0f},
        {"idle", 10.0f, 0, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AmbienceRig rig;
        rig.s->world.player.pos = glm::vec3(8.0f, 5.0f, 8.0f);
        // Above the player too: only the horizontal distance counts.
        const TornadoState t = tornadoAt({8.0f + c.away, 60.0f, 8.0f}, c.phase);
        rig.frame(t);
        ASSERT_EQ(rig.s->particles.funnels.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_NEAR(rig.s->particles.funnels[0].intensity, c.intensity, 1e-5f);
        }
    }
}

// The foam over a drain circles at the drain's strength, not its raw flow.
TEST(TornadoAmbience, DrainFoamTurnsWithTheDrainsStrength)
{
    for (const float rate : {24.0f, 100.0f, 800.0f}) {
        SCOPED_TRACE(rate);
        AmbienceRig rig;
        rig.d->fluid = std::make_unique<Fluid>(rig.d->world);
        FluidDrain drain;
        drain.pos = glm::vec3(8.5f, 4.5f, 8.5f);
        drain.surfaceY = 10.0f;
        drain.flow = rate;
        drain.rotation = 1.0f;
        rig.d->fluid->addDrain(drain);
        rig.s->world.player.pos = glm::vec3(8.0f, 10.0f, 8.0f);
        rig.s->world.stepLength = 1.0f; // many foam flecks in one frame
        rig.frame(TornadoState{});
        size_t foam = 0;
        for (const ParticleSystem::P& p : rig.s->particles.particles) {
            if (p.gravity != 0.0f || p.spin == 0.0f)
                continue;
            ++foam;
            const float d = glm::length(glm::vec2(p.pos.x - drain.pos.x, p.pos.z - drain.pos.z));
            EXPECT_NEAR(p.spin, drain.strength() / std::max(d, 1.0f), 1e-3f);
            EXPECT_NEAR(p.pull, 0.35f + 0.05f * drain.strength(), 1e-4f);
        }
        EXPECT_GT(foam, 0u);
        // (1.6 x strength + 3) flecks a second at full density, the random draw at most one more.
        EXPECT_LE(foam, static_cast<size_t>(1.6f * drain.strength() + 3.0f + 1.0f));
    }
}

// Only the strong drains within 90 blocks foam.
TEST(TornadoAmbience, DrainFoamOnlyNearStrongDrains)
{
    struct Case {
        const char* what;
        float rate, away;
        bool foams;
    };
    const Case cases[] = {
        {"strong and near", 100.0f, 80.0f, true},
        {"strong and far", 100.0f, 100.0f, false},
        {"weak and near", 23.9f, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AmbienceRig rig;
        rig.d->fluid = std::make_unique<Fluid>(rig.d->world);
        FluidDrain drain;
        drain.pos = glm::vec3(8.5f, 4.5f, 8.5f);
        drain.surfaceY = 10.0f;
        drain.flow = c.rate;
        rig.d->fluid->addDrain(drain);
        rig.s->world.player.pos = drain.pos + glm::vec3(c.away, 0.0f, 0.0f);
        rig.s->world.stepLength = 1.0f;
        rig.frame(TornadoState{});
        EXPECT_EQ(rig.s->particles.particles.empty(), !c.foams);
    }
}

// A joined game draws the host's tornado through the same steps its frame
// takes: the host's word on the storm joins the frame's list, and a forming
// funnel shows faint.
TEST(TornadoAmbience, AGuestSeesTheHostsFormingFunnelFaint)
{
    const testsupport::TempHome home("tevak2-guest-funnel"); // the host's keys and the guest's pins
    AmbienceRig rig;
    Session& s = *rig.s;
    net::Host host;
    ASSERT_TRUE(host.startDirect("127.0.0.1", 0, 5));
    s.frame.client = std::make_unique<net::Client>();
    ASSERT_TRUE(s.frame.client->connect("127.0.0.1", host.transport().localPort(), "watcher"));
    double clock = 1.0;
    const auto step = [&] {
        clock += 0.05;
        host.update(clock, net::PlayerState{});
        s.frame.client->update(clock, net::PlayerState{});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    for (int i = 0; i < 300 && host.clientStates().empty(); ++i)
        step();
    ASSERT_FALSE(host.clientStates().empty()) << "the guest joined";
    TornadoState forming = tornadoAt({40.0f, 64.0f, 8.0f}, static_cast<uint8_t>(TornadoPhase::Warning));
    forming.intensity = 0.8f;
    host.setTornadoState(toNetTornado(forming));
    for (int i = 0; i < 300 && s.frame.client->tornado().phase != static_cast<uint8_t>(forming.phase); ++i)
        step();
    ASSERT_EQ(s.frame.client->tornado().phase, static_cast<uint8_t>(forming.phase)) << "the host's word arrived";

    s.world.player.pos = glm::vec3(8.0f, 64.0f, 8.0f);
    std::vector<TornadoState> shown;
    HostStormTarget storms{*s.frame.client, s.hostState.client, s.world.player, s.play.cameraShake, clock, 0.05f};
    feelHostStorms(storms, *rig.d, shown);
    ClientWorldRefs r = clientWorldRefs(s);
    afterActiveDimension(r, *rig.d, shown);
    ASSERT_EQ(s.particles.funnels.size(), 1u);
    EXPECT_NEAR(s.particles.funnels[0].intensity, 0.45f * s.frame.client->tornado().intensity, 1e-4f);
    EXPECT_NEAR(s.frame.client->tornado().intensity, 0.8f, 0.01f);
    s.frame.client->disconnect();
    s.frame.client.reset();
    host.stop();
}
