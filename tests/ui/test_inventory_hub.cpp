// The machine hub's controls through whole input frames: machine rows, recipe
// rows, the amount, repeat, order and cancel buttons, renaming, and paging the
// vault with keys, wheel and arrows.
#include "util/KeyCodes.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"

#include "input/Input.h"
#include "render/HudRenderer.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace tevak2;

namespace {


// The machine remembers its last recipe, so selecting it has to move both the recipe choice and
// the scroll away from zero. The count must be at least 1, or the remembered index becomes -1.
JadeMachines::MachineOverview machine(int x, int recipes, const char* name)
{
    JadeMachines::MachineOverview m;
    m.position.x = x;
    m.block = static_cast<BlockId>(263);
    m.recipes.resize(static_cast<size_t>(recipes));
    m.name = name;
    m.currentRecipe = recipes - 1;
    return m;
}

// Opens the hub over five machines with six recipes each and feeds it whole frames through update.
// The slots array is shared with the screen, which writes the hub's state back into it: the tests
// read the vault page from the count of slot 21.
struct HubRig {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    HudRenderer hud;
    std::array<ItemStack, 27> slots{};
    double now = 1.0;

    HubRig()
    {
        Crafting::init();
        hud.width = 1280;
        hud.height = 720;
        std::vector<JadeMachines::MachineOverview> list;
        for (int i = 0; i < 5; ++i)
            list.push_back(machine(i, 6, "mill"));
        slots[24] = ItemStack(1, 3 | 0x8000); // three vault pages; the high bit is no part of the count
        screen.openJadeMachine(slots.data(), BlockId::MachineManagementHub, list);
        layout();
    }
    void layout()
    {
        screen.buildLayout(hud);
        screen.computeBounds();
    }
    // Keys in the first list are down now but not before, which makes them new presses; held ones
    // are down in both states. Time moves on by 0.1 per call.
    void frame(glm::vec2 at, bool press, std::vector<int> keys = {}, std::vector<int> held = {}, std::string text = {},
               double wheel = 0)
    {
        Input in;
        in.mouseNow[0] = press ? 1 : 0;
        for (const int k : keys)
            in.keyNow[static_cast<size_t>(k)] = 1;
        for (const int k : held)
            in.keyNow[static_cast<size_t>(k)] = in.keyPrev[static_cast<size_t>(k)] = 1;
        in.text = text;
        in.scrollAcc = wheel;
        now += 0.1;
        screen.update(in, hud, at, now);
    }
    // A click takes two frames, press and release, at the rectangle's middle. Held keys stay down
    // through both, so a modifier covers the whole click.
    void click(const glm::vec4& r, std::vector<int> held = {})
    {
        const glm::vec2 c{r.x + r.z / 2, r.y + r.w / 2};
        frame(c, true, {}, held);
        frame(c, false, {}, held);
    }
};

} // namespace

