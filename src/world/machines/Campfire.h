#pragma once

// The campfire's cooking slots. Declared with no effect until machines land:
// nothing cooks; a campfire holds state while any of its stacks is filled.

#include "block/ItemRegistry.h"

#include <array>
#include <vector>

namespace tevak2::Campfire {

// Advances the cooking slots by whole seconds; the items finished.
std::vector<ItemId> tickCooking(std::array<ItemStack, 27>& slots, int seconds);

// Whether fuel or any cooking slot is left.
inline bool hasState(const std::array<ItemStack, 27>& slots)
{
    for (const ItemStack& s : slots)
        if (s.count > 0 && s.id != ITEM_NONE)
            return true;
    return false;
}

} // namespace tevak2::Campfire
