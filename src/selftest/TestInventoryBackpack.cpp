// Held stacks landing in the unbounded backpack, the creative grid handing out
// stacks, storage and library paging, the drop hook, and four stack moves on
// plain stacks.
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/EntityType.h"
#include "render/HudRenderer.h"
#include "crafting/Crafting.h"
#include "inventory/InvOps.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "input/Input.h"
#include "util/KeyCodes.h"
#include "settings/Settings.h"
#include "selftest/InventoryScreenTestAccess.h"
#include "selftest/SelfTest.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace tevak2 {

namespace {

using View = InventoryScreen::SlotView;

// A screen with its own inventory, settings and HUD, driven frame by frame. The screen is built
// from the inventory and the settings, so both have to be declared before it.
struct BackpackFixture {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    HudRenderer hud;

    // Fixes the screen at 1280 x 720, which the pane limits checked later are measured against.
    BackpackFixture() { hud.begin(1280, 720, 0, 0); }
    void layout()
    {
        screen.buildLayout(hud);
        screen.computeBounds();
    }
    // The pointer refers into the screen's own list of views. Rebuilding the layout may invalidate
    // it, so callers copy the coordinates they need before going on.
    const View* first(const std::function<bool(const View&)>& pick) const
    {
        for (const View& v : screen.views_) {
            if (pick(v))
                return &v;
        }
        return nullptr;
    }
    // Gives (-1, -1), a point off the screen, when the region has no view.
    glm::vec2 centreOfFirst(int region) const
    {
        const View* v = first([region](const View& w) { return w.region == region; });
        return v != nullptr ? glm::vec2(v->x + v->w / 2, v->y + v->h / 2) : glm::vec2(-1.0f);
    }
    // One frame; a button is pressed when down now and up before, released the other way round.
    void frame(glm::vec2 at, double now, int button, bool down, bool wasDown, double wheel = 0.0, int key = 0)
    {
        // The input is new for every frame, so nothing stays held by accident: a press or release
        // exists only through the two flags given here. Button -1 stands for no button.
        Input in;
        if (button >= 0) {
            in.mouseNow[static_cast<size_t>(button)] = down ? 1 : 0;
            in.mousePrev[static_cast<size_t>(button)] = wasDown ? 1 : 0;
        }
        in.scrollAcc = wheel;
        if (key != 0)
            in.keyNow[static_cast<size_t>(key)] = 1;
        screen.update(in, hud, at, now);
    }
    void press(glm::vec2 at, double now, int button = 0) { frame(at, now, button, true, false); }
    // The wheel can turn in the very frame in which the button goes up, which the paging check
    // makes use of.
    void release(glm::vec2 at, double now, int button = 0, double wheel = 0.0)
    {
        frame(at, now, button, false, true, wheel);
    }
};

// Treats a stack as empty if either its count or its id says so.
bool emptyStack(const ItemStack& s) { return s.count < 1 || s.id == ITEM_NONE; }

// A cage that can be recognised again by its family id after it has been moved, which a plain
// count could not show.
ItemStack cageWith(uint32_t familyId)
{
    ItemStack cage(items::AnimalCage, 1);
    cage.caged.type = static_cast<uint8_t>(EntityType::Cow);
    cage.caged.familyId = familyId;
    return cage;
}

void initTables()
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
}

} // namespace

