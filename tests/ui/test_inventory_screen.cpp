// The inventory screen's model: open kinds and closing, the creative library,
// machine output and the hub overview, the crafting pane's lists and crafts,
// the slot layout and the pane rectangles derived from it.
#include "support/Items.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "ui/InventoryScreen.h"

#include "render/HudRenderer.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

using test::item;

// Everything one test needs to drive the screen with no window. The screen keeps using the
// inventory and settings it is built with, so both stay declared above it: members are built in
// declaration order. The openers get a raw pointer into slots, whose 27 entries cover a full
// chest, while the machines read only the first few.
struct ScreenFixture {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    std::array<ItemStack, 27> slots{};
    HudRenderer hud;

    ScreenFixture()
    {
        // Runs once per fixture, so it must be repeatable and leave the recipes in the same order
        // each time: several tests address recipes by fixed index.
        Crafting::init();
        resize(1280, 720);
    }
    void resize(float w, float h)
    {
        hud.width = w;
        hud.height = h;
    }
    // Run this after each open, resize or direct write to screen state and before reading slots or
    // panes. The first call fills views_ and the second works out the bounds, so the order
    // matters. Code that changes state and skips this pair reads the previous layout.
    void layout()
    {
        screen.buildLayout(hud);
        screen.computeBounds();
    }
    glm::vec2 size() const { return hud.size(); }
};

using View = InventoryScreen::SlotView;

// Returns pointers into views_, in layout order. They dangle once the next layout refills the
// vector, so use the result first and fetch it again afterwards.
std::vector<const View*> viewsOf(const InventoryScreen& s, const std::function<bool(const View&)>& pick)
{
    std::vector<const View*> out;
    for (const View& v : s.views_) {
        if (pick(v))
            out.push_back(&v);
    }
    return out;
}

// Smallest rectangle around the views, as x, y, width, height. Slots at (0, 0) and (48, 0), both
// 44 square, give (0, 0, 92, 44). An empty list leaves the start values and gives a width of -2e9,
// so callers pass at least one view.
glm::vec4 boundsOf(const std::vector<const View*>& views)
{
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const View* v : views) {
        lo = glm::min(lo, glm::vec2(v->x, v->y));
        hi = glm::max(hi, glm::vec2(v->x + v->w, v->y + v->h));
    }
    return {lo, hi - lo};
}

// The drop flag marks the 27 backpack cells and leaves out the hotbar, equipment and container
// slots, so this is the backpack grid alone.
glm::vec4 gridBounds(const InventoryScreen& s)
{
    return boundsOf(viewsOf(s, [](const View& v) { return v.drop; }));
}

// The open kinds as the game reaches them.
enum class Kind { Plain, Table, Creative, Chest, Pouch, Furnace, Combustion, Refinery, Derrick, Hub, JadeMachine, Foundry, Forge };

// Kept in step with the enum by hand: a kind added there but not here is skipped by the tests that
// walk this table, with no failure to show it. openKind and the two shows functions need the same
// care.
const Kind kKinds[] = {Kind::Plain,    Kind::Table,   Kind::Creative, Kind::Chest,  Kind::Pouch,
                       Kind::Furnace,  Kind::Combustion, Kind::Refinery, Kind::Derrick, Kind::Hub,
                       Kind::JadeMachine, Kind::Foundry, Kind::Forge};

// Uses the screen's own open calls instead of setting flags, so each kind arrives with the state
// its opener leaves. There is no default branch, so an unhandled kind would leave the screen as it
// was.
void openKind(ScreenFixture& f, Kind kind)
{
    InventoryScreen& s = f.screen;
    ItemStack* slots = f.slots.data();
    switch (kind) {
    case Kind::Plain: s.open(false); break;
    case Kind::Table: s.open(true); break;
    case Kind::Creative: s.openCreative(); break;
    case Kind::Chest: s.openChest(slots); break;
    case Kind::Pouch: s.openPouch(slots); break;
    case Kind::Furnace: s.openFurnace(slots, MachineMode::Furnace); break;
    case Kind::Combustion: s.openFurnace(slots, MachineMode::Combustion); break;
    case Kind::Refinery: s.openTechMachine(slots, MachineMode::Refinery); break;
    case Kind::Derrick: s.openTechMachine(slots, MachineMode::Derrick); break;
    case Kind::Hub: s.openJadeMachine(slots, BlockId::MachineManagementHub, {}); break;
    // Stands for the Jade machines that are not the hub. It goes through the same opener but gets
    // three container slots where the hub gets twenty, and its overview list stays empty.
    case Kind::JadeMachine: s.openJadeMachine(slots, static_cast<BlockId>(263), {}); break;
    case Kind::Foundry: s.openMetalFoundry(slots); break;
    case Kind::Forge: s.openInfernoForge(); break;
    }
}

// Tells the layout tests which pane rectangles to check for a kind. Creative is the one kind with
// equipment but no crafting pane, which is why two functions are needed.
bool showsCrafting(Kind k) { return k == Kind::Plain || k == Kind::Table || k == Kind::Forge; }
bool showsEquipment(Kind k) { return k == Kind::Plain || k == Kind::Table || k == Kind::Forge || k == Kind::Creative; }

// Within float rounding.
bool inside(const glm::vec4& r, glm::vec2 size, float margin)
{
    // Loosens the limit by a thousandth of a unit. With a margin of 14 in a 1280 wide window, a
    // left edge of 13.999 and a right edge of 1266.001 still pass.
    margin -= 1e-3f;
    return r.x >= margin && r.y >= margin && r.x + r.z <= size.x - margin && r.y + r.w <= size.y - margin;
}

// Always inside the window; one that fits keeps 14 units from the edges and 48 from the top.
void expectInside(const glm::vec4& r, glm::vec2 size)
{
    EXPECT_TRUE(inside(r, size, 0.0f)) << r.x << "," << r.y << "," << r.z << "," << r.w;
    // 28 is 14 on both sides, and 62 is 48 at the top plus 14 at the bottom. In a 1280x720 window
    // a pane up to 1252x658 must keep its margins. A larger one has no room for them and only has
    // to stay within the window.
    if (r.z <= size.x - 28.0f && r.w <= size.y - 62.0f) {
        EXPECT_TRUE(inside(r, size, 14.0f)) << r.x << "," << r.y << "," << r.z << "," << r.w;
        EXPECT_GE(r.y, 48.0f - 1e-3f);
    }
}

// The position depends on x alone, so different x values give different machines and equal ones
// give the same machine. The hub test relies on this to follow a machine through a reordered list.
JadeMachines::MachineOverview machineAt(int x)
{
    JadeMachines::MachineOverview m;
    m.position = {x, 64, -x};
    return m;
}

} // namespace

TEST(InventoryScreenState, FreshScreen)
{
    ScreenFixture f;
    const InventoryScreen& s = f.screen;
    EXPECT_FALSE(s.isOpen());
    EXPECT_TRUE(s.visible_);
    // No layout has run and the screen has not seen the HUD yet, so this is the screen's own
    // starting size. It happens to equal the size the fixture gives the HUD.
    EXPECT_EQ(s.layoutSize_, glm::vec2(1280.0f, 720.0f));
    EXPECT_EQ(s.consoleSelected_, -1);
    EXPECT_EQ(s.hubAmount_, 1);
    EXPECT_EQ(s.difficulty_, 2);
    EXPECT_TRUE(s.cursor_.empty());
    EXPECT_EQ(s.paneGesture_, InventoryScreen::PaneNone);
    EXPECT_EQ(s.board_.mode, NoteBoard::Free);
}

