/*
 * Builds item icons from small formulas: sine and cosine for stars, rings and waves, ellipse and
 * circle tests for solid shapes, pixel hashes for grain, and rows of the shared glyph table for
 * outlines. paintComputedIconTile clears the layer before calling a helper, because the helpers
 * write just the pixels of their shape. Tile 443 is the exception and goes straight to its
 * painter, which begins with orbIcon. Within a helper the order of steps matters, since highlights
 * and clasps land on pixels already painted.
 */
#include "painter/TileRecipes.h"

#include "painter/GlyphTable.h"
#include "painter/IconPainters.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace tevak2 {

namespace {

// Tile columns, not glyph columns: the shell is drawn two pixels to the right, so 4 is glyph
// column 2.
constexpr int kSeashellRidges[5] = {4, 6, 8, 10, 12};

void paintSixSpokeStar(Painter& p, int length, int r, int g, int b, int a, int cr, int cg, int cb)
{
    // 1.047 radians is close to 60 degrees. The casts cut toward zero: for k = 1, j = 4 the
    // offsets 2.0 and 3.46 become 2 and 3, giving pixel (10, 11).
    for (int k = 0; k <= 5; ++k) {
        const float ang = static_cast<float>(k) * 1.047f;
        const float s = std::sin(ang), c = std::cos(ang);
        for (int j = 1; j <= length; ++j)
            p.px(8 + static_cast<int>(c * static_cast<float>(j)), 8 + static_cast<int>(s * static_cast<float>(j)), r, g,
                 b, a);
    }
    // Painted last because the first step of a slanting spoke is cut to offset 0, 0 and lands on
    // the centre.
    opaquePx(p, 8, 8, cr, cg, cb);
}

void paintMushroom(Painter& p, bool magic)
{
    // S seeds the stem's hash, K is the number of values and H centres them: n runs -22..22 for
    // the magic mushroom and -18..18 for the plain one. The divisions below shrink that to a few
    // colour steps.
    const int S = magic ? 210 : 214, K = magic ? 45 : 37, H = magic ? 22 : 18;
    for (int y = 8; y <= 13; ++y)
        for (int x = 6; x <= 9; ++x) {
            const int n = static_cast<int>(pixelHash(x, y, S) % static_cast<uint32_t>(K)) - H;
            if (magic)
                opaquePx(p, x, y, 125 + n / 3, 222 + n / 8, 230 + n / 10);
            else
                opaquePx(p, x, y, 204 + n / 5, 188 + n / 6, 150 + n / 7);
        }
    const int y0 = magic ? 3 : 4;
    const float ry = magic ? 5.4f : 4.5f;
    // The stem is already there, so the cap covers its rows 8 and 9. Ending at row 9, just below
    // the ellipse centre of 8.5, gives the cap a flat underside.
    for (int y = y0; y <= 9; ++y)
        for (int x = 2; x <= 13; ++x) {
            const float u = (static_cast<float>(x) - 7.5f) / 5.8f;
            const float v = (static_cast<float>(y) - 8.5f) / ry;
            // Outside the ellipse. At the plain cap's y = 4, v is exactly -1 and u is never 0, so
            // its first painted row is 5.
            if (std::fma(u, u, v * v) > 1.0f)
                continue;
            if (magic) {
                const uint32_t h = mix32(static_cast<uint32_t>(31 * x + 97 * y));
                // The mask 35 has bits 0, 1 and 5 set, so green gets 0..3 or 32..35 added and
                // falls into two separate bands, 38..41 and 70..73.
                opaquePx(p, x, y, 142 + static_cast<int>(h & 31u), 38 + static_cast<int>((h >> 5) & 35u),
                         205 + static_cast<int>((h >> 10) & 31u));
            } else {
                const int n = static_cast<int>(pixelHash(x, y, 88) % 49u);
                // Red uses n, 0..48, and so just brightens; green and blue use the centred m,
                // -24..24, and move both ways.
                const int m = n - 24;
                opaquePx(p, x, y, 94 + n, 76 + m / 2, 42 + m / 3);
            }
        }
    if (magic) {
        constexpr int spots[4][2] = {{5, 5}, {9, 4}, {11, 7}, {7, 7}};
        for (const auto& s : spots) {
            opaquePx(p, s[0], s[1], 74, 246, 255);
            opaquePx(p, s[0] + 1, s[1], 255, 92, 220);
        }
    } else {
        fillRect(p, 4, 9, 11, 9, 224, 207, 170);
    }
}

// Tells whether a glyph cell is empty. Cells outside the table or past the end of a row count as
// empty, so a caller can ask for any neighbour without a bounds check.
template <size_t N>
bool glyphZero(const char* const (&rows)[N], int r, int c)
{
    if (r < 0 || r >= static_cast<int>(N))
        return true;
    const char* row = rows[r];
    const int len = static_cast<int>(std::char_traits<char>::length(row));
    return c < 0 || c >= len || row[c] == '0';
}

void paintSeashell(Painter& p)
{
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 11; ++c) {
            const char* row = kGlyph[kGlyphSeashell + r];
            if (row[c] != '1')
                continue;
            // The tests on c come first and shield the reads of row[c - 1] and row[c + 1]. Apart
            // from the top row, just the left and right neighbours decide what is outline.
            const bool edge = r == 0 || c == 0 || c == 10 || row[c - 1] == '0' || row[c + 1] == '0';
            if (edge)
                opaquePx(p, 2 + c, 3 + r, 154, 104, 116);
            else
                opaquePx(p, 2 + c, 3 + r, 244, 211, 176);
        }
    for (const int x : kSeashellRidges)
        fillRect(p, x, 5, x, 10, 224, 146, 148);
    // Must follow the ridges, since (6, 5) is the top pixel of the ridge at x = 6.
    opaquePx(p, 6, 5, 255, 244, 220);
    opaquePx(p, 7, 5, 255, 244, 220);
    opaquePx(p, 8, 11, 126, 82, 92);
}

