// The host's world on one guest input, as every input of every walking guest
// is judged: a stride on flat ground, a step in open air (the search for the
// ground it may have touched), a step out of a block it is caught in, a step
// into the wall behind its own portal opening, and the sight of a mob five
// blocks off.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "net/PlayerState.h"
#include "server/GuestMoves.h"
#include "util/AABB.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tevak2;

namespace {

// Stone up to y 63 over 4 x 4 chunks, a wall at x 8 and a block at (2, 64, 0).
World& benchWorld()
{
    static World* world = [] {
        BlockRegistry::init();
        auto* w = new World();
        const BlockId stone = static_cast<BlockId>(1);
        for (int cz = -2; cz < 2; ++cz)
            for (int cx = -2; cx < 2; ++cx) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Stitched);
                w->insertChunk(c);
            }
        for (int z = -32; z < 32; ++z)
            for (int x = -32; x < 32; ++x)
                for (int y = 60; y <= 63; ++y)
                    w->setBlock(x, y, z, stone);
        for (int z = -8; z < 8; ++z)
            for (int y = 64; y <= 66; ++y)
                w->setBlock(8, y, z, stone);
        w->setBlock(2, 64, 0, stone);
        w->setBlock(2, 65, 0, stone);
        return w;
    }();
    return *world;
}

net::PlayerState standing(float x, float y, float z)
{
    net::PlayerState s;
    s.pos = glm::vec3(x, y, z);
    return s;
}

void judge(benchmark::State& state, const net::PlayerState& from, const net::PlayerState& to)
{
    const World& world = benchWorld();
    for (auto _ : state)
        benchmark::DoNotOptimize(judgeWalkingMove(world, DimId::Overworld, from, to));
}

void BM_GuestStrideOnGround(benchmark::State& state)
{
    judge(state, standing(-4.5f, 64.0f, 0.5f), standing(-4.2f, 64.0f, 0.5f));
}
BENCHMARK(BM_GuestStrideOnGround);

void BM_GuestStepInOpenAir(benchmark::State& state)
{
    judge(state, standing(-4.5f, 80.0f, 0.5f), standing(-4.2f, 80.4f, 0.5f));
}
BENCHMARK(BM_GuestStepInOpenAir);

void BM_GuestStepOutOfABlock(benchmark::State& state)
{
    judge(state, standing(2.5f, 64.0f, 0.5f), standing(2.8f, 64.0f, 0.5f));
}
BENCHMARK(BM_GuestStepOutOfABlock);

// The most hole cells a guest's pair lends: two of them behind the opening in
// the wall at x 8, the rest stacked above it.
void BM_GuestStepIntoItsOpening(benchmark::State& state)
{
    const World& world = benchWorld();
    AABB holes[kMaxGuestHoles];
    for (int k = 0; k < kMaxGuestHoles; ++k)
        holes[k] = AABB{glm::vec3(8.0f, 64.0f + static_cast<float>(k), 0.0f),
                        glm::vec3(9.0f, 65.0f + static_cast<float>(k), 1.0f)};
    const net::PlayerState from = standing(7.4f, 64.0f, 0.5f), to = standing(7.85f, 64.0f, 0.5f);
    for (auto _ : state)
        benchmark::DoNotOptimize(judgeWalkingMove(world, DimId::Overworld, from, to, holes));
}
BENCHMARK(BM_GuestStepIntoItsOpening);

void BM_GuestSeesAMob(benchmark::State& state)
{
    const World& world = benchWorld();
    const net::PlayerState guest = standing(-4.5f, 64.0f, 0.5f);
    const AABB cow = AABB::fromFeet(glm::vec3(0.5f, 64.0f, 0.5f), glm::vec3(0.9f, 1.4f, 0.9f));
    for (auto _ : state)
        benchmark::DoNotOptimize(guestSees(world, guest, &cow, cow.min));
}
BENCHMARK(BM_GuestSeesAMob);

} // namespace
