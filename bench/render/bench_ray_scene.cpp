// Collection of the ray-traced shadow scene: the boxes of every generated
// column within 4 chunks of the camera (81 columns of decorated overworld),
// gathered directly, rebuilt into an empty cache, and refreshed in a cache
// where nothing changed.

#include "block/BlockRegistry.h"
#include "render/RayScene.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tevak2;

namespace {

constexpr int kCentreChunkX = -59;
constexpr int kCentreChunkZ = -104;
constexpr float kRadius = 64.0f; // four rings of columns around the camera's

World& scene()
{
    static World* w = [] {
        BlockRegistry::init();
        auto* world = new World();
        WorldGen gen(1337u);
        for (int dz = -4; dz <= 4; ++dz) {
            for (int dx = -4; dx <= 4; ++dx) {
                auto c = std::make_shared<Chunk>(ChunkPos{kCentreChunkX + dx, kCentreChunkZ + dz});
                gen.generateChunk(*c);
                c->setState(Chunk::State::Stitched);
                world->insertChunk(c);
            }
        }
        return world;
    }();
    return *w;
}

const glm::vec3 kCamera(kCentreChunkX * 16 + 8.5f, 80.0f, kCentreChunkZ * 16 + 8.5f);

void BM_CollectSolidAabbs(benchmark::State& state)
{
    World& w = scene();
    std::vector<RayAabb> boxes(kRayMaxBoxes);
    int n = 0;
    for (auto _ : state) {
        n = collectSolidAabbs(w, kCamera, kRadius, boxes.data(), kRayMaxBoxes);
        benchmark::DoNotOptimize(n);
    }
    state.counters["boxes"] = n;
}
BENCHMARK(BM_CollectSolidAabbs)->Unit(benchmark::kMillisecond);

void BM_RaySceneCacheRebuild(benchmark::State& state)
{
    World& w = scene();
    RaySceneCache cache;
    for (auto _ : state) {
        cache.clear();
        benchmark::DoNotOptimize(cache.update(w, kCamera, kRadius));
    }
    state.counters["boxes"] = static_cast<double>(cache.boxes().size());
}
BENCHMARK(BM_RaySceneCacheRebuild)->Unit(benchmark::kMillisecond);

void BM_RaySceneCacheUnchanged(benchmark::State& state)
{
    World& w = scene();
    RaySceneCache cache;
    cache.update(w, kCamera, kRadius);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.update(w, kCamera, kRadius));
}
BENCHMARK(BM_RaySceneCacheUnchanged)->Unit(benchmark::kMillisecond);

} // namespace
