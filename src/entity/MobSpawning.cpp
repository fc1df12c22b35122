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
#include "entity/Player.h"
#include "world/DimId.h"
#include "world/Chunk.h"
#include "world/themed/SecondContent.h"
#include "world/structures/LandmarkQueries.h"
#include "world/structures/Structures.h"
#include "world/World.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tevak2 {

using detail::floorInt;
using detail::unitOf;
using K = EntityType;

namespace {

// A village whose centre lies within 72 blocks, in the form the landmark queries take.
bool boymoderVillageWithin72(const WorldGen& gen, int x, int z, glm::ivec3& v)
{
    // The landmark queries take a plain function without a radius argument, so the 72 is fixed
    // here.
    return Structures::boymoderVillageNear(gen, x, z, 72, v);
}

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

// The lower bound of 1 matters to both callers: the interval divides by this value, and the budget
// subtracts 1 from it in unsigned arithmetic.
size_t clampedAnchors(uint64_t anchors)
{
    return static_cast<size_t>(std::clamp<uint64_t>(anchors, 1, EntityManager::kAnchorScaleCap));
}

} // namespace

// More anchors mean more frequent attempts, since each attempt serves one of them. Two counted
// anchors halve the wait from 2.0 to 1.0 seconds, or from 0.55 to 0.275 in nightmare.
double EntityManager::spawnAttemptInterval(bool nightmare, uint64_t anchors)
{
    return (nightmare ? 0.55 : 2.0) / static_cast<double>(clampedAnchors(anchors));
}

// Each counted anchor after the first adds three fifths of the base, rounded down on the total.
// Two give 48 + 144 / 5 = 48 + 28 = 76.
uint64_t EntityManager::mobBudget(bool nightmare, uint64_t anchors)
{
    const uint64_t base = nightmare ? 96 : 48;
    const uint64_t m = clampedAnchors(anchors);
    return base + base * (m - 1) * 3 / 5;
}

// The dimension outranks the cold, and the hash matters only when neither applies: 7 % 3 = 1 gives
// a skeleton.
EntityType EntityManager::spawnerMobForDimension(DimId dim, bool cold, uint32_t hash)
{
    if (dim == DimId::Poop)
        return K::CornGuard;
    if (cold)
        return K::IceZombie;
    static constexpr K kByHash[3] = {K::Zombie, K::Skeleton, K::Spider};
    return kByHash[hash % 3];
}

// Moves the passed player object to the next anchor in turn, so whatever the caller does
// afterwards is planned around that anchor. Each periodic task has its own cursor, so one does not
// make another skip players. With no anchors, player and cursor stay as they are.
void EntityManager::pickAnchor(Player& player, uint64_t& cursor) const
{
    if (anchors_.empty())
        return;
    player.pos = anchors_[static_cast<size_t>(cursor % anchors_.size())].pos;
    ++cursor;
    player.syncCamera();
}

// Finds the highest solid block with two cells above it that are not solid. y is the floor block,
// so a mob's feet go at y + 1. Water counts as open here, which is how a lake bed can reach the
// fish school test.
bool EntityManager::standingSpot(int x, int z, int top, int bottom, int& y) const
{
    for (int h = top; h >= bottom; --h) {
        if (isSolidBlock(world_, x, h, z) && !isSolidBlock(world_, x, h + 1, z) &&
            !isSolidBlock(world_, x, h + 2, z)) {
            y = h;
            return true;
        }
    }
    return false;
}

void EntityManager::quietAroundWaking(const glm::vec3& at, float radius, double until)
{
    spawn_.quietAt = at;
    // An earlier, longer quiet time is never shortened, though the place moves to the latest call.
    spawn_.quietUntil = std::max(spawn_.quietUntil, until);
    // Hostile mobs nearby are marked dead rather than erased, so the list keeps its shape. Bosses
    // and tamed mobs are spared.
    for (Entity& e : entities_)
        if (e.alive && isHostile(e.type) && !isBossMob(e.type) && !e.tamed && glm::distance(e.pos, at) <= radius)
            e.alive = false;
}

