#pragma once

// Completing a crossing that the player's move through linked portal openings
// recorded: the trip request of a joined game, travel into another dimension,
// companions, the view turned through the portal and the crossing feedback.

#include "world/DimId.h"

#include <array>
#include <cstdint>
#include <memory>

namespace tevak2 {

class Dimension;
struct DimensionRuns;
struct Session;

namespace Physics {
struct PortalMotion;
}
namespace net {
class Client;
}

// A joined game's request to the host for each opening passed during a move
// (entry, exit, feet after it); false when any was refused or out of range.
bool requestCrossings(net::Client& client, const Physics::PortalMotion& motion);

// Openings, body and crossings cleared; view and arrival look (0, 0, -1),
// no crossing, identity rotation, no target.
void resetPortalMotion(Physics::PortalMotion& motion);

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

// Once per pass right after the player's move, with the session's record.
void applyPortalCrossing(Session& s);

} // namespace tevak2
