#pragma once

// The world's rules for the player below the world and at death: The Second
// folds its void over, elsewhere a survival-like player who falls out dies; a
// death in the test chambers outside the Sol modes goes back to the chamber's
// checkpoint, any other is recorded and settled (the Sol lives, the grave). The
// lines go out as world events; the death screen and its sounds are the
// client's. Main thread only.

#include "server/SurvivalStep.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class Dimension;
struct Entity;
class PlayerController;
struct WorldSession;

namespace net {
class Host;
}

// Below this The Second's void folds a body back in at its ceiling height.
inline constexpr float kSecondFoldY = -30.0f;
inline constexpr float kSecondCeilingY = 253.0f;

enum class VoidDeath : uint8_t {
    Alive,      // nothing to do
    Checkpoint, // back to the chamber's checkpoint, no death screen
    Died,       // recorded where it happened; the death is to be settled
};

// The void rules of the player in its dimension; fellOut: the void took the
// player this frame. controller: the local body the wrap moves (null: none);
// a joined body is held at The Second's fold until its host moves it.
VoidDeath playerVoidRules(WorldSession& w, Dimension& d, PlayerController* controller, bool joined, bool& fellOut);

// The host's fold for its guests: each it sees below The Second's fold is put
// back in at the ceiling above where it fell.
void foldGuestsBackIntoTheSecond(net::Host& host);

// The world's part of a death the rules reported: the Sol lives and the items,
// which go into a grave unless the world, a dungeon run or the chambers keep
// them, or the player is joined to a host; its lines go out as world events.
// The creatures a joined game shows are its host's (`shown`); the cause is read
// among them.
DeathOutcome settlePlayerDeath(WorldSession& w, Dimension& d, bool fellOut, bool joined,
                               const std::vector<Entity>* shown = nullptr);

// A forfeited Sol world: its folder in the saves folder is deleted once
// (deleted tells; a failed delete is logged, not retried) and it is never saved.
void deleteForfeitedWorld(WorldSession& w, const std::string& savesFolder, bool& deleted);

} // namespace tevak2
