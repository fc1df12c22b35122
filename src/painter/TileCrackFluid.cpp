/*
 * Paints the ten crack stages and a few see-through or glowing faces, each pixel computed from its
 * position alone, so a tile looks the same each time. paintCrackFluidTile sends 49..58 to the
 * crack painter and the rest through a switch, returning false for an index it does not know.
 * Painters that leave gaps call clear() first; those that write the full 16 by 16 grid do not need
 * it.
 */
#include "painter/TileRecipes.h"

#include <cmath>

namespace tevak2 {

namespace {

void paintCrackStage(Painter& p, int tile)
{
    p.clear();
    // a is the percentage of pixels cracked on the centre lines and the diagonal, b the percentage
    // elsewhere. Tile 49 gives 5 and 3, tile 58 gives 86 and 35.
    const int a = 9 * tile - 436;
    const int b = (7 * tile - 336) / 2;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The hash leaves the tile out on purpose of growth: a pixel cracked at one stage
            // stays cracked at the next, because a and b just rise. Adding the tile to it would
            // make the cracks jump about.
            const int m = static_cast<int>(mix32(static_cast<uint32_t>(7 + 49157 * x + 98317 * y)) % 100u);
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const bool cross = std::fabs(fy - 7.5f) < 1.2f || std::fabs(fx - 7.5f) < 1.2f || std::fabs(fx - fy) < 1.2f;
            if ((cross && m < a) || m < b)
                p.px(x, y, 12, 10, 10, 200);
        }
}

void paintGlassFace(Painter& p)
{
    p.clear();
    for (int i = 0; i < 16; ++i) {
        p.px(i, 0, 200, 230, 240, 200);
        p.px(i, 15, 200, 230, 240, 200);
    }
    for (int i = 0; i < 16; ++i) {
        p.px(0, i, 200, 230, 240, 200);
        p.px(15, i, 200, 230, 240, 200);
    }
    for (int i = 2; i <= 7; ++i)
        p.px(i, i, 235, 245, 255, 140);
}

void paintWaterFace(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float A = vnoise16(x, y, 18, 4);
            const float B = vnoise16(x, y, 118, 8);
            const float n = 0.7f * A + 0.3f * B;
            const float w = std::sin((static_cast<float>(x) + 0.6f * static_cast<float>(y)) * 0.8f + 5.0f * n);
            // The wave part spans 0..22 and the noise part is 0 at n = 0.5. With w = 1 there, v is
            // 22 and the pixel is 51, 116, 204.
            const int v = static_cast<int>((0.5f * w + 0.5f) * 22.0f + (n - 0.5f) * 12.0f);
            p.px(x, y, 40 + v / 2, 94 + v, 182 + v, 165);
        }
}

void paintLavaFace(Painter& p)
{
    p.fillNoise(200, 70, 18, 18, 19);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (mix32(static_cast<uint32_t>(5 + 71 * x + 17 * y)) % 8u == 0)
                opaquePx(p, x, y, 255, 200, 70);
}

void paintSecondPortalFace(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t h = mix32(static_cast<uint32_t>(3 + 49157 * x + 19349 * y));
            const int v = static_cast<int>(h % 14u);
            p.px(x, y, 8 + v, 8 + v, 22 + v, 220);
            // About one pixel in 32 becomes a star. It has to follow the dark write, which would
            // otherwise cover it.
            if (h % 32u == 0)
                p.px(x, y, 200, 210, 255, 255);
        }
}

void paintInfernoPortalFace(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int v = static_cast<int>(pixelHash(x, y, 70) % 81u);
            // v is 0..80; green moves half as far around its middle, giving 20..60, while red
            // spans 80..160.
            p.px(x, y, 80 + v, 40 + (v - 40) / 2, 130 + v, 170);
        }
}

void paintCobwebFace(Painter& p)
{
    p.clear();
    for (int i = 0; i < 16; ++i) {
        p.px(i, i, 230, 230, 235, 220);
        p.px(i, 15 - i, 230, 230, 235, 220);
        // The centre lines are written after the diagonals, so they win at pixels both share, such
        // as (7, 7).
        p.px(7, i, 220, 220, 225, 180);
        p.px(i, 7, 220, 220, 225, 180);
    }
}

} // namespace

bool paintCrackFluidTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    if (tile >= 49 && tile <= 58) {
        paintCrackStage(p, tile);
        return true;
    }
    switch (tile) {
    case 17: paintGlassFace(p); return true;
    case 18: paintWaterFace(p); return true;
    case 19: paintLavaFace(p); return true;
    case 87: paintSecondPortalFace(p); return true;
    case 88: paintInfernoPortalFace(p); return true;
    case 90: paintCobwebFace(p); return true;
    default: return false;
    }
}

} // namespace tevak2
