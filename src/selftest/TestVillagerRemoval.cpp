/*
 * Checks that EntityType::Villager keeps its number and egg name while no villager can live in a
 * world, whether it is spawned or put straight into the entity list. The first test tries every
 * dimension with a new world, then steps an Overworld manager holding four hand-made villagers and
 * looks at the blocks around them. The second test needs no world: it queries the static
 * VillagerLife rules, which still have to answer.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "block/SpawnEggs.h"
#include "entity/VillagerLife.h"

#include <algorithm>
#include <memory>
#include <string>

namespace tevak2 {

void testVillagerRemoval()
{
    selftest::describe("retired villagers: spawning, restoration, AI and save IDs");
    selftest::initTables();
    CHECK(static_cast<int>(EntityType::Villager) == 5);
    CHECK(kDimCount == 15);

    // The egg item at index 5 keeps its name but leads to no entity: COUNT is the "none" answer
    // one way and ITEM_NONE the other.
    CHECK(std::string(spawnEggName(spawnEggItemAt(5))) == "villager_spawn_egg");
    CHECK(entityForSpawnEgg(spawnEggItemAt(5)) == EntityType::COUNT);
    CHECK(spawnEggForEntity(EntityType::Villager) == ITEM_NONE);

    for (int d = 0; d < 15; ++d) {
        auto world = std::make_unique<World>();
        auto managerStore = std::make_unique<EntityManager>(*world, 90210u, static_cast<DimId>(d));
        EntityManager& manager = *managerStore;
        CHECK(!EntityManager::canExistInDimension(EntityType::Villager, (DimId)d));
        // A refused spawn still returns an entity object, so refusal shows only in its alive flag.
        CHECK(!manager.spawn(EntityType::Villager, {0.5f, 65.0f, 0.5f}).alive);
    }
    CHECK(EntityManager::canExistInDimension(EntityType::ScatlingTrader, DimId::Poop));
    CHECK(EntityManager::canExistInDimension(EntityType::Cow, DimId::Overworld));

    auto worldBox = std::make_unique<World>();
    World& world = *worldBox;
    // Ore and a crop at state 2, which cropMature accepts, stand next to the villagers as
    // something to work on. Both must be unchanged after the step.
    world.setBlock(1, 64, 1, BlockId::IronOre);
    world.setBlockWithState(1, 65, 1, BlockId::SweetPotatoCrop0, 2);
    selftest::markChunksReady(world);
    auto managerBox = std::make_unique<EntityManager>(world, 90210u, DimId::Overworld);
    EntityManager& manager = *managerBox;
    auto player = std::make_unique<Player>();
    Player& p = *player;
    selftest::placePlayer(p, {0.5f, 65.0f, 8.5f});
    p.mode = GameMode::Creative;
    p.difficulty = Difficulty::Peaceful;
    auto inventory = std::make_unique<Inventory>();
    for (const VillagerProfession job : {VillagerProfession::Farmer, VillagerProfession::Miner, VillagerProfession::Guard,
                                         VillagerProfession::Healer}) {
        Entity v;
        v.type = EntityType::Villager;
        v.alive = true;
        v.pos = {0.5f, 65.0f, 0.5f};
        v.familyId = VillagerLife::identityWithProfession(job);
        // Pushing into the list directly bypasses spawn(), which would refuse the type, so the
        // manager itself has to retire these entries during its step.
        manager.mutableEntities().push_back(v);
    }
    selftest::stepEntities(manager, p, *inventory, 0.05f, 1.0, false);
    // Entries may remain in the list as long as they are no longer alive.
    CHECK(std::none_of(manager.entities().begin(), manager.entities().end(),
                       [](const Entity& e) { return e.alive && e.type == EntityType::Villager; }));
    CHECK(world.getBlock(1, 64, 1) == BlockId::IronOre);
    CHECK(world.getBlock(1, 65, 1) == BlockId::SweetPotatoCrop0);
    CHECK(world.getBlockState(1, 65, 1) == 2);
}

void testVillagerJobs()
{
    selftest::describe("villager jobs");
    selftest::initTables();
    // Ripeness depends on block and state together: SweetPotatoCrop0 is ripe at state 2 but not at
    // 0, while SweetPotatoCrop2 is ripe at state 0 already.
    CHECK(VillagerLife::cropMature(BlockId::SweetPotatoCrop0, 2));
    CHECK(!VillagerLife::cropMature(BlockId::SweetPotatoCrop0, 0));
    CHECK(VillagerLife::cropMature(BlockId::SweetPotatoCrop2, 0));
    CHECK(VillagerLife::plantSoil(BlockId::Dirt));
    CHECK(!VillagerLife::plantSoil(BlockId::Stone));
    CHECK(VillagerLife::isOre(BlockId::IronOre));
    CHECK(!VillagerLife::quarryBlock(BlockId::Chest));
    CHECK(VillagerLife::workstation(BlockId::WireFactory));
    CHECK(VillagerLife::harvestItem(BlockId::SweetPotatoCrop0) == items::SweetPotato);
    CHECK(VillagerLife::profile(VillagerLife::identityWithProfession(VillagerProfession::Farmer)).profession ==
          VillagerProfession::Farmer);
}

} // namespace tevak2
