// The inventory screen's slot layout: views_ for the open kind and window
// size, the inventory pane transform, and the equipment and crafting panes.
// Everything is in HUD units; slots are first placed in layout space from
// fixed numbers, then moved and scaled with their pane.
#include "ui/InventoryScreen.h"

#include "render/HudRenderer.h"
#include "inventory/Inventory.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cctype>

namespace tevak2 {

namespace {

constexpr float kGridWidth = 428.0f; // nine 44-unit cells at a 48 pitch
// Three rows at the 48 pitch without the last gap: 3 * 48 - 4.
constexpr float kBoardWindowHeight = 140.0f;

// The compass counts as equipment too, since pushEquipment gives it RegArmor.
bool isEquipmentRegion(int region) { return region == InventoryScreen::RegArmor || region == InventoryScreen::RegOffhand; }

float clampScale(float s) { return std::clamp(s, 0.65f, 1.5f); }

// A pane offset kept inside [lo, max(lo, hi)] per axis: the lower bound wins
// when the pane is larger than the window.
glm::vec2 clampPane(glm::vec2 p, glm::vec2 lo, glm::vec2 hi)
{
    // std::clamp is undefined when its upper bound is below its lower one, so the bound is raised
    // first: limits of 14 and -20 yield 14.
    return {std::clamp(p.x, lo.x, std::max(lo.x, hi.x)), std::clamp(p.y, lo.y, std::max(lo.y, hi.y))};
}

// Folds the text alone, so the query must already be in lower case, as collectNoteIds prepares it.
// An empty query matches everything.
bool containsFolded(const std::string& text, const std::string& lowerQuery)
{
    if (lowerQuery.empty())
        return true;
    const auto it = std::search(text.begin(), text.end(), lowerQuery.begin(), lowerQuery.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    return it != text.end();
}

} // namespace

// Rebuilds views_ from nothing: the layout for the open kind places slots in layout space, then
// applyInventoryTransform moves and scales them in place. That last step must run once per
// rebuild, since a second pass would scale the sizes again.
void InventoryScreen::buildLayout(const HudRenderer& hud)
{
    views_.clear();
    refreshStorageView();
    const glm::vec2 size = hud.size();
    layoutSize_ = size;
    // The first flag that is set wins, so this order decides which layout is used if several are
    // set.
    if (creative_)
        layoutCreative(size);
    else if (foundry_)
        layoutFoundry(size);
    else if (machine_)
        layoutMachine(size);
    else if (pouch_)
        layoutPouch(size);
    else if (chest_)
        layoutChest(size);
    else
        layoutPlain(size);
    applyInventoryTransform(size);
}

// The view points at the live stack, so the slot array must outlive views_. The returned pointer
// refers into the vector and may dangle after the next push; callers have to use it at once and
// expect null.
InventoryScreen::SlotView* InventoryScreen::pushContainer(ItemStack* slots, int k, float x, float y, float w,
                                                          float h, bool output)
{
    if (slots == nullptr)
        return nullptr; // an open kind without its array shows no container slots
    SlotView v;
    v.st = &slots[k];
    v.x = x;
    v.y = y;
    v.w = w;
    v.h = h;
    v.output = output;
    v.region = RegContainer;
    views_.push_back(v);
    return &views_.back();
}

// Fills two parallel lists: entry i of noteIds_ is the item whose storage index is entry i of
// noteStacks_. Skipping an item must skip both. In creative mode the search text doesn't filter
// the stored items.
void InventoryScreen::collectNoteIds(bool creative)
{
    noteIds_.clear();
    noteStacks_.clear();
    std::string query = search_;
    for (char& c : query)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int n = static_cast<int>(inventory_.storage().size());
    for (int i = 0; i < n; ++i) {
        const ItemStack& s = inventory_.storage()[static_cast<size_t>(i)];
        if (s.empty())
            continue;
        if (!creative && !containsFolded(ItemRegistry::get(s.id).name, query))
            continue;
        noteIds_.push_back(s.id);
        noteStacks_.push_back(i);
    }
}

// Pushes 27 empty drop cells first and the visible notes after them, then returns the cell size so
// that callers can match the hotbar to it.
float InventoryScreen::pushGridAndNotes(float x0, float gridTop, bool creative)
{
    const float cell = creative ? 40.0f : 44.0f;
    const float pitch = creative ? 44.0f : 48.0f;
    for (int i = 0; i < 27; ++i) {
        // These cells don't show storage; they are reset on each layout, so nothing may be kept in
        // them. The stored stacks appear as notes.
        gridCells_[static_cast<size_t>(i)] = ItemStack();
        SlotView v;
        v.st = &gridCells_[static_cast<size_t>(i)];
        // Nine cells to a row: index 13 lands in column 4 of row 1.
        v.x = x0 + pitch * static_cast<float>(i % 9);
        v.y = gridTop + pitch * static_cast<float>(i / 9);
        v.w = v.h = cell;
        v.drop = true;
        v.region = RegMain;
        views_.push_back(v);
    }

    // Cell size plus 4 equals the grid pitch in both modes, 44 or 48, so the board scales with the
    // grid it covers.
    boardScale_ = (cell + 4.0f) / NoteBoard::kPitch;
    boardWindow_ = {x0, gridTop, kGridWidth * boardScale_, kBoardWindowHeight * boardScale_};
    // The order matters: the ids must be collected before the board is laid out, and boardHeight_
    // goes through that layout before it limits the scroll.
    collectNoteIds(creative);
    const std::vector<NoteBoard::Spot> spots = board_.layout(noteIds_, boardHeight_);
    // The window shows 140 board units, so a height of 200 allows a scroll of up to 60, and a
    // board that fits is held at 0.
    boardScroll_ = boardScroll_ < 0.0f ? 0.0f : std::min(boardScroll_, std::max(boardHeight_ - kBoardWindowHeight, 0.0f));
    for (size_t i = 0; i < spots.size() && i < noteStacks_.size(); ++i) {
        const float d = spots[i].p.y - boardScroll_;
        if (d < -NoteBoard::kNote || d > kBoardWindowHeight)
            continue; // partly scrolled-out notes stay: drawing clips them
        SlotView v;
        // Notes point into the real storage. Spot i belongs to noteStacks_ entry i, which relies
        // on the board returning spots in the order of the ids.
        v.st = &inventory_.storageSlot(noteStacks_[i]);
        v.x = boardWindow_.x + spots[i].p.x * boardScale_;
        v.y = boardWindow_.y + d * boardScale_;
        v.w = v.h = cell;
        v.note = true;
        v.pile = spots[i].pile;
        v.region = RegMain;
        views_.push_back(v);
    }
    return cell;
}

void InventoryScreen::pushHotbar(float x0, float y, float cell, float pitch)
{
    for (int j = 0; j < Inventory::kHotbarSize; ++j) {
        SlotView v;
        v.st = &inventory_.slot(j);
        v.x = x0 + pitch * static_cast<float>(j);
        v.y = y;
        v.w = v.h = cell;
        v.region = RegHotbar;
        views_.push_back(v);
    }
}

// Placed by applyInventoryTransform; only their order and kind matter here.
void InventoryScreen::pushEquipment(float cell)
{
    // One view is reused for all six slots, so fields carry over between pushes. The region has to
    // be set back to RegArmor for the compass after the offhand slot.
    SlotView v;
    v.w = v.h = cell;
    v.region = RegArmor;
    for (int k = 0; k < 4; ++k) {
        v.st = &inventory_.armor(k);
        // Armor slots accept kinds 1 to 4. applyInventoryTransform also derives their height from
        // this number, so changing it moves the slot.
        v.accept = k + 1;
        views_.push_back(v);
    }
    v.st = &inventory_.offhand();
    v.accept = 0;
    v.region = RegOffhand;
    views_.push_back(v);
    v.st = &inventory_.compass();
    v.accept = 7;
    v.region = RegArmor;
    views_.push_back(v);
}

void InventoryScreen::layoutCreative(glm::vec2 size)
{
    const float top = size.y / 2.0f - 189.0f;
    const float left = (size.x - 392.0f) / 2.0f;
    // Refreshes the item list just when it is empty without a search. A search that finds nothing
    // must stay empty.
    if (giveableView_.empty() && search_.empty())
        refreshGiveableView();
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 9; ++c) {
            const size_t cellIndex = static_cast<size_t>(9 * r + c);
            // A page holds 5 * 9 = 45 items: cell 3 of page 2 shows item 93. A negative page
            // counts as 0, and cells beyond the list become empty stacks.
            const size_t itemIndex = cellIndex + 45 * static_cast<size_t>(std::max(creativePage_, 0));
            ItemStack& cell = paletteCells_[cellIndex];
            cell = itemIndex < giveableView_.size() ? ItemStack(giveableView_[itemIndex], 1) : ItemStack();
            SlotView v;
            v.st = &cell;
            v.x = left + 44.0f * static_cast<float>(c);
            v.y = top + 44.0f * static_cast<float>(r);
            v.w = v.h = 40.0f;
            v.palette = true;
            v.region = RegPalette;
            views_.push_back(v);
        }
    }
    const float gridTop = top + 250.0f;
    const float cell = pushGridAndNotes(left, gridTop, true);
    // The hotbar sits below three rows of 44 with a gap of 12. The other layouts use 156, which is
    // three rows of 48 plus the same gap.
    pushHotbar(left, gridTop + 144.0f, cell, 44.0f);
    pushEquipment(cell);
    // The slot is emptied on each layout, so a stack left in it is gone with the next rebuild.
    trashSlot_ = ItemStack();
    SlotView trash;
    trash.st = &trashSlot_;
    // The nine palette columns are 9 * 44 - 4 = 392 wide; the trash slot follows after a gap of
    // 14.
    trash.x = left + 406.0f;
    trash.y = gridTop + 144.0f;
    trash.w = trash.h = 40.0f;
    trash.region = RegTrash;
    views_.push_back(trash);
}

