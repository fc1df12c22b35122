/*
 * Paints 16 by 16 block faces as a base fill with single pixels, strips and shapes laid over it.
 * paintSpeckledFaceTile looks the tile index up in the speckled table, then in the mound table,
 * then in a switch for faces with their own painter. It returns true once a face is painted and
 * false, with nothing drawn, for an index it doesn't know. The layers depend on order: the base
 * goes down first, then hashed pixels, then fixed details.
 */
#include "painter/TileRecipes.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// A pixel takes this colour when every bit of mask is zero in its hash, so more set bits give
// fewer specks: mask 7 accepts v = 8, while mask 31 rejects 8 and accepts 32.
struct SpeckRule {
    uint32_t mask;
    int r, g, b;
};

// Base fill, hash constants, region and up to three rules in order.
struct SpeckledFaceRow {
    int tile;
    int r, g, b, amplitude, seed;
    uint32_t c0, cy, cx;
    // Both ends are inclusive and apply to x and y alike; 3 and 12 leave a border of three pixels
    // with the plain fill.
    int lo, hi;
    // Must match the number of rules filled in. A spare entry is all zero, and its mask of 0 would
    // accept any hash and paint black.
    int ruleCount;
    SpeckRule rules[3];
};

// Rule order decides the colour. For tile 166, v = 0 passes both masks and takes the first colour,
// while v = 4 passes only 59 and takes the second. Swapped, the 63 rule could never win.
constexpr SpeckledFaceRow kSpeckledFaces[] = {
    {164, 72, 156, 54, 28, 91, 614, 997, 271, 0, 15, 2, {{31, 230, 30, 220}, {47, 20, 220, 210}}},
    {166, 86, 62, 82, 24, 95, 95, 131, 337, 0, 15, 2, {{63, 18, 210, 180}, {59, 180, 36, 180}}},
    {170, 232, 230, 224, 7, 71, 71, 131, 53, 0, 15, 1, {{7, 220, 218, 212}}},
    {187, 176, 72, 46, 24, 131, 131, 313, 149, 0, 15, 2, {{31, 235, 122, 66}, {47, 104, 40, 38}}},
    {188, 246, 132, 22, 26, 132, 132, 97, 41, 0, 15, 2, {{7, 255, 245, 20}, {11, 210, 28, 20}}},
    {190, 18, 16, 14, 8, 134, 134, 59, 113, 3, 12, 2, {{9, 42, 34, 60}, {21, 20, 70, 72}}},
    {191, 74, 82, 76, 30, 148, 148, 71, 193, 0, 15, 2, {{31, 42, 54, 44}, {47, 118, 44, 64}}},
    {192, 66, 72, 68, 26, 149, 149, 97, 251, 2, 13, 3, {{7, 224, 44, 92}, {19, 255, 220, 72}, {43, 96, 245, 136}}},
};

constexpr const char* kCursedMemeFace[16] = {
    "AAAAAAAAAAAAAAAA",
    "A..............A",
    "A.BC..BC..BC...A",
    "A..............A",
    "A...DD....DD...A",
    "A...DD....DD...A",
    "A...DD....DD...A",
    "A..............A",
    "A..............A",
    "A..............A",
    "A..E........E..A",
    "A...EEEEEEEE...A",
    "A..............A",
    "A.CB..CB..CB...A",
    "A..............A",
    "AAAAAAAAAAAAAAAA",
};
constexpr Ink kCursedMemeInks[] = {
    {'A', 24, 22, 18}, {'B', 20, 220, 210}, {'C', 230, 30, 220}, {'D', 10, 10, 10}, {'E', 150, 18, 28},
};

