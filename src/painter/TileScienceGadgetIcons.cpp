/*
 * Paints gadget, book and armour icons, two from character grids and the rest from short drawing
 * steps. paintScienceGadgetIconTile selects by tile number; simple icons are drawn in the case
 * itself and longer ones in helpers, some of which serve several numbers and branch on the tile
 * again. The drawn icons clear the layer first and then add shapes from back to front, so the
 * order of calls decides what stays visible. An unlisted number returns false with nothing drawn.
 */
#include "painter/TileRecipes.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// F and G form a two-colour diagonal, F where x + y is 15 and G where it is 16, from row 7 down to
// row 11. C, E and D step outside the round shape at the upper right.
constexpr const char* kSgFig504[16] = {
    "................",
    "......AAAA......",
    "....AAABBAAC.D..",
    "...AABBBBBBAE...",
    "..AABBBBBBBBAA..",
    "..ABBBBBBBBBBA..",
    ".AABBBBBBBBBBAA.",
    ".ABBBBBBFGBBBBA.",
    ".ABBBBBFGBBBBBA.",
    ".AABBBFGBHHBBAA.",
    "..ABBFGBIIIIBA..",
    "..AAFGBIIIIIIA..",
    "...AABBIIIIII...",
    "....AAABBAAA....",
    "......AAAA......",
    "................",
};
constexpr FigureInk kSgInk504[] = {
    {'A', 166, 178, 188, 255}, {'B', 30, 35, 42, 255}, {'C', 255, 214, 75, 255}, {'D', 255, 255, 225, 255},
    {'E', 255, 244, 165, 255}, {'F', 188, 198, 206, 255}, {'G', 78, 84, 92, 255}, {'H', 244, 190, 12, 255},
    {'I', 255, 190, 42, 255},
};
constexpr const char* kSgFig507[16] = {
    "................",
    "......AAAA......",
    "....AABBBBAA....",
    "...ABBBBBBBBA...",
    "..ABBCCCCCCBBA..",
    "..ABCCCCCCCCBA..",
    ".ABBCCCCCCCCBBA.",
    ".ABBDDDDDDDEBBA.",
    ".ABBBDDDDDDBBBA.",
    ".ABBBDDDDDEEBBA.",
    "..ABBBDDDDBBBA..",
    "..ABBBDDDDBBBA..",
    "...ABBBDDEBBA...",
    "....AABDDBAA....",
    "......AAAA......",
    "................",
};
constexpr FigureInk kSgInk507[] = {
    {'A', 86, 188, 210, 255}, {'B', 24, 34, 45, 255}, {'C', 64, 72, 84, 255}, {'D', 205, 222, 226, 255},
    {'E', 96, 238, 255, 255},
};

// The centre 7.5 lies between pixels, which makes the disc symmetric on a 16 pixel tile. The
// limits are squared distances: with 46, pixel (1, 6) gives 42.25 + 2.25 = 44.5 and is drawn,
// while (1, 5) gives 48.5 and is not. Pixels beyond rimFrom are written a second time in the rim
// colour, so rimFrom must stay below 46 for a rim to appear.
void scienceDisc(Painter& p, int fr, int fg, int fb, int rr, int rg, int rb, float rimFrom)
{
    for (int y = 1; y <= 14; ++y)
        for (int x = 1; x <= 14; ++x) {
            const float dx = static_cast<float>(x) - 7.5f;
            const float dy = static_cast<float>(y) - 7.5f;
            const float d = dx * dx + dy * dy;
            if (d < 46.0f) {
                opaquePx(p, x, y, fr, fg, fb);
                if (d > rimFrom)
                    opaquePx(p, x, y, rr, rg, rb);
            }
        }
}

// Tile 536 gets the first picture and any other number the second; the dispatcher sends just 535
// and 536. Both panels stay inside the rim: their farthest corner, (4, 11), has a squared distance
// of 24.5, below the 33 where the rim begins.
void paintWindowOrb(Painter& p, int tile)
{
    p.clear();
    if (tile == 536) {
        scienceDisc(p, 72, 42, 32, 244, 138, 56, 33.0f);
        fillRect(p, 4, 7, 9, 11, 244, 232, 210);
        // Drawn after the panel because the last point, (8, 7), lies on the panel's top row.
        constexpr int kZig[][2] = {{8, 3}, {7, 4}, {8, 5}, {7, 6}, {8, 7}};
        for (const auto& z : kZig)
            opaquePx(p, z[0], z[1], 255, 110, 24);
    } else {
        scienceDisc(p, 28, 66, 112, 196, 220, 255, 33.0f);
        fillRect(p, 4, 5, 11, 11, 110, 194, 255);
        fillRect(p, 5, 4, 10, 4, 255, 255, 255);
    }
}

