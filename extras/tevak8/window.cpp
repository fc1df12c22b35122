/*
 * Runs the game in a desktop window: opens SDL video, then repeats input, simulation, audio,
 * drawing and presentation until something asks to stop. Session carries the state the steps
 * share, and Video holds the SDL handles. Events and held keys change the game before its ticks
 * run, so a frame shows the input gathered at its start. Simulation time advances only in whole
 * ticks, with the remainder kept in the accumulator for the next frame.
 */
#include "window.h"

#include "audio.h"
#include "game.h"
#include "input.h"
#include "raster.h"
#include "scene.h"
#include "t2pad.h"
#include "video.h"

#include <SDL.h>
#include <math.h>
#include <stdio.h>

namespace {

constexpr double TICK = 1.0 / 60.0;
constexpr int MAX_TICKS_PER_FRAME = 5;
// Longest frame time that counts. 0.12 s is 7.2 ticks, more than one frame may run, so after a
// long stall the game slows instead of racing to catch up.
constexpr double MAX_FRAME_DT = 0.12;

struct Video {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

// Everything the frame loop owns; main's records live for the whole run.
struct Session {
    Game game;
    Audio audio;
    FB fb;
    T2Pad pad;
    T2PadMap menuMap;
    T2PadMap raceMap;
    double acc = 0;
    Uint64 prev = 0;
    // Starts at 1 so that a division by it is defined; the frame loop stores the real counter
    // frequency.
    Uint64 freq = 1;
    int presented = 0;
    bool running = true;
};

// Also cleans up after a half-finished open: null handles are skipped, and the reset at the end
// makes a second call harmless. The texture goes before its renderer, and the renderer before its
// window.
void video_close(Video& v)
{
    if (v.texture) SDL_DestroyTexture(v.texture);
    if (v.renderer) SDL_DestroyRenderer(v.renderer);
    if (v.window) {
        t2pad_release_focus(v.window);
        SDL_DestroyWindow(v.window);
    }
    v = Video{};
}

bool video_open(Video& v, int w, int h)
{
    // The window opens a third larger than the frame on each side: a 960x540 frame gets a 1280x720
    // window.
    v.window = SDL_CreateWindow("TEVAK 8", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * 4 / 3, h * 4 / 3,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!v.window) {
        fprintf(stderr, "window failed: %s\n", SDL_GetError());
        return false;
    }
    // SDL reads this hint when a texture is created, so it has to be set before the texture below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!v.renderer) {
        // Without an accelerated, vsynced renderer, any driver SDL offers will do; the sleep in
        // the frame loop then limits the pace.
        v.renderer = SDL_CreateRenderer(v.window, -1, 0);
    }
    if (!v.renderer) {
        fprintf(stderr, "renderer failed: %s\n", SDL_GetError());
        video_close(v);
        return false;
    }
    // Scales the frame to the window with its aspect ratio kept, leaving bars where the shapes
    // differ.
    SDL_RenderSetLogicalSize(v.renderer, w, h);
    v.texture = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!v.texture) {
        fprintf(stderr, "texture failed: %s\n", SDL_GetError());
        video_close(v);
        return false;
    }
    return true;
}

void clear_input(Game& g)
{
    g.in = InputState{0, 0, false, false};
}

bool racing(const Game& g)
{
    return g.phase == Phase::Intro || g.phase == Phase::Race;
}

void handle_key(Session& s, SDL_Window* window, SDL_Keycode key)
{
    Game& g = s.game;
    switch (key) {
    case SDLK_m: s.audio.muted = !s.audio.muted; break;
    case SDLK_ESCAPE:
        // In a running race the first Escape pauses and a second one quits. On other screens, or
        // in autoplay, the first one quits.
        if (racing(g) && !g.paused && !g.autoplay) {
            g.paused = true;
            clear_input(g);
            // Drops the partial tick so that none of the time before the pause is carried over.
            s.acc = 0;
        } else {
            s.running = false;
        }
        break;
    case SDLK_p:
        if (g.phase != Phase::Title) {
            g.paused = !g.paused;
            clear_input(g);
            s.acc = 0;
        }
        break;
    case SDLK_F11: t2pad_toggle_fullscreen(window); break;
    default: input_key(g, key); break;
    }
}

