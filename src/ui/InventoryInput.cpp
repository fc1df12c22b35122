// One frame of the inventory screen's input: the fixed order in which keys,
// typing, the wheel, pane moves and resizes, the board and every control that
// is not a slot are looked at, before the slot actions get the click.
#include "ui/InventoryScreen.h"

#include "render/HudRenderer.h"
#include "inventory/InvOps.h"
#include "inventory/Inventory.h"
#include "ui/InventoryPalette.h"
#include "input/Input.h"
#include "util/KeyCodes.h"
#include "settings/Settings.h"
#include "ui/PointInRect.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tevak2 {

namespace {


constexpr glm::vec4 kRecenterButton{14.0f, 10.0f, 84.0f, 24.0f};
constexpr float kGrip = 18.0f;
// Keys 0 to 25 are letters, 26 is space, 27 deletes and 28 closes the keyboard. In rows of ten,
// the last row is one key short.
constexpr int kKeyboardKeys = 29;
constexpr size_t kKeyboardTextLimit = 47; // a key adds only while the search is at most this long
// The position is the key number: key 10 starts the second row with 'a', and key 19 ends it with
// 'z'.
constexpr const char* kKeyboardLetters = "qwertyuiopasdfghjklzxcvbnm";
constexpr int kContainerSlots = 27;

// The square in the lower right corner that starts a resize. Its size is fixed, whatever the scale
// of the pane.
glm::vec4 gripOf(const glm::vec4& r) { return {r.x + r.z - kGrip, r.y + r.w - kGrip, kGrip, kGrip}; }

} // namespace

// Places the rail 4 units right of the content. For a height of 200, the buttons are 18 and the
// track is 200 - 36 - 6 = 158. A largest offset of 3 gives a thumb of 158 / 4 = 39.5, and at
// offset 1 it sits a third of the remaining 118.5 down, at 39.5.
VerticalScrollRail verticalScrollRail(const glm::vec4& content, int offset, int largestOffset)
{
    const float ch = content.w;
    const float b = std::clamp(0.13f * ch, 12.0f, 18.0f);
    const float k = std::min(0.28f * ch, b);
    const float x = content.x + content.z + 4.0f;
    VerticalScrollRail rail;
    rail.up = {x, content.y, b, k};
    rail.down = {x, content.y + ch - k, b, k};
    const float t = std::max(ch - 2.0f * k - 6.0f, 1.0f);
    rail.track = {x + 2.0f, content.y + k + 3.0f, b - 4.0f, t};
    // The thumb is at least 10 long so it stays visible, but never longer than the track. Raising
    // a negative largestOffset to 0 keeps the divisor at 1 or more.
    const float m = std::min(std::max(t / static_cast<float>(std::max(largestOffset, 0) + 1), 10.0f), t);
    const float f = largestOffset < 1
                        ? 0.0f
                        : std::clamp(static_cast<float>(offset) / static_cast<float>(largestOffset), 0.0f, 1.0f);
    rail.thumb = {x + 2.0f, rail.track.y + (t - m) * f, b - 4.0f, m};
    return rail;
}

bool InventoryScreen::capturesKeyboard(const Input& input) const
{
    return isOpen() && (takingText() || input.keyDown(kKeyTab));
}

// Summed in 64 bits over all storage stacks. update() compares the total before and after a frame
// to notice that a held item was put away.
int64_t InventoryScreen::storageTotal(ItemId item) const
{
    int64_t n = 0;
    for (const ItemStack& s : inventory_.storage()) {
        if (s.id == item && s.count > 0)
            n += s.count;
    }
    return n;
}

// A set callback replaces the direct save; settings_ is written from here only when there is none.
void InventoryScreen::saveLayoutSettings()
{
    if (saveSettings_)
        saveSettings_();
    else
        settings_.save();
}

