/*
 * Paints another group of 16 by 16 faces, chosen by index in paintWoodWaterFaceTile, which returns
 * false and leaves the painter alone for an index it does not list. Two simple faces are built
 * inside the switch, the others in helpers. A face starts from a noise fill, a clear or a full
 * sweep of the tile, and lines, rings or glyphs then go on top.
 */
#include "painter/TileRecipes.h"

#include "painter/GlyphTable.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tevak2 {

namespace {

// First glyph rows of the word on the slogan faces, in drawing order.
constexpr int kSloganGlyphs[4] = {kGlyphM, kGlyphA, kGlyphG, kGlyphA};

float woodWaterSq(float v)
{
    return v * v;
}

void paintRingPasses(Painter& p, int r, int g, int b)
{
    for (const float R : {4.0f, 16.0f, 36.0f})
        for (int y = 1; y <= 14; ++y)
            for (int x = 1; x <= 14; ++x) {
                const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
                // R is a squared radius, so no root is taken, and 1.4 is a tolerance on the
                // squared distance. Pixel (9, 9) gives 2.25 + 2.25 = 4.5, close enough to 4; (9,
                // 8) gives 2.5 and is skipped.
                if (std::fabs(std::fma(dx, dx, dy * dy) - R) < 1.4f)
                    opaquePx(p, x, y, r, g, b);
            }
}

void paintVeinWoodSide(Painter& p)
{
    p.fillNoise(58, 70, 58, 12, 273);
    for (const int x : {1, 6, 11})
        fillRect(p, x, 0, x, 15, 36, 46, 38);
    for (int y = 0; y < 16; ++y) {
        // Truncation toward zero keeps the offset between -2 and 2, so the pair of columns stays
        // within 4 to 9. At y = 2, 3 * sin(1.4) is 2.96, giving 2 and columns 8 and 9.
        const int o = static_cast<int>(3.0f * std::sin(0.7f * static_cast<float>(y)));
        opaquePx(p, 6 + o, y, 150, 235, 120);
        opaquePx(p, 7 + o, y, 96, 175, 78);
    }
}

void paintSakuraLogEnd(Painter& p)
{
    p.fillNoise(162, 118, 132, 9, 532);
    for (const float r : {2.0f, 4.0f, 6.0f})
        for (int i = 0; i < 32; ++i) {
            const float a = static_cast<float>(i) * 0.196f;
            const float s = std::sin(a), c = std::cos(a);
            // The casts cut toward zero, which pulls points towards the centre: radius 6 at i = 1
            // gives 5.88 and 1.17, so pixel (13, 9).
            opaquePx(p, 8 + static_cast<int>(r * c), 8 + static_cast<int>(r * s), 112, 70, 82);
        }
}

void paintKelp(Painter& p)
{
    p.clear();
    for (int y = 1; y <= 15; ++y) {
        const int o = static_cast<int>(2.0f * std::sin(0.72f * static_cast<float>(y)));
        p.px(7 + o, y, 34, 128, 70, 235);
        p.px(8 + o, y, 58, 170, 82, 235);
        if (y % 4 == 1) {
            p.px(6 + o, y, 76, 188, 92, 220);
            p.px(5 + o, y - 1, 42, 140, 66, 210);
        }
        if (y % 5 == 2) {
            p.px(9 + o, y, 82, 194, 96, 220);
            p.px(10 + o, y - 1, 44, 142, 68, 210);
        }
    }
}

void paintSulfuricWater(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // y / 3 slides the pattern by one column every three rows. The cast to int matters: o
            // is 0 to 36, and o - 18 has to go negative to give red 106 to 118 and blue 33 to 51.
            const int o = static_cast<int>(pixelHash(x + y / 3, y, 314) % 37u);
            p.px(x, y, 112 + (o - 18) / 3, 150 + o, 42 + (o - 18) / 2, 210);
        }
    for (const int x : {2, 3, 6, 7, 10, 11, 14, 15})
        p.px(x, 2, 192, 220, 66, 220);
    for (const int x : {1, 2, 5, 6, 9, 10, 13, 14})
        p.px(x, 7, 192, 220, 66, 220);
    for (const int x : {0, 1, 4, 5, 8, 9, 12, 13})
        p.px(x, 12, 192, 220, 66, 220);
}

void paintLavenderMarble(Painter& p)
{
    p.fillNoise(152, 132, 182, 12, 523);
    for (int x = 0; x < 16; ++x) {
        const int y = (14 + 5 * x + static_cast<int>(pixelHash(x, 0, 524) % 5u)) % 16;
        opaquePx(p, x, y, 224, 210, 242);
        // The dark pixel sits below the light one. For y = 15 the clamp gives row 15 again, so it
        // replaces the light pixel instead of leaving the tile.
        opaquePx(p, x, std::min(y, 14) + 1, 106, 88, 136);
    }
}

void paintVibraphoneBlock(Painter& p)
{
    p.fillNoise(78, 82, 92, 6, 526);
    for (const int y : {4, 7, 10})
        fillRect(p, 2, y, 13, y, 198, 218, 224);
    for (const int x : {3, 6, 9, 12}) {
        fillRect(p, x, 3, x, 12, 42, 46, 54);
        opaquePx(p, x, 2, 112, 220, 240);
    }
}

