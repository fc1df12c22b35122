#pragma once

// The Scatling sea's arrival dock: stamped again where a world generated
// before it lacks its pipe terminal, and its trader brought back.

#include "world/World.h"

#include <vector>

namespace tevak2 {

class ChunkManager;
class Dimension;
class EntityManager;
struct WorldSession;

// In the Scatling world (d is the active dimension) and not on a client
// (joined): the dock is stamped when the block at its terminal is not the sewer
// pipe terminal (each change recorded as a host edit when this process hosts),
// and a trader appears beside the arrival point when none lives within 12
// blocks of it.
void restoreScatlingDock(WorldSession& w, Dimension* d, bool joined);

// The same in one world: the dock's block changes, empty when the terminal
// stood. The chunk manager, when given, remeshes the touched chunks first.
std::vector<World::BlockChange> restoreScatlingDockIn(World& world, EntityManager* entities, ChunkManager* cm);

} // namespace tevak2
