#pragma once

// Pocket worlds parked beside slot 13 while a placed opening leads into them:
// taking one into the slot for a crossing into it, and putting it back when the
// trip is refused. Main thread only.

#include "server/DimensionTable.h"
#include "world/DimId.h"

#include <array>
#include <cstdint>
#include <memory>

namespace tevak2 {

class Dimension;

// A crossing into the pocket at address target, from a world whose instance
// key is activeKey: a parked pocket of that address takes slot 13, the pocket
// there is parked under its own address, and target becomes the current
// address. Nothing changes when no such pocket is parked or it is the active
// one already (swapped false).
struct PocketUnpark {
    bool swapped = false;
    uint32_t previousAddress = 0;
    bool hadSlot = false; // slot 13 held a pocket, now parked under slotKey
    uint32_t slotKey = 0;
};
PocketUnpark unparkPocket(std::array<std::unique_ptr<Dimension>, kDimCount>& slots, DimensionRuns& runs,
                          uint32_t& currentAddress, uint32_t activeKey, uint32_t target);
// Undoes unparkPocket after a refused trip.
void reparkPocket(std::array<std::unique_ptr<Dimension>, kDimCount>& slots, DimensionRuns& runs,
                  uint32_t& currentAddress, const PocketUnpark& done);

} // namespace tevak2
