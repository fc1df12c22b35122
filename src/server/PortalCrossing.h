#pragma once

// Completing a crossing that the player's move through linked portal openings
// recorded, on the host or in a single game: travel into another dimension with
// the pockets unparked, the view turned through the portal, the momentum
// carried on and the crossing's sound and sparks. Main thread only.

#include "server/DimensionTable.h"

#include <functional>

namespace tevak2 {

struct WorldSession;

namespace Physics {
struct PortalMotion;
}

// Openings, body and crossings cleared; view and arrival look (0, 0, -1),
// no crossing, identity rotation, no target.
void resetPortalMotion(Physics::PortalMotion& motion);

// The motion's recorded crossing, made; table gives the world's dimension
// table for a travel, joined says the host was asked (and moves companions).
// False when there was no crossing, or the travel was refused and the crossing
// undone.
bool applyPortalCrossing(WorldSession& w, Physics::PortalMotion& motion, const std::function<DimensionTable()>& table,
                         bool joined);

} // namespace tevak2
