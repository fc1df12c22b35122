// The quick hotbar search: matching and ranking of the carried items, the
// ring selection from the pointing vector, and the commit into the hotbar.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "inventory/Inventory.h"
#include "ui/QuickHotbarSearch.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Fills both registries before each test and gives it an inventory of its own, since GoogleTest
// builds a new fixture object for every test. The inventory is constructed before SetUp runs, so
// items may be put into it only from the test body on.
class QuickSearchInventory : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
    }
    Inventory inv;
};

TEST_F(QuickSearchInventory, MergesStacksAndRanksByLocation)
{
    const ItemId ore = itemOfBlock(BlockId::IronOre);
    inv.slot(0) = ItemStack(items::Stick, 3);
    inv.slot(3) = ItemStack(ore, 5);
    // The ore now lies in hotbar slot 3 and in storage, yet must come out as one entry of 5 + 7 =
    // 12.
    inv.addToStorage(ore, 7);
    inv.offhand() = ItemStack(items::IronIngot, 2);
    const auto all = quickInventoryChoices(inv, "");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].item, items::Stick); // the selected slot first
    EXPECT_EQ(all[1].item, ore);
    EXPECT_EQ(all[1].count, 12);
    // Lower numbers rank first: the ore at 15 stands before the offhand ingots at 70.
    EXPECT_EQ(all[1].priority, 15);
    EXPECT_EQ(all[2].priority, 70);
    // Letter case makes no difference, and an underscore matches like a space.
    for (const char* q : {"iron o", "iron_o", "IRON O"}) {
        const auto found = quickInventoryChoices(inv, q);
        ASSERT_EQ(found.size(), 1u) << q;
        EXPECT_EQ(found[0].item, ore) << q;
    }
    EXPECT_TRUE(quickInventoryChoices(inv, "zzzz").empty());
}

TEST_F(QuickSearchInventory, AimPicksTheTileClockwiseFromTheTop)
{
    QuickHotbarSearchState q;
    q.choices.resize(4);
    struct Case {
        glm::vec2 aim;
        int start, want;
    };
    // Screen y grows downwards, so (0, -92) points up to tile 0, and with four tiles each quarter
    // turn clockwise adds one. Each start differs from the tile pointed at, so a call that did
    // nothing would fail the first four cases.
    const Case cases[] = {
        {{0, -92}, 3, 0}, {{92, 0}, 0, 1}, {{0, 92}, 0, 2}, {{-92, 0}, 0, 3},
        {{15, 0}, 2, 2}, // too short: the tile stays
    };
    for (const Case& c : cases) {
        q.aim = c.aim;
        q.selected = c.start;
        quickUpdateSelectionFromAim(q);
        EXPECT_EQ(q.selected, c.want) << c.aim.x << "," << c.aim.y;
    }
}

TEST_F(QuickSearchInventory, WindowOfEightNeverStartsPastTheEnd)
{
    QuickHotbarSearchState q;
    q.choices.resize(12);
    // Starting at 9 would leave only tiles 9 to 11 of 12, so a full window of 8 has to start at 4
    // or earlier.
    q.firstVisible = 9;
    EXPECT_EQ(quickVisibleChoices(q).size(), 8u);
    q.choices.resize(3);
    EXPECT_EQ(quickVisibleChoices(q).size(), 3u);
}

TEST_F(QuickSearchInventory, CommitTakesOneStackFromStorage)
{
    const ItemId ore = itemOfBlock(BlockId::IronOre);
    inv.slot(0) = ItemStack(items::Stick, 3);
    inv.addToStorage(ore, 100);
    QuickHotbarSearchState q;
    q.active = true;
    q.query = "iron";
    refreshQuickSearch(q, inv);
    EXPECT_TRUE(closeQuickSearch(q, inv, 10.0, true));
    EXPECT_EQ(inv.slot(0).id, ore);
    EXPECT_EQ(inv.slot(0).count, std::min(Inventory::maxStackFor(ore), 100));
    // The total stays at 100, so the stack is moved out of storage, not copied.
    EXPECT_EQ(inv.count(ore), 100);
    EXPECT_EQ(inv.count(items::Stick), 3); // the old stack went to storage
    EXPECT_EQ(q.equippedName, "IRON ORE");
    // The banner lasts 1.35 s from the commit time of 10.0.
    EXPECT_DOUBLE_EQ(q.equippedUntil, 11.35);
    EXPECT_FALSE(q.active);
    EXPECT_TRUE(q.query.empty());
}

TEST_F(QuickSearchInventory, CommitSwapsHotbarSlotsAndCancelMovesNothing)
{
    inv.slot(0) = ItemStack(items::Stick, 3);
    inv.slot(5) = ItemStack(items::IronIngot, 4);
    QuickHotbarSearchState q;
    // No refresh is called here, so closing has to find the match from the query itself.
    q.query = "ingot";
    EXPECT_FALSE(closeQuickSearch(q, inv, 1.0, false));
    EXPECT_EQ(inv.slot(0).id, items::Stick);
    EXPECT_TRUE(q.equippedName.empty());
    q.query = "ingot";
    EXPECT_TRUE(closeQuickSearch(q, inv, 1.0, true));
    // A match in another hotbar slot trades places with the held stack, whole stacks both ways.
    EXPECT_EQ(inv.slot(0), ItemStack(items::IronIngot, 4));
    EXPECT_EQ(inv.slot(5), ItemStack(items::Stick, 3));
    // Already in hand: nothing moves, the banner still shows.
    q.query = "ingot";
    EXPECT_TRUE(closeQuickSearch(q, inv, 2.0, true));
    EXPECT_EQ(inv.slot(0), ItemStack(items::IronIngot, 4));
    EXPECT_DOUBLE_EQ(q.equippedUntil, 3.35);
}

} // namespace
} // namespace tevak2
