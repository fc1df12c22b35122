#pragma once

// Carving chiseled blocks: which blocks may be carved, a ray against a carved
// volume and one stroke on a sub-cell group. Declared with no effect until
// carving lands: no block may be chiseled, no ray hits and nothing changes.

#include "block/BlockId.h"
#include "world/Chisel.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class World;

namespace Chisel {

// The first solid sub-cell along a ray: ray parameter, sub-cell and entry face.
struct BitHit {
    bool hit = false;
    float t = 0.0f;
    glm::ivec3 cell{0};
    glm::ivec3 normal{0};
};

struct StrokeResult {
    bool changed = false;
    BlockId block = BlockId::Air; // the cell's block afterwards
    uint8_t state = 0;
};

// Blocks that may be carved.
bool chiselable(BlockId block);
// The ray (cell units, relative to the cell's lower corner) against a carved volume.
BitHit raycast(const BitVolume& volume, const glm::vec3& origin, const glm::vec3& dir, float maxT);
// One carve (to air) or fill of a sub-cell group.
StrokeResult stroke(World& world, const Target& target, BlockId block, bool fill);

} // namespace Chisel

} // namespace tevak2
