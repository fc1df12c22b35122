#pragma once

// The dealership heist's world rules: where the dealership stands, the world's
// Nightmare lock, the loaded shotgun taken from its case, and the showroom's
// reach. Main thread only.

#include "game/sidemodes/Heist.h"
#include "server/GameplayAnswers.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

namespace net {
struct GameplayRequest;
struct GameplayResult;
} // namespace net
class Dimension;
struct WorldSession;
struct WorldStepState;

// Asks the overworld's generator for the dealership once per generator.
void heistDealershipSite(WorldStepState& w, const Dimension& overworld);

// Locks the world in Nightmare for good; nothing when it is locked already.
void lockHeistDifficulty(WorldSession& w, HeistTarget target);

// The shotgun taken from its display case: the world locks.
void pickUpShotgun(WorldSession& w);

// A guest standing at feet asks for the shotgun as the host's player takes it:
// from beside the display case while the gun is still in it. The world locks,
// and the gun (loaded in the guest's game) and its shells are the host's grant
// to that guest.
GameplayWorld::ShotgunTake guestTakesShotgun(WorldSession& w, uint8_t client, const glm::vec3& feet);

// How far from a guest's eyes the block it warned of may lie; the host's view
// of the guest trails it a little.
inline constexpr float kGuestHeistReach = 7.0f;

// A guest's heist warning taken for a piece of the dealership or its stock
// cabinet (the request's subject, its cell the position): the world locks
// when the host's own world has that target there, inside the dealership's
// grounds, within the guest's reach. The answer's value is the target; why
// names a refusal.
net::GameplayResult answerHeistLock(WorldSession& w, const net::GameplayRequest& r, const GameplaySender& sender,
                                    const char** why);

// Whether a guest's hand on the cell stands before the heist warning: a cell
// of the overworld's dealership while the world is not locked. Its blocks and
// stock wait for the lock the warning asks for, whatever the guest's game sent.
bool dealershipGuarded(WorldSession& w, const Dimension& d, const glm::ivec3& cell);

// The dealership's floor: the overworld's terrain at the site, else the site's height.
float dealershipFloor(const WorldSession& w);

// The untaken showroom slot nearest the feet within 3.6 blocks horizontally,
// or -1 (also when no dealership was found).
int nearestShowroomSlot(const glm::ivec3& site, bool found, uint8_t taken, const glm::vec3& feet);

// The display case, 5.5 blocks north of the centre.
glm::vec3 dealershipDisplayCase(const glm::ivec3& site, float floor);

// The squared distance of two points across the showroom floor, height ignored.
float showroomDistanceSq(const glm::vec3& a, const glm::vec3& b);

inline constexpr float kDealershipReachSq = 3.6f * 3.6f;
inline constexpr int kJoyrideAchievement = 55;

} // namespace tevak2