TEST(InventoryScreenState, OpenKindsSetTheirFlags)
{
    // Filled by position from the rows below. All fields are bool, so a field inserted in the
    // middle would shift the later values without a compile error; add new ones together with
    // their column. A pouch counts as a chest too, the hub is machine, powered and Jade at once,
    // and the foundry has machine slots without the machine flag.
    struct Flags {
        bool chest, pouch, creative, machine, powered, jade, foundry, forge, chestSlots, machineSlots;
    };
    struct Case {
        Kind kind;
        Flags want;
    };
    const Case kCases[] = {
        {Kind::Plain, {false, false, false, false, false, false, false, false, false, false}},
        {Kind::Creative, {false, false, true, false, false, false, false, false, false, false}},
        {Kind::Chest, {true, false, false, false, false, false, false, false, true, false}},
        {Kind::Pouch, {true, true, false, false, false, false, false, false, true, false}},
        {Kind::Furnace, {false, false, false, true, false, false, false, false, false, true}},
        {Kind::Combustion, {false, false, false, true, false, false, false, false, false, true}},
        {Kind::Refinery, {false, false, false, true, true, false, false, false, false, true}},
        {Kind::Derrick, {false, false, false, true, true, false, false, false, false, true}},
        {Kind::Hub, {false, false, false, true, true, true, false, false, false, true}},
        {Kind::Foundry, {false, false, false, false, false, false, true, false, false, true}},
        {Kind::Forge, {false, false, false, false, false, false, false, true, false, false}},
    };
    for (const Case& c : kCases) {
        ScreenFixture f;
        InventoryScreen& s = f.screen;
        // Dirties the state first, so that the checks after opening prove a reset and not just a
        // default value. The focus and the held stack are dirtied for the opposite reason: opening
        // must not touch them.
        s.storagePage_ = 3;
        s.craftScroll_ = 2;
        s.search_ = "abc";
        s.controllerIndex_ = 5;
        s.controllerActive_ = s.controllerOnExtra_ = true;
        s.searchFocused_ = true;
        s.cursor_ = ItemStack(item("stone"), 3);
        openKind(f, c.kind);
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_TRUE(s.isOpen());
        EXPECT_EQ(s.storagePage_, 0);
        EXPECT_EQ(s.craftScroll_, 0);
        EXPECT_TRUE(s.search_.empty());
        EXPECT_EQ(s.controllerIndex_, -1);
        EXPECT_FALSE(s.controllerActive_ || s.controllerOnExtra_);
        EXPECT_TRUE(s.searchFocused_);      // left alone
        EXPECT_EQ(s.cursor_.count, 3);      // left alone
        const Flags& w = c.want;
        EXPECT_EQ(s.chest_, w.chest);
        EXPECT_EQ(s.pouch_, w.pouch);
        EXPECT_EQ(s.creative_, w.creative);
        EXPECT_EQ(s.machine_, w.machine);
        EXPECT_EQ(s.powered_, w.powered);
        EXPECT_EQ(s.jadeMachine_, w.jade);
        EXPECT_EQ(s.foundry_, w.foundry);
        EXPECT_EQ(s.infernoForge_, w.forge);
        EXPECT_EQ(s.chestSlots_ != nullptr, w.chestSlots);
        EXPECT_EQ(s.machineSlots_ != nullptr, w.machineSlots);
    }
}

TEST(InventoryScreenState, WhatEachOpenKeepsAndResets)
{
    // One screen goes through the whole sequence on purpose, so each step starts from what the
    // step before left behind. Reordering the steps changes what is tested.
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    s.craftCategory_ = 3;
    s.openChest(f.slots.data());
    EXPECT_EQ(s.craftCategory_, 3);
    s.open(true);
    EXPECT_EQ(s.craftCategory_, 0);
    EXPECT_TRUE(s.atTable_);
    s.openChest(f.slots.data());
    EXPECT_TRUE(s.atTable_); // only the own inventory, the foundry and the forge set it
    s.openMetalFoundry(f.slots.data());
    EXPECT_FALSE(s.atTable_);

    // Leftovers of an earlier hub visit: amount, repeat and battery text. Opening the hub must put
    // them back, or an old order amount would show up for the next visit.
    s.hubAmount_ = 9;
    s.hubRepeat_ = true;
    s.batteryText_ = "12";
    s.openJadeMachine(f.slots.data(), BlockId::MachineManagementHub, {machineAt(1), machineAt(2)});
    EXPECT_EQ(s.machineMode_, MachineMode::ElectricSmelter);
    EXPECT_EQ(s.hubOverview_.size(), 2u);
    EXPECT_EQ(s.hubAmount_, 1);
    EXPECT_FALSE(s.hubRepeat_);
    EXPECT_TRUE(s.batteryText_.empty());
    s.close();
    s.openChest(f.slots.data());
    // The powered flag outlives both close and the opening of a chest, while the Jade flag is
    // cleared. So powered_ alone does not tell that a powered machine is open; look at machine_ as
    // well.
    EXPECT_TRUE(s.powered_);
    EXPECT_FALSE(s.jadeMachine_);

    s.creativePage_ = 4;
    s.openCreative();
    EXPECT_EQ(s.creativePage_, 0);
    // The same opener can clear the powered flag or set it, depending on the mode. The flag is
    // still true from the hub here, so the first check shows a real change.
    s.openTechMachine(f.slots.data(), MachineMode::Reactor);
    EXPECT_FALSE(s.powered_);
    s.openTechMachine(f.slots.data(), MachineMode::ElectricSmelter);
    EXPECT_TRUE(s.powered_);
    s.machineBlock_ = BlockId::MachineManagementHub;
    s.openInfernoForge();
    EXPECT_EQ(s.machineBlock_, BlockId::Air);
    EXPECT_EQ(s.craftCategory_, 0);
}

TEST(InventoryScreenState, CloseStowsTheHeldStackWhole)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    int dropped = 0;
    std::vector<std::string> events;
    s.onDrop_ = [&](const ItemStack&) { ++dropped; };
    // The close callback must run between two steps: after the held stack is stowed and before the
    // chest flag is cleared. A handler can then still see what kind of screen is closing, with
    // nothing left on the cursor.
    s.onClose_ = [&] {
        events.push_back(s.cursor_.empty() && s.chest_ ? "closing, stowed" : "wrong order");
    };
    s.openChest(f.slots.data());
    // A caged animal makes the loss of extra data visible. Stowing by id and count alone would
    // still put a cage into storage, but an empty one, and the comparison of the caged data below
    // would fail.
    ItemStack cage(items::AnimalCage, 1);
    cage.caged.type = 12;
    cage.caged.familyId = 77;
    cage.caged.health = 0.5f;
    s.cursor_ = cage;
    s.searchFocused_ = s.controllerKeyboardOpen_ = true;
    s.paneGesture_ = InventoryScreen::DragInventory;
    s.dragMode_ = 1;
    s.craftCategory_ = 4;
    s.close();
    EXPECT_EQ(events, std::vector<std::string>{"closing, stowed"});
    // Storage has room for the cage, so nothing may fall to the ground. A count above zero would
    // mean the stack was dropped instead of stowed.
    EXPECT_EQ(dropped, 0);
    EXPECT_TRUE(s.cursor_.empty());
    const auto& storage = f.inventory.storage();
    const auto it = std::find_if(storage.begin(), storage.end(), [](const ItemStack& st) { return st.id == items::AnimalCage; });
    ASSERT_NE(it, storage.end());
    EXPECT_EQ(it->caged, cage.caged);
    EXPECT_FALSE(s.isOpen() || s.chest_ || s.searchFocused_ || s.controllerKeyboardOpen_);
    EXPECT_EQ(s.chestSlots_, nullptr);
    EXPECT_EQ(s.paneGesture_, InventoryScreen::PaneNone);
    EXPECT_EQ(s.dragMode_, -1);
    EXPECT_EQ(s.craftCategory_, 4); // kept for the next open
}

