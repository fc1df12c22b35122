// Every loot table row as the chests are meant to hold it: the item, its count
// range and its weight, for each kind's table and each dungeon element's, and
// the one heart tool an element chest may add.

#include "block/ItemRegistry.h"
#include "world/structures/LootRows.h"
#include "world/structures/LootTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevak2;

namespace {

// One expected row. All four fields are compared with the real row, so a change to a loot table
// needs the same change here.
struct WantedLootRow {
    // Kept as a resource id string and resolved only inside expectRows. These tables are built
    // during static initialization, before a test has called ItemRegistry::init, so they must not
    // need the registry.
    const char* item;
    // Both ends are inclusive: 1, 1 means a single item, while 2, 5 allows stacks of two, three,
    // four or five.
    int minCount, maxCount;
    // The weights of a table do not add up to one. The dungeon chest rows, for instance, sum to
    // 6.72, so a weight must not be read as a probability.
    float weight;
};

// Pairs a kind with its full row list. Only kinds entered in kKindTables are checked, so a new
// kind with a table is covered once it gets an entry there. Kinds with fixed slots, such as
// DataCenterChest, have none.
struct WantedLootTable {
    LootKind kind;
    // The order of the rows matters, because expectRows compares them by position.
    std::vector<WantedLootRow> rows;
};

// clang-format off
const WantedLootTable kKindTables[] = {
    {LootKind::DungeonChest, {{"iron_ingot", 1, 4, 1.0f}, {"gold_ingot", 1, 3, 0.6f}, {"diamond", 1, 2, 0.25f}, {"bread", 1, 3, 0.8f}, {"apple", 1, 3, 0.6f}, {"bone", 1, 4, 1.0f}, {"gunpowder", 1, 4, 0.9f}, {"cinnabar", 1, 4, 0.7f}, {"iron_sword", 1, 1, 0.2f}, {"iron_helmet", 1, 1, 0.2f}, {"bow", 1, 1, 0.25f}, {"compass", 1, 1, 0.22f}}},
    {LootKind::VillageChest, {{"bread", 2, 5, 1.0f}, {"apple", 1, 4, 0.8f}, {"coal", 1, 5, 0.8f}, {"iron_ingot", 1, 3, 0.5f}, {"stick", 2, 6, 0.7f}, {"leather", 1, 3, 0.6f}, {"wooden_sword", 1, 1, 0.3f}, {"leather_chestplate", 1, 1, 0.25f}, {"flint", 1, 3, 0.4f}, {"homeroom_raid_activator", 1, 1, 0.18f}}},
    {LootKind::BunPalaceChest, {{"bun_palace", 1, 4, 1.0f}, {"bread", 1, 2, 0.4f}, {"raw_beef", 1, 3, 0.5f}, {"coal", 1, 3, 0.3f}}},
    {LootKind::FryDepotChest, {{"fry_depot", 1, 4, 1.0f}, {"bread", 1, 2, 0.4f}, {"raw_beef", 1, 3, 0.5f}, {"coal", 1, 3, 0.3f}}},
    {LootKind::SteelMillChest, {{"iron_ingot", 1, 4, 0.55f}, {"coal", 3, 9, 1.0f}, {"sheet_metal", 2, 6, 0.6f}, {"bricks", 2, 6, 0.4f}, {"fiber", 2, 5, 0.35f}, {"inferno_brick", 2, 6, 0.35f}, {"cinnabar", 1, 3, 0.25f}}},
    {LootKind::FarmersMarketChest, {{"sweet_potato_seeds", 1, 3, 1.0f}, {"garlic_seeds", 1, 2, 0.72f}, {"hay_bale", 1, 3, 0.75f}, {"bread", 1, 4, 0.65f}, {"apple", 1, 3, 0.45f}, {"bucket", 1, 1, 0.22f}}},
    {LootKind::BiscuitBarnChest, {{"chicken_star", 2, 6, 1.0f}, {"cooked_beef", 1, 3, 0.35f}, {"bread", 1, 3, 0.35f}, {"coal", 1, 4, 0.25f}}},
    {LootKind::BusStationChest, {{"steel_ingot", 1, 1, 0.8f}, {"asphalt", 3, 8, 0.8f}, {"oil_block", 1, 2, 0.45f}, {"cinnabar", 1, 4, 0.35f}, {"iron_ingot", 2, 5, 0.55f}}},
    {LootKind::MapleMugChest, {{"thanksgiving_stack", 1, 2, 1.0f}, {"bread", 2, 5, 0.75f}, {"sweet_potato_pancakes", 1, 3, 0.45f}, {"cooked_beef", 1, 2, 0.35f}, {"apple", 1, 4, 0.4f}}},
    {LootKind::StrongholdChest, {{"eye_of_the_second", 1, 3, 0.85f}, {"second_pearl", 2, 6, 0.95f}, {"emberkin_powder", 1, 4, 0.72f}, {"emberkin_rod", 1, 2, 0.28f}, {"diamond", 1, 3, 0.38f}, {"gold_ingot", 2, 7, 0.55f}, {"lapis_lazuli", 3, 10, 0.58f}, {"cinnabar", 3, 9, 0.42f}, {"bread", 2, 6, 0.46f}, {"torch", 4, 12, 0.5f}, {"bookshelf", 1, 4, 0.32f}, {"lumenite", 1, 3, 0.26f}, {"second_stone", 4, 16, 0.34f}}},
    {LootKind::SecondCacheChest, {{"happy_bob_dimensional_gun", 1, 1, 0.025f}, {"null_petal", 1, 3, 0.75f}, {"cantus_shard", 1, 4, 0.85f}, {"starfall_pearl", 1, 2, 0.4f}, {"void_silk", 1, 3, 0.52f}, {"rift_bread", 1, 3, 0.72f}, {"second_pearl", 1, 3, 0.62f}, {"second_stone", 8, 24, 0.6f}, {"lumenite", 1, 3, 0.32f}}},
    {LootKind::SecondReliquaryChest, {{"happy_bob_dimensional_gun", 1, 1, 0.075f}, {"lapis_lens", 1, 1, 0.55f}, {"glass_key", 1, 1, 0.46f}, {"obsidian_seal", 1, 1, 0.45f}, {"second_compass", 1, 1, 0.32f}, {"starfall_pearl", 1, 3, 0.7f}, {"diamond", 1, 3, 0.48f}, {"lapis_lazuli", 4, 12, 0.78f}, {"gold_ingot", 2, 8, 0.66f}, {"block_of_lapis_lazuli", 1, 2, 0.22f}}},
    {LootKind::SecondVaultChest, {{"happy_bob_dimensional_gun", 1, 1, 0.18f}, {"royal_second_relic", 1, 1, 0.42f}, {"observatory_map", 1, 1, 0.5f}, {"levitation_charm", 1, 1, 0.38f}, {"second_compass", 1, 1, 0.55f}, {"obsidian_seal", 1, 2, 0.58f}, {"glass_key", 1, 2, 0.55f}, {"diamond", 2, 6, 0.75f}, {"gold_ingot", 4, 14, 0.8f}, {"block_of_gold", 1, 3, 0.34f}, {"second_portal_frame", 1, 2, 0.18f}}},
    {LootKind::JadeCityChest, {{"vibraphone_ingot", 1, 4, 0.85f}, {"diamond", 1, 3, 0.32f}, {"gold_ingot", 2, 7, 0.55f}, {"iron_ingot", 3, 10, 0.72f}, {"cinnabar", 2, 8, 0.48f}, {"lavender_bricks", 3, 12, 0.64f}, {"jade_crystal_bricks", 2, 8, 0.48f}, {"pipe", 1, 5, 0.35f}, {"rose_gold_chandelier", 1, 2, 0.24f}, {"rose_gold_helmet", 1, 1, 0.1f}, {"rose_gold_chestplate", 1, 1, 0.08f}, {"rose_gold_leggings", 1, 1, 0.09f}, {"rose_gold_boots", 1, 1, 0.1f}}},
    {LootKind::SewerPipeChest, {{"empty_canister", 1, 3, 1.0f}, {"methane_canister", 1, 2, 0.42f}, {"septic_resin", 1, 4, 0.85f}, {"iron_ingot", 1, 4, 0.65f}, {"coal", 2, 7, 0.55f}, {"sewage_pipe", 2, 8, 0.72f}, {"dung_minnow", 1, 3, 0.35f}}},
    {LootKind::CloudRuinChest, {{"secondcloud", 1, 3, 0.65f}, {"septic_resin", 1, 3, 0.72f}, {"scatling_stronghold_map", 1, 1, 0.12f}, {"diamond", 1, 2, 0.18f}, {"stool_eel", 1, 3, 0.52f}, {"slimeball", 2, 6, 0.68f}}},
    {LootKind::ScatlingSettlementChest, {{"corn", 3, 12, 1.0f}, {"popcorn", 2, 7, 0.82f}, {"corn_furniture", 1, 3, 0.62f}, {"empty_canister", 1, 2, 0.54f}, {"scatling_raft", 1, 1, 0.16f}, {"corn_carp", 1, 4, 0.72f}, {"emerald", 1, 3, 0.35f}}},
    {LootKind::SepticVaultChest, {{"septic_resin", 3, 9, 1.0f}, {"methane_canister", 1, 4, 0.88f}, {"waterproof_boots", 1, 1, 0.22f}, {"scatling_stronghold_map", 1, 1, 0.28f}, {"diamond", 1, 4, 0.38f}, {"emerald", 2, 6, 0.55f}, {"septic_bricks", 3, 12, 0.72f}}},
    {LootKind::PumpStationChest, {{"pump_gear", 1, 2, 1.0f}, {"dredged_scrap", 2, 6, 0.92f}, {"scatling_scrip", 1, 4, 0.66f}, {"methane_canister", 1, 3, 0.58f}, {"iron_ingot", 2, 6, 0.55f}, {"raft_methane_engine_kit", 1, 1, 0.08f}}},
    {LootKind::GarbageCompactorChest, {{"dredged_scrap", 3, 9, 1.0f}, {"pump_gear", 1, 2, 0.44f}, {"scatling_scrip", 2, 6, 0.62f}, {"septic_resin", 2, 7, 0.72f}, {"raft_dredging_kit", 1, 1, 0.12f}, {"diamond", 1, 3, 0.2f}}},
    {LootKind::DungwormBurrowChest, {{"septic_fertilizer", 2, 6, 1.0f}, {"slurry_bulb", 1, 4, 0.84f}, {"pre_flush_relic", 1, 1, 0.28f}, {"mutant_corn", 1, 3, 0.54f}, {"scatling_scrip", 2, 5, 0.58f}, {"raft_lantern_kit", 1, 1, 0.1f}}},
    {LootKind::WorldCupStadiumChest, {{"scatling_scrip", 8, 16, 1.0f}, {"pre_flush_relic", 1, 1, 0.92f}, {"pump_gear", 1, 3, 0.72f}, {"raft_armor_kit", 1, 1, 0.38f}, {"diamond", 3, 8, 0.52f}, {"septic_resin", 5, 12, 0.74f}}},
    {LootKind::GrandPurifierChest, {{"pre_flush_relic", 1, 1, 0.48f}, {"scatling_scrip", 6, 12, 1.0f}, {"raft_harpoon_kit", 1, 1, 0.34f}, {"raft_storage_kit", 1, 1, 0.45f}, {"methane_canister", 3, 8, 0.62f}, {"diamond", 2, 6, 0.42f}}},
    {LootKind::BisonStadiumChest, {{"coffee_cup", 2, 5, 1.0f}, {"book", 2, 6, 0.92f}, {"apple", 3, 8, 0.84f}, {"bread", 2, 6, 0.78f}, {"golden_apple", 1, 1, 0.1f}, {"retro_weed", 1, 3, 0.42f}, {"iron_ingot", 2, 5, 0.48f}, {"wool", 3, 10, 0.56f}}},
};
// The position in this array is the element number passed to elementLootRows, so the lists must
// not be reordered: 0 is the fire list, 1 water, 2 thunder, and 9 ice. Each list has eight rows,
// among them the element's own bricks (2 to 7, weight 0.52) and its own geode (single, weight
// 0.12). The heart tool is not a row; it comes from elementDungeonTool.
const std::vector<WantedLootRow> kElementTables[10] = {
    {{"coal", 2, 7, 1.0f}, {"gunpowder", 1, 4, 0.78f}, {"emberkin_powder", 1, 3, 0.48f}, {"cooked_beef", 1, 3, 0.55f}, {"magma", 1, 4, 0.64f}, {"fire_bricks", 2, 7, 0.52f}, {"fire_geode", 1, 1, 0.12f}, {"iron_ingot", 1, 4, 0.62f}},
    {{"bucket", 1, 1, 0.62f}, {"bread", 1, 4, 0.72f}, {"apple", 1, 4, 0.58f}, {"lapis_lazuli", 2, 7, 0.82f}, {"ice", 2, 6, 0.46f}, {"water_bricks", 2, 7, 0.52f}, {"water_geode", 1, 1, 0.12f}, {"iron_ingot", 1, 4, 0.62f}},
    {{"cinnabar", 2, 8, 1.0f}, {"iron_ingot", 1, 5, 0.78f}, {"gold_ingot", 1, 3, 0.48f}, {"coal", 2, 6, 0.62f}, {"block_of_cinnabar", 1, 2, 0.42f}, {"thunder_bricks", 2, 7, 0.52f}, {"thunder_geode", 1, 1, 0.12f}, {"compass", 1, 1, 0.32f}},
    {{"apple", 2, 6, 1.0f}, {"stick", 2, 8, 0.82f}, {"bread", 1, 4, 0.64f}, {"bone", 1, 5, 0.58f}, {"oak_log", 2, 7, 0.62f}, {"leaf_bricks", 2, 7, 0.52f}, {"leaf_geode", 1, 1, 0.12f}, {"leather", 1, 4, 0.5f}},
    {{"lapis_lazuli", 2, 8, 1.0f}, {"second_pearl", 1, 3, 0.42f}, {"bone", 2, 7, 0.66f}, {"bread", 1, 4, 0.58f}, {"obsidian", 1, 3, 0.46f}, {"moon_bricks", 2, 7, 0.52f}, {"moon_geode", 1, 1, 0.12f}, {"gold_ingot", 1, 4, 0.55f}},
    {{"gold_ingot", 1, 5, 1.0f}, {"coal", 2, 7, 0.56f}, {"cooked_beef", 1, 3, 0.64f}, {"golden_apple", 1, 1, 0.12f}, {"lumenite", 1, 5, 0.76f}, {"sun_bricks", 2, 7, 0.52f}, {"sun_geode", 1, 1, 0.12f}, {"iron_ingot", 1, 4, 0.62f}},
    {{"diamond", 1, 2, 0.32f}, {"gold_ingot", 1, 4, 0.72f}, {"iron_ingot", 2, 6, 0.86f}, {"lapis_lazuli", 2, 7, 0.58f}, {"glass", 2, 8, 0.7f}, {"shiny_bricks", 2, 7, 0.52f}, {"shiny_geode", 1, 1, 0.12f}, {"golden_apple", 1, 1, 0.1f}},
    {{"coal", 3, 9, 1.0f}, {"second_pearl", 1, 3, 0.48f}, {"bone", 2, 7, 0.68f}, {"gunpowder", 1, 5, 0.7f}, {"obsidian", 1, 4, 0.58f}, {"dusk_bricks", 2, 7, 0.52f}, {"dusk_geode", 1, 1, 0.12f}, {"iron_sword", 1, 1, 0.18f}},
    {{"bread", 2, 6, 1.0f}, {"gold_ingot", 1, 4, 0.72f}, {"apple", 1, 5, 0.64f}, {"lapis_lazuli", 2, 7, 0.58f}, {"lumenite", 1, 4, 0.68f}, {"dawn_bricks", 2, 7, 0.52f}, {"dawn_geode", 1, 1, 0.12f}, {"compass", 1, 1, 0.3f}},
    {{"coal", 2, 7, 0.74f}, {"bread", 1, 4, 0.62f}, {"iron_ingot", 1, 5, 0.78f}, {"lapis_lazuli", 2, 7, 0.58f}, {"ice", 3, 10, 1.0f}, {"ice_bricks", 2, 7, 0.52f}, {"ice_geode", 1, 1, 0.12f}, {"leather", 1, 4, 0.46f}},
};
// clang-format on

void expectRows(const LootRows& got, const std::vector<WantedLootRow>& want, const std::string& table)
{
    // The sizes must agree before the loop indexes got.rows, or a short table would be read past
    // its end. A failed ASSERT returns from this helper only, so the calling loop still goes on to
    // the next table. It also needs the helper to return void.
    ASSERT_EQ(got.count, want.size()) << table;
    // Comparing by index makes the order part of the expectation. If coal and gunpowder changed
    // places in element 0, rows 0 and 1 would both fail although the table held the same items.
    for (size_t i = 0; i < want.size(); ++i) {
        const LootRow& row = got.rows[i];
        // The row number and the wanted name go into the message, since a bare item id says
        // little. A wrong fifth row of the fire table is reported as "element 0 row 4 magma".
        EXPECT_EQ(row.item, ItemRegistry::fromResourceId(want[i].item)) << table << " row " << i << " " << want[i].item;
        // The checks from here on are EXPECTs, so one wrong row reports all of its differing
        // fields and the rows after it are still compared.
        EXPECT_EQ(row.minCount, want[i].minCount) << table << " " << want[i].item;
        EXPECT_EQ(row.maxCount, want[i].maxCount) << table << " " << want[i].item;
        // Compares with a tolerance of a few representable steps, so rounding in the last bit is
        // accepted while a real change, such as 0.52 to 0.55, fails.
        EXPECT_FLOAT_EQ(row.weight, want[i].weight) << table << " " << want[i].item;
    }
}

} // namespace

