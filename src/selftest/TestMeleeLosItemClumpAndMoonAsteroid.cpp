// Four rules of the world simulation on small fixtures: a pillar hides a mob
// from the unobstructed pick, a zombie behind a pillar never lands a blow,
// close stacks of one item merge, and the Jade world's moon asteroids land
// rarely with crystal, magma and lava where they hit.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "player/Raycast.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <memory>
#include <vector>

namespace tevak2 {

namespace {

// One chunk of stone floor at y 63, with the three-block pillar at (8, 64..66, 8) when asked.
void losArena(World& w, bool pillar)
{
    // The floor fills just the chunk at 0, 0, and its top at y 64 is where the mobs stand.
    for (int z = 0; z <= 15; ++z)
        for (int x = 0; x <= 15; ++x)
            w.setBlock(x, 63, z, BlockId::Stone);
    if (pillar)
        for (int y = 64; y <= 66; ++y)
            w.setBlock(8, y, 8, BlockId::Stone);
}

// The ray falls a quarter block for each block along x. From 6.6, 65.6 it meets the pillar face at
// x 8 at height 65.25, and would reach the zombie's near side at x 9.1 at about 64.98, within its
// body and well inside the range of 6. The plain pick knows nothing of blocks and returns index 0,
// while the unobstructed pick must return -1.
void losThroughPillar()
{
    World arena;
    losArena(arena, true);
    std::vector<Entity> mobs(1);
    mobs[0].type = EntityType::Zombie;
    mobs[0].alive = true;
    mobs[0].pos = {9.4f, 64.0f, 8.5f};
    mobs[0].size = {0.6f, 1.8f, 0.6f};
    const glm::vec3 eye(6.6f, 65.6f, 8.5f);
    const glm::vec3 dir(0.97014266f, -0.24253464f, 0.0f);
    CHECK(raycastEntities(mobs, eye, dir, 6.0f) == 0);
    CHECK(raycastEntitiesUnobstructed(arena, mobs, eye, dir, 6.0f) == -1);
    // With the pillar gone the same ray must find index 0, which shows that the pillar alone hid
    // the zombie.
    arena.setBlock(8, 65, 8, BlockId::Air);
    arena.setBlock(8, 66, 8, BlockId::Air);
    arena.setBlock(8, 64, 8, BlockId::Air);
    CHECK(raycastEntitiesUnobstructed(arena, mobs, eye, dir, 6.0f) == 0);
}

// Victim and zombie are 1.6 blocks apart with the pillar between them, so distance alone would not
// explain a missing blow.
void losMeleeThroughWall()
{
    World arena;
    losArena(arena, true);
    Player victim;
    victim.pos = {7.4f, 64.0f, 8.5f};
    victim.mode = GameMode::Survival;
    victim.health = 20.0f;
    victim.maxHealth = 20.0f;
    victim.difficulty = Difficulty::Nightmare;
    EntityManager mobs(arena, 81, DimId::Overworld);
    // Reported damage is subtracted here, so a landed blow shows up as a change in health.
    mobs.onPlayerHurt = [&victim](float amount, const glm::vec3&) { victim.health -= amount; };
    Inventory inventory;
    mobs.spawn(EntityType::Zombie, {9.0f, 64.0f, 8.5f});
    const float before = victim.health;
    const std::vector<EntityManager::ActivityAnchor> anchors;
    // Eight ticks of 0.05 make 0.4 seconds, with the clock advancing in step with the tick length.
    for (int k = 1; k <= 8; ++k)
        mobs.update(victim, inventory, 0.05f, k * 0.05, true, true, false, anchors, 0.3f);
    CHECK(victim.health == before);
}

void losItemClump()
{
    World arena;
    losArena(arena, false);
    Player player;
    // The player stands far from the drops so that a pickup cannot change the count.
    player.pos = {40.0f, 64.0f, 40.0f};
    Inventory inventory;
    EntityManager drops(arena, 119, DimId::Overworld);
    // Six stacks of three sticks lie 0.08 apart, from x 4.2 to 4.6.
    for (int k = 0; k <= 5; ++k)
        drops.spawnDrop({4.2f + 0.08f * static_cast<float>(k), 64.2f, 4.2f}, items::Stick, 3);
    const std::vector<EntityManager::ActivityAnchor> anchors;
    drops.update(player, inventory, 0.05f, 0.05, false, false, false, anchors, 0.3f);
    int stacks = 0;
    int total = 0;
    // A merged stack may still be in the list, so only live drops are counted.
    for (const Entity& e : drops.entities())
        if (e.alive && e.type == EntityType::DroppedItem) {
            ++stacks;
            total += e.item.count;
        }
    // Six times three is 18. Merging must neither lose nor double a stick, and a single update has
    // to be enough to leave one stack.
    CHECK(total == 18);
    CHECK(stacks == 1);
}

// The closed-portal part of the description: the block table keeps the
// portal blocks apart from their frames, and a fresh world holds no portal.
void losClosedPortals()
{
    CHECK(BlockId::InfernoPortal != BlockId::Obsidian);
    CHECK(BlockId::SecondPortal != BlockId::SecondPortalFrame);
    CHECK(!BlockRegistry::get(BlockId::InfernoPortal).solid);
    World empty;
    // The read comes before the count on purpose: asking for a block in an unloaded chunk must
    // give air and must not load the chunk.
    CHECK(empty.getBlock(0, 64, 0) == BlockId::Air);
    CHECK(empty.loadedCount() == 0);
}

void losMoonAsteroid()
{
    WorldGen jade(1337, GenMode::Jade, SuperflatConfig{});
    int ncx = 0;
    int ncz = 0;
    // The landing found here is used below to choose the chunk to generate.
    CHECK(jade.nearestMoonAsteroidLanding(0, 0, ncx, ncz));
    int accepted = 0;
    // This covers 81 by 81 chunks, 6561 in all, so the limit of 20 allows about one landing in 328
    // chunks.
    for (int cz = -40; cz <= 40; ++cz)
        for (int cx = -40; cx <= 40; ++cx) {
            // The call needs somewhere to write the landing position, but only its yes or no is
            // counted.
            int x = 0;
            int z = 0;
            accepted += jade.moonAsteroidLanding(cx, cz, x, z) ? 1 : 0;
        }
    CHECK(accepted <= 20);
    // The landing is in block coordinates. The shift by four gives the chunk and rounds down for
    // negatives too, so -17 becomes chunk -2, where dividing by 16 would give -1.
    auto chunk = std::make_unique<Chunk>(ChunkPos{ncx >> 4, ncz >> 4});
    jade.generateChunk(*chunk);
    bool crystal = false, magma = false, lava = false;
    // The whole chunk above layer 0 is searched, so the test does not depend on the height of the
    // impact.
    for (int y = 1; y <= 255; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
                const BlockId b = chunk->getBlock(x, y, z);
                crystal |= b == BlockId::ShinyMoonCrystal;
                magma |= b == BlockId::Magma;
                lava |= b == BlockId::Lava;
            }
    CHECK(crystal);
    CHECK(magma);
    CHECK(lava);
}

} // namespace

void testMeleeLosItemClumpAndMoonAsteroid()
{
    selftest::describe("melee LOS, item clump, closed portals, moon asteroid");
    // The registries are filled before any fixture runs, since the portal check reads block
    // properties.
    BlockRegistry::init();
    ItemRegistry::init();
    losThroughPillar();
    losMeleeThroughWall();
    losItemClump();
    losClosedPortals();
    losMoonAsteroid();
}

} // namespace tevak2
