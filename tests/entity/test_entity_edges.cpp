// Edges of the shared entity rules: a joined game's player shoved out of the
// host's copies from every side (and left alone by bodies it only touches),
// the boss grab let go once its boss is gone, which ground grows daytime
// creatures, one weed-world resident per attempt, a tosko made sticky, and
// loose items carried along by a flying jet of water.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "dimension/Dimension.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"

#include <gtest/gtest.h>

#include <vector>

namespace tevak2 {
namespace {

using testsupport::fillCells;
using K = EntityType;

class EntityEdgeTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::initBlockTables(); }
};

// The player's box 0.2 into a zombie copy along one axis: it moves 0.45 of
// that back out, away from the copy; a body that only touches the feet or
// the head pushes nothing.
TEST_F(EntityEdgeTest, ACopyShovesThePlayerOutOnEverySideAndOnlyWhenTheyOverlap)
{
    World world; // no blocks, so every shove can be taken
    EntityManager m(world, 5, DimId::Overworld);
    Entity zombie = m.makeMob(K::Zombie, {0.5f, 65.0f, 0.5f});
    zombie.size = {0.6f, 1.5f, 0.6f};
    const std::vector<Entity> snapshot{zombie};
    struct Case {
        const char* what;
        glm::vec3 at;
        bool flying;
        glm::vec3 after;
    };
    const Case cases[] = {
        {"from -x", {0.1f, 65.0f, 0.5f}, false, {0.01f, 65.0f, 0.5f}},
        {"from +x", {0.9f, 65.0f, 0.5f}, false, {0.99f, 65.0f, 0.5f}},
        {"from -z", {0.5f, 65.0f, 0.1f}, false, {0.5f, 65.0f, 0.01f}},
        {"from +z", {0.5f, 65.0f, 0.9f}, false, {0.5f, 65.0f, 0.99f}},
        {"flying just over its head", {0.6f, 66.5f, 0.5f}, true, {0.6f, 66.5f, 0.5f}},
        {"head just under its feet", {0.6f, 63.2f, 0.5f}, true, {0.6f, 63.2f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p;
        p.size = {0.6f, 1.8f, 0.6f};
        p.pos = c.at;
        p.flying = c.flying;
        m.resolvePlayerSnapshotCollisions(p, snapshot, 0.05f);
        EXPECT_NEAR(p.pos.x, c.after.x, 1e-4f);
        EXPECT_NEAR(p.pos.y, c.after.y, 1e-4f);
        EXPECT_NEAR(p.pos.z, c.after.z, 1e-4f);
    }
}

// The grab is let go in the frame no living boss of that kind is left, however
// many other creatures live on.
TEST_F(EntityEdgeTest, TheBossGrabEndsWhenNoLivingBossIsLeft)
{
    World world;
    fillCells(world, {-8, 64, -8}, {8, 64, 8}, BlockId::Stone);
    struct Case {
        const char* what;
        bool boss, bossAlive;
        bool held;
    };
    const Case cases[] = {
        {"only a cow", false, false, false},
        {"a dead boss and a cow", true, false, false},
        {"a living boss", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntityManager m(world, 7, DimId::Overworld);
        m.spawn(K::Cow, {-5.5f, 65.0f, -5.5f});
        if (c.boss)
            m.spawn(K::Zorvek, {5.5f, 65.0f, 5.5f}).alive = c.bossAlive;
        Player player;
        player.pos = {0.5f, 65.0f, 0.5f};
        player.zorvekGrabTime = 0.6f;
        Inventory inventory;
        m.update(player, inventory, 0.02f, 10.0, false, false, false, {}, 0.5f);
        EXPECT_EQ(player.zorvekGrabTime > 0.0f, c.held);
    }
}

// Daytime creatures come up on the grassy grounds only.
TEST_F(EntityEdgeTest, DaytimeCreaturesAppearOnlyOnMeadowGround)
{
    struct Case {
        BlockId ground;
        bool grows;
    };
    const Case cases[] = {
        {BlockId::Grass, true},      {BlockId::CoarseDirt, true}, {BlockId::Podzol, true},
        {BlockId::MossBlock, true},  {BlockId::Stone, false},     {BlockId::Sand, false},
        {BlockId::Dirt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ground));
        World world;
        fillCells(world, {-64, 64, -64}, {64, 64, 64}, c.ground);
        testsupport::markGenerated(world);
        size_t grown = 0;
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            EntityManager m(world, seed, DimId::Overworld);
            m.difficulty = static_cast<uint8_t>(Difficulty::Normal);
            Player player;
            player.pos = {0.5f, 65.0f, 0.5f};
            player.syncCamera();
            m.trySpawn(player, 10.0, false);
            grown += m.count();
        }
        EXPECT_EQ(grown, c.grows ? 6u : 0u);
    }
}

// One spawn attempt in the weed world places one resident at most.
TEST_F(EntityEdgeTest, AWeedWorldAttemptPlacesOneResident)
{
    World world;
    fillCells(world, {-64, 64, -64}, {64, 64, 64}, BlockId::Grass);
    testsupport::markGenerated(world);
    Player player;
    player.pos = {0.5f, 65.0f, 0.5f};
    player.syncCamera();
    size_t placed = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        EntityManager m(world, seed, DimId::Weed);
        m.difficulty = static_cast<uint8_t>(Difficulty::Peaceful);
        m.trySpawn(player, 10.0, false);
        EXPECT_LE(m.count(), 1u) << seed;
        placed += m.count();
    }
    EXPECT_GT(placed, 6u);
}

