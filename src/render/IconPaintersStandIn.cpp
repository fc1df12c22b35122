/*
 * Gives these item icons one shared look: each painter ignores its numbers and flags and passes p
 * to paintPlaceholderTile, so calls to one painter with different arguments ask for the same
 * picture.
 */
#include "render/IconPainters.h"

#include "render/TilePlaceholder.h"

namespace tevak2 {

void spawnEggIcon(Painter& p, int)
{
    paintPlaceholderTile(p);
}

void armorPiece(Painter& p, int, int, int, int)
{
    paintPlaceholderTile(p);
}

void orbIcon(Painter& p, int, int, int, int)
{
    paintPlaceholderTile(p);
}

void fishIcon(Painter& p, int, int, int)
{
    paintPlaceholderTile(p);
}

void meatIcon(Painter& p, int, int, int, bool)
{
    paintPlaceholderTile(p);
}

void bucketIcon(Painter& p, bool)
{
    paintPlaceholderTile(p);
}

void bunPalaceIcon(Painter& p)
{
    paintPlaceholderTile(p);
}

void fry_depotIcon(Painter& p)
{
    paintPlaceholderTile(p);
}

} // namespace tevak2
