#pragma once

// The level record's saved state of one dimension put back into a dimension just
// created: containers, graves, pollution, vaults with their machine orders, and
// mobs. A dimension that read its own state file keeps its own stores (the
// pollution list still applies). Main thread only.

#include "level/SavedMobRecord.h"
#include "world/DimId.h"

#include <cstdint>

namespace tevak2 {

class Dimension;
struct LevelData;
struct WorldSession;

// Each takes the records of the dimension's own id, in list order.
void restoreContainers(const LevelData& level, Dimension& d);
void restoreGraves(const LevelData& level, Dimension& d);
void restorePollution(const LevelData& level, Dimension& d);
void restoreVaults(const LevelData& level, Dimension& d);
void restoreMobs(const LevelData& level, Dimension& d);
// All five, in that order.
void restoreDimensionState(const LevelData& level, Dimension& d);
// All five of the world's level record into the dimension in slot id; nothing
// for an empty slot.
void restoreDimension(WorldSession& w, DimId id);

// Kinds that live in the level record (arrows, drops, orbs, chamber fixtures and
// primed explosives only live for the moment).
bool persistableMobKind(uint8_t type);

} // namespace tevak2
