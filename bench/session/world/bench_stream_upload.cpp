// The frame's mesh upload draining a backlog of finished meshes (the arena
// writes; the device is a recording one, so this is the CPU side alone).

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "session/world/DimensionRenders.h"
#include "session/world/Streaming.h"
#include "render/rhi/ArenaTestDevice.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using namespace tevak2;

namespace {

// Lets the chunk manager pile up finished meshes with the timer paused, then resumes it for one
// upload call that moves them into the arena and the render map. The map is counted and emptied
// with the timer paused again, and the running total feeds both counters.
void BM_UploadBacklog(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    rhi::ArenaTestDevice device;
    const size_t backlog = static_cast<size_t>(state.range(0));
    int spot = 0;
    int64_t meshes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChunkArena arena(&device);
        Dimension dim(DimId::Overworld, 1337, "", false, GenMode::Overworld, SuperflatConfig{});
        ChunkRenderMap& renders = ensureChunkRenders(dim);
        const glm::vec3 pos(8.5f + 2048.0f * static_cast<float>(++spot), 90.0f, 8.5f);
        // Polls until enough results wait, sleeping at least 200 microseconds a round so the
        // workers can run. The round limit ends the wait after 20 seconds or more; the upload then
        // runs with whatever is there.
        for (int i = 0; i < 100000 && dim.cm->waitingResults() < backlog; ++i) {
            dim.cm->update(pos, 4, 64);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.ResumeTiming();
        uploadFinishedMeshes(arena, *dim.cm, renders, 8, 1.0);
        state.PauseTiming();
        // Must come before the clear, which empties the map that is being counted.
        meshes += static_cast<int64_t>(renders.size());
        renders.clear();
        state.ResumeTiming();
    }
    state.counters["meshes"] = benchmark::Counter(static_cast<double>(meshes), benchmark::Counter::kAvgIterations);
    // Rate plus invert gives seconds per mesh: 240 meshes in 0.12 s show as 0.0005.
    state.counters["per_mesh"] =
        benchmark::Counter(static_cast<double>(meshes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UploadBacklog)->Arg(48)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