// Makes one throttled attempt around one anchor: garrisons first, then up to six random columns
// until one of them settles the matter. The player object is moved to the chosen anchor on the
// way.
void EntityManager::trySpawn(Player& player, double time, bool night)
{
    if (dim_ == DimId::Crucible)
        return;
    const bool nightmare = difficulty == static_cast<uint8_t>(Difficulty::Nightmare);
    if (time - spawn_.lastSpawnAttempt < spawnAttemptInterval(nightmare, anchors_.size()))
        return;
    // Stamped before the checks below, so an attempt that comes to nothing still waits out the
    // full interval.
    spawn_.lastSpawnAttempt = time;
    pickAnchor(player, spawn_.spawnCursor);
    // The grace quiets the waking place only: players elsewhere keep their spawns.
    if (time < spawn_.quietUntil && glm::distance(player.pos, spawn_.quietAt) < kWakeQuietReach)
        return;
    const bool peaceful = difficulty == static_cast<uint8_t>(Difficulty::Peaceful);
    // Runs ahead of the budget test, so a crowded world does not hold back the sewer's garrison.
    if (dim_ == DimId::Poop && !peaceful)
        garrisonSewer(player);
    // Counts all entities in the list, not just mobs. At exactly the budget an attempt still goes
    // ahead.
    if (entities_.size() > mobBudget(nightmare, anchors_.size()))
        return;
    if (dim_ == DimId::Inferno && gen_)
        garrisonFortress(player);

    const uint32_t r0 = rng();
    int call = 0; // 1 buffalo, 2 boiler bot
    // One roll splits three ways: 0 to 7 calls a buffalo, 8 to 59 a boiler bot, and 60 to 99
    // leaves the column to the ordinary rules.
    if (!peaceful && dim_ == DimId::Weed)
        call = r0 % 100 < 8 ? 1 : (r0 % 100 < 60 ? 2 : 0);
    if (dim_ == DimId::NoahsArk)
        return;

    const glm::vec3 at = player.pos;
    const int py = static_cast<int>(at.y);
    // Spans 30 blocks up and down, kept inside the world. At height 64 that is 94 to 34; at 240
    // the top stays 253, so the two cells above a floor are at most 255; at 5 the bottom is 1.
    const int top = std::min(std::min(py, 223) + 30, 253);
    const int bottom = std::max(std::max(py, 31) - 30, 1);
    for (int attempt = 0; attempt < 6; ++attempt) {
        // A random direction and a distance that starts at 24 blocks and reaches up to 26 further,
        // so nothing appears right beside the anchor. Other players are not considered.
        const float a = unitOf(rng()) * 6.2831855f;
        const float d = 24.0f + 26.0f * unitOf(rng());
        const int x = floorInt(at.x + std::cos(a) * d);
        const int z = floorInt(at.z + std::sin(a) * d);
        SpawnColumn col{x, z, top, bottom, py, night, peaceful, nightmare};
        if (call != 0) {
            for (int y = top; y >= bottom; --y) {
                // These two kinds need three open cells above the floor, one more than
                // standingSpot asks for.
                if (isSolidBlock(world_, x, y, z) && !isSolidBlock(world_, x, y + 1, z) &&
                    !isSolidBlock(world_, x, y + 2, z) && !isSolidBlock(world_, x, y + 3, z)) {
                    spawn(call == 1 ? K::Buffalo : K::BoilerBot, {x + 0.5f, y + 1.0f, z + 0.5f});
                    return;
                }
            }
            continue;
        }
        // This dimension does its own height search, so it branches off before standingSpot.
        if (dim_ == DimId::Poop) {
            if (spawnInPoop(col))
                return;
            continue;
        }
        int y = 0;
        if (!standingSpot(x, z, top, bottom, y))
            continue;
        col.ground = y;
        // False means this column was unsuitable and another may be tried; true ends the attempt.
        if (spawnInColumn(col, player))
            return;
    }
}

// Goes through the rules from most to least specific, and the first that applies decides. True
// means the attempt is over, which includes cases where a rule chose to spawn nothing.
bool EntityManager::spawnInColumn(const SpawnColumn& c, const Player& player)
{
    const int x = c.x;
    const int y = c.ground;
    const int z = c.z;
    const glm::vec3 spot(x + 0.5f, y + 1.0f, z + 0.5f);
    // A refused school falls through, so the column can still get something else from the rules
    // below.
    if (dim_ == DimId::Overworld && world_.getBlock(x, y + 1, z) == BlockId::Water &&
        trySpawnFishSchool(x, z, y, player))
        return true;
    const std::shared_ptr<const JorvGenome> genome =
        dim_ == DimId::JorvPocket && gen_ ? gen_->jorvGenome() : nullptr;
    if (genome) {
        const uint32_t r = rng();
        K type;
        // A legacy genome picks from 4 fauna entries and a newer one from 6. In peaceful the first
        // kind yields chickens outright, while the second swaps only hostile picks for one.
        if (genome->legacy())
            type = c.peaceful ? K::Chicken : static_cast<K>(genome->env.fauna[r % 4]);
        else
            type = static_cast<K>(genome->fauna[r % 6]);
        if (!genome->legacy() && c.peaceful && isHostile(type))
            type = K::Chicken;
        spawn(type, spot);
        return true;
    }
    if (dim_ == DimId::Zodazed) {
        const BlockId ground = world_.getBlock(x, y, z);
        // Standing ground of any other block rejects the column and lets the next one be tried.
        if (ground != BlockId::ZodazedTurf && ground != BlockId::ZodazedSchoolFloor)
            return false;
        static constexpr K kZodazed[5] = {K::Numeral, K::Feep, K::Fig, K::Fow, K::Fowl};
        spawn(kZodazed[rng() % 5], spot);
        return true;
    }
    // Without a generator the biome falls back to Plains, so the biome rules below still have a
    // value to test.
    const Biome biome = gen_ ? gen_->biomeAt(x, z) : Biome::Plains;
    const uint32_t r1 = rng();
    if (!c.peaceful && dim_ == DimId::Overworld && biome == Biome::RedCap && r1 % 100 < 80) {
        spawnSecondmanToskoRider(spot);
        return true;
    }
    // The result is 1 when the dimension has dealt with the column and 0 when it leaves the choice
    // to the rules below.
    switch (spawnByDimensionRules(c, biome, player)) {
    case 1: return true;
    case 2: return false;
    default: break;
    }
    // Outside the Overworld peaceful stops here, before the hostile tables.
    if (c.peaceful && dim_ != DimId::Overworld)
        return true;
    if (spawnSecondOrInfernoHostile(c))
        return true;
    const bool general = dim_ == DimId::Overworld || dim_ == DimId::Skyblock || dim_ == DimId::Fractal ||
                         dim_ == DimId::JorvPocket;
    // Dimensions without rules of their own spawn nothing here.
    if (!general)
        return false;
    return spawnByGeneralRules(c, biome, player);
}

