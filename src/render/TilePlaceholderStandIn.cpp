// Placeholder pictures for the tiles whose painters have not landed: each tile gets a
// simple picture chosen from the words of its name, with hashed per-pixel noise so that
// no two tiles are alike.

#include "render/TilePlaceholder.h"

#include "render/AtlasBuilder.h"
#include "render/Painter.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string_view>

namespace tevak2 {

namespace {

// Edge of a layer in pixels. The painters also rely on it through plain numbers, such as 15 for
// the last row or column and 7 and 8 for the middle pair, so changing it here alone would not
// resize the pictures.
constexpr int kSize = 16;

// The tile's name in snake case, index = Tile value.
constexpr const char* kTileNames[] = {
    "stone", // 0
    "dirt", // 1
    "grass_top", // 2
    "grass_side", // 3
    "cobblestone", // 4
    "planks", // 5
    "sand", // 6
    "gravel", // 7
    "oak_log_side", // 8
    "oak_log_end", // 9
    "birch_log_side", // 10
    "birch_log_end", // 11
    "spruce_log_side", // 12
    "spruce_log_end", // 13
    "oak_leaves", // 14
    "birch_leaves", // 15
    "spruce_leaves", // 16
    "glass", // 17
    "water", // 18
    "lava", // 19
    "bedrock", // 20
    "coal_ore", // 21
    "iron_ore", // 22
    "gold_ore", // 23
    "diamond_ore", // 24
    "cinnabar_ore", // 25
    "lapis_ore", // 26
    "obsidian", // 27
    "torch", // 28
    "crafting_table_top", // 29
    "crafting_table_side", // 30
    "furnace_front", // 31
    "furnace_side", // 32
    "furnace_top", // 33
    "chest_south", // 34
    "chest_west", // 35
    "chest_end", // 36
    "bookshelf", // 37
    "tnt_side", // 38
    "tnt_top", // 39
    "tnt_bottom", // 40
    "sponge", // 41
    "ice", // 42
    "snow", // 43
    "cactus_side", // 44
    "cactus_end", // 45
    "sugarcane", // 46
    "flower", // 47
    "tall_grass", // 48
    "crack_stage0", // 49
    "crack_stage1", // 50
    "crack_stage2", // 51
    "crack_stage3", // 52
    "crack_stage4", // 53
    "crack_stage5", // 54
    "crack_stage6", // 55
    "crack_stage7", // 56
    "crack_stage8", // 57
    "crack_stage9", // 58
    "icon_heart_red", // 59
    "icon_heart_dark", // 60
    "icon_heart_white", // 61
    "icon_disc_brown", // 62
    "icon_disc_grey", // 63
    "icon_stick", // 64
    "icon_coal", // 65
    "icon_iron_ingot", // 66
    "icon_gold_ingot", // 67
    "icon_diamond", // 68
    "icon_cinnabar", // 69
    "icon_lapis_lazuli", // 70
    "icon_flint", // 71
    "icon_apple", // 72
    "icon_bread", // 73
    "icon_bowl", // 74
    "icon_tool_head_wide", // 75
    "icon_tool_head_square", // 76
    "icon_tool_head_flat", // 77
    "icon_sword_sprite", // 78
    "ashrock", // 79
    "ash_sand", // 80
    "lumenite", // 81
    "inferno_brick", // 82
    "inferno_quartz_ore", // 83
    "magma", // 84
    "second_stone", // 85
    "second_portal_frame", // 86
    "second_portal", // 87
    "inferno_portal", // 88
    "spawner", // 89
    "cobweb", // 90
    "icon_helmet_shape", // 91
    "icon_chestplate_shape", // 92
    "icon_leggings_shape", // 93
    "icon_boots_shape", // 94
    "icon_shield", // 95
    "icon_bow", // 96
    "icon_wooden_pickaxe", // 97
    "icon_stone_pickaxe", // 98
    "icon_iron_pickaxe", // 99
    "icon_diamond_pickaxe", // 100
    "icon_golden_pickaxe", // 101
    "icon_wooden_axe", // 102
    "icon_stone_axe", // 103
    "icon_iron_axe", // 104
    "icon_diamond_axe", // 105
    "icon_golden_axe", // 106
    "icon_wooden_shovel", // 107
    "icon_stone_shovel", // 108
    "icon_iron_shovel", // 109
    "icon_diamond_shovel", // 110
    "icon_golden_shovel", // 111
    "icon_wooden_sword", // 112
    "icon_stone_sword", // 113
    "icon_iron_sword", // 114
    "icon_diamond_sword", // 115
    "icon_golden_sword", // 116
    "icon_leather_helmet", // 117
    "icon_iron_helmet", // 118
    "icon_diamond_helmet", // 119
    "icon_golden_helmet", // 120
    "icon_leather_chestplate", // 121
    "icon_iron_chestplate", // 122
    "icon_diamond_chestplate", // 123
    "icon_golden_chestplate", // 124
    "icon_leather_leggings", // 125
    "icon_iron_leggings", // 126
    "icon_diamond_leggings", // 127
    "icon_golden_leggings", // 128
    "icon_leather_boots", // 129
    "icon_iron_boots", // 130
    "icon_diamond_boots", // 131
    "icon_golden_boots", // 132
    "icon_charcoal", // 133
    "icon_flint_and_steel", // 134
    "icon_eye_of_the_second", // 135
    "icon_second_pearl", // 136
    "icon_emberkin_rod", // 137
    "icon_emberkin_powder", // 138
    "icon_gunpowder", // 139
    "icon_bone", // 140
    "icon_string", // 141
    "icon_leather", // 142
    "icon_rotten_flesh", // 143
    "icon_spider_eye", // 144
    "icon_slimeball", // 145
    "icon_wailer_tear", // 146
    "icon_feather", // 147
    "icon_raw_fish", // 148
    "icon_cooked_fish", // 149
    "icon_raw_beef", // 150
    "icon_raw_porkchop", // 151
    "icon_cooked_beef", // 152
    "icon_cooked_porkchop", // 153
    "icon_bucket", // 154
    "icon_water_bucket", // 155
    "icon_bun_palace", // 156
    "icon_fry_depot", // 157
    "icon_fiber", // 158
    "icon_biomass", // 159
    "icon_pebble", // 160
    "campfire_west", // 161
    "campfire_top", // 162
    "lit_campfire_top", // 163
    "ohio_grass_top", // 164
    "ohio_grass_side", // 165
    "cursed_dirt", // 166
    "cursed_meme_block", // 167
    "torch_lit", // 168
    "corn", // 169
    "wool", // 170
    "icon_raw_mutton", // 171
    "icon_cooked_mutton", // 172
    "anthill", // 173
    "inferno_forge_west", // 174
    "inferno_forge_end", // 175
    "inferno_forge_south", // 176
    "icon_steel_ingot", // 177
    "icon_ant", // 178
    "icon_popcorn", // 179
    "icon_steel_pickaxe", // 180
    "icon_steel_axe", // 181
    "icon_steel_shovel", // 182
    "icon_steel_sword", // 183
    "broken_inferno_forge_west", // 184
    "broken_inferno_forge_end", // 185
    "broken_inferno_forge_south", // 186
    "sol_soil", // 187
    "ultra_dank_deepfried_meme_block", // 188
    "asphalt", // 189
    "oil_block", // 190
    "ohio_cavestone", // 191
    "ohio_meme_ore", // 192
    "gravestone", // 193
    "hay_bale", // 194
    "manure", // 195
    "sweet_potato_crop", // 196
    "legacy_sweet_potato_crop1", // 197
    "legacy_sweet_potato_crop2", // 198
    "server_rack", // 199
    "silicon_ore", // 200
    "bamboo", // 201
    "jungle_log_side", // 202
    "jungle_log_top", // 203
    "jungle_leaves", // 204
    "palm_log_side", // 205
    "palm_log_top", // 206
    "palm_leaves", // 207
    "icon_fire_ant", // 208
    "icon_gubby_meat", // 209
    "icon_cooked_gubby_meat", // 210
    "icon_emerald", // 211
    "icon_fox_tail", // 212
    "icon_alien_goop", // 213
    "icon_happy_bob_dimensional_gun", // 214
    "icon_water_block", // 215
    "icon_lava_block", // 216
    "icon_inferno_portal_block", // 217
    "icon_second_portal_block", // 218
    "icon_wool", // 219
    "icon_corn", // 220
    "icon_ant_plant_fiber_stew", // 221
    "icon_milk_bucket", // 222
    "icon_sweet_potato_crop", // 223
    "icon_sweet_potato", // 224
    "icon_sweet_potato_pancakes", // 225
    "icon_chicken_star", // 226
    "icon_fabco_chip", // 227
    "icon_clampy", // 228
    "icon_dovurezivi_bus", // 229
    "icon_hedge_trimmers", // 230
    "icon_physics_ball", // 231
    "icon_ram", // 232
    "icon_silicon_ingot", // 233
    "icon_coconut", // 234
    "icon_egg_sack", // 235
    "icon_fox_boots", // 236
    "icon_uranium_rod", // 237
    "icon_nuclear_waste", // 238
    "icon_power_plant", // 239
    "missing", // 240
    "power_plant", // 241
    "purple_ice", // 242
    "neodymium_ore", // 243
    "jorv_ore", // 244
    "block_of_coal", // 245
    "block_of_charcoal", // 246
    "block_of_iron", // 247
    "block_of_lapis_lazuli", // 248
    "block_of_cinnabar", // 249
    "block_of_diamond", // 250
    "block_of_gold", // 251
    "block_of_silicon", // 252
    "block_of_steel", // 253
    "block_of_jorv", // 254
    "block_of_neodymium", // 255
    "sludge", // 256
    "rubber_log_side", // 257
    "rubber_log_top", // 258
    "rubber_leaves", // 259
    "schist", // 260
    "icon_neodymium_ingot", // 261
    "icon_jorv_ingot", // 262
    "icon_compass", // 263
    "icon_magnet_rod", // 264
    "sol_grass_top", // 265
    "sol_grass_side", // 266
    "vein_wood_side", // 267
    "vein_wood_end", // 268
    "veiny_leaves", // 269
    "deep_ocean_floor", // 270
    "kelp", // 271
    "coral", // 272
    "coral_sand", // 273
    "riverbed", // 274
    "sulfur_sand", // 275
    "sulfuric_water", // 276
    "taiwan_grass_top", // 277
    "taiwan_grass_side", // 278
    "fabco_foundry_side", // 279
    "fabco_foundry_top", // 280
    "redcap_grass_top", // 281
    "redcap_grass_side", // 282
    "redcap_hat_block_west", // 283
    "icon_minimap", // 284
    "icon_zuvovoz_overworld", // 285
    "icon_zuvovoz_second", // 286
    "icon_zuvovoz_revav_ari", // 287
    "icon_zuvovoz_inferno", // 288
    "icon_zuvovoz_taiwan", // 289
    "icon_zuvovoz_sulfur", // 290
    "icon_zuvovoz_redcap", // 291
    "badge_pocket_cartographer", // 292
    "badge_silicon_island", // 293
    "badge_acid_rain_holiday", // 294
    "badge_big_red_hat", // 295
    "badge_river_runner", // 296
    "badge_sixfold", // 297
    "badge_ultimate_goal", // 298
    "badge_ready_for_anything", // 299
    "star_grass_top", // 300
    "star_grass_side", // 301
    "star_crystal_ore", // 302
    "sleepy_star_altar", // 303
    "icon_star_crystal", // 304
    "badge_starstruck", // 305
    "metal_foundry_side", // 306
    "metal_foundry_top", // 307
    "metal_foundry_front", // 308
    "levitation_block", // 309
    "firehouse_sign", // 310
    "icon_bob_fragment", // 311
    "icon_smoked_brisket_sandwich", // 312
    "icon_lava_bucket", // 313
    "icon_magnetic_dilby_ingot", // 314
    "icon_magnetic_dilby_pickaxe", // 315
    "icon_magnetic_dilby_axe", // 316
    "icon_magnetic_dilby_shovel", // 317
    "icon_magnetic_dilby_sword", // 318
    "badge_levitation_walk", // 319
    "jade_crystal", // 320
    "jade_dimensional_gate", // 321
    "lavender_marble", // 322
    "vibraphone_ore", // 323
    "vibraphone_block", // 324
    "sakura_grass_top", // 325
    "sakura_grass_side", // 326
    "sakura_log_side", // 327
    "sakura_log_end", // 328
    "sakura_leaves", // 329
    "bucket_block", // 330
    "yoga_ball", // 331
    "weed_grass_top", // 332
    "weed_grass_side", // 333
    "weed_fun_altar", // 334
    "creative_battery_block", // 335
    "marble_furnace_side", // 336
    "marble_furnace_top", // 337
    "marble_furnace_front", // 338
    "rose_gold_chandelier", // 339
    "icon_vibraphone_ingot", // 340
    "icon_berry", // 341
    "icon_kith60_scrap", // 342
    "icon_firehouse_compass", // 343
    "icon_zuvovoz_jade", // 344
    "icon_zuvovoz_weed", // 345
    "icon_zuvovoz_skyblock", // 346
    "icon_therian_tail", // 347
    "icon_kith09_stick", // 348
    "icon_retro_weed", // 349
    "icon_tailless", // 350
    "icon_rubber", // 351
    "icon_floating_fox_boots", // 352
    "icon_roasted_berry", // 353
    "homeroom_altar", // 354
    "icon_thanksgiving_stack", // 355
    "icon_homeroom_raid_activator", // 356
    "seashell", // 357
    "icon_cow_spawn_egg", // 358
    "icon_pig_spawn_egg", // 359
    "icon_sheep_spawn_egg", // 360
    "icon_chicken_spawn_egg", // 361
    "icon_fish_spawn_egg", // 362
    "icon_villager_spawn_egg", // 363
    "icon_tosko_cube_spawn_egg", // 364
    "icon_gubby_spawn_egg", // 365
    "icon_arctic_fox_spawn_egg", // 366
    "icon_kith09_spawn_egg", // 367
    "icon_tall_alien_spawn_egg", // 368
    "icon_sipling_spawn_egg", // 369
    "icon_brewling_spawn_egg", // 370
    "icon_walrus_spawn_egg", // 371
    "icon_jorv_spawn_egg", // 372
    "icon_dilby_spawn_egg", // 373
    "icon_zombie_spawn_egg", // 374
    "icon_ice_zombie_spawn_egg", // 375
    "icon_skeleton_spawn_egg", // 376
    "icon_blastling_spawn_egg", // 377
    "icon_spider_spawn_egg", // 378
    "icon_slime_spawn_egg", // 379
    "icon_secondman_spawn_egg", // 380
    "icon_gurgle_toilet_spawn_egg", // 381
    "icon_gurgle_halvorn_spawn_egg", // 382
    "icon_boiler_bot_spawn_egg", // 383
    "icon_wailer_spawn_egg", // 384
    "icon_emberkin_spawn_egg", // 385
    "icon_fenwick_spawn_egg", // 386
    "icon_tevak_spawn_egg", // 387
    "icon_sleepy_star_spawn_egg", // 388
    "icon_vespir_spawn_egg", // 389
    "icon_kith39_spawn_egg", // 390
    "icon_kith40_spawn_egg", // 391
    "icon_kith41_spawn_egg", // 392
    "icon_kith42_spawn_egg", // 393
    "icon_kith43_spawn_egg", // 394
    "icon_kith44_spawn_egg", // 395
    "icon_kith45_spawn_egg", // 396
    "icon_kith46_spawn_egg", // 397
    "icon_kith47_spawn_egg", // 398
    "icon_kith48_spawn_egg", // 399
    "icon_kith49_spawn_egg", // 400
    "icon_kith50_spawn_egg", // 401
    "icon_kith51_spawn_egg", // 402
    "icon_kith52_spawn_egg", // 403
    "icon_kith53_spawn_egg", // 404
    "icon_kith54_spawn_egg", // 405
    "icon_kith55_spawn_egg", // 406
    "icon_kith56_spawn_egg", // 407
    "icon_kith57_spawn_egg", // 408
    "icon_kith58_spawn_egg", // 409
    "icon_kith59_spawn_egg", // 410
    "icon_kith60_spawn_egg", // 411
    "icon_kith61_spawn_egg", // 412
    "icon_kith62_spawn_egg", // 413
    "icon_kith63_spawn_egg", // 414
    "icon_kith64_spawn_egg", // 415
    "icon_kith65_spawn_egg", // 416
    "icon_kith66_spawn_egg", // 417
    "icon_kith67_spawn_egg", // 418
    "icon_kith68_spawn_egg", // 419
    "icon_kith69_spawn_egg", // 420
    "icon_kith70_spawn_egg", // 421
    "icon_kith71_spawn_egg", // 422
    "icon_kith72_spawn_egg", // 423
    "icon_kith73_spawn_egg", // 424
    "icon_firehouse_employee_spawn_egg", // 425
    "icon_hostile_firehouse_employee_spawn_egg", // 426
    "icon_therian_spawn_egg", // 427
    "icon_wolfinia_spawn_egg", // 428
    "icon_mint_spawn_egg", // 429
    "icon_foxblade_spawn_egg", // 430
    "icon_rolo_spawn_egg", // 431
    "icon_weed_goblin_spawn_egg", // 432
    "icon_weed_car_spawn_egg", // 433
    "icon_homeroom_raider_spawn_egg", // 434
    "icon_rabbit_spawn_egg", // 435
    "fence", // 436
    "icon_lead", // 437
    "icon_fishing_rod", // 438
    "icon_space_helmet", // 439
    "icon_tevak4_notebook", // 440
    "icon_null_petal", // 441
    "icon_cantus_shard", // 442
    "icon_starfall_pearl", // 443
    "icon_void_silk", // 444
    "icon_lapis_lens", // 445
    "icon_glass_key", // 446
    "icon_obsidian_seal", // 447
    "icon_second_compass", // 448
    "icon_levitation_charm", // 449
    "icon_rift_bread", // 450
    "icon_observatory_map", // 451
    "icon_royal_second_relic", // 452
    "badge_second_sight", // 453
    "badge_void_botanist", // 454
    "badge_stargazer", // 455
    "badge_library_card", // 456
    "badge_bridgewalker", // 457
    "badge_royal_treasure", // 458
    "badge_air_sealed", // 459
    "badge_second_depth", // 460
    "icon_magic_mushroom", // 461
    "icon_zuvovoz_poop", // 462
    "watery_stool", // 463
    "icon_pcp", // 464
    "lavender_bricks", // 465
    "jade_crystal_bricks", // 466
    "pipe", // 467
    "uranium_deposit", // 468
    "ephedra_sinica", // 469
    "distiller_side", // 470
    "distiller_top", // 471
    "distiller_front", // 472
    "icon_ephedrine_infused_animal_urine", // 473
    "icon_ephedrine", // 474
    "icon_amphetamine", // 475
    "icon_mushroom", // 476
    "icon_fly_agaric", // 477
    "stone_bricks", // 478
    "fluffy_manure", // 479
    "grocer_taco_sign", // 480
    "icon_crafting_viewer", // 481
    "icon_kith73_balloon", // 482
    "icon_wheat_crackers", // 483
    "nuclear_tnt", // 484
    "ohio_tnt", // 485
    "inferno_tnt", // 486
    "second_tnt", // 487
    "ice_age_tnt", // 488
    "ocean_tnt", // 489
    "lava_tnt", // 490
    "mining_tnt", // 491
    "cluster_tnt", // 492
    "bouncy_tnt", // 493
    "gravity_tnt", // 494
    "lightning_tnt", // 495
    "sludge_tnt", // 496
    "coral_tnt", // 497
    "sakura_tnt", // 498
    "poop_tnt", // 499
    "weed_tnt", // 500
    "silicon_tnt", // 501
    "zuvovoz_tnt", // 502
    "black_hole_tnt", // 503
    "badge_firestarter", // 504
    "fire", // 505
    "bed", // 506
    "badge_storm_chaser", // 507
    "corn_bricks", // 508
    "crystal_bookcase", // 509
    "secondcloud", // 510
    "garlic_crop", // 511
    "garlic_crop_stage1", // 512
    "garlic_crop_stage2", // 513
    "chair", // 514
    "carpet", // 515
    "rug", // 516
    "safety_net", // 517
    "trampoline", // 518
    "sink", // 519
    "faucet", // 520
    "corn_guard_spawner", // 521
    "icon_rose_gold_helmet", // 522
    "icon_rose_gold_chestplate", // 523
    "icon_rose_gold_leggings", // 524
    "icon_rose_gold_boots", // 525
    "icon_blastling_balls", // 526
    "icon_garlic_seeds", // 527
    "icon_garlic", // 528
    "icon_coffee_beans", // 529
    "icon_coffee_cup", // 530
    "icon_book", // 531
    "icon_dna", // 532
    "icon_bacteria_vector", // 533
    "icon_insulin", // 534
    "badge_ice_to_meet_you", // 535
    "badge_this_is_fine", // 536
    "icon_corn_guard_spawn_egg", // 537
    "icon_slime_boots", // 538
    "icon_weighted_slime_boots", // 539
    "electric_ore", // 540
    "combustion_chamber_side", // 541
    "combustion_chamber_top", // 542
    "combustion_chamber_front", // 543
    "icon_golden_apple", // 544
    "icon_electric_ingot", // 545
    "sewage_pipe", // 546
    "pipe_valve", // 547
    "methane_vent", // 548
    "manure_geyser", // 549
    "septic_bricks", // 550
    "corn_furniture", // 551
    "popcorn_geyser", // 552
    "icon_empty_canister", // 553
    "icon_methane_canister", // 554
    "icon_septic_resin", // 555
    "icon_waterproof_boots", // 556
    "icon_stool_eel", // 557
    "icon_corn_carp", // 558
    "icon_dung_minnow", // 559
    "icon_scatling_raft", // 560
    "icon_scatling_stronghold_map", // 561
    "scatling_pump_station", // 562
    "sewer_pipe_terminal", // 563
    "garbage_compactor", // 564
    "sewer_conveyor", // 565
    "world_cup_turf", // 566
    "grand_purifier", // 567
    "floating_slurry_planter", // 568
    "mutant_slurry_crop", // 569
    "mutant_slurry_crop_stage1", // 570
    "mutant_slurry_crop_stage2", // 571
    "dungworm_burrow_wall", // 572
    "pre_flush_pedestal", // 573
    "dungworm_egg", // 574
    "icon_pump_gear", // 575
    "icon_scatling_scrip", // 576
    "icon_dredged_scrap", // 577
    "icon_pre_flush_relic", // 578
    "icon_septic_fertilizer", // 579
    "icon_slurry_bulb", // 580
    "icon_mutant_corn", // 581
    "icon_world_cup_trophy", // 582
    "icon_raft_storage_kit", // 583
    "icon_raft_methane_engine_kit", // 584
    "icon_raft_harpoon_kit", // 585
    "icon_raft_lantern_kit", // 586
    "icon_raft_armor_kit", // 587
    "icon_raft_dredging_kit", // 588
    "icon_grand_purifier_key", // 589
    "icon_empty_animal_cage", // 590
    "icon_caged_animal", // 591
    "icon_animal_feed", // 592
    "icon_buffalo_spawn_egg", // 593
    "limelight_turf", // 594
    "redreel_turf", // 595
    "summit_turf", // 596
    "plumage_turf", // 597
    "castle_plus_turf", // 598
    "sportsnet_turf", // 599
    "news_net_turf", // 600
    "icon_bird_spawn_egg", // 601
    "wire", // 602
    "oil_derrick_side", // 603
    "oil_derrick_top", // 604
    "oil_derrick_front", // 605
    "refinery_side", // 606
    "refinery_top", // 607
    "refinery_front", // 608
    "electric_smelter_side", // 609
    "electric_smelter_top", // 610
    "electric_smelter_front", // 611
    "icon_retired_crude_oil", // 612
    "icon_skateboard", // 613
    "icon_rollerblades", // 614
    "icon_shotgun", // 615
    "icon_shotgun_shell", // 616
    "nes_emulator_west", // 617
    "nes_emulator_end", // 618
    "nes_emulator_north", // 619
    "icon_steroid_shot", // 620
    "icon_drill_shell", // 621
    "icon_zorvek_spawn_egg", // 622
    "icon_orange_spawn_egg", // 623
    "icon_mini_sleepy_star_spawn_egg", // 624
    "icon_null_mite_spawn_egg", // 625
    "icon_pearl_wraith_spawn_egg", // 626
    "icon_glass_watcher_spawn_egg", // 627
    "icon_lapis_librarian_spawn_egg", // 628
    "icon_void_cow_spawn_egg", // 629
    "icon_second_sentinel_spawn_egg", // 630
    "icon_scatling_spawn_egg", // 631
    "icon_cornback_scatling_spawn_egg", // 632
    "icon_dung_bubble_spawn_egg", // 633
    "icon_sterling_scatlord_spawn_egg", // 634
    "icon_dungworm_spawn_egg", // 635
    "icon_septic_tank_spawn_egg", // 636
    "icon_scatling_trader_spawn_egg", // 637
    "icon_scatling_raft_spawn_egg", // 638
    "icon_stool_crab_spawn_egg", // 639
    "icon_methane_firefly_spawn_egg", // 640
    "icon_pipe_eel_spawn_egg", // 641
    "icon_clogling_spawn_egg", // 642
    "icon_scavenger_spawn_egg", // 643
    "icon_dungworm_queen_spawn_egg", // 644
    "icon_great_clog_spawn_egg", // 645
    "sakura_planks", // 646
    "goldwood_planks", // 647
    "tilled_sakura_grass_top", // 648
    "berry_sapling", // 649
    "goldwood_sapling", // 650
    "goldwood_log_side", // 651
    "goldwood_log_end", // 652
    "goldwood_leaves", // 653
    "retired_rubber_log_side", // 654
    "retired_rubber_log_end", // 655
    "soft_lavender_marble", // 656
    "light_lavender_gravel", // 657
    "dark_lavender_gravel", // 658
    "dense_rose_flint", // 659
    "nylon_cloth", // 660
    "yarn_block", // 661
    "conductive_ore", // 662
    "silicon_crystal", // 663
    "kinetic_ore", // 664
    "fire_geode_ore", // 665
    "water_geode_ore", // 666
    "thunder_geode_ore", // 667
    "leaf_geode_ore", // 668
    "moon_geode_ore", // 669
    "sun_geode_ore", // 670
    "shiny_geode_ore", // 671
    "dusk_geode_ore", // 672
    "dawn_geode_ore", // 673
    "ice_geode_ore", // 674
    "block_of_jade", // 675
    "block_of_conductivity", // 676
    "block_of_electricity", // 677
    "block_of_rubber", // 678
    "block_of_kineticism", // 679
    "block_of_potentiality", // 680
    "saturation_chamber_side", // 681
    "saturation_chamber_front", // 682
    "rubber_extractor_side", // 683
    "rubber_extractor_front", // 684
    "rubber_refiner_side", // 685
    "rubber_refiner_front", // 686
    "yarn_battery_side", // 687
    "yarn_battery_top", // 688
    "silicon_frame_constructor_side", // 689
    "silicon_frame_constructor_front", // 690
    "fracking_chamber_side", // 691
    "fracking_chamber_front", // 692
    "oil_combustion_chamber_side", // 693
    "oil_combustion_chamber_front", // 694
    "carbon_cell_side", // 695
    "carbon_cell_top", // 696
    "tree_growth_terrarium_side", // 697
    "tree_growth_terrarium_front", // 698
    "crystal_growth_chamber_side", // 699
    "crystal_growth_chamber_front", // 700
    "cat_creator_side", // 701
    "cat_creator_front", // 702
    "silicon_upgrader_side", // 703
    "silicon_upgrader_front", // 704
    "item_transfer_wire", // 705
    "machine_management_hub_side", // 706
    "machine_management_hub_front", // 707
    "electric_furnace_side", // 708
    "electric_furnace_front", // 709
    "chip_manufacturer_side", // 710
    "chip_manufacturer_front", // 711
    "wire_factory_side", // 712
    "wire_factory_front", // 713
    "advanced_oil_combustion_chamber_side", // 714
    "advanced_oil_combustion_chamber_front", // 715
    "gadget_factory_front_side", // 716
    "gadget_factory_front_front", // 717
    "gadget_factory_rear_side", // 718
    "gadget_factory_rear_front", // 719
    "hairball_battery_side", // 720
    "hairball_battery_top", // 721
    "hairball_duplicator_side", // 722
    "hairball_duplicator_front", // 723
    "ore_mining_drill_side", // 724
    "ore_mining_drill_front", // 725
    "superfuel_mixer_side", // 726
    "superfuel_mixer_front", // 727
    "superfuel_combustion_chamber_side", // 728
    "superfuel_combustion_chamber_front", // 729
    "dungeon_gate_side", // 730
    "dungeon_gate_front", // 731
    "dungeon_floor", // 732
    "fire_bricks", // 733
    "water_bricks", // 734
    "thunder_bricks", // 735
    "leaf_bricks", // 736
    "moon_bricks", // 737
    "sun_bricks", // 738
    "shiny_bricks", // 739
    "dusk_bricks", // 740
    "dawn_bricks", // 741
    "ice_bricks", // 742
    "locked_elemental_chest", // 743
    "heart_assembler_controller_side", // 744
    "heart_assembler_controller_front", // 745
    "frame_assembler_controller_side", // 746
    "frame_assembler_controller_front", // 747
    "electric_alloyer_controller_side", // 748
    "electric_alloyer_controller_front", // 749
    "heatsync_factory_controller_side", // 750
    "heatsync_factory_controller_front", // 751
    "thunder_battery_side", // 752
    "thunder_battery_top", // 753
    "multiblock_frame_block", // 754
    "heatsync", // 755
    "elemental_processing_unit_block_side", // 756
    "elemental_processing_unit_block_front", // 757
    "jade_gate_constructor_controller_side", // 758
    "jade_gate_constructor_controller_front", // 759
    "super_sucky_machine_side", // 760
    "super_sucky_machine_front", // 761
    "icon_rose_flint", // 762
    "icon_ribbon_fiber", // 763
    "icon_jade_ingot", // 764
    "icon_jade_rod", // 765
    "icon_raw_wire", // 766
    "icon_conductive_ingot", // 767
    "icon_silicon_chunk", // 768
    "icon_rubber_ingot", // 769
    "icon_static_hairball", // 770
    "icon_machine_frame", // 771
    "icon_silicon_machine_frame", // 772
    "icon_kinetic_machine_frame", // 773
    "icon_silicon_chip", // 774
    "icon_superfuel", // 775
    "icon_potential_ingot", // 776
    "icon_retired_heatsync_material", // 777
    "icon_multiblock_heart", // 778
    "icon_multiblock_machine_frame", // 779
    "icon_saturator", // 780
    "icon_wire_strippers", // 781
    "icon_flint_tiller", // 782
    "icon_rose_flint_shears", // 783
    "icon_mint_spear", // 784
    "icon_wolf_spirit_tome", // 785
    "icon_berry_seeds", // 786
    "icon_golden_apple_seeds", // 787
    "icon_pollution_viewer", // 788
    "icon_ore_gadget", // 789
    "icon_unstable_dimensional_gadget", // 790
    "icon_elemental_processing_unit", // 791
    "icon_fire_geode", // 792
    "icon_water_geode", // 793
    "icon_thunder_geode", // 794
    "icon_leaf_geode", // 795
    "icon_moon_geode", // 796
    "icon_sun_geode", // 797
    "icon_shiny_geode", // 798
    "icon_dusk_geode", // 799
    "icon_dawn_geode", // 800
    "icon_ice_geode", // 801
    "icon_fire_dungeon_key", // 802
    "icon_water_dungeon_key", // 803
    "icon_thunder_dungeon_key", // 804
    "icon_leaf_dungeon_key", // 805
    "icon_moon_dungeon_key", // 806
    "icon_sun_dungeon_key", // 807
    "icon_shiny_dungeon_key", // 808
    "icon_dusk_dungeon_key", // 809
    "icon_dawn_dungeon_key", // 810
    "icon_ice_dungeon_key", // 811
    "icon_fire_heart", // 812
    "icon_water_heart", // 813
    "icon_thunder_heart", // 814
    "icon_leaf_heart", // 815
    "icon_moon_heart", // 816
    "icon_sun_heart", // 817
    "icon_shiny_heart", // 818
    "icon_dusk_heart", // 819
    "icon_dawn_heart", // 820
    "icon_ice_heart", // 821
    "icon_sakura_pickaxe", // 822
    "icon_sakura_axe", // 823
    "icon_sakura_shovel", // 824
    "icon_sakura_sword", // 825
    "icon_lavender_pickaxe", // 826
    "icon_lavender_axe", // 827
    "icon_lavender_shovel", // 828
    "icon_lavender_sword", // 829
    "icon_goldwood_pickaxe", // 830
    "icon_goldwood_axe", // 831
    "icon_goldwood_shovel", // 832
    "icon_goldwood_sword", // 833
    "icon_rubber_pickaxe", // 834
    "icon_rubber_axe", // 835
    "icon_rubber_shovel", // 836
    "icon_rubber_sword", // 837
    "icon_silicon_pickaxe", // 838
    "icon_silicon_axe", // 839
    "icon_silicon_shovel", // 840
    "icon_silicon_sword", // 841
    "icon_electric_pickaxe", // 842
    "icon_kinetic_pickaxe", // 843
    "icon_kinetic_axe", // 844
    "icon_kinetic_shovel", // 845
    "icon_kinetic_sword", // 846
    "icon_pickaxe_of_the_fire_heart", // 847
    "icon_retired_water_pickaxe", // 848
    "icon_retired_thunder_pickaxe", // 849
    "icon_retired_leaf_pickaxe", // 850
    "icon_retired_moon_pickaxe", // 851
    "icon_retired_sun_pickaxe", // 852
    "icon_retired_shiny_pickaxe", // 853
    "icon_retired_dusk_pickaxe", // 854
    "icon_retired_dawn_pickaxe", // 855
    "icon_retired_ice_pickaxe", // 856
    "icon_helmet_of_the_water_heart", // 857
    "icon_axe_of_the_leaf_heart", // 858
    "icon_boots_of_the_thunder_heart", // 859
    "icon_leggings_of_the_moon_heart", // 860
    "icon_chestplate_of_the_sun_heart", // 861
    "icon_charm_of_the_shiny_heart", // 862
    "icon_sword_of_the_dusk_heart", // 863
    "icon_sword_of_the_dawn_heart", // 864
    "icon_shovel_of_the_ice_heart", // 865
    "icon_kinetic_ingot", // 866
    "icon_donkey_spawn_egg", // 867
    "icon_zint_spawn_egg", // 868
    "icon_zuvovoz_spawn_egg", // 869
    "icon_shrill_otter_spawn_egg", // 870
    "icon_deal_dough_spawn_egg", // 871
    "icon_peanut_butter", // 872
    "sakura_dirt", // 873
    "elemental_chest", // 874
    "liminal_latte_gateway", // 875
    "whipped_cream_top", // 876
    "strawberry_foam_top", // 877
    "taro_foam_top", // 878
    "blackberry_foam_top", // 879
    "pumpkin_spice_foam_top", // 880
    "honey_foam_top", // 881
    "matcha_foam_top", // 882
    "mint_foam_top", // 883
    "pistachio_foam_top", // 884
    "blueberry_foam_top", // 885
    "cherry_foam_top", // 886
    "coffee_grounds", // 887
    "espresso_stone", // 888
    "caramel_sand", // 889
    "biscotti_log_side", // 890
    "matcha_leaves", // 891
    "liminal_wallpaper", // 892
    "damp_carpet", // 893
    "fluorescent_light", // 894
    "pool_tile", // 895
    "coffin", // 896
    "vantosh_cage", // 897
    "vantosh_cage_lock", // 898
    "crucible_panel", // 899
    "crucible_metal", // 900
    "crucible_button_top", // 901
    "crucible_door", // 902
    "crucible_lift", // 903
    "crucible_pedestal_top", // 904
    "crucible_sign", // 905
    "propulsion_gel", // 906
    "repulsion_gel", // 907
    "conversion_gel", // 908
    "adhesion_gel", // 909
    "lubricant_gel", // 910
    "icon_liquid_dispersal_gun", // 911
    "icon_pig_fat", // 912
    "icon_lye", // 913
    "icon_soap", // 914
    "icon_lubricant", // 915
    "icon_liminal_latte", // 916
    "icon_test_cube", // 917
    "icon_vezava_spawn_egg", // 918
    "icon_coffin_rabbit_spawn_egg", // 919
    "icon_vantosh_spawn_egg", // 920
    "icon_furry_spawn_egg", // 921
    "icon_object_show_character_spawn_egg", // 922
    "icon_tevak8dos_spawn_egg", // 923
    "icon_snap_vine_spawn_egg", // 924
    "icon_skywhale_spawn_egg", // 925
    "icon_gustcloud_spawn_egg", // 926
    "icon_runbird_spawn_egg", // 927
    "icon_slab_golem_spawn_egg", // 928
    "icon_sky_matron_spawn_egg", // 929
    "icon_solar_warden_spawn_egg", // 930
    "icon_teaser_wand", // 931
    "icon_hologram_cat_spawn_egg", // 932
    "icon_dungeon_brute_spawn_egg", // 933
    "icon_dungeon_caster_spawn_egg", // 934
    "icon_dungeon_skitter_spawn_egg", // 935
    "icon_portal_gun", // 936
    "zodazed_portal", // 937
    "zodazed_turf_top", // 938
    "zodazed_turf_side", // 939
    "zodazed_soil", // 940
    "zodazed_stone", // 941
    "zodazed_bark_side", // 942
    "zodazed_bark_end", // 943
    "zodazed_canopy", // 944
    "zodazed_glowcap", // 945
    "zodazed_fall", // 946
    "zodazed_sign", // 947
    "zodazed_school_floor", // 948
    "zodazed_school_wall", // 949
    "zodazed_school_ceiling", // 950
    "zodazed_school_desk", // 951
    "icon_rainbow_stone", // 952
    "icon_rainbow_heart", // 953
    "icon_creative_battery", // 954
    "icon_jade_spade", // 955
    "icon_softbody_ball", // 956
    "icon_wobble_toy", // 957
    "shiny_moon_crystal", // 958
    "icon_lunar_trinitys_gift", // 959
    "icon_horned_gem", // 960
    "icon_lunar_pliers", // 961
    "icon_jorvs_portal_gun", // 962
    "bordentown_truck_stop_sign", // 963
    "broken_ice_cream_machine_west", // 964
    "broken_ice_cream_machine_north", // 965
    "ice_cream_machine_west", // 966
    "ice_cream_machine_north", // 967
    "icon_ice_cream", // 968
    "badge_exit7_a", // 969
    "icon_oriel_spawn_egg", // 970
    "zodazed_fall_up", // 971
    "icon_numeral_spawn_egg", // 972
    "icon_feep_spawn_egg", // 973
    "icon_fig_spawn_egg", // 974
    "icon_fow_spawn_egg", // 975
    "icon_fowl_spawn_egg", // 976
    "icon_softbody_i", // 977
    "icon_softbody_o", // 978
    "icon_softbody_t", // 979
    "icon_softbody_s", // 980
    "icon_softbody_z", // 981
    "icon_softbody_j", // 982
    "icon_softbody_l", // 983
    "zodazed_school_door", // 984
    "zodazed_school_door_upper", // 985
    "zodazed_school_board", // 986
    "zodazed_school_locker", // 987
    "zodazed_school_sign", // 988
    "wire_socket", // 989
    "zodazed_school_clock", // 990
    "zodazed_school_room0", // 991
    "zodazed_school_room1", // 992
    "zodazed_school_room2", // 993
    "zodazed_school_room3", // 994
    "zodazed_school_room4", // 995
    "zodazed_school_room5", // 996
    "zodazed_school_room6", // 997
    "zodazed_school_room7", // 998
    "compact_zodazed_fall", // 999
    "icon_numeral_sol", // 1000
    "zodazed_fall_north", // 1001
    "zodazed_fall_south", // 1002
    "zodazed_fall_west", // 1003
    "zodazed_fall_east", // 1004
    "compact_zodazed_fall_up", // 1005
    "compact_zodazed_fall_north", // 1006
    "compact_zodazed_fall_south", // 1007
    "compact_zodazed_fall_west", // 1008
    "compact_zodazed_fall_east", // 1009
    "ark_frame", // 1010
    "ark_passage", // 1011
    "ark_socket_overworld", // 1012
    "ark_socket_inferno", // 1013
    "ark_socket_second", // 1014
    "ark_socket_bob", // 1015
    "ark_socket_jade", // 1016
    "ark_socket_weed", // 1017
    "ark_socket_overworld_filled", // 1018
    "ark_socket_inferno_filled", // 1019
    "ark_socket_second_filled", // 1020
    "ark_socket_bob_filled", // 1021
    "ark_socket_jade_filled", // 1022
    "ark_socket_weed_filled", // 1023
    "icon_vantosh_shard", // 1024
    "icon_bottled_repulsion_gel", // 1025
    "icon_bottled_propulsion_gel", // 1026
    "icon_propulsion_powder", // 1027
    "icon_slipstream_lubricant", // 1028
    "icon_glass_bottle", // 1029
    "icon_latte_water_bottle", // 1030
    "icon_portal_fluid", // 1031
    "icon_cervical_dislocator", // 1032
    "icon_boymoder_spawn_egg", // 1033
    "icon_winter_spawn_egg", // 1034
    "icon_chisel", // 1035
    "short_grass", // 1036
    "fern", // 1037
    "dead_bush", // 1038
    "reeds", // 1039
    "dandelion", // 1040
    "cornflower", // 1041
    "oxeye_daisy", // 1042
    "tulip", // 1043
    "allium", // 1044
    "bluebell", // 1045
    "lily_of_the_valley", // 1046
    "lavender", // 1047
    "sunflower", // 1048
    "foxglove", // 1049
    "edelweiss", // 1050
    "brown_mushroom", // 1051
    "red_mushroom", // 1052
    "lily_pad", // 1053
    "coarse_dirt", // 1054
    "podzol_top", // 1055
    "podzol_side", // 1056
    "dirt_path_top", // 1057
    "dirt_path_side", // 1058
    "moss_block", // 1059
    "mossy_cobblestone", // 1060
    "icon_bone_meal", // 1061
    "bricks", // 1062
    "plaster", // 1063
    "red_plaster", // 1064
    "yellow_plaster", // 1065
    "blue_plaster", // 1066
    "sheet_metal", // 1067
    "roof_tiles", // 1068
};
// Checks the number of names but not their order. paintLayer looks a name up by tile index, so two
// swapped names still compile and simply swap the two pictures.
static_assert(std::size(kTileNames) == kTileCount);

// Channels are ints rather than bytes so that shading may leave the range 0 to 255 between steps.
// Canvas::put brings them back into range when the pixel is stored.
struct Rgb {
    int r;
    int g;
    int b;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kHandle{122, 86, 48};
constexpr Rgb kDirt{125, 90, 60};
constexpr Rgb kGrey{128, 128, 130};

// Adds the same amount to each channel without clamping. {122, 86, 48} shaded by -50 is {72, 36,
// -2}, and the -2 becomes 0 at the store. Clamping here would lose what a later shade or noise
// step adds back.
Rgb shade(Rgb c, int d)
{
    return {c.r + d, c.g + d, c.b + d};
}

// Whole-number blend: percentB 0 returns a, 100 returns b, and fractions are cut off. {202, 230,
// 242} with 60 percent white gives (202 * 40 + 255 * 60) / 100 = 233 for red. Callers keep
// percentB within 0 to 100.
Rgb mixRgb(Rgb a, Rgb b, int percentB)
{
    const int pa = 100 - percentB;
    return {(a.r * pa + b.r * percentB) / 100, (a.g * pa + b.g * percentB) / 100, (a.b * pa + b.b * percentB) / 100};
}

// Scrambles a 32-bit value so that each input bit can reach the low bits, which the painters read
// with small masks and remainders. The multiplications alone carry changes upwards, and the right
// shifts bring them down again. Unsigned overflow wraps by definition, so results are the same on
// each run. Zero maps to zero.
uint32_t placeholderMix(uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    v ^= v >> 16;
    return v;
}

// Turns a pixel position and a seed into one repeatable number. The casts to unsigned come before
// the products, so negative or large coordinates wrap instead of overflowing a signed int. Nothing
// is stored between calls: the order in which pixels are painted has no effect on their noise.
uint32_t placeholderHash(int x, int y, uint32_t seed)
{
    return placeholderMix(static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u);
}

// The 32-bit FNV-1a hash: xor a byte in, then multiply. The cast to uint8_t keeps the result the
// same whether plain char is signed or not. An empty name returns the starting value.
uint32_t nameHash(std::string_view s)
{
    uint32_t h = 2166136261u;
    for (char ch : s)
        h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    return h;
}

// A mid-bright colour of the hue h picks, for names that no colour word matches.
Rgb hueColour(uint32_t h, int value = 190, int low = 70)
{
    // Splits the hue circle into six sectors of 60 degrees; f is how far the moving channel has
    // travelled from low towards value. With the defaults, h = 90 gives sector 1 and f = 30 * 120
    // / 60 = 60, so the colour is {130, 190, 70}. value must not be below low.
    const int hue = static_cast<int>(h % 360);
    const int sector = hue / 60;
    const int f = (hue % 60) * (value - low) / 60;
    // In each sector one channel stays at value, one at low and the third moves. Rising and
    // falling sectors alternate so that neighbours meet: hue 59 gives {190, 188, 70} and hue 60
    // gives {190, 190, 70}. The default case is sector 5, the last one the remainder by 360 can
    // produce.
    switch (sector) {
    case 0:
        return {value, low + f, low};
    case 1:
        return {value - f, value, low};
    case 2:
        return {low, value, low + f};
    case 3:
        return {low, value - f, value};
    case 4:
        return {low + f, low, value};
    default:
        return {value, low, value - f};
    }
}

// Finds the word anywhere in the name, not just between underscores: corn is found in popcorn, and
// gold in goldwood. That is why the order of tests matters wherever names are sorted by this
// function.
bool has(std::string_view s, std::string_view w)
{
    return s.find(w) != std::string_view::npos;
}

// Stops at the first hit and returns false for an empty list. The order of the words inside one
// list has no effect on the result; the order of separate calls does.
bool hasAny(std::string_view s, std::initializer_list<std::string_view> words)
{
    for (std::string_view w : words) {
        if (has(s, w))
            return true;
    }
    return false;
}

// substr cuts the count down to what is there, so a name shorter than the prefix simply compares
// unequal.
bool startsWith(std::string_view s, std::string_view w)
{
    return s.substr(0, w.size()) == w;
}

// The size test must come first: with a suffix longer than the name, the subtraction would wrap to
// a huge offset and substr would throw.
bool endsWith(std::string_view s, std::string_view w)
{
    return s.size() >= w.size() && s.substr(s.size() - w.size()) == w;
}

// Pairs a word with the base colour of the names that contain it. The painters shade this colour
// up and down, so values near 0 or 255 lose part of their shading to the clamp.
struct Material {
    const char* word;
    Rgb colour;
};

// First match wins, so longer and more specific words come before the words they contain.
constexpr Material kMaterials[] = {
    {"power_plant", {70, 200, 220}},
    {"cinnabar", {185, 30, 30}},
    {"lumenite", {235, 205, 110}},
    {"cobblestone", {118, 118, 120}},
    {"stone_brick", {140, 140, 142}},
    {"obsidian", {38, 26, 56}},
    {"bedrock", {62, 62, 64}},
    {"ashrock", {112, 42, 42}},
    {"ash_sand", {88, 68, 52}},
    {"quartz", {232, 226, 214}},
    {"inferno", {104, 32, 38}},
    {"magma", {150, 62, 22}},
    {"lapis", {42, 72, 172}},
    {"rose_gold", {226, 160, 150}},
    {"goldwood", {204, 162, 72}},
    {"gold", {242, 202, 62}},
    {"iron", {206, 196, 184}},
    {"diamond", {92, 222, 230}},
    {"emerald", {62, 200, 102}},
    {"charcoal", {64, 54, 48}},
    {"coal", {46, 46, 50}},
    {"silicon", {122, 132, 154}},
    {"neodymium", {152, 150, 172}},
    {"uranium", {112, 202, 62}},
    {"jade", {72, 172, 122}},
    {"sakura", {236, 170, 192}},
    {"lavender", {182, 150, 212}},
    {"purple", {142, 82, 192}},
    {"marble", {222, 216, 226}},
    {"zodazed", {92, 162, 172}},
    {"crucible", {212, 212, 218}},
    {"espresso", {74, 48, 34}},
    {"coffee", {112, 74, 48}},
    {"latte", {196, 160, 120}},
    {"caramel", {202, 142, 72}},
    {"matcha", {122, 172, 82}},
    {"cream", {246, 236, 220}},
    {"strawberry", {232, 122, 142}},
    {"taro", {182, 152, 202}},
    {"blackberry", {72, 42, 82}},
    {"pumpkin", {222, 132, 42}},
    {"honey", {232, 172, 52}},
    {"mint", {152, 222, 182}},
    {"pistachio", {172, 202, 122}},
    {"blueberry", {72, 82, 172}},
    {"cherry", {192, 42, 62}},
    {"biscotti", {202, 162, 112}},
    {"bread", {206, 152, 82}},
    {"apple", {206, 42, 42}},
    {"beef", {196, 82, 72}},
    {"pork", {232, 142, 142}},
    {"mutton", {192, 82, 82}},
    {"meat", {196, 92, 82}},
    {"fish", {122, 162, 202}},
    {"berry", {192, 42, 82}},
    {"potato", {206, 152, 82}},
    {"bowl", {152, 112, 72}},
    {"second", {222, 216, 162}},
    {"ohio", {132, 92, 142}},
    {"cursed", {112, 72, 122}},
    {"meme", {202, 122, 202}},
    {"star", {232, 222, 142}},
    {"taiwan", {82, 162, 92}},
    {"redcap", {192, 42, 42}},
    {"weed", {92, 152, 62}},
    {"sulfur", {212, 202, 72}},
    {"sludge", {92, 112, 52}},
    {"manure", {112, 82, 46}},
    {"poop", {112, 82, 46}},
    {"stool", {122, 92, 52}},
    {"dung", {104, 78, 44}},
    {"septic", {96, 90, 62}},
    {"sewer", {92, 96, 82}},
    {"sewage", {92, 96, 82}},
    {"scatling", {132, 102, 62}},
    {"slurry", {122, 132, 62}},
    {"popcorn", {246, 236, 196}},
    {"corn", {232, 202, 82}},
    {"hay", {212, 182, 72}},
    {"soil", {110, 80, 52}},
    {"oil", {40, 40, 46}},
    {"asphalt", {54, 54, 58}},
    {"server", {62, 66, 76}},
    {"steel", {172, 176, 186}},
    {"metal", {156, 160, 170}},
    {"water", {42, 92, 212}},
    {"lava", {232, 92, 22}},
    {"fire", {242, 122, 32}},
    {"thunder", {242, 222, 82}},
    {"moon", {202, 202, 232}},
    {"sun", {252, 202, 82}},
    {"shiny", {232, 232, 252}},
    {"dusk", {112, 82, 152}},
    {"dawn", {252, 172, 122}},
    {"leaf", {72, 162, 62}},
    {"ice", {162, 202, 242}},
    {"snow", {240, 244, 250}},
    {"sand", {222, 206, 152}},
    {"gravel", {132, 126, 122}},
    {"podzol", {102, 72, 42}},
    {"dirt", {125, 90, 60}},
    {"moss", {82, 122, 52}},
    {"grass", {92, 162, 62}},
    {"turf", {82, 170, 70}},
    {"kelp", {52, 122, 62}},
    {"coral", {242, 112, 122}},
    {"bamboo", {122, 172, 72}},
    {"cactus", {62, 142, 62}},
    {"oak", {112, 86, 52}},
    {"birch", {216, 206, 172}},
    {"spruce", {72, 52, 32}},
    {"jungle", {102, 82, 42}},
    {"palm", {152, 122, 82}},
    {"rubber", {72, 72, 62}},
    {"vein", {122, 42, 52}},
    {"planks", {172, 132, 82}},
    {"wood", {152, 112, 72}},
    {"log", {112, 86, 52}},
    {"table", {152, 112, 72}},
    {"chest", {162, 112, 52}},
    {"book", {152, 112, 72}},
    {"fence", {152, 112, 72}},
    {"chair", {152, 112, 72}},
    {"wool", {236, 236, 236}},
    {"yarn", {212, 102, 122}},
    {"nylon", {202, 202, 222}},
    {"cloth", {202, 202, 222}},
    {"feather", {236, 236, 242}},
    {"bone", {232, 226, 206}},
    {"string", {232, 232, 232}},
    {"leather", {142, 92, 52}},
    {"flint", {62, 62, 66}},
    {"stick", {122, 86, 48}},
    {"glass", {202, 230, 242}},
    {"portal", {122, 52, 202}},
    {"tnt", {202, 52, 42}},
    {"sponge", {212, 202, 82}},
    {"brick", {162, 82, 62}},
    {"plaster", {226, 220, 210}},
    {"red", {192, 52, 46}},
    {"yellow", {232, 202, 62}},
    {"blue", {62, 92, 202}},
    {"green", {72, 162, 72}},
    {"white", {236, 236, 236}},
    {"black", {32, 32, 34}},
    {"torch", {252, 202, 92}},
    {"pipe", {142, 142, 152}},
    {"wire", {202, 122, 62}},
    {"stone", {125, 125, 125}},
};
// Adding or removing a material means changing this count. The check says nothing about order:
// rose_gold and goldwood have to stay ahead of gold, charcoal ahead of coal, popcorn ahead of
// corn, and the plain word stone comes last, after cobblestone and stone_brick.
static_assert(std::size(kMaterials) == 149);

// Returns the first colour in table order whose word occurs in the name. With no match it sets
// found to false and derives a hue from the name itself, so a tile keeps its colour when others
// are inserted before it. paintLayer reads found to give ores without a material a stronger hue:
// iron_ore matches iron, while vibraphone_ore matches nothing.
Rgb materialColour(std::string_view name, bool& found)
{
    for (const Material& m : kMaterials) {
        if (has(name, m.word)) {
            found = true;
            return m.colour;
        }
    }
    found = false;
    return hueColour(nameHash(name));
}

// One layer of the atlas and the tile's own hash stream.
class Canvas {
public:
    // Borrows the layer, which must hold 16 * 16 * 4 = 1024 bytes and outlive the canvas. The seed
    // separates the tiles: two canvases with different seeds draw different noise at the same
    // pixel.
    Canvas(uint8_t* layer, uint32_t seed) : m_px(layer), m_seed(seed) {}

