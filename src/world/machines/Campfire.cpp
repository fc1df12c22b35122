/*
 * Cooks food held in a container's slots, pairing each food slot with the progress slot of the
 * same index. Adding food resets the progress, and each tick advances it until the food is removed
 * and its cooked item returned to the caller.
 */
#include "world/machines/Campfire.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tevak2::Campfire {

namespace {

// Both adding and cooking look foods up here, so a new pair is enough to make an item cookable.
constexpr std::pair<ItemId, ItemId> kCampfireFoods[] = {
    {items::RawFish, items::CookedFish},
    {items::RawBeef, items::CookedBeef},
    {items::RawPorkchop, items::CookedPorkchop},
    {items::GubbyMeat, items::CookedGubbyMeat},
    {items::Berry, items::RoastedBerry},
    {items::Ephedrine, items::Amphetamine},
};

} // namespace

ItemId cookResult(ItemId item)
{
    for (const auto& [raw, cooked] : kCampfireFoods)
        if (raw == item)
            return cooked;
    return ITEM_NONE;
}

bool addFood(std::array<ItemStack, 27>& slots, ItemId item)
{
    if (cookResult(item) == ITEM_NONE)
        return false;
    for (int i = 0; i < kFoodSlots; ++i) {
        ItemStack& food = slots[static_cast<size_t>(kFoodSlotBase + i)];
        if (!food.empty())
            continue;
        food = ItemStack(item, 1);
        // A count of 0 starts the food from nothing, whatever the slot held before.
        slots[static_cast<size_t>(kProgressSlotBase + i)] = ItemStack(1, 0);
        return true;
    }
    return false;
}

bool hasFood(const std::array<ItemStack, 27>& slots)
{
    for (int i = 0; i < kFoodSlots; ++i)
        if (!slots[static_cast<size_t>(kFoodSlotBase + i)].empty())
            return true;
    return false;
}

std::vector<ItemId> tickCooking(std::array<ItemStack, 27>& slots, int seconds)
{
    std::vector<ItemId> cooked;
    if (seconds <= 0)
        return cooked;
    for (int i = 0; i < kFoodSlots; ++i) {
        ItemStack& food = slots[static_cast<size_t>(kFoodSlotBase + i)];
        ItemStack& progress = slots[static_cast<size_t>(kProgressSlotBase + i)];
        const ItemId result = food.count > 0 ? cookResult(food.id) : ITEM_NONE;
        // Clears food that cannot cook together with its progress, which frees the slot.
        if (result == ITEM_NONE) {
            food = ItemStack{};
            progress = ItemStack{};
            continue;
        }
        progress.id = 1;
        // Widened: a damaged count plus a long pause must not overflow.
        const int64_t done = int64_t{std::max(progress.count, 0)} + seconds;
        // 7 seconds done plus 2 gives 9 and waits; plus 5 gives 12 and finishes, and the extra 2
        // are dropped.
        if (done < kCookSeconds) {
            progress.count = static_cast<int32_t>(done);
            continue;
        }
        cooked.push_back(result);
        food = ItemStack{};
        progress = ItemStack{};
    }
    return cooked;
}

} // namespace tevak2::Campfire
