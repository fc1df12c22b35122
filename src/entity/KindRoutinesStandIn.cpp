// The behaviours of the boss fights (Zorvek, the sewer bosses, the vantosh
// and its minions), the sea life, the small wildlife, Numeral and Vezava have
// no effect until their behaviours land: the mob keeps the wish it has.

#include "entity/EntityManager.h"

namespace tevak2 {

void EntityManager::stepZorvek(Entity&, Player&, const BrainFrame&, float, bool) {}

void EntityManager::stepSeaLife(Entity&, Player&, const BrainFrame&, float, bool) {}

void EntityManager::stepSewerBoss(Entity&, Player&, const BrainFrame&, float, bool) {}

void EntityManager::stepSmallWildlife(Entity&, Player&, const BrainFrame&, float, bool) {}

void EntityManager::stepNumeral(Entity&, Player&, const BrainFrame&, float, bool) {}

void EntityManager::stepVezava(Entity&, Player&, const BrainFrame&, float, bool) {}

void EntityManager::stepVantosh(Entity&, Player&, const BrainFrame&, float, bool) {}

} // namespace tevak2
