// The inventory screen's gamepad focus: the neighbour search, and a D-pad
// walk from the hotbar over the backpack notes into the crafting pane and back.
#include "util/KeyCodes.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"

#include "input/Input.h"
#include "render/HudRenderer.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tevak2;

namespace {


// Runs the focus step alone, without the rest of the screen's update, so a test can press one key
// per frame and look at where the focus went. The inventory and settings are declared before the
// screen because members are built in that order and the screen is constructed from both.
struct FocusRig {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    HudRenderer hud;

    FocusRig()
    {
        Crafting::init();
        hud.width = 1280;
        hud.height = 720;
    }
    // One frame of the focus step, as the screen's update runs it.
    void frame(int key = 0, bool pad = true, glm::vec2 pointerMove = {0, 0})
    {
        // The order matters: the layout places what the lists hold, the bounds follow from the
        // layout, and the focus step searches the targets these leave behind.
        screen.rebuildCraftLists();
        screen.buildLayout(hud);
        screen.computeBounds();
        // A new Input each frame has no previous keys down, so a key set here counts as a fresh
        // press every time and never as one held from the frame before.
        Input in;
        in.usingPad = pad;
        in.mouseDelta = pointerMove;
        if (key != 0)
            in.keyNow[static_cast<size_t>(key)] = 1;
        screen.controllerFocusStep(in, hud);
    }
    const InventoryScreen::SlotView& focused() const
    {
        // Only valid while a slot has the focus: an index of -1 would turn into a huge size_t. The
        // walk below therefore asserts the index first.
        return screen.views_[static_cast<size_t>(screen.controllerIndex_)];
    }
};

} // namespace

TEST(InventoryFocus, NeighbourSearch)
{
    // Cells are stored row by row, so index 4 is the middle one, with 3 and 5 beside it, 1 above
    // and 7 below. y grows downwards, which makes {0, 1] the way down.
    std::vector<glm::vec4> grid;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.push_back({c * 50.0f, r * 50.0f, 44, 44});
    const std::pair<glm::vec2, int> kMoves[] = {{{-1, 0}, 3}, {{1, 0}, 5}, {{0, -1}, 1}, {{0, 1}, 7}};
    for (const auto& [dir, want] : kMoves)
        EXPECT_EQ(InventoryScreen::controllerNeighbor(grid, 4, dir), want) << dir.x << "," << dir.y;

    // From A, B is 300 to the right and only 4 lower, while C is 60 to the right and 70 lower.
    // Going right must pick B although C is nearer, so lying in line with the direction counts for
    // more than plain distance. A start index outside the list, -1 or 3 here, comes back
    // unchanged.
    const std::vector<glm::vec4> abc = {{0, 0, 44, 44}, {300, 4, 44, 44}, {60, 70, 44, 44}};
    struct Case {
        int from;
        glm::vec2 dir;
        int want;
    };
    const Case kCases[] = {
        {0, {1, 0}, 1}, {0, {0, 1}, 2}, {1, {0, 1}, 2}, {2, {0, 1}, 2}, // nothing below C
        {0, {0.3f, 0}, 0},                                                // too short a direction
        {-1, {1, 0}, -1}, {3, {1, 0}, 3},                                 // no such target
    };
    for (const Case& c : kCases)
        EXPECT_EQ(InventoryScreen::controllerNeighbor(abc, c.from, c.dir), c.want) << c.from;
    // Targets without area are never chosen.
    std::vector<glm::vec4> hiddenB = abc;
    // z is the width. With B out of the way, the same move right from A settles for C.
    hiddenB[1].z = 0;
    EXPECT_EQ(InventoryScreen::controllerNeighbor(hiddenB, 0, {1, 0}), 2);
}

