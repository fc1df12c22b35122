#pragma once

// Carving chiseled blocks: which blocks may be carved, carving and filling a
// group of sub-cells, a ray against a carved volume and one stroke on a world
// cell with the materials it costs and hands back.

#include "block/BlockId.h"
#include "world/Chisel.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class World;

namespace Chisel {

// What a carve or fill changed: sub-cells, and the materials that appeared or left.
struct Edit {
    int changed = 0;
    std::vector<BlockId> gained;
    std::vector<BlockId> lost;
};

// The first solid sub-cell along a ray: ray parameter, sub-cell and entry face
// (zero when the ray starts inside the cell).
struct BitHit {
    bool hit = false;
    float t = 0.0f;
    glm::ivec3 bit{0};
    glm::ivec3 normal{0};
};

struct StrokeResult {
    bool applied = false;
    BlockId became = BlockId::Air; // the cell's block afterwards
    uint8_t state = 0;             // and its state byte
    std::vector<BlockId> refund;   // one block of each material that left the cell
    BlockId cost = BlockId::Air;   // one block of it was consumed; Air for none
};

bool chiselable(BlockId block);
// A volume of the material everywhere.
BitVolume solid(BlockId material);
// The group origin under a cell-local point (0..1 per axis).
glm::ivec3 groupAt(const glm::vec3& local, int size);
Edit carve(BitVolume& volume, const glm::ivec3& group, int size);
// Fills only the empty sub-cells of the group; a material that cannot be carved is never filled.
Edit fill(BitVolume& volume, const glm::ivec3& group, int size, BlockId material);
// The ray (cell units, relative to the cell's lower corner) against a carved volume.
BitHit raycast(const BitVolume& volume, const glm::vec3& origin, const glm::vec3& dir, float maxT);
// One carve (material Air) or fill of a group in the world. A material new to
// the cell is filled only with allowNewMaterial, and then costs one block.
StrokeResult stroke(World& world, const Target& target, BlockId material, bool allowNewMaterial);

} // namespace Chisel

} // namespace tevak2