void paintDropping(Painter& p)
{
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 8; ++c) {
            const int g = kGlyphDropping + r;
            if (kGlyph[g][c] != '1')
                continue;
            // An outline cell has an empty neighbour on one of four sides. The tests on r stop the
            // check before it reads the row above or below this glyph, which belongs to something
            // else in the table.
            const bool edge = r == 0 || r == 9 || c == 0 || c == 7 || glyphZero(kGlyph, g, c - 1) ||
                              glyphZero(kGlyph, g, c + 1) || glyphZero(kGlyph, g - 1, c) || glyphZero(kGlyph, g + 1, c);
            if (edge)
                opaquePx(p, 4 + c, 3 + r, 72, 43, 24);
            else
                opaquePx(p, 4 + c, 3 + r, 238, 224, 190);
        }
    constexpr int specks[6][2] = {{6, 6}, {7, 6}, {8, 6}, {7, 7}, {8, 7}, {9, 7}};
    for (const auto& s : specks)
        opaquePx(p, s[0], s[1], 118, 70, 30);
}

void paintLead(Painter& p)
{
    // 24 steps of 15 degrees around an ellipse of radii 5 and 4. Each step writes a light pixel
    // and a dark one below it, and the next step may cover either: i = 0 puts dark at (13, 9),
    // then i = 1 paints it light.
    for (int i = 0; i <= 23; ++i) {
        const float a = (static_cast<float>(i) * 6.2831855f) / 24.0f;
        const float s = std::sin(a), c = std::cos(a);
        const int x = 8 + static_cast<int>(std::round(c * 5.0f));
        const int d = static_cast<int>(std::round(s * 4.0f));
        opaquePx(p, x, 8 + d, 196, 142, 72);
        opaquePx(p, x, 9 + d, 126, 82, 42);
    }
    constexpr int end[6][2] = {{11, 10}, {11, 11}, {12, 12}, {12, 13}, {13, 14}, {13, 15}};
    for (const auto& e : end)
        opaquePx(p, e[0], e[1], 190, 132, 64);
    // The clasp comes after the strap because (13, 14) is also one of the strap's pixels.
    opaquePx(p, 13, 13, 220, 224, 226);
    opaquePx(p, 14, 13, 110, 118, 124);
    opaquePx(p, 13, 14, 110, 118, 124);
}