    // Replaces the pixel, alpha included, rather than blending with what is there. Painters
    // therefore work from back to front, and a translucent pixel laid over an opaque one makes
    // that spot translucent. Pixels that are not put keep what the layer held before.
    void put(int x, int y, Rgb c, int a = 255)
    {
        // One test for four bounds. A negative coordinate turns into a huge unsigned value, and 16
        // or more sets a bit above the low four, so the combined value passes 15 exactly when x or
        // y is outside 0 to 15. Blades and cracks that run off the tile count on this clipping.
        if ((static_cast<unsigned>(x) | static_cast<unsigned>(y)) > 15u)
            return;
        // Four bytes a pixel and 64 a row, top row first: pixel (3, 2) starts at byte 2 * 64 + 3 *
        // 4 = 140.
        uint8_t* p = m_px + y * kSize * 4 + x * 4;
        p[0] = clampByte(c.r);
        p[1] = clampByte(c.g);
        p[2] = clampByte(c.b);
        p[3] = clampByte(a);
    }

    // The salt opens a separate stream for each decision. Noise uses salt 0, so the painters pass
    // other salts when they choose shapes; with a shared salt, the same pixels would turn out both
    // noisy and chosen in a visible pattern. The multiplier keeps small salts far apart in the
    // seed.
    uint32_t hash(int x, int y, uint32_t salt = 0) const { return placeholderHash(x, y, m_seed + salt * 0x9E3779B9u); }

