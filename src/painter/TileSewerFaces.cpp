/*
 * Paints block faces by laying a noise background with fillNoise and then drawing details over it.
 * paintSewerFaceTile selects by tile number, draws many faces itself and leaves the rest to
 * helpers for vents, rings, bricks and turfs. Each face passes its own base colour and seed, and
 * what is drawn later covers what came before, so the background must come first. Nothing is
 * stored between calls. Numbers without a face return false before the background is laid.
 */
#include "painter/TileRecipes.h"

#include <cmath>
#include <cstdlib>

namespace tevak2 {

namespace {

// Returns the squared distance from pixel (8, 8), which avoids a square root. Limits compared with
// it are squares too: 25 stands for a radius of 5.
int sewerCentreDistance(int x, int y)
{
    return (x - 8) * (x - 8) + (y - 8) * (y - 8);
}

// Filled by position at the calls, so the order of the fields matters. outer and core are squared
// distances, and core must be the smaller one for a ring to show. The first colour is the ring,
// the second the core.
struct VentDisc {
    int firstRow, outer, core;
    int rr, rg, rb;
    int cr, cg, cb;
};

// Beyond outer the background stays. With outer 23 and core 8, pixel (6, 6) gives 8 and belongs to
// the core, (8, 4) gives 16 and belongs to the ring, and (4, 5) gives 25 and is skipped.
void paintVentDisc(Painter& p, const VentDisc& v)
{
    for (int y = v.firstRow; y <= 13; ++y)
        for (int x = 0; x < 16; ++x) {
            const int d = sewerCentreDistance(x, y);
            if (d > v.outer)
                continue;
            if (d <= v.core)
                opaquePx(p, x, y, v.cr, v.cg, v.cb);
            else
                opaquePx(p, x, y, v.rr, v.rg, v.rb);
        }
}

// Unlike paintVentDisc, this leaves a band of background between core and ring. With core 6 and a
// ring from 16 to 33, pixel (8, 5) gives 9 and keeps the noise. The loop bounds keep the disc off
// the edge lines that the callers draw.
void paintRingDisc(Painter& p, int low, int high, int rr, int rg, int rb, int core, int cr, int cg, int cb)
{
    for (int y = 2; y <= 13; ++y)
        for (int x = 2; x <= 13; ++x) {
            const int d = sewerCentreDistance(x, y);
            if (d >= low && d <= high)
                opaquePx(p, x, y, rr, rg, rb);
            else if (d <= core)
                opaquePx(p, x, y, cr, cg, cb);
        }
}

template <size_t N>
void sewerPoints(Painter& p, const int (&pts)[N][2], int r, int g, int b)
{
    for (const auto& q : pts)
        opaquePx(p, q[0], q[1], r, g, b);
}

void paintSepticBricks(Painter& p)
{
    p.fillNoise(48, 78, 58, 8, 6199068);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // k is the brick course. Shifting by 4 in each course staggers the upright joints:
            // columns 0 and 8 in course 0, columns 4 and 12 in course 1. Rows 0, 5, 10 and 15 are
            // mortar throughout.
            const int k = y / 5;
            if (y % 5 == 0 || (x + 4 * k) % 8 == 0)
                opaquePx(p, x, y, 20, 38, 28);
            else if ((5 * y + 3 * x) % 19 == 0)
                opaquePx(p, x, y, 92, 132, 70);
        }
}

void paintPitchTurf(Painter& p)
{
    p.fillNoise(38, 142, 62, 9, 12650865);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Squares of 4 by 4 pixels alternate: (4, 0) gives 1 and is painted, (4, 4) gives 2
            // and keeps the noise.
            if ((x / 4 + y / 4) % 2 == 1)
                opaquePx(p, x, y, 42, 156, 68);
            // A separate test, not an else, so flecks land on both kinds of square. For (3, 12)
            // the sum is 84 + 39 = 123, which is 3 * 41.
            if ((7 * y + 13 * x) % 41 == 0)
                opaquePx(p, x, y, 82, 188, 88);
        }
}

// Rounds to the nearest whole number, with halves away from zero. A cast alone would cut toward
// zero and shift the curves.
int turfNearest(float v)
{
    return static_cast<int>(std::round(v));
}

