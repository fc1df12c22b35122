/*
 * Holds the entry point that paints one tile into the atlas and the template and rectangle helpers
 * that recipes share. paintTile checks the range, binds a Painter to the tile's layer and runs the
 * painter of its family.
 */
#include "painter/TilePainter.h"

#include "painter/Painter.h"
#include "painter/TileRecipes.h"

#include <cstddef>

namespace tevak2 {

void overlayTemplate(Painter& p, const char* const rows[16], const Ink* inks, int inkCount)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x <= 15 && rows[y][x] != '\0'; ++x)
            for (int i = 0; i < inkCount; ++i)
                if (inks[i].symbol == rows[y][x])
                    p.px(x, y, inks[i].r, inks[i].g, inks[i].b, 255);
}

void drawFigure(Painter& p, const char* const rows[16], const FigureInk* inks, size_t inkCount, bool clearFirst)
{
    if (clearFirst)
        p.clear();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x <= 15 && rows[y][x] != '\0'; ++x)
            for (size_t i = 0; i < inkCount; ++i)
                if (inks[i].symbol == rows[y][x])
                    p.px(x, y, inks[i].r, inks[i].g, inks[i].b, inks[i].a);
}

void fillRect(Painter& p, int x0, int y0, int x1, int y1, int r, int g, int b)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            p.px(x, y, r, g, b, 255);
}

void paintTile(std::vector<uint8_t>& atlas, Tile tile)
{
    const int t = static_cast<int>(tile);
    // The atlas must reach the end of this layer: tile 2 needs at least 3 * 1024 = 3072 bytes.
    // Otherwise nothing is written.
    if (t >= kTileCount || atlas.size() < (static_cast<size_t>(t) + 1) * 1024)
        return;
    Painter p{atlas, t};
    if (!tileFamilyPainter(t)(p, tile))
        missingTexture(p);
}

} // namespace tevak2
