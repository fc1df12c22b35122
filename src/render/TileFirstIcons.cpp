/*
 * Claims no tile: paintFirstIconTile returns false for every index.
 */
#include "render/TileRecipes.h"

namespace tevak2 {

bool paintFirstIconTile(Painter&, int)
{
    return false;
}

} // namespace tevak2
