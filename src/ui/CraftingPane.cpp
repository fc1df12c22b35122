// The crafting pane's tabs, its three recipe lists and the act of crafting.
#include "ui/InventoryScreen.h"

#include "entity/Player.h"
#include "inventory/Inventory.h"

#include <algorithm>

namespace tevak2 {

namespace {

// Indexed by tab number, so the order must match the cases in craftCategoryContains and the length
// must match kCraftTabs.
constexpr const char* kCraftCategoryNames[] = {"All", "Dimensions", "Tools", "Gear", "Building", "Food", "Machines"};
constexpr int kCraftTabs = 7;
// Caps the near misses asked for while no search is active. The cap applies before the tab filter,
// so if 3 of the 14 are tools, the Tools tab shows at most 3.
constexpr int kNearMissLimit = 14;
constexpr ItemId kBed = itemOfBlock(BlockId::Bed);

template <typename Drop>
void eraseIf(std::vector<int>& list, Drop drop)
{
    list.erase(std::remove_if(list.begin(), list.end(), drop), list.end());
}

} // namespace

int InventoryScreen::craftCategoryCount() { return kCraftTabs; }

const char* InventoryScreen::craftCategoryName(int tab)
{
    return tab >= 0 && tab < kCraftTabs ? kCraftCategoryNames[tab] : "";
}

bool InventoryScreen::craftCategoryContains(const Recipe& recipe, int tab)
{
    switch (tab) {
    case 1:
        return Crafting::isDimensionPath(recipe);
    case 2:
        return Crafting::category(recipe) == RecipeCategory::Tools;
    case 3:
        return Crafting::category(recipe) == RecipeCategory::Gear;
    case 4:
        return Crafting::category(recipe) == RecipeCategory::Building;
    case 5:
        return Crafting::category(recipe) == RecipeCategory::Food;
    case 6: {
        // Chosen by the output block: wires and the Jade machines.
        const ItemId out = recipe.out.id;
        // Ids from kBlockCount up are not blocks, so they leave before blockOfItem converts them.
        if (out >= kBlockCount)
            return false;
        const BlockId block = blockOfItem(out);
        return block == BlockId::Wire || block == BlockId::ItemTransferWire || JadeMachines::isMachine(block);
    }
    default:
        return true;
    }
}

// Fills the ready, near-miss, path and unique lists with indices into Crafting::recipes(). The
// lists are snapshots of the inventory, station flags, search text and tab, so a change to any of
// these needs another call.
void InventoryScreen::rebuildCraftLists()
{
    const std::vector<Recipe>& table = Crafting::recipes();
    const bool nearTable = atTable_;
    const bool nearForge = infernoForge_;
    const bool searching = !search_.empty();
    auto recipeAt = [&table](int r) -> const Recipe& { return table[static_cast<size_t>(r)]; };

    if (searching) {
        // Every matching recipe that cannot be made is listed, not only near misses.
        craftReady_.clear();
        craftNear_.clear();
        for (size_t r = 0; r < table.size(); ++r) {
            const Recipe& recipe = table[r];
            if (Crafting::isDimensionPath(recipe) || !Crafting::stationOk(recipe, nearTable, nearForge) ||
                !Crafting::recipeMatchesSearch(recipe, search_))
                continue;
            const bool ready = Crafting::canCraft(recipe, inventory_, nearTable, nearForge);
            (ready ? craftReady_ : craftNear_).push_back(static_cast<int>(r));
        }
    } else {
        craftReady_ = Crafting::available(inventory_, nearTable, nearForge);
        craftNear_ = Crafting::nearMisses(inventory_, nearTable, nearForge, kNearMissLimit);
    }

    craftPaths_.clear();
    // The unsigned cast turns a negative tab into a huge number, so one comparison admits just
    // tabs 0 and 1, the two that show paths.
    if (static_cast<unsigned>(craftCategory_) <= 1u) {
        for (const int r : Crafting::dimensionPaths()) {
            if (nearForge && recipeAt(r).station != Station::InfernoForge)
                continue;
            if (searching && !Crafting::recipeMatchesSearch(recipeAt(r), search_))
                continue;
            craftPaths_.push_back(r);
        }
    }

    const int tab = craftCategory_;
    // On tab 3 a Tools recipe goes and a Gear recipe stays; on tab 0 without a search just the
    // paths go.
    auto dropFromTab = [&](int r) {
        const Recipe& recipe = recipeAt(r);
        if (Crafting::isDimensionPath(recipe) || tab == 1)
            return true; // paths have their own list; the Dimensions tab shows only them
        if (tab >= 2 && tab <= 6 && !craftCategoryContains(recipe, tab))
            return true;
        return searching && !Crafting::recipeMatchesSearch(recipe, search_);
    };
    eraseIf(craftReady_, dropFromTab);
    eraseIf(craftNear_, dropFromTab);
    if (nearForge) {
        auto notForge = [&](int r) { return recipeAt(r).station != Station::InfernoForge; };
        eraseIf(craftReady_, notForge);
        eraseIf(craftNear_, notForge);
    }

    // Keeps the first near miss for each output item. If recipes 4 and 9 give the same item, just
    // 4 stays here, while craftNear_ still holds both.
    craftNearUnique_.clear();
    for (const int r : craftNear_) {
        const ItemId out = recipeAt(r).out.id;
        const bool seen = std::any_of(craftNearUnique_.begin(), craftNearUnique_.end(),
                                      [&](int u) { return recipeAt(u).out.id == out; });
        if (!seen)
            craftNearUnique_.push_back(r);
    }
}

void InventoryScreen::stowOutput(ItemId item, int count)
{
    const int rest = inventory_.addToStorage(item, count);
    if (rest > 0 && onDrop_)
        onDrop_(ItemStack(item, rest));
}

// Makes recipe r once, or up to the number maxCrafts reports when all is set. canCraft is asked
// again before each round because consume works on the inventory in between.
void InventoryScreen::doCraft(int r, bool all)
{
    const std::vector<Recipe>& table = Crafting::recipes();
    if (r < 0 || r >= static_cast<int>(table.size()))
        return;
    const Recipe& recipe = table[static_cast<size_t>(r)];
    if (difficulty_ == static_cast<uint8_t>(Difficulty::Nightmare) && recipe.out.id == kBed)
        return;
    int times = 1;
    if (all) {
        times = Crafting::maxCrafts(recipe, inventory_, atTable_, infernoForge_);
        // A count of 0 must leave here: the loop's decrement would take it to -1 and miss the stop
        // at 0.
        if (times <= 0)
            return;
    }
    const ItemId out = recipe.out.id;
    const int outCount = recipe.out.count;
    const int64_t maxStack = out == ITEM_NONE ? Inventory::kStorageLimit : ItemRegistry::get(out).maxStack;
    int made = 0;
    while (Crafting::canCraft(recipe, inventory_, atTable_, infernoForge_)) {
        Crafting::consume(recipe, inventory_);
        // Console crafting bypasses the cursor. Otherwise the output joins a held stack of the
        // same item if the whole batch fits: with a limit of 64, 60 held plus 4 fits, while 62
        // plus 4 sends all 4 to storage.
        if (consoleCrafting_) {
            stowOutput(out, outCount);
        } else if (cursor_.empty()) {
            cursor_ = recipe.out;
        } else if (cursor_.id == out && cursor_.count + static_cast<int64_t>(outCount) <= maxStack) {
            cursor_.count += outCount;
        } else {
            stowOutput(out, outCount);
        }
        if (onCraft_)
            onCraft_(out, outCount);
        ++made;
        if (--times == 0)
            break;
    }
    // onCraft_ runs once per round and this once with the total, so three rounds give three
    // onCraft_ calls and a single onRecipeMade_ with 3.
    if (made > 0 && onRecipeMade_)
        onRecipeMade_(r, made);
}

int InventoryScreen::scrollTargetForPoint(const glm::vec4& inventoryPane, const glm::vec4& craftingPane, glm::vec2 p,
                                          bool craftingShown)
{
    auto inside = [&p](const glm::vec4& r) { return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w; };
    // Tested first, so the crafting pane wins where the two overlap. Points on an edge count as
    // inside.
    if (craftingShown && inside(craftingPane))
        return 2;
    return inside(inventoryPane) ? 1 : 0;
}

int InventoryScreen::visibleCraftRowsForHeight(float height)
{
    // Each limit belongs to the smaller size: 520 gives 1 row, 640 gives 2 and 641 gives 4.
    if (height <= 520.0f)
        return 1;
    return height <= 640.0f ? 2 : 4;
}

} // namespace tevak2
