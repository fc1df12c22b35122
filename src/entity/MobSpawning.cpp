// Mob spawning around the players, village residents and spawner blocks.

#include "entity/EntityManager.h"

namespace tevak2 {

void EntityManager::ensureVillageResidents(Player&, double) {}

void EntityManager::ensureBoymoderVillage(Player&, double) {}

void EntityManager::trySpawn(Player&, double, bool) {}

void EntityManager::tickSpawners(Player&, double) {}

} // namespace tevak2