// Two strands mirror each other around column 8, since a + b is always 16. The offset o runs from
// -3 to 3, which keeps a in 2 to 8 and b in 8 to 14. In row 2, sin(1.6) rounds to an offset of 3,
// both strands meet in column 8 and the second colour wins.
void paintDnaIcon(Painter& p)
{
    p.clear();
    for (int y = 2; y <= 13; ++y) {
        const float s = std::sin(0.8f * static_cast<float>(y));
        const int o = static_cast<int>(std::round(3.0f * s));
        const int a = 5 + o;
        const int b = 11 - o;
        opaquePx(p, a, y, 92, 214, 255);
        opaquePx(p, b, y, 244, 112, 182);
        // Rows 3, 6, 9 and 12 get a rung. The rectangle includes both ends, so it covers the
        // strand pixels of that row.
        if (y % 3 == 0)
            fillRect(p, std::min(a, b), y, std::max(a, b), y, 220, 220, 236);
    }
}

void paintElectricIngot(Painter& p)
{
    p.clear();
    for (int y = 5; y <= 11; ++y) {
        const int red = 78 + 5 * y;
        // Cuts the lower right corner: the row ends at column 13 down to row 9, then at 12 and 11.
        const int right = y <= 9 ? 13 : (y == 10 ? 12 : 11);
        for (int x = 3; x <= right; ++x)
            opaquePx(p, x, y, red, x % 2 == 1 ? 238 : 214, 244);
    }
    fillRect(p, 5, 5, 11, 5, 218, 255, 255);
    opaquePx(p, 8, 3, 250, 244, 72);
    opaquePx(p, 7, 4, 250, 244, 72);
    opaquePx(p, 9, 4, 250, 244, 72);
}

// Builds four armour shapes from rectangles, with twoToneDot as the shared way to colour a pixel.
void paintRoseGoldPiece(Painter& p, int tile)
{
    p.clear();
    // The rows come first and the columns second, unlike fillRect, which takes corner points. Both
    // ends are included.
    const auto span = [&p](int y0, int y1, int x0, int x1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                twoToneDot(p, x, y);
    };
    if (tile == 522) {
        span(4, 6, 4, 11);
        for (int x : {4, 5, 10, 11})
            span(7, 10, x, x);
    } else if (tile == 524) {
        for (int x : {5, 6, 9, 10})
            span(4, 13, x, x);
    } else if (tile == 523) {
        span(3, 5, 3, 12);
        span(6, 13, 5, 11);
    } else {
        span(9, 13, 3, 6);
        span(9, 13, 9, 12);
    }
}

void paintSlimeBoots(Painter& p)
{
    p.clear();
    // Skipping columns 7 and 8 leaves the gap between the two boots. The sole in row 13 runs
    // across it.
    for (int y = 7; y <= 12; ++y)
        for (int x = 2; x <= 13; ++x)
            if (x <= 6 || x >= 9)
                p.px(x, y, 70, 202, 94, 230);
    p.px(6, 7, 118, 244, 136, 190);
    p.px(12, 7, 118, 244, 136, 190);
    for (int y = 8; y <= 10; ++y) {
        p.px(3, y, 154, 255, 166, 210);
        p.px(10, y, 154, 255, 166, 210);
    }
    for (int x = 2; x <= 13; ++x)
        p.px(x, 13, 34, 128, 58, 245);
}

