/*
 * Paints nothing and answers false whatever tile number it gets.
 */
#include "render/TileRecipes.h"

namespace tevak2 {

bool paintToolArmourTile(Painter&, int)
{
    return false;
}

} // namespace tevak2
