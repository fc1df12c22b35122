// The shipped recipe table, row by row in table order: craft lists show
// recipes in this order and near-miss ties go to the lower index, so rows are
// only ever appended. Items are named by their resource names.
#include "crafting/CraftingTables.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string_view>

namespace tevak2::Crafting {

namespace {

// One-letter aliases keep the rows on one line; the builder code below uses them too.
constexpr Station H = Station::Hand;
constexpr Station T = Station::Table;
constexpr Station F = Station::InfernoForge;

// A null name marks an unused entry. TableBuilder::addRows tests for it, while TableBuilder::add
// does not and expects a name in each entry it is given.
struct In {
    const char* name = nullptr;
    int32_t count = 0;
};

// A hand-written row; unused ingredient entries stay null.
struct Row {
    const char* out;
    int32_t count;
    Station station;
    // Eleven entries fit the longest row, heart_assembler_controller, with one machine frame and
    // ten hearts. A row with more ingredients does not compile until this size grows.
    In in[11];
};

// The number after a row is its index in the finished table, provided the table was empty when
// appendShippedRecipes began. This block covers 0 to 33, and the biomass loop fills 34 to 67. An
// ingredient names exactly one item, so alternatives need rows of their own: planks take five rows
// here for five kinds of log.
const Row kBasics[] = {
    {"planks", 4, H, {{"oak_log", 1}}}, // 0
    {"planks", 4, H, {{"birch_log", 1}}}, // 1
    {"planks", 4, H, {{"spruce_log", 1}}}, // 2
    {"planks", 4, H, {{"jungle_log", 1}}}, // 3
    {"planks", 4, H, {{"palm_log", 1}}}, // 4
    {"sakura_planks", 4, H, {{"sakura_log", 1}}}, // 5
    {"goldwood_planks", 4, H, {{"goldwood_log", 1}}}, // 6
    {"stick", 4, H, {{"planks", 2}}}, // 7
    {"stick", 4, H, {{"sakura_planks", 2}}}, // 8
    {"stick", 4, H, {{"goldwood_planks", 2}}}, // 9
    {"crafting_table", 1, H, {{"planks", 4}}}, // 10
    {"torch", 4, H, {{"coal", 1}, {"stick", 1}}}, // 11
    {"torch", 4, H, {{"charcoal", 1}, {"stick", 1}}}, // 12
    {"oak_fence", 4, H, {{"planks", 4}, {"stick", 2}}}, // 13
    {"lead", 1, H, {{"string", 2}, {"leather", 1}}}, // 14
    {"empty_animal_cage", 1, H, {{"iron_ingot", 4}, {"stick", 2}}}, // 15
    {"animal_feed", 4, H, {{"sweet_potato", 1}}}, // 16
    {"animal_feed", 4, H, {{"corn", 1}}}, // 17
    {"animal_feed", 3, H, {{"apple", 1}}}, // 18
    {"animal_feed", 3, H, {{"berry", 2}}}, // 19
    {"animal_feed", 12, H, {{"hay_bale", 1}}}, // 20
    {"animal_feed", 3, H, {{"tall_grass", 3}}}, // 21
    {"animal_feed", 3, H, {{"short_grass", 3}}}, // 22
    {"animal_feed", 3, H, {{"fern", 3}}}, // 23
    {"fishing_rod", 1, T, {{"stick", 3}, {"string", 2}}}, // 24
    {"flint_and_steel", 1, H, {{"iron_ingot", 1}, {"flint", 1}}}, // 25
    {"eye_of_the_second", 1, H, {{"second_pearl", 1}, {"emberkin_powder", 1}}}, // 26
    {"fiber", 4, H, {{"oak_leaves", 2}}}, // 27
    {"fiber", 4, H, {{"birch_leaves", 2}}}, // 28
    {"fiber", 4, H, {{"spruce_leaves", 2}}}, // 29
    {"fiber", 4, H, {{"jungle_leaves", 2}}}, // 30
    {"fiber", 4, H, {{"palm_leaves", 2}}}, // 31
    {"ribbon_fiber", 1, H, {{"sakura_leaves", 3}}}, // 32
    {"fiber", 2, H, {{"bamboo", 2}}}, // 33
};

// These three rows sit between the biomass loop and the storage blocks, at 68 to 70. The last two
// chain: four pebbles make one cobblestone and four cobblestone make one stone, so a stone costs
// 16 pebbles by hand.
const Row kStoneFromPebbles[] = {
    {"fiber", 1, H, {{"biomass", 4}}}, // 68
    {"cobblestone", 1, H, {{"pebble", 4}}}, // 69
    {"stone", 1, H, {{"cobblestone", 4}}}, // 70
};

// Rows 105 to 164, directly after the 34 storage rows. Some pairs undo each other and must keep
// matching amounts, or crafting back and forth would create or lose items: rose_flint with
// dense_rose_flint, and corn with corn_bricks, both trade four for one and one for four.
const Row kMiscBlocksAndMachines[] = {
    {"rose_flint", 4, H, {{"dense_rose_flint", 1}}}, // 105
    {"dense_rose_flint", 1, H, {{"rose_flint", 4}}}, // 106
    {"jade_rod", 2, H, {{"jade_ingot", 1}}}, // 107
    {"jade_spade", 1, T, {{"jade_ingot", 3}, {"stick", 1}}}, // 108
    {"machine_frame", 1, T, {{"jade_rod", 12}}}, // 109
    {"wire", 1, H, {{"raw_wire", 1}, {"rubber", 1}}}, // 110
    {"berry_seeds", 1, H, {{"berry", 1}}}, // 111
    {"golden_apple_seeds", 2, H, {{"golden_apple", 1}}}, // 112
    {"campfire", 1, H, {{"oak_log", 1}, {"pebble", 3}}}, // 113
    {"campfire", 1, H, {{"birch_log", 1}, {"pebble", 3}}}, // 114
    {"campfire", 1, H, {{"spruce_log", 1}, {"pebble", 3}}}, // 115
    {"campfire", 1, H, {{"jungle_log", 1}, {"pebble", 3}}}, // 116
    {"campfire", 1, H, {{"palm_log", 1}, {"pebble", 3}}}, // 117
    {"campfire", 1, H, {{"sakura_log", 1}, {"pebble", 3}}}, // 118
    {"bread", 3, H, {{"hay_bale", 1}}}, // 119
    {"sweet_potato_pancakes", 1, H, {{"sweet_potato", 1}, {"milk_bucket", 1}}}, // 120
    {"chest", 1, T, {{"planks", 8}}}, // 121
    {"book", 1, H, {{"bamboo", 3}, {"leather", 1}}}, // 122
    {"book", 3, H, {{"bookshelf", 1}}}, // 123
    {"crystal_bookcase", 1, T, {{"jade_crystal", 4}, {"book", 3}}}, // 124
    {"corn_bricks", 1, H, {{"corn", 4}}}, // 125
    {"corn", 4, H, {{"corn_bricks", 1}}}, // 126
    {"chair", 1, T, {{"planks", 4}}}, // 127
    {"carpet", 3, T, {{"wool", 2}}}, // 128
    {"rug", 1, T, {{"wool", 4}}}, // 129
    {"safety_net", 2, T, {{"string", 6}, {"planks", 2}}}, // 130
    {"trampoline", 1, T, {{"rubber", 4}, {"planks", 4}}}, // 131
    {"sink", 1, T, {{"iron_ingot", 4}, {"stone", 2}}}, // 132
    {"faucet", 1, T, {{"iron_ingot", 2}}}, // 133
    {"bacteria_vector", 1, T, {{"glass", 2}, {"slimeball", 1}, {"iron_ingot", 1}}}, // 134
    {"insulin", 1, T, {{"dna", 1}, {"bacteria_vector", 1}}}, // 135
    {"furnace", 1, T, {{"stone", 3}, {"cobblestone", 5}}}, // 136
    {"tnt", 1, T, {{"sand", 4}, {"gunpowder", 5}}}, // 137
    {"nuclear_tnt", 1, T, {{"tnt", 4}, {"uranium_rod", 1}, {"nuclear_waste", 2}}}, // 138
    {"ohio_tnt", 1, T, {{"tnt", 1}, {"cursed_meme_block", 2}}}, // 139
    {"inferno_tnt", 1, T, {{"tnt", 1}, {"emberkin_powder", 2}, {"ashrock", 4}}}, // 140
    {"second_tnt", 1, T, {{"tnt", 1}, {"second_pearl", 2}, {"second_stone", 4}}}, // 141
    {"ice_age_tnt", 1, T, {{"tnt", 1}, {"purple_ice", 4}, {"snow", 4}}}, // 142
    {"ocean_tnt", 1, T, {{"tnt", 1}, {"water_bucket", 1}, {"coral", 2}}}, // 143
    {"lava_tnt", 1, T, {{"tnt", 1}, {"lava_bucket", 1}, {"magma", 2}}}, // 144
    {"mining_tnt", 1, T, {{"tnt", 1}, {"steel_ingot", 2}, {"cinnabar", 4}}}, // 145
    {"cluster_tnt", 2, T, {{"tnt", 4}, {"cinnabar", 8}}}, // 146
    {"bouncy_tnt", 1, T, {{"tnt", 1}, {"slimeball", 4}, {"rubber", 2}}}, // 147
    {"gravity_tnt", 1, T, {{"tnt", 1}, {"levitation_block", 2}, {"neodymium_ingot", 2}}}, // 148
    {"lightning_tnt", 1, T, {{"tnt", 1}, {"cinnabar", 8}, {"star_crystal", 1}}}, // 149
    {"sludge_tnt", 1, T, {{"tnt", 1}, {"sludge", 4}, {"alien_goop", 1}}}, // 150
    {"coral_tnt", 1, T, {{"tnt", 1}, {"coral", 4}, {"coral_sand", 4}}}, // 151
    {"sakura_tnt", 1, T, {{"tnt", 1}, {"sakura_leaves", 6}, {"berry", 2}}}, // 152
    {"poop_tnt", 1, T, {{"tnt", 1}, {"fluffy_manure", 4}, {"zuvovoz_shard_poop", 1}}}, // 153
    {"weed_tnt", 1, T, {{"tnt", 1}, {"retro_weed", 3}, {"weed_grass", 4}}}, // 154
    {"silicon_tnt", 1, T, {{"tnt", 1}, {"silicon_ingot", 4}, {"fabco_chip", 1}}}, // 155
    {"zuvovoz_tnt", 1, T, {{"tnt", 2}, {"star_crystal", 2}, {"bob_fragment", 2}}}, // 156
    {"black_hole_tnt", 1, T, {{"tnt", 4}, {"obsidian", 8}, {"zuvovoz_shard_second", 1}}}, // 157
    {"marble_furnace", 1, T, {{"soft_lavender_marble", 16}, {"jade_crystal", 3}}}, // 158
    {"marble_furnace", 1, T, {{"lavender_marble", 16}, {"jade_crystal", 3}}}, // 159
    {"jade_crystal_bricks", 4, H, {{"jade_crystal", 4}}}, // 160
    {"lavender_bricks", 4, H, {{"lavender_marble", 4}}}, // 161
    {"silicon_chunk", 4, H, {{"silicon_crystal", 1}}}, // 162
    {"distiller", 1, T, {{"iron_ingot", 3}, {"glass", 2}, {"bucket", 1}}}, // 163
    {"bed", 1, T, {{"planks", 3}, {"wool", 3}}}, // 164
};

// Rows 307 to 312. They follow 120 generated conversions, so a tier added to kStandardTiers would
// move them and everything after them. The four magnetic_dilby tools come next, at 313 to 316.
const Row kTinkering[] = {
    {"bucket", 1, T, {{"iron_ingot", 3}}}, // 307
    {"space_helmet", 1, T, {{"glass", 5}, {"iron_ingot", 3}, {"cinnabar", 1}, {"bucket", 1}}}, // 308
    {"compass", 1, H, {{"iron_ingot", 1}, {"cinnabar", 1}}}, // 309
    {"minimap", 1, T, {{"compass", 1}, {"lapis_lazuli", 4}, {"glass", 4}, {"cinnabar", 2}}}, // 310
    {"magnet_rod", 1, T, {{"neodymium_ingot", 5}, {"stick", 1}}}, // 311
    {"metal_foundry", 1, T, {{"schist", 4}, {"jorv_ingot", 4}, {"iron_ingot", 1}}}, // 312
};

// Rows 317 to 344. The last four make the sakura tools in the amounts addTools uses, but tied with
// ribbon_fiber. They are the way into the Jade tiers: in this table the other Jade tools are
// reached only by converting a Jade tool or the electric pickaxe. The two meme block rows undo
// each other at four to one.
const Row kWorkshop[] = {
    {"bowl", 4, T, {{"planks", 3}}}, // 317
    {"ant_plant_fiber_stew", 1, H, {{"ant", 2}, {"fiber", 1}, {"bowl", 1}}}, // 318
    {"bow", 1, T, {{"stick", 3}, {"string", 3}}}, // 319
    {"shield", 1, T, {{"planks", 6}, {"iron_ingot", 1}}}, // 320
    {"inferno_forge", 1, T, {{"broken_inferno_forge", 1}, {"diamond", 4}, {"inferno_brick", 4}, {"fire_ant", 1}}}, // 321
    {"bucket_block", 1, T, {{"bucket", 1}}}, // 322
    {"yoga_ball", 1, T, {{"alien_goop", 4}, {"rubber", 4}}}, // 323
    {"vibraphone_block", 1, T, {{"vibraphone_ingot", 37}, {"iron_ingot", 20}}}, // 324
    {"firehouse_compass", 1, H, {{"lavender_marble", 4}, {"kith60_scrap", 1}}}, // 325
    {"ultra_dank_deepfried_meme_block", 1, H, {{"cursed_meme_block", 4}}}, // 326
    {"cursed_meme_block", 4, H, {{"ultra_dank_deepfried_meme_block", 1}}}, // 327
    {"asphalt", 4, T, {{"gravel", 1}, {"sand", 1}, {"oil_block", 1}}}, // 328
    {"hedge_trimmers", 1, T, {{"iron_ingot", 3}, {"lapis_lazuli", 1}}}, // 329
    {"zuvovoz_shard_second", 1, T, {{"eye_of_the_second", 4}, {"second_pearl", 8}, {"second_stone", 16}}}, // 330
    {"zuvovoz_shard_happy_bob", 1, T, {{"bob_fragment", 5}}}, // 331
    {"zuvovoz_shard_inferno", 1, F, {{"wailer_tear", 2}, {"emberkin_rod", 6}, {"inferno_brick", 16}}}, // 332
    {"zuvovoz_shard_weed", 1, T, {{"retro_weed", 8}, {"weed_fun_altar", 1}}}, // 333
    {"ram", 2, T, {{"fabco_chip", 1}, {"cinnabar", 2}, {"iron_ingot", 1}}}, // 334
    {"fabco_chip", 1, T, {{"silicon_ingot", 2}, {"alien_goop", 1}}}, // 335
    {"server_rack", 1, T, {{"fabco_chip", 6}, {"iron_ingot", 1}}}, // 336
    {"fox_boots", 1, T, {{"fox_tail", 2}, {"leather_boots", 1}}}, // 337
    {"floating_fox_boots", 1, T, {{"fox_boots", 1}, {"therian_tail", 4}}}, // 338
    {"slime_boots", 1, T, {{"slimeball", 4}, {"leather_boots", 1}}}, // 339
    {"weighted_slime_boots", 1, T, {{"slime_boots", 4}, {"emerald", 4}, {"obsidian", 2}}}, // 340
    {"sakura_pickaxe", 1, T, {{"sakura_planks", 3}, {"stick", 2}, {"ribbon_fiber", 2}}}, // 341
    {"sakura_axe", 1, T, {{"sakura_planks", 3}, {"stick", 2}, {"ribbon_fiber", 2}}}, // 342
    {"sakura_shovel", 1, T, {{"sakura_planks", 1}, {"stick", 2}, {"ribbon_fiber", 1}}}, // 343
    {"sakura_sword", 1, T, {{"sakura_planks", 1}, {"stick", 2}, {"ribbon_fiber", 1}}}, // 344
};

// Rows 477 to 507, after the Jade conversions and the electric pickaxe pairs. Where either of two
// flowers will do, as for red, yellow and blue plaster, the recipe is written twice with the same
// output and amounts. A change to one of the pair belongs in the other as well.
const Row kHouseholdAndGel[] = {
    {"rainbow_stone", 1, T, {{"fire_geode", 1}, {"water_geode", 1}, {"thunder_geode", 1}, {"leaf_geode", 1}, {"moon_geode", 1}, {"sun_geode", 1}, {"shiny_geode", 1}, {"dusk_geode", 1}, {"dawn_geode", 1}, {"ice_geode", 1}}}, // 477
    {"liminal_latte", 3, H, {{"milk_bucket", 1}, {"coffee_grounds", 2}, {"sugarcane", 1}}}, // 478
    {"planks", 4, H, {{"biscotti_log", 1}}}, // 479
    {"pig_fat", 2, H, {{"raw_porkchop", 1}}}, // 480
    {"lye", 4, T, {{"charcoal", 2}, {"water_bucket", 1}}}, // 481
    {"soap", 2, T, {{"pig_fat", 3}, {"lye", 1}}}, // 482
    {"lubricant", 2, H, {{"slimeball", 2}, {"pig_fat", 1}}}, // 483
    {"liquid_dispersal_gun", 1, T, {{"iron_ingot", 6}, {"bucket", 1}, {"espresso_stone", 4}, {"coffee_grounds", 4}, {"glass", 2}}}, // 484
    {"bottled_repulsion_gel", 30, H, {{"zodazed_bark", 1}, {"zodazed_soil", 1}, {"numeral_sol", 1}, {"compact_zodazed_fall", 1}}}, // 485
    {"glass_bottle", 3, H, {{"glass", 3}}}, // 486
    {"bottled_propulsion_gel", 10, H, {{"propulsion_powder", 1}, {"bottled_repulsion_gel", 10}}}, // 487
    {"slipstream_lubricant", 10, H, {{"bottled_propulsion_gel", 10}, {"second_stone", 1}}}, // 488
    {"jade_dimensional_gate", 1, T, {{"emerald", 2}, {"iron_ingot", 4}, {"lapis_lazuli", 4}}}, // 489
    {"crucible_lift", 1, T, {{"iron_ingot", 6}, {"glass", 2}, {"lumenite", 1}}}, // 490
    {"test_cube", 1, T, {{"iron_ingot", 4}, {"glass", 1}}}, // 491
    {"saturator", 1, T, {{"sakura_log", 3}, {"jade_crystal", 5}}}, // 492
    {"wire_strippers", 1, H, {{"rose_flint", 2}, {"jade_crystal", 2}}}, // 493
    {"flint_tiller", 1, T, {{"stick", 2}, {"ribbon_fiber", 3}, {"rose_flint", 3}}}, // 494
    {"rose_flint_shears", 1, H, {{"rose_flint", 2}}}, // 495
    {"chisel", 1, T, {{"iron_ingot", 2}, {"stick", 1}}}, // 496
    {"bone_meal", 3, H, {{"bone", 1}}}, // 497
    {"bricks", 4, T, {{"cobblestone", 2}, {"coal", 1}}}, // 498
    {"plaster", 4, H, {{"sand", 2}, {"gravel", 2}}}, // 499
    {"red_plaster", 4, H, {{"plaster", 4}, {"flower", 1}}}, // 500
    {"red_plaster", 4, H, {{"plaster", 4}, {"tulip", 1}}}, // 501
    {"yellow_plaster", 4, H, {{"plaster", 4}, {"dandelion", 1}}}, // 502
    {"yellow_plaster", 4, H, {{"plaster", 4}, {"sunflower", 1}}}, // 503
    {"blue_plaster", 4, H, {{"plaster", 4}, {"cornflower", 1}}}, // 504
    {"blue_plaster", 4, H, {{"plaster", 4}, {"bluebell", 1}}}, // 505
    {"sheet_metal", 8, T, {{"iron_ingot", 1}}}, // 506
    {"roof_tiles", 4, T, {{"bricks", 4}}}, // 507
};

// Rows 510 to 580. A machine that accepts a tool of several tiers repeats its row once per tool:
// seven shovels for fracking_chamber, seven axes for tree_growth_terrarium. Amounts are plain
// totals with no stack limit applied here, so jade_gate_constructor_controller can ask for 256
// silicon_chip. The multiblock frame and its block convert one to one both ways.
const Row kTechMachines[] = {
    {"teaser_wand", 1, T, {{"ribbon_fiber", 1}, {"stick", 2}, {"yarn_block", 1}}}, // 510
    {"pipe", 4, T, {{"vibraphone_block", 2}}}, // 511
    {"combustion_chamber", 1, T, {{"wire", 16}, {"machine_frame", 1}, {"marble_furnace", 1}}}, // 512
    {"saturation_chamber", 1, T, {{"wire", 16}, {"machine_frame", 1}, {"saturator", 1}}}, // 513
    {"rubber_extractor", 1, T, {{"wire", 16}, {"machine_frame", 1}, {"rose_flint", 4}}}, // 514
    {"rubber_refiner", 1, T, {{"wire", 16}, {"machine_frame", 1}, {"marble_furnace", 1}, {"rubber", 8}}}, // 515
    {"yarn_battery", 1, T, {{"yarn_block", 16}, {"machine_frame", 1}}}, // 516
    {"silicon_frame_constructor", 1, T, {{"silicon_crystal", 4}, {"wire", 64}, {"machine_frame", 1}}}, // 517
    {"fracking_chamber", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"sakura_shovel", 4}}}, // 518
    {"fracking_chamber", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"lavender_shovel", 4}}}, // 519
    {"fracking_chamber", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"goldwood_shovel", 4}}}, // 520
    {"fracking_chamber", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"rubber_shovel", 4}}}, // 521
    {"fracking_chamber", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"silicon_shovel", 4}}}, // 522
    {"fracking_chamber", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"kinetic_shovel", 4}}}, // 523
    {"fracking_chamber", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"shovel_of_the_ice_heart", 4}}}, // 524
    {"oil_combustion_chamber", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"marble_furnace", 1}}}, // 525
    {"carbon_cell", 1, T, {{"sakura_leaves", 48}, {"silicon_machine_frame", 1}}}, // 526
    {"tree_growth_terrarium", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"rose_flint_shears", 1}, {"sakura_grass", 1}, {"sakura_axe", 1}}}, // 527
    {"tree_growth_terrarium", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"rose_flint_shears", 1}, {"sakura_grass", 1}, {"lavender_axe", 1}}}, // 528
    {"tree_growth_terrarium", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"rose_flint_shears", 1}, {"sakura_grass", 1}, {"goldwood_axe", 1}}}, // 529
    {"tree_growth_terrarium", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"rose_flint_shears", 1}, {"sakura_grass", 1}, {"rubber_axe", 1}}}, // 530
    {"tree_growth_terrarium", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"rose_flint_shears", 1}, {"sakura_grass", 1}, {"silicon_axe", 1}}}, // 531
    {"tree_growth_terrarium", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"rose_flint_shears", 1}, {"sakura_grass", 1}, {"kinetic_axe", 1}}}, // 532
    {"tree_growth_terrarium", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"rose_flint_shears", 1}, {"sakura_grass", 1}, {"axe_of_the_leaf_heart", 1}}}, // 533
    {"crystal_growth_chamber", 1, T, {{"wire", 16}, {"silicon_machine_frame", 1}, {"jade_ingot", 6}}}, // 534
    {"silicon_upgrader", 1, T, {{"wire", 64}, {"silicon_machine_frame", 1}, {"static_hairball", 1}}}, // 535
    {"pollution_viewer", 1, H, {{"rubber", 3}, {"conductive_ore", 1}}}, // 536
    {"item_transfer_wire", 8, T, {{"wire", 8}, {"electric_ingot", 1}}}, // 537
    {"machine_management_hub", 1, T, {{"item_transfer_wire", 16}, {"chest", 1}, {"silicon_machine_frame", 1}}}, // 538
    {"electric_furnace", 1, T, {{"item_transfer_wire", 16}, {"marble_furnace", 1}, {"silicon_machine_frame", 1}}}, // 539
    {"chip_manufacturer", 1, T, {{"item_transfer_wire", 16}, {"silicon_crystal", 4}, {"silicon_machine_frame", 1}}}, // 540
    {"wire_factory", 1, T, {{"item_transfer_wire", 16}, {"silicon_machine_frame", 1}, {"conductive_ingot", 2}}}, // 541
    {"advanced_oil_combustion_chamber", 1, T, {{"item_transfer_wire", 8}, {"oil_combustion_chamber", 1}}}, // 542
    {"gadget_factory_rear", 1, T, {{"silicon_chip", 4}, {"silicon_machine_frame", 1}, {"electric_ingot", 1}}}, // 543
    {"gadget_factory_front", 1, T, {{"silicon_chip", 4}, {"silicon_machine_frame", 1}, {"conductive_ingot", 1}}}, // 544
    {"hairball_battery", 1, T, {{"static_hairball", 1}, {"silicon_machine_frame", 1}}}, // 545
    {"hairball_duplicator", 1, T, {{"static_hairball", 1}, {"yarn_block", 1}, {"silicon_machine_frame", 1}}}, // 546
    {"ore_mining_drill", 1, T, {{"silicon_machine_frame", 1}, {"item_transfer_wire", 16}, {"electric_pickaxe", 1}}}, // 547
    {"superfuel_mixer", 1, T, {{"kinetic_machine_frame", 1}, {"block_of_kineticism", 1}, {"oil_block", 16}}}, // 548
    {"superfuel_combustion_chamber", 1, T, {{"kinetic_machine_frame", 1}, {"item_transfer_wire", 32}, {"block_of_kineticism", 2}}}, // 549
    {"elemental_processing_unit_block", 1, T, {{"kinetic_machine_frame", 1}, {"unstable_dimensional_gadget", 1}}}, // 550
    {"dungeon_gate", 1, T, {{"kinetic_machine_frame", 1}, {"elemental_processing_unit_block", 1}, {"item_transfer_wire", 64}}}, // 551
    {"heart_assembler_controller", 1, T, {{"kinetic_machine_frame", 1}, {"fire_heart", 1}, {"water_heart", 1}, {"thunder_heart", 1}, {"leaf_heart", 1}, {"moon_heart", 1}, {"sun_heart", 1}, {"shiny_heart", 1}, {"dusk_heart", 1}, {"dawn_heart", 1}, {"ice_heart", 1}}}, // 552
    {"frame_assembler_controller", 1, T, {{"kinetic_machine_frame", 1}, {"multiblock_heart", 1}}}, // 553
    {"electric_alloyer_controller", 1, T, {{"multiblock_machine_frame", 1}, {"pipe", 6}}}, // 554
    {"heatsync_factory_controller", 1, T, {{"silicon_chip", 64}, {"fire_geode", 1}, {"ice_geode", 1}, {"multiblock_machine_frame", 1}}}, // 555
    {"thunder_battery", 1, T, {{"thunder_geode", 1}, {"kinetic_machine_frame", 1}}}, // 556
    {"multiblock_frame_block", 1, H, {{"multiblock_machine_frame", 1}}}, // 557
    {"multiblock_machine_frame", 1, H, {{"multiblock_frame_block", 1}}}, // 558
    {"jade_gate_constructor_controller", 1, T, {{"multiblock_machine_frame", 1}, {"silicon_chip", 256}}}, // 559
    {"skateboard", 1, T, {{"planks", 4}, {"rubber", 2}, {"iron_ingot", 2}}}, // 560
    {"rollerblades", 1, T, {{"leather_boots", 1}, {"rubber", 3}, {"steel_ingot", 1}}}, // 561
    {"empty_canister", 1, T, {{"iron_ingot", 3}, {"glass", 2}}}, // 562
    {"waterproof_boots", 1, T, {{"septic_resin", 4}, {"iron_boots", 1}}}, // 563
    {"scatling_raft", 1, T, {{"corn", 8}, {"planks", 4}, {"slimeball", 2}}}, // 564
    {"corn_furniture", 2, T, {{"corn", 4}, {"planks", 2}}}, // 565
    {"pump_gear", 1, T, {{"dredged_scrap", 4}, {"iron_ingot", 2}, {"cinnabar", 1}}}, // 566
    {"septic_fertilizer", 2, H, {{"septic_resin", 1}, {"manure", 3}}}, // 567
    {"slurry_bulb", 2, H, {{"mutant_corn", 1}}}, // 568
    {"floating_slurry_planter", 2, T, {{"planks", 4}, {"corn", 4}, {"septic_resin", 1}}}, // 569
    {"raft_storage_kit", 1, T, {{"corn_furniture", 2}, {"chest", 1}, {"septic_resin", 2}}}, // 570
    {"raft_methane_engine_kit", 1, T, {{"methane_canister", 2}, {"electric_ingot", 1}, {"dredged_scrap", 4}}}, // 571
    {"raft_harpoon_kit", 1, T, {{"iron_ingot", 3}, {"string", 4}, {"dredged_scrap", 2}}}, // 572
    {"raft_lantern_kit", 1, T, {{"lit_torch", 2}, {"iron_ingot", 1}, {"septic_resin", 1}}}, // 573
    {"raft_armor_kit", 1, T, {{"septic_resin", 6}, {"iron_ingot", 4}, {"sewage_pipe", 2}}}, // 574
    {"raft_dredging_kit", 1, T, {{"dredged_scrap", 8}, {"iron_ingot", 3}, {"scatling_scrip", 4}}}, // 575
    {"uranium_rod", 1, T, {{"diamond", 1}, {"iron_ingot", 4}, {"cinnabar", 4}}}, // 576
    {"compact_zodazed_fall", 1, T, {{"zodazed_fall", 4}}}, // 577
    {"jorvs_portal_gun", 1, F, {{"portal_gun", 1}, {"portal_fluid", 1}, {"second_pearl", 4}, {"jade_crystal", 8}}}, // 578
    {"shotgun_shell", 4, T, {{"gunpowder", 1}, {"iron_ingot", 1}, {"flint", 1}}}, // 579
    {"drill_shell", 1, T, {{"shotgun_shell", 1}, {"iron_ingot", 1}, {"diamond", 1}}}, // 580
};
// One biomass from four of each, by hand.
constexpr const char* kBiomassSources[] = {
    "oak_leaves", "birch_leaves", "spruce_leaves", "jungle_leaves", "palm_leaves", "sakura_leaves", "bamboo",
    "flower", "tall_grass", "sugarcane", "cactus", "apple", "coconut", "berry", "roasted_berry", "retro_weed",
    "weed_grass", "sakura_grass", "short_grass", "fern", "dead_bush", "reeds", "dandelion", "cornflower",
    "oxeye_daisy", "tulip", "allium", "bluebell", "lily_of_the_valley", "lavender", "sunflower", "foxglove",
    "edelweiss", "lily_pad",
};

