// Start-up time per step and in total, with the real window and OpenGL device
// (run it under a display, for example xvfb-run). A capture run, so that no
// settings or world files are touched.

#include "main/Startup.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

using namespace tevak2;

static void BM_Startup(benchmark::State& state)
{
    std::map<std::string, double> perStep;
    const char* argv[] = {"tevak2", "--screenshot", "/tmp/tevak2_bench_startup.png"};
    for (auto _ : state) {
        Session session;
        if (startUp(session, 3, argv).has_value()) {
            state.SkipWithError("start-up failed");
            break;
        }
        for (const StartupStepTime& t : session.timings)
            perStep[t.name] += t.seconds * 1000.0;
        shutDown(session);
    }
    for (const auto& [name, ms] : perStep)
        state.counters[name + " ms"] = ms / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->Iterations(5);
