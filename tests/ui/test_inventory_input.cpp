// One frame of the inventory screen's input through update: typing and the
// search, page keys, recentring and pane gestures with their settings writes,
// the board's easing, buttons and piles, the on-screen keyboard, favourites on
// the wheel, and a scripted mouse and gamepad session that moves stones.
#include "util/KeyCodes.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"

#include "support/TempDir.h"
#include "support/TempHome.h"
#include "render/HudRenderer.h"
#include "input/Input.h"
#include "util/Paths.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

using namespace tevak2;

namespace {


// Settings saves land in a scratch home, never in the user's.
struct ScratchHome {
    std::filesystem::path settingsFile() const { return std::filesystem::path(paths::configDir()) / "settings.cfg"; }
    testsupport::TempHome home{"inventory_input_home"};
};

struct Frame {
    std::vector<int> keysPressed{};
    std::vector<int> keysHeld{};
    std::vector<int> pad{};
    bool left = false, right = false;
    bool leftHeld = false; // down before this frame too
    std::string text{};
    double wheel = 0;
    bool usingPad = false;
    std::vector<int> strokes{}; // key presses the window reported this frame, released before the poll
};

struct InputRig {
    ScratchHome home;
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    HudRenderer hud;
    double now = 1.0;
    glm::vec2 pointer{-50, -50};

    InputRig()
    {
        Crafting::init();
        hud.width = 1280;
        hud.height = 720;
    }
    void frame(const Frame& f = {})
    {
        Input in;
        for (const int k : f.keysPressed)
            in.keyNow[static_cast<size_t>(k)] = 1;
        for (const int k : f.keysHeld)
            in.keyNow[static_cast<size_t>(k)] = in.keyPrev[static_cast<size_t>(k)] = 1;
        for (const int b : f.pad)
            in.padNow[static_cast<size_t>(b)] = 1;
        in.mouseNow[0] = f.left ? 1 : 0;
        in.mousePrev[0] = f.leftHeld ? 1 : 0;
        in.mouseNow[1] = f.right ? 1 : 0;
        in.text = f.text;
        for (const int k : f.strokes)
            in.onKey(k, 1, 0);
        in.scrollAcc = f.wheel;
        in.usingPad = f.usingPad;
        now += 1.0 / 60.0;
        screen.update(in, hud, pointer, now);
    }
    void layout()
    {
        screen.buildLayout(hud);
        screen.computeBounds();
    }
    glm::vec2 viewCentre(const std::function<bool(const InventoryScreen::SlotView&)>& pick, int n = 0)
    {
        layout();
        for (const auto& v : screen.views_) {
            if (pick(v) && n-- == 0)
                return {v.x + v.w / 2, v.y + v.h / 2};
        }
        ADD_FAILURE() << "no such view";
        return {};
    }
    glm::vec2 hotbar(int j)
    {
        return viewCentre([](const auto& v) { return v.region == InventoryScreen::RegHotbar; }, j);
    }
    glm::vec2 cell(int k) { return viewCentre([](const auto& v) { return v.drop; }, k); }
    void click(glm::vec2 at, std::vector<int> held = {})
    {
        pointer = at;
        frame({.keysHeld = held, .left = true});
        frame({.keysHeld = held});
    }
};

// Storage stacks of many items of several categories: several board rows.
void fillStorage(Inventory& inventory)
{
    for (int id = 1, n = 0; n < 40 && id < items::Count; ++id) {
        if (ItemRegistry::get(static_cast<ItemId>(id)).maxStack > 0) {
            inventory.addToStorage(static_cast<ItemId>(id), 1);
            ++n;
        }
    }
    for (const char* name : {"diamond_sword", "bread", "stick", "iron_ingot", "diamond_pickaxe", "apple"})
        inventory.addToStorage(ItemRegistry::byName(name), 1);
}

} // namespace