void paintSpeckled(Painter& p, const SpeckledFaceRow& row)
{
    p.fillNoise(row.r, row.g, row.b, row.amplitude, row.seed);
    for (int y = row.lo; y <= row.hi; ++y)
        for (int x = row.lo; x <= row.hi; ++x) {
            const uint32_t v = mix32(row.c0 + row.cy * static_cast<uint32_t>(y) + row.cx * static_cast<uint32_t>(x));
            bool painted = false;
            for (int i = 0; i < row.ruleCount && !painted; ++i) {
                const SpeckRule& rule = row.rules[i];
                if ((v & rule.mask) != 0)
                    continue;
                // Mask 7 has left v a multiple of 8, so k is 0, 2, 4, 6 or 8; v = 16 gives 6 and a
                // speck of 214, 212, 206.
                const int k = row.tile == 170 ? static_cast<int>(v % 10u) : 0;
                opaquePx(p, x, y, rule.r - k, rule.g - k, rule.b - k);
                painted = true;
            }
            // Fallback for pixels that no rule took, limited to the diagonals where x + y is 0, 11
            // or 22.
            if (!painted && row.tile == 164 && (v & 3u) == 0 && (x + y) % 11 == 0)
                opaquePx(p, x, y, 30, 36, 30);
        }
    if (row.tile == 188) {
        fillRect(p, 0, 0, 15, 0, 64, 18, 8);
        fillRect(p, 0, 15, 15, 15, 64, 18, 8);
        fillRect(p, 0, 0, 0, 15, 64, 18, 8);
        fillRect(p, 15, 0, 15, 15, 64, 18, 8);
    } else if (row.tile == 191) {
        for (int i = 0; i < 4; ++i) {
            opaquePx(p, 2 + 4 * i, 2, 48, 58, 50);
            opaquePx(p, 1 + 4 * i, 7, 48, 58, 50);
            opaquePx(p, 4 * i, 12, 48, 58, 50);
        }
    } else if (row.tile == 192) {
        opaquePx(p, 5, 5, 255, 244, 120);
        opaquePx(p, 10, 8, 255, 244, 120);
        opaquePx(p, 7, 11, 244, 52, 112);
        opaquePx(p, 8, 11, 244, 52, 112);
    }
}

void paintCampfireLog(Painter& p)
{
    p.fillNoise(81, 50, 35, 5, 50);
    for (int y = 0; y < 16; ++y) {
        // The cast cuts toward zero, so o is -1, 0 or 1. At y = 3 the value 1.99 becomes 1 and
        // moves the stripes one pixel left.
        const int o = static_cast<int>(2.0f * std::sin(0.55f * static_cast<float>(y)));
        for (int x = 0; x < 16; ++x) {
            if (x + o < 0)
                continue;
            const int k = (x + o) % 5;
            if (k == 1)
                opaquePx(p, x, y, 135, 85, 47);
            else if (k == 0)
                opaquePx(p, x, y, 47, 31, 27);
        }
    }
}

void paintCampfireTop(Painter& p)
{
    p.fillNoise(60, 60, 62, 10, 51);
    for (int i = 0; i < 16; ++i) {
        opaquePx(p, i, 7, 120, 86, 48);
        opaquePx(p, i, 8, 100, 72, 40);
        opaquePx(p, 7, i, 120, 86, 48);
        opaquePx(p, 8, i, 100, 72, 40);
    }
    constexpr int ash[8] = {41, 33, 40, 35, 43, 43, 47, 35};
    // Comes after the beams because the diagonal crosses them at (7, 7) and (8, 8).
    for (int i = 0; i < 8; ++i)
        opaquePx(p, 4 + i, 4 + i, ash[i], ash[i], ash[i] + 4);
}

void paintLitCampfire(Painter& p)
{
    p.clear();
    for (int y = 2; y <= 14; ++y) {
        const float c = 7.5f + 1.2f * std::sin(0.7f * static_cast<float>(y));
        const float w = 0.42f * static_cast<float>(y - 1);
        // The floor of 1 keeps the narrow tip bright. At y = 2, w is 0.42 and x = 9 lies 0.32 from
        // the centre, so t is 0.32 and yellow; divided by w it would be 0.76 and red.
        const float m = std::max(w, 1.0f);
        for (int x = 2; x <= 13; ++x) {
            const float d = std::fabs(static_cast<float>(x) - c);
            if (d > w)
                continue;
            const float t = d / m;
            if (t < 0.4f)
                opaquePx(p, x, y, 255, 226, 123);
            else if (t < 0.75f)
                opaquePx(p, x, y, 255, 153, 24);
            else
                opaquePx(p, x, y, 255, 79, 24);
        }
    }
}

