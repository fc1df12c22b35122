// The crafting rules against the block and item tables: block families, hand,
// table and forge recipes, tool upgrades, storage blocks, fuels, smelting and
// machines, foods, registry names, search, dimension paths, the availability
// and near-miss lists, and the storage rules of the inventory.
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "entity/MobData.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

using Held = std::initializer_list<std::pair<const char*, int>>;

// The lookup runs at each call, so the item table must be filled before any check uses this.
// Callers that expect a name might be unregistered compare the result with ITEM_NONE.
ItemId item(const char* name) { return ItemRegistry::byName(name); }

// Held only refers to its elements, so a braced list passed here lives until the end of the
// calling expression. That is long enough, as the pairs are read before this returns.
Inventory inventoryWith(Held held)
{
    Inventory inv;
    for (const auto& [name, n] : held)
        inv.add(item(name), n);
    return inv;
}

// The first recipe making the item: by hand only, or at any station.
int recipeFor(ItemId out, bool anyStation)
{
    const std::vector<Recipe>& table = Crafting::recipes();
    for (size_t i = 0; i < table.size(); ++i) {
        // With anyStation set, a hand recipe still counts, so whichever recipe stands first in the
        // table wins. The index is returned rather than a pointer, and -1 means no match, which
        // at() turns into a null pointer.
        if (table[i].out.id == out && (anyStation || table[i].station == Station::Hand))
            return static_cast<int>(i);
    }
    return -1;
}

// The last recipe making the item from that one ingredient alone.
int singleInputRecipe(ItemId out, ItemId in)
{
    const std::vector<Recipe>& table = Crafting::recipes();
    int found = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        // The size test comes before in[0], so a recipe without ingredients is never indexed. The
        // amount needed is not compared; the scan goes on after a match, which lets a later recipe
        // replace an earlier one.
        if (table[i].out.id == out && table[i].in.size() == 1 && table[i].in[0].id == in)
            found = static_cast<int>(i);
    }
    return found;
}

// A failed lookup leaves later checks of its block failing instead of reading outside the table.
const Recipe* at(int ri)
{
    const std::vector<Recipe>& table = Crafting::recipes();
    // The sign is tested before the cast to size_t, because -1 would otherwise become a huge
    // index. The pointer refers into the recipe table itself and is good only while that table is
    // not rebuilt.
    return ri >= 0 && ri < static_cast<int>(table.size()) ? &table[static_cast<size_t>(ri)] : nullptr;
}

// The two flags say whether a table and a forge are at hand. A null recipe gives false in all
// three helpers, so a negated check passes for a missing recipe as well; it needs a positive check
// on the same recipe beside it.
bool byHand(const Recipe* r, const Inventory& inv) { return r != nullptr && Crafting::canCraft(*r, inv, false, false); }
bool atTable(const Recipe* r, const Inventory& inv) { return r != nullptr && Crafting::canCraft(*r, inv, true, false); }
bool atForge(const Recipe* r, const Inventory& inv) { return r != nullptr && Crafting::canCraft(*r, inv, false, true); }
bool gives(const Recipe* r, int count) { return r != nullptr && r->out.count == count; }
bool isTable(const Recipe* r) { return r != nullptr && r->station == Station::Table; }

bool anyRecipeMakes(ItemId out) { return recipeFor(out, true) >= 0; }

bool isTool(ItemId id) { return ItemRegistry::get(id).tool != ToolType::None; }

// The list holds indexes into Crafting::recipes(), as returned by available() and nearMisses().
// They are used without a range check, so do not pass the -1 of a failed lookup.
bool listsOutput(const std::vector<int>& list, ItemId out)
{
    return std::any_of(list.begin(), list.end(),
                       [&](int r) { return Crafting::recipes()[static_cast<size_t>(r)].out.id == out; });
}

// Items that are no block read as air, whose shape is empty.
BlockShape shapeOf(ItemId id) { return BlockRegistry::get(blockOfItem(id)).shape; }

// The nine materials with a slab and stairs of their own: both shapes drawn
// with a real icon, six slabs from one base block, four stairs.
void checkBlockFamilies()
{
    struct Family {
        const char* base;
        const char* slab;
        const char* stairs;
    };
    // All three names are written out because they do not follow one pattern: the base
    // jade_crystal_bricks has a plural s that its slab and stairs lack, while stone_bricks keeps
    // it in all three.
    static const Family kFamilies[] = {
        {"planks", "planks_slab", "planks_stairs"},
        {"stone", "stone_slab", "stone_stairs"},
        {"cobblestone", "cobblestone_slab", "cobblestone_stairs"},
        {"dirt", "dirt_slab", "dirt_stairs"},
        {"sand", "sand_slab", "sand_stairs"},
        {"stone_bricks", "stone_bricks_slab", "stone_bricks_stairs"},
        {"inferno_brick", "inferno_brick_slab", "inferno_brick_stairs"},
        {"lavender_bricks", "lavender_bricks_slab", "lavender_bricks_stairs"},
        {"jade_crystal_bricks", "jade_crystal_brick_slab", "jade_crystal_brick_stairs"},
    };
    for (const Family& f : kFamilies) {
        const ItemId slab = item(f.slab);
        const ItemId stairs = item(f.stairs);
        // Since a non-block reads as air, a slab name that stops resolving to a block fails here
        // too, not only a block with the wrong shape.
        CHECK(shapeOf(slab) == BlockShape::Slab);
        CHECK(shapeOf(stairs) == BlockShape::Stairs);
        CHECK(ItemRegistry::get(slab).icon != static_cast<uint16_t>(Tile::Missing));
        CHECK(ItemRegistry::get(stairs).icon != static_cast<uint16_t>(Tile::Missing));
        // This takes the first recipe at any station, so a second slab recipe placed earlier in
        // the table would be the one measured here.
        const Recipe* slabRecipe = at(recipeFor(slab, true));
        CHECK(gives(slabRecipe, 6));
        // The null and size tests must come first, as in[0] is only valid once both have passed.
        // The amount of the base block is left open.
        CHECK(slabRecipe != nullptr && slabRecipe->in.size() == 1 && slabRecipe->in[0].id == item(f.base));
        // For stairs only the yield is fixed; their ingredients are not compared.
        CHECK(gives(at(recipeFor(stairs, true)), 4));
    }
}