void paintRedcapTop(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
            const float d = std::sqrt(std::fma(dx, dx, dy * dy));
            const int v = static_cast<int>(std::round(26.0f - 3.4f * d));
            const int k = v + static_cast<int>(pixelHash(x, y, 322) % 13u) - 6;
            int r = 196 + k, g = 24 + k / 3, b = 36 + k / 3;
            if (d > 1.6f) {
                // Adding pi makes the angle non-negative, so that fmod returns a position inside a
                // 60 degree sector; the extra 0.2618 turns the pattern by 15 degrees. Pixels close
                // to a sector boundary are darkened.
                const float a = std::atan2(dy, dx) + 3.14159274f + 0.2618f;
                const float f = std::fmod(a, 1.0471976f);
                if (f < 0.16f || f > 0.89f)
                    r = 150 + k, g = 14 + k / 3, b = 26 + k / 3;
            }
            if (d > 6.6f && d < 7.4f && (x + y) % 2 == 1)
                r += 34, g += 30, b += 30;
            opaquePx(p, x, y, r, g, b);
        }
    opaquePx(p, 7, 7, 214, 30, 44);
    opaquePx(p, 8, 7, 214, 30, 44);
    opaquePx(p, 7, 8, 168, 18, 30);
    opaquePx(p, 8, 8, 176, 20, 32);
    opaquePx(p, 7, 6, 236, 82, 92);
    opaquePx(p, 4, 4, 238, 226, 214);
    opaquePx(p, 11, 11, 238, 226, 214);
}

// Faces 282 and 283 differ in their hash seeds, in the first text row, 3 or 4, and in a short dark
// line at the top of column 7 that 282 alone has.
void paintRedcapSide(Painter& p, int tile)
{
    const int s0 = tile == 282 ? 323 : 327;
    const int t0 = tile == 282 ? 3 : 4;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int stripe = (x + y) % 3 == 0 ? 1 : 0;
            const int shade = y <= 2 ? 12 * (3 - y) : 0;
            const int n = static_cast<int>(pixelHash(x, y, s0) % 13u);
            opaquePx(p, x, y, 198 + n + 8 * stripe - shade, 28 + 4 * stripe - shade / 4, 40 + 4 * stripe - shade / 4);
        }
    if (tile == 282)
        fillRect(p, 7, 0, 7, 2, 150, 16, 26);
    for (int i = 0; i < 4; ++i)
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c) {
                if (kGlyph[kSloganGlyphs[i] + r][c] != '1')
                    continue;
                const int x = 4 * i + 1 + c, y = t0 + r;
                // The shadow goes one row down. Rows run from top to bottom, so a lit glyph pixel
                // in that place overwrites it later, and the shadow survives just below the
                // strokes.
                opaquePx(p, x, y + 1, 132, 12, 22);
                if ((r + c) % 2 == 0)
                    opaquePx(p, x, y, 236, 232, 222);
                else
                    opaquePx(p, x, y, 241, 237, 232);
            }
    for (int x = 1; x < 16; x += 2)
        opaquePx(p, x, 11, 232, 92, 98);
    constexpr int footBase[4] = {228, 172, 154, 136};
    for (int y = 12; y <= 15; ++y)
        for (int x = 0; x < 16; ++x) {
            const float e = std::fabs(static_cast<float>(x) - 7.5f) / 7.5f;
            const int t = static_cast<int>(std::round(woodWaterSq(e) * 38.0f));
            // y - 12 indexes footBase, so the loop must keep to its four rows. The darkening t
            // grows with the squared distance from the middle: 0 at column 7 and 38 at column 0,
            // which leaves 98 to 106 there in row 15.
            const int v = static_cast<int>(pixelHash(x, y, s0 + 9) % 9u) - t + footBase[y - 12];
            opaquePx(p, x, y, v, v / 7, v / 6);
        }
}

} // namespace

bool paintWoodWaterFaceTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    switch (tile) {
    case 267: paintVeinWoodSide(p); return true;
    case 327:
        p.fillNoise(102, 70, 78, 8, 531);
        for (const int x : {2, 7, 12})
            fillRect(p, x, 0, x, 15, 70, 42, 54);
        return true;
    case 268:
        p.fillNoise(72, 86, 70, 10, 274);
        paintRingPasses(p, 120, 200, 96);
        opaquePx(p, 7, 7, 170, 245, 130);
        opaquePx(p, 8, 7, 170, 245, 130);
        return true;
    case 328: paintSakuraLogEnd(p); return true;
    case 271: paintKelp(p); return true;
    case 276: paintSulfuricWater(p); return true;
    case 322: paintLavenderMarble(p); return true;
    case 324: paintVibraphoneBlock(p); return true;
    case 281: paintRedcapTop(p); return true;
    case 282:
    case 283: paintRedcapSide(p, tile); return true;
    default: return false;
    }
}

} // namespace tevak2
