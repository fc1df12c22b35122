/*
 * Paints ten tiles on a 16 by 16 pixel face, picked by tile number in one switch. Each case first
 * lays a base, either a noise fill or a cleared face, then draws on top of it, so later calls
 * cover earlier ones. The detail comes from character grids paired with ink tables, from
 * rectangles and single pixels, or from a distance test around the middle of the face. The
 * function returns true once a tile is painted and false when the number is not one of its own.
 */
#include "painter/TileRecipes.h"

#include <cmath>

namespace tevak2 {

namespace {

// A grid colour with its own alpha.
struct FramedInk {
    // Matched against the grid characters. No table has an entry for '.', which is what makes a
    // dot leave the base showing.
    char symbol;
    int r, g, b, a;
};

constexpr const char* kGateStrokes[16] = {
    "................",
    "................",
    "................",
    "................",
    "....A...A.......",
    ".......A...A....",
    "......A...A.....",
    ".....A...A......",
    "....A...A.......",
    ".......A...A....",
    "......A...A.....",
    ".....A...A......",
    "................",
    "................",
    "................",
    "................",
};
// A runs along the top and left and B along the bottom and right, so the light and dark inks give
// the board a raised edge.
constexpr const char* kFirehouseSign[16] = {
    "................",
    ".AAAAAAAAAAAAAB.",
    ".A............B.",
    ".A......C.....B.",
    ".A......D.....B.",
    ".A.....D.C....B.",
    ".A.....E.C....B.",
    ".A....E...C...B.",
    ".A....E...C...B.",
    ".A............B.",
    ".A..FFFFFFFF..B.",
    ".A...GHGHGH...B.",
    ".A..FFFFFFFF..B.",
    ".A............B.",
    ".ABBBBBBBBBBBBB.",
    "................",
};
// The dots between the B frame and the C panel are part of the picture: the noise base shows
// through there as a one pixel gap.
constexpr const char* kCreativeBattery[16] = {
    "................",
    ".AAAAAAAAAAAAAA.",
    ".ABBBBBBBBBBBBA.",
    ".AB..........BA.",
    ".AB.CCCCCCCC.BA.",
    ".AB.CCCCCDDC.BA.",
    ".AB.CCCCCDDC.BA.",
    ".AB.CCCCDDCC.BA.",
    ".AB.CCCCEDCC.BA.",
    ".AB.CCCEDCCC.BA.",
    ".AB.CCCDDCCC.BA.",
    ".AB.CCCCCCCC.BA.",
    ".AB..........BA.",
    ".ABBBBBBBBBBBBA.",
    ".AAAAAAAAAAAAAA.",
    "................",
};
constexpr const char* kBucketBlock[16] = {
    "................",
    "................",
    "................",
    ".....A....A.....",
    "..BBBBBBBBBBBB..",
    "...CDDDDDDDDC...",
    "...CDDDDDDDDC...",
    "...CDDDDDDDDC...",
    "...CDDDDDDDDC...",
    "...CDDDDDDDDC...",
    "...CDDDDDDDDC...",
    "...CDDDDDDDDC...",
    "...CDDDDDDDDC...",
    "...CCCCCCCCCC...",
    "................",
    "................",
};
constexpr const char* kRoseChandelier[16] = {
    "................",
    ".......AB.......",
    ".......AB.......",
    ".......AB.......",
    ".......AB.......",
    ".......AB.......",
    ".......AB.......",
    ".......AB.......",
    "...CCCCCCCCCC...",
    "....D..AD...D...",
    "......EAB.E.....",
    ".....E.ABE......",
    "....E..AE.......",
    ".......EB..E....",
    ".......AB.......",
    "................",
};
constexpr const char* kCoralPlant[16] = {
    "................",
    "................",
    "................",
    "................",
    ".....A.....B....",
    "......CDEF......",
    "....G.HDEI.J....",
    "....GK.DE.LJ....",
    "...G.M.DE.N.J...",
    "...GO..DE..PJ...",
    "....Q..DE..R....",
    ".......DE.......",
    ".......DE.......",
    ".......DE.......",
    ".......DE.......",
    "................",
};

constexpr FramedInk kGateStrokeInks[] = {{'A', 172, 92, 248, 240}};
constexpr FramedInk kFirehouseInks[] = {{'A', 252, 224, 164, 255}, {'B', 98, 18, 18, 255},  {'C', 255, 92, 24, 255},
                                        {'D', 255, 246, 178, 255}, {'E', 255, 188, 46, 255}, {'F', 244, 210, 132, 255},
                                        {'G', 78, 174, 66, 255},   {'H', 62, 132, 66, 255}};
constexpr FramedInk kBatteryInks[] = {{'A', 50, 238, 226, 255}, {'B', 24, 126, 128, 255}, {'C', 6, 24, 30, 255},
                                      {'D', 255, 232, 70, 255}, {'E', 255, 248, 132, 255}};
constexpr FramedInk kBucketBlockInks[] = {{'A', 144, 152, 160, 255}, {'B', 210, 218, 224, 255},
                                          {'C', 108, 118, 124, 255}, {'D', 150, 156, 162, 255}};
constexpr FramedInk kChandelierInks[] = {{'A', 220, 142, 118, 235}, {'B', 252, 184, 148, 235}, {'C', 230, 150, 124, 235},
                                         {'D', 255, 220, 104, 245}, {'E', 255, 232, 126, 220}};
// The branch inks fade row by row away from the stem. On the left C, H, K, M, O, Q gain 8 green
// and about 5 blue per row (118, 126, 134 and so on); on the right F, I, L, N, P, R gain 10 green.
constexpr FramedInk kCoralInks[] = {
    {'A', 255, 190, 92, 255}, {'B', 124, 220, 232, 255}, {'C', 244, 118, 78, 255},  {'D', 238, 92, 130, 255},
    {'E', 255, 132, 152, 255}, {'F', 178, 82, 225, 255}, {'G', 255, 170, 82, 255},  {'H', 244, 126, 83, 255},
    {'I', 178, 92, 225, 255}, {'J', 116, 208, 220, 255}, {'K', 244, 134, 88, 255},  {'L', 178, 102, 225, 255},
    {'M', 244, 142, 93, 255}, {'N', 178, 112, 225, 255}, {'O', 244, 150, 98, 255},  {'P', 178, 122, 225, 255},
    {'Q', 244, 158, 103, 255}, {'R', 178, 132, 225, 255},
};

// N is deduced from the ink table, so an ink can be added without changing a count. A symbol with
// no ink is skipped silently, and one listed twice would be drawn twice, because the search does
// not stop at the first match.
template <size_t N>
void framedGrid(Painter& p, const char* const rows[16], const FramedInk (&inks)[N])
{
    // The '\0' test ends a row shorter than 16 characters early, leaving the rest of that row as
    // the base painted it.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 && rows[y][x] != '\0'; ++x)
            for (const FramedInk& ink : inks)
                if (ink.symbol == rows[y][x])
                    p.px(x, y, ink.r, ink.g, ink.b, ink.a);
}

// Both bounds are inclusive and serve for x and y alike, so the outline is a square; 2 and 13 give
// one 12 pixels wide.
void framedOutline(Painter& p, int lo, int hi, int r, int g, int b)
{
    fillRect(p, lo, lo, hi, lo, r, g, b);
    fillRect(p, lo, hi, hi, hi, r, g, b);
    fillRect(p, lo, lo, lo, hi, r, g, b);
    fillRect(p, hi, lo, hi, hi, r, g, b);
}

// Squared distance from 7.5, the point between pixels 7 and 8, which keeps shapes symmetric on an
// even grid. The smallest result is 0.5, at the four middle pixels; (1, 7) gives 42.25 + 0.25 =
// 42.5.
float framedDistSq(int x, int y)
{
    const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
    return std::fma(dx, dx, dy * dy);
}

void paintSleepyStarAltar(Painter& p)
{
    p.fillNoise(36, 30, 58, 7, 347);
    // Has to come before the stars, since some of them sit on the outline and replace its pixels,
    // such as (14, 6) and (12, 14).
    framedOutline(p, 1, 14, 104, 112, 164);
    constexpr int stars[10][2] = {{8, 2}, {9, 6}, {14, 6}, {10, 9}, {12, 14}, {8, 11}, {4, 14}, {6, 9}, {2, 6}, {7, 6}};
    for (const auto& s : stars) {
        opaquePx(p, s[0], s[1], 202, 222, 255);
        // The dimmer pixel goes one to the left, so a star's x must be at least 1.
        opaquePx(p, s[0] - 1, s[1], 112, 152, 238);
    }
    opaquePx(p, 8, 8, 250, 236, 170);
    opaquePx(p, 7, 8, 188, 210, 255);
}

void paintJadeGate(Painter& p)
{
    p.clear();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float d = std::sqrt(framedDistSq(x, y));
            if (d < 7.2f)
                p.px(x, y, 24, 24 + static_cast<int>(pixelHash(x, y, 521) % 41u),
                     42 + static_cast<int>(pixelHash(x, y, 522) % 61u), 220);
            // Drawn after the disc because the two overlap between 5.5 and 7.2. The ring reaches
            // the edge of the face: (7, 0) is about 7.52 from the middle, so the loops must cover
            // all 16 rows and columns.
            if (d > 5.5f && d < 7.8f)
                p.px(x, y, 74, 230, 174, 240);
        }
    framedGrid(p, kGateStrokes, kGateStrokeInks);
}

void paintYogaBall(Painter& p)
{
    p.clear();
    for (int y = 1; y <= 14; ++y)
        for (int x = 1; x <= 14; ++x) {
            // Column 0 is at least 56.5 away, so looping from 1 to 14 cuts nothing off the ball.
            if (framedDistSq(x, y) >= 46.0f)
                continue;
            const int n = static_cast<int>(pixelHash(x, y, 534) % 41u);
            // One hash value moves all three channels together. n runs 0 to 40 and k from -20 to
            // 20, giving red 74 to 114, green 74 to 94 and blue 210 to 222.
            const int k = n - 20;
            opaquePx(p, x, y, 74 + n, 84 + k / 2, 216 + k / 3);
        }
    for (int x = 4; x <= 12; ++x)
        p.px(x, 5, 154, 146, 255, 220);
}

} // namespace

