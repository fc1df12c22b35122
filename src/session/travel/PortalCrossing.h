#pragma once

// Completing a crossing that the player's move through linked portal openings
// recorded: the trip request of a joined game, travel into another dimension,
// companions, the view turned through the portal and the crossing feedback.

#include "server/PocketParking.h"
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

// Once per pass right after the player's move, with the session's record.
void applyPortalCrossing(Session& s);

} // namespace tevak2
