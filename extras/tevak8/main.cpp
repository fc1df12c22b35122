// tevak8, the party obstacle race: options, then the self-test, a headless
// screenshot or the window.
#define SDL_MAIN_HANDLED
#include "game.h"
#include "options.h"
#include "png.h"
#include "raster.h"
#include "scene.h"
#include "selftest.h"
#include "window.h"

#include <stdio.h>

namespace {

// Renders one frame without SDL and saves it.
int run_screenshot(const Options& o)
{
    static Game g;
    g.players = o.players;
    g.seed = o.seed;
    g.autoplay = o.autoplay;
    FB fb;
    fb_init(fb, o.width, o.height);
    if (o.scene) {
        game_debug_scene(g, o.scene);
    } else {
        game_reset_show(g);
    }
    for (int i = 0; i < o.frames; ++i) {
        autoplay_step(g);
        game_update(g, 1.0 / 60.0);
    }
    render_frame(g, fb);
    if (!fb_save_png(fb, o.screenshot)) {
        fprintf(stderr, "save failed: %s\n", o.screenshot);
        return 1;
    }
    printf("saved %s (%dx%d)\n", o.screenshot, o.width, o.height);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    int status = options_parse(argc, argv, o);
    if (status >= 0) {
        return status;
    }
    switch (o.mode) {
    case RunMode::Selftest: return selftest_run();
    case RunMode::Screenshot: return run_screenshot(o);
    case RunMode::Window: break;
    }
    return window_run(o);
}
