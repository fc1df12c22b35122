// Mob actions and the special mob steps.

#include "entity/EntityManager.h"

namespace tevak2 {

bool EntityManager::tickMobActions(Entity&, Player&, float, bool) { return false; }

void EntityManager::tickZuvovozPhaseOne(Entity&, Player&, float, bool, bool) {}

void EntityManager::stepWinter(Entity&, Player&, float) {}

} // namespace tevak2