void InventoryScreen::layoutFoundry(glm::vec2 size)
{
    const float c = (size.x - kGridWidth) / 2.0f;
    // Content ends 344 units below y, at the bottom of the hotbar. The first bound leaves 44 units
    // under it in low windows; from a height of 526 the centred position applies.
    const float y = std::min(size.y - 388.0f, size.y / 2.0f - 125.0f);
    pushContainer(machineSlots_, 0, c + 60.0f, y - 24.0f, 44.0f, 44.0f, false);
    pushContainer(machineSlots_, 1, c + 120.0f, y - 24.0f, 44.0f, 44.0f, false);
    pushContainer(machineSlots_, 2, c + 288.0f, y - 24.0f, 44.0f, 44.0f, true);
    pushContainer(machineSlots_, 3, c + 90.0f, y + 50.0f, 44.0f, 44.0f, false); // lava
    const float gridTop = y + 144.0f;
    const float cell = pushGridAndNotes(c, gridTop, false);
    pushHotbar(c, gridTop + 156.0f, cell, 48.0f);
}

void InventoryScreen::layoutMachine(glm::vec2 size)
{
    // The hotbar of the plain machine layout ends 370 units below y, so the first bound keeps 30
    // units free beneath it. The Jade layout receives the same y.
    const float y = std::min(size.y - 400.0f, size.y / 2.0f - 140.0f);
    if (jadeMachine_) {
        layoutJadeMachine(size, y);
        return;
    }
    const float c = (size.x - kGridWidth) / 2.0f;
    const MachineMode mode = machineMode_;
    const bool combustion = mode == MachineMode::Combustion;
    // A slot the machine cannot use is neither drawn nor offered.
    auto unused = [](SlotView* v, bool off) {
        // The slot is hidden rather than left out, so that the first three views keep the indices
        // of stacks 0 to 2. Hidden views also don't count towards the pane's bounds.
        if (v != nullptr && off)
            v->hidden = v->locked = v->output = true;
    };
    unused(pushContainer(machineSlots_, 0, c + 96.0f, y, 44.0f, 44.0f, false),
           combustion || mode == MachineMode::Derrick);
    // Combustion uses stack 1 alone, so that slot takes the top place where the hidden stack 0
    // would be.
    unused(pushContainer(machineSlots_, 1, c + 96.0f, combustion ? y : y + 80.0f, 44.0f, 44.0f, false),
           machineIsElenPowered(mode));
    unused(pushContainer(machineSlots_, 2, c + 288.0f, y, 44.0f, 44.0f, true), combustion);
    const float gridTop = y + 170.0f;
    const float cell = pushGridAndNotes(c, gridTop, false);
    pushHotbar(c, gridTop + 156.0f, cell, 48.0f);
}

