#include "world/gen/RiverGraph.h"
#include "world/gen/RiverGraphImpl.h"
#include "world/Noise.h"
#include "block/BlockRegistry.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tevak2;

namespace {

// Noise continents with hills, coasts and pits, cheap enough that the build
// itself dominates.
struct Terrain {
    std::shared_ptr<NoiseLayer> cont = std::make_shared<NoiseLayer>(NoiseDesc{.seed = 11, .frequency = 0.00025f, .fractal = FractalType::FBm, .octaves = 3});
    std::shared_ptr<NoiseLayer> detail = std::make_shared<NoiseLayer>(NoiseDesc{.seed = 12, .frequency = 0.004f, .fractal = FractalType::FBm, .octaves = 3});
    std::shared_ptr<NoiseLayer> wet = std::make_shared<NoiseLayer>(NoiseDesc{.seed = 13, .frequency = 0.0009f});

    std::function<int(int, int)> height() const
    {
        return [c = cont, d = detail](int x, int z) {
            return 62 + static_cast<int>(120.0f * (c->sample(float(x), float(z)) + 0.1f) + 14.0f * d->sample(float(x), float(z)));
        };
    }
    std::function<float(int, int)> continent() const
    {
        return [c = cont](int x, int z) { return c->sample(float(x), float(z)) + 0.1f; };
    }
    std::function<float(int, int)> wetness() const
    {
        return [w = wet](int x, int z) { return w->sample(float(x), float(z)); };
    }
};

// A fresh graph each time: no grid samples to share.
void BM_BasinBuild(benchmark::State& state)
{
    Terrain t;
    size_t segments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto impl = std::make_unique<RiverGraph::Impl>(1337, 62, t.height(), t.continent(), t.wetness());
        state.ResumeTiming();
        auto basin = impl->build(0, 0);
        segments = basin->segments.size();
        benchmark::DoNotOptimize(basin.get());
        state.PauseTiming();
        basin.reset();
        impl.reset();
        state.ResumeTiming();
    }
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_BasinBuild)->Unit(benchmark::kMillisecond);

// The cell east of a built one: ten of its thirteen columns of grid patches
// are the first build's.
void BM_BasinBuildBesideABuiltOne(benchmark::State& state)
{
    Terrain t;
    for (auto _ : state) {
        state.PauseTiming();
        auto impl = std::make_unique<RiverGraph::Impl>(1337, 62, t.height(), t.continent(), t.wetness());
        benchmark::DoNotOptimize(impl->build(0, 0).get());
        state.ResumeTiming();
        benchmark::DoNotOptimize(impl->build(48, 0).get());
        state.PauseTiming();
        impl.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BasinBuildBesideABuiltOne)->Unit(benchmark::kMillisecond);

// A basin the overworld has not built yet, on the real terrain: what a first
// query in a new region (a compass, a site stamp) meets. Each call lands in a
// basin of its own, three basins from the last.
void BM_BasinBuildOverworld(benchmark::State& state)
{
    BlockRegistry::init();
    static const WorldGen gen(1337u);
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(gen.riverSampleAt(i * 3 * 3072 + 100, (i % 7) * 3 * 3072 - 9000));
    }
}
BENCHMARK(BM_BasinBuildOverworld)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();

// Every column of a 16 x 16 chunk in turn over a 512 x 512 area on a warm
// graph: the per-thread sample cache misses, the basin cache hits.
void BM_SamplePerColumn(benchmark::State& state)
{
    Terrain t;
    RiverGraph graph(1337, 62, t.height(), t.continent(), t.wetness());
    graph.prewarm(0, 0);
    graph.sample(0, 0);
    uint32_t i = 0;
    for (auto _ : state) {
        const int chunk = static_cast<int>(i >> 8);
        const int x = (chunk & 31) * 16 + static_cast<int>(i & 15);
        const int z = ((chunk >> 5) & 31) * 16 + static_cast<int>((i >> 4) & 15);
        benchmark::DoNotOptimize(graph.sample(x + 1000, z + 1000));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SamplePerColumn);

// The same column asked again, as several generator passes do.
void BM_SampleRepeated(benchmark::State& state)
{
    Terrain t;
    RiverGraph graph(1337, 62, t.height(), t.continent(), t.wetness());
    graph.sample(1200, 1200);
    for (auto _ : state)
        benchmark::DoNotOptimize(graph.sample(1200, 1200));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SampleRepeated);

void BM_SampleThreads(benchmark::State& state)
{
    static Terrain t;
    static RiverGraph graph(1337, 62, t.height(), t.continent(), t.wetness());
    if (state.thread_index() == 0)
        graph.prewarm(0, 0);
    uint32_t i = static_cast<uint32_t>(state.thread_index()) * 7919u;
    for (auto _ : state) {
        const int x = static_cast<int>(i % 2048u);
        const int z = static_cast<int>((i / 2048u) % 2048u);
        benchmark::DoNotOptimize(graph.sample(x + 500, z + 500));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SampleThreads)->Threads(1)->Threads(4)->Threads(8);

} // namespace
