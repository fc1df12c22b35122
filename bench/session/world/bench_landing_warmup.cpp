// The landing warm-up at a cold, never generated spot, with the full worker pool.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "session/world/DimensionRenders.h"
#include "session/world/LandingWarmup.h"
#include "render/rhi/ArenaTestDevice.h"
#include "dimension/Dimension.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace tevak2;

namespace {

// range(0): render distance; range(1): 1 while travelling (no screen drawn here).
void BM_LandingWarmupColdSpot(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const int rd = static_cast<int>(state.range(0));
    const bool travelling = state.range(1) != 0;
    rhi::ArenaTestDevice device;
    int spot = 0;
    // Overwritten on each pass, so the counter reports the chunks of the last iteration, not a sum
    // or a mean.
    size_t loaded = 0;
    for (auto _ : state) {
        ChunkArena arena(&device); // outlives the dimension's meshes
        Dimension dim(DimId::Overworld, 1337, "", false, GenMode::Overworld, SuperflatConfig{});
        ChunkRenderMap& renders = ensureChunkRenders(dim);
        WarmUpTarget t{*dim.cm, dim.world, arena, renders, nullptr, nullptr, rd, travelling, {}, {}, {}, nullptr, {}};
        // The plan is worked out before the clock starts, so the figure holds the warm-up call
        // alone.
        const WarmUpPlan plan = warmUpPlan(false, false, rd, 12, travelling);
        // The spot is raised before use: the first x is 34096.5, the next 38192.5, which puts 256
        // chunks between landings.
        const glm::vec3 pos(30000.5f + 4096.0f * static_cast<float>(++spot), 90.0f, -20000.5f);
        const auto t0 = std::chrono::steady_clock::now();
        const bool done = warmUpChunksAt(t, plan, pos);
        // Read before the result is checked and before the dimension and arena are destroyed, so
        // their teardown is not counted.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!done)
            state.SkipWithError("the warm-up did not settle");
        loaded = dim.world.loadedCount();
    }
    state.counters["chunks"] = static_cast<double>(loaded);
}

} // namespace

// Two cases: render distance 8 while not travelling, and distance 3 while travelling.
// UseManualTime makes the library report the times passed to SetIterationTime.
BENCHMARK(BM_LandingWarmupColdSpot)
    ->Args({8, 0})
    ->Args({3, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
