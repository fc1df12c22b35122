#pragma once

// The client session's side of the dimension table: the table over the
// session's world whose new dimensions get their chunk renders and the game's
// hooks, the wiring of dimensions and dungeon runs into the game, and the
// dungeon gate the local player opens. Main thread only.

#include "block/EntityType.h"
#include "server/DimensionTable.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

namespace tevak2 {

struct Session;

// The table over the session's world: a dimension it creates is marked a
// client's world when joined, gets its chunk renders and is wired; restoring
// puts back the level record's state of it.
DimensionTable dimensionTable(Session& s);
Dimension* getOrCreateDimension(Session& s, DimId d, bool restore);

// Hooks of a running dungeon's dimension: edits go to the run's group (or, on a
// client, to the host), debris never hits remote players, kills count for the
// run. Nothing for no dimension.
void wireDungeonDimension(Session& s, const std::shared_ptr<Dimension>& d, uint32_t group);
bool restoreDungeonRun(Session& s);
// The local player opens a charged dungeon gate of the active dimension: joins
// the run open there or opens one (paid from the gate's elen), and makes it the
// session's run. The run's id; 0 when the gate holds no stone or too little elen.
uint32_t openDungeonRun(Session& s, const glm::ivec3& gate);
// A mob of the dimension in slot id died (the hook wireDimension installs): the
// dungeon run counts it, the progression and the journal hear of notable kills,
// and the islands' boss falling by its cage opens the cage lock.
void mobDied(Session& s, DimId id, EntityType type, const glm::vec3& at, int source);
// Saved parcels back in flight and the fluid's portal routes, over the session's
// portal guns and dimensions.
void wireFluidPortals(Session& s, Dimension& d, uint32_t instance);

} // namespace tevak2
