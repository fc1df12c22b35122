#pragma once

// Block faces, item icons and badges store plain tile numbers; this lets a
// check compare one with a tile as written, so its failure line reads as the
// query does.

#include "block/Tile.h"

#include <cstdint>

namespace tevak2 {

constexpr bool operator==(uint16_t stored, Tile tile)
{
    return stored == tileIndex(tile);
}

} // namespace tevak2