void InventoryScreen::layoutJadeMachine(glm::vec2 size, float y)
{
    const bool hub = machineBlock_ == BlockId::MachineManagementHub;
    // The hub's overview panel (14 + 470 units) stands right of the vault:
    // the whole screen moves left as far as needed to keep it in the window.
    const float shift = hub ? std::max(691.5f - size.x / 2.0f, 0.0f) : 0.0f;
    // At a width of 1280 the hub moves left by 691.5 - 640 = 51.5 units; from 1383 on it stays
    // centred. Vault, grid and hotbar all use the same shift.
    const float c = (size.x - kGridWidth) / 2.0f - shift;
    int rows = 2;
    float extra = 104.0f;
    if (hub) {
        // Ten cells of 36 at a pitch of 39 are 387 wide, which centres the vault on its own width
        // rather than the grid's.
        const float x0 = (size.x - 387.0f) / 2.0f - shift;
        // These 20 must be the first views, because hubWheel recognises the vault by an index
        // below 20.
        for (int j = 0; j < 20; ++j) {
            pushContainer(machineSlots_, j, x0 + 39.0f * static_cast<float>(j % 10),
                          y + 48.0f + 39.0f * static_cast<float>(j / 10), 36.0f, 36.0f, false);
        }
    } else {
        // Inputs are stacks 0 up, outputs 12 up, within the block's 27 stacks.
        const int n = std::clamp(JadeMachines::inputSlots(machineBlock_), 0, 12);
        // The caps of 12 and 15 keep inputs out of the output range and the outputs inside the 27
        // stacks.
        const int m = std::clamp(JadeMachines::outputSlots(machineBlock_), 0, 15);
        rows = n > 5 ? 2 : 1;
        extra = 0.0f;
        // Up to five inputs share a row: 7 inputs make a row of five and a row of two.
        const int k = std::clamp(n, 1, 5);
        for (int j = 0; j < n; ++j) {
            pushContainer(machineSlots_, j, c + 16.8f + 39.0f * static_cast<float>(j % k),
                          y + 39.0f * static_cast<float>(j / k), 36.0f, 36.0f, false);
        }
        // Outputs are aligned to the right edge of the grid whatever their number of columns: two
        // columns start at 353 and end at 353 + 39 + 36 = 428.
        const int ko = std::clamp(m, 1, 4);
        for (int j = 0; j < m; ++j) {
            pushContainer(machineSlots_, 12 + j,
                          c + 431.0f - 39.0f * static_cast<float>(ko) + 39.0f * static_cast<float>(j % ko),
                          y + 39.0f * static_cast<float>(j / ko), 36.0f, 36.0f, true);
        }
    }
    // Measured from y, the grid starts at 115 for one row, 154 for two rows and 258 for the hub.
    const float gridTop = y + 39.0f * static_cast<float>(rows) + 76.0f + extra;
    const float cell = pushGridAndNotes(c, gridTop, false);
    pushHotbar(c, gridTop + 156.0f, cell, 48.0f);
}

