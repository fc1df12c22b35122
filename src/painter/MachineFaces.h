#pragma once

// The machine faces shared by the workshop and T2M9 families: a riveted steel casing
// with a window, a front display and a 10 x 10 identity badge, or tinted louvres on
// the other faces.

#include "block/Tile.h"

namespace tevak2 {

struct Painter;

// The badge of a machine front tile: sets rows to its 100 pixel classes and r, g, b to
// its accent. Sets rows to null and leaves the colour alone when the tile has none.
bool machineGlyph(Tile tile, const char*& badgeRows, int& r, int& g, int& b);
// The whole layer: casing, bevel, rivets, then the front display of kind `display` or
// the side louvres tinted by `tint` (three channels, may be null).
void paintMachine(Painter& p, bool front, int display, int machine, const int* tint);
// Stamps the tile's badge at (3, 2)..(12, 11); nothing when it has none.
void paintMachineIdentity(Painter& p, Tile tile);

} // namespace tevak2
