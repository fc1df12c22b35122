/*
 * Times chunk generation in the Jade and Weed modes, single cave solving and ore prediction, all
 * on one seed. Warm cases share a generator that has already generated each spread chunk, so they
 * leave out the cave solving that the cold cases pay for by building a new generator per
 * iteration. The chunk benchmarks and the ore prediction walk the same fixed list of positions,
 * which keeps their results comparable.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tevak2;

namespace {

constexpr uint32_t kSeed = 1337u;

// Chunk positions scattered over a 3 km square of lowlands, cliffs and cities.
const std::vector<ChunkPos>& spread()
{
    static const std::vector<ChunkPos> positions = [] {
        std::vector<ChunkPos> p;
        // The start value is fixed, so each run gets the same list. It must not be zero, since
        // these shifts and xors would then yield zero forever. A remainder of 0 maps to chunk -96
        // and 191 to 95.
        uint32_t s = 0x9E3779B9u;
        for (int i = 0; i < 256; ++i) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            p.push_back({static_cast<int>(s % 192u) - 96, static_cast<int>((s >> 10) % 192u) - 96});
        }
        return p;
    }();
    return positions;
}

// A Jade generator that has solved every cave the spread chunks ask for.
const WorldGen& warmJade()
{
    // Built on the first call and kept until the process ends, so the 256 warm-up chunks are
    // generated once, before the caller's timed loop starts.
    static WorldGen* g = [] {
        BlockRegistry::init();
        auto* gen = new WorldGen(kSeed, GenMode::Jade);
        for (ChunkPos p : spread()) {
            Chunk c(p);
            gen->generateChunk(c);
        }
        return gen;
    }();
    return *g;
}

void generateSpread(benchmark::State& state, const WorldGen& gen)
{
    const std::vector<ChunkPos>& positions = spread();
    size_t i = 0;
    for (auto _ : state) {
        // The index wraps around, so after 256 iterations the positions repeat.
        Chunk chunk(positions[i++ % positions.size()]);
        gen.generateChunk(chunk);
        benchmark::DoNotOptimize(chunk.height(0, 0));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GenerateJadeChunkWarmCaves(benchmark::State& state)
{
    generateSpread(state, warmJade());
}
BENCHMARK(BM_GenerateJadeChunkWarmCaves)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A new generator per chunk: every electric cave the chunk reaches is solved.
void BM_GenerateJadeChunkColdCaves(benchmark::State& state)
{
    BlockRegistry::init();
    const std::vector<ChunkPos>& positions = spread();
    size_t i = 0;
    for (auto _ : state) {
        // Building and destroying the generator are kept out of the timing; only generateChunk and
        // the loop's small remainder are counted.
        state.PauseTiming();
        auto gen = std::make_unique<WorldGen>(kSeed, GenMode::Jade);
        Chunk chunk(positions[i++ % positions.size()]);
        state.ResumeTiming();
        gen->generateChunk(chunk);
        benchmark::DoNotOptimize(chunk.height(0, 0));
        state.PauseTiming();
        gen.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateJadeChunkColdCaves)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One electric cave cell solved on a fresh generator.
void BM_SolveElectricCave(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto gen = std::make_unique<WorldGen>(kSeed, GenMode::Jade);
        // k walks a 17 x 17 square of cells from -8 to 8, i fastest: k = 20 gives i = 3 - 8 = -5
        // and j = 1 - 8 = -7. After 289 iterations the cells repeat.
        const int i = k % 17 - 8, j = (k / 17) % 17 - 8;
        ++k;
        state.ResumeTiming();
        WorldGen::JadeElectricCave cave;
        benchmark::DoNotOptimize(gen->jadeElectricCave(i, j, cave));
        state.PauseTiming();
        gen.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SolveElectricCave)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PredictJadeOresWarm(benchmark::State& state)
{
    const WorldGen& gen = warmJade();
    const std::vector<ChunkPos>& positions = spread();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(gen.predictJadeOres(positions[i++ % positions.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PredictJadeOresWarm)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_GenerateWeedChunk(benchmark::State& state)
{
    BlockRegistry::init();
    // Static, so the generator survives repeated calls of this function by the benchmark library.
    static const WorldGen weed(kSeed, GenMode::Weed);
    generateSpread(state, weed);
}
BENCHMARK(BM_GenerateWeedChunk)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