// Looks through pending_ as well as entities_, so a kind meant to be scarce is not added again
// while one still waits there. The horizontal form ignores height, which suits kinds kept apart
// across the whole column.
bool EntityManager::livingWithin(EntityType type, const glm::vec3& at, float radius, bool horizontal) const
{
    for (const std::vector<Entity>* list : {&entities_, &pending_})
        for (const Entity& e : *list) {
            if (!e.alive || e.type != type)
                continue;
            const float d = horizontal ? detail::horizontalDistance(e.pos, at) : glm::length(e.pos - at);
            if (d <= radius)
                return true;
        }
    return false;
}

// Holds the spawn tables of single dimensions. The feet position is one above the floor; fliers
// get two more blocks.
int EntityManager::spawnByDimensionRules(const SpawnColumn& c, Biome biome, const Player& player)
{
    const int x = c.x;
    const int y = c.ground;
    const int z = c.z;
    const glm::vec3 spot(x + 0.5f, y + 1.0f, z + 0.5f);
    switch (dim_) {
    case DimId::Inferno:
        // Of the columns in these two biomes 38 in 100 are taken here, two thirds of them as
        // moths, and the rest go on to the hostile table.
        if (gen_ && (biome == Biome::LumeniteGrotto || biome == Biome::EmberGrove) && rng() % 100 < 38) {
            if (rng() % 3 != 0)
                spawn(K::EmberMoth, spot + glm::vec3(0.0f, 2.0f, 0.0f));
            else
                spawn(K::TumbleBean, spot);
            return 1;
        }
        return 0;
    case DimId::RevavAri:
        spawn(revavAriSpawnForRoll(biome == Biome::RevavAriWastes, static_cast<int>(rng() % 10)), spot);
        return 1;
    case DimId::Jade: {
        glm::ivec3 f;
        if (gen_ && Structures::nearestFirehouse(*gen_, floorInt(player.pos.x), floorInt(player.pos.z), f)) {
            const glm::vec3 p(f.x + 0.5f, f.y + 0.05f, f.z + 0.5f);
            // Keeps the firehouse near the player staffed, at the building rather than at the
            // random column. Either form of the employee within 38 blocks counts, so one that has
            // turned hostile is not joined by a new one.
            if (detail::horizontalDistance(p, player.pos) <= 34.0f && !livingWithin(K::FirehouseEmployee, p, 38.0f, false) &&
                !livingWithin(K::HostileFirehouseEmployee, p, 38.0f, false)) {
                spawn(K::FirehouseEmployee, p);
                return 1;
            }
        }
        spawn(jadeSpawnForRoll(static_cast<int32_t>(rng())), spot);
        return 1;
    }
    case DimId::Weed: {
        const uint32_t u = rng() % 100;
        // A roll whose scarce kind already lives nearby is not wasted: it fails its own test and
        // drops to the goblin line, as 0 to 11 are all below 58.
        if (u < 8 && !livingWithin(K::RetroPhone, spot, 72.0f, true))
            spawn(K::RetroPhone, spot);
        else if (u >= 8 && u <= 11 && !livingWithin(K::Oriel, spot, 128.0f, true))
            spawn(K::Oriel, spot);
        else if (u < 58)
            spawn(K::WeedGoblin, spot + glm::vec3(0.0f, 2.0f, 0.0f));
        else
            spawn(K::Rolo, spot);
        return 1;
    }
    case DimId::Latte: {
        const BlockId ground = world_.getBlock(x, y, z);
        const uint32_t u = rng() % 100;
        // On foam 0 to 54 gives a rabbit, 55 to 79 a Vezava and 80 to 87 a rabbit again. On other
        // ground the Vezava takes all of 0 to 79, and in peaceful the rabbit takes its share.
        if ((ground == BlockId::MatchaFoam || ground == BlockId::PistachioFoam) && u <= 54)
            spawn(K::CoffinRabbit, spot);
        else if (!c.peaceful && u < 80)
            spawn(K::Vezava, spot);
        else if (u < 88)
            spawn(K::CoffinRabbit, spot);
        // Rolls of 88 and above land here with nothing spawned, yet still end the attempt.
        return 1;
    }
    default: return 0;
    }
}

