// The title screen draws its lines straight over the swaying stage: nothing
// else, no strip or panel behind a line, whatever the window size and the moment.
#include "game.h"
#include "hud.h"
#include "raster.h"
#include "scene.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <set>
#include <string>

namespace {

// Packs a colour as 0xAARRGGBB with full alpha, so it can be compared for equality with
// framebuffer words.
uint32_t word(int r, int g, int b) { return 0xFF000000u | (uint32_t)r << 16 | (uint32_t)g << 8 | (uint32_t)b; }

TEST(Title, LinesLieOnTheStageWithNothingBehindThem)
{
    const uint32_t panel = word(24, 27, 44), shadow = word(16, 18, 32);
    const struct {
        int y;
        int scale;
        uint32_t ink;
        const char* text;
    } lines[] = {
        {260, 2, word(140, 255, 160), "PRESS ENTER / (A) TO PLAY"},
        {320, 1, word(220, 225, 245), "16 BEANS - 2 ROUNDS - 1 CROWN"},
        {344, 1, word(220, 225, 245), "JUMP AT THE EDGE. DIVE FOR EXTRA DISTANCE."},
    };
    // The rows in the table above are used unchanged at both sizes; only the horizontal centre
    // moves with the width.
    const int sizes[][2] = {{960, 540}, {1280, 720}};
    for (const auto& size : sizes) {
        FB fb;
        fb_init(fb, size[0], size[1]);
        static Game g;
        g = Game{};
        game_debug_scene(g, "title");
        // Each moment is 40 ticks after the last, so the six samples cover 4 s of the stage's
        // motion.
        for (int moment = 0; moment < 6; ++moment) {
            for (int i = 0; i < 40; ++i) game_update(g, 1.0 / 60.0);
            render_frame(g, fb);
            for (const auto& l : lines) {
                SCOPED_TRACE(std::string(l.text) + " at " + std::to_string(size[0]) + " wide, moment " +
                             std::to_string(moment));
                const int w = hud_text_w(l.text, l.scale);
                // The scanned box is the centred text plus a 2 pixel margin, widened on the right
                // by one more text scale. For the scale 2 line at y 260 the rows run from 258 to
                // 277.
                const int x0 = fb.width / 2 - w / 2 - 2;
                int ink = 0, shade = 0, panelled = 0, stage = 0;
                for (int y = l.y - 2; y < l.y + 8 * l.scale + 2; ++y) {
                    for (int x = x0; x < x0 + w + 4 + l.scale; ++x) {
                        const uint32_t p = fb.px[(size_t)y * fb.width + x];
                        // Matches are exact: a pixel that differs from ink, shadow and panel in
                        // even one bit counts as stage.
                        ink += p == l.ink;
                        shade += p == shadow;
                        panelled += p == panel;
                        stage += p != l.ink && p != shadow && p != panel;
                    }
                }
                EXPECT_GT(ink, 0) << "the line is drawn";
                EXPECT_GT(shade, 0) << "with its shadow";
                // One pixel of the exact panel colour in the box fails the line.
                EXPECT_EQ(panelled, 0) << "a panel behind the line";
                EXPECT_GT(stage, 0) << "the stage shows between the letters";
            }
        }
    }
}

}  // namespace
