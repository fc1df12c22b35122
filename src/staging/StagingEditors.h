#pragma once

// Writes of the staged scenes at an offset from a scene origin, in the active
// dimension. The origin is read at each call, so a scene may move it between
// calls.

#include "block/BlockId.h"
#include "world/ContainerStore.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct WorldSession;

// The block at (origin.x + dx, origin.y, origin.z + dz) in the current dimension.
void setBlockAtOffset(WorldSession& w, const glm::ivec3& origin, int dx, int dz, BlockId block, uint8_t state);
// The container record of that cell, created when missing, holding value elen.
ContainerStore::Slots& setElenAtOffset(WorldSession& w, const glm::ivec3& origin, int dx, int dz, int value);

} // namespace tevak2