    // Spreads the hash over -amplitude to +amplitude, both ends included: amplitude 12 takes the
    // remainder by 25, 0 to 24, and subtracts 12. Zero or less returns 0 at once, so the remainder
    // is taken by a positive number.
    int noise(int x, int y, int amplitude, uint32_t salt = 0) const
    {
        if (amplitude <= 0)
            return 0;
        return static_cast<int>(hash(x, y, salt) % static_cast<uint32_t>(2 * amplitude + 1)) - amplitude;
    }

    // Applies one noise value to all three channels, so the grain changes brightness by equal
    // steps and leaves the tint alone. Noise depends on the position and not on the call, so
    // painting a pixel twice with the same arguments gives the same result.
    void putNoisy(int x, int y, Rgb c, int amplitude, int a = 255) { put(x, y, shade(c, noise(x, y, amplitude)), a); }

private:
    // Without the clamp, a channel of 260 would wrap to 4 and leave a dark dot in a bright area.
    static uint8_t clampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

    uint8_t* m_px;
    uint32_t m_seed;
};

// Magenta and near-black squares of 8 pixels. Bit 3 of x ^ y is set when x and y lie in different
// halves, so the top left and bottom right squares are dark. No noise is added here, which keeps
// the mark for a missing tile easy to recognise.
void paintChecker(Canvas& c)
{
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x)
            c.put(x, y, ((x ^ y) & 8) != 0 ? Rgb{240, 20, 240} : Rgb{20, 20, 20});
    }
}

// Noisy ground with ten speckles on top; the fallback look of paintLayer and the rock under ores.
void paintStoneLike(Canvas& c, Rgb col, int amplitude)
{
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x)
            c.putNoisy(x, y, col, amplitude);
    }
    for (int i = 0; i < 10; ++i) {
        // One hash feeds the whole speckle: bits 0 to 3 give x, bits 4 to 7 give y and bit 8 picks
        // dark or light. 0x135 means x = 5, y = 3 and a dark speckle, -26. Masking keeps both
        // coordinates inside the tile. Speckles may land on each other, so a tile can show fewer
        // than ten.
        const uint32_t h = c.hash(i, 99, 7);
        const int d = (h & 256u) != 0 ? -26 : 20;
        c.putNoisy(static_cast<int>(h & 15u), static_cast<int>((h >> 4) & 15u), shade(col, d), 6);
    }
}

