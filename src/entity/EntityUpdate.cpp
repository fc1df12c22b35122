#include "entity/EntityManager.h"

namespace tevak2 {

// The frame update, the mob brain, damage, deaths, explosions and body
// collisions are declared with no effect until they land.

void EntityManager::update(Player& player, Inventory& inventory, float dt, double time, bool night,
                           bool playerTargetable, bool raining, const std::vector<ActivityAnchor>& anchors,
                           float timeOfDay)
{
}

void EntityManager::stepAI(Entity& e, Player& player, Inventory& inventory, float dt, double time, bool night,
                           bool playerTargetable, float timeOfDay)
{
}

void EntityManager::damageEntity(int index, float amount, const glm::vec3& direction, bool sweep, int killerPlayerId)
{
}

void EntityManager::killMob(int index, int killerPlayerId) {}

void EntityManager::explode(const glm::vec3& centre, float power) {}

void EntityManager::resolveBallCollisions(float dt) {}

void EntityManager::resolvePlayerMobCollisions(Player& player, float dt) {}

} // namespace tevak2
