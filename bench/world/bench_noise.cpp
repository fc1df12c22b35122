/*
 * Measures the cost of one noise sample, in 2D and 3D, for single and fractal noise. Each
 * benchmark supplies only a description; run2D or run3D builds the layer from it once, outside the
 * timed loop, and then samples it.
 */
#include "world/Noise.h"

#include <benchmark/benchmark.h>

using namespace tevak2;

namespace {

// Walks a 256 x 256 block area (x 256 layers in 3D) the way chunk generation
// does, so each iteration is one sample at a new position.
void run2D(benchmark::State& state, const NoiseDesc& desc)
{
    NoiseLayer layer(desc);
    int i = 0;
    for (auto _ : state) {
        // The low eight bits of i give x and the next eight z, so i = 259 samples (3, 1). The walk
        // starts over after 65536 samples.
        float x = static_cast<float>(i & 255);
        float z = static_cast<float>((i >> 8) & 255);
        benchmark::DoNotOptimize(layer.sample(x, z));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void run3D(benchmark::State& state, const NoiseDesc& desc)
{
    NoiseLayer layer(desc);
    int i = 0;
    for (auto _ : state) {
        float x = static_cast<float>(i & 255);
        float z = static_cast<float>((i >> 8) & 255);
        // y advances only once a whole 256 x 256 layer is done.
        float y = static_cast<float>((i >> 16) & 255);
        benchmark::DoNotOptimize(layer.sample(x, y, z));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Single2D(benchmark::State& state)
{
    // Fields left out keep NoiseDesc's defaults; those named must follow its declaration order.
    run2D(state, {.seed = 1337, .frequency = 0.013f});
}

void BM_Single3D(benchmark::State& state)
{
    run3D(state, {.seed = 1337, .frequency = 0.013f});
}

void BM_FBm5Octaves2D(benchmark::State& state)
{
    run2D(state, {.seed = 1337, .frequency = 0.0042f, .fractal = FractalType::FBm, .octaves = 5});
}

void BM_Ridged4Octaves2D(benchmark::State& state)
{
    run2D(state, {.seed = 1337, .frequency = 0.0016f, .fractal = FractalType::Ridged, .octaves = 4});
}

void BM_FBm2Octaves3D(benchmark::State& state)
{
    run3D(state, {.seed = 1337, .frequency = 0.018f, .fractal = FractalType::FBm, .octaves = 2});
}

} // namespace

BENCHMARK(BM_Single2D);
BENCHMARK(BM_Single3D);
BENCHMARK(BM_FBm5Octaves2D);
BENCHMARK(BM_Ridged4Octaves2D);
BENCHMARK(BM_FBm2Octaves3D);
