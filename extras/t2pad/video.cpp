#include "video.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

SDL_Renderer* t2pad_make_renderer(SDL_Window* window, bool vsync, int logical_w, int logical_h)
{
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!r) {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        fprintf(stderr, "renderer: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_RenderSetLogicalSize(r, logical_w, logical_h);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return r;
}

void t2pad_toggle_fullscreen(SDL_Window* window)
{
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void t2pad_focus_on_click(const SDL_Event* ev)
{
    if (ev->type != SDL_MOUSEBUTTONDOWN) {
        return;
    }
    SDL_Window* window = SDL_GetWindowFromID(ev->button.windowID);
    if (window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS)) {
        SDL_RaiseWindow(window);
        SDL_SetWindowInputFocus(window);
    }
}

bool t2pad_display_ready(const char* game_name)
{
    const char* asked = getenv("SDL_VIDEODRIVER");
    if (asked && asked[0]) {
        return true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0) {
        return true;
    }
    fprintf(stderr, "%s: a display is needed to open a window (no display answered); run with a display or under "
                    "xvfb-run\n", game_name);
    return false;
}
