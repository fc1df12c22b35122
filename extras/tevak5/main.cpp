// tevak5: the side-view mining game. Options, start-up, the frame loop and the exit save.
#include "frame_input.h"
#include "game.h"
#include "render.h"
#include "screens.h"
#include "selftest.h"
#include "text.h"
#include "video.h"
#include "world_file.h"

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Filled once by read_options and then passed by const reference. The two strings point into the
// environment or argv and are not copied, so nothing here owns or frees them.
struct Options {
    int max_frames;  // 0 or less: none
    const char* screenshot;
    const char* screen;
    int debug_game;
    int selftest;
    int help;
};

void print_usage()
{
    printf("TEVAK 5\n  --selftest\n  --max-frames N\n  --screenshot FILE.bmp\n  --debug-game\n"
           "  --screen title|create|game|inventory|pause\n");
}

// Variables first, then the options over them; an option missing its value is ignored.
Options read_options(int argc, char** argv)
{
    Options o;
    // Zero bytes stand for the defaults: no frame limit, flags off and null strings. The later
    // tests for a missing screen or screenshot rely on those nulls.
    memset(&o, 0, sizeof o);
    const char* v = getenv("TEVAK5_MAX_FRAMES");
    if (v && v[0]) {
        o.max_frames = atoi(v);
    }
    v = getenv("TEVAK5_SCREENSHOT");
    if (v && v[0]) {
        o.screenshot = v;
    }
    v = getenv("TEVAK5_DEBUG_GAME");
    // "0", or text with no leading number, gives 0 from atoi and leaves the flag off.
    if (v && v[0] && atoi(v) != 0) {
        o.debug_game = 1;
    }
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool has_next = i + 1 < argc;
        if (strcmp(a, "--selftest") == 0) {
            o.selftest = 1;
            // Reading stops here and at --help, so of these two only the first on the command line
            // is set and what follows is ignored.
            break;
        } else if (strcmp(a, "--help") == 0) {
            o.help = 1;
            break;
        } else if (strcmp(a, "--debug-game") == 0) {
            o.debug_game = 1;
        } else if (has_next && strcmp(a, "--max-frames") == 0) {
            // The extra ++i uses up the value, so it is not read again as an option: "--max-frames
            // --help" sets the limit to 0 and prints no help.
            o.max_frames = atoi(argv[++i]);
        } else if (has_next && strcmp(a, "--screenshot") == 0) {
            o.screenshot = argv[++i];
        } else if (has_next && strcmp(a, "--screen") == 0) {
            o.screen = argv[++i];
        }
    }
    return o;
}

struct Video {
    SDL_Window* window;
    SDL_Renderer* renderer;
};

// On failure no window is left behind, so the caller only has to quit SDL.
bool open_video(const Options& o, Video* v)
{
    const bool shot = o.screenshot != nullptr;
    v->window = SDL_CreateWindow("TEVAK 5", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shot ? 640 : 1280,
                                 shot ? 360 : 720,
                                 SDL_WINDOW_RESIZABLE | (shot ? SDL_WINDOW_HIDDEN : SDL_WINDOW_ALLOW_HIGHDPI));
    if (!v->window) {
        fprintf(stderr, "window: %s\n", SDL_GetError());
        return false;
    }
    v->renderer = t2pad_make_renderer(v->window, true, VIEW_W, VIEW_H);
    if (!v->renderer) {
        SDL_DestroyWindow(v->window);
        return false;
    }
    SDL_StartTextInput();
    return true;
}

// A QA start makes the QA world; it never saves over the player's world file.
void stage(Game* g, const Options& o)
{
    const char* screen = o.screen;
    const bool qa = (screen && strcmp(screen, "title") != 0) || o.debug_game;
    if (!qa) {
        return;
    }
    // Without --debug-game, qa can only be true because screen is set, so strcmp gets no null
    // here. The create screen needs no QA world in this case.
    if (!o.debug_game && strcmp(screen, "create") == 0) {
        g->screen = SCREEN_CREATE;
        g->create_field = 0;
        return;
    }
    game_new(g, START_SEED, "QA WORLD");
    g->autosave_off = 1;
    if (!screen) {
        return;
    }
    // A name matched by no branch, "game" for one, leaves the screen as game_new set it.
    if (strcmp(screen, "create") == 0) {
        g->screen = SCREEN_CREATE;
        g->create_field = 0;
    } else if (strcmp(screen, "inventory") == 0) {
        g->screen = SCREEN_PACK;
    } else if (strcmp(screen, "pause") == 0) {
        g->screen = SCREEN_PAUSE;
        g->menu_cursor = 0;
    }
}

