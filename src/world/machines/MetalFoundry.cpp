/*
 * Runs one foundry tick on a 27-slot container, with all state kept in the slots themselves. A
 * tick first turns lava into heat, then looks for a recipe matching the two inputs, and then
 * advances or resets the progress count. Inputs, heat and output change together only on the tick
 * that completes an alloy, so an interrupted run costs nothing but its progress.
 */
#include "world/machines/MetalFoundry.h"

#include "world/machines/MachineSlots.h"

#include <algorithm>

namespace tevak2::MetalFoundry {

namespace {

constexpr Recipe kFoundryRecipes[] = {
    {items::NeodymiumIngot, 1, items::JorvIngot, 1, items::MagneticDilbyIngot, 1},
    {items::Coal, 4, items::IronIngot, 1, items::SteelIngot, 1},
};
constexpr size_t kFoundryProgress = 25;
constexpr size_t kFoundryHeat = 26;
constexpr int kLavaHeat = 20;
constexpr int kMaxHeat = 100;

bool foundryHolds(const ItemStack& s, ItemId item, int count) { return s.count > 0 && s.id == item && s.count >= count; }

} // namespace

std::span<const Recipe> recipes() { return kFoundryRecipes; }

bool tick(std::array<ItemStack, 27>& slots)
{
    ItemStack& progress = slots[kFoundryProgress];
    ItemStack& heat = slots[kFoundryHeat];
    MachineSlots::markState(progress);
    MachineSlots::markState(heat);
    heat.count = std::clamp(heat.count, 0, kMaxHeat);

    ItemStack& lava = slots[3];
    // A bucket burns only when its full 20 heat fits: at 80 it brings the heat to 100, at 81 it
    // stays. This happens even with no recipe present.
    if (lava.id == items::LavaBucket && lava.count >= 1 && heat.count <= kMaxHeat - kLavaHeat) {
        heat.count += kLavaHeat;
        if (lava.count <= 1)
            lava = ItemStack(items::Bucket, 1);
        else
            lava.count -= 1;
    }

    const Recipe* recipe = nullptr;
    bool swapped = false;
    for (const Recipe& r : kFoundryRecipes) {
        if (foundryHolds(slots[0], r.first, r.firstCount) && foundryHolds(slots[1], r.second, r.secondCount)) {
            recipe = &r;
            break;
        }
        // The inputs may lie either way round; swapped records that slot 1 holds the first
        // ingredient, so the right counts are taken below.
        if (foundryHolds(slots[1], r.first, r.firstCount) && foundryHolds(slots[0], r.second, r.secondCount)) {
            recipe = &r;
            swapped = true;
            break;
        }
    }
    ItemStack& out = slots[2];
    const bool room = recipe != nullptr && (out.empty() || (out.id == recipe->product &&
                                                            out.count < ItemRegistry::get(out.id).maxStack));
    if (!room || heat.count <= 0) {
        progress.count = 0;
        return false;
    }
    const int32_t before = progress.count;
    progress.count = before + 1;
    // With 40 ticks per alloy, a count of 38 becomes 39 and waits, while 39 falls through and
    // completes.
    if (before < kAlloyTicks - 1)
        return false;
    progress.count = 0;
    heat.count -= 1;
    MachineSlots::take(slots[swapped ? 1 : 0], recipe->firstCount);
    MachineSlots::take(slots[swapped ? 0 : 1], recipe->secondCount);
    MachineSlots::put(out, recipe->product, recipe->productCount);
    return true;
}

} // namespace tevak2::MetalFoundry
