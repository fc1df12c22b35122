// Painting every tile of the block atlas: the start-up pass on one thread, and the
// same tiles spread over a worker pool (each tile writes only its own layer).

#include "painter/TilePainter.h"
#include "util/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <cstdint>
#include <vector>

using namespace tevak2;

namespace {

void BM_PaintAllTiles(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<uint8_t> atlas(static_cast<size_t>(kTileCount) * 1024, 0);
        for (int t = 0; t < kTileCount; ++t)
            paintTile(atlas, static_cast<Tile>(t));
        benchmark::DoNotOptimize(atlas.data());
    }
}
BENCHMARK(BM_PaintAllTiles)->Unit(benchmark::kMillisecond);

void BM_PaintAllTilesPool(benchmark::State& state)
{
    ThreadPool pool(static_cast<unsigned>(state.range(0)));
    const int workers = static_cast<int>(pool.workerCount());
    for (auto _ : state) {
        std::vector<uint8_t> atlas(static_cast<size_t>(kTileCount) * 1024, 0);
        std::atomic<int> left{workers};
        for (int w = 0; w < workers; ++w)
            pool.enqueue([&atlas, &left, w, workers] {
                for (int t = w; t < kTileCount; t += workers)
                    paintTile(atlas, static_cast<Tile>(t));
                left.fetch_sub(1, std::memory_order_release);
            });
        while (left.load(std::memory_order_acquire) > 0)
            std::this_thread::yield();
        benchmark::DoNotOptimize(atlas.data());
    }
}
BENCHMARK(BM_PaintAllTilesPool)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
