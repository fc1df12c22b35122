/*
 * Paints 16 by 16 pixel faces for boards, logs, leaves and wooden furniture from fixed colours,
 * coordinate hashes and noise. paintWoodTile turns the tile into its index and passes the painter
 * to one helper; the result says whether the index was claimed. Helpers that work in layers lay
 * down a base over the whole tile and then write lines and details on top, so reordering their
 * passes changes the picture.
 */
#include "painter/TileRecipes.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

void paintPlanksFace(Painter& p)
{
    for (int y = 0; y < 16; ++y) {
        // y / 4 is the same for four rows, so one hash shades a whole board. The factor runs from
        // 0.88 to 1.12, which puts the red base between 140 and 179.
        const uint32_t h = seqHash(5, 2654435761u, static_cast<uint32_t>(y / 4));
        const float t = static_cast<float>(h % 256u) / 255.0f * 0.24f + 0.88f;
        const int r0 = static_cast<int>(160.0f * t), g0 = static_cast<int>(128.0f * t), b0 = static_cast<int>(78.0f * t);
        for (int x = 0; x < 16; ++x) {
            const int g = static_cast<int>((vnoise16(x, y, 5, 8) - 0.5f) * 22.0f);
            opaquePx(p, x, y, r0 + g, g0 + 4 * g / 5, b0 + g / 2);
        }
    }
    for (int y = 3; y < 16; y += 4)
        for (int x = 0; x < 16; ++x)
            opaquePx(p, x, y, 108, 82, 46);
    for (int y = 0; y < 16; ++y)
        opaquePx(p, y % 8 >= 4 ? 8 : 0, y, 108, 82, 46);
}

void paintOakLogSide(Painter& p)
{
    for (int x = 0; x < 16; ++x) {
        const float c = vnoise16(x, 0, 11, 8) * 0.3f + 0.85f;
        for (int y = 0; y < 16; ++y) {
            const float v = vnoise16(x, y, 111, 4);
            const int R = static_cast<int>(120.0f * c + (v - 0.5f) * 18.0f);
            // Green and blue are derived from the shaded red, so the hue holds while the
            // brightness varies: R of 120 gives 86 and 50, R of 100 gives 71 and 41.
            opaquePx(p, x, y, R, R * 86 / 120, R * 50 / 120);
        }
    }
    constexpr int offsets[3] = {17, 22, 27};
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < 16; ++y) {
            // The remainder brings 17, 22 and 27 down to columns 1, 6 and 11, and the noise term,
            // sampled along y, makes the dark lines wander.
            const int x = (static_cast<int>(std::round(2.0f * vnoise16(k, y, 211, 8))) + offsets[k]) % 16;
            opaquePx(p, x, y, 84, 58, 32);
        }
    opaquePx(p, 11, 5, 70, 48, 26);
    opaquePx(p, 12, 5, 70, 48, 26);
    opaquePx(p, 11, 6, 88, 62, 36);
}

void paintBirchLogSide(Painter& p)
{
    p.fillNoise(214, 206, 188, 8, 12);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (mix32(static_cast<uint32_t>(99 + 13 * x + 131 * y)) % 32u == 0) {
                opaquePx(p, x, y, 40, 40, 40);
                if (x < 15)
                    opaquePx(p, x + 1, y, 40, 40, 40);
            }
}

void paintSpruceLogSide(Painter& p)
{
    p.fillNoise(78, 55, 35, 10, 13);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; x += 4)
            opaquePx(p, x, y, 56, 38, 24);
}

// The centre lies between pixels, at 7.5, and the truncated distance to it numbers the rings. Even
// rings keep the base colour and odd ones lose k from each channel: (7, 7) is 0.7 away, so ring 0;
// (9, 7) is 1.58 away, so ring 1.
void paintLogRings(Painter& p, int r, int g, int b, int k)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
            const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
            const int o = d % 2 == 0 ? 0 : k;
            opaquePx(p, x, y, r - o, g - o, b - o);
        }
}

void paintLeavesFace(Painter& p, int r, int g, int b, int seed)
{
    fillShaded(p, r, g, b, seed, 0.34f, 5, 8);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t h = mix32(static_cast<uint32_t>(seed) + 39916801u * static_cast<uint32_t>(x) +
                                     479001599u * static_cast<uint32_t>(y));
            if (h % 16u == 0)
                opaquePx(p, x, y, r + 34, g + 34, b + 22);
            // A remainder of 5 modulo 128 is also 5 modulo 16, so a pixel is never both
            // highlighted and cut out. The hole needs alpha 0, hence px and not opaquePx.
            if (h % 128u == 5)
                p.px(x, y, 0, 0, 0, 0);
        }
}

