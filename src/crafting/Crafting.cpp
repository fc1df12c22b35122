/*
 * Builds the recipe table once and answers questions about it against an inventory: what can be
 * made, what is nearly possible, how a recipe is classed and whether it matches a search.
 * Functions that walk the table call init themselves; those handed a Recipe do not, and
 * isDimensionPath and category depend on marks that init fills in. The table-wide queries count
 * the inventory once into HeldCounts, while the single-recipe ones ask the Inventory for each
 * ingredient. Checking and taking are separate steps: consume removes items without asking
 * canCraft.
 */
#include "crafting/Crafting.h"

#include "crafting/CraftingTables.h"
#include "inventory/Inventory.h"
#include "util/Log.h"
#include "world/machines/MachineRecipeBook.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <tuple>
#include <unordered_map>

namespace tevak2::Crafting {

namespace {

// Plain main-thread state: init runs during start-up before anything else reads it.
bool s_built = false;
std::vector<Recipe> s_table;
// Indexed by item id and all false until init marks the listed items.
std::array<bool, items::Count> s_dimensionPath{};
std::array<bool, items::Count> s_toolLike{};
ItemId s_animalFeed = ITEM_NONE;
ItemId s_bow = ITEM_NONE;

// A near miss: what it lacks, ranked fewest kinds first, then smallest shortfall.
struct Scored {
    int index;
    int missingKinds;
    int shortfall;
};

// The items whose recipes count as a way into another dimension.
constexpr const char* kDimensionPathItems[] = {
    "flint_and_steel", "eye_of_the_second", "bucket", "bucket_block", "yoga_ball", "jade_dimensional_gate",
    "jade_gate_constructor_controller", "firehouse_compass", "zuvovoz_shard_overworld", "zuvovoz_shard_second",
    "zuvovoz_shard_happy_bob", "zuvovoz_shard_inferno", "zuvovoz_shard_jade", "zuvovoz_shard_weed",
};

// Handy things that are no tool by their item row.
constexpr const char* kToolLikeItems[] = {
    "hedge_trimmers", "compass", "magnet_rod", "minimap", "lead", "fishing_rod", "empty_animal_cage", "skateboard",
};

void markItems(std::array<bool, items::Count>& set, const char* const* names, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const ItemId id = itemByName(names[i]);
        // Ids outside the item table are dropped instead of written past the array.
        if (id < items::Count)
            set[id] = true;
    }
}

bool inSet(const std::array<bool, items::Count>& set, ItemId id) { return id < items::Count && set[id]; }

bool holdsAll(const Recipe& r, const HeldCounts& held)
{
    // An empty ingredient list counts as held.
    return std::all_of(r.in.begin(), r.in.end(), [&](const Ingredient& g) { return held[g.id] >= g.count; });
}

// Drops '_' and white space and lower-cases the rest.
std::string normalised(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The cast matters: passing a negative char to isspace or tolower is undefined. "Iron Ore"
        // and "iron_ore" both become "ironore".
        if (c == '_' || std::isspace(static_cast<unsigned char>(c)))
            continue;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string searchableName(ItemId id)
{
    if (id >= items::Count)
        return {};
    return normalised(ItemRegistry::get(id).name);
}

} // namespace

ItemId itemByName(std::string_view name)
{
    // Built on the first lookup and kept. The keys are views of the registry's own name strings,
    // so those must stay in place for as long as the map is used.
    static const std::unordered_map<std::string_view, ItemId> byName = [] {
        ItemRegistry::init();
        std::unordered_map<std::string_view, ItemId> m;
        m.reserve(items::Count);
        // The lowest id wins a shared name, as in the registry's own lookup.
        for (int i = 0; i < items::Count; ++i) {
            const char* n = ItemRegistry::get(static_cast<ItemId>(i)).name;
            if (n != nullptr && n[0] != '\0')
                m.emplace(n, static_cast<ItemId>(i));
        }
        return m;
    }();
    const auto it = byName.find(name);
    if (it != byName.end())
        return it->second;
    // The length is passed along because a string_view need not end in a null character.
    logError("crafting: no item named \"%.*s\"", static_cast<int>(name.size()), name.data());
    return ITEM_NONE;
}

void init()
{
    MachineRecipeBook::install({getSmeltResult, getSmeltResultCount, getDistillResult, getDistillResultCount,
                                getBurnTime, nullptr, getReverseSmeltInput});
    if (s_built)
        return;
    // Set before the building starts, so a nested call to init returns instead of filling the
    // table a second time.
    s_built = true;
    // The item names must exist before the lookups below can find them.
    ItemRegistry::init();
    markItems(s_dimensionPath, kDimensionPathItems, std::size(kDimensionPathItems));
    markItems(s_toolLike, kToolLikeItems, std::size(kToolLikeItems));
    s_animalFeed = itemByName("animal_feed");
    s_bow = itemByName("bow");
    appendShippedRecipes(s_table);
}

const std::vector<Recipe>& recipes()
{
    init();
    return s_table;
}

bool isDimensionPath(const Recipe& recipe) { return inSet(s_dimensionPath, recipe.out.id); }

std::vector<int> dimensionPaths()
{
    init();
    std::vector<int> out;
    for (size_t i = 0; i < s_table.size(); ++i) {
        if (isDimensionPath(s_table[i]))
            out.push_back(static_cast<int>(i));
    }
    return out;
}

RecipeCategory category(const Recipe& recipe)
{
    const ItemId id = recipe.out.id;
    const ItemDef& d = ItemRegistry::get(id);
    // The first matching test wins, so the order decides items that fit several classes: anything
    // edible on the dimension-path list is still a DimensionPath.
    if (isDimensionPath(recipe))
        return RecipeCategory::DimensionPath;
    if (d.foodPoints != 0 || id == s_animalFeed)
        return RecipeCategory::Food;
    if (d.armorSlot != 0 || d.shield || id == s_bow)
        return RecipeCategory::Gear;
    // Comes before the tool test, so a tool with attack damage 3 is listed as Gear and one with
    // 1.5 or less, unless a sword, as Tools.
    if (d.tool == ToolType::Sword || d.attackDamage > 1.5f)
        return RecipeCategory::Gear;
    if (d.tool != ToolType::None || inSet(s_toolLike, id))
        return RecipeCategory::Tools;
    return d.isBlock ? RecipeCategory::Building : RecipeCategory::Materials;
}

bool recipeMatchesSearch(const Recipe& recipe, const std::string& query)
{
    const std::string q = normalised(query);
    // A query of nothing but blanks and underscores also ends up empty and matches every recipe.
    if (q.empty())
        return true;
    // A plain substring search on names without separators, so a match may run across words:
    // "ironp" finds "iron_pickaxe".
    if (searchableName(recipe.out.id).find(q) != std::string::npos)
        return true;
    return std::any_of(recipe.in.begin(), recipe.in.end(),
                       [&](const Ingredient& g) { return searchableName(g.id).find(q) != std::string::npos; });
}

bool stationOk(const Recipe& recipe, bool nearTable, bool nearForge)
{
    switch (recipe.station) {
    case Station::Hand:
        return true;
    case Station::Table:
        return nearTable;
    case Station::InfernoForge:
        return nearForge;
    }
    return false;
}

bool hasIngredients(const Recipe& recipe, const Inventory& inventory)
{
    return std::all_of(recipe.in.begin(), recipe.in.end(),
                       [&](const Ingredient& g) { return inventory.count(g.id) >= g.count; });
}

bool canCraft(const Recipe& recipe, const Inventory& inventory, bool nearTable, bool nearForge)
{
    return stationOk(recipe, nearTable, nearForge) && hasIngredients(recipe, inventory);
}

int maxCrafts(const Recipe& recipe, const Inventory& inventory, bool nearTable, bool nearForge)
{
    if (!stationOk(recipe, nearTable, nearForge))
        return 0;
    int best = INT_MAX;
    bool any = false;
    for (const Ingredient& g : recipe.in) {
        // Skipping counts of 0 or less avoids dividing by zero.
        if (g.count <= 0)
            continue;
        any = true;
        // The scarcest ingredient decides: holding 10 where 3 are needed and 5 where 2 are needed
        // allows min(3, 2) = 2 crafts.
        best = std::min(best, inventory.count(g.id) / g.count);
    }
    // With no ingredient to limit it, a recipe gives 0 instead of INT_MAX.
    return any ? best : 0;
}

std::vector<int> available(const Inventory& inventory, bool nearTable, bool nearForge)
{
    init();
    // One pass over the inventory serves all recipes, instead of a fresh count for each
    // ingredient.
    const HeldCounts held(inventory);
    std::vector<int> out;
    for (size_t i = 0; i < s_table.size(); ++i) {
        const Recipe& r = s_table[i];
        if (stationOk(r, nearTable, nearForge) && holdsAll(r, held))
            out.push_back(static_cast<int>(i));
    }
    return out;
}

std::vector<int> nearMisses(const Inventory& inventory, bool nearTable, bool nearForge, int limit)
{
    init();
    if (limit <= 0)
        return {};
    const HeldCounts held(inventory);
    std::vector<Scored> kept;
    for (size_t i = 0; i < s_table.size(); ++i) {
        const Recipe& r = s_table[i];
        if (r.in.empty() || !stationOk(r, nearTable, nearForge))
            continue;
        int missingKinds = 0;
        // 64 bits wide so that adding up large ingredient counts cannot overflow.
        int64_t shortfall = 0;
        bool touched = false;
        for (const Ingredient& g : r.in) {
            const int64_t have = held[g.id];
            if (have < g.count) {
                ++missingKinds;
                shortfall += g.count - have;
            }
            // A partly held ingredient is enough: 1 of 4 marks the recipe as touched.
            if (have >= g.count || have > 0)
                touched = true;
        }
        // Nothing missing means craftable, which available reports. Needing 3 of one item and 2 of
        // another while holding 1 and 0 gives two missing kinds and a shortfall of 4, so that
        // recipe is kept.
        if (missingKinds == 0 || !touched || missingKinds > 2 || shortfall > 12)
            continue;
        kept.push_back({static_cast<int>(i), missingKinds, static_cast<int>(shortfall)});
    }
    // limit is above 0 here, so the cast to an unsigned type keeps its value.
    const size_t keep = std::min(kept.size(), static_cast<size_t>(limit));
    // Only the first keep entries need sorting. The recipe index breaks ties, so equal inputs give
    // the same order: one kind short by 5 ranks ahead of two kinds short by 2.
    std::partial_sort(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(keep), kept.end(),
                      [](const Scored& a, const Scored& b) {
                          return std::tie(a.missingKinds, a.shortfall, a.index) <
                                 std::tie(b.missingKinds, b.shortfall, b.index);
                      });
    std::vector<int> out;
    out.reserve(keep);
    for (size_t k = 0; k < keep; ++k)
        out.push_back(kept[k].index);
    return out;
}

HeldCounts::HeldCounts(const Inventory& inventory)
{
    n_.fill(0);
    auto tally = [this](const ItemStack& s) {
        // Skips ids outside the table, which would index past n_, and stacks with no items.
        if (s.id < items::Count && s.count > 0)
            n_[s.id] += s.count;
    };
    // Totals cover the hotbar and the storage, so a stack split between them adds up to one count.
    for (int i = 0; i < Inventory::kHotbarSize; ++i)
        tally(inventory.slot(i));
    for (const ItemStack& s : inventory.storage())
        tally(s);
}

void consume(const Recipe& recipe, Inventory& inventory)
{
    // Crafting n times takes n calls, with n no higher than maxCrafts.
    for (const Ingredient& g : recipe.in)
        inventory.remove(g.id, g.count);
}

} // namespace tevak2::Crafting
