#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

using namespace tevak2;

namespace {

uint32_t hash3(int x, int y, int z)
{
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(z) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Like a generated land chunk: stone up to about y 60 with ores and caves (one
// open to the sky), dirt and grass on top, a pond and a few torches.
void buildGeneratedLike(Chunk& c)
{
    const ChunkPos p = c.pos();
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            const int wx = p.x * 16 + x;
            const int wz = p.z * 16 + z;
            const int surface = 58 + static_cast<int>(hash3(wx >> 2, 0, wz >> 2) % 5);
            for (int y = 0; y <= surface; ++y) {
                BlockId id = BlockId::Stone;
                if (y == surface)
                    id = BlockId::Grass;
                else if (y > surface - 4)
                    id = BlockId::Dirt;
                else if (hash3(wx, y, wz) % 100 == 0)
                    id = BlockId::CoalOre;
                else if (hash3(wx, y, wz) % 150 == 1)
                    id = BlockId::IronOre;
                c.setBlock(x, y, z, id);
            }
        }
    }
    // Two caverns and a tunnel rising to the surface.
    for (int y = 1; y < 64; ++y) {
        for (int z = 0; z < 16; ++z) {
            for (int x = 0; x < 16; ++x) {
                const int a = (x - 4) * (x - 4) + (y - 20) * (y - 20) * 2 + (z - 5) * (z - 5);
                const int b = (x - 11) * (x - 11) + (y - 38) * (y - 38) * 3 + (z - 10) * (z - 10);
                const bool tunnel = x >= 6 && x <= 7 && z >= 12 && z <= 13 && y >= 36;
                if (a < 20 || b < 14 || tunnel)
                    c.setBlock(x, y, z, BlockId::Air);
            }
        }
    }
    // A pond.
    for (int z = 1; z <= 4; ++z) {
        for (int x = 10; x <= 14; ++x) {
            for (int y = 57; y <= 63; ++y)
                c.setBlock(x, y, z, y <= 60 ? BlockId::Water : BlockId::Air);
        }
    }
    c.setBlock(4, 17, 5, BlockId::TorchLit);
    c.setBlock(11, 36, 10, BlockId::TorchLit);
    c.setBlock(2, 63, 14, BlockId::TorchLit);
    c.setBlock(8, 64, 8, BlockId::TorchLit);
    c.compact();
    c.computeHeightmap();
}

// 3 x 3 generated-like chunks, lit and stitched like a streamed area.
void buildLitWorld(World& w)
{
    BlockRegistry::init();
    for (int z = -1; z <= 1; ++z) {
        for (int x = -1; x <= 1; ++x) {
            auto c = std::make_shared<Chunk>(ChunkPos{x, z});
            buildGeneratedLike(*c);
            Lighting::computeChunk(*c);
            w.insertChunk(c);
        }
    }
    Lighting::computeRegion(w, {0, 0}, 2);
}

void BM_ComputeChunk(benchmark::State& state)
{
    BlockRegistry::init();
    Chunk c({0, 0});
    buildGeneratedLike(c);
    for (auto _ : state) {
        Lighting::computeChunk(c);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputeChunk);

// A chunk with no light arrays yet, as the generation job hands it over.
void BM_ComputeChunkFresh(benchmark::State& state)
{
    BlockRegistry::init();
    Chunk c({0, 0});
    buildGeneratedLike(c);
    for (auto _ : state) {
        state.PauseTiming();
        for (int s = 0; s < Chunk::NUM_SECTIONS; ++s) {
            c.section(s).fillSky(15);
            c.section(s).fillBlockLight(0);
        }
        state.ResumeTiming();
        Lighting::computeChunk(c);
    }
}
BENCHMARK(BM_ComputeChunkFresh);

// Placing and removing one stone in the open: both channels, a 15 column.
void BM_EditLightStone(benchmark::State& state)
{
    World w;
    buildLitWorld(w);
    for (auto _ : state) {
        w.setBlock(5, 80, 9, BlockId::Stone);
        Lighting::editLight(w, 5, 80, 9, BlockId::Air, BlockId::Stone);
        w.setBlock(5, 80, 9, BlockId::Air);
        Lighting::editLight(w, 5, 80, 9, BlockId::Stone, BlockId::Air);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_EditLightStone);

// Placing and removing a torch on the ground: block light only.
void BM_EditLightTorch(benchmark::State& state)
{
    World w;
    buildLitWorld(w);
    for (auto _ : state) {
        w.setBlock(13, 64, 13, BlockId::TorchLit);
        Lighting::editLight(w, 13, 64, 13, BlockId::Air, BlockId::TorchLit);
        w.setBlock(13, 64, 13, BlockId::Air);
        Lighting::editLight(w, 13, 64, 13, BlockId::TorchLit, BlockId::Air);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_EditLightTorch);

// A queued relight of a chunk whose border light does not drop (one pass).
void BM_ComputeRegion(benchmark::State& state)
{
    World w;
    buildLitWorld(w);
    for (auto _ : state)
        Lighting::computeRegion(w, {0, 0}, 1);
}
BENCHMARK(BM_ComputeRegion);

// Toggling a torch on a border: every second relight finds a darker border
// and recomputes all nine chunks.
void BM_ComputeRegionTorchToggle(benchmark::State& state)
{
    World w;
    buildLitWorld(w);
    bool lit = false;
    for (auto _ : state) {
        lit = !lit;
        w.setBlock(15, 66, 6, lit ? BlockId::TorchLit : BlockId::Air);
        Lighting::computeRegion(w, {0, 0}, 1);
    }
}
BENCHMARK(BM_ComputeRegionTorchToggle);

// Stitching a freshly lit chunk into its eight lit neighbours.
void BM_StitchBorders(benchmark::State& state)
{
    World w;
    buildLitWorld(w);
    for (auto _ : state) {
        state.PauseTiming();
        for (ChunkPos p : w.loadedKeys())
            Lighting::computeChunk(*w.getChunk(p));
        state.ResumeTiming();
        Lighting::stitchBorders(w, {0, 0}, 1);
    }
}
BENCHMARK(BM_StitchBorders);

} // namespace
