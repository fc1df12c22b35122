#pragma once

#include <cstdint>

namespace tevak2 {

// The pocket profile of an address: the fields the terrain generator reads.
struct RickDimensionProfile {
    float gravity = 30.0f;
    float playerScale = 1.0f;
    float temperature = 0.0f; // the pocket's climate centre, -1..1
    float humidity = 0.0f;    // -1..1
};

// The description of one Rick pocket, held by the generator through a shared
// pointer. Only the fields terrain generation reads so far.
struct RickGenome {
    uint8_t version = 2;  // below 2: legacy rules
    uint32_t address = 0; // pocket address, the seed of the roll
    RickDimensionProfile env;
    uint8_t biome = 2;    // the single biome of a version 2 pocket (Plains)
    int32_t arrivalY = 112;

    bool legacy() const { return version < 2; }
};

// The version 1 genome of pockets made before genomes existed.
RickGenome rickGenomeLegacy(uint32_t seed);

} // namespace tevak2
