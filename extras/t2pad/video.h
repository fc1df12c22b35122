// Window helpers every small game shares.
#pragma once

#include <SDL.h>

// A renderer for the window drawing at the given logical size with blending on:
// accelerated (with vsync when asked), else software. Prints why and returns null
// when neither can be made; the window is left to the caller.
SDL_Renderer* t2pad_make_renderer(SDL_Window* window, bool vsync, int logical_w, int logical_h);

// With no display SDL falls back to its offscreen driver, where a window shows
// nothing and a game would run unseen until killed. Unless a driver was asked
// for by name (SDL_VIDEODRIVER), prints that the game needs a display and
// returns false. Call after SDL_Init with video.
bool t2pad_display_ready(const char* game_name);

// Between a window and desktop full screen.
void t2pad_toggle_fullscreen(SDL_Window* window);

// A click on a window without the keyboard focus raises it and asks for the
// focus: without a window manager nobody else hands it over, and the keys would
// stay with the window that took it last (the main game's, in front). Call with
// every event; other events pass untouched.
void t2pad_focus_on_click(const SDL_Event* ev);

// Before a window that holds the keyboard goes: where no window manager runs,
// SDL gave it the focus with nowhere to fall back, and the keys would go to
// nobody once it closed. Hides it and hands the keys to the window under the
// pointer, as a click there would. With a window manager it does nothing.
void t2pad_release_focus(SDL_Window* window);
