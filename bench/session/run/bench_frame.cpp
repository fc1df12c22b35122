// Whole frames of the game's loop (frame head, world pass, post, HUD, swap) at
// three window sizes and render distances 8 and 16, with the real session
// (run it under a display that outlives its clients, for example xvfb-run -s
// "-noreset ...": each session closes its connection). A benchmark run, so no
// settings or world files are touched. One session per window size and render
// distance (the session takes its reach at the start); the world loads in
// reach before measuring.

#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "session/run/Startup.h"
#include "session/world/Streaming.h"
#include "settings/Settings.h"
#include "dimension/Dimension.h"
#include "util/FrameProfiler.h"
#include "util/ThreadCpuClock.h"
#include "staging/StagedRuns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace tevak2;

namespace {

// The camera of a benchmark run turns once round in this many passes.
constexpr int kFrameBenchTurn = 240;

struct FrameBenchSession {
    int width = 0, height = 0, rd = 0;
    std::unique_ptr<Session> session;

    ~FrameBenchSession() { close(); }
    void close()
    {
        if (session)
            shutDown(*session, false);
        session.reset();
    }
};

// One pass of the real frame loop: the driver ends the loop after it.
void runOneFramePass(Session& s)
{
    LoopDriver once;
    once.afterFrame = [](Session& ss) { ss.frame.endAtOnce = true; };
    runFrameLoop(s, once);
    s.frame.endAtOnce = false;
}

// The session at this window size and reach, started anew when either changes.
Session* frameBenchSession(int width, int height, int rd)
{
    static FrameBenchSession held;
    if (held.session && held.width == width && held.height == height && held.rd == rd)
        return held.session.get();
    held.close();
    auto s = std::make_unique<Session>();
    Args args;
    args.benchFrames = kFrameBenchTurn; // the --bench run's camera and counters
    args.screenshot = "__bench__";
    args.vsync = false;
    args.windowWidth = width;
    args.windowHeight = height;
    args.rd = rd;
    args.rdGiven = true;
    s->staging = stagedRuns();
    if (startUp(*s, args).has_value() || startSession(*s).has_value())
        return nullptr;
    held.session = std::move(s);
    held.width = width;
    held.height = height;
    held.rd = rd;
    return held.session.get();
}

// Passes until every chunk in reach is generated and meshed, as the --bench
// run's warm-up asks, at most three minutes; whether it got there.
bool loadInReach(Session& s)
{
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return false;
    const double until = s.world.clock() + 180.0;
    while (s.world.clock() < until) {
        runOneFramePass(s);
        const ChunkPos centre{static_cast<int32_t>(std::floor(s.world.player.pos.x)) >> 4,
                              static_cast<int32_t>(std::floor(s.world.player.pos.z)) >> 4};
        const ChunkCoverage c = chunkCoverage(*d, centre, std::min(Settings::fullRenderCap(), s.frame.renderDistance));
        if (c.holes == 0 && c.ungenerated == 0)
            return true;
    }
    return false;
}

// Passes at window width, height and render distance of the arguments, with
// the settings' glow (bloom) or none.
void measureWholeFrames(benchmark::State& state, bool glow)
{
    Session* s = frameBenchSession(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                   static_cast<int>(state.range(2)));
    if (s == nullptr) {
        state.SkipWithError("no session (needs a display)");
        return;
    }
    const float bloom = s->settings.bloom;
    if (!glow)
        s->settings.bloom = 0.0f;
    state.counters["rd"] = s->frame.renderDistance;
    const bool warm = loadInReach(*s);
    for (int i = 0; i < 10; ++i) // far terrain and caches settle
        runOneFramePass(*s);
    double cpu = 0.0, present = 0.0;
    for (auto _ : state) {
        const double cpu0 = threadCpuSeconds();
        runOneFramePass(*s);
        cpu += threadCpuSeconds() - cpu0;
        present += FrameProfiler::get().lastMs(FrameProfiler::Present); // the swap's wait among it
    }
    s->settings.bloom = bloom;
    const double n = static_cast<double>(state.iterations());
    state.counters["main cpu ms"] = cpu * 1000.0 / n;
    state.counters["present ms"] = present / n;
    state.counters["fb px"] = static_cast<double>(s->window->fbWidth) * s->window->fbHeight;
    state.counters["warm"] = warm ? 1.0 : 0.0; // 0: measured with chunks in reach still missing
}

} // namespace

// Arguments: window width, height, render distance.
static void BM_WholeFrame(benchmark::State& state)
{
    measureWholeFrames(state, true);
}
BENCHMARK(BM_WholeFrame)
    ->ArgNames({"w", "h", "rd"})
    ->Args({640, 360, 8})
    ->Args({640, 360, 16})
    ->Args({1280, 720, 8})
    ->Args({1280, 720, 16})
    ->Args({1920, 1080, 8})
    ->Args({1920, 1080, 16})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrameBenchTurn)
    ->UseRealTime();

// The same with the glow off: the tone curve is then all the post pass has to do.
static void BM_WholeFrameWithoutGlow(benchmark::State& state)
{
    measureWholeFrames(state, false);
}
BENCHMARK(BM_WholeFrameWithoutGlow)
    ->ArgNames({"w", "h", "rd"})
    ->Args({1280, 720, 8})
    ->Args({1920, 1080, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrameBenchTurn)
    ->UseRealTime();
