/*
 * Chooses an icon recipe by tile index: the orb and meat tables are searched first, then a switch
 * handles the remaining icons, and false means that nothing was drawn. Shared icon painters do the
 * main drawing; two of the orbs get extra pixels here.
 */
#include "painter/TileRecipes.h"

#include "painter/IconPainters.h"

namespace tevak2 {

namespace {

struct OrbIconRow {
    // The last value is the alpha handed to orbIcon; tiles 145 and 213 use less than 255.
    int tile, r, g, b, a;
};

constexpr OrbIconRow kOrbIcons[] = {
    {135, 40, 120, 96, 255}, {136, 30, 150, 130, 255}, {144, 150, 30, 34, 255},
    {145, 110, 200, 110, 190}, {213, 96, 232, 150, 210},
};

struct MeatIconRow {
    int tile, r, g, b;
    bool bone;
};

constexpr MeatIconRow kMeatIcons[] = {
    {150, 196, 70, 78, true}, {151, 226, 140, 150, false}, {152, 130, 80, 50, true},
    {153, 170, 116, 76, false}, {171, 214, 96, 104, true}, {172, 150, 92, 58, true},
    {209, 236, 210, 214, false}, {210, 154, 84, 54, false},
};

void fillKitIconRect(Painter& p, int x0, int y0, int x1, int y1, int r, int g, int b)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            opaquePx(p, x, y, r, g, b);
}

} // namespace

bool paintKitIconTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    for (const OrbIconRow& o : kOrbIcons)
        if (o.tile == tile) {
            orbIcon(p, o.r, o.g, o.b, o.a);
            // These details come after orbIcon so that they lie on top of the orb. For tile 135
            // the 2 x 2 square covers the middle of the 4 x 4 one and leaves a ring one pixel
            // wide.
            if (tile == 135) {
                fillKitIconRect(p, 6, 6, 9, 9, 90, 210, 150);
                fillKitIconRect(p, 7, 7, 8, 8, 16, 18, 16);
            } else if (tile == 144) {
                fillKitIconRect(p, 7, 7, 8, 8, 30, 8, 8);
                fillKitIconRect(p, 4, 10, 10, 10, 90, 18, 20);
            }
            return true;
        }
    for (const MeatIconRow& m : kMeatIcons)
        if (m.tile == tile) {
            meatIcon(p, m.r, m.g, m.b, m.bone);
            return true;
        }
    switch (tile) {
    case 148: fishIcon(p, 120, 150, 180); return true;
    case 149: fishIcon(p, 196, 150, 92); return true;
    case 154: bucketIcon(p, false); return true;
    case 155: bucketIcon(p, true); return true;
    case 156: bunPalaceIcon(p); return true;
    case 157: fry_depotIcon(p); return true;
    default: return false;
    }
}

} // namespace tevak2
