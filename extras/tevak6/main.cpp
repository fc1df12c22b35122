// tevak6: the four-lane rhythm game. Start-up, the frame loop and shut-down.
#include "audio.h"
#include "game.h"
#include "options.h"
#include "render.h"
#include "selftest.h"
#include "t2pad.h"
#include "text.h"
#include "video.h"

#include <SDL.h>
#include <stdio.h>

namespace {

// Filled by open_video and released by run_game, the renderer before its window.
struct Video {
    SDL_Window* window;
    SDL_Renderer* renderer;
};

// On failure nothing is left for the caller to release: a window without a renderer is destroyed
// here. A hidden window serves screenshots.
bool open_video(bool hidden, bool qa, Video* v)
{
    Uint32 flags = SDL_WINDOW_RESIZABLE | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_ALLOW_HIGHDPI);
    v->window = SDL_CreateWindow("TEVAK 6", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, flags);
    if (!v->window) {
        fprintf(stderr, "window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(v->window, 960, 540);
    v->renderer = t2pad_make_renderer(v->window, !qa, 1280, 720);
    if (!v->renderer) {
        SDL_DestroyWindow(v->window);
        return false;
    }
    return true;
}

// The gamepad code sees events first, and those it reports as handled go no further.
void handle_events(Game* g, T2Pad* pad, SDL_Window* window)
{
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        t2pad_focus_on_click(&ev);
        if (t2pad_handle(pad, &ev)) {
            continue;
        }
        switch (ev.type) {
        case SDL_QUIT: g->running = 0; break;
        case SDL_WINDOWEVENT:
            // Losing the focus pauses a running song, even during the count-in; game_pause_song
            // ignores the other screens. Staged runs carry on, so their frames do not depend on
            // which window is in front.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !g->qa) {
                game_pause_song(g);
            }
            break;
        case SDL_KEYUP: game_key_up(g, ev.key.keysym.sym); break;
        case SDL_KEYDOWN:
            if (ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
                t2pad_toggle_fullscreen(window);
            } else {
                // A repeated F11 also ends up here, where game_key_down drops it like any other
                // repeat.
                game_key_down(g, ev.key.keysym.sym, ev.key.repeat);
            }
            break;
        default: break;
        }
    }
}

// The frame loop; returns 1 when a requested screenshot was written.
int run_frames(Game* g, const Options& o, int frames_to_run, const Video& v)
{
    T2PadMap pad_menu;
    T2PadMap pad_play;
    pad_maps_build(&pad_menu, &pad_play);
    T2Pad pad;
    t2pad_init(&pad, &pad_menu);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 previous = SDL_GetPerformanceCounter();
    int frames = 0;
    int shot = 0;
    while (g->running) {
        // The map is chosen before the events of the frame are read, so a screen change caused by
        // an event switches the map from the next frame on.
        t2pad_set_map(&pad, g->screen == SCREEN_GAMEPLAY ? &pad_play : &pad_menu);
        handle_events(g, &pad, v.window);
        t2pad_tick(&pad);
        // Staged runs advance by exactly 1/60 second a frame, so the same options reach the same
        // song time on a fast or slow machine. Otherwise the measured time is used, which
        // game_update limits.
        float dt = 1.0f / 60.0f;
        if (!g->qa) {
            Uint64 now = SDL_GetPerformanceCounter();
            dt = (float)((double)(now - previous) / (double)frequency);
            previous = now;
        }
        game_update(g, dt);
        SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
        SDL_RenderClear(v.renderer);
        render_game(v.renderer, g);
        ++frames;
        // The picture is read before SDL_RenderPresent, because SDL does not keep the back
        // buffer's contents valid after presenting.
        if (o.screenshot && frames == frames_to_run) {
            if (render_screenshot(v.renderer, o.screenshot)) {
                printf("screenshot: %s\n", o.screenshot);
                shot = 1;
            } else {
                fprintf(stderr, "screenshot failed: %s\n", SDL_GetError());
            }
        }
        SDL_RenderPresent(v.renderer);
        if (frames_to_run >= 1 && frames >= frames_to_run) {
            g->running = 0;
        }
    }
    return shot;
}

int run_game(Options o)
{
    // options_read passes the number on unchecked; here -4 becomes 0 and a number past the last
    // song becomes the last song.
    o.song = o.song < 0 ? 0 : o.song > SONG_COUNT - 1 ? SONG_COUNT - 1 : o.song;
    // A named screen wins; a screenshot without one shows gameplay.
    const char* staged = o.screen ? o.screen : o.screenshot ? "gameplay" : nullptr;
    // An explicit limit comes first. A screenshot alone runs 3 frames and is taken on the third; 0
    // means run until quit.
    const int frames_to_run = o.max_frames >= 1 ? o.max_frames : o.screenshot ? 3 : 0;
    // Any of the three settings makes a staged run, so even a bare frame limit leaves the progress
    // file unwritten.
    const bool qa = o.screenshot || o.screen || frames_to_run > 0;
    SDL_SetHint("SDL_RENDER_SCALE_QUALITY", "1");
    SDL_SetHint("SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS", "0");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    if (!t2pad_display_ready("TEVAK 6")) {
        SDL_Quit();
        return 1;
    }
    // Missing audio is reported but does not end the start-up, unlike a missing window or
    // renderer.
    if (!audio_init()) {
        fprintf(stderr, "TEVAK 6 audio unavailable: %s\n", SDL_GetError());
    }
    Video v{};
    if (!open_video(o.screenshot != nullptr, qa, &v)) {
        audio_shutdown();
        SDL_Quit();
        return 1;
    }
    // Game holds the whole song state by value, so static storage keeps it off the stack.
    static Game game;
    game_init(&game, qa ? 1 : 0);
    // Only the live flag is set, after game_init has run; the stored autoplay setting is not
    // changed by the command line.
    if (o.autoplay) {
        game.autoplay = 1;
    }
    if (staged) {
        game_prepare_qa(&game, staged, o.song, o.difficulty, o.time);
    }
    int shot = run_frames(&game, o, frames_to_run, v);
    game_shutdown(&game);
    SDL_DestroyRenderer(v.renderer);
    t2pad_release_focus(v.window);
    SDL_DestroyWindow(v.window);
    audio_shutdown();
    SDL_Quit();
    // A requested picture that was not written, also because the player quit too early, gives exit
    // code 1.
    return o.screenshot && !shot ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    switch (options_read(argc, argv, &o)) {
    case OPTIONS_DONE: return 0;
    case OPTIONS_BAD: return 2;
    case OPTIONS_RUN: break;
    }
    // Self-tests run before this program opens any window or audio.
    if (o.selftest) {
        return t2pad_run_selftests(game_selftest, pad_selftest);
    }
    return run_game(o);
}
