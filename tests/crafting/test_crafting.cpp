// The recipe table as shipped and the crafting, smelting, fuel and machine
// rules over it. The suite testCrafting pins named recipes; these tests cover
// the whole table and the rules' edges.
#include "crafting/Crafting.h"
#include "crafting/CraftingTables.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// Initialises the registry on each call, so a test can look up an item by name as its first step,
// whatever order the tests run in.
ItemId item(const char* name)
{
    ItemRegistry::init();
    return ItemRegistry::byName(name);
}

// The tests keep this reference while describe() and firstRecipeFor() call the function again, so
// a repeated Crafting::init() must leave the vector where it is. If it rebuilt the rows, every
// held Recipe reference would dangle.
const std::vector<Recipe>& table()
{
    Crafting::init();
    return Crafting::recipes();
}

// Names the row in failure messages, since an index alone says little among hundreds of rows.
// There is no bounds check, so the index must lie within the table.
std::string describe(size_t i)
{
    const Recipe& r = table()[i];
    std::string s = "row " + std::to_string(i) + ": " + ItemRegistry::get(r.out.id).name + " from";
    for (const Ingredient& g : r.in)
        s += std::string(" ") + ItemRegistry::get(g.id).name + " x" + std::to_string(g.count);
    return s;
}

// Scans from row 0 and returns the lowest index making the item, or -1 when no row does. Many
// items have several recipes, so table order decides which one a test gets. Test for -1 before
// casting to size_t, where it would become a huge index.
int firstRecipeFor(const char* out)
{
    const ItemId id = item(out);
    for (size_t i = 0; i < table().size(); ++i) {
        if (table()[i].out.id == id)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

TEST(RecipeTable, ShapeOfTheShippedTable)
{
    const std::vector<Recipe>& t = table();
    // The pinned indices further down depend on this size: 597 rows before the sakura pass and 16
    // twins after it.
    ASSERT_EQ(t.size(), 613u);
    std::map<Station, int> perStation;
    std::set<ItemId> outputs;
    for (size_t i = 0; i < t.size(); ++i) {
        const Recipe& r = t[i];
        SCOPED_TRACE(describe(i));
        ++perStation[r.station];
        outputs.insert(r.out.id);
        EXPECT_LT(r.out.id, items::Count);
        EXPECT_NE(ItemRegistry::get(r.out.id).name[0], '\0');
        EXPECT_GE(r.out.count, 1);
        // Compared with a default stack, so a recipe's output carries no caged creature type of
        // its own.
        EXPECT_EQ(r.out.caged.type, ItemStack().caged.type);
        ASSERT_GE(r.in.size(), 1u);
        // The upper bound is reached: row 552, the heart_assembler_controller, takes 11 kinds.
        ASSERT_LE(r.in.size(), 11u);
        std::set<ItemId> seen;
        for (const Ingredient& g : r.in) {
            EXPECT_LT(g.id, items::Count);
            EXPECT_GE(g.count, 1);
            // insert() reports false for an id already seen. Counts are weighed one ingredient at
            // a time, so an item split into 2 and 3 would look craftable from three held when five
            // are needed.
            EXPECT_TRUE(seen.insert(g.id).second) << "an item twice in one list";
        }
    }
    // The three figures add up to the whole table, 156 + 435 + 22 = 613, so no row can have a
    // station outside these three.
    EXPECT_EQ(perStation[Station::Hand], 156);
    EXPECT_EQ(perStation[Station::Table], 435);
    EXPECT_EQ(perStation[Station::InfernoForge], 22);
    EXPECT_EQ(outputs.size(), 310u);
}

TEST(RecipeTable, NamesResolveAsTheItemTableSpellsThem)
{
    // The table's own lookup must agree with the registry's, aliases included.
    ItemRegistry::init();
    for (const char* name : {"planks", "eye_of_the_second", "second_pearl", "kith60_scrap", "zuvovoz_shard_second",
                             "second_stone", "lapis_lazuli", "cinnabar", "jorvs_portal_gun"})
        EXPECT_EQ(Crafting::itemByName(name), ItemRegistry::byName(name)) << name;
    // An unknown name yields ITEM_NONE, so a misspelt recipe entry shows up as an id that can be
    // tested for.
    EXPECT_EQ(Crafting::itemByName("no_such_item"), ITEM_NONE);
}

// Every recipe, crafted once through the screen from exactly its ingredients
// at its own station, leaves the output and nothing of the ingredients.
TEST(RecipeTable, EveryRecipeCraftsFromExactlyItsIngredients)
{
    const std::vector<Recipe>& t = table();
    Settings settings;
    for (size_t i = 0; i < t.size(); ++i) {
        const Recipe& r = t[i];
        SCOPED_TRACE(describe(i));
        // A fresh inventory for each recipe, so that leftovers or outputs of one row can't supply
        // the next.
        Inventory inv;
        for (const Ingredient& g : r.in)
            inv.add(g.id, g.count);
        InventoryScreen screen(inv, settings);
        screen.consoleCrafting_ = true; // crafts straight into storage
        // A hand recipe runs with both flags false, which also proves that it needs no station.
        screen.atTable_ = r.station == Station::Table;
        screen.infernoForge_ = r.station == Station::InfernoForge;
        // Counts the callbacks: one doCraft must report exactly one craft, and a silent failure
        // would leave this at 0.
        int told = 0;
        screen.onCraft_ = [&](uint16_t id, int n) {
            ++told;
            EXPECT_EQ(id, r.out.id);
            EXPECT_EQ(n, r.out.count);
        };
        ASSERT_TRUE(Crafting::canCraft(r, inv, screen.atTable_, screen.infernoForge_));
        // With exactly the listed amounts held, every ingredient allows one craft, so the smallest
        // quotient is 1.
        EXPECT_EQ(Crafting::maxCrafts(r, inv, screen.atTable_, screen.infernoForge_), 1);
        screen.doCraft(static_cast<int>(i), false);
        EXPECT_EQ(told, 1);
        // Together with the zero counts below, this also demands that no recipe yields one of its
        // own ingredients: such an item would have to be present and absent at once.
        EXPECT_EQ(inv.count(r.out.id), r.out.count);
        for (const Ingredient& g : r.in)
            EXPECT_EQ(inv.count(g.id), 0) << ItemRegistry::get(g.id).name;
        // Both stations are offered here, so the refusal can come from the used-up ingredients and
        // not from a missing station.
        EXPECT_FALSE(Crafting::canCraft(r, inv, true, true));
    }
}

TEST(RecipeTable, GeneratedFamiliesAndFinalPass)
{
    const std::vector<Recipe>& t = table();
    const ItemId planks = item("planks");
    const ItemId sakura = item("sakura_planks");
    // These four keep to plain planks and get no sakura twin. The walk below must pass over them
    // without advancing the twin index, or every later comparison would be off by one row.
    const std::set<ItemId> woodenTools = {item("wooden_pickaxe"), item("wooden_axe"), item("wooden_shovel"),
                                          item("wooden_sword")};
    auto uses = [](const Recipe& r, ItemId id) {
        return std::any_of(r.in.begin(), r.in.end(), [&](const Ingredient& g) { return g.id == id; });
    };
    // Each planks row before the pass has its sakura twin, in order, at 597 onward.
    size_t twin = 597;
    for (size_t i = 0; i < 597; ++i) {
        if (!uses(t[i], planks) || woodenTools.count(t[i].out.id) != 0)
            continue;
        // Stops the test before t[twin] reads past the end if the pass produced fewer twins than
        // there are planks rows.
        ASSERT_LT(twin, t.size());
        const Recipe& c = t[twin++];
        EXPECT_EQ(c.out.id, t[i].out.id) << describe(i);
        EXPECT_EQ(c.station, t[i].station);
        // The loop below indexes both ingredient lists with the same k, so a difference in length
        // has to end the test here.
        ASSERT_EQ(c.in.size(), t[i].in.size());
        for (size_t k = 0; k < c.in.size(); ++k) {
            // Only the planks entry changes to sakura; other ingredients keep their id and
            // position, and every count stays the same.
            EXPECT_EQ(c.in[k].id, t[i].in[k].id == planks ? sakura : t[i].in[k].id);
            EXPECT_EQ(c.in[k].count, t[i].in[k].count);
        }
    }
    // The walk must end exactly at the table's end: 16 twins, from 597 to 612, with no other row
    // after them.
    EXPECT_EQ(twin, t.size());
    // Checks the whole table, twins included, since a wooden tool made from sakura planks could
    // also come from a row before 597.
    for (const Recipe& r : t) {
        if (woodenTools.count(r.out.id) != 0) {
            EXPECT_FALSE(uses(r, sakura));
        }
    }

    // The one exact duplicate: sticks from sakura planks by hand.
    EXPECT_EQ(t[8].out.id, t[597].out.id);
    // Row 8 is a sakura recipe in its own right, while row 597 is the twin of the first planks row
    // the pass copies. Both make the same output, so the repeat is expected.
    EXPECT_EQ(t[8].in[0].id, sakura);
    EXPECT_EQ(t[597].in[0].id, sakura);

    struct Row {
        size_t index;
        const char* out;
        int count;
        Station station;
        // The number of different ingredients, not the total of items they ask for.
        size_t ingredients;
    };
    // Samples spread over the table fix its order. A row inserted in the middle shifts every later
    // index, so these figures and the 597 above have to move together.
    const Row kRows[] = {
        {0, "planks", 4, Station::Hand, 1},
        {71, "block_of_coal", 1, Station::Hand, 1},
        {88, "steel_ingot", 4, Station::Hand, 1},
        {165, "planks_slab", 6, Station::Table, 1},
        {186, "wooden_sword", 1, Station::Table, 3},
        {187, "stone_pickaxe", 1, Station::Table, 3},
        {203, "steel_pickaxe", 1, Station::InfernoForge, 3},
        {207, "wooden_pickaxe", 1, Station::Table, 3},
        {306, "golden_sword", 1, Station::Table, 3},
        {313, "magnetic_dilby_pickaxe", 1, Station::Table, 3},
        {345, "lavender_pickaxe", 1, Station::Table, 3},
        {464, "silicon_sword", 1, Station::Table, 3},
        {465, "sakura_pickaxe", 1, Station::Table, 3},
        {476, "electric_pickaxe", 1, Station::Table, 3},
        {485, "bottled_repulsion_gel", 30, Station::Hand, 4},
        {508, "roof_tiles_slab", 6, Station::Table, 1},
        {552, "heart_assembler_controller", 1, Station::Table, 11},
        {581, "leather_helmet", 1, Station::Table, 1},
        {596, "golden_boots", 1, Station::Table, 1},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(describe(row.index));
        const Recipe& r = t[row.index];
        EXPECT_EQ(r.out.id, item(row.out));
        EXPECT_EQ(r.out.count, row.count);
        EXPECT_EQ(r.station, row.station);
        EXPECT_EQ(r.in.size(), row.ingredients);
    }
    // 256 is one more than eight bits can hold, so a count narrowed to a byte would come back as 0
    // here.
    EXPECT_EQ(t[559].in[1].count, 256);
    // Jade conversions: one material for wood, marble, rubber and kinetic
    // shovels and swords, three for everything silicon.
    struct Conversion {
        const char* from;
        const char* to;
        const char* material;
        int count;
    };
    const Conversion kConversions[] = {
        {"sakura_shovel", "lavender_shovel", "lavender_marble", 1},
        {"sakura_sword", "silicon_sword", "silicon_ingot", 3},
        {"silicon_sword", "kinetic_sword", "kinetic_ingot", 1},
        {"rubber_axe", "goldwood_axe", "goldwood_planks", 3},
        {"kinetic_pickaxe", "electric_pickaxe", "electric_ingot", 3},
    };
    // Each conversion lists the old tool first, the new material second and the binding fiber
    // third, and the checks rely on that order. The silicon_sword, for example, is sakura_sword, 3
    // silicon_ingot, then ribbon_fiber.
    for (const Conversion& c : kConversions) {
        // Matching on the output alone could find another recipe for the same tool, so the first
        // ingredient has to match as well.
        const auto it = std::find_if(t.begin(), t.end(), [&](const Recipe& r) {
            return r.out.id == item(c.to) && r.in[0].id == item(c.from);
        });
        ASSERT_NE(it, t.end()) << c.from << " -> " << c.to;
        // Guards the reads of in[1] and in[2] below.
        ASSERT_EQ(it->in.size(), 3u);
        EXPECT_EQ(it->in[1].id, item(c.material));
        EXPECT_EQ(it->in[1].count, c.count);
        EXPECT_EQ(it->in[2].id, item("ribbon_fiber"));
    }
}

TEST(RecipeRules, Categories)
{
    struct Case {
        const char* out;
        RecipeCategory category;
    };
    const Case kCases[] = {
        {"bucket", RecipeCategory::DimensionPath},      {"bread", RecipeCategory::Food},
        {"animal_feed", RecipeCategory::Food},          {"wooden_pickaxe", RecipeCategory::Gear},
        {"shield", RecipeCategory::Gear},               {"bow", RecipeCategory::Gear},
        {"compass", RecipeCategory::Tools},             {"lead", RecipeCategory::Tools},
        {"wire_strippers", RecipeCategory::Tools},      {"furnace", RecipeCategory::Building},
        {"stick", RecipeCategory::Materials},           {"iron_ingot", RecipeCategory::Materials},
    };
    for (const Case& c : kCases) {
        // The category is asked of a recipe, not of an item, so each case stands for the first row
        // that makes the item.
        const int r = firstRecipeFor(c.out);
        ASSERT_GE(r, 0) << c.out;
        EXPECT_EQ(Crafting::category(table()[static_cast<size_t>(r)]), c.category) << c.out;
    }
    const std::vector<int> paths = Crafting::dimensionPaths();
    EXPECT_EQ(paths.size(), 12u);
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
    // These two shards have no recipe at all, unlike zuvovoz_shard_inferno, which the next test
    // crafts at the forge.
    for (const char* none : {"zuvovoz_shard_overworld", "zuvovoz_shard_jade"})
        EXPECT_EQ(firstRecipeFor(none), -1);
}

TEST(RecipeRules, StationsAndCounts)
{
    Crafting::init();
    const Recipe& pickaxe = table()[static_cast<size_t>(firstRecipeFor("wooden_pickaxe"))];
    const Recipe& shard = table()[static_cast<size_t>(firstRecipeFor("zuvovoz_shard_inferno"))];
    // Holds the ingredients of both recipes at once, so any refusal in the cases below is due to
    // the station alone.
    Inventory inv;
    for (const Recipe* r : {&pickaxe, &shard})
        for (const Ingredient& g : r->in)
            inv.add(g.id, g.count);
    struct Case {
        const Recipe* recipe;
        bool table;
        bool forge;
        bool can;
    };
    // Neither station stands in for the other: the pickaxe is refused at a forge without a table,
    // and the shard at a table without a forge.
    const Case kCases[] = {
        {&pickaxe, true, false, true}, {&pickaxe, false, false, false}, {&pickaxe, false, true, false},
        {&shard, true, false, false},  {&shard, false, true, true},     {&shard, false, false, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Crafting::canCraft(*c.recipe, inv, c.table, c.forge), c.can) << c.table << c.forge;

    // A copy, because the station is about to be changed and the table is shared by all tests.
    Recipe odd = pickaxe;
    // A value outside the known stations must be refused even with both stations present, rather
    // than fall through to allowed.
    odd.station = static_cast<Station>(7);
    EXPECT_FALSE(Crafting::stationOk(odd, true, true));

    // The smallest quotient over the ingredients.
    Recipe two;
    // The station is left at its default, and the calls below pass no table, so a default recipe
    // has to be craftable by hand.
    two.in = {{item("stick"), 2}, {item("coal"), 3}};
    Inventory held;
    held.add(item("stick"), 5);
    held.add(item("coal"), 9);
    // 5 sticks / 2 = 2 and 9 coal / 3 = 3, so the sticks set the limit at 2.
    EXPECT_EQ(Crafting::maxCrafts(two, held, false), 2);
    held.remove(item("coal"), 7);
    // 2 coal are left, and 2 / 3 rounds down to 0 although the sticks would still do for two.
    EXPECT_EQ(Crafting::maxCrafts(two, held, false), 0);
    Recipe none;
    // With no ingredients nothing is missing, so the recipe counts as craftable, yet maxCrafts
    // gives 0 because there is no quotient to take a minimum of. Callers can't infer one answer
    // from the other here.
    EXPECT_TRUE(Crafting::canCraft(none, held, false));
    EXPECT_EQ(Crafting::maxCrafts(none, held, false), 0);
}

TEST(RecipeRules, NearMissOrderAndLimits)
{
    Crafting::init();
    Inventory empty;
    EXPECT_TRUE(Crafting::available(empty, true, true).empty());
    // Being short of a single log is well inside the limits checked below, but an empty inventory
    // still gets no suggestions.
    EXPECT_TRUE(Crafting::nearMisses(empty, true, true, 14).empty());

    // Three planks: crafting tables (one short) before fences (one plank, two sticks short).
    Inventory inv;
    inv.add(item("planks"), 3);
    EXPECT_TRUE(Crafting::nearMisses(inv, true, false, 0).empty());
    // A limit above the table's 613 rows, so nothing is cut off and the full order can be checked.
    const std::vector<int> near = Crafting::nearMisses(inv, true, false, 1000);
    const std::vector<Recipe>& t = table();
    // Start values below any real entry, so the first near miss passes the order check without a
    // special case.
    int lastKinds = 0, lastShort = 0, lastIndex = -1;
    for (const int r : near) {
        const Recipe& recipe = t[static_cast<size_t>(r)];
        int kinds = 0, shortfall = 0;
        for (const Ingredient& g : recipe.in) {
            const int have = inv.count(g.id);
            // The shortfall is worked out afresh from the inventory, independently of how
            // nearMisses ranks its rows. Ingredients held in full add to neither figure.
            if (have < g.count) {
                ++kinds;
                shortfall += g.count - have;
            }
        }
        // At least one kind must be missing: a recipe that can already be crafted is not a near
        // miss.
        ASSERT_GE(kinds, 1) << describe(static_cast<size_t>(r));
        ASSERT_LE(kinds, 2);
        ASSERT_LE(shortfall, 12);
        // Order by missing kinds, then by missing items, then by table index. The strict
        // comparison on the index also means that no row can be listed twice.
        const bool ordered = kinds > lastKinds || (kinds == lastKinds && shortfall > lastShort) ||
                             (kinds == lastKinds && shortfall == lastShort && r > lastIndex);
        EXPECT_TRUE(ordered) << describe(static_cast<size_t>(r));
        lastKinds = kinds;
        lastShort = shortfall;
        lastIndex = r;
    }
    // Gives the place in the list of the first row making the item, or -1. The two assertions
    // below must come before the comparison, since an absent crafting table at -1 would otherwise
    // count as ahead of the fence.
    const auto pos = [&](const char* out) {
        const auto it = std::find_if(near.begin(), near.end(),
                                     [&](int r) { return t[static_cast<size_t>(r)].out.id == item(out); });
        return it == near.end() ? -1 : static_cast<int>(it - near.begin());
    };
    ASSERT_GE(pos("crafting_table"), 0);
    ASSERT_GE(pos("oak_fence"), 0);
    EXPECT_LT(pos("crafting_table"), pos("oak_fence"));
    // The first 14 are the head of the full list.
    const std::vector<int> head = Crafting::nearMisses(inv, true, false, 14);
    // std::equal reads as many entries from the full list as the head has, so the sizes are
    // settled first.
    ASSERT_EQ(head.size(), std::min<size_t>(14, near.size()));
    EXPECT_TRUE(std::equal(head.begin(), head.end(), near.begin()));

    // One bucket of iron short of three kinds, or thirteen items, is never close.
    Inventory iron;
    // One ingot keeps the inventory from being empty, which would give an empty list and make the
    // loop below prove nothing.
    iron.add(item("iron_ingot"), 1);
    for (const int r : Crafting::nearMisses(iron, true, true, 1000)) {
        EXPECT_NE(t[static_cast<size_t>(r)].out.id, item("vibraphone_block")); // 37 + 19 short
        EXPECT_NE(t[static_cast<size_t>(r)].out.id, item("space_helmet"));    // glass, cinnabar, bucket
    }
}

TEST(RecipeRules, Search)
{
    const Recipe& foundry = table()[static_cast<size_t>(firstRecipeFor("metal_foundry"))];
    struct Case {
        const char* query;
        bool match;
    };
    // Case is ignored, and underscores, spaces and tabs all separate words; a query of separators
    // alone matches like an empty one. Words may come from an ingredient, as "jorv ingot" does,
    // and a word that runs on past the name, as "foundryx" does, fails.
    const Case kCases[] = {
        {"", true},           {"  _ ", true},         {"METAL_Foundry", true}, {"metal foundry", true},
        {"jorv ingot", true}, {"IRON\tINGOT", true},  {"diamond boots", false}, {"foundryx", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Crafting::recipeMatchesSearch(foundry, c.query), c.match) << '"' << c.query << '"';
    Recipe bare;
    bare.out = ItemStack(item("stone"), 1);
    // With no ingredients there is just the output's name to search, and "stone" doesn't contain
    // "iron".
    EXPECT_FALSE(Crafting::recipeMatchesSearch(bare, "iron"));
    bare.out = ItemStack(ITEM_NONE, 1);
    // An output of ITEM_NONE offers no text to match, even for a single letter.
    EXPECT_FALSE(Crafting::recipeMatchesSearch(bare, "a"));
}

TEST(MachineRules, EverySmeltingInputGivesItsOutputAndCount)
{
    struct Smelt {
        const char* in;
        const char* out;
        int count;
    };
    // Keep the rows in ascending order of input id: the list is compared with machineRecipes row
    // by row, not as a set.
    const Smelt kSmelting[] = {
        {"cobblestone", "stone", 1},          {"oak_log", "charcoal", 1},
        {"birch_log", "charcoal", 1},         {"spruce_log", "charcoal", 1},
        {"coal_ore", "coal", 1},              {"iron_ore", "iron_ingot", 1},
        {"gold_ore", "gold_ingot", 1},        {"diamond_ore", "diamond", 1},
        {"cinnabar_ore", "cinnabar", 2},      {"lapis_ore", "lapis_lazuli", 3},
        {"ashrock", "inferno_brick", 1},      {"corn", "popcorn", 1},
        {"silicon_ore", "silicon_ingot", 1},  {"jungle_log", "charcoal", 1},
        {"palm_log", "charcoal", 1},          {"neodymium_ore", "neodymium_ingot", 1},
        {"jorv_ore", "jorv_ingot", 1},        {"jade_crystal", "jade_ingot", 1},
        {"vibraphone_ore", "vibraphone_ingot", 1}, {"sakura_log", "charcoal", 1},
        {"electric_ore", "electric_ingot", 1}, {"soft_lavender_marble", "lavender_marble", 1},
        {"conductive_ore", "conductive_ingot", 1}, {"silicon_crystal", "glass", 1},
        {"raw_fish", "cooked_fish", 1},       {"raw_beef", "cooked_beef", 1},
        {"raw_porkchop", "cooked_porkchop", 1}, {"raw_mutton", "cooked_mutton", 1},
        {"gubby_meat", "cooked_gubby_meat", 1}, {"berry", "roasted_berry", 1},
        {"silicon_chunk", "silicon_ingot", 1}, {"latte_water_bottle", "propulsion_powder", 2},
    };
    std::vector<MachineRecipe> expected;
    for (const Smelt& s : kSmelting) {
        EXPECT_EQ(Crafting::getSmeltResult(item(s.in)), item(s.out)) << s.in;
        EXPECT_EQ(Crafting::getSmeltResultCount(item(s.in)), s.count) << s.in;
        expected.push_back({item(s.in), item(s.out), s.count});
    }
    // The smelting modes list exactly these, by ascending input id; so does the table order.
    auto sameRows = [](const std::vector<MachineRecipe>& a, const std::vector<MachineRecipe>& b) {
        // The sizes are compared first because this form of std::equal reads b for the whole
        // length of a.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
                   return x.input == y.input && x.output == y.output && x.count == y.count;
               });
    };
    // Checks the list written above rather than the rules, so that a misplaced row is reported as
    // such and not merely as a mismatch in every mode.
    EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end(),
                               [](const auto& a, const auto& b) { return a.input < b.input; }));
    // The value 200 names no mode and still gets the smelting list, the fallback for unknown
    // modes.
    for (MachineMode m : {MachineMode::Furnace, MachineMode::MarbleFurnace, MachineMode::Reactor,
                          MachineMode::ElectricSmelter, static_cast<MachineMode>(200)})
        EXPECT_TRUE(sameRows(Crafting::machineRecipes(m), expected)) << static_cast<int>(m);

    // Walks every registered item, so an input missing from the list above is noticed: its 32 rows
    // must be all there are. The count must also be positive exactly where there is a result.
    int smeltable = 0;
    for (int id = 0; id < ItemRegistry::count(); ++id) {
        const bool smelts = Crafting::getSmeltResult(static_cast<ItemId>(id)) != ITEM_NONE;
        smeltable += smelts ? 1 : 0;
        EXPECT_EQ(Crafting::getSmeltResultCount(static_cast<ItemId>(id)) > 0, smelts);
    }
    EXPECT_EQ(smeltable, 32);
    EXPECT_EQ(Crafting::getSmeltResult(ITEM_NONE), ITEM_NONE);

    // Six logs smelt to charcoal and two inputs to silicon_ingot; the reverse lookup returns the
    // one with the lowest id.
    EXPECT_EQ(Crafting::getReverseSmeltInput(item("charcoal")), item("oak_log"));
    EXPECT_EQ(Crafting::getReverseSmeltInput(item("silicon_ingot")), item("silicon_ore"));
    EXPECT_EQ(Crafting::getReverseSmeltInput(item("stone")), item("cobblestone"));
    EXPECT_EQ(Crafting::getReverseSmeltInput(item("stick")), ITEM_NONE);
    // Every item that can't be smelted has ITEM_NONE as its result, so a plain search for that
    // result would return some unrelated item. The lookup has to answer ITEM_NONE instead.
    EXPECT_EQ(Crafting::getReverseSmeltInput(ITEM_NONE), ITEM_NONE);
}