// Walks the expected tables rather than the kinds, and fetches the real rows of each through
// kindLootRows.
TEST(LootRowsContent, EveryKindTableHoldsItsRowsInOrder)
{
    // Has to run before the loop, because expectRows resolves each wanted name through the
    // registry.
    ItemRegistry::init();
    // The label carries the kind's numeric value, as a scoped enum does not turn into text by
    // itself. To find the table behind a failure, match that number against LootKind.
    for (const WantedLootTable& t : kKindTables)
        expectRows(kindLootRows(t.kind), t.rows, "kind " + std::to_string(static_cast<int>(t.kind)));
}

// Covers the ten element tables and then the indexes on either side of them.
TEST(LootRowsContent, EveryElementTableHoldsItsRowsInOrder)
{
    ItemRegistry::init();
    // The same number selects the real table and the wanted one, which ties the array order above
    // to the element numbering.
    for (int e = 0; e < 10; ++e)
        expectRows(elementLootRows(e), kElementTables[e], "element " + std::to_string(e));
    // Ten is the first index past the tables. It works as an element for rollDungeonElement, which
    // maps it to one of 0 to 9, but it has no rows itself. The lookup must answer with a count of
    // zero, so that a caller looping up to count reads nothing.
    EXPECT_EQ(elementLootRows(10).count, 0u);
    // Negative indexes get the same empty answer and must not reach the array.
    EXPECT_EQ(elementLootRows(-1).count, 0u);
}
