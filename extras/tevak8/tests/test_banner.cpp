// The round banner's box, which keeps the name tags off it, is the banner as drawn
// (letters and shadow) with one pixel of margin all round. The box follows the
// letters' cells, so these banners start and end with letters that fill theirs.
#include "game.h"
#include "hud.h"
#include "raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

TEST(Banner, BoxIsTheDrawnBannerPlusOnePixel)
{
    for (const char* text : {"ROUND 2", "FINAL", "WINNER: BEAN 12", "QUALIFIED"}) {
        for (const int width : {1280, 961}) {
            static Game g;
            g = Game{};
            strncpy(g.banner, text, sizeof g.banner - 1);
            FB fb;
            fb_init(fb, width, 720);
            std::fill(fb.px.begin(), fb.px.end(), 0u);
            hud_text_centered(fb, fb.height / 3, g.banner, 4, Col{255, 230, 90});
            int x0 = fb.width, y0 = fb.height, x1 = -1, y1 = -1;
            for (int y = 0; y < fb.height; ++y) {
                for (int x = 0; x < fb.width; ++x) {
                    if (fb.px[(size_t)y * (size_t)fb.width + (size_t)x] != 0) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x);
                        y1 = std::max(y1, y);
                    }
                }
            }
            SCOPED_TRACE(std::string(text) + " at width " + std::to_string(width));
            ASSERT_GE(x1, x0);
            const NameTag box = banner_box(g, fb.width, fb.height);
            EXPECT_EQ(box.x, x0 - 1);
            EXPECT_EQ(box.y, y0 - 1);
            EXPECT_EQ(box.w, x1 - x0 + 3);
            EXPECT_EQ(box.h, y1 - y0 + 3);
        }
    }
}

}  // namespace
