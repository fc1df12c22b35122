// A game whose face atlases never loaded (a damaged install, or before the HUD
// starts) lays out every face exactly as Sans: only a loaded atlas brings a
// face's own metrics. Checked in a fresh process, where no atlas has loaded.

#include "render/TextRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tevak2 {
namespace {

TEST(TextFacesFresh, UntilTheirAtlasLoadsEveryFaceMeasuresAsSans)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool same = true;
            for (TextFace face : {TextFace::Tevak, TextFace::TevakTitle, TextFace::Pixel}) {
                for (const char* s : {"iiii", "WWWW", "Hello, world!"}) {
                    TextRenderer::setFace(TextFace::Sans);
                    const float sans = TextRenderer::measure(s, 1.0f);
                    TextRenderer::setFace(face);
                    same = same && TextRenderer::measure(s, 1.0f) == sans;
                }
            }
            std::_Exit(same ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace tevak2
