#pragma once

// The client's side of a crossing its player's move recorded: a joined game
// asks its host for every opening passed, then the world makes the crossing,
// and the surroundings' sweep starts again at the exit.

#include "server/PortalCrossing.h"

namespace tevak2 {

struct TravelRefs;

namespace Physics {
struct PortalMotion;
}
namespace net {
class Client;
}

// A joined game's request to the host for each opening passed during a move
// (entry, exit, feet after it); false when any was refused or out of range.
bool requestCrossings(net::Client& client, const Physics::PortalMotion& motion);

// Once per pass right after the player's move, with the play state's record.
void applyPortalCrossing(TravelRefs& s);

} // namespace tevak2
