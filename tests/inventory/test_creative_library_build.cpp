#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "settings/Settings.h"
#include "ui/InventoryScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tevak2 {
namespace {

struct Library {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    Library() { Crafting::init(); }
};

// The library built by a view refresh before the screen was ever opened keeps
// the items no slot can hold; opening builds it without them, and a list once
// built is never built again.
TEST(CreativeLibraryBuild, TheTwoBuildsDifferByExactlyTheUnholdableItems)
{
    Library viewFirst, openFirst;
    viewFirst.screen.refreshGiveableView();
    const std::vector<uint16_t> kept = viewFirst.screen.giveable_;
    openFirst.screen.openCreative();
    const std::vector<uint16_t> opened = openFirst.screen.giveable_;
    ASSERT_FALSE(opened.empty());
    ASSERT_TRUE(std::is_sorted(kept.begin(), kept.end()));

    std::vector<uint16_t> extra;
    std::set_difference(kept.begin(), kept.end(), opened.begin(), opened.end(), std::back_inserter(extra));
    std::vector<uint16_t> unholdable;
    for (uint16_t id : kept)
        if (ItemRegistry::get(id).maxStack == 0)
            unholdable.push_back(id);
    EXPECT_FALSE(unholdable.empty());
    EXPECT_EQ(extra, unholdable);
    EXPECT_TRUE(std::includes(kept.begin(), kept.end(), opened.begin(), opened.end()));
    EXPECT_EQ(kept.size(), opened.size() + unholdable.size());

    viewFirst.screen.openCreative();
    EXPECT_EQ(viewFirst.screen.giveable_, kept) << "opening does not build the list again";
    openFirst.screen.refreshGiveableView();
    EXPECT_EQ(openFirst.screen.giveable_, opened);
}

} // namespace
} // namespace tevak2
