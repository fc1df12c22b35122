/*
 * Paints blocks that mostly consist of a noise base with a figure on top. The entry point finds
 * the base in a table, fills it and then switches to the figure painter, so those painters rely on
 * the noise already being there. Tile 463 is handled before the table because its painter sets
 * each pixel itself. An index found in neither place returns false.
 */
#include "painter/TileRecipes.h"

#include <algorithm>
#include <initializer_list>

namespace tevak2 {

namespace {

struct NoiseBlockBase {
    int tile, r, g, b, amplitude, seed;
};

constexpr NoiseBlockBase kNoiseBlockBases[] = {
    {354, 48, 28, 54, 8, 552},   {436, 132, 88, 45, 10, 177}, {465, 150, 126, 184, 10, 601},
    {466, 30, 132, 96, 12, 602}, {467, 48, 58, 66, 7, 603},   {468, 34, 39, 45, 10, 604},
};

// Two rails, each two pixels thick; the even row of a pair gets the light colour and the odd row
// the dark one.
constexpr int kFenceRailRows[4] = {4, 5, 10, 11};
constexpr int kUraniumCrystals[14][2] = {{3, 4}, {4, 5}, {5, 4}, {10, 3}, {11, 4}, {9, 5}, {7, 8},
                                         {8, 8}, {7, 9}, {8, 10}, {12, 11}, {11, 12}, {3, 12}, {4, 11}};

void paintHomeroomAltar(Painter& p)
{
    for (int y = 1; y <= 14; ++y)
        for (int x = 1; x <= 14; ++x)
            if (x == 1 || x == 14 || y == 1 || y == 14)
                p.px(x, y, 238, 96, 166, 235);
    // Four strips form an inner square frame from 4 to 11; the strokes that follow stay inside it,
    // and the four single coloured pixels sit just outside its corners.
    fillRect(p, 4, 4, 11, 4, 246, 236, 244);
    fillRect(p, 4, 11, 11, 11, 246, 236, 244);
    fillRect(p, 4, 4, 4, 11, 246, 236, 244);
    fillRect(p, 11, 4, 11, 11, 246, 236, 244);
    opaquePx(p, 10, 5, 246, 236, 244);
    opaquePx(p, 9, 6, 246, 236, 244);
    opaquePx(p, 8, 7, 246, 236, 244);
    fillRect(p, 6, 8, 10, 8, 246, 236, 244);
    opaquePx(p, 6, 9, 246, 236, 244);
    opaquePx(p, 6, 10, 246, 236, 244);
    opaquePx(p, 3, 3, 80, 210, 246);
    opaquePx(p, 12, 12, 246, 210, 72);
    opaquePx(p, 12, 3, 118, 64, 238);
    opaquePx(p, 3, 12, 74, 226, 108);
}

void paintOakFence(Painter& p)
{
    for (const int y : kFenceRailRows) {
        if (y % 2 == 0)
            fillRect(p, 0, y, 15, y, 158, 108, 58);
        else
            fillRect(p, 0, y, 15, y, 112, 70, 34);
    }
    // The posts are painted after the rails so that they stand in front, and the small dark pixels
    // where posts and rails meet come last.
    for (int y = 0; y < 16; ++y) {
        opaquePx(p, 2, y, 92, 55, 28);
        opaquePx(p, 3, y, 168, 116, 62);
        opaquePx(p, 12, y, 168, 116, 62);
        opaquePx(p, 13, y, 92, 55, 28);
    }
    for (const int x : {3, 12})
        for (const int y : {5, 10})
            opaquePx(p, x, y, 48, 50, 52);
}

void paintWateryStool(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int n = static_cast<int>(pixelHash(x, y, 667) % 45u);
            // n runs from 0 to 44 and m from -22 to 22. Red follows n fully, while green and blue
            // move by a half and a quarter of m, so the tint stays brown: n = 0 gives 70, 44, 19
            // and n = 44 gives 114, 66, 29.
            const int m = n - 22;
            p.px(x, y, 70 + n, 55 + m / 2, 24 + m / 4, 238);
        }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t h = mix32(static_cast<uint32_t>(667 + 43 * y + 151 * x));
            // The stricter test must come first, since a hash with four zero low bits also passes
            // the second one. In this order light and dark flecks each take about one pixel in 16.
            if ((h & 15u) == 0)
                p.px(x, y, 162, 112, 48, 238);
            else if ((h & 7u) == 0)
                p.px(x, y, 54, 31, 16, 238);
        }
    constexpr int lumps[4][2] = {{4, 8}, {10, 11}, {6, 11}, {11, 9}};
    for (const auto& l : lumps) {
        p.px(l[0], l[1], 205, 159, 83, 238);
        p.px(l[0] + 1, l[1], 126, 78, 32, 238);
        p.px(l[0], l[1] + 1, 126, 78, 32, 238);
    }
}

