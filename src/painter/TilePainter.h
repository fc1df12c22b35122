#pragma once

#include "block/Tile.h"

#include <cstdint>
#include <vector>

namespace tevak2 {

// Paints the 16 x 16 RGBA picture of one tile into its own layer of the block atlas
// (1024 bytes a layer, rows top to bottom). The layer must be zero on entry; pixels
// left unpainted stay transparent. Writes nothing else and keeps no state.
void paintTile(std::vector<uint8_t>& atlas, Tile tile);

} // namespace tevak2
