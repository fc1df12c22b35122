// The neighbour model: how mobs read the player and adapt their tactics.

#include "entity/EntityManager.h"

namespace tevak2 {

void EntityManager::observeNeighborPlayer(const Player&, const Inventory&, float) {}

} // namespace tevak2
