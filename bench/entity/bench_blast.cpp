// One power-4 blast in solid stone, with the relight of the chunks it touched.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "world/Chunk.h"
#include "dimension/Dimension.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tevak2;

namespace {

// Builds a stone block once, then repeats a timed explosion and relight, each followed by an
// untimed repair. Chunks reported through onChunkEdited are queued for relighting, which
// processRelights() then works through. The queue must be empty before each timed part, or light
// work from building or repairing would be counted as the blast's.
std::unique_ptr<World> stoneWorld()
{
    BlockRegistry::init();
    ItemRegistry::init();
    auto world = std::make_unique<World>();
    for (int y = 0; y <= 80; ++y)
        for (int z = -24; z < 24; ++z)
            for (int x = -24; x < 24; ++x)
                world->setBlock(x, y, z, BlockId::Stone);
    for (const ChunkPos& p : world->loadedKeys())
        world->getChunk(p)->setState(Chunk::State::Stitched);
    while (world->processRelights(64) > 0) {
    }
    return world;
}

void BM_Power4BlastWithRelight(benchmark::State& state)
{
    auto world = stoneWorld();
    EntityManager m(*world, 1, DimId::Overworld);
    m.onChunkEdited = [&](const ChunkPos& p) { world->queueRelight(p); };
    const glm::vec3 centre(0.5f, 76.5f, 0.5f); // near the top, so the crater opens to the sky
    for (auto _ : state) {
        m.explode(centre, 4.0f);
        benchmark::DoNotOptimize(world->processRelights(16));
        state.PauseTiming();
        // Refills 11 x 11 x 11 = 1331 blocks around the centre, so that the next blast meets solid
        // stone again instead of the old crater.
        for (int y = 70; y <= 80; ++y)
            for (int z = -5; z <= 5; ++z)
                for (int x = -5; x <= 5; ++x)
                    world->setBlock(x, y, z, BlockId::Stone);
        while (world->processRelights(16) > 0) {
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Power4BlastWithRelight)->Unit(benchmark::kMicrosecond);

} // namespace