TEST(InventoryScreenState, BackOutClosesOnlyTheKeyboard)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    s.open(false);
    s.controllerKeyboardOpen_ = s.searchFocused_ = true;
    // The return value says whether the step was used up. The first call closes the on-screen
    // keyboard and drops the search focus with it; the second finds nothing to close and returns
    // false, leaving the caller to decide about the screen itself.
    EXPECT_TRUE(s.backOut());
    EXPECT_FALSE(s.controllerKeyboardOpen_ || s.searchFocused_);
    EXPECT_FALSE(s.backOut());
    EXPECT_TRUE(s.isOpen());
}

// The search and the hub's name field both hold the keys; Escape's first step
// takes them back one field at a time and leaves the screen open.
TEST(InventoryScreenState, TextFieldsHoldTheKeysUntilLeft)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    Input input;
    s.openCreative();
    // With no field focused the three questions agree on false. takingText and capturesKeyboard
    // have to stay in step: if only one of them knew about a field, typed letters could also act
    // as game keys.
    EXPECT_FALSE(s.takingText() || s.capturesKeyboard(input) || s.leaveTextField());
    s.searchFocused_ = true;
    EXPECT_TRUE(s.takingText() && s.capturesKeyboard(input));
    EXPECT_TRUE(s.leaveTextField());
    EXPECT_FALSE(s.takingText() || s.searchFocused_ || s.leaveTextField());
    EXPECT_TRUE(s.isOpen());

    s.openJadeMachine(f.slots.data(), BlockId::MachineManagementHub, {machineAt(0)});
    s.hubRenaming_ = true;
    EXPECT_TRUE(s.takingText() && s.capturesKeyboard(input)) << "the open key types into the name";
    EXPECT_TRUE(s.leaveTextField());
    EXPECT_FALSE(s.hubRenaming_ || s.takingText());
    EXPECT_TRUE(s.isOpen());

    // Opening leaves the search focus alone, so close has to be the one that clears it. Otherwise
    // the next screen would come up with the keys already taken by the search.
    s.searchFocused_ = true;
    s.close();
    EXPECT_FALSE(s.leaveTextField()) << "a closed screen has no field";
}

TEST(InventoryScreenState, CreativeLibrary)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    s.openCreative();
    // giveable_ is the full library and giveableView_ the filtered copy that the palette pages
    // through. An item left out of the first can never turn up in the second.
    const auto has = [&](ItemId id) { return std::find(s.giveable_.begin(), s.giveable_.end(), id) != s.giveable_.end(); };
    EXPECT_FALSE(has(198));                               // the corn guard spawner
    EXPECT_FALSE(has(item("villager_spawn_egg")));        // an egg that spawns nothing
    EXPECT_FALSE(has(item("retired_crude_oil")));         // cannot be held
    EXPECT_TRUE(has(item("stone")));
    EXPECT_TRUE(std::is_sorted(s.giveable_.begin(), s.giveable_.end()));

    const ItemId toy = item("wobble_toy");
    const auto shown = [&](ItemId id) {
        return std::find(s.giveableView_.begin(), s.giveableView_.end(), id) != s.giveableView_.end();
    };
    // The view is a stored list, so changing the setting does nothing until the refresh rebuilds
    // it. That the second refresh sees the new value also shows that the screen reads the
    // fixture's settings and not a copy taken at construction.
    s.refreshGiveableView();
    EXPECT_FALSE(shown(toy));
    f.settings.developerMode = true;
    s.refreshGiveableView();
    EXPECT_TRUE(shown(toy));

    // Each row names an item the category takes and one it refuses. Category 0 takes everything,
    // so its row has an empty second name and skips the refusal check.
    struct Case {
        int category;
        const char* in;
        const char* out;
    };
    const Case kCases[] = {
        {1, "stone", "stick"},           {2, "compass", "stone"},       {3, "diamond_sword", "compass"},
        {3, "wolf_spirit_tome", "stick"}, {4, "bread", "stone"},         {4, "animal_feed", "stick"},
        {5, "stick", "stone"},           {6, "cow_spawn_egg", "stick"},  {0, "stick", ""},
    };
    for (const Case& c : kCases) {
        EXPECT_TRUE(InventoryScreen::creativeCategoryContains(item(c.in), c.category)) << c.in;
        if (c.out[0] != '\0') {
            EXPECT_FALSE(InventoryScreen::creativeCategoryContains(item(c.out), c.category)) << c.out;
        }
    }
    // A category number past the last chip filters nothing, the same as category 0, so a bad index
    // shows the full library and not an empty one.
    EXPECT_TRUE(InventoryScreen::creativeCategoryContains(item("stick"), 9));

    // A search that matches nothing empties the view and resets the page, not the backpack page.
    s.creativeCategory_ = 0;
    s.creativePage_ = 3;
    s.storagePage_ = 2;
    s.search_ = "zzzz";
    s.refreshGiveableView();
    EXPECT_TRUE(s.giveableView_.empty());
    EXPECT_EQ(s.creativePage_, 0);
    EXPECT_EQ(s.storagePage_, 2);
}

TEST(InventoryScreenState, LibraryPagesOf45)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    s.openCreative();
    // A copy, because the loop assigns from it into giveable_ itself; a vector must not be
    // assigned from its own range. The first 46 items also have to pass the view's filter, which
    // the size check in the loop confirms.
    const std::vector<uint16_t> all = s.giveable_;
    for (const size_t n : {45u, 46u}) {
        s.giveable_.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
        s.creativePage_ = 5;
        s.refreshGiveableView();
        ASSERT_EQ(s.giveableView_.size(), n);
        // A page holds 45 cells. 45 items fit on one page, so page 5 is pulled back to index 0;
        // the 46th item opens a second page, so the last index is 1.
        EXPECT_EQ(s.creativePage_, n == 45 ? 0 : 1);
    }
}

TEST(InventoryScreenState, StoragePageClamp)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    struct Case {
        float height;
        int page;
        int want;
    };
    // One page shows 140 units, three rows of 44 with two gaps of 4, and each started step of 48
    // beyond that adds a page. A height of 141 or 188 gives two pages, so page 2 falls back to 1;
    // 189 gives three, so page 2 stands. Negative pages become 0.
    const Case kCases[] = {{0, 5, 0}, {140, 1, 0}, {141, 1, 1}, {188, 1, 1}, {188, 2, 1}, {189, 2, 2}, {300, -4, 0}};
    for (const Case& c : kCases) {
        s.boardHeight_ = c.height;
        s.storagePage_ = c.page;
        s.refreshStorageView();
        EXPECT_EQ(s.storagePage_, c.want) << c.height << " " << c.page;
    }
}

