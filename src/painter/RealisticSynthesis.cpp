/*
 * Chooses a material family from a texture name and paints the picture with that family's recipe.
 * familyOf runs an ordered list of name tests, synthesize dispatches through runSynthRecipe and
 * then limits the alpha of translucent tiles. A recipe either builds the picture from noise and
 * the source palette, or first runs genEnhanced or genStone and modulates the result. Within a
 * recipe, fixed offsets on the seed keep its noise layers from repeating one another.
 */
#include "painter/RealisticTextures.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tevak2 {

namespace {

constexpr float kSynthTwoPi = 6.2831855f;

bool synthHas(std::string_view name, std::string_view word)
{
    return name.find(word) != std::string_view::npos;
}

// The length test has to come first: for a shorter name the subtraction would wrap round and
// substr would throw.
bool synthEndsWith(std::string_view name, std::string_view suffix)
{
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

template <typename... Words>
bool synthHasAny(std::string_view name, Words... words)
{
    return (synthHas(name, words) || ...);
}

template <typename... Words>
bool synthEndsWithAny(std::string_view name, Words... words)
{
    return (synthEndsWith(name, words) || ...);
}

template <typename... Words>
bool synthIsAny(std::string_view name, Words... words)
{
    return ((name == words) || ...);
}

float synthClamp(float v)
{
    return std::min(std::max(v, 0.0f), 1.0f);
}

C3 synthMix(const C3& a, const C3& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

C3 synthMul(const C3& c, float f)
{
    return {c.r * f, c.g * f, c.b * f};
}

C3 synthAdd(const C3& a, const C3& b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

float synthU(int x)
{
    return (static_cast<float>(x) + 0.5f) / 128.0f;
}

// Lets a blend between source pixels run over the tile edge: -1 becomes 15 and 16 becomes 0.
int synthWrap16(int v)
{
    return ((v % 16) + 16) % 16;
}

float synthLuma(const C3& c)
{
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Runs body(x, y, u, v, colour) over every pixel of the picture.
template <typename Body>
void synthEachPixel(Img& img, Body body)
{
    // The body gets the stored colour by reference, so a recipe can run genEnhanced or genStone
    // first and then scale what it finds.
    for (int y = 0; y < kRealisticTileSize; ++y)
        for (int x = 0; x < kRealisticTileSize; ++x)
            body(x, y, synthU(x), synthU(y), img.rgb[y * kRealisticTileSize + x]);
}

// Copies the source with a palette built around another mean. Recipes for tiles that mix two
// materials need it, because the generator and its matchMean would otherwise aim at the average of
// both.
Src synthWithPalette(const Src& src, const C3& mean, float darkScale, float lightScale)
{
    Src copy = src;
    copy.mean = mean;
    copy.dark = synthMul(mean, darkScale);
    copy.light = synthMul(mean, lightScale);
    return copy;
}

// Noise bends the ridge pattern so the veins wander. Ridge values from 0.78 to 0.97 fade into dark
// veins, and values below 0.45 get a faint highlight of at most 12 percent. The ramp is centred on
// 0.62, so the ground lies on the light side of the mean.
void synthMarble(const Src& src, Img& img, uint32_t seed)
{
    synthEachPixel(img, [&](int, int, float u, float v, C3& c) {
        const float n = 0.35f * fbm(u, v, 3, 3, 4, seed);
        const float r = ridgedFbm(u + n, v + 0.6f * n, 2, 2, 4, seed + 5u);
        c = paletteRamp(src, 0.62f + 0.18f * fbm(u, v, 3, 3, 4, seed + 9u));
        c = synthMix(c, synthMul(src.dark, 0.78f), realSmoothstep((r - 0.78f) / (0.97f - 0.78f)) * 0.75f);
        c = synthMix(c, synthMul(src.light, 1.06f), realSmoothstep((1.0f - r - 0.55f) / (0.75f - 0.55f)) * 0.12f);
    });
    matchMean(src, img, 0.7f);
}

void synthSand(const Src& src, Img& img, uint32_t seed)
{
    synthEachPixel(img, [&](int x, int y, float u, float v, C3& c) {
        const float A = fbm(u, v, 8, 8, 4, seed), B = fbm(u, v, 2, 2, 2, seed + 5u);
        // Five whole ripples fit the height, so they meet at the top and bottom edges; B bends
        // them.
        c = paletteRamp(src, 0.55f + 0.22f * A + 0.05f * std::sin(kSynthTwoPi * 5.0f * (v + 0.12f * B)));
        // About 3 percent of the pixels become dark grains and 3 percent light ones, before the
        // finer jitter.
        const float g = unitHash(x, y, seed + 9u);
        if (g > 0.97f)
            c = synthMul(c, 0.72f);
        else if (g < 0.03f)
            c = synthMul(c, 1.14f);
        c = synthMul(c, 1.0f + (unitHash(x, y, seed + 11u) - 0.5f) * 0.12f);
    });
    matchMean(src, img, 0.85f);
}

// Each cell is one pebble with its own tone. It darkens to 55 percent at the cell border and is
// brightest where the sample lies beyond the cell point towards larger x and y, where dx + dy is
// negative.
void synthGravel(const Src& src, Img& img, uint32_t seed)
{
    synthEachPixel(img, [&](int, int, float u, float v, C3& c) {
        const WorleySample W = worley(u, v, 10, 10, seed, 0.9f);
        c = paletteRamp(src, 0.15f + 0.85f * unitHash(W.cell, 5, seed));
        c = synthMul(c, (1.0f + 0.12f * fbm(u, v, 12, 12, 2, seed + 3u)) *
                        (0.55f + 0.45f * realSmoothstep((W.f2 - W.f1) / 0.35f)) *
                        (0.88f + 0.24f * synthClamp(0.5f - 0.6f * (W.dx + W.dy))));
    });
    matchMean(src, img, 0.85f);
}

void synthCobblestone(const Src& src, Img& img, uint32_t seed)
{
    synthEachPixel(img, [&](int, int, float u, float v, C3& c) {
        // A slight warp bends the straight cell borders, so the stones look less like polygons.
        const float wx = u + 0.035f * fbm(u, v, 3, 3, 2, seed + 40u);
        const float wy = v + 0.035f * fbm(u, v, 3, 3, 2, seed + 41u);
        const WorleySample W = worley(wx - std::floor(wx), wy - std::floor(wy), 5, 5, seed, 0.75f);
        const float e = W.f2 - W.f1;
        const C3 stone = paletteRamp(src, 0.35f + 0.55f * unitHash(W.cell, 9, seed) + 0.35f * fbm(u, v, 8, 8, 4, seed + 3u) +
                                              0.08f * gradNoise(u, v, 40, 40, seed + 4u));
        // The square root makes a stone rise steeply at its rim and flatten inside: a border gap e
        // of 0.1125 is a quarter of the range but already gives k = 0.5 and a rim factor of 0.74.
        const float k = std::sqrt(synthClamp(e / 0.45f));
        const float rim = 0.48f + 0.52f * k;
        const float shade = 0.8f + 0.42f * synthClamp(0.5f - 0.75f * (W.dx + W.dy)) * (1.0f - 0.5f * k);
        const C3 mortar = synthMul(src.dark, 0.55f + 0.2f * fbm(u, v, 16, 16, 2, seed + 7u));
        // Mortar shows where the border gap is below 0.015, and stone has fully taken over at
        // 0.05.
        c = synthMix(mortar, synthMul(stone, rim * shade), realSmoothstep((e - 0.015f) / 0.035f));
    });
    matchMean(src, img, 0.7f);
}

// Averages the tile's outer ring and its interior separately, as bark and wood, and paints growth
// rings inside a square bark frame. The source palette is not used, because it would blend the
// two.
void synthLogEnd(const Src& src, Img& img, uint32_t seed)
{
    C3 bark, inner;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool border = x == 0 || x == 15 || y == 0 || y == 15;
            C3& sum = border ? bark : inner;
            sum = synthAdd(sum, src.px[y * 16 + x]);
        }
    }
    // The one-pixel border of a 16 x 16 tile has 60 pixels, and the 14 x 14 interior has 196.
    bark = synthMul(bark, 1.0f / 60.0f);
    inner = synthMul(inner, 1.0f / 196.0f);
    const C3 lightW = synthMul(inner, 1.1f), darkW = synthMul(inner, 0.78f);
    synthEachPixel(img, [&](int, int, float u, float v, C3& c) {
        const float du = u - 0.5f, dv = v - 0.5f;
        const float radius = std::sqrt(du * du + dv * dv) + 0.03f * fbm(u, v, 3, 3, 3, seed);
        const float s = 0.5f + 0.5f * std::sin(kSynthTwoPi * radius * 11.0f + 1.5f * fbm(u, v, 4, 4, 2, seed + 3u));
        // Cubing the wave narrows the dark part of each ring and leaves wide light wood between.
        const float ring = s * s * s;
        C3 wood = synthMul(synthMix(lightW, darkW, ring), 0.94f + 0.12f * fbm(u, v, 16, 16, 2, seed + 5u));
        // The sine of three times the angle crosses zero six times per turn, giving six thin
        // radial cracks. The radius limits keep them out of the core and the bark.
        if (radius > 0.06f && radius < 0.4f && std::fabs(std::sin(3.0f * std::atan2(dv, du) + 1.7f)) < 0.03f)
            wood = synthMul(wood, 0.55f);
        // The larger of the two offsets makes the frame square. It fades in between 0.43 and 0.46,
        // about 9 to 5 pixels from the edge, and the noise roughens the line.
        const float b = realSmoothstep(
            (std::max(std::fabs(du), std::fabs(dv)) + 0.02f * fbm(u, v, 8, 8, 2, seed + 9u) - 0.43f) / (0.46f - 0.43f));
        const C3 barkColour = synthMul(bark, 0.75f + 0.35f * ridgedFbm(u, v, 12, 12, 2, seed + 11u));
        c = synthMix(wood, barkColour, b);
    });
}

// genEnhanced carries over the boards and joints drawn in the source; the second pass only
// multiplies grain into them. The 22 whole waves along v meet at the top and bottom edges.
void synthPlanks(const Src& src, Img& img, uint32_t seed)
{
    genEnhanced(src, img, seed, 0.03f);
    synthEachPixel(img, [&](int, int, float u, float v, C3& c) {
        float f = 1.0f + 0.07f * std::sin(kSynthTwoPi * (22.0f * v + 1.6f * fbm(u, v, 1, 4, 3, seed + 3u))) +
                  0.09f * fbm(u, v, 2, 48, 2, seed + 5u);
        const WorleySample W = worley(u, v, 3, 6, seed + 9u, 0.8f);
        // About 14 percent of the 3 x 6 cells hold a knot, darkened to between 70 and 88 percent
        // in concentric rings.
        if (unitHash(W.cell, 1, seed) > 0.86f && W.f1 < 0.22f)
            f *= 0.7f + 0.18f * (0.5f + 0.5f * std::sin(80.0f * W.f1));
        c = synthMul(c, f);
    });
}

// Lays a dark ground and draws 2600 short straight blades over it, later ones covering earlier
// ones. Each blade hashes its own index, so the picture depends only on the seed and the source.
void synthGrassTop(const Src& src, Img& img, uint32_t seed)
{
    synthEachPixel(img, [&](int, int, float u, float v, C3& c) {
        c = synthMul(paletteRamp(src, 0.18f + 0.2f * fbm(u, v, 4, 4, 3, seed)), 0.72f);
    });
    for (int b = 0; b < 2600; ++b) {
        const auto r = [&](int k) { return unitHash(b, k, seed); };
        const float theta = r(3) * kSynthTwoPi;
        // Blades are 5 to 14 pixels long.
        const int n = static_cast<int>(9.0f * r(4)) + 5;
        float px = r(1) * 128.0f, py = r(2) * 128.0f;
        C3 c = paletteRamp(src, 0.35f + 0.65f * r(5));
        // The noise is read at the root, so neighbouring blades turn dry together in patches. The
        // tint raises red by 8 percent and lowers blue by 17.
        if (fbm(px / 128.0f, py / 128.0f, 3, 3, 2, seed + 9u) > 0.35f) {
            c.r = c.r + (c.r * 1.18f - c.r) * 0.45f;
            c.g = c.g + (c.g * 1.05f - c.g) * 0.45f;
            c.b = c.b + (c.b * 0.62f - c.b) * 0.45f;
        }
        const float ct = std::cos(theta), st = std::sin(theta);
        for (int l = 0; l < n; ++l) {
            // A blade may start at 128 or walk past an edge in any direction, so the index is
            // wrapped for each step.
            const int ix = ((static_cast<int>(px) % 128) + 128) % 128;
            const int iy = ((static_cast<int>(py) % 128) + 128) % 128;
            // Brightness climbs from 0.65 at the root towards 1.15 at the tip, which gives the
            // blades depth.
            img.rgb[iy * 128 + ix] = synthMul(c, 0.65f + 0.5f * static_cast<float>(l) / static_cast<float>(n));
            px += ct;
            py += st;
        }
    }
    matchMean(src, img, 0.85f);
}

// Asks for green clearly ahead of both other channels: (0.4, 0.5, 0.3) passes, while greys and
// black fail.
bool synthIsGreen(const C3& c)
{
    return c.g > 1.08f * c.r && c.g > 1.12f * c.b;
}

// Measures how far the green reaches down each source column, then paints grass to that depth with
// a ragged lower edge and genDirt soil below it. Green pixels under the first non-green one count
// as soil.
void synthGrassSide(const Src& src, Img& img, uint32_t seed)
{
    int depth[16];
    C3 grass, soil;
    int grassCount = 0, soilCount = 0;
    for (int c = 0; c < 16; ++c) {
        int d = 0;
        while (d < 16 && synthIsGreen(src.px[d * 16 + c]))
            ++d;
        depth[c] = d;
        for (int y = 0; y < 16; ++y) {
            if (y < d) {
                grass = synthAdd(grass, src.px[y * 16 + c]);
                ++grassCount;
            } else {
                soil = synthAdd(soil, src.px[y * 16 + c]);
                ++soilCount;
            }
        }
    }
    // Without both materials there is no boundary to rebuild and one of the averages would divide
    // by zero, so the tile is just enlarged.
    if (grassCount == 0 || soilCount == 0) {
        genEnhanced(src, img, seed, 0.07f);
        return;
    }
    const C3 G = synthMul(grass, 1.0f / static_cast<float>(grassCount));
    const C3 S = synthMul(soil, 1.0f / static_cast<float>(soilCount));
    // The soil needs its own picture because genDirt fills a whole Img and rescales it; painting
    // into img would mix its colour balance with the grass.
    Img soilImg;
    genDirt(synthWithPalette(src, S, 0.68f, 1.25f), soilImg, seed + 100u);
    synthEachPixel(img, [&](int x, int y, float u, float v, C3& c) {
        const float sx = (static_cast<float>(x) + 0.5f) * 0.125f - 0.5f;
        const float fk = std::floor(sx);
        const int k = static_cast<int>(fk);
        // Blends the depths of neighbouring source columns so that the boundary slopes instead of
        // stepping every 8 pixels.
        const float d = static_cast<float>(depth[synthWrap16(k)]) +
                        static_cast<float>(depth[synthWrap16(k + 1)] - depth[synthWrap16(k)]) * realSmoothstep(sx - fk);
        const float drip = unitHash(x / 2, 9, seed) > 0.55f ? 1.0f : 0.25f;
        // Edge height in output pixels: a depth of 3 gives 24, shifted by noise and by hanging
        // blades. Blades are two pixels wide with the even column half as long, and about 45
        // percent of them get the full length of up to 14 pixels.
        const float edge = 8.0f * d + 5.0f * fbm(u, 0.5f, 16, 1, 3, seed + 3u) +
                           14.0f * unitHash(x / 2, 7, seed) * drip * (x % 2 == 0 ? 0.5f : 1.0f);
        const float yf = static_cast<float>(y);
        if (yf < edge) {
            // The lower bound on edge prevents a division by a value close to zero. Grass is
            // brightest at the top of the tile.
            c = synthMul(G, (0.82f + 0.3f * fbm(u, v, 32, 3, 2, seed + 5u)) * (0.85f + 0.25f * (1.0f - yf / std::max(edge, 1.0f))));
            return;
        }
        c = soilImg.rgb[y * 128 + x];
        // The overhang casts a shadow 4 pixels deep, rising from 0.7 just under the grass to 1.0
        // where it ends.
        if (yf < edge + 4.0f)
            c = synthMul(c, 0.7f + 0.075f * (yf - edge));
    });
}

// Drifts come from broad noise and slanted ripples. Where the noise A is higher, a cooler tint
// fades in, from none at -0.2 to full at 0.3.
void synthSnow(const Src& src, Img& img, uint32_t seed)
{
    synthEachPixel(img, [&](int x, int y, float u, float v, C3& c) {
        const float A = fbm(u, v, 3, 3, 5, seed), B = fbm(u, v, 2, 2, 2, seed + 3u);
        const C3 colour =
            paletteRamp(src, 0.62f + 0.25f * A + 0.04f * std::sin(kSynthTwoPi * 3.0f * (v + 0.6f * u + 0.2f * B)));
        if (unitHash(x, y, seed + 5u) > 0.992f) {
            // A sparkle on about 0.8 percent of the pixels. Its channels exceed 1 until
            // packChannel clips them, and returning here skips the blue tint.
            c = {1.2f, 1.2f, 1.25f};
            return;
        }
        const float w = realSmoothstep(2.0f * (A + 0.2f));
        c = synthMix(colour, {colour.r * 0.9f, colour.g * 0.95f, colour.b * 1.06f}, w);
    });
    matchMean(src, img, 0.8f);
}

// Cloudy base, bright ridge cracks, small bubbles in about a fifth of the cells and faint slanted
// streaks.
void synthIce(const Src& src, Img& img, uint32_t seed)
{
    synthEachPixel(img, [&](int, int, float u, float v, C3& c) {
        c = paletteRamp(src, 0.5f + 0.3f * fbm(u, v, 2, 2, 4, seed));
        c = synthMix(c, synthMul(src.light, 1.25f),
                 realSmoothstep((ridgedFbm(u, v, 2, 2, 3, seed + 3u) - 0.86f) / (0.97f - 0.86f)) * 0.6f);
        const WorleySample W = worley(u, v, 12, 12, seed + 5u, 0.8f);
        if (unitHash(W.cell, 2, seed) > 0.8f && W.f1 < 0.12f)
            c = synthMix(c, synthMul(src.light, 1.3f), 0.5f);
        c = synthMul(c, 1.0f + 0.06f * fbm(u + 0.6f * v, v, 1, 18, 2, seed + 7u));
    });
    // The picture gets one flat alpha. meanAlpha exceeds 0.5 whenever the source has a pixel above
    // 0.5, so matchMean then counts the whole picture; otherwise it is 0 and matchMean changes
    // nothing.
    std::fill(img.a.begin(), img.a.end(), src.meanAlpha);
    matchMean(src, img, 0.8f);
}

// Light lines follow the borders of warped cells. They add at most a tenth of the light colour,
// where two cells meet, and vanish at a gap of 0.06.
void synthWater(const Src& src, Img& img, uint32_t seed)
{
    synthEachPixel(img, [&](int, int, float u, float v, C3& c) {
        const float wx = u + 0.08f * fbm(u, v, 2, 2, 3, seed), wy = v + 0.08f * fbm(u, v, 2, 2, 3, seed + 3u);
        const WorleySample W = worley(wx - std::floor(wx), wy - std::floor(wy), 6, 6, seed + 5u, 0.8f);
        const float e = synthClamp((W.f2 - W.f1) / 0.06f);
        const float glow = (1.0f - e * e * (3.0f - 2.0f * e)) * 0.1f;
        c = synthAdd(paletteRamp(src, 0.42f + 0.25f * fbm(u, v, 3, 3, 3, seed + 7u)), synthMul(src.light, glow));
    });
    std::fill(img.a.begin(), img.a.end(), src.meanAlpha);
    matchMean(src, img, 0.85f);
}

// Cells form dark crust plates with glowing seams between them. The picture skips matchMean, so
// the seams keep the hot colour mixed here.
void synthLava(const Src& src, Img& img, uint32_t seed)
{
    const C3 hot = synthMix(src.light, {1.0f, 0.86f, 0.35f}, 0.45f);
    const C3 crust = synthMul(src.dark, 0.38f);
    synthEachPixel(img, [&](int, int, float u, float v, C3& c) {
        const WorleySample W = worley(u, v, 5, 5, seed, 0.85f);
        const float n = fbm(u, v, 4, 4, 4, seed + 3u);
        // The noise varies the seam width from about 0.11 to 0.21 cells, so the divisor stays
        // positive.
        const float e = synthClamp((W.f2 - W.f1) / (0.16f + 0.05f * n));
        const float w = 1.0f - e * e * (3.0f - 2.0f * e);
        const float q = 0.8f + 0.5f * fbm(u, v, 12, 12, 3, seed + 5u);
        c = synthMix(synthMul(crust, q), hot, w);
        c = synthMix(c, synthMul(src.mean, 1.15f), realSmoothstep((n - 0.25f) / (0.6f - 0.25f)) * 0.55f);
    });
}

// Each cell is a glassy shard with its own tone and fine ripples around its point; the thin
// borders catch a highlight of up to 55 percent.
void synthObsidian(const Src& src, Img& img, uint32_t seed)
{
    synthEachPixel(img, [&](int, int, float u, float v, C3& c) {
        const WorleySample W = worley(u, v, 7, 7, seed, 0.9f);
        const C3 colour = paletteRamp(src, 0.25f + 0.4f * unitHash(W.cell, 1, seed) + 0.15f * fbm(u, v, 6, 6, 3, seed + 3u));
        const float k = 0.85f + 0.2f * (0.5f + 0.5f * std::sin(40.0f * W.f1));
        const float e = (1.0f - realSmoothstep((W.f2 - W.f1) / 0.03f)) * 0.55f;
        c = synthMix(synthMul(colour, k), synthMul(src.light, 1.5f), e);
    });
    matchMean(src, img, 0.7f);
}

void synthAshrock(const Src& src, Img& img, uint32_t seed)
{
    genStone(src, img, seed, 1.25f, 0.4f);
    synthEachPixel(img, [&](int, int, float u, float v, C3& c) {
        const WorleySample W = worley(u, v, 16, 16, seed + 50u, 0.8f);
        // Pores in about 45 percent of the cells, from 45 percent brightness at the centre to 90
        // percent at the rim. They go on after genStone, so its matchMean does not lighten them.
        if (unitHash(W.cell, 4, seed) > 0.55f && W.f1 < 0.3f)
            c = synthMul(c, 0.45f + 1.5f * W.f1);
    });
}

void synthCloth(const Src& src, Img& img, uint32_t seed)
{
    genEnhanced(src, img, seed, 0.02f);
    constexpr float kClothPi = 3.1415927f;
    synthEachPixel(img, [&](int x, int y, float u, float v, C3& c) {
        // Blocks of 3 x 3 pixels alternate between the two thread directions. Across a thread the
        // sine gives 0.5, 1, 0.5, so each looks rounded, with base factors 0.91, 1.02, 0.91.
        const bool across = (x / 3 + y / 3) % 2 == 1;
        const float w = across ? std::sin((static_cast<float>(x % 3) + 0.5f) / 3.0f * kClothPi)
                               : std::sin((static_cast<float>(y % 3) + 0.5f) / 3.0f * kClothPi);
        c = synthMul(c, 0.8f + 0.22f * w + 0.08f * fbm(u, v, 32, 32, 2, seed + 3u));
    });
}

void synthMetal(const Src& src, Img& img, uint32_t seed)
{
    genEnhanced(src, img, seed, 0.02f);
    synthEachPixel(img, [&](int, int, float u, float v, C3& c) {
        // A lattice of 1 x 64 cells stretches the noise into long horizontal brush marks; the
        // second layer adds soft uneven patches.
        c = synthMul(c, 1.0f + 0.1f * fbm(u, v, 1, 64, 2, seed + 3u) + 0.06f * fbm(u, v, 3, 3, 3, seed + 5u));
    });
}

float synthChroma(const C3& c)
{
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// Splits the source into rock and ore by colour, paints plain stone from the rock average and then
// lays crystalline ore over it where the enlarged mask says so.
void synthOre(const Src& src, Img& img, uint32_t seed)
{
    float mask[256];
    C3 rock, ore;
    int rockCount = 0, oreCount = 0, hi = -1, lo = -1;
    for (int j = 0; j < 256; ++j) {
        const C3& p = src.px[j];
        const float dr = p.r - src.mean.r, dg = p.g - src.mean.g, db = p.b - src.mean.b;
        // Scores a pixel by its distance from the mean colour plus any extra colourfulness. A sum
        // up to 0.12 is rock, 0.18 gives exactly 0.5, and 0.24 or more is full ore.
        const float s =
            (std::sqrt(dr * dr + dg * dg + db * db) + 0.8f * std::max(synthChroma(p) - synthChroma(src.mean), 0.0f) - 0.12f) /
            0.12f;
        mask[j] = realSmoothstep(s);
        if (mask[j] < 0.5f) {
            rock = synthAdd(rock, p);
            ++rockCount;
            continue;
        }
        ore = synthAdd(ore, p);
        ++oreCount;
        if (hi < 0 || synthLuma(p) > synthLuma(src.px[hi]))
            hi = j;
        if (lo < 0 || synthLuma(p) < synthLuma(src.px[lo]))
            lo = j;
    }
    // Too few rock pixels give no reliable background and no ore pixels give nothing to place, so
    // the tile is enlarged instead.
    if (rockCount < 8 || oreCount == 0) {
        genEnhanced(src, img, seed, 0.07f);
        return;
    }
    const C3 bg = synthMul(rock, 1.0f / static_cast<float>(rockCount));
    // The palette is built from the rock average alone, so genStone and its matchMean do not pull
    // the ore colour into the stone.
    genStone(synthWithPalette(src, bg, 0.72f, 1.22f), img, seed + 200u, 1.0f, 0.7f);
    const C3 oreMean = synthMul(ore, 1.0f / static_cast<float>(oreCount));
    // Facet colours run from a base between the darkest ore pixel and the ore average up to the
    // brightest ore pixel, which a hash of 1 reaches exactly.
    const C3 oreBase = synthMix(src.px[lo], oreMean, 0.6f);
    const C3 oreSpan = {src.px[hi].r - oreBase.r, src.px[hi].g - oreBase.g, src.px[hi].b - oreBase.b};
    synthEachPixel(img, [&](int x, int y, float u, float v, C3& c) {
        const float sx = (static_cast<float>(x) + 0.5f) * 0.125f - 0.5f;
        const float sy = (static_cast<float>(y) + 0.5f) * 0.125f - 0.5f;
        const float fk = std::floor(sx), fl = std::floor(sy);
        const int k = static_cast<int>(fk), l = static_cast<int>(fl);
        const float wx = realSmoothstep(sx - fk), wy = realSmoothstep(sy - fl);
        // Blends the mask between source pixel centres, wrapping at the tile edges.
        const float top = mask[synthWrap16(l) * 16 + synthWrap16(k)] +
                          (mask[synthWrap16(l) * 16 + synthWrap16(k + 1)] - mask[synthWrap16(l) * 16 + synthWrap16(k)]) * wx;
        const float bottom = mask[synthWrap16(l + 1) * 16 + synthWrap16(k)] +
                             (mask[synthWrap16(l + 1) * 16 + synthWrap16(k + 1)] - mask[synthWrap16(l + 1) * 16 + synthWrap16(k)]) * wx;
        // Noise on the blended mask breaks up the round blobs that interpolation alone would give.
        const float m = top + (bottom - top) * wy + 0.28f * fbm(u, v, 8, 8, 3, seed + 5u);
        const float o = realSmoothstep((m - 0.42f) / (0.5f - 0.42f));
        // Ore starts above 0.42 and is solid from 0.5. Just outside, from 0.3 to 0.42, the rock
        // darkens by up to 30 percent, which makes the ore look embedded.
        if (o <= 0.0f) {
            c = synthMul(c, 1.0f - 0.3f * realSmoothstep((m - 0.3f) / (0.42f - 0.3f)));
            return;
        }
        const WorleySample W = worley(u, v, 22, 22, seed + 9u, 0.9f);
        const float r = unitHash(W.cell, 1, seed);
        C3 facet = synthMul(synthAdd(oreBase, synthMul(oreSpan, r)), (0.72f + 0.45f * synthClamp(0.5f - 0.6f * (W.dx + W.dy))) *
                                                             (0.8f + 0.2f * realSmoothstep((W.f2 - W.f1) / 0.08f)));
        // A small glint at the centre of about 8 percent of the facets.
        if (r > 0.92f && W.f1 < 0.25f)
            facet = synthMix(facet, {1.0f, 1.0f, 1.0f}, 0.45f);
        c = synthMix(c, facet, o);
    });
}

// There is no default label, so a family without a case would leave img as it came in; a new
// family needs its line here as well as a test in familyOf.
void runSynthRecipe(const Src& src, Family family, Img& img, uint32_t seed)
{
    switch (family) {
    case Family::Generic:
        return genEnhanced(src, img, seed, 0.07f);
    case Family::Stone:
        return genStone(src, img, seed, 1.0f, 1.0f);
    case Family::Marble:
        return synthMarble(src, img, seed);
    case Family::Dirt:
        return genDirt(src, img, seed);
    case Family::Sand:
        return synthSand(src, img, seed);
    case Family::Gravel:
        return synthGravel(src, img, seed);
    case Family::Cobblestone:
        return synthCobblestone(src, img, seed);
    case Family::LogSide:
        return genBark(src, img, seed, false);
    case Family::BirchLogSide:
        return genBark(src, img, seed, true);
    case Family::LogEnd:
        return synthLogEnd(src, img, seed);
    case Family::Planks:
        return synthPlanks(src, img, seed);
    case Family::Leaves:
        return genLeaves(src, img, seed, false);
    case Family::SpruceLeaves:
        return genLeaves(src, img, seed, true);
    case Family::GrassTop:
        return synthGrassTop(src, img, seed);
    case Family::GrassSide:
        return synthGrassSide(src, img, seed);
    case Family::Snow:
        return synthSnow(src, img, seed);
    case Family::Ice:
        return synthIce(src, img, seed);
    case Family::Water:
        return synthWater(src, img, seed);
    case Family::Lava:
        return synthLava(src, img, seed);
    case Family::Obsidian:
        return synthObsidian(src, img, seed);
    case Family::Ashrock:
        return synthAshrock(src, img, seed);
    case Family::Cloth:
        return synthCloth(src, img, seed);
    case Family::Metal:
        return synthMetal(src, img, seed);
    case Family::Ore:
        return synthOre(src, img, seed);
    case Family::Bedrock:
        return genStone(src, img, seed, 1.9f, 1.4f);
    }
}

} // namespace

// The first matching test wins, so the order is part of the rules: special names and endings come
// before broad substrings. Names that match nothing become Generic.
Family familyOf(const std::string& nameText)
{
    const std::string_view n = nameText;
    // Substring tests that come first on purpose of order: a name holding one of these words stays
    // Generic even if it also ends in _ore or holds planks.
    if (synthHasAny(n, "sign", "school", "zodazed_fall", "socket", "tnt", "portal", "redcap"))
        return Family::Generic;
    if (synthEndsWith(n, "_ore") || synthIsAny(n, "silicon_crystal", "uranium_deposit"))
        return Family::Ore;
    // Comes before the birch and sand tests, so birch_leaves is Leaves.
    if (synthHas(n, "leaves") || n == "zodazed_canopy")
        return synthHas(n, "spruce") ? Family::SpruceLeaves : Family::Leaves;
    if (synthEndsWithAny(n, "grass_top", "turf_top"))
        return Family::GrassTop;
    if (synthEndsWithAny(n, "grass_side", "turf_side"))
        return Family::GrassSide;
    // Must precede the general log_side test, which birch_log_side would also pass.
    if (synthHas(n, "birch") && synthEndsWith(n, "log_side"))
        return Family::BirchLogSide;
    if (synthEndsWithAny(n, "log_side", "bark_side", "wood_side"))
        return Family::LogSide;
    if (synthEndsWithAny(n, "log_end", "bark_end", "wood_end"))
        return Family::LogEnd;
    if (synthHas(n, "planks"))
        return Family::Planks;
    // Keeps the drawn joints of brick textures: marble_brick stops here instead of reaching the
    // Marble test.
    if (synthHas(n, "brick"))
        return Family::Generic;
    if (n == "cobblestone")
        return Family::Cobblestone;
    if (synthHas(n, "gravel"))
        return Family::Gravel;
    if (n == "bedrock")
        return Family::Bedrock;
    if (synthHas(n, "marble"))
        return Family::Marble;
    // Only the whole word or the _ice ending counts, since a substring test would also catch a
    // name such as slice.
    if (n == "ice" || synthEndsWith(n, "_ice"))
        return Family::Ice;
    if (synthIsAny(n, "lava", "magma"))
        return Family::Lava;
    if (n == "snow")
        return Family::Snow;
    if (synthIsAny(n, "water", "sulfuric_water"))
        return Family::Water;
    if (n == "obsidian")
        return Family::Obsidian;
    if (n == "ashrock")
        return Family::Ashrock;
    // sandstone holds the word sand but is excluded and ends as Generic. slipsoil is named here
    // because the soil test below would make it Dirt.
    if ((synthHas(n, "sand") && !synthHas(n, "sandstone")) || n == "slipsoil")
        return Family::Sand;
    if (n == "dirt" || synthEndsWith(n, "_dirt") || synthHas(n, "soil"))
        return Family::Dirt;
    // Whole names, as a substring test for stone would take in sandstone as well.
    if (synthIsAny(n, "stone", "schist", "paleslate", "second_stone", "zodazed_stone", "ohio_cavestone") ||
        synthHas(n, "dungeon_stone"))
        return Family::Stone;
    if (synthIsAny(n, "riverbed", "deep_ocean_floor"))
        return Family::Dirt;
    if (synthIsAny(n, "rug", "wool", "carpet", "yarn_block", "nylon_cloth"))
        return Family::Cloth;
    if (synthIsAny(n, "block_of_iron", "block_of_gold", "block_of_steel", "block_of_neodymium"))
        return Family::Metal;
    return Family::Generic;
}

// Runs the recipe, then caps alpha for translucent sources. Ice and water are exempt because their
// recipes already set a flat alpha.
void synthesize(const Src& src, Family family, Img& img, uint32_t seed)
{
    runSynthRecipe(src, family, img, seed);
    if (family == Family::Ice || family == Family::Water || !src.translucent)
        return;
    const float cap = std::max(src.meanAlpha, 0.05f);
    // The cap only lowers values, so holes painted by a recipe stay open.
    for (float& a : img.a)
        a = std::min(a, cap);
}

} // namespace tevak2
