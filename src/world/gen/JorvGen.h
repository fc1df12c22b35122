#pragma once

#include "block/BlockId.h"

#include <cstdint>

namespace tevak2 {

class Chunk;
class WorldGen;
struct JorvGenome;
struct JorvColumn;

// The marks of one terrain shape sample (WorldGen::jorvShapeAt).
struct JorvColumnShape {
    bool solid = true;
    int32_t slabThickness = 0; // 0: ground reaches the world floor
    bool hasCeiling = false;
    bool ceilingInverted = false;
    int32_t ceilingBottom = -1;
    int32_t ceilingTop = -1;
    bool spongeBand = false;
    bool strata = false;
    int32_t strataFloorY = -1;
    int32_t strataRoofY = -1;
    bool strataFloorHole = false;
    bool strataRoofHole = false;
};

// The generator of Jorv pockets rolled from a version 2 genome: the column
// model (JorvTerrain.cpp) and the chunk fill with its features (JorvChunkFill.cpp).
class JorvGenerator {
public:
    JorvGenerator(const WorldGen& owner, const JorvGenome& genome) : wg_(owner), g_(genome) {}

    float jorvShapeAt(int terrain, float x, float z, JorvColumnShape& shape) const;
    JorvColumn columnAt(int x, int z, bool arrival) const;
    // The arrival height a version 2 genome gets.
    int arrivalHeight() const;
    void fill(Chunk& chunk) const;

private:
    const WorldGen& wg_;
    const JorvGenome& g_;
};

// Surfaces a pocket's plant may stand on.
bool jorvPlantable(BlockId b);

// The placement hash of the blend checkerboard and the landmarks.
uint32_t jorvCellHash(uint32_t seed, int32_t a, int32_t b, uint32_t salt);

} // namespace tevak2
