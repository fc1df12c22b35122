/*
 * Runs asteroid strikes by hand in small built worlds: ground is laid, the systems that refer to
 * the world are made, forceStart() picks a target, and tick() is called until the phase is Idle
 * again. A strike passes from Warning through Impact to Idle, and the tests read its outcome from
 * the blocks left behind, the count tick() returns and the calls to onBlockChanged. Seeds are
 * fixed and time moves in steps of 0.1. The loops also have a step limit, so a strike that never
 * ended could not hang the run.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/storms/AsteroidSystem.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>

using namespace tevak2;

// Being solid is not enough to break: the chest and the purifier are refused like water and air,
// while stone and grass give way.
TEST(AsteroidSystem, BreakableBlocks)
{
    BlockRegistry::init();
    struct Case {
        BlockId block;
        bool breaks;
    };
    const Case cases[] = {{BlockId::Water, false}, {BlockId::Stone, true},          {BlockId::WeedGrass, true},
                          {BlockId::Chest, false}, {BlockId::GrandPurifier, false}, {BlockId::Air, false}};
    for (const Case& c : cases)
        EXPECT_EQ(AsteroidSystem::canBreak(c.block), c.breaks) << static_cast<int>(c.block);
}

TEST(AsteroidSystem, AStrikeHollowsACraterWithinItsBudget)
{
    BlockRegistry::init();
    ItemRegistry::init();
    World w;
    // A slab 96 blocks square and 11 deep with its top block at y = 40, so the surface a strike
    // lands on is at 41.
    for (int z = -48; z < 48; ++z)
        for (int x = -48; x < 48; ++x)
            for (int y = 30; y <= 40; ++y)
                w.setBlock(x, y, z, y == 40 ? BlockId::WeedGrass : BlockId::Stone);
    EntityManager em(w, 3u, DimId::Weed);
    FireSystem fire(w, 3u);
    AsteroidSystem a(w, em, fire, 0xA57E201Du);
    int reported = 0;
    a.onBlockChanged = [&](const glm::ivec3&, BlockId, uint8_t) { ++reported; };
    ASSERT_TRUE(a.forceStart({0.0f, 41.0f, 0.0f}, 1.0f));
    EXPECT_EQ(a.state().phase, AsteroidSystem::Phase::Warning);
    const glm::vec3 target = a.state().target;
    EXPECT_EQ(target.y, 41.0f);
    // The chest goes one block beside the target and two below the surface, inside the coming
    // crater. Flooring before the cast matters for negative targets: -3.5 must give cell -4, where
    // a plain cast gives -3.
    const glm::ivec3 chest(static_cast<int>(std::floor(target.x)) + 1, 39, static_cast<int>(std::floor(target.z)));
    w.setBlock(chest.x, chest.y, chest.z, BlockId::Chest);
    // Counted after the ground and chest are in place, so any later difference would be a chunk
    // the strike itself had loaded.
    const size_t chunks = w.loadedCount();

    Player p;
    p.mode = GameMode::Creative;
    p.pos = target;
    int total = 0;
    // The first five steps run whatever the phase; after that the loop ends with the strike, or at
    // 200 steps, which is 20 seconds of game time.
    for (int i = 0; i < 200 && (i < 5 || a.state().phase != AsteroidSystem::Phase::Idle); ++i) {
        const int n = a.tick(i * 0.1, 0.1f, target, &p);
        // The budget holds for each single step, so a large crater has to be spread over several
        // of them.
        EXPECT_LE(n, AsteroidSystem::kFrameBlockBudget);
        total += n;
    }
    EXPECT_EQ(a.state().phase, AsteroidSystem::Phase::Idle);
    EXPECT_GT(reported, 100) << "the crater, its magma and fires";
    EXPECT_GT(total, 0);
    EXPECT_EQ(w.getBlock(chest.x, chest.y, chest.z), BlockId::Chest);
    // The cell right beside the chest is hollow, which shows that the crater did reach the chest
    // and left it standing. Five below the surface, at 36, the same column has its magma floor.
    EXPECT_EQ(w.getBlock(chest.x - 1, 39, chest.z), BlockId::Air);
    EXPECT_EQ(w.getBlock(chest.x - 1, 36, chest.z), BlockId::Magma);
    EXPECT_EQ(w.loadedCount(), chunks);
    EXPECT_EQ(p.vel, glm::vec3(0.0f)) << "a creative player is not pushed";
}

TEST(AsteroidSystem, NoLoadedSurfaceNoStrike)
{
    BlockRegistry::init();
    World w;
    EntityManager em(w, 3u, DimId::Weed);
    FireSystem fire(w, 3u);
    AsteroidSystem a(w, em, fire, 5u);
    // With no ground in the world there is nothing to aim at. A refused start must leave no trace:
    // the phase stays Idle and the event is not counted.
    EXPECT_FALSE(a.forceStart({0.0f, 64.0f, 0.0f}, 6.0f));
    EXPECT_EQ(a.state().phase, AsteroidSystem::Phase::Idle);
    EXPECT_EQ(a.state().eventCounter, 0u);
}

// A strike two blocks from the player's feet: the rules of survival (and
// adventure) feel the blast, a spectator does not.
TEST(AsteroidSystem, BlastReachesPlayersByGameMode)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        GameMode mode;
        bool feels;
    };
    const Case cases[] = {{GameMode::Survival, true}, {GameMode::Adventure, true}, {GameMode::Spectator, false}};
    for (const Case& c : cases) {
        World world;
        // Five by five chunks give land from -32 to 47 on both axes, one layer of stone at y = 64.
        for (int cz = -2; cz <= 2; ++cz)
            for (int cx = -2; cx <= 2; ++cx) {
                std::shared_ptr<Chunk> chunk = world.getOrCreateChunk({cx, cz});
                chunk->setState(Chunk::State::Stitched);
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        chunk->setBlock(x, 64, z, BlockId::Stone);
                // Comes after the blocks, because they were written straight into the chunk and
                // the heightmap has to be worked out from them.
                chunk->computeHeightmap();
            }
        EntityManager entities(world, 1234u, DimId::Weed);
        FireSystem fire(world, 5678u);
        AsteroidSystem asteroid(world, entities, fire, 9012u);
        Player p;
        p.mode = c.mode;
        p.pos = glm::vec3(0.5f, 65.0f, 0.5f);
        ASSERT_TRUE(asteroid.forceStart(p.pos, 0.0f));
        // The strike may choose a target away from the focus, so the player is moved beside the
        // target once it is known.
        p.pos = asteroid.state().target + glm::vec3(2.0f, 0.0f, 0.0f);
        bool felt = false;
        for (int j = 0; j < 40 && asteroid.state().phase != AsteroidSystem::Phase::Idle; ++j) {
            asteroid.tick(1.0 + 0.1 * j, 0.1f, p.pos, &p);
            // Either lost health or a push counts, and the flag stays set once raised, so an
            // effect seen in one step is not lost later.
            felt = felt || p.health < p.maxHealth || glm::length(p.vel) > 0.0f;
        }
        EXPECT_EQ(felt, c.feels) << static_cast<int>(c.mode);
    }
}

// Beside a strike, a column whose chunk an edit made ahead of the generator is
// no land yet: the magma floor is laid only in the land that is there.
TEST(AsteroidSystem, MagmaFloorSkipsLandNotYetMade)
{
    BlockRegistry::init();
    ItemRegistry::init();
    World w;
    // In a streamed world a chunk counts as land only once it is far enough along. The chunk at
    // {0, 1} is set to Stitched for that; its neighbour keeps its first state and landLoaded()
    // refuses it.
    w.markStreamed();
    std::shared_ptr<Chunk> land = w.getOrCreateChunk({0, 1}); // a row off the origin: both axes count
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            for (int y = 30; y <= 40; ++y)
                land->setBlock(x, y, z, y == 40 ? BlockId::WeedGrass : BlockId::Stone);
    land->setState(Chunk::State::Stitched);
    const std::shared_ptr<Chunk> ahead = w.getOrCreateChunk({1, 1});
    ASSERT_FALSE(w.landLoaded({1, 1}));
    EntityManager em(w, 3u, DimId::Weed);
    FireSystem fire(w, 3u);
    // The strike's column, x = 14, is two short of the border at 16, so the floor around it would
    // reach into the neighbour.
    AsteroidSystem a(w, em, fire, 0xA57E201Du);
    // No other land within reach: the strike falls on the column under the focus.
    ASSERT_TRUE(a.forceStart({14.5f, 41.0f, 24.5f}, 0.0f));
    ASSERT_EQ(a.state().target, glm::vec3(14.5f, 41.0f, 24.5f));
    for (int i = 0; i < 50 && (i < 2 || a.state().phase != AsteroidSystem::Phase::Idle); ++i)
        a.tick(i * 0.1, 0.1f, a.state().target, nullptr);
    ASSERT_EQ(a.state().phase, AsteroidSystem::Phase::Idle);
    EXPECT_EQ(w.getBlock(14, 36, 24), BlockId::Magma) << "the floor under the strike";
    // This cell is one along x and two back along z from the strike. One step further along x is
    // 16, already the neighbour's.
    EXPECT_EQ(w.getBlock(15, 36, 22), BlockId::Magma) << "one offset still inside the land";
    for (int y = 30; y <= 45; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(ahead->getBlock(x, y, z), BlockId::Air) << x << "," << y << "," << z;
}

// What a step reports as its own work: the crater cells it hollowed. The pass
// that opens the crater belongs to the landing fall, the floor's magma and
// fire to the strike's end; the hook hears every change all the same.
TEST(AsteroidSystem, AStepCountsOnlyTheCraterCellsItHollows)
{
    BlockRegistry::init();
    ItemRegistry::init();
    World w;
    for (int z = -48; z < 48; ++z)
        for (int x = -48; x < 48; ++x)
            for (int y = 30; y <= 40; ++y)
                w.setBlock(x, y, z, y == 40 ? BlockId::WeedGrass : BlockId::Stone);
    EntityManager em(w, 3u, DimId::Weed);
    FireSystem fire(w, 3u);
    AsteroidSystem a(w, em, fire, 0xA57E201Du);
    int hollowed = 0;
    int laid = 0;
    // Sorts each change by the block it reports: air is a hollowed cell, anything else, such as
    // magma or fire, is laid.
    a.onBlockChanged = [&](const glm::ivec3&, BlockId b, uint8_t) { ++(b == BlockId::Air ? hollowed : laid); };
    ASSERT_TRUE(a.forceStart({0.0f, 41.0f, 0.0f}, 0.2f));
    bool landed = false;
    bool ended = false;
    for (int i = 0; i < 200 && a.state().phase != AsteroidSystem::Phase::Idle; ++i) {
        const AsteroidSystem::Phase before = a.state().phase;
        // Cleared before every step, so the hook's counts can be set against what that one call
        // returns.
        hollowed = laid = 0;
        const int n = a.tick(i * 0.1, 0.1f, {0.0f, 41.0f, 0.0f}, nullptr);
        // The landing is the step that enters Impact: it returns 0 although the hook hears cells
        // being hollowed.
        if (before == AsteroidSystem::Phase::Warning && a.state().phase == AsteroidSystem::Phase::Impact) {
            landed = true;
            EXPECT_EQ(n, 0);
            EXPECT_GT(hollowed, 0) << "the first pass opens the crater";
        } else if (before == AsteroidSystem::Phase::Impact) {
            EXPECT_EQ(n, hollowed) << "step " << i;
            // The step that leaves Impact must also lay something. Its return value has just been
            // compared with the hollowed cells alone, so laid blocks cannot have been counted in
            // it.
            ended = ended || (a.state().phase == AsteroidSystem::Phase::Idle && laid > 0);
        }
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(ended) << "the last step lays the floor without counting it";
}
