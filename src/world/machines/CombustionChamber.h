#pragma once

// The combustion chamber: burns fuel from slot 1 into 15 elen a tick, the burn
// left in slot 23 and the length of the fuel item in slot 24.

#include "block/ItemRegistry.h"

#include <array>

namespace tevak2::CombustionChamber {

inline constexpr int kElenPerTick = 15;

// True when the chamber burnt this tick.
bool tick(std::array<ItemStack, 27>& slots);
int elen(const std::array<ItemStack, 27>& slots);
void setElen(std::array<ItemStack, 27>& slots, int amount);
int burnTicksRemaining(const std::array<ItemStack, 27>& slots);
int maxBurnTicks(const std::array<ItemStack, 27>& slots);

} // namespace tevak2::CombustionChamber