TEST(InventoryScreenState, FurnaceTake)
{
    struct Case {
        MachineMode mode;
        ItemStack held;
        ItemStack output;
        int heldAfter;
        bool taken;
    };
    // The row numbers below are built around a stack limit of 64, and the assertion stops the test
    // if the item's limit changes. A hand of 60 plus 10 would be 70 and is refused whole, while 54
    // plus 10 lands exactly on 64 and is taken.
    const ItemId iron = item("animal_feed"); // stacks to 64
    ASSERT_EQ(ItemRegistry::get(iron).maxStack, 64);
    const Case kCases[] = {
        {MachineMode::Furnace, ItemStack(iron, 60), ItemStack(iron, 10), 60, false},
        {MachineMode::Furnace, ItemStack(iron, 54), ItemStack(iron, 10), 64, true},
        {MachineMode::Furnace, ItemStack(), ItemStack(iron, 10), 10, true},
        {MachineMode::Furnace, ItemStack(items::Coal, 1), ItemStack(iron, 10), 1, false},
        {MachineMode::Furnace, ItemStack(), ItemStack(), 0, false},
        {MachineMode::Combustion, ItemStack(), ItemStack(iron, 10), 0, false},
    };
    for (const Case& c : kCases) {
        ScreenFixture f;
        f.screen.openFurnace(f.slots.data(), c.mode);
        // Slot 2 is the output. Combustion has no output to take from, so even a stack placed
        // there must stay where it is.
        f.slots[2] = c.output;
        f.screen.cursor_ = c.held;
        f.screen.doFurnaceTake();
        EXPECT_EQ(f.screen.cursor_.count, c.heldAfter);
        // Taking is all or nothing. The slot ends up empty if the stack was taken or if it was
        // empty from the start; a partial take would leave a remainder and fail here.
        EXPECT_EQ(f.slots[2].empty(), c.taken || c.output.empty());
    }
    ScreenFixture f;
    f.screen.doFurnaceTake(); // no machine open: nothing to read
    EXPECT_TRUE(f.screen.cursor_.empty());
}

TEST(InventoryScreenState, HubOverviewKeepsTheSelectedMachine)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    std::vector<JadeMachines::MachineOverview> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(machineAt(i));
    s.openJadeMachine(f.slots.data(), BlockId::MachineManagementHub, ten);
    s.hubSelected_ = 2; // machine 2
    std::vector<JadeMachines::MachineOverview> moved = ten;
    // The selection follows the machine's position, not its index. Machine 2 moves to index 7, so
    // the selection becomes 7 and the page 7 / 3 = 2, which keeps the selected row in view. Ten
    // machines at three a page make four pages.
    std::swap(moved[2], moved[7]);
    s.refreshHubOverview(moved);
    EXPECT_EQ(s.hubSelected_, 7);
    EXPECT_EQ(s.hubPage_, 2);
    EXPECT_EQ(s.hubOverviewPageCount(), 4);

    // Gone: the old index stays, clamped to the new size.
    s.refreshHubOverview({machineAt(20), machineAt(21), machineAt(22)});
    EXPECT_EQ(s.hubSelected_, 2);
    EXPECT_EQ(s.hubPage_, 0);
    // An empty list leaves the selection at 0, not at -1. The index is then out of range, so check
    // that the overview has entries before using it.
    s.refreshHubOverview({});
    EXPECT_EQ(s.hubSelected_, 0);

    // Only the hub takes a list.
    s.openJadeMachine(f.slots.data(), static_cast<BlockId>(263), {});
    s.refreshHubOverview(ten);
    EXPECT_TRUE(s.hubOverview_.empty());

    // Pairs of machine count and page count: the count divided by three and rounded up, but at
    // least 1. Zero machines still give one page, and the fourth and the seventh each start a new
    // one.
    const int kPages[][2] = {{0, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}};
    for (const auto& [n, pages] : kPages) {
        s.hubOverview_.assign(static_cast<size_t>(n), machineAt(0));
        EXPECT_EQ(s.hubOverviewPageCount(), pages) << n;
    }
}

TEST(CraftingPane, TabsAndNames)
{
    EXPECT_EQ(InventoryScreen::craftCategoryCount(), 7);
    EXPECT_STREQ(InventoryScreen::craftCategoryName(1), "Dimensions");
    EXPECT_STREQ(InventoryScreen::craftCategoryName(6), "Machines");
    // Out of range names are empty strings, not null, so a caller can draw the result without a
    // check. An out of range category takes each recipe, much as the creative filter does.
    EXPECT_STREQ(InventoryScreen::craftCategoryName(7), "");
    EXPECT_STREQ(InventoryScreen::craftCategoryName(-1), "");
    Crafting::init();
    for (const Recipe& r : Crafting::recipes()) {
        EXPECT_TRUE(InventoryScreen::craftCategoryContains(r, 7));
        EXPECT_TRUE(InventoryScreen::craftCategoryContains(r, -3));
        // Ids from kBlockCount up are plain items, and the Machines tab lists only blocks, so a
        // recipe for such an item must never appear there.
        if (r.out.id >= kBlockCount) {
            EXPECT_FALSE(InventoryScreen::craftCategoryContains(r, 6));
        }
    }
    Recipe r;
    // Only the first entry spells out std::pair: the list takes its element type from that one,
    // and the braces after it convert to it. Wires count as machines, an ordinary furnace does
    // not.
    for (const auto& [block, machine] : {std::pair{BlockId::Wire, true}, {BlockId::ItemTransferWire, true},
                                         {BlockId::MachineManagementHub, true}, {BlockId::Furnace, false}}) {
        r.out = ItemStack(itemOfBlock(block), 1);
        EXPECT_EQ(InventoryScreen::craftCategoryContains(r, 6), machine) << static_cast<int>(block);
    }
}

TEST(CraftingPane, ListsPerTabSearchAndForge)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    // Three of each material make some recipes craftable and leave others short. Without them the
    // ready list would be empty and the per-tab loop would check nothing.
    for (const char* name : {"planks", "iron_ingot", "stick", "coal", "fiber", "wooden_pickaxe", "steel_ingot"})
        f.inventory.add(item(name), 3);
    s.open(true);
    const std::vector<Recipe>& t = Crafting::recipes();

    s.craftCategory_ = 1;
    s.rebuildCraftLists();
    // The Dimensions tab shows the dimension paths and no recipes; the other filtered tabs do the
    // reverse. Each rebuild therefore has to clear the lists the new tab does not use, or entries
    // from the previous tab would remain.
    EXPECT_TRUE(s.craftReady_.empty() && s.craftNear_.empty() && s.craftNearUnique_.empty());
    EXPECT_EQ(s.craftPaths_, Crafting::dimensionPaths());
    for (int tab = 2; tab <= 6; ++tab) {
        s.craftCategory_ = tab;
        s.rebuildCraftLists();
        EXPECT_TRUE(s.craftPaths_.empty());
        for (const int r : s.craftReady_)
            EXPECT_TRUE(InventoryScreen::craftCategoryContains(t[static_cast<size_t>(r)], tab));
    }
    s.craftCategory_ = 0;
    s.rebuildCraftLists();
    EXPECT_FALSE(s.craftReady_.empty());
    std::vector<ItemId> outs;
    // Several recipes can make the same item, but this list may name each output only once. The
    // count runs before the push, so a second recipe for an item already seen gives 1 and fails.
    for (const int r : s.craftNearUnique_) {
        const ItemId out = t[static_cast<size_t>(r)].out.id;
        EXPECT_EQ(std::count(outs.begin(), outs.end(), out), 0);
        outs.push_back(out);
    }

    // A search lists every matching recipe that cannot be made, in table order.
    s.search_ = "pickaxe";
    s.rebuildCraftLists();
    // Works out the expected list independently by walking the recipe table in index order, so the
    // comparison covers the order as well as the contents. The flags true and false match a screen
    // opened at a table and away from the forge.
    std::vector<int> want;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!Crafting::isDimensionPath(t[i]) && Crafting::stationOk(t[i], true, false) &&
            Crafting::recipeMatchesSearch(t[i], "pickaxe") && !Crafting::canCraft(t[i], f.inventory, true, false))
            want.push_back(static_cast<int>(i));
    }
    // Keeps the comparison below meaningful: with only a few matches, a near list cut to a short
    // length could still be equal.
    EXPECT_GT(want.size(), 14u);
    EXPECT_EQ(s.craftNear_, want);

    s.search_.clear();
    s.openInfernoForge();
    s.rebuildCraftLists();
    for (const std::vector<int>* list : {&s.craftReady_, &s.craftNear_, &s.craftNearUnique_, &s.craftPaths_})
        for (const int r : *list)
            EXPECT_EQ(t[static_cast<size_t>(r)].station, Station::InfernoForge);
    EXPECT_FALSE(s.craftReady_.empty()); // the steel pickaxe
}

