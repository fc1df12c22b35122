// Per-frame culling cost over a 32-chunk radius (65 x 65 columns): the frustum
// test of every column box, and a full recomputation of the cave-culling flood.

#include "render/ChunkArena.h"
#include "render/Culling.h"
#include "world/ChunkMesher.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>

using namespace tevak2;

namespace {

constexpr int kRadius = 32;

// Open sky above the surface sections, solid rock below with a scattering of caves.
ChunkRenderMap cavedWorld()
{
    ChunkRenderMap renders;
    uint32_t h = 0x9E3779B9u;
    auto next = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return h;
    };
    for (int z = -kRadius; z <= kRadius; ++z) {
        for (int x = -kRadius; x <= kRadius; ++x) {
            ChunkRender& r = renders[ChunkPos{x, z}];
            for (int s = 0; s < 16; ++s) {
                uint16_t mask = 0;
                if (s >= 4)
                    mask = kSectionAllOpen;
                else if (next() % 4 == 0)
                    mask = static_cast<uint16_t>(next() & 0x7FFF);
                r.sectionVis[static_cast<size_t>(s)] = mask;
            }
        }
    }
    return renders;
}

glm::mat4 viewProjection(float yawDegrees)
{
    float yaw = glm::radians(yawDegrees);
    glm::vec3 eye(8.0f, 70.0f, 8.0f);
    glm::vec3 forward(std::cos(yaw), -0.2f, std::sin(yaw));
    return glm::perspective(glm::radians(70.0f), 16.0f / 9.0f, 0.05f, 1200.0f) *
           glm::lookAt(eye, eye + forward, glm::vec3(0.0f, 1.0f, 0.0f));
}

void BM_FrustumColumns(benchmark::State& state)
{
    Frustum f;
    float yaw = 0.0f;
    int64_t tested = 0;
    for (auto _ : state) {
        f.extract(viewProjection(yaw));
        yaw += 7.0f;
        int visible = 0;
        for (int z = -kRadius; z <= kRadius; ++z) {
            for (int x = -kRadius; x <= kRadius; ++x) {
                glm::vec3 lo(x * 16.0f, 40.0f, z * 16.0f);
                visible += f.aabbVisible(lo, lo + glm::vec3(16.0f, 60.0f, 16.0f)) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(visible);
        tested += (2 * kRadius + 1) * (2 * kRadius + 1);
    }
    state.SetItemsProcessed(tested);
}
BENCHMARK(BM_FrustumColumns);

void BM_VisibilityGraphCaves(benchmark::State& state)
{
    ChunkRenderMap renders = cavedWorld();
    VisibilityGraph vg;
    // Underground, where the flood has work to do, and on the surface.
    const glm::vec3 camera(8.0f, state.range(0) != 0 ? 30.0f : 70.0f, 8.0f);
    for (auto _ : state) {
        vg.compute(renders, camera);
        benchmark::DoNotOptimize(vg.columnVisible.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(renders.size()));
}
BENCHMARK(BM_VisibilityGraphCaves)->Arg(0)->Arg(1)->ArgNames({"underground"});

} // namespace
