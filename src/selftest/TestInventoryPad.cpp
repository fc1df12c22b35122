// The inventory screen under a gamepad: the console crafting list's order,
// station gate, controller craft, tab switch, leaving and re-entering, and
// backing out of the on-screen keyboard; the controller focus from the hotbar
// over the storage notes into the crafting pane and back.
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "render/HudRenderer.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "input/Input.h"
#include "settings/Settings.h"
#include "selftest/InventoryScreenTestAccess.h"
#include "selftest/SelfTest.h"

#include <set>
#include <vector>

namespace tevak2 {

namespace {

constexpr glm::vec2 kAway{-50.0f, -50.0f}; // outside every panel

// The screen is constructed before the constructor body fills the registries, so its own
// constructor must not depend on them.
struct PadFixture {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    HudRenderer hud;

    PadFixture()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        Crafting::init();
        hud.begin(1280, 720, 0, 0);
    }
};

// There is no bounds check, so r has to be a valid recipe index.
const Recipe& recipeOf(int r) { return Crafting::recipes()[static_cast<size_t>(r)]; }

} // namespace

void InventoryScreenTestAccess::consoleCrafting()
{
    selftest::describe("console crafting screen: ordering, station gating, controller craft, back-out");
    PadFixture f;
    InventoryScreen& s = f.screen;
    // Enough wood for at least one recipe that needs no station, which the controller craft below
    // relies on.
    f.inventory.add(itemOfBlock(BlockId::WoodOak), 12);
    // Holds one button for a single frame. The fresh Input has nothing pressed before it, so
    // repeated calls count as separate presses.
    auto frame = [&](int padButton, double now) {
        Input in;
        in.padNow[static_cast<size_t>(padButton)] = 1;
        s.update(in, f.hud, kAway, now);
    };

    s.openConsoleCrafting(false);
    CHECK(s.consoleCraftingOpen());
    // A reference to the screen's own list, so it shows the new rows after the screen is closed
    // and reopened further down.
    const auto& list = s.consoleList_;
    CHECK(!list.empty());
    bool orderOk = true, readyOk = true, tableGated = true, unreadyUnique = true;
    bool seenUnready = false;
    std::set<ItemId> unreadyOutputs;
    for (const auto& row : list) {
        const Recipe& r = recipeOf(row.recipe);
        // Ready rows must come first: ready, ready, missing passes, but ready, missing, ready
        // fails at the third row.
        if (row.ready && seenUnready)
            orderOk = false;
        seenUnready = seenUnready || !row.ready;
        if (row.ready != Crafting::canCraft(r, f.inventory, false, false))
            readyOk = false;
        // Without a table, table recipes may be listed but not ready, and Inferno Forge recipes
        // must not appear at all.
        if ((row.ready && r.station == Station::Table) || r.station == Station::InfernoForge)
            tableGated = false;
        // Among missing recipes an output may be listed once. Rows with path set are exempt, and
        // insert reports a repeat through second.
        if (!row.ready && !row.path && !unreadyOutputs.insert(r.out.id).second)
            unreadyUnique = false;
    }
    CHECK(orderOk);
    CHECK(readyOk);
    CHECK(tableGated);
    CHECK(unreadyUnique);
    CHECK(!list.empty() && list.front().ready);
    CHECK(!list.empty() && s.consoleSelectedRecipe() == list.front().recipe);

    // The list is tested again because a failed CHECK does not stop the function, and front() on
    // an empty list is undefined.
    const ItemId out = list.empty() ? ITEM_NONE : recipeOf(list.front().recipe).out.id;
    const int before = f.inventory.count(out);
    frame(0, 2.0);
    // Greater than, not plus one, since a recipe may yield several items. They must go to the
    // inventory and not to the cursor.
    CHECK(f.inventory.count(out) > before);
    CHECK(s.cursor_.empty());

    const int tab = s.craftCategory_;
    frame(5, 2.1);
    // The modulo covers the last tab, from which the next one is the first.
    CHECK(s.craftCategory_ == (tab + 1) % InventoryScreen::craftCategoryCount());
    frame(3, 2.2);
    // This button leaves only the crafting list; the inventory itself stays open, and the next
    // button returns to the list.
    CHECK(s.isOpen() && !s.consoleCraftingOpen());
    frame(2, 2.3);
    CHECK(s.consoleCraftingOpen());

    s.close();
    // Materials for a table recipe. Opening with true must now make at least one such row ready.
    f.inventory.add(items::Stick, 8);
    f.inventory.add(itemOfBlock(BlockId::Cobblestone), 8);
    s.openConsoleCrafting(true);
    bool tableReady = false;
    for (const auto& row : list)
        tableReady = tableReady || (row.ready && recipeOf(row.recipe).station == Station::Table);
    CHECK(!list.empty() && tableReady);

    s.close();
    s.open(false);
    // Set directly to test backOut alone. The first call closes the keyboard and drops the search
    // focus, returning true; the second finds nothing to close and returns false.
    s.controllerKeyboardOpen_ = true;
    s.searchFocused_ = true;
    CHECK(s.backOut());
    CHECK(!s.controllerKeyboardOpen_ && !s.searchFocused_);
    CHECK(!s.backOut());
}

