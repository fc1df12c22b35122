// The console crafting view of the inventory screen: its recipe list, panel
// layout and input. Every list is rebuilt from the inventory each frame.
#include "ui/InventoryScreen.h"

#include "render/HudRenderer.h"
#include "crafting/CraftingTables.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "util/KeyCodes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tevak2 {

namespace {

// Also the size of the two tables indexed by output id in rebuildConsoleList, so each access there
// first checks that the id is below it.
constexpr int kMarkedItems = 980; // outputs above this id are never marked made
constexpr double kDoubleClick = 0.35;

// GLFW codes and gamepad buttons the view reads.

bool contains(const glm::vec4& r, glm::vec2 p)
{
    // Rectangles are x, y, width, height in x, y, z, w; points on the edges count as inside.
    return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}

// Items still missing for one craft, whatever the station.
int missingItems(const Recipe& recipe, const Crafting::HeldCounts& held)
{
    // Each ingredient is cut at zero by itself, so a surplus of one cannot make up for another:
    // needing 4 and 2 while holding 1 and 9 leaves 3 missing. The cap keeps the result, and the
    // 1000 added to it later, within an int.
    int64_t sum = 0;
    for (const Ingredient& in : recipe.in)
        sum += std::max<int64_t>(static_cast<int64_t>(in.count) - held[in.id], 0);
    return static_cast<int>(std::min<int64_t>(sum, 1'000'000));
}

} // namespace

void InventoryScreen::openConsoleCrafting(bool nearTable)
{
    open(nearTable);
    consoleCrafting_ = true;
    // -1 matches no recipe, so the rebuild selects the first entry of the list.
    consoleSelected_ = -1;
    consoleScroll_ = 0;
    rebuildConsoleList();
}

void InventoryScreen::switchToConsoleCrafting()
{
    // Only the plain inventory view may switch over; with a chest, machine, foundry or the
    // creative view open this does nothing.
    if (!isOpen() || consoleCrafting_ || chest_ || machine_ || foundry_ || creative_)
        return;
    if (!cursor_.empty()) {
        inventory_.addToStorage(cursor_);
        cursor_ = ItemStack{};
    }
    // The earlier selection is kept here, and the rebuild replaces it only if that recipe is no
    // longer listed.
    consoleCrafting_ = true;
    consoleScroll_ = 0;
    rebuildConsoleList();
}

void InventoryScreen::switchToInventory()
{
    if (!isOpen() || !consoleCrafting_)
        return;
    consoleCrafting_ = false;
    // The pad focus starts afresh in the inventory view.
    controllerIndex_ = -1;
    controllerActive_ = true;
}

