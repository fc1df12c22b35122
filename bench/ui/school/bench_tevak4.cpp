// The school game's per-frame rules with every character acting, and the
// once-per-game painting of its sprite sheet.

#include "audio/AudioManager.h"
#include "input/Input.h"
#include "ui/school/Tevak4Game.h"

#include <benchmark/benchmark.h>

using namespace tevak2;

namespace {

void BM_Tevak4PlayingFrame(benchmark::State& state)
{
    Tevak4Game g;
    Input in;
    AudioManager audio;
    g.debugBeginRun(0.0);
    g.debugGiveNotebooks(7);
    g.teacherPos = {3.5f, 1.5f};
    double now = 0.0;
    for (auto _ : state) {
        now += 0.016;
        benchmark::DoNotOptimize(g.update(in, audio, now, 0.016f));
        // A run that has ended would leave the later iterations measuring something other than
        // play, so it is restarted with the clock stopped. The three calls repeat the setup above
        // and should change together with it; now keeps counting, so time does not jump back.
        if (g.phase() != Tevak4Game::Phase::Playing) {
            state.PauseTiming();
            g.debugBeginRun(now);
            g.debugGiveNotebooks(7);
            g.teacherPos = {3.5f, 1.5f};
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Tevak4PlayingFrame);

void BM_Tevak4SheetPixels(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Tevak4Game::buildSheetPixels());
}
BENCHMARK(BM_Tevak4SheetPixels)->Unit(benchmark::kMillisecond);

} // namespace
