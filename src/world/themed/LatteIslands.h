#pragma once

#include "block/BlockId.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class Chunk;

// The Liminal Latte islands (GenMode::Cirrus).
namespace latte {

constexpr int kSeaLevel = 62;
constexpr int kCausewayDeck = 66;
// Inner height of the cage above its floor.
constexpr int kCageHeight = 9;

struct LatteColumn {
    bool land = false;
    int32_t height = 0; // top solid block on land, sea floor at sea
    char letter = 'W';
    BlockId surface = BlockId::Air;
    BlockId subsurface = BlockId::Air;
    float shore = 0.0f;
};

struct MapBounds {
    int minX = 0;
    int minZ = 0;
    int maxX = 0; // exclusive
    int maxZ = 0; // exclusive
};

struct Causeway {
    float startX = 0.0f;
    float startZ = 0.0f;
    float endX = 0.0f;
    float endZ = 0.0f;
    const char* name = "";
};

// Deck heights one per block step; built once per seed and causeway, never freed.
struct CausewayProfile {
    float startX = 0.0f;
    float startZ = 0.0f;
    float dirX = 1.0f;
    float dirZ = 0.0f;
    float length = 0.0f;
    std::vector<float> heights;
};

// A liminal room: kind 0 hall, 1 pool room, 2 corridor.
struct Room {
    int x = 0;
    int z = 0;
    int halfX = 0;
    int halfZ = 0;
    int floorY = 0;
    int height = 0;
    int kind = 0;
};

// The island map and its names.
LatteColumn columnAt(uint32_t seed, int x, int z);
MapBounds mapBounds();
// Null off the map or far from any named island.
const char* islandNameAt(int x, int z);
int islandCount();
const char* islandName(int index);
glm::ivec2 islandLabelBlock(int index);
// 0 for a name that is not an island's.
int labelIndex(const std::string& name);

// The fixed places.
glm::ivec3 arrivalPoint(uint32_t seed);
glm::ivec3 cageCenter(uint32_t seed);
glm::ivec3 cageLockPos(uint32_t seed);
bool insideCage(uint32_t seed, int x, int y, int z);
glm::ivec3 crucibleLiftPos(uint32_t seed);
bool coffinAt(uint32_t seed, int x, int z);
// n > 0 the Linkon Island causeway, else the Torfeen one.
Causeway causeway(uint32_t seed, int n);
const CausewayProfile& causewayProfile(uint32_t seed, int n);
float causewaySurface(uint32_t seed, int n, float t);
// The room of a 144-block cell, when the cell holds one.
bool roomAt(uint32_t seed, int cellX, int cellZ, Room& out);
bool roomChestAt(uint32_t seed, const glm::ivec3& pos);

// Chunk generation.
void generate(Chunk& chunk, uint32_t seed);
// True when it changed the chunk. With onlyMissing a causeway already present
// in the chunk is left alone.
bool stampCauseways(Chunk& chunk, uint32_t seed, bool onlyMissing);

} // namespace latte
} // namespace tevak2
