// An install whose text atlas is missing draws the built-in 5 x 7 glyphs: each
// bitmap column is a fifth of the glyph, so a T's stem stands under the middle
// of its bar, a fifth of its width, and a lower-case t borrows the capital.
// The drawing runs in a copy of this test program started from an install
// without the atlas.

#include "support/GlTestSupport.h"
#include "support/InstallMirror.h"
#include "support/TempDir.h"

#include "platform/Window.h"
#include "render/TextRenderer.h"
#include "render/rhi/Rhi.h"
#include "util/Paths.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

// Tells the started copy to draw. Without it the copy would take the parent's path and start a
// copy of its own.
constexpr const char* kFallbackChildFlag = "TEVAK2_FALLBACK_GLYPHS_CHILD";
constexpr int kGlyphView = 256;

// Starts inside out, so a search that finds no ink leaves x1 below x0 and the first inked pixel
// sets all four sides.
struct GlyphInk {
    int x0 = kGlyphView, x1 = -1, y0 = kGlyphView, y1 = -1;
};

// Where the white ink of rows [r0, r1) lies across.
GlyphInk glyphInkOf(const std::vector<uint8_t>& px, int r0, int r1)
{
    GlyphInk ink;
    for (int y = r0; y < r1; ++y) {
        for (int x = 0; x < kGlyphView; ++x) {
            // Rows hold three bytes per pixel. The text is white on black, so the red byte alone
            // tells ink, and half brightness is the limit for blended edges.
            if (px[(static_cast<size_t>(y) * kGlyphView + x) * 3] < 128)
                continue;
            ink.x0 = std::min(ink.x0, x);
            ink.x1 = std::max(ink.x1, x);
            ink.y0 = std::min(ink.y0, y);
            ink.y1 = std::max(ink.y1, y);
        }
    }
    return ink;
}

// Returns nothing because the ASSERT checks leave it by a plain return.
void drawFallbackGlyphsInChild()
{
    ASSERT_TRUE(test::glDisplayAvailable());
    Window window(kGlyphView, kGlyphView, "fallback glyphs", false, true, false);
    rhi::SurfaceInfo surface{window.handle, window.fbWidth, window.fbHeight};
    std::unique_ptr<rhi::Device> device = rhi::createDevice(rhi::Backend::gl, surface);
    ASSERT_NE(device, nullptr);
    TextRenderer text;
    ASSERT_TRUE(text.init(*device));
    TextRenderer::setFace(TextFace::Sans);
    EXPECT_FLOAT_EQ(text.fieldPerTexel[0], 1.0f) << "the atlas file was found";
    // The y axis runs down the screen, in the same direction as the rows that are read back.
    const glm::mat4 proj = glm::ortho(0.0f, float(kGlyphView), float(kGlyphView), 0.0f, -1.0f, 1.0f);
    for (const char* glyph : {"T", "t"}) {
        device->beginFrame(kGlyphView, kGlyphView);
        rhi::CommandEncoder& enc = device->beginPass({}, true, true, {0, 0, 0, 1});
        text.setViewport(kGlyphView, kGlyphView);
        text.draw(proj, 40.0f, 20.0f, 20.0f, {1, 1, 1, 1}, glyph);
        std::vector<uint8_t> px(kGlyphView * kGlyphView * 3);
        // Read before the swap, after which OpenGL no longer defines the back buffer's contents.
        device->readbackBackbuffer(kGlyphView, kGlyphView, px.data());
        device->endPass(enc);
        device->endFrame();
        window.swapBuffers();

        const GlyphInk all = glyphInkOf(px, 0, kGlyphView);
        // The glyph must be large enough for the fractions below to span whole pixels.
        ASSERT_GT(all.x1 - all.x0, 40) << glyph;
        ASSERT_GT(all.y1 - all.y0, 60) << glyph;
        const int tall = all.y1 - all.y0 + 1;
        // Half of one of the seven bitmap rows: a glyph 140 pixels tall gives 10 rows, well inside
        // the 20 of its bar.
        const GlyphInk bar = glyphInkOf(px, all.y0, all.y0 + tall / 14);
        // From the middle down there is nothing but the stem.
        const GlyphInk stem = glyphInkOf(px, all.y0 + tall / 2, all.y1 + 1);
        const float barMid = 0.5f * (bar.x0 + bar.x1);
        const float stemMid = 0.5f * (stem.x0 + stem.x1);
        const float barWide = static_cast<float>(bar.x1 - bar.x0 + 1);
        // Nearest sampling rounds each column to whole texels: a twentieth of the bar.
        const float slack = barWide / 20.0f;
        EXPECT_NEAR(stemMid, barMid, slack) << glyph << ": bar " << bar.x0 << ".." << bar.x1 << ", stem " << stem.x0
                                            << ".." << stem.x1;
        EXPECT_NEAR(static_cast<float>(stem.x1 - stem.x0 + 1), barWide / 5.0f, slack) << glyph;
    }
}

TEST(FallbackGlyphs, AMissingAtlasDrawsEachBitmapColumnAFifthOfTheGlyph)
{
    if (std::getenv(kFallbackChildFlag) != nullptr) {
        drawFallbackGlyphsInChild();
        return;
    }
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path dir = testsupport::freshTempDir("tevak2_fallback_glyphs");
    // The copy gets everything but the listed atlas file, which is what brings out the built-in
    // glyphs.
    ASSERT_TRUE(testsupport::mirrorInstall(dir / "install", self, paths::baseDir(), {"assets/fonts/ui_text_sdf.png"}));
    fs::create_directories(dir / "home");
    ::setenv(kFallbackChildFlag, "1", 1);
    // The filter names this very test, so the copy runs nothing else.
    const std::optional<int> status =
        testsupport::runInstalled(dir / "install" / self.filename(),
                                  {"--gtest_filter=FallbackGlyphs.AMissingAtlasDrawsEachBitmapColumnAFifthOfTheGlyph"},
                                  dir / "home", dir / "log.txt", std::chrono::seconds(60));
    ::unsetenv(kFallbackChildFlag);
    std::ifstream in(dir / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(status.has_value()) << log;
    EXPECT_EQ(*status, 0) << log;
    // An exit code of 0 is not enough: a skipped test, or a filter that matches none, ends with 0
    // as well.
    EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
    EXPECT_EQ(log.find("SKIPPED"), std::string::npos) << log;
    // Not reached when an ASSERT above fails, so the folder and its log then stay on disk.
    fs::remove_all(dir);
}

} // namespace
} // namespace tevak2
