// Start-up time per step and in total, with the real window and OpenGL device
// (run it under a display, for example xvfb-run). A capture run, so that no
// settings or world files are touched.

#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "session/run/Startup.h"
#include "staging/StagedRuns.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

// From nothing to the first frame that shows the world: start-up, the session
// start with its warm-up of the chunks in reach, and one pass of the frame loop.
// A capture at render distance 8, so no files are touched.
static void BM_ColdStartToFirstWorldFrame(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    double startUpMs = 0.0, sessionMs = 0.0, frameMs = 0.0;
    for (auto _ : state) {
        Args args;
        args.screenshot = "/tmp/tevak2_bench_first_frame.png";
        args.frames = 1;
        args.rd = 8;
        args.vsync = false;
        Session session;
        const auto t0 = Clock::now();
        if (startUp(session, args).has_value()) {
            state.SkipWithError("start-up failed");
            break;
        }
        const auto t1 = Clock::now();
        session.staging = stagedRuns();
        if (startSession(session).has_value()) {
            state.SkipWithError("session start failed");
            break;
        }
        const auto t2 = Clock::now();
        runFrameLoop(session);
        const auto t3 = Clock::now();
        startUpMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        sessionMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        frameMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
        shutDown(session);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["start-up ms"] = startUpMs / n;
    state.counters["session start ms"] = sessionMs / n;
    state.counters["first frame ms"] = frameMs / n;
}
BENCHMARK(BM_ColdStartToFirstWorldFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