// Draws random walks from near the centre; more and longer walks for higher stages. Stage 0 makes
// 2 walks of 3 to 5 pixels, stage 9 makes 11 of 7 to 9. Each stage is its own tile with its own
// seed, so a later stage is not the earlier one with lines added.
void paintCrack(Canvas& c, int stage)
{
    const int walks = 2 + stage;
    for (int w = 0; w < walks; ++w) {
        const uint32_t h = c.hash(w, 0, 3);
        int x = 6 + static_cast<int>(h % 4u);
        int y = 6 + static_cast<int>((h >> 2) % 4u);
        const int steps = 3 + stage / 2 + static_cast<int>((h >> 4) % 3u);
        for (int s = 0; s < steps; ++s) {
            c.put(x, y, {28, 28, 30}, 190);
            // Moves one pixel along one axis. Bit 0 picks the axis, bit 1 the direction along x,
            // bit 2 the direction along y: 3 steps right, 1 left, 4 down, 0 up. A walk may cross
            // itself or leave the tile, where put drops its pixels.
            const uint32_t d = c.hash(w, s, 5) % 8u;
            x += (d & 1u) != 0 ? ((d & 2u) != 0 ? 1 : -1) : 0;
            y += (d & 1u) == 0 ? ((d & 4u) != 0 ? 1 : -1) : 0;
        }
    }
}

