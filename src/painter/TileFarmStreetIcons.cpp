/*
 * Paints a set of item and crop pictures onto a 16 by 16 tile and picks the picture by tile
 * number. paintFarmStreetIconTile is the way in: it turns the Tile into its index, runs the
 * matching painter and returns true, or returns false with the painter untouched. The pictures
 * drawn here start from p.clear() and are built up in layers, so a later call wins wherever pixels
 * overlap and the order of calls matters. No state is kept between calls.
 */
#include "painter/TileRecipes.h"

#include <cmath>

namespace tevak2 {

namespace {

// The figure fills only columns 5 to 10 and rows 7 to 11, which keeps it inside the cage frame of
// columns 3 to 12 and rows 3 to 13. Each letter used here needs an entry in kCagedAnimalInks.
constexpr const char* kCagedAnimal[16] = {
    "................", "................", "................", "................",
    "................", "................", "................", ".....y....y.....",
    ".....xx.xxx.....", ".....xzxxzx.....", "......xxxx......", ".....xxxx.x.....",
    "................", "................", "................", "................",
};
constexpr FigureInk kCagedAnimalInks[] = {{'x', 178, 116, 76, 255}, {'y', 202, 142, 94, 255}, {'z', 24, 24, 26, 255}};

// s is the growth stage and must be 0, 1 or 2; at 3 the leaves would climb to row -2. The stem top
// is row 9 - 3 * s, so the stages reach rows 9, 6 and 3.
void paintSlurryCrop(Painter& p, int s)
{
    p.clear();
    for (int y = 13; y >= 9 - 3 * s; --y) {
        opaquePx(p, 7, y, 46, 126 + 26 * s, 52);
        opaquePx(p, 8, y, 62, 156 + 22 * s, 58);
    }
    // Stage s gets 2 * (s + 1) leaves, alternately right and left of the stem and two rows apart.
    // At s = 2 the last one, i = 5, sits at rows 2 and 1, just above the stem.
    for (int i = 0; i < 2 * (s + 1); ++i) {
        const int y = 12 - 2 * i;
        const int x = i % 2 == 0 ? 10 : 5;
        opaquePx(p, x, y, 82, 184, 68);
        opaquePx(p, i % 2 == 0 ? 9 : 6, y - 1, 102, 208, 76);
    }
    if (s == 2) {
        constexpr int kBlossoms[3][2] = {{5, 6}, {8, 4}, {11, 7}};
        for (const auto& b : kBlossoms) {
            opaquePx(p, b[0], b[1], 216, 92, 58);
            opaquePx(p, b[0] + 1, b[1], 246, 188, 54);
        }
    }
}

void paintAnimalCage(Painter& p, bool occupied)
{
    p.clear();
    for (int x = 3; x <= 12; ++x) {
        opaquePx(p, x, 3, 206, 158, 72);
        opaquePx(p, x, 13, 104, 80, 54);
    }
    // Drawn after the horizontal edges, so the sides own the corners: the top right one ends dark
    // and the bottom left one ends light.
    for (int y = 3; y <= 13; ++y) {
        opaquePx(p, 3, y, 206, 158, 72);
        opaquePx(p, 12, y, 104, 80, 54);
    }
    fillRect(p, 6, 4, 6, 12, 154, 164, 170);
    fillRect(p, 9, 4, 9, 12, 154, 164, 170);
    fillRect(p, 4, 6, 11, 6, 92, 102, 108);
    fillRect(p, 4, 10, 11, 10, 92, 102, 108);
    // The figure goes on after the bars, since it crosses the upright ones at columns 6 and 9 and
    // the level one at row 10.
    if (occupied)
        overlayFigure(p, kCagedAnimal, kCagedAnimalInks);
    opaquePx(p, 7, 2, 220, 178, 84);
    opaquePx(p, 8, 2, 220, 178, 84);
}

void paintAnimalFeed(Painter& p)
{
    p.clear();
    for (int y = 4; y <= 13; ++y)
        for (int x = 3; x <= 12; ++x) {
            if (x == 3 || x == 12 || y == 4 || y == 13)
                opaquePx(p, x, y, 112, 72, 38);
            else
                opaquePx(p, x, y, 210, 158, 84);
        }
    fillRect(p, 5, 3, 10, 3, 150, 98, 48);
    fillRect(p, 5, 7, 10, 10, 54, 126, 58);
    opaquePx(p, 7, 8, 246, 218, 76);
    opaquePx(p, 8, 8, 255, 232, 88);
    opaquePx(p, 7, 9, 228, 190, 54);
    opaquePx(p, 8, 9, 242, 204, 62);
    opaquePx(p, 5, 14, 238, 204, 72);
    opaquePx(p, 8, 14, 246, 214, 78);
    opaquePx(p, 11, 14, 224, 184, 54);
}

void paintCrudeOil(Painter& p)
{
    p.clear();
    for (int y = 3; y <= 13; ++y) {
        // w is a half width around 7.5, the middle of the tile. Row 3 has w = 0.9 and takes
        // columns 7 and 8, row 6 has 3.6 and takes eight columns, and from row 7 on 4.6 gives ten.
        const float w = y < 7 ? 0.9f * static_cast<float>(y - 2) : 4.6f;
        for (int x = 0; x < 16; ++x)
            if (std::fabs(static_cast<float>(x) - 7.5f) < w)
                opaquePx(p, x, y, 20, 18, 16);
    }
    opaquePx(p, 6, 9, 92, 78, 132);
    opaquePx(p, 7, 9, 128, 108, 168);
    opaquePx(p, 6, 10, 70, 60, 104);
}

void paintSkateboard(Painter& p)
{
    p.clear();
    fillRect(p, 2, 8, 13, 8, 156, 78, 200);
    fillRect(p, 3, 9, 12, 9, 108, 48, 148);
    for (int x : {1, 2, 13, 14})
        opaquePx(p, x, 7, 156, 78, 200);
    opaquePx(p, 4, 10, 92, 92, 96);
    fillRect(p, 4, 11, 5, 12, 244, 214, 96);
    opaquePx(p, 11, 10, 92, 92, 96);
    fillRect(p, 11, 11, 12, 12, 244, 214, 96);
}

void paintRollerblades(Painter& p)
{
    p.clear();
    for (int y = 2; y <= 8; ++y) {
        opaquePx(p, 4, y, 44, 48, 56);
        fillRect(p, 5, y, 10, y, 226, 232, 240);
        opaquePx(p, 11, y, 44, 48, 56);
    }
    fillRect(p, 5, 4, 10, 4, 196, 60, 52);
    fillRect(p, 5, 6, 10, 6, 196, 60, 52);
    fillRect(p, 2, 9, 13, 9, 40, 44, 52);
    for (int x0 : {3, 6, 9, 12}) {
        fillRect(p, x0, 11, x0 + 1, 11, 74, 210, 244);
        fillRect(p, x0, 12, x0 + 1, 12, 46, 160, 200);
    }
}

void paintPumpShotgun(Painter& p)
{
    constexpr int kStock[4][3] = {{142, 96, 50}, {120, 78, 40}, {104, 66, 34}, {88, 54, 28}};
    p.clear();
    for (int x = 3; x <= 14; ++x) {
        opaquePx(p, x, 5, 62, 66, 74);
        opaquePx(p, x, 6, 40, 44, 52);
    }
    for (int x = 5; x <= 9; ++x) {
        opaquePx(p, x, 7, 128, 84, 44);
        opaquePx(p, x, 8, 96, 60, 30);
    }
    // The butt is four rows deep in columns 1 to 3 and two rows deep in 4 and 5, so y - 7 stays
    // within kStock. Column 5 overwrites the end of the brown grip drawn just before.
    for (int x = 1; x <= 5; ++x)
        for (int y = 7; y <= (x <= 3 ? 10 : 8); ++y)
            opaquePx(p, x, y, kStock[y - 7][0], kStock[y - 7][1], kStock[y - 7][2]);
    opaquePx(p, 10, 9, 40, 44, 52);
    opaquePx(p, 11, 9, 40, 44, 52);
    opaquePx(p, 10, 10, 34, 38, 46);
    opaquePx(p, 14, 4, 92, 98, 108);
}

void paintShotgunShell(Painter& p)
{
    p.clear();
    for (int y = 3; y <= 11; ++y) {
        opaquePx(p, 5, y, 150, 30, 30);
        fillRect(p, 6, y, 10, y, 196, 48, 44);
    }
    for (int y = 12; y <= 14; ++y) {
        opaquePx(p, 5, y, 168, 130, 40);
        fillRect(p, 6, y, 10, y, 226, 182, 62);
    }
    fillRect(p, 6, 2, 9, 2, 232, 92, 88);
    opaquePx(p, 6, 13, 246, 210, 96);
    opaquePx(p, 7, 13, 246, 210, 96);
}

} // namespace

// The sewer world's farm pictures, the street gear icons and the wire (569..616).
bool paintFarmStreetIconTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    switch (tile) {
    case 569:
    case 570:
    case 571: paintSlurryCrop(p, tile - 569); return true;
    case 579:
        p.clear();
        for (int y = 4; y <= 13; ++y)
            for (int x = 4; x <= 11; ++x)
                opaquePx(p, x, y, 82, x % 2 == 0 ? 146 : 168, 54);
        fillRect(p, 5, 3, 10, 3, 210, 196, 122);
        return true;
    case 580:
        p.clear();
        // A squared distance from (8, 9) below 17 gives a radius of 4, and the loop limit at
        // column 11 trims the right side.
        for (int y = 5; y <= 13; ++y)
            for (int x = 4; x <= 11; ++x)
                if ((x - 8) * (x - 8) + (y - 9) * (y - 9) < 17)
                    opaquePx(p, x, y, 132, x % 2 == 0 ? 72 : 94, 54);
        fillRect(p, 8, 2, 8, 6, 64, 176, 72);
        return true;
    case 581:
        p.clear();
        for (int y = 3; y <= 13; ++y)
            for (int x = 5; x <= 11; ++x)
                opaquePx(p, x, y, 224, (x + y) % 3 == 0 ? 188 : 94, 42);
        for (int y : {2, 5, 8, 11})
            opaquePx(p, 4, y, 58, 166, 62);
        return true;
    case 590:
    case 591: paintAnimalCage(p, tile == 591); return true;
    case 592: paintAnimalFeed(p); return true;
    case 602: paintCable(p, false); return true;
    case 612: paintCrudeOil(p); return true;
    case 613: paintSkateboard(p); return true;
    case 614: paintRollerblades(p); return true;
    case 615: paintPumpShotgun(p); return true;
    case 616: paintShotgunShell(p); return true;
    default: return false;
    }
}

} // namespace tevak2