void paintLavenderBricks(Painter& p)
{
    for (int y = 0; y < 16; ++y) {
        if (y % 5 == 0) {
            fillRect(p, 0, y, 15, y, 222, 208, 232);
            continue;
        }
        // Joints shift by four pixels per course, the same layout as masonryMortar: x = 0 and 8 in
        // the first course, 4 and 12 in the second.
        const int o = 4 * (y / 5);
        for (int x = 0; x < 16; ++x) {
            if ((o + x) % 8 == 0)
                opaquePx(p, x, y, 222, 208, 232);
            else if ((5 * y + 3 * x) % 16 == 0)
                opaquePx(p, x, y, 184, 154, 210);
        }
    }
}

void paintJadeBricks(Painter& p)
{
    for (int y = 0; y < 16; ++y) {
        if (y % 4 == 0) {
            fillRect(p, 0, y, 15, y, 16, 72, 58);
            continue;
        }
        // Bit 2 of y tells odd courses from even ones. Even courses have upright joints at x = 0
        // and 10, odd ones at x = 5 and 15.
        const int o = (y & 4) ? 5 : 0;
        for (int x = 0; x < 16; ++x) {
            if ((o + x) % 10 == 0)
                opaquePx(p, x, y, 16, 72, 58);
            else if ((mix32(static_cast<uint32_t>(602 + 137 * y + 83 * x)) & 15u) == 0)
                opaquePx(p, x, y, 154, 255, 210);
        }
    }
}

void paintPipeBlock(Painter& p)
{
    for (int y = 3; y <= 12; ++y) {
        // k is the distance to the nearer pipe edge, 0 on rows 3 and 12 and 4 on rows 7 and 8, so
        // the middle is brightest and the pipe looks round.
        const int k = std::min(y - 3, 12 - y);
        fillRect(p, 0, y, 15, y, 76 + 9 * k, 88 + 8 * k, 96 + 7 * k);
    }
    // These two lines replace the darkest shading rows with a highlight above and a shadow below.
    // The clamps follow and reach one row past the pipe on either side.
    fillRect(p, 0, 3, 15, 3, 188, 202, 204);
    fillRect(p, 0, 12, 15, 12, 28, 34, 40);
    for (int y = 2; y <= 13; ++y) {
        opaquePx(p, 2, y, 192, 116, 104);
        opaquePx(p, 12, y, 192, 116, 104);
        opaquePx(p, 3, y, 72, 60, 66);
        opaquePx(p, 13, y, 72, 60, 66);
    }
}

void paintUraniumDeposit(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((11 * y + 7 * x) % 29 == 0)
                opaquePx(p, x, y, 20, 25, 30);
    for (const auto& c : kUraniumCrystals) {
        opaquePx(p, c[0], c[1], 76, 224, 42);
        // The light side goes one pixel to the right, so a crystal in column 15 would have none.
        // Entries are painted in table order: the light pixel of (7, 8) is covered by the crystal
        // at (8, 8).
        if (c[0] + 1 <= 15)
            opaquePx(p, c[0] + 1, c[1], 174, 255, 78);
    }
    constexpr int sparkles[4][2] = {{4, 4}, {10, 3}, {8, 8}, {12, 11}};
    // Sparkles must follow the crystals, as they recolour pixels that those have painted.
    for (const auto& s : sparkles)
        opaquePx(p, s[0], s[1], 228, 255, 154);
}

} // namespace

bool paintNoiseBlockTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    if (tile == 463) {
        paintWateryStool(p);
        return true;
    }
    for (const NoiseBlockBase& base : kNoiseBlockBases)
        if (base.tile == tile) {
            p.fillNoise(base.r, base.g, base.b, base.amplitude, base.seed);
            switch (tile) {
            case 354: paintHomeroomAltar(p); break;
            case 436: paintOakFence(p); break;
            case 465: paintLavenderBricks(p); break;
            case 466: paintJadeBricks(p); break;
            case 467: paintPipeBlock(p); break;
            // Only tile 468 reaches this branch; a new table row without its own case would get
            // this figure too.
            default: paintUraniumDeposit(p); break;
            }
            return true;
        }
    return false;
}

} // namespace tevak2