TEST(InventoryInput, SearchTypingAndPageKeys)
{
    InputRig r;
    r.screen.open(false);
    Input idle;
    EXPECT_FALSE(r.screen.capturesKeyboard(idle));
    Input tab;
    tab.keyNow[kKeyTab] = 1;
    EXPECT_TRUE(r.screen.capturesKeyboard(tab));

    // Focused: the inventory key types a letter; page keys are ignored.
    r.screen.searchFocused_ = true;
    EXPECT_TRUE(r.screen.capturesKeyboard(idle));
    r.frame({.text = "E"});
    EXPECT_EQ(r.screen.search_, "e");
    EXPECT_TRUE(r.screen.isOpen());
    r.frame({.keysPressed = {kKeyPageDown}});
    EXPECT_EQ(r.screen.storagePage_, 0);
    r.frame({.keysPressed = {259}});
    EXPECT_EQ(r.screen.search_, "");
    // Quick taps: each Backspace the window saw erases, though none was down at the poll.
    r.frame({.text = "stone"});
    r.frame({.strokes = {259, 259}});
    EXPECT_EQ(r.screen.search_, "sto");
    r.frame({.strokes = {259, 259, 259, 259}});
    EXPECT_EQ(r.screen.search_, "");

    // A click on a hotbar stone leaves the search and picks the stone up at once.
    r.inventory.slot(0) = ItemStack(ItemRegistry::byName("stone"), 3);
    r.pointer = r.hotbar(0);
    r.frame({.left = true});
    EXPECT_FALSE(r.screen.searchFocused_);
    EXPECT_EQ(r.screen.cursor_.count, 3);
    EXPECT_TRUE(r.inventory.slot(0).empty());
    r.frame();
    r.screen.close();

    // With Tab held, typing goes to the search and clicks do nothing.
    r.screen.open(false);
    r.inventory.slot(0) = ItemStack(ItemRegistry::byName("stone"), 3);
    r.pointer = r.hotbar(0);
    r.frame({.keysHeld = {kKeyTab}, .left = true, .text = "st"});
    EXPECT_EQ(r.screen.search_, "st");
    EXPECT_TRUE(r.screen.cursor_.empty());

    // In the library, Page Down moves the backpack page; a new search resets the library page only.
    fillStorage(r.inventory);
    r.screen.openCreative();
    r.frame(); // lays the board out with every note
    r.screen.creativePage_ = 2;
    r.frame({.keysPressed = {kKeyPageDown}});
    EXPECT_EQ(r.screen.storagePage_, 1);
    EXPECT_EQ(r.screen.creativePage_, 2);
    r.frame({.keysHeld = {kKeyTab}, .text = "a"});
    EXPECT_EQ(r.screen.creativePage_, 0);
}

