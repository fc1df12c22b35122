#pragma once

// The player's side of the dealership heist: taking a showroom car (paid or
// not, or asked of the host), opening the security notice and the use triggers
// of the showroom, the display case and the stock cabinet. The world's rules of
// the heist are in server/HeistWorld.h. Main thread only.

#include "game/sidemodes/Heist.h"
#include "server/HeistWorld.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct StoryRefs;

// Takes the car of a showroom slot and seats the player in it; a joined game
// asks the host instead.
void buyOrReleaseDealershipCar(StoryRefs& s, int slot, bool paid);

// Takes the shotgun out of its display case; a joined game asks the host,
// which gives it once per world as it does to its own player.
void takeDealershipShotgun(StoryRefs& s);

// Opens the notice for a target; true when the world is locked already and
// the caller proceeds at once.
bool heistTargetSound(StoryRefs& s, HeistTarget target, int slot, const glm::ivec3& cell);

// The use triggers of the dealership while walking: a showroom car, the
// display case, a chest of the stock; true when one applied.
bool dealershipUse(StoryRefs& s);

} // namespace tevak2
