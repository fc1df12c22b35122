/*
 * Turns three ranges of tile index into a sprite or armour piece and a colour, and returns false
 * for any other index.
 */
#include "painter/TileRecipes.h"

#include "painter/IconPainters.h"
#include "painter/ToolSprites.h"

namespace tevak2 {

namespace {

const char* const* const kToolKinds[4] = {kPickaxeSprite, kAxeSprite, kShovelSprite, kSwordSprite};

constexpr MaterialColour kSteelTool = {150, 166, 176};

} // namespace

bool paintToolArmourTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    if (tile >= 97 && tile <= 116) {
        // Material changes fastest: 102 gives i = 5, so kind 1 in material 0.
        const int i = tile - 97;
        const MaterialColour& m = kToolMaterials[i % 5];
        toolSprite(p, m.r, m.g, m.b, kToolKinds[i / 5]);
        return true;
    }
    if (tile >= 180 && tile <= 183) {
        toolSprite(p, kSteelTool.r, kSteelTool.g, kSteelTool.b, kToolKinds[tile - 180]);
        return true;
    }
    if (tile >= 117 && tile <= 132) {
        // Pieces count from 1: 121 is piece 2 in material 0.
        const int i = tile - 117;
        const MaterialColour& m = kArmorMaterials[i % 4];
        armorPiece(p, i / 4 + 1, m.r, m.g, m.b);
        return true;
    }
    return false;
}

} // namespace tevak2
