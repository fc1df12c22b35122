#pragma once

#include "block/BlockId.h"
#include "world/Noise.h"
#include "world/gen/GenMode.h"
#include "world/gen/JadeGen.h"
#include "world/gen/RiverGraph.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

class Chunk;
struct ChunkPos;
struct JorvGenome;
struct JorvColumn;
struct JorvColumnShape;

enum class Climate : uint8_t {
    Polar = 0,
    Temperate = 1,
    Tropical = 2,
    Arid = 3,
    Wetland = 4,
};

// Static text for the whole run; "Temperate" for any value above Wetland.
const char* climateName(Climate climate);

// Biome numbers are saved (superflat configurations hold one), so they never move.
enum class Biome : uint8_t {
    Ocean = 0,
    Beach = 1,
    Plains = 2,
    Forest = 3,
    Desert = 4,
    Mountains = 5,
    Ohio = 6,
    BlankRoom = 7,
    Snowy = 8,
    Jungle = 9,
    PurpleIce = 10,
    RudovovTrashHeap = 11,
    TevakCreek = 12,
    DeepOcean = 13,
    KelpForest = 14,
    CoralReef = 15,
    River = 16,
    SulfurSea = 17,
    Taiwan = 18,
    RedCap = 19,
    RevavAriForest = 20,
    SleepyStarGrove = 21,
    RevavAriWastes = 22,
    SakuraForest = 23,
    Weedlands = 24,
    SkyblockVoid = 25,
    NoahsArkOcean = 26,
    Lake = 27,
    FractalWorld = 28,
    PoopSea = 29,
    JadeCity = 30,
    Skygrid = 31,
    LavenderCliffs = 32,
    HairdryerFields = 33,
    InfernoWastes = 34,
    SewageDelta = 35,
    MethaneMarsh = 36,
    CornReef = 37,
    Limelight = 38,
    Redreel = 39,
    Summit = 40,
    Plumage = 41,
    CastlePlus = 42,
    SPORTSNET = 43,
    NewsNet = 44,
    Homeroom = 45,
    LavenderGravelDunes = 46,
    NylonHills = 47,
    ChickenStarsHighlands = 48,
    GoldenGrove = 49,
    CrystalIsles = 50,
    EndlessSchool = 51,
    Dodivuv = 52,
    AshfallMoor = 53,
    EmberGrove = 54,
    SoulDunes = 55,
    LumeniteGrotto = 56,
    LatteSea = 57,
    LatteIslands = 58,
    CrucibleLabs = 59,
    Taiga = 60,
    BirchForest = 61,
    Savanna = 62,
    Swamp = 63,
    Meadow = 64,
    Volcanic = 65,
    COUNT = 66,
};

// One row of the static biome table.
struct BiomeStats {
    const char* name;    // display text
    float temperature;   // -1 cold .. 1 hot; the climate that themed modes report
    float humidity;      // -1 dry .. 1 wet
    float roughness;     // 0 flat .. 1 broken ground
    float danger;        // 0 safe .. 1 hostile
    bool aquatic;        // the biome is water
};

struct ClimateSample {
    Climate climate = Climate::Temperate; // padded to a 32-bit slot
    float temperature = 0.0f;             // -1 cold .. 1 hot
    float humidity = 0.0f;                // -1 dry .. 1 wet
};

struct SuperflatLayer {
    BlockId block = BlockId::Air;
    uint16_t count = 0;
};

// Layers bottom first; the biome is reported for every column of a superflat world.
struct SuperflatConfig {
    std::vector<SuperflatLayer> layers{{BlockId::Bedrock, 1}, {BlockId::Dirt, 3}, {BlockId::Grass, 1}};
    Biome biome = Biome::Plains;
};

// A column coordinate after the macro domain warp that every overworld field shares.
struct WarpedPos {
    float x = 0.0f;
    float z = 0.0f;
};

// The strongest special region at a column; Plains with weight 0 when none.
struct SpecialRegionSample {
    Biome biome = Biome::Plains;
    float weight = 0.0f; // 1 well inside, 0 outside
    int32_t centerX = 0;
    int32_t centerZ = 0;
};

// One inferno column; every field 0 outside the inferno.
struct InfernoTerrain {
    int32_t floorY = 0;   // top of the solid floor
    int32_t ceilingY = 0; // the bedrock roof
    int32_t lavaY = 0;    // open cells at or below it hold lava
    int32_t ledgeY = 0;   // height of the floating ledge sheet
    float pillar = 0.0f;  // 1 inside the nearest rock pillar, 0 beyond 18 blocks of it
};

