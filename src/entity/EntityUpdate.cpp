#include "entity/EntityManager.h"

namespace tevak2 {

// The frame update, the mob brain and body collisions are declared with no effect until they land.

void EntityManager::update(Player& player, Inventory& inventory, float dt, double time, bool night,
                           bool playerTargetable, bool raining, const std::vector<ActivityAnchor>& anchors,
                           float timeOfDay)
{
}

void EntityManager::stepAI(Entity& e, Player& player, Inventory& inventory, float dt, double time, bool night,
                           bool playerTargetable, float timeOfDay)
{
}

void EntityManager::resolveBallCollisions(float dt) {}

void EntityManager::resolvePlayerMobCollisions(Player& player, float dt) {}

} // namespace tevak2