// An unhandled number returns false before anything is drawn, so p is left as it was.
bool paintFramedFaceTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    switch (tile) {
    case 280:
        p.fillNoise(150, 164, 174, 7, 321);
        framedOutline(p, 2, 13, 40, 92, 108);
        fillRect(p, 5, 5, 10, 10, 28, 54, 64);
        opaquePx(p, 7, 7, 74, 226, 214);
        opaquePx(p, 8, 8, 244, 196, 58);
        return true;
    case 334:
        p.fillNoise(42, 30, 62, 7, 539);
        framedOutline(p, 2, 13, 92, 248, 128);
        fillRect(p, 5, 5, 5, 10, 246, 74, 190);
        fillRect(p, 8, 5, 8, 10, 74, 220, 246);
        fillRect(p, 11, 5, 11, 10, 250, 220, 84);
        return true;
    case 303: paintSleepyStarAltar(p); return true;
    case 321: paintJadeGate(p); return true;
    case 331: paintYogaBall(p); return true;
    case 310:
        p.fillNoise(188, 34, 30, 5, 435);
        framedGrid(p, kFirehouseSign, kFirehouseInks);
        return true;
    case 335:
        p.fillNoise(10, 48, 52, 7, 540);
        framedGrid(p, kCreativeBattery, kBatteryInks);
        return true;
    case 330:
        p.clear();
        framedGrid(p, kBucketBlock, kBucketBlockInks);
        return true;
    case 339:
        p.clear();
        framedGrid(p, kRoseChandelier, kChandelierInks);
        return true;
    case 272:
        p.clear();
        framedGrid(p, kCoralPlant, kCoralInks);
        return true;
    default: return false;
    }
}

} // namespace tevak2