// Diagnostic macro fields of one overworld column; all zero elsewhere.
struct MacroTerrain {
    bool upgraded = false;
    float continentalness = 0.0f;
    float tectonic = 0.0f;
    float erosion = 0.0f;
    float temperature = 0.0f;
    float humidity = 0.0f;
    float riverWetness = 0.0f;
    int32_t height = 0;
};

// The deterministic terrain generator of one dimension: every answer is a pure
// function of the seed, the mode, the dodivuvTerrain switch, the Jorv genome
// and the position. All queries are const and safe on any number of threads;
// shared mutable state is dodivuvTerrain, the genome pointer, the electric-cave
// cache (own mutex) and per-thread memos keyed by seed.
class WorldGen {
public:
    static constexpr int kSeaLevel = 62;
    // The terrain generator's version, stamped into every saved level.
    static constexpr uint32_t kWorldGenVersion = 24;

    struct Volcano {
        int32_t cx = 0;
        int32_t cz = 0;
        float coneR = 0.0f;
        float craterR = 0.0f;
        float height = 0.0f;      // cone height above its base
        float craterDepth = 0.0f;
        float baseY = 0.0f;       // ground level the cone stands on
        int32_t lavaY = 0;        // lava surface in the crater
        float distance = 0.0f;    // from the asked column; set by the searches
    };

    struct CliffSpring {
        int32_t x = 0;
        int32_t z = 0;
        int32_t topY = 0;
        int32_t dirX = 0;   // unit step toward the drop
        int32_t dirZ = 0;
        int32_t footX = 0;
        int32_t footZ = 0;
        int32_t footY = 0;
        int32_t width = 1;  // 1 or 2
    };

    struct FaultSample {
        float distance = 1e9f; // signed, across the trace; +-1000 far from it, 1e9 without a fault
        float strength = 0.0f; // 0..1
        float width = 0.0f;    // 5..14
        float offset = 0.0f;   // height added to the ground
    };

    struct DistantColumn {
        int32_t top = -1;
        int32_t bottom = 0;
        int32_t extraUnderside = -1;
        uint16_t surface = 0;
        uint16_t biome = 0;
    };

    using JadeElectricCave = tevak2::JadeElectricCave;

    explicit WorldGen(uint32_t seed, GenMode mode = GenMode::Overworld,
                      const SuperflatConfig& superflat = SuperflatConfig{});
    ~WorldGen();
    WorldGen(const WorldGen&) = delete;
    WorldGen& operator=(const WorldGen&) = delete;

    // Story-valley switch. Written by the owner at any time, read with acquire
    // by every overworld query; memos key on its value.
    std::atomic<bool> dodivuvTerrain{true};
    bool dodivuvEnabled() const { return dodivuvTerrain.load(std::memory_order_acquire); }

    uint32_t seed() const { return seed_; }
    GenMode mode() const { return mode_; }
    // What a memo shared by several generators keys on besides the position:
    // the seed, the mode and the story-valley switch, which moves the ground.
    uint64_t memoWorld() const
    {
        return (static_cast<uint64_t>(mode_) << 33) | (static_cast<uint64_t>(dodivuvEnabled() ? 1 : 0) << 32) | seed_;
    }
    // An int that changes with the seed, the mode or the story-valley switch;
    // caches of what stands where key on it.
    int32_t identity() const
    {
        const uint64_t w = memoWorld();
        return static_cast<int32_t>(static_cast<uint32_t>(w) ^ static_cast<uint32_t>(w >> 32) * 0x9E3779B1u);
    }
    const SuperflatConfig& superflatConfig() const { return superflat_; }
    bool hasRiverGraph() const { return rivers_ != nullptr; }

    // Row of the biome table; a value past the table reads the Plains row.
    static const BiomeStats& biomeStats(Biome biome);
    // Placement hash of every terrain grid feature; integer coordinates enter
    // as their two's-complement bit patterns.
    uint32_t cellHash(int32_t a, int32_t b, uint32_t salt) const;
    // Clamps t to [0, 1], then t*t*(3 - 2t).
    static float smoothstep(float t)
    {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return t * t * (3.0f - 2.0f * t);
    }

