#pragma once

// A stack remembered for a mob while the inventory screen is open.

#include "inventory/Inventory.h"

#include <cstdint>

namespace tevak2 {

class EntityManager;

struct InventoryHandOff {
    EntityManager* manager = nullptr;
    uint32_t mobId = 0;
    ItemStack stack;
};

void onInventoryClosed(InventoryHandOff& handOff);

} // namespace tevak2