// Chooses the host rock from the name and scatters clusters of the ore colour over it. The ore
// colour comes from the caller, because the name may hold words for both: inferno_quartz_ore is
// quartz on dark red rock.
void paintOre(Canvas& c, std::string_view name, Rgb ore)
{
    Rgb rock = kGrey;
    if (has(name, "inferno"))
        rock = {112, 42, 42};
    else if (has(name, "second"))
        rock = {222, 216, 162};
    else if (has(name, "ohio"))
        rock = {92, 82, 102};
    // The rock covers the whole layer and so has to be painted before the clusters.
    paintStoneLike(c, rock, 12);
    // Four clusters of four or five pixels. Their centres lie within 2 to 12, so the neighbours
    // one step away stay within 1 to 13 and no cluster is cut by the tile edge. The left pixel is
    // lighter and the lower ones darker, which makes the cluster look raised. Bit 12 of the hash
    // adds the fifth pixel.
    for (int b = 0; b < 4; ++b) {
        const uint32_t h = c.hash(b, 50, 11);
        const int cx = 2 + static_cast<int>(h % 11u);
        const int cy = 2 + static_cast<int>((h >> 4) % 11u);
        c.putNoisy(cx, cy, ore, 10);
        c.putNoisy(cx + 1, cy, ore, 10);
        c.putNoisy(cx, cy + 1, shade(ore, -22), 10);
        if ((h & 0x1000u) != 0)
            c.putNoisy(cx + 1, cy + 1, shade(ore, -34), 8);
        c.putNoisy(cx - 1, cy, shade(ore, 30), 6);
    }
}

// Noise with about one pixel in seven darkened as a blade. The choice uses its own salt, so dark
// blades are independent of the grain. Turf, podzol and the end of a cactus share this picture,
// each in its own colour.
void paintGrassTop(Canvas& c, Rgb col)
{
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int blade = c.hash(x, y, 9) % 7u == 0 ? -26 : 0;
            c.putNoisy(x, y, shade(col, blade), 14);
        }
    }
}

// withSoil false: only the grass band, over a soil picture already in place.
void paintGrassSide(Canvas& c, Rgb top, bool withSoil = true)
{
    // Each column gets its own band height of 3 to 5 pixels, which makes the lower edge of the
    // grass ragged. With withSoil false the inner loop ends at the band, so the pixels below it
    // keep the picture painted earlier.
    for (int x = 0; x < kSize; ++x) {
        const int band = 3 + static_cast<int>(c.hash(x, 0, 13) % 3u);
        for (int y = 0; y < (withSoil ? kSize : band); ++y)
            c.putNoisy(x, y, y < band ? top : kDirt, y < band ? 12 : 14);
    }
}

// Shade is chosen once per column and kept over its full height, which gives upright streaks of
// bark. The three base shades are -12, 0 and 12, and about one column in five drops by 24 more, so
// the darkest groove is -36.
void paintLogSide(Canvas& c, Rgb bark)
{
    for (int x = 0; x < kSize; ++x) {
        const uint32_t h = c.hash(x, 0, 17);
        const int stripe = static_cast<int>(h % 3u) * 12 - 12 - (h % 5u == 0 ? 24 : 0);
        for (int y = 0; y < kSize; ++y)
            c.putNoisy(x, y, shade(bark, stripe), 7);
    }
}

// Growth rings inside a border of bark. The wood is 40 percent bark colour and 60 percent pale
// brown, so that the ends of different logs still differ.
void paintLogEnd(Canvas& c, Rgb bark)
{
    const Rgb inner = mixRgb(bark, {206, 166, 106}, 60);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Square rings, counted outwards from the centre.
            const int d = std::max(std::abs(2 * x + 1 - kSize), std::abs(2 * y + 1 - kSize)) / 2;
            // Doubling the coordinates puts the centre between pixels 7 and 8. Pixel 7 gives |15 -
            // 16| / 2 = 0 and pixel 0 gives |1 - 16| / 2 = 7, so ring 7 is the outermost pixel
            // line, painted as bark. Even rings are darker than odd ones.
            if (d >= 7)
                c.putNoisy(x, y, bark, 8);
            else
                c.putNoisy(x, y, shade(inner, d % 2 == 0 ? -18 : 0), 6);
        }
    }
}

// Four boards of four rows each; the last row of a board is the dark seam to the next. Everything
// that belongs to a board is hashed from its number, so it stays the same over the board's rows.
void paintPlanks(Canvas& c, Rgb col)
{
    for (int y = 0; y < kSize; ++y) {
        const int board = y / 4;
        const uint32_t hb = c.hash(board, 0, 19);
        // Steps of 5 plus a jitter of 0 to 3 keep the joints of neighbouring boards in different
        // columns: board 2 has its joint in 10 to 13, board 3 in 15, 0, 1 or 2. The remainder by
        // 16 brings 16 to 18 back into the tile.
        const int joint = static_cast<int>((board * 5 + hb % 4u) % 16u);
        const int boardShade = static_cast<int>(hb % 3u) * 8 - 8;
        for (int x = 0; x < kSize; ++x) {
            // Seam and joint replace the board's shade, so they are equally dark on each board.
            // The grain subtracts from it instead, and so follows a lighter or darker board.
            int d = boardShade;
            if (y % 4 == 3)
                d = -36;
            else if (x == joint)
                d = -30;
            else if (c.hash(x, y, 21) % 9u == 0)
                d -= 14;
            c.putNoisy(x, y, shade(col, d), 6);
        }
    }
}

// Running bond: courses of four rows, bricks of eight columns, odd courses shifted by four. Mortar
// takes the last row of a course and the last column of a brick, so upright joints fall on columns
// 7 and 15 in even courses and on 3 and 11 in odd ones.
void paintBricks(Canvas& c, Rgb col)
{
    const Rgb mortar = mixRgb(col, {206, 200, 190}, 70);
    for (int y = 0; y < kSize; ++y) {
        const int row = y / 4;
        const int offset = row % 2 != 0 ? 4 : 0;
        for (int x = 0; x < kSize; ++x) {
            if (y % 4 == 3 || (x + offset) % 8 == 7) {
                c.putNoisy(x, y, mortar, 5);
            } else {
                // Hashing the brick's own number gives all its pixels one shade out of -12, -6, 0,
                // 6 and 12. The shift must be added before the division by 8, as in the joint
                // test; otherwise the shade would change in the middle of a brick.
                const int brick = static_cast<int>(c.hash((x + offset) / 8, row, 23) % 5u) * 6 - 12;
                c.putNoisy(x, y, shade(col, brick), 9);
            }
        }
    }
}

// The default is a green that varies with the seed: red 60 to 89, green 128 to 167. Four kinds of
// foliage replace it by name. paintLayer passes no material colour here, so a new coloured tree
// needs a branch of its own.
void paintLeaves(Canvas& c, std::string_view name, uint32_t seed)
{
    Rgb col{60 + static_cast<int>(seed % 30u), 128 + static_cast<int>((seed >> 8) % 40u), 44};
    if (has(name, "sakura"))
        col = {236, 160, 190};
    else if (has(name, "goldwood"))
        col = {222, 182, 62};
    else if (has(name, "veiny"))
        col = {152, 52, 62};
    else if (has(name, "matcha"))
        col = {112, 172, 72};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const uint32_t h = c.hash(x, y, 25);
            // About 22 pixels in 100 are skipped and stay as the cleared layer left them, which
            // makes the gaps in the foliage. The dark leaves below read higher bits of the same
            // hash.
            if (h % 100u < 22u)
                continue;
            c.putNoisy(x, y, shade(col, (h >> 8) % 6u == 0 ? -32 : 0), 16);
        }
    }
}

// An opaque frame, a slanted streak two pixels wide and a faint line inside the top and left
// edges. The rest of the pane is not painted. The streak is tested before the faint line, so it
// stays unbroken where the two cross, as at (4, 1).
void paintGlass(Canvas& c, Rgb col)
{
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (x == 0 || y == 0 || x == 15 || y == 15)
                c.putNoisy(x, y, col, 8);
            else if ((x - y == 3 || x - y == 4) && x < 13)
                c.putNoisy(x, y, mixRgb(col, kWhite, 60), 5, 110);
            else if (x == 1 || y == 1)
                c.putNoisy(x, y, mixRgb(col, kWhite, 40), 4, 70);
        }
    }
}

// Light bands on a translucent ground: two pixels in each eight are lighter, and the pattern moves
// two pixels to the left with each row. A hashed phase of 0 to 3 per row breaks the slanted lines
// into ripples.
void paintLiquid(Canvas& c, Rgb col, int alpha)
{
    for (int y = 0; y < kSize; ++y) {
        const int phase = static_cast<int>(c.hash(0, y, 27) % 4u);
        for (int x = 0; x < kSize; ++x) {
            const int wave = (x + 2 * y + phase) % 8 < 2 ? 26 : 0;
            c.putNoisy(x, y, shade(col, wave), 8, alpha);
        }
    }
}

// Dividing the coordinates by two gives each 2x2 block one hash, so hot spots are blocks rather
// than single pixels; about one block in four is hot. Lava is opaque, unlike paintLiquid, and has
// fixed colours, so magma gets the same palette.
void paintLava(Canvas& c)
{
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool hot = c.hash(x / 2, y / 2, 29) % 4u == 0;
            c.putNoisy(x, y, hot ? Rgb{252, 202, 62} : Rgb{226, 92, 22}, 18);
        }
    }
}

// Each seventh diagonal is lighter, like a glint across the sheet. The alpha of 228 leaves the
// tile slightly see-through.
void paintIce(Canvas& c, Rgb col)
{
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x)
            c.putNoisy(x, y, shade(col, (x + y) % 7 == 0 ? 34 : 0), 8, 228);
    }
}

// Three letters of three columns and four rows, one bit a pixel.
constexpr uint16_t kTntGlyphs[] = {0b111'010'010'010, 0b101'111'111'101, 0b111'010'010'010};
// paintTnt loops over exactly three letters, so the table may not shrink without changing that
// loop.
static_assert(std::size(kTntGlyphs) == 3);

// Paints three faces from the ending of the name. _top and _bottom show a dark square core, and
// _top adds two fuse pixels. Names with another ending, or with none such as ohio_tnt, get the
// side: dark and light sticks with a pale label. A block with a single TNT tile therefore shows
// the label.
void paintTnt(Canvas& c, std::string_view name, Rgb body)
{
    if (endsWith(name, "_top") || endsWith(name, "_bottom")) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool core = x >= 5 && x <= 10 && y >= 5 && y <= 10;
                c.putNoisy(x, y, core ? Rgb{70, 70, 72} : body, 10);
            }
        }
        if (endsWith(name, "_top")) {
            c.put(7, 7, {236, 226, 206});
            c.put(8, 8, {236, 226, 206});
        }
        // Leaves before the side is painted, which would cover the end face completely.
        return;
    }
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (y >= 5 && y <= 10)
                c.putNoisy(x, y, {232, 230, 224}, 6);
            else
                c.putNoisy(x, y, shade(body, (x / 2) % 2 != 0 ? -20 : 0), 9);
        }
    }
    // Runs last, since the letters lie on the label: rows 6 to 9 of a band that covers rows 5 to
    // 10. Letter g starts in column 3 + 4 * g, so the three take columns 3 to 13 with one empty
    // column between them.
    for (int g = 0; g < 3; ++g) {
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The highest of the twelve bits is the top left pixel. Row 0, column 0 reads bit
                // 3 * 3 + 2 = 11, and row 3, column 2 reads bit 0, so each literal above can be
                // read as the rows of the letter from top to bottom.
                if ((kTntGlyphs[g] >> ((3 - row) * 3 + (2 - col))) & 1u)
                    c.putNoisy(3 + g * 4 + col, 6 + row, {36, 34, 34}, 5);
            }
        }
    }
}

// A metal frame round a dark screen of lights that the tile hash places.
void paintPanel(Canvas& c, Rgb col)
{
    // The casing is the same grey for each panel; the tile's colour shows in the lights alone.
    // Their places come from the tile's hash, so two panels of one colour still differ.
    const Rgb casing{132, 136, 142};
    const Rgb light = mixRgb(col, kWhite, 45);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool frame = x < 2 || y < 2 || x > 13 || y > 13;
            if (frame) {
                // Top and left edges are lit and the opposite ones shaded. The lit edges are
                // tested first, so the corners at (0, 15) and (15, 0) are light.
                const int bevel = (x == 0 || y == 0) ? 24 : ((x == 15 || y == 15) ? -30 : 0);
                c.putNoisy(x, y, shade(casing, bevel), 8);
            } else if (c.hash(x, y, 77) % 4u == 0) {
                c.putNoisy(x, y, light, 10);
            } else {
                c.putNoisy(x, y, {22, 26, 32}, 4);
            }
        }
    }
    // The bar on row 12 begins at column 3 and ends between 3 and 12, so it is 1 to 10 pixels long
    // and stays inside the screen, which spans 2 to 13. It has to follow the screen, which would
    // paint over it.
    const int bar = 3 + static_cast<int>(c.hash(0, 0, 79) % 10u);
    for (int x = 3; x <= bar; ++x)
        c.putNoisy(x, 12, light, 6);
}

// Plain machine side: 40 percent of the tile's colour in grey metal, with a bevelled edge. The
// vent covers columns 4 to 11 of rows 6 to 9, but the test for even rows leaves just rows 6 and 8
// dark.
void paintCasing(Canvas& c, Rgb col)
{
    const Rgb metal = mixRgb(col, {142, 146, 152}, 60);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int d = (x == 0 || y == 0) ? 26 : ((x == 15 || y == 15) ? -30 : 0);
            if (y >= 6 && y <= 9 && x >= 4 && x <= 11 && y % 2 == 0)
                d = -48;
            c.putNoisy(x, y, shade(metal, d), 8);
        }
    }
    // Counts the rivets 0 to 3: the low bit selects column 2 or 13, the next bit row 2 or 13. 3
    // therefore means the lower right corner. They are painted over the finished sheet.
    for (int corner = 0; corner < 4; ++corner)
        c.putNoisy(corner % 2 != 0 ? 13 : 2, corner / 2 != 0 ? 13 : 2, shade(metal, -50), 6);
}

// A bevelled block with a light square outline inside it. The outline needs both parts of each
// test: columns 3 and 12 count just between rows 3 and 12, and the other way round, or the lines
// would run on to the edges.
void paintStorage(Canvas& c, Rgb col)
{
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int d = 0;
            if (x == 0 || y == 0)
                d = 34;
            else if (x == 15 || y == 15)
                d = -36;
            else if ((x == 3 || x == 12) && y >= 3 && y <= 12)
                d = 16;
            else if ((y == 3 || y == 12) && x >= 3 && x <= 12)
                d = 16;
            c.putNoisy(x, y, shade(col, d), 10);
        }
    }
}

