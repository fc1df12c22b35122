#include "world/Chunk.h"
#include "world/ChunkSnapshot.h"
#include "world/Lighting.h"
#include "world/World.h"

#include "support/GeneratedLikeChunk.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tevak2;

namespace {

// The shared fixture, lit and stitched the way a mesh job finds it.
std::shared_ptr<Chunk> generatedLikeChunk(ChunkPos pos)
{
    std::shared_ptr<Chunk> c = benchsupport::generatedLikeChunk(pos);
    Lighting::computeChunk(*c);
    c->setState(Chunk::State::Stitched);
    return c;
}

void BM_MakeSnapshotGenerated(benchmark::State& state)
{
    World w;
    for (int z = -1; z <= 1; ++z) {
        for (int x = -1; x <= 1; ++x)
            w.insertChunk(generatedLikeChunk({x, z}));
    }
    for (auto _ : state) {
        std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(w, {0, 0});
        benchmark::DoNotOptimize(snap.get());
    }
}
BENCHMARK(BM_MakeSnapshotGenerated);

// The floor: no chunk to copy, only the grid to write.
void BM_MakeSnapshotEmpty(benchmark::State& state)
{
    World w;
    for (auto _ : state) {
        std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(w, {0, 0});
        benchmark::DoNotOptimize(snap.get());
    }
}
BENCHMARK(BM_MakeSnapshotEmpty);

// Several mesh workers at once on one neighbourhood: they share only reader locks.
void BM_MakeSnapshotGeneratedThreads(benchmark::State& state)
{
    static World* w = nullptr;
    if (state.thread_index() == 0) {
        w = new World;
        for (int z = -1; z <= 1; ++z) {
            for (int x = -1; x <= 1; ++x)
                w->insertChunk(generatedLikeChunk({x, z}));
        }
    }
    for (auto _ : state) {
        std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(*w, {0, 0});
        benchmark::DoNotOptimize(snap.get());
    }
    if (state.thread_index() == 0) {
        delete w;
        w = nullptr;
    }
}
BENCHMARK(BM_MakeSnapshotGeneratedThreads)->Threads(4)->UseRealTime();

} // namespace
