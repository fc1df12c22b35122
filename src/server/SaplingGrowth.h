#pragma once

// A grown sapling becomes a tree where the world leaves it room: goldwood six
// high, sakura five to eight by a hash of the world seed and the cell. Main
// thread only; the world's own locking covers the streaming workers.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class World;

// The sakura trunk's height for a sapling cell: 5 to 8.
int sakuraTreeHeight(uint32_t seed, int x, int z);

// Grows the tree of the sapling at cell when it still stands on tilled sakura
// grass, its trunk stays below y 255 and trunk and canopy find only replaceable
// blocks or leaves. Returns the cells written (trunk, then leaves; empty when no
// tree grew).
std::vector<glm::ivec3> growSapling(World& world, const glm::ivec3& cell, BlockId sapling, uint32_t seed);

} // namespace tevak2
