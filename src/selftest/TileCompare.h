#pragma once

#include "block/Tile.h"

#include <cstdint>

namespace tevak2 {

// Block faces and item icons store plain tile numbers; the checks compare them with tiles by name.
constexpr bool operator==(uint16_t stored, Tile tile) { return stored == tileIndex(tile); }

} // namespace tevak2
