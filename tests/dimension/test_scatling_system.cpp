// The Scatling sea's frame step: the tide sweep's budget and hook, the tide
// water it lays and lifts, and how currents and geysers move the player.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/ScatlingSystem.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"
#include "world/themed/ScatlingContent.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tevak2;

namespace {

// Scans times 0 to 119.9 in steps of 0.1 and returns the first with the wanted offset. The result
// -1 means none was found, so callers assert it is not negative before using it.
double seaTestTimeWithTide(int offset)
{
    for (int i = 0; i < 1200; ++i)
        if (ScatlingContent::tideOffset(i * 0.1) == offset)
            return i * 0.1;
    return -1.0;
}

struct SeaTestRig {
    World world;
    WorldGen gen{77u, GenMode::Poop};
    EntityManager entities{world, 77u, DimId::Poop};
    ScatlingSystem sea{world, entities, gen, 0x5CA771E5u};
    Player player;
    Inventory inventory;

    SeaTestRig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
    }
    // Covers a square of chunks from the origin with one layer at y 62. With chunks = 3 that is x
    // and z 0 to 47, or 2304 columns.
    void flood(int chunks)
    {
        for (int z = 0; z < 16 * chunks; ++z)
            for (int x = 0; x < 16 * chunks; ++x)
                world.setBlock(x, 62, z, BlockId::WateryStool);
    }
};

} // namespace

TEST(ScatlingSystem, TideSweepKeepsItsBudgetAndReportsEveryEdit)
{
    SeaTestRig r;
    r.flood(3);
    // Occupies one cell of the layer the tide will fill, with state 0 in place of the tide's 0x80,
    // so it must survive both the rise and the fall.
    r.world.setBlockWithState(5, 63, 5, BlockId::WateryStool, 0);
    r.player.pos = glm::vec3(-200.0f, 80.0f, -200.0f);
    r.player.mode = GameMode::Creative;
    int hooked = 0;
    r.sea.editHook = [&](const glm::ivec3&, BlockId, uint8_t) { ++hooked; };
    const double high = seaTestTimeWithTide(1), low = seaTestTimeWithTide(-1);
    ASSERT_GE(high, 0.0);
    ASSERT_GE(low, 0.0);
    int total = 0;
    // One call may stop at its budget, so the sweep is spread over 40 calls. Laying 2303 cells in
    // that many takes an average of about 58 per call.
    for (int i = 0; i < 40; ++i) {
        const int n = r.sea.tick(high, 0.016f, r.player, r.inventory);
        EXPECT_LE(n, ScatlingSystem::kFrameEditBudget);
        total += n;
    }
    // One tide cell lies over each flooded column except (5, 5), which already holds stool: 2304 -
    // 1 = 2303.
    EXPECT_EQ(total, 48 * 48 - 1);
    EXPECT_EQ(hooked, total);
    EXPECT_EQ(r.world.getBlockState(10, 63, 20), 0x80);
    // The falling tide may lift only cells carrying the 0x80 state, which is how its own water is
    // told from stool that was there before.
    for (int i = 0; i < 40; ++i)
        r.sea.tick(low, 0.016f, r.player, r.inventory);
    EXPECT_EQ(r.world.getBlock(10, 63, 20), BlockId::Air);
    EXPECT_EQ(r.world.getBlock(5, 63, 5), BlockId::WateryStool) << "generated stool has no tide flag";
}

TEST(ScatlingSystem, CurrentsAndGeysersMoveThePlayerByMode)
{
    struct Case {
        GameMode mode;
        bool boots;
    };
    const Case cases[] = {{GameMode::Survival, false}, {GameMode::Survival, true}, {GameMode::Creative, false},
                          {GameMode::Spectator, false}};
    float drift[4] = {};
    for (int k = 0; k < 4; ++k) {
        SeaTestRig r;
        // Three blocks deep, so a player at y 61 stands inside the water and not on top of it.
        for (int y = 60; y <= 62; ++y)
            r.world.setBlock(3, y, 3, BlockId::WateryStool);
        r.player.mode = cases[k].mode;
        r.player.pos = glm::vec3(3.5f, 61.0f, 3.5f);
        r.player.vel = glm::vec3(0.0f);
        // The boots are put in slot 39, and the smaller drift expected below depends on them being
        // found there.
        if (cases[k].boots)
            r.inventory.slot(39) = ItemStack{items::WaterproofBoots, 1};
        r.sea.applyMotion(10.0, 0.1f, r.player, r.inventory);
        drift[k] = std::hypot(r.player.vel.x, r.player.vel.z);
    }
    EXPECT_GT(drift[0], 0.0f);
    // The tolerance is a fraction of the bootless drift, which the line before requires to be
    // above zero.
    EXPECT_NEAR(drift[1], drift[0] * 0.18f, drift[0] * 1e-3f);
    EXPECT_EQ(drift[2], 0.0f);
    EXPECT_EQ(drift[3], 0.0f);

    // The player's feet are at y 65, the top face of the geyser block at y 64. Survival must be
    // thrown and leave the ground, while creative need only stay under the throw speed.
    for (GameMode mode : {GameMode::Survival, GameMode::Creative}) {
        SeaTestRig r;
        r.world.setBlock(8, 64, 8, BlockId::ManureGeyser);
        r.player.mode = mode;
        r.player.pos = glm::vec3(8.5f, 65.0f, 8.5f);
        r.player.onGround = true;
        r.sea.applyMotion(1.0, 0.05f, r.player, r.inventory);
        if (mode == GameMode::Creative) {
            EXPECT_LT(r.player.vel.y, 54.0f);
        } else {
            EXPECT_GE(r.player.vel.y, 54.0f);
            EXPECT_FALSE(r.player.onGround);
        }
    }
}
