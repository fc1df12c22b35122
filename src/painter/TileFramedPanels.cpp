/*
 * Paints a run of eight consecutive tile numbers that share one layout. The face is cleared, a
 * dark square is drawn, a smaller coloured square covers all but its one pixel rim, and a motif
 * chosen by tile number goes on last.
 */
#include "painter/TileRecipes.h"

namespace tevak2 {

namespace {

// Indexed by tile number minus 453, so the order of rows matters: 455 takes row 2, {246, 218, 92}.
constexpr int kPanelFills[8][3] = {
    {96, 52, 180}, {172, 92, 232}, {246, 218, 92}, {62, 92, 210},
    {166, 126, 82}, {230, 174, 54}, {120, 224, 238}, {44, 34, 74},
};

void panelMotif(Painter& p, int tile)
{
    switch (tile) {
    case 453:
        opaquePx(p, 6, 7, 240, 240, 255);
        opaquePx(p, 9, 7, 240, 240, 255);
        opaquePx(p, 7, 8, 20, 20, 34);
        opaquePx(p, 10, 8, 20, 20, 34);
        break;
    case 454:
        opaquePx(p, 8, 8, 220, 170, 255);
        opaquePx(p, 12, 8, 220, 170, 255);
        break;
    case 455:
        for (int i = 0; i <= 9; ++i)
            opaquePx(p, 3 + i, 3 + i, 255, 248, 160);
        break;
    case 456:
        fillRect(p, 5, 5, 5, 11, 236, 230, 190);
        fillRect(p, 10, 5, 10, 11, 236, 230, 190);
        break;
    case 457: fillRect(p, 3, 8, 12, 8, 210, 170, 90); break;
    case 458:
        opaquePx(p, 8, 5, 255, 240, 150);
        opaquePx(p, 6, 10, 255, 240, 150);
        opaquePx(p, 10, 10, 255, 240, 150);
        break;
    case 459:
        for (int y = 5; y <= 11; ++y)
            for (int x = 5; x <= 11; ++x)
                if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 13)
                    p.px(x, y, 190, 240, 255, 210);
        break;
    // Reached for 460 alone, given the caller's range check.
    default:
        for (int y = 5; y <= 11; ++y)
            for (int x = 5; x <= 11; ++x)
                if ((x + y) % 2 == 1)
                    opaquePx(p, x, y, 120, 90, 220);
        break;
    }
}

} // namespace

// The eight framed panels, 453..460: a dark frame round a fill of the tile's own with a motif.
bool paintFramedPanelTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    // Must precede the table lookup, which has no bounds check of its own.
    if (tile < 453 || tile > 460)
        return false;
    p.clear();
    const int* fill = kPanelFills[tile - 453];
    fillRect(p, 2, 2, 13, 13, 34, 26, 54);
    fillRect(p, 3, 3, 12, 12, fill[0], fill[1], fill[2]);
    panelMotif(p, tile);
    return true;
}

} // namespace tevak2
