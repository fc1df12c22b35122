// What a food thief smells on the player: food anywhere it carries it, and
// nothing from a player it may not target.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "inventory/Inventory.h"

#include <gtest/gtest.h>

namespace tevak2 {

TEST(FoodScent, FoodAnywhereOnATargetablePlayer)
{
    testsupport::initBlockTables();
    const struct {
        int where; // 0 nowhere, 1 hotbar, 2 storage, 3 offhand
        bool targetable;
        bool smelt;
    } cases[] = {{0, true, false}, {1, true, true}, {2, true, true}, {3, true, true}, {2, false, false}};
    for (const auto& c : cases) {
        Inventory inv;
        inv.slot(2) = ItemStack(static_cast<ItemId>(BlockId::Stone), 5);
        inv.addToStorage(static_cast<ItemId>(BlockId::Cobblestone), 3);
        if (c.where == 1)
            inv.slot(6) = ItemStack(items::Bread, 2);
        else if (c.where == 2)
            inv.addToStorage(items::Apple, 1);
        else if (c.where == 3)
            inv.offhand() = ItemStack(items::Apple, 1);
        EXPECT_EQ(EntityManager::playerCarriesFood(inv, c.targetable), c.smelt)
            << "food at " << c.where << ", targetable " << c.targetable;
    }
}

} // namespace tevak2
