// The neighbour model: how mobs read the player and adapt their tactics.

#include "entity/EntityManager.h"

namespace tevak2 {

// Declared with no effect until the neighbour model lands: it learns nothing
// and builds nothing.
void EntityManager::observeNeighborPlayer(const Player&, const Inventory&, float) {}

bool EntityManager::tickNeighborConstruction(Entity&, Player&, float, bool) { return false; }

} // namespace tevak2
