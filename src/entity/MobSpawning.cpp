// Mob spawning around the players: throttled attempts with per-dimension,
// per-biome, per-block and light rules under a global budget, fish schools,
// and spawner blocks. Structure garrisons and residents wait for the
// structure queries they need.

#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "entity/BirdSpecies.h"
#include "entity/EntityKinds.h"
#include "entity/FishSpecies.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "player/Player.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using detail::floorInt;
using detail::unitOf;
using K = EntityType;

namespace {

bool isSolidBlock(const World& w, int x, int y, int z) { return BlockRegistry::get(w.getBlock(x, y, z)).solid; }

bool isOhioGround(BlockId b)
{
    switch (b) {
    case BlockId::OhioGrass:
    case BlockId::CursedDirt:
    case BlockId::CursedMemeBlock:
    case BlockId::UltraDankDeepfriedMemeBlock:
    case BlockId::OhioCavestone:
    case BlockId::OhioMemeOre: return true;
    default: return false;
    }
}

bool isMeadowGround(BlockId b)
{
    const int n = static_cast<int>(b);
    return b == BlockId::Grass || n == 434 || n == 435 || n == 437;
}

size_t clampedAnchors(uint64_t anchors)
{
    return static_cast<size_t>(std::clamp<uint64_t>(anchors, 1, EntityManager::kAnchorScaleCap));
}

} // namespace

double EntityManager::spawnAttemptInterval(bool nightmare, uint64_t anchors)
{
    return (nightmare ? 0.55 : 2.0) / static_cast<double>(clampedAnchors(anchors));
}

uint64_t EntityManager::mobBudget(bool nightmare, uint64_t anchors)
{
    const uint64_t base = nightmare ? 96 : 48;
    const uint64_t m = clampedAnchors(anchors);
    return base + base * (m - 1) * 3 / 5;
}

EntityType EntityManager::spawnerMobForDimension(DimId dim, bool cold, uint32_t hash)
{
    if (dim == DimId::Poop)
        return K::CornGuard;
    if (cold)
        return K::IceZombie;
    static constexpr K kByHash[3] = {K::Zombie, K::Skeleton, K::Spider};
    return kByHash[hash % 3];
}

void EntityManager::pickAnchor(Player& player, uint64_t& cursor) const
{
    if (m_anchors.empty())
        return;
    player.pos = m_anchors[static_cast<size_t>(cursor % m_anchors.size())].pos;
    ++cursor;
    player.syncCamera();
}

bool EntityManager::standingSpot(int x, int z, int top, int bottom, int& y) const
{
    for (int h = top; h >= bottom; --h) {
        if (isSolidBlock(m_world, x, h, z) && !isSolidBlock(m_world, x, h + 1, z) &&
            !isSolidBlock(m_world, x, h + 2, z)) {
            y = h;
            return true;
        }
    }
    return false;
}

void EntityManager::trySpawn(Player& player, double time, bool night)
{
    if (m_dim == DimId::Crucible)
        return;
    const bool nightmare = difficulty == static_cast<uint8_t>(Difficulty::Nightmare);
    if (time - m_spawn.lastSpawnAttempt < spawnAttemptInterval(nightmare, m_anchors.size()))
        return;
    m_spawn.lastSpawnAttempt = time;
    pickAnchor(player, m_spawn.spawnCursor);
    if (m_entities.size() > mobBudget(nightmare, m_anchors.size()))
        return;

    const bool peaceful = difficulty == static_cast<uint8_t>(Difficulty::Peaceful);
    const uint32_t r0 = rng();
    int call = 0; // 1 buffalo, 2 boiler bot
    if (!peaceful && m_dim == DimId::Weed)
        call = r0 % 100 < 8 ? 1 : (r0 % 100 < 60 ? 2 : 0);
    if (m_dim == DimId::NoahsArk)
        return;

    const glm::vec3 at = player.pos;
    const int py = static_cast<int>(at.y);
    const int top = std::min(std::min(py, 223) + 30, 253);
    const int bottom = std::max(std::max(py, 31) - 30, 1);
    for (int attempt = 0; attempt < 6; ++attempt) {
        const float a = unitOf(rng()) * 6.2831855f;
        const float d = 24.0f + 26.0f * unitOf(rng());
        const int x = floorInt(at.x + std::cos(a) * d);
        const int z = floorInt(at.z + std::sin(a) * d);
        SpawnColumn col{x, z, top, bottom, py, night, peaceful, nightmare};
        if (call != 0) {
            for (int y = top; y >= bottom; --y) {
                if (isSolidBlock(m_world, x, y, z) && !isSolidBlock(m_world, x, y + 1, z) &&
                    !isSolidBlock(m_world, x, y + 2, z) && !isSolidBlock(m_world, x, y + 3, z)) {
                    spawn(call == 1 ? K::Buffalo : K::BoilerBot, {x + 0.5f, y + 1.0f, z + 0.5f});
                    return;
                }
            }
            continue;
        }
        if (m_dim == DimId::Poop)
            continue; // the sewer's own rules come with its settlements
        int y = 0;
        if (!standingSpot(x, z, top, bottom, y))
            continue;
        col.ground = y;
        if (spawnInColumn(col, player))
            return;
    }
}

