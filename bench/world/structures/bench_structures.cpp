#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/RiverGraph.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkQueries.h"
#include "world/structures/LandmarkRules.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"
#include "world/themed/TutorialWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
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

// 144 overworld chunks (12 x 12) round the sunken village nearest the origin,
// dungeons, sites and bridges stamped with them.
void BM_GenerateChunksAroundAVillage(benchmark::State& state)
{
    const WorldGen& gen = sitesOverworld();
    glm::ivec3 v{0};
    Structures::nearestBoymoderVillage(gen, 0, 0, v);
    size_t i = 0;
    for (auto _ : state) {
        const int k = static_cast<int>(i++ % 144);
        Chunk chunk(ChunkPos{(v.x >> 4) + k % 12 - 6, (v.z >> 4) + k / 12 - 6});
        gen.generateChunk(chunk);
        benchmark::DoNotOptimize(chunk.getBlock(0, 64, 0));
    }
}
BENCHMARK(BM_GenerateChunksAroundAVillage)->Unit(benchmark::kMillisecond)->Iterations(144)->Repetitions(3)->ReportAggregatesOnly(true);

// 144 Scatling-world chunks round a stronghold's portal room.
void BM_GenerateChunksAroundAStronghold(benchmark::State& state)
{
    BlockRegistry::init();
    static const WorldGen gen(1337u, GenMode::Poop);
    glm::ivec3 p{0};
    Structures::strongholdInfo(gen, 0, 0, p);
    size_t i = 0;
    for (auto _ : state) {
        const int k = static_cast<int>(i++ % 144);
        Chunk chunk(ChunkPos{((p.x - 48) >> 4) + k % 12 - 6, (p.z >> 4) + k / 12 - 6});
        gen.generateChunk(chunk);
        benchmark::DoNotOptimize(chunk.getBlock(0, 64, 0));
    }
}
BENCHMARK(BM_GenerateChunksAroundAStronghold)->Unit(benchmark::kMillisecond)->Iterations(144)->Repetitions(3)->ReportAggregatesOnly(true);

// The nearest-structure queries a compass asks: range(1) 0 from a player
// walking a 2 km square (cells judged once are remembered), 1 from columns
// spread 10 km apart (every query meets cells of its own). Kinds 5-7 are the
// surface buildings with the smallest, the largest and the mill's square.
void BM_NearestStructureQuery(benchmark::State& state)
{
    const WorldGen& gen = sitesOverworld();
    BlockRegistry::init();
    static const WorldGen poop(1337u, GenMode::Poop);
    const int which = static_cast<int>(state.range(0));
    int t = 0;
    for (auto _ : state) {
        const bool spread = state.range(1) != 0;
        const int x = spread ? (t % 17) * 611 - 5000 : (t % 64) * 32;
        const int z = spread ? (t / 17 % 17) * 587 - 5000 : (t / 64 % 64) * 32;
        ++t;
        glm::ivec3 out;
        RiverCrossing crossing;
        switch (which) {
        case 0: benchmark::DoNotOptimize(Structures::nearestBoymoderVillage(gen, x, z, out)); break;
        case 1: benchmark::DoNotOptimize(Structures::nearestDungeon(gen, x, z, out)); break;
        case 2: benchmark::DoNotOptimize(Structures::nearestRiverBridge(gen, x, z, crossing)); break;
        case 3: benchmark::DoNotOptimize(Structures::nearestStronghold(poop, x, z, out)); break;
        case 4: benchmark::DoNotOptimize(Structures::nearestScatlingSettlement(poop, x, z, out)); break;
        case 5: benchmark::DoNotOptimize(Structures::nearestBunPalace(gen, x, z, out)); break;
        case 6: benchmark::DoNotOptimize(Structures::nearestBiscuitBarn(gen, x, z, out)); break;
        default: benchmark::DoNotOptimize(Structures::nearestSteelMill(gen, x, z, out)); break;
        }
    }
}
BENCHMARK(BM_NearestStructureQuery)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The calling thread's cost of a cold query asked through the landmark
// queries: every column is new, so each call hands its query to the worker
// (or finds the worker's queue full) and returns without the answer.
void BM_NearestStructureQueryThroughCache(benchmark::State& state)
{
    const WorldGen& gen = sitesOverworld();
    static int64_t t = 0;
    LandmarkQueries::Query query = Structures::nearestBoymoderVillage;
    switch (state.range(0)) {
    case 5: query = Structures::nearestBunPalace; break;
    case 6: query = Structures::nearestBiscuitBarn; break;
    case 7: query = Structures::nearestSteelMill; break;
    default: break;
    }
    for (auto _ : state) {
        // Never the same column twice, however many iterations run.
        const int x = static_cast<int>(t % 4096) * 97 - 200000;
        const int z = static_cast<int>(t / 4096 % 65536) * 89 - 2000000;
        ++t;
        benchmark::DoNotOptimize(LandmarkQueries::ask(gen, query, x, z));
    }
    // The worker's backlog is not left to the next benchmark.
    while (!LandmarkQueries::idle())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
BENCHMARK(BM_NearestStructureQueryThroughCache)->Arg(0)->Arg(5)->Arg(6)->Arg(7)->Unit(benchmark::kMicrosecond);

// The first query at each of the spread columns once the terrain around the
// column is warm, as the streaming's worker leaves it around every player:
// the river basins of the 3 x 3 cells and the site tiles close by.
void BM_NearestStructureQueryWarmedAround(benchmark::State& state)
{
    BlockRegistry::init();
    static const WorldGen gen(4242u);
    const int which = static_cast<int>(state.range(0));
    int t = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int x = (t % 17) * 611 - 5000;
        const int z = (t / 17 % 17) * 587 - 5000;
        ++t;
        gen.holdRiversAround({{x, z}});
        Structures::warmSurfaceSiteTiles(gen, {{x, z}}, 384);
        state.ResumeTiming();
        glm::ivec3 out;
        switch (which) {
        case 0: benchmark::DoNotOptimize(Structures::nearestBoymoderVillage(gen, x, z, out)); break;
        case 5: benchmark::DoNotOptimize(Structures::nearestBunPalace(gen, x, z, out)); break;
        default: benchmark::DoNotOptimize(Structures::nearestBiscuitBarn(gen, x, z, out)); break;
        }
    }
}
BENCHMARK(BM_NearestStructureQueryWarmedAround)->Arg(0)->Arg(5)->Arg(6)->Unit(benchmark::kMicrosecond)->Iterations(8);

// Stamping the dealership's chunks once the terrain around it is warm.
void BM_StampSurfaceSiteChunkWarmedAround(benchmark::State& state)
{
    BlockRegistry::init();
    static const WorldGen gen(1337u);
    const EvcoDealershipCell d = Structures::evcoUniqueSite(gen);
    gen.holdRiversAround({{d.anchor.x, d.anchor.y}});
    Structures::warmSurfaceSiteTiles(gen, {{d.anchor.x, d.anchor.y}}, 384);
    int i = 0;
    for (auto _ : state) {
        Chunk chunk(ChunkPos{(d.anchor.x >> 4) + i % 3 - 1, (d.anchor.y >> 4) + i / 3 % 3 - 1});
        ++i;
        Structures::stamp(gen, chunk);
        benchmark::DoNotOptimize(chunk.getBlock(0, 64, 0));
    }
}
BENCHMARK(BM_StampSurfaceSiteChunkWarmedAround)->Unit(benchmark::kMicrosecond);

} // namespace