// Tries a height above the floor for a flying kind and puts the fallback on the ground if that
// cell is solid. With ground 40, base 6 and span 6 the height lies between 46 and 52.
void EntityManager::spawnRaised(const SpawnColumn& c, EntityType type, EntityType fallback, float base, float span)
{
    const glm::vec3 raised(c.x + 0.5f, c.ground + base + span * unitOf(rng()), c.z + 0.5f);
    if (world_.isSolid(c.x, floorInt(raised.y), c.z))
        spawn(fallback, {c.x + 0.5f, c.ground + 1.0f, c.z + 0.5f});
    else
        spawn(type, raised);
}

bool EntityManager::spawnSecondOrInfernoHostile(const SpawnColumn& c)
{
    const glm::vec3 spot(c.x + 0.5f, c.ground + 1.0f, c.z + 0.5f);
    if (dim_ == DimId::Inferno) {
        const K type = infernoHostileSpawnForRoll(static_cast<int>(rng() % 100));
        if (type == K::Wailer)
            spawnRaised(c, K::Wailer, K::Emberkin, 6.0f, 6.0f);
        else
            spawn(type, spot);
        return true;
    }
    if (dim_ != DimId::Second)
        return false;
    const uint32_t u = rng() % 100;
    // Zone 0 matches none of the zone tests below, so without a generator the plain odds apply.
    const int zone = gen_ ? SecondContent::zoneAt(gen_->seed(), c.x, c.z) : 0;
    // The order carries the odds, as the ranges overlap and zones claim part of the later ones.
    // Outside the named zones the split is 18 otter, 4 mite, 14 wraith, 12 sentinel and 52
    // Secondman. A roll of 30 gives a wraith there but a GlassWatcher in zone 3.
    if (u < 18)
        spawn(K::ShrillOtter, spot);
    else if (zone == 9 && u < 25)
        spawn(K::VoidCow, spot);
    else if (zone == 3 && u < 40)
        spawn(K::GlassWatcher, spot);
    else if (zone == 4 && u < 42)
        spawn(K::LapisLibrarian, spot);
    else if (zone == 6 && u < 38)
        spawnRaised(c, K::Emberkin, K::SecondSentinel, 5.0f, 5.0f);
    else if (zone == 8 && u <= 54)
        spawnRaised(c, K::PearlWraith, K::Secondman, 5.0f, 5.0f);
    else if (zone == 2 && u < 45)
        spawn(K::SecondSentinel, spot);
    else if (u < 22)
        spawn(K::NullMite, spot);
    else if (u <= 35)
        spawnRaised(c, K::PearlWraith, K::Secondman, 5.0f, 5.0f);
    else if (u <= 47)
        spawn(K::SecondSentinel, spot);
    else
        spawn(K::Secondman, spot);
    return true;
}

// Has two separate rules: birds over dry ground in the Homeroom biome, and everything else in
// pools.
bool EntityManager::spawnInPoop(const SpawnColumn& c)
{
    const Biome biome = gen_ ? gen_->biomeAt(c.x, c.z) : Biome::Plains;
    if (biome == Biome::Homeroom) {
        int y = 0;
        if (!standingSpot(c.x, c.z, c.top, c.bottom, y))
            return false;
        // Day rolls of 0 to 37 go on to a bird, 38 in 100. The others end the attempt without one,
        // instead of trying further columns until a bird appears.
        if (c.night || rng() % 100 > 37)
            return true;
        Entity& bird = spawn(K::Bird, {c.x + 0.5f, y + 3.5f, c.z + 0.5f});
        // gen_ can be used unchecked, because the biome is Homeroom only when a generator supplied
        // it.
        bird.variant = birdSpeciesForClimate(gen_->climateAt(c.x, c.z).climate, rng());
        return true;
    }
    if (c.peaceful)
        return true;
    // Starts no higher than 61 and takes the first place where the pool is two blocks deep. The
    // bottom is at least 1, so y - 1 stays in the world.
    for (int y = std::min(c.top, 61); y >= c.bottom; --y) {
        if (world_.getBlock(c.x, y, c.z) != BlockId::WateryStool ||
            world_.getBlock(c.x, y - 1, c.z) != BlockId::WateryStool)
            continue;
        const K type = poopSpawnForRoll(static_cast<int>(rng() % 100));
        // The worm starts almost at the base of the cell and the other kinds higher up in it.
        spawn(type, {c.x + 0.5f, y + (type == K::Dungworm ? 0.05f : 0.72f), c.z + 0.5f});
        return true;
    }
    return false;
}

