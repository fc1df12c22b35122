/*
 * Claims no tile: paintFaceSetTile returns false for every index.
 */
#include "render/TileRecipes.h"

namespace tevak2 {

bool paintFaceSetTile(Painter&, int)
{
    return false;
}

} // namespace tevak2