// Repeats the inventory pane's transform, scaling around the pivot and then adding the offset.
// With pivot 100, window x 60, scale 1.5 and offset 10, the left edge is 100 - 60 + 10 = 50.
void InventoryScreen::placeNoteAtPointer(ItemId item)
{
    const glm::vec2 origin = inventoryPivot_ +
                             (glm::vec2(boardWindow_.x, boardWindow_.y) - inventoryPivot_) * inventoryScale_ +
                             inventoryOffset_;
    const glm::vec2 size = glm::vec2(boardWindow_.z, boardWindow_.w) * inventoryScale_;
    // An empty window also stops here, which keeps the division by u below from dividing by zero.
    if (size.x <= 0.0f || !inside({origin, size}, pointer_))
        return;
    const float u = size.x / NoteBoard::kWidth;
    const float half = NoteBoard::kNote * 0.5f;
    // Goes from window units to board units. Subtracting half a note centres it on the pointer,
    // and the scroll is added to y alone because the board moves only vertically.
    board_.place(item, {(pointer_.x - origin.x) / u - half, (pointer_.y - origin.y) / u - half + boardScroll_});
}

void InventoryScreen::update(Input& input, const HudRenderer& hud, glm::vec2 pointer, double now)
{
    // Limits the step to 0.1 s, so a long pause does not make the board jump, and a clock that
    // runs backwards counts as no time.
    const double dt = std::clamp(now - lastUpdateTime_, 0.0, 0.1);
    lastUpdateTime_ = now;
    // The board eases towards the page and settles exactly on its row.
    const float target = static_cast<float>(storagePage_) * NoteBoard::kPitch;
    // The exponential covers the same share of the distance per second at any frame rate. The
    // longest step, 0.1 s, covers about 80 percent.
    boardScroll_ += (target - boardScroll_) * static_cast<float>(1.0 - std::exp(-16.0 * dt));
    if (std::fabs(target - boardScroll_) < 0.4f)
        boardScroll_ = target;

    // The item is noted beforehand because updateInner may empty the cursor. If storage then holds
    // more of it, the stack was put down there, and in Free mode its note goes where the pointer
    // is.
    if (!cursor_.empty()) {
        const ItemId held = cursor_.id;
        const int64_t before = storageTotal(held);
        updateInner(input, hud, pointer, now);
        if (open_ && board_.mode == NoteBoard::Free && storageTotal(held) > before)
            placeNoteAtPointer(held);
    } else {
        updateInner(input, hud, pointer, now);
    }
    // Never while a stack is held, so a drag over the board writes nothing.
    if (board_.dirty && !boardPath_.empty() && cursor_.empty())
        board_.save(boardPath_);
}

// Takes the frame's text once and hands it to a single reader: the battery field, the hub's name
// field or the search. The page keys turn pages only while the search is not typing. Returns
// whether the search text changed.
bool InventoryScreen::textAndPageKeys(Input& input, bool& typing)
{
    const std::string text = input.consumeText();
    // The machine panels' own text fields come before the search.
    bool editorActive = false;
    if (batteryOpen() && batteryEditing_) {
        batteryTyping(input, text);
        editorActive = true;
    } else if (hubOpen() && hubRenaming_) {
        hubNameTyping(input, text);
        editorActive = true;
    }
    typing = !editorActive && (input.keyDown(kKeyTab) || searchFocused_);
    bool changed = false;
    if (typing) {
        for (const char c : text) {
            // The casts matter: the character functions are undefined for negative values, which a
            // plain char can hold.
            if (std::isprint(static_cast<unsigned char>(c))) {
                search_.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
                changed = true;
            }
        }
        // Handles several strokes in one frame and stops early once the text is empty.
        for (int n = input.keyStrokes(kKeyBackspace); n > 0 && !search_.empty(); --n) {
            search_.pop_back();
            changed = true;
        }
    }
    const int up = !typing && input.keyPressed(kKeyPageUp) ? 1 : 0;
    const int down = !typing && input.keyPressed(kKeyPageDown) ? 1 : 0;
    const bool hub = hubOpen();
    if (changed || up != 0 || down != 0) {
        // The slots are about to show other stacks, so a running drag and the remembered click
        // would refer to the wrong ones.
        dragMode_ = -1;
        dragSlots_.clear();
        lastClickStack_ = nullptr;
        if (creative_) {
            if (changed)
                creativePage_ = 0;
            storagePage_ += down - up; // the backpack, not the library
            refreshGiveableView();
        } else {
            if (changed)
                storagePage_ = 0;
            if (hub)
                hubVaultPaging(up, down);
            else
                storagePage_ += down - up;
        }
    } else if (creative_) {
        refreshGiveableView();
    } else if (hub) {
        hubVaultPaging(0, 0);
    }
    return changed;
}

