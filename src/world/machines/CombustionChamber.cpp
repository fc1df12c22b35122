/*
 * Burns fuel from slot 1 into stored power, one tick at a time, with the burn time left and the
 * full length of the current fuel kept in two slots so they persist with the container.
 */
#include "world/machines/CombustionChamber.h"

#include "world/machines/MachineRecipeBook.h"
#include "world/machines/MachineSlots.h"
#include "world/machines/PowerGrid.h"

#include <algorithm>

namespace tevak2::CombustionChamber {

namespace {

constexpr size_t kChamberBurnLeft = 23;
constexpr size_t kChamberBurnLength = 24;

} // namespace

bool tick(std::array<ItemStack, 27>& slots)
{
    ItemStack& left = slots[kChamberBurnLeft];
    ItemStack& length = slots[kChamberBurnLength];
    MachineSlots::markState(left);
    MachineSlots::markState(length);
    PowerGrid::setElen(slots, PowerGrid::elen(slots));
    // Raises negative counts to 0 before they are used.
    left.count = std::max(left.count, 0);
    length.count = std::max(length.count, 0);
    int32_t burn = left.count;
    if (burn <= 0) {
        ItemStack& fuel = slots[1];
        const int fuelTicks = MachineRecipeBook::burn(fuel.count > 0 ? fuel.id : ITEM_NONE);
        if (fuelTicks <= 0 || fuel.count <= 0)
            return false;
        // Stays fixed while the fuel burns, so progress can be measured against it.
        length.count = fuelTicks;
        MachineSlots::take(fuel, 1);
        burn = fuelTicks;
    }
    // The lighting tick counts too: fuel worth 100 ticks leaves 99 and yields power 100 times.
    left.count = burn - 1;
    // Widened before adding, so the sum cannot overflow.
    PowerGrid::setElen(slots, int64_t{PowerGrid::elen(slots)} + kElenPerTick);
    return true;
}

int elen(const std::array<ItemStack, 27>& slots) { return PowerGrid::elen(slots); }

void setElen(std::array<ItemStack, 27>& slots, int amount) { PowerGrid::setElen(slots, amount); }

int burnTicksRemaining(const std::array<ItemStack, 27>& slots) { return std::max(slots[kChamberBurnLeft].count, 0); }

int maxBurnTicks(const std::array<ItemStack, 27>& slots) { return std::max(slots[kChamberBurnLength].count, 0); }

} // namespace tevak2::CombustionChamber
