// What a chest adds beside its table picks: the guaranteed extras of a kind,
// the single heart tool an element chest sometimes holds (and which one), and
// the odds of each optional slot of a Latte room chest, counted over many
// fixed seeds.

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "world/structures/LootRows.h"
#include "world/structures/LootTable.h"

#include <gtest/gtest.h>

using namespace tevak2;

// The sewer pipe table can itself pick empty canisters in stacks of one to three. The test
// therefore asks for at least one stack of exactly one, and other canister stacks may lie beside
// it.
TEST(LootRollExtras, ASewerPipeChestAlwaysHoldsOneSingleCanister)
{
    ItemRegistry::init();
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        const LootTable::Chest c = LootTable::roll(LootKind::SewerPipeChest, seed * 7919u);
        bool single = false;
        // The flag is or-ed over the whole chest, so a later stack cannot undo a match found
        // earlier.
        for (const ItemStack& s : c)
            single |= s.id == items::EmptyCanister && s.count == 1;
        EXPECT_TRUE(single) << seed;
    }
}

TEST(LootRollExtras, AnElementChestsHeartToolComesAlone)
{
    ItemRegistry::init();
    for (int element = 0; element < 10; ++element) {
        int tools = 0;
        // Tool stacks are added up over 300 chests per element, because a single chest may well
        // hold none.
        for (uint32_t seed = 1; seed <= 300; ++seed)
            for (const ItemStack& s : LootTable::rollDungeonElement(element, seed * 104729u))
                if (s.id == elementDungeonTool(element)) {
                    ++tools;
                    EXPECT_EQ(s.count, 1) << element;
                }
        // With the next check this accepts 11 to 59 tool stacks in 300 rolls, roughly 4 to 20
        // percent: the tool must turn up, but stay rare.
        EXPECT_GT(tools, 10) << element;
        EXPECT_LT(tools, 60) << element;
    }
}

TEST(LootRollExtras, EachElementKeepsItsOwnHeartTool)
{
    ItemRegistry::init();
    const char* const kTools[10] = {"pickaxe_of_the_fire_heart",   "helmet_of_the_water_heart",
                                    "boots_of_the_thunder_heart",  "axe_of_the_leaf_heart",
                                    "leggings_of_the_moon_heart",  "chestplate_of_the_sun_heart",
                                    "charm_of_the_shiny_heart",    "sword_of_the_dusk_heart",
                                    "sword_of_the_dawn_heart",     "shovel_of_the_ice_heart"};
    for (int element = 0; element < 10; ++element)
        EXPECT_EQ(elementDungeonTool(element), ItemRegistry::byName(kTools[element])) << kTools[element];
    // Index 10 is a valid argument to rollDungeonElement, where it stands for one of the ten
    // elements chosen by seed, but it has no tool of its own.
    for (int element : {-1, 10, 11})
        EXPECT_EQ(elementDungeonTool(element), ITEM_NONE) << element;
}

TEST(LootRollExtras, ALatteRoomChestsOptionalSlotsFillAtTheirOdds)
{
    ItemRegistry::init();
    struct Slot {
        int slot;
        ItemId item;
        double odds;
    };
    const Slot slots[] = {{6, items::RepulsionGel, 1.0 / 2},     {16, items::PropulsionPowder, 1.0 / 3},
                          {24, items::Book, 1.0 / 3},            {11, items::Compass, 1.0 / 5},
                          {18, items::Emerald, 1.0 / 6},         {25, items::Diamond, 1.0 / 12}};
    // The seeds are fixed, so the counts repeat from run to run. At 20000 chests the tolerance of
    // 0.01 is 200 chests: the diamond slot expects about 1667 and passes between roughly 1467 and
    // 1866.
    constexpr int kSeeds = 20000;
    int filled[6] = {};
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        // The product wraps at 32 bits. The multiplier is odd, so different loop values still give
        // different seeds.
        const LootTable::Chest c = LootTable::roll(LootKind::LatteRoomChest, seed * 2654435761u);
        // Slot and item must both match, so another item in that slot does not count as filled.
        for (int i = 0; i < 6; ++i)
            if (c[static_cast<size_t>(slots[i].slot)].id == slots[i].item)
                ++filled[i];
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(filled[i] / static_cast<double>(kSeeds), slots[i].odds, 0.01) << "slot " << slots[i].slot;
}
