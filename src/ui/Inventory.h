#pragma once

// The player's item container. Declared with no effect until the inventory
// lands: it keeps the stacks it is given and nothing else.

#include "block/ItemRegistry.h"

#include <array>
#include <cstdint>

namespace tevak2 {

class Inventory {
public:
    // 0-8 hotbar, 9-35 storage, 36-39 armour, 40 off hand.
    ItemStack& slot(int index) { return slots[static_cast<size_t>(index < 0 || index > 40 ? 40 : index)]; }
    // The part that did not fit.
    int add(uint16_t item, int count) { return count; }

private:
    std::array<ItemStack, 41> slots{};
};

} // namespace tevak2