// Decides between hostile and passive spawns from the light at the spot. Ohio ground is settled
// first by its own table.
bool EntityManager::spawnByGeneralRules(const SpawnColumn& c, Biome biome, const Player& player)
{
    static_cast<void>(player);
    const int x = c.x;
    const int y = c.ground;
    const int z = c.z;
    const glm::vec3 spot(x + 0.5f, y + 1.0f, z + 0.5f);
    const BlockId ground = world_.getBlock(x, y, z);
    // Light is read in the cell above the floor, where the mob will stand, not in the solid block
    // itself.
    const uint8_t sky = world_.getSky(x, y + 1, z);
    const uint8_t light = world_.getBlockLight(x, y + 1, z);
    const bool hostile = !c.peaceful;

    if (biome == Biome::Ohio && isOhioGround(ground)) {
        const bool candidate = isOhioToskoSpawnCandidate(true, ground, light < 8 && (sky < 9 || c.night), hostile);
        const int k = static_cast<int>(rng() % 12);
        spawn(ohioSpawnForRoll(candidate, hostile, k), spot);
        // A candidate spot with a low roll may get a cube as a companion. It needs low light, a
        // coin toss and at most 49 entities, on top of the budget tested earlier.
        if (candidate && k < 6 && sky <= 8 && light <= 7 && (rng() & 1) != 0 && entities_.size() <= 49) {
            const int dx = static_cast<int>(rng() % 5) - 2;
            const int dz = static_cast<int>(rng() % 5) - 2;
            const int px = x + dx;
            const int pz = z + dz;
            const Biome there = gen_ ? gen_->biomeAt(px, pz) : Biome::Plains;
            // The neighbour column, up to two blocks off each way, must be the same biome and
            // ground at the same height, with two free cells above.
            if (there == Biome::Ohio && isOhioGround(world_.getBlock(px, y, pz)) && world_.isSolid(px, y, pz) &&
                !world_.isSolid(px, y + 1, pz) && !world_.isSolid(px, y + 2, pz) && hostile)
                spawn(K::ToskoCube, {px + 0.5f, y + 1.0f, pz + 0.5f});
        }
        return true;
    }

    // Nightmare treats every spot as dark, so hostile mobs appear there in daylight as well.
    const bool dark = c.nightmare || isDarkSpawnSpot(sky, light, c.night, hostile);
    if (dark && hostile) {
        spawn(hostileForSpot(biome, c.night, c.nightmare, rng()), spot);
        return true;
    }
    // A lit or peaceful spot at night ends the attempt with nothing, so passive animals come by
    // day only.
    if (c.night)
        return true;
    return spawnPassive(c, biome, ground, sky, spot);
}

// Without special cases the odds are 36 zombie, 26 skeleton in two ranges, 20 blastling and 18
// spider. In the two cold biomes 0 to 15 turns to ice zombies, leaving plain zombies 20. Nightmare
// gives 0 to 11 to Emberkin, but in a cold biome those rolls have gone already.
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

// Tries a fish in the column's water first, then animals tied to snow, then a bird, then the
// meadow table.
bool EntityManager::spawnPassive(const SpawnColumn& c, Biome biome, BlockId ground, uint8_t sky,
                                 const glm::vec3& spot)
{
    const int x = c.x;
    const int z = c.z;
    // Capped so the search starts no higher than 254.
    const int t = std::min(c.py, 242) + 12;
    if (t >= c.bottom) {
        for (int y = t; y >= c.bottom; --y) {
            if (world_.getBlock(x, y, z) != BlockId::Water)
                continue;
            // The highest water block decides alone: if it is one block deep or the roll fails,
            // the loop ends without looking for deeper pools.
            if (y > 1 && world_.getBlock(x, y - 1, z) == BlockId::Water && unitOf(rng()) < 0.6f) {
                spawn(K::Fish, {x + 0.5f, y - 1 + 0.3f, z + 0.5f});
                return true;
            }
            break;
        }
    }
    // From here on the spot needs open sky light, so caves get no surface animals.
    if (sky <= 8)
        return false;
    if (gen_) {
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
        // The roll is drawn only outside aquatic biomes. The cell three above the ground must be
        // open, as the bird starts at about that height.
        if (!WorldGen::biomeStats(biome).aquatic && unitOf(rng()) < 0.24f &&
            !world_.isSolid(x, c.ground + 3, z)) {
            const uint32_t r = rng();
            // With ground 64 the bird starts between 67.2 and 69.2.
            Entity& bird = spawn(K::Bird, {x + 0.5f, c.ground + 1 + 2.2f + 2.0f * unitOf(r), z + 0.5f});
            bird.variant = birdSpeciesForClimate(gen_->climateAt(x, z).climate, rng());
            return true;
        }
    }
    if (!isMeadowGround(ground))
        return false;
    K type;
    // Each test draws anew, so later odds apply to what is left: 9 in 100 for the first kind,
    // about 1.4 for the second, and on Plains about 25 for rabbits.
    if (unitOf(rng()) < 0.09f) {
        type = K::DealDough;
    } else if (unitOf(rng()) < 0.015f) {
        type = K::Zint;
    } else if (biome == Biome::Plains && unitOf(rng()) < 0.28f) {
        type = K::Rabbit;
    } else {
        // Two named draws fix their order. As arguments of one call they could be evaluated either
        // way round, and the same seed could give different animals.
        const uint32_t a = rng();
        const uint32_t b = rng();
        type = surfacePassiveSpawnForBiome(biome, static_cast<int>(a % 100), static_cast<int>(b % 5));
    }
    spawn(type, spot);
    return true;
}