// Runs all eight combinations of survival or creative, joined or separate favourite tiers, and
// with or without a search text. Each gets a fresh fixture, so no stack or page carries over.
void InventoryScreenTestAccess::emptyBackpackDrop()
{
    selftest::describe("cursor drops into empty infinite backpack cells");
    initTables();
    for (const bool creative : {false, true}) {
        for (const bool separate : {false, true}) {
            for (const bool search : {false, true}) {
                auto f = std::make_unique<BackpackFixture>();
                InventoryScreen& s = f->screen;
                f->settings.separateFavoriteTiers = separate;
                if (creative)
                    s.openCreative();
                else
                    s.open(false);
                // The search text is set before the layout is built, so the drop is also tried
                // while a filter is active.
                if (search)
                    s.search_ = "diamond";
                s.buildLayout(f->hud);
                // Stops this combination if no empty cell is shown, since the pointer is read
                // right afterwards.
                const View* cellView =
                    f->first([](const View& v) { return v.region == InventoryScreen::RegMain && emptyStack(*v.st); });
                CHECK(cellView != nullptr);
                if (cellView == nullptr)
                    continue;
                // Copied by value because the layout is rebuilt several times before this point is
                // used again for the cage.
                const glm::vec2 cell{cellView->x + cellView->w / 2, cellView->y + cellView->h / 2};

                // All 137 must land in a single storage slot and none in the hotbar. Letting the
                // button go afterwards must not place them a second time.
                s.cursor_ = ItemStack(items::Diamond, 137);
                f->press(cell, 1.0);
                CHECK(s.cursor_.empty());
                CHECK(f->inventory.count(items::Diamond) == 137);
                CHECK(f->inventory.storageUsedSlots() == 1);
                for (int j = 0; j < Inventory::kHotbarSize; ++j)
                    CHECK(f->inventory.slot(j).empty());
                f->release(cell, 1.1);
                CHECK(f->inventory.count(items::Diamond) == 137);

                f->inventory.clearAll();
                f->inventory.addToStorage(items::Diamond, 50);
                s.buildLayout(f->hud);
                const View* occupied =
                    f->first([](const View& v) { return v.region == InventoryScreen::RegMain && !emptyStack(*v.st); });
                CHECK(occupied != nullptr);
                if (occupied == nullptr)
                    continue;
                const glm::vec2 at{occupied->x + occupied->w / 2, occupied->y + occupied->h / 2};
                // The first press lifts the 50, and releasing in the same cell keeps them on the
                // cursor. The second press puts them down. Had the release already done so, this
                // press would lift them again and the cursor would not be empty.
                f->press(at, 2.0);
                CHECK(s.cursor_.count == 50);
                f->release(at, 2.05);
                f->press(at, 2.1);
                CHECK(s.cursor_.empty() && f->inventory.count(items::Diamond) == 50);

                f->inventory.clearAll();
                s.buildLayout(f->hud);
                // Family id and health must both arrive, so the drop has to move the whole stack
                // and not just an item id and a number.
                ItemStack cage = cageWith(123456);
                cage.caged.health = 7.0f;
                s.cursor_ = cage;
                f->press(cell, 3.0);
                CHECK(s.cursor_.empty());
                CHECK(f->inventory.count(items::AnimalCage) == 1);
                CHECK(f->inventory.storageSlot(0).caged.familyId == 123456 &&
                      f->inventory.storageSlot(0).caged.health == 7.0f);

                // The list is refreshed first, so the search below does not look at an outdated
                // one. This egg must not be on offer in any of the combinations.
                s.refreshGiveableView();
                const ItemId villagerEgg = spawnEggItemAt(5);
                CHECK(std::find(s.giveable_.begin(), s.giveable_.end(), villagerEgg) == s.giveable_.end());
            }
        }
    }
}

