#include "dimension/Dimension.h"

#include "entity/EntityManager.h"
#include "game/explosives/TntSystem.h"
#include "game/storms/TornadoSystem.h"
#include "game/storms/AsteroidSystem.h"
#include "game/storms/CataclysmSystem.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"
#include "world/RegionManager.h"
#include "dimension/ScatlingSystem.h"
#include "world/dynamics/Tornado.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/JorvGenomeFile.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkQueries.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tevak2 {

namespace {

constexpr uint32_t kEntitySalt = 0xE17717;
constexpr uint32_t kTornadoSalt = 0x70A4D0;
constexpr uint32_t kCataclysmSalt = 0xCA7AC115;
constexpr uint32_t kAsteroidSalt = 0xA57E201D;
constexpr uint32_t kScatlingSalt = 0x5CA771E5;
constexpr size_t kCurrentCacheLimit = 8192;

// The generator a dimension runs: its own, or the caller's where the table says so.
GenMode generatorOf(DimId id, GenMode callerMode)
{
    const DimInfo& info = dimInfo(id);
    return info.callerMode ? callerMode : info.mode;
}

// The river flow at a column, as the direct call answers it.
glm::vec2 riverFlowOf(const WorldGen& gen, int32_t x, int32_t z)
{
    RiverCrossing crossing;
    if (gen.riverSampleAt(x, z).feature != 1 || !gen.nearestMainRiver(x, z, 24, crossing))
        return glm::vec2(0.0f);
    const float d = std::hypot(static_cast<float>(x) - crossing.x, static_cast<float>(z) - crossing.z);
    if (d > crossing.width * 0.5f + 2.0f)
        return glm::vec2(0.0f);
    const float m = std::clamp(0.9f + 0.35f * static_cast<float>(crossing.order), 0.9f, 3.0f);
    return glm::vec2(crossing.dirX, crossing.dirZ) * m;
}

// riverFlowOf in the form the landmark queries take: the column, the flow's bits.
bool riverFlowQuery(const WorldGen& gen, const LandmarkQueries::ChunkArgs& a, std::vector<uint32_t>& flow)
{
    const glm::vec2 f = riverFlowOf(gen, a[0], a[1]);
    flow = {std::bit_cast<uint32_t>(f.x), std::bit_cast<uint32_t>(f.y)};
    return true;
}

struct CurrentCell {
    int32_t x = 0, z = 0; // the column that decides the cell
    bool known = false;
    glm::vec2 flow{0.0f};
};

// The river flow of a column, one answer per 4 x 4 cell (the first column asked
// decides it); the cache is shared by every copy of the sampler. A cold answer
// may build a river basin for longer than a frame: it is worked out on a
// worker, and the cell has no current until it is known.
std::function<glm::vec2(int32_t, int32_t)> riverCurrentSampler(const WorldGen& gen)
{
    auto cache = std::make_shared<std::unordered_map<uint64_t, CurrentCell>>();
    return [&gen, cache](int32_t x, int32_t z) {
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(x >> 2)) << 32) |
                             static_cast<uint64_t>(static_cast<uint32_t>(z >> 2));
        auto it = cache->find(key);
        if (it != cache->end() && it->second.known)
            return it->second.flow;
        if (it == cache->end()) {
            if (cache->size() > kCurrentCacheLimit)
                cache->clear();
            it = cache->emplace(key, CurrentCell{x, z}).first;
        }
        CurrentCell& cell = it->second;
        const std::optional<LandmarkQueries::ChunkAnswer> answer =
            LandmarkQueries::ask(gen, riverFlowQuery, {cell.x, cell.z, 0, 0, 0});
        if (!answer || answer->values.size() != 2)
            return glm::vec2(0.0f);
        cell.known = true;
        cell.flow = {std::bit_cast<float>(answer->values[0]), std::bit_cast<float>(answer->values[1])};
        return cell.flow;
    };
}

} // namespace