void paintBrandedTurf(Painter& p, int tile)
{
    switch (tile) {
    case 594:
        p.fillNoise(24, 154, 62, 14, 297489);
        for (int y = 2; y <= 13; ++y) {
            // The centre is 4 * sin(0.52 * y) + 5, so it swings from 1 to 9 and the two pixels
            // stay within columns 4 to 13. Row 3 gives 9 and row 9 gives 1.
            const int c = turfNearest(std::fma(std::sin(0.52f * static_cast<float>(y)), 4.0f, 5.0f));
            opaquePx(p, c + 3, y, 126, 244, 106);
            opaquePx(p, c + 4, y, 58, 214, 86);
        }
        break;
    case 595:
        p.fillNoise(18, 16, 20, 7, 5144337);
        for (int y = 1; y <= 14; ++y) {
            // k grows from 0 to 4 and moves the two lines toward each other. At k = 3, rows 9 to
            // 11, both are in column 7 and the second colour wins; then they have crossed.
            const int k = y / 3;
            opaquePx(p, 4 + k, y, 224, 20, 32);
            opaquePx(p, 10 - k, y, 150, 10, 24);
        }
        break;
    case 596:
        p.fillNoise(78, 118, 152, 13, 10553879);
        for (int x = 1; x <= 14; ++x)
            for (int y = 13 - std::abs(x - 8); y <= 14; ++y)
                opaquePx(p, x, y, 206, 226, 238);
        opaquePx(p, 7, 2, 240, 248, 255);
        opaquePx(p, 3, 3, 240, 248, 255);
        opaquePx(p, 12, 4, 240, 248, 255);
        break;
    case 597: {
        p.fillNoise(14, 112, 114, 10, 10398732);
        constexpr int kEyeCentres[3][2] = {{4, 4}, {11, 5}, {7, 11}};
        for (const auto& c : kEyeCentres) {
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (std::abs(x - c[0]) + std::abs(y - c[1]) <= 2)
                        opaquePx(p, x, y, 72, 42, 150);
            opaquePx(p, c[0], c[1], 244, 194, 42);
        }
        break;
    }
    case 598:
        p.fillNoise(18, 44, 122, 10, 13720297);
        for (int x = 1; x <= 14; ++x)
            opaquePx(p, x, 10 - turfNearest(std::sin(0.105f * static_cast<float>(x)) * 5.0f), 72, 212, 246);
        opaquePx(p, 11, 3, 232, 246, 255);
        opaquePx(p, 14, 8, 232, 246, 255);
        opaquePx(p, 3, 12, 232, 246, 255);
        break;
    case 599:
        p.fillNoise(204, 72, 20, 8, 940561);
        for (int y : {1, 6, 11})
            fillRect(p, 0, y, 15, y, 238, 236, 218);
        for (int x : {2, 8, 14})
            fillRect(p, x, 0, x, 15, 32, 34, 32);
        break;
    // Serves tile 600, the one number the dispatcher sends that has no case above. The two bands
    // come last and cover the diagonal in rows 13 and 14.
    default:
        p.fillNoise(26, 48, 104, 8, 985617);
        for (int i = 0; i < 16; ++i) {
            opaquePx(p, i, i, 224, 34, 44);
            opaquePx(p, i + 1, i, 244, 240, 226);
        }
        fillRect(p, 0, 13, 15, 13, 188, 24, 34);
        fillRect(p, 0, 14, 15, 14, 238, 238, 226);
        break;
    }
}

} // namespace

