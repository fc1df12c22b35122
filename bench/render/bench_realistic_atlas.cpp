// The realistic atlas: the whole build (the classic atlas painted, then every layer
// synthesised on up to 16 threads of its own), and one layer of the costliest families
// on one thread.

#include "block/BlockRegistry.h"
#include "render/AtlasBuilder.h"
#include "painter/RealisticTextures.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace tevak2;

namespace {

void BM_BuildRealisticAtlas(benchmark::State& state)
{
    BlockRegistry::init();
    for (auto _ : state) {
        int size = 0, layers = 0;
        std::vector<uint8_t> pixels = AtlasBuilder::buildRealisticPixels(size, layers);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_BuildRealisticAtlas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SynthesizeOneLayer(benchmark::State& state)
{
    BlockRegistry::init();
    int size = 0, layers = 0;
    const std::vector<uint8_t> classic = AtlasBuilder::buildPixels(size, layers);
    const Tile kTiles[] = {Tile::Stone, Tile::OakLeaves, Tile::GrassTop, Tile::Bookshelf};
    const Tile tile = kTiles[state.range(0)];
    const Src src = readSrc(classic.data() + static_cast<size_t>(tile) * kAtlasLayerBytes);
    const Family family = familyOf(AtlasBuilder::blockTileNames()[static_cast<size_t>(tile)]);
    for (auto _ : state) {
        Img img;
        synthesize(src, family, img, 17u);
        benchmark::DoNotOptimize(img.rgb.data());
    }
}
BENCHMARK(BM_SynthesizeOneLayer)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
