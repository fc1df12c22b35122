#pragma once

// The wiring of the world's dimensions and dungeon runs: the fluid's portal
// routes, the quest's ready hooks, the kills a run counts and the islands' cage
// lock, and the dungeon gate the local player opens. The client's part of a
// dimension (chunk renders, the reactions that need the client) comes in
// through the world's attachView hook. Main thread only.

#include "block/BlockId.h"
#include "block/EntityType.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace tevak2 {

class Dimension;
struct WorldSession;

// Hooks a created dimension of a slot into the game: the client's view first,
// then the world's hooks.
void wireDimension(WorldSession& w, DimId id);

// Where a dungeon run's block edits go: to the run's group on a host, to the
// host when joined.
std::function<void(const glm::ivec3&, BlockId, uint8_t)> dungeonEditReplicator(WorldSession& w, uint32_t group);

// Hooks of a running dungeon's dimension: edits go to the run's group (or, on a
// client, to the host), debris never hits remote players, kills count for the
// run. Nothing for no dimension.
void wireDungeonDimension(WorldSession& w, const std::shared_ptr<Dimension>& d, uint32_t group);
bool restoreDungeonRun(WorldSession& w);
// The local player opens a charged dungeon gate of the active dimension: joins
// the run open there or opens one (paid from the gate's elen), and makes it the
// world's run. The run's id; 0 when the gate holds no stone or too little elen.
uint32_t openDungeonRun(WorldSession& w, const glm::ivec3& gate);
// A mob of the dimension in slot id died (the hook wireDimension installs): the
// dungeon run counts it, the progression and the journal hear of notable kills,
// and the islands' boss falling by its cage opens the cage lock.
void mobDied(WorldSession& w, DimId id, EntityType type, const glm::vec3& at, int source);
// A kill the host credits this joined game with, near where it stands: its
// journal hears of it as of a kill alone (the host keeps the cage lock).
void creditedKillJournal(WorldSession& w, EntityType type, const glm::vec3& at);
// A dimension made after start-up, or one whose handler was cleared, gets the
// kill handler (mobDied) on its first active frame.
void ensureKillHandler(WorldSession& w);
// Saved parcels back in flight and the fluid's portal routes, over the player's
// portal pairs and the world's dimensions.
void onDimensionReady(WorldSession& w, Dimension& d, uint32_t instance);
// The instance a dimension's saved flow and parcels are kept under: the run's
// id for a dungeon run's dimension, the address for a pocket, 0 otherwise.
uint32_t instanceKeyOf(const WorldSession& w, const Dimension& d);

} // namespace tevak2
