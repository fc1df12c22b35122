// Hot paths of tevak5: world creation, a play step with mobs and drops about, one
// frame on SDL's software renderer at 640 x 360, the world file, and start-up.
#include "game.h"
#include "render.h"
#include "world_file.h"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// POSIX leaves it to the program to declare this; BM_StartupOneFrame copies it for the child
// process.
extern char** environ;

namespace {

// Members are initialised in the order they are declared, so the surface must stay above the
// renderer that draws into it. The destructor goes the other way round.
struct SoftwareCanvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, VIEW_W, VIEW_H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SoftwareCanvas() { SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND); }
    ~SoftwareCanvas()
    {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// A fresh QA world at night with every mob slot filled around the player and half
// the drop slots lying about.
Game* busy_world()
{
    // Static because the tiles alone take 81920 bytes, too much to put on the stack lightly. Every
    // call resets and returns this same record, so a pointer from an earlier call sees the new
    // world.
    static Game g;
    game_new(&g, 5010501, "BENCH WORLD");
    g.autosave_off = 1;
    g.day_time = 0.7f;
    for (int i = 0; i < MOB_COUNT; ++i) {
        Mob& m = g.mobs[i];
        m = Mob{};
        m.alive = 1;
        m.kind = i & 1;
        m.hp = 5;
        // Mobs stand 20 pixels apart from 480 left of the player (slot 0) to 460 right (slot 47).
        m.x = g.miner.x + (float)((i - MOB_COUNT / 2) * 20);
        m.y = g.miner.y - 40.0f;
        m.dir = 1;
    }
    for (int i = 0; i < DROP_COUNT / 2; ++i) {
        // The 32 drops lie 9 pixels apart, from 60 to 339 pixels right of the player.
        spawn_drop(&g, TILE_DIRT, g.miner.x + 60.0f + (float)(i * 9), g.miner.y - 20.0f);
    }
    return &g;
}

void BM_GameNew(benchmark::State& state)
{
    static Game g;
    for (auto _ : state) {
        game_new(&g, 173019141, "BENCH");
        benchmark::DoNotOptimize(g.tiles);
    }
}
BENCHMARK(BM_GameNew)->Unit(benchmark::kMillisecond);

void BM_UpdateWithMobsAndDrops(benchmark::State& state)
{
    Game* g = busy_world();
    FrameInput in{};
    in.right = 1;
    in.mine_held = 1;
    in.aim_x = 340;
    in.aim_y = 200;
    int frames = 0;
    for (auto _ : state) {
        game_update(g, &in, 1.0f / 60.0f);
        // Every 600 steps, ten seconds of play at 1/60 s, the scene is rebuilt with the clock
        // stopped, so the measured load does not drift far from the busy start.
        if (++frames % 600 == 0) {
            state.PauseTiming();
            g = busy_world();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_UpdateWithMobsAndDrops)->Unit(benchmark::kMicrosecond);

void frames_of(benchmark::State& state, int screen)
{
    SoftwareCanvas canvas;
    Game* g = busy_world();
    g->screen = screen;
    FrameInput in{};
    in.aim_x = 330;
    in.aim_y = 200;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(canvas.renderer, 0, 0, 0, 255);
        SDL_RenderClear(canvas.renderer);
        render_game(canvas.renderer, g, &in);
        // SDL may queue draw commands; the flush makes the software drawing happen inside the
        // timed pass.
        SDL_RenderFlush(canvas.renderer);
    }
}

void BM_RenderPlay(benchmark::State& state)
{
    frames_of(state, SCREEN_PLAY);
}
BENCHMARK(BM_RenderPlay)->Unit(benchmark::kMillisecond);

void BM_RenderPack(benchmark::State& state)
{
    frames_of(state, SCREEN_PACK);
}
BENCHMARK(BM_RenderPack)->Unit(benchmark::kMillisecond);

// The process id keeps two runs at once from sharing a file. An empty TMPDIR counts as unset.
std::string bench_file(const char* name)
{
    const char* dir = getenv("TMPDIR");
    return std::string(dir && dir[0] ? dir : "/tmp") + "/" + name + "-" + std::to_string(getpid());
}

void BM_WorldSave(benchmark::State& state)
{
    std::string path = bench_file("tevak5-bench.t5w");
    Game* g = busy_world();
    for (auto _ : state) {
        benchmark::DoNotOptimize(game_save(g, path.c_str()));
    }
    unlink(path.c_str());
}
BENCHMARK(BM_WorldSave)->Unit(benchmark::kMillisecond);

void BM_WorldLoad(benchmark::State& state)
{
    std::string path = bench_file("tevak5-bench-load.t5w");
    Game* g = busy_world();
    // Written once before the loop, so only reading is timed. Each load goes back into the record
    // that was saved.
    game_save(g, path.c_str());
    for (auto _ : state) {
        benchmark::DoNotOptimize(game_load(g, path.c_str()));
    }
    unlink(path.c_str());
}
BENCHMARK(BM_WorldLoad)->Unit(benchmark::kMicrosecond);

// Wall time of a whole run of one frame: SDL start, window, first frame, shut-down.
void BM_StartupOneFrame(benchmark::State& state)
{
    std::string xdg = bench_file("tevak5-bench-xdg");
    std::vector<std::string> env_s;
    for (char** e = environ; *e; ++e) env_s.push_back(*e);
    env_s.push_back("XDG_DATA_HOME=" + xdg);
    env_s.push_back("SDL_RENDER_DRIVER=software");
    env_s.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
    // With no display the offscreen driver is asked for by name, the case t2pad_display_ready lets
    // pass.
    if (!getenv("DISPLAY")) env_s.push_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> envp;
    // These pointers lead into the strings of env_s, so all strings must be pushed first: a later
    // push_back could move them. The list ends with a null, as posix_spawn needs.
    for (auto& s : env_s) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = TEVAK5_EXE;
    std::string a1 = "--max-frames";
    std::string a2 = "1";
    char* argv[] = {exe.data(), a1.data(), a2.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = -1;
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("spawn failed");
            break;
        }
        int status = 0;
        // Waiting for the exit puts the child's shut-down into the measured time and leaves no
        // zombie behind.
        waitpid(pid, &status, 0);
    }
}
// The count is fixed at ten because each pass starts a whole process.
BENCHMARK(BM_StartupOneFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