// Runs frames until the game stops; returns false when a requested shot failed.
bool run_frames(Game* g, InputState* in, const Options& o, int frame_limit, const Video& v)
{
    // Runs with a limit or a screenshot step by exactly 1/60 s, so game time depends on the frame
    // count and not on the machine's speed.
    const bool fixed_step = o.screenshot || frame_limit > 0;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 previous = SDL_GetPerformanceCounter();
    int frames = 0;
    bool shot = false;
    while (g->running) {
        float dt = 1.0f / 60.0f;
        if (!fixed_step) {
            const Uint64 now = SDL_GetPerformanceCounter();
            dt = (float)((double)(now - previous) / (double)frequency);
            previous = now;
        }
        // Chosen anew each frame, before events are read, because the last frame may have changed
        // the screen.
        t2pad_set_map(&in->pad, pad_map_for(&in->maps, g->screen));
        // Presses count for one frame. Left set, one press would place a tile or jump again in the
        // next frame.
        in->frame.jump_pressed = 0;
        in->frame.place_pressed = 0;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            t2pad_focus_on_click(&e);
            input_event(in, g, e, v.window, frame_limit > 0);
        }
        t2pad_tick(&in->pad);
        input_sample(in, g, v.window, dt);
        // game_update counts the notice down itself, so this branch does it just for the other
        // screens; doing both would halve the time a notice stays.
        if (g->screen == SCREEN_PLAY) {
            game_update(g, &in->frame, dt);
        } else if (g->notice_timer > 0.0f) {
            g->notice_timer -= dt;
        }
        SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
        SDL_RenderClear(v.renderer);
        render_game(v.renderer, g, &in->frame);
        ++frames;
        // The picture is read before SDL_RenderPresent, since the back buffer's content is
        // undefined afterwards.
        if (o.screenshot && frames == frame_limit) {
            if (render_screenshot_sized(v.renderer, o.screenshot, VIEW_W, VIEW_H) == 1) {
                printf("screenshot: %s\n", o.screenshot);
                shot = true;
            } else {
                fprintf(stderr, "screenshot failed: %s\n", SDL_GetError());
            }
        }
        SDL_RenderPresent(v.renderer);
        if (frame_limit > 0 && frames >= frame_limit) {
            g->running = 0;
        }
    }
    return !o.screenshot || shot;
}

int run_game(const Options& o)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    if (!t2pad_display_ready("TEVAK 5")) {
        SDL_Quit();
        return 1;
    }
    Video v{};
    if (!open_video(o, &v)) {
        SDL_Quit();
        return 1;
    }
    static Game game;
    game_start_values(&game);
    stage(&game, o);
    static InputState input;
    input_init(&input);
    // A positive --max-frames wins, then 3 for a screenshot, then 0 for no limit. The shot is
    // taken in the last frame: with a limit of 10, in frame 10.
    const int frame_limit = o.max_frames > 0 ? o.max_frames : o.screenshot ? 3 : 0;
    const bool shot_ok = run_frames(&game, &input, o, frame_limit, v);
    // Saving is tried even after a failed shot; the two results are joined only in the exit
    // status.
    const bool saved = exit_save(&game, frame_limit > 0);
    SDL_StopTextInput();
    // The renderer belongs to the window, so it goes first.
    SDL_DestroyRenderer(v.renderer);
    t2pad_release_focus(v.window);
    SDL_DestroyWindow(v.window);
    SDL_Quit();
    return saved && shot_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options o = read_options(argc, argv);
    if (o.help) {
        print_usage();
        return 0;
    }
    if (o.selftest) {
        return run_selftests();
    }
    return run_game(o);
}
