#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace tevak2;

namespace {

// Chunk positions scattered over one river basin cell (coast, plains,
// mountains, rivers and lakes), so every chunk is new to the per-thread memos
// while the river network keeps its basins built.
const std::vector<ChunkPos>& spread()
{
    static const std::vector<ChunkPos> positions = [] {
        std::vector<ChunkPos> p;
        uint32_t s = 0x9E3779B9u;
        for (int i = 0; i < 512; ++i) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            p.push_back({4 + static_cast<int>(s % 184u), 4 + static_cast<int>((s >> 10) % 184u)});
        }
        return p;
    }();
    return positions;
}

const WorldGen& overworld()
{
    static WorldGen* g = [] {
        BlockRegistry::init();
        auto* gen = new WorldGen(1337);
        // Builds the basins before timing starts.
        for (ChunkPos p : spread())
            benchmark::DoNotOptimize(gen->riverSampleAt(p.x * 16, p.z * 16));
        return gen;
    }();
    return *g;
}

void BM_GenerateOverworldChunk(benchmark::State& state)
{
    const WorldGen& gen = overworld();
    const std::vector<ChunkPos>& positions = spread();
    size_t i = 0;
    for (auto _ : state) {
        Chunk chunk(positions[i++ % positions.size()]);
        gen.generateChunk(chunk);
        benchmark::DoNotOptimize(chunk.height(0, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateOverworldChunk)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The chunks of the worldgen benchmark mode: one square of neighbours.
void BM_GenerateNeighbouringChunks(benchmark::State& state)
{
    const WorldGen& gen = overworld();
    int i = 0;
    for (auto _ : state) {
        Chunk chunk(ChunkPos{100 + i % 12, 100 + (i / 12) % 12});
        ++i;
        gen.generateChunk(chunk);
        benchmark::DoNotOptimize(chunk.height(0, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateNeighbouringChunks)->Unit(benchmark::kMillisecond);

// The square that `--bench-worldgen` times (12 x 12 chunks from chunk 300,
// 300, story valley on): hilly ground with overhangs and deep caves, where
// the cave scan takes the largest share.
void BM_GenerateWorldgenModeSquare(benchmark::State& state)
{
    static WorldGen* gen = [] {
        BlockRegistry::init();
        auto* g = new WorldGen(1337);
        benchmark::DoNotOptimize(g->riverSampleAt(4800, 4800));
        return g;
    }();
    int i = 0;
    for (auto _ : state) {
        Chunk chunk(ChunkPos{300 + i % 12, 300 + (i / 12) % 12});
        ++i;
        gen->generateChunk(chunk);
        benchmark::DoNotOptimize(chunk.height(0, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateWorldgenModeSquare)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