// Crafts by hand, then checks that only the output is left.
void checkCraftingConsumes()
{
    // The held amounts must be exactly what one craft takes, because the check after crafting
    // expects every ingredient to be down to zero. outCount is the total held afterwards, which
    // equals the yield as none is held before.
    struct Case {
        Held held;
        const char* out;
        int outCount;
    };
    const Case kCases[] = {
        {{{"oak_log", 1}}, "planks", 4},
        {{{"second_pearl", 1}, {"emberkin_powder", 1}}, "eye_of_the_second", 1},
        {{{"ant", 2}, {"fiber", 1}, {"bowl", 1}}, "ant_plant_fiber_stew", 1},
    };
    for (const Case& c : kCases) {
        // Each case gets its own inventory, because crafting changes it and leftovers would reach
        // the next case.
        Inventory inv = inventoryWith(c.held);
        const Recipe* r = at(recipeFor(item(c.out), false));
        CHECK(byHand(r, inv));
        // The check above has already recorded the failure; skipping here keeps the dereference
        // below from touching a null pointer.
        if (r == nullptr)
            continue;
        // consume() is expected to take the ingredients and nothing more; the output is added by
        // the next line. With one oak_log the count of planks must end at 4, and it would be 8 if
        // consume() handed out the planks as well.
        Crafting::consume(*r, inv);
        inv.add(r->out.id, r->out.count);
        CHECK(inv.count(item(c.out)) == c.outCount);
        for (const auto& [name, n] : c.held)
            CHECK(inv.count(item(name)) == 0);
    }
}

void checkHandRecipes()
{
    struct Case {
        Held held;
        const char* out;
    };
    // The lookup is limited to hand recipes and takes the first one, so each row must hold enough
    // for that recipe. Placing another hand recipe for the same output earlier in the table can
    // make a row fail. Surplus items would not.
    const Case kCases[] = {
        {{{"planks", 2}}, "stick"},
        {{{"planks", 4}}, "crafting_table"},
        {{{"iron_ingot", 1}, {"cinnabar", 1}}, "compass"},
        {{{"pebble", 4}}, "cobblestone"},
        {{{"cobblestone", 4}}, "stone"},
        {{{"oak_log", 1}, {"pebble", 3}}, "campfire"},
        {{{"string", 2}, {"leather", 1}}, "lead"},
        {{{"cursed_meme_block", 4}}, "ultra_dank_deepfried_meme_block"},
        {{{"sweet_potato", 1}, {"milk_bucket", 1}}, "sweet_potato_pancakes"},
    };
    for (const Case& c : kCases)
        CHECK(byHand(at(recipeFor(item(c.out), false)), inventoryWith(c.held)));

    // Fiber can be made by hand in more than one way. This lookup yields the first, which must
    // accept leaves; the one from biomass is reached through singleInputRecipe() in the next
    // function.
    const Recipe* fiber = at(recipeFor(item("fiber"), false));
    CHECK(byHand(fiber, inventoryWith({{"oak_leaves", 2}})) && gives(fiber, 4));
    const Recipe* fence = at(recipeFor(item("oak_fence"), false));
    CHECK(gives(fence, 4) && byHand(fence, inventoryWith({{"planks", 4}, {"stick", 2}})));
    const Recipe* bread = at(recipeFor(item("bread"), false));
    CHECK(byHand(bread, inventoryWith({{"hay_bale", 1}})) && gives(bread, 3));
    // Only the yield is checked here, not what the block is made from.
    CHECK(gives(at(recipeFor(item("cursed_meme_block"), false)), 4));
}

void checkSingleInputRecipes()
{
    // The lookup names the ingredient because the output alone could lead to a different recipe.
    CHECK(byHand(at(singleInputRecipe(item("biomass"), item("flower"))), inventoryWith({{"flower", 4}})));
    // Equal burn times would also hold for two items that do not burn at all, so the fuel check
    // that follows is what gives this one its meaning.
    CHECK(Crafting::getBurnTime(item("biomass")) == Crafting::getBurnTime(item("charcoal")));
    CHECK(Crafting::isFuel(item("biomass")));
    CHECK(byHand(at(singleInputRecipe(item("fiber"), item("biomass"))), inventoryWith({{"biomass", 4}})));
}

