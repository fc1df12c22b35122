#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "selftest/TileCheck.h"

#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/Tile.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/progression/Achievements.h"
#include "inventory/Inventory.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/Burning.h"
#include "world/dynamics/FireSystem.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace wildfirecheck {
namespace {

// One empty stitched chunk at (0, 0) and nothing else.
std::unique_ptr<World> wildfireWorld()
{
    auto w = std::make_unique<World>();
    w->getOrCreateChunk({0, 0})->setState(Chunk::State::Stitched);
    return w;
}

void wildfireFlammabilityPhase()
{
    CHECK(BlockRegistry::get(BlockId::WoodOak).flammability == 1);
    CHECK(BlockRegistry::get(BlockId::Planks).flammability == 2);
    CHECK(BlockRegistry::get(BlockId::LeavesOak).flammability == 3);
    CHECK(BlockRegistry::get(BlockId::Fence).flammability == 2);
    CHECK(BlockRegistry::get(BlockId::Chest).flammability == 0);
    CHECK(BlockRegistry::get(BlockId::CraftingTable).flammability == 0);
    CHECK(BlockRegistry::get(BlockId::FirehouseSign).flammability == 0);
    CHECK(isFireImmune(EntityType::Emberkin));
    CHECK(isFireImmune(EntityType::Wailer));
    CHECK(isFireImmune(EntityType::Fireball));
    CHECK(!isFireImmune(EntityType::Cow));
}

void wildfireIgnitionPhase()
{
    std::unique_ptr<World> w = wildfireWorld();
    const glm::ivec3 p(3, 70, 3);
    const glm::vec3 eye(3.5f, 71.5f, 0.5f);
    CHECK(validFireIgnition(*w, p, eye, items::FlintAndSteel, true));
    CHECK(!validFireIgnition(*w, p, eye, items::IronPickaxe, true));
    CHECK(!validFireIgnition(*w, p, eye, items::FlintAndSteel, false));
    CHECK(!validFireIgnition(*w, p, glm::vec3(30.0f), items::FlintAndSteel, true));
    w->setBlock(p.x, p.y, p.z, BlockId::Water);
    CHECK(!validFireIgnition(*w, p, eye, items::FlintAndSteel, true));
    CHECK(!validFireIgnition(*w, {20, 70, 3}, {20.5f, 71.5f, 0.5f}, items::FlintAndSteel, true));
}

void wildfireBurnOutPhase()
{
    std::unique_ptr<World> w = wildfireWorld();
    FireSystem fire(*w, 1u);
    w->setBlock(4, 70, 4, BlockId::Fire);
    fire.schedule({4, 70, 4}, 0.0);
    CHECK(fire.pending() == 1);
    CHECK(fire.tick(1.1, false) == 1);
    CHECK(w->getBlock(4, 70, 4) == BlockId::Air);
}

void wildfireWaterAndPersistentPhase()
{
    std::unique_ptr<World> w = wildfireWorld();
    FireSystem fire(*w, 2u);
    w->setBlock(3, 69, 3, BlockId::Stone);
    w->setBlock(3, 70, 3, BlockId::Fire);
    w->setBlock(4, 70, 3, BlockId::Water);
    fire.schedule({3, 70, 3}, 0.0);
    fire.tick(1.1, false);
    CHECK(w->getBlock(3, 70, 3) == BlockId::Air);

    w->setBlock(8, 69, 8, BlockId::Ashrock);
    w->setBlockWithState(8, 70, 8, BlockId::Fire, FireSystem::kPersistent);
    fire.schedule({8, 70, 8}, 2.0);
    for (int i = 3; i <= 19; ++i)
        fire.tick(i + 0.1, false);
    CHECK(w->getBlock(8, 70, 8) == BlockId::Fire);
    CHECK((w->getBlockState(8, 70, 8) & FireSystem::kPersistent) != 0);
}

void wildfireRainPhase()
{
    std::unique_ptr<World> w = wildfireWorld();
    FireSystem fire(*w, 3u);
    for (int x = 0; x <= 15; ++x) {
        w->setBlock(x, 69, 1, BlockId::Stone);
        w->setBlock(x, 70, 1, BlockId::Fire);
        fire.schedule({x, 70, 1}, 0.0);
    }
    fire.tick(1.1, true);
    int gone = 0;
    for (int x = 0; x <= 15; ++x)
        gone += w->getBlock(x, 70, 1) == BlockId::Air ? 1 : 0;
    CHECK(gone > 0);
    CHECK(gone < 16);
}

void wildfireSpreadPhase()
{
    std::unique_ptr<World> w = wildfireWorld();
    FireSystem fire(*w, 42u);
    for (int x = 1; x <= 14; ++x) {
        w->setBlock(x, 59, 8, BlockId::Stone);
        w->setBlock(x, 60, 8, BlockId::Fire);
        w->setBlock(x, 60, 9, BlockId::LeavesOak);
        fire.schedule({x, 60, 8}, 0.0);
    }
    fire.tick(1.1, false);
    int ignited = 0;
    for (int x = 1; x <= 14; ++x)
        ignited += w->getBlock(x, 60, 9) == BlockId::Fire ? 1 : 0;
    CHECK(ignited > 0);
}

void wildfireSeedingAndBudgetPhase()
{
    std::unique_ptr<World> w = wildfireWorld();
    w->setBlock(2, 40, 2, BlockId::Fire);
    FireSystem seeded(*w, 9u);
    std::shared_ptr<Chunk> chunk = w->getChunk({0, 0});
    if (chunk)
        seeded.seedChunk(*chunk, 0.0);
    CHECK(seeded.pending() == 1);

    FireSystem stressed(*w, 10u);
    for (int y = 20; y <= 219; ++y) {
        w->setBlock(12, y, 12, BlockId::Fire);
        stressed.schedule({12, y, 12}, 0.0);
    }
    CHECK(stressed.pending() == 200);
    CHECK(stressed.tick(1.1, false) == FireSystem::kUpdateBudget);
    CHECK(w->loadedCount() == 1);
}

void wildfireBurnTimerPhase()
{
    float time = 4.0f;
    float accum = 0.0f;
    CHECK(tickBurning(time, accum, 0.5f, false, false) == 0);
    CHECK(tickBurning(time, accum, 0.5f, false, false) == 1);
    CHECK(std::abs(time - 3.0f) < 0.001f);
    CHECK(tickBurning(time, accum, 0.1f, true, false) == 0);
    CHECK(time == 0.0f && accum == 0.0f);
    time = 6.0f;
    CHECK(tickBurning(time, accum, 1.0f, false, true) == 1);
    CHECK(time == 0.0f);
}

void wildfireBurningMobsPhase()
{
    std::unique_ptr<World> w = wildfireWorld();
    w->setBlock(6, 63, 6, BlockId::Stone);
    w->setBlock(6, 64, 6, BlockId::Fire);
    EntityManager mobs(*w, 0u, DimId::Overworld);
    Player player;
    player.pos = glm::vec3(14.5f, 64.0f, 14.5f);
    Inventory inventory;
    const std::vector<EntityManager::ActivityAnchor> noAnchors;

    Entity& cow = mobs.spawn(EntityType::Cow, glm::vec3(6.5f, 64.0f, 6.5f));
    const uint32_t cowNetId = cow.netId;
    const float cowHealth = cow.health;
    mobs.update(player, inventory, 1.0f, 1.0, false, false, false, noAnchors, 0.3f);
    int cowIdx = mobs.indexOfNetId(cowNetId);
    CHECK(cowIdx >= 0);
    if (cowIdx >= 0) {
        const Entity& burned = mobs.entities()[(size_t)cowIdx];
        CHECK(burned.health <= cowHealth - 1.99f);
        CHECK(burned.burnTime > 0.0f);
    }

    w->setBlock(6, 64, 6, BlockId::Water);
    mobs.update(player, inventory, 0.1f, 1.1, false, false, false, noAnchors, 0.3f);
    cowIdx = mobs.indexOfNetId(cowNetId);
    if (cowIdx >= 0)
        CHECK(mobs.entities()[(size_t)cowIdx].burnTime == 0.0f);

    w->setBlock(10, 63, 10, BlockId::Stone);
    w->setBlock(10, 64, 10, BlockId::Fire);
    Entity& emberkin = mobs.spawn(EntityType::Emberkin, glm::vec3(10.5f, 64.0f, 10.5f));
    const uint32_t emberkinNetId = emberkin.netId;
    const float emberkinHealth = emberkin.health;
    mobs.update(player, inventory, 1.0f, 2.1, false, false, false, noAnchors, 0.3f);
    const int emberkinIdx = mobs.indexOfNetId(emberkinNetId);
    CHECK(emberkinIdx >= 0);
    if (emberkinIdx >= 0) {
        CHECK(mobs.entities()[(size_t)emberkinIdx].health == emberkinHealth);
        CHECK(mobs.entities()[(size_t)emberkinIdx].burnTime == 0.0f);
    }
}

void wildfireAchievementPhase()
{
    CHECK(std::string(achievementDef(AchievementId::Firestarter).title) == "FIRESTARTER");
    CHECK(achievementDef(AchievementId::Firestarter).iconTile == Tile::BadgeFirestarter);
}

} // namespace
} // namespace wildfirecheck

void testWildfire()
{
    selftest::describe("wildfire");
    BlockRegistry::init();
    using namespace wildfirecheck;
    wildfireFlammabilityPhase();
    wildfireIgnitionPhase();
    wildfireBurnOutPhase();
    wildfireWaterAndPersistentPhase();
    wildfireRainPhase();
    wildfireSpreadPhase();
    wildfireSeedingAndBudgetPhase();
    wildfireBurnTimerPhase();
    wildfireBurningMobsPhase();
    wildfireAchievementPhase();
}

} // namespace tevak2
