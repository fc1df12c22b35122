// A tornado that has touched down on water throws up a waterspout around it,
// as wide as its category makes it; over dry ground, or before it touches down,
// none.

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "render/ParticleSystem.h"
#include "session/Session.h"
#include "session/run/WorldWiring.h"
#include "session/world/WorldDynamics.h"
#include "world/Chunk.h"
#include "world/dynamics/Tornado.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

using namespace tevak2;

namespace {

// The spray ring of a waterspout: the droplets thrown from its foot.
bool sprayDroplet(const ParticleSystem::P& p)
{
    return p.color == glm::vec3(0.88f, 0.94f, 0.98f) && p.gravity == 9.0f;
}

} // namespace

TEST(TornadoAmbience, AWaterspoutOnlyWhereATouchedDownFunnelStandsOnWater)
{
    BlockRegistry::init();
    struct Case {
        const char* what;
        int waterY; // below 0: no water anywhere
        uint8_t phase;
        uint8_t category;
        bool spout;
    };
    // The funnel's foot is the cell at height 5.
    const Case cases[] = {
        {"in water", 5, 2, 0, true},
        {"over water", 4, 2, 2, true},
        {"the widest, in water", 5, 2, 4, true},
        {"water over its foot", 6, 2, 2, false},
        {"water two below", 3, 2, 2, false},
        {"dry ground", -1, 2, 2, false},
        {"still forming", 5, 1, 2, false},
    };
    for (const Case& c : cases) {
        auto s = std::make_unique<Session>();
        s->world.stepLength = 0.1f;
        ClientWorldRefs r = clientWorldRefs(*s);
        auto d = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
        chunk->setState(Chunk::State::Stitched);
        d->world.insertChunk(chunk);
        if (c.waterY >= 0)
            d->world.setBlock(8, c.waterY, 8, BlockId::Water);
        TornadoState t;
        t.phase = c.phase;
        t.category = c.category;
        t.pos = glm::vec3(8.5f, 5.0f, 8.5f);
        t.intensity = 1.0f;
        t.radius = t.targetRadius = 3.0f;
        t.height = 20.0f;

        const float ring = 2.0f + 0.5f * static_cast<float>(c.category);
        int droplets = 0;
        for (int frame = 0; frame < 3; ++frame) {
            afterActiveDimension(r, *d, {t});
            for (const ParticleSystem::P& p : s->particles.particles) {
                if (!sprayDroplet(p))
                    continue;
                ++droplets;
                const float off = glm::length(glm::vec2(p.pos.x - t.pos.x, p.pos.z - t.pos.z));
                EXPECT_GE(off, 0.45f * ring - 0.01f) << c.what;
                EXPECT_LE(off, ring + 0.01f) << c.what;
            }
        }
        EXPECT_EQ(droplets > 0, c.spout) << c.what;
    }
}
