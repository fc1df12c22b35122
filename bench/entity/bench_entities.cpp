// Path searches and the body physics of a crowd of mobs, on generated ground.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Pathfinder.h"
#include "entity/Player.h"
#include "world/Chunk.h"
#include "dimension/Dimension.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <memory>

using namespace tevak2;

namespace {

constexpr int kChunks = 5; // 80 x 80 blocks
constexpr int kGround = 5; // the standing height of the default flat world

// Generated flat chunks with three-block walls across the way: two of twelve
// blocks that a walker must go around and a short one between them.
std::unique_ptr<World> buildCourse()
{
    BlockRegistry::init();
    ItemRegistry::init();
    auto world = std::make_unique<World>();
    WorldGen gen(4242, GenMode::Superflat, SuperflatConfig{});
    for (int cz = 0; cz < kChunks; ++cz) {
        for (int cx = 0; cx < kChunks; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            gen.generateChunk(*c);
            c->setState(Chunk::State::Stitched);
            world->insertChunk(c);
        }
    }
    auto wall = [&](int x, int z0, int z1) {
        for (int z = z0; z <= z1; ++z) {
            for (int y = kGround; y < kGround + 3; ++y)
                world->setBlock(x, y, z, BlockId::Stone);
        }
    };
    wall(20, 32, 44);
    wall(34, 36, 40);
    wall(48, 34, 46);
    return world;
}

// Seconds of this thread's CPU time: a loaded machine stretches wall time
// without changing what one search costs.
double threadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The cheapest and the dearest search of a run, in microseconds of CPU time.
struct Extremes {
    double best = std::numeric_limits<double>::max();
    double worst = 0.0;

    void add(double seconds)
    {
        best = std::min(best, seconds * 1e6);
        worst = std::max(worst, seconds * 1e6);
    }
    void report(benchmark::State& state) const
    {
        state.counters["best_cpu_us"] = best;
        state.counters["worst_cpu_us"] = worst;
    }
};

World& course()
{
    static std::unique_ptr<World> w = buildCourse();
    return *w;
}

// A 48-block route past the walls, from one of several starting rows.
void BM_PathAroundWalls(benchmark::State& state)
{
    World& w = course();
    World::ReadScope scope(w);
    Extremes times;
    int row = 0;
    size_t cells = 0;
    Pathfinder::resetStats();
    for (auto _ : state) {
        const int z = 38 + (row++ % 5) - 2;
        const double t0 = threadSeconds();
        const std::vector<glm::ivec3> route = Pathfinder::findPath(w, {8, kGround, z}, {56, kGround, z}, 900);
        times.add(threadSeconds() - t0);
        cells = std::max(cells, route.size());
        benchmark::DoNotOptimize(route.data());
    }
    const Pathfinder::Stats s = Pathfinder::stats();
    state.counters["route_cells"] = static_cast<double>(cells);
    state.counters["nodes_per_search"] = s.queries > 0 ? static_cast<double>(s.expanded) / s.queries : 0.0;
    times.report(state);
}
BENCHMARK(BM_PathAroundWalls)->Unit(benchmark::kMicrosecond);

// The costliest search: a goal sealed in stone spends the whole budget.
void BM_PathUnreachableSpendsTheBudget(benchmark::State& state)
{
    World& w = course();
    for (int y = kGround; y < kGround + 3; ++y) {
        for (int z = 8; z <= 12; ++z) {
            for (int x = 66; x <= 70; ++x)
                w.setBlock(x, y, z, (x == 68 && z == 10) ? BlockId::Air : BlockId::Stone);
        }
    }
    World::ReadScope scope(w);
    Extremes times;
    Pathfinder::resetStats();
    for (auto _ : state) {
        const double t0 = threadSeconds();
        const std::vector<glm::ivec3> route = Pathfinder::findPath(w, {20, kGround, 10}, {68, kGround, 10}, 900);
        times.add(threadSeconds() - t0);
        benchmark::DoNotOptimize(route.data());
    }
    const Pathfinder::Stats s = Pathfinder::stats();
    state.counters["nodes_per_search"] = s.queries > 0 ? static_cast<double>(s.expanded) / s.queries : 0.0;
    times.report(state);
}
BENCHMARK(BM_PathUnreachableSpendsTheBudget)->Unit(benchmark::kMicrosecond);

// One physics step of 200 mixed walkers heading about the course: the
// governor, then the body step, as the frame update runs them.
void BM_BodyPhysics200Mobs(benchmark::State& state)
{
    World& w = course();
    EntityManager m(w, 0x5EED, DimId::Overworld);
    const EntityType kinds[] = {EntityType::Zombie, EntityType::Cow, EntityType::Sheep, EntityType::Spider,
                                EntityType::Skeleton, EntityType::Pig, EntityType::Chicken, EntityType::ToskoCube};
    for (int i = 0; i < 200; ++i) {
        const float x = 4.5f + static_cast<float>((i * 37) % 72);
        const float z = 4.5f + static_cast<float>((i * 53) % 72);
        Entity& e = m.spawn(kinds[i % 8], {x, static_cast<float>(kGround), z});
        e.onGround = true;
        const float a = static_cast<float>(i) * 0.7f;
        e.wishDir = glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 2.0f;
    }
    Player player;
    World::ReadScope scope(w);
    for (auto _ : state) {
        for (Entity& e : m.mutableEntities()) {
            m.governLocomotion(e, 0.05f);
            m.stepPhysics(e, player, 0.05f);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_BodyPhysics200Mobs)->Unit(benchmark::kMicrosecond);

} // namespace
