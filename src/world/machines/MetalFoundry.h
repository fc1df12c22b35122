#pragma once

// The metal foundry: alloys the two inputs of slots 0 and 1 into slot 2 on the
// heat that lava buckets from slot 3 give (slot 26, 0 to 100); progress in slot 25.

#include "block/ItemRegistry.h"

#include <array>
#include <span>

namespace tevak2::MetalFoundry {

struct Recipe {
    ItemId first = ITEM_NONE;
    int firstCount = 0;
    ItemId second = ITEM_NONE;
    int secondCount = 0;
    ItemId product = ITEM_NONE;
    int productCount = 0;
};

inline constexpr int kAlloyTicks = 40;

std::span<const Recipe> recipes();
// True when an alloy was completed this tick.
bool tick(std::array<ItemStack, 27>& slots);

} // namespace tevak2::MetalFoundry
