/*
 * Swaps pocket worlds between the slot and the parked map by moving their ownership, recording in
 * PocketUnpark what the way back needs.
 */
#include "server/PocketParking.h"

#include "dimension/Dimension.h"

#include <utility>

namespace tevak2 {

PocketUnpark unparkPocket(std::array<std::unique_ptr<Dimension>, kDimCount>& slots, DimensionRuns& runs,
                          uint32_t& currentAddress, uint32_t activeKey, uint32_t target)
{
    PocketUnpark done;
    const auto parked = runs.pockets.find(target);
    if (activeKey == target || parked == runs.pockets.end() || !parked->second)
        return done;
    // Taken out and its entry erased before the slot's pocket is parked. With 5 in the slot and 9
    // as target, the slot ends with 9, the map with 5, and the current address is 9.
    std::unique_ptr<Dimension> taken = std::move(parked->second);
    runs.pockets.erase(parked);
    std::unique_ptr<Dimension>& slot = slots[static_cast<size_t>(DimId::JorvPocket)];
    if (slot) {
        done.hadSlot = true;
        done.slotKey = slot->seed;
        runs.pockets[done.slotKey] = std::move(slot);
    }
    slot = std::move(taken);
    done.swapped = true;
    done.previousAddress = currentAddress;
    currentAddress = target;
    return done;
}

void reparkPocket(std::array<std::unique_ptr<Dimension>, kDimCount>& slots, DimensionRuns& runs,
                  uint32_t& currentAddress, const PocketUnpark& done)
{
    if (!done.swapped)
        return;
    std::unique_ptr<Dimension>& slot = slots[static_cast<size_t>(DimId::JorvPocket)];
    // Held aside so the slot is free for the pocket that was there before, then parked again under
    // its own seed.
    std::unique_ptr<Dimension> taken = std::move(slot);
    if (done.hadSlot) {
        const auto back = runs.pockets.find(done.slotKey);
        if (back != runs.pockets.end()) {
            slot = std::move(back->second);
            runs.pockets.erase(back);
        }
    }
    if (taken) {
        const uint32_t key = taken->seed;
        runs.pockets[key] = std::move(taken);
    }
    currentAddress = done.previousAddress;
}

} // namespace tevak2
