// Hot paths of tevak8: a whole frame of three scenes at three sizes, one tick of a
// full field, one audio top-up and the PNG writer.
#include "audio.h"
#include "game.h"
#include "png.h"
#include "raster.h"
#include "scene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {

Game& staged(const char* scene, int ticks)
{
    static Game g;
    g = Game{};
    game_debug_scene(g, scene);
    for (int i = 0; i < ticks; ++i) game_update(g, 1.0 / 60.0);
    return g;
}

void BM_render_frame(benchmark::State& state, const char* scene)
{
    Game& g = staged(scene, 30);
    FB fb;
    fb_init(fb, (int)state.range(0), (int)state.range(1));
    for (auto _ : state) {
        render_frame(g, fb);
        benchmark::DoNotOptimize(fb.px.data());
    }
}
BENCHMARK_CAPTURE(BM_render_frame, race, "race")->Args({960, 540})->Args({1920, 1080})->Args({2560, 1440})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_render_frame, conveyor, "conveyor")->Args({960, 540})->Args({1920, 1080})->Args({2560, 1440})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_render_frame, win, "win")->Args({960, 540})->Args({1920, 1080})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

// One tick of a 24-bean race in full flow (restarted from the same state when the round ends).
void BM_game_update_24(benchmark::State& state)
{
    static Game start;
    start = Game{};
    start.players = 24;
    start.autoplay = true;
    game_start_show(start);
    for (int i = 0; i < 600; ++i) game_update(start, 1.0 / 60.0);
    static Game g;
    g = start;
    for (auto _ : state) {
        game_update(g, 1.0 / 60.0);
        if (g.phase != Phase::Race) {
            state.PauseTiming();
            g = start;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_game_update_24)->Unit(benchmark::kMicrosecond);

// One frame's audio update from an empty queue: refills 2048 samples.
void BM_audio_update(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio a;
    audio_open(a);
    if (a.dev == 0) {
        state.SkipWithError("no audio device");
        return;
    }
    Game& g = staged("race", 30);
    for (auto _ : state) {
        SDL_ClearQueuedAudio(a.dev);
        audio_update(a, g);
    }
    audio_close(a);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
BENCHMARK(BM_audio_update)->Unit(benchmark::kMicrosecond);

void BM_fb_save_png(benchmark::State& state)
{
    Game& g = staged("race", 30);
    FB fb;
    fb_init(fb, 960, 540);
    render_frame(g, fb);
    char dir[] = "/tmp/tevak8-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string path = std::string(dir) + "/shot.png";
    for (auto _ : state) {
        benchmark::DoNotOptimize(fb_save_png(fb, path.c_str()));
    }
    unlink(path.c_str());
    rmdir(dir);
}
BENCHMARK(BM_fb_save_png)->Unit(benchmark::kMillisecond);

}  // namespace