Dimension::Dimension(DimId dimId, uint32_t dimSeedValue, const std::string& folder, bool persistent, GenMode mode,
                     const SuperflatConfig& superflat, const JorvGenome* genome)
    : id(dimId), seed(dimSeedValue)
{
    const DimInfo& info = dimInfo(id);
    const GenMode chosen = generatorOf(id, mode);
    // An empty folder names no place on disk (tests, scratch dimensions, the
    // world behind the title): no region files, no pocket genome or state.
    const bool onDisk = persistent && !folder.empty();
    JorvGenome pocketGenome;
    if (id == DimId::JorvPocket)
        pocketGenome = genome != nullptr ? *genome : loadJorvGenomeFor(folder, seed, onDisk);

    if (!folder.empty())
        regions = std::make_unique<RegionManager>(folder);
    cm = std::make_unique<ChunkManager>(world, seed, chosen, 0, superflat);
    if (id == DimId::JorvPocket)
        cm->gen().setJorvGenome(pocketGenome);
    if (regions) {
        // Two saves of a chunk are put together over the terrain the dimension's generator gives it.
        regions->setTerrainMaker([gen = &cm->gen()](Chunk& chunk) {
            gen->generateChunk(chunk);
            chunk.compact();
        });
    }
    if (persistent && regions)
        cm->regions = regions.get();

    entities = std::make_unique<EntityManager>(world, seed ^ kEntitySalt, id);
    entities->setWorldGen(&cm->gen());
    tnt = std::make_unique<TntSystem>(world, *entities);

    fluid = std::make_unique<Fluid>(world);
    Fluid* f = fluid.get();
    entities->fluidPush = [f](const glm::vec3& pos, const glm::vec3& size) {
        return f->pushAt(pos, size, f->lastTickTime());
    };
    if (info.systems & DimRiverCurrents)
        fluid->riverCurrent = riverCurrentSampler(cm->gen());
    fluid->setGravity(id == DimId::JorvPocket ? pocketGenome.env.gravity : info.fluidGravity);

    fire = std::make_unique<FireSystem>(world, seed);
    tornado = std::make_unique<TornadoSystem>(world, *entities, *fire, seed ^ kTornadoSalt);
    if (info.systems & DimCataclysm)
        cataclysm = std::make_unique<CataclysmSystem>(world, *entities, *fire, *tornado, seed ^ kCataclysmSalt);
    tornado->fluid = f;
    if (cataclysm)
        cataclysm->setFluid(f);
    // Read at each call: the storms come and go.
    fluid->windAt = [this](const glm::vec3& pos) {
        if (!cataclysm)
            return sampleTornadoWind(tornado->state(), pos, 1.0f).acceleration;
        glm::vec3 wind(0.0f);
        for (const TornadoState& t : cataclysm->tornadoes())
            wind += sampleTornadoWind(t, pos, 1.0f).acceleration;
        return wind;
    };

    if (info.systems & DimAsteroids)
        asteroids = std::make_unique<AsteroidSystem>(world, *entities, *fire, seed ^ kAsteroidSalt);
    if (info.systems & DimScatling)
        scatling = std::make_unique<ScatlingSystem>(world, *entities, cm->gen(), seed ^ kScatlingSalt);

    if (id == DimId::JorvPocket && onDisk) {
        statePath = folder + "/state.dat";
        restoreJorvState();
    }
}

Dimension::~Dimension()
{
    PowerGrid::forgetWorld(world);
    JadeMachines::forgetWorld(world);
    if (!statePath.empty() && !saveJorvState())
        std::fprintf(stderr, "[save] Could not save Jorv dimension %08X to %s\n", seed, statePath.c_str());
}

WorldGen& Dimension::generator()
{
    return cm->gen();
}

const WorldGen& Dimension::generator() const
{
    return cm->gen();
}

} // namespace tevak2
