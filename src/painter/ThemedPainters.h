#pragma once

// The kit's themed tile families, offered the tiles the block tile painter does not
// paint itself. Their tile sets are disjoint.

#include "block/Tile.h"

namespace tevak2 {

struct Painter;

// Paints the latte family (875..917) and its six spawn eggs (918..923); any other tile
// gets the missing-texture picture.
void paintLatteTile(Painter& p, int tile);
// Each paints a tile of its own set and returns true, or writes nothing and returns
// false: Zodazed 937..951, 971, 984..988, 990..1009; Workshop 31..33, 306..308,
// 336..338, 470..472, 541..543, 603..611; T2M9 646..866, 873, 874.
bool paintZodazedTile(Painter& p, Tile tile);
bool paintWorkshopTile(Painter& p, Tile tile);
bool paintT2M9Tile(Painter& p, Tile tile);

} // namespace tevak2