TEST(InventoryHub, RowsAmountsOrdersAndRenaming)
{
    HubRig r;
    InventoryScreen& s = r.screen;
    r.click(s.hubMachineRowRect(1));
    EXPECT_EQ(s.hubSelected_, 1);
    EXPECT_EQ(s.hubRecipe_, 5);
    // Scrolled by 2, the remembered recipe 5 stands in row 3, and row 0 shows recipe 2, which the
    // next click picks.
    EXPECT_EQ(s.hubRecipeScroll_, 2);
    r.click(s.hubRecipeRowRect(0));
    EXPECT_EQ(s.hubRecipe_, 2);

    // Shift takes a larger step than the plain button's 1, and from here it must end on the limit
    // of 1000000. At the other end the amount does not go below 1.
    s.hubAmount_ = 999995;
    r.click(s.hubAmountPlusRect(), {kKeyLeftShift});
    EXPECT_EQ(s.hubAmount_, 1000000);
    s.hubAmount_ = 1;
    r.click(s.hubAmountMinusRect());
    EXPECT_EQ(s.hubAmount_, 1);
    r.click(s.hubAmountPlusRect());
    EXPECT_EQ(s.hubAmount_, 2);

    r.click(s.hubRepeatRect());
    EXPECT_TRUE(s.hubRepeat_);
    r.click(s.hubOrderRect());
    const auto& m = s.hubOverview_[1];
    EXPECT_TRUE(m.busy);
    EXPECT_TRUE(m.repeating);
    // A repeating order has no number of crafts to count down, so it holds -1 rather than the
    // amount of 2.
    EXPECT_EQ(m.craftsLeft, -1);
    EXPECT_EQ(m.currentRecipe, 2);
    r.click(s.hubCancelRect());
    EXPECT_FALSE(s.hubOverview_[1].busy);
    EXPECT_EQ(s.hubOverview_[1].craftsLeft, 0);

    // Renaming keeps 30 characters, never reaches the search, and an empty name shows the title.
    r.click(s.hubNameRect());
    ASSERT_TRUE(s.hubRenaming_);
    EXPECT_EQ(s.hubNameText_, "mill");
    // The name starts out as "mill", so of the 31 letters typed only 26 fit into the 30. The
    // pointer is kept off the panes to leave the hover out of it.
    r.frame({-50, -50}, false, {}, {}, std::string(31, 'x'));
    EXPECT_EQ(s.hubNameText_, "mill" + std::string(26, 'x'));
    EXPECT_TRUE(s.search_.empty());
    r.frame({-50, -50}, false, {kKeyEnter});
    EXPECT_FALSE(s.hubRenaming_);
    EXPECT_EQ(s.hubOverview_[1].name, s.hubNameText_);
    r.click(s.hubNameRect());
    s.hubNameText_.clear();
    r.frame({-50, -50}, false, {kKeyEnter});
    EXPECT_EQ(s.hubOverview_[1].name, JadeMachines::title(s.hubOverview_[1].block));
}

TEST(InventoryHub, VaultAndOverviewPaging)
{
    HubRig r;
    InventoryScreen& s = r.screen;
    r.frame({-50, -50}, false);
    EXPECT_EQ(r.slots[21].id, 1); // kept alive while the hub is open
    // Three pages are numbered 0 to 2, so the third press has nowhere to go. The backpack's own
    // page must not move with these keys.
    r.frame({-50, -50}, false, {kKeyPageDown});
    r.frame({-50, -50}, false, {kKeyPageDown});
    r.frame({-50, -50}, false, {kKeyPageDown});
    EXPECT_EQ(r.slots[21].count, 2);
    EXPECT_EQ(s.storagePage_, 0);
    // Both keys at once cancel out even on the last page. Applying Page Down first and stopping it
    // at 2 would leave page 1.
    r.frame({-50, -50}, false, {kKeyPageUp, kKeyPageDown});
    EXPECT_EQ(r.slots[21].count, 2);

    const auto& vault = s.views_[0];
    // Five notches up from page 2 stop at page 0.
    r.frame({vault.x + 5, vault.y + 5}, false, {}, {}, {}, 5.0);
    EXPECT_EQ(r.slots[21].count, 0);
    glm::vec4 prev{0.0f}, next{0.0f};
    // The call fills in both rectangles, which are meaningless unless it returns true.
    ASSERT_TRUE(s.hubPageArrowRects(prev, next));
    r.click(next);
    EXPECT_EQ(r.slots[21].count, 1);

    // The machine list pages by three; the lower part scrolls the recipes.
    const glm::vec4 o = s.hubOverviewRect();
    // Five machines at three to a page make pages 0 and 1, so the second notch down changes
    // nothing.
    r.frame({o.x + 20, o.y + 30}, false, {}, {}, {}, -1.0);
    EXPECT_EQ(s.hubPage_, 1);
    r.frame({o.x + 20, o.y + 30}, false, {}, {}, {}, -1.0);
    EXPECT_EQ(s.hubPage_, 1);
    // The recipes' part begins 190 units down before scaling, hence the factor; the 5 puts the
    // pointer just inside. Five notches still stop at 2, with the last recipes in view.
    r.frame({o.x + 20, o.y + 190 * s.inventoryScale_ + 5}, false, {}, {}, {}, -5.0);
    EXPECT_EQ(s.hubRecipeScroll_, 2);
}
