/*
 * Checks which blocks mobs may break or build with, and what their edits do to the world. Some
 * checks call the manager directly; the crack and pillar checks drive it through single short
 * steps and read back blocks, velocity or callbacks. Scenarios that touch blocks build their own
 * world, while several share one observer player whose position must stay as set. The tables have
 * to be initialised before the first scenario.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <glm/vec3.hpp>

#include <memory>

namespace tevak2 {

namespace {

// The height of the world in cells.
constexpr int CHUNK_H = Chunk::NUM_SECTIONS * 16;

// Creates chunk (0, 0) and marks it Stitched. It covers cells 0 to 15 in x and z, and the
// scenarios that call this keep their blocks and mobs inside that range.
void readyChunkZero(World& w)
{
    if (auto chunk = w.getOrCreateChunk({0, 0}))
        chunk->setState(Chunk::State::Stitched);
}

void blockRules()
{
    CHECK(EntityManager::canMobMineBlock(BlockId::Stone));
    CHECK(EntityManager::canMobMineBlock(BlockId::Planks));
    CHECK(!EntityManager::canMobMineBlock(BlockId::Chest));
    CHECK(!EntityManager::canMobMineBlock(BlockId::Campfire));
    CHECK(!EntityManager::canMobMineBlock(BlockId::Gravestone));
    CHECK(!EntityManager::canMobMineBlock(BlockId::MobSpawner));
    CHECK(!EntityManager::canMobMineBlock(BlockId::Tnt));
    CHECK(!EntityManager::canMobMineBlock(BlockId::Bed));
    CHECK(!EntityManager::canMobMineBlock(BlockId::SecondPortalFrame));
    CHECK(!EntityManager::canMobMineBlock(BlockId::PipeValve));
    CHECK(!EntityManager::canMobMineBlock(BlockId::MethaneVent));
    CHECK(!EntityManager::canMobMineBlock(BlockId::CombustionChamber));
    CHECK(EntityManager::canMobBuildWith(BlockId::Cobblestone));
    CHECK(!EntityManager::canMobBuildWith(BlockId::Fence));
    CHECK(!EntityManager::canMobBuildWith(BlockId::JadeCrystalBrickSlab));
    CHECK(!EntityManager::canMobBuildWith(BlockId::Chest));
}

void noPlacementOutsideGround(const Player& observer)
{
    auto world = std::make_unique<World>();
    World& empty = *world;
    auto em = std::make_unique<EntityManager>(empty, 91u, DimId::Overworld);
    EntityManager& mobs = *em;
    Entity& zombie = mobs.spawn(EntityType::Zombie, {0.5f, 64.0f, 0.5f});
    // The world has no chunks, so the placement must be refused, and the count after it shows that
    // the attempt did not create one as a side effect.
    CHECK(!mobs.tryMobPlaceBlock(zombie, observer, {0, 64, 0}, BlockId::Stone));
    CHECK(empty.loadedCount() == 0);
    // CHUNK_H is the first height above the world: cells run from 0 to 255.
    CHECK(!mobs.tryMobPlaceBlock(zombie, observer, {0, CHUNK_H, 0}, BlockId::Stone));
    CHECK(empty.loadedCount() == 0);
}

void noPlacementInsideBody(const Player& observer)
{
    auto world = std::make_unique<World>();
    World& w = *world;
    readyChunkZero(w);
    // A copy is moved, so the caller's observer keeps its place for later scenarios.
    auto playerStore = std::make_unique<Player>(observer);
    Player& player = *playerStore;
    player.pos = glm::vec3(3.5f, 64.0f, 3.5f);
    auto em = std::make_unique<EntityManager>(w, 92u, DimId::Overworld);
    EntityManager& mobs = *em;
    mobs.spawn(EntityType::Cow, {5.5f, 64.0f, 5.5f});
    Entity& zombie = mobs.spawn(EntityType::Zombie, {1.5f, 64.0f, 1.5f});
    // Both cells are air but hold a body: x 3.5 lies in cell 3 for the player, 5.5 in cell 5 for
    // the cow.
    CHECK(!mobs.tryMobPlaceBlock(zombie, player, {3, 64, 3}, BlockId::Stone));
    CHECK(!mobs.tryMobPlaceBlock(zombie, player, {5, 64, 5}, BlockId::Stone));
    CHECK(w.getBlock(3, 64, 3) == BlockId::Air);
    CHECK(w.getBlock(5, 64, 5) == BlockId::Air);
}

void breakWithoutDrops()
{
    auto world = std::make_unique<World>();
    World& w = *world;
    readyChunkZero(w);
    w.setBlock(4, 64, 4, BlockId::Dirt);
    auto em = std::make_unique<EntityManager>(w, 93u, DimId::Overworld);
    EntityManager& mobs = *em;
    CHECK(mobs.tryMobBreakBlock({4, 64, 4}, false));
    CHECK(w.getBlock(4, 64, 4) == BlockId::Air);
    int drops = 0;
    // The manager started out empty, so an item drop found here would have come from the break.
    for (const Entity& e : mobs.entities())
        drops += e.type == EntityType::ItemDrop ? 1 : 0;
    CHECK(drops == 0);
}

void crackReports(Player& observer)
{
    auto world = std::make_unique<World>();
    World& w = *world;
    readyChunkZero(w);
    w.setBlockWithState(2, 64, 2, BlockId::JadeCrystalBrickStairs, 7);
    auto em = std::make_unique<EntityManager>(w, 94u, DimId::Overworld);
    EntityManager& mobs = *em;
    Entity& z = mobs.spawn(EntityType::Zombie, {2.5f, 64.0f, 3.5f});
    z.isMining = true;
    z.miningTarget = glm::ivec3(2, 64, 2);
    // One step of 0.05 s from progress 0.24 must report one crack and leave the stairs standing.
    z.miningProgress = 0.24f;
    z.alert = 4.0f;
    int cracks = 0;
    int placements = 0;
    mobs.onMobBlockCrack = [&cracks](const glm::ivec3&, BlockId, float) { ++cracks; };
    mobs.onMobPlacedBlock = [&placements](const glm::ivec3&, BlockId) { ++placements; };
    auto inventory = std::make_unique<Inventory>();
    selftest::stepEntities(mobs, observer, *inventory, 0.05f, 1.0, false);
    CHECK(cracks == 1);
    CHECK(placements == 0);
    CHECK(w.getBlock(2, 64, 2) == BlockId::JadeCrystalBrickStairs);
    // The id alone would not show a changed state, so the 7 set above is compared too.
    CHECK(w.getBlockState(2, 64, 2) == 7);
}

void jumpAndPillar()
{
    auto world = std::make_unique<World>();
    World& w = *world;
    readyChunkZero(w);
    w.setBlock(7, 64, 7, BlockId::Stone);
    auto high = std::make_unique<Player>();
    // The player is four blocks above the zombie in the same column, so the way to close in is up.
    selftest::placePlayer(*high, {7.5f, 69.0f, 7.5f});
    high->mode = GameMode::Survival;
    auto inventory = std::make_unique<Inventory>();
    const ItemStack oneCobble(static_cast<ItemId>(BlockId::Cobblestone), 1);

    auto first = std::make_unique<EntityManager>(w, 95u, DimId::Overworld);
    EntityManager& mobs = *first;
    Entity& z = mobs.spawn(EntityType::Zombie, {7.5f, 65.0f, 7.5f});
    z.onGround = true;
    z.alert = 8.0f;
    z.inventory.push_back(oneCobble);
    selftest::stepEntities(mobs, *high, *inventory, 0.05f, 2.0, true);
    CHECK(!mobs.entities().empty() && mobs.entities().front().vel.y > 0.0f);

    auto second = std::make_unique<EntityManager>(w, 96u, DimId::Overworld);
    Entity& riser = second->spawn(EntityType::Zombie, {7.5f, 65.9f, 7.5f});
    // Sets the start height again after the spawn, so the step begins at 65.9 whatever spawn does
    // with the position. At 4 blocks per second, 0.05 s adds 0.2 before gravity: the feet come to
    // about 66.1, clear of cell 65, where the cobblestone is then expected.
    riser.pos = glm::vec3(7.5f, 65.9f, 7.5f);
    riser.vel.y = 4.0f;
    riser.onGround = false;
    riser.alert = 8.0f;
    riser.inventory.push_back(oneCobble);
    selftest::stepEntities(*second, *high, *inventory, 0.05f, 2.05, true);
    CHECK(w.getBlock(7, 64, 7) == BlockId::Stone);
    CHECK(w.getBlock(7, 65, 7) == BlockId::Cobblestone);
}

} // namespace

void testMobWorldEdits()
{
    selftest::describe("mob world edits");
    selftest::initTables();
    auto observer = std::make_unique<Player>();
    selftest::placePlayer(*observer, {12.5f, 64.0f, 12.5f});
    observer->mode = GameMode::Survival;
    // The fixture's own preconditions.
    CHECK(CHUNK_H == 256);
    CHECK(static_cast<int>(EntityType::Zombie) == 16);
    CHECK(static_cast<int>(EntityType::ItemDrop) == 33);
    CHECK(observer->pos.y == 64.0f);
    CHECK(observer->mode == GameMode::Survival);

    blockRules();
    noPlacementOutsideGround(*observer);
    noPlacementInsideBody(*observer);
    breakWithoutDrops();
    crackReports(*observer);
    jumpAndPillar();
}

} // namespace tevak2
