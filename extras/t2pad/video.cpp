#include "video.h"

#if defined(T2PAD_X11)
#include <SDL_syswm.h>
#endif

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

#if defined(T2PAD_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {

int ignore_x_error(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace
#endif

void t2pad_release_focus(SDL_Window* window)
{
#if defined(T2PAD_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    const Window self = info.info.x11.window;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // A window manager's focus falls back somewhere and the manager moves it on.
    if (focus != self || revert != RevertToNone) {
        return;
    }
    // Out of the way first, so that the pointer finds the window beneath: it
    // gets the keys as a click would give them, and the display's own rule
    // (keys follow the pointer) holds where no window is.
    SDL_HideWindow(window);
    Window root = 0, under = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &under, &rx, &ry, &wx, &wy, &mask);
    // The window beneath may go before the focus reaches it.
    int (*before)(Display*, XErrorEvent*) = XSetErrorHandler(ignore_x_error);
    if (under != 0 && under != self) {
        XSetInputFocus(display, under, RevertToParent, CurrentTime);
    } else {
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    }
    XSync(display, False);
    XSetErrorHandler(before);
#else
    (void)window;
#endif
}
