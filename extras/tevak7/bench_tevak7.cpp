// Hot paths of tevak7: one update and frame on SDL's software renderer at
// 1280 x 720, one audio block with eight voices, and the progress file.
#include "audio.h"
#include "game.h"
#include "options.h"
#include "progress.h"
#include "render.h"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

namespace {

// The renderer draws into the surface's pixels, so the surface member is declared, and therefore
// initialised, first, and the destructor releases the renderer before it.
struct SoftwareCanvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SoftwareCanvas() { SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND); }
    ~SoftwareCanvas()
    {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void frames_of(benchmark::State& state, const char* screen, int episode, int scene, int beat)
{
    SoftwareCanvas canvas;
    // Static, hence one object shared by the three frame benchmarks; game_init runs on each call,
    // ahead of the loop, so setup is not timed.
    static Game game;
    game_init(&game, 1);
    game_prepare_qa(&game, screen, episode, scene, beat);
    for (auto _ : state) {
        game_update(&game, 1.0f / 60.0f);
        SDL_SetRenderDrawColor(canvas.renderer, 0, 0, 0, 255);
        SDL_RenderClear(canvas.renderer);
        render_game(canvas.renderer, &game);
        // SDL may queue draw commands; flushing inside the loop makes the rasterising count toward
        // the frame that asked for it.
        SDL_RenderFlush(canvas.renderer);
    }
}

void BM_FramePlay(benchmark::State& state)
{
    frames_of(state, "play", 0, 3, 12);  // the picnic with four figures and a line
}
BENCHMARK(BM_FramePlay)->Unit(benchmark::kMillisecond);

void BM_FrameTitle(benchmark::State& state)
{
    frames_of(state, "title", 0, 0, 0);
}
BENCHMARK(BM_FrameTitle)->Unit(benchmark::kMillisecond);

void BM_FrameSheet(benchmark::State& state)
{
    frames_of(state, "sheet", 0, 0, 0);
}
BENCHMARK(BM_FrameSheet)->Unit(benchmark::kMillisecond);

void BM_AudioBlockEightVoices(benchmark::State& state)
{
    ENGINE.rate = AUDIO_RATE;
    ENGINE.channels = 2;
    ENGINE.volume = 0.8f;
    ENGINE.track = 4;
    ENGINE.ready = 1;  // no device: locking a device id of 0 does nothing
    std::vector<float> buffer(1024 * 2);
    for (auto _ : state) {
        // Effects are started anew in each pass, so the result does not depend on how long voices
        // from an earlier pass last. Starting them is part of the measured time.
        for (int v = 0; v < VOICE_COUNT; ++v) {
            audio_effect(v % 10);
        }
        audio_callback(&ENGINE, (Uint8*)buffer.data(), (int)(buffer.size() * sizeof(float)));
        benchmark::DoNotOptimize(buffer.data());
    }
    ENGINE.ready = 0;
}
BENCHMARK(BM_AudioBlockEightVoices)->Unit(benchmark::kMicrosecond);

void BM_ProgressSaveWithSync(benchmark::State& state)
{
    char path[] = "/tmp/tevak7-bench-XXXXXX";
    // mkstemp writes the chosen name into path, which is why that is a local array and not a
    // pointer to a literal. The descriptor is closed because only the name is used.
    int fd = mkstemp(path);
    close(fd);
    Progress p;
    save_defaults(&p);
    for (auto _ : state) {
        p.bond[1]++;
        benchmark::DoNotOptimize(save_write_path(&p, path));
    }
    remove(path);
}
BENCHMARK(BM_ProgressSaveWithSync)->Unit(benchmark::kMillisecond);

void BM_ProgressLoad(benchmark::State& state)
{
    char path[] = "/tmp/tevak7-bench-XXXXXX";
    int fd = mkstemp(path);
    close(fd);
    Progress p;
    save_defaults(&p);
    // mkstemp leaves an empty file, so one save has to come before the loop to give the load
    // something to read.
    save_write_path(&p, path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(save_read_path(&p, path));
    }
    remove(path);
}
BENCHMARK(BM_ProgressLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
