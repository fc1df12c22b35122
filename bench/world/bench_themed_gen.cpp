/*
 * Times how long one whole chunk takes to generate in various themed world modes. Each benchmark
 * keeps its chunk positions in a function-local static and passes them with its GenMode to one
 * shared loop, which cycles through the list for as long as the library asks. The lists are
 * pseudo-random from a fixed start, or written out by hand near the origin, so two runs visit the
 * same positions.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "support/ModeGenerators.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tevak2;

namespace {

// Returns 256 positions with both coordinates in -radius..radius. Repeats are not filtered out:
// radius 12 has only 625 possible spots, so the same chunk can come up twice.
std::vector<ChunkPos> scattered(int radius)
{
    std::vector<ChunkPos> p;
    // The start must not be zero: these shifts and xors map zero to itself, and every position
    // would then be (-radius, -radius).
    uint32_t s = 0x9E3779B9u;
    for (int i = 0; i < 256; ++i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        const int span = 2 * radius + 1;
        // For radius 12 the span is 25, the remainder 0 to 24 and the coordinate -12 to 12. The
        // cast comes before the subtraction because the remainder is unsigned and would wrap below
        // zero.
        p.push_back({static_cast<int>(s % span) - radius, static_cast<int>((s >> 12) % span) - radius});
    }
    return p;
}

void generateChunks(benchmark::State& state, GenMode mode, const std::vector<ChunkPos>& positions)
{
    const WorldGen& gen = benchsupport::generatorFor(mode);
    size_t i = 0;
    for (auto _ : state) {
        // The index wraps, so positions must not be empty. A fresh chunk is built per pass, which
        // puts its construction and destruction in the timing too.
        Chunk chunk(positions[i++ % positions.size()]);
        gen.generateChunk(chunk);
        benchmark::DoNotOptimize(chunk.height(0, 0));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GenerateInfernoChunk(benchmark::State& state)
{
    static const std::vector<ChunkPos> positions = scattered(400);
    generateChunks(state, GenMode::Inferno, positions);
}
BENCHMARK(BM_GenerateInfernoChunk)->Unit(benchmark::kMillisecond);

// Near the origin: the central island, the void ring and the outer islands.
void BM_GenerateSecondChunk(benchmark::State& state)
{
    static const std::vector<ChunkPos> positions = scattered(12);
    generateChunks(state, GenMode::Second, positions);
}
BENCHMARK(BM_GenerateSecondChunk)->Unit(benchmark::kMillisecond);

// The ship's chunks, where every cell of the ship's height asks the ship.
void BM_GenerateArkChunk(benchmark::State& state)
{
    // Eight by four chunks: blocks -64 to 63 along x and -32 to 31 along z.
    static const std::vector<ChunkPos> positions = [] {
        std::vector<ChunkPos> p;
        for (int cz = -2; cz <= 1; ++cz)
            for (int cx = -4; cx <= 3; ++cx)
                p.push_back({cx, cz});
        return p;
    }();
    generateChunks(state, GenMode::NoahsArk, positions);
}
BENCHMARK(BM_GenerateArkChunk)->Unit(benchmark::kMillisecond);

void BM_GenerateSkygridChunk(benchmark::State& state)
{
    static const std::vector<ChunkPos> positions = scattered(400);
    generateChunks(state, GenMode::Skygrid, positions);
}
BENCHMARK(BM_GenerateSkygridChunk)->Unit(benchmark::kMillisecond);

void BM_GenerateSuperflatChunk(benchmark::State& state)
{
    static const std::vector<ChunkPos> positions = scattered(400);
    generateChunks(state, GenMode::Superflat, positions);
}
BENCHMARK(BM_GenerateSuperflatChunk)->Unit(benchmark::kMillisecond);

void BM_GenerateSkyblockChunk(benchmark::State& state)
{
    // The four chunks that meet at the origin, blocks -16 to 15 on both axes.
    static const std::vector<ChunkPos> positions = {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}};
    generateChunks(state, GenMode::Skyblock, positions);
}
BENCHMARK(BM_GenerateSkyblockChunk)->Unit(benchmark::kMillisecond);

void BM_GenerateDungeonChunk(benchmark::State& state)
{
    static const std::vector<ChunkPos> positions = scattered(400);
    generateChunks(state, GenMode::Dungeon, positions);
}
BENCHMARK(BM_GenerateDungeonChunk)->Unit(benchmark::kMillisecond);

void BM_GenerateLegacyJorvChunk(benchmark::State& state)
{
    static const std::vector<ChunkPos> positions = scattered(400);
    generateChunks(state, GenMode::JorvPocket, positions);
}
BENCHMARK(BM_GenerateLegacyJorvChunk)->Unit(benchmark::kMillisecond);

// Around the arrival: Tundaetera, its shores, rooms and the causeways' start.
void BM_GenerateLatteChunk(benchmark::State& state)
{
    static const std::vector<ChunkPos> positions = scattered(40);
    generateChunks(state, GenMode::Cirrus, positions);
}
BENCHMARK(BM_GenerateLatteChunk)->Unit(benchmark::kMillisecond);

void BM_GenerateScatlingChunk(benchmark::State& state)
{
    static const std::vector<ChunkPos> positions = scattered(200);
    generateChunks(state, GenMode::Poop, positions);
}
BENCHMARK(BM_GenerateScatlingChunk)->Unit(benchmark::kMillisecond);

void BM_GenerateRevavAriChunk(benchmark::State& state)
{
    static const std::vector<ChunkPos> positions = scattered(200);
    generateChunks(state, GenMode::RevavAri, positions);
}
BENCHMARK(BM_GenerateRevavAriChunk)->Unit(benchmark::kMillisecond);

} // namespace
