// One fluid tick over a pool of 10,000 scheduled water cells of uneven levels.

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"

#include <benchmark/benchmark.h>

using namespace tevak2;

namespace {

constexpr int kPoolSide = 100;

void fillUnevenPool(World& w)
{
    // Levels 4 and 10 alternate like a chessboard: (0, 0) gets 4 and (1, 0) gets 10, so side
    // neighbours in the pool differ.
    for (int z = 0; z < kPoolSide; ++z)
        for (int x = 0; x < kPoolSide; ++x)
            w.setBlockWithState(x, 64, z, BlockId::Water, static_cast<uint8_t>((x + z) % 2 == 0 ? 4 : 10));
}

void BM_FluidTick10kActiveCells(benchmark::State& state)
{
    BlockRegistry::init();
    World w;
    // The loops run one cell past the pool on each side, giving it a full stone floor and a closed
    // rim at water height.
    for (int z = -1; z <= kPoolSide; ++z)
        for (int x = -1; x <= kPoolSide; ++x) {
            w.setBlock(x, 63, z, BlockId::Stone);
            if (x < 0 || z < 0 || x == kPoolSide || z == kPoolSide)
                w.setBlock(x, 64, z, BlockId::Stone);
        }
    // Streamed chunks are at least generated, which lets the tick's reads use the per-thread cache.
    for (const ChunkPos& p : w.loadedKeys())
        w.getChunk(p)->setState(Chunk::State::Stitched);
    double t = 0.0;
    for (auto _ : state) {
        // A tick can change the pool, so each iteration refills it and queues all cells in a new
        // Fluid, untimed. Cells are queued at t and the tick runs at t + 1.
        state.PauseTiming();
        Fluid f(w);
        fillUnevenPool(w);
        for (int z = 0; z < kPoolSide; ++z)
            for (int x = 0; x < kPoolSide; ++x)
                f.enqueue({x, 64, z}, t);
        state.ResumeTiming();
        const Fluid::Stats s = f.tick(t += 1.0, 100.0);
        benchmark::DoNotOptimize(s.edits);
        // Counters are overwritten on each pass, so the report shows the last tick.
        state.counters["updates"] = s.updates;
        state.counters["edits"] = s.edits;
    }
}
BENCHMARK(BM_FluidTick10kActiveCells)->Unit(benchmark::kMillisecond);

} // namespace