// Runs the checks in order of priority, and a step that handles the input usually returns, so one
// press does not act twice. Moving a check changes which control wins where panes overlap.
void InventoryScreen::updateInner(Input& input, const HudRenderer& hud, glm::vec2 pointer, double now)
{
    if (!isOpen())
        return;
    // This comes before pointer_ is stored, so while a shared container is pending even the hover
    // position stays as it was.
    if (sharedPending_ && (chest_ || machine_ || foundry_))
        return;
    pointer_ = pointer;
    padStyle_ = static_cast<int>(input.padStyle);
    padActive_ = input.usingPad;
    if (consoleCraftingOpen()) {
        updateConsoleCraft(input, hud, now);
        return;
    }
    if (input.keyPressed(kKeyHome) ||
        (input.mousePressed(0) && !controllerActive_ && inside(kRecenterButton, pointer_))) {
        recenter();
        saveLayoutSettings();
        // Laid out again at once, because the early return skips the normal layout of this frame.
        buildLayout(hud);
        computeBounds();
        input.consumeCurrentPresses();
        return;
    }
    bool typing = false;
    textAndPageKeys(input, typing);

    // Lists first, then layout, then bounds: the hit tests below read rectangles that depend on
    // all three.
    if (craftingShown())
        rebuildCraftLists();
    buildLayout(hud);
    computeBounds();
    const glm::vec2 size = hud.size();

    const glm::vec4 panel = inventoryPanelRect();
    const glm::vec4 field{panel.x + 24.0f, panel.y + 43.0f, std::max(panel.z - 150.0f, 120.0f), 30.0f};
    // The equipment and crafting panes can lie over the search field, and a press on them must not
    // toggle it.
    const bool overEquipment = equipmentShown() && inside(equipmentPanelRect(size), pointer_);
    const bool overCrafting = craftingShown() && inside(craftingPanelRect(size), pointer_);
    if (input.mousePressed(0) && !controllerActive_ && inside(field, pointer_) && !overEquipment && !overCrafting) {
        searchFocused_ = !searchFocused_;
        controllerKeyboardOpen_ = false;
        input.consumeCurrentPresses();
        return;
    }
    // A press elsewhere leaves the search and still acts this frame.
    if (searchFocused_ && !controllerKeyboardOpen_ && (input.mousePressed(0) || input.mousePressed(1))) {
        searchFocused_ = false;
        // Without this, the old value would make the typing check below swallow the very press
        // that left the search.
        typing = input.keyDown(kKeyTab);
    }
    if (input.padPressed(kPadX) && craftingShown()) {
        switchToConsoleCrafting();
        input.consumeCurrentPresses();
        return;
    }
    if (input.padPressed(kPadBack)) {
        searchFocused_ = controllerKeyboardOpen_ = controllerActive_ = true;
        keyboardKey_ = std::clamp(keyboardKey_, 0, kKeyboardKeys - 1);
        input.consumeCurrentPresses();
        return;
    }
    // An open on-screen keyboard takes the whole frame, so the focus, the wheel and the slots stay
    // still.
    if (controllerKeyboardOpen_) {
        onScreenKeyboard(input);
        return;
    }
    // Has to come before the board, wheel and slot steps, since it may replace pointer_ with the
    // focused centre.
    controllerFocusStep(input, hud);
    if (!typing && boardClick(input, hud))
        return;
    wheelStep(input, hud);

    // Read after the wheel step, which may have rebuilt the views, so the hovered index belongs to
    // the current layout.
    const SlotPointer p = readSlotPointer(input, hoveredIndex(), now);
    if (!(p.shift && p.leftDown))
        quickMoveIndex_ = -1;
    if (typing)
        return; // clicks do nothing while the search takes the keyboard

    glm::vec4 loot{0.0f}, dump{0.0f};
    // Requires an empty cursor; with a stack in hand the press goes on to the later steps instead.
    if (p.leftPressed && cursor_.empty() && containerButtonRects(loot, dump)) {
        if (inside(loot, pointer_)) {
            ContainerOps::lootAll(inventory_, chestSlots_, kContainerSlots);
            return;
        }
        if (inside(dump, pointer_)) {
            ContainerOps::dumpAll(inventory_, chestSlots_, kContainerSlots);
            return;
        }
    }
    if (hubClicks(p) || batteryClicks(p))
        return;
    // A running gesture claims each frame until release, so dragging a pane across tabs or slots
    // triggers none of them.
    if (paneGesture_ != PaneNone) {
        continuePaneGesture(input, hud);
        return;
    }
    if (p.leftPressed && !controllerActive_ && startPaneGesture())
        return;
    if (clickChipsAndTabs(hud, p))
        return;
    if (carryRelease(p) || shiftDrag(p) || dragStep(p))
        return;
    // The equipment pane covers the arrows and recipe cells beneath it, so they are not tested
    // while the pointer is on it.
    if (!equipmentShown() || !inside(equipmentPanelRect(size), pointer_)) {
        if (clickArrowsAndCrafting(hud, p))
            return;
    }
    if (p.hovered >= 0)
        slotClick(p);
    else
        outsideDrop(p);
}

