#pragma once

// The campfire's cooking slots: fire seconds left in slot 0 (written by the
// game), one raw food in each of slots 1 to 4, and the seconds each has cooked
// in slots 5 to 8. Driven by the game in whole seconds, not by the machine tick.

#include "block/BlockId.h"
#include "block/ItemRegistry.h"

#include <array>
#include <vector>

namespace tevak2::Campfire {

inline constexpr int kFoodSlotBase = 1;
inline constexpr int kProgressSlotBase = 5;
inline constexpr int kFoodSlots = 4;
inline constexpr int kCookSeconds = 10;

inline bool isCampfireBlock(BlockId block) { return block == BlockId::Campfire || block == BlockId::CampfireLit; }
// Only a burning campfire holds a respawn point.
inline bool isSpawnAnchor(BlockId block) { return block == BlockId::CampfireLit; }

// The cooked item of a raw food; ITEM_NONE for anything else.
ItemId cookResult(ItemId item);
// Puts one raw food into the first free food slot; false for other items or a full fire.
bool addFood(std::array<ItemStack, 27>& slots, ItemId item);
bool hasFood(const std::array<ItemStack, 27>& slots);
// Advances the food slots by whole seconds; the items finished, in slot order.
std::vector<ItemId> tickCooking(std::array<ItemStack, 27>& slots, int seconds);

// Fire left or any food on it.
inline bool hasState(const std::array<ItemStack, 27>& slots) { return slots[0].count > 0 || hasFood(slots); }

} // namespace tevak2::Campfire