    // Jorv pocket genome. Never null: without an installed genome the built-in
    // default answers.
    // Installing a version 2 genome fixes its arrival height on the installed copy.
    void setJorvGenome(const JorvGenome& genome);
    std::shared_ptr<const JorvGenome> jorvGenome() const;
    // Whether tornadoes, asteroids and the other natural disasters may visit:
    // never in the flat, dungeon, Latte, Zodazed and test-chamber worlds; a
    // Jorv pocket only when its genome's storm class is 2.
    bool allowsNaturalDisasters() const;
    // The normalised height (about -1..1) of one terrain of the installed genome
    // at warped and stretched coordinates, with its marks. The two ints are not read.
    float jorvShapeAt(int terrain, float x, float z, int, int, JorvColumnShape& shape) const;
    // The column of a version 2 pocket; arrival adds the pad and its gentle ring.
    JorvColumn jorvColumnAt(int x, int z, bool arrival) const;
    // The plain ground height (or island top) of a version 2 pocket; -1 none.
    int jorvNaturalTop(int x, int z) const;
    // Arrival height of the installed genome; 112 without one.
    int jorvArrivalY() const;

    // Climate and biomes.
    WarpedPos overworldWarpAt(int x, int z) const;
    ClimateSample rawClimateAt(int x, int z) const;
    ClimateSample climateAt(int x, int z) const;
    Biome biomeAt(int x, int z) const;
    Biome biomeAtUncached(int x, int z) const;

    // Overworld terrain height.
    float continentalnessAt(int x, int z) const;
    float tectonicActivityAt(int x, int z) const;
    float tectonicActivityWarped(WarpedPos p) const;
    float upliftAt(WarpedPos p, float c, int x, int z) const;
    float flatnessAt(WarpedPos p) const;
    // detail: -1 base for volcano cones, 0 coarse, 1 with detail noise and faults, 2 fine.
    float overworldElevationDetail(int x, int z, int detail) const;
    float overworldElevation(int x, int z, bool fine) const { return overworldElevationDetail(x, z, fine ? 2 : 1); }
    float terrainAmpAt(int x, int z) const;
    int baseSurfaceHeight(int x, int z) const;
    int surfaceHeight(int x, int z) const;
    int terrainHeightAt(int x, int z) const;
    RiverSample riverSampleAt(int x, int z) const;
    bool riverChannelAt(int x, int z) const;
    float riverInfluenceAt(int x, int z) const;
    MacroTerrain macroTerrainAt(int x, int z, bool withRivers) const;

    // Chunk generation.
    void generateChunk(Chunk& chunk) const;
    void generateChunkUnsettled(Chunk& chunk) const;
    void generateOverworld(Chunk& chunk) const;
    void generateJorvV2(Chunk& chunk) const;
    void generateInferno(Chunk& chunk) const;
    void generateSecond(Chunk& chunk) const;
    void generateRevavAri(Chunk& chunk) const;
    void generateJade(Chunk& chunk) const;
    void generateWeed(Chunk& chunk) const;
    void generateSkyblock(Chunk& chunk) const;
    void generateNoahsArk(Chunk& chunk) const;
    void generatePoop(Chunk& chunk) const;
    void generateSkygridWorld(Chunk& chunk) const;
    void generateSuperflat(Chunk& chunk) const;
    void generateDungeon(Chunk& chunk) const;
    void generateZodazed(Chunk& chunk) const;
    void generateJorvPocket(Chunk& chunk) const;
    // The ship of the ark world at a cell: kBlockCount where the ship has no say.
    BlockId arkBlockAt(int x, int y, int z) const;
    bool caveCarved(int x, int y, int z, int surface, bool ohio) const;
    bool seashellAt(int x, int z) const;
    bool raidAltarAtCell(int cellX, int cellZ, glm::ivec3& out) const;
    bool safeOverworldSpawnColumn(int x, int z, int radius = 5) const;
    // The Latte gate of a Zodazed world nearest to a column (x, z, then y);
    // always found in the Zodazed, never elsewhere.
    bool zodazedLatteGateNear(int x, int z, int& gateX, int& gateZ, int& gateY) const;
    // The Zodazed wilderness height of a column, schools not counted: 8..196.
    int zodazedHeight(int x, int z) const;
    // Membership of the canopy of a Zodazed tree, shaped like the digit 4.
    static bool zodazedFourCanopyContains(float along, float across, int row, int n, int height);

    // Distant columns, legacy chunks and the river network.
    DistantColumn distantColumnAt(int x, int z) const;
    bool migrateLegacyChunk(Chunk& chunk) const;
    bool nearestMainRiver(int x, int z, int radius, RiverCrossing& out) const;
    bool nearestWaterfall(int x, int z, int radius, RiverCrossing& out) const;
    RiverGraphStats riverGraphStatsNear(int x, int z) const;
    // Builds and keeps the river basins around the columns (the players), so
    // that queries near them never meet a cold one; a worker's call.
    void holdRiversAround(const std::vector<std::pair<int, int>>& columns) const;
    bool exportWorldMap(const std::string& path, int centerX, int centerZ, int radius, int size) const;
    bool exportRiverGraphMap(const std::string& path, int centerX, int centerZ, int radius, int size) const;

