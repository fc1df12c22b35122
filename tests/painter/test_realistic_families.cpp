#include "painter/RealisticTextures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace tevak2 {
namespace {

// A pale tile with a little per-pixel variation, as a real source has.
Src paleSource(int r, int g, int b, int a)
{
    std::array<uint8_t, 1024> bytes{};
    for (int i = 0; i < 256; ++i) {
        bytes[i * 4 + 0] = static_cast<uint8_t>(r + (i * 7) % 9 - 4);
        bytes[i * 4 + 1] = static_cast<uint8_t>(g + (i * 5) % 9 - 4);
        bytes[i * 4 + 2] = static_cast<uint8_t>(b + (i * 3) % 9 - 4);
        bytes[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    return readSrc(bytes.data());
}

float luma(const C3& c)
{
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Ice glints are small sparkles near a few cell centres, not whole bright cells:
// only a sliver of the tile stands well above its mean.
TEST(RealisticFamilies, IceGlintsStaySparse)
{
    const Src ice = paleSource(140, 180, 230, 200);
    for (uint32_t seed : {1u, 2u, 3u, 77u}) {
        Img img;
        synthesize(ice, Family::Ice, img, seed);
        float mean = 0.0f;
        for (const C3& c : img.rgb)
            mean += luma(c) / kRealisticPixels;
        int bright = 0;
        for (const C3& c : img.rgb)
            bright += luma(c) > mean + 0.08f;
        const float share = static_cast<float>(bright) / kRealisticPixels;
        EXPECT_GT(share, 0.002f) << "seed " << seed;
        EXPECT_LT(share, 0.04f) << "seed " << seed;
    }
}

// Marble keeps its dark veins: a thin share of the tile falls well below its mean.
TEST(RealisticFamilies, MarbleShowsThinDarkVeins)
{
    const Src marble = paleSource(200, 196, 210, 255);
    for (uint32_t seed : {1u, 2u, 3u, 77u}) {
        Img img;
        synthesize(marble, Family::Marble, img, seed);
        float mean = 0.0f;
        for (const C3& c : img.rgb)
            mean += luma(c) / kRealisticPixels;
        int dark = 0;
        for (const C3& c : img.rgb)
            dark += luma(c) < mean - 0.08f;
        const float share = static_cast<float>(dark) / kRealisticPixels;
        EXPECT_GT(share, 0.005f) << "seed " << seed;
        EXPECT_LT(share, 0.1f) << "seed " << seed;
    }
}

} // namespace
} // namespace tevak2
