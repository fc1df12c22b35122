/*
 * Claims no tile: paintFloraTile returns false for every index.
 */
#include "render/TileRecipes.h"

namespace tevak2 {

bool paintFloraTile(Painter&, int)
{
    return false;
}

} // namespace tevak2
