// The calling thread's cost of play's cold landmark calls: the river current of
// the fluid's motion, the forge site's check when the gate is built and the
// winter quest's village lookup, directly and, where play waits for them,
// through the landmark queries.

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "dimension/ProgressionLandmarks.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/RiverGraph.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkQueries.h"
#include "world/structures/Structures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace tevak2;

namespace {

void drainLandmarkQueries()
{
    while (!LandmarkQueries::idle())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Columns 3 km apart: every call meets a river basin of its own.
glm::ivec2 spreadColumn(int64_t t)
{
    return {static_cast<int>(t % 64) * 3001 - 96000, static_cast<int>(t / 64 % 64) * 2999 - 96000};
}

// The direct current lookup: the river sample and the main stem near it.
void BM_RiverCurrentColdDirect(benchmark::State& state)
{
    BlockRegistry::init();
    static const WorldGen gen(1337u);
    static int64_t t = 0;
    for (auto _ : state) {
        const glm::ivec2 c = spreadColumn(t++);
        RiverCrossing crossing;
        benchmark::DoNotOptimize(gen.riverSampleAt(c.x, c.y).feature == 1 &&
                                 gen.nearestMainRiver(c.x, c.y, 24, crossing));
    }
}
BENCHMARK(BM_RiverCurrentColdDirect)->Unit(benchmark::kMillisecond)->Iterations(16);

// The fluid's current sampler of an overworld dimension at cold columns.
void BM_RiverCurrentColdSampler(benchmark::State& state)
{
    BlockRegistry::init();
    static Dimension over(DimId::Overworld, 1338u, "", false, GenMode::Overworld, SuperflatConfig{});
    static int64_t t = 0;
    for (auto _ : state) {
        const glm::ivec2 c = spreadColumn(t++);
        benchmark::DoNotOptimize(over.fluid->riverCurrent(c.x, c.y));
    }
    drainLandmarkQueries();
}
BENCHMARK(BM_RiverCurrentColdSampler)->Unit(benchmark::kMillisecond)->Iterations(16);

// The built forge site's check, as the gate's step asks it once the site's
// chunks are loaded: range(0) 0 the direct one-column search, 1 the waiting form.
void BM_ForgeSiteCheckCold(benchmark::State& state)
{
    BlockRegistry::init();
    static uint32_t seed = 7100;
    for (auto _ : state) {
        state.PauseTiming();
        auto inferno = std::make_unique<Dimension>(DimId::Inferno, ++seed, "", false, GenMode::Overworld,
                                                   SuperflatConfig{});
        const ArkProgression::Site site = ProgressionLandmarks::locate(*inferno, {0, 0}, true, 0, 20);
        state.ResumeTiming();
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(ProgressionLandmarks::locate(*inferno, {site.pos.x, site.pos.z}, true, 0, 0));
        } else {
            bool waiting = false;
            benchmark::DoNotOptimize(ProgressionLandmarks::stillSuits(*inferno, site, true, waiting));
        }
        state.PauseTiming();
        drainLandmarkQueries();
        inferno.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ForgeSiteCheckCold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);

// The winter quest's village lookup at a cold column: range(0) 0 with nothing
// warm, 1 with the river basins held around the column, as streaming leaves them.
void BM_WinterVillageLookupCold(benchmark::State& state)
{
    BlockRegistry::init();
    static const WorldGen gen(4243u);
    static int64_t t = 0;
    for (auto _ : state) {
        const glm::ivec2 c = spreadColumn(t++);
        if (state.range(0) != 0) {
            state.PauseTiming();
            gen.holdRiversAround({{c.x, c.y}});
            state.ResumeTiming();
        }
        glm::ivec3 v;
        benchmark::DoNotOptimize(Structures::boymoderVillageAt(gen, c.x, c.y, v));
    }
}
BENCHMARK(BM_WinterVillageLookupCold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(16);

} // namespace
