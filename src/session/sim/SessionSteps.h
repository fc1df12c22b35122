#pragma once

// Per-frame steps of the game session that the world step calls: the respawn,
// the announcer, the Sol lives, the forfeited world, the tutorial ticks.
// Declared with no effect until the game session's own rules land.

#include "block/ItemIds.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <string>

namespace tevak2 {

class Dimension;
struct Session;

// Respawns the local player (also at the test chambers' checkpoint).
inline void respawnLocalPlayer(Session&) {}
// Speaks and shows one announcer line.
inline void announcerLine(Session&, const std::string&, bool interrupt) { (void)interrupt; }
// The test chambers' announcer line for a death.
inline std::string announcerDeathLine(Session&) { return {}; }
// The Sol lives bookkeeping after a death.
inline void solLivesBookkeeping(Session&) {}
// Resets a world whose Sol run was forfeited.
inline void resetForfeitedWorld(Session&) {}
// The Jade tech tutorial and the chunk-reload ticks.
inline void jadeTechTutorialTick(Session&, double now) { (void)now; }
inline void chunkReloadTick(Session&, double now) { (void)now; }
// Creates or swaps the local player's pocket world when one is pending.
inline void swapJorvPocket(Session&) {}
// The overlays of later screens that a death closes: the cat creator, the
// tuning wheel, the journal, the achievements, the crafting viewer, the
// statistics and the hotbar search.
inline void closeDeathOverlays(Session&) {}
// The heart tools carving a cell (true when they acted), and the follow-up of a
// carved cell: relight, remesh, fluids and fire.
inline bool carveCells(Dimension&, DimId, const glm::ivec3& /*cell*/, ItemId /*tool*/) { return false; }
inline void applyCarvedCell(Dimension&, DimId, const glm::ivec3& /*cell*/, double /*now*/) {}
// The adventure journal's fact that fluid was seen moving.
inline void noteFluidMotion(Session&) {}

} // namespace tevak2
