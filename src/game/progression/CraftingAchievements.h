#pragma once

// The achievements that crafting an item unlocks.

#include <cstdint>

namespace tevak2 {

// The crafted-item hook of the inventory screen.
void onItemCrafted(uint16_t item, int32_t count);

} // namespace tevak2