// Moves over a grid of three rows of ten without wrapping. From key 19, down gives row 2, column
// 9, which is 29, and the limit brings it back to key 28.
void InventoryScreen::onScreenKeyboard(Input& input)
{
    int c = keyboardKey_ % 10;
    int r = keyboardKey_ / 10;
    if (input.keyPressed(kKeyLeft))
        c = std::max(c - 1, 0);
    if (input.keyPressed(kKeyRight))
        c = std::min(c + 1, 9);
    if (input.keyPressed(kKeyUp))
        r = std::max(r - 1, 0);
    if (input.keyPressed(kKeyDown))
        r = std::min(r + 1, 2);
    keyboardKey_ = std::min(10 * r + c, kKeyboardKeys - 1);
    if (input.padPressed(kPadA)) {
        const int k = keyboardKey_;
        // When the search is full, a letter or space falls through the chain and adds nothing.
        if (k < 26 && search_.size() <= kKeyboardTextLimit)
            search_.push_back(kKeyboardLetters[k]);
        else if (k == 26 && search_.size() <= kKeyboardTextLimit)
            search_.push_back(' ');
        else if (k == 27 && !search_.empty())
            search_.pop_back();
        else if (k == 28)
            searchFocused_ = controllerKeyboardOpen_ = false;
        creativePage_ = 0;
        storagePage_ = 0;
        if (creative_)
            refreshGiveableView();
        else
            refreshStorageView();
    }
    input.consumeCurrentPresses();
}

// Cells come seven to a row, rounded up: 15 recipes need (15 + 6) / 7 = 3 rows, and with 2 visible
// the last offset is 1. The result is 0 when everything fits.
int InventoryScreen::lastCraftScroll(float height) const
{
    const size_t total = craftPaths_.size() + craftReady_.size() + craftNearUnique_.size();
    const int rows = static_cast<int>((total + 6) / 7);
    return std::max(rows - visibleCraftRowsForHeight(height), 0);
}

