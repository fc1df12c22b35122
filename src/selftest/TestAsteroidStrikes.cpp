/*
 * Runs a single asteroid strike from its warning phase to idle over a small hand-built world,
 * counting through the block-change callback how many edits each tick makes. The flat ground of
 * dirt under stone has a chest set into it below the target, and a creative player stands by to be
 * left unhurt and unmoved. Each tick must stay within the block budget, while the strike as a
 * whole must still do real damage, spare the chest and leave the number of loaded chunks as it
 * was.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/storms/AsteroidSystem.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>

namespace tevak2 {

void testAsteroidStrikes()
{
    selftest::describe("Vadez Uzed asteroid strikes");
    BlockRegistry::init();
    ItemRegistry::init();

    // The chest's refusal matters again below, where one is placed in the path of the strike.
    CHECK(AsteroidSystem::canBreak(BlockId::Stone));
    CHECK(AsteroidSystem::canBreak(BlockId::WeedGrass));
    CHECK(!AsteroidSystem::canBreak(BlockId::Chest));
    CHECK(!AsteroidSystem::canBreak(BlockId::GrandPurifier));
    CHECK(!AsteroidSystem::canBreak(BlockId::Water));

    auto worldOwner = std::make_unique<World>();
    World& world = *worldOwner;
    // Seven chunks on each axis cover blocks -48 to 63 in x and z.
    for (int cz = -3; cz <= 3; ++cz) {
        for (int cx = -3; cx <= 3; ++cx) {
            std::shared_ptr<Chunk> c = world.getOrCreateChunk({cx, cz});
            c->setState(Chunk::State::Stitched);
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    c->setBlock(x, 63, z, BlockId::Dirt);
                    c->setBlock(x, 64, z, BlockId::Stone);
                }
            // Computed once both layers are in place, so the heightmap takes them into account.
            c->computeHeightmap();
        }
    }
    const size_t loadedBefore = world.loadedCount();
    auto entities = std::make_unique<EntityManager>(world, 1234u, DimId::Weed);
    auto fire = std::make_unique<FireSystem>(world, 5678u);
    auto asteroidOwner = std::make_unique<AsteroidSystem>(world, *entities, *fire, 9012u);
    AsteroidSystem& asteroid = *asteroidOwner;
    int frameEdits = 0;
    int totalEdits = 0;
    // The callback holds references to both counters: frameEdits is zeroed before each tick,
    // totalEdits runs on for the whole strike.
    asteroid.onBlockChanged = [&](const glm::ivec3&, BlockId, uint8_t) {
        ++frameEdits;
        ++totalEdits;
    };
    Player creative;
    creative.mode = GameMode::Creative;
    creative.pos = glm::vec3(0.5f, 65.0f, 0.5f);

    asteroid.forceStart(glm::vec3(0.5f, 65.0f, 0.5f), 0.0f);
    CHECK(asteroid.state().phase==AsteroidSystem::Phase::Warning);
    // Floor comes before the cast because a cast alone rounds toward zero: -0.5 lies in block -1
    // but would become 0. Height 63 is the dirt layer, just under the stone.
    const glm::ivec3 protectedPos(static_cast<int>(std::floor(asteroid.state().target.x)), 63,
                                  static_cast<int>(std::floor(asteroid.state().target.z)));
    world.setBlock(protectedPos.x, protectedPos.y, protectedPos.z, BlockId::Chest);

    frameEdits = 0;
    asteroid.tick(1.0, 0.1f, creative.pos, &creative);
    CHECK(frameEdits<=AsteroidSystem::kFrameBlockBudget);
    CHECK(creative.health==creative.maxHealth&&glm::length(creative.vel)==0.0f);

    bool idle = false;
    // At most 40 ticks, at times 1.1 to 5.0. The phase is read before each tick, so a strike that
    // ends on the last one leaves idle false and is caught by the check after the loop.
    for (int j = 0; j < 40; ++j) {
        if (asteroid.state().phase == AsteroidSystem::Phase::Idle) {
            idle = true;
            break;
        }
        frameEdits = 0;
        asteroid.tick(1.1 + 0.1 * j, 0.1f, creative.pos, &creative);
        CHECK(frameEdits<=AsteroidSystem::kFrameBlockBudget);
    }
    if (idle)
        CHECK(true);
    else
        CHECK(asteroid.state().phase==AsteroidSystem::Phase::Idle);

    // The budget checks would also pass if nothing were edited, so this proves that the strike
    // changed the ground.
    CHECK(totalEdits>100);
    CHECK(world.getBlock(protectedPos.x,protectedPos.y,protectedPos.z)==BlockId::Chest);
    CHECK(world.loadedCount()==loadedBefore);

    // Torn down in the order they were built on.
    asteroidOwner.reset();
    fire.reset();
    entities.reset();
    worldOwner.reset();
}

} // namespace tevak2
