#pragma once

// Services of the game session and the level file that the frame loop calls.
// Declared with no effect until the game session and the level file land: no
// callbacks are installed, nothing is restored, saved or updated.

#include "world/DimId.h"

#include <cstdint>

namespace tevak2 {

class Dimension;
struct Session;

// Hooks a created dimension into the game (its callbacks, the ready hook).
void wireDimension(Session& s, DimId id);
// Copy the level record's entries of that dimension into it.
void restoreChests(Session& s, DimId id);
void restoreItemLists(Session& s, DimId id);
void restorePollution(Session& s, DimId id);
void restoreVaults(Session& s, DimId id);
void restoreMobs(Session& s, DimId id);
// The world save of main: the level file and the dirty chunks.
void saveWorld(Session& s, bool flag);
// The per-frame world and player update of the active dimension.
void updateActiveWorld(Session& s, double now, float dt, float& graceTimer);

} // namespace tevak2
