// A line in a font of the machine: one seed picks one font, the picture is
// 1400 x 180 premultiplied white, and the mix is the SplitMix64 output mix.

#include "ui/RandomInstalledFont.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(RandomInstalledFont, PickMixIsSplitMixOutput)
{
    EXPECT_EQ(RandomInstalledFont::pickMix(0), 0u);
    EXPECT_EQ(RandomInstalledFont::pickMix(1), 0x5692161D100B05E5ull);
}

TEST(RandomInstalledFont, OneSeedOneFontAndALineOfWhite)
{
    if (RandomInstalledFont::installedFontFiles().empty())
        GTEST_SKIP() << "no fonts installed";
    const RandomInstalledFont::RasterizedLine a = RandomInstalledFont::rasterize("SPECIAL THANKS", 7);
    const RandomInstalledFont::RasterizedLine b = RandomInstalledFont::rasterize("SPECIAL THANKS", 7);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.fontName, b.fontName);
    EXPECT_FALSE(a.fontName.empty());
    ASSERT_EQ(a.pixels.size(), 1400u * 180u * 4u);
    size_t lit = 0;
    bool premultiplied = true;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        lit += a.pixels[i + 3] > 0 ? 1 : 0;
        premultiplied = premultiplied && a.pixels[i] == a.pixels[i + 3];
    }
    EXPECT_GT(lit, 500u);
    EXPECT_TRUE(premultiplied);
}

} // namespace
} // namespace tevak2
