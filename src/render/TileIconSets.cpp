/*
 * Claims no tile: paintIconSetTile returns false for every index.
 */
#include "render/TileRecipes.h"

namespace tevak2 {

bool paintIconSetTile(Painter&, int)
{
    return false;
}

} // namespace tevak2
