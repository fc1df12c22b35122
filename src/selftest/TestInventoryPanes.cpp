// The inventory screen's panes without a window: every pane stays inside the
// HUD whatever the stored offsets and scales; the equipment pane's placement,
// armour rules and item safety; and the search field's keyboard ownership.
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "render/HudRenderer.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "input/Input.h"
#include "util/KeyCodes.h"
#include "settings/Settings.h"
#include "selftest/InventoryScreenTestAccess.h"
#include "selftest/SelfTest.h"

#include <memory>

namespace tevak2 {

namespace {


// Member order matters: screen is built from references to inventory and settings, so both must be
// declared, and therefore constructed, before it.
struct PaneFixture {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    HudRenderer hud;

    // The height stays at 720 in every test, so the width is the only HUD dimension the cases
    // vary.
    explicit PaneFixture(float width) { hud.begin(static_cast<int>(width), 720, 0, 0); }
    void layout()
    {
        // The layout is rebuilt before the bounds are computed. Tests call this again after
        // changing offsets, scales or the open mode, since nothing else here refreshes views_ and
        // the pane rectangles without an update.
        screen.buildLayout(hud);
        screen.computeBounds();
    }
};

glm::vec2 centreOf(const InventoryScreen::SlotView& v) { return {v.x + v.w / 2, v.y + v.h / 2}; }

// Simulates one frame in which the left button has just gone down: mouseNow is set while mousePrev
// keeps its default. Each call builds a new Input, so two calls in a row count as two separate
// clicks even without a release between them. The time is passed in, so no result hangs on a real
// clock.
void press(InventoryScreen& s, const HudRenderer& hud, glm::vec2 at, double now, bool shift = false)
{
    Input in;
    in.mouseNow[0] = 1;
    if (shift)
        in.keyNow[kKeyLeftShift] = 1;
    s.update(in, hud, at, now);
}

// The opposite edge: the button was down in the previous frame and is up in this one.
void release(InventoryScreen& s, const HudRenderer& hud, glm::vec2 at, double now)
{
    Input in;
    in.mousePrev[0] = 1;
    s.update(in, hud, at, now);
}

} // namespace

void InventoryScreenTestAccess::reachablePanes()
{
    selftest::describe("inventory panes stay reachable after dragging and resizing");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    // Each width is crossed with offsets far off both sides and at zero. A new fixture per case
    // keeps one case's clamped settings from leaking into the next.
    for (const float width : {540.0f, 689.0f, 960.0f, 1280.0f, 1920.0f}) {
        for (const float v : {-1000.0f, 0.0f, 1000.0f}) {
            auto f = std::make_unique<PaneFixture>(width);
            f->screen.open(false);
            Settings& st = f->settings;
            st.inventoryUiX = st.inventoryUiY = st.equipmentUiX = st.equipmentUiY = st.craftingUiX = st.craftingUiY = v;
            st.inventoryUiScale = st.craftingUiScale = 1.5f;
            f->layout();
            const glm::vec2 size = f->hud.size();
            // A pane rectangle packs x, y, width and height into a vec4, so r.z is the width and
            // r.w the height in the sums below.
            const glm::vec4 panes[] = {f->screen.inventoryPanelRect(), f->screen.craftingPanelRect(size),
                                       f->screen.equipmentPanelRect(size)};
            const HudRenderer& hud = f->hud;
            for (const glm::vec4& r : panes) {
                CHECK(r.x>=0 && r.y>=0);
                CHECK(r.x+r.z<=hud.size().x && r.y+r.w<=hud.size().y);
            }
        }
    }
}

void InventoryScreenTestAccess::equipmentPane()
{
    selftest::describe("equipment pane separation, recovery and item safety");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    for (const float width : {540.0f, 689.0f, 960.0f, 1280.0f}) {
        for (const bool creative : {false, true}) {
            auto f = std::make_unique<PaneFixture>(width);
            InventoryScreen& s = f->screen;
            if (creative)
                s.openCreative();
            else
                s.open(false);
            // Placement is checked from the recentred state, so the separation test does not
            // depend on the default offsets.
            s.recenter();
            f->layout();
            const glm::vec2 size = f->hud.size();
            const glm::vec4 gear = s.equipmentPanelRect(size);
            const glm::vec4 pack = s.inventoryPanelRect();
            // The right edge of the equipment pane may touch the left edge of the inventory pane
            // but not pass it.
            CHECK(gear.x + gear.z <= pack.x);
            CHECK(pack.y >= 48 && pack.y + pack.w <= size.y);

            // Both start at the far end of their range so the first matching view replaces them.
            // The loop then keeps the topmost hotbar edge and the lowest main edge, which measures
            // the gap at its narrowest.
            float hotbarTop = 1e9f;
            float mainBottom = 0.0f;
            // The -1 start lies outside the HUD. If no helmet slot turned up, the press there
            // would equip nothing and the check after it would fail.
            glm::vec2 chestPoint{-1.0f}, helmetPoint{-1.0f};
            for (const auto& v : s.views_) {
                if (v.region == InventoryScreen::RegHotbar)
                    hotbarTop = std::min(hotbarTop, v.y);
                if (v.region == InventoryScreen::RegMain)
                    mainBottom = std::max(mainBottom, v.y + v.h);
                if (v.region != InventoryScreen::RegArmor && v.region != InventoryScreen::RegOffhand)
                    continue;
                CHECK(v.x >= gear.x && v.y >= gear.y && v.x + v.w <= gear.x + gear.z && v.y + v.h <= gear.y + gear.w);
                // The accept value runs one ahead of the armour index: accept 1 is the slot read
                // back as armor(0), accept 2 the one read as armor(1).
                if (v.region == InventoryScreen::RegArmor && v.accept == 2)
                    chestPoint = centreOf(v);
                if (v.region == InventoryScreen::RegArmor && v.accept == 1)
                    helmetPoint = centreOf(v);
            }
            CHECK(hotbarTop - mainBottom >= 15.9f);

            s.cursor_ = ItemStack(items::DiamondHelmet, 1);
            press(s, f->hud, chestPoint, 2.0);
            release(s, f->hud, chestPoint, 2.1);
            // A helmet offered to the chest slot has to be refused and stay on the cursor, neither
            // placed nor lost.
            CHECK(f->inventory.armor(1).empty() && s.cursor_.id == items::DiamondHelmet);
            press(s, f->hud, helmetPoint, 2.0);
            release(s, f->hud, helmetPoint, 2.1);
            CHECK(f->inventory.armor(0).id == items::DiamondHelmet && s.cursor_.empty());
            // A shift press sends the worn helmet back to the inventory. The count of exactly 1
            // rules out both a lost and a duplicated item.
            press(s, f->hud, helmetPoint, 3.0, true);
            CHECK(f->inventory.armor(0).empty() && f->inventory.count(items::DiamondHelmet) == 1);

            s.cursor_ = ItemStack(items::IronChest, 1);
            int drops = 0;
            s.onDrop_ = [&drops](const ItemStack&) { ++drops; };
            // This point is inside the equipment pane but on none of its slots. Clicking there
            // with a held stack must not be taken for a click outside the panes, so nothing is
            // dropped and the cursor keeps the chestplate.
            const glm::vec2 emptySpot{gear.x + 20, gear.y + 80};
            press(s, f->hud, emptySpot, 2.0);
            release(s, f->hud, emptySpot, 2.1);
            CHECK(drops == 0 && s.cursor_.id == items::IronChest);

            // State is disturbed on purpose before the second recentre: a drag is in progress,
            // offsets are far out and one scale is enlarged. Recentring must end the drag and
            // restore the scales while leaving the search text, the held stack and the inventory
            // alone.
            s.search_ = "iron";
            s.paneGesture_ = InventoryScreen::DragEquipment;
            f->settings.inventoryUiX = 900;
            f->settings.craftingUiY = -700;
            f->settings.equipmentUiScale = 1.5f;
            s.recenter();
            f->layout();
            CHECK(s.paneGesture_ == InventoryScreen::PaneNone && s.search_ == "iron");
            CHECK(s.cursor_.id == items::IronChest && f->inventory.count(items::DiamondHelmet) == 1);
            CHECK(f->settings.equipmentUiScale == 1.0f && f->settings.craftingUiScale == 1.0f);

            // The rectangle is read again because the layout has been rebuilt since pack was
            // taken.
            const glm::vec4 top = s.inventoryPanelRect();
            // No release follows, so the drag is still active when close() runs. That lets the
            // next checks prove that closing ends the gesture and puts the held chestplate back
            // into the inventory.
            press(s, f->hud, {top.x + 37, top.y + 20}, 2.0);
            CHECK(s.isOpen() && s.paneGesture_ == InventoryScreen::DragInventory);
            s.close();
            CHECK(s.paneGesture_ == InventoryScreen::PaneNone);
            CHECK(f->inventory.count(items::IronChest) == 1);
        }
    }
}

void InventoryScreenTestAccess::searchFocus()
{
    selftest::describe("inventory search focus and keyboard ownership");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    const ItemId stone = itemOfBlock(BlockId::Stone);
    for (const bool creative : {false, true}) {
        auto f = std::make_unique<PaneFixture>(1280.0f);
        InventoryScreen& s = f->screen;
        if (creative)
            s.openCreative();
        else
            s.open(false);
        // Filled after opening and before the layout. The stone serves as the item picked up at
        // the end of the test.
        f->inventory.slot(0) = ItemStack(stone, 1);
        f->layout();
        const glm::vec4 pack = s.inventoryPanelRect();
        const glm::vec2 field{pack.x + 105, pack.y + 55};
        const Input empty;

        press(s, f->hud, field, 1.0);
        CHECK(s.searchFocused_);
        CHECK(s.capturesKeyboard(empty));
        // A second click on the same point gives the focus up again, and with it the keyboard.
        press(s, f->hud, field, 1.1);
        CHECK(!s.searchFocused_);
        CHECK(!s.capturesKeyboard(empty));
        Input tab;
        tab.keyNow[kKeyTab] = 1;
        // Tab is claimed by the screen even while the search field has no focus.
        CHECK(s.capturesKeyboard(tab));

        s.searchFocused_ = true;
        Input typing;
        // The key and the letter it types arrive in the same frame. The field has to take the
        // letter, and the E key must not close the screen.
        typing.keyNow[kKeyE] = 1;
        typing.text = "e";
        s.update(typing, f->hud, field, 1.2);
        CHECK(s.search_ == "e" && s.isOpen());
        CHECK(s.capturesKeyboard(typing));
        Input enter;
        enter.keyNow[kKeyEnter] = 1;
        s.update(enter, f->hud, field, 1.3);
        // Enter leaves the field focused, which the paging check below also relies on.
        CHECK(s.searchFocused_);
        // While the field owns the keyboard, Page Down must not turn the storage page.
        const int oldPage = s.storagePage_;
        Input pageDown;
        pageDown.keyNow[kKeyPageDown] = 1;
        s.update(pageDown, f->hud, field, 1.4);
        CHECK(s.storagePage_ == oldPage);

        glm::vec2 slotPoint{-1.0f};
        for (const auto& v : s.views_) {
            // The view is matched by the address of its stack, which ties the click to this exact
            // inventory slot whatever order the views are in.
            if (v.region == InventoryScreen::RegHotbar && v.st == &f->inventory.slot(0))
                slotPoint = centreOf(v);
        }
        // One click outside the field does two jobs: it drops the focus and still picks up the
        // stone, so no click is swallowed.
        press(s, f->hud, slotPoint, 1.5);
        CHECK(!s.searchFocused_);
        CHECK(s.cursor_.id == stone);
        CHECK(f->inventory.slot(0).empty());
    }
}

} // namespace tevak2