// One pair becomes two recipes in addStorageBlock, packing and unpacking, so a new pair adds two
// rows and moves all later ones by two.
struct StorageBlock {
    const char* item;
    const char* block;
};

// Seventeen pairs give 34 rows, 71 to 104. The order here is the order in the table, with packing
// before unpacking for each pair: coal to its block is 71, the block back to coal is 72, charcoal
// starts at 73.
constexpr StorageBlock kStorageBlocks[] = {
    {"coal", "block_of_coal"},
    {"charcoal", "block_of_charcoal"},
    {"iron_ingot", "block_of_iron"},
    {"lapis_lazuli", "block_of_lapis_lazuli"},
    {"cinnabar", "block_of_cinnabar"},
    {"diamond", "block_of_diamond"},
    {"gold_ingot", "block_of_gold"},
    {"silicon_ingot", "block_of_silicon"},
    {"steel_ingot", "block_of_steel"},
    {"jorv_ingot", "block_of_jorv"},
    {"neodymium_ingot", "block_of_neodymium"},
    {"jade_ingot", "block_of_jade"},
    {"conductive_ingot", "block_of_conductivity"},
    {"electric_ingot", "block_of_electricity"},
    {"rubber_ingot", "block_of_rubber"},
    {"kinetic_ingot", "block_of_kineticism"},
    {"potential_ingot", "block_of_potentiality"},
};

