// The special kinds' routines (the caged and spirit forms, hologram cats,
// dungeon mobs, the phone, the orb and the creature group) have no effect
// until their behaviours land: the mob keeps the wish it has.

#include "entity/EntityManager.h"

namespace tevak2 {

void EntityManager::stepCagedVantosh(Entity&, float) {}

void EntityManager::stepSpiritSummon(Entity&, float) {}

void EntityManager::stepHologramCat(Entity&, float) {}

void EntityManager::stepDungeonMob(Entity&, Player&, float, bool) {}

void EntityManager::stepSpecialKind(Entity&, Player&, const BrainFrame&, float, bool) {}

} // namespace tevak2
