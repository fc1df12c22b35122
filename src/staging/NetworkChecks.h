#pragma once

// The scripted checks of a joined game. Each first asks the host for Creative
// through a chat command. The water check builds a stone basin on the host
// through chat commands, pours 27 cells of water into it and waits for the
// replicated water to settle on the basin floor. Reports on standard error;
// the run ends with the result.

#include <glm/vec3.hpp>

#include <cstddef>
#include <string>

namespace tevak2 {

class World;
struct Session;

namespace net {
class Client;
}

// 0 nothing to report (not active, or waiting), 1 passed, -1 failed. A public
// session (a dedicated host always is one) runs no /fill of a guest, so the
// check needs a player's own hosted game to join.
int32_t fluidNetworkQaStep(Session& s, double now);
// The scripted portal check of a joined game: six walks through a pair it
// places itself, two inside one world, four between worlds. Same results.
int32_t portalNetworkQaStep(Session& s, double now);

// After the portal crossing of a pass: a failed check ends the run at once with
// status 1, a passed one three frames later.
void networkChecks(Session& s);

// Whether a guest's next command line may go out: the host has echoed every
// line sent so far and 0.6 s have passed since that was first seen. The host
// runs at most one command of a guest every 0.5 s and keeps the rest as plain
// chat, so lines sent closer together would be shown but never run. echoedAt
// is the caller's note of when the queue was first seen empty (negative: not yet).
bool guestCommandDue(size_t pendingChats, double now, double& echoedAt);

// "/fill x1 y1 z1 x2 y2 z2 block" for the base plus two offsets.
std::string fillCommandLine(const glm::ivec3& base, const glm::ivec3& a, const glm::ivec3& b, const std::string& block);

// Whether a cell of the portal check's stage is as the host builds it: stone
// ground one below the base, a stone wall from seven north of it, air between.
bool portalStageCellRight(const World& world, const glm::ivec3& base, const glm::ivec3& cell);

// Whether a cell of the basin is as the check expects: the floor and rim stone,
// the inside air up to eight above the floor.
bool basinCellRight(const World& world, const glm::ivec3& base, const glm::ivec3& cell);

// The water over the basin's 7 x 7 inside columns: units on the floor layer,
// units up to eight above it, and wet floor cells. A cell holds 16 units at
// state 255, else 16 - state.
struct BasinWater {
    int32_t floor = 0;
    int32_t total = 0;
    int32_t visible = 0;
};
BasinWater basinWater(const World& world, const glm::ivec3& base);

} // namespace tevak2
