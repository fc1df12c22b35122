/*
 * Times chunk generation in two generator modes and, separately, the roll of a genome on its own.
 * Each chunk benchmark builds its generator before the timed loop, then fills a new chunk per
 * iteration, walking a repeating window of positions with one generator.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tevak2;

namespace {

// Rolled pockets of every strangeness: the address picks the genome.
void BM_JorvPocketChunk(benchmark::State& state)
{
    BlockRegistry::init();
    const auto address = static_cast<uint32_t>(state.range(0));
    WorldGen gen(address, GenMode::JorvPocket);
    gen.setJorvGenome(jorvGenomeRoll(address, JorvBias{}));
    state.SetLabel(gen.jorvGenome()->describe());
    int i = 0;
    for (auto _ : state) {
        // The window is 13 x 13 and repeats after 169 chunks: x runs from -3 to 9, z from -6 to 6.
        // For example, i = 14 gives chunk (-2, -5).
        Chunk c({(i % 13) - 6 + 3, (i / 13) % 13 - 6});
        gen.generateChunk(c);
        benchmark::DoNotOptimize(c.getBlock(0, 64, 0));
        ++i;
    }
}
BENCHMARK(BM_JorvPocketChunk)->Arg(0x1)->Arg(0x5151A7A7)->Arg(0xDEADBEEF)->Arg(0x0BADF00D)->Unit(benchmark::kMillisecond);

void BM_JorvGenomeRoll(benchmark::State& state)
{
    uint32_t a = 1;
    // The address rises by one per iteration, so successive rolls do not share an input.
    for (auto _ : state)
        benchmark::DoNotOptimize(jorvGenomeRoll(a++, JorvBias{}).transforms);
}
BENCHMARK(BM_JorvGenomeRoll);

void BM_ZodazedChunk(benchmark::State& state)
{
    BlockRegistry::init();
    WorldGen gen(1179604306u, GenMode::Zodazed);
    int i = 0;
    for (auto _ : state) {
        Chunk c({(i % 13) - 6, (i / 13) % 13 - 6});
        gen.generateChunk(c);
        benchmark::DoNotOptimize(c.getBlock(0, 64, 0));
        ++i;
    }
}
BENCHMARK(BM_ZodazedChunk)->Unit(benchmark::kMillisecond);

} // namespace
