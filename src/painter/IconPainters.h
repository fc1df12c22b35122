#pragma once

// The kit's item icon painters: each clears the layer and paints one small icon from
// its arguments alone, on a transparent background.

namespace tevak2 {

struct Painter;

// A speckled egg in the colours of a row (0..136) of the spawn-egg table.
void spawnEggIcon(Painter& p, int row);
// 1 helmet, 2 chestplate, 3 leggings, any other value boots, in a material colour.
void armorPiece(Painter& p, int piece, int r, int g, int b);
// A round orb with a highlight; every painted pixel carries alpha a.
void orbIcon(Painter& p, int r, int g, int b, int a);
// A fish facing left with a dark eye.
void fishIcon(Painter& p, int r, int g, int b);
void meatIcon(Painter& p, int r, int g, int b, bool bone);
void bucketIcon(Painter& p, bool filled);
void bunPalaceIcon(Painter& p);
void fry_depotIcon(Painter& p);

} // namespace tevak2