// Follows stacks from the creative grid into slots, through the pages and out of the panes. The
// first fixture lives for the whole function, because the drop check opens its screen again.
void InventoryScreenTestAccess::creativeDragging()
{
    selftest::describe("creative pickup, release and unlimited paging");
    initTables();

    // Pickup from the grid and release over slots.
    auto f1 = std::make_unique<BackpackFixture>();
    {
        BackpackFixture& f = *f1;
        InventoryScreen& s = f.screen;
        s.openCreative();
        s.buildLayout(f.hud);
        const glm::vec2 p5 = f.centreOfFirst(InventoryScreen::RegPalette);
        const glm::vec2 p1 = f.centreOfFirst(InventoryScreen::RegHotbar);
        const ItemId id = s.paletteCells_[0].id;
        // Button 0 takes a full stack from the grid. The inventory count stays 0, since the stack
        // is only on the cursor until it is released over a slot.
        f.press(p5, 1.0);
        CHECK(s.cursor_.id == id && s.cursor_.count == InvOps::maxStackOf(id));
        CHECK(f.inventory.count(id) == 0);
        f.release(p1, 1.1);
        CHECK(f.inventory.slot(0).id == id && s.cursor_.empty());
        // Drags the stack from the hotbar into the backpack in one press and release. It should
        // leave slot 0 empty and fill one storage slot.
        f.press(p1, 2.0);
        f.release(f.centreOfFirst(InventoryScreen::RegMain), 2.1);
        CHECK(f.inventory.slot(0).empty() && s.cursor_.empty() && f.inventory.storageUsedSlots() == 1);

        // Enough cages to need more than one page. The chosen page has to survive a rebuild of the
        // layout.
        for (int i = 0; i < 60; ++i)
            f.inventory.addToStorage(cageWith(0));
        s.buildLayout(f.hud);
        glm::vec4 up{0.0f}, down{0.0f};
        CHECK(s.pageArrowRects(up, down));
        s.storagePage_ = 1;
        s.buildLayout(f.hud);
        CHECK(s.storagePage_ == 1);

        // Closing with a stack on the cursor must not lose it. The other cages have family id 0,
        // so this id can only come from the cursor.
        s.cursor_ = cageWith(987654);
        s.close();
        bool kept = false;
        for (const ItemStack& st : f.inventory.storage())
            kept = kept || st.caged.familyId == 987654;
        CHECK(kept);
    }

    // Paging at three pane scales.
    for (const float scale : {0.65f, 1.0f, 1.5f}) {
        for (const bool separate : {false, true}) {
            auto f = std::make_unique<BackpackFixture>();
            InventoryScreen& s = f->screen;
            f->settings.inventoryUiScale = scale;
            f->settings.separateFavoriteTiers = separate;
            s.openCreative();
            f->layout();
            // The rectangle holds x, y, width and height, so y + w is the lower edge. The margin
            // is 14 at both ends, with 0.1 of slack for rounding at the bottom: 720 - 13.9 =
            // 706.1.
            const glm::vec4 bag = s.inventoryPanelRect();
            CHECK(bag.y >= 14 && bag.y + bag.w <= f->hud.size().y - 13.9f);
            const glm::vec2 q = f->centreOfFirst(InventoryScreen::RegPalette);
            const glm::vec2 m = f->centreOfFirst(InventoryScreen::RegMain);
            const glm::vec2 h = f->centreOfFirst(InventoryScreen::RegHotbar);
            const ItemId first = s.paletteCells_[0].id;
            const int maximum = InvOps::maxStackOf(first);

            // Button 1 takes a single item from the grid. It then goes into the backpack, not into
            // the hotbar.
            f->press(q, 10.0, 1);
            f->release(q, 10.1, 1);
            CHECK(s.cursor_.id == first && s.cursor_.count == 1);
            f->press(m, 10.0);
            f->release(m, 10.1);
            CHECK(s.cursor_.empty() && f->inventory.count(first) == 1);
            CHECK(f->inventory.slot(0).empty());

            // Fills at least three pages, so that the storage can be turned twice below.
            for (int i = 0; i < 54; ++i)
                f->inventory.addToStorage(cageWith(0));
            s.buildLayout(f->hud);
            CHECK(s.storagePageCount() >= 3);
            // The wheel and the page key act on the pane under the pointer: over the backpack the
            // storage page moves, over the grid the creative page does, and the other one stays
            // put.
            f->frame(m, 11.0, -1, false, false, -1.0);
            CHECK(s.storagePage_ == 1 && s.creativePage_ == 0);
            f->frame(q, 11.1, -1, false, false, -1.0);
            CHECK(s.storagePage_ == 1 && s.creativePage_ == 1);
            f->frame(m, 11.2, -1, false, false, 0.0, kKeyPageDown);
            CHECK(s.storagePage_ == 2 && s.creativePage_ == 1);

            // A search without a match empties the grid but must not reset or shorten the pages of
            // the backpack.
            s.search_ = "no_item_matches_this_search";
            s.refreshGiveableView();
            s.buildLayout(f->hud);
            CHECK(s.giveableView_.empty());
            CHECK(s.storagePage_ == 2 && s.storagePageCount() >= 3);

            s.search_.clear();
            s.creativePage_ = 0;
            s.refreshGiveableView();
            s.buildLayout(f->hud);
            f->press(q, 10.0);
            // Finds the last backpack cell that is not a note; the first cell stands in if there
            // is none.
            glm::vec2 last = m;
            for (const View& v : s.views_) {
                if (v.region == InventoryScreen::RegMain && !v.note)
                    last = {v.x + v.w / 2, v.y + v.h / 2};
            }
            // Drops the stack and turns the wheel by 100 in the same frame. The page has to stop
            // at the last one, and the stack must still land: 1 from before plus a full stack.
            f->release(last, 12.0, 0, -100.0);
            CHECK(s.cursor_.empty() && s.storagePage_ == s.storagePageCount() - 1);
            CHECK(f->inventory.count(first) == 1 + maximum);

            // The slot takes no more than its limit and the rest stays on the cursor. With a limit
            // of 64, for example, 4032 would remain.
            s.cursor_ = ItemStack(first, 4096);
            f->press(h, 10.0);
            f->release(h, 10.1);
            CHECK(f->inventory.slot(0).count == maximum && s.cursor_.count == 4096 - maximum);
            // Closing returns the rest to the inventory, so the total is 1 + maximum + 4096.
            s.close();
            CHECK(f->inventory.count(first) == 4097 + maximum);
        }
    }

    // The drop hook: out of the panes once, never from inside one.
    {
        BackpackFixture& f = *f1;
        InventoryScreen& s = f.screen;
        // Clears what the first part left behind, so the cage is the one stack that can be
        // dropped.
        f.inventory.clearAll();
        s.openCreative();
        f.layout();
        int drops = 0;
        ItemStack dropped;
        s.onDrop_ = [&](const ItemStack& st) {
            dropped = st;
            ++drops;
        };
        f.inventory.slot(0) = cageWith(34567);
        f.press(f.centreOfFirst(InventoryScreen::RegHotbar), 20.0);
        // The corner (0, 0) lies outside the panes, so the release there calls the hook once with
        // the complete stack.
        f.release({0.0f, 0.0f}, 20.1);
        CHECK(drops == 1 && dropped.caged.familyId == 34567 && s.cursor_.empty());
        s.cursor_ = ItemStack(items::Diamond, 1);
        // A press 30 units in from the lower right corner of the pane is still inside it. The
        // diamond stays on the cursor and the hook is not called again.
        const glm::vec4 pack = s.inventoryPanelRect();
        f.press({pack.x + pack.z - 30, pack.y + pack.w - 30}, 21.0);
        CHECK(drops == 1 && s.cursor_.count == 1);
        s.close();
    }

    // Stack moves on plain stacks.
    const int maximum = ItemRegistry::get(items::Diamond).maxStack;
    // Placing one and distributing both have to carry the caged animal along into an empty stack.
    ItemStack destination;
    ItemStack held = cageWith(12345);
    InvOps::placeOne(destination, held);
    CHECK(destination.caged.familyId == 12345 && held.empty());
    destination = ItemStack{};
    held = cageWith(12345);
    InvOps::distribute(held, {&destination}, true);
    CHECK(destination.caged.familyId == 12345 && held.empty());
    // Three full stacks go into two empty ones, so exactly one is left over.
    ItemStack a, b, huge(items::Diamond, 3 * maximum);
    InvOps::moveInto(huge, {&a, &b});
    CHECK(a.count == maximum && b.count == maximum && huge.count == maximum);
    // The target already holds three times its limit, so its free room would work out negative.
    // That has to count as no room: nothing moves, and the surplus is not cut down either.
    ItemStack excess(items::Diamond, 3 * maximum), small(items::Diamond, 5);
    InvOps::placeAll(excess, small);
    CHECK(excess.count == 3 * maximum && small.count == 5);
}

} // namespace tevak2
