#include "block/BlockRegistry.h"
#include "softbody/SoftbodyLattice.h"
#include "entity/Player.h"
#include "player/PlayerRagdoll.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/vec2.hpp>

#include <memory>

#include <benchmark/benchmark.h>

using namespace tevak2;

namespace {

const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

void stoneFloor(World& w)
{
    for (int z = -4; z <= 4; ++z)
        for (int x = -4; x <= 4; ++x)
            w.setBlock(x, 63, z, BlockId::Stone);
    w.setBlockWithState(1, 64, 0, BlockId::StoneStairs, 1);
    for (int cz = -1; cz <= 0; ++cz)
        for (int cx = -1; cx <= 0; ++cx)
            if (std::shared_ptr<Chunk> c = w.getChunk({cx, cz}))
                c->setState(Chunk::State::Stitched);
}

// One substep of a 64-particle ball resting on stone: prediction, five
// passes of constraints and world contacts, and the velocity update.
void BM_SoftbodySubstepWithContacts(benchmark::State& state)
{
    BlockRegistry::init();
    World w;
    stoneFloor(w);
    SoftbodyLattice l;
    glm::vec3 pos(0.5f, 64.0f, 0.5f);
    glm::vec3 vel(1.0f, 0.0f, 0.0f);
    glm::vec3 size(0.9f);
    float squash = 0.0f;
    for (int i = 0; i < 60; ++i)
        l.stepFree(w, 1.0f / 60.0f, 26.0f, softbodyTune(), pos, vel, size, squash);
    const float h = 1.0f / 240.0f;
    for (auto _ : state) {
        l.beginStep(h, 26.0f, softbodyTune());
        for (int i = 0; i < 5; ++i) {
            l.solve(h, softbodyTune());
            l.collide(w);
        }
        l.endStep(h, softbodyTune());
        benchmark::DoNotOptimize(l.centerPos);
    }
}
BENCHMARK(BM_SoftbodySubstepWithContacts);

// A whole 1/60 s frame of a free ball on stone (four substeps).
void BM_SoftbodyFreeFrame(benchmark::State& state)
{
    BlockRegistry::init();
    World w;
    stoneFloor(w);
    SoftbodyLattice l;
    glm::vec3 pos(0.5f, 64.0f, 0.5f);
    glm::vec3 vel(0.0f);
    glm::vec3 size(0.9f);
    float squash = 0.0f;
    for (auto _ : state) {
        l.stepFree(w, 1.0f / 60.0f, 26.0f, softbodyTune(), pos, vel, size, squash);
        benchmark::DoNotOptimize(pos);
    }
}
BENCHMARK(BM_SoftbodyFreeFrame);

// Knocking the player over in soft mode: six lattices built and the pose published.
void BM_RagdollSoftLaunch(benchmark::State& state)
{
    Player p;
    p.pos = {0.5f, 64.0f, 0.5f};
    p.vel = {5.0f, 0.0f, 0.0f};
    PlayerRagdoll r;
    for (auto _ : state) {
        r.launch(p, glm::vec3(0.0f), true, true);
        r.reset(p);
        benchmark::DoNotOptimize(r.bodies);
    }
}
BENCHMARK(BM_RagdollSoftLaunch);

// One frame of the knocked-over player: the state argument picks the
// articulated (0) or soft (1) body; each run starts from a fresh tumble and
// steps it for four seconds, so the figure mixes falling, rolling and resting.
void BM_RagdollUpdate(benchmark::State& state)
{
    BlockRegistry::init();
    World w;
    stoneFloor(w);
    const bool soft = state.range(0) == 1;
    Player p;
    PlayerRagdoll r;
    int frame = 0;
    for (auto _ : state) {
        if (frame % 240 == 0) {
            state.PauseTiming();
            r.reset(p);
            p.pos = {0.5f, 64.0f, 0.5f};
            p.vel = {4.0f, 0.0f, 0.0f};
            r.launch(p, glm::vec3(0.0f, 2.0f, 0.0f), true, soft);
            state.ResumeTiming();
        }
        r.update(w, p, 1.0f / 60.0f, 30.0f, glm::vec2(0.0f), false, p.ragdollFront);
        benchmark::DoNotOptimize(r.bodies);
        ++frame;
    }
}
BENCHMARK(BM_RagdollUpdate)->Arg(0)->Arg(1);

} // namespace