// The slab and stairs names are written out because they cannot always be built from the base
// name: jade_crystal_bricks goes with jade_crystal_brick_slab, without the plural.
struct Shape {
    const char* base;
    const char* slab;
    const char* stairs;
};

// Nine shapes with two recipes each fill rows 165 to 182. The roof_tiles shapes are added by a
// separate call much later, at 508 and 509. Listing them here instead would move each row from 183
// up to there by two.
constexpr Shape kShapes[] = {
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

// Pickaxe, axe, shovel, sword; the material with its count per conversion.
struct ToolTier {
    // The position is the tool kind and must match across tiers, because the conversions pair
    // tools[k] of one tier with tools[k] of another. Two names swapped in one tier would turn a
    // shovel into a sword. jadeMaterialCount also relies on 2 and 3 being shovel and sword.
    const char* tools[4];
    const char* material;
    // Read only for the standard tiers; addStandardToolConversions charges it whichever of the
    // four tools is made.
    int32_t materialCount;
};

// Positions matter here: appendShippedRecipes takes the wooden tools from index 0, and kSteelTier
// names the steel row. Six tiers into five others with four tools each make 6 * 5 * 4 = 120
// conversions, rows 187 to 306. A seventh tier would make 168.
constexpr ToolTier kStandardTiers[] = {
    {{"wooden_pickaxe", "wooden_axe", "wooden_shovel", "wooden_sword"}, "planks", 1},
    {{"stone_pickaxe", "stone_axe", "stone_shovel", "stone_sword"}, "cobblestone", 1},
    {{"iron_pickaxe", "iron_axe", "iron_shovel", "iron_sword"}, "iron_ingot", 1},
    {{"diamond_pickaxe", "diamond_axe", "diamond_shovel", "diamond_sword"}, "diamond", 1},
    {{"golden_pickaxe", "golden_axe", "golden_shovel", "golden_sword"}, "gold_ingot", 1},
    {{"steel_pickaxe", "steel_axe", "steel_shovel", "steel_sword"}, "steel_ingot", 3},
};
// Index of the steel row in kStandardTiers. It decides which conversions need the forge, so it has
// to follow if tiers are inserted or reordered.
constexpr int kSteelTier = 5;

// Jade tiers; the conversion count follows the target tool (jadeMaterialCount).
constexpr ToolTier kJadeTiers[] = {
    {{"sakura_pickaxe", "sakura_axe", "sakura_shovel", "sakura_sword"}, "sakura_planks", 0},
    {{"lavender_pickaxe", "lavender_axe", "lavender_shovel", "lavender_sword"}, "lavender_marble", 0},
    {{"goldwood_pickaxe", "goldwood_axe", "goldwood_shovel", "goldwood_sword"}, "goldwood_planks", 0},
    {{"rubber_pickaxe", "rubber_axe", "rubber_shovel", "rubber_sword"}, "rubber_ingot", 0},
    {{"silicon_pickaxe", "silicon_axe", "silicon_shovel", "silicon_sword"}, "silicon_ingot", 0},
    {{"kinetic_pickaxe", "kinetic_axe", "kinetic_shovel", "kinetic_sword"}, "kinetic_ingot", 0},
};
// Index of the silicon row in kJadeTiers, used by jadeMaterialCount to leave that tier out of the
// cheaper price. It has to follow any reordering of the tiers.
constexpr int kSiliconTier = 4;

struct ArmorSet {
    const char* material;
    // The order must match kCounts in addArmor, which prices the pieces by position.
    const char* pieces[4]; // helmet, chestplate, leggings, boots
};

// Four sets of four pieces are rows 581 to 596, the last ones before the sakura variants. A
// further set would go after them and move only those variants.
constexpr ArmorSet kArmorSets[] = {
    {"leather", {"leather_helmet", "leather_chestplate", "leather_leggings", "leather_boots"}},
    {"iron_ingot", {"iron_helmet", "iron_chestplate", "iron_leggings", "iron_boots"}},
    {"diamond", {"diamond_helmet", "diamond_chestplate", "diamond_leggings", "diamond_boots"}},
    {"gold_ingot", {"golden_helmet", "golden_chestplate", "golden_leggings", "golden_boots"}},
};

// Turns rows and rule families into Recipe entries at the end of one table. Nothing is sorted or
// checked for duplicates, so the order of the calls is the order of the recipes. The builder keeps
// a reference to the table, which must outlive it.
class TableBuilder {
public:
    explicit TableBuilder(std::vector<Recipe>& table) : table_(table) {}

    // Names are resolved immediately, so the item table must be filled and the strings need only
    // last for the call. A name the item table lacks still produces a row, with ITEM_NONE in that
    // place, which keeps the indices of later rows unchanged.
    void add(const char* out, int32_t count, Station station, std::initializer_list<In> in)
    {
        Recipe r;
        r.out = ItemStack(itemByName(out), count);
        r.station = station;
        r.in.reserve(in.size());
        for (const In& i : in)
            r.in.push_back({itemByName(i.name), i.count});
        table_.push_back(std::move(r));
    }

    // Does the work of add for hand-written rows, whose fixed ingredient array has to be trimmed
    // to the entries in use.
    void addRows(const Row* rows, size_t n)
    {
        for (size_t k = 0; k < n; ++k) {
            const Row& row = rows[k];
            Recipe r;
            r.out = ItemStack(itemByName(row.out), row.count);
            r.station = row.station;
            for (const In& i : row.in) {
                // Unused entries are left out of the recipe. Without this test a one-ingredient
                // row such as planks from oak_log would carry ten extra ingredients with no name.
                if (i.name != nullptr)
                    r.in.push_back({itemByName(i.name), i.count});
            }
            table_.push_back(std::move(r));
        }
    }

    // Four in both directions, not nine.
    void addStorageBlock(const char* item, const char* block)
    {
        // Packing and unpacking use the same four, so a round trip neither gains nor loses
        // anything. Change both amounts together.
        add(block, 1, H, {{item, 4}});
        add(item, 4, H, {{block, 1}});
    }

    // Three base blocks make six slabs, two per block, while six base blocks make four stairs.
    // Both need the crafting table, and the slab row comes first.
    void addShapeRecipes(const char* base, const char* slab, const char* stairs)
    {
        add(slab, 6, T, {{base, 3}});
        add(stairs, 4, T, {{base, 6}});
    }

    // The base tools of a material; `binding` is the fibre that ties the head on.
    void addTools(const char* material, const char* const (&tools)[4], const char* binding = "fiber")
    {
        // The pickaxe and the axe take three material and two binding, the shovel and the sword
        // one of each; sticks stay at two. With planks and fiber, a wooden_pickaxe costs 3 planks,
        // 2 sticks and 2 fiber.
        add(tools[0], 1, T, {{material, 3}, {"stick", 2}, {binding, 2}});
        add(tools[1], 1, T, {{material, 3}, {"stick", 2}, {binding, 2}});
        add(tools[2], 1, T, {{material, 1}, {"stick", 2}, {binding, 1}});
        add(tools[3], 1, T, {{material, 1}, {"stick", 2}, {binding, 1}});
    }

    void addArmor(const ArmorSet& set)
    {
        // Helmet 5, chestplate 8, leggings 7, boots 4, so a full set costs 24 of the material.
        static constexpr int32_t kCounts[4] = {5, 8, 7, 4};
        for (int i = 0; i < 4; ++i)
            add(set.pieces[i], 1, T, {{set.material, kCounts[i]}});
    }

    // One Jade conversion at the crafting table: the old tool, the target's material and one
    // ribbon_fiber. The price follows the target alone, so going from silicon_sword to
    // sakura_sword costs 1 sakura_planks, while the way back costs 3 silicon_ingot.
    void addJadeToolConversions(const char* fromTool, const char* material, const char* toTool)
    {
        // Compares the text, because two equal names need not share a pointer. A tool is never
        // converted into itself.
        if (std::string_view(fromTool) == toTool)
            return;
        add(toTool, 1, T, {{fromTool, 1}, {material, jadeMaterialCount(toTool)}, {"ribbon_fiber", 1}});
    }

    // Every tool of every tier into the same tool of every other tier.
    void addStandardToolConversions()
    {
        for (const ToolTier& from : kStandardTiers) {
            // The target is counted by index because its position is compared with kSteelTier; the
            // source needs no index.
            for (int t = 0; t < static_cast<int>(std::size(kStandardTiers)); ++t) {
                const ToolTier& to = kStandardTiers[t];
                // Both loops walk the same array by reference, so equal addresses mean the same
                // tier, and a tool would otherwise convert into itself.
                if (&to == &from)
                    continue;
                // Only the target decides the station. An iron_pickaxe becomes a steel_pickaxe at
                // the forge for 3 steel_ingot and 1 fiber, but a steel_pickaxe goes back to iron
                // at the crafting table for 1 iron_ingot and 1 fiber.
                const Station station = t == kSteelTier ? F : T;
                for (int k = 0; k < 4; ++k)
                    add(to.tools[k], 1, station, {{from.tools[k], 1}, {to.material, to.materialCount}, {"fiber", 1}});
            }
        }
    }

    // Converts each Jade tool into the same kind of tool in the five other Jade tiers: 6 * 5 * 4 =
    // 120 rows, 345 to 464. Unlike the standard tiers, the price is worked out per target tool,
    // and silicon needs no special station.
    void addJadeToolConversionFamily()
    {
        for (const ToolTier& from : kJadeTiers) {
            for (const ToolTier& to : kJadeTiers) {
                if (&to == &from)
                    continue;
                for (int k = 0; k < 4; ++k)
                    addJadeToolConversions(from.tools[k], to.material, to.tools[k]);
            }
        }
    }

    // The electric pickaxe is reached only from a Jade pickaxe and back.
    void addElectricPickaxePairs()
    {
        // Two rows per Jade tier, first away from the electric pickaxe and then towards it, fill
        // 465 to 476. Both directions cost three of the target's material, since jadeMaterialCount
        // gives 3 for a pickaxe of any tier and for the electric one. For sakura that is 3
        // sakura_planks one way and 3 electric_ingot the other.
        for (const ToolTier& tier : kJadeTiers) {
            addJadeToolConversions("electric_pickaxe", tier.material, tier.tools[0]);
            addJadeToolConversions(tier.tools[0], "electric_ingot", "electric_pickaxe");
        }
    }

    // Every recipe that takes planks, the wooden tools aside, also takes sakura planks.
    void addSakuraPlanksVariants()
    {
        const ItemId planks = itemByName("planks");
        const ItemId sakuraPlanks = itemByName("sakura_planks");
        // These ids exclude by output, which covers the base recipes from planks as well as the
        // conversions back to wood.
        const ItemId woodenTools[4] = {itemByName("wooden_pickaxe"), itemByName("wooden_axe"),
                                       itemByName("wooden_shovel"), itemByName("wooden_sword")};
        // The size is fixed before anything is appended, so the loop reads only the rows that were
        // there at the start and leaves the new variants alone. Rows already in the table before
        // appendShippedRecipes are included.
        const size_t n = table_.size();
        for (size_t i = 0; i < n; ++i) {
            // This reference is valid only until the push_back below, which may move the vector's
            // storage. It is taken afresh in each pass and not used after the copy has been
            // appended.
            const Recipe& r = table_[i];
            if (std::find(std::begin(woodenTools), std::end(woodenTools), r.out.id) != std::end(woodenTools))
                continue;
            const bool usesPlanks =
                std::any_of(r.in.begin(), r.in.end(), [&](const Ingredient& g) { return g.id == planks; });
            if (!usesPlanks)
                continue;
            Recipe copy = r;
            // Only the planks entries change; output, station, amounts and other ingredients stay.
            // The chest from 8 planks gains a chest from 8 sakura_planks, still at the crafting
            // table.
            for (Ingredient& g : copy.in) {
                if (g.id == planks)
                    g.id = sakuraPlanks;
            }
            table_.push_back(std::move(copy));
        }
    }

private:
    // One for the shovel and the sword of the wood, marble, rubber and kinetic
    // tiers; three for every other tool, all silicon tools and the electric pickaxe.
    static int32_t jadeMaterialCount(std::string_view toTool)
    {
        // The names are compared as text with the shovel and sword of each tier. A sakura_sword
        // matches tier 0 and costs 1. A sakura_pickaxe matches nothing and costs 3.
        for (int t = 0; t < static_cast<int>(std::size(kJadeTiers)); ++t) {
            // Skipping silicon lets silicon_shovel and silicon_sword run through the loop without
            // a match and reach the 3 below.
            if (t == kSiliconTier)
                continue;
            if (toTool == kJadeTiers[t].tools[2] || toTool == kJadeTiers[t].tools[3])
                return 1;
        }
        return 3;
    }

    std::vector<Recipe>& table_;
};

// Takes the row count from the array type, so a table can grow without a length to update. It
// needs a real array, not a pointer.
template <size_t N>
void addRows(TableBuilder& b, const Row (&rows)[N])
{
    b.addRows(rows, N);
}

} // namespace