// A slimeball makes a tosko cube sticky with one burst of six hearts; a second
// slimeball is kept.
TEST_F(EntityEdgeTest, ASlimeballMakesAToskoStickyOnce)
{
    World world;
    fillCells(world, {-8, 64, -8}, {8, 64, 8}, BlockId::Stone);
    EntityManager m(world, 11, DimId::Overworld);
    int hearts = 0;
    m.onAffectionParticles = [&hearts](const glm::vec3&, int n) { hearts += n; };
    m.spawn(K::ToskoCube, {1.5f, 65.0f, 0.5f});
    Player player;
    player.pos = {0.5f, 65.0f, 0.5f};
    player.mode = GameMode::Survival;
    Inventory inv;
    inv.slot(inv.selectedHotbar()) = ItemStack(items::Slimeball, 2);
    ASSERT_TRUE(m.interactEntity(0, player, inv));
    EXPECT_TRUE(m.entities()[0].stickyTosko);
    EXPECT_EQ(hearts, 6);
    EXPECT_EQ(inv.count(items::Slimeball), 1);
    m.interactEntity(0, player, inv);
    EXPECT_EQ(hearts, 6);
    EXPECT_EQ(inv.count(items::Slimeball), 1);
}

// A dropped item lying in a jet is lifted and goes the jet's way, whichever
// way along either axis the jet runs.
TEST_F(EntityEdgeTest, AJetCarriesALooseItemItsOwnWay)
{
    World world;
    fillCells(world, {-8, 64, -8}, {8, 64, 8}, BlockId::Stone);
    const glm::vec3 jets[] = {{3.0f, 0.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, -3.0f}};
    for (const glm::vec3& jet : jets) {
        SCOPED_TRACE(jet.x + 10.0f * jet.z);
        EntityManager m(world, 9, DimId::Overworld);
        m.fluidPush = [jet](const glm::vec3&, const glm::vec3&) {
            FluidPush f;
            f.jet = jet;
            f.jetCoverage = 1.0f;
            return f;
        };
        Entity& item = m.spawn(K::DroppedItem, {0.5f, 65.0f, 0.5f});
        item.onGround = true;
        Player player;
        player.pos = {6.5f, 65.0f, 6.5f};
        m.stepPhysics(item, player, 0.05f);
        // One frame of a 4-per-second approach from rest toward the jet.
        EXPECT_NEAR(item.vel.x, 0.2f * jet.x, 1e-4f);
        EXPECT_NEAR(item.vel.z, 0.2f * jet.z, 1e-4f);
        EXPECT_FLOAT_EQ(item.vel.y, 1.5f);
    }
}

} // namespace
} // namespace tevak2