void paintWeightedSlimeBoots(Painter& p)
{
    p.clear();
    // The body is one row taller and one column wider on each side than in paintSlimeBoots, with
    // the same gap in columns 7 and 8.
    for (int y = 6; y <= 12; ++y)
        for (int x = 1; x <= 14; ++x)
            if (x <= 6 || x >= 9)
                p.px(x, y, 48, 150, 68, 245);
    for (int x : {2, 5, 10, 13})
        for (int y = 8; y <= 11; ++y)
            p.px(x, y, 72, 220, 98, 220);
    fillRect(p, 3, 4, 3, 7, 44, 178, 214);
    fillRect(p, 11, 4, 11, 7, 44, 178, 214);
    opaquePx(p, 4, 3, 196, 255, 238);
    opaquePx(p, 12, 3, 196, 255, 238);
    fillRect(p, 1, 13, 14, 13, 40, 46, 52);
}

} // namespace

// Science, book and gadget icons, the rose gold armour and the slime boots (481..545).
bool paintScienceGadgetIconTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    switch (tile) {
    case 481:
        p.clear();
        fillRect(p, 3, 2, 12, 13, 58, 42, 82);
        fillRect(p, 5, 4, 10, 11, 226, 214, 244);
        for (int y : {5, 8, 11})
            fillRect(p, 6, y, 9, y, 108, 72, 156);
        opaquePx(p, 12, 11, 232, 168, 42);
        opaquePx(p, 13, 12, 232, 168, 42);
        return true;
    case 482:
        p.clear();
        for (int y = 2; y <= 10; ++y)
            for (int x = 0; x <= 15; ++x)
                if ((x - 8) * (x - 8) + (y - 6) * (y - 6) < 24)
                    opaquePx(p, x, y, 246, 132, 194);
        opaquePx(p, 6, 5, 30, 24, 38);
        opaquePx(p, 10, 5, 30, 24, 38);
        opaquePx(p, 8, 8, 184, 62, 122);
        // The string swings between columns 8 and 9 from row 10 to row 15. It starts on the lowest
        // row of the disc, so the two join.
        for (int i = 0; i < 6; ++i)
            opaquePx(p, 8 + i % 2, 10 + i, 230, 220, 214);
        return true;
    case 504: paintFigure(p, kSgFig504, kSgInk504); return true;
    case 507: paintFigure(p, kSgFig507, kSgInk507); return true;
    case 531:
        p.clear();
        fillRect(p, 2, 3, 7, 13, 228, 214, 176);
        fillRect(p, 8, 3, 13, 13, 242, 230, 194);
        for (int y : {5, 8, 11}) {
            fillRect(p, 3, y, 6, y, 92, 76, 66);
            fillRect(p, 9, y, 12, y, 92, 76, 66);
        }
        opaquePx(p, 7, 3, 126, 46, 52);
        opaquePx(p, 8, 3, 126, 46, 52);
        return true;
    case 532: paintDnaIcon(p); return true;
    // The braces give the constant array its own scope; without them, the jump to a later case
    // label would pass its initialisation and not compile.
    case 533: {
        p.clear();
        for (int y = 3; y <= 12; ++y)
            for (int x = 3; x <= 12; ++x)
                if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 28)
                    p.px(x, y, 82, 220, 132, 220);
        constexpr int kDots[][2] = {{4, 4}, {9, 11}, {5, 9}, {10, 7}, {6, 5}, {11, 12}, {7, 10}, {12, 8}};
        for (const auto& d : kDots)
            opaquePx(p, d[0], d[1], 246, 236, 88);
        return true;
    }
    case 534: {
        p.clear();
        fillRect(p, 5, 3, 11, 3, 96, 172, 218);
        for (int y = 4; y <= 12; ++y)
            for (int x = 6; x <= 10; ++x)
                p.px(x, y, 210, 238, 250, 230);
        constexpr int kCross[][2] = {{8, 6}, {8, 7}, {7, 8}, {8, 8}, {9, 8}, {8, 9}, {8, 10}};
        for (const auto& c : kCross)
            opaquePx(p, c[0], c[1], 238, 76, 92);
        fillRect(p, 5, 13, 11, 13, 64, 116, 152);
        return true;
    }
    case 535:
    case 536: paintWindowOrb(p, tile); return true;
    case 545: paintElectricIngot(p); return true;
    // These four share a helper that needs the tile number to choose the shape; 525 takes its last
    // branch.
    case 522:
    case 523:
    case 524:
    case 525: paintRoseGoldPiece(p, tile); return true;
    case 538: paintSlimeBoots(p); return true;
    case 539: paintWeightedSlimeBoots(p); return true;
    default: return false;
    }
}

} // namespace tevak2