// The order of these calls fixes the recipe indices. A row put into an earlier block shifts all
// later rows, and with them the numbers written beside the tables. The item table must be filled
// first, because names are resolved as rows are added.
void appendShippedRecipes(std::vector<Recipe>& table)
{
    // 597 rows come from the tables and families, and 16 from the sakura planks variants. The
    // number only sets aside room: if it is too low the vector still grows, at the cost of moving
    // its contents.
    table.reserve(table.size() + 613);
    TableBuilder b(table);
    addRows(b, kBasics);
    for (const char* source : kBiomassSources)
        b.add("biomass", 1, H, {{source, 4}});
    addRows(b, kStoneFromPebbles);
    for (const StorageBlock& s : kStorageBlocks)
        b.addStorageBlock(s.item, s.block);
    addRows(b, kMiscBlocksAndMachines);
    for (const Shape& s : kShapes)
        b.addShapeRecipes(s.base, s.slab, s.stairs);
    // Wood is the only standard tier with recipes from raw material. Stone, iron, diamond, gold
    // and steel tools start from a tool of another standard tier through the conversions that
    // follow.
    b.addTools("planks", kStandardTiers[0].tools);
    b.addStandardToolConversions();
    addRows(b, kTinkering);
    // These tools have base recipes only, tied with the default fiber, and belong to no conversion
    // family.
    b.addTools("magnetic_dilby_ingot",
               {"magnetic_dilby_pickaxe", "magnetic_dilby_axe", "magnetic_dilby_shovel", "magnetic_dilby_sword"});
    addRows(b, kWorkshop);
    // Called after kWorkshop, which ends with the base sakura tools, so craft lists show those
    // before the conversions that build on them.
    b.addJadeToolConversionFamily();
    b.addElectricPickaxePairs();
    addRows(b, kHouseholdAndGel);
    b.addShapeRecipes("roof_tiles", "roof_tiles_slab", "roof_tiles_stairs");
    addRows(b, kTechMachines);
    for (const ArmorSet& set : kArmorSets)
        b.addArmor(set);
    // Has to stay last. It copies from the rows present at this point, so a planks recipe added
    // after it would get no sakura version. Such a recipe added before it also appends a variant,
    // which makes two rows more than the 613 reserved above.
    b.addSakuraPlanksVariants();
}

} // namespace tevak2::Crafting
