#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include <chrono>
#include <thread>

using namespace tevak2;

namespace {

constexpr uint32_t kSeed = 1337;
constexpr int kRadius = 6;
constexpr int kBudget = 8;
// Generation reaches one ring beyond the radius.
constexpr int kSide = 2 * (kRadius + 1) + 1;

glm::vec3 chunkCentre(int cx, int cz) { return {cx * 16.0f + 8.0f, 80.0f, cz * 16.0f + 8.0f}; }

// Updates around the anchor the way the game's frame loop does, only more
// often, until every chunk of the square is generated, lit and stitched and
// no work is left. Returns the number of chunks made ready.
int streamUntilSettled(World& world, ChunkManager& cm, const glm::vec3& anchor, int& ready)
{
    const int before = ready;
    for (;;) {
        cm.update({anchor}, kRadius, kBudget, false);
        cm.drainRemovals(1 << 30);
        if (!cm.busy()) {
            // One more update: the rescan that finds nothing left to do.
            cm.update({anchor}, kRadius, kBudget, false);
            if (!cm.busy())
                break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return ready - before;
}

// From an empty world around a fixed anchor: overworld chunks generated on
// the workers, lit alone, inserted and stitched on the calling thread.
void BM_StreamFixedAnchor(benchmark::State& state)
{
    BlockRegistry::init();
    const unsigned workers = static_cast<unsigned>(state.range(0));
    int64_t chunks = 0;
    double total = 0.0;
    int iteration = 0;
    for (auto _ : state) {
        World world;
        ChunkManager cm(world, kSeed, GenMode::Overworld, workers, SuperflatConfig{});
        int ready = 0;
        cm.onChunkReady = [&](Chunk&) { ++ready; };
        // A new spot each time, so no chunk is new only to the first iteration.
        const glm::vec3 anchor = chunkCentre(iteration * 40, 0);
        ++iteration;
        const auto start = std::chrono::steady_clock::now();
        chunks += streamUntilSettled(world, cm, anchor, ready);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (static_cast<int>(world.loadedCount()) != kSide * kSide)
            state.SkipWithError("the square was not filled");
    }
    // Over the measured wall time: the calling thread mostly waits, so a rate
    // over its CPU time would mean nothing.
    state.counters["chunks/s"] = total > 0.0 ? static_cast<double>(chunks) / total : 0.0;
    state.counters["chunks"] = benchmark::Counter(static_cast<double>(chunks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StreamFixedAnchor)->Arg(6)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A walking anchor: after the first square settles, the anchor steps one
// chunk east and the new column streams in (and the one behind unloads), 24
// times; only the steps are timed. Meshes are built and drained as in play.
void BM_StreamMovingAnchor(benchmark::State& state)
{
    BlockRegistry::init();
    const unsigned workers = static_cast<unsigned>(state.range(0));
    constexpr int kSteps = 24;
    int64_t chunks = 0;
    double total = 0.0;
    int iteration = 0;
    for (auto _ : state) {
        World world;
        ChunkManager cm(world, kSeed, GenMode::Overworld, workers, SuperflatConfig{});
        int ready = 0;
        cm.onChunkReady = [&](Chunk&) { ++ready; };
        const int cz = 50 + iteration * 40;
        ++iteration;
        streamUntilSettled(world, cm, chunkCentre(0, cz), ready);
        const int settledReady = ready;
        const auto start = std::chrono::steady_clock::now();
        for (int step = 1; step <= kSteps; ++step) {
            const glm::vec3 anchor = chunkCentre(step, cz);
            for (;;) {
                cm.update(anchor, kRadius, kBudget);
                cm.drainMeshResults(1 << 20);
                cm.drainRemovals(1 << 30);
                if (!cm.busy()) {
                    cm.update(anchor, kRadius, kBudget);
                    cm.drainMeshResults(1 << 20);
                    if (!cm.busy())
                        break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        chunks += ready - settledReady;
    }
    // Over the measured wall time: the calling thread mostly waits, so a rate
    // over its CPU time would mean nothing.
    state.counters["chunks/s"] = total > 0.0 ? static_cast<double>(chunks) / total : 0.0;
    state.counters["chunks"] = benchmark::Counter(static_cast<double>(chunks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StreamMovingAnchor)->Arg(6)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