    // Faults, volcanoes, cliff springs and ravines.
    FaultSample faultWarped(WarpedPos p, float c) const;
    FaultSample faultAt(int x, int z) const;
    bool faultRiftSlot(int x, int z, int& floorY) const;
    bool volcanoCell(int cellX, int cellZ, Volcano& out) const;
    bool volcanoAt(int x, int z, Volcano& out, float margin) const;
    bool nearestVolcano(int x, int z, int radius, Volcano& out) const;
    float volcanoShape(int x, int z, float elevation) const;
    bool cliffSpringCell(int cellX, int cellZ, CliffSpring& out) const;
    bool nearestCliffSpring(int x, int z, int radius, CliffSpring& out) const;
    bool ravineColumn(int x, int z) const;
    bool ravineSlot(int x, int z, int& floorY) const;

    // Special regions and overworld masks.
    bool specialRegionCell(int cx, int cz, Biome& biome, int& centerX, int& centerZ, float& radius) const;
    SpecialRegionSample specialRegionAt(int x, int z) const;
    bool specialRegionMayTouch(Biome biome, int x0, int z0, int x1, int z1) const;
    bool tevakCreekRegionAt(int x, int z) const;
    bool ohioMaskAt(int x, int z) const;
    bool purpleIceMaskAt(int x, int z, int surfaceHeight) const;
    bool tevakCreekChannelAt(int x, int z) const;
    bool ohioPortalCenter(int cx, int cz, glm::ivec3& out) const;
    bool revavAriLairCenterNear(int x, int z, int radius, int& outX, int& outZ) const;
    // Every Revav Ari lair centre within radius of (x, z), nearest first.
    std::vector<glm::ivec2> revavAriLairsNear(int x, int z, int radius) const;
    // One of a lair's two chests; only ever true in GenMode::RevavAri.
    bool revavAriLairChest(const glm::ivec3& p) const;
    bool zodazedSchoolCenterAt(int x, int z, int& outX, int& outZ) const;

    // Inferno columns.
    InfernoTerrain infernoTerrainAt(int x, int z) const;
    bool infernoHairdryerRegionAt(int x, int z) const;

    // Themed-region queries the overworld and biome rules consult.
    bool rudovovRegionAt(int x, int z) const;
    bool jadeCityRegionAt(int x, int z) const;
    Biome jadeLowlandBiomeAt(int x, int z) const;
    // Primary biome of the Weed world's blend (the arrival square is decided by the caller).
    Biome weedBiomeAt(int x, int z) const;

    // Jade world. Outside GenMode::Jade these answer false or -1, except
    // jadeNaturalHeight and jadeLowlandBiomeAt, which have no mode test.
    static constexpr int kJadeCityRadius = 44;
    int jadeNaturalHeight(int x, int z) const;
    bool lavenderCliffRegionAt(int x, int z) const;
    int lavenderCliffHeightAt(int x, int z) const;
    int lavenderCliffBaseHeightAt(int x, int z) const;
    bool jadeCityCenter(int cellX, int cellZ, int& outX, int& outZ) const;
    bool jadeOilFieldCenter(int cellX, int cellZ, int& outX, int& outZ) const;
    bool nearestJadeOilField(int x, int z, int& outX, int& outZ) const;
    bool moonAsteroidLanding(int chunkX, int chunkZ, int& outX, int& outZ) const;
    bool nearestMoonAsteroidLanding(int x, int z, int& outX, int& outZ) const;
    // Cells of 32 blocks; solved once per generator and cell, shared by all threads.
    bool jadeElectricCave(int cellX, int cellZ, JadeElectricCave& out) const;
    std::vector<JadeOrePrediction> predictJadeOres(ChunkPos pos) const;

    // Rudovov trash heaps: at most one patch per 512-block cell.
    static constexpr int kRudovovGrid = 512;
    bool rudovovPatchCenterUncached(int cellX, int cellZ, int& outX, int& outZ) const;
    bool rudovovPatchCenter(int cellX, int cellZ, int& outX, int& outZ) const;
    bool rudovovSludgeChannelAt(int x, int z) const;

    // Number of electric caves this generator has solved so far.
    uint64_t debugJadeElectricSolveCount() const;