TEST(MachineRules, DistillingAndModes)
{
    struct Distil {
        const char* in;
        const char* out;
        int count;
    };
    const Distil kDistilling[] = {
        {"ephedra_sinica", "ephedrine", 1},
        {"biomass", "charcoal", 2},
        {"ephedrine_infused_animal_urine", "ephedrine", 2},
        {"coffee_beans", "coffee_cup", 1},
    };
    // The direct lookup and the lookup by mode must agree, so that a caller may use either.
    for (const Distil& d : kDistilling) {
        EXPECT_EQ(Crafting::getDistillResult(item(d.in)), item(d.out));
        EXPECT_EQ(Crafting::getMachineResult(MachineMode::Distiller, item(d.in)), item(d.out));
        EXPECT_EQ(Crafting::getMachineResultCount(MachineMode::Distiller, item(d.in)), d.count);
    }
    EXPECT_EQ(Crafting::machineRecipes(MachineMode::Distiller).size(), 4u);
    EXPECT_EQ(Crafting::getDistillResult(item("ephedrine")), ITEM_NONE);
    // Distilling and smelting stay apart: a distiller input gives nothing in a furnace, and the
    // coffee beans below show the same through the mode lookup.
    EXPECT_EQ(Crafting::getSmeltResult(item("ephedrine_infused_animal_urine")), ITEM_NONE);
    EXPECT_EQ(Crafting::getMachineResult(MachineMode::Furnace, item("coffee_beans")), ITEM_NONE);

    // Indexed by the numeric value of the mode, so reordering or inserting a MachineMode shifts
    // these figures.
    const int kCook[] = {200, 133, 100, 1, 1, 80, 100, 60};
    for (int m = 0; m < 8; ++m)
        EXPECT_EQ(Crafting::machineCookTarget(static_cast<MachineMode>(m)), kCook[m]);
    // The first value past the table falls back to 200, the same target as mode 0.
    EXPECT_EQ(Crafting::machineCookTarget(static_cast<MachineMode>(8)), 200);
    // These modes have no item recipes, so even iron ore, which the smelting modes accept, gives
    // no result and a count of 0.
    for (MachineMode m : {MachineMode::Combustion, MachineMode::Derrick}) {
        EXPECT_TRUE(Crafting::machineRecipes(m).empty());
        EXPECT_EQ(Crafting::getMachineResult(m, item("iron_ore")), ITEM_NONE);
        EXPECT_EQ(Crafting::getMachineResultCount(m, item("iron_ore")), 0);
    }
    EXPECT_EQ(Crafting::getMachineResult(MachineMode::Refinery, item("coal")), ITEM_NONE);
    EXPECT_EQ(Crafting::getMachineResult(MachineMode::MarbleFurnace, item("soft_lavender_marble")),
              item("lavender_marble"));
    EXPECT_FALSE(machineIsElenPowered(MachineMode::Reactor));
    EXPECT_TRUE(machineIsElenPowered(MachineMode::Derrick));
}