void paintOhioGrassSide(Painter& p)
{
    p.fillNoise(88, 64, 82, 18, 92);
    for (int x = 0; x < 16; ++x) {
        // One hash per column sets the depth. d is 0 to 4 and the loop includes d + 1, so the
        // grass is 2 to 6 pixels deep.
        const int d = static_cast<int>(pixelHash(x, 0, 93) % 5u);
        for (int y = 0; y <= d + 1; ++y) {
            const int n = static_cast<int>(pixelHash(x, y, 94) % 49u);
            opaquePx(p, x, y, 48 + n, 132 + n, 30 + n);
        }
        // Leaves one row of base fill between grass and dot: d = 4 ends the grass at y = 5 and
        // puts the dot at 7.
        if (x % 5 == 0)
            opaquePx(p, x, d + 3, 230, 30, 220);
    }
}

void paintJungleLeaves(Painter& p)
{
    p.fillNoise(36, 118, 48, 30, 168);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t v = pixelHash(x, y, 169);
            // Mask 11 accepts sums that are 0 or 4 modulo 16. At (0, 0) the sum is 13 to 19, so
            // only v % 7 = 3, making 16, gives a dark pixel.
            if (((13u + 3u * y + 5u * x + v % 7u) & 11u) == 0)
                opaquePx(p, x, y, 18, 84, 36);
        }
}

struct MoundRow {
    int tile, r, g, b, amplitude, seed, lo, hi;
    float s, cy, limit;
    int hashSeed, m, br, bg, bb;
};

constexpr MoundRow kMounds[] = {
    {173, 146, 106, 62, 18, 122, 2, 13, 0.45f, 10.5f, 24.0f, 123, 27, 121, 79, 37},
    {195, 72, 50, 34, 20, 158, 3, 12, 0.85f, 9.0f, 22.0f, 159, 37, 74, 44, 20},
};

// Fills the part of an ellipse that lies within lo to hi. A smaller s widens it, and hi can cut it
// flat, as for tile 173, whose curve would continue below row 13.
void paintMound(Painter& p, const MoundRow& row)
{
    p.fillNoise(row.r, row.g, row.b, row.amplitude, row.seed);
    for (int y = row.lo; y <= row.hi; ++y)
        for (int x = row.lo; x <= row.hi; ++x) {
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - row.cy;
            if (dx * dx * row.s + dy * dy >= row.limit)
                continue;
            // m must not be 0; n runs from 0 to m - 1.
            const int n = static_cast<int>(pixelHash(x, y, row.hashSeed) % static_cast<uint32_t>(row.m));
            opaquePx(p, x, y, row.br + n, row.bg + n, row.bb + n);
        }
    if (row.tile == 173) {
        opaquePx(p, 7, 9, 45, 28, 20);
        opaquePx(p, 8, 9, 45, 28, 20);
        fillRect(p, 6, 10, 9, 11, 45, 28, 20);
    } else {
        // Any row other than 173 gets this strip. For 195 it covers exactly the mound's top row, x
        // = 5 to 10.
        fillRect(p, 5, 5, 10, 5, 128, 90, 56);
    }
}

} // namespace

bool paintSpeckledFaceTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    for (const SpeckledFaceRow& row : kSpeckledFaces)
        if (row.tile == tile) {
            paintSpeckled(p, row);
            return true;
        }
    for (const MoundRow& row : kMounds)
        if (row.tile == tile) {
            paintMound(p, row);
            return true;
        }
    switch (tile) {
    case 161: paintCampfireLog(p); return true;
    case 162: paintCampfireTop(p); return true;
    case 163: paintLitCampfire(p); return true;
    case 165: paintOhioGrassSide(p); return true;
    case 204: paintJungleLeaves(p); return true;
    case 167:
        p.fillNoise(224, 216, 72, 20, 96);
        // The 5 is the length of kCursedMemeInks and has to follow that table.
        overlayTemplate(p, kCursedMemeFace, kCursedMemeInks, 5);
        return true;
    default: return false;
    }
}

} // namespace tevak2
