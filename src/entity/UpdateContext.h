#pragma once

// What the frame update hands to each step of its per-entity pass. Private
// to the entity manager's sources.

#include "entity/EntityManager.h"

#include <vector>

namespace tevak2 {

struct EntityManager::StepContext {
    Player& player;
    Inventory& inventory;
    float dt;
    double time;
    bool night;
    bool playerTargetable;
    bool raining;
    const std::vector<ActivityAnchor>& passed; // the caller's anchors, not the deduplicated list
    float timeOfDay;
};

// The player no longer rides anything.
void clearRidingState(Player& player);

} // namespace tevak2
