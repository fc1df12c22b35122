#pragma once

#include "block/BlockId.h"
#include "block/ItemIds.h"

#include <cstdint>

namespace tevak2 {

// Atlas layer of each face of every block, in face order (-X, +X, -Y, +Y, -Z, +Z);
// an oriented block keeps its front in slot 4 and its other sides in slot 5.
extern const uint16_t kBlockFaceTiles[kBlockCount][6];

// The icon of an item that has a picture of its own rather than a block face:
// the block items with own icons and every item from 448 on that is no spawn
// egg. 240 (the missing tile) for every other item.
uint16_t ownItemIcon(ItemId id);

} // namespace tevak2