void InventoryScreen::layoutPouch(glm::vec2 size)
{
    const float c = (size.x - kGridWidth) / 2.0f;
    // The single slot is centred over the grid: (428 - 44) / 2 = 192.
    pushContainer(chestSlots_, 0, c + 192.0f, size.y / 2.0f - 155.0f, 44.0f, 44.0f, false);
    const float gridTop = size.y / 2.0f - 53.0f;
    const float cell = pushGridAndNotes(c, gridTop, false);
    pushHotbar(c, gridTop + 156.0f, cell, 48.0f);
}

void InventoryScreen::layoutChest(glm::vec2 size)
{
    const float c = (size.x - kGridWidth) / 2.0f;
    // The hotbar ends 372 units below y, so a low window keeps 44 units free under it.
    const float y = std::min(size.y - 416.0f, size.y / 2.0f - 170.0f);
    for (int r = 0; r < 3; ++r) {
        for (int j = 0; j < 9; ++j) {
            pushContainer(chestSlots_, 9 * r + j, c + 48.0f * static_cast<float>(j), y + 48.0f * static_cast<float>(r),
                          44.0f, 44.0f, false);
        }
    }
    const float gridTop = y + 172.0f;
    const float cell = pushGridAndNotes(c, gridTop, false);
    pushHotbar(c, gridTop + 156.0f, cell, 48.0f);
}