TEST(CraftingPane, CraftOntoTheCursorOrIntoStorage)
{
    // An index into the recipe table, so adding or moving recipes ahead of it changes what it
    // means. The assertion in the loop catches that before the counts turn confusing.
    const int stickRecipe = 7; // four sticks from two planks, by hand
    struct Case {
        bool console;
        ItemStack held;
        int heldAfter;
        int stored;
    };
    const ItemId stick = items::Stick;
    // The batch of four goes onto the cursor only if it fits there whole. A hand of 4094 would
    // reach 4098, so all four go to storage and none are split off to top up the hand. A different
    // held item does the same. Console crafting goes to storage even when the hand could take the
    // sticks.
    const Case kCases[] = {
        {false, ItemStack(), 4, 0},
        {false, ItemStack(stick, 10), 14, 0},
        {false, ItemStack(stick, 4094), 4094, 4}, // would pass the stack limit
        {false, ItemStack(items::Coal, 5), 5, 4},
        {true, ItemStack(), 0, 4},
        {true, ItemStack(stick, 10), 10, 4},
    };
    for (const Case& c : kCases) {
        ScreenFixture f;
        f.inventory.add(item("planks"), 2);
        f.screen.open(false);
        f.screen.consoleCrafting_ = c.console;
        f.screen.cursor_ = c.held;
        int crafts = 0;
        // Counts a correct call as 1 and a wrong one as 100, so the single check for 1 covers both
        // how often the callback ran and what it was told. The number passed is the items made,
        // four, not the number of crafts.
        f.screen.onCraft_ = [&](uint16_t id, int n) { crafts += id == stick && n == 4 ? 1 : 100; };
        ASSERT_EQ(Crafting::recipes()[stickRecipe].out.id, stick);
        f.screen.doCraft(stickRecipe, false);
        EXPECT_EQ(crafts, 1);
        EXPECT_EQ(f.screen.cursor_.count, c.heldAfter);
        EXPECT_EQ(f.inventory.count(stick), c.stored);
        EXPECT_EQ(f.inventory.count(item("planks")), 0);
    }
}

TEST(CraftingPane, CraftAllNightmareBedAndBadIndices)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    // Two planks a craft: seven planks allow three crafts, which gives 3 x 4 = 12 sticks and
    // leaves one plank. The callback runs once per craft, not once for the whole batch.
    f.inventory.add(item("planks"), 7); // three crafts of sticks, one plank left
    s.open(false);
    int crafts = 0;
    s.onCraft_ = [&](uint16_t, int) { ++crafts; };
    s.doCraft(7, true);
    EXPECT_EQ(crafts, 3);
    EXPECT_EQ(s.cursor_.count, 12);
    EXPECT_EQ(f.inventory.count(item("planks")), 1);
    s.doCraft(7, true); // nothing left to make
    // The index just below the table and the one just past its end. Both must be ignored without a
    // callback, so the count stays at three.
    s.doCraft(-1, false);
    s.doCraft(static_cast<int>(Crafting::recipes().size()), false);
    EXPECT_EQ(crafts, 3);

    const int bed = 164;
    ASSERT_EQ(Crafting::recipes()[bed].out.id, itemOfBlock(BlockId::Bed));
    // Two more planks join the one left over from the sticks, which makes three planks and three
    // wool for the bed.
    f.inventory.add(item("planks"), 2);
    f.inventory.add(item("wool"), 3);
    s.cursor_ = ItemStack();
    s.open(true);
    // Difficulty 4 refuses the bed and 3 allows it. The refusal must come before any material is
    // taken: the second attempt uses the same planks and wool and would fail if the first had
    // spent them.
    s.difficulty_ = 4;
    s.doCraft(bed, false);
    EXPECT_TRUE(s.cursor_.empty());
    s.difficulty_ = 3;
    s.doCraft(bed, false);
    EXPECT_EQ(s.cursor_.id, itemOfBlock(BlockId::Bed));
}