void checkTableRecipes()
{
    // The values are separate bits so that a row can combine them. TableStation looks at the
    // station stored in the recipe, the other two at what canCraft() answers for the held items. A
    // bit left out means that nothing is claimed, not that the opposite holds.
    enum Expect : unsigned { TableStation = 1, AtTable = 2, NotByHand = 4 };
    struct Case {
        Held held;
        const char* out;
        unsigned expect;
    };
    const Case kCases[] = {
        {{{"glass", 5}, {"iron_ingot", 3}, {"cinnabar", 1}, {"bucket", 1}}, "space_helmet", TableStation | AtTable | NotByHand},
        {{{"planks", 3}, {"stick", 2}, {"fiber", 2}}, "wooden_pickaxe", TableStation | AtTable | NotByHand},
        {{{"iron_ingot", 3}}, "bucket", AtTable},
        {{{"wooden_sword", 1}, {"diamond", 1}, {"fiber", 1}}, "diamond_sword", AtTable},
        {{{"neodymium_ingot", 5}, {"stick", 1}}, "magnet_rod", TableStation | AtTable | NotByHand},
        {{{"bob_fragment", 5}}, "zuvovoz_shard_happy_bob", AtTable},
        {{{"magnetic_dilby_ingot", 3}, {"stick", 2}, {"fiber", 2}}, "magnetic_dilby_pickaxe", AtTable},
        {{{"stick", 3}, {"string", 2}}, "fishing_rod", AtTable | NotByHand},
        {{{"broken_inferno_forge", 1}, {"diamond", 4}, {"inferno_brick", 4}, {"fire_ant", 1}}, "inferno_forge", AtTable},
        {{{"gravel", 1}, {"sand", 1}, {"oil_block", 1}}, "asphalt", AtTable},
        {{{"iron_ingot", 3}, {"lapis_lazuli", 1}}, "hedge_trimmers", AtTable},
        {{{"fabco_chip", 1}, {"cinnabar", 2}, {"iron_ingot", 1}}, "ram", AtTable},
        {{{"silicon_ingot", 2}, {"alien_goop", 1}}, "fabco_chip", AtTable},
        {{{"fabco_chip", 6}, {"iron_ingot", 1}}, "server_rack", AtTable},
        {{{"fox_tail", 2}, {"leather_boots", 1}}, "fox_boots", AtTable},
        {{{"slimeball", 4}, {"leather_boots", 1}}, "slime_boots", TableStation | AtTable | NotByHand},
        {{{"iron_ingot", 5}}, "iron_helmet", AtTable | NotByHand},
    };
    for (const Case& c : kCases) {
        const Inventory inv = inventoryWith(c.held);
        // The lookup accepts any station, so a row without TableStation does not fix where its
        // recipe belongs.
        const Recipe* r = at(recipeFor(item(c.out), true));
        if ((c.expect & TableStation) != 0)
            CHECK(isTable(r));
        if ((c.expect & AtTable) != 0)
            CHECK(atTable(r, inv));
        // Every row with this bit also has AtTable, which proves that the recipe exists and the
        // items suffice. The refusal by hand is therefore due to the station and not to a missing
        // recipe or ingredient.
        if ((c.expect & NotByHand) != 0)
            CHECK(!byHand(r, inv));
    }
    const Recipe* bow = at(recipeFor(item("bow"), true));
    // Six sticks and nine strings must be enough for two bows but not for a third, so this fixes a
    // rounded-down whole number and not just that a bow can be made.
    CHECK(bow != nullptr && Crafting::maxCrafts(*bow, inventoryWith({{"stick", 6}, {"string", 9}}), true) == 2);
    const Recipe* shard = at(recipeFor(item("zuvovoz_shard_happy_bob"), true));
    // The row above shows only that five fragments are enough. This one fixes the cost at exactly
    // five with no second ingredient.
    CHECK(shard != nullptr && shard->in.size() == 1 && shard->in[0].id == items::BobFragment && shard->in[0].count == 5);
    CHECK(gives(at(recipeFor(item("asphalt"), true)), 4));
    CHECK(gives(at(recipeFor(item("ram"), true)), 2));
}