// The own inventory; also the inferno forge, whose recipes are the crafting pane.
void InventoryScreen::layoutPlain(glm::vec2 size)
{
    const float c = (size.x - kGridWidth) / 2.0f;
    // Anchored to the bottom edge: the hotbar ends 200 units lower, which leaves 58, the same
    // margin that applyInventoryTransform enforces.
    const float gridTop = size.y - 258.0f;
    const float cell = pushGridAndNotes(c, gridTop, false);
    pushHotbar(c, gridTop + 156.0f, cell, 48.0f);
    pushEquipment(cell);
}

// Fits the finished layout into the window, scales it about its centre and applies the player's
// offset. Equipment slots are skipped by that pass and placed in their own pane at the end.
void InventoryScreen::applyInventoryTransform(glm::vec2 size)
{
    if (views_.empty())
        return;
    const float W = size.x;
    const float H = size.y;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const SlotView& v : views_) {
        // Notes are left out because partly scrolled ones reach past the board, which would make
        // the pane's size and centre change while scrolling. The grid cells already cover that
        // area.
        if (v.hidden || v.note || isEquipmentRegion(v.region))
            continue;
        lo = glm::min(lo, glm::vec2(v.x, v.y));
        hi = glm::max(hi, glm::vec2(v.x + v.w, v.y + v.h));
    }
    if (hi.x <= lo.x || hi.y <= lo.y) {
        lo = hi = glm::vec2(0.0f); // only equipment: nothing to fit
        hi += 1.0f;
    }
    const float header = creative_ ? 134.0f : 118.0f;
    const glm::vec2 pivot = (lo + hi) / 2.0f;
    inventoryPivot_ = pivot;
    const glm::vec2 extent = hi - lo;
    const bool ownInventory = !chest_ && !machine_ && !foundry_;
    // The larger side decides. A chest in a window 854 by 480 is 428 by 372, so the ratios are
    // 1.82 and 0.67, and the pane shrinks to 0.67. The floor of 0.25 keeps the scale positive in
    // tiny windows.
    const float fit = std::max(std::min((W - 76.0f) / extent.x, (H - header - 114.0f) / extent.y), 0.25f);
    float s = std::min(fit, clampScale(settings_.inventoryUiScale));
    // The own inventory is limited to about half the window's width, because the equipment and
    // crafting panes share the screen with it.
    if (ownInventory)
        s = std::min(s, std::max((W / 2.0f - 76.0f) / extent.x, 0.25f));
    inventoryScale_ = s;

    // Adds space above the hotbar that shrinks as the scale grows: 13.6 units at 0.65, 8 at 1 and
    // none from 1.5.
    const float hotbarGap = std::max(24.0f - 16.0f * s, 0.0f);
    const float shift = ownInventory ? std::min(W / 4.0f, 220.0f) : 0.0f;
    // The pane's edges after scaling but before the offset. The hotbar gap must be part of the
    // bottom edge, or the hotbar could pass the lower limit.
    const float left = pivot.x + s * (lo.x - pivot.x);
    const float right = pivot.x + s * (hi.x - pivot.x);
    const float top = pivot.y + s * (lo.y - pivot.y);
    const float bottom = pivot.y + s * (hi.y - pivot.y) + hotbarGap;
    const glm::vec2 offset = clampPane({shift + settings_.inventoryUiX, settings_.inventoryUiY},
                                       {38.0f - left, header + 48.0f - top}, {W - 38.0f - right, H - 58.0f - bottom});
    // The default shift isn't part of the saved value, so a setting of 0 means the home position
    // at any window width.
    inventoryOffset_ = offset;
    // Written back so that a pane held at an edge answers the very next drag.
    settings_.inventoryUiX = offset.x - shift;
    settings_.inventoryUiY = offset.y;

    for (SlotView& v : views_) {
        if (isEquipmentRegion(v.region))
            continue;
        v.x = offset.x + pivot.x + (v.x - pivot.x) * s;
        v.y = offset.y + pivot.y + (v.y - pivot.y) * s;
        v.w *= s;
        v.h *= s;
        if (v.region == RegHotbar || v.region == RegTrash)
            v.y += hotbarGap;
    }

    const glm::vec4 pane = equipmentPanelRect(size);
    const float e = pane.z / 400.0f;
    for (SlotView& v : views_) {
        if (!isEquipmentRegion(v.region))
            continue;
        // All six slots end up 56 units apart: armor at 62, 118, 174 and 230, the offhand at 286
        // and the compass at 342.
        const float ly = v.region == RegOffhand ? 286.0f : v.accept == 7 ? 342.0f : 56.0f * v.accept + 6.0f;
        v.x = pane.x + 126.0f * e;
        v.y = pane.y + e * ly;
        v.w = v.h = 44.0f * e;
    }
}

