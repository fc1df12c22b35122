#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class Chunk;

// Zones, features and landmarks of The Second (GenMode::Second).
namespace SecondContent {

// Dresses a chunk whose floating ground has just been laid.
void generateChunk(Chunk& chunk, uint32_t seed);

// The hazards at a point: bit 0 void wind, 1 pull, 2 levitation geyser, 3
// starfall pulse, 4 glass field, 5 shelter, 6 unstable bridge, 7 fountain.
struct HazardSample {
    uint8_t flags = 0;
    glm::vec3 pullCenter{0.0f}; // with bit 1 only
};

// Declared with no effect until the zones of The Second land: no hazards.
HazardSample hazardAt(uint32_t seed, const glm::vec3& position);

// The zone of a column, 0 to 14. Declared with no effect until the zones of
// The Second land: every column is zone 0.
int zoneAt(uint32_t seed, int x, int z);

// Whether a point lies inside a shelter bubble. Declared with no effect until the
// zones of The Second land: no shelters.
bool shelterAt(unsigned int seed, const glm::vec3& position);

// The loot kind of a generated container at the cell (0: none). Declared with no
// effect until the zones' loot lands.
uint8_t lootKindAt(uint32_t seed, const glm::ivec3& cell);

} // namespace SecondContent
} // namespace tevak2
