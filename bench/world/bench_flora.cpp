// The flora sweep over the loaded chunks of render distance 8 (17 x 17 chunks
// of generated-like ground): one chunk swept, and one frame's tick at the
// sweep's full pace of 60 frames a second and at its cap of six chunks.

#include "support/GeneratedLikeChunk.h"

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/FloraSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tevak2;

namespace {

constexpr int kFloraBenchRadius = 8;

void floraBenchWorld(World& w)
{
    BlockRegistry::init();
    for (int cz = -kFloraBenchRadius; cz <= kFloraBenchRadius; ++cz)
        for (int cx = -kFloraBenchRadius; cx <= kFloraBenchRadius; ++cx) {
            std::shared_ptr<Chunk> c = benchsupport::generatedLikeChunk({cx, cz});
            c->setState(Chunk::State::Stitched);
            w.insertChunk(std::move(c));
        }
}

void BM_FloraSweepOneChunk(benchmark::State& state)
{
    World w;
    floraBenchWorld(w);
    FloraSystem f;
    Flora::TickOutput out;
    const std::shared_ptr<Chunk> c = w.getChunk({0, 0});
    for (auto _ : state) {
        out.clear();
        f.sweepChunk(w, *c, {}, out);
        benchmark::DoNotOptimize(out.edits.data());
    }
}
BENCHMARK(BM_FloraSweepOneChunk);

void BM_FloraTickFrame(benchmark::State& state)
{
    World w;
    floraBenchWorld(w);
    FloraSystem f;
    Flora::TickOutput out;
    const float dt = static_cast<float>(state.range(0)) / 1000.0f;
    for (auto _ : state) {
        out.clear();
        f.tick(w, {{0, 0}}, kFloraBenchRadius, dt, {}, out);
        benchmark::DoNotOptimize(out.edits.data());
    }
}
// 16 ms: one frame at 60 frames a second; 10 s: a stalled frame capped at six chunks.
BENCHMARK(BM_FloraTickFrame)->Arg(16)->Arg(10000);

} // namespace
