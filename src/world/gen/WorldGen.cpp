/*
 * Builds the noise layers and per-mode state of one world, then routes chunk filling and terrain
 * queries to the generator of the matching world kind. A chunk passes through the mode switch,
 * which fills it, then gets its heightmap and its Generated state, and generateChunk finally
 * settles its flora. The specialised generators are made on the spot around this object and read
 * its seed and noise through it. Two parts vary by mode or over time: the river graph, which
 * exists for the Overworld alone, and the Jorv genome, which can be replaced while other threads
 * read it.
 */
#include "world/gen/WorldGen.h"

#include "world/gen/ChunkGenCount.h"
#include "world/gen/Dodivuv.h"
#include "world/Chunk.h"
#include "world/ChunkPos.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/dynamics/Flora.h"
#include "world/themed/LatteIslands.h"
#include "world/structures/LandmarkQueries.h"
#include "world/structures/Structures.h"
#include "world/themed/TutorialWorld.h"
#include "world/gen/ElectricCaveCache.h"
#include "world/gen/InfernoGen.h"
#include "world/gen/JadeGen.h"
#include "world/gen/JorvGen.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/JorvPocketGen.h"
#include "world/gen/NoahsArkGen.h"
#include "world/gen/OverworldGen.h"
#include "world/gen/SmallWorlds.h"
#include "world/gen/ThemedWorlds.h"

