// Fuel, smelting, distilling and the per-mode machine rules: fixed tables in
// code keyed by item, looked up through arrays indexed by item id.
#include "crafting/Crafting.h"
#include "crafting/CraftingTables.h"

#include "world/machines/PoweredMachines.h"

#include <array>

namespace tevak2::Crafting {

namespace {

// An item without a row keeps 0 in RuleIndex::burn, and isFuel reads 0 as not burnable.
struct Fuel {
    const char* item;
    int burnTicks;
};

constexpr Fuel kFuels[] = {
    {"block_of_coal", 16000}, {"block_of_charcoal", 16000},
    {"methane_canister", 2400},
    {"coal", 800}, {"charcoal", 800}, {"biomass", 800},
    {"planks", 300}, {"oak_log", 300}, {"birch_log", 300}, {"spruce_log", 300}, {"bamboo", 300},
    {"jungle_log", 300}, {"palm_log", 300}, {"rubber_log", 300}, {"sakura_log", 300}, {"sakura_planks", 300},
    {"goldwood_log", 300}, {"goldwood_planks", 300},
    {"stick", 100},
};

// An input should appear once per table. indexConversions writes the rows in order, so a later row
// with the same input would replace the earlier one.
struct Conversion {
    const char* input;
    const char* output;
    int count;
};

constexpr Conversion kSmelting[] = {
    {"cobblestone", "stone", 1},
    {"oak_log", "charcoal", 1},
    {"birch_log", "charcoal", 1},
    {"spruce_log", "charcoal", 1},
    {"coal_ore", "coal", 1},
    {"iron_ore", "iron_ingot", 1},
    {"gold_ore", "gold_ingot", 1},
    {"diamond_ore", "diamond", 1},
    {"cinnabar_ore", "cinnabar", 2},
    {"lapis_ore", "lapis_lazuli", 3},
    {"ashrock", "inferno_brick", 1},
    {"corn", "popcorn", 1},
    {"silicon_ore", "silicon_ingot", 1},
    {"jungle_log", "charcoal", 1},
    {"palm_log", "charcoal", 1},
    {"neodymium_ore", "neodymium_ingot", 1},
    {"jorv_ore", "jorv_ingot", 1},
    {"jade_crystal", "jade_ingot", 1},
    {"vibraphone_ore", "vibraphone_ingot", 1},
    {"sakura_log", "charcoal", 1},
    {"electric_ore", "electric_ingot", 1},
    {"soft_lavender_marble", "lavender_marble", 1},
    {"conductive_ore", "conductive_ingot", 1},
    {"silicon_crystal", "glass", 1},
    {"raw_fish", "cooked_fish", 1},
    {"raw_beef", "cooked_beef", 1},
    {"raw_porkchop", "cooked_porkchop", 1},
    {"raw_mutton", "cooked_mutton", 1},
    {"gubby_meat", "cooked_gubby_meat", 1},
    {"berry", "roasted_berry", 1},
    {"silicon_chunk", "silicon_ingot", 1},
    {"latte_water_bottle", "propulsion_powder", 2},
};

constexpr Conversion kDistilling[] = {
    {"ephedra_sinica", "ephedrine", 1},
    {"biomass", "charcoal", 2},
    {"ephedrine_infused_animal_urine", "ephedrine", 2},
    {"coffee_beans", "coffee_cup", 1},
};

// The default value, ITEM_NONE with count 0, means no product. Lookups return it for items without
// a row and for ids past the arrays.
struct Product {
    ItemId item = ITEM_NONE;
    int count = 0;
};

// The tables above by item id; built on first use, after the item table.
struct RuleIndex {
    std::array<int, items::Count> burn{};
    std::array<Product, items::Count> smelt{};
    std::array<Product, items::Count> distill{};
};

void indexConversions(std::array<Product, items::Count>& into, const Conversion* rows, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const ItemId in = itemByName(rows[i].input);
        // The arrays hold items::Count slots, so an id at or past that has nowhere to go and its
        // row is skipped.
        if (in < items::Count)
            into[in] = {itemByName(rows[i].output), rows[i].count};
    }
}

// Names are resolved once, on the first call, and the result is kept until the program ends. A
// first call made before the item table is filled would therefore keep ITEM_NONE for good. The
// static local also makes concurrent first callers wait for a single build.
const RuleIndex& rules()
{
    static const RuleIndex index = [] {
        RuleIndex r;
        for (const Fuel& f : kFuels) {
            const ItemId id = itemByName(f.item);
            if (id < items::Count)
                r.burn[id] = f.burnTicks;
        }
        indexConversions(r.smelt, kSmelting, std::size(kSmelting));
        indexConversions(r.distill, kDistilling, std::size(kDistilling));
        return r;
    }();
    return index;
}

Product smelt(ItemId item) { return item < items::Count ? rules().smelt[item] : Product{}; }

Product distill(ItemId item) { return item < items::Count ? rules().distill[item] : Product{}; }

// Modes outside the table behave as the furnace.
MachineMode known(MachineMode mode)
{
    // The comparison uses raw values, so a number that matches no enumerator is caught too. A mode
    // added after Derrick counts as Furnace until this bound moves, and kCookTicks then needs an
    // entry for it.
    return static_cast<uint8_t>(mode) <= static_cast<uint8_t>(MachineMode::Derrick) ? mode : MachineMode::Furnace;
}

// The result getters and machineRecipes all come through here, so item and count follow the same
// rule. In the default branch cinnabar_ore gives cinnabar with count 2.
Product machineProduct(MachineMode mode, ItemId item)
{
    switch (known(mode)) {
    case MachineMode::Distiller:
        return distill(item);
    case MachineMode::Combustion:
    case MachineMode::Derrick:
        return {};
    case MachineMode::Refinery:
        return {PoweredMachines::refineryResult(item), PoweredMachines::refineryResultCount(item)};
    default:
        return smelt(item);
    }
}

} // namespace

