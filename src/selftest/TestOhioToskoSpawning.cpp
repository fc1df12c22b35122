/*
 * Checks the spawn rules first as plain functions with fixed rolls, then spawns a few mobs to look
 * at their starting state. The rider pair is built in an empty world and used again further down,
 * where a floor is added before one of the two is hit. That order matters, as the hit splits the
 * pair.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "entity/MobData.h"
#include "player/PlayerController.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>

namespace tevak2 {

namespace {

// Kinds that must not be able to shoot the moment they appear; the loop near the end spawns each
// of them once.
constexpr EntityType kToskoRangedKinds[] = {
    EntityType::Kith09,       EntityType::Skeleton,       EntityType::Wailer,   EntityType::Emberkin,
    EntityType::HostileFirehouseEmployee, EntityType::Kith48, EntityType::Kith66, EntityType::HomeroomRaider,
    EntityType::SepticTank,   EntityType::GreatClog,      EntityType::Zorvek,
};

} // namespace

void testOhioToskoSpawning()
{
    selftest::describe("ohio tosko spawning");
    selftest::initTables();
    CHECK(EntityManager::isOhioToskoSpawnCandidate(true, BlockId::OhioGrass, true, true));
    CHECK(EntityManager::isOhioToskoSpawnCandidate(true, BlockId::OhioCavestone, true, true));
    CHECK(EntityManager::isOhioToskoSpawnCandidate(true, BlockId::OhioMemeOre, true, true));
    CHECK(EntityManager::isOhioToskoSpawnCandidate(true, BlockId::CursedMemeBlock, true, true));
    CHECK(EntityManager::isOhioToskoSpawnCandidate(true, BlockId::UltraDankDeepfriedMemeBlock, true, true));
    // Each of the four refusals changes a single argument of the accepted OhioCavestone row, so
    // every condition is shown to matter by itself.
    CHECK(!EntityManager::isOhioToskoSpawnCandidate(false, BlockId::OhioCavestone, true, true));
    CHECK(!EntityManager::isOhioToskoSpawnCandidate(true, BlockId::Grass, true, true));
    CHECK(!EntityManager::isOhioToskoSpawnCandidate(true, BlockId::OhioCavestone, false, true));
    CHECK(!EntityManager::isOhioToskoSpawnCandidate(true, BlockId::OhioCavestone, true, false));

    CHECK(EntityManager::ohioSpawnForRoll(true, true, 0) == EntityType::ToskoCube);
    CHECK(EntityManager::ohioSpawnForRoll(true, true, 5) == EntityType::ToskoCube);
    // The same roll of 0 gives a ToskoCube when the first flag is set and a Slime when it is not.
    CHECK(EntityManager::ohioSpawnForRoll(false, true, 0) == EntityType::Slime);
    CHECK(EntityManager::ohioSpawnForRoll(true, true, 6) == EntityType::GurgleToilet);
    CHECK(EntityManager::ohioSpawnForRoll(true, true, 8) == EntityType::ToskoCube);

    CHECK(EntityManager::isDarkSpawnSpot(0, 0, false, true));
    // A first level of 15 passes only with the third argument true, while a second level of 8 is
    // refused even when the first is 0.
    CHECK(EntityManager::isDarkSpawnSpot(15, 0, true, true));
    CHECK(!EntityManager::isDarkSpawnSpot(15, 0, false, true));
    CHECK(!EntityManager::isDarkSpawnSpot(0, 8, false, true));
    CHECK(!EntityManager::isDarkSpawnSpot(0, 0, false, false));

    CHECK(PlayerController::placementBlockFor(BlockId::Torch) == BlockId::TorchLit);
    CHECK(PlayerController::placementBlockFor(BlockId::Dirt) == BlockId::Dirt);

    int redcapRiders = 0;
    for (int roll = 0; roll < 100; ++roll)
        redcapRiders += EntityManager::isRedcapSecondmanRiderSpawn(DimId::Overworld, Biome::RedCap, true, roll) ? 1 : 0;
    // Fixes the share at 80 of 100 rolls without saying which rolls they are.
    CHECK(redcapRiders == 80);
    CHECK(!EntityManager::isRedcapSecondmanRiderSpawn(DimId::Second, Biome::RedCap, true, 0));
    CHECK(!EntityManager::isRedcapSecondmanRiderSpawn(DimId::Overworld, Biome::Plains, true, 0));
    CHECK(!EntityManager::isRedcapSecondmanRiderSpawn(DimId::Overworld, Biome::RedCap, false, 0));

    auto riderWorld = std::make_unique<World>();
    auto ridersBox = std::make_unique<EntityManager>(*riderWorld, 0x4D414741u, DimId::Overworld);
    EntityManager& riders = *ridersBox;
    riders.spawnSecondmanToskoRider({2.5f, 65.0f, 3.5f});
    CHECK(riders.entities().size() == 2);
    // The entries are read by index, so a wrong count must not get this far. The cube comes first
    // and its rider second.
    if (riders.entities().size() == 2) {
        CHECK(riders.entities()[0].type == EntityType::ToskoCube);
        CHECK(riders.entities()[1].type == EntityType::Secondman);
        CHECK(riders.entities()[1].vehicleNetId == riders.entities()[0].netId);
        // The rider's feet belong 0.02 above the top of the cube, which is the cube's y plus its
        // height.
        CHECK(std::abs(riders.entities()[1].pos.y -
                       (riders.entities()[0].pos.y + riders.entities()[0].size.y + 0.02f)) < 0.001f);
    }

    bool pearlDrop = false;
    bool eyeDrop = false;
    for (const MobDef::Drop& d : mobDef(EntityType::Secondman).drops) {
        // The pearl must be certain and single: both bounds are 1 and the chance is at least 1.
        if (d.id == items::SecondPearl && d.minN == 1 && d.maxN == 1 && d.chance >= 1.0f)
            pearlDrop = true;
        else if (d.id == items::EyeOfTheSecond)
            eyeDrop = true;
    }
    CHECK(pearlDrop);
    CHECK(!eyeDrop);

    if (riders.entities().size() == 2) {
        // The world was empty until now. The floor goes in before the hit, so that the Secondman
        // has ground around it when it jumps away.
        selftest::fillCells(*riderWorld, {-20, 64, -20}, {20, 64, 20}, BlockId::Stone);
        const glm::vec3 riderBefore = riders.entities()[1].pos;
        riders.damageEntity(1, 1.0f, {1.0f, 0.0f, 0.0f}, false, -1);
        // The hit must both take the rider off the cube and move it more than one block.
        CHECK(riders.entities()[1].vehicleNetId == 0);
        CHECK(glm::distance(riders.entities()[1].pos, riderBefore) > 1.0f);
    }

    int gubbies = 0;
    int slimes = 0;
    int farmAnimals = 0;
    for (int roll = 0; roll < 100; ++roll) {
        const EntityType t = EntityManager::surfacePassiveSpawnForBiome(Biome::Jungle, roll, roll);
        gubbies += t == EntityType::Gubby ? 1 : 0;
        slimes += t == EntityType::Slime ? 1 : 0;
        // Relies on the order of the enum, where values below 4 stand for the farm animals. The
        // three counts add up to 16 + 20 + 64 = 100, so no roll may give another kind.
        farmAnimals += static_cast<int>(t) < 4 ? 1 : 0;
    }
    CHECK(gubbies == 16);
    CHECK(slimes == 20);
    CHECK(farmAnimals == 64);
    for (int roll = 0; roll < 100; ++roll)
        CHECK(EntityManager::surfacePassiveSpawnForBiome(Biome::Plains, roll, roll) != EntityType::Gubby);

    auto coolWorld = std::make_unique<World>();
    auto cooldowns = std::make_unique<EntityManager>(*coolWorld, 33u, DimId::Overworld);
    for (const EntityType t : kToskoRangedKinds) {
        const Entity& e = cooldowns->spawn(t, {0.5f, 65.0f, 0.5f});
        // Read straight after the spawn and without a step, so this is the cooldown the mob starts
        // with.
        CHECK(e.shootCd >= 0.70f);
    }

    Entity spawned;
    // The tag ties the mob to one spawner position, and a spawner just one block away must not
    // claim it.
    EntityManager::tagSpawnerMob(spawned, {7, 64, -3});
    CHECK(EntityManager::isSpawnerMobFor(spawned, {7, 64, -3}));
    CHECK(!EntityManager::isSpawnerMobFor(spawned, {8, 64, -3}));
}

} // namespace tevak2