void checkToolUpgrades()
{
    // The same inventory is tried before and after the fiber is added, so fiber is shown to be the
    // one thing that was lacking.
    Inventory wood = inventoryWith({{"planks", 3}, {"stick", 2}});
    const Recipe* pick = at(recipeFor(item("wooden_pickaxe"), true));
    CHECK(!atTable(pick, wood));
    wood.add(item("fiber"), 2);
    CHECK(atTable(pick, wood));

    // Cobblestone and fiber alone must not do: the stone pickaxe is built on a wooden one, and
    // adding that single item turns the refusal into success.
    Inventory stone = inventoryWith({{"cobblestone", 1}, {"fiber", 1}});
    const Recipe* stonePick = at(recipeFor(item("stone_pickaxe"), true));
    CHECK(!atTable(stonePick, stone));
    stone.add(item("wooden_pickaxe"), 1);
    CHECK(atTable(stonePick, stone));

    // Every recipe for these must take some tool as an ingredient. Adding one that builds such a
    // tool from raw materials alone breaks the check, even if the upgrade recipe stays.
    static const char* const kUpgradeOnly[] = {
        "rubber_pickaxe", "rubber_axe", "rubber_shovel", "rubber_sword", "electric_pickaxe",
        "kinetic_pickaxe", "kinetic_axe", "kinetic_shovel", "kinetic_sword",
    };
    for (const char* name : kUpgradeOnly) {
        bool hasUpgrade = false;
        bool hasWholesale = false;
        for (const Recipe& r : Crafting::recipes()) {
            if (r.out.id != item(name))
                continue;
            const bool fromTool = std::any_of(r.in.begin(), r.in.end(), [](const Ingredient& g) { return isTool(g.id); });
            // The flags gather over all recipes of the tool. hasUpgrade also covers the case of no
            // recipe at all, where hasWholesale would stay false and its check would pass by
            // itself.
            hasUpgrade = hasUpgrade || fromTool;
            hasWholesale = hasWholesale || !fromTool;
        }
        CHECK(hasUpgrade);
        CHECK(!hasWholesale);
    }

    bool swaps = false;
    for (const Recipe& r : Crafting::recipes()) {
        // All recipes for this pickaxe are scanned, as it may have several and only one needs to
        // match. With exactly three ingredients and three different names found among them, there
        // is no room for an extra one, and their order does not matter.
        if (r.out.id != item("lavender_pickaxe") || r.in.size() != 3)
            continue;
        auto has = [&r](const char* name, int n) {
            return std::any_of(r.in.begin(), r.in.end(), [&](const Ingredient& g) { return g.id == item(name) && g.count == n; });
        };
        swaps = swaps || (has("lavender_marble", 3) && has("ribbon_fiber", 1) && has("sakura_pickaxe", 1));
    }
    CHECK(swaps);
}

void checkSilicon()
{
    // Breaking is one way: one crystal gives 4 chunks, but no recipe at any station may turn 4
    // chunks back into one crystal. The search covers exactly these amounts.
    bool crystalToChunks = false;
    bool chunksToCrystal = false;
    for (const Recipe& r : Crafting::recipes()) {
        if (r.in.size() != 1)
            continue;
        const Ingredient& g = r.in[0];
        crystalToChunks = crystalToChunks || (r.out.id == item("silicon_chunk") && r.out.count == 4 &&
                                              g.id == item("silicon_crystal") && g.count == 1);
        chunksToCrystal = chunksToCrystal || (r.out.id == item("silicon_crystal") && r.out.count == 1 &&
                                              g.id == item("silicon_chunk") && g.count == 4);
    }
    CHECK(crystalToChunks);
    CHECK(!chunksToCrystal);
}

void checkStorageBlocks()
{
    // Packing must neither gain nor lose anything: 4 coal make 1 block_of_coal, and that block
    // gives 4 coal back. Both directions have to work by hand.
    static const std::pair<const char*, const char*> kPairs[] = {
        {"coal", "block_of_coal"},           {"charcoal", "block_of_charcoal"},
        {"iron_ingot", "block_of_iron"},     {"lapis_lazuli", "block_of_lapis_lazuli"},
        {"cinnabar", "block_of_cinnabar"},   {"diamond", "block_of_diamond"},
        {"gold_ingot", "block_of_gold"},     {"silicon_ingot", "block_of_silicon"},
        {"steel_ingot", "block_of_steel"},   {"jorv_ingot", "block_of_jorv"},
        {"neodymium_ingot", "block_of_neodymium"},
    };
    for (const auto& [itemName, blockName] : kPairs) {
        const Recipe* pack = at(recipeFor(item(blockName), false));
        CHECK(gives(pack, 1) && byHand(pack, inventoryWith({{itemName, 4}})));
        // The first hand recipe for the item has to be the unpacking one. The inventory holds
        // nothing but the block, so a different recipe placed earlier in the table would fail
        // byHand().
        const Recipe* unpack = at(recipeFor(item(itemName), false));
        const Inventory blockInv = inventoryWith({{blockName, 1}});
        CHECK(gives(unpack, 4) && byHand(unpack, blockInv));
    }
}

void checkMetalFoundry()
{
    // The iron ingot is left out at first, which shows that schist and jorv ingots alone are
    // refused.
    Inventory inv = inventoryWith({{"schist", 4}, {"jorv_ingot", 4}});
    const Recipe* r = at(recipeFor(item("metal_foundry"), true));
    CHECK(!atTable(r, inv));
    inv.add(item("iron_ingot"), 1);
    CHECK(atTable(r, inv));
    CHECK(r != nullptr && std::none_of(r->in.begin(), r->in.end(),
                                       [](const Ingredient& g) { return g.id == item("steel_ingot"); }));
    // These are the same items added in another order, with the iron first, so the answer must not
    // depend on the order in which the items came in.
    CHECK(atTable(r, inventoryWith({{"iron_ingot", 1}, {"schist", 4}, {"jorv_ingot", 4}})));
    if (r == nullptr)
        return;
    // The search has to match the output with a space or with no gap at all, and also an
    // ingredient, written with a space or an underscore. The last query makes sure that it does
    // not simply match everything.
    CHECK(Crafting::recipeMatchesSearch(*r, "metal foundry"));
    CHECK(Crafting::recipeMatchesSearch(*r, "metalfoundry"));
    CHECK(Crafting::recipeMatchesSearch(*r, "jorv ingot"));
    CHECK(Crafting::recipeMatchesSearch(*r, "iron_ingot"));
    CHECK(!Crafting::recipeMatchesSearch(*r, "diamond boots"));
}

