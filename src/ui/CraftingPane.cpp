// The crafting pane's tabs, its three recipe lists and the act of crafting.
#include "ui/InventoryScreen.h"

#include "entity/Player.h"
#include "inventory/Inventory.h"

#include <algorithm>

namespace tevak2 {

namespace {

constexpr const char* kCraftCategoryNames[] = {"All", "Dimensions", "Tools", "Gear", "Building", "Food", "Machines"};
constexpr int kCraftTabs = 7;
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
        if (out >= kBlockCount)
            return false;
        const BlockId block = blockOfItem(out);
        return block == BlockId::Wire || block == BlockId::ItemTransferWire || JadeMachines::isMachine(block);
    }
    default:
        return true;
    }
}

void InventoryScreen::rebuildCraftLists()
{
    const std::vector<Recipe>& table = Crafting::recipes();
    const bool nearTable = m_atTable;
    const bool nearForge = m_infernoForge;
    const bool searching = !m_search.empty();
    auto recipeAt = [&table](int r) -> const Recipe& { return table[static_cast<size_t>(r)]; };

    if (searching) {
        // Every matching recipe that cannot be made is listed, not only near misses.
        m_craftReady.clear();
        m_craftNear.clear();
        for (size_t r = 0; r < table.size(); ++r) {
            const Recipe& recipe = table[r];
            if (Crafting::isDimensionPath(recipe) || !Crafting::stationOk(recipe, nearTable, nearForge) ||
                !Crafting::recipeMatchesSearch(recipe, m_search))
                continue;
            const bool ready = Crafting::canCraft(recipe, m_inventory, nearTable, nearForge);
            (ready ? m_craftReady : m_craftNear).push_back(static_cast<int>(r));
        }
    } else {
        m_craftReady = Crafting::available(m_inventory, nearTable, nearForge);
        m_craftNear = Crafting::nearMisses(m_inventory, nearTable, nearForge, kNearMissLimit);
    }

    m_craftPaths.clear();
    if (static_cast<unsigned>(m_craftCategory) <= 1u) {
        for (const int r : Crafting::dimensionPaths()) {
            if (nearForge && recipeAt(r).station != Station::InfernoForge)
                continue;
            if (searching && !Crafting::recipeMatchesSearch(recipeAt(r), m_search))
                continue;
            m_craftPaths.push_back(r);
        }
    }

    const int tab = m_craftCategory;
    auto dropFromTab = [&](int r) {
        const Recipe& recipe = recipeAt(r);
        if (Crafting::isDimensionPath(recipe) || tab == 1)
            return true; // paths have their own list; the Dimensions tab shows only them
        if (tab >= 2 && tab <= 6 && !craftCategoryContains(recipe, tab))
            return true;
        return searching && !Crafting::recipeMatchesSearch(recipe, m_search);
    };
    eraseIf(m_craftReady, dropFromTab);
    eraseIf(m_craftNear, dropFromTab);
    if (nearForge) {
        auto notForge = [&](int r) { return recipeAt(r).station != Station::InfernoForge; };
        eraseIf(m_craftReady, notForge);
        eraseIf(m_craftNear, notForge);
    }

    m_craftNearUnique.clear();
    for (const int r : m_craftNear) {
        const ItemId out = recipeAt(r).out.id;
        const bool seen = std::any_of(m_craftNearUnique.begin(), m_craftNearUnique.end(),
                                      [&](int u) { return recipeAt(u).out.id == out; });
        if (!seen)
            m_craftNearUnique.push_back(r);
    }
}

void InventoryScreen::stowOutput(ItemId item, int count)
{
    const int rest = m_inventory.addToStorage(item, count);
    if (rest > 0 && m_onDrop)
        m_onDrop(ItemStack(item, rest));
}

void InventoryScreen::doCraft(int r, bool all)
{
    const std::vector<Recipe>& table = Crafting::recipes();
    if (r < 0 || r >= static_cast<int>(table.size()))
        return;
    const Recipe& recipe = table[static_cast<size_t>(r)];
    if (m_difficulty == static_cast<uint8_t>(Difficulty::Nightmare) && recipe.out.id == kBed)
        return;
    int times = 1;
    if (all) {
        times = Crafting::maxCrafts(recipe, m_inventory, m_atTable, m_infernoForge);
        if (times <= 0)
            return;
    }
    const ItemId out = recipe.out.id;
    const int outCount = recipe.out.count;
    const int64_t maxStack = out == ITEM_NONE ? Inventory::kStorageLimit : ItemRegistry::get(out).maxStack;
    int made = 0;
    while (Crafting::canCraft(recipe, m_inventory, m_atTable, m_infernoForge)) {
        Crafting::consume(recipe, m_inventory);
        if (m_consoleCrafting) {
            stowOutput(out, outCount);
        } else if (m_cursor.empty()) {
            m_cursor = recipe.out;
        } else if (m_cursor.id == out && m_cursor.count + static_cast<int64_t>(outCount) <= maxStack) {
            m_cursor.count += outCount;
        } else {
            stowOutput(out, outCount);
        }
        if (m_onCraft)
            m_onCraft(out, outCount);
        ++made;
        if (--times == 0)
            break;
    }
    if (made > 0 && m_onRecipeMade)
        m_onRecipeMade(r, made);
}

int InventoryScreen::scrollTargetForPoint(const glm::vec4& inventoryPane, const glm::vec4& craftingPane, glm::vec2 p,
                                          bool craftingShown)
{
    auto inside = [&p](const glm::vec4& r) { return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w; };
    if (craftingShown && inside(craftingPane))
        return 2;
    return inside(inventoryPane) ? 1 : 0;
}

int InventoryScreen::visibleCraftRowsForHeight(float height)
{
    if (height <= 520.0f)
        return 1;
    return height <= 640.0f ? 2 : 4;
}

} // namespace tevak2