TEST(InventoryInput, RecenterAndPaneGestures)
{
    InputRig r;
    r.screen.open(false);
    r.settings.inventoryUiX = 40;
    r.settings.craftingUiScale = 0.8f;
    r.settings.equipmentUiScale = 1.3f;
    r.frame({.keysPressed = {kKeyHome}});
    EXPECT_EQ(r.settings.inventoryUiX, 0);
    EXPECT_EQ(r.settings.craftingUiScale, 1);
    EXPECT_EQ(r.settings.equipmentUiScale, 1);
    EXPECT_TRUE(std::filesystem::exists(r.home.settingsFile()));
    std::filesystem::remove(r.home.settingsFile());

    // Move the inventory pane by its header; the held stack stays held; one save on release.
    r.screen.cursor_ = ItemStack(ItemRegistry::byName("stone"), 7);
    r.layout();
    const glm::vec4 panel = r.screen.inventoryPanelRect();
    r.pointer = {panel.x + panel.z / 2, panel.y + 10};
    r.frame({.left = true});
    EXPECT_EQ(r.screen.paneGesture_, InventoryScreen::DragInventory);
    r.pointer += glm::vec2(-30, -20);
    r.frame({.left = true, .leftHeld = true});
    EXPECT_EQ(r.screen.paneGesture_, InventoryScreen::DragInventory);
    EXPECT_FALSE(std::filesystem::exists(r.home.settingsFile()));
    r.frame();
    EXPECT_EQ(r.screen.paneGesture_, InventoryScreen::PaneNone);
    EXPECT_TRUE(std::filesystem::exists(r.home.settingsFile()));
    EXPECT_EQ(r.screen.cursor_.count, 7);
    EXPECT_LT(r.settings.inventoryUiX, 0);

    // A grip dragged by (+350, +350) stops at 1.5.
    r.layout();
    const glm::vec4 eq = r.screen.equipmentPanelRect(r.hud.size());
    r.pointer = {eq.x + eq.z - 5, eq.y + eq.w - 5};
    r.frame({.left = true});
    EXPECT_EQ(r.screen.paneGesture_, InventoryScreen::ResizeEquipment);
    r.pointer += glm::vec2(350, 350);
    r.frame({.left = true, .leftHeld = true});
    EXPECT_FLOAT_EQ(r.settings.equipmentUiScale, 1.5f);
    r.frame();
}

// Both layout saves, the recentre and the end of a pane gesture, go through the
// game's hook, which tells the player when the write failed.
TEST(InventoryInput, LayoutSavesGoThroughTheGamesHook)
{
    InputRig r;
    int saves = 0;
    r.screen.saveSettings_ = [&saves] {
        ++saves;
        return false;
    };
    r.screen.open(false);
    r.frame({.keysPressed = {kKeyHome}});
    EXPECT_EQ(saves, 1);
    r.layout();
    const glm::vec4 panel = r.screen.inventoryPanelRect();
    r.pointer = {panel.x + panel.z / 2, panel.y + 10};
    r.frame({.left = true});
    r.pointer += glm::vec2(-30, -20);
    r.frame({.left = true, .leftHeld = true});
    EXPECT_EQ(saves, 1);
    r.frame();
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(std::filesystem::exists(r.home.settingsFile()));
}

TEST(InventoryInput, BoardEasingButtonsAndPiles)
{
    InputRig r;
    fillStorage(r.inventory);
    r.screen.open(false);
    r.frame();
    ASSERT_GE(r.screen.storagePageCount(), 2);
    r.frame({.keysPressed = {kKeyPageDown}});
    EXPECT_EQ(r.screen.storagePage_, 1);
    r.frame();
    EXPECT_GT(r.screen.boardScroll_, 0);
    EXPECT_LT(r.screen.boardScroll_, 48);
    for (int i = 0; i < 60; ++i)
        r.frame();
    EXPECT_EQ(r.screen.boardScroll_, 48);

    // The Stacks button, then a click on a note lying on a pile spreads that
    // category without marking the board; with a stack held it does not.
    r.layout();
    const glm::vec4 stacks = r.screen.boardModeRect(NoteBoard::Stacks);
    r.click({stacks.x + 5, stacks.y + 5});
    EXPECT_EQ(r.screen.board_.mode, NoteBoard::Stacks);
    EXPECT_EQ(r.screen.storagePage_, 0);
    r.screen.board_.dirty = false;
    for (int i = 0; i < 60; ++i)
        r.frame();
    r.layout();
    const InventoryScreen::SlotView* piled = nullptr;
    for (const auto& v : r.screen.views_) {
        if (v.note && v.pile >= 1)
            piled = &v;
    }
    ASSERT_NE(piled, nullptr);
    const int pile = piled->pile;
    const glm::vec2 at{piled->x + piled->w / 2, piled->y + piled->h / 2};
    r.screen.cursor_ = ItemStack(ItemRegistry::byName("stone"), 1);
    r.pointer = at;
    r.frame({.left = true});
    EXPECT_NE(r.screen.board_.spread, pile);
    r.screen.cursor_ = ItemStack{};
    r.frame();
    r.click(at);
    EXPECT_EQ(r.screen.board_.spread, pile);
    EXPECT_FALSE(r.screen.board_.dirty);
}