void paintCraftingTop(Painter& p)
{
    p.fillNoise(202, 167, 96, 8, 5);
    for (int i = 0; i < 16; ++i) {
        opaquePx(p, i, 0, 48, 34, 25);
        opaquePx(p, i, 1, 76, 50, 28);
        opaquePx(p, i, 14, 76, 50, 28);
        opaquePx(p, i, 15, 48, 34, 25);
        opaquePx(p, 0, i, 48, 34, 25);
        opaquePx(p, 1, i, 76, 50, 28);
        opaquePx(p, 14, i, 76, 50, 28);
        opaquePx(p, 15, i, 48, 34, 25);
    }
    for (int x = 3; x <= 12; ++x) {
        opaquePx(p, x, 14 - x, 58, 65, 72);
        if (x % 2 == 0)
            opaquePx(p, x, 15 - x, 236, 224, 174);
    }
    for (int x = 3; x <= 11; ++x)
        opaquePx(p, x, 11, 116, 55, 32);
    for (int x = 3; x <= 11; x += 2)
        opaquePx(p, x, 10, 68, 39, 27);
}

void paintCraftingSide(Painter& p)
{
    p.fillNoise(117, 73, 39, 8, 5);
    for (int y = 0; y < 16; ++y) {
        opaquePx(p, 0, y, 42, 30, 25);
        opaquePx(p, 15, y, 42, 30, 25);
        opaquePx(p, 1, y, 64, 43, 28);
        opaquePx(p, 14, y, 64, 43, 28);
    }
    for (int x = 2; x <= 13; ++x) {
        opaquePx(p, x, 1, 202, 156, 78);
        opaquePx(p, x, 7, 54, 36, 27);
        opaquePx(p, x, 14, 54, 36, 27);
    }
    for (int y = 9; y <= 12; ++y)
        for (int x = 4; x <= 11; ++x)
            opaquePx(p, x, y, 151, 101, 49);
    opaquePx(p, 7, 9, 236, 202, 101);
    opaquePx(p, 8, 9, 236, 202, 101);
}

// Index 35 is bare noise, 36 adds dark top and bottom rows, and 34 also gets side edges, a line at
// row 6 and a grey patch. The index doubles as the noise seed.
void paintChestFace(Painter& p, int tile)
{
    if (tile == 35) {
        p.fillNoise(144, 102, 52, 10, 35);
        return;
    }
    p.fillNoise(150, 108, 56, 10, tile);
    for (int x = 0; x < 16; ++x) {
        opaquePx(p, x, 0, 96, 66, 32);
        opaquePx(p, x, 15, 96, 66, 32);
    }
    if (tile != 34)
        return;
    for (int i = 0; i < 16; ++i) {
        opaquePx(p, i, 6, 96, 66, 32);
        opaquePx(p, 0, i, 96, 66, 32);
        opaquePx(p, 15, i, 96, 66, 32);
    }
    // Has to follow the line at row 6, which it interrupts at columns 7 and 8.
    for (int y = 5; y <= 8; ++y)
        for (int x = 7; x <= 8; ++x)
            opaquePx(p, x, y, 60, 60, 64);
}

void paintBookshelfFace(Painter& p)
{
    p.fillNoise(160, 128, 78, 8, 5);
    for (const int y : {0, 1, 8, 14, 15})
        for (int x = 0; x < 16; ++x)
            opaquePx(p, x, y, 110, 84, 48);
    for (const int t : {2, 9})
        for (int x = 1; x <= 13; x += 2) {
            // One hash feeds the three channels through separate bytes. The remainders and offsets
            // keep red in 60 to 239, green in 40 to 199 and blue in 40 to 219.
            const uint32_t h = mix32(static_cast<uint32_t>(31 * x + t + 1));
            const int r = static_cast<int>((h % 256u) % 180u) + 60;
            const int g = static_cast<int>(((h >> 8) % 256u) % 160u) + 40;
            const int b = static_cast<int>(((h >> 16) % 256u) % 180u) + 40;
            // The cap at 14 protects the bottom boards: the upper row spans 2 to 7, the lower one
            // stops at 13.
            for (int y = t; y < std::min(t + 6, 14); ++y)
                opaquePx(p, x, y, r, g, b);
        }
}

} // namespace

// For an unlisted index the painter is left untouched. A new case has to return true after
// painting, or the caller is told the tile was not handled.
bool paintWoodTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    switch (tile) {
    case 5: paintPlanksFace(p); return true;
    case 8: paintOakLogSide(p); return true;
    case 9: paintLogRings(p, 150, 110, 64, 30); return true;
    case 10: paintBirchLogSide(p); return true;
    case 11: paintLogRings(p, 210, 200, 178, 24); return true;
    case 12: paintSpruceLogSide(p); return true;
    case 13: paintLogRings(p, 96, 70, 44, 22); return true;
    case 14: paintLeavesFace(p, 54, 110, 40, 14); return true;
    case 15: paintLeavesFace(p, 96, 150, 70, 15); return true;
    case 16: paintLeavesFace(p, 44, 88, 56, 16); return true;
    case 29: paintCraftingTop(p); return true;
    case 30: paintCraftingSide(p); return true;
    case 34:
    case 35:
    case 36: paintChestFace(p, tile); return true;
    case 37: paintBookshelfFace(p); return true;
    default: return false;
    }
}

} // namespace tevak2