void checkForgeAndSteel()
{
    // The same inventory is refused at a table and accepted at the forge, so the station alone
    // decides.
    const Inventory inv = inventoryWith({{"wooden_pickaxe", 1}, {"steel_ingot", 3}, {"fiber", 1}});
    const Recipe* r = at(recipeFor(item("steel_pickaxe"), true));
    CHECK(r != nullptr && r->station == Station::InfernoForge);
    CHECK(!atTable(r, inv));
    CHECK(atForge(r, inv));
    const ItemDef& steel = ItemRegistry::get(item("steel_sword"));
    const ItemDef& diamond = ItemRegistry::get(item("diamond_sword"));
    // The steel sword trades speed for force: it must hit harder than the diamond one and also
    // swing more slowly. A balance change to either sword has to keep both relations.
    CHECK(steel.attackDamage > diamond.attackDamage && steel.attackSpeed < diamond.attackSpeed);
    // This must stay at -1, as the forge may not make steel ingots. Recipes for them at other
    // stations are not looked at.
    int steelRecipe = -1;
    const std::vector<Recipe>& table = Crafting::recipes();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].out.id == item("steel_ingot") && table[i].station == Station::InfernoForge)
            steelRecipe = static_cast<int>(i);
    }
    CHECK(steelRecipe < 0);
}

void checkFurnaceAndMissingRecipes()
{
    const Recipe* furnace = at(recipeFor(item("furnace"), true));
    // Both inventories hold eight blocks, 3 + 5 against 8 of one kind, so the second refusal is
    // due to the missing stone and not to the amount.
    CHECK(atTable(furnace, inventoryWith({{"stone", 3}, {"cobblestone", 5}})));
    CHECK(!atTable(furnace, inventoryWith({{"cobblestone", 8}})));

    // Not made even with what such a recipe would plausibly take.
    const ItemId gun = item("happy_bob_dimensional_gun");
    const Inventory gunParts = inventoryWith({{"emerald", 4}, {"cursed_meme_block", 22}, {"cinnabar", 2}});
    // The table is searched for the output, and the list of craftable recipes is searched again
    // with both a table and a forge at hand, so neither view may offer the item.
    CHECK(!anyRecipeMakes(gun) && !listsOutput(Crafting::available(gunParts, true, true), gun));
    const ItemId bus = item("dovurezivi_bus");
    const Inventory busParts = inventoryWith({{"zuvovoz_shard_overworld", 1}, {"zuvovoz_shard_second", 1},
                                              {"zuvovoz_shard_happy_bob", 1}, {"zuvovoz_shard_inferno", 1},
                                              {"zuvovoz_shard_jade", 1}, {"zuvovoz_shard_weed", 1}, {"steel_ingot", 8}});
    CHECK(!anyRecipeMakes(bus) && !listsOutput(Crafting::available(busParts, true, true), bus));
    CHECK(!anyRecipeMakes(items::ZuvovozShardSkyblock));
    // These items do have recipes. They show that anyRecipeMakes() can answer true, without which
    // the denials above would prove little.
    CHECK(anyRecipeMakes(items::IronHelmet));
    CHECK(anyRecipeMakes(item("diamond_chestplate")));
    CHECK(anyRecipeMakes(item("leather_boots")));
    CHECK(anyRecipeMakes(item("golden_leggings")));
}

void checkAvailability()
{
    // Planks suit both kinds of recipe, so a table nearby must add to the list and not merely
    // leave it as it is.
    const Inventory planks = inventoryWith({{"planks", 8}});
    const size_t atTableCount = Crafting::available(planks, true, false).size();
    const size_t byHandCount = Crafting::available(planks, false, false).size();
    CHECK(atTableCount > byHandCount);
    CHECK(byHandCount > 0);
    // An empty inventory must offer nothing, which also rules out a hand recipe that has no
    // ingredients.
    CHECK(Crafting::available(Inventory(), false, false).empty());
    // A single stone must not be enough for any hand recipe, so a new one that costs just one
    // stone breaks this.
    CHECK(Crafting::available(inventoryWith({{"stone", 1}}), false, false).empty());
}

void checkDimensionPaths()
{
    const std::vector<int> paths = Crafting::dimensionPaths();
    CHECK(!paths.empty());
    // This is a lower bound, so more paths can be added without touching the test.
    CHECK(paths.size() >= 9);
    std::set<ItemId> outputs;
    for (const int r : paths) {
        const Recipe& recipe = Crafting::recipes()[static_cast<size_t>(r)];
        // Being in the list, the yes-or-no query and the category are three answers to the same
        // question, and they have to agree for every listed recipe.
        CHECK(Crafting::isDimensionPath(recipe));
        CHECK(Crafting::category(recipe) == RecipeCategory::DimensionPath);
        outputs.insert(recipe.out.id);
    }
    // The comparison with ITEM_NONE keeps an unregistered name from counting as a real output. The
    // result is false both when the item does not exist and when it exists but is on no path.
    const bool lumeniteFrame = outputs.count(item("liminal_latte_gateway")) > 0 && item("liminal_latte_gateway") != ITEM_NONE;
    CHECK(!lumeniteFrame);
    const bool eye = outputs.count(items::EyeOfTheSecond) > 0;
    // Either of the two jade items is enough.
    const bool jade = outputs.count(item("jade_dimensional_gate")) > 0 ||
                      outputs.count(item("jade_gate_constructor_controller")) > 0;
    const bool weed = outputs.count(item("yoga_ball")) > 0;
    const bool skyblock = outputs.count(items::ZuvovozShardSkyblock) > 0;
    const bool bus = item("dovurezivi_bus") != ITEM_NONE && outputs.count(item("dovurezivi_bus")) > 0;
    CHECK(eye && jade && weed && !skyblock && !bus);
}