void InventoryScreen::rebuildConsoleList()
{
    // The finished order is: dimension paths, then recipes that can be made now, then waiting
    // paths, then the rest by how much they lack. Tab 0 holds back paths that are not ready, while
    // tab 1 shows them all at the top.
    const std::vector<Recipe>& table = Crafting::recipes();
    const int tab = craftCategory_;
    // Forge recipes are listed at the forge and nowhere else.
    auto gate = [this](const Recipe& r) { return (r.station == Station::InfernoForge) == infernoForge_; };

    consoleList_.clear();
    consoleWaiting_.clear();
    consoleRest_.clear();
    // One pass over the inventory; every recipe below reads these totals.
    const Crafting::HeldCounts held(inventory_);
    auto ready = [&](const Recipe& r) {
        return Crafting::stationOk(r, atTable_, infernoForge_) && missingItems(r, held) == 0;
    };

    if (tab == 0 || tab == 1) {
        for (const int r : Crafting::dimensionPaths()) {
            const Recipe& recipe = table[static_cast<size_t>(r)];
            if (!gate(recipe))
                continue;
            const ConsoleRecipe entry{r, ready(recipe), true, missingItems(recipe, held)};
            (entry.ready || tab == 1 ? consoleList_ : consoleWaiting_).push_back(entry);
        }
    }

    // Outputs that already have a craftable recipe listed. The second pass leaves out other
    // recipes for them.
    std::array<bool, kMarkedItems> made{};
    std::array<int, kMarkedItems> restAt; // position in consoleRest_ per output, -1 none
    restAt.fill(-1);
    // This pass must finish before the next one starts, because a craftable recipe late in the
    // table also hides an earlier one for the same output.
    for (size_t i = 0; i < table.size(); ++i) {
        const Recipe& recipe = table[i];
        if (Crafting::isDimensionPath(recipe) || !gate(recipe) || !craftCategoryContains(recipe, tab))
            continue;
        if (!ready(recipe))
            continue;
        consoleList_.push_back({static_cast<int>(i), true, false, 0});
        if (recipe.out.id < kMarkedItems)
            made[recipe.out.id] = true;
    }
    for (size_t i = 0; i < table.size(); ++i) {
        const Recipe& recipe = table[i];
        const ItemId out = recipe.out.id;
        if (Crafting::isDimensionPath(recipe) || !gate(recipe) || !craftCategoryContains(recipe, tab))
            continue;
        // Ids too high for the made table need the second test, or their craftable recipes would
        // be listed twice.
        if ((out < kMarkedItems && made[out]) || ready(recipe))
            continue;
        int shortfall = missingItems(recipe, held);
        // The wrong station weighs more than missing items usually do: 3 missing without the
        // station counts 1003 and sorts after 40 missing with it.
        if (!Crafting::stationOk(recipe, atTable_, infernoForge_))
            shortfall += 1000;
        // One entry per output: the first keeps its place, a closer recipe takes it over.
        int at = -1;
        if (out < kMarkedItems) {
            at = restAt[out];
        } else {
            // Outputs beyond the table are looked up by searching the entries gathered so far.
            for (size_t k = 0; k < consoleRest_.size(); ++k) {
                if (table[static_cast<size_t>(consoleRest_[k].recipe)].out.id == out)
                    at = static_cast<int>(k);
            }
        }
        if (at < 0) {
            // The size before push_back is the index the new entry will get.
            if (out < kMarkedItems)
                restAt[out] = static_cast<int>(consoleRest_.size());
            // Equal shortfalls leave the first recipe in place, as the test below is strict. If 5
            // are missing for the first recipe and 2 for a later one, the entry changes to the
            // later one.
            consoleRest_.push_back({static_cast<int>(i), false, false, shortfall});
        } else if (shortfall < consoleRest_[static_cast<size_t>(at)].shortfall) {
            consoleRest_[static_cast<size_t>(at)].recipe = static_cast<int>(i);
            consoleRest_[static_cast<size_t>(at)].shortfall = shortfall;
        }
    }
    // Sorting moves the entries and makes the positions in restAt wrong, so it has to wait until
    // the pass is done. Entries lacking equally much keep their order.
    std::stable_sort(consoleRest_.begin(), consoleRest_.end(),
                     [](const ConsoleRecipe& a, const ConsoleRecipe& b) { return a.shortfall < b.shortfall; });
    consoleList_.insert(consoleList_.end(), consoleWaiting_.begin(), consoleWaiting_.end());
    consoleList_.insert(consoleList_.end(), consoleRest_.begin(), consoleRest_.end());

    if (consoleList_.empty()) {
        consoleSelected_ = -1;
        return;
    }
    // The selection is a recipe index, not a place in the list, so it stays on its recipe when
    // changes in the inventory reorder the entries.
    const bool listed = std::any_of(consoleList_.begin(), consoleList_.end(),
                                    [this](const ConsoleRecipe& e) { return e.recipe == consoleSelected_; });
    if (!listed)
        consoleSelected_ = consoleList_.front().recipe;
}

InventoryScreen::ConsoleLayout InventoryScreen::consoleLayout(glm::vec2 size) const
{
    // Worked out from the screen size alone. At 1280 by 720 the panel is 1180 by 664 and the list
    // 660.8 by 420; the cell would be 40 and is raised to 54, which gives 11 columns and 7 rows.
    ConsoleLayout l;
    l.size = {std::min(size.x - 32.0f, 1180.0f), std::min(size.y - 24.0f, 664.0f)};
    l.origin = (size - l.size) / 2.0f;
    l.list = {l.origin.x + 26.0f, l.origin.y + 140.0f, 0.56f * l.size.x, l.size.y - 244.0f};
    const float detailX = l.list.x + l.list.z + 26.0f;
    l.detail = {detailX, l.list.y, (l.origin.x + l.size.x - 26.0f) - detailX, l.list.w};
    l.craftButton = {l.detail.x + 14.0f, l.list.y + l.list.w - 62.0f, (l.detail.z - 42.0f) / 2.0f, 48.0f};
    l.craftAllButton = {l.craftButton.x + l.craftButton.z + 14.0f, l.craftButton.y, l.craftButton.z, 48.0f};
    l.hotbar = {l.origin.x + 26.0f, l.origin.y + l.size.y - 80.0f, 500.0f, 52.0f};
    l.gap = 6.0f;
    l.cell = std::clamp(std::floor(l.list.w / 9.0f) - l.gap, 54.0f, 66.0f);
    // One gap is added to the width because the last cell has none after it. At least one column
    // is kept, since the input code divides by cols.
    l.cols = std::max(static_cast<int>((l.list.z + l.gap) / (l.cell + l.gap)), 1);
    l.rows = std::max(static_cast<int>((l.list.w + l.gap) / (l.cell + l.gap)), 1);
    const int count = craftCategoryCount();
    const float t = std::min((0.62f * l.size.x - 100.0f) / static_cast<float>(count), 92.0f);
    l.tabs.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        l.tabs.push_back({l.origin.x + 66.0f + static_cast<float>(i) * (t + 6.0f), l.origin.y + 50.0f, t, 66.0f});
    return l;
}