    // Chunk generation pre-computes the terrain heights of its columns and
    // hands them to the per-thread height memo.
    void storeTerrainHeight(int x, int z, int height) const;

private:
    friend struct OverworldChunk;
    friend class OverworldGenerator;
    friend class ArkGenerator;
    friend class InfernoGenerator;
    friend class JadeGenerator;
    friend class JorvPocketGenerator;
    friend class JorvGenerator;
    friend class SmallWorldGenerator;
    friend class ThemedWorldGenerator;
    struct ElectricCaveCache;

    // Macro fields of one column that the height, amplitude, climate and biome
    // rules all start from; kept in a per-thread memo so that one column's
    // rules compute them once.
    struct ColumnFields {
        WarpedPos p;                // macro warp
        float continentalness;      // continentNoise_ at p
        float flatness;             // flatnessAt(p)
        float fade;                 // dodivuvFade
        float tectonic;             // tectonicActivityWarped(p), with kFieldsPlates
        float ridge;                // ridgeNoise_ at p, with kFieldsPlates
        SpecialRegionSample region; // specialRegionAt, with kFieldsRegion
        float rawTemperature;       // rawClimateAt, with kFieldsClimate
        float rawHumidity;
        uint8_t have;               // which optional fields are filled
    };
    static constexpr unsigned kFieldsPlates = 1;
    static constexpr unsigned kFieldsRegion = 2;
    static constexpr unsigned kFieldsClimate = 4;
    ColumnFields columnFields(int x, int z, unsigned need) const;
    // upliftAt of the column, filling the plate fields when the coast needs them.
    float upliftOf(ColumnFields& f, int x, int z) const;
    SpecialRegionSample specialRegionAtUncached(int x, int z) const;
    int surfaceHeightUncached(int x, int z) const;
    // The altitude-free climate of a column whose macro warp is w.
    ClimateSample rawClimateOf(int x, int z, WarpedPos w) const;
    // The river graph's sample of a column, memoised per thread; needs a river graph.
    RiverSample riverGraphSample(int x, int z) const;

    // Every mode but those using the overworld rule.
    int themedSurfaceHeight(int x, int z) const;
    int zodazedTerrainHeight(int x, int z) const;
    // Dodivuv shapes this world now: switch on and not a tutorial seed.
    bool dodivuvActive() const { return !tutorialSeed_ && dodivuvEnabled(); }
    // The fade B of the story valley: 1 near the valley, 0 far from it.
    float dodivuvFade(int x, int z) const;
    bool riversExcludedAt(int x, int z) const;
    int overworldTerrainHeight(int x, int z) const;
    Biome overworldTree(int x, int z, bool rivers) const;
    FaultSample faultAtWarped(int x, int z, WarpedPos& p) const;
    float volcanoBaseY(int cellX, int cellZ, int cx, int cz) const;
    bool specialRegionCellUncached(int cx, int cz, Biome& biome, int& centerX, int& centerZ, float& radius) const;

    // Replaced by the owner through setJorvGenome, read by any thread; empty
    // until a genome is installed.
    std::atomic<std::shared_ptr<const JorvGenome>> genome_;
    // Fixed at construction, then read by any thread.
    uint32_t seed_;
    GenMode mode_;
    bool tutorialSeed_;
    SuperflatConfig superflat_;

    // Built once here, then only read.
    NoiseLayer continentNoise_;
    NoiseLayer detailNoise_;
    NoiseLayer ridgeNoise_;
    NoiseLayer temperatureNoise_;
    NoiseLayer humidityNoise_;
    NoiseLayer themeNoise_;
    NoiseLayer erosionNoise_;
    NoiseLayer sulfurNoise_;
    NoiseLayer cavernNoise_;
    NoiseLayer tunnelNoiseA_;
    NoiseLayer tunnelNoiseB_;
    NoiseLayer deepCaveNoise_;
    NoiseLayer ravineNoise_;
    NoiseLayer jitterNoise_;
    NoiseLayer overhangNoise_;
    NoiseLayer warpNoiseX_;
    NoiseLayer warpNoiseZ_;
    NoiseLayer humidityDetailNoise_;
    NoiseLayer infernoCavernNoise_;
    NoiseLayer infernoPocketNoise_;
    NoiseLayer infernoHeightNoise_;
    NoiseLayer crestNoise_;
    NoiseLayer groveNoise_;
    NoiseLayer faultTraceNoise_;
    NoiseLayer faultNoise_;

    std::unique_ptr<RiverGraph> rivers_; // overworld only; synchronises itself

    // Jade electric caves: solved once, shared by every chunk and thread.
    // Declared last so that it goes first when the generator is destroyed.
    std::unique_ptr<ElectricCaveCache> electricCaves_;
};

} // namespace tevak2
