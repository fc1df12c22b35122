#include "block/BlockRegistry.h"
#include "world/gen/WorldGen.h"
#include "support/ModeGenerators.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tevak2;

namespace {

// Far terrain samples 34 x 34 columns per 128-block tile, 4 blocks apart.
constexpr int kTileSamples = 34;
constexpr int kTileBlocks = 128;

int64_t sampleTile(const WorldGen& gen, int tx, int tz)
{
    int64_t sum = 0;
    for (int r = 0; r < kTileSamples; ++r) {
        for (int c = 0; c < kTileSamples; ++c) {
            WorldGen::DistantColumn d = gen.distantColumnAt(tx * kTileBlocks + 4 * c - 2, tz * kTileBlocks + 4 * r - 2);
            sum += d.top + d.surface;
        }
    }
    return sum;
}

// Each tile new to the per-thread memos, as when the camera moves on. The
// tiles cycle through one square of 24 x 24 tiles, far more columns than the
// memos hold; its river basins are built before timing starts.
void BM_DistantColumnNewTiles(benchmark::State& state)
{
    const GenMode mode = static_cast<GenMode>(state.range(0));
    const WorldGen& gen = benchsupport::generatorFor(mode);
    constexpr int kSide = 24;
    // The first tile's samples start two blocks west and north of the square.
    for (int z = -512; z <= kSide * kTileBlocks; z += 512)
        for (int x = -512; x <= kSide * kTileBlocks; x += 512)
            benchmark::DoNotOptimize(gen.riverSampleAt(x, z));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sampleTile(gen, i % kSide, (i / kSide) % kSide));
        ++i;
    }
    state.SetItemsProcessed(state.iterations() * kTileSamples * kTileSamples);
}
BENCHMARK(BM_DistantColumnNewTiles)
    ->Arg(static_cast<int>(GenMode::Overworld))
    ->Arg(static_cast<int>(GenMode::Inferno))
    ->Arg(static_cast<int>(GenMode::Second))
    ->Unit(benchmark::kMillisecond);

// The same tile again: height and biome come from the memos.
void BM_DistantColumnSameTile(benchmark::State& state)
{
    const WorldGen& gen = benchsupport::generatorFor(GenMode::Overworld);
    sampleTile(gen, 5, -2);
    for (auto _ : state)
        benchmark::DoNotOptimize(sampleTile(gen, 5, -2));
    state.SetItemsProcessed(state.iterations() * kTileSamples * kTileSamples);
}
BENCHMARK(BM_DistantColumnSameTile)->Unit(benchmark::kMicrosecond);

} // namespace
