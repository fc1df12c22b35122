/*
 * Compares tables of expected answers with the block, crafting and player rules: the shapes of
 * beds and furniture, the distiller's recipe and products, and which held item may break, harvest
 * or hurt in a given mode or dimension. The tables name items as text, which is turned into ids
 * through the item registry, with a null name for an empty hand. The registries and recipes must
 * therefore be initialised before the checks run. The groups of checks share no other state, so
 * their order does not matter.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "collision/Physics.h"
#include "crafting/Crafting.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/DimId.h"

#include <cstring>

namespace tevak2 {

namespace {

ItemId bedsItem(const char* name)
{
    return ItemRegistry::byName(name);
}

// Fixes the mode and the dimension, so that the table of Scare cases varies only the block and the
// held item.
bool canScare(BlockId block, ItemId held)
{
    return PlayerController::canBreakInMode(GameMode::Scare, block, held, DimId::Overworld, false);
}

// The last recipe in table order whose output is the item.
const Recipe* bedsLastRecipeFor(ItemId out)
{
    // A later match replaces an earlier one, and the result stays null when no recipe yields the
    // item, so callers must test it.
    const Recipe* found = nullptr;
    for (const Recipe& r : Crafting::recipes())
        if (r.out.id == out && r.out.count > 0)
            found = &r;
    return found;
}

// Gives 0 for an ingredient the recipe lacks. If an id is listed twice, the last count stands and
// the two are not added up.
int bedsIngredientCount(const Recipe& r, ItemId id)
{
    int count = 0;
    for (const Ingredient& in : r.in)
        if (in.id == id)
            count = in.count;
    return count;
}

void bedAndFurnitureChecks()
{
    const BlockDef& bed = BlockRegistry::get(BlockId::Bed);
    // The null test comes first because strcmp must not be given a null pointer.
    CHECK(bed.name != nullptr && std::strcmp(bed.name, "bed") == 0);
    CHECK(bed.shape == BlockShape::Slab);
    CHECK(bed.flammability == 2);
    CHECK(BlockRegistry::get(BlockId::Chair).shape == BlockShape::Furniture);
    CHECK(BlockRegistry::get(BlockId::Campfire).shape == BlockShape::Furniture);

    // Sized for the largest number of boxes a block can have, and zeroed so that a box left
    // unfilled reads as height 0 and fails the check on it.
    AABB furnitureBoxes[Physics::kMaxBlockBoxes] = {};
    CHECK(Physics::blockCollisionBoxes(BlockId::Chair, 0, {0, 0, 0}, furnitureBoxes) == 7);
    CHECK(furnitureBoxes[3].max.y == 1.0f);
    AABB campfireBoxes[Physics::kMaxBlockBoxes] = {};
    // The lit campfire is a single box a quarter of a block high, unlike the chair with its seven.
    CHECK(Physics::blockCollisionBoxes(BlockId::CampfireLit, 0, {0, 0, 0}, campfireBoxes) == 1);
    CHECK(campfireBoxes[0].max.y == 0.25f);
}

void distillerRecipeChecks()
{
    // A block's item has the same number as the block, so a cast is enough and no name lookup is
    // needed.
    const Recipe* bedRecipe = bedsLastRecipeFor(static_cast<ItemId>(BlockId::Bed));
    CHECK(bedRecipe != nullptr && bedRecipe->station == Station::Table);

    const Recipe* distillerRecipe = bedsLastRecipeFor(bedsItem("distiller"));
    CHECK(distillerRecipe != nullptr);
    // The counts are read through the pointer, so they are skipped when the recipe was not found.
    if (distillerRecipe != nullptr) {
        const int iron = bedsIngredientCount(*distillerRecipe, bedsItem("iron_ingot"));
        const int glass = bedsIngredientCount(*distillerRecipe, bedsItem("glass"));
        const int bucket = bedsIngredientCount(*distillerRecipe, bedsItem("bucket"));
        CHECK(iron == 3 && glass == 2 && bucket == 1);
    }

    // The product and its count come from separate lookups, so one can be wrong while the other is
    // right. The plant gives one item; the infused input and biomass give two.
    const ItemId ephedra = static_cast<ItemId>(BlockId::EphedraSinica);
    CHECK(Crafting::getDistillResult(ephedra) == bedsItem("ephedrine"));
    CHECK(Crafting::getDistillResultCount(ephedra) == 1);
    CHECK(Crafting::getDistillResultCount(bedsItem("ephedrine_infused_animal_urine")) == 2);
    CHECK(Crafting::getDistillResult(bedsItem("biomass")) == bedsItem("charcoal"));
    CHECK(Crafting::getDistillResultCount(bedsItem("biomass")) == 2);
}

struct ScareToolCase {
    BlockId block;
    const char* held; // nullptr: an empty hand
    bool breaks;
};

// Carries its own mode and dimension, since the same block and item can get different answers: a
// wooden sword on stone in creative fails in the overworld but works in Jade.
struct ModeBreakCase {
    GameMode mode;
    BlockId block;
    const char* held;
    DimId dim;
    bool breaks;
};

// Dropping an item is a separate rule from breaking the block, so it has its own table.
struct BedsHarvestCase {
    BlockId block;
    const char* held;
    bool drops;
};

// An empty hand is resolved here, so the registry is never asked for a null name.
ItemId scareHeldOf(const char* name)
{
    return name == nullptr ? ITEM_NONE : bedsItem(name);
}

void scareToolRuleChecks()
{
    // Both the kind of tool and its tier count. Stone yields to a wooden pickaxe but not a wooden
    // shovel, and iron ore needs the stone pickaxe. Glass breaks with hedge trimmers but not with
    // a bare hand.
    const ScareToolCase scare[] = {
        {BlockId::Stone, "wooden_pickaxe", true},   {BlockId::Stone, "wooden_shovel", false},
        {BlockId::IronOre, "stone_pickaxe", true},  {BlockId::IronOre, "wooden_pickaxe", false},
        {BlockId::Dirt, "wooden_shovel", true},     {BlockId::Dirt, "wooden_axe", false},
        {BlockId::Planks, "wooden_axe", true},      {BlockId::LeavesOak, "wooden_sword", true},
        {BlockId::LeavesOak, "hedge_trimmers", true}, {BlockId::Wool, "wooden_sword", true},
        {BlockId::Glass, "hedge_trimmers", true},   {BlockId::Glass, nullptr, false},
    };
    for (const ScareToolCase& c : scare)
        CHECK(canScare(c.block, scareHeldOf(c.held)) == c.breaks);

    // Adventure refuses the same shovel on dirt that Scare accepts above, and survival breaks dirt
    // with a bare hand.
    const ModeBreakCase modes[] = {
        {GameMode::Adventure, BlockId::Dirt, "wooden_shovel", DimId::Overworld, false},
        {GameMode::Survival, BlockId::Dirt, nullptr, DimId::Overworld, true},
        {GameMode::Creative, BlockId::Stone, "wooden_sword", DimId::Overworld, false},
        {GameMode::Creative, BlockId::Dirt, "tailless", DimId::Overworld, false},
        {GameMode::Creative, BlockId::Stone, "wooden_pickaxe", DimId::Overworld, true},
        {GameMode::Creative, BlockId::Stone, "wooden_pickaxe", DimId::Jade, true},
        {GameMode::Creative, BlockId::Stone, "wooden_sword", DimId::Jade, true},
        {GameMode::Creative, BlockId::Bedrock, "wooden_pickaxe", DimId::Jade, true},
    };
    for (const ModeBreakCase& c : modes)
        CHECK(PlayerController::canBreakInMode(c.mode, c.block, scareHeldOf(c.held), c.dim, false) == c.breaks);

    // A scale of 1 leaves sword damage unchanged in Jade, while 0 in the dungeon cancels the
    // wooden sword's damage altogether.
    for (const char* sword : {"wooden_sword", "diamond_sword", "sakura_sword"})
        CHECK(PlayerController::weaponDamageScale(bedsItem(sword), DimId::Jade) == 1.0f);
    CHECK(PlayerController::weaponDamageScale(bedsItem("wooden_sword"), DimId::Dungeon) == 0.0f);

    // The sakura pickaxe gets the crystal's drop and the sakura axe does not, so the material
    // alone is not enough.
    const BedsHarvestCase harvest[] = {
        {BlockId::JadeCrystal, "diamond_pickaxe", true}, {BlockId::JadeCrystal, nullptr, false},
        {BlockId::JadeCrystal, "wooden_axe", false},     {BlockId::JadeCrystal, "sakura_axe", false},
        {BlockId::JadeCrystal, "sakura_pickaxe", true},  {BlockId::IronOre, "wooden_pickaxe", false},
        {BlockId::IronOre, "stone_pickaxe", true},
    };
    for (const BedsHarvestCase& c : harvest)
        CHECK(PlayerController::canHarvestDrop(c.block, scareHeldOf(c.held)) == c.drops);

    // While the third argument is false, repeating needs the first to be true and the last to be
    // 0; even 0.1 holds it back. When the third is true, it goes ahead with the first false and
    // the last at 1.
    CHECK(PlayerController::shouldRepeatPlace(true, true, false, 0.0f));
    CHECK(!PlayerController::shouldRepeatPlace(true, true, false, 0.1f));
    CHECK(!PlayerController::shouldRepeatPlace(false, true, false, 0.0f));
    CHECK(PlayerController::shouldRepeatPlace(false, true, true, 1.0f));
}

} // namespace

void testBedsDistillerAndScareTools()
{
    selftest::describe("beds, distiller usability, and Scare-mode tools");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    bedAndFurnitureChecks();
    distillerRecipeChecks();
    scareToolRuleChecks();
}

} // namespace tevak2
