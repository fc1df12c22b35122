#pragma once

// What each guest in a Sol mode carries over its head: a creature of the host's
// world or a block lifted out of it. The host holds the creature at the hands
// of its own record of the guest, and throws what the guest throws, from there.
// Main thread only.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace tevak2 {

class EntityManager;

namespace net {
struct PlayerState;
}

struct GuestCarry {
    uint8_t dim = 0;
    uint32_t netId = 0; // the creature; 0 for a block
    BlockId block = BlockId::Air;
    uint8_t blockState = 0;
    glm::vec3 hands{0.0f}; // where the host last had the guest's hands
    float held = 0.0f;     // seconds the host has held the creature
};

// By guest id; at most one carry each.
using GuestCarries = std::map<uint8_t, GuestCarry>;

// The fastest throw the host takes from a guest, blocks a second: a full Sol
// throw on the run stays well below it.
inline constexpr float kMostSolThrow = 64.0f;

// Where the host has a guest's hands: above its head and a little ahead along
// its yaw, by its replicated body's height.
glm::vec3 guestHands(const net::PlayerState& g);

// The guest's throw as the host takes it: its word held to kMostSolThrow; a
// word that is not a number throws nothing.
glm::vec3 heldThrow(const glm::vec3& velocity);

// The host's grace past a creature's tolerance, seconds: the guest's own game
// lets go on its clock, a trip ahead of the host's.
inline constexpr float kGuestCarryGrace = 0.5f;

// Every carried creature goes to its guest's hands. A guest no longer in that
// world, or dead, lets go of what it carries where it is (a block falls there
// as its item); a creature that died or was let go another way ends the carry,
// and one that has been held past its tolerance wrenches free where it is.
void stepGuestCarries(GuestCarries& carries, const std::vector<net::PlayerState>& guests,
                      const std::function<EntityManager*(uint8_t guest, uint8_t dim)>& entitiesOf, float dt);

} // namespace tevak2
