#include "world/Chunk.h"
#include "world/ChunkSnapshot.h"
#include "world/Lighting.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace tevak2;

namespace {

// Roughly what generation leaves: bedrock, stone with scattered ores, a dirt
// and grass cap on rolling ground, water up to sea level in the dips, a few
// trees; compacted and lit, the way a mesh job finds it.
std::shared_ptr<Chunk> generatedLikeChunk(ChunkPos pos)
{
    auto c = std::make_shared<Chunk>(pos);
    uint32_t h = static_cast<uint32_t>(pos.x * 73856093) ^ static_cast<uint32_t>(pos.z * 19349663) ^ 0x9E3779B9u;
    auto next = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return h;
    };
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            const float wx = static_cast<float>(pos.x * 16 + x);
            const float wz = static_cast<float>(pos.z * 16 + z);
            const int top = 62 + static_cast<int>(std::lround(5.0 * std::sin(wx * 0.11) + 4.0 * std::cos(wz * 0.07)));
            c->setBlock(x, 0, z, BlockId::Bedrock);
            for (int y = 1; y < top - 3; ++y) {
                const uint32_t r = next() % 100;
                c->setBlock(x, y, z, r < 2 ? BlockId::CoalOre : (r < 3 ? BlockId::IronOre : BlockId::Stone));
            }
            for (int y = top - 3; y < top; ++y)
                c->setBlock(x, y, z, BlockId::Dirt);
            c->setBlock(x, top, z, top < 62 ? BlockId::Sand : BlockId::Grass);
            for (int y = top + 1; y <= 62; ++y)
                c->setBlock(x, y, z, BlockId::Water);
            if (top > 63 && next() % 40 == 0) {
                for (int y = top + 1; y < top + 5; ++y)
                    c->setBlock(x, y, z, BlockId::WoodOak);
            }
        }
    }
    c->compact();
    c->computeHeightmap();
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