// The sewer world's block faces and the branded turfs (548..600).
bool paintSewerFaceTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    switch (tile) {
    case 548:
        p.fillNoise(44, 66, 42, 10, 1701);
        paintVentDisc(p, {3, 23, 8, 78, 128, 70, 20, 32, 22});
        // A translucent zigzag in columns 8 and 7, from row 1 to row 6, drawn last so that it
        // rises in front of the vent.
        for (int i = 0; i < 6; ++i)
            p.px(8 - i % 2, 1 + i, 132, 255, 142, 170);
        return true;
    case 549:
        p.fillNoise(94, 56, 24, 11, 452446);
        paintVentDisc(p, {2, 24, 7, 154, 94, 38, 32, 26, 18});
        opaquePx(p, 7, 6, 218, 174, 48);
        opaquePx(p, 8, 5, 244, 214, 78);
        return true;
    case 552: {
        p.fillNoise(116, 72, 24, 9, 787110);
        paintVentDisc(p, {3, 25, 8, 228, 194, 78, 38, 30, 18});
        constexpr int kKernels[3][2] = {{5, 3}, {9, 2}, {12, 5}};
        for (const auto& k : kKernels) {
            opaquePx(p, k[0], k[1], 255, 244, 182);
            opaquePx(p, k[0] + 1, k[1], 242, 218, 120);
        }
        return true;
    }
    case 562:
        p.fillNoise(42, 58, 52, 8, 10096465);
        paintRingDisc(p, 16, 33, 174, 106, 48, 6, 70, 222, 126);
        for (int x = 2; x <= 13; ++x) {
            opaquePx(p, x, 1, 112, 132, 118);
            opaquePx(p, x, 14, 20, 30, 26);
        }
        return true;
    case 567:
        p.fillNoise(62, 78, 82, 7, 10101233);
        paintRingDisc(p, 19, 37, 168, 204, 198, 11, 72, 228, 255);
        for (int i = 3; i <= 12; ++i) {
            opaquePx(p, i, 1, 190, 224, 222);
            opaquePx(p, 1, i, 190, 224, 222);
        }
        opaquePx(p, 8, 8, 244, 255, 174);
        return true;
    case 563: {
        p.fillNoise(24, 36, 38, 5, 7463585);
        for (int y = 3; y <= 12; ++y)
            for (int x = 3; x <= 12; ++x)
                opaquePx(p, x, y, 18, y % 2 == 1 ? 70 : 62, x % 2 == 1 ? 76 : 68);
        constexpr int kCrack[][2] = {{5, 5}, {6, 5}, {7, 6}, {8, 6}, {9, 7}, {8, 9}, {9, 9}, {6, 10}, {7, 10}, {5, 11}};
        sewerPoints(p, kCrack, 68, 246, 210);
        fillRect(p, 4, 12, 11, 12, 198, 116, 42);
        return true;
    }
    case 573: {
        p.fillNoise(54, 70, 66, 7, 10411607);
        for (int y = 2; y <= 13; ++y)
            for (int x = 3; x <= 12; ++x)
                opaquePx(p, x, y, y % 2 == 0 ? 72 : 82, x % 2 == 1 ? 105 : 96, 88);
        // The points form an arch: each lies as many columns from 8 as its row lies below 5,
        // ending at (4, 9) and (12, 9).
        constexpr int kGlow[][2] = {{8, 5}, {7, 6}, {9, 6}, {6, 7}, {10, 7}, {5, 8}, {11, 8}, {4, 9}, {12, 9}};
        sewerPoints(p, kGlow, 76, 246, 224);
        opaquePx(p, 8, 8, 255, 224, 82);
        return true;
    }
    case 550: paintSepticBricks(p); return true;
    case 551:
        p.fillNoise(190, 132, 34, 9, 787109);
        for (int y = 2; y <= 13; ++y) {
            opaquePx(p, 3, y, 82, 50, 18);
            opaquePx(p, 12, y, 82, 50, 18);
        }
        fillRect(p, 4, 4, 11, 9, 236, 186, 48);
        // Includes columns 3 and 12, so it covers the posts in row 10.
        fillRect(p, 3, 10, 12, 10, 110, 70, 24);
        return true;
    case 564:
        p.fillNoise(58, 62, 60, 10, 202021575);
        for (int y = 3; y <= 12; ++y)
            for (int x = 2; x <= 13; ++x) {
                // Diagonal stripes three pixels wide: sums 6 to 8 give 2 and are dark, sums 9 to
                // 11 give 3 and are yellow.
                if (((x + y) / 3) % 2 == 0)
                    opaquePx(p, x, y, 34, 42, 40);
                else
                    opaquePx(p, x, y, 232, 170, 36);
            }
        fillRect(p, 5, 5, 10, 10, 18, 24, 22);
        fillRect(p, 6, 7, 9, 7, 168, 244, 84);
        return true;
    case 565:
        p.fillNoise(44, 48, 50, 6, 12625888);
        for (int y : {2, 6, 10})
            fillRect(p, 0, y, 15, y, 100, 112, 112);
        for (int i = 0; i <= 5; ++i) {
            opaquePx(p, 4 + i, 5 + i, 230, 174, 46);
            opaquePx(p, 5 + i, 5 + i, 230, 174, 46);
        }
        return true;
    case 568:
        p.fillNoise(92, 58, 26, 8, 5311143);
        fillRect(p, 2, 3, 13, 5, 48, 34, 22);
        fillRect(p, 2, 6, 13, 12, 104, 68, 28);
        for (int x = 1; x <= 14; ++x) {
            opaquePx(p, x, 2, 194, 140, 48);
            opaquePx(p, x, 13, 66, 40, 18);
        }
        return true;
    case 572:
        p.fillNoise(86, 54, 30, 13, 11543050);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Squared distance from (3, 5). Remainders 0 to 2 draw rings, for example at 32
                // for (7, 9). The rings crowd together farther out because the distance is
                // squared.
                const int e = (x - 3) * (x - 3) + (y - 5) * (y - 5);
                if (e % 31 <= 2)
                    opaquePx(p, x, y, 142, 102, 58);
                if ((3 * y + 11 * x) % 37 == 0)
                    opaquePx(p, x, y, 232, 206, 142);
            }
        return true;
    case 566: paintPitchTurf(p); return true;
    default:
        // The turfs are caught by range, not by a case. A new turf number needs this range widened
        // as well as a case in paintBrandedTurf, or it would return false here.
        if (tile >= 594 && tile <= 600) {
            paintBrandedTurf(p, tile);
            return true;
        }
        return false;
    }
}

} // namespace tevak2
