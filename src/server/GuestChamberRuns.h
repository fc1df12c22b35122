#pragma once

// The test chambers a hosted game's guests stand in, run by the host as the
// chamber of its own player is: the overseer, the cubes and turrets, and the
// buttons, doors, platforms and turrets' aim, each occupied chamber with a run
// of its own. What the host makes reaches the guests by the world's mob and
// block replication; their own games make none of it. Main thread only.

#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "net/PlayerState.h"
#include "server/ActiveWorld.h"
#include "server/WorldEvents.h"

#include <map>

namespace tevak2 {

class Dimension;
struct WorldSession;

struct GuestChamberRuns {
    // By chamber, while a guest stands in it; leaving starts it over.
    std::map<int, ActiveWorldState> chambers;
    ChamberLayout layout;
    // What a run would give the local player goes nowhere: a guest's progress,
    // lines and journal are the host's to keep, not these.
    LevelData level;
    Inventory inventory;
    WorldEvents events;
};

// The source kind of a chamber turret's shot at a guest: no mob's.
inline constexpr uint8_t kChamberTurretShot = 255;

// The body of a guest's replicated state (its shape, else the standing one).
GuestBody guestBody(const net::PlayerState& g);

// One frame of every wing chamber a guest stands in but the host player's own
// (hostChamber, whose run the host's update keeps; -1 none). Only on a host.
void runGuestChambers(WorldSession& w, Dimension& wing, GuestChamberRuns& runs, int hostChamber, double now, float dt);

} // namespace tevak2