void InventoryScreen::updateConsoleCraft(Input& input, const HudRenderer& hud, double now)
{
    // Comes first so that the positions used below match the current inventory and the selection
    // is in the list whenever the list is not empty.
    rebuildConsoleList();
    const ConsoleLayout l = consoleLayout(hud.size());
    const int n = static_cast<int>(consoleList_.size());
    int e = 0;
    for (int i = 0; i < n; ++i) {
        if (consoleList_[static_cast<size_t>(i)].recipe == consoleSelected_) {
            e = i;
            break;
        }
    }

    // Tabs: a click names one; otherwise the bumpers and page keys step, back winning.
    int step = 0;
    if (input.padPressed(kPadRightBumper) || input.keyPressed(kKeyPageDown))
        step = 1;
    if (input.padPressed(kPadLeftBumper) || input.keyPressed(kKeyPageUp))
        step = -1;
    const bool click = input.mousePressed(0);
    int clickedTab = -1;
    for (size_t i = 0; click && clickedTab < 0 && i < l.tabs.size(); ++i) {
        if (contains(l.tabs[i], pointer_))
            clickedTab = static_cast<int>(i);
    }
    if (step != 0 || clickedTab >= 0) {
        const int count = craftCategoryCount();
        // Adding count before the second remainder keeps a step back from the first tab positive:
        // with 6 tabs, 0 - 1 becomes 5.
        craftCategory_ = clickedTab >= 0 ? clickedTab : ((craftCategory_ + step) % count + count) % count;
        consoleSelected_ = -1;
        consoleScroll_ = 0;
        rebuildConsoleList();
        // n and e belong to the old tab's list, so the rest of this frame's input is dropped
        // rather than applied to the new one.
        return;
    }

    if (n > 0) {
        const int wheel = input.scrollSteps();
        // Scrolling counts rows of cells. 100 entries in 11 columns fill 10 rows; with 7 visible
        // the last scroll position is 3.
        const int lastScroll = std::max((n + l.cols - 1) / l.cols - l.rows, 0);
        consoleScroll_ = std::clamp(consoleScroll_ - wheel, 0, lastScroll);
        if (input.keyPressed(kKeyRight))
            e = std::min(e + 1, n - 1);
        if (input.keyPressed(kKeyLeft))
            e = std::max(e - 1, 0);
        if (input.keyPressed(kKeyDown))
            e = std::min(e + l.cols, n - 1);
        if (input.keyPressed(kKeyUp))
            e = std::max(e - l.cols, 0);
        // Without wheel movement the view follows the selection by the least amount: row 9 with 7
        // visible rows gives scroll 3.
        if (wheel == 0) {
            const int row = e / l.cols;
            if (row < consoleScroll_)
                consoleScroll_ = row;
            else if (row >= consoleScroll_ + l.rows)
                consoleScroll_ = row - l.rows + 1;
        }
    }

    bool craftOne = input.padPressed(kPadA) || input.keyPressed(kKeyEnter) || input.keyPressed(kKeyPadEnter);
    bool craftAll = input.padPressed(kPadX);
    // Shift turns one craft into all, for the pad button as well as Enter. Double clicks and the
    // buttons are read later and are not affected.
    if (craftOne && (input.keyDown(kKeyLeftShift) || input.keyDown(kKeyRightShift))) {
        craftOne = false;
        craftAll = true;
    }

    if (n > 0) {
        if (click) {
            const int first = consoleScroll_ * l.cols;
            for (int k = 0; k < l.cols * l.rows && first + k < n; ++k) {
                const glm::vec4 cell{l.list.x + static_cast<float>(k % l.cols) * (l.cell + l.gap),
                                     l.list.y + static_cast<float>(k / l.cols) * (l.cell + l.gap), l.cell, l.cell};
                if (!contains(cell, pointer_))
                    continue;
                const int hit = first + k;
                // Compared with the selection from before this click, which is why
                // consoleSelected_ is written only after the loop. The first click selects, a
                // second on the same recipe in time crafts, and quick clicks on two different
                // cells just move the selection.
                if (consoleList_[static_cast<size_t>(hit)].recipe == consoleSelected_ &&
                    now - consoleClickTime_ < kDoubleClick)
                    craftOne = true;
                consoleClickTime_ = now;
                e = hit;
                break;
            }
            if (contains(l.craftButton, pointer_))
                craftOne = true;
            if (contains(l.craftAllButton, pointer_))
                craftAll = true;
        }
        // Keys and clicks have only moved e so far; it must be stored before the crafting below,
        // which works on consoleSelected_.
        consoleSelected_ = consoleList_[static_cast<size_t>(e)].recipe;
    }

    if ((craftOne || craftAll) && consoleSelected_ >= 0) {
        const Recipe& recipe = Crafting::recipes()[static_cast<size_t>(consoleSelected_)];
        // The selection may be an entry that lacks items or its station, so the request is checked
        // here and otherwise ignored. If both requests are set, crafting all wins.
        if (Crafting::canCraft(recipe, inventory_, atTable_, infernoForge_)) {
            doCraft(consoleSelected_, craftAll);
            consoleCraftTime_ = now;
            // The craft has used up items, so the list is built again at once instead of showing
            // old counts until the next update.
            rebuildConsoleList();
        }
    }

    if (input.padPressed(kPadY)) {
        switchToInventory();
        // The inventory view must not see the same press.
        input.consumeCurrentPresses();
    }
}

} // namespace tevak2
