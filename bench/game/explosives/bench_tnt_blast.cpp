// A lit plain charge (blast power 4) going off in stone, with the relight of the
// chunks its edits touched.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/explosives/TntSystem.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tevak2;

namespace {

void BM_TntPower4BlastWithRelight(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    World world;
    // Solid stone up to y 80 over x and z from -24 to 23, which touches chunks -2 to 1 on both
    // axes.
    for (int y = 0; y <= 80; ++y)
        for (int z = -24; z < 24; ++z)
            for (int x = -24; x < 24; ++x)
                world.setBlock(x, y, z, BlockId::Stone);
    for (const ChunkPos& p : world.loadedKeys())
        world.getChunk(p)->setState(Chunk::State::Stitched);
    // The relights queued by the fill are worked off here, or the first timed pass would pay for
    // them.
    while (world.processRelights(64) > 0) {
    }
    EntityManager m(world, 1, DimId::Overworld);
    TntSystem tnt(world, m);
    tnt.onEdits = [&](const std::vector<TntBlockEdit>& edits) {
        // The shift rounds down for negative positions too: x -1 gives chunk -1, where a division
        // by 16 would give 0.
        for (const TntBlockEdit& e : edits)
            world.queueRelight({e.pos.x >> 4, e.pos.z >> 4});
    };
    Player listener;
    listener.pos = {300.0f, 100.0f, 0.0f};
    for (auto _ : state) {
        state.PauseTiming();
        // Refills the ground around the charge, since the last blast left a crater; the relight is
        // drained again before the clock resumes.
        for (int y = 66; y <= 80; ++y)
            for (int z = -10; z <= 10; ++z)
                for (int x = -10; x <= 10; ++x)
                    world.setBlock(x, y, z, BlockId::Stone);
        world.setBlock(0, 76, 0, BlockId::Tnt);
        while (world.processRelights(64) > 0) {
        }
        // The 0.01 is shorter than the 0.02 step below, so one timed update sets the charge off.
        tnt.ignite({0, 76, 0}, 0.01f);
        m.mutableEntities().clear();
        state.ResumeTiming();
        tnt.update(listener, 0.02f);
        benchmark::DoNotOptimize(world.processRelights(64));
    }
    state.counters["destroyed"] = tnt.lastBlast().destroyed;
}
BENCHMARK(BM_TntPower4BlastWithRelight)->Unit(benchmark::kMicrosecond);

} // namespace
