#pragma once

// The host's world on the moves its guests state: the way between two stated
// places through the block grid, and whether a rise has anything to push off.

#include "net/MoveJudge.h"
#include "world/DimId.h"

namespace tevak2 {

class World;
struct WorldSession;

namespace net {
struct PlayerState;
}

// A walking body's move from one stated place to the next, as the world's
// collision takes it: refused through solid cells; supported when ground,
// fluid or a wall is at the body. A move into or through chunks the host has
// not loaded is taken, supported.
net::MoveWorldCheck judgeWalkingMove(const World& world, DimId dim, const net::PlayerState& from,
                                     const net::PlayerState& to);

// Puts the check on the session's host: guests in a walking mode (Survival,
// Adventure) are judged by it unless the host has them riding a mount near
// them or at the wheel of the vehicle they drive; other modes move by speed alone.
void installGuestMoveCheck(WorldSession& w);

} // namespace tevak2