// A weave of alternating pixels, 4 lighter and 8 darker. Carpets and rugs also get stripes on rows
// 1 and 14, whose colour is drawn from the tile's hash and is independent of the cloth colour.
void paintCloth(Canvas& c, std::string_view name, Rgb col)
{
    const bool bordered = hasAny(name, {"carpet", "rug"});
    const Rgb accent = hueColour(c.hash(0, 0, 31));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (bordered && (y == 1 || y == 14))
                c.putNoisy(x, y, accent, 6);
            else
                c.putNoisy(x, y, shade(col, ((x + y) & 1) != 0 ? -8 : 4), 6);
        }
    }
}

// Bars on columns and rows 0, 5, 10 and 15, so both edges carry one and the grid closes when tiles
// meet. The 4x4 openings are left unpainted.
void paintCage(Canvas& c, Rgb col)
{
    const Rgb bars = mixRgb(col, {52, 56, 62}, 70);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (x % 5 == 0 || y % 5 == 0)
                c.putNoisy(x, y, bars, 10);
        }
    }
}

// A cross two pixels wide through the middle of the tile. Both strands run from edge to edge, so
// they line up with the next tile on each side. The second line of each pair is darker to suggest
// a round cable.
void paintPlaceholderCable(Canvas& c, Rgb col)
{
    for (int i = 0; i < kSize; ++i) {
        c.putNoisy(i, 7, col, 12);
        c.putNoisy(i, 8, shade(col, -30), 10);
        c.putNoisy(7, i, col, 12);
        c.putNoisy(8, i, shade(col, -30), 10);
    }
}

// The handle fills rows 6 to 15 and the flame rows 3 to 5, both on columns 7 and 8, with one tip
// pixel above. An unlit torch keeps the same shape with a brown head. The area around it is left
// unpainted.
void paintTorch(Canvas& c, bool lit)
{
    for (int y = 6; y < kSize; ++y) {
        c.putNoisy(7, y, kHandle, 10);
        c.putNoisy(8, y, shade(kHandle, -24), 10);
    }
    const Rgb flame = lit ? Rgb{252, 212, 82} : Rgb{92, 72, 52};
    for (int y = 3; y < 6; ++y) {
        c.putNoisy(7, y, flame, 8);
        c.putNoisy(8, y, shade(flame, -30), 8);
    }
    c.putNoisy(7, 2, lit ? Rgb{252, 142, 42} : Rgb{72, 62, 52}, 6);
}

// The list is compared with the whole name, because many of its words also begin the names of
// solid blocks: corn is a plant but corn_bricks is not, and the same holds for fire and
// fire_bricks or coral and coral_sand. Only _crop and sapling match as parts, so growth stages
// need no entries.
bool isPlant(std::string_view name)
{
    static constexpr std::string_view kPlants[] = {
        "sugarcane", "flower", "tall_grass", "cobweb", "corn", "bamboo", "kelp", "coral", "ephedra_sinica",
        "fire", "short_grass", "fern", "dead_bush", "reeds", "dandelion", "cornflower", "oxeye_daisy", "tulip",
        "allium", "bluebell", "lily_of_the_valley", "lavender", "sunflower", "foxglove", "edelweiss",
        "brown_mushroom", "red_mushroom", "lily_pad", "seashell",
    };
    // Keeps the count in step with the list; a new plant needs its name above and this number
    // raised.
    static_assert(std::size(kPlants) == 29);
    for (std::string_view p : kPlants) {
        if (name == p)
            return true;
    }
    return hasAny(name, {"_crop", "sapling"});
}

// Petal colours by name, with a hue from the seed for flowers not listed. The word flower is
// compared as a whole name because it is also part of longer names such as sunflower, which has a
// colour of its own.
Rgb flowerColour(std::string_view name, uint32_t seed)
{
    if (hasAny(name, {"dandelion", "sunflower"}))
        return {242, 212, 42};
    if (hasAny(name, {"cornflower", "bluebell"}))
        return {72, 102, 222};
    if (hasAny(name, {"oxeye_daisy", "lily_of_the_valley", "edelweiss"}))
        return {242, 242, 236};
    if (hasAny(name, {"allium", "lavender"}))
        return {172, 102, 212};
    if (has(name, "foxglove"))
        return {222, 112, 182};
    if (has(name, "tulip") || name == "flower")
        return {222, 52, 52};
    return hueColour(seed, 230, 60);
}

// Draws count stalks from the ground up. A stalk starts in column 2 to 13, is 6 to 14 pixels tall,
// and leans left, right or not at all. Stalks may overlap, and a leaning one may leave the tile at
// the side, where put clips it.
void paintBlades(Canvas& c, Rgb col, int count, bool segmented)
{
    for (int b = 0; b < count; ++b) {
        const uint32_t h = c.hash(b, 0, 33);
        const int x0 = 2 + static_cast<int>(h % 12u);
        const int height = 6 + static_cast<int>((h >> 4) % 9u);
        const int lean = static_cast<int>((h >> 8) % 3u) - 1;
        for (int k = 0; k < height; ++k) {
            // Each pixel is 2 lighter than the one below, so tips catch the light. Segmented
            // stalks darken each fourth pixel as a node instead.
            const int d = (segmented && k % 4 == 3) ? -34 : k * 2;
            // Moves one column for each four rows: at k = 9 with lean 1 the shift is 9 / 4 = 2.
            // Division rounds towards zero, so left and right leaning stalks are mirror images.
            c.putNoisy(x0 + lean * k / 4, 15 - k, shade(col, d), 10);
        }
    }
}

// Tries the special shapes one after another, and each returns when it is done. Names left over
// are drawn as blades if they contain one of the listed words and as a flower otherwise. A new
// shape must be tested before those two, and its name must also pass isPlant to get here.
void paintPlant(Canvas& c, std::string_view name, uint32_t seed)
{
    // Two diagonals and a cross, all translucent. The cross is put second in each step and is
    // fainter.
    if (name == "cobweb") {
        for (int i = 0; i < kSize; ++i) {
            c.putNoisy(i, i, {236, 236, 240}, 6, 210);
            c.putNoisy(15 - i, i, {236, 236, 240}, 6, 210);
            c.putNoisy(i, 7, {222, 222, 228}, 6, 170);
            c.putNoisy(7, i, {222, 222, 228}, 6, 170);
        }
        return;
    }
    if (name == "fire") {
        for (int x = 0; x < kSize; ++x) {
            // Each column burns up to its own height, starting between rows 3 and 10. Colour
            // follows the depth below the tip: three yellow rows, then orange down to row 11, then
            // red. A tall flame shows all three, while one starting at row 10 goes from yellow
            // straight to red.
            const int top = 3 + static_cast<int>(c.hash(x, 0, 35) % 8u);
            for (int y = top; y < kSize; ++y) {
                const Rgb col = y - top < 3 ? Rgb{252, 222, 92} : (y < 12 ? Rgb{246, 142, 32} : Rgb{212, 62, 22});
                c.putNoisy(x, y, col, 12);
            }
        }
        return;
    }
    if (hasAny(name, {"mushroom"})) {
        const bool red = has(name, "red");
        // The stem is painted first, rows 9 to 14, and the cap then covers its top row.
        for (int y = 9; y < 15; ++y) {
            for (int x = 6; x < 10; ++x)
                c.putNoisy(x, y, {232, 222, 202}, 6);
        }
        for (int y = 4; y < 10; ++y) {
            // Half width by row: 3, then 4, then 6 from row 6 down, which gives a rounded cap. The
            // cap spans columns 8 - half to 7 + half, so it is centred between columns 7 and 8
            // like the stem.
            const int half = y < 6 ? 3 + (y - 4) : 6;
            for (int x = 8 - half; x < 8 + half; ++x) {
                const bool dot = red && c.hash(x, y, 37) % 5u == 0;
                c.putNoisy(x, y, dot ? Rgb{242, 242, 236} : (red ? Rgb{202, 42, 42} : Rgb{152, 112, 82}), 10);
            }
        }
        return;
    }
    if (name == "lily_pad" || name == "seashell") {
        const Rgb col = name == "lily_pad" ? Rgb{62, 142, 52} : Rgb{236, 206, 182};
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Distances are measured in half pixels from the point between pixels 7 and 8.
                // Both values are odd, so the disc is symmetrical although the tile has no middle
                // pixel.
                const int dx = 2 * x + 1 - kSize;
                const int dy = 2 * y + 1 - kSize;
                const bool inside = dx * dx + dy * dy <= 13 * 13;
                // Cuts a wedge along the diagonal into the lower right quarter of the lily pad. dx
                // and dy are odd, so their difference is even, and the two tests allow -2, 0 and
                // 2: a slit three pixels wide in each row.
                const bool notch = name == "lily_pad" && dx > 0 && dy > 0 && dx < dy + 3 && dy < dx + 3;
                if (inside && !notch)
                    c.putNoisy(x, y, shade(col, name == "seashell" && (x % 3 == 0) ? -30 : 0), 10);
            }
        }
        return;
    }
    if (name == "coral") {
        // Four branches grow up from row 15 and end between rows 4 and 8. On about one row in
        // three a branch steps sideways. Bit 8 of its hash fixes the direction for the whole
        // branch, so it bends one way and does not waver.
        for (int b = 0; b < 4; ++b) {
            const uint32_t h = c.hash(b, 0, 39);
            int x = 4 + static_cast<int>(h % 8u);
            for (int y = 15; y > 3 + static_cast<int>((h >> 4) % 5u); --y) {
                c.putNoisy(x, y, {242, 112, 132}, 14);
                if (c.hash(b, y, 41) % 3u == 0)
                    x += (h & 0x100u) != 0 ? 1 : -1;
            }
        }
        return;
    }
    if (has(name, "sapling")) {
        // The stem goes in before the crown, which then overlaps its top.
        for (int y = 9; y < kSize; ++y)
            c.putNoisy(7, y, kHandle, 8);
        const Rgb leaf = has(name, "goldwood") ? Rgb{222, 182, 62} : Rgb{72, 152, 52};
        for (int y = 2; y < 10; ++y) {
            for (int x = 3; x < 13; ++x) {
                const int dx = 2 * x - 15;
                const int dy = 2 * y - 11;
                // A disc of radius 4 around (7.5, 5.5), computed in half pixels, hence 64 = 8 * 8.
                // About one pixel in five is left out to loosen the edge and let gaps show.
                if (dx * dx + dy * dy <= 64 && c.hash(x, y, 43) % 5u != 0)
                    c.putNoisy(x, y, leaf, 14);
            }
        }
        // The berries have fixed places inside the crown and are painted last, so they show even
        // where the crown left a gap.
        if (has(name, "berry")) {
            c.putNoisy(5, 5, {202, 32, 62}, 8);
            c.putNoisy(10, 7, {202, 32, 62}, 8);
        }
        return;
    }
    const bool blades = hasAny(name, {"grass", "fern", "reeds", "sugarcane", "bamboo", "kelp", "dead_bush",
                                      "corn", "_crop", "ephedra"});
    if (blades) {
        Rgb col{72, 150, 52};
        if (name == "dead_bush")
            col = {142, 102, 52};
        else if (name == "kelp")
            col = {52, 122, 62};
        else if (hasAny(name, {"sugarcane", "bamboo"}))
            col = {132, 192, 92};
        else if (name == "reeds")
            col = {122, 142, 72};
        else if (has(name, "slurry"))
            col = {122, 132, 62};
        const bool segmented = hasAny(name, {"sugarcane", "bamboo"});
        // Five to seven stalks, the number taken from the tile's seed. The salt inside paintBlades
        // is fixed, so it is the canvas seed that makes two grasses differ.
        paintBlades(c, col, 5 + static_cast<int>(seed % 3u), segmented);
        if (has(name, "corn") || has(name, "_crop")) {
            const Rgb fruit = has(name, "corn")     ? Rgb{242, 212, 62}
                              : has(name, "garlic") ? Rgb{236, 232, 216}
                              : has(name, "potato") ? Rgb{212, 112, 52}
                                                    : hueColour(seed);
            // Three fruits in front of the stalks, each an L of three pixels. x lies within 3 to
            // 12 and y within 4 to 9, so the extra pixel to the right or below stays inside the
            // tile.
            for (int i = 0; i < 3; ++i) {
                const uint32_t h = c.hash(i, 1, 45);
                const int x = 3 + static_cast<int>(h % 10u);
                const int y = 4 + static_cast<int>((h >> 4) % 6u);
                c.putNoisy(x, y, fruit, 10);
                c.putNoisy(x + 1, y, fruit, 10);
                c.putNoisy(x, y + 1, shade(fruit, -30), 8);
            }
        }
        return;
    }
    // A flower: stem, two leaves and a head in the flower's colour.
    const int stemX = 7 + static_cast<int>(seed % 3u) - 1;
    // stemX is 6, 7 or 8, so the leaves, at most two columns away, stay within 4 to 10. The stem
    // begins at row 6, where the head painted later covers its end.
    for (int y = 6; y < kSize; ++y)
        c.putNoisy(stemX, y, {62, 132, 42}, 10);
    c.putNoisy(stemX - 1, 11, {72, 152, 52}, 10);
    c.putNoisy(stemX - 2, 10, {72, 152, 52}, 10);
    c.putNoisy(stemX + 1, 9, {72, 152, 52}, 10);
    c.putNoisy(stemX + 2, 8, {72, 152, 52}, 10);
    const Rgb petal = flowerColour(name, seed);
    const int radius = name == "sunflower" ? 3 : 2;
    const int cy = 4;
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = stemX - radius; x <= stemX + radius; ++x) {
            const int dx = x - stemX;
            const int dy = y - cy;
            // Adding 1 to the squared radius rounds the head off. For radius 2 the limit is 5,
            // which admits (1, 2) but not (2, 2), so the head is a 5x5 square without its corners;
            // with a limit of 4 it would be a thin diamond.
            if (dx * dx + dy * dy <= radius * radius + 1)
                c.putNoisy(x, y, petal, 12);
        }
    }
    // The centre goes on after the petals, which would hide it.
    c.putNoisy(stemX, cy, name == "sunflower" ? Rgb{112, 72, 32} : Rgb{242, 202, 52}, 8);
}

// A spawn egg in two hues. Both follow from the seed alone, the second through another round of
// mixing, so that related seeds do not give related pairs of colours.
void paintEgg(Canvas& c, uint32_t seed)
{
    const Rgb base = hueColour(seed, 220, 60);
    const Rgb spots = hueColour(placeholderMix(seed + 7u), 150, 30);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) - 7.5f) / 5.2f;
            // The vertical radius is 6.6 above row 9 and 5.6 from there down, which makes the top
            // more pointed than the base. The shape reaches from row 2 to row 14.
            const float dy = (static_cast<float>(y) - 8.5f) / (y < 9 ? 6.6f : 5.6f);
            const float d = dx * dx + dy * dy;
            if (d > 1.0f)
                continue;
            // Spots are decided per 2x2 block, about one block in four. Shading follows the same
            // distance d: beyond 0.72 lies the dark rim, and below 0.3 in the upper left the
            // highlight.
            Rgb col = c.hash(x / 2, y / 2, 47) % 4u == 0 ? spots : base;
            if (d > 0.72f)
                col = shade(col, -40);
            else if (x < 7 && y < 7 && d < 0.3f)
                col = shade(col, 30);
            c.putNoisy(x, y, col, 8);
        }
    }
}

