/*
 * Checks the two lunar crafting recipes on bare inventories, then the lunge and the cells the
 * vacuum ball carves as plain vector arithmetic. Both recipes look at the selected slot and the
 * offhand, put the result in the selected slot, empty the offhand and return whether they worked.
 * A refused recipe has to leave the items where they were.
 */
#include "game/sidemodes/LunarRelics.h"
#include "game/sidemodes/SuperSucky.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "inventory/Inventory.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tevak2;

TEST(LunarRelics, PliersFuseOnlyAtTheCrystalInEitherHand)
{
    ItemRegistry::init();
    struct Row {
        ItemId hand, off;
        BlockId block;
        bool fuses;
    };
    // The last row has the right block but the same tool twice, so finding one of the tools in
    // each hand is not enough.
    const Row rows[] = {
        {items::WireStrippers, items::RoseFlintShears, BlockId::ShinyMoonCrystal, true},
        {items::RoseFlintShears, items::WireStrippers, BlockId::ShinyMoonCrystal, true},
        {items::WireStrippers, items::RoseFlintShears, BlockId::Stone, false},
        {items::WireStrippers, items::WireStrippers, BlockId::ShinyMoonCrystal, false},
    };
    for (const Row& r : rows) {
        Inventory inv;
        // Selecting slot 2 shows that the hand is the selected slot and not always the first.
        inv.selected = 2;
        inv.slot(2) = ItemStack(r.hand, 1);
        inv.offhand() = ItemStack(r.off, 1);
        EXPECT_EQ(LunarPliers::tryFuse(inv, r.block), r.fuses);
        if (r.fuses) {
            EXPECT_EQ(inv.slot(2), ItemStack(items::LunarPliers, 1));
            EXPECT_TRUE(inv.offhand().empty());
        } else {
            EXPECT_EQ(inv.slot(2).id, r.hand);
            EXPECT_EQ(inv.offhand().id, r.off);
        }
    }
}

TEST(LunarRelics, GiftNeedsBothSwordsAndHotbarRelics)
{
    ItemRegistry::init();
    // The flag moves only the spear, from hotbar slot 5 to slot 12 in storage, so the two
    // inventories differ in nothing else.
    const auto dressed = [](Inventory& inv, bool relicInStorage) {
        inv.selected = 0;
        inv.slot(0) = ItemStack(items::DawnSword, 1);
        inv.offhand() = ItemStack(items::DuskSword, 1);
        inv.slot(3) = ItemStack(items::WolfSpiritTome, 2);
        inv.slot(4) = ItemStack(items::FoxbladeSword, 1);
        inv.slot(relicInStorage ? 12 : 5) = ItemStack(items::MintSpear, 1);
    };
    Inventory inv;
    dressed(inv, false);
    EXPECT_TRUE(LunarTrinity::holdingHeartSwords(inv));
    EXPECT_TRUE(LunarTrinity::hotbarHasCatalysts(inv));
    EXPECT_TRUE(LunarTrinity::tryCraftGift(inv));
    EXPECT_EQ(inv.slot(0), ItemStack(items::LunarTrinityGift, 1));
    EXPECT_TRUE(inv.offhand().empty());
    EXPECT_EQ(inv.slot(3).count, 1);
    EXPECT_TRUE(inv.slot(4).empty());
    // The first craft used up both swords, so a repeat finds the gift in hand and an empty
    // offhand.
    EXPECT_FALSE(LunarTrinity::tryCraftGift(inv));

    Inventory stored;
    dressed(stored, true);
    EXPECT_FALSE(LunarTrinity::hotbarHasCatalysts(stored));
    EXPECT_FALSE(LunarTrinity::tryCraftGift(stored));
    EXPECT_EQ(stored.slot(3).count, 2); // nothing consumed
    EXPECT_FALSE(LunarTrinity::consumeHotbarOne(stored, items::MintSpear));
}

TEST(LunarRelics, LungeAndVacuumBall)
{
    const glm::vec3 v(1.0f, 2.0f, 3.0f);
    const glm::vec3 pushed = LunarTrinity::addLungeMomentum(v, glm::vec3(0.0f, 0.0f, -5.0f));
    // The direction has length 5, yet the push is 16: it is normalised first, giving 3 - 16 = -13.
    EXPECT_FLOAT_EQ(pushed.z, 3.0f - 16.0f);
    // A zero direction cannot be normalised; the push then goes along +x, 1 + 16 = 17.
    EXPECT_EQ(LunarTrinity::addLungeMomentum(v, glm::vec3(0.0f)), glm::vec3(17.0f, 2.0f, 3.0f));

    const glm::ivec3 c(10, 64, -3);
    const std::vector<glm::ivec3> cells = SuperSucky::carveCells(c);
    // 81 is the number of whole offsets whose squared length is at most 6. So (2, 1, 1) with 6 is
    // carved, and (2, 2, 0) with 8 is not.
    EXPECT_EQ(cells.size(), 81u);
    EXPECT_NE(std::find(cells.begin(), cells.end(), c), cells.end());
    EXPECT_EQ(std::find(cells.begin(), cells.end(), c + glm::ivec3(2, 2, 2)), cells.end());
    EXPECT_EQ(std::find(cells.begin(), cells.end(), c + glm::ivec3(2, 2, 0)), cells.end());
    EXPECT_NE(std::find(cells.begin(), cells.end(), c + glm::ivec3(2, 1, 1)), cells.end());
    // The lowest layer, dy = -2, uses 4 of the 6, which leaves room for dz and dx of -1 but not
    // -2.
    EXPECT_EQ(cells.front(), c + glm::ivec3(-1, -2, -1)); // dy outermost, then dz, then dx
}