// Sends the wheel to one consumer: favourite tiers with Alt, then the hub, then the machine guide,
// then the pane under the pointer. Positive steps lower a page or offset.
void InventoryScreen::wheelStep(Input& input, const HudRenderer& hud)
{
    int s = input.scrollSteps();
    if (s == 0)
        return;
    dragMode_ = -1;
    dragSlots_.clear();
    lastClickStack_ = nullptr;
    const glm::vec2 size = hud.size();

    const int h = hoveredIndex();
    if (input.keyDown(kKeyLeftAlt) || input.keyDown(kKeyRightAlt)) {
        const SlotView* v = h >= 0 ? &views_[static_cast<size_t>(h)] : nullptr;
        // Only an item that already has a tier is cycled. Over anything else the wheel scrolls as
        // usual even with Alt held.
        if (v != nullptr && !v->palette && !v->output && !v->st->empty() &&
            inventory_.favoriteTier(v->st->id) != Inventory::FavoriteTier::None) {
            // Moves one tier per call however many steps arrived; only the sign of s counts.
            inventory_.cycleFavoriteTier(v->st->id, s >= 1 ? 1 : -1);
            storagePage_ = 0;
            buildLayout(hud);
            computeBounds();
            return;
        }
    }
    if (hubWheel(s)) {
        // The hub's vault and overview took the wheel.
    } else if (machine_ && !jadeMachine_ && inside(machineGuideRect(), pointer_)) {
        const int n = static_cast<int>(Crafting::machineRecipes(machineMode_).size());
        // Eight recipes count as one step: 17 recipes allow offsets 0 to (17 - 1) / 8 = 2.
        machineRecipeScroll_ = n == 0 ? 0 : std::clamp(machineRecipeScroll_ - s, 0, (n - 1) / 8);
    } else {
        int target = scrollTargetForPoint(inventoryPanelRect(), craftingPanelRect(size), pointer_, craftingShown());
        // Target 0 matches no branch below, so the wheel over the equipment pane does not scroll
        // what lies under it.
        if (equipmentShown() && inside(equipmentPanelRect(size), pointer_))
            target = 0;
        if (target == 2) {
            // The library sits above the main slots in creative mode, so the pointer's height
            // decides between its pages and the backpack's. With 45 items to a page, 91 items give
            // pages 0 to 2.
            craftScroll_ = std::clamp(craftScroll_ - s, 0, lastCraftScroll(size.y));
        } else if (target == 1 && creative_ && pointer_.y < regionRect(RegMain).y) {
            const int n = static_cast<int>(giveableView_.size());
            creativePage_ = n == 0 ? 0 : std::clamp(creativePage_ - s, 0, (n - 1) / 45);
        } else if (target == 1) {
            storagePage_ -= s; // clamped by the next layout
        }
    }
    // Rebuilt within the same frame so that the hover and click tests after this call see the
    // scrolled content.
    buildLayout(hud);
    computeBounds();
}

// Runs before the slot actions, so a press on a mode button or a pile is used up here and returns
// true.
bool InventoryScreen::boardClick(Input& input, const HudRenderer& hud)
{
    if (!input.mousePressed(0))
        return false;
    if (equipmentShown() && inside(equipmentPanelRect(hud.size()), pointer_))
        return false;
    for (int m = 0; m < 3; ++m) {
        if (inside(boardModeRect(m), pointer_)) {
            // The button's number is the mode itself. Setting dirty makes update() write the board
            // once the cursor is empty.
            board_.mode = m;
            board_.dirty = true;
            storagePage_ = 0;
            input.consumeCurrentPresses();
            return true;
        }
    }
    // With a stack in hand a pile is not opened; the press goes on to the slot handling.
    if (board_.mode == NoteBoard::Stacks && cursor_.empty()) {
        const int h = hoveredIndex();
        if (h >= 0 && views_[static_cast<size_t>(h)].note && views_[static_cast<size_t>(h)].pile >= 1) {
            // The spread category is not saved, so the board stays clean.
            board_.spread = views_[static_cast<size_t>(h)].pile;
            storagePage_ = 0;
            input.consumeCurrentPresses();
            return true;
        }
    }
    return false;
}