TEST(MachineRules, FuelCapacityPerMode)
{
    struct Fuel {
        const char* item;
        int burn;
    };
    const Fuel kFuels[] = {
        {"block_of_coal", 16000}, {"block_of_charcoal", 16000}, {"methane_canister", 2400}, {"coal", 800},
        {"charcoal", 800},        {"biomass", 800},             {"planks", 300},           {"oak_log", 300},
        {"birch_log", 300},       {"spruce_log", 300},          {"bamboo", 300},           {"jungle_log", 300},
        {"palm_log", 300},        {"rubber_log", 300},          {"sakura_log", 300},       {"sakura_planks", 300},
        {"goldwood_log", 300},    {"goldwood_planks", 300},     {"stick", 100},            {"diamond", 0},
        {"iron_ingot", 0},
    };
    // Items per fuel item: burn time over the mode's cook target; nothing where no fuel burns.
    const float kDivisor[] = {200.0f, 133.0f, 100.0f, 0, 0, 0, 0, 0};
    // The last two entries burn for 0, which covers the items that are no fuel in the same loop.
    for (const Fuel& f : kFuels) {
        const ItemId id = item(f.item);
        EXPECT_EQ(Crafting::getBurnTime(id), f.burn) << f.item;
        EXPECT_EQ(Crafting::isFuel(id), f.burn > 0) << f.item;
        for (int m = 0; m < 8; ++m) {
            // A divisor of 0 marks a mode where fuel does nothing, and the test avoids dividing by
            // it. Coal gives 800 / 200 = 4 items in mode 0 and 800 / 100 = 8 in mode 2. Fractions
            // are kept: a stick in mode 1 gives 100 / 133, about 0.75.
            const float want = kDivisor[m] > 0 ? static_cast<float>(f.burn) / kDivisor[m] : 0.0f;
            EXPECT_FLOAT_EQ(Crafting::fuelCapacity(id, static_cast<MachineMode>(m)), want) << f.item << " mode " << m;
        }
        // An unknown mode counts as one with a target of 200, in line with the cook target's
        // fallback.
        EXPECT_FLOAT_EQ(Crafting::fuelCapacity(id, static_cast<MachineMode>(42)), static_cast<float>(f.burn) / 200.0f);
    }
    int fuels = 0;
    for (int id = 0; id < ItemRegistry::count(); ++id)
        fuels += Crafting::isFuel(static_cast<ItemId>(id)) ? 1 : 0;
    // The 21 entries above less diamond and iron_ingot, so no item outside that list burns.
    EXPECT_EQ(fuels, 19);
    EXPECT_EQ(Crafting::getBurnTime(ITEM_NONE), 0);
}