// Applies the slots' mapping to another rectangle. It uses the pivot, offset and scale stored by
// the latest layout, so it must be called after buildLayout. The extra hotbar gap isn't included.
glm::vec4 InventoryScreen::transformInventoryRect(const glm::vec4& r) const
{
    const glm::vec2 p = inventoryPivot_;
    const glm::vec2 o = inventoryOffset_;
    const float s = inventoryScale_;
    return {o.x + p.x + (r.x - p.x) * s, o.y + p.y + (r.y - p.y) * s, r.z * s, r.w * s};
}

// Despite being const, this writes the limited offset back to settings_. In a window of 1280 by
// 720 at user scale 1, the pane is 400 by 480 with its home at 186, 120.
glm::vec4 InventoryScreen::equipmentPanelRect(glm::vec2 size) const
{
    const float W = size.x;
    const float H = size.y;
    // The window limits can push the scale below the 0.65 that clampScale allows, so the pane
    // still fits a small window.
    const float e = std::min({(H - 62.0f) / 480.0f, (W / 2.0f - 28.0f) / 400.0f, clampScale(settings_.equipmentUiScale)});
    const glm::vec2 home(std::max((W - 908.0f) / 2.0f, 14.0f), (H - 480.0f * e) / 2.0f);
    const glm::vec2 p = clampPane(home + glm::vec2(settings_.equipmentUiX, settings_.equipmentUiY), {14.0f, 48.0f},
                                  {W - 400.0f * e - 14.0f, H - 480.0f * e - 14.0f});
    settings_.equipmentUiX = p.x - home.x;
    settings_.equipmentUiY = p.y - home.y;
    return {p.x, p.y, 400.0f * e, 480.0f * e};
}

// Maps a rectangle from the crafting pane's layout space to the screen. Like equipmentPanelRect,
// it recomputes the pane on each call and stores the limited offset.
glm::vec4 InventoryScreen::transformCraftRect(const glm::vec4& r, glm::vec2 size) const
{
    const float W = size.x;
    const float H = size.y;
    // The last row has no gap after it: 5 rows give 236 units, and the pane is 63 taller, 299.
    const float content = 48.0f * static_cast<float>(visibleCraftRowsForHeight(H)) - 4.0f;
    const float paneH = content + 63.0f;
    const float t = std::min({(H - 62.0f) / paneH, (W / 2.0f - 28.0f) / 368.0f, clampScale(settings_.craftingUiScale)});
    // Home lies right of the centre by a quarter of the width, at most 220: at 1280 and scale 1
    // that is 220 + 456 = 676.
    const glm::vec2 home(std::min(W / 4.0f, 220.0f) + (W - 368.0f * t) / 2.0f, 48.0f);
    const glm::vec2 p = clampPane(home + glm::vec2(settings_.craftingUiX, settings_.craftingUiY), {14.0f, 48.0f},
                                  {W - 368.0f * t - 14.0f, H - paneH * t - 14.0f});
    settings_.craftingUiX = p.x - home.x;
    settings_.craftingUiY = p.y - home.y;
    // The pane's top-left corner in layout space, with 18 units beside the 332 of content, which
    // makes 368. Subtracting it first lets the scale act from that corner.
    const glm::vec2 origin((W - 332.0f) / 2.0f - 18.0f, H - 384.0f - content);
    return {p.x + (r.x - origin.x) * t, p.y + (r.y - origin.y) * t, r.z * t, r.w * t};
}

// Resets the place and scale of all three panes and drops any drag, press or click in progress.
// Slots already in views_ keep their old positions until the next buildLayout.
void InventoryScreen::recenter()
{
    settings_.inventoryUiX = settings_.inventoryUiY = 0.0f;
    settings_.inventoryUiScale = 1.0f;
    settings_.equipmentUiX = settings_.equipmentUiY = 0.0f;
    settings_.equipmentUiScale = 1.0f;
    settings_.craftingUiX = settings_.craftingUiY = 0.0f;
    settings_.craftingUiScale = 1.0f;
    paneGesture_ = PaneNone;
    dragMode_ = -1;
    pressButton_ = -1;
    dragSlots_.clear();
    lastClickStack_ = nullptr;
}

} // namespace tevak2