void handle_events(Session& s, SDL_Window* window)
{
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        t2pad_focus_on_click(&ev);
        // An event the pad layer reports as handled goes no further, so it cannot also act as a
        // key here.
        if (t2pad_handle(&s.pad, &ev)) {
            continue;
        }
        Game& g = s.game;
        if (ev.type == SDL_QUIT) {
            s.running = false;
        } else if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            if (!g.autoplay && racing(g)) {
                g.paused = true;
                clear_input(g);
            }
        } else if (ev.type == SDL_KEYDOWN && ev.key.repeat == 0) {
            handle_key(s, window, ev.key.keysym.sym);
        }
    }
}

// Fixed 1/60 s ticks from the frame time, at most five a frame; returns the capped frame time.
double run_ticks(Session& s, Uint64 now)
{
    double dt = (double)(now - s.prev) / (double)s.freq;
    if (dt > MAX_FRAME_DT) dt = MAX_FRAME_DT;
    s.acc += dt;
    int ticks = 0;
    while (s.acc >= TICK && ticks < MAX_TICKS_PER_FRAME) {
        autoplay_step(s.game);
        game_update(s.game, TICK);
        s.acc -= TICK;
        ++ticks;
    }
    // With an empty accumulator, a capped 0.12 s frame runs five ticks and leaves 2.2; the
    // remainder keeps 0.2 of a tick, about 3 ms.
    if (ticks == MAX_TICKS_PER_FRAME) {
        s.acc = fmod(s.acc, TICK);  // the backlog beyond five ticks is dropped
    }
    return dt;
}

void present(const Video& v, const FB& fb)
{
    // The pitch is four bytes a pixel; texture and framebuffer are both created at the size given
    // in the options.
    SDL_UpdateTexture(v.texture, nullptr, fb.px.data(), fb.width * 4);
    SDL_SetRenderDrawColor(v.renderer, 16, 18, 32, 255);
    SDL_RenderClear(v.renderer);
    SDL_RenderCopy(v.renderer, v.texture, nullptr, nullptr);
    SDL_RenderPresent(v.renderer);
}

void frame_loop(Session& s, const Video& v, int frameLimit)
{
    s.freq = SDL_GetPerformanceFrequency();
    s.prev = SDL_GetPerformanceCounter();
    while (s.running && (frameLimit == 0 || s.presented < frameLimit)) {
        // Chosen before events are read, so a phase change made by this frame's ticks switches the
        // map on the next frame.
        t2pad_set_map(&s.pad, &input_map_for(s.game.phase, s.menuMap, s.raceMap));
        handle_events(s, v.window);
        t2pad_tick(&s.pad);
        input_movement(t2pad_keys(&s.pad), s.pad.controller, s.game.in);
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = run_ticks(s, now);
        audio_update(s.audio, s.game);
        render_frame(s.game, s.fb);
        present(v, s.fb);
        if (frameLimit > 0) {
            ++s.presented;
        }
        // Limits the loop when presenting does not wait for the display: a 5 ms frame sleeps 8 ms.
        if (dt < 0.013) {
            SDL_Delay((Uint32)((0.0133 - dt) * 1000));
        }
        // This time was taken before the ticks, so the next frame time includes the drawing and
        // the sleep.
        s.prev = now;
    }
}

}  // namespace

int window_run(const Options& o)
{
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "SDL init failed: %s\n", SDL_GetError());
        return 1;
    }
    if (!t2pad_display_ready("TEVAK 8")) {
        SDL_Quit();
        return 1;
    }
    Video v;
    if (!video_open(v, o.width, o.height)) {
        SDL_Quit();
        return 1;
    }
    static Session s;
    s.game.players = o.players;
    s.game.seed = o.seed;
    s.game.autoplay = o.autoplay;
    s.audio.muted = o.muted;
    fb_init(s.fb, o.width, o.height);
    audio_open(s.audio);
    // The maps are filled before the pad is given a pointer to one of them.
    input_maps_build(s.menuMap, s.raceMap);
    t2pad_init(&s.pad, &s.menuMap);
    if (o.scene) {
        game_debug_scene(s.game, o.scene);
    } else {
        game_reset_show(s.game);
    }
    // A limit of 0 frames runs until the player quits.
    frame_loop(s, v, o.windowFrames);
    audio_close(s.audio);
    video_close(v);
    SDL_Quit();
    return 0;
}
