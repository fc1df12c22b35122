// Reference pictures: QA scenes rendered by the software rasteriser at a small size,
// each pinned by a hash of its pixels. A hash that moves means the player sees a
// different picture; look at it before taking the new value.
#include "game.h"
#include "raster.h"
#include "scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Pictures, QaScenesAtASmallSize)
{
    const struct {
        const char* scene;
        uint64_t hash;
    } cases[] = {
        {"title", 0x0c2c193a8a516b62ull},  {"start", 0x3b8905aa8cd801b7ull}, {"race", 0x4e379b600f9b2ec3ull},
        {"spinner", 0x84974a44678a51dbull}, {"win", 0x2cae78e293b4e025ull},
    };
    for (const auto& c : cases) {
        static Game g;
        g = Game{};
        game_debug_scene(g, c.scene);
        for (int i = 0; i < 30; ++i) game_update(g, 1.0 / 60.0);  // the camera settles behind the bean
        FB fb;
        fb_init(fb, 320, 180);
        render_frame(g, fb);
        uint64_t h = 1469598103934665603ull;
        for (const uint32_t p : fb.px) h = (h ^ p) * 1099511628211ull;
        EXPECT_EQ(h, c.hash) << c.scene << " now hashes to 0x" << std::hex << h;
    }
}

}  // namespace