namespace tevak2 {
namespace {

// Each octave doubles the frequency and halves the amplitude of the one before. The offset gives
// each layer its own seed, so layers with equal settings, such as the two tunnel noises, still
// differ. Changing an offset or frequency changes the terrain of existing seeds.
NoiseLayer makeLayer(uint32_t worldSeed, uint32_t offset, float frequency, FractalType fractal = FractalType::None,
                     int octaves = 1)
{
    NoiseDesc d;
    d.seed = noiseSeed(worldSeed, offset);
    d.frequency = frequency;
    d.fractal = fractal;
    d.octaves = octaves;
    d.lacunarity = 2.0f;
    d.gain = 0.5f;
    return NoiseLayer(d);
}

constexpr FractalType kFBm = FractalType::FBm;
constexpr FractalType kRidged = FractalType::Ridged;

// Answers jorvGenome() while no genome is installed.
const std::shared_ptr<const JorvGenome>& defaultGenome()
{
    // Built on first use, and the language makes that initialisation thread-safe. Being static, it
    // outlives the returned reference.
    static const std::shared_ptr<const JorvGenome> g = std::make_shared<const JorvGenome>();
    return g;
}

} // namespace

const char* climateName(Climate climate)
{
    switch (climate) {
    case Climate::Polar: return "Polar";
    case Climate::Temperate: return "Temperate";
    case Climate::Tropical: return "Tropical";
    case Climate::Arid: return "Arid";
    case Climate::Wetland: return "Wetland";
    }
    // Reached only by a value outside the enumerators; having no default case lets the compiler
    // warn when a new climate lacks a name.
    return "Temperate";
}

WorldGen::WorldGen(uint32_t seed, GenMode mode, const SuperflatConfig& superflat)
    : seed_(seed),
      mode_(mode),
      tutorialSeed_(TutorialWorld::isSeed(seed)),
      superflat_(superflat),
      continentNoise_(makeLayer(seed, 1300, 0.00026f, kFBm, 3)),
      detailNoise_(makeLayer(seed, 0, 0.0042f, kFBm, 5)),
      ridgeNoise_(makeLayer(seed, 17, 0.0016f, kRidged, 4)),
      temperatureNoise_(makeLayer(seed, 101, 0.0008f)),
      humidityNoise_(makeLayer(seed, 211, 0.0009f)),
      themeNoise_(makeLayer(seed, 614, 0.0011f, kFBm, 3)),
      erosionNoise_(makeLayer(seed, 777, 0.0018f, kFBm, 4)),
      sulfurNoise_(makeLayer(seed, 779, 0.0014f, kFBm, 3)),
      cavernNoise_(makeLayer(seed, 909, 0.018f, kFBm, 2)),
      tunnelNoiseA_(makeLayer(seed, 4001, 0.013f)),
      tunnelNoiseB_(makeLayer(seed, 4002, 0.013f)),
      deepCaveNoise_(makeLayer(seed, 4100, 0.0075f, kFBm, 2)),
      ravineNoise_(makeLayer(seed, 5000, 0.0052f, kRidged, 2)),
      jitterNoise_(makeLayer(seed, 333, 0.011f)),
      overhangNoise_(makeLayer(seed, 7000, 0.011f, kFBm, 3)),
      warpNoiseX_(makeLayer(seed, 8101, 0.00062f, kFBm, 3)),
      warpNoiseZ_(makeLayer(seed, 8102, 0.00057f, kFBm, 3)),
      humidityDetailNoise_(makeLayer(seed, 8201, 0.00068f, kFBm, 3)),
      infernoCavernNoise_(makeLayer(seed, 8301, 0.0017f, kFBm, 2)),
      infernoPocketNoise_(makeLayer(seed, 8302, 0.006f, kFBm, 2)),
      infernoHeightNoise_(makeLayer(seed, 8303, 0.0008f, kFBm, 2)),
      crestNoise_(makeLayer(seed, 8401, 0.0032f, kRidged, 4)),
      groveNoise_(makeLayer(seed, 8402, 0.0024f, kFBm, 2)),
      faultTraceNoise_(makeLayer(seed, 8501, 0.0009f, kFBm, 2)),
      faultNoise_(makeLayer(seed, 8502, 0.00045f)),
      electricCaves_(std::make_unique<ElectricCaveCache>())
{
    // A biome number past the table would index nothing; the text parser
    // already maps those to Plains, and so does the generator's own copy.
    if (static_cast<uint8_t>(superflat_.biome) >= static_cast<uint8_t>(Biome::COUNT))
        superflat_.biome = Biome::Plains;

    // This has to stay in the body, after the initialiser list, because installing a genome can
    // run a JorvGenerator that reads this object.
    if (mode == GenMode::JorvPocket)
        setJorvGenome(jorvGenomeLegacy(seed));

    // The callbacks run on whichever thread builds a basin; everything they
    // read is complete by now.
    if (mode == GenMode::Overworld) {
        // The lambdas capture this, so the graph is usable only while this generator lives at the
        // same address. In every other mode rivers_ stays null, which the river queries below
        // check for.
        rivers_ = std::make_unique<RiverGraph>(
            seed, kSeaLevel,
            [this](int x, int z) { return baseSurfaceHeight(x, z); },
            [this](int x, int z) { return continentalnessAt(x, z); },
            [this](int x, int z) { return rawClimateAt(x, z).humidity; });
    }
}

// A landmark query still running on this generator finishes first.
WorldGen::~WorldGen()
{
    LandmarkQueries::forget(*this);
}

// Different multipliers keep (a, b) and (b, a) apart, and the unsigned casts make negative cells
// wrap in a defined way. The added constant matters when a, b and seed_ ^ salt are all 0: without
// it the hash would be 0 and pass every "h % n == 0" placement test. Placement depends on these
// exact bits, so any change moves features in existing worlds.
uint32_t WorldGen::cellHash(int32_t a, int32_t b, uint32_t salt) const
{
    uint32_t h = (static_cast<uint32_t>(a) * 374761393u) ^ (static_cast<uint32_t>(b) * 668265263u)
               ^ ((seed_ ^ salt) + 0x9E3779B9u);
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    return h;
}

// Works on a private copy and publishes it last, so a reader sees either the previous genome or
// the finished new one. Readers that still hold the previous one keep it alive through their
// shared_ptr.
void WorldGen::setJorvGenome(const JorvGenome& genome)
{
    auto installed = std::make_shared<JorvGenome>(genome);
    // The arrival height is computed from the copy itself, since genome_ still holds the previous
    // genome here. It must be filled in before the store, after which the genome is const to
    // everyone.
    if (!installed->legacy())
        installed->arrivalY = JorvGenerator(*this, *installed).arrivalHeight();
    genome_.store(std::shared_ptr<const JorvGenome>(std::move(installed)), std::memory_order_release);
}

bool WorldGen::allowsNaturalDisasters() const
{
    switch (mode_) {
    case GenMode::Superflat:
    case GenMode::Dungeon:
    case GenMode::Cirrus:
    case GenMode::Zodazed:
    case GenMode::Crucible:
        return false;
    case GenMode::JorvPocket:
        // In this mode the genome decides, so the answer can change when another genome is
        // installed.
        return jorvGenome()->env.storm == 2;
    default:
        return true;
    }
}

float WorldGen::jorvShapeAt(int terrain, float x, float z, int, int, JorvColumnShape& shape) const
{
    // The local shared_ptr keeps the genome alive for the whole call, even if setJorvGenome
    // replaces it meanwhile. Passing *jorvGenome() directly to a generator that is kept longer
    // would lose that hold.
    const std::shared_ptr<const JorvGenome> g = jorvGenome();
    return JorvGenerator(*this, *g).jorvShapeAt(terrain, x, z, shape);
}

JorvColumn WorldGen::jorvColumnAt(int x, int z, bool arrival) const
{
    const std::shared_ptr<const JorvGenome> g = jorvGenome();
    return JorvGenerator(*this, *g).columnAt(x, z, arrival);
}

int WorldGen::jorvNaturalTop(int x, int z) const
{
    const JorvColumn c = jorvColumnAt(x, z, false);
    // The main surface wins whenever it exists, height 0 included. With top = -1 and islandTop =
    // 90 the result is 90; with both negative it is -1.
    return c.top >= 0 ? c.top : (c.islandTop >= 0 ? c.islandTop : -1);
}

void WorldGen::generateJorvV2(Chunk& chunk) const
{
    const std::shared_ptr<const JorvGenome> g = jorvGenome();
    JorvGenerator(*this, *g).fill(chunk);
}

std::shared_ptr<const JorvGenome> WorldGen::jorvGenome() const
{
    // The acquire pairs with the release in setJorvGenome, so the contents are complete once the
    // pointer is seen. The result is never null, which lets callers dereference it unchecked.
    std::shared_ptr<const JorvGenome> g = genome_.load(std::memory_order_acquire);
    return g ? g : defaultGenome();
}

uint64_t WorldGen::debugJadeElectricSolveCount() const
{
    // Relaxed order is enough for a counter that is read alone; it doesn't order any other data.
    return electricCaves_->solveCount.load(std::memory_order_relaxed);
}

float WorldGen::dodivuvFade(int x, int z) const
{
    if (!dodivuvActive())
        return 0.0f;
    // The smoothstep argument is 0 at a core distance of 64 and 1 at 64 + 276 = 340. Halfway, at
    // 202, it is 0.5 and the fade is 0.5 too.
    return 1.0f - smoothstep((Dodivuv::coreDistance(x, z) - 64.0f) / 276.0f);
}

bool WorldGen::riversExcludedAt(int x, int z) const
{
    return dodivuvActive() && Dodivuv::core(x, z);
}

// Without a river graph this returns false and leaves out unwritten, so callers must test the
// result first.
bool WorldGen::nearestMainRiver(int x, int z, int radius, RiverCrossing& out) const
{
    return rivers_ ? rivers_->nearestMainStem(x, z, radius, out) : false;
}

bool WorldGen::nearestWaterfall(int x, int z, int radius, RiverCrossing& out) const
{
    return rivers_ ? rivers_->nearestWaterfall(x, z, radius, out) : false;
}

// Without a graph the caller gets default-constructed statistics, with no separate sign that there
// were no rivers to count.
RiverGraphStats WorldGen::riverGraphStatsNear(int x, int z) const
{
    return rivers_ ? rivers_->statsNear(x, z) : RiverGraphStats{};
}

void WorldGen::holdRiversAround(const std::vector<std::pair<int, int>>& columns) const
{
    if (rivers_)
        rivers_->holdAround(columns);
}

bool WorldGen::exportRiverGraphMap(const std::string& path, int centerX, int centerZ, int radius, int size) const
{
    return rivers_ ? rivers_->exportMap(path, centerX, centerZ, radius, size) : false;
}

// Settling comes last because it works on the finished chunk, with its structures, heightmap and
// Generated state in place. Callers of generateChunkUnsettled get the chunk without this step.
void WorldGen::generateChunk(Chunk& chunk) const
{
    generateChunkUnsettled(chunk);
    Flora::settleGenerated(chunk);
}

namespace {
// One counter per thread needs no atomics, but a thread sees just its own chunks. It counts when
// generation starts, so even chunks left empty are included.
thread_local uint64_t tlsChunksGenerated = 0;
} // namespace

uint64_t chunksGeneratedOnThisThread()
{
    return tlsChunksGenerated;
}

// The order is fixed: mark as Generating, fill, stamp structures where the mode does so here,
// compute the heightmap, then mark as Generated. The last mark tells readers of the state that
// blocks and heightmap are both ready.
void WorldGen::generateChunkUnsettled(Chunk& chunk) const
{
    ++tlsChunksGenerated;
    chunk.setState(Chunk::State::Generating);
    switch (mode_) {
    case GenMode::Inferno:
        generateInferno(chunk);
        break;
    case GenMode::Second:
        generateSecond(chunk);
        break;
    case GenMode::RevavAri:
        generateRevavAri(chunk);
        // Stamping follows the terrain because the fill would otherwise overwrite the structures,
        // and it precedes the heightmap so that their blocks are counted.
        Structures::stamp(*this, chunk);
        break;
    case GenMode::Jade:
        generateJade(chunk);
        Structures::stamp(*this, chunk);
        break;
    case GenMode::Weed:
        generateWeed(chunk);
        Structures::stamp(*this, chunk);
        break;
    case GenMode::Skyblock:
        generateSkyblock(chunk);
        break;
    case GenMode::NoahsArk:
        generateNoahsArk(chunk);
        break;
    // No blocks are placed for this mode, yet the chunk still gets its heightmap and ends as
    // Generated.
    case GenMode::Fractal:
        break;
    case GenMode::Poop:
        generatePoop(chunk);
        Structures::stamp(*this, chunk);
        break;
    case GenMode::Skygrid:
        generateSkygridWorld(chunk);
        break;
    case GenMode::Superflat:
        generateSuperflat(chunk);
        break;
    case GenMode::Dungeon:
        generateDungeon(chunk);
        break;
    case GenMode::Cirrus:
        latte::generate(chunk, seed_);
        break;
    case GenMode::Zodazed:
        generateZodazed(chunk);
        break;
    case GenMode::JorvPocket:
        // The genome's version, not the mode, selects the filler: 2 and above goes to
        // JorvGenerator, anything lower to JorvPocketGenerator.
        if (jorvGenome()->version >= 2)
            generateJorvV2(chunk);
        else
            generateJorvPocket(chunk);
        break;
    case GenMode::Crucible:
        crucible::generate(chunk);
        break;
    // A mode with no case of its own also gets Overworld terrain, but the constructor builds
    // rivers_ only when the mode is exactly Overworld.
    case GenMode::Overworld:
    default:
        generateOverworld(chunk);
        break;
    }
    chunk.computeHeightmap();
    chunk.setState(Chunk::State::Generated);
}

// Each world kind's generator answers for its kind.

BlockId WorldGen::arkBlockAt(int x, int y, int z) const
{
    return ArkGenerator(*this).blockAt(x, y, z);
}

void WorldGen::generateNoahsArk(Chunk& chunk) const
{
    ArkGenerator(*this).generate(chunk);
}

void WorldGen::generateSkyblock(Chunk& chunk) const
{
    SmallWorldGenerator(*this).skyblock(chunk);
}

void WorldGen::generateSkygridWorld(Chunk& chunk) const
{
    SmallWorldGenerator(*this).skygrid(chunk);
}

void WorldGen::generateSuperflat(Chunk& chunk) const
{
    SmallWorldGenerator(*this).superflat(chunk);
}

void WorldGen::generateDungeon(Chunk& chunk) const
{
    SmallWorldGenerator(*this).dungeon(chunk);
}

void WorldGen::generateSecond(Chunk& chunk) const
{
    SmallWorldGenerator(*this).second(chunk);
}

// This goes through JorvPocketGenerator; a non-legacy genome also carries an arrivalY of its own,
// filled in by setJorvGenome.
int WorldGen::jorvArrivalY() const
{
    return JorvPocketGenerator(*this).arrivalY();
}

void WorldGen::generateJorvPocket(Chunk& chunk) const
{
    JorvPocketGenerator(*this).generate(chunk);
}

bool WorldGen::infernoHairdryerRegionAt(int x, int z) const
{
    return InfernoGenerator(*this).hairdryerRegionAt(x, z);
}

InfernoTerrain WorldGen::infernoTerrainAt(int x, int z) const
{
    return InfernoGenerator(*this).terrainAt(x, z);
}

void WorldGen::generateInferno(Chunk& chunk) const
{
    InfernoGenerator(*this).generate(chunk);
}

void WorldGen::generateJade(Chunk& target) const
{
    JadeGenerator(*this).generate(target);
}

Biome WorldGen::jadeLowlandBiomeAt(int x, int z) const
{
    return JadeGenerator(*this).lowlandBiomeAt(x, z);
}

int WorldGen::jadeNaturalHeight(int x, int z) const
{
    return JadeGenerator(*this).naturalHeight(x, z);
}

bool WorldGen::lavenderCliffRegionAt(int x, int z) const
{
    return JadeGenerator(*this).lavenderCliffRegionAt(x, z);
}

int WorldGen::lavenderCliffHeightAt(int x, int z) const
{
    return JadeGenerator(*this).lavenderCliffHeightAt(x, z);
}

int WorldGen::lavenderCliffBaseHeightAt(int x, int z) const
{
    return JadeGenerator(*this).lavenderCliffBaseHeightAt(x, z);
}

bool WorldGen::jadeCityCenter(int cellX, int cellZ, int& outX, int& outZ) const
{
    return JadeGenerator(*this).cityCenter(cellX, cellZ, outX, outZ);
}

bool WorldGen::jadeCityRegionAt(int x, int z) const
{
    return JadeGenerator(*this).cityRegionAt(x, z);
}

bool WorldGen::jadeOilFieldCenter(int cellX, int cellZ, int& outX, int& outZ) const
{
    return JadeGenerator(*this).oilFieldCenter(cellX, cellZ, outX, outZ);
}

bool WorldGen::nearestJadeOilField(int x, int z, int& outX, int& outZ) const
{
    return JadeGenerator(*this).nearestOilField(x, z, outX, outZ);
}

// Takes chunk coordinates, unlike nearestMoonAsteroidLanding below, which searches from a column
// x, z.
bool WorldGen::moonAsteroidLanding(int chunkX, int chunkZ, int& outX, int& outZ) const
{
    return JadeGenerator(*this).moonAsteroidLanding(chunkX, chunkZ, outX, outZ);
}

bool WorldGen::nearestMoonAsteroidLanding(int x, int z, int& outX, int& outZ) const
{
    return JadeGenerator(*this).nearestMoonAsteroidLanding(x, z, outX, outZ);
}

bool WorldGen::jadeElectricCave(int cellX, int cellZ, JadeElectricCave& out) const
{
    return JadeGenerator(*this).electricCave(cellX, cellZ, out);
}

std::vector<JadeOrePrediction> WorldGen::predictJadeOres(ChunkPos pos) const
{
    return JadeGenerator(*this).predictOres(pos);
}

// A ThemedWorldGenerator holds nothing but a reference to this object, so making one per call is
// cheap and no state carries over between calls.
Biome WorldGen::weedBiomeAt(int x, int z) const
{
    return ThemedWorldGenerator(*this).weedBiomeAt(x, z);
}

void WorldGen::generateWeed(Chunk& chunk) const
{
    ThemedWorldGenerator(*this).weed(chunk);
}

void WorldGen::generateRevavAri(Chunk& chunk) const
{
    ThemedWorldGenerator(*this).revavAri(chunk);
}

// The Poop mode is filled by the scatling generator; the two names meet only here.
void WorldGen::generatePoop(Chunk& chunk) const
{
    ThemedWorldGenerator(*this).scatling(chunk);
}

void WorldGen::generateZodazed(Chunk& chunk) const
{
    ThemedWorldGenerator(*this).zodazed(chunk);
}

void WorldGen::generateOverworld(Chunk& chunk) const
{
    OverworldGenerator(*this).generate(chunk);
}

// The surface and ohio values are passed on as given, so the caller must supply those of this same
// column.
bool WorldGen::caveCarved(int x, int y, int z, int surface, bool ohio) const
{
    return OverworldGenerator(*this).caveCarved(x, y, z, surface, ohio);
}

bool WorldGen::seashellAt(int x, int z) const
{
    return OverworldGenerator(*this).seashellAt(x, z);
}

bool WorldGen::raidAltarAtCell(int cellX, int cellZ, glm::ivec3& out) const
{
    return OverworldGenerator(*this).raidAltarAtCell(cellX, cellZ, out);
}

bool WorldGen::safeOverworldSpawnColumn(int x, int z, int radius) const
{
    return OverworldGenerator(*this).safeSpawnColumn(x, z, radius);
}

} // namespace tevak2