// Tests from the top pane down: equipment, then crafting, then inventory. Each grip is tested
// before the same pane's drag strip. A start only records the state, and movement begins in the
// next frame.
bool InventoryScreen::startPaneGesture()
{
    const glm::vec2 size = layoutSize_;
    const glm::vec4 panel = inventoryPanelRect();
    const glm::vec4 craft = craftingPanelRect(size);
    const glm::vec4 equip = equipmentPanelRect(size);
    // Keeps the pointer, origin and scale from the start of the gesture. A caller that needs only
    // one of the last two passes the other's stored value back unchanged.
    auto begin = [this](int gesture, glm::vec2 origin, float scale) {
        paneGesture_ = gesture;
        gestureStart_ = pointer_;
        gestureOrigin_ = origin;
        gestureScale_ = scale;
        return true;
    };
    if (equipmentShown()) {
        if (inside(gripOf(equip), pointer_))
            return begin(ResizeEquipment, gestureOrigin_, settings_.equipmentUiScale);
        // The header is 38 of the pane's 400 units and grows with it: a pane 600 wide has a strip
        // 57 high.
        if (inside({equip.x, equip.y, equip.z, equip.z * 38.0f / 400.0f}, pointer_))
            return begin(DragEquipment, {settings_.equipmentUiX, settings_.equipmentUiY}, gestureScale_);
        // Stops a press on the rest of this pane from grabbing the crafting or inventory pane
        // behind it.
        if (inside(equip, pointer_))
            return false;
    }
    const bool overCrafting = craftingShown() && inside(craft, pointer_);
    if (craftingShown() && inside(gripOf(craft), pointer_))
        return begin(ResizeCrafting, gestureOrigin_, settings_.craftingUiScale);
    if (!overCrafting && inside(gripOf(panel), pointer_))
        return begin(ResizeInventory, gestureOrigin_, settings_.inventoryUiScale);
    if (craftingShown() && inside({craft.x + 18.0f, craft.y + 38.0f, craft.z - 36.0f, 28.0f}, pointer_))
        return begin(DragCrafting, {settings_.craftingUiX, settings_.craftingUiY}, gestureScale_);
    if (!overCrafting && inside({panel.x, panel.y, panel.z, 38.0f}, pointer_))
        return begin(DragInventory, {settings_.inventoryUiX, settings_.inventoryUiY}, gestureScale_);
    return false;
}

// Works from the total travel since the start rather than adding up frames, so going past a scale
// limit and back returns to the same size. From scale 1.0, a travel of (70, 70) gives 1.0 + 140 /
// 700 = 1.2.
void InventoryScreen::continuePaneGesture(const Input& input, const HudRenderer& hud)
{
    const glm::vec2 d = pointer_ - gestureStart_;
    const glm::vec2 moved = gestureOrigin_ + d;
    const float scale = std::clamp(gestureScale_ + (d.x + d.y) / 700.0f, 0.65f, 1.5f);
    switch (paneGesture_) {
    case DragInventory:
        settings_.inventoryUiX = moved.x;
        settings_.inventoryUiY = moved.y;
        break;
    case ResizeInventory:
        settings_.inventoryUiScale = scale;
        break;
    case DragCrafting:
        settings_.craftingUiX = moved.x;
        settings_.craftingUiY = moved.y;
        break;
    case ResizeCrafting:
        settings_.craftingUiScale = scale;
        break;
    case DragEquipment:
        settings_.equipmentUiX = moved.x;
        settings_.equipmentUiY = moved.y;
        break;
    case ResizeEquipment:
        settings_.equipmentUiScale = scale;
        break;
    default:
        break;
    }
    // The rectangles come from the settings just changed, so this makes the pane follow the
    // pointer in the same frame.
    buildLayout(hud);
    computeBounds();
    if (input.mouseDown(0))
        return;
    // Written once per gesture, not while dragging.
    paneGesture_ = PaneNone;
    saveLayoutSettings();
}

