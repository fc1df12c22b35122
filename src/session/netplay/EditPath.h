#pragma once

// The session's edit path: the dimension an edit made here lands in, and the
// host or client it is replicated through. Main thread only.

#include "block/BlockId.h"
#include "server/BlockDrops.h"
#include "util/AABB.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>

namespace tevak2 {

struct FrameState;
struct WorldSession;

namespace net {
class Client;
}

// Joined: whether the block's boxes in that cell would stand in another
// player (as the host's states of them have it) or a creature of the world the
// host mirrors here; the host refuses such a placement.
bool blockInOthers(const net::Client& client, DimId dim, const glm::ivec3& cell, BlockId block, uint8_t state);
// Whether any of the boxes stands in another player or a creature, as above.
bool boxesInOthers(const net::Client& client, DimId dim, std::span<const AABB> boxes);

// A hosting game's edits go to its clients; elsewhere nothing is recorded.
HostEditRecorder hostEditRecorder(WorldSession& w);
// Binds the world's edit hooks to the world and the frame: the active
// dimension, and the host or client read at each edit, since hosting or joining
// starts later.
void bindEditPath(WorldSession& world, FrameState& frame);

} // namespace tevak2