TEST(CraftingPane, ScrollTargetAndVisibleRows)
{
    // The inventory pane covers 100 to 300 both ways, the crafting pane 250 to 350 across and 50
    // to 150 down. The result is 2 for crafting, 1 for inventory and 0 for neither. At (300, 100)
    // both match and crafting wins, unless it is hidden. Edges count as inside: (350, 150) still
    // hits and (351, 150) misses.
    const glm::vec4 inv(100, 100, 200, 200);
    const glm::vec4 craft(250, 50, 100, 100); // overlaps the inventory pane
    struct Case {
        glm::vec2 p;
        bool shown;
        int want;
    };
    const Case kCases[] = {
        {{300, 100}, true, 2}, {{300, 100}, false, 1}, {{350, 150}, true, 2}, {{150, 150}, true, 1},
        {{351, 150}, true, 0}, {{50, 50}, true, 0},    {{100, 300}, false, 1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(InventoryScreen::scrollTargetForPoint(inv, craft, c.p, c.shown), c.want) << c.p.x << "," << c.p.y;
    // Pairs of window height and rows: one up to 520, two up to 640, four above that. It never
    // gives three, so the row count jumps at 641.
    const int kRows[][2] = {{480, 1}, {520, 1}, {521, 2}, {600, 2}, {640, 2}, {641, 4}, {720, 4}};
    for (const auto& [h, rows] : kRows)
        EXPECT_EQ(InventoryScreen::visibleCraftRowsForHeight(static_cast<float>(h)), rows) << h;
}

TEST(InventoryLayout, WorkedExampleAt1280x720)
{
    ScreenFixture f;
    f.screen.open(false);
    f.layout();
    const glm::vec2 size = f.size();
    // The crafting pane is centred on the backpack grid: 676 + 368 / 2 = 860, and the grid runs
    // from 646 to 1074 with the same middle. Its 428 units are nine slots of 44 with eight gaps of
    // 4. The equipment pane is centred on the window height: 120 + 480 / 2 = 360.
    EXPECT_EQ(f.screen.craftingPanelRect(size), glm::vec4(676, 48, 368, 251));
    EXPECT_EQ(f.screen.equipmentPanelRect(size), glm::vec4(186, 120, 400, 480));
    EXPECT_FLOAT_EQ(f.screen.inventoryScale_, 1.0f);
    const glm::vec4 grid = gridBounds(f.screen);
    EXPECT_FLOAT_EQ(grid.x, 646.0f);
    EXPECT_FLOAT_EQ(grid.x + grid.z, 1074.0f);
    EXPECT_FLOAT_EQ(grid.y, 454.0f);
    const glm::vec4 hotbar = f.screen.regionRect(InventoryScreen::RegHotbar);
    EXPECT_FLOAT_EQ(hotbar.y + hotbar.w, 662.0f);
    // The offsets the settings hold once the layout is done. The grid and hotbar numbers above
    // belong to these offsets, so a change here moves them too.
    EXPECT_FLOAT_EQ(f.settings.inventoryUiY, -8.0f);
    EXPECT_FLOAT_EQ(f.settings.inventoryUiX, 0.0f);

    // Equipment: right of nothing, left of the inventory pane, slots inside it.
    const glm::vec4 eq = f.screen.equipmentPanelRect(size);
    EXPECT_LT(eq.x + eq.z, f.screen.inventoryPanelRect().x);
    const auto equipment = viewsOf(f.screen, [](const View& v) {
        return v.region == InventoryScreen::RegArmor || v.region == InventoryScreen::RegOffhand;
    });
    ASSERT_EQ(equipment.size(), 6u);
    for (const View* v : equipment)
        EXPECT_TRUE(v->x >= eq.x && v->y >= eq.y && v->x + v->w <= eq.x + eq.z && v->y + v->h <= eq.y + eq.w);
}

// Whatever the stored offsets and scales, every pane stays in the window.
TEST(InventoryLayout, PanesStayInsideTheWindow)
{
    const glm::vec2 kSizes[] = {{1280, 720}, {640, 480}, {1600, 720}, {960, 720}};
    const float kOffsets[] = {0.0f, 1000.0f, -1000.0f};
    const float kScales[] = {0.65f, 1.0f, 1.5f, 3.0f};
    for (const glm::vec2 size : kSizes) {
        for (const Kind kind : kKinds) {
            for (const float off : kOffsets) {
                for (const float scale : kScales) {
                    // A new fixture for each of the 4 x 13 x 3 x 4 = 624 combinations, so no
                    // offset or scale carries over from the combination before it.
                    ScreenFixture f;
                    f.resize(size.x, size.y);
                    // The panes get the same offset, far beyond the window. The vertical one has
                    // the opposite sign, so 1000 pushes right and up by 700, and -1000 pushes left
                    // and down; each window edge is tried.
                    f.settings.inventoryUiX = f.settings.equipmentUiX = f.settings.craftingUiX = off;
                    f.settings.inventoryUiY = f.settings.equipmentUiY = f.settings.craftingUiY = -off * 0.7f;
                    f.settings.inventoryUiScale = f.settings.equipmentUiScale = f.settings.craftingUiScale = scale;
                    openKind(f, kind);
                    f.layout();
                    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " kind " << static_cast<int>(kind)
                                                    << " offset " << off << " scale " << scale);
                    const glm::vec4 panel = f.screen.inventoryPanelRect();
                    expectInside(panel, size);
                    if (showsCrafting(kind))
                        expectInside(f.screen.craftingPanelRect(size), size);
                    if (showsEquipment(kind))
                        expectInside(f.screen.equipmentPanelRect(size), size);
                    for (const View& v : f.screen.views_) {
                        if (!v.hidden && !v.note) {
                            EXPECT_TRUE(inside({v.x, v.y, v.w, v.h}, size, 0.0f));
                        }
                    }
                    // The hotbar keeps its gap below the backpack grid.
                    const glm::vec4 grid = gridBounds(f.screen);
                    const glm::vec4 hotbar = f.screen.regionRect(InventoryScreen::RegHotbar);
                    EXPECT_GE(hotbar.y - (grid.y + grid.w), 15.9f);
                    // The gap is at least 24 and grows with the scale once 16 times the scale
                    // passes that, from 1.5 up: a scale of 3 needs 48. It uses the scale the
                    // layout settled on, not the one asked for, as the two can differ when a pane
                    // has to shrink.
                    EXPECT_GE(hotbar.y - (grid.y + grid.w) + 1e-3f, std::max(24.0f, 16.0f * f.screen.inventoryScale_));
                }
            }
        }
    }
}

TEST(InventoryLayout, ViewOrderPerOpenKind)
{
    struct Case {
        Kind kind;
        int containerViews;
        bool equipment;
    };
    const Case kCases[] = {
        {Kind::Plain, 0, true},    {Kind::Chest, 27, false},   {Kind::Pouch, 1, false},   {Kind::Furnace, 3, false},
        {Kind::Hub, 20, false},    {Kind::JadeMachine, 3, false}, {Kind::Foundry, 4, false}, {Kind::Forge, 0, true},
    };
    for (const Case& c : kCases) {
        ScreenFixture f;
        openKind(f, c.kind);
        f.layout();
        const auto& v = f.screen.views_;
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The order is container slots, 27 backpack cells, nine hotbar slots, with six equipment
        // slots more where they are shown. A chest gives 27 + 27 + 9 = 63 and the plain inventory
        // 27 + 9 + 6 = 42. Other tests index views_ by this order. The inventory must be empty
        // here, since notes would add views.
        ASSERT_EQ(v.size(), static_cast<size_t>(c.containerViews + 27 + 9 + (c.equipment ? 6 : 0)));
        for (int i = 0; i < c.containerViews; ++i)
            EXPECT_EQ(v[static_cast<size_t>(i)].region, InventoryScreen::RegContainer);
        for (int i = 0; i < 27; ++i)
            EXPECT_TRUE(v[static_cast<size_t>(c.containerViews + i)].drop);
        // Compares addresses, not contents. A hotbar view has to point at the inventory's own
        // slot, because an edit through a copy would be lost. The chest and furnace checks below
        // hold their slots to the same rule.
        for (int j = 0; j < 9; ++j)
            EXPECT_EQ(v[static_cast<size_t>(c.containerViews + 27 + j)].st, &f.inventory.slot(j));
    }
    ScreenFixture f;
    f.screen.openChest(f.slots.data());
    f.layout();
    for (size_t i = 0; i < 27; ++i)
        EXPECT_EQ(f.screen.views_[i].st, &f.slots[i]);
    f.screen.openFurnace(f.slots.data(), MachineMode::Furnace);
    f.layout();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(f.screen.views_[i].st, &f.slots[i]);
    EXPECT_TRUE(f.screen.views_[2].output);
}

TEST(InventoryLayout, MachineSlotsPerMode)
{
    // Covers the mode values 0 to 7. A mode added past these needs the bound raised, or it goes
    // unchecked.
    for (int m = 0; m < 8; ++m) {
        const MachineMode mode = static_cast<MachineMode>(m);
        ScreenFixture f;
        if (machineIsElenPowered(mode))
            f.screen.openTechMachine(f.slots.data(), mode);
        else
            f.screen.openFurnace(f.slots.data(), mode);
        f.layout();
        SCOPED_TRACE(m);
        const View& input = f.screen.views_[0];
        const View& fuel = f.screen.views_[1];
        const View& output = f.screen.views_[2];
        const float s = f.screen.inventoryScale_;
        // Combustion burns fuel without an input and the derrick needs no input either. Elen
        // powered modes hide the fuel slot, so the derrick shows nothing but its output.
        const bool noInput = mode == MachineMode::Combustion || mode == MachineMode::Derrick;
        EXPECT_EQ(input.hidden && input.locked, noInput);
        EXPECT_EQ(fuel.hidden && fuel.locked, machineIsElenPowered(mode));
        // A shown input or fuel slot takes items; only a slot the machine cannot use is shut.
        EXPECT_EQ(input.locked, input.hidden);
        // A hidden slot carries the output flag as well as the lock. The views stay in the list so
        // that indices 0, 1 and 2 keep their meaning in each mode.
        EXPECT_EQ(input.output, input.hidden);
        EXPECT_EQ(fuel.locked, fuel.hidden);
        EXPECT_EQ(fuel.output, fuel.hidden);
        EXPECT_EQ(output.hidden, mode == MachineMode::Combustion);
        EXPECT_TRUE(output.output);
        // Combustion has no visible input, so its row starts at the fuel slot. In the derrick both
        // are hidden, yet the input still has a position and the output is measured from it.
        const View& first = mode == MachineMode::Combustion ? fuel : input;
        EXPECT_FLOAT_EQ(output.y, first.y);
        EXPECT_GE(output.x - (first.x + first.w), 40.0f * s);
        if (!input.hidden && !fuel.hidden) {
            EXPECT_FLOAT_EQ(fuel.x, input.x);
            EXPECT_GE(fuel.y - (input.y + input.h), 30.0f * s);
        }
        if (mode == MachineMode::Combustion) {
            const glm::vec4 grid = gridBounds(f.screen);
            // The output is hidden in Combustion but still takes up its room: it is the pair of
            // fuel and output that is centred on the grid, not the fuel slot alone.
            EXPECT_NEAR((fuel.x + output.x + output.w) / 2.0f, grid.x + grid.z / 2.0f, 1e-3f);
        }
        // The guide strip sits between the machine row and the backpack.
        const glm::vec4 guide = f.screen.machineGuideRect();
        const glm::vec4 panel = f.screen.inventoryPanelRect();
        EXPECT_GT(guide.z, 0.0f);
        EXPECT_GT(guide.w, 0.0f);
        EXPECT_LE(guide.y + guide.w, gridBounds(f.screen).y);
        for (const View* v : {&input, &fuel, &output}) {
            if (v->hidden)
                continue;
            EXPECT_LE(v->y + v->h, guide.y);
            EXPECT_GE(v->y - panel.y, 73.0f);
        }
    }
}

TEST(InventoryLayout, FoundryRow)
{
    ScreenFixture f;
    f.screen.openMetalFoundry(f.slots.data());
    f.layout();
    const auto& v = f.screen.views_;
    // Views 0, 1 and 2 form one row from left to right, with the output last. View 3 sits below
    // that row and above the backpack.
    EXPECT_FLOAT_EQ(v[0].y, v[1].y);
    EXPECT_FLOAT_EQ(v[1].y, v[2].y);
    EXPECT_LT(v[0].x + v[0].w, v[1].x);
    EXPECT_LT(v[1].x + v[1].w, v[2].x);
    EXPECT_TRUE(v[2].output);
    EXPECT_GT(v[3].y, v[0].y + v[0].h);
    EXPECT_LT(v[3].y + v[3].h, gridBounds(f.screen).y);
    // The foundry has no guide strip, and an all-zero rectangle says so. Check for a zero size
    // before drawing into it.
    EXPECT_EQ(f.screen.machineGuideRect(), glm::vec4(0.0f));
}

TEST(InventoryLayout, NotesInsideTheScrolledWindow)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    s.open(false);
    f.layout();
    EXPECT_TRUE(viewsOf(s, [](const View& v) { return v.note; }).empty());
    EXPECT_EQ(viewsOf(s, [](const View& v) { return v.drop; }).size(), 27u);

    // Four items whose remembered spots lie around a window scrolled 100 down.
    struct Note {
        const char* name;
        float y;
        bool shown;
    };
    // The window shows 100 to 240 of the board and a note is 44 tall. A note at 56 ends at 100 and
    // just touches the top edge, so it is shown; one at 55 ends at 99 and is not. At the bottom
    // 240 still touches and 241 is out.
    const Note kNotes[] = {{"stone", 56, true}, {"dirt", 55, false}, {"sand", 240, true}, {"gravel", 241, false}};
    for (const Note& n : kNotes) {
        f.inventory.add(item(n.name), 1);
        s.board_.spots[n.name] = {0.0f, n.y};
    }
    s.boardScroll_ = 100.0f;
    f.layout();
    EXPECT_FLOAT_EQ(s.boardScroll_, 100.0f);
    // The content ends where the lowest note does: 241 + 44 = 285. Notes outside the window count
    // too, or the scroll could never reach them.
    EXPECT_FLOAT_EQ(s.boardHeight_, 285.0f);
    for (const Note& n : kNotes) {
        const auto notes = viewsOf(s, [&](const View& v) { return v.note && v.st->id == item(n.name); });
        EXPECT_EQ(notes.size(), n.shown ? 1u : 0u) << n.name;
    }
    // The scroll never passes the content.
    s.boardScroll_ = 1000.0f;
    f.layout();
    // The furthest scroll is the content less one window: 285 - 140 = 145. The layout writes the
    // corrected value back, so the stored scroll is valid afterwards.
    EXPECT_FLOAT_EQ(s.boardScroll_, 145.0f);
    s.boardScroll_ = -5.0f;
    f.layout();
    EXPECT_FLOAT_EQ(s.boardScroll_, 0.0f);
    // The search filters notes outside the library.
    s.search_ = "STO";
    f.layout();
    for (const View* v : viewsOf(s, [](const View& v) { return v.note; }))
        EXPECT_EQ(v->st->id, item("stone"));
}

