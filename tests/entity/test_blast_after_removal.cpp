// A blast right after a death was cleared away reaches the living mobs once
// each, and nothing of the one that left; a hurt passive mob runs from it.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace tevak2 {
namespace {

TEST(BlastAfterRemoval, EachLivingMobIsHurtOnceAndTheRemovedOneNotAtAll)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-12, 40, -12}, {12, 64, 12}, BlockId::Stone);
    testsupport::markGenerated(world);
    EntityManager m(world, 5, DimId::Overworld);
    Player player;
    player.pos = {40.5f, 65.0f, 40.5f};
    const glm::vec3 spots[] = {{2.5f, 65.0f, 0.5f}, {-1.5f, 65.0f, 0.5f}, {0.5f, 65.0f, 2.5f}};
    for (const glm::vec3& at : spots)
        m.spawn(EntityType::Zombie, at);
    ASSERT_EQ(m.entities().size(), 3u);
    m.mutableEntities()[1].alive = false;
    Inventory inventory;
    m.update(player, inventory, 0.02f, 1.0, false, true, false, {}, 0.5f);
    ASSERT_EQ(m.entities().size(), 2u);

    std::vector<glm::vec3> hurtAt;
    m.onMobSound = [&](MobSound sound, EntityType, const glm::vec3& at) {
        if (sound == MobSound::Hurt)
            hurtAt.push_back(at);
    };
    m.blastWave(player, {0.5f, 65.5f, 0.5f}, 6.0f, 4.0f, 3.0f, false, 1.0f);
    ASSERT_EQ(hurtAt.size(), 2u);
    for (const Entity& e : m.entities()) {
        EXPECT_TRUE(e.alive);
        EXPECT_LT(e.health, mobDef(EntityType::Zombie).maxHealth);
    }
}

// A pig hurt by a blast runs straight away from it at 1.8 times its pace; one
// blasted from right beneath has no way to run and keeps its heading, and so
// does one pushed sideways by less than 0.0001 blocks a second.
TEST(BlastAfterRemoval, AHurtPassiveMobRunsAwayFromTheBlastUnlessThePushIsNotSideways)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-8, 64, -8}, {8, 64, 8}, BlockId::Stone);
    testsupport::markGenerated(world);
    Player player;
    player.pos = {40.5f, 65.0f, 40.5f};
    const glm::vec3 heading(0.0f, 0.0f, 1.0f);
    // The pig after a blast from `offset` off its body's middle.
    const auto blasted = [&](const glm::vec3& offset, float push) {
        EntityManager m(world, 5, DimId::Overworld);
        Entity& pig = m.spawn(EntityType::Pig, {3.5f, 65.0f, 0.5f});
        pig.wishDir = heading;
        const glm::vec3 centre = pig.pos + glm::vec3(0.0f, pig.size.y * 0.5f, 0.0f) + offset;
        m.blastWave(player, centre, 6.0f, 1.0f, push, false, 1.0f);
        return m.entities().front();
    };
    const float run = mobDef(EntityType::Pig).moveSpeed * 1.8f;
    const glm::vec3 west(-3.0f, 0.0f, 0.0f), beneath(0.0f, -0.4f, 0.0f);

    const Entity side = blasted(west, 3.0f);
    EXPECT_LT(side.health, mobDef(EntityType::Pig).maxHealth);
    EXPECT_GT(side.vel.x, 0.0f);
    EXPECT_NEAR(side.wishDir.x, run, 1e-5f);
    EXPECT_FLOAT_EQ(side.wishDir.z, 0.0f);
    EXPECT_FLOAT_EQ(side.idleTimer, 4.0f);

    const Entity below = blasted(beneath, 3.0f);
    EXPECT_LT(below.health, mobDef(EntityType::Pig).maxHealth);
    EXPECT_FLOAT_EQ(below.vel.x, 0.0f);
    EXPECT_EQ(below.wishDir, heading);
    EXPECT_FLOAT_EQ(below.idleTimer, 4.0f);

    // The pig's own sideways speed is the push it took: find the least push
    // that moves it 0.0001 a second, bit by bit over the positive floats.
    const auto sideways = [&](uint32_t bits) { return blasted(west, std::bit_cast<float>(bits)).vel.x; };
    uint32_t lo = 0, hi = std::bit_cast<uint32_t>(1.0e-3f);
    ASSERT_GE(sideways(hi), 1.0e-4f);
    while (hi - lo > 1) {
        const uint32_t mid = lo + (hi - lo) / 2;
        (sideways(mid) >= 1.0e-4f ? hi : lo) = mid;
    }
    ASSERT_EQ(sideways(hi), 1.0e-4f) << "a push lands on the threshold itself";
    EXPECT_NEAR(blasted(west, std::bit_cast<float>(hi)).wishDir.x, run, 1e-5f) << "the least push that turns it";
    EXPECT_EQ(blasted(west, std::bit_cast<float>(lo)).wishDir, heading) << "the push just under it";
}

} // namespace
} // namespace tevak2
