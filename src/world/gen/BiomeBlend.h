#pragma once

#include <cstdint>

namespace tevak2 {

enum class Biome : uint8_t;

// The nine 112-block cells around a column, z offset -1..1 outer and x offset
// -1..1 inner (the fifth is the column's own cell), with each cell's biome
// and the distance to its feature point.
struct BiomeBlend {
    Biome primary{};            // biome of the nearest feature point
    float nearestDistance = 0.0f;
    Biome cellBiome[9]{};
    float cellDistance[9]{};
    int32_t cellCount = 0;      // cells filled; 9 once the blend is computed
};

// The Jade lowlands and the Weed world: the same blend with their own salts,
// offsets and biome labels. Pure functions of seed and position.
BiomeBlend jadeLowlandBlendAt(uint32_t seed, int x, int z);
BiomeBlend weedBiomeBlendAt(uint32_t seed, int x, int z);

namespace gen {

// What tells one world's blend from the other's.
struct BlendParams {
    uint32_t salt;
    uint32_t margin;  // feature points lie margin .. margin + span - 1 into their cell
    uint32_t span;
    uint32_t zShift;  // hash bits of the point's z offset
    Biome (*label)(uint32_t h);
};

// cellHash of a generator with this seed.
uint32_t seededCellHash(uint32_t seed, int32_t a, int32_t b, uint32_t salt);
BiomeBlend nineCellBlend(uint32_t seed, int x, int z, const BlendParams& params);

} // namespace gen
} // namespace tevak2
