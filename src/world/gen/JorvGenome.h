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

// The world a pocket trait is borrowed from.
enum class JorvSource : uint8_t {
    Overworld,
    Latte,
    Zodazed,
    Jade,
    RevavAri,
    Inferno,
    Second,
    Scatling,
    Weed,
    NoahsArk,
    Crucible,
    Void,
};
constexpr int kJorvSourceCount = 12;

enum class JorvTerrain : uint8_t {
    Hills,
    Islands,
    Terraces,
    Spires,
    Continents,
    Archipelago,
    CanopyFloor,
    Mesas,
    Badlands,
    Caverns,
    Shards,
    Inverted,
    Sponge,
    Ridges,
    Abyss,
    Strata,
};
constexpr int kJorvTerrainCount = 16;

// Bits of JorvGenome::transforms.
namespace jorvfx {
constexpr uint32_t kWarped = 1u << 0;
constexpr uint32_t kStretched = 1u << 1;
constexpr uint32_t kInverted = 1u << 2;
constexpr uint32_t kFloatingIslands = 1u << 3;
constexpr uint32_t kFloatingOceans = 1u << 4;
constexpr uint32_t kChasms = 1u << 5;
constexpr uint32_t kVoidRegions = 1u << 6;
constexpr uint32_t kFragmented = 1u << 7;
constexpr uint32_t kTerraced = 1u << 8;
constexpr uint32_t kFolded = 1u << 9;
constexpr uint32_t kMegaflora = 1u << 10;
constexpr uint32_t kSpikes = 1u << 11;
constexpr uint32_t kArches = 1u << 12;
constexpr uint32_t kUpdrafts = 1u << 13;
constexpr uint32_t kMagmaCrust = 1u << 14;
constexpr uint32_t kGiantCaves = 1u << 15;
constexpr uint32_t kSkyPillars = 1u << 16;
constexpr int kCount = 17;
} // namespace jorvfx

enum class JorvTree : uint8_t { None, Oak, Zodazed, Vein, Sakura, Glowcap, Crystal, Cactus, Palm, Mistwood, Biscotti };
enum class JorvLandmark : uint8_t { None, Gate, Pyramid, Tower, Table, Monolith, Ring, Funnel, FloatingCube, Arch };

const char* jorvSourceName(JorvSource source);
const char* jorvTerrainName(JorvTerrain terrain);
const char* jorvTransformName(int bit);

// Weights that tilt a roll toward what the pocket gun sampled. Nothing in it
// is forced; lists may come from a host, so clamp() keeps only known ids.
struct JorvBias {
    float source[kJorvSourceCount] = {};
    std::vector<BlockId> blocks; // at most 8, ids 1..447
    std::vector<uint8_t> mobs;   // at most 8 EntityType values, 0..156
    float terrain[kJorvTerrainCount] = {};
    float temperature = 0.0f;     // -1..1
    float temperaturePull = 0.0f; // 0..4

    void clamp();
    bool empty() const;
    float total() const;
};

// One Jorv pocket. Only the roll inputs (version, address, bias) are stored or
// sent; every reader rebuilds the rest with jorvGenomeRoll.
struct JorvGenome {
    uint8_t version = 2;  // 1: legacy pocket, 2: rolled
    uint32_t address = 0; // pocket address, the seed of the roll
    JorvBias bias;
    JorvDimensionProfile env;
    uint8_t weirdness = 0; // 0..4
    uint8_t primary = 0;   // JorvSource
    uint8_t secondary = 0;
    uint8_t terrainA = 0; // JorvTerrain
    uint8_t terrainB = 0;
    uint8_t blend = 0; // 0 none, 1 checkerboard, 2 noise, 3 rings, 4 islands
    uint32_t transforms = 0;
    float horizontalScale = 1.0f;
    float amplitude = 24.0f;
    float verticalScale = 1.0f;
    float stretchX = 1.0f;
    float stretchZ = 1.0f;
    float warpStrength = 0.0f;
    float blendScale = 1.0f;
    int32_t baseHeight = 72;
    int32_t seaLevel = 62; // 0 when fluid is air
    float voidThreshold = -1.0f;
    int32_t floatHeight = 150;
    float islandDensity = 0.0f;
    float chasmDensity = 0.0f;
    int32_t terraceSteps = 6;
    uint8_t caveStyle = 2; // 0..3
    float caveOpenness = 0.62f;
    BlockId surface = BlockId::Grass;
    BlockId soil = BlockId::Dirt;
    BlockId rock = BlockId::Stone;
    BlockId surfaceB = BlockId::Grass;
    BlockId soilB = BlockId::Dirt;
    BlockId rockB = BlockId::Stone;
    BlockId accent = BlockId::Gravel;
    BlockId fluid = BlockId::Water; // air: no sea
    BlockId fluidB = BlockId::Water;
    BlockId stranger = BlockId::Stone;
    uint8_t treeA = 1; // JorvTree
    uint8_t treeB = 1;
    float treeDensity = 0.3f;
    float treeScale = 1.0f;
    BlockId plant = BlockId::TallGrass; // air: none
    float plantDensity = 0.1f;
    uint8_t landmarkShape = 0;  // JorvLandmark
    uint8_t landmarkChance = 0; // quarters, 0..3
    float zenithColor[3] = {0.3f, 0.5f, 0.9f};
    float horizonColor[3] = {0.7f, 0.8f, 0.9f};
    float fogColor[3] = {0.7f, 0.8f, 0.9f};
    float sunColor[3] = {1.0f, 1.0f, 1.0f};
    float fogThickness = 1.0f;
    float ambientLight = 0.14f;
    float daylight = 1.0f;
    float starAlpha = 0.48f;
    float cloudCover = 0.08f;
    uint8_t glowMode = 1; // 0 no glow, 2 a steady glow, else pulsing
    uint8_t biome = 2;    // the biome the pocket reports everywhere (Plains)
    uint8_t fauna[6] = {0, 0, 0, 0, 0, 0};
    int32_t arrivalY = 112; // set by WorldGen::setJorvGenome

    bool legacy() const { return version < 2; }
    int transformCount() const;
    // One line about the pocket for people: strangeness, terrains, sources, transforms.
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
const char* jorvPocketProfileName(uint32_t address);

// The genome of an address rolled from its inputs; pure, the same inputs give
// the same genome everywhere.
JorvGenome jorvGenomeRoll(uint32_t address, const JorvBias& bias);

// The version 1 genome of pockets made before genomes existed: it wraps the
// address's profile and keeps generating them the old way.
JorvGenome jorvGenomeLegacy(uint32_t address);

} // namespace tevak2
