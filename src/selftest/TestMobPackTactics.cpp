/*
 * Steps a skeleton, a zombie and a spider near a survival player on a small stone floor, then
 * checks the blocks, the chat count and the alert values. Tables, floor and ready chunks come
 * first, then the mobs, then six steps.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace tevak2 {

void testMobPackTactics()
{
    selftest::describe("hostile mob pack tactics");
    selftest::initTables();
    auto world = std::make_unique<World>();
    World& w = *world;
    selftest::fillCells(w, {-2, 64, -2}, {10, 64, 5}, BlockId::Stone);
    const glm::ivec3 skeletonTarget{0, 65, 1};
    const glm::ivec3 zombieBreach{2, 66, 0};
    w.setBlock(skeletonTarget.x, skeletonTarget.y, skeletonTarget.z, BlockId::Dirt);
    w.setBlock(zombieBreach.x, zombieBreach.y, zombieBreach.z, BlockId::Dirt);
    selftest::markChunksReady(w);

    auto player = std::make_unique<Player>();
    selftest::placePlayer(*player, {8.5f, 65.0f, 2.5f});
    player->mode = GameMode::Survival;
    player->difficulty = Difficulty::Normal;
    auto inventory = std::make_unique<Inventory>();
    auto em = std::make_unique<EntityManager>(w, 12345u, DimId::Overworld);
    int chatLines = 0;
    em->onChatLine = [&chatLines](const std::string&) { ++chatLines; };

    Entity& skeleton = em->spawn(EntityType::Skeleton, {0.5f, 65.0f, 2.5f});
    // The skeleton starts out mining with no progress, so dirt still standing at the end means the
    // job was not finished.
    skeleton.isMining = true;
    skeleton.miningTarget = skeletonTarget;
    skeleton.miningProgress = 0.0f;
    em->spawn(EntityType::Zombie, {1.5f, 65.0f, 0.5f});
    em->spawn(EntityType::Spider, {1.5f, 65.0f, 3.5f});

    // Six steps of 0.2 add up to 1.2 s, with the time argument going from 0.1 to 1.1.
    for (int n = 0; n < 6; ++n)
        selftest::stepEntities(*em, *player, *inventory, 0.2f, 0.1 + 0.2 * n, true);

    CHECK(w.getBlock(skeletonTarget.x, skeletonTarget.y, skeletonTarget.z) == BlockId::Dirt);
    CHECK(w.getBlock(zombieBreach.x, zombieBreach.y, zombieBreach.z) == BlockId::Air);
    CHECK(chatLines == 0);
    bool zombieAlerted = false;
    bool spiderAlerted = false;
    // The test sets no alert itself, so a value above zero comes from the manager.
    for (const Entity& e : em->entities()) {
        zombieAlerted = zombieAlerted || (e.type == EntityType::Zombie && e.alert > 0.0f);
        spiderAlerted = spiderAlerted || (e.type == EntityType::Spider && e.alert > 0.0f);
    }
    CHECK(zombieAlerted);
    CHECK(spiderAlerted);
}

} // namespace tevak2
