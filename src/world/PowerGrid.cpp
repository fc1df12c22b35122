/*
 * Answers per-block power questions: both wire ids conduct as wire, none stores elen.
 */
#include "world/PowerGrid.h"

namespace tevak2 {

bool PowerGrid::isWire(BlockId id) { return id == BlockId::Wire || id == BlockId::ItemTransferWire; }

bool PowerGrid::storesElen(BlockId) { return false; }

} // namespace tevak2
