#include "entity/EntityManager.h"

namespace tevak2 {

// The frame update and the mob brain are declared with no effect until they land.

void EntityManager::update(Player& player, Inventory& inventory, float dt, double time, bool night,
                           bool playerTargetable, bool raining, const std::vector<ActivityAnchor>& anchors,
                           float timeOfDay)
{
}

void EntityManager::stepAI(Entity& e, Player& player, Inventory& inventory, float dt, double time, bool night,
                           bool playerTargetable, float timeOfDay)
{
}

} // namespace tevak2
