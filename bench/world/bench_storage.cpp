/*
 * Measures block reads and writes through World and Chunk, and two operations on a single
 * ChunkSection. The world benchmarks share one fixture, a filled 4 x 4 chunk world, and most draw
 * their cells from a precomputed scattered list, so the timed loop does little more than unpack
 * coordinates and make the call.
 */
#include "world/Chunk.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace tevak2;

namespace {

// A 4 x 4 chunk world of stone up to y 60 with scattered ores, all generated.
void fillWorld(World& w)
{
    for (int cz = 0; cz < 4; ++cz) {
        for (int cx = 0; cx < 4; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            // About one cell in 23 becomes ore: x = 3, y = 0, z = 2 sums to 23 and is coal.
            for (int y = 0; y < 60; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        c->setBlock(x, y, z, (x * 7 + y * 3 + z) % 23 == 0 ? BlockId::CoalOre : BlockId::Stone);
            c->compact();
            c->setState(Chunk::State::Stitched);
            w.insertChunk(c);
        }
    }
}

// Cell coordinates in a fixed scattered order inside the 64 x 64 area.
std::vector<int> cellOrder(size_t n)
{
    std::vector<int> cells(n);
    uint32_t s = 12345;
    for (int& v : cells) {
        s = s * 1664525u + 1013904223u;
        // The shift drops the low bits, which repeat quickly in such a generator. The 24 bits left
        // are not yet coordinates: callers mask them into x, y and z.
        v = static_cast<int>(s >> 8);
    }
    return cells;
}

void BM_WorldGetBlockInScope(benchmark::State& state)
{
    World w;
    fillWorld(w);
    const std::vector<int> cells = cellOrder(4096);
    // Declared after the world, so it is destroyed first. It stays open for the whole loop,
    // whereas BM_WorldGetBlockNoScope reads the same cells without it.
    World::ReadScope scope(w);
    size_t i = 0;
    for (auto _ : state) {
        const int v = cells[i++ & 4095];
        // v = 5000 unpacks to (8, 78, 0). y covers 0 to 127, so roughly half the reads fall above
        // the filled layers.
        benchmark::DoNotOptimize(w.getBlock(v & 63, (v >> 6) & 127, (v >> 13) & 63));
    }
}
BENCHMARK(BM_WorldGetBlockInScope);

// Entity-style reads: a small box of cells around a chunk corner, in order.
void BM_WorldGetBlockInScopeLocal(benchmark::State& state)
{
    World w;
    fillWorld(w);
    World::ReadScope scope(w);
    for (auto _ : state) {
        // Cells 12 to 19 in x and z touch four chunks, and y 56 to 63 straddles the top of the
        // stone.
        for (int y = 56; y < 64; ++y)
            for (int z = 12; z < 20; ++z)
                for (int x = 12; x < 20; ++x)
                    benchmark::DoNotOptimize(w.getBlock(x, y, z));
    }
    // One iteration makes 8 x 8 x 8 = 512 reads, so the reported time covers them all and the item
    // rate is per read.
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_WorldGetBlockInScopeLocal);

void BM_WorldGetBlockNoScope(benchmark::State& state)
{
    World w;
    fillWorld(w);
    const std::vector<int> cells = cellOrder(4096);
    size_t i = 0;
    for (auto _ : state) {
        const int v = cells[i++ & 4095];
        benchmark::DoNotOptimize(w.getBlock(v & 63, (v >> 6) & 127, (v >> 13) & 63));
    }
}
BENCHMARK(BM_WorldGetBlockNoScope);

void BM_ChunkGetBlock(benchmark::State& state)
{
    World w;
    fillWorld(w);
    std::shared_ptr<Chunk> c = w.getChunk({1, 1});
    const std::vector<int> cells = cellOrder(4096);
    size_t i = 0;
    for (auto _ : state) {
        const int v = cells[i++ & 4095];
        benchmark::DoNotOptimize(c->getBlock(v & 15, (v >> 4) & 255, (v >> 12) & 15));
    }
}
BENCHMARK(BM_ChunkGetBlock);

void BM_WorldSetBlock(benchmark::State& state)
{
    World w;
    fillWorld(w);
    const std::vector<int> cells = cellOrder(4096);
    size_t i = 0;
    for (auto _ : state) {
        const int v = cells[i & 4095];
        // The id flips after each pass over the 4096 cells, sand first and then dirt, so a pass
        // does not rewrite what the previous one left.
        const BlockId id = (i & 4096) ? BlockId::Dirt : BlockId::Sand;
        w.setBlock(v & 63, (v >> 6) & 127, (v >> 13) & 63, id);
        ++i;
    }
}
BENCHMARK(BM_WorldSetBlock);

ChunkSection mixedSection()
{
    ChunkSection s;
    const BlockId kinds[] = {BlockId::Stone, BlockId::Dirt, BlockId::Gravel, BlockId::CoalOre, BlockId::IronOre};
    for (int i = 0; i < ChunkSection::VOL; ++i)
        s.set(i & 15, i >> 8, (i >> 4) & 15, kinds[(i * 7 + (i >> 5)) % 5]);
    // Stale entries for the compaction to drop.
    s.set(0, 0, 0, BlockId::Sand);
    // The loop put stone here (i = 0 picks kinds[0]), so this restores the cell and leaves no cell
    // holding sand.
    s.set(0, 0, 0, BlockId::Stone);
    return s;
}

void BM_SectionCompactMixed(benchmark::State& state)
{
    const ChunkSection source = mixedSection();
    for (auto _ : state) {
        state.PauseTiming();
        // Compaction changes the section, so each iteration needs its own uncompacted copy, made
        // while the clock is stopped.
        ChunkSection s = source;
        state.ResumeTiming();
        s.compact();
        benchmark::DoNotOptimize(s.palette.data());
    }
}
BENCHMARK(BM_SectionCompactMixed);

void BM_SectionSetBlocksFromRaw(benchmark::State& state)
{
    const int distinct = static_cast<int>(state.range(0));
    std::vector<uint16_t> raw(ChunkSection::VOL);
    // Ids run from 1 to distinct in runs of three: with 6, i = 17 gives 6 and i = 18 gives 1
    // again. The argument must not be zero, as it is a divisor.
    for (int i = 0; i < ChunkSection::VOL; ++i)
        raw[i] = static_cast<uint16_t>(1 + (i / 3) % distinct);
    // One section is reused, so after the first iteration the call replaces existing contents.
    ChunkSection s;
    for (auto _ : state) {
        s.setBlocksFromRaw(raw.data());
        benchmark::DoNotOptimize(s.palette.data());
    }
}
BENCHMARK(BM_SectionSetBlocksFromRaw)->Arg(1)->Arg(6)->Arg(40);

} // namespace
