// The realistic texture kit: the name rules, the source summary, the noise
// invariants, packing, and the fallbacks and alpha rules of the synthesis.

#include "painter/RealisticTextures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// A 16 x 16 RGBA source tile.
struct RealSource {
    // Zeroed on creation, so a pixel that a test never sets is transparent black; the empty and
    // the sparse tile below depend on that.
    std::array<uint8_t, 1024> bytes{};

    // Coordinates are not range-checked and must stay in 0..15. A channel keeps only its low eight
    // bits, so 256 would be stored as 0.
    void set(int x, int y, int r, int g, int b, int a)
    {
        uint8_t* q = bytes.data() + (y * 16 + x) * 4;
        q[0] = static_cast<uint8_t>(r);
        q[1] = static_cast<uint8_t>(g);
        q[2] = static_cast<uint8_t>(b);
        q[3] = static_cast<uint8_t>(a);
    }
    void fill(int r, int g, int b, int a)
    {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                set(x, y, r, g, b, a);
    }
};

// Compares floats exactly: a fallback has to run the same arithmetic as the picture it is compared
// with, and a tolerance could hide a different seed.
bool sameImg(const Img& a, const Img& b)
{
    for (int i = 0; i < kRealisticPixels; ++i)
        if (a.rgb[i].r != b.rgb[i].r || a.rgb[i].g != b.rgb[i].g || a.rgb[i].b != b.rgb[i].b || a.a[i] != b.a[i])
            return false;
    return true;
}

TEST(RealisticTextures, FamilyRulesInOrder)
{
    // Names often fit several families, so the pairs here fix which rule wins: "packed_ice" is Ice
    // but "brick_ice" is Generic, "iron_ore" is Ore but "sign_ore" is Generic, and "slipsoil" is
    // Sand while "sol_soil" is Dirt. Moving a rule in familyOf can break one name and leave the
    // others intact.
    const struct {
        const char* name;
        Family family;
    } kCases[] = {
        {"stone", Family::Stone},           {"cobblestone", Family::Cobblestone}, {"mossy_cobblestone", Family::Generic},
        {"stone_bricks", Family::Generic},  {"brick_ice", Family::Generic},       {"sand_bricks", Family::Generic},
        {"sandstone", Family::Generic},     {"slipsoil", Family::Sand},           {"coarse_dirt", Family::Dirt},
        {"iron_ore", Family::Ore},          {"spruce_leaves", Family::SpruceLeaves}, {"zodazed_canopy", Family::Leaves},
        {"tnt", Family::Generic},           {"glass", Family::Generic},           {"sign_ore", Family::Generic},
        {"birch_log_side", Family::BirchLogSide}, {"birch_log_end", Family::LogEnd}, {"oak_log_side", Family::LogSide},
        {"grass_top", Family::GrassTop},    {"zodazed_turf_side", Family::GrassSide}, {"oak_planks", Family::Planks},
        {"bedrock", Family::Bedrock},       {"soft_lavender_marble", Family::Marble}, {"packed_ice", Family::Ice},
        {"magma", Family::Lava},            {"sulfuric_water", Family::Water},    {"ashrock", Family::Ashrock},
        {"wool", Family::Cloth},            {"block_of_gold", Family::Metal},     {"deep_ocean_floor", Family::Dirt},
        {"silicon_crystal", Family::Ore},   {"light_lavender_gravel", Family::Gravel}, {"snow", Family::Snow},
        {"obsidian", Family::Obsidian},     {"sol_soil", Family::Dirt},           {"paleslate", Family::Stone},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(familyOf(c.name), c.family) << c.name;
}

TEST(RealisticTextures, PackingAndLayerSeed)
{
    // Values are clamped to 0..1 and then rounded, not truncated: 0.5 * 255 = 127.5 becomes 128,
    // and 1/255 has to come back as 1 even if the product lands a hair below it.
    const std::pair<float, int> kCases[] = {{-0.2f, 0}, {1.3f, 255}, {0.5f, 128}, {1.0f / 255.0f, 1}, {1.0f, 255}, {0.0f, 0}};
    for (const auto& [v, want] : kCases)
        EXPECT_EQ(packChannel(v), want) << v;
    EXPECT_NE(realisticLayerSeed(0), realisticLayerSeed(1));
    EXPECT_EQ(realisticLayerSeed(5), realisticLayerSeed(5));
}

TEST(RealisticTextures, SourceSummary)
{
    // No pixel is covered here, so a mean taken by plain division would be 0/0. The summary has to
    // return zeros, since a NaN fails these comparisons.
    RealSource empty;
    const Src none = readSrc(empty.bytes.data());
    EXPECT_FLOAT_EQ(none.coverage, 0.0f);
    EXPECT_FLOAT_EQ(none.meanAlpha, 0.0f);
    EXPECT_TRUE(none.cutout);
    EXPECT_FALSE(none.translucent);
    EXPECT_FLOAT_EQ(none.light.r + none.mean.g + none.dark.b, 0.0f);

    // With one covered pixel the darkest and lightest quarters must still hold that pixel: dark,
    // light and mean are all its colour, with 102 / 255 = 0.4 and 204 / 255 = 0.8. The mean alpha
    // is 1 rather than 1/256 because only covered pixels are averaged.
    RealSource one;
    one.set(3, 4, 51, 102, 204, 255);
    const Src single = readSrc(one.bytes.data());
    EXPECT_FLOAT_EQ(single.dark.g, 0.4f);
    EXPECT_FLOAT_EQ(single.light.g, 0.4f);
    EXPECT_FLOAT_EQ(single.mean.b, 0.8f);
    EXPECT_FLOAT_EQ(single.meanAlpha, 1.0f);

    // A quarter black, the rest white: the darkest quarter is black, the lightest white.
    RealSource split;
    split.fill(255, 255, 255, 255);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 4; ++y)
            split.set(x, y, 0, 0, 0, 255);
    // Eight half-transparent pixels of 256 are enough to make the tile translucent. They also show
    // that alpha does not weight the mean: it stays at 192 / 256 = 0.75, where weighting would
    // give about 0.746 and miss the tolerance.
    for (int x = 0; x < 8; ++x)
        split.set(x, 15, 255, 255, 255, 128);
    const Src s = readSrc(split.bytes.data());
    EXPECT_FLOAT_EQ(s.dark.r, 0.0f);
    EXPECT_FLOAT_EQ(s.light.r, 1.0f);
    EXPECT_NEAR(s.mean.r, 0.75f, 1e-5f);
    EXPECT_TRUE(s.translucent);
    EXPECT_FALSE(s.cutout);
}

