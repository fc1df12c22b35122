#include "block/BlockRegistry.h"
#include "world/Chisel.h"
#include "world/Chunk.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tevak2;

namespace {

// Generated overworld chunks of seed 1337, lit and stitched the way a mesh job
// finds them: a 5 x 5 area, so every chunk of the inner 3 x 3 has all its
// neighbours.
struct GeneratedArea {
    World world;
    std::vector<std::shared_ptr<ChunkSnapshot>> snapshots;

    GeneratedArea()
    {
        BlockRegistry::init();
        WorldGen gen(1337);
        for (int z = -2; z <= 2; ++z) {
            for (int x = -2; x <= 2; ++x) {
                auto c = std::make_shared<Chunk>(ChunkPos{x, z});
                gen.generateChunk(*c);
                c->compact();
                c->computeHeightmap();
                Lighting::computeChunk(*c);
                c->setState(Chunk::State::Stitched);
                world.insertChunk(c);
            }
        }
        for (int z = -2; z <= 2; ++z) {
            for (int x = -2; x <= 2; ++x)
                Lighting::stitchBorders(world, {x, z}, 1);
        }
        for (int z = -1; z <= 1; ++z) {
            for (int x = -1; x <= 1; ++x)
                snapshots.push_back(makeSnapshot(world, {x, z}));
        }
    }
};

GeneratedArea& area()
{
    static GeneratedArea a;
    return a;
}

// Meshes the nine snapshots in turn; reports the mean vertex counts per chunk.
void BM_MeshGeneratedChunk(benchmark::State& state)
{
    const auto& snaps = area().snapshots;
    size_t i = 0;
    double opaque = 0.0;
    double transparent = 0.0;
    double meshes = 0.0;
    for (auto _ : state) {
        MeshData md = ChunkMesher::mesh(*snaps[i]);
        opaque += static_cast<double>(md.opaque.size());
        transparent += static_cast<double>(md.transparent.size());
        meshes += 1.0;
        benchmark::DoNotOptimize(md.opaque.data());
        i = (i + 1) % snaps.size();
    }
    state.counters["opaqueVerts"] = opaque / meshes;
    state.counters["transparentVerts"] = transparent / meshes;
}
BENCHMARK(BM_MeshGeneratedChunk)->Unit(benchmark::kMicrosecond);

// One chunk alone, the centre of the area.
void BM_MeshGeneratedCentre(benchmark::State& state)
{
    const ChunkSnapshot& snap = *area().snapshots[4];
    for (auto _ : state) {
        MeshData md = ChunkMesher::mesh(snap);
        benchmark::DoNotOptimize(md.opaque.data());
        state.counters["opaqueVerts"] = static_cast<double>(md.opaque.size());
        state.counters["transparentVerts"] = static_cast<double>(md.transparent.size());
    }
}
BENCHMARK(BM_MeshGeneratedCentre)->Unit(benchmark::kMicrosecond);

// The floor: an all-air column still walks every cell once per pass.
void BM_MeshEmptyChunk(benchmark::State& state)
{
    BlockRegistry::init();
    ChunkSnapshot snap;
    for (auto _ : state) {
        MeshData md = ChunkMesher::mesh(snap);
        benchmark::DoNotOptimize(md.opaque.data());
    }
}
BENCHMARK(BM_MeshEmptyChunk)->Unit(benchmark::kMicrosecond);

// An open sea: sand to y 50, still water to y 62 over the whole padded column,
// a plant standing on a quarter of the floor; the tops and the plants dominate.
void BM_MeshOpenSea(benchmark::State& state)
{
    BlockRegistry::init();
    auto snap = std::make_unique<ChunkSnapshot>();
    for (int y = -1; y <= 62; ++y) {
        for (int z = -1; z <= 16; ++z) {
            for (int x = -1; x <= 16; ++x) {
                const int i = ChunkSnapshot::paddedIndex(x, y, z);
                snap->blocks[i] = y <= 50 ? BlockId::Sand : BlockId::Water;
                if (y == 51 && (x + 3 * z) % 4 == 0)
                    snap->blocks[i] = BlockId::TallGrass;
            }
        }
    }
    size_t verts = 0;
    for (auto _ : state) {
        MeshData md = ChunkMesher::mesh(*snap);
        verts = md.opaque.size() + md.transparent.size();
        benchmark::DoNotOptimize(md.transparent.data());
    }
    state.counters["verts"] = static_cast<double>(verts);
}
BENCHMARK(BM_MeshOpenSea)->Unit(benchmark::kMicrosecond);

// The worst case for carved cells: a layer of 256 chiselled cells of air,
// stone and planks in noise that changes every two sub-cells.
void BM_MeshNoisyChiselLayer(benchmark::State& state)
{
    BlockRegistry::init();
    World world;
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            BitVolume v;
            v.palette = {BlockId::Air, BlockId::Stone, BlockId::Planks};
            const auto seed = static_cast<uint32_t>(17 * z + 31 * x);
            for (int n = 0; n < BitVolume::kBits; ++n) {
                const auto sx = static_cast<uint32_t>(n & 15);
                const auto sz = static_cast<uint32_t>((n >> 4) & 15);
                const auto sy = static_cast<uint32_t>(n >> 8);
                const uint32_t h = (((sy >> 1) * 19349663u) ^ seed) ^ ((sx >> 1) * 73856093u) ^ ((sz >> 1) * 83492791u);
                v.bits[static_cast<size_t>(n)] = static_cast<uint8_t>((h >> 7) % 3);
            }
            world.setChisel(x, 64, z, std::move(v), 1);
        }
    }
    size_t quads = 0;
    for (auto _ : state) {
        MeshData md = ChunkMesher::mesh(world, ChunkPos{0, 0});
        quads = md.opaqueIdx.size() / 6;
        benchmark::DoNotOptimize(md.opaque.data());
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_MeshNoisyChiselLayer)->Unit(benchmark::kMillisecond);

// Sixteen connectivity masks of a generated column.
void BM_SectionVisBits(benchmark::State& state)
{
    const ChunkSnapshot& snap = *area().snapshots[4];
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int s = 0; s < 16; ++s)
            sum += ChunkMesher::sectionVisBits(snap, s);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SectionVisBits)->Unit(benchmark::kMicrosecond);

} // namespace