bool EntityManager::spawnInColumn(const SpawnColumn& c, const Player& player)
{
    const int x = c.x;
    const int y = c.ground;
    const int z = c.z;
    const glm::vec3 spot(x + 0.5f, y + 1.0f, z + 0.5f);
    if (m_dim == DimId::Overworld && m_world.getBlock(x, y + 1, z) == BlockId::Water &&
        trySpawnFishSchool(x, z, y, player))
        return true;
    const Biome biome = m_gen ? m_gen->biomeAt(x, z) : Biome::Plains;
    const uint32_t r1 = rng();
    if (!c.peaceful && m_dim == DimId::Overworld && biome == Biome::RedCap && r1 % 100 < 80) {
        spawnSecondmanToskoRider(spot);
        return true;
    }
    const bool general = m_dim == DimId::Overworld || m_dim == DimId::Skyblock || m_dim == DimId::Fractal ||
                         (m_dim == DimId::JorvPocket && !m_gen);
    // The other dimensions' residents come with their own content.
    if (!general)
        return false;
    if (c.peaceful && m_dim != DimId::Overworld)
        return true;
    return spawnByGeneralRules(c, biome, player);
}

bool EntityManager::spawnByGeneralRules(const SpawnColumn& c, Biome biome, const Player& player)
{
    static_cast<void>(player);
    const int x = c.x;
    const int y = c.ground;
    const int z = c.z;
    const glm::vec3 spot(x + 0.5f, y + 1.0f, z + 0.5f);
    const BlockId ground = m_world.getBlock(x, y, z);
    const uint8_t sky = m_world.getSky(x, y + 1, z);
    const uint8_t light = m_world.getBlockLight(x, y + 1, z);
    const bool hostile = !c.peaceful;

    if (biome == Biome::Ohio && isOhioGround(ground)) {
        const bool candidate = light < 8 && hostile && (sky < 9 || c.night);
        const int k = static_cast<int>(rng() % 12);
        spawn(ohioSpawnForRoll(candidate, hostile, k), spot);
        if (candidate && k < 6 && sky <= 8 && light <= 7 && (rng() & 1) != 0 && m_entities.size() <= 49) {
            const int dx = static_cast<int>(rng() % 5) - 2;
            const int dz = static_cast<int>(rng() % 5) - 2;
            const int px = x + dx;
            const int pz = z + dz;
            const Biome there = m_gen ? m_gen->biomeAt(px, pz) : Biome::Plains;
            if (there == Biome::Ohio && isOhioGround(m_world.getBlock(px, y, pz)) && m_world.isSolid(px, y, pz) &&
                !m_world.isSolid(px, y + 1, pz) && !m_world.isSolid(px, y + 2, pz) && hostile)
                spawn(K::ToskoCube, {px + 0.5f, y + 1.0f, pz + 0.5f});
        }
        return true;
    }

    const bool dark = c.nightmare || isDarkSpawnSpot(sky, light, c.night, hostile);
    if (dark && hostile) {
        spawn(hostileForSpot(biome, c.night, c.nightmare, rng()), spot);
        return true;
    }
    if (c.night)
        return true;
    return spawnPassive(c, biome, ground, sky, spot);
}

