// The trip's per-frame work: the chat model learned at the start of a trip,
// and one frame of a strong trip (tick, hallucinations, look and mob looks).

#include "block/BlockRegistry.h"
#include "game/sidemodes/MushroomTrip.h"
#include "game/sidemodes/TripMarkov.h"

#include <benchmark/benchmark.h>

using namespace tevak2;

namespace {

void tripChatModelLoad(benchmark::State& state)
{
    TripMarkov model;
    for (auto _ : state) {
        model.clear();
        model.addSourceCorpus();
        benchmark::DoNotOptimize(model.vocabulary());
    }
}
BENCHMARK(tripChatModelLoad)->Unit(benchmark::kMillisecond);

void tripFrameAtPeak(benchmark::State& state)
{
    BlockRegistry::init();
    MushroomTrip trip;
    trip.debugSimulate(2.2f, false, 7u);
    TripSenses senses;
    senses.playerName = "bench";
    senses.groundHeight = [](float, float) { return 64.0f; };
    double clock = 0.0;
    for (auto _ : state) {
        trip.tick(1.0f / 60.0f);
        benchmark::DoNotOptimize(trip.update(1.0f / 60.0f, senses));
        benchmark::DoNotOptimize(trip.visuals());
        for (uint32_t id = 0; id < 64; ++id)
            benchmark::DoNotOptimize(trip.mobLook(id, clock));
        clock += 1.0 / 60.0;
    }
}
BENCHMARK(tripFrameAtPeak)->Unit(benchmark::kMicrosecond);

} // namespace