void paintStarfallPearl(Painter& p)
{
    orbIcon(p, 228, 206, 98, 245);
    // Two streaks of 12 and 8 pixels cross at (8, 8); the long one reaches it later, at i = 6,
    // after the short one at i = 3.
    for (int i = 0; i <= 11; ++i) {
        p.px(2 + i, 2 + i, 255, 245, 160, 220);
        if (i <= 7)
            p.px(5 + i, 11 - i, 255, 255, 210, 180);
    }
}

void paintVoidSilk(Painter& p)
{
    for (int x = 2; x <= 13; ++x) {
        // The cast cuts the wave to -1, 0 or 1. At x = 2 the sine gives 1.95, so w is 1 and the
        // thread sits in rows 9 and 10.
        const int w = static_cast<int>(2.0f * std::sin(0.9f * static_cast<float>(x)));
        opaquePx(p, x, 8 + w, 34, 22, 54);
        opaquePx(p, x, 9 + w, 112, 72, 168);
    }
    for (const int x : {3, 6, 9, 12})
        for (int y = 4; y <= 12; ++y)
            p.px(x, y, 52, 36, 84, 150);
}

void paintObsidianSeal(Painter& p)
{
    for (int y = 3; y <= 13; ++y)
        for (int x = 3; x <= 13; ++x)
            if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 31)
                opaquePx(p, x, y, 26 + static_cast<int>(pixelHash(x, y, 622) % 21u), 24,
                         48 + static_cast<int>(pixelHash(x, y, 623) % 29u));
    // 32 steps of 0.196 radians make about one full turn. Cutting toward zero never moves a pixel
    // outward, so the ring stays inside the disc.
    for (int i = 0; i <= 31; ++i) {
        const float a = static_cast<float>(i) * 0.196f;
        opaquePx(p, 8 + static_cast<int>(5.0f * std::cos(a)), 8 + static_cast<int>(5.0f * std::sin(a)), 124, 58, 180);
    }
}

void paintCantusShard(Painter& p)
{
    for (int y = 3; y <= 13; ++y) {
        const int d = std::abs(y - 8);
        // Rows 3 and 13, where d is 5, start one pixel further in, which trims the two left
        // corners.
        for (int x = d < 5 ? 5 : 6; x <= 10; ++x)
            opaquePx(p, x, y, 96 + static_cast<int>(pixelHash(x, y, 620) % 41u), 74,
                     182 + static_cast<int>(pixelHash(x, y, 621) % 49u));
    }
    opaquePx(p, 8, 4, 236, 218, 255);
}

} // namespace

// Returns false for a tile outside its set without touching the layer, clear() included.
bool paintComputedIconTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    if (tile == 443) {
        paintStarfallPearl(p);
        return true;
    }
    switch (tile) {
    case 349: p.clear(); paintSixSpokeStar(p, 4, 54, 220, 82, 255, 240, 74, 180); return true;
    case 441: p.clear(); paintSixSpokeStar(p, 5, 168, 96, 232, 220, 30, 20, 42); return true;
    case 461: p.clear(); paintMushroom(p, true); return true;
    case 476: p.clear(); paintMushroom(p, false); return true;
    case 357: p.clear(); paintSeashell(p); return true;
    case 462: p.clear(); paintDropping(p); return true;
    case 437: p.clear(); paintLead(p); return true;
    case 444: p.clear(); paintVoidSilk(p); return true;
    case 447: p.clear(); paintObsidianSeal(p); return true;
    case 442: p.clear(); paintCantusShard(p); return true;
    default: return false;
    }
}

} // namespace tevak2
