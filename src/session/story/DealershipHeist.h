#pragma once

// The game's side of the dealership heist: the world's Nightmare lock, taking a
// showroom car (paid or not, or asked of the host), opening the security notice
// and the use triggers of the showroom, the display case and the stock cabinet.
// Main thread only.

#include "game/sidemodes/Heist.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class Dimension;
struct Session;
struct WorldStepState;

// Asks the overworld's generator for the dealership once per generator.
void resolveDealershipSite(WorldStepState& w, const Dimension& overworld);

// Locks the world in Nightmare for good; nothing when it is locked already.
void lockHeistWorld(Session& s, HeistTarget target);

// Takes the car of a showroom slot and seats the player in it; a joined game
// asks the host instead.
void takeShowroomCar(Session& s, int slot, bool paid);

// The shotgun taken from its display case: the world locks.
void takeDealershipShotgun(Session& s);

// Opens the notice for a target; true when the world is locked already and
// the caller proceeds at once.
bool openHeistWarning(Session& s, HeistTarget target, int slot, const glm::ivec3& cell);

// The untaken showroom slot nearest the feet within 3.6 blocks horizontally,
// or -1 (also when no dealership was found).
int nearestShowroomSlot(const glm::ivec3& site, bool found, uint8_t taken, const glm::vec3& feet);

// The display case, 5.5 blocks north of the centre.
glm::vec3 dealershipDisplayCase(const glm::ivec3& site, float floor);

// The use triggers of the dealership while walking: a showroom car, the
// display case, a chest of the stock; true when one applied.
bool dealershipUse(Session& s);

} // namespace tevak2
