#pragma once

#include "block/BlockId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

// The generation profile of a pocket address, every field from its own hash
// of the address. The legacy pocket generator reads its relief, caves, sea
// and palette; every pocket reads gravity, size, climate, storm and sky.
struct JorvDimensionProfile {
    float gravity = 30.0f;
    float jumpStrength = 1.0f; // the player's jump factor in the pocket
    float playerScale = 1.0f;
    float temperature = 0.0f;      // the pocket's climate centre, -1..1
    float humidity = 0.0f;         // -1..1
    float terrainScale = 1.0f;     // frequency factor of the relief noise
    float terrainAmplitude = 24.0f; // relief swing in blocks
    float caveThreshold = 0.5f;    // cavern noise above it carves a cave
    int32_t baseHeight = 72;
    int32_t fluidLevel = 62;       // sea level
    uint8_t kind = 0;              // relief style: 1 floating islands, 2 terraced, 3 sharpened
    uint8_t storm = 0;             // 0..3
    uint8_t landmark = 0;          // landmark shape, 0..3
    BlockId surface = BlockId::Grass;
    BlockId filler = BlockId::Dirt;
    BlockId rock = BlockId::Stone;
    BlockId fluid = BlockId::Water; // air: no sea
    BlockId landmarkBlock = BlockId::Stone;
    uint8_t fauna[4] = {0, 0, 0, 0}; // creature kinds
    float sky[3] = {0.3f, 0.5f, 0.9f};
};

// The description of one Jorv pocket, held by the generator through a shared
// pointer. Only the fields that are read so far.
struct JorvGenome {
    uint8_t version = 2;  // below 2: legacy rules
    uint32_t address = 0; // pocket address, the seed of the roll
    JorvDimensionProfile env;
    float zenithColor[3] = {0.3f, 0.5f, 0.9f};
    float horizonColor[3] = {0.7f, 0.8f, 0.9f};
    float fogColor[3] = {0.7f, 0.8f, 0.9f};
    float sunColor[3] = {1.0f, 0.96f, 0.88f};
    float daylightScale = 1.0f;
    float starFactor = 0.0f;
    uint8_t glowMode = 1; // 0 no glow, 2 a steady glow, else pulsing
    float cloud = 0.0f;   // the pocket's own cloud cover, 0..1
    uint8_t biome = 2;    // the single biome of a version 2 pocket (Plains)
    uint8_t fauna[6] = {0, 0, 0, 0, 0, 0};
    int32_t arrivalY = 112;

    bool legacy() const { return version < 2; }
    // One line about the pocket for its arrival; a fixed line until the pocket
    // guns land (JorvDescriptionStandIn.cpp).
    std::string describe() const;
};

// One column of a version 2 pocket; spans inclusive, -1 where absent.
struct JorvColumn {
    int32_t top = -1;     // highest ground block; -1: no ground
    int32_t bottom = 0;
    bool grounded = true; // ground reaches y 0
    bool secondaryTerrain = false;
    bool arrivalPad = false;
    int32_t islandBottom = -1;
    int32_t islandTop = -1;
    bool islandFromB = false;
    int32_t ceilingBottom = -1;
    int32_t ceilingTop = -1;
    bool ceilingInverted = false;
    int32_t lakeBottom = -1;
    int32_t lakeTop = -1;
    int32_t rimY = -1;
    bool spongeBand = false;
    int32_t spongeBottom = 0;
    int32_t spongeTop = 0;
    bool chasm = false;
    int32_t chasmFloor = 0; // -1: bottomless
};

JorvDimensionProfile jorvDimensionProfile(uint32_t address);

// The version 1 genome of pockets made before genomes existed: it wraps the
// address's profile and keeps generating them the old way.
JorvGenome jorvGenomeLegacy(uint32_t address);

} // namespace tevak2