bool isFuel(ItemId item) { return getBurnTime(item) > 0; }

int getBurnTime(ItemId item) { return item < items::Count ? rules().burn[item] : 0; }

ItemId getSmeltResult(ItemId item) { return smelt(item).item; }

int getSmeltResultCount(ItemId item) { return smelt(item).count; }

ItemId getReverseSmeltInput(ItemId item)
{
    // Without this check the first item that does not smelt would match, since its own result is
    // ITEM_NONE.
    if (item == ITEM_NONE)
        return ITEM_NONE;
    // Ids are scanned upward, so the lowest one wins when inputs share a result: six logs smelt to
    // charcoal, but one id is returned.
    for (int id = 0; id < ItemRegistry::count(); ++id) {
        if (getSmeltResult(static_cast<ItemId>(id)) == item)
            return static_cast<ItemId>(id);
    }
    return ITEM_NONE;
}

ItemId getDistillResult(ItemId item) { return distill(item).item; }

int getDistillResultCount(ItemId item) { return distill(item).count; }

int machineCookTarget(MachineMode mode)
{
    // Indexed by the raw mode value, so the entries must stay in enum order.
    static constexpr int kCookTicks[] = {200, 133, 100, 1, 1, 80, 100, 60};
    return kCookTicks[static_cast<uint8_t>(known(mode))];
}

ItemId getMachineResult(MachineMode mode, ItemId item) { return machineProduct(mode, item).item; }

int getMachineResultCount(MachineMode mode, ItemId item) { return machineProduct(mode, item).count; }

std::vector<MachineRecipe> machineRecipes(MachineMode mode)
{
    std::vector<MachineRecipe> out;
    // Mapping the mode once here lets an unknown value list the furnace recipes.
    const MachineMode m = known(mode);
    if (m == MachineMode::Combustion || m == MachineMode::Derrick)
        return out;
    for (int id = 1; id < ItemRegistry::count(); ++id) {
        const Product p = machineProduct(m, static_cast<ItemId>(id));
        if (p.item != ITEM_NONE && p.count > 0)
            out.push_back({static_cast<ItemId>(id), p.item, p.count});
    }
    return out;
}

// Burn time is divided as a float because the result can be a fraction: a stick in the furnace
// gives 100 / 200 = 0.5. Coal gives 800 / 200 = 4 there and 800 / 100 = 8 in the distiller. The
// divisors 200, 133 and 100 also stand in kCookTicks, so change them together.
float fuelCapacity(ItemId item, MachineMode mode)
{
    const float burn = static_cast<float>(getBurnTime(item));
    switch (known(mode)) {
    case MachineMode::Furnace:
        return burn / 200.0f;
    case MachineMode::MarbleFurnace:
        return burn / 133.0f;
    case MachineMode::Distiller:
        return burn / 100.0f;
    default:
        return 0.0f; // these machines burn nothing
    }
}

} // namespace tevak2::Crafting