void checkFoods()
{
    for (const char* food : {"raw_fish", "raw_beef", "apple", "raw_mutton", "gubby_meat"})
        CHECK(ItemRegistry::get(item(food)).foodPoints > 0);
    CHECK(ItemRegistry::get(item("cooked_mutton")).foodPoints > ItemRegistry::get(item("raw_mutton")).foodPoints);
    const ItemDef& popcorn = ItemRegistry::get(item("popcorn"));
    CHECK(popcorn.foodPoints == 3 && popcorn.healthPoints == 17);
    // Popcorn must be quicker to eat than bread; only the relation is fixed, not the seconds.
    CHECK(popcorn.eatSeconds < ItemRegistry::get(items::Bread).eatSeconds);
    const ItemDef& potato = ItemRegistry::get(item("sweet_potato"));
    CHECK(potato.foodPoints == 2 && potato.healthPoints == 12);
    const ItemDef& pancakes = ItemRegistry::get(item("sweet_potato_pancakes"));
    CHECK(pancakes.foodPoints == 4 && pancakes.healthPoints == 20);

    // Lower bounds again: a mob may gain further drops, but a sheep may not fall below two.
    CHECK(mobDef(EntityType::Cow).drops.size() >= 1);
    CHECK(mobDef(EntityType::Sheep).drops.size() >= 2);
    CHECK(mobDef(EntityType::Fish).maxHealth > 0.0f);
    CHECK(mobDef(EntityType::TallAlien).attackDamage > 0.0f);
    struct FirstDrop {
        EntityType kind;
        const char* item;
        int minN;
        int maxN; // below 0: any count
    };
    // Position matters here, because the item must be the first entry in the drop list of its mob.
    // For the Gubby the range 5 to 7 is compared too; for the TallAlien the -1 leaves the amounts
    // open and only alien_goop is compared.
    static const FirstDrop kFirstDrops[] = {
        {EntityType::Gubby, "gubby_meat", 5, 7},   {EntityType::ArcticFox, "fox_tail", 0, 1},
        {EntityType::Kith09, "fox_tail", 0, 1},    {EntityType::TallAlien, "alien_goop", -1, -1},
        {EntityType::Sipling, "apple", -1, -1},    {EntityType::Brewling, "emerald", -1, -1},
    };
    for (const FirstDrop& f : kFirstDrops) {
        const std::vector<MobDef::Drop>& drops = mobDef(f.kind).drops;
        // The test for an empty list comes first, since drops[0] on an empty vector would be
        // undefined behaviour.
        CHECK(!drops.empty() && drops[0].id == item(f.item) &&
              (f.maxN < 0 || (drops[0].minN == f.minN && drops[0].maxN == f.maxN)));
    }
    const std::vector<MobDef::Drop>& villager = mobDef(EntityType::Villager).drops;
    // The emerald has to be the second entry, so reordering the villager's drops breaks this. The
    // size test guards the index.
    CHECK(villager.size() >= 2 && villager[1].id == item("emerald"));
    const std::vector<MobDef::Drop>& walrus = mobDef(EntityType::Walrus).drops;
    // For the walrus any position in the list will do.
    const bool walrusEgg =
        std::any_of(walrus.begin(), walrus.end(), [](const MobDef::Drop& d) { return d.id == item("egg_sack"); });
    CHECK(walrusEgg);
    CHECK(BlockRegistry::get(BlockId::Wool).solid);
}

