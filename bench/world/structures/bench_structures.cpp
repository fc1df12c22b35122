#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"
#include "world/themed/TutorialWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace tevak2;

namespace {

const WorldGen& sitesOverworld()
{
    static WorldGen* g = [] {
        BlockRegistry::init();
        return new WorldGen(1337);
    }();
    return *g;
}

// Chunks around the dealership, so every stamp has at least one site in its window.
std::vector<ChunkPos> chunksAtTheDealership()
{
    const EvcoDealershipCell d = Structures::evcoUniqueSite(sitesOverworld());
    std::vector<ChunkPos> out;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            out.push_back({(d.anchor.x >> 4) + dx, (d.anchor.y >> 4) + dz});
    return out;
}

// The stamping step alone, for a chunk inside one surface site's footprint.
void BM_StampOneSurfaceSiteChunk(benchmark::State& state)
{
    const WorldGen& gen = sitesOverworld();
    const std::vector<ChunkPos> chunks = chunksAtTheDealership();
    size_t i = 0;
    for (auto _ : state) {
        Chunk chunk(chunks[i++ % chunks.size()]);
        Structures::stamp(gen, chunk);
        benchmark::DoNotOptimize(chunk.getBlock(0, 64, 0));
    }
}
BENCHMARK(BM_StampOneSurfaceSiteChunk)->Unit(benchmark::kMicrosecond);

// One 128-block tile of sites computed from scratch (what a cache miss costs).
void BM_SurfaceSiteTileUncached(benchmark::State& state)
{
    const WorldGen& gen = sitesOverworld();
    int t = 0;
    for (auto _ : state) {
        const int x = (t % 64) * 128;
        const int z = (t / 64) * 128 - 4096;
        ++t;
        benchmark::DoNotOptimize(Structures::acceptedSurfaceSitesUncached(gen, x, x + 127, z, z + 127));
    }
}
BENCHMARK(BM_SurfaceSiteTileUncached)->Unit(benchmark::kMillisecond);

// Whole overworld chunks where surface sites stand, stamping included.
void BM_GenerateChunkWithSurfaceSites(benchmark::State& state)
{
    const WorldGen& gen = sitesOverworld();
    std::vector<ChunkPos> chunks;
    const EvcoDealershipCell d = Structures::evcoUniqueSite(gen);
    for (int dz = -4; dz <= 4; ++dz)
        for (int dx = -4; dx <= 4; ++dx)
            chunks.push_back({(d.anchor.x >> 4) + dx, (d.anchor.y >> 4) + dz});
    size_t i = 0;
    for (auto _ : state) {
        Chunk chunk(chunks[i++ % chunks.size()]);
        gen.generateChunk(chunk);
        benchmark::DoNotOptimize(chunk.height(0, 0));
    }
}
BENCHMARK(BM_GenerateChunkWithSurfaceSites)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GenerateSecondChunk(benchmark::State& state)
{
    BlockRegistry::init();
    static const WorldGen gen(424242u, GenMode::Second);
    int i = 0;
    for (auto _ : state) {
        Chunk chunk(ChunkPos{i % 32 - 16, i / 32 % 32 - 16});
        ++i;
        gen.generateChunk(chunk);
        benchmark::DoNotOptimize(chunk.getBlock(0, 64, 0));
    }
}
BENCHMARK(BM_GenerateSecondChunk)->Unit(benchmark::kMillisecond);

void BM_StampTutorialCampusChunk(benchmark::State& state)
{
    BlockRegistry::init();
    static const WorldGen gen(TutorialWorld::kSeed);
    int i = 0;
    for (auto _ : state) {
        Chunk chunk(ChunkPos{i % 13 - 6, i / 13 % 12 - 2});
        ++i;
        TutorialWorld::stamp(gen, chunk);
        benchmark::DoNotOptimize(chunk.getBlock(0, 64, 0));
    }
}
BENCHMARK(BM_StampTutorialCampusChunk)->Unit(benchmark::kMicrosecond);

} // namespace
