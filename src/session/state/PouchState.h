#pragma once

// The pouch of a tamed creature shown in the inventory screen: whose it is and
// the one slot the screen edits. Main thread only.

#include "block/ItemRegistry.h"

#include <cstdint>

namespace tevak2 {

class EntityManager;

struct PouchState {
    EntityManager* manager = nullptr;
    uint32_t entity = 0; // 0: no pouch open
    ItemStack slot;
};

} // namespace tevak2
