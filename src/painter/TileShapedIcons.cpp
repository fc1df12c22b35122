/*
 * Draws item icons whose outlines come from formulas and whose grain comes from hashing pixel
 * positions. paintShapedIconTile first looks the tile up in a table of speckled squares and
 * otherwise hands it to paintShapedIcon, which picks a painter. The painters here do not clear:
 * the entry point does so once it has recognised the tile, and calling them without that would
 * draw over old pixels. Hash inputs depend on position and fixed numbers alone, so no random state
 * is involved.
 */
#include "painter/TileRecipes.h"

#include <cmath>

namespace tevak2 {

namespace {

// A square region of an icon, both ends included.
struct SpeckIconRow {
    int tile, lo, hi;
    // Start value and the y and x factors of the hash input. Tile 133 at (5, 5) hashes 9 + 53 * 5
    // + 17 * 5 = 359. Changing any of them rearranges the specks.
    uint32_t c0, cy, cx;
};

constexpr SpeckIconRow kSpeckIcons[] = {
    {133, 5, 11, 9, 53, 17},
    {138, 5, 11, 3, 7, 23},
    {139, 4, 12, 7, 13, 31},
};

void paintSpeckIcon(Painter& p, const SpeckIconRow& row)
{
    for (int y = row.lo; y <= row.hi; ++y)
        for (int x = row.lo; x <= row.hi; ++x) {
            const uint32_t v = mix32(row.c0 + row.cy * static_cast<uint32_t>(y) + row.cx * static_cast<uint32_t>(x));
            if (row.tile == 133) {
                // Three of the four values of the low two bits paint, so this square is dense; the
                // last branch paints on one of four and is sparse.
                if ((v & 3u) != 0)
                    opaquePx(p, x, y, 46, 34, 26);
            } else if (row.tile == 138) {
                // Odd hashes give orange. An even one gives gold only when bits 1 and 2 are clear
                // too, so a hash ending in 8 units of a multiple of 8 is gold, while 2, 4 and 6
                // leave a gap.
                if (v & 1u)
                    opaquePx(p, x, y, 240, 150, 40);
                else if ((v & 6u) == 0)
                    opaquePx(p, x, y, 250, 210, 90);
            } else if ((v & 3u) == 0) {
                opaquePx(p, x, y, 60, 60, 64);
            }
        }
}

// The ellipse test 'k (x - 7.5)^2 + (y - 8)^2 < limit'; k 0 means no test.
bool shapedIconInside(int x, int y, float k, float limit)
{
    if (k == 0.0f)
        return true;
    const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 8.0f;
    return k * (dx * dx) + dy * dy < limit;
}

// Lays the grainy body; paintShapeDetails must run afterwards with the same tile, as its marks
// replace body pixels. Tile 216 is the default case in every switch of both functions, so a new
// tile needs its own case in each.
void paintNoiseShape(Painter& p, int tile)
{
    struct Shape {
        int x0, x1, y0, y1;
        float k, limit;
        // Hash seed, and the modulus that sets the strength of the grain. m must not be 0. The
        // grain n runs from 0 to m - 1, and the base colours leave room for it: 212 + 36 = 248.
        int seed, m;
    };
    Shape s{};
    switch (tile) {
    case 137: s = {6, 9, 2, 13, 0.0f, 0.0f, 71, 37}; break;
    case 142: s = {3, 12, 4, 12, 0.7f, 18.0f, 80, 21}; break;
    case 177: s = {4, 12, 6, 10, 0.0f, 0.0f, 121, 21}; break;
    case 215: s = {4, 11, 4, 12, 0.82f, 18.0f, 144, 25}; break;
    default: s = {3, 12, 3, 12, 0.82f, 20.0f, 145, 37}; break;
    }
    for (int y = s.y0; y <= s.y1; ++y)
        for (int x = s.x0; x <= s.x1; ++x) {
            if (!shapedIconInside(x, y, s.k, s.limit))
                continue;
            const int n = static_cast<int>(pixelHash(x, y, s.seed) % static_cast<uint32_t>(s.m));
            switch (tile) {
            case 137: opaquePx(p, x, y, 212 + n, 132 + n, 30); break;
            case 142: opaquePx(p, x, y, 140 + n, 90 + n, 48 + n); break;
            case 177: opaquePx(p, x, y, 136 + n, 152 + n, 162 + n); break;
            case 215: p.px(x, y, 34 + n, 92 + n, 193 + n, 230); break;
            // Green gets half the grain, centred on 82: n = 0 gives 73 and n = 36 gives 91. Red
            // takes it in full.
            default: p.px(x, y, 212 + n, 82 + (n - 18) / 2, 22, 245); break;
            }
        }
}

void paintShapeDetails(Painter& p, int tile)
{
    switch (tile) {
    case 137:
        for (int y = 2; y <= 12; y += 2) {
            opaquePx(p, 6, y, 250, 210, 90);
            opaquePx(p, 9, y, 250, 210, 90);
        }
        break;
    case 142:
        for (int x = 4; x <= 10; x += 2)
            opaquePx(p, x, 4, 110, 72, 40);
        break;
    case 177:
        // Row 5 lies just outside the body, which starts at row 6, and adds a light edge. The dark
        // edge replaces the body's last row.
        fillRect(p, 5, 5, 11, 5, 190, 205, 214);
        fillRect(p, 5, 10, 11, 10, 82, 94, 104);
        break;
    case 215:
        // The body covers columns 6 to 9 in this row, so the light rim sticks out one pixel at
        // both ends.
        for (int x = 5; x <= 10; ++x)
            p.px(x, 4, 126, 204, 255, 245);
        opaquePx(p, 6, 6, 210, 244, 255);
        opaquePx(p, 7, 6, 176, 228, 255);
        break;
    default: {
        constexpr int spots[14][2] = {{5, 5}, {7, 5}, {6, 6}, {7, 6}, {8, 6}, {9, 6}, {8, 7},
                                      {10, 7}, {7, 8}, {10, 8}, {10, 9}, {8, 10}, {9, 10}, {9, 11}};
        for (const auto& q : spots)
            opaquePx(p, q[0], q[1], 255, 205, 56);
        opaquePx(p, 6, 4, 255, 236, 116);
        opaquePx(p, 7, 4, 255, 236, 116);
        break;
    }
    }
}

void paintBiomass(Painter& p)
{
    for (int y = 4; y <= 12; ++y)
        for (int x = 3; x <= 12; ++x) {
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 8.5f;
            if (dx * dx + dy * dy >= 22.0f)
                continue;
            const uint32_t v = mix32(static_cast<uint32_t>(5 + 17 * y + 37 * x));
            // All three channels use the same hash. As 30 divides 60, red follows green: a green
            // offset of 47 always comes with a red offset of 17.
            opaquePx(p, x, y, 50 + static_cast<int>(v % 30u), 70 + static_cast<int>(v % 60u),
                     30 + static_cast<int>(v % 25u));
        }
}

void paintRottenFlesh(Painter& p)
{
    for (int y = 5; y <= 11; ++y)
        for (int x = 4; x <= 11; ++x) {
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 8.0f;
            if (dx * dx + dy * dy >= 12.0f)
                continue;
            const uint32_t v = mix32(static_cast<uint32_t>(19 * x + 41 * y));
            // Bit 0 picks red and bit 1 picks green, so four shades mix.
            opaquePx(p, x, y, (v & 1u) ? 120 : 96, (v & 2u) ? 110 : 86, 60);
        }
}

void paintStrands(Painter& p, int tile)
{
    if (tile == 141) {
        for (int x = 2; x <= 13; ++x) {
            // The cast cuts toward zero, so offsets run from -2 to 2 and anything between -1 and 1
            // lies flat. Column 2 gives 2.43, hence 2, and paints rows 10 and 11.
            const int o = static_cast<int>(2.5f * std::sin(0.9f * static_cast<float>(x)));
            opaquePx(p, x, 8 + o, 235, 235, 238);
            opaquePx(p, x, 9 + o, 200, 200, 205);
        }
        return;
    }
    for (int x = 2; x <= 13; ++x) {
        const int o = static_cast<int>(3.0f * std::sin(0.8f * static_cast<float>(x) + 1.0f));
        opaquePx(p, x, 9 + o, 150, 190, 90);
        opaquePx(p, x, 10 + o, 120, 160, 70);
    }
    // A lighter strand with another wavelength. Drawn last, it wins wherever it crosses the first
    // one.
    for (int x = 3; x <= 12; ++x) {
        const int o = static_cast<int>(2.5f * std::sin(0.7f * static_cast<float>(x)));
        opaquePx(p, x, 6 + o, 170, 205, 110);
    }
}

void paintWailerTear(Painter& p)
{
    for (int y = 4; y <= 11; ++y) {
        const float half = static_cast<float>(y - 4) / 2.0f;
        for (int x = 4; x <= 11; ++x) {
            const float dx = static_cast<float>(x) - 7.5f;
            // The half width grows by 0.5 a row and the comparison is strict: row 8 has 2.0 and
            // fills columns 6 to 9, row 11 has 3.5 and fills 5 to 10.
            if (dx * dx < half * half)
                p.px(x, y, 200, 235, 240, 210);
        }
    }
    p.px(7, 3, 210, 240, 245, 210);
    p.px(8, 3, 210, 240, 245, 210);
    p.px(6, 7, 245, 252, 255, 220);
}

void paintCorn(Painter& p)
{
    for (int y = 1; y <= 15; ++y) {
        // One hash per row, shared by both stalk columns, so the grain runs in bands across the
        // stalk.
        const int n = static_cast<int>(pixelHash(7, y, 61) % 25u);
        opaquePx(p, 7, y, 42 + n, 120 + n, 36 + n);
        opaquePx(p, 8, y, 48 + n, 128 + n, 40 + n);
    }
    for (int y0 = 3; y0 <= 12; y0 += 3) {
        opaquePx(p, 5, y0, 70, 150, 58);
        opaquePx(p, 4, y0 + 1, 64, 140, 52);
        opaquePx(p, 10, y0 + 1, 70, 150, 58);
        opaquePx(p, 11, y0 + 2, 64, 140, 52);
    }
    // The cob covers the stalk laid down above, so it has to follow it. The leaves stay clear of
    // columns 6 to 9 and are not hidden.
    for (int y = 4; y <= 10; ++y)
        for (int x = 6; x <= 9; ++x) {
            const uint32_t v = mix32(static_cast<uint32_t>(61 + 167 * y + 41 * x));
            const int blue = 40 + static_cast<int>(v & 15u);
            // These two bits are also the lowest bits of blue, so the darker kernels only have
            // blue 40, 44, 48 or 52.
            if ((v & 3u) == 0)
                opaquePx(p, x, y, 210, 180, blue);
            else
                opaquePx(p, x, y, 246, 216, blue);
        }
    opaquePx(p, 7, 3, 60, 150, 60);
    opaquePx(p, 8, 3, 60, 150, 60);
}

void paintFoxTail(Painter& p)
{
    for (int y = 4; y <= 12; ++y)
        for (int x = 4; x <= 11; ++x) {
            const float dx = static_cast<float>(x) - 8.0f, dy = static_cast<float>(y) - 8.5f;
            if (0.75f * (dx * dx) + dy * dy < 18.0f)
                opaquePx(p, x, y, 238, 238, 232);
        }
    // Comes after the pale oval and replaces it in this rectangle, leaving the pale part visible
    // around it.
    fillRect(p, 4, 7, 8, 12, 218, 108, 44);
}

// Expects a cleared painter and returns false for a tile without a case.
bool paintShapedIcon(Painter& p, int tile)
{
    switch (tile) {
    case 137:
    case 142:
    case 177:
    case 215:
    case 216:
        paintNoiseShape(p, tile);
        paintShapeDetails(p, tile);
        return true;
    case 159: paintBiomass(p); return true;
    case 143: paintRottenFlesh(p); return true;
    case 141:
    case 158: paintStrands(p, tile); return true;
    case 146: paintWailerTear(p); return true;
    case 160:
        greyDisc(p, 6, 7, 2);
        greyDisc(p, 10, 9, 2);
        greyDisc(p, 8, 11, 1);
        return true;
    case 169: paintCorn(p); return true;
    case 212: paintFoxTail(p); return true;
    default: return false;
    }
}

} // namespace

bool paintShapedIconTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    for (const SpeckIconRow& row : kSpeckIcons)
        if (row.tile == tile) {
            p.clear();
            paintSpeckIcon(p, row);
            return true;
        }
    switch (tile) {
    // This list has to match the cases of paintShapedIcon. A tile added only there is never
    // reached, and one added only here clears the icon and then returns false.
    case 137: case 142: case 177: case 215: case 216: case 159: case 143:
    case 141: case 158: case 146: case 160: case 169: case 212:
        p.clear();
        return paintShapedIcon(p, tile);
    default: return false;
    }
}

} // namespace tevak2
