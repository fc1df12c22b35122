#pragma once

// Bringing the local player back after a death, in the world: at the chamber's
// start in the test chambers, out of a collapsing dungeon run back to Jade, to
// the Jade arrival point while bound to Jade, to the bed or lit campfire slept
// at, or to the world spawn; whole again where it stands. The lines go out as
// world events. Main thread only.

#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

struct ActiveWorldState;
class PlayerController;
struct Player;
struct WorldSession;

struct RespawnRefs {
    RespawnRefs(WorldSession& w, ActiveWorldState& a, bool& f) : world(w), active(a), fellOut(f) {}

    WorldSession& world;
    ActiveWorldState& active; // the chamber run and the carried prop
    bool& fellOut;            // cleared once the player is whole
    PlayerController* controller = nullptr;
    // The client's travel (cause: a JadeTravel::Cause); empty: the world's own.
    std::function<bool(DimId, const glm::vec3&, int32_t cause)> travel;
    std::function<glm::vec3()> home; // the world spawn in the overworld; empty: where the player is
    // A joined game's way back to a chamber's start: its host is asked to put
    // the player there (false: the ask could not go out), and the player stays
    // as it lies until the host's placement comes.
    std::function<bool(const glm::vec3& start)> askChamberStart;
};

// A player who wakes has this long before any blow lands or any natural spawn
// comes, and wakes with no hostile creature beside it: time to look and act.
inline constexpr float kWakeGraceSeconds = 5.0f;

// Whole again where the player stands: health, food, air and every clock, and
// the waking grace.
void revivePlayer(Player& p, bool& fellOut);

// The world's respawn of the local player; a joined game asks its host instead.
// False when the player waits, still dead, for its host to place it (a chamber's
// start asked through askChamberStart).
bool respawnInWorld(RespawnRefs& r);

} // namespace tevak2
