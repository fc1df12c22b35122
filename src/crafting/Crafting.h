#pragma once

// The one crafting recipe table and the fixed processing rules: what can be
// crafted from an inventory and where, what is close to craftable, and what
// furnaces, the distiller and the other machines make of an item and burn.
// Recipes are named by their index in the table, stable for the whole run.
// Main thread only: the table is built by the first init, during start-up,
// and read-only from then on.

#include "block/ItemRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class Inventory;

struct Ingredient {
    ItemId id = ITEM_NONE;
    int32_t count = 0;
};

// Where a recipe can be made; any other value is never available.
enum class Station : uint8_t {
    Hand = 0,
    Table = 1,
    InfernoForge = 2,
};

struct Recipe {
    std::vector<Ingredient> in;
    ItemStack out;
    Station station = Station::Hand;
};

enum class RecipeCategory : uint8_t {
    DimensionPath = 0,
    Tools = 1,
    Gear = 2,
    Building = 3,
    Food = 4,
    Materials = 5,
};

// The kind of processing screen or machine. Values outside 0..7 follow the
// furnace rules everywhere.
enum class MachineMode : uint8_t {
    Furnace = 0,
    MarbleFurnace = 1,
    Distiller = 2,
    Reactor = 3,
    Combustion = 4,
    Refinery = 5,
    ElectricSmelter = 6,
    Derrick = 7,
};

// The machines that run on elen instead of fuel: no fuel slot on their screens.
constexpr bool machineIsElenPowered(MachineMode mode)
{
    return mode == MachineMode::Refinery || mode == MachineMode::ElectricSmelter || mode == MachineMode::Derrick;
}

struct MachineRecipe {
    ItemId input = ITEM_NONE;
    ItemId output = ITEM_NONE;
    int32_t count = 0; // produced per input item
};

namespace Crafting {

// Builds the table on the first call (after the item table); later calls return at once.
void init();
const std::vector<Recipe>& recipes();

bool isDimensionPath(const Recipe& recipe);
// Indices of the dimension-path recipes, in table order.
std::vector<int> dimensionPaths();
RecipeCategory category(const Recipe& recipe);
// Case, blanks and underscores do not matter; an ingredient's name matches too.
bool recipeMatchesSearch(const Recipe& recipe, const std::string& query);

// A crafting table and an inferno forge do not stand in for each other.
bool stationOk(const Recipe& recipe, bool nearTable, bool nearForge);
bool hasIngredients(const Recipe& recipe, const Inventory& inventory);
bool canCraft(const Recipe& recipe, const Inventory& inventory, bool nearTable, bool nearForge = false);
int maxCrafts(const Recipe& recipe, const Inventory& inventory, bool nearTable, bool nearForge = false);
// Recipe indices in table order.
std::vector<int> available(const Inventory& inventory, bool nearTable, bool nearForge);
// At most `limit` recipes short of at most two kinds and twelve items that
// use something held: fewest missing kinds first, then smallest shortfall.
std::vector<int> nearMisses(const Inventory& inventory, bool nearTable, bool nearForge, int limit);
// Takes one craft's ingredients; checks nothing (callers ask canCraft first)
// and leaves adding the output to the caller.
void consume(const Recipe& recipe, Inventory& inventory);

// Fuel, smelting, distilling and machines. Items that no rule names give
// false, 0 or ITEM_NONE.
bool isFuel(ItemId item);
int getBurnTime(ItemId item); // ticks
ItemId getSmeltResult(ItemId item);
int getSmeltResultCount(ItemId item);
// The lowest item id that smelts into the item.
ItemId getReverseSmeltInput(ItemId item);
ItemId getDistillResult(ItemId item);
int getDistillResultCount(ItemId item);
int machineCookTarget(MachineMode mode); // ticks per product
ItemId getMachineResult(MachineMode mode, ItemId item);
int getMachineResultCount(MachineMode mode, ItemId item);
// One entry per input item the mode processes, by ascending input id.
std::vector<MachineRecipe> machineRecipes(MachineMode mode);
// Items one fuel item processes; 0 in the machines that burn nothing.
float fuelCapacity(ItemId item, MachineMode mode = MachineMode::Furnace);

} // namespace Crafting

} // namespace tevak2
