// The block and item tables as their rows are meant to be, written out apart
// from the tables themselves: names in id order and each column of the block
// table as the ids that hold each value ("a-b" includes both ends).
#include "selftest/RegistryFigures.h"

namespace tevak2::registryfigures {

// Space-separated, one name per block id from 0.
const char* const kBlockNames =
    "air stone grass dirt cobblestone planks sand gravel oak_log birch_log spruce_log oak_leaves "
    "birch_leaves spruce_leaves glass water lava bedrock coal_ore iron_ore gold_ore diamond_ore "
    "cinnabar_ore lapis_ore obsidian torch crafting_table furnace chest bookshelf tnt sponge ice snow "
    "cactus sugarcane flower tall_grass ashrock ash_sand lumenite inferno_brick inferno_quartz_ore magma "
    "second_stone second_portal_frame second_portal inferno_portal spawner cobweb campfire lit_campfire "
    "ohio_grass cursed_dirt cursed_meme_block lit_torch corn wool anthill inferno_forge "
    "broken_inferno_forge sol_soil ultra_dank_deepfried_meme_block asphalt oil_block ohio_cavestone "
    "ohio_meme_ore gravestone hay_bale manure sweet_potato_crop legacy_sweet_potato_crop_1 "
    "legacy_sweet_potato_crop_2 server_rack silicon_ore bamboo jungle_log jungle_leaves palm_log "
    "palm_leaves power_plant purple_ice neodymium_ore jorv_ore block_of_coal block_of_charcoal "
    "block_of_iron block_of_lapis_lazuli block_of_cinnabar block_of_diamond block_of_gold "
    "block_of_silicon block_of_steel block_of_jorv block_of_neodymium sludge rubber_log rubber_leaves "
    "schist sol_grass vein_wood veiny_leaves deep_ocean_floor kelp coral coral_sand riverbed sulfur_sand "
    "sulfuric_water taiwan_grass fabco_foundry redcap_grass redcap_hat_block star_grass star_crystal_ore "
    "sleepy_star_altar metal_foundry levitation_block firehouse_sign jade_crystal jade_dimensional_gate "
    "lavender_marble vibraphone_ore vibraphone_block sakura_grass sakura_log sakura_leaves bucket_block "
    "yoga_ball weed_grass weed_fun_altar creative_battery_block marble_furnace rose_gold_chandelier "
    "homeroom_altar seashell oak_fence watery_stool lavender_bricks jade_crystal_bricks pipe "
    "uranium_deposit ephedra_sinica distiller stone_bricks jade_crystal_brick_slab "
    "jade_crystal_brick_stairs fluffy_manure grocer_taco_sign nuclear_tnt ohio_tnt inferno_tnt "
    "second_tnt ice_age_tnt ocean_tnt lava_tnt mining_tnt cluster_tnt bouncy_tnt gravity_tnt "
    "lightning_tnt sludge_tnt coral_tnt sakura_tnt poop_tnt weed_tnt silicon_tnt zuvovoz_tnt "
    "black_hole_tnt fire bed planks_slab planks_stairs stone_slab stone_stairs cobblestone_slab "
    "cobblestone_stairs dirt_slab dirt_stairs sand_slab sand_stairs stone_bricks_slab "
    "stone_bricks_stairs inferno_brick_slab inferno_brick_stairs lavender_bricks_slab "
    "lavender_bricks_stairs corn_bricks crystal_bookcase secondcloud garlic_crop chair carpet rug "
    "safety_net trampoline sink faucet corn_guard_spawner electric_ore combustion_chamber sewage_pipe "
    "pipe_valve methane_vent manure_geyser septic_bricks corn_furniture popcorn_geyser "
    "scatling_pump_station sewer_pipe_terminal garbage_compactor sewer_conveyor world_cup_turf "
    "grand_purifier floating_slurry_planter mutant_slurry_crop dungworm_burrow_wall pre_flush_pedestal "
    "dungworm_egg limelight_turf redreel_turf summit_turf plumage_turf castle_plus_turf sportsnet_turf "
    "news_net_turf wire oil_derrick refinery electric_smelter nes_emulator sakura_planks "
    "tilled_sakura_grass berry_sapling goldwood_sapling goldwood_log goldwood_leaves rubber_log "
    "soft_lavender_marble light_lavender_gravel dark_lavender_gravel dense_rose_flint nylon_cloth "
    "yarn_block conductive_ore silicon_crystal kinetic_ore fire_geode_ore water_geode_ore "
    "thunder_geode_ore leaf_geode_ore moon_geode_ore sun_geode_ore shiny_geode_ore dusk_geode_ore "
    "dawn_geode_ore ice_geode_ore block_of_jade block_of_conductivity block_of_electricity "
    "block_of_rubber block_of_kineticism block_of_potentiality saturation_chamber rubber_extractor "
    "rubber_refiner yarn_battery silicon_frame_constructor fracking_chamber oil_combustion_chamber "
    "carbon_cell tree_growth_terrarium crystal_growth_chamber cat_creator silicon_upgrader "
    "item_transfer_wire machine_management_hub electric_furnace chip_manufacturer wire_factory "
    "advanced_oil_combustion_chamber gadget_factory_front gadget_factory_rear hairball_battery "
    "hairball_duplicator ore_mining_drill superfuel_mixer superfuel_combustion_chamber dungeon_gate "
    "dungeon_floor fire_bricks water_bricks thunder_bricks leaf_bricks moon_bricks sun_bricks "
    "shiny_bricks dusk_bricks dawn_bricks ice_bricks locked_elemental_chest heart_assembler_controller "
    "frame_assembler_controller electric_alloyer_controller heatsync_factory_controller thunder_battery "
    "multiblock_frame_block jade_gate_constructor_controller super_sucky_machine "
    "elemental_processing_unit_block heatsync goldwood_planks sakura_dirt elemental_chest "
    "liminal_latte_gateway cirrus_grass cirrus_dirt paleslate mistwood_log mistwood_leaves "
    "mistwood_planks nectarine_ore azurite_ore floatite_ore cold_vaporcloud golden_vaporcloud slipsoil "
    "bronze_dungeon_stone silver_dungeon_stone gold_dungeon_stone bronze_dungeon_core "
    "silver_dungeon_core gold_dungeon_core cirrus_treasure_chest cirrus_incubator cirrus_freezer "
    "cirrus_altar zodazed_portal zodazed_turf zodazed_soil zodazed_stone zodazed_bark zodazed_canopy "
    "zodazed_glowcap zodazed_fall zodazed_sign zodazed_school_floor zodazed_school_wall "
    "zodazed_school_ceiling zodazed_school_desk shiny_moon_crystal bordentown_truck_stop_sign "
    "broken_ice_cream_machine ice_cream_machine zodazed_school_door zodazed_school_board "
    "zodazed_school_locker zodazed_school_sign compact_zodazed_fall ark_frame ark_seal ark_passage "
    "ark_socket_overworld ark_socket_inferno ark_socket_second ark_socket_bob ark_socket_jade "
    "ark_socket_weed ark_socket_overworld_filled ark_socket_inferno_filled ark_socket_second_filled "
    "ark_socket_bob_filled ark_socket_jade_filled ark_socket_weed_filled forge_inscription whipped_cream "
    "strawberry_foam taro_foam blackberry_foam pumpkin_spice_foam honey_foam matcha_foam mint_foam "
    "pistachio_foam blueberry_foam cherry_foam coffee_grounds espresso_stone caramel_sand biscotti_log "
    "matcha_leaves liminal_wallpaper damp_carpet ceiling_tile fluorescent_light pool_tile coffin "
    "vantosh_cage vantosh_cage_lock crucible_panel crucible_metal crucible_glass crucible_button "
    "crucible_door crucible_lift crucible_light crucible_pedestal crucible_dropper crucible_sign "
    "propulsion_gel repulsion_gel conversion_gel adhesion_gel lubricant_gel chiseled_block "
    "white_chocolate short_grass fern dead_bush reeds dandelion cornflower oxeye_daisy tulip allium "
    "bluebell lily_of_the_valley lavender sunflower foxglove edelweiss brown_mushroom red_mushroom "
    "lily_pad coarse_dirt podzol dirt_path moss_block mossy_cobblestone bricks plaster red_plaster "
    "yellow_plaster blue_plaster sheet_metal roof_tiles roof_tiles_slab roof_tiles_stairs ";

// Space-separated, one name per item id from 448 on.
const char* const kItemNames =
    "stick coal charcoal iron_ingot gold_ingot diamond cinnabar lapis_lazuli flint wooden_pickaxe "
    "stone_pickaxe iron_pickaxe diamond_pickaxe golden_pickaxe wooden_axe stone_axe iron_axe diamond_axe "
    "golden_axe wooden_shovel stone_shovel iron_shovel diamond_shovel golden_shovel wooden_sword "
    "stone_sword iron_sword diamond_sword golden_sword bowl apple bread flint_and_steel "
    "eye_of_the_second second_pearl emberkin_rod emberkin_powder gunpowder bone string leather "
    "rotten_flesh spider_eye slimeball wailer_tear feather leather_helmet leather_chestplate "
    "leather_leggings leather_boots iron_helmet iron_chestplate iron_leggings iron_boots diamond_helmet "
    "diamond_chestplate diamond_leggings diamond_boots golden_helmet golden_chestplate golden_leggings "
    "golden_boots shield bow raw_fish raw_beef raw_porkchop cooked_fish bucket water_bucket cooked_beef "
    "cooked_porkchop bun_palace fry_depot fiber biomass pebble raw_mutton cooked_mutton steel_ingot ant "
    "popcorn steel_pickaxe steel_axe steel_shovel steel_sword fire_ant gubby_meat emerald fox_tail "
    "alien_goop happy_bob_dimensional_gun ant_plant_fiber_stew cooked_gubby_meat milk_bucket "
    "sweet_potato_seeds sweet_potato sweet_potato_pancakes chicken_star fabco_chip clampy dovurezivi_bus "
    "hedge_trimmers physics_ball ram silicon_ingot coconut egg_sack fox_boots uranium_rod nuclear_waste "
    "neodymium_ingot jorv_ingot compass magnet_rod minimap zuvovoz_shard_overworld zuvovoz_shard_second "
    "zuvovoz_shard_happy_bob zuvovoz_shard_inferno zuvovoz_shard_taiwan zuvovoz_shard_sulfur "
    "zuvovoz_shard_redcap star_crystal bob_fragment smoked_brisket_sandwich lava_bucket "
    "magnetic_dilby_ingot magnetic_dilby_pickaxe magnetic_dilby_axe magnetic_dilby_shovel "
    "magnetic_dilby_sword vibraphone_ingot berry kith60_scrap firehouse_compass zuvovoz_shard_jade "
    "zuvovoz_shard_weed zuvovoz_shard_skyblock therian_tail kith09_stick retro_weed tailless rubber "
    "floating_fox_boots cow_spawn_egg pig_spawn_egg sheep_spawn_egg chicken_spawn_egg fish_spawn_egg "
    "villager_spawn_egg tosko_cube_spawn_egg gubby_spawn_egg arctic_fox_spawn_egg kith09_spawn_egg "
    "tall_alien_spawn_egg sipling_spawn_egg brewling_spawn_egg walrus_spawn_egg jorv_spawn_egg "
    "dilby_spawn_egg zombie_spawn_egg ice_zombie_spawn_egg skeleton_spawn_egg blastling_spawn_egg "
    "spider_spawn_egg slime_spawn_egg secondman_spawn_egg gurgle_toilet_spawn_egg "
    "gurgle_halvorn_spawn_egg boiler_bot_spawn_egg wailer_spawn_egg emberkin_spawn_egg fenwick_spawn_egg "
    "tevak_spawn_egg sleepy_star_spawn_egg vespir_spawn_egg kith39_spawn_egg kith40_spawn_egg "
    "kith41_spawn_egg kith42_spawn_egg kith43_spawn_egg kith44_spawn_egg kith45_spawn_egg "
    "kith46_spawn_egg kith47_spawn_egg kith48_spawn_egg kith49_spawn_egg kith50_spawn_egg "
    "kith51_spawn_egg kith52_spawn_egg kith53_spawn_egg kith54_spawn_egg kith55_spawn_egg "
    "kith56_spawn_egg kith57_spawn_egg kith58_spawn_egg kith59_spawn_egg kith60_spawn_egg "
    "kith61_spawn_egg kith62_spawn_egg kith63_spawn_egg kith64_spawn_egg kith65_spawn_egg "
    "kith66_spawn_egg kith67_spawn_egg kith68_spawn_egg kith69_spawn_egg kith70_spawn_egg "
    "kith71_spawn_egg kith72_spawn_egg kith73_spawn_egg firehouse_employee_spawn_egg "
    "hostile_firehouse_employee_spawn_egg therian_spawn_egg wolfinia_spawn_egg mint_spawn_egg "
    "foxblade_spawn_egg rolo_spawn_egg weed_goblin_spawn_egg weed_car_spawn_egg "
    "homeroom_raider_spawn_egg rabbit_spawn_egg roasted_berry thanksgiving_stack homeroom_raid_activator "
    "lead fishing_rod space_helmet tevak_4_notebook null_petal cantus_shard starfall_pearl void_silk "
    "lapis_lens glass_key obsidian_seal second_compass levitation_charm rift_bread observatory_map "
    "royal_second_relic magic_mushroom zuvovoz_shard_poop pcp ephedrine_infused_animal_urine ephedrine "
    "amphetamine mushroom fly_agaric crafting_viewer kith73_balloon wheat_crackers rose_gold_helmet "
    "rose_gold_chestplate rose_gold_leggings rose_gold_boots blastling_balls garlic_seeds garlic "
    "coffee_beans coffee_cup book dna bacteria_vector insulin corn_guard_spawn_egg slime_boots "
    "weighted_slime_boots golden_apple electric_ingot empty_canister methane_canister septic_resin "
    "waterproof_boots stool_eel corn_carp dung_minnow scatling_raft scatling_stronghold_map pump_gear "
    "scatling_scrip dredged_scrap pre_flush_relic septic_fertilizer slurry_bulb mutant_corn "
    "world_cup_trophy raft_storage_kit raft_methane_engine_kit raft_harpoon_kit raft_lantern_kit "
    "raft_armor_kit raft_dredging_kit grand_purifier_key empty_animal_cage caged_animal animal_feed "
    "buffalo_spawn_egg bird_spawn_egg retired_crude_oil skateboard rollerblades pump_shotgun "
    "shotgun_shell steroid_shot drill_shell zorvek_spawn_egg orange_spawn_egg mini_sleepy_star_spawn_egg "
    "null_mite_spawn_egg pearl_wraith_spawn_egg glass_watcher_spawn_egg lapis_librarian_spawn_egg "
    "void_cow_spawn_egg second_sentinel_spawn_egg scatling_spawn_egg cornback_scatling_spawn_egg "
    "dung_bubble_spawn_egg sterling_scatlord_spawn_egg dungworm_spawn_egg septic_tank_spawn_egg "
    "scatling_trader_spawn_egg scatling_raft_spawn_egg stool_crab_spawn_egg methane_firefly_spawn_egg "
    "pipe_eel_spawn_egg clogling_spawn_egg scavenger_spawn_egg dungworm_queen_spawn_egg "
    "great_clog_spawn_egg rose_flint ribbon_fiber jade_ingot jade_rod raw_wire conductive_ingot "
    "silicon_chunk rubber_ingot static_hairball machine_frame silicon_machine_frame "
    "kinetic_machine_frame silicon_chip superfuel potential_ingot retired_heatsync_material "
    "multiblock_heart multiblock_machine_frame saturator wire_strippers flint_tiller rose_flint_shears "
    "mint_spear wolf_spirit_tome berry_seeds golden_apple_seeds pollution_viewer ore_gadget "
    "unstable_dimensional_gadget elemental_processing_unit fire_geode water_geode thunder_geode "
    "leaf_geode moon_geode sun_geode shiny_geode dusk_geode dawn_geode ice_geode fire_dungeon_key "
    "water_dungeon_key thunder_dungeon_key leaf_dungeon_key moon_dungeon_key sun_dungeon_key "
    "shiny_dungeon_key dusk_dungeon_key dawn_dungeon_key ice_dungeon_key fire_heart water_heart "
    "thunder_heart leaf_heart moon_heart sun_heart shiny_heart dusk_heart dawn_heart ice_heart "
    "sakura_pickaxe sakura_axe sakura_shovel sakura_sword lavender_pickaxe lavender_axe lavender_shovel "
    "lavender_sword goldwood_pickaxe goldwood_axe goldwood_shovel goldwood_sword rubber_pickaxe "
    "rubber_axe rubber_shovel rubber_sword silicon_pickaxe silicon_axe silicon_shovel silicon_sword "
    "electric_pickaxe kinetic_pickaxe kinetic_axe kinetic_shovel kinetic_sword pickaxe_of_the_fire_heart "
    "retired_water_pickaxe retired_thunder_pickaxe retired_leaf_pickaxe retired_moon_pickaxe "
    "retired_sun_pickaxe retired_shiny_pickaxe retired_dusk_pickaxe retired_dawn_pickaxe "
    "retired_ice_pickaxe helmet_of_the_water_heart axe_of_the_leaf_heart boots_of_the_thunder_heart "
    "leggings_of_the_moon_heart chestplate_of_the_sun_heart charm_of_the_shiny_heart "
    "sword_of_the_dusk_heart sword_of_the_dawn_heart shovel_of_the_ice_heart kinetic_ingot "
    "donkey_spawn_egg zint$_spawn_egg zuvovoz_spawn_egg shrill_otter_spawn_egg deal_dough_spawn_egg "
    "peanut_butter nectarine_shard azurite_gemstone floatite_gemstone mistwood_pickaxe mistwood_axe "
    "mistwood_shovel mistwood_sword paleslate_pickaxe paleslate_axe paleslate_shovel paleslate_sword "
    "azurite_pickaxe azurite_axe azurite_shovel azurite_sword floatite_pickaxe floatite_axe "
    "floatite_shovel floatite_sword bronze_dungeon_key silver_dungeon_key gold_dungeon_key cloud_glider "
    "gilded_plume snap_vine_spawn_egg skywhale_spawn_egg gustcloud_spawn_egg runbird_spawn_egg "
    "slab_golem_spawn_egg sky_matron_spawn_egg solar_warden_spawn_egg teaser_wand hologram_cat_spawn_egg "
    "dungeon_brute_spawn_egg dungeon_caster_spawn_egg dungeon_skitter_spawn_egg portal_gun rainbow_stone "
    "rainbow_heart creative_battery jade_spade softbody_ball wobble_toy lunar_trinitys_gift lunar_pliers "
    "jorvs_portal_gun ice_cream oriel_spawn_egg numeral_spawn_egg feep_spawn_egg fig_spawn_egg "
    "fow_spawn_egg fowl_spawn_egg softbody_i softbody_o softbody_t softbody_s softbody_z softbody_j "
    "softbody_l numeral_sol tumble_bean_spawn_egg ember_moth_spawn_egg liquid_dispersal_gun pig_fat lye "
    "soap lubricant liminal_latte test_cube vezava_spawn_egg coffin_rabbit_spawn_egg vantosh_spawn_egg "
    "furry_spawn_egg object_show_character_spawn_egg tevak8dos_spawn_egg vantosh_shard "
    "bottled_repulsion_gel bottled_propulsion_gel propulsion_powder slipstream_lubricant glass_bottle "
    "latte_water_bottle portal_fluid cervical_dislocator boymoder_spawn_egg winter_spawn_egg chisel "
    "bone_meal ";

// Ids in all these lists follow from the position of a name in kBlockNames. Water is the sixteenth
// name and so id 15, lava is 16, and together they make "15-16". A name put in the middle moves
// every later id, and the lists would then speak of other blocks. The last block,
// roof_tiles_stairs, is 447 and the item names start at 448, so a name added at the end would take
// the number of the first item. Slabs, stairs and leaves are not in this list.
const char* const kNotSolid = "0, 15-16, 25, 35-37, 46-47, 49, 55-56, 70-72, 75, 95, 103-104, 108, 133, 135, 137, 142, 169, 190, 192-193, 197, 215, 226, 233-234, 275, 314, 337, 344, 358, 361, 409-413, 416-433";

// Each id of kNotSolid is also here, so a block that becomes non-solid has to be entered in both
// lists to keep that. The reverse does not hold: leaves at 11-13, glass at 14 and ice at 32 are
// solid but not opaque. The same goes for slabs and stairs, whose full block stays out of the
// list. Planks at 5 are opaque, while planks_slab at 171 and planks_stairs at 172 fall inside
// "169-186", and roof_tiles at 445 is opaque while 446-447 are not.
const char* const kNotOpaque = "0, 11-16, 25, 32, 34-37, 46-51, 55-56, 70-72, 75, 77, 79, 81, 95, 97, 101, 103-104, 108, 120, 126-128, 133-137, 140, 142, 145-148, 169-186, 190-195, 197-198, 206, 211, 215, 218, 226, 233-234, 236, 245, 275, 314, 319, 324-325, 337, 344, 349, 354-355, 357-358, 361, 390, 396-397, 401-402, 409-414, 416-433, 446-447";

// Water, lava, sludge, sulfuric_water and watery_stool. All five are in kNotSolid and kNotOpaque,
// but they part ways in the other columns. Water, lava and sulfuric_water are replaceable, not
// selectable and have hardness -1. Sludge at 95 and watery_stool at 137 are neither replaceable
// nor barred from selection, and have the hardness values 0.45 and 0.25. Being a liquid therefore
// does not settle the other columns, and a new one has to be placed in each of them separately.
const char* const kLiquid = "15-16, 95, 108, 137";

// Every id here is in kNotSolid as well, but only a small part of the plants is listed. Tall_grass
// at 37 and short_grass, fern and dead_bush at 416-418 are replaceable, while the flower at 36 and
// the plants from reeds at 419 to lily_pad at 433 are not. Fire at 169 and the five gels at
// 409-413 are included. A range must stop exactly at its last member: stretching "416-418" by one
// would take in the reeds.
const char* const kReplaceable = "0, 15-16, 37, 46-47, 108, 142, 169, 409-413, 416-418";

// A subset of kNotSolid, but not of kReplaceable: liminal_latte_gateway at 314 and zodazed_portal
// at 337 cannot be selected and are not replaceable either, unlike the two portals at 46-47, which
// are in both lists. Fire at 169 is the opposite case, replaceable and still selectable.
// Ark_passage at 361 shares the hardness -1 of the portals but is selectable, so neither hardness
// nor solidity can stand in for this column.
const char* const kNotSelectable = "0, 15-16, 46-47, 108, 314, 337, 409-413";

// Mostly machines, with gaps that matter. The run from 263 to 288 leaves out yarn_battery at 266,
// carbon_cell at 270, item_transfer_wire at 275 and hairball_battery at 283, and the next group
// stops at 304, before thunder_battery at 305. Joining the neighbouring ranges into one would
// wrongly mark those blocks as oriented. The furnace at 27 and the stairs blocks are not in the
// list. The last ids are the two ice cream machines at 352-353, zodazed_school_door at 354 and the
// coffin at 396.
const char* const kOriented = "263-265, 267-269, 271-274, 276-282, 284-288, 301-304, 307-309, 352-354, 396";

// One row for each whole level from 2 to 15, and no id stands in two rows. An id without a row,
// such as stone at 1, is given no level here. Lit and unlit forms are separate blocks: lit_torch
// at 55 and lit_campfire at 51 have 14, while torch at 25 and campfire at 50 have no row. The
// empty ark sockets at 362-367 have 5 and the filled ones at 368-373 have 13. Light does not imply
// transparency: lumenite at 40 has 15 and is opaque.
const ValueIds kLightEmission[] = {
    {2.0f, "112-113, 122, 132, 143, 202, 244, 270, 412"},
    {3.0f, "43, 139, 145-146, 204, 210, 227, 263-265, 267-268, 278-279, 284, 409-410"},
    {4.0f, "66, 141, 199, 218, 230, 353"},
    {5.0f, "54, 116, 119, 188, 198, 203, 208, 228, 247, 251, 255, 266, 282, 323, 347, 359-360, 362-367, 406"},
    {6.0f, "59, 123, 200, 207, 248, 252, 256, 271, 273-274, 333, 345, 351, 398"},
    {7.0f, "88, 110, 229, 245, 249, 253, 269, 272, 281, 283, 300, 321, 342, 408"},
    {8.0f, "62, 114, 148, 209, 246, 250, 254, 276-277, 285, 325, 374"},
    {9.0f, "280, 286, 301-303, 330, 348"},
    {10.0f, "80, 117, 217, 304, 309, 313, 336, 357"},
    {11.0f, "47, 115, 305, 331, 337, 404"},
    {12.0f, "118, 130-131, 287-288, 314, 350, 361"},
    {13.0f, "133-134, 308, 344, 368-373"},
    {14.0f, "51, 55, 120, 332, 394"},
    {15.0f, "16, 40, 46, 169, 213, 307, 343, 358, 405"},
};
// Bytes of the whole array divided by the bytes of one row, here 14, so a row added above is
// counted without touching this line. The division works only where the array itself is visible
// with its full size. Through a pointer, sizeof would give the size of the pointer, which is why
// the count is kept beside the array for code that walks the rows.
const size_t kLightEmissionCount = sizeof kLightEmission / sizeof kLightEmission[0];

// The rows sort blocks roughly by material: logs have 1, planks with their slab and stairs have 2,
// and leaves and most plants have 3. Oak_log at 8, planks at 5 and oak_leaves at 11 show the three
// steps. The name rubber_log belongs to two ids, 96 and 237, and both are in the first row, so a
// search by name alone cannot tell which one is meant. An id in no row has no value here, and that
// includes tnt at 30 and the other tnt blocks at 149-168.
const ValueIds kFlammability[] = {
    {1.0f, "8-10, 76, 78, 96, 100, 125, 235, 237, 318, 389"},
    {2.0f, "5, 29, 136, 170-172, 206, 231, 311, 320"},
    {3.0f, "11-13, 31, 35-37, 49, 56-57, 68, 70-72, 75, 77, 79, 97, 101, 126, 142, 190, 192-195, 219-220, 222-225, 233-234, 236, 242-243, 319, 390-392, 416-433, 437"},
};
// Gives 3, the number of rows and not of ids. The comma after the last row adds no empty element,
// so it does not change the result.
const size_t kFlammabilityCount = sizeof kFlammability / sizeof kFlammability[0];

// Unlike the two tables above, this one is complete: each id from 0 to 447 stands in exactly one
// row, and zero has a row of its own. Changing a hardness therefore means taking the id out of its
// old row as well as adding it to the new one, splitting a range where needed. Moving 150 out of
// "149-169" leaves "149, 151-169". Slabs and stairs share the value of their full block, as stone
// at 1 and 173-174 do with 5.0. Fractions such as 0.15f are rounded floats, so an exact comparison
// needs a float, not the double 0.15.
const ValueIds kHardness[] = {
    {-1.0f, "15-17, 45-47, 108, 115, 131, 134, 213, 289, 300, 314, 330-332, 337, 359-374, 397-398"},
    {0.0f, "0, 25, 30, 35-37, 55-56, 70-72, 75, 103-104, 135, 142, 149-169, 190, 215, 233-234, 409-413, 416-433"},
    {0.15f, "192-193"},
    {0.2f, "11-13, 33, 77, 79, 97, 101, 126, 226, 236, 275, 319, 390"},
    {0.25f, "137, 324"},
    {0.3f, "14, 40, 342-343, 437"},
    {0.35f, "58, 69, 325"},
    {0.4f, "34, 38, 344"},
    {0.45f, "95, 189, 326"},
    {0.5f, "3, 6, 32, 39, 43, 53, 68, 147, 177-180, 194, 232, 312, 375-385, 388, 434"},
    {0.55f, "105, 243, 316, 339, 386"},
    {0.6f, "2, 7, 31, 52, 61, 81, 99, 107, 124, 128-129, 218, 394, 435-436"},
    {0.62f, "338"},
    {0.65f, "109, 111, 239, 315"},
    {0.7f, "106, 113, 212, 242"},
    {0.72f, "240"},
    {0.8f, "54, 57, 112, 170, 195, 219-220, 222, 224, 392-393"},
    {0.9f, "64, 223, 225"},
    {1.0f, "50-51, 62, 127, 345, 358, 401, 405, 415"},
    {1.1f, "206"},
    {1.2f, "63, 67, 118, 191, 221, 349, 391, 440-443"},
    {1.4f, "197, 214"},
    {1.5f, "29, 260, 347, 354-355, 357, 414"},
    {1.6f, "445-447"},
    {1.7f, "238, 348"},
    {1.8f, "133, 187, 231, 318, 320, 346, 389"},
    {2.0f, "4-5, 8-10, 41, 76, 78, 96, 125, 136, 148, 171-172, 175-176, 183-184, 207, 311, 341, 396, 402, 408, 438-439"},
    {2.1f, "216"},
    {2.2f, "100, 204, 340"},
    {2.4f, "235, 317, 350, 444"},
    {2.5f, "26, 28, 351, 356, 395"},
    {2.6f, "196"},
    {2.8f, "237, 321"},
    {3.0f, "18-23, 42, 44, 73-74, 80, 123, 313, 334-335, 399, 404, 406"},
    {3.2f, "119, 202, 322"},
    {3.4f, "82, 230"},
    {3.5f, "27, 117, 130, 333"},
    {3.6f, "203"},
    {3.8f, "140"},
    {4.0f, "49, 60, 66, 83, 91, 138, 144, 181-182, 185-186, 211, 217, 352-353, 387"},
    {4.2f, "122, 132, 143, 241"},
    {4.4f, "244, 323"},
    {4.5f, "110, 188, 336"},
    {4.6f, "139, 145-146, 199"},
    {4.8f, "121, 141, 201"},
    {5.0f, "1, 48, 59, 84-90, 116, 173-174, 198, 209, 245, 257, 400, 407"},
    {5.2f, "102, 200, 229"},
    {5.4f, "227, 258"},
    {5.5f, "93-94, 114, 205, 263-274, 276-288, 301-305, 307-309"},
    {5.6f, "228"},
    {5.8f, "98"},
    {6.0f, "65, 92, 208, 259, 403"},
    {6.5f, "210"},
    {7.0f, "247-256, 327"},
    {7.5f, "120"},
    {8.0f, "246, 261"},
    {9.0f, "262, 310, 328"},
    {12.0f, "290-299, 306, 329"},
    {50.0f, "24"},
};
// Gives 59 rows, which between them cover 448 ids. Like the other two counts it is a constant
// known at compile time, so it is ready before any code runs at start-up. A const at namespace
// scope is private to its source file unless an earlier declaration says extern, so other files
// can link to these tables and counts only through such declarations in the header included at the
// top.
const size_t kHardnessCount = sizeof kHardness / sizeof kHardness[0];


} // namespace tevak2::registryfigures