EntityType EntityManager::hostileForSpot(Biome biome, bool night, bool nightmare, uint32_t r)
{
    if (biome == Biome::BlankRoom && night)
        return K::VESPIR;
    const uint32_t u = r % 100;
    if ((biome == Biome::Snowy || biome == Biome::PurpleIce) && u < 16)
        return K::IceZombie;
    if (nightmare && u < 12)
        return K::Emberkin;
    if (u < 36)
        return K::Zombie;
    if (u < 56)
        return K::Skeleton;
    if (u < 76)
        return K::Blastling;
    if (u < 94)
        return K::Spider;
    return K::Skeleton;
}

bool EntityManager::spawnPassive(const SpawnColumn& c, Biome biome, BlockId ground, uint8_t sky,
                                 const glm::vec3& spot)
{
    const int x = c.x;
    const int z = c.z;
    const int t = std::min(c.py, 242) + 12;
    if (t >= c.bottom) {
        for (int y = t; y >= c.bottom; --y) {
            if (m_world.getBlock(x, y, z) != BlockId::Water)
                continue;
            if (y > 1 && m_world.getBlock(x, y - 1, z) == BlockId::Water && unitOf(rng()) < 0.6f) {
                spawn(K::Fish, {x + 0.5f, y - 1 + 0.3f, z + 0.5f});
                return true;
            }
            break;
        }
    }
    if (sky <= 8)
        return false;
    if (m_gen) {
        if (biome == Biome::PurpleIce && (ground == BlockId::PurpleIce || ground == BlockId::Snow)) {
            spawn(K::Kith09, spot);
            return true;
        }
        if (biome == Biome::Snowy && ground == BlockId::Snow) {
            spawn(K::ArcticFox, spot);
            return true;
        }
        if (biome == Biome::BlankRoom && ground == BlockId::Snow) {
            spawn((rng() & 1) != 0 ? K::Brewling : K::Sipling, spot);
            return true;
        }
        if (!WorldGen::biomeStats(biome).aquatic && unitOf(rng()) < 0.24f &&
            !m_world.isSolid(x, c.ground + 3, z)) {
            const uint32_t r = rng();
            Entity& bird = spawn(K::Bird, {x + 0.5f, c.ground + 1 + 2.2f + 2.0f * unitOf(r), z + 0.5f});
            bird.variant = birdSpeciesForClimate(m_gen->climateAt(x, z).climate, rng());
            return true;
        }
    }
    if (!isMeadowGround(ground))
        return false;
    K type;
    if (unitOf(rng()) < 0.09f) {
        type = K::DealDough;
    } else if (unitOf(rng()) < 0.015f) {
        type = K::Zint;
    } else if (biome == Biome::Plains && unitOf(rng()) < 0.28f) {
        type = K::Rabbit;
    } else {
        const uint32_t a = rng();
        const uint32_t b = rng();
        type = surfacePassiveSpawnForBiome(biome, static_cast<int>(a % 100), static_cast<int>(b % 5));
    }
    spawn(type, spot);
    return true;
}

