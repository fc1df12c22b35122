#pragma once

// What a family's brain gets when the shared brain frame hands over: the
// manager's shared machinery, the player it plans against and the frame's
// findings. Each family's file defines its brain; the mob table names it in
// the rows of the family's kinds.

#include "entity/EntityManager.h"

namespace tevak2 {

class Inventory;
struct Player;

struct MobBrainCall {
    EntityManager& mobs;
    Player& player;
    Inventory& inventory;
    const EntityManager::BrainFrame& frame;
    float dt;
    bool playerTargetable;
};

} // namespace tevak2
