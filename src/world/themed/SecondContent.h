#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>

namespace tevak2 {

class Chunk;
enum class LootKind : uint8_t;

// Zones, features and landmarks of The Second (GenMode::Second). Every query is
// a pure function of the seed and the position, safe on any thread.
namespace SecondContent {

enum class ThingCategory : uint8_t { Zone, TerrainFeature, Landmark, Encounter, Artifact, Hazard, Achievement };

struct Thing {
    const char* name;
    ThingCategory category;
};

// The 15 zones, one per 192-block cell.
enum Zone : uint8_t {
    NullBloomFields,
    CantusShardBarrens,
    ObsidianNeedleFields,
    GlassDuneFlats,
    LapisCometScars,
    GoldVeinRidges,
    LumeniteStarfallPatches,
    LevitationShoals,
    VoidFogBasins,
    PearlGravelBeaches,
    PurpleIceMirrors,
    BedrockSpineOutcrops,
    WoolSignalFields,
    SilentWaterOases,
    LavaTearPits,
};

// The catalogue of 100 named things, zones first.
const Thing* things();
int thingCount();
// Any value of 14 or more names the last zone.
const char* zoneName(Zone zone);

// Dresses a chunk whose floating ground has just been laid.
void generateChunk(Chunk& chunk, uint32_t seed);

// The hazards at a point: bit 0 void wind, 1 pull, 2 levitation geyser, 3
// starfall pulse, 4 glass field, 5 shelter, 6 unstable bridge, 7 fountain.
struct HazardSample {
    uint8_t flags = 0;
    glm::vec3 pullCenter{0.0f}; // with bit 1 only
};

HazardSample hazardAt(uint32_t seed, const glm::vec3& position);

// The zone of a column.
Zone zoneAt(uint32_t seed, int x, int z);

// Whether a point lies inside a shelter bubble (hazard bit 5).
bool shelterAt(uint32_t seed, const glm::vec3& position);

// Whether a column lies on or beside a narrow sky bridge, at any height.
bool bridgeAt(uint32_t seed, int x, int z);

// The nearest landmark to a column whose kind the name selects ("vault",
// "library", ...; any other name selects every kind). On success fills the
// position two above its floor and, when given, its kind.
bool nearestLandmark(uint32_t seed, int x, int z, std::string_view name, glm::ivec3& position, int* kind);

// The loot kind of a generated chest at exactly the cell (None elsewhere).
LootKind lootKindAt(uint32_t seed, const glm::ivec3& cell);

} // namespace SecondContent
} // namespace tevak2