bool EntityManager::trySpawnFishSchool(int x, int z, int groundY, const Player& player)
{
    if (!m_gen)
        return false;
    int depth = 0;
    for (int y = groundY + 1; y < 255; ++y) {
        const BlockId b = m_world.getBlock(x, y, z);
        if (b != BlockId::Water || !BlockRegistry::get(b).liquid)
            break;
        ++depth;
    }
    if (depth < 2 || unitOf(rng()) > 0.55f)
        return false;
    const int nearby = static_cast<int>(std::count_if(m_entities.begin(), m_entities.end(), [&](const Entity& e) {
        return e.alive && e.type == K::Fish && glm::length(e.pos - player.pos) <= 48.0f;
    }));
    if (nearby > 17)
        return false;
    const Biome biome = m_gen->biomeAt(x, z);
    const bool salt =
        biome != Biome::TevakCreek && biome != Biome::River && biome != Biome::Lake && biome != Biome::Swamp;
    const uint8_t species = fishSpeciesForWater(salt, rng());
    const FishSpeciesDef& def = fishSpecies(species);
    const int span = std::max(def.schoolMax - def.schoolMin + 1, 1);
    const int n = def.schoolMin + static_cast<int>(rng() % static_cast<uint32_t>(span));
    for (int i = 0; i < n; ++i) {
        const float a = unitOf(rng());
        const float b = unitOf(rng());
        const float c = unitOf(rng());
        const glm::vec3 p(x + 0.5f + (b - 0.5f) * 2.5f, groundY + 1.3f + static_cast<float>(std::max(depth - 2, 0)) * a,
                          z + 0.5f + (c - 0.5f) * 2.5f);
        if (!BlockRegistry::get(m_world.getBlock(floorInt(p.x), floorInt(p.y), floorInt(p.z))).liquid)
            continue;
        Entity& fish = spawn(K::Fish, p);
        fish.variant = species;
        fish.size = mobDef(K::Fish).size * def.scale;
        fish.yaw = unitOf(rng()) * 360.0f;
    }
    return true;
}

void EntityManager::tickSpawners(Player& player, double time)
{
    if ((m_dim != DimId::Overworld && m_dim != DimId::Poop) || difficulty == 0 ||
        time - m_spawn.lastSpawnerTick < 1.0)
        return;
    m_spawn.lastSpawnerTick = time;
    pickAnchor(player, m_spawn.spawnerCursor);
    if (m_entities.size() > 60)
        return;
    const BlockId wanted = m_dim == DimId::Poop ? static_cast<BlockId>(198) : BlockId::MobSpawner;
    const glm::ivec3 c = detail::cellOf(player.pos);
    glm::ivec3 found{0};
    bool any = false;
    for (int y = c.y - 8; y <= c.y + 8 && !any; ++y) {
        for (int z = c.z - 8; z <= c.z + 8 && !any; ++z) {
            for (int x = c.x - 8; x <= c.x + 8; ++x) {
                if (m_world.getBlock(x, y, z) == wanted) {
                    found = {x, y, z};
                    any = true;
                    break;
                }
            }
        }
    }
    if (!any)
        return;
    int tagged = 0;
    for (const std::vector<Entity>* list : {&m_entities, &m_pending}) {
        for (const Entity& e : *list)
            tagged += e.alive && isSpawnerMobFor(e, found) ? 1 : 0;
    }
    if (tagged > 4)
        return;
    const BlockId below = m_world.getBlock(found.x, found.y - 1, found.z);
    const bool cold = (m_gen && m_gen->biomeAt(found.x, found.z) == Biome::Snowy) || below == BlockId::Ice ||
                      below == BlockId::Snow;
    const uint32_t hash = (static_cast<uint32_t>(found.x) * 73856093u) ^ (static_cast<uint32_t>(found.y) * 19349663u) ^
                          (static_cast<uint32_t>(found.z) * 83492791u) ^ rngState;
    const EntityType type = spawnerMobForDimension(m_dim, cold, hash);
    for (int i = 0; i < 5; ++i) {
        const int x = found.x - 2 + static_cast<int>(rng() % 5);
        const int z = found.z - 2 + static_cast<int>(rng() % 5);
        if (isSolidBlock(m_world, x, found.y, z) || isSolidBlock(m_world, x, found.y + 1, z) ||
            !isSolidBlock(m_world, x, found.y - 1, z))
            continue;
        Entity& e = spawn(type, {x + 0.5f, static_cast<float>(found.y), z + 0.5f});
        tagSpawnerMob(e, found);
        return;
    }
}

// Sewer settlements, the boymoders' village and structure garrisons wait for
// the structure queries they need.
void EntityManager::ensureVillageResidents(Player&, double) {}

void EntityManager::ensureBoymoderVillage(Player&, double) {}

} // namespace tevak2
