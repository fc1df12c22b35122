// Window helpers every small game shares.
#pragma once

#include <SDL.h>

// A renderer for the window drawing at the given logical size with blending on:
// accelerated (with vsync when asked), else software. Prints why and returns null
// when neither can be made; the window is left to the caller.
SDL_Renderer* t2pad_make_renderer(SDL_Window* window, bool vsync, int logical_w, int logical_h);

// Between a window and desktop full screen.
void t2pad_toggle_fullscreen(SDL_Window* window);
