// Villagers, village pets and the boymoders' village.

#include "entity/EntityManager.h"

namespace tevak2 {

void EntityManager::stepVillagePet(Entity&, float) {}

void EntityManager::stepBoymoder(Entity&, Player&, float, bool) {}

void EntityManager::stepVillager(Entity&, Player&, const BrainFrame&, float) {}

} // namespace tevak2