// A gold ring round a disc with a symbol made by the tile's hash. The limits are in half pixels:
// 15 is the outer edge and 11 the inner edge of the ring, which is thus two pixels wide.
void paintBadge(Canvas& c, uint32_t seed)
{
    const Rgb inner = hueColour(seed, 200, 60);
    const Rgb symbol = mixRgb(inner, kWhite, 60);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int dx = 2 * x + 1 - kSize;
            const int dy = 2 * y + 1 - kSize;
            const int d2 = dx * dx + dy * dy;
            if (d2 > 15 * 15)
                continue;
            if (d2 > 11 * 11)
                c.putNoisy(x, y, {222, 182, 62}, 10);
            else if (c.hash(x < 8 ? x : 15 - x, y, 49) % 3u == 0)
                c.putNoisy(x, y, symbol, 8);
            else
                c.putNoisy(x, y, inner, 8);
        }
    }
}

// The power plant shows a glowing cyan core inside hazard stripes.
void paintPowerPlant(Canvas& c, bool icon)
{
    // The icon leaves a margin of two pixels, 2 to 13, while the block fills the tile. The core
    // keeps the same size in both, since it is measured from the tile's centre and not from these
    // limits.
    const int lo = icon ? 2 : 0;
    const int hi = icon ? 13 : 15;
    for (int y = lo; y <= hi; ++y) {
        for (int x = lo; x <= hi; ++x) {
            const bool stripeRow = y <= lo + 1 || y >= hi - 1;
            const int dx = 2 * x + 1 - kSize;
            const int dy = 2 * y + 1 - kSize;
            const int d2 = dx * dx + dy * dy;
            // Stripes are tested first, so the two top and two bottom rows run unbroken across the
            // full width. Below them the inner glow, radius 3 in half pixels, must be tested
            // before the wider one of radius 8 that contains it.
            if (stripeRow) {
                // Halving x + y makes the diagonal stripes two pixels wide.
                const bool yellow = ((x + y) / 2) % 2 == 0;
                c.putNoisy(x, y, yellow ? Rgb{246, 202, 32} : Rgb{34, 34, 36}, 6);
            } else if (d2 <= 3 * 3) {
                c.putNoisy(x, y, {172, 246, 252}, 4);
            } else if (d2 <= 8 * 8) {
                c.putNoisy(x, y, {32, 212, 236}, 10);
            } else {
                const int bevel = (x == lo) ? 20 : ((x == hi) ? -24 : 0);
                c.putNoisy(x, y, shade({72, 78, 86}, bevel), 8);
            }
        }
    }
}

// The outlines buildIconMask can draw. iconShapeOf chooses one; a new value needs a case in
// buildIconMask, or its mask stays empty and the icon shows nothing. The numeric values are not
// used, so the order is free.
enum class IconShape {
    Gem,
    Orb,
    Shard,
    Ingot,
    Rod,
    Pickaxe,
    Axe,
    Shovel,
    Sword,
    Spear,
    Helmet,
    Chestplate,
    Leggings,
    Boots,
    Bucket,
    Bottle,
    Heart,
    Key,
    Book,
    Food,
    Fish,
    Dust,
    Feather,
    Gadget,
};

// Sorts an icon name into an outline by the first group of words that matches. Words for the kind
// of thing come before words for what it is made of or linked to: icon_sword_of_the_dusk_heart has
// to be a sword and not a heart, and icon_stone_pickaxe a pickaxe and not an orb. New words belong
// at a place in the order chosen with that in mind.
IconShape iconShapeOf(std::string_view name, uint32_t seed)
{
    // Comes before the axe test, since names such as icon_pickaxe_of_the_fire_heart contain axe_.
    if (has(name, "pickaxe"))
        return IconShape::Pickaxe;
    if (hasAny(name, {"shovel", "spade"}))
        return IconShape::Shovel;
    if (hasAny(name, {"_axe", "axe_"}))
        return IconShape::Axe;
    if (hasAny(name, {"sword", "tailless", "dislocator"}))
        return IconShape::Sword;
    // fishing_rod has to be caught here, ahead of the plain rod in a later group.
    if (hasAny(name, {"spear", "fishing_rod", "wand"}))
        return IconShape::Spear;
    if (hasAny(name, {"helmet"}))
        return IconShape::Helmet;
    if (hasAny(name, {"chestplate"}))
        return IconShape::Chestplate;
    if (hasAny(name, {"leggings"}))
        return IconShape::Leggings;
    if (hasAny(name, {"boots", "rollerblades"}))
        return IconShape::Boots;
    if (hasAny(name, {"ingot", "scrap", "chip"}))
        return IconShape::Ingot;
    if (hasAny(name, {"stick", "rod", "lead", "string", "fiber", "wire"}))
        return IconShape::Rod;
    if (hasAny(name, {"bucket", "cup", "bowl", "stew", "can"}))
        return IconShape::Bucket;
    // Compares the ending and stands before the bottle group, because icon_shotgun also contains
    // shot.
    if (endsWith(name, "gun"))
        return IconShape::Gadget;
    if (hasAny(name, {"bottle", "canister", "vial", "shot", "infused", "soap", "lye", "lubricant"}))
        return IconShape::Bottle;
    if (has(name, "heart"))
        return IconShape::Heart;
    if (has(name, "key"))
        return IconShape::Key;
    if (hasAny(name, {"book", "notebook", "tome", "map", "scrip", "journal", "viewer"}))
        return IconShape::Book;
    if (hasAny(name, {"fish", "eel", "carp", "minnow"}))
        return IconShape::Fish;
    if (hasAny(name, {"powder", "dust", "gunpowder", "cinnabar", "grounds", "meal", "resin", "fertilizer"}))
        return IconShape::Dust;
    if (hasAny(name, {"feather", "tail", "parachute"}))
        return IconShape::Feather;
    if (hasAny(name, {"meat", "beef", "pork", "mutton", "bread", "apple", "berry", "potato", "pancake",
                      "burger", "bun_palace", "fry_depot", "coconut", "garlic", "corn", "popcorn", "flesh", "brisket",
                      "wheat_crackers", "ice_cream", "latte", "stack", "fat", "seeds", "beans"}))
        return IconShape::Food;
    if (hasAny(name, {"gem", "diamond", "emerald", "crystal", "lapis", "quartz", "jewel"}))
        return IconShape::Gem;
    if (hasAny(name, {"shard", "flint", "pebble", "fragment", "petal", "coal"}))
        return IconShape::Shard;
    if (hasAny(name, {"pearl", "eye", "ball", "orb", "egg", "slimeball", "bulb", "stone", "geode"}))
        return IconShape::Orb;
    if (hasAny(name, {"gun", "gadget", "compass", "minimap", "trimmers", "pliers", "shears", "strippers",
                      "tiller", "chisel", "saturator", "activator", "kit", "gear", "unit", "frame", "battery"}))
        return IconShape::Gadget;
    // Names without a known word get one of four general outlines. The seed depends on the tile
    // index, so the choice is the same on each run but changes if the tile's number does.
    switch (seed % 4u) {
    case 0:
        return IconShape::Gem;
    case 1:
        return IconShape::Orb;
    case 2:
        return IconShape::Shard;
    default:
        return IconShape::Gadget;
    }
}

// Region codes of an icon mask: 0 empty, 1 material, 2 handle, 3 accent.
using IconMask = uint8_t[kSize][kSize];

// Bresenham's line, both ends included. Ends may lie outside the mask: the walk goes on, and
// pixels beyond the border are skipped. Earlier regions are overwritten, so the order of calls
// decides what lies on top.
void maskLine(IconMask& m, int x0, int y0, int x1, int y1, uint8_t v)
{
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
    // dy is kept zero or negative, and so err can hold the balance of both axes in one number.
    // From (3, 13) to (10, 6), dx = 7, dy = -7 and err = 0: both tests succeed in each step, err
    // returns to 0, and the line is a pure diagonal of eight pixels.
    const int dy = y1 > y0 ? y0 - y1 : y1 - y0;
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if ((static_cast<unsigned>(x0) | static_cast<unsigned>(y0)) <= 15u)
            m[y0][x0] = v;
        // Tested after the pixel is set, so a line whose ends are equal still marks one pixel.
        if (x0 == x1 && y0 == y1)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Centre and radius in half pixels, so that discs can sit between pixels.
void maskDisc(IconMask& m, int cx2, int cy2, int r2, uint8_t v)
{
    // A pixel's centre is at 2 * x + 1 in these units. 16 is thus the middle of the tile, between
    // pixels 7 and 8, and 9 the centre of pixel 4. v = 0 cuts a hole, as the key does for its
    // ring.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int dx = 2 * x + 1 - cx2;
            const int dy = 2 * y + 1 - cy2;
            if (dx * dx + dy * dy <= r2 * r2)
                m[y][x] = v;
        }
    }
}

// Both corners are included. When x0 is greater than x1, or y0 than y1, the loops do not run; the
// heart and the gem rely on this where they narrow to nothing. v = 0 clears the area again.
void maskRect(IconMask& m, int x0, int y0, int x1, int y1, uint8_t v)
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if ((static_cast<unsigned>(x) | static_cast<unsigned>(y)) <= 15u)
                m[y][x] = v;
        }
    }
}