TEST(RealisticTextures, NoiseInvariants)
{
    for (int i = 0; i < 200; ++i) {
        const float x = static_cast<float>(i % 20) / 20.0f + 0.013f, y = static_cast<float>(i / 20) / 10.0f + 0.007f;
        const WorleySample w = worley(x, y, 7, 5, 33u, 0.8f);
        EXPECT_LE(w.f1, w.f2);
        EXPECT_LT(w.f2, 9.0f);
        EXPECT_GE(w.cell, 0);
        EXPECT_LT(w.cell, 35);
        // With jitter below 1 the nearest point lies in its own cell.
        const float px = x * 7.0f + w.dx, py = y * 5.0f + w.dy;
        // The nearest point may lie across the tile's edge, so its cell is wrapped. The added 7
        // and second % are needed because % keeps the sign in C++: a floor of -1 stays -1 and only
        // then becomes 6.
        const int cx = (static_cast<int>(std::floor(px)) % 7 + 7) % 7, cy = (static_cast<int>(std::floor(py)) % 5 + 5) % 5;
        EXPECT_EQ(cy * 7 + cx, w.cell);
        // Every noise repeats with period 1 in both coordinates.
        EXPECT_NEAR(gradNoise(x, y, 6, 3, 9u), gradNoise(x + 1.0f, y - 1.0f, 6, 3, 9u), 2e-4f);
        EXPECT_NEAR(fbm(x, y, 2, 2, 3, 4u), fbm(x - 1.0f, y + 1.0f, 2, 2, 3, 4u), 2e-4f);
        const float r = ridgedFbm(x, y, 3, 3, 2, 11u);
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, 1.0f);
        EXPECT_NEAR(gradNoise(x, y, 1, 1, 5u), gradNoise(x + 1.0f, y, 1, 1, 5u), 2e-4f);
    }
    // Input is clamped first: the usual cubic 3t^2 - 2t^3 would give 5 at -1 and -4 at 2.
    EXPECT_FLOAT_EQ(realSmoothstep(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(realSmoothstep(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(realSmoothstep(2.0f), 1.0f);
}

TEST(RealisticTextures, MeanCorrection)
{
    RealSource src;
    src.fill(128, 64, 32, 255);
    const Src s = readSrc(src.bytes.data());
    Img img;
    for (C3& c : img.rgb)
        c = {0.2f, 0.2f, 0.2f};
    matchMean(s, img, 1.0f);
    EXPECT_NEAR(img.rgb[77].r, 128.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(img.rgb[77].b, 32.0f / 255.0f, 1e-5f);
    Img clear;
    // With zero alpha throughout there is no visible colour to average, and the image has to come
    // back unchanged instead of being corrected by an undefined mean.
    std::fill(clear.a.begin(), clear.a.end(), 0.0f);
    clear.rgb[0] = {0.3f, 0.3f, 0.3f};
    matchMean(s, clear, 1.0f);
    EXPECT_FLOAT_EQ(clear.rgb[0].r, 0.3f);
}

TEST(RealisticTextures, LayersAreEnlargedOrSynthesisedDeterministically)
{
    RealSource src;
    // Red and green encode the column and row, so a copied pixel tells where it came from; the
    // alternating alpha shows that alpha is copied too.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            src.set(x, y, x * 16, y * 16, 99, (x + y) % 2 ? 255 : 40);
    // The filler 7 is no multiple of 16, so a red byte left unwritten cannot pass for one from the
    // source.
    std::vector<uint8_t> out(static_cast<size_t>(kRealisticPixels) * 4, 7);
    synthesizeRealisticLayer(src.bytes.data(), "", 3, out.data());
    // The empty name gives a plain enlargement by 8: output (27, 45) comes from source (3, 5).
    // Steps of 3 and 5 share no factor with 8, so the samples reach different places inside the 8
    // x 8 blocks.
    for (int y = 0; y < 128; y += 5)
        for (int x = 0; x < 128; x += 3)
            ASSERT_EQ(0, std::memcmp(out.data() + (y * 128 + x) * 4, src.bytes.data() + ((y / 8) * 16 + x / 8) * 4, 4))
                << x << ", " << y;
    std::vector<uint8_t> again(out.size());
    synthesizeRealisticLayer(src.bytes.data(), "crucible_sign", 3, out.data());
    synthesizeRealisticLayer(src.bytes.data(), "crucible_sign", 3, again.data());
    EXPECT_EQ(out, again);
    synthesizeRealisticLayer(src.bytes.data(), "crucible_sign", 4, again.data());
    EXPECT_NE(out, again) << "the layer index seeds the detail";
}

TEST(RealisticTextures, ThreadCountDoesNotChangeTheAtlas)
{
    const std::vector<std::string> names = {"", "crucible_sign", "wool", "", "tnt_side"};
    std::vector<uint8_t> classic(names.size() * 1024);
    for (size_t i = 0; i < classic.size(); ++i)
        classic[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    const int layers = static_cast<int>(names.size());
    // One thread is the reference. The 16 asked for below exceed the five layers to hand out, and
    // the result must still match byte for byte.
    const std::vector<uint8_t> one = synthesizeRealisticAtlas(classic, names, layers, 1);
    ASSERT_EQ(one.size(), names.size() * 65536);
    EXPECT_EQ(synthesizeRealisticAtlas(classic, names, layers, 2), one);
    EXPECT_EQ(synthesizeRealisticAtlas(classic, names, layers, 16), one);
    // Layer by layer, the same as one layer made on its own.
    std::vector<uint8_t> alone(65536);
    synthesizeRealisticLayer(classic.data() + 2 * 1024, "wool", 2, alone.data());
    EXPECT_EQ(0, std::memcmp(alone.data(), one.data() + 2 * 65536, 65536));
}

TEST(RealisticTextures, FallbacksAndAlphaRules)
{
    // All green down to the bottom: no soil, so the grass side is a plain enlargement.
    RealSource green;
    green.fill(40, 160, 40, 255);
    const Src g = readSrc(green.bytes.data());
    Img side, enhanced;
    synthesize(g, Family::GrassSide, side, 9u);
    // The seed and the 0.07 have to be those the fallback itself uses, because the comparison is
    // exact.
    genEnhanced(g, enhanced, 9u, 0.07f);
    EXPECT_TRUE(sameImg(side, enhanced));
    // One flat colour has no ore spot.
    Img ore;
    synthesize(g, Family::Ore, ore, 9u);
    EXPECT_TRUE(sameImg(ore, enhanced));

    RealSource glassy;
    glassy.fill(100, 150, 220, 90);
    for (int x = 0; x < 16; ++x)
        glassy.set(x, 0, 100, 150, 220, 255);
    const Src t = readSrc(glassy.bytes.data());
    ASSERT_TRUE(t.translucent);
    Img water, generic;
    synthesize(t, Family::Water, water, 2u);
    synthesize(t, Family::Generic, generic, 2u);
    // Water spreads the mean alpha evenly although the source has an opaque row. The generic
    // family may go lower but not above the mean, with 0.05 as the least cap.
    for (int i = 0; i < kRealisticPixels; i += 97) {
        EXPECT_FLOAT_EQ(water.a[i], t.meanAlpha);
        EXPECT_LE(generic.a[i], std::max(t.meanAlpha, 0.05f) + 1e-6f);
    }
    // Leaves fill their gaps up to the clamped coverage, never beyond what they painted.
    RealSource sparse;
    // One row covers 16 / 256 = 0.0625 of the source, yet at least 5734 of the 16384 output
    // pixels, about 0.35, have to end up opaque.
    for (int x = 0; x < 16; ++x)
        sparse.set(x, 7, 60, 140, 50, 255);
    const Src l = readSrc(sparse.bytes.data());
    Img leaves;
    genLeaves(l, leaves, 5u, false);
    int opaqueCount = 0;
    for (float a : leaves.a)
        opaqueCount += a > 0.5f ? 1 : 0;
    EXPECT_GE(opaqueCount, 5734);
    EXPECT_LT(opaqueCount, kRealisticPixels);
}

} // namespace
} // namespace tevak2
