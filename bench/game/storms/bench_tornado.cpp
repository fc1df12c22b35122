// One step of a live, mature EF3 cone tornado crossing a loaded grass field:
// its shape, track, wind on a few dozen bodies, terrain passes and water lifting.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "game/storms/TornadoSystem.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tevak2;

namespace {

// Builds 12 by 12 chunks, blocks -96 to 95 on both axes, with the surface layer at y 63, so bodies
// stand at y 64.
void tornadoBenchField(World& w)
{
    for (int cz = -6; cz < 6; ++cz)
        for (int cx = -6; cx < 6; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    for (int y = 0; y < 62; ++y)
                        c->setBlock(x, y, z, BlockId::Stone);
                    c->setBlock(x, 62, z, BlockId::Dirt);
                    // Whole chunks are water or grass in diagonal bands: chunk (0, 0) is water,
                    // (1, 0) grass, (2, 1) water. Negative sums work as well, because the
                    // remainder is compared with zero alone.
                    const bool pond = (cx + cz) % 3 == 0;
                    c->setBlock(x, 63, z, pond ? BlockId::Water : BlockId::Grass);
                }
            c->computeHeightmap();
            c->setState(Chunk::State::Stitched);
            w.insertChunk(c);
        }
}

void BM_TornadoLiveStep(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    World w;
    tornadoBenchField(w);
    EntityManager em(w, 11u, DimId::Overworld);
    FireSystem fire(w, 11u);
    Fluid fluid(w);
    TornadoSystem t(w, em, fire, 0x70A4D0u);
    // A plain pointer to a local; fluid is declared before t and so outlives it.
    t.fluid = &fluid;
    // Five rows of eight cows, 6 blocks apart: x runs from -24 to 18 and z from -12 to 12, around
    // the starting point of the storm.
    for (int i = 0; i < 40; ++i)
        em.spawn(EntityType::Cow, glm::vec3(static_cast<float>(i % 8) * 6.0f - 24.0f, 64.0f,
                                            static_cast<float>(i / 8) * 6.0f - 12.0f));
    double now = 0.0;
    t.forceStart({0.0f, 64.0f, 0.0f}, 3, 0.0f, TornadoKind::Cone, 30.0f);
    // 150 steps of 0.1 s make 15 simulated seconds, all before timing starts.
    for (int i = 0; i < 150; ++i)
        t.tick(now += 0.1, 0.1f, -1.0f, {}, nullptr); // grown to maturity
    for (auto _ : state) {
        // A long run can outlast the storm; without a restart the rest of it would time an idle
        // system.
        if (t.state().phase == TornadoPhase::Idle)
            t.forceStart({0.0f, 64.0f, 0.0f}, 3, 0.0f, TornadoKind::Cone, 30.0f);
        benchmark::DoNotOptimize(t.tick(now += 1.0 / 60.0, 1.0f / 60.0f, -1.0f, {}, nullptr));
    }
}
BENCHMARK(BM_TornadoLiveStep);

} // namespace