void InventoryScreenTestAccess::padFocus()
{
    selftest::describe("inventory controller focus: initial focus, slot steps, craft cells and tabs");
    PadFixture f;
    InventoryScreen& s = f.screen;
    f.inventory.add(itemOfBlock(BlockId::WoodOak), 12);
    // Put in storage so that the board has a note for the focus to land on.
    f.inventory.addToStorage(itemOfBlock(BlockId::Stone), 5);
    double now = 5.0;
    // Each step is a new key press 0.1 seconds after the last. Confirm arrives as the left mouse
    // button with the pointer at kAway, so it must act on the focus and not on the pointer.
    auto focusStep = [&](int key, bool confirm) {
        Input in;
        in.usingPad = true;
        if (key != 0)
            in.keyNow[static_cast<size_t>(key)] = 1;
        if (confirm)
            in.mouseNow[0] = 1;
        now += 0.1;
        s.update(in, f.hud, kAway, now);
    };
    // Looked up again on each call because an update may rebuild views_. Do not keep the pointer
    // across focusStep; firstY is copied for that reason.
    auto focused = [&]() -> const InventoryScreen::SlotView* {
        const int i = s.controllerIndex_;
        return i >= 0 && i < static_cast<int>(s.views_.size()) ? &s.views_[static_cast<size_t>(i)] : nullptr;
    };

    s.open(false);
    focusStep(0, false);
    CHECK(s.controllerActive_ && !s.controllerOnExtra_);
    CHECK(focused() != nullptr && focused()->region == InventoryScreen::RegHotbar);
    const int first = s.controllerIndex_;
    const float firstY = focused() != nullptr ? focused()->y : -1.0f;

    // The focus must move to another hotbar slot on the same line. The next two steps go back and
    // then up into the storage notes.
    focusStep(262, false);
    CHECK(s.controllerIndex_ != first && focused() != nullptr && focused()->region == InventoryScreen::RegHotbar &&
          focused()->y == firstY);
    focusStep(263, false);
    focusStep(265, false);
    CHECK(focused() != nullptr && focused()->region == InventoryScreen::RegMain && focused()->note);

    // The number of steps depends on the layout, so it is only limited to 12. controllerOnExtra_
    // means that the focus is on something other than a slot.
    bool reachedCraft = false;
    for (int i = 0; i < 12 && !reachedCraft; ++i) {
        focusStep(265, false);
        reachedCraft = s.controllerOnExtra_;
    }
    CHECK(reachedCraft);
    // Further steps must stop at the edge of the crafting pane and not wrap round to the slots.
    for (int i = 0; i < 8; ++i)
        focusStep(265, false);
    CHECK(s.controllerOnExtra_);
    // Both sideways steps must stay on one line, and confirming there must change the category,
    // which shows that the line holds the tabs.
    const float tabY = s.controllerExtraRect_.y;
    focusStep(262, false);
    focusStep(262, false);
    CHECK(s.controllerOnExtra_ && s.controllerExtraRect_.y == tabY);
    const int before = s.craftCategory_;
    focusStep(0, true);
    CHECK(s.craftCategory_ != before);
    // More steps than the way back needs, so this also checks that the focus stops at the hotbar.
    for (int i = 0; i < 20; ++i)
        focusStep(264, false);
    CHECK(!s.controllerOnExtra_ && focused() != nullptr && focused()->region == InventoryScreen::RegHotbar);

    // An Input without usingPad ends the controller focus on the next update.
    Input idle;
    now += 0.1;
    s.update(idle, f.hud, kAway, now);
    CHECK(!s.controllerActive_);
}

} // namespace tevak2
