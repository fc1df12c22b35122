#include "block/TileTables.h"

namespace tevak2 {

// Placeholder until the face tiles are assigned.
const uint16_t kBlockFaceTiles[kBlockCount][6] = {};

} // namespace tevak2