// Fills a water column with a school of one species, or returns false so that the caller can use
// the column otherwise. True can come back even if few fish found water.
bool EntityManager::trySpawnFishSchool(int x, int z, int groundY, const Player& player)
{
    if (!gen_)
        return false;
    // Counts water upwards from the floor, so depth is the unbroken height of water above groundY.
    int depth = 0;
    for (int y = groundY + 1; y < 255; ++y) {
        const BlockId b = world_.getBlock(x, y, z);
        if (b != BlockId::Water || !BlockRegistry::get(b).liquid)
            break;
        ++depth;
    }
    if (depth < 2 || unitOf(rng()) > 0.55f)
        return false;
    // Fish are counted around the anchor, not the column, so several lakes near one player share
    // the limit. At 18 the schools stop.
    const int nearby = static_cast<int>(std::count_if(entities_.begin(), entities_.end(), [&](const Entity& e) {
        return e.alive && e.type == K::Fish && glm::length(e.pos - player.pos) <= 48.0f;
    }));
    if (nearby > 17)
        return false;
    const Biome biome = gen_->biomeAt(x, z);
    // Any biome not named as fresh water counts as salt.
    const bool salt =
        biome != Biome::TevakCreek && biome != Biome::River && biome != Biome::Lake && biome != Biome::Swamp;
    const uint8_t species = fishSpeciesForWater(salt, rng());
    const FishSpeciesDef& def = fishSpecies(species);
    // Held at 1 or more, as it is the divisor below. A school of 3 to 6 has span 4 and gives 3 +
    // (0 to 3).
    const int span = std::max(def.schoolMax - def.schoolMin + 1, 1);
    const int n = def.schoolMin + static_cast<int>(rng() % static_cast<uint32_t>(span));
    for (int i = 0; i < n; ++i) {
        const float a = unitOf(rng());
        const float b = unitOf(rng());
        const float c = unitOf(rng());
        // Spreads the fish up to 1.25 blocks sideways and through the depth. With floor 40 and
        // depth 5 they start between 41.3 and 44.3, inside water that fills 41 to 45.
        const glm::vec3 p(x + 0.5f + (b - 0.5f) * 2.5f, groundY + 1.3f + static_cast<float>(std::max(depth - 2, 0)) * a,
                          z + 0.5f + (c - 0.5f) * 2.5f);
        // The sideways shift can land in the bank, so each place is tested and a fish without
        // water is left out.
        if (!BlockRegistry::get(world_.getBlock(floorInt(p.x), floorInt(p.y), floorInt(p.z))).liquid)
            continue;
        Entity& fish = spawn(K::Fish, p);
        fish.variant = species;
        fish.size = mobDef(K::Fish).size * def.scale;
        fish.yaw = unitOf(rng()) * 360.0f;
    }
    return true;
}