// Handles creative chips or, outside creative mode, crafting tabs. A press on the equipment pane
// is refused first because that pane may cover them.
bool InventoryScreen::clickChipsAndTabs(const HudRenderer& hud, const SlotPointer& p)
{
    const glm::vec2 size = hud.size();
    if (!p.leftPressed || (equipmentShown() && inside(equipmentPanelRect(size), pointer_)))
        return false;
    if (creative_) {
        for (const CreativeChip& chip : creativeCategoryChips(hud, size)) {
            if (chip.index >= 0 && chip.index <= 7 && inside(transformInventoryRect(chip.rect), pointer_)) {
                creativeCategory_ = chip.index;
                // The new category has its own list, so the old page may not exist in it.
                creativePage_ = 0;
                refreshGiveableView();
                buildLayout(hud);
                computeBounds();
                return true;
            }
        }
        return false;
    }
    if (!craftingShown())
        return false;
    for (const CraftTab& tab : craftCategoryTabs(hud, size)) {
        if (tab.index >= 0 && tab.index <= 6 && inside(transformCraftRect(tab.rect, size), pointer_)) {
            craftCategory_ = tab.index;
            craftScroll_ = 0;
            // This frame's rebuild has already run with the old category, so the lists are made
            // again here.
            rebuildCraftLists();
            return true;
        }
    }
    return false;
}

bool InventoryScreen::clickArrowsAndCrafting(const HudRenderer& hud, const SlotPointer& p)
{
    const glm::vec2 size = hud.size();
    const bool overCrafting = craftingShown() && inside(craftingPanelRect(size), pointer_);
    if (p.leftPressed && !overCrafting) {
        glm::vec4 up{0.0f}, down{0.0f};
        if (pageArrowRects(up, down)) {
            if (inside(up, pointer_)) {
                // The page is changed without a check; the next layout clamps it.
                --storagePage_;
                return true;
            }
            if (inside(down, pointer_)) {
                ++storagePage_;
                return true;
            }
        }
        // Reuses up and down, so the page arrows have to be tested before this call overwrites
        // them.
        if (paletteArrowRects(up, down)) {
            if (inside(up, pointer_)) {
                --creativePage_;
                return true;
            }
            if (inside(down, pointer_)) {
                ++creativePage_;
                return true;
            }
        }
    }
    if (!craftingShown())
        return false;
    const size_t total = craftPaths_.size() + craftReady_.size() + craftNearUnique_.size();
    // May be negative when everything fits, hence the floor of 0 in the clamp. With 22 recipes in
    // 4 rows and 3 visible, it is 1 and the rail is active.
    const int rowsBeyond = static_cast<int>((total + 6) / 7) - visibleCraftRowsForHeight(size.y);
    // Done on each pass because the lists can shrink and leave the old offset past the end.
    craftScroll_ = std::clamp(craftScroll_, 0, std::max(rowsBeyond, 0));
    if (rowsBeyond >= 1 && p.leftPressed) {
        const VerticalScrollRail rail = verticalScrollRail(craftingContentRect(size), craftScroll_, rowsBeyond);
        if (inside(rail.up, pointer_)) {
            --craftScroll_;
            return true;
        }
        if (inside(rail.down, pointer_)) {
            ++craftScroll_;
            return true;
        }
    }
    for (const CraftCell& cell : craftCells(hud)) {
        if (!inside(cell.rect, pointer_))
            continue;
        // A right click or Shift passes true to doCraft. A press on a cell that is not ready
        // crafts nothing but is still used up.
        if ((p.leftPressed || p.rightPressed) && cell.ready)
            doCraft(cell.recipe, p.shift || p.rightPressed);
        return true; // slot handling is skipped over a cell
    }
    return false;
}

} // namespace tevak2
