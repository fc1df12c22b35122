// The mirror boss takes the player's own health, attack, mining and natural
// defence as they stand; a villager's standing is named by its reputation,
// each name starting at its own threshold.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "entity/VillagerLife.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>

namespace tevak2 {
namespace {

// Two independent checks on values derived from a number. The first builds a fresh world, player
// and boss for each defence level, runs a few updates and reads the mirrored values off the boss.
// The second needs no world: it calls the reputation functions directly with values on both sides
// of each boundary.
TEST(MirrorAndNames, TheMirrorBossTakesThePlayersDefence)
{
    testsupport::initBlockTables();
    struct Case {
        int level;
        uint32_t points;
    };
    // The expected points are half the level, rounded down, and no more than 90: level 41 gives
    // 20, 179 gives 89, and 400 would give 200 but stops at 90.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{41, 20}, Case{179, 89}, Case{400, 90}}) {
        SCOPED_TRACE(c.level);
        World world;
        testsupport::fillCells(world, {-14, 60, -14}, {14, 63, 14}, BlockId::Stone);
        testsupport::markGenerated(world);
        Player player;
        player.pos = {6.5f, 64.0f, 4.5f};
        player.mode = GameMode::Survival;
        player.defenseStat.level = c.level;
        player.syncCamera();
        Inventory inventory;
        EntityManager m(world, 0x5EEDu, DimId::Overworld);
        const uint32_t id = m.spawn(EntityType::Zuvovoz, {0.5f, 64.0f, 0.5f}).netId;
        for (int step = 0; step < 3; ++step)
            m.update(player, inventory, 0.25f, 0.25 * (step + 1), false, true, false, {}, 0.5f);
        // The boss is looked up again by its id after the updates, and the test stops here if it
        // is gone, since the lines below read through the pointer.
        const Entity* boss = m.entityByNetId(id);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->mirroredDefensePoints, c.points);
        EXPECT_EQ(boss->mirroredMaxHealth, player.maxHealth);
    }
}

TEST(MirrorAndNames, ReputationNamesStartAtTheirThresholds)
{
    struct Case {
        int32_t r;
        const char* name;
    };
    // The boundaries are not symmetric in wording but are in value: -60 is still HUNTED and -59 is
    // not, while 60 is already BELOVED and 59 is not. The values of 1000 either way show that
    // naming also works beyond the clamped range.
    const Case cases[] = {{-1000, "HUNTED"},   {-60, "HUNTED"},     {-59, "DISTRUSTED"}, {-20, "DISTRUSTED"},
                          {-19, "NEUTRAL"},    {0, "NEUTRAL"},      {19, "NEUTRAL"},     {20, "TRUSTED"},
                          {59, "TRUSTED"},     {60, "BELOVED"},     {100, "BELOVED"},    {1000, "BELOVED"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(VillagerLife::reputationName(c.r)), c.name) << c.r;
    // Each pair is an input and the value kept, with the limits -100 and 100 themselves left
    // unchanged.
    const int32_t clamped[][2] = {{-101, -100}, {-100, -100}, {0, 0}, {100, 100}, {101, 100}};
    for (const auto& [r, kept] : clamped)
        EXPECT_EQ(VillagerLife::clampReputation(r), kept) << r;
}

} // namespace
} // namespace tevak2