TEST(InventoryLayout, PalettePages)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    s.openCreative();
    f.layout();
    // Makes sure the resize to 50 only cuts the list. On a shorter one it would append zero ids,
    // and the page would show entries that are not in the library.
    ASSERT_GT(s.giveableView_.size(), 90u);
    s.giveableView_.resize(50);
    s.creativePage_ = 1;
    f.layout();
    const auto palette = viewsOf(s, [](const View& v) { return v.region == InventoryScreen::RegPalette; });
    ASSERT_EQ(palette.size(), 45u);
    for (size_t i = 0; i < 45; ++i) {
        // Page 1 starts at entry 45, so entries 45 to 49 fill the first five cells. The other 40
        // cells stay as empty views, which keeps the palette the same size on its last page.
        if (i < 5) {
            EXPECT_EQ(palette[i]->st->id, s.giveableView_[45 + i]);
        }
        else
            EXPECT_TRUE(palette[i]->st->empty());
    }
    EXPECT_EQ(s.views_.back().region, InventoryScreen::RegTrash);
    glm::vec4 up, down;
    EXPECT_TRUE(s.paletteArrowRects(up, down));
    // The arrows depend on the current list length: 45 entries fit on one page and need none. The
    // answer changes without a new layout.
    s.giveableView_.resize(45);
    EXPECT_FALSE(s.paletteArrowRects(up, down));
}

TEST(InventoryPanes, PanelAndContainerButtons)
{
    for (const Kind kind : kKinds) {
        ScreenFixture f;
        openKind(f, kind);
        f.layout();
        const glm::vec4 panel = f.screen.inventoryPanelRect();
        EXPECT_GE(panel.y, 14.0f);
        EXPECT_LE(panel.y + panel.w, 720.0f - 13.9f);
        glm::vec4 loot, dump;
        const bool buttons = f.screen.containerButtonRects(loot, dump);
        // A pouch sets the chest flag too but has no loot and dump buttons, so testing chest_
        // alone is not enough to decide whether to show them.
        EXPECT_EQ(buttons, kind == Kind::Chest) << static_cast<int>(kind);
        if (!buttons)
            continue;
        const glm::vec4 chest = f.screen.regionRect(InventoryScreen::RegContainer);
        EXPECT_LE(loot.y + loot.w, chest.y);
        EXPECT_LE(dump.y + dump.w, chest.y);
        EXPECT_LT(loot.x + loot.z, dump.x);
        EXPECT_FLOAT_EQ(dump.x + dump.z, chest.x + chest.z);
    }
}

TEST(InventoryPanes, BoardPagesAndArrows)
{
    ScreenFixture f;
    f.screen.open(false);
    f.layout();
    struct Case {
        float height;
        int pages;
    };
    const Case kCases[] = {{0, 1}, {140, 1}, {141, 2}, {188, 2}, {189, 3}, {236, 3}};
    for (const Case& c : kCases) {
        // Set straight after the layout, since the page count and the arrows read the height at
        // the time of the call. The heights follow the same 140 plus steps of 48 as the page
        // clamp: 236 is 140 + 2 x 48 and still gives three pages.
        f.screen.boardHeight_ = c.height;
        EXPECT_EQ(f.screen.storagePageCount(), c.pages) << c.height;
        glm::vec4 up, down;
        EXPECT_EQ(f.screen.pageArrowRects(up, down), c.pages > 1);
        if (c.pages > 1) {
            const glm::vec4 grid = gridBounds(f.screen);
            EXPECT_FLOAT_EQ(up.x, grid.x + grid.z + 4.0f);
            EXPECT_FLOAT_EQ(up.y, grid.y);
            EXPECT_FLOAT_EQ(down.y + down.w, grid.y + grid.w);
        }
    }
}

