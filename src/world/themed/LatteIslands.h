#pragma once

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class Chunk;

// The Liminal Latte islands (GenMode::Cirrus).
namespace latte {

constexpr int kSeaLevel = 62;

struct LatteColumn {
    bool land = false;
    int32_t height = 0; // top solid block on land, sea floor at sea
    char letter = 'W';
    BlockId surface = BlockId::Air;
    BlockId subsurface = BlockId::Air;
    float shore = 0.0f;
};

LatteColumn columnAt(uint32_t seed, int x, int z);

// The world blocks whose map position lies on the island grid; max exclusive.
// Declared with no effect until the island map lands: an empty box at the origin.
struct MapBounds {
    int32_t minX = 0;
    int32_t minZ = 0;
    int32_t maxX = 0;
    int32_t maxZ = 0;
};
MapBounds mapBounds();
void generate(Chunk& chunk, uint32_t seed);
// True when it changed the chunk.
bool stampCauseways(Chunk& chunk, uint32_t seed, bool upgrade);

// The island names and the boss cage. Declared with no effect until the islands'
// landmarks land: no island is named and the cage sits at the origin.
const char* islandNameAt(int, int);
glm::ivec3 cageCenter(uint32_t);
glm::ivec3 cageLockPos(uint32_t);

} // namespace latte
} // namespace tevak2