TEST(InventoryFocus, PadWalkThroughThePanes)
{
    FocusRig r;
    r.inventory.slot(0) = ItemStack(ItemRegistry::byName("oak_log"), 12);
    // One stack in storage gives the board a single note, the only thing for the step up from the
    // hotbar to land on.
    r.inventory.addToStorage(ItemRegistry::byName("stone"), 5);
    r.screen.open(false);

    // The first pad frame presses nothing; it only switches the focus on and places it.
    r.frame();
    ASSERT_TRUE(r.screen.controllerActive_);
    EXPECT_FALSE(r.screen.controllerOnExtra_);
    ASSERT_GE(r.screen.controllerIndex_, 0);
    EXPECT_EQ(r.focused().region, InventoryScreen::RegHotbar);
    const float hotbarY = r.focused().y;
    const int first = r.screen.controllerIndex_;
    // The pointer is moved to the middle of the focused slot.
    EXPECT_EQ(r.screen.pointer_, glm::vec2(r.focused().x + r.focused().w / 2, r.focused().y + r.focused().h / 2));

    r.frame(kKeyRight);
    EXPECT_NE(r.screen.controllerIndex_, first);
    EXPECT_EQ(r.focused().region, InventoryScreen::RegHotbar);
    EXPECT_EQ(r.focused().y, hotbarY);

    // Left back, then up: the empty grid cells are skipped, the note is found.
    r.frame(kKeyLeft);
    r.frame(kKeyUp);
    EXPECT_EQ(r.focused().region, InventoryScreen::RegMain);
    EXPECT_TRUE(r.focused().note);

    int ups = 0;
    // The limit of 12 lets a walk that never arrives fail at the assertion below instead of
    // looping for ever.
    while (!r.screen.controllerOnExtra_ && ups < 12) {
        r.frame(kKeyUp);
        ++ups;
    }
    ASSERT_TRUE(r.screen.controllerOnExtra_) << "the crafting pane is not reached";
    // Further presses climb to the pane's top row, where another press up must neither leave the
    // pane nor drop the focus.
    for (int i = 0; i < 4; ++i)
        r.frame(kKeyUp);
    EXPECT_TRUE(r.screen.controllerOnExtra_);
    const float tabY = r.screen.controllerExtraRect_.y;
    r.frame(kKeyRight);
    r.frame(kKeyRight);
    EXPECT_TRUE(r.screen.controllerOnExtra_);
    EXPECT_FLOAT_EQ(r.screen.controllerExtraRect_.y, tabY);
    // Rectangles are x, y, width, height, so z and w are the size.
    const glm::vec4 e = r.screen.controllerExtraRect_;
    EXPECT_EQ(r.screen.pointer_, glm::vec2(e.x + e.z / 2, e.y + e.w / 2));

    // More presses than the way down needs: the focus must stop at the hotbar, not wrap round.
    for (int i = 0; i < 10; ++i)
        r.frame(kKeyDown);
    EXPECT_FALSE(r.screen.controllerOnExtra_);
    EXPECT_EQ(r.focused().region, InventoryScreen::RegHotbar);

    // The mouse, or a pointer that moves without a press, hands control back.
    r.frame(0, false);
    EXPECT_FALSE(r.screen.controllerActive_);
    // Takes control back for the pad first, so the next check tests the pointer movement alone.
    r.frame();
    EXPECT_TRUE(r.screen.controllerActive_);
    r.frame(0, true, {3, 0});
    EXPECT_FALSE(r.screen.controllerActive_);
}

TEST(InventoryFocus, ExtraTargetsPerOpenKind)
{
    FocusRig r;
    std::array<ItemStack, 27> slots{};
    r.screen.open(false);
    r.frame();
    const size_t plain = r.screen.controllerExtraTargets(r.hud).size();
    // Only a lower bound, since crafting cells may add to the ten fixed targets.
    EXPECT_GE(plain, 7u + 3u); // tabs and board modes, then any crafting cells
    r.screen.openChest(slots.data());
    // Opening another kind changes the panes, so layout and bounds are redone before the targets
    // are counted.
    r.screen.buildLayout(r.hud);
    r.screen.computeBounds();
    EXPECT_EQ(r.screen.controllerExtraTargets(r.hud).size(), 3u + 2u); // board modes, loot and dump
    r.screen.openCreative();
    r.screen.buildLayout(r.hud);
    r.screen.computeBounds();
    EXPECT_EQ(r.screen.controllerExtraTargets(r.hud).size(), 8u + 3u);
    r.screen.openFurnace(slots.data(), MachineMode::Furnace);
    r.screen.buildLayout(r.hud);
    r.screen.computeBounds();
    EXPECT_EQ(r.screen.controllerExtraTargets(r.hud).size(), 3u);
}
