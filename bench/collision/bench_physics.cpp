#include "block/BlockId.h"
#include "collision/Physics.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "support/StoneGround.h"

#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

using namespace tevak2;

namespace {

const glm::vec3 kBody(0.6f, 1.8f, 0.6f);

// One frame of a walking body: gravity into the ground and a sideways step,
// back and forth across the obstacles. The argument opens a read scope around
// the burst, as entity updates do.
void BM_MoveEntityWalk(benchmark::State& state)
{
    World w;
    benchsupport::buildStoneGround(w);
    const bool scoped = state.range(0) != 0;
    std::unique_ptr<World::ReadScope> scope;
    if (scoped)
        scope = std::make_unique<World::ReadScope>(w);
    glm::vec3 pos(0.5f, 64.001f, 0.5f);
    glm::vec3 vel(0.0f);
    int frame = 0;
    for (auto _ : state) {
        const float dir = ((frame++ / 400) & 1) ? -1.0f : 1.0f;
        vel = {dir * 4.3f, vel.y - 0.48f, dir * 2.1f};
        const MoveResult r = Physics::moveEntity(w, pos, kBody, vel, vel * 0.016f);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MoveEntityWalk)->Arg(0)->Arg(1);

// The same walk with a full context: the most portal holes a frame lends,
// none of them near the body, so every scanned cell tests them all.
void BM_MoveEntityWalkWithHoles(benchmark::State& state)
{
    World w;
    benchsupport::buildStoneGround(w);
    World::ReadScope scope(w);
    std::vector<AABB> holes;
    for (int i = 0; i < Physics::kMaxPortalHoles; ++i)
        holes.push_back({{100.0f + i, 64.0f, 100.0f}, {101.0f + i, 66.0f, 101.0f}});
    const Physics::MoveContext ctx(w, holes.data(), static_cast<int>(holes.size()));
    glm::vec3 pos(0.5f, 64.001f, 0.5f);
    glm::vec3 vel(0.0f);
    int frame = 0;
    for (auto _ : state) {
        const float dir = ((frame++ / 400) & 1) ? -1.0f : 1.0f;
        vel = {dir * 4.3f, vel.y - 0.48f, dir * 2.1f};
        const MoveResult r = Physics::moveEntity(ctx, pos, kBody, vel, vel * 0.016f);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MoveEntityWalkWithHoles);

// A fast fall of 3 blocks in one call: 8 sub-steps.
void BM_MoveEntityFall(benchmark::State& state)
{
    World w;
    benchsupport::buildStoneGround(w);
    World::ReadScope scope(w);
    for (auto _ : state) {
        glm::vec3 pos(3.5f, 67.5f, 3.5f);
        glm::vec3 vel(0.0f, -50.0f, 0.0f);
        const MoveResult r = Physics::moveEntity(w, pos, kBody, vel, {0.0f, -3.0f, 0.0f});
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MoveEntityFall);

} // namespace