// Expects a mask full of zeros and draws one outline into it. Within a case later calls cover
// earlier ones, so the order of the lines matters. The seed changes the shape for Dust alone; the
// other outlines are fixed and differ between icons by colour and noise.
void buildIconMask(IconMask& m, IconShape shape, uint32_t seed)
{
    switch (shape) {
    case IconShape::Pickaxe:
        // Two diagonals side by side give the handle a thickness of two pixels.
        maskLine(m, 3, 13, 10, 6, 2);
        maskLine(m, 4, 13, 10, 7, 2);
        // The head crosses the handle's top end at right angles; its tips droop.
        for (int k = -4; k <= 4; ++k) {
            // For k from -4 to 4 the head marks column 10 + k on rows 5 + k and 6 + k, a band
            // falling to the right across the rising handle. The two ends sit one row lower: the
            // left one on rows 2 and 3 and the right one on rows 10 and 11.
            const int droop = (k == -4 || k == 4) ? 1 : 0;
            maskRect(m, 10 + k, 5 + k + droop, 10 + k, 6 + k + droop, 1);
        }
        break;
    case IconShape::Axe:
        maskLine(m, 3, 13, 11, 5, 2);
        maskLine(m, 4, 13, 11, 6, 2);
        // A disc of 3.5 pixels radius over the top of the handle. It is drawn later so that the
        // blade hides the handle's end.
        maskDisc(m, 18, 10, 7, 1);
        break;
    case IconShape::Shovel:
        maskLine(m, 3, 13, 9, 7, 2);
        maskLine(m, 4, 13, 9, 8, 2);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // The sum of the distances along x and y gives a diamond: up to 3 steps from (11,
                // 4), columns 8 to 14 and rows 1 to 7.
                const int d = (x > 11 ? x - 11 : 11 - x) + (y > 4 ? y - 4 : 4 - y);
                if (d <= 3)
                    m[y][x] = 1;
            }
        }
        break;
    case IconShape::Sword:
        // The blade is two lines of material. The guard crosses its direction at right angles and
        // is drawn over it, and the grip continues towards the lower left corner in the handle
        // colour.
        maskLine(m, 5, 10, 13, 2, 1);
        maskLine(m, 6, 10, 13, 3, 1);
        maskLine(m, 3, 8, 7, 12, 3);
        maskLine(m, 2, 13, 4, 11, 2);
        break;
    case IconShape::Spear:
        maskLine(m, 2, 13, 11, 4, 2);
        for (int y = 1; y < 7; ++y) {
            for (int x = 9; x < 15; ++x) {
                // The same diamond test as for the shovel with a limit of 2 around (12, 3), which
                // gives a small point at the end of the shaft.
                const int d = (x > 12 ? x - 12 : 12 - x) + (y > 3 ? y - 3 : 3 - y);
                if (d <= 2)
                    m[y][x] = 1;
            }
        }
        break;
    case IconShape::Helmet:
        maskRect(m, 3, 4, 12, 10, 1);
        maskRect(m, 5, 3, 10, 3, 1);
        // Cuts the opening for the face back out of the shell, so it has to come after the two
        // filled rectangles.
        maskRect(m, 5, 8, 10, 10, 0);
        break;
    case IconShape::Chestplate:
        maskRect(m, 2, 2, 5, 4, 1);
        maskRect(m, 10, 2, 13, 4, 1);
        maskRect(m, 4, 5, 11, 13, 1);
        // The collar is an accent patch laid on the body, after it.
        maskRect(m, 7, 5, 8, 6, 3);
        break;
    case IconShape::Leggings:
        maskRect(m, 4, 3, 11, 5, 1);
        maskRect(m, 4, 6, 6, 13, 1);
        maskRect(m, 9, 6, 11, 13, 1);
        // Marks the top row a second time, as a belt in the accent colour.
        maskRect(m, 4, 3, 11, 3, 3);
        break;
    case IconShape::Boots:
        maskRect(m, 3, 6, 5, 12, 1);
        // The soles point outwards, to column 1 on the left and 14 on the right, so the pair is
        // symmetrical about the middle of the tile.
        maskRect(m, 1, 11, 5, 12, 1);
        maskRect(m, 10, 6, 12, 12, 1);
        maskRect(m, 10, 11, 14, 12, 1);
        break;
    case IconShape::Ingot:
        for (int y = 6; y <= 10; ++y) {
            // Integer division gives off = 2, 1, 1, 0, 0 for rows 6 to 10. The bar widens from
            // columns 4 to 11 at the top to 2 to 13 at the base, and the accent row on top reads
            // as its lit face.
            const int off = (10 - y) / 2;
            maskRect(m, 2 + off, y, 13 - off, y, y == 6 ? 3 : 1);
        }
        break;
    case IconShape::Rod:
        // Uses region 2, so paintIcon gives it the handle colour whatever material the name holds.
        maskLine(m, 3, 13, 12, 4, 2);
        maskLine(m, 4, 13, 12, 5, 2);
        break;
    case IconShape::Bucket:
        for (int y = 5; y <= 13; ++y)
            maskRect(m, 3 + (y - 5) / 4, y, 12 - (y - 5) / 4, y, 1);
        // The walls above move in by one pixel on each side for each four rows: columns 3 to 12 at
        // row 5, 5 to 10 at row 13. This accent row shows the contents, and the three lines after
        // it form the carrying handle.
        maskRect(m, 4, 6, 11, 6, 3);
        maskLine(m, 3, 4, 5, 2, 1);
        maskLine(m, 5, 2, 10, 2, 1);
        maskLine(m, 10, 2, 12, 4, 1);
        break;
    case IconShape::Bottle:
        maskRect(m, 7, 2, 8, 5, 1);
        maskRect(m, 4, 6, 11, 13, 1);
        maskRect(m, 5, 9, 10, 12, 3);
        // Clears the four corners of the body after it is filled, so that the bottle looks
        // rounded.
        m[6][4] = 0;
        m[6][11] = 0;
        m[13][4] = 0;
        m[13][11] = 0;
        break;
    case IconShape::Heart:
        // Two discs centred on pixels 5 and 10 make the lobes, and a wedge below makes the point.
        // The wedge shrinks from columns 3 to 12 at row 5 to 7 and 8 at row 9; from row 10 on its
        // left limit passes the right one and maskRect marks nothing.
        maskDisc(m, 11, 11, 5, 1);
        maskDisc(m, 21, 11, 5, 1);
        for (int y = 5; y <= 12; ++y)
            maskRect(m, 3 + (y - 5), y, 12 - (y - 5), y, 1);
        break;
    case IconShape::Key:
        maskDisc(m, 9, 9, 6, 1);
        // The hole must follow the disc it is cut from. The shaft starts at column 6, outside the
        // hole, and the two small squares at the end are the teeth.
        maskDisc(m, 9, 9, 2, 0);
        maskLine(m, 6, 6, 13, 13, 1);
        maskLine(m, 7, 6, 13, 12, 1);
        maskRect(m, 9, 12, 10, 13, 1);
        maskRect(m, 12, 9, 13, 10, 1);
        break;
    case IconShape::Book:
        maskRect(m, 3, 2, 12, 13, 1);
        // The spine and then the edge of the pages, on opposite sides of the cover that was filled
        // first.
        maskRect(m, 3, 2, 4, 13, 3);
        maskRect(m, 12, 3, 12, 12, 2);
        break;
    case IconShape::Food:
        // A round body with a short stem and one accent pixel pair as a leaf, shared by all kinds
        // of food. Stem and leaf reach down to the disc and are drawn over it.
        maskDisc(m, 16, 17, 11, 1);
        maskRect(m, 7, 3, 8, 5, 2);
        maskRect(m, 9, 4, 10, 4, 3);
        break;
    case IconShape::Fish:
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const int dx = 2 * x + 1 - 14;
                const int dy = 2 * y + 1 - 16;
                // An ellipse tested in whole numbers: dx is weighted by 16 and dy by 49, so it is
                // wider than tall. With pixel centres at odd distances it covers columns 0 to 13
                // and rows 4 to 11. The extra 16 * 9 on the right side fills the outline out a
                // little.
                if (dx * dx * 16 + dy * dy * 49 <= 49 * 16 * 4 + 16 * 9)
                    m[y][x] = 1;
            }
        }
        maskLine(m, 12, 8, 14, 5, 3);
        maskLine(m, 12, 8, 14, 11, 3);
        maskRect(m, 13, 6, 13, 10, 3);
        // A cleared pixel serves as the eye. It must follow the body, and paintIcon shades the
        // pixels around it like an outer edge.
        m[7][4] = 0;
        break;
    case IconShape::Dust:
        for (int y = 7; y <= 13; ++y) {
            // The heap widens by one pixel on each side per row, from columns 7 and 8 at row 7 to
            // 1 to 14 at row 13.
            const int half = (y - 6);
            for (int x = 8 - half; x < 8 + half; ++x) {
                // Leaves out about one pixel in five. The tile's seed enters the hash, so each
                // powder has its own pattern of grains.
                if (x >= 1 && x <= 14 && placeholderHash(x, y, seed) % 5u != 0)
                    m[y][x] = 1;
            }
        }
        break;
    case IconShape::Feather:
        maskLine(m, 3, 13, 12, 3, 3);
        for (int y = 2; y < 12; ++y) {
            for (int x = 3; x < 14; ++x) {
                const int along = x - y;
                const int across = x + y - 15;
                // Fills just the empty pixels, so the shaft drawn first stays visible in its
                // accent colour.
                if (along >= -3 && along <= 3 && across >= -9 && across <= 7 && m[y][x] == 0)
                    m[y][x] = 1;
            }
        }
        break;
    case IconShape::Gem:
        for (int y = 3; y <= 13; ++y) {
            // The half width grows from 3 to 6 over rows 3 to 6 and then shrinks to 0 at row 13,
            // where maskRect marks nothing. Row 12 has 6 - 36 / 7 = 1, columns 7 and 8, and forms
            // the tip. Rows 3 to 5 are the accent-coloured crown.
            const int half = y <= 6 ? 3 + (y - 3) : 6 - (y - 6) * 6 / 7;
            maskRect(m, 8 - half, y, 7 + half, y, y <= 5 ? 3 : 1);
        }
        break;
    case IconShape::Shard:
        for (int y = 2; y <= 13; ++y) {
            for (int x = 2; x <= 13; ++x) {
                const int along = x + y - 15;
                const int across = x - y;
                // A narrow splinter along the falling diagonal: five diagonals wide, with one
                // corner trimmed at each end so that the tips are pointed. The next line splits it
                // lengthwise into an accent side and a material side.
                if (across >= -2 && across <= 2 && along >= -9 && along <= 9 &&
                    (across > -2 || along > -6) && (across < 2 || along < 6))
                    m[y][x] = across <= 0 ? 3 : 1;
            }
        }
        break;
    case IconShape::Orb:
        maskDisc(m, 16, 16, 11, 1);
        // A small accent disc up and left of the centre serves as the highlight.
        maskDisc(m, 12, 12, 3, 3);
        break;
    case IconShape::Gadget:
        maskRect(m, 3, 4, 12, 11, 1);
        // A screen on a plain case, with a foot below and a stub above in the handle colour. It
        // also serves as one of the four outlines for names without a known word.
        maskRect(m, 5, 6, 10, 9, 3);
        maskRect(m, 6, 12, 7, 13, 2);
        maskRect(m, 10, 2, 11, 3, 2);
        break;
    }
}

// Builds the outline first and colours it afterwards, because shading a pixel needs to know
// whether its neighbours belong to the icon. Pixels outside the outline are not painted.
void paintIcon(Canvas& c, std::string_view name, Rgb col, uint32_t seed)
{
    // The braces zero the mask. The outlines mark just their own pixels, and the feather reads the
    // mask while it is drawn.
    IconMask mask{};
    buildIconMask(mask, iconShapeOf(name, seed), seed);
    // The accent is the material with 45 percent of a hue from the seed, so icons of one material
    // and shape can still be told apart.
    const Rgb accent = mixRgb(col, hueColour(placeholderMix(seed + 3u)), 45);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const uint8_t v = mask[y][x];
            if (v == 0)
                continue;
            Rgb base = v == 1 ? col : (v == 2 ? kHandle : accent);
            // The bounds test stands first in each condition, so the mask is not read at column or
            // row -1 or 16; the tile's border counts as open. A neighbour from another region is
            // not open, so handle and blade get no line between them.
            const bool openLeft = x == 0 || mask[y][x - 1] == 0;
            const bool openUp = y == 0 || mask[y - 1][x] == 0;
            const bool openRight = x == 15 || mask[y][x + 1] == 0;
            const bool openDown = y == 15 || mask[y + 1][x] == 0;
            // Light falls from the upper left. The shaded side is tested first, so a line one
            // pixel wide, open on both sides, comes out dark and keeps its contrast.
            if (openRight || openDown)
                base = shade(base, -38);
            else if (openLeft || openUp)
                base = shade(base, 28);
            c.putNoisy(x, y, base, 9);
        }
    }
}

// Tested after the icon names in paintLayer, so icon_second_portal_block does not get here. The
// exclusion of frame keeps second_portal_frame solid. sludge is compared as a whole name, which
// leaves sludge_tnt to the TNT painter.
bool isLiquid(std::string_view name)
{
    return name == "water" || endsWith(name, "_water") || name == "watery_stool" || name == "sludge" ||
           has(name, "zodazed_fall") || (has(name, "portal") && !has(name, "frame")) ||
           name == "liminal_latte_gateway" || name == "jade_dimensional_gate";
}

// Selects the faces that show a screen: fronts, and the tops of batteries and cells. It has to be
// asked before isMachine, because a name such as furnace_front satisfies both.
bool isPanel(std::string_view name)
{
    return endsWith(name, "_front") || (endsWith(name, "_top") && hasAny(name, {"battery", "cell"}));
}

// Matches parts of names, so the side and top of one machine come out alike. paintLayer has taken
// fronts away by then through isPanel, and tiles of brick, glass or wood even earlier, so a word
// here affects just the names no earlier test claimed.
bool isMachine(std::string_view name)
{
    return hasAny(name, {"machine", "chamber", "factory", "battery", "carbon_cell", "constructor", "extractor",
                         "refiner", "terrarium", "creator", "upgrader", "hub", "manufacturer", "drill", "mixer",
                         "controller", "furnace", "foundry", "derrick", "refinery", "smelter", "distiller",
                         "unit_block", "dungeon_gate", "server", "forge", "emulator", "compactor", "station",
                         "purifier", "heatsync", "multiblock"});
}

// Turf counts as a top unless the name carries _side, so limelight_turf, which has one picture for
// all faces, is included. Moss and the path top are listed by full name, since their words fit no
// ending used here.
bool isGrassTop(std::string_view name)
{
    return endsWith(name, "grass_top") || endsWith(name, "turf_top") || (has(name, "turf") && !has(name, "_side")) ||
           name == "podzol_top" || name == "dirt_path_top" || name == "moss_block";
}

// These faces get a band in the tile's colour over plain soil. Tile::GrassSide also fits the first
// ending but is handled just before this test in paintLayer.
bool isGrassSide(std::string_view name)
{
    return endsWith(name, "grass_side") || endsWith(name, "turf_side") || name == "podzol_side" ||
           name == "dirt_path_side";
}

// Covers sides and ends alike; paintLayer looks at the _end and _top endings first and draws rings
// for those. cactus is here for its side.
bool isLog(std::string_view name)
{
    return hasAny(name, {"_log", "bark", "vein_wood", "cactus"});
}

// Wooden furniture is painted as planks in the colour of its material. The words match anywhere,
// so locked_elemental_chest is included, as are the three chest faces.
bool isWoodwork(std::string_view name)
{
    return hasAny(name, {"planks", "bookshelf", "bookcase", "crafting_table", "chest", "fence", "chair", "desk",
                         "coffin"});
}

// Paints tile t into one layer of pixels.
void paintLayer(uint8_t* layer, size_t t)
{
    // t must be below kTileCount, as it indexes the name table unchecked; paintPlaceholderTile
    // makes sure of that. The layer should be cleared first, since many painters leave pixels out.
    const Tile tile = static_cast<Tile>(t);
    // The seed depends on the tile number alone, so a tile looks the same on each run. The added
    // constant matters for tile 0: placeholderMix turns 0 into 0, and without it that tile would
    // work with a zero seed.
    const uint32_t seed = placeholderMix(static_cast<uint32_t>(t) * 2654435761u + 0x5EEDu);
    Canvas c(layer, seed);
    // Handled before the name is looked at, so the missing tile gets the checker and not a picture
    // made from its name.
    if (tile == Tile::Missing) {
        paintChecker(c);
        return;
    }

    const std::string_view name = kTileNames[t];
    bool known = false;
    const Rgb col = materialColour(name, known);

    // The first test that fits decides, so narrow tests stand before broad ones: spawn eggs before
    // other icons, cactus_end before the logs it would match, fronts before machines. The crack
    // stage is the last character of the name, so crack_stage7 passes 7; this works for single
    // digits. Names that fit nothing end as noisy stone in their material's colour.
    if (startsWith(name, "crack_stage"))
        paintCrack(c, name.back() - '0');
    else if (has(name, "power_plant"))
        paintPowerPlant(c, startsWith(name, "icon_"));
    else if (startsWith(name, "icon_") && has(name, "spawn_egg"))
        paintEgg(c, seed);
    else if (startsWith(name, "icon_"))
        paintIcon(c, name, col, seed);
    else if (startsWith(name, "badge_"))
        paintBadge(c, seed);
    else if (isPlant(name))
        paintPlant(c, name, seed);
    else if (has(name, "torch"))
        paintTorch(c, name != "torch");
    else if (has(name, "glass"))
        paintGlass(c, col);
    else if (hasAny(name, {"leaves", "canopy"}))
        paintLeaves(c, name, seed);
    else if (isLiquid(name))
        paintLiquid(c, col, 186);
    else if (name == "lava" || name == "magma")
        paintLava(c);
    else if (has(name, "_ore") || has(name, "deposit"))
        paintOre(c, name, known ? col : hueColour(seed, 230, 40));
    else if (has(name, "tnt"))
        paintTnt(c, name, col);
    else if (has(name, "brick"))
        paintBricks(c, col);
    else if (name == "ice" || endsWith(name, "_ice"))
        paintIce(c, col);
    else if (isWoodwork(name))
        paintPlanks(c, col);
    else if (name == "cactus_end")
        paintGrassTop(c, col);
    else if (isLog(name) && (endsWith(name, "_end") || endsWith(name, "_top")))
        paintLogEnd(c, col);
    else if (isLog(name))
        paintLogSide(c, col);
    else if (tile == Tile::GrassSide) {
        // Below its grass band the side is the dirt picture itself, so grass
        // and dirt blocks side by side show one continuous soil.
        paintLayer(layer, tileIndex(Tile::Dirt));
        // The call before this one paints the dirt with the dirt tile's own seed, which is what
        // makes the grain match. It nests one level deep, since the dirt tile does not take this
        // branch. Passing false then keeps that soil and adds just the grass band on top.
        paintGrassSide(c, col, false);
    } else if (isGrassSide(name))
        paintGrassSide(c, col);
    else if (isGrassTop(name))
        paintGrassTop(c, col);
    else if (isPanel(name))
        paintPanel(c, col);
    else if (isMachine(name))
        paintCasing(c, col);
    else if (startsWith(name, "block_of_"))
        paintStorage(c, col);
    else if (hasAny(name, {"wool", "cloth", "carpet", "rug", "yarn", "bed"}))
        paintCloth(c, name, col);
    else if (hasAny(name, {"spawner", "cage"}))
        paintCage(c, col);
    else if (name == "wire" || name == "item_transfer_wire")
        paintPlaceholderCable(c, col);
    else
        paintStoneLike(c, col, 14);
}

} // namespace

// Entry point for the themed painters. A negative tile becomes a huge number in the cast, so the
// one comparison rejects it together with numbers past the end. A buffer too short for the whole
// layer is refused as well, and in both cases nothing is painted.
void paintPlaceholderTile(Painter& p)
{
    const size_t t = static_cast<size_t>(p.tile);
    if (t >= static_cast<size_t>(kTileCount) || p.pixels.size() < (t + 1) * kAtlasLayerBytes)
        return;
    // Clearing comes before painting because leaves, glass, cages, plants and icons skip pixels.
    // Whatever an earlier picture left in the layer would otherwise show through the gaps.
    p.clear();
    paintLayer(p.layer(), t);
}

} // namespace tevak2