void checkSmeltingAndMachines()
{
    static const std::pair<const char*, const char*> kSmelts[] = {
        {"raw_mutton", "cooked_mutton"}, {"corn", "popcorn"},           {"ashrock", "inferno_brick"},
        {"silicon_ore", "silicon_ingot"}, {"neodymium_ore", "neodymium_ingot"}, {"jorv_ore", "jorv_ingot"},
    };
    for (const auto& [in, out] : kSmelts)
        CHECK(Crafting::getSmeltResult(item(in)) == item(out));
    CHECK(Crafting::getSmeltResult(item("lapis_ore")) == items::LapisDust);
    // Some ores give more than one item per smelt, so the amount is checked along with the result:
    // 3 for lapis_ore and 2 for cinnabar_ore.
    CHECK(Crafting::getSmeltResultCount(item("lapis_ore")) == 3);
    CHECK(Crafting::getSmeltResult(item("cinnabar_ore")) == item("cinnabar"));
    CHECK(Crafting::getSmeltResultCount(item("cinnabar_ore")) == 2);

    CHECK(Crafting::getBurnTime(itemOfBlock(BlockId::BlockCoal)) == 16000);
    CHECK(Crafting::getBurnTime(item("block_of_charcoal")) == 16000);
    // The expected capacities fit burn time divided by cook target, that is, how many items one
    // piece of fuel can process. A coal block burns for 16000 and a furnace item takes 200, which
    // gives 80. Values are compared with a small tolerance because they are floats.
    CHECK(std::fabs(Crafting::fuelCapacity(item("stick")) - 0.5f) < 0.0001f);
    CHECK(std::fabs(Crafting::fuelCapacity(item("planks")) - 1.5f) < 0.0001f);
    CHECK(std::fabs(Crafting::fuelCapacity(item("coal")) - 4.0f) < 0.0001f);
    CHECK(std::fabs(Crafting::fuelCapacity(item("block_of_coal")) - 80.0f) < 0.0001f);
    CHECK(Crafting::fuelCapacity(item("diamond")) == 0.0f);
    // A distiller takes 100 per item where the furnace takes 200, so the same piece of coal lasts
    // for 8 items there and not 4.
    CHECK(std::fabs(Crafting::fuelCapacity(item("coal"), MachineMode::Distiller) - 8.0f) < 0.0001f);

    CHECK(Crafting::machineCookTarget(MachineMode::Furnace) == 200);
    CHECK(Crafting::machineCookTarget(MachineMode::MarbleFurnace) == 133);
    CHECK(Crafting::machineCookTarget(MachineMode::Distiller) == 100);
    CHECK(Crafting::machineCookTarget(MachineMode::Reactor) == 1);

    CHECK(Crafting::getMachineResult(MachineMode::Distiller, item("coffee_beans")) == item("coffee_cup"));
    // The same input gives ITEM_NONE in a furnace, so a distiller recipe must not leak into the
    // other machines.
    CHECK(Crafting::getMachineResult(MachineMode::Furnace, item("coffee_beans")) == ITEM_NONE);
    CHECK(Crafting::getMachineResult(MachineMode::MarbleFurnace, item("soft_lavender_marble")) == item("lavender_marble"));
    CHECK(Crafting::getMachineResultCount(MachineMode::MarbleFurnace, item("soft_lavender_marble")) == 1);

    auto lists = [](MachineMode mode, const char* in, const char* out) {
        // The rows are kept in a local so that begin() and end() belong to the same vector; two
        // separate calls could return two different ones.
        const std::vector<MachineRecipe> rows = Crafting::machineRecipes(mode);
        return std::any_of(rows.begin(), rows.end(),
                           [&](const MachineRecipe& m) { return m.input == item(in) && m.output == item(out); });
    };
    CHECK(lists(MachineMode::Furnace, "iron_ore", "iron_ingot"));
    CHECK(lists(MachineMode::Distiller, "coffee_beans", "coffee_cup"));
}

void checkRegistryNames()
{
    // The std::string makes this a comparison of the text; two plain char pointers would be
    // compared by address.
    CHECK(std::string(ItemRegistry::get(itemOfBlock(BlockId::JadeCityCatCreator)).name) == "cat_creator");
    CHECK(std::string(ItemRegistry::get(itemOfBlock(BlockId::HeatsyncBlock)).name) == "heatsync");
    CHECK(std::string(ItemRegistry::get(itemOfBlock(BlockId::ServerBlock)).name) == "server_rack");
    // The item is registered as cat_creator, yet this longer name has to lead to the same item.
    // The same goes for heatsync_block and heatsync, so byName() must keep accepting both
    // spellings.
    CHECK(ItemRegistry::byName("jade_city_cat_creator") == itemOfBlock(BlockId::JadeCityCatCreator));
    CHECK(ItemRegistry::byName("heatsync_block") == itemOfBlock(BlockId::HeatsyncBlock));
}

void checkWeightedSlimeBoots()
{
    Inventory inv = inventoryWith({{"slime_boots", 4}, {"emerald", 4}, {"obsidian", 2}});
    const Recipe* r = at(recipeFor(item("weighted_slime_boots"), true));
    CHECK(isTable(r));
    CHECK(atTable(r, inv));
    // Taking one pair away leaves 3 slime_boots, and the recipe must then refuse, so all four
    // pairs are needed.
    inv.remove(item("slime_boots"), 1);
    CHECK(!atTable(r, inv));
}

void checkNearMisses()
{
    // An iron helmet can be made from 5 ingots. With 4 it is a near miss and has to be listed,
    // with 5 it can be crafted and must drop out, and with nothing held it is too far away to be
    // suggested.
    const bool sawHelmet = listsOutput(Crafting::nearMisses(inventoryWith({{"iron_ingot", 4}}), true, false, 14), items::IronHelmet);
    CHECK(sawHelmet);
    const bool stillListed = listsOutput(Crafting::nearMisses(inventoryWith({{"iron_ingot", 5}}), true, false, 14), items::IronHelmet);
    CHECK(!stillListed);
    const bool fromNothing = listsOutput(Crafting::nearMisses(Inventory(), true, false, 14), items::IronHelmet);
    CHECK(!fromNothing);

    const std::vector<int> sticks = Crafting::nearMisses(inventoryWith({{"stick", 4}}), false, false, 100);
    int torchRecipes = 0;
    // Two torch recipes are near when only sticks are held, but both have the same output.
    // Collecting outputs in a set reduces the 2 recipes to the 1 cell expected for them.
    std::set<ItemId> torchOutputs;
    for (const int r : sticks) {
        if (Crafting::recipes()[static_cast<size_t>(r)].out.id == item("torch")) {
            ++torchRecipes;
            torchOutputs.insert(item("torch"));
        }
    }
    const int torchCells = static_cast<int>(torchOutputs.size());
    CHECK(torchRecipes == 2);
    CHECK(torchCells == 1);
}

