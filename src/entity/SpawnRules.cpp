/*
 * Turns dice rolls into kinds of creature and answers yes or no for particular spawns, summons and
 * drops. Apart from the spawner tag and the rider pair at the end, the functions keep no state and
 * change nothing: the same roll and conditions give the same answer, and the caller does the
 * rolling and spawning. Most rolls are first reduced by rollMod to a fixed range, then matched
 * against bands or used as a table index. The spawner tag is written into an entity's home fields
 * and read back by its matching test.
 */
#include "entity/EntityManager.h"

#include "block/ItemIds.h"
#include "entity/ManagerMath.h"
#include "world/DimId.h"
#include "world/gen/WorldGen.h"

#include <array>

namespace tevak2 {

using namespace detail;

namespace {

using K = EntityType;

// The four surface animals of a biome, picked by the second roll.
std::array<K, 4> surfaceAnimalsOf(Biome biome)
{
    // A kind listed twice is twice as likely: Forest gives a pig for half of the second rolls. The
    // default row equals the plain list in surfacePassiveSpawnForRoll, so a biome without its own
    // row gives the same animals.
    switch (biome) {
    case Biome::Forest:
    case Biome::TevakCreek:
        return {K::Pig, K::Pig, K::Chicken, K::Rabbit};
    case Biome::Mountains:
        return {K::Sheep, K::Sheep, K::Sheep, K::Donkey};
    case Biome::Taiga:
        return {K::Sheep, K::Rabbit, K::Rabbit, K::ArcticFox};
    case Biome::BirchForest:
        return {K::Chicken, K::Rabbit, K::Sheep, K::Pig};
    case Biome::Savanna:
        return {K::Cow, K::Cow, K::Donkey, K::Chicken};
    case Biome::Swamp:
        return {K::Pig, K::Chicken, K::Chicken, K::Rabbit};
    case Biome::Meadow:
        return {K::Sheep, K::Sheep, K::Rabbit, K::Cow};
    default:
        return {K::Cow, K::Pig, K::Sheep, K::Chicken};
    }
}

// Forty kinds with an equal chance each. jadeSpawnForRoll has the 40 written out as well, so
// change both together.
constexpr K kJadeResidents[40] = {
    K::Kith39, K::Kith40, K::Kith41, K::Kith42, K::Kith43, K::Kith44, K::Kith45, K::Kith46, K::Kith47, K::Kith48,
    K::Kith49, K::Kith50, K::Kith51, K::Kith52, K::Kith53, K::Kith54, K::Kith55, K::Kith56, K::Kith57, K::Kith58,
    K::Kith59, K::Kith60, K::Kith61, K::Kith62, K::Kith63, K::Kith64, K::Kith65, K::Kith66, K::Kith67, K::Kith68,
    K::Kith69, K::Kith70, K::Kith71, K::Kith72, K::Kith73, K::Kith09, K::Therian, K::Wolfinia, K::Mint, K::Foxblade,
};

// Upper bounds (exclusive) of the Poop dimension's roll bands and their kinds.
struct Band {
    int below;
    K kind;
};
// The first band whose bound exceeds the roll wins, so the bounds must rise and end at 100. A kind
// may appear twice: Scatling owns 0 to 9 and 20 to 24, 15 in 100 altogether.
constexpr Band kPoopBands[] = {
    {10, K::Scatling},  {20, K::Donkey},         {25, K::Scatling},       {40, K::DungBubble},
    {55, K::CornbackScatling}, {68, K::Dungworm}, {76, K::StoolCrab},     {84, K::PipeEel},
    {90, K::MethaneFirefly},   {96, K::Clogling}, {100, K::Scavenger},
};

// A homeRadius that no real radius would have marks a spawner's mob. The value is exact in a
// float, so it can be compared with !=.
constexpr float kSpawnerMark = -4096.0f;

} // namespace

// The first roll gives a slime one time in five; the second shares the rest evenly, so each animal
// also comes to 20 in 100.
EntityType EntityManager::surfacePassiveSpawnForRoll(int roll, int sub)
{
    if (rollMod(roll, 100) < 20)
        return K::Slime;
    constexpr K kPlain[4] = {K::Cow, K::Pig, K::Sheep, K::Chicken};
    return kPlain[rollMod(sub, 4)];
}

EntityType EntityManager::surfacePassiveSpawnForBiome(Biome biome, int roll, int sub)
{
    if (rollMod(roll, 100) < 20)
        return K::Slime;
    // The jungle gets a fifth choice beside the four common animals. Index 4 must be caught before
    // the table lookup, which has just four entries; a Gubby results from 16 rolls in 100.
    const int n = biome == Biome::Jungle ? 5 : 4;
    const int k = rollMod(sub, n);
    if (k == 4)
        return K::Gubby;
    return surfaceAnimalsOf(biome)[static_cast<size_t>(k)];
}

// With both kinds allowed, twelve rolls give seven cubes, two toilets and three slimes. A roll of
// 0 to 7 whose kind is not allowed falls through to a slime.
EntityType EntityManager::ohioSpawnForRoll(bool allowTosko, bool allowToilet, int roll)
{
    const int r = rollMod(roll, 12);
    if (allowTosko && r < 6)
        return K::ToskoCube;
    if (allowToilet && (r == 6 || r == 7))
        return K::GurgleToilet;
    if (r == 8)
        return K::ToskoCube;
    return K::Slime;
}

bool EntityManager::isOhioToskoSpawnCandidate(bool ohioBiome, BlockId ground, bool dark, bool hostilesAllowed)
{
    if (!ohioBiome || !dark || !hostilesAllowed)
        return false;
    switch (ground) {
    case BlockId::OhioGrass:
    case BlockId::CursedDirt:
    case BlockId::CursedMemeBlock:
    case BlockId::UltraDankDeepfriedMemeBlock:
    case BlockId::OhioCavestone:
    case BlockId::OhioMemeOre:
        return true;
    default:
        return false;
    }
}

// At night the sky light does not count. An open field with sky light 15 and block light 0 is
// refused by day and accepted at night, while block light 8 rules a spot out at any hour.
bool EntityManager::isDarkSpawnSpot(uint8_t skyLight, uint8_t blockLight, bool night, bool hostilesAllowed)
{
    return hostilesAllowed && blockLight <= 7 && (skyLight < 9 || night);
}

// The shares are 35, 30 and 35 in 100.
EntityType EntityManager::infernoHostileSpawnForRoll(int roll)
{
    const int r = rollMod(roll, 100);
    if (r < 35)
        return K::Emberkin;
    return r < 65 ? K::GurgleHalvorn : K::Wailer;
}

// In the wastes ten rolls give four Jorv, three Dilby and three TallAlien. Elsewhere they give
// three Fenwick, three Tevak, one Jorv, one Dilby and two TallAlien.
EntityType EntityManager::revavAriSpawnForRoll(bool wastes, int roll)
{
    const int r = rollMod(roll, 10);
    if (wastes)
        return r < 4 ? K::Jorv : (r < 7 ? K::Dilby : K::TallAlien);
    if (r < 3)
        return K::Fenwick;
    if (r < 6)
        return K::Tevak;
    if (r == 6)
        return K::Jorv;
    return r == 7 ? K::Dilby : K::TallAlien;
}

EntityType EntityManager::jadeSpawnForRoll(int roll) { return kJadeResidents[rollMod(roll, 40)]; }

EntityType EntityManager::poopSpawnForRoll(int roll)
{
    const int r = rollMod(roll, 100);
    for (const Band& b : kPoopBands) {
        if (r < b.below)
            return b.kind;
    }
    return K::Scavenger;
}

bool EntityManager::isBuffaloSpawnCandidate(DimId dim, Biome biome, bool flag, int roll)
{
    return dim == DimId::Weed && rollMod(roll, 100) < 8;
}

bool EntityManager::isBoilerBotSpawnCandidate(DimId dim, Biome biome, bool flag, int roll)
{
    return dim == DimId::Weed && rollMod(roll, 100) < 52;
}

bool EntityManager::isRetroPhoneSpawnCandidate(DimId dim, int roll)
{
    return dim == DimId::Weed && rollMod(roll, 100) < 8;
}

// Takes 8 to 11, just above the 0 to 7 of isRetroPhoneSpawnCandidate, so one roll given to both
// tests can never pass both.
bool EntityManager::isOrielSpawnCandidate(DimId dim, int roll)
{
    const int r = rollMod(roll, 100);
    return dim == DimId::Weed && r >= 8 && r <= 11;
}

// The roll is compared as it is, without rollMod: 100 or -1 is refused here and does not wrap into
// the range.
bool EntityManager::isRedcapSecondmanRiderSpawn(DimId dim, Biome biome, bool allowed, int roll)
{
    return dim == DimId::Overworld && biome == Biome::RedCap && roll >= 0 && roll <= 79 && allowed;
}

// Uses the home fields as the tag, so a tagged mob has no ordinary home, and later writes to
// homePos or homeRadius would cut its link to the spawner. Cell (10, 64, -3) is stored as (10.5,
// 64, -2.5).
void EntityManager::tagSpawnerMob(Entity& e, const glm::ivec3& cell)
{
    e.homePos = glm::vec3(cell.x + 0.5f, static_cast<float>(cell.y), cell.z + 0.5f);
    e.homeRadius = kSpawnerMark;
}

// Must build the point just as tagSpawnerMob does. Neighbouring cells lie a whole unit apart, so
// the 0.01 tolerance cannot mix up two spawners.
bool EntityManager::isSpawnerMobFor(const Entity& e, const glm::ivec3& cell)
{
    if (e.homeRadius != kSpawnerMark)
        return false;
    const glm::vec3 mark(cell.x + 0.5f, static_cast<float>(cell.y), cell.z + 0.5f);
    return std::abs(e.homePos.x - mark.x) <= 0.01f && std::abs(e.homePos.y - mark.y) <= 0.01f &&
           std::abs(e.homePos.z - mark.z) <= 0.01f;
}

bool EntityManager::canSummonSleepyStar(DimId dim, BlockId block, uint16_t item)
{
    return dim == DimId::RevavAri && block == BlockId::SleepyStarAltar && item == items::StarCrystal;
}

bool EntityManager::canSummonHomeroomRaid(DimId dim, BlockId block, uint16_t item)
{
    return dim == DimId::Overworld && block == BlockId::HomeroomAltar && item == items::HomeroomRaidActivator;
}

// A veto, with true as the normal answer: the toy never drops, and a Kith09 drops its stick in the
// Jade dimension alone.
bool EntityManager::shouldDropMobItem(EntityType type, uint16_t item, DimId dim)
{
    if (item == items::WobbleToy)
        return false;
    return !(type == K::Kith09 && item == items::Kith09Stick && dim != DimId::Jade);
}

// Returns the rider; the cube can be reached through the rider's vehicleNetId.
Entity& EntityManager::spawnSecondmanToskoRider(const glm::vec3& pos)
{
    Entity& cube = spawn(K::ToskoCube, pos);
    // The cube's values are copied before the second spawn, so nothing afterwards relies on the
    // reference to the cube still being valid.
    const uint32_t cubeId = cube.netId;
    const float cubeYaw = cube.yaw;
    const float cubeHeight = cube.size.y;
    Entity& rider = spawn(K::Secondman, pos + glm::vec3(0.0f, cubeHeight + 0.02f, 0.0f));
    rider.vehicleNetId = cubeId;
    rider.yaw = cubeYaw;
    return rider;
}

} // namespace tevak2