TEST(InventoryPanes, TabsAndChipsFitTheirRows)
{
    ScreenFixture f;
    // Large text must not push the rows past their width. The gaps between tabs stay at 4 for each
    // text scale, so it is the tabs themselves that have to give way.
    for (const float textScale : {1.0f, 1.6f, 4.0f}) {
        f.hud.textScale = textScale;
        const auto tabs = f.screen.craftCategoryTabs(f.hud, f.size());
        ASSERT_EQ(tabs.size(), 7u);
        EXPECT_LE(tabs.back().rect.x + tabs.back().rect.z - tabs.front().rect.x, 332.0f + 1e-3f);
        const auto chips = f.screen.creativeCategoryChips(f.hud, f.size());
        ASSERT_EQ(chips.size(), 8u);
        EXPECT_LE(chips.back().rect.x + chips.back().rect.z - chips.front().rect.x, 400.0f + 1e-3f);
        // A chip's place in the row is its category number: chip 5 is Materials, and category 5 is
        // the one that takes sticks. Reordering the chips changes which filter a click selects.
        EXPECT_STREQ(chips[5].label, "Materials");
        EXPECT_STREQ(tabs[6].label, "Machines");
        for (size_t i = 1; i < tabs.size(); ++i)
            EXPECT_NEAR(tabs[i].rect.x - (tabs[i - 1].rect.x + tabs[i - 1].rect.z), 4.0f, 1e-3f);
    }
}

TEST(InventoryPanes, CraftCellsPerWindowHeight)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    s.open(true);
    // Fills the lists by hand so the counts do not depend on the recipe table. Two paths, 20 ready
    // and 20 near recipes make 42 entries, shown in that order, seven to a row. A rebuild here
    // would overwrite them.
    s.craftPaths_ = {100, 101};
    s.craftReady_.assign(20, 0);
    s.craftNearUnique_.assign(20, 7);
    // Pairs of window height and cells: one, two or four rows of seven, in step with the row count
    // for the same heights.
    const int kHeights[][2] = {{480, 7}, {520, 7}, {600, 14}, {640, 14}, {720, 28}};
    for (const auto& [h, most] : kHeights) {
        f.resize(1280, static_cast<float>(h));
        const auto cells = s.craftCells(f.hud);
        EXPECT_EQ(static_cast<int>(cells.size()), most) << h;
        EXPECT_TRUE(cells[0].path && cells[1].path && !cells[2].path && cells[2].ready);
        const glm::vec4 content = s.craftingContentRect(f.size());
        for (const auto& c : cells)
            EXPECT_TRUE(c.rect.x >= content.x - 1e-3f && c.rect.y >= content.y - 1e-3f &&
                        c.rect.x + c.rect.z <= content.x + content.z + 1e-3f &&
                        c.rect.y + c.rect.w <= content.y + content.w + 1e-3f);
    }
    // The last page: 42 entries, scrolled to the sixth row of seven.
    f.resize(1280, 720);
    // The scroll counts rows, not entries. Five rows skip 35 of the 42 entries, so seven are left
    // although four rows would fit, and the last of them comes from the near list.
    s.craftScroll_ = 5;
    const auto tail = s.craftCells(f.hud);
    ASSERT_EQ(tail.size(), 7u);
    EXPECT_EQ(tail.back().recipe, 7);
    EXPECT_FALSE(tail.back().ready);
    s.openChest(f.slots.data());
    EXPECT_TRUE(s.craftCells(f.hud).empty());
}

TEST(InventoryPanes, HubRectangles)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    s.openJadeMachine(f.slots.data(), BlockId::MachineManagementHub, {machineAt(1)});
    f.layout();
    const glm::vec4 vault = boundsOf(viewsOf(s, [](const View& v) { return v.region == InventoryScreen::RegContainer; }));
    const float sc = s.inventoryScale_;
    const glm::vec4 o = s.hubOverviewRect();
    // The overview hangs off the right edge of the vault slots, so moving or resizing those slots
    // moves it and the rectangles placed inside it.
    EXPECT_FLOAT_EQ(o.x, vault.x + vault.z + 14.0f * sc);
    EXPECT_FLOAT_EQ(o.z, 470.0f * sc);
    const glm::vec4 order = s.hubOrderRect();
    const glm::vec4 cancel = s.hubCancelRect();
    const glm::vec4 repeat = s.hubRepeatRect();
    EXPECT_LT(cancel.x + cancel.z, order.x);
    EXPECT_LT(repeat.x + repeat.z, cancel.x);
    EXPECT_FLOAT_EQ(order.x + order.z, o.x + o.z - 8.0f * sc);
    EXPECT_LT(s.hubMachineRowRect(2).y + s.hubMachineRowRect(2).w, s.hubNameRect().y);
    EXPECT_LT(s.hubNameRect().y + s.hubNameRect().w, s.hubRecipeRowRect(0).y);
    glm::vec4 prev, next;
    // One machine makes a single page, yet the hub still gives its arrows. This differs from the
    // backpack and palette arrows, which need a second page.
    ASSERT_TRUE(s.hubPageArrowRects(prev, next));
    EXPECT_FLOAT_EQ(next.x - prev.x, 30.0f * sc);
    EXPECT_GT(prev.y, vault.y + vault.w);

    s.openJadeMachine(f.slots.data(), static_cast<BlockId>(263), {});
    f.layout();
    EXPECT_EQ(s.hubOverviewRect(), glm::vec4(0.0f));
    EXPECT_EQ(s.hubOrderRect(), glm::vec4(0.0f));
    EXPECT_EQ(s.hubRepeatRect().w, 0.0f);
    EXPECT_FALSE(s.hubPageArrowRects(prev, next));
}

TEST(InventoryPanes, BoardModeButtonsAndRecenter)
{
    ScreenFixture f;
    InventoryScreen& s = f.screen;
    // Before any layout the bounds are zero, so this is the bare offset inside the pane. Button 1
    // sits one step of 34 to the right of button 0, which puts button 0 at 186 - 34 = 152.
    EXPECT_EQ(s.boardModeRect(1), glm::vec4(186, 45, 26, 26)); // no bounds yet
    s.open(false);
    f.layout();
    const glm::vec4 panel = s.inventoryPanelRect();
    for (int m = 0; m < 3; ++m) {
        const glm::vec4 r = s.boardModeRect(m);
        EXPECT_FLOAT_EQ(r.y, panel.y + 45.0f);
        EXPECT_LE(r.x + r.z, panel.x + panel.z);
        // For the last button this asks for index 3, one past the three checked here. That works
        // because the position is plain arithmetic on the index: 26 units of button and 8 of gap.
        EXPECT_FLOAT_EQ(s.boardModeRect(m + 1).x - r.x, 34.0f);
    }
    f.settings.craftingUiScale = 1.3f;
    f.settings.inventoryUiX = 55.0f;
    // Recentering has to end a drag or resize that is under way as well as reset the stored
    // offsets and scales. PaneNone and -1 are the idle values that close leaves behind too.
    s.paneGesture_ = InventoryScreen::ResizeCrafting;
    s.dragMode_ = 1;
    s.pressButton_ = 0;
    s.recenter();
    EXPECT_EQ(f.settings.craftingUiScale, 1.0f);
    EXPECT_EQ(f.settings.inventoryUiX, 0.0f);
    EXPECT_EQ(s.paneGesture_, InventoryScreen::PaneNone);
    EXPECT_EQ(s.dragMode_, -1);
    EXPECT_EQ(s.pressButton_, -1);
}