void checkInventoryStorage()
{
    const ItemId dirt = item("dirt");
    Inventory inv;
    CHECK(inv.add(dirt, 100) == 0);
    // add() fills storage, which begins at slot 9, and leaves slot 0 empty. All 100 dirt share one
    // slot.
    CHECK(inv.slot(0).empty() && inv.slot(9).id == dirt && inv.slot(9).count == 100 && inv.slot(10).empty());
    inv.add(items::Diamond, 1);
    inv.add(items::Apple, 1);
    // The apple was added last but comes first, so storage is put in order on adding and an item's
    // slot is not fixed. Code must not hold on to a slot number across an add().
    CHECK(inv.slot(9).id == items::Apple);
    inv.toggleFavorite(dirt);
    // A favorite moves ahead of the other items, and the first toggle gives it the Gold tier.
    // Steps of 1 then lead through Diamond and Platinum and back to Gold, never to no favorite.
    CHECK(inv.slot(9).id == dirt && inv.favoriteTier(dirt) == Inventory::FavoriteTier::Gold);
    CHECK(inv.cycleFavoriteTier(dirt, 1) == Inventory::FavoriteTier::Diamond);
    CHECK(inv.cycleFavoriteTier(dirt, 1) == Inventory::FavoriteTier::Platinum);
    CHECK(inv.cycleFavoriteTier(dirt, 1) == Inventory::FavoriteTier::Gold);
    inv.toggleFavorite(dirt);
    // With the favorite removed, the normal order returns and the apple is first again.
    CHECK(inv.slot(9).id == items::Apple);

    Inventory big;
    big.add(dirt, 4100);
    // A slot takes at most 4096 dirt, so 4100 splits into 4096 and a remainder of 4 in the next
    // slot.
    CHECK(big.slot(9).count == 4096 && big.slot(10).count == 4);
    Inventory pages;
    pages.add(items::Bow, 30);
    // Bows must not pile up the way dirt does: thirty of them have to spill over onto a second
    // page.
    CHECK(pages.storagePageCount() == 2);

    Inventory on;
    // The flag is set before collecting because it decides where the items go: to slot 0 when on,
    // and to slot 9, the start of storage, when off. Plain add() above used storage in any case.
    on.collectToHotbar = true;
    on.addCollected(dirt, 10);
    CHECK(on.slot(0).id == dirt && on.slot(0).count == 10);
    Inventory off;
    off.collectToHotbar = false;
    off.addCollected(dirt, 10);
    CHECK(off.slot(0).empty() && off.slot(9).count == 10);
}

void checkForgeAvailability()
{
    // The wooden pickaxe, steel and fiber are enough for a steel pickaxe at the forge, and the log
    // is enough for planks by hand. Iron and coal are held as well, so a forge recipe that made
    // something else of them would show up below.
    const Inventory inv = inventoryWith({{"iron_ingot", 4}, {"coal", 4}, {"oak_log", 4}, {"wooden_pickaxe", 1},
                                         {"steel_ingot", 3}, {"fiber", 1}});
    bool hasHand = false;
    int forgeCount = 0;
    // This is the full set of permitted forge outputs, not a list of what must appear. A new forge
    // recipe that these items can pay for needs its output added here.
    static const char* const kForgeOutputs[] = {"steel_pickaxe", "steel_axe", "steel_shovel", "steel_sword",
                                                "zuvovoz_shard_inferno"};
    std::vector<ItemId> forgeOutputs;
    for (const int r : Crafting::available(inv, false, true)) {
        const Recipe& recipe = Crafting::recipes()[static_cast<size_t>(r)];
        hasHand = hasHand || recipe.station == Station::Hand;
        if (recipe.station != Station::InfernoForge)
            continue;
        ++forgeCount;
        forgeOutputs.push_back(recipe.out.id);
    }
    // Standing at a forge must not hide the recipes that need no station.
    CHECK(hasHand);
    // At least one forge recipe is required, because the loop below would check nothing if the
    // list were empty.
    CHECK(forgeCount >= 1);
    for (const ItemId out : forgeOutputs) {
        const bool steel = std::any_of(std::begin(kForgeOutputs), std::end(kForgeOutputs),
                                       [&](const char* n) { return out == item(n); });
        CHECK(steel);
    }
}

} // namespace

// The tables have to be filled before the first check, since the helpers look up names in
// ItemRegistry and recipes in Crafting. The checks themselves build their own inventories and
// share no changing state, so their order among each other is free.
void testCrafting()
{
    selftest::describe("crafting + inventory");
    BlockRegistry::init();
    ItemRegistry::init();
    // Every screen that needs the items calls this; later calls must leave the table as it is.
    ItemRegistry::init();
    Crafting::init();
    checkBlockFamilies();
    checkCraftingConsumes();
    checkHandRecipes();
    checkSingleInputRecipes();
    checkTableRecipes();
    checkToolUpgrades();
    checkSilicon();
    checkStorageBlocks();
    checkMetalFoundry();
    checkForgeAndSteel();
    checkFurnaceAndMissingRecipes();
    checkAvailability();
    checkDimensionPaths();
    checkFoods();
    checkSmeltingAndMachines();
    checkRegistryNames();
    checkWeightedSlimeBoots();
    checkNearMisses();
    checkInventoryStorage();
    checkForgeAvailability();
}

} // namespace tevak2
