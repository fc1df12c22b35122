#include "block/Tile.h"
#include "block/TileTables.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace tevak2 {

namespace {

struct OwnIcon {
    ItemId item;
    Tile tile;
};

// Sorted by item id; every item not listed (the other block items and the spawn eggs) has none.
constexpr OwnIcon kOwnIcons[] = {
    {15, Tile::IconWaterBlock}, // water
    {16, Tile::IconLavaBlock}, // lava
    {25, Tile::TorchLit}, // torch
    {46, Tile::IconSecondPortalBlock}, // second_portal
    {47, Tile::IconInfernoPortalBlock}, // inferno_portal
    {50, Tile::LitCampfireTop}, // campfire
    {56, Tile::IconCorn}, // corn
    {57, Tile::IconWool}, // wool
    {70, Tile::IconSweetPotatoCrop}, // sweet_potato_crop
    {71, Tile::IconSweetPotatoCrop}, // legacy_sweet_potato_crop_1
    {72, Tile::IconSweetPotato}, // legacy_sweet_potato_crop_2
    {80, Tile::IconPowerPlant}, // power_plant
    {227, Tile::OilDerrickFront}, // oil_derrick
    {228, Tile::RefineryFront}, // refinery
    {229, Tile::ElectricSmelterFront}, // electric_smelter
    {358, Tile::CompactZodazedFall}, // compact_zodazed_fall
    {448, Tile::IconStick}, // stick
    {449, Tile::IconCoal}, // coal
    {450, Tile::IconCharcoal}, // charcoal
    {451, Tile::IconIronIngot}, // iron_ingot
    {452, Tile::IconGoldIngot}, // gold_ingot
    {453, Tile::IconDiamond}, // diamond
    {454, Tile::IconCinnabar}, // cinnabar
    {455, Tile::IconLapisLazuli}, // lapis_lazuli
    {456, Tile::IconFlint}, // flint
    {457, Tile::IconWoodenPickaxe}, // wooden_pickaxe
    {458, Tile::IconStonePickaxe}, // stone_pickaxe
    {459, Tile::IconIronPickaxe}, // iron_pickaxe
    {460, Tile::IconDiamondPickaxe}, // diamond_pickaxe
    {461, Tile::IconGoldenPickaxe}, // golden_pickaxe
    {462, Tile::IconWoodenAxe}, // wooden_axe
    {463, Tile::IconStoneAxe}, // stone_axe
    {464, Tile::IconIronAxe}, // iron_axe
    {465, Tile::IconDiamondAxe}, // diamond_axe
    {466, Tile::IconGoldenAxe}, // golden_axe
    {467, Tile::IconWoodenShovel}, // wooden_shovel
    {468, Tile::IconStoneShovel}, // stone_shovel
    {469, Tile::IconIronShovel}, // iron_shovel
    {470, Tile::IconDiamondShovel}, // diamond_shovel
    {471, Tile::IconGoldenShovel}, // golden_shovel
    {472, Tile::IconWoodenSword}, // wooden_sword
    {473, Tile::IconStoneSword}, // stone_sword
    {474, Tile::IconIronSword}, // iron_sword
    {475, Tile::IconDiamondSword}, // diamond_sword
    {476, Tile::IconGoldenSword}, // golden_sword
    {477, Tile::IconBowl}, // bowl
    {478, Tile::IconApple}, // apple
    {479, Tile::IconBread}, // bread
    {480, Tile::IconFlintAndSteel}, // flint_and_steel
    {481, Tile::IconEyeOfTheSecond}, // eye_of_the_second
    {482, Tile::IconSecondPearl}, // second_pearl
    {483, Tile::IconEmberkinRod}, // emberkin_rod
    {484, Tile::IconEmberkinPowder}, // emberkin_powder
    {485, Tile::IconGunpowder}, // gunpowder
    {486, Tile::IconBone}, // bone
    {487, Tile::IconString}, // string
    {488, Tile::IconLeather}, // leather
    {489, Tile::IconRottenFlesh}, // rotten_flesh
    {490, Tile::IconSpiderEye}, // spider_eye
    {491, Tile::IconSlimeball}, // slimeball
    {492, Tile::IconWailerTear}, // wailer_tear
    {493, Tile::IconFeather}, // feather
    {494, Tile::IconLeatherHelmet}, // leather_helmet
    {495, Tile::IconLeatherChestplate}, // leather_chestplate
    {496, Tile::IconLeatherLeggings}, // leather_leggings
    {497, Tile::IconLeatherBoots}, // leather_boots
    {498, Tile::IconIronHelmet}, // iron_helmet
    {499, Tile::IconIronChestplate}, // iron_chestplate
    {500, Tile::IconIronLeggings}, // iron_leggings
    {501, Tile::IconIronBoots}, // iron_boots
    {502, Tile::IconDiamondHelmet}, // diamond_helmet
    {503, Tile::IconDiamondChestplate}, // diamond_chestplate
    {504, Tile::IconDiamondLeggings}, // diamond_leggings
    {505, Tile::IconDiamondBoots}, // diamond_boots
    {506, Tile::IconGoldenHelmet}, // golden_helmet
    {507, Tile::IconGoldenChestplate}, // golden_chestplate
    {508, Tile::IconGoldenLeggings}, // golden_leggings
    {509, Tile::IconGoldenBoots}, // golden_boots
    {510, Tile::IconShield}, // shield
    {511, Tile::IconBow}, // bow
    {512, Tile::IconRawFish}, // raw_fish
    {513, Tile::IconRawBeef}, // raw_beef
    {514, Tile::IconRawPorkchop}, // raw_porkchop
    {515, Tile::IconCookedFish}, // cooked_fish
    {516, Tile::IconBucket}, // bucket
    {517, Tile::IconWaterBucket}, // water_bucket
    {518, Tile::IconCookedBeef}, // cooked_beef
    {519, Tile::IconCookedPorkchop}, // cooked_porkchop
    {520, Tile::IconBunPalace}, // bun_palace
    {521, Tile::IconFryDepot}, // fry_depot
    {522, Tile::IconFiber}, // fiber
    {523, Tile::IconBiomass}, // biomass
    {524, Tile::IconPebble}, // pebble
    {525, Tile::IconRawMutton}, // raw_mutton
    {526, Tile::IconCookedMutton}, // cooked_mutton
    {527, Tile::IconSteelIngot}, // steel_ingot
    {528, Tile::IconAnt}, // ant
    {529, Tile::IconPopcorn}, // popcorn
    {530, Tile::IconSteelPickaxe}, // steel_pickaxe
    {531, Tile::IconSteelAxe}, // steel_axe
    {532, Tile::IconSteelShovel}, // steel_shovel
    {533, Tile::IconSteelSword}, // steel_sword
    {534, Tile::IconFireAnt}, // fire_ant
    {535, Tile::IconGubbyMeat}, // gubby_meat
    {536, Tile::IconEmerald}, // emerald
    {537, Tile::IconFoxTail}, // fox_tail
    {538, Tile::IconAlienGoop}, // alien_goop
    {539, Tile::IconHappyBobDimensionalGun}, // happy_bob_dimensional_gun
    {540, Tile::IconAntPlantFiberStew}, // ant_plant_fiber_stew
    {541, Tile::IconCookedGubbyMeat}, // cooked_gubby_meat
    {542, Tile::IconMilkBucket}, // milk_bucket
    {543, Tile::IconSweetPotatoCrop}, // sweet_potato_seeds
    {544, Tile::IconSweetPotato}, // sweet_potato
    {545, Tile::IconSweetPotatoPancakes}, // sweet_potato_pancakes
    {546, Tile::IconChickenStar}, // chicken_star
    {547, Tile::IconFabcoChip}, // fabco_chip
    {548, Tile::IconClampy}, // clampy
    {549, Tile::IconDovureziviBus}, // dovurezivi_bus
    {550, Tile::IconHedgeTrimmers}, // hedge_trimmers
    {551, Tile::IconPhysicsBall}, // physics_ball
    {552, Tile::IconRam}, // ram
    {553, Tile::IconSiliconIngot}, // silicon_ingot
    {554, Tile::IconCoconut}, // coconut
    {555, Tile::IconEggSack}, // egg_sack
    {556, Tile::IconFoxBoots}, // fox_boots
    {557, Tile::IconUraniumRod}, // uranium_rod
    {558, Tile::IconNuclearWaste}, // nuclear_waste
    {559, Tile::IconNeodymiumIngot}, // neodymium_ingot
    {560, Tile::IconJorvIngot}, // jorv_ingot
    {561, Tile::IconCompass}, // compass
    {562, Tile::IconMagnetRod}, // magnet_rod
    {563, Tile::IconMinimap}, // minimap
    {564, Tile::IconZuvovozOverworld}, // zuvovoz_shard_overworld
    {565, Tile::IconZuvovozSecond}, // zuvovoz_shard_second
    {566, Tile::IconZuvovozRevavAri}, // zuvovoz_shard_happy_bob
    {567, Tile::IconZuvovozInferno}, // zuvovoz_shard_inferno
    {568, Tile::IconZuvovozTaiwan}, // zuvovoz_shard_taiwan
    {569, Tile::IconZuvovozSulfur}, // zuvovoz_shard_sulfur
    {570, Tile::IconZuvovozREDCAP}, // zuvovoz_shard_redcap
    {571, Tile::IconStarCrystal}, // star_crystal
    {572, Tile::IconBobFragment}, // bob_fragment
    {573, Tile::IconSmokedBrisketSandwich}, // smoked_brisket_sandwich
    {574, Tile::IconLavaBucket}, // lava_bucket
    {575, Tile::IconMagneticDilbyIngot}, // magnetic_dilby_ingot
    {576, Tile::IconMagneticDilbyPickaxe}, // magnetic_dilby_pickaxe
    {577, Tile::IconMagneticDilbyAxe}, // magnetic_dilby_axe
    {578, Tile::IconMagneticDilbyShovel}, // magnetic_dilby_shovel
    {579, Tile::IconMagneticDilbySword}, // magnetic_dilby_sword
    {580, Tile::IconVibraphoneIngot}, // vibraphone_ingot
    {581, Tile::IconBerry}, // berry
    {582, Tile::IconKith60Scrap}, // kith60_scrap
    {583, Tile::IconFirehouseCompass}, // firehouse_compass
    {584, Tile::IconZuvovozJade}, // zuvovoz_shard_jade
    {585, Tile::IconZuvovozWeed}, // zuvovoz_shard_weed
    {586, Tile::IconZuvovozSkyblock}, // zuvovoz_shard_skyblock
    {587, Tile::IconTherianTail}, // therian_tail
    {588, Tile::IconKith09Stick}, // kith09_stick
    {589, Tile::IconRetroWeed}, // retro_weed
    {590, Tile::IconTailless}, // tailless
    {591, Tile::IconRubber}, // rubber
    {592, Tile::IconFloatingFoxBoots}, // floating_fox_boots
    {671, Tile::IconRoastedBerry}, // roasted_berry
    {672, Tile::IconThanksgivingStack}, // thanksgiving_stack
    {673, Tile::IconHomeroomRaidActivator}, // homeroom_raid_activator
    {674, Tile::IconLead}, // lead
    {675, Tile::IconFishingRod}, // fishing_rod
    {676, Tile::IconSpaceHelmet}, // space_helmet
    {677, Tile::IconTevak4Notebook}, // tevak_4_notebook
    {678, Tile::IconNullPetal}, // null_petal
    {679, Tile::IconCantusShard}, // cantus_shard
    {680, Tile::IconStarfallPearl}, // starfall_pearl
    {681, Tile::IconVoidSilk}, // void_silk
    {682, Tile::IconLapisLens}, // lapis_lens
    {683, Tile::IconGlassKey}, // glass_key
    {684, Tile::IconObsidianSeal}, // obsidian_seal
    {685, Tile::IconSecondCompass}, // second_compass
    {686, Tile::IconLevitationCharm}, // levitation_charm
    {687, Tile::IconRiftBread}, // rift_bread
    {688, Tile::IconObservatoryMap}, // observatory_map
    {689, Tile::IconRoyalSecondRelic}, // royal_second_relic
    {690, Tile::IconMagicMushroom}, // magic_mushroom
    {691, Tile::IconZuvovozPoop}, // zuvovoz_shard_poop
    {692, Tile::IconPCP}, // pcp
    {693, Tile::IconEphedrineInfusedAnimalUrine}, // ephedrine_infused_animal_urine
    {694, Tile::IconEphedrine}, // ephedrine
    {695, Tile::IconAmphetamine}, // amphetamine
    {696, Tile::IconMushroom}, // mushroom
    {697, Tile::IconFlyAgaric}, // fly_agaric
    {698, Tile::IconCraftingViewer}, // crafting_viewer
    {699, Tile::IconKith73Balloon}, // kith73_balloon
    {700, Tile::IconWheatCrackers}, // wheat_crackers
    {701, Tile::IconRoseGoldHelmet}, // rose_gold_helmet
    {702, Tile::IconRoseGoldChestplate}, // rose_gold_chestplate
    {703, Tile::IconRoseGoldLeggings}, // rose_gold_leggings
    {704, Tile::IconRoseGoldBoots}, // rose_gold_boots
    {705, Tile::IconBlastlingBalls}, // blastling_balls
    {706, Tile::IconGarlicSeeds}, // garlic_seeds
    {707, Tile::IconGarlic}, // garlic
    {708, Tile::IconCoffeeBeans}, // coffee_beans
    {709, Tile::IconCoffeeCup}, // coffee_cup
    {710, Tile::IconBook}, // book
    {711, Tile::IconDna}, // dna
    {712, Tile::IconBacteriaVector}, // bacteria_vector
    {713, Tile::IconInsulin}, // insulin
    {715, Tile::IconSlimeBoots}, // slime_boots
    {716, Tile::IconWeightedSlimeBoots}, // weighted_slime_boots
    {717, Tile::IconGoldenApple}, // golden_apple
    {718, Tile::IconElectricIngot}, // electric_ingot
    {719, Tile::IconEmptyCanister}, // empty_canister
    {720, Tile::IconMethaneCanister}, // methane_canister
    {721, Tile::IconSepticResin}, // septic_resin
    {722, Tile::IconWaterproofBoots}, // waterproof_boots
    {723, Tile::IconStoolEel}, // stool_eel
    {724, Tile::IconCornCarp}, // corn_carp
    {725, Tile::IconDungMinnow}, // dung_minnow
    {726, Tile::IconScatlingRaft}, // scatling_raft
    {727, Tile::IconScatlingStrongholdMap}, // scatling_stronghold_map
    {728, Tile::IconPumpGear}, // pump_gear
    {729, Tile::IconScatlingScrip}, // scatling_scrip
    {730, Tile::IconDredgedScrap}, // dredged_scrap
    {731, Tile::IconPreFlushRelic}, // pre_flush_relic
    {732, Tile::IconSepticFertilizer}, // septic_fertilizer
    {733, Tile::IconSlurryBulb}, // slurry_bulb
    {734, Tile::IconMutantCorn}, // mutant_corn
    {735, Tile::IconWorldCupTrophy}, // world_cup_trophy
    {736, Tile::IconRaftStorageKit}, // raft_storage_kit
    {737, Tile::IconRaftMethaneEngineKit}, // raft_methane_engine_kit
    {738, Tile::IconRaftHarpoonKit}, // raft_harpoon_kit
    {739, Tile::IconRaftLanternKit}, // raft_lantern_kit
    {740, Tile::IconRaftArmorKit}, // raft_armor_kit
    {741, Tile::IconRaftDredgingKit}, // raft_dredging_kit
    {742, Tile::IconGrandPurifierKey}, // grand_purifier_key
    {743, Tile::IconEmptyAnimalCage}, // empty_animal_cage
    {744, Tile::IconCagedAnimal}, // caged_animal
    {745, Tile::IconAnimalFeed}, // animal_feed
    {748, Tile::IconRetiredCrudeOil}, // retired_crude_oil
    {749, Tile::IconSkateboard}, // skateboard
    {750, Tile::IconRollerblades}, // rollerblades
    {751, Tile::IconShotgun}, // pump_shotgun
    {752, Tile::IconShotgunShell}, // shotgun_shell
    {753, Tile::IconSteroidShot}, // steroid_shot
    {754, Tile::IconDrillShell}, // drill_shell
    {779, Tile::IconRoseFlint}, // rose_flint
    {780, Tile::IconRibbonFiber}, // ribbon_fiber
    {781, Tile::IconJadeIngot}, // jade_ingot
    {782, Tile::IconJadeRod}, // jade_rod
    {783, Tile::IconRawWire}, // raw_wire
    {784, Tile::IconConductiveIngot}, // conductive_ingot
    {785, Tile::IconSiliconChunk}, // silicon_chunk
    {786, Tile::IconRubberIngot}, // rubber_ingot
    {787, Tile::IconStaticHairball}, // static_hairball
    {788, Tile::IconMachineFrame}, // machine_frame
    {789, Tile::IconSiliconMachineFrame}, // silicon_machine_frame
    {790, Tile::IconKineticMachineFrame}, // kinetic_machine_frame
    {791, Tile::IconSiliconChip}, // silicon_chip
    {792, Tile::IconSuperfuel}, // superfuel
    {793, Tile::IconPotentialIngot}, // potential_ingot
    {794, Tile::IconRetiredHeatsyncMaterial}, // retired_heatsync_material
    {795, Tile::IconMultiblockHeart}, // multiblock_heart
    {796, Tile::IconMultiblockMachineFrame}, // multiblock_machine_frame
    {797, Tile::IconSaturator}, // saturator
    {798, Tile::IconWireStrippers}, // wire_strippers
    {799, Tile::IconFlintTiller}, // flint_tiller
    {800, Tile::IconRoseFlintShears}, // rose_flint_shears
    {801, Tile::IconMintSpear}, // mint_spear
    {802, Tile::IconWolfSpiritTome}, // wolf_spirit_tome
    {803, Tile::IconBerrySeeds}, // berry_seeds
    {804, Tile::IconGoldenAppleSeeds}, // golden_apple_seeds
    {805, Tile::IconPollutionViewer}, // pollution_viewer
    {806, Tile::IconOreGadget}, // ore_gadget
    {807, Tile::IconUnstableDimensionalGadget}, // unstable_dimensional_gadget
    {808, Tile::IconElementalProcessingUnit}, // elemental_processing_unit
    {809, Tile::IconFireGeode}, // fire_geode
    {810, Tile::IconWaterGeode}, // water_geode
    {811, Tile::IconThunderGeode}, // thunder_geode
    {812, Tile::IconLeafGeode}, // leaf_geode
    {813, Tile::IconMoonGeode}, // moon_geode
    {814, Tile::IconSunGeode}, // sun_geode
    {815, Tile::IconShinyGeode}, // shiny_geode
    {816, Tile::IconDuskGeode}, // dusk_geode
    {817, Tile::IconDawnGeode}, // dawn_geode
    {818, Tile::IconIceGeode}, // ice_geode
    {819, Tile::IconFireDungeonKey}, // fire_dungeon_key
    {820, Tile::IconWaterDungeonKey}, // water_dungeon_key
    {821, Tile::IconThunderDungeonKey}, // thunder_dungeon_key
    {822, Tile::IconLeafDungeonKey}, // leaf_dungeon_key
    {823, Tile::IconMoonDungeonKey}, // moon_dungeon_key
    {824, Tile::IconSunDungeonKey}, // sun_dungeon_key
    {825, Tile::IconShinyDungeonKey}, // shiny_dungeon_key
    {826, Tile::IconDuskDungeonKey}, // dusk_dungeon_key
    {827, Tile::IconDawnDungeonKey}, // dawn_dungeon_key
    {828, Tile::IconIceDungeonKey}, // ice_dungeon_key
    {829, Tile::IconFireHeart}, // fire_heart
    {830, Tile::IconWaterHeart}, // water_heart
    {831, Tile::IconThunderHeart}, // thunder_heart
    {832, Tile::IconLeafHeart}, // leaf_heart
    {833, Tile::IconMoonHeart}, // moon_heart
    {834, Tile::IconSunHeart}, // sun_heart
    {835, Tile::IconShinyHeart}, // shiny_heart
    {836, Tile::IconDuskHeart}, // dusk_heart
    {837, Tile::IconDawnHeart}, // dawn_heart
    {838, Tile::IconIceHeart}, // ice_heart
    {839, Tile::IconSakuraPickaxe}, // sakura_pickaxe
    {840, Tile::IconSakuraAxe}, // sakura_axe
    {841, Tile::IconSakuraShovel}, // sakura_shovel
    {842, Tile::IconSakuraSword}, // sakura_sword
    {843, Tile::IconLavenderPickaxe}, // lavender_pickaxe
    {844, Tile::IconLavenderAxe}, // lavender_axe
    {845, Tile::IconLavenderShovel}, // lavender_shovel
    {846, Tile::IconLavenderSword}, // lavender_sword
    {847, Tile::IconGoldwoodPickaxe}, // goldwood_pickaxe
    {848, Tile::IconGoldwoodAxe}, // goldwood_axe
    {849, Tile::IconGoldwoodShovel}, // goldwood_shovel
    {850, Tile::IconGoldwoodSword}, // goldwood_sword
    {851, Tile::IconRubberPickaxe}, // rubber_pickaxe
    {852, Tile::IconRubberAxe}, // rubber_axe
    {853, Tile::IconRubberShovel}, // rubber_shovel
    {854, Tile::IconRubberSword}, // rubber_sword
    {855, Tile::IconSiliconPickaxe}, // silicon_pickaxe
    {856, Tile::IconSiliconAxe}, // silicon_axe
    {857, Tile::IconSiliconShovel}, // silicon_shovel
    {858, Tile::IconSiliconSword}, // silicon_sword
    {859, Tile::IconElectricPickaxe}, // electric_pickaxe
    {860, Tile::IconKineticPickaxe}, // kinetic_pickaxe
    {861, Tile::IconKineticAxe}, // kinetic_axe
    {862, Tile::IconKineticShovel}, // kinetic_shovel
    {863, Tile::IconKineticSword}, // kinetic_sword
    {864, Tile::IconPickaxeOfTheFireHeart}, // pickaxe_of_the_fire_heart
    {865, Tile::IconRetiredWaterPickaxe}, // retired_water_pickaxe
    {866, Tile::IconRetiredThunderPickaxe}, // retired_thunder_pickaxe
    {867, Tile::IconRetiredLeafPickaxe}, // retired_leaf_pickaxe
    {868, Tile::IconRetiredMoonPickaxe}, // retired_moon_pickaxe
    {869, Tile::IconRetiredSunPickaxe}, // retired_sun_pickaxe
    {870, Tile::IconRetiredShinyPickaxe}, // retired_shiny_pickaxe
    {871, Tile::IconRetiredDuskPickaxe}, // retired_dusk_pickaxe
    {872, Tile::IconRetiredDawnPickaxe}, // retired_dawn_pickaxe
    {873, Tile::IconRetiredIcePickaxe}, // retired_ice_pickaxe
    {874, Tile::IconHelmetOfTheWaterHeart}, // helmet_of_the_water_heart
    {875, Tile::IconAxeOfTheLeafHeart}, // axe_of_the_leaf_heart
    {876, Tile::IconBootsOfTheThunderHeart}, // boots_of_the_thunder_heart
    {877, Tile::IconLeggingsOfTheMoonHeart}, // leggings_of_the_moon_heart
    {878, Tile::IconChestplateOfTheSunHeart}, // chestplate_of_the_sun_heart
    {879, Tile::IconCharmOfTheShinyHeart}, // charm_of_the_shiny_heart
    {880, Tile::IconSwordOfTheDuskHeart}, // sword_of_the_dusk_heart
    {881, Tile::IconSwordOfTheDawnHeart}, // sword_of_the_dawn_heart
    {882, Tile::IconShovelOfTheIceHeart}, // shovel_of_the_ice_heart
    {883, Tile::IconKineticIngot}, // kinetic_ingot
    {889, Tile::IconPeanutButter}, // peanut_butter
    {890, Tile::IconEmberkinPowder}, // nectarine_shard
    {891, Tile::IconHornedGem}, // azurite_gemstone
    {892, Tile::IconCantusShard}, // floatite_gemstone
    {893, Tile::IconWoodenPickaxe}, // mistwood_pickaxe
    {894, Tile::IconWoodenAxe}, // mistwood_axe
    {895, Tile::IconWoodenShovel}, // mistwood_shovel
    {896, Tile::IconWoodenSword}, // mistwood_sword
    {897, Tile::IconStonePickaxe}, // paleslate_pickaxe
    {898, Tile::IconStoneAxe}, // paleslate_axe
    {899, Tile::IconStoneShovel}, // paleslate_shovel
    {900, Tile::IconStoneSword}, // paleslate_sword
    {901, Tile::IconToolHeadWide}, // azurite_pickaxe
    {902, Tile::IconToolHeadSquare}, // azurite_axe
    {903, Tile::IconToolHeadFlat}, // azurite_shovel
    {904, Tile::IconSwordSprite}, // azurite_sword
    {905, Tile::IconDiamondPickaxe}, // floatite_pickaxe
    {906, Tile::IconDiamondAxe}, // floatite_axe
    {907, Tile::IconDiamondShovel}, // floatite_shovel
    {908, Tile::IconDiamondSword}, // floatite_sword
    {909, Tile::IconSunDungeonKey}, // bronze_dungeon_key
    {910, Tile::IconShinyDungeonKey}, // silver_dungeon_key
    {911, Tile::IconThunderDungeonKey}, // gold_dungeon_key
    {912, Tile::IconFeather}, // cloud_glider
    {913, Tile::IconFeather}, // gilded_plume
    {921, Tile::IconTeaserWand}, // teaser_wand
    {926, Tile::IconPortalGun}, // portal_gun
    {927, Tile::IconRainbowStone}, // rainbow_stone
    {928, Tile::IconRainbowHeart}, // rainbow_heart
    {929, Tile::IconCreativeBattery}, // creative_battery
    {930, Tile::IconJadeSpade}, // jade_spade
    {931, Tile::IconSoftbodyBall}, // softbody_ball
    {932, Tile::IconWobbleToy}, // wobble_toy
    {933, Tile::IconLunarTrinitysGift}, // lunar_trinitys_gift
    {934, Tile::IconLunarPliers}, // lunar_pliers
    {935, Tile::IconJorvsPortalGun}, // jorvs_portal_gun
    {936, Tile::IconIceCream}, // ice_cream
    {943, Tile::IconSoftbodyI}, // softbody_i
    {944, Tile::IconSoftbodyO}, // softbody_o
    {945, Tile::IconSoftbodyT}, // softbody_t
    {946, Tile::IconSoftbodyS}, // softbody_s
    {947, Tile::IconSoftbodyZ}, // softbody_z
    {948, Tile::IconSoftbodyJ}, // softbody_j
    {949, Tile::IconSoftbodyL}, // softbody_l
    {950, Tile::IconNumeralSol}, // numeral_sol
    {953, Tile::IconLiquidDispersalGun}, // liquid_dispersal_gun
    {954, Tile::IconPigFat}, // pig_fat
    {955, Tile::IconLye}, // lye
    {956, Tile::IconSoap}, // soap
    {957, Tile::IconLubricant}, // lubricant
    {958, Tile::IconLiminalLatte}, // liminal_latte
    {959, Tile::IconTestCube}, // test_cube
    {966, Tile::IconVantoshShard}, // vantosh_shard
    {967, Tile::IconBottledRepulsionGel}, // bottled_repulsion_gel
    {968, Tile::IconBottledPropulsionGel}, // bottled_propulsion_gel
    {969, Tile::IconPropulsionPowder}, // propulsion_powder
    {970, Tile::IconSlipstreamLubricant}, // slipstream_lubricant
    {971, Tile::IconGlassBottle}, // glass_bottle
    {972, Tile::IconLatteWaterBottle}, // latte_water_bottle
    {973, Tile::IconPortalFluid}, // portal_fluid
    {974, Tile::IconCervicalDislocator}, // cervical_dislocator
    {977, Tile::IconChisel}, // chisel
    {978, Tile::IconBoneMeal}, // bone_meal
};
static_assert(std::size(kOwnIcons) == 410);

constexpr bool sortedAndInRange()
{
    for (std::size_t i = 0; i < std::size(kOwnIcons); ++i) {
        if (kOwnIcons[i].item >= items::Count || kOwnIcons[i].tile == Tile::Missing)
            return false;
        if (i > 0 && kOwnIcons[i - 1].item >= kOwnIcons[i].item)
            return false;
    }
    return true;
}
static_assert(sortedAndInRange(), "own icons must be sorted, unique and real pictures");

constexpr std::array<uint16_t, items::Count> buildIconByItem()
{
    std::array<uint16_t, items::Count> icons{};
    icons.fill(tileIndex(Tile::Missing));
    for (const OwnIcon& e : kOwnIcons)
        icons[e.item] = tileIndex(e.tile);
    return icons;
}

constexpr std::array<uint16_t, items::Count> kIconByItem = buildIconByItem();

} // namespace

uint16_t ownItemIcon(ItemId id)
{
    return id < items::Count ? kIconByItem[id] : tileIndex(Tile::Missing);
}

} // namespace tevak2
