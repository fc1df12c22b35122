#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

using namespace tevak2;

namespace {

// Columns of a 3072-block square (one river basin), visited chunk by chunk
// the way generation visits them, so every column is new to the memos.
struct ColumnWalk {
    int i = 0;
    void next(int& x, int& z)
    {
        int chunk = i >> 8;
        int local = i & 255;
        x = (chunk % 192) * 16 + (local & 15);
        z = ((chunk / 192) % 192) * 16 + (local >> 4);
        ++i;
    }
};

const WorldGen& overworld()
{
    static WorldGen* g = [] {
        auto* gen = new WorldGen(1337);
        gen->dodivuvTerrain.store(false);
        benchmark::DoNotOptimize(gen->riverSampleAt(1536, 1536)); // builds the basin before timing
        return gen;
    }();
    return *g;
}

template <class Query>
void perColumn(benchmark::State& state, Query query)
{
    const WorldGen& g = overworld();
    ColumnWalk walk;
    for (auto _ : state) {
        int x, z;
        walk.next(x, z);
        benchmark::DoNotOptimize(query(g, x, z));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TerrainHeightAt(benchmark::State& state)
{
    perColumn(state, [](const WorldGen& g, int x, int z) { return g.terrainHeightAt(x, z); });
}

void BM_SurfaceHeight(benchmark::State& state)
{
    perColumn(state, [](const WorldGen& g, int x, int z) { return g.surfaceHeight(x, z); });
}

void BM_BiomeAt(benchmark::State& state)
{
    perColumn(state, [](const WorldGen& g, int x, int z) { return g.biomeAt(x, z); });
}

void BM_ClimateAt(benchmark::State& state)
{
    perColumn(state, [](const WorldGen& g, int x, int z) { return g.climateAt(x, z).temperature; });
}

// The same column asked again, as decoration and structures do: memo hits.
void BM_BiomeAtRepeated(benchmark::State& state)
{
    const WorldGen& g = overworld();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.biomeAt(100 + (i & 15), 200 + ((i >> 4) & 15)));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

// What generation asks of every column of a new chunk: height and biome.
void BM_ChunkColumns(benchmark::State& state)
{
    const WorldGen& g = overworld();
    int chunk = 0;
    for (auto _ : state) {
        int cx = (chunk % 192) * 16;
        int cz = ((chunk / 192) % 192) * 16;
        for (int lz = 0; lz < 16; ++lz) {
            for (int lx = 0; lx < 16; ++lx) {
                benchmark::DoNotOptimize(g.terrainHeightAt(cx + lx, cz + lz));
                benchmark::DoNotOptimize(g.biomeAt(cx + lx, cz + lz));
            }
        }
        ++chunk;
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_TerrainHeightAt);
BENCHMARK(BM_SurfaceHeight);
BENCHMARK(BM_BiomeAt);
BENCHMARK(BM_ClimateAt);
BENCHMARK(BM_BiomeAtRepeated);
BENCHMARK(BM_ChunkColumns)->Unit(benchmark::kMillisecond);
