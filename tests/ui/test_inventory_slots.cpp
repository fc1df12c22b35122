// Slot clicks, carrying and dragging on the inventory screen, frame by frame
// with a scripted pointer: what moves where, and that no item is ever lost.
#include "support/Items.h"
#include "crafting/Crafting.h"
#include "inventory/InvOps.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"

#include "render/HudRenderer.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tevak2;

namespace {

using test::item;

using View = InventoryScreen::SlotView;

struct Press {
    bool left = false, right = false, middle = false;
    bool shift = false, ctrl = false;
    int numberKey = 0;
    bool q = false;
};

struct SlotsRig {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    HudRenderer hud;
    std::array<ItemStack, 27> slots{};
    std::vector<ItemStack> dropped;
    Press held; // buttons down in the previous frame
    double now = 1.0;

    SlotsRig()
    {
        Crafting::init();
        hud.width = 1280;
        hud.height = 720;
        screen.onDrop_ = [this](const ItemStack& s) { dropped.push_back(s); };
    }
    void layout()
    {
        screen.buildLayout(hud);
        screen.computeBounds();
    }
    // One frame with the pointer at p and these buttons and keys down; a
    // button is pressed when it was up the frame before.
    void frame(glm::vec2 p, Press down = {})
    {
        layout();
        screen.pointer_ = p;
        InventoryScreen::SlotPointer sp;
        sp.hovered = screen.hoveredIndex();
        sp.leftDown = down.left;
        sp.rightDown = down.right;
        sp.middleDown = down.middle;
        sp.leftPressed = down.left && !held.left;
        sp.rightPressed = down.right && !held.right;
        sp.middlePressed = down.middle && !held.middle;
        sp.shift = down.shift;
        sp.ctrl = down.ctrl;
        sp.numberKey = down.numberKey;
        sp.qPressed = down.q;
        now += 1.0 / 60.0;
        sp.now = now;
        held = down;
        if (!(sp.shift && sp.leftDown))
            screen.quickMoveIndex_ = -1;
        if (screen.carryRelease(sp) || screen.shiftDrag(sp) || screen.dragStep(sp))
            return;
        if (sp.hovered >= 0)
            screen.slotClick(sp);
        else
            screen.outsideDrop(sp);
    }
    // A press and its release at one spot.
    void click(glm::vec2 p, Press down = {.left = true})
    {
        frame(p, down);
        Press up;
        up.shift = down.shift;
        up.ctrl = down.ctrl;
        frame(p, up);
    }

    int nth(const std::function<bool(const View&)>& pick, int n)
    {
        layout();
        for (size_t i = 0; i < screen.views_.size(); ++i) {
            if (pick(screen.views_[i]) && n-- == 0)
                return static_cast<int>(i);
        }
        ADD_FAILURE() << "no such view";
        return 0;
    }
    glm::vec2 centre(int i) const
    {
        const View& v = screen.views_[static_cast<size_t>(i)];
        return {v.x + v.w / 2, v.y + v.h / 2};
    }
    glm::vec2 hotbar(int j)
    {
        return centre(nth([](const View& v) { return v.region == InventoryScreen::RegHotbar; }, j));
    }
    glm::vec2 cell(int k) { return centre(nth([](const View& v) { return v.drop; }, k)); }
    glm::vec2 note(ItemId id) { return centre(nth([id](const View& v) { return v.note && v.st->id == id; }, 0)); }
    glm::vec2 region(int r, int n = 0) { return centre(nth([r](const View& v) { return v.region == r; }, n)); }
    glm::vec2 palette(ItemId id)
    {
        return centre(nth([id](const View& v) { return v.palette && v.st->id == id; }, 0));
    }

    // Everything of an item the player has: hotbar, storage, pointer, dropped.
    int total(ItemId id) const
    {
        int n = inventory.count(id) + (screen.cursor_.id == id ? screen.cursor_.count : 0);
        for (const ItemStack& s : dropped)
            n += s.id == id ? s.count : 0;
        return n;
    }
};

} // namespace

