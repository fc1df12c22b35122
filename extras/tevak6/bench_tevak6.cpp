// Hot paths of tevak6: one gameplay frame on SDL's software renderer at 1280 x 720,
// the thirty charts, one audio block of a song, the progress file, and start-up.
#include "audio.h"
#include "game.h"
#include "progress.h"
#include "render.h"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Times frame drawing, chart generation, audio synthesis, saving and loading, and a whole process
// run with Google Benchmark. The frame benchmarks share frames_of, which updates a prepared game
// and draws it into an off-screen surface. Set-up and clean-up stay outside the timed loops. The
// global ENGINE and the static Game outlive a benchmark call, so the code that uses them fills
// them in again on entry.
extern char** environ;

namespace {

// Owns the surface and the renderer that draws into it. Members initialise in declaration order,
// so surface must stay declared above renderer.
struct SoftwareCanvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SoftwareCanvas() { SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND); }
    ~SoftwareCanvas()
    {
        // The renderer targets the surface, so it has to go before the surface is freed.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void frames_of(benchmark::State& state, const char* screen, int song, int difficulty)
{
    SoftwareCanvas canvas;
    static Game game;
    game_init(&game, 1);
    game_prepare_qa(&game, screen, song, difficulty, 24.0f);
    for (auto _ : state) {
        // A fixed step of 1/60 s makes the simulated time depend on the iteration count, not on
        // how fast frames are drawn.
        game_update(&game, 1.0f / 60.0f);
        SDL_SetRenderDrawColor(canvas.renderer, 0, 0, 0, 255);
        SDL_RenderClear(canvas.renderer);
        render_game(canvas.renderer, &game);
        // SDL may queue draw calls; flushing here puts their rasterising inside the timed
        // iteration.
        SDL_RenderFlush(canvas.renderer);
        // A game that has left gameplay is prepared again, so later iterations go on timing
        // gameplay frames. The std::string makes this a comparison of text rather than of
        // pointers; for "title" it never matches.
        if (game.screen != SCREEN_GAMEPLAY && std::string(screen) == "gameplay") {
            game_prepare_qa(&game, screen, song, difficulty, 24.0f);
        }
    }
}

void BM_FrameGameplayRooftop(benchmark::State& state)
{
    frames_of(state, "gameplay", 3, DIFFICULTY_HARD);
}
BENCHMARK(BM_FrameGameplayRooftop)->Unit(benchmark::kMillisecond);

void BM_FrameGameplayAlley(benchmark::State& state)
{
    frames_of(state, "gameplay", 6, DIFFICULTY_NORMAL);
}
BENCHMARK(BM_FrameGameplayAlley)->Unit(benchmark::kMillisecond);

void BM_FrameGameplayDark(benchmark::State& state)
{
    frames_of(state, "gameplay", 9, DIFFICULTY_HARD);
}
BENCHMARK(BM_FrameGameplayDark)->Unit(benchmark::kMillisecond);

void BM_FrameTitle(benchmark::State& state)
{
    frames_of(state, "title", 0, 0);
}
BENCHMARK(BM_FrameTitle)->Unit(benchmark::kMillisecond);

void BM_ChartsAllThirty(benchmark::State& state)
{
    static Chart chart;
    for (auto _ : state) {
        for (int song = 0; song < SONG_COUNT; ++song) {
            for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
                benchmark::DoNotOptimize(chart_generate(&chart, song, d));
            }
        }
    }
}
BENCHMARK(BM_ChartsAllThirty)->Unit(benchmark::kMillisecond);

void BM_SongBlock1024(benchmark::State& state)
{
    ENGINE.rate = AUDIO_RATE;
    ENGINE.channels = 2;
    ENGINE.mode = AUDIO_SONG;
    ENGINE.song = 9;
    ENGINE.volume = 0.8f;
    // Starts 48000 * 30 = 1440000 frames in, which is 30 seconds at AUDIO_RATE. The callback is
    // called directly on this thread, so the fields are set without the device lock.
    ENGINE.position.store(48000 * 30);
    std::vector<float> buffer(1024 * 2);
    for (auto _ : state) {
        // The length is in bytes: 1024 frames * 2 channels * 4 bytes = 8192.
        audio_callback(&ENGINE, (Uint8*)buffer.data(), (int)(buffer.size() * sizeof(float)));
        benchmark::DoNotOptimize(buffer.data());
    }
    ENGINE.mode = AUDIO_SILENT;
}
BENCHMARK(BM_SongBlock1024)->Unit(benchmark::kMicrosecond);

std::string bench_file(const char* name)
{
    // An unset or empty TMPDIR falls back to /tmp. The process id at the end keeps benchmark
    // processes that run at the same time off each other's files.
    const char* dir = getenv("TMPDIR");
    return std::string(dir && dir[0] ? dir : "/tmp") + "/" + name + "-" + std::to_string(getpid());
}

void BM_ProgressSave(benchmark::State& state)
{
    std::string path = bench_file("tevak6-bench.t6s");
    Progress p;
    save_defaults(&p);
    for (auto _ : state) {
        benchmark::DoNotOptimize(save_write_path(&p, path.c_str()));
    }
    unlink(path.c_str());
}
BENCHMARK(BM_ProgressSave)->Unit(benchmark::kMillisecond);

void BM_ProgressLoad(benchmark::State& state)
{
    std::string path = bench_file("tevak6-bench-load.t6s");
    Progress p;
    save_defaults(&p);
    // The file has to exist before the loop, which times reading alone.
    save_write_path(&p, path.c_str());
    for (auto _ : state) {
        benchmark::DoNotOptimize(save_read_path(&p, path.c_str()));
    }
    unlink(path.c_str());
}
BENCHMARK(BM_ProgressLoad)->Unit(benchmark::kMicrosecond);

// Wall time of a whole run of one frame: SDL start, window, first frame, shut-down.
void BM_StartupOneFrame(benchmark::State& state)
{
    std::string xdg = bench_file("tevak6-bench-xdg");
    std::vector<std::string> env_s;
    for (char** e = environ; *e; ++e) env_s.push_back(*e);
    env_s.push_back("XDG_DATA_HOME=" + xdg);
    env_s.push_back("SDL_AUDIODRIVER=dummy");
    env_s.push_back("SDL_RENDER_DRIVER=software");
    env_s.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
    if (!getenv("DISPLAY")) env_s.push_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> envp;
    // These pointers look into the strings of env_s, so nothing may be added to env_s from here
    // on: a reallocation would leave them dangling.
    for (auto& s : env_s) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = TEVAK6_EXE;
    std::string a1 = "--max-frames";
    std::string a2 = "1";
    char* argv[] = {exe.data(), a1.data(), a2.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = -1;
        // posix_spawn returns an error number rather than -1, hence the test against 0. On failure
        // there is no child to wait for.
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("spawn failed");
            break;
        }
        int status = 0;
        // Waiting makes the iteration last until the child has exited, and reaps it.
        waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_StartupOneFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
