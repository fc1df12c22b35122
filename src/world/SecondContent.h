#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class Chunk;

// Zones, features and landmarks of The Second (GenMode::Second).
namespace SecondContent {

// Dresses a chunk whose floating ground has just been laid.
void generateChunk(Chunk& chunk, uint32_t seed);

// The loot kind of a generated container at the cell (0: none). Declared with no
// effect until the zones' loot lands.
inline uint8_t lootKindAt(uint32_t seed, const glm::ivec3& cell)
{
    return 0;
}

} // namespace SecondContent
} // namespace tevak2