// 64 stones from the hotbar into storage three ways; every frame keeps all 64.
TEST(InventorySlots, StonesToStorageByClickShiftClickAndDrag)
{
    const ItemId stone = item("stone");
    struct Case {
        const char* what;
        std::function<void(SlotsRig&)> move;
    };
    const Case kCases[] = {
        {"click, then click an empty backpack cell",
         [](SlotsRig& r) {
             r.click(r.hotbar(0));
             r.click(r.cell(0));
         }},
        {"shift-click", [](SlotsRig& r) { r.click(r.hotbar(0), {.left = true, .shift = true}); }},
        {"drag onto the backpack",
         [](SlotsRig& r) {
             r.frame(r.hotbar(0), {.left = true});
             r.frame(r.hotbar(0) + glm::vec2(30, -40), {.left = true});
             r.frame(r.cell(4), {.left = true});
             r.frame(r.cell(4));
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SlotsRig r;
        r.inventory.slot(0) = ItemStack(stone, 64);
        r.screen.open(false);
        c.move(r);
        EXPECT_EQ(r.total(stone), 64);
        EXPECT_TRUE(r.inventory.slot(0).empty());
        EXPECT_TRUE(r.screen.cursor_.empty());
        EXPECT_EQ(r.inventory.count(stone), 64);
        EXPECT_TRUE(r.dropped.empty());
    }

    // Spread over all nine hotbar slots with the left button: 7 each, one left
    // on the pointer; then shift-clicks put every slot into storage.
    SlotsRig r;
    r.inventory.slot(0) = ItemStack(stone, 64);
    r.screen.open(false);
    r.click(r.hotbar(0)); // on the pointer
    ASSERT_EQ(r.screen.cursor_.count, 64);
    r.now += 1.0; // not a double click, which would gather the stack back
    for (int j = 0; j < 9; ++j) {
        r.frame(r.hotbar(j), {.left = true});
        EXPECT_EQ(r.total(stone), 64);
    }
    r.frame(r.hotbar(8));
    for (int j = 0; j < 9; ++j)
        EXPECT_EQ(r.inventory.slot(j).count, 7) << j;
    EXPECT_EQ(r.screen.cursor_.count, 1);
    r.click(r.cell(0));
    for (int j = 0; j < 9; ++j) {
        r.click(r.hotbar(j), {.left = true, .shift = true});
        EXPECT_EQ(r.total(stone), 64);
    }
    EXPECT_EQ(r.inventory.storageUsedSlots(), 1);
    EXPECT_TRUE(r.screen.cursor_.empty());
    // Closing while holding puts the stack away.
    r.click(r.note(stone));
    ASSERT_EQ(r.screen.cursor_.count, 64);
    r.screen.close();
    EXPECT_EQ(r.inventory.count(stone), 64);
}

TEST(InventorySlots, BackpackCellsAndNotes)
{
    const ItemId diamond = item("diamond");
    SlotsRig r;
    r.screen.open(false);
    r.screen.cursor_ = ItemStack(diamond, 137);
    r.click(r.cell(0));
    EXPECT_TRUE(r.screen.cursor_.empty());
    EXPECT_EQ(r.inventory.storageUsedSlots(), 1);
    EXPECT_EQ(r.inventory.count(diamond), 137);
    for (int j = 0; j < 9; ++j)
        EXPECT_TRUE(r.inventory.slot(j).empty());

    // A note click takes the stack; a short release keeps it on the pointer;
    // a click at the same spot then lands on the grid cell under it and stores it.
    const glm::vec2 at = r.note(diamond);
    r.click(at);
    EXPECT_EQ(r.screen.cursor_.count, 137);
    EXPECT_EQ(r.inventory.count(diamond), 0);
    r.click(at);
    EXPECT_TRUE(r.screen.cursor_.empty());
    EXPECT_EQ(r.inventory.count(diamond), 137);

    // A right click stores one.
    r.click(r.note(diamond));
    r.click(r.cell(20), {.right = true});
    EXPECT_EQ(r.screen.cursor_.count, 136);
    EXPECT_EQ(r.total(diamond), 137);

    // A caged animal keeps its record.
    SlotsRig c;
    c.screen.open(false);
    ItemStack cage(items::AnimalCage, 1);
    cage.caged.type = 0;
    cage.caged.familyId = 77;
    cage.caged.health = 0.5f;
    c.screen.cursor_ = cage;
    c.click(c.cell(3));
    EXPECT_TRUE(c.screen.cursor_.empty());
    ASSERT_EQ(c.inventory.storageUsedSlots(), 1);
    EXPECT_EQ(c.inventory.storageSlot(0).caged, cage.caged);
}

TEST(InventorySlots, ArmourSlotsAndQuickMoves)
{
    const ItemId helmet = item("diamond_helmet");
    SlotsRig r;
    r.screen.open(false);
    r.screen.cursor_ = ItemStack(helmet, 1);
    const glm::vec2 chest = r.region(InventoryScreen::RegArmor, 1);
    const glm::vec2 head = r.region(InventoryScreen::RegArmor, 0);
    r.click(chest);
    EXPECT_EQ(r.screen.cursor_.id, helmet);
    EXPECT_TRUE(r.inventory.armor(1).empty());
    r.frame(head, {.left = true});
    EXPECT_TRUE(r.inventory.armor(0).empty()); // placed on release
    r.frame(head);
    EXPECT_EQ(r.inventory.armor(0).id, helmet);
    EXPECT_TRUE(r.screen.cursor_.empty());
    r.click(head, {.left = true, .shift = true});
    EXPECT_TRUE(r.inventory.armor(0).empty());
    EXPECT_EQ(r.inventory.count(helmet), 1);

    // Hotbar to storage, backpack to hotbar.
    const ItemId torch = item("torch");
    r.inventory.slot(2) = ItemStack(torch, 10);
    r.click(r.hotbar(2), {.left = true, .shift = true});
    EXPECT_TRUE(r.inventory.slot(2).empty());
    r.click(r.note(torch), {.left = true, .shift = true});
    EXPECT_EQ(r.inventory.slot(0).id, torch);
    EXPECT_EQ(r.inventory.count(torch), 10);
}

TEST(InventorySlots, MachinesTakeIntoTheSlotsTheyShow)
{
    const ItemId coal = item("coal");
    const ItemId lava = items::LavaBucket;
    struct Case {
        const char* what;
        std::function<void(SlotsRig&)> open;
        ItemId held;
        int slot; // -1: nothing moves
    };
    const Case kCases[] = {
        {"furnace fuel", [](SlotsRig& r) { r.screen.openFurnace(r.slots.data(), MachineMode::Furnace); }, coal, 1},
        {"furnace input", [](SlotsRig& r) { r.screen.openFurnace(r.slots.data(), MachineMode::Furnace); }, item("iron_ore"), 0},
        {"combustion fuel only", [](SlotsRig& r) { r.screen.openFurnace(r.slots.data(), MachineMode::Combustion); }, coal, 1},
        {"combustion takes no ore", [](SlotsRig& r) { r.screen.openFurnace(r.slots.data(), MachineMode::Combustion); },
         item("iron_ore"), -1},
        {"refinery has no fuel slot", [](SlotsRig& r) { r.screen.openTechMachine(r.slots.data(), MachineMode::Refinery); },
         coal, 0},
        {"derrick takes nothing", [](SlotsRig& r) { r.screen.openTechMachine(r.slots.data(), MachineMode::Derrick); }, coal,
         -1},
        {"foundry lava", [](SlotsRig& r) { r.screen.openMetalFoundry(r.slots.data()); }, lava, 3},
        {"foundry ore", [](SlotsRig& r) { r.screen.openMetalFoundry(r.slots.data()); }, item("iron_ore"), 0},
        {"chest", [](SlotsRig& r) { r.screen.openChest(r.slots.data()); }, coal, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SlotsRig r;
        c.open(r);
        r.inventory.slot(4) = ItemStack(c.held, 1);
        r.click(r.hotbar(4), {.left = true, .shift = true});
        for (int i = 0; i < 4; ++i) {
            if (i == c.slot)
                EXPECT_EQ(r.slots[static_cast<size_t>(i)].id, c.held) << i;
            else
                EXPECT_TRUE(r.slots[static_cast<size_t>(i)].empty()) << i;
        }
        EXPECT_EQ(r.inventory.slot(4).empty(), c.slot >= 0);
    }

    // A chest's caged animal comes back whole.
    SlotsRig r;
    r.screen.openChest(r.slots.data());
    r.slots[5] = ItemStack(items::AnimalCage, 1);
    r.slots[5].caged.type = 3;
    r.slots[5].caged.familyId = 9;
    const CagedAnimalData record = r.slots[5].caged;
    r.click(r.region(InventoryScreen::RegContainer, 5), {.left = true, .shift = true});
    EXPECT_TRUE(r.slots[5].empty());
    ASSERT_EQ(r.inventory.storageUsedSlots(), 1);
    EXPECT_EQ(r.inventory.storageSlot(0).caged, record);

    // The output slot is take-only: a right press with a held stack places nothing.
    SlotsRig f;
    f.screen.openFurnace(f.slots.data(), MachineMode::Furnace);
    f.slots[2] = ItemStack(item("iron_ingot"), 3);
    f.screen.cursor_ = ItemStack(item("iron_ingot"), 5);
    f.click(f.region(InventoryScreen::RegContainer, 2), {.right = true});
    EXPECT_EQ(f.slots[2].count, 3);
    EXPECT_EQ(f.screen.cursor_.count, 5);
    f.click(f.region(InventoryScreen::RegContainer, 2)); // a left press takes the output
    EXPECT_EQ(f.screen.cursor_.count, 8);
    EXPECT_TRUE(f.slots[2].empty());
}

TEST(InventorySlots, SpreadsAndSplits)
{
    const ItemId stone = item("stone");
    struct Case {
        bool right;
        int slots;
        std::vector<int> want; // per hotbar slot
        int left;
    };
    const Case kCases[] = {
        {false, 3, {10, 10, 10}, 0}, {true, 3, {1, 1, 1}, 27}, {false, 1, {30}, 0}, {true, 1, {1}, 29},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << (c.right ? "right" : "left") << " over " << c.slots);
        SlotsRig r;
        r.screen.open(false);
        r.screen.cursor_ = ItemStack(stone, 30);
        Press down;
        down.left = !c.right;
        down.right = c.right;
        for (int j = 0; j < c.slots; ++j)
            r.frame(r.hotbar(j + 1), down);
        r.frame(r.hotbar(c.slots));
        for (int j = 0; j < c.slots; ++j)
            EXPECT_EQ(r.inventory.slot(j + 1).count, c.want[static_cast<size_t>(j)]) << j;
        EXPECT_EQ(r.screen.cursor_.empty() ? 0 : r.screen.cursor_.count, c.left);
        EXPECT_EQ(r.total(stone), 30);
    }

    // A right click on a stack takes the larger half.
    SlotsRig r;
    r.screen.open(false);
    r.inventory.slot(0) = ItemStack(stone, 9);
    r.click(r.hotbar(0), {.right = true});
    EXPECT_EQ(r.screen.cursor_.count, 5);
    EXPECT_EQ(r.inventory.slot(0).count, 4);
    // A second left press on the same slot within 0.3 s gathers the item.
    SlotsRig g;
    g.screen.open(false);
    g.inventory.slot(0) = ItemStack(stone, 10);
    g.inventory.slot(1) = ItemStack(stone, 20);
    g.click(g.hotbar(0));
    g.click(g.hotbar(0));
    EXPECT_EQ(g.screen.cursor_.count, 30);
    EXPECT_EQ(g.total(stone), 30);
    // Held beyond the item's limit: the slot takes its limit, the rest stays held.
    SlotsRig big;
    big.screen.open(false);
    const ItemId pearl = item("diamond_sword");
    const int m = InvOps::maxStackOf(pearl);
    ASSERT_LT(m, 4096);
    big.screen.cursor_ = ItemStack(pearl, 4096);
    big.click(big.hotbar(3));
    EXPECT_EQ(big.inventory.slot(3).count, m);
    EXPECT_EQ(big.screen.cursor_.count, 4096 - m);
}

TEST(InventorySlots, LibraryTrashDeleteAndDrops)
{
    const ItemId torch = item("torch");
    SlotsRig r;
    r.screen.openCreative();
    r.screen.search_ = "torch";
    r.screen.refreshGiveableView();
    const glm::vec2 cell = r.palette(torch);
    const int m = InvOps::maxStackOf(torch);
    r.click(cell);
    EXPECT_EQ(r.screen.cursor_.count, m);
    r.screen.cursor_ = ItemStack{};
    r.click(cell, {.right = true});
    EXPECT_EQ(r.screen.cursor_.count, 1);
    r.screen.cursor_ = ItemStack{};
    r.click(cell, {.left = true, .shift = true});
    EXPECT_TRUE(r.screen.cursor_.empty());
    EXPECT_EQ(r.inventory.count(torch), m);

    // A middle click fills the slots it is dragged over and keeps the pointer stack.
    r.frame(cell, {.middle = true});
    r.frame(r.hotbar(5), {.middle = true});
    r.frame(r.hotbar(6), {.middle = true});
    r.frame(r.hotbar(6));
    EXPECT_EQ(r.inventory.slot(5).count, m);
    EXPECT_EQ(r.inventory.slot(6).count, m);
    EXPECT_EQ(r.screen.cursor_.count, m);

    // The trash: a right click takes one, a left click the rest; Shift empties everything.
    const glm::vec2 trash = r.region(InventoryScreen::RegTrash);
    r.screen.cursor_ = ItemStack(torch, 5);
    r.click(trash, {.right = true});
    EXPECT_EQ(r.screen.cursor_.count, 4);
    r.click(trash);
    EXPECT_TRUE(r.screen.cursor_.empty());
    r.inventory.toggleFavorite(torch);
    r.click(trash, {.left = true, .shift = true});
    EXPECT_EQ(r.inventory.count(torch), 0);
    EXPECT_TRUE(r.inventory.favorites().empty());

    // Ctrl + right click arms, a second one deletes, another item re-arms.
    SlotsRig d;
    d.screen.open(false);
    d.inventory.slot(0) = ItemStack(torch, 3);
    d.inventory.slot(1) = ItemStack(torch, 4);
    d.inventory.slot(2) = ItemStack(item("stone"), 4);
    d.click(d.hotbar(0), {.right = true, .ctrl = true});
    EXPECT_EQ(d.inventory.count(torch), 7);
    d.click(d.hotbar(2), {.right = true, .ctrl = true});
    d.click(d.hotbar(1), {.right = true, .ctrl = true});
    EXPECT_EQ(d.inventory.count(torch), 7);
    d.click(d.hotbar(1), {.right = true, .ctrl = true});
    EXPECT_EQ(d.inventory.count(torch), 3);

    // Q drops one, Ctrl + Q the stack; outside the panes a left click drops
    // what is held, a right click one of it; inside a pane nothing drops.
    d.frame(d.hotbar(0), {.q = true});
    d.frame(d.hotbar(0));
    ASSERT_EQ(d.dropped.size(), 1u);
    EXPECT_EQ(d.dropped[0].count, 1);
    d.frame(d.hotbar(0), {.ctrl = true, .q = true});
    EXPECT_EQ(d.dropped.back().count, 2);
    EXPECT_TRUE(d.inventory.slot(0).empty());
    d.screen.cursor_ = ItemStack(torch, 6);
    d.click({1270, 700}, {.right = true});
    EXPECT_EQ(d.screen.cursor_.count, 5);
    const glm::vec4 panel = d.screen.inventoryPanelRect();
    d.click({panel.x + 3, panel.y + 3});
    EXPECT_EQ(d.screen.cursor_.count, 5);
    d.click({1270, 700});
    EXPECT_TRUE(d.screen.cursor_.empty());
    EXPECT_EQ(d.total(torch), 3 + 6);

    // A carried stack let go on empty pane space after a drag stays held.
    d.inventory.slot(1) = ItemStack(torch, 4);
    d.frame(d.hotbar(1), {.left = true});
    d.frame({panel.x + 5, panel.y + 5}, {.left = true});
    d.frame({panel.x + 5, panel.y + 5});
    EXPECT_EQ(d.screen.cursor_.count, 4);
}