TEST(InventoryInput, FreeBoardNoteLandsUnderThePointer)
{
    InputRig r;
    const ItemId stone = ItemRegistry::byName("stone");
    r.screen.open(false);
    r.screen.cursor_ = ItemStack(stone, 5);
    r.layout();
    const glm::vec2 at = r.cell(13); // a backpack cell inside the board window
    r.click(at);
    EXPECT_EQ(r.inventory.count(stone), 5);
    const auto it = r.screen.board_.spots.find(std::string_view("stone"));
    ASSERT_NE(it, r.screen.board_.spots.end());
    const glm::vec4 w = r.screen.boardWindow_;
    const float s = r.screen.inventoryScale_;
    const glm::vec2 origin = r.screen.inventoryPivot_ + (glm::vec2(w.x, w.y) - r.screen.inventoryPivot_) * s +
                             r.screen.inventoryOffset_;
    const float u = w.z * s / NoteBoard::kWidth;
    EXPECT_NEAR(it->second.x, (at.x - origin.x) / u - 22, 1e-3f);
    EXPECT_NEAR(it->second.y, (at.y - origin.y) / u - 22, 1e-3f);
}

TEST(InventoryInput, OnScreenKeyboardAndPadButtons)
{
    InputRig r;
    std::array<ItemStack, 27> slots{};
    // X opens console crafting only in the own inventory.
    r.screen.openCreative();
    r.frame({.pad = {2}});
    EXPECT_FALSE(r.screen.consoleCraftingOpen());
    r.screen.openChest(slots.data());
    r.frame({.pad = {2}});
    EXPECT_FALSE(r.screen.consoleCraftingOpen());
    r.screen.openFurnace(slots.data(), MachineMode::Furnace);
    r.frame({.pad = {2}});
    EXPECT_FALSE(r.screen.consoleCraftingOpen());
    r.screen.open(false);
    r.frame({.pad = {2}});
    EXPECT_TRUE(r.screen.consoleCraftingOpen());

    r.screen.open(false);
    r.frame({.pad = {6}});
    EXPECT_TRUE(r.screen.searchFocused_);
    EXPECT_TRUE(r.screen.controllerKeyboardOpen_);
    r.screen.keyboardKey_ = 19;
    r.frame({.keysPressed = {kKeyDown}});
    EXPECT_EQ(r.screen.keyboardKey_, 28);
    r.frame({.keysPressed = {kKeyRight}});
    EXPECT_EQ(r.screen.keyboardKey_, 28);
    r.screen.keyboardKey_ = 0;
    r.screen.search_ = std::string(48, 'a');
    r.frame({.pad = {0}});
    EXPECT_EQ(r.screen.search_.size(), 48u);
    r.screen.search_ = std::string(47, 'a');
    r.frame({.pad = {0}});
    EXPECT_EQ(r.screen.search_.size(), 48u);
    EXPECT_EQ(r.screen.search_.back(), 'q');
    r.screen.keyboardKey_ = 28;
    r.frame({.pad = {0}});
    EXPECT_FALSE(r.screen.searchFocused_);
    EXPECT_FALSE(r.screen.controllerKeyboardOpen_);
}