// Once a second, serves one spawner block near one anchor and adds at most one mob to it.
void EntityManager::tickSpawners(Player& player, double time)
{
    if ((dim_ != DimId::Overworld && dim_ != DimId::Poop) || difficulty == 0 ||
        time - spawn_.lastSpawnerTick < 1.0)
        return;
    spawn_.lastSpawnerTick = time;
    pickAnchor(player, spawn_.spawnerCursor);
    // A fixed limit of its own, separate from mobBudget, that does not grow with the number of
    // players.
    if (entities_.size() > 60)
        return;
    const BlockId wanted = dim_ == DimId::Poop ? static_cast<BlockId>(198) : BlockId::MobSpawner;
    const glm::ivec3 c = detail::cellOf(player.pos);
    glm::ivec3 found{0};
    bool any = false;
    // Searches a cube of 17 blocks a side from the lowest layer up and stops at the first match.
    // That is the first in scan order, not the nearest, so of two spawners in reach the lower one
    // is served.
    for (int y = c.y - 8; y <= c.y + 8 && !any; ++y) {
        for (int z = c.z - 8; z <= c.z + 8 && !any; ++z) {
            for (int x = c.x - 8; x <= c.x + 8; ++x) {
                if (world_.getBlock(x, y, z) == wanted) {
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
    // Waiting mobs count too, so the spawner does not overshoot while some are still in pending_.
    for (const std::vector<Entity>* list : {&entities_, &pending_}) {
        for (const Entity& e : *list)
            tagged += e.alive && isSpawnerMobFor(e, found) ? 1 : 0;
    }
    // Five living mobs of this spawner are the most; the sixth waits until one is gone.
    if (tagged > 4)
        return;
    const BlockId below = world_.getBlock(found.x, found.y - 1, found.z);
    const bool cold = (gen_ && gen_->biomeAt(found.x, found.z) == Biome::Snowy) || below == BlockId::Ice ||
                      below == BlockId::Snow;
    // The unsigned casts make negative coordinates and overflow well defined. Mixing in rngState
    // lets the same spawner produce different kinds over time.
    const uint32_t hash = (static_cast<uint32_t>(found.x) * 73856093u) ^ (static_cast<uint32_t>(found.y) * 19349663u) ^
                          (static_cast<uint32_t>(found.z) * 83492791u) ^ rngState;
    const EntityType type = spawnerMobForDimension(dim_, cold, hash);
    // Five tries in the 5 by 5 square around the block, at its own height, each needing a floor
    // and two open cells. If all fail, the next chance is the next tick.
    for (int i = 0; i < 5; ++i) {
        const int x = found.x - 2 + static_cast<int>(rng() % 5);
        const int z = found.z - 2 + static_cast<int>(rng() % 5);
        if (isSolidBlock(world_, x, found.y, z) || isSolidBlock(world_, x, found.y + 1, z) ||
            !isSolidBlock(world_, x, found.y - 1, z))
            continue;
        Entity& e = spawn(type, {x + 0.5f, static_cast<float>(found.y), z + 0.5f});
        // The tag ties the mob to this block and is what the count above looks for; without it the
        // limit would never be reached.
        tagSpawnerMob(e, found);
        return;
    }
}

namespace {

// Packs x into the upper and z into the lower half. Going through uint32_t keeps a negative z from
// spreading its sign bits over x: z = -1 becomes 0xFFFFFFFF in the lower half alone.
// ensureBoymoderVillage unpacks it again.
uint64_t columnKey(int x, int z)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

} // namespace

// With generated false any chunk that is present will do; with true its blocks must have been
// generated, which callers need before they read or trust the ground.
bool EntityManager::chunkLoadedAt(int x, int z, bool generated) const
{
    const std::shared_ptr<Chunk> chunk = world_.getChunk(ChunkPos{x >> 4, z >> 4});
    return chunk && (!generated || static_cast<uint8_t>(chunk->state()) >= static_cast<uint8_t>(Chunk::State::Generated));
}

// Places two kinds of fixed residents, one tank for each vault and a single Scatlord.
void EntityManager::garrisonSewer(const Player& anchor)
{
    glm::ivec3 v;
    // The insert must stay last: it both tests and marks the vault. Earlier in the chain it would
    // mark a vault whose chunk is not loaded yet, and that one would stay empty.
    if (gen_ && Structures::nearestSepticVault(*gen_, floorInt(anchor.pos.x), floorInt(anchor.pos.z), v) &&
        detail::horizontalDistance(glm::vec3(v), anchor.pos) < 70.0f && chunkLoadedAt(v.x, v.z, false) &&
        spawn_.garrisonedSepticVaults.insert(columnKey(v.x, v.z)).second) {
        Entity& tank = spawn(K::SepticTank, {v.x + 0.5f, v.y - 1.6f, v.z + 0.5f});
        tank.homePos = glm::vec3(v);
        tank.homeRadius = 18.0f;
    }
    if (spawn_.scatlordPlaced)
        return;
    // Walks square rings around the world's origin, not the anchor, from 18 out to 38 in steps of
    // 4. If no ring shows a pool, the flag stays unset and a later attempt searches again.
    for (int r = 18; r <= 38; r += 4) {
        for (int z = -r; z <= r; z += 4) {
            for (int x = -r; x <= r; x += 4) {
                // Keeps the edge of the square and skips its inside, which smaller rings have
                // covered in part.
                if (std::max(std::abs(x), std::abs(z)) != r || world_.getBlock(x, 59, z) != BlockId::WateryStool)
                    continue;
                spawn(K::SterlingScatlord, {x + 0.5f, 60.7f, z + 0.5f});
                spawn_.scatlordPlaced = true;
                return;
            }
        }
    }
}

// Needs a generator, which trySpawn checks before calling. A fortress is garrisoned once and then
// remembered by its column.
void EntityManager::garrisonFortress(const Player& anchor)
{
    glm::ivec3 f;
    if (!Structures::zodazedFortressAt(*gen_, floorInt(anchor.pos.x), floorInt(anchor.pos.z), f) ||
        spawn_.garrisonedFortresses.count(columnKey(f.x, f.z)) != 0)
        return;
    // Offsets from the fortress origin. The first three are for TumbleBeans and the last three for
    // Emberkin, so the order decides who stands where.
    static constexpr glm::ivec2 kCorners[6] = {{-7, -7}, {7, 7}, {24, 24}, {-24, -24}, {0, 18}, {18, 0}};
    // All six chunks must be generated before the fortress is marked, or guards on missing ground
    // would be skipped for good.
    for (const glm::ivec2& c : kCorners)
        if (!chunkLoadedAt(f.x + c.x, f.z + c.y, true))
            return;
    spawn_.garrisonedFortresses.insert(columnKey(f.x, f.z));
    const glm::vec3 origin(f);
    // Guards that are already alive are known by their home at this origin. The fortress stays
    // marked, but no second set is added.
    for (const Entity& e : entities_)
        if (e.alive && (e.type == K::TumbleBean || e.type == K::Emberkin) && glm::length(e.homePos - origin) <= 2.0f)
            return;
    const bool peaceful = difficulty == static_cast<uint8_t>(Difficulty::Peaceful);
    for (int i = 0; i < 6; ++i) {
        // Peaceful keeps the three TumbleBeans and leaves out the Emberkin.
        if (i >= 3 && peaceful)
            break;
        const int x = f.x + kCorners[i].x;
        const int z = f.z + kCorners[i].y;
        if (!isSolidBlock(world_, x, f.y, z) || isSolidBlock(world_, x, f.y + 1, z) || world_.isSolid(x, f.y + 2, z))
            continue;
        Entity& guard = spawn(i < 3 ? K::TumbleBean : K::Emberkin, {x + 0.5f, f.y + 1.0f, z + 0.5f});
        guard.homePos = origin;
        guard.homeRadius = 32.0f;
    }
}

// Keeps a trader at the settlement near one anchor. No record of visited settlements is kept, so a
// trader that is gone is replaced by a later check.
void EntityManager::ensureVillageResidents(Player& player, double time)
{
    if (dim_ != DimId::Poop || !gen_ || time - spawn_.lastResidentCheck < 2.0)
        return;
    spawn_.lastResidentCheck = time;
    pickAnchor(player, spawn_.residentCursor);
    glm::ivec3 s;
    if (!Structures::nearestScatlingSettlement(*gen_, floorInt(player.pos.x), floorInt(player.pos.z), s) ||
        detail::horizontalDistance(glm::vec3(s), player.pos) > 72.0f ||
        livingWithin(K::ScatlingTrader, glm::vec3(s), 52.0f, false) || !chunkLoadedAt(s.x, s.z, false))
        return;
    Entity& trader = spawn(K::ScatlingTrader, {s.x + 0.5f, s.y + 0.05f, s.z + 0.5f});
    trader.homePos = {s.x + 0.5f, static_cast<float>(s.y), s.z + 0.5f};
    trader.homeRadius = 12.0f;
}

// Populates a village once while players are near. The village query may have no answer yet, so
// the throttle and the cursor move on only after one has come.
void EntityManager::ensureBoymoderVillage(Player& player, double time)
{
    if (dim_ != DimId::Overworld || !gen_ || time - spawn_.lastBoymoderVillageCheck < 2.0)
        return;
    const uint64_t cursor = spawn_.villageCursor;
    pickAnchor(player, spawn_.villageCursor);
    // A cold answer may build river basins for longer than a frame: it is
    // worked out on a worker, and the same anchor asks again next tick.
    const std::optional<LandmarkQueries::Answer> near =
        LandmarkQueries::ask(*gen_, boymoderVillageWithin72, floorInt(player.pos.x), floorInt(player.pos.z));
    if (!near) {
        // Undoes the step pickAnchor took, and the check time is left alone too, so the next call
        // asks for the same player again.
        spawn_.villageCursor = cursor;
        return;
    }
    spawn_.lastBoymoderVillageCheck = time;
    // Forgets villages more than 120 blocks from this anchor, so a later visit can fill them
    // again. The casts to int32_t bring back the sign of each half of the key.
    std::erase_if(spawn_.populatedBoymoderVillages, [&](uint64_t key) {
        const glm::vec3 v(static_cast<float>(static_cast<int32_t>(key >> 32)), 0.0f,
                          static_cast<float>(static_cast<int32_t>(key & 0xFFFFFFFFu)));
        return detail::horizontalDistance(v, player.pos) > 120.0f;
    });
    const glm::ivec3 v = near->at;
    if (!near->found || spawn_.populatedBoymoderVillages.count(columnKey(v.x, v.z)) != 0)
        return;
    // Waits until the chunk of every hut is generated, as the residents are all placed in one go.
    for (int i = 0; i < 6; ++i) {
        const glm::ivec3 hut = Structures::boymoderHutCenter(v, i);
        if (!chunkLoadedAt(hut.x, hut.z, true))
            return;
    }
    spawn_.populatedBoymoderVillages.insert(columnKey(v.x, v.z));
    const glm::vec3 centre(v);
    // One living resident of any of these kinds near the centre means the village has its people.
    // This also covers a village forgotten above for one player while its residents are still
    // around.
    for (K kind : {K::Vantosh, K::Boymoder, K::Winter, K::Kith47})
        if (livingWithin(kind, centre, 30.0f, false))
            return;
    const glm::vec3 home(v.x + 0.5f, static_cast<float>(v.y), v.z + 0.5f);
    // All residents share the village centre as home, also those who start in a hut; only the
    // radius differs. The returned reference lets the caller set the variant.
    const auto resident = [&](K kind, const glm::vec3& at, float radius) -> Entity& {
        Entity& e = spawn(kind, at);
        e.homePos = home;
        e.homeRadius = radius;
        return e;
    };
    if (difficulty != static_cast<uint8_t>(Difficulty::Peaceful))
        for (int i = 0; i < 6; ++i) {
            const glm::ivec3 hut = Structures::boymoderHutCenter(v, i);
            resident(K::Boymoder, {hut.x + 0.5f, hut.y + 0.1f, hut.z + 0.5f}, 18.0f);
        }
    resident(K::Winter, {v.x + 3.5f, v.y + 0.1f, v.z + 2.5f}, 10.0f);
    resident(K::Kith47, {v.x + 2.75f, v.y + 0.1f, v.z + 3.9f}, 10.0f).variant = kVillagePetKith47;
    // An unset winterQuestReady counts as not ready, while an unset winterQuestOpenAt counts as
    // open. The second pet is left out only when both are true, so with neither callback set the
    // village gets two.
    const bool ready = winterQuestReady && winterQuestReady(v);
    const bool open = !winterQuestOpenAt || winterQuestOpenAt(v);
    if (!(ready && open))
        resident(K::Kith47, {v.x + 4.25f, v.y + 0.1f, v.z + 3.9f}, 10.0f).variant = kVillagePetKith47;
}

} // namespace tevak2
