#pragma once

// The fuel furnaces: furnace, marble furnace and distiller. Slots 0 input,
// 1 fuel, 2 output; 3 burn left, 4 burn length of the fuel item, 5 progress.

#include "block/BlockId.h"
#include "block/ItemRegistry.h"

#include <array>

namespace tevak2::Furnace {

bool isFurnace(BlockId block);
// Ticks per product: 200 furnace, 133 marble furnace, 100 distiller.
int cookTicks(BlockId block);
// One tick of a furnace of that block.
void tick(BlockId block, std::array<ItemStack, 27>& slots);

} // namespace tevak2::Furnace