TEST(InventoryInput, AltWheelCyclesFavouritesElseScrolls)
{
    InputRig r;
    const ItemId torch = ItemRegistry::byName("torch");
    const ItemId stone = ItemRegistry::byName("stone");
    r.inventory.slot(0) = ItemStack(torch, 4);
    r.inventory.slot(1) = ItemStack(stone, 4);
    r.inventory.toggleFavorite(torch);
    fillStorage(r.inventory);
    const auto tier = r.inventory.favoriteTier(torch);
    r.screen.open(false);
    r.pointer = r.hotbar(0);
    r.frame({.keysHeld = {kKeyLeftAlt}, .wheel = 1});
    EXPECT_NE(r.inventory.favoriteTier(torch), tier);
    r.screen.storagePage_ = 0;
    r.pointer = r.hotbar(1);
    r.frame({.keysHeld = {kKeyLeftAlt}, .wheel = -1});
    EXPECT_EQ(r.inventory.favoriteTier(stone), Inventory::FavoriteTier::None);
    EXPECT_EQ(r.screen.storagePage_, 1); // scrolled as without Alt
}

// A mouse and gamepad session over whole frames: 64 stones go from the hotbar
// into storage by a click, a shift-click and a drag, then by the pad's
// confirm press; the totals never change, and closing keeps a held stack.
TEST(InventoryInput, ScriptedStonesNeverLost)
{
    InputRig r;
    const ItemId stone = ItemRegistry::byName("stone");
    auto total = [&] { return r.inventory.count(stone) + (r.screen.cursor_.id == stone ? r.screen.cursor_.count : 0); };
    auto hotbarStones = [&] {
        int n = 0;
        for (int j = 0; j < 9; ++j)
            n += r.inventory.slot(j).id == stone ? r.inventory.slot(j).count : 0;
        return n;
    };
    r.screen.open(false);

    // Click, click an empty backpack cell.
    r.inventory.slot(0) = ItemStack(stone, 64);
    r.click(r.hotbar(0));
    EXPECT_EQ(total(), 64);
    r.click(r.cell(0));
    EXPECT_EQ(hotbarStones(), 0);
    EXPECT_EQ(total(), 64);

    // Back to the hotbar with a shift-click on the note, then out with a shift-click.
    r.layout();
    r.click(r.viewCentre([&](const auto& v) { return v.note && v.st->id == stone; }), {kKeyLeftShift});
    EXPECT_EQ(hotbarStones(), 64);
    r.click(r.hotbar(0), {kKeyLeftShift});
    EXPECT_EQ(hotbarStones(), 0);
    EXPECT_EQ(total(), 64);

    // Spread over all nine hotbar slots by dragging, then drag the stacks onto the backpack.
    r.click(r.viewCentre([&](const auto& v) { return v.note && v.st->id == stone; }));
    r.now += 1;
    for (int j = 0; j < 9; ++j) {
        r.pointer = r.hotbar(j);
        r.frame({.left = true, .leftHeld = j > 0});
        EXPECT_EQ(total(), 64);
    }
    r.frame();
    EXPECT_EQ(hotbarStones(), 63);
    r.click(r.cell(1)); // the one left on the pointer
    for (int j = 0; j < 9; ++j) {
        r.pointer = r.hotbar(j);
        r.frame({.left = true});
        r.pointer = r.cell(2);
        r.frame({.left = true, .leftHeld = true});
        r.frame();
        EXPECT_EQ(total(), 64);
    }
    EXPECT_EQ(hotbarStones(), 0);
    EXPECT_EQ(r.inventory.count(stone), 64);

    // The pad: focus the hotbar and take, then release on a backpack cell by shift-free confirm.
    r.inventory.remove(stone, 64);
    r.inventory.slot(0) = ItemStack(stone, 64);
    r.pointer = {-50, -50};
    r.frame({.usingPad = true});
    ASSERT_TRUE(r.screen.controllerActive_);
    r.frame({.left = true, .usingPad = true}); // confirm: the focused hotbar stack comes to the pointer
    r.frame({.usingPad = true});
    EXPECT_EQ(r.screen.cursor_.count, 64);
    EXPECT_EQ(total(), 64);

    // Closing with the stack held puts it into storage.
    r.screen.close();
    EXPECT_TRUE(r.screen.cursor_.empty());
    EXPECT_EQ(r.inventory.count(stone), 64);
}
