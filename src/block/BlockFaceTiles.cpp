#include "block/Tile.h"
#include "block/TileTables.h"

#include <iterator>

namespace tevak2 {

namespace {
using enum Tile;
constexpr uint16_t t(Tile tile) { return tileIndex(tile); }
} // namespace

// Faces -X, +X, -Y (bottom), +Y (top), -Z, +Z. Oriented rows keep their front in the fifth
// column and the other three sides in the sixth; blocks with a distinct front but no
// facing show it on +Z, where the inventory cube and the isometric icon show it too.
const uint16_t kBlockFaceTiles[][6] = {
    {t(Missing), t(Missing), t(Missing), t(Missing), t(Missing), t(Missing)}, // 0 air
    {t(Stone), t(Stone), t(Stone), t(Stone), t(Stone), t(Stone)}, // 1 stone
    {t(GrassSide), t(GrassSide), t(Dirt), t(GrassTop), t(GrassSide), t(GrassSide)}, // 2 grass
    {t(Dirt), t(Dirt), t(Dirt), t(Dirt), t(Dirt), t(Dirt)}, // 3 dirt
    {t(Cobblestone), t(Cobblestone), t(Cobblestone), t(Cobblestone), t(Cobblestone), t(Cobblestone)}, // 4 cobblestone
    {t(Planks), t(Planks), t(Planks), t(Planks), t(Planks), t(Planks)}, // 5 planks
    {t(Sand), t(Sand), t(Sand), t(Sand), t(Sand), t(Sand)}, // 6 sand
    {t(Gravel), t(Gravel), t(Gravel), t(Gravel), t(Gravel), t(Gravel)}, // 7 gravel
    {t(OakLogSide), t(OakLogSide), t(OakLogEnd), t(OakLogEnd), t(OakLogSide), t(OakLogSide)}, // 8 oak_log
    {t(BirchLogSide), t(BirchLogSide), t(BirchLogEnd), t(BirchLogEnd), t(BirchLogSide), t(BirchLogSide)}, // 9 birch_log
    {t(SpruceLogSide), t(SpruceLogSide), t(SpruceLogEnd), t(SpruceLogEnd), t(SpruceLogSide), t(SpruceLogSide)}, // 10 spruce_log
    {t(OakLeaves), t(OakLeaves), t(OakLeaves), t(OakLeaves), t(OakLeaves), t(OakLeaves)}, // 11 oak_leaves
    {t(BirchLeaves), t(BirchLeaves), t(BirchLeaves), t(BirchLeaves), t(BirchLeaves), t(BirchLeaves)}, // 12 birch_leaves
    {t(SpruceLeaves), t(SpruceLeaves), t(SpruceLeaves), t(SpruceLeaves), t(SpruceLeaves), t(SpruceLeaves)}, // 13 spruce_leaves
    {t(Glass), t(Glass), t(Glass), t(Glass), t(Glass), t(Glass)}, // 14 glass
    {t(Water), t(Water), t(Water), t(Water), t(Water), t(Water)}, // 15 water
    {t(Lava), t(Lava), t(Lava), t(Lava), t(Lava), t(Lava)}, // 16 lava
    {t(Bedrock), t(Bedrock), t(Bedrock), t(Bedrock), t(Bedrock), t(Bedrock)}, // 17 bedrock
    {t(CoalOre), t(CoalOre), t(CoalOre), t(CoalOre), t(CoalOre), t(CoalOre)}, // 18 coal_ore
    {t(IronOre), t(IronOre), t(IronOre), t(IronOre), t(IronOre), t(IronOre)}, // 19 iron_ore
    {t(GoldOre), t(GoldOre), t(GoldOre), t(GoldOre), t(GoldOre), t(GoldOre)}, // 20 gold_ore
    {t(DiamondOre), t(DiamondOre), t(DiamondOre), t(DiamondOre), t(DiamondOre), t(DiamondOre)}, // 21 diamond_ore
    {t(CinnabarOre), t(CinnabarOre), t(CinnabarOre), t(CinnabarOre), t(CinnabarOre), t(CinnabarOre)}, // 22 cinnabar_ore
    {t(LapisOre), t(LapisOre), t(LapisOre), t(LapisOre), t(LapisOre), t(LapisOre)}, // 23 lapis_ore
    {t(Obsidian), t(Obsidian), t(Obsidian), t(Obsidian), t(Obsidian), t(Obsidian)}, // 24 obsidian
    {t(Torch), t(Torch), t(Torch), t(Torch), t(Torch), t(Torch)}, // 25 torch
    {t(CraftingTableSide), t(CraftingTableSide), t(Planks), t(CraftingTableTop), t(CraftingTableSide), t(CraftingTableSide)}, // 26 crafting_table
    {t(FurnaceSide), t(FurnaceSide), t(FurnaceTop), t(FurnaceTop), t(FurnaceSide), t(FurnaceFront)}, // 27 furnace
    {t(ChestWest), t(ChestWest), t(ChestEnd), t(ChestEnd), t(ChestWest), t(ChestSouth)}, // 28 chest
    {t(Bookshelf), t(Bookshelf), t(Bookshelf), t(Bookshelf), t(Bookshelf), t(Bookshelf)}, // 29 bookshelf
    {t(TntSide), t(TntSide), t(TntBottom), t(TntTop), t(TntSide), t(TntSide)}, // 30 tnt
    {t(Sponge), t(Sponge), t(Sponge), t(Sponge), t(Sponge), t(Sponge)}, // 31 sponge
    {t(Ice), t(Ice), t(Ice), t(Ice), t(Ice), t(Ice)}, // 32 ice
    {t(Snow), t(Snow), t(Snow), t(Snow), t(Snow), t(Snow)}, // 33 snow
    {t(CactusSide), t(CactusSide), t(CactusEnd), t(CactusEnd), t(CactusSide), t(CactusSide)}, // 34 cactus
    {t(Sugarcane), t(Sugarcane), t(Sugarcane), t(Sugarcane), t(Sugarcane), t(Sugarcane)}, // 35 sugarcane
    {t(Flower), t(Flower), t(Flower), t(Flower), t(Flower), t(Flower)}, // 36 flower
    {t(TallGrass), t(TallGrass), t(TallGrass), t(TallGrass), t(TallGrass), t(TallGrass)}, // 37 tall_grass
    {t(Ashrock), t(Ashrock), t(Ashrock), t(Ashrock), t(Ashrock), t(Ashrock)}, // 38 ashrock
    {t(AshSand), t(AshSand), t(AshSand), t(AshSand), t(AshSand), t(AshSand)}, // 39 ash_sand
    {t(Lumenite), t(Lumenite), t(Lumenite), t(Lumenite), t(Lumenite), t(Lumenite)}, // 40 lumenite
    {t(InfernoBrick), t(InfernoBrick), t(InfernoBrick), t(InfernoBrick), t(InfernoBrick), t(InfernoBrick)}, // 41 inferno_brick
    {t(InfernoQuartzOre), t(InfernoQuartzOre), t(InfernoQuartzOre), t(InfernoQuartzOre), t(InfernoQuartzOre), t(InfernoQuartzOre)}, // 42 inferno_quartz_ore
    {t(Magma), t(Magma), t(Magma), t(Magma), t(Magma), t(Magma)}, // 43 magma
    {t(SecondStone), t(SecondStone), t(SecondStone), t(SecondStone), t(SecondStone), t(SecondStone)}, // 44 second_stone
    {t(SecondPortalFrame), t(SecondPortalFrame), t(SecondPortalFrame), t(SecondPortalFrame), t(SecondPortalFrame), t(SecondPortalFrame)}, // 45 second_portal_frame
    {t(SecondPortal), t(SecondPortal), t(SecondPortal), t(SecondPortal), t(SecondPortal), t(SecondPortal)}, // 46 second_portal
    {t(InfernoPortal), t(InfernoPortal), t(InfernoPortal), t(InfernoPortal), t(InfernoPortal), t(InfernoPortal)}, // 47 inferno_portal
    {t(Spawner), t(Spawner), t(Spawner), t(Spawner), t(Spawner), t(Spawner)}, // 48 spawner
    {t(Cobweb), t(Cobweb), t(Cobweb), t(Cobweb), t(Cobweb), t(Cobweb)}, // 49 cobweb
    {t(CampfireWest), t(CampfireWest), t(CampfireWest), t(CampfireTop), t(CampfireWest), t(CampfireWest)}, // 50 campfire
    {t(CampfireWest), t(CampfireWest), t(CampfireWest), t(LitCampfireTop), t(CampfireWest), t(CampfireWest)}, // 51 lit_campfire
    {t(OhioGrassSide), t(OhioGrassSide), t(CursedDirt), t(OhioGrassTop), t(OhioGrassSide), t(OhioGrassSide)}, // 52 ohio_grass
    {t(CursedDirt), t(CursedDirt), t(CursedDirt), t(CursedDirt), t(CursedDirt), t(CursedDirt)}, // 53 cursed_dirt
    {t(CursedMemeBlock), t(CursedMemeBlock), t(CursedMemeBlock), t(CursedMemeBlock), t(CursedMemeBlock), t(CursedMemeBlock)}, // 54 cursed_meme_block
    {t(TorchLit), t(TorchLit), t(TorchLit), t(TorchLit), t(TorchLit), t(TorchLit)}, // 55 lit_torch
    {t(Corn), t(Corn), t(Corn), t(Corn), t(Corn), t(Corn)}, // 56 corn
    {t(Wool), t(Wool), t(Wool), t(Wool), t(Wool), t(Wool)}, // 57 wool
    {t(Anthill), t(Anthill), t(Anthill), t(Anthill), t(Anthill), t(Anthill)}, // 58 anthill
    {t(InfernoForgeWest), t(InfernoForgeWest), t(InfernoForgeEnd), t(InfernoForgeEnd), t(InfernoForgeWest), t(InfernoForgeSouth)}, // 59 inferno_forge
    {t(BrokenInfernoForgeWest), t(BrokenInfernoForgeWest), t(BrokenInfernoForgeEnd), t(BrokenInfernoForgeEnd), t(BrokenInfernoForgeWest), t(BrokenInfernoForgeSouth)}, // 60 broken_inferno_forge
    {t(SolSoil), t(SolSoil), t(SolSoil), t(SolSoil), t(SolSoil), t(SolSoil)}, // 61 sol_soil
    {t(UltraDankDeepfriedMemeBlock), t(UltraDankDeepfriedMemeBlock), t(UltraDankDeepfriedMemeBlock), t(UltraDankDeepfriedMemeBlock), t(UltraDankDeepfriedMemeBlock), t(UltraDankDeepfriedMemeBlock)}, // 62 ultra_dank_deepfried_meme_block
    {t(Asphalt), t(Asphalt), t(Asphalt), t(Asphalt), t(Asphalt), t(Asphalt)}, // 63 asphalt
    {t(OilBlock), t(OilBlock), t(OilBlock), t(OilBlock), t(OilBlock), t(OilBlock)}, // 64 oil_block
    {t(OhioCavestone), t(OhioCavestone), t(OhioCavestone), t(OhioCavestone), t(OhioCavestone), t(OhioCavestone)}, // 65 ohio_cavestone
    {t(OhioMemeOre), t(OhioMemeOre), t(OhioMemeOre), t(OhioMemeOre), t(OhioMemeOre), t(OhioMemeOre)}, // 66 ohio_meme_ore
    {t(Gravestone), t(Gravestone), t(Gravestone), t(Gravestone), t(Gravestone), t(Gravestone)}, // 67 gravestone
    {t(HayBale), t(HayBale), t(HayBale), t(HayBale), t(HayBale), t(HayBale)}, // 68 hay_bale
    {t(Manure), t(Manure), t(Manure), t(Manure), t(Manure), t(Manure)}, // 69 manure
    {t(SweetPotatoCrop), t(SweetPotatoCrop), t(SweetPotatoCrop), t(SweetPotatoCrop), t(SweetPotatoCrop), t(SweetPotatoCrop)}, // 70 sweet_potato_crop
    {t(LegacySweetPotatoCrop1), t(LegacySweetPotatoCrop1), t(LegacySweetPotatoCrop1), t(LegacySweetPotatoCrop1), t(LegacySweetPotatoCrop1), t(LegacySweetPotatoCrop1)}, // 71 legacy_sweet_potato_crop_1
    {t(LegacySweetPotatoCrop2), t(LegacySweetPotatoCrop2), t(LegacySweetPotatoCrop2), t(LegacySweetPotatoCrop2), t(LegacySweetPotatoCrop2), t(LegacySweetPotatoCrop2)}, // 72 legacy_sweet_potato_crop_2
    {t(ServerRack), t(ServerRack), t(ServerRack), t(ServerRack), t(ServerRack), t(ServerRack)}, // 73 server_rack
    {t(SiliconOre), t(SiliconOre), t(SiliconOre), t(SiliconOre), t(SiliconOre), t(SiliconOre)}, // 74 silicon_ore
    {t(Bamboo), t(Bamboo), t(Bamboo), t(Bamboo), t(Bamboo), t(Bamboo)}, // 75 bamboo
    {t(JungleLogSide), t(JungleLogSide), t(JungleLogTop), t(JungleLogTop), t(JungleLogSide), t(JungleLogSide)}, // 76 jungle_log
    {t(JungleLeaves), t(JungleLeaves), t(JungleLeaves), t(JungleLeaves), t(JungleLeaves), t(JungleLeaves)}, // 77 jungle_leaves
    {t(PalmLogSide), t(PalmLogSide), t(PalmLogTop), t(PalmLogTop), t(PalmLogSide), t(PalmLogSide)}, // 78 palm_log
    {t(PalmLeaves), t(PalmLeaves), t(PalmLeaves), t(PalmLeaves), t(PalmLeaves), t(PalmLeaves)}, // 79 palm_leaves
    {t(PowerPlant), t(PowerPlant), t(PowerPlant), t(PowerPlant), t(PowerPlant), t(PowerPlant)}, // 80 power_plant
    {t(PurpleIce), t(PurpleIce), t(PurpleIce), t(PurpleIce), t(PurpleIce), t(PurpleIce)}, // 81 purple_ice
    {t(NeodymiumOre), t(NeodymiumOre), t(NeodymiumOre), t(NeodymiumOre), t(NeodymiumOre), t(NeodymiumOre)}, // 82 neodymium_ore
    {t(JorvOre), t(JorvOre), t(JorvOre), t(JorvOre), t(JorvOre), t(JorvOre)}, // 83 jorv_ore
    {t(BlockOfCoal), t(BlockOfCoal), t(BlockOfCoal), t(BlockOfCoal), t(BlockOfCoal), t(BlockOfCoal)}, // 84 block_of_coal
    {t(BlockOfCharcoal), t(BlockOfCharcoal), t(BlockOfCharcoal), t(BlockOfCharcoal), t(BlockOfCharcoal), t(BlockOfCharcoal)}, // 85 block_of_charcoal
    {t(BlockOfIron), t(BlockOfIron), t(BlockOfIron), t(BlockOfIron), t(BlockOfIron), t(BlockOfIron)}, // 86 block_of_iron
    {t(BlockOfLapisLazuli), t(BlockOfLapisLazuli), t(BlockOfLapisLazuli), t(BlockOfLapisLazuli), t(BlockOfLapisLazuli), t(BlockOfLapisLazuli)}, // 87 block_of_lapis_lazuli
    {t(BlockOfCinnabar), t(BlockOfCinnabar), t(BlockOfCinnabar), t(BlockOfCinnabar), t(BlockOfCinnabar), t(BlockOfCinnabar)}, // 88 block_of_cinnabar
    {t(BlockOfDiamond), t(BlockOfDiamond), t(BlockOfDiamond), t(BlockOfDiamond), t(BlockOfDiamond), t(BlockOfDiamond)}, // 89 block_of_diamond
    {t(BlockOfGold), t(BlockOfGold), t(BlockOfGold), t(BlockOfGold), t(BlockOfGold), t(BlockOfGold)}, // 90 block_of_gold
    {t(BlockOfSilicon), t(BlockOfSilicon), t(BlockOfSilicon), t(BlockOfSilicon), t(BlockOfSilicon), t(BlockOfSilicon)}, // 91 block_of_silicon
    {t(BlockOfSteel), t(BlockOfSteel), t(BlockOfSteel), t(BlockOfSteel), t(BlockOfSteel), t(BlockOfSteel)}, // 92 block_of_steel
    {t(BlockOfJorv), t(BlockOfJorv), t(BlockOfJorv), t(BlockOfJorv), t(BlockOfJorv), t(BlockOfJorv)}, // 93 block_of_jorv
    {t(BlockOfNeodymium), t(BlockOfNeodymium), t(BlockOfNeodymium), t(BlockOfNeodymium), t(BlockOfNeodymium), t(BlockOfNeodymium)}, // 94 block_of_neodymium
    {t(Sludge), t(Sludge), t(Sludge), t(Sludge), t(Sludge), t(Sludge)}, // 95 sludge
    {t(RubberLogSide), t(RubberLogSide), t(RubberLogTop), t(RubberLogTop), t(RubberLogSide), t(RubberLogSide)}, // 96 rubber_log
    {t(RubberLeaves), t(RubberLeaves), t(RubberLeaves), t(RubberLeaves), t(RubberLeaves), t(RubberLeaves)}, // 97 rubber_leaves
    {t(Schist), t(Schist), t(Schist), t(Schist), t(Schist), t(Schist)}, // 98 schist
    {t(SolGrassSide), t(SolGrassSide), t(SolSoil), t(SolGrassTop), t(SolGrassSide), t(SolGrassSide)}, // 99 sol_grass
    {t(VeinWoodSide), t(VeinWoodSide), t(VeinWoodEnd), t(VeinWoodEnd), t(VeinWoodSide), t(VeinWoodSide)}, // 100 vein_wood
    {t(VeinyLeaves), t(VeinyLeaves), t(VeinyLeaves), t(VeinyLeaves), t(VeinyLeaves), t(VeinyLeaves)}, // 101 veiny_leaves
    {t(DeepOceanFloor), t(DeepOceanFloor), t(DeepOceanFloor), t(DeepOceanFloor), t(DeepOceanFloor), t(DeepOceanFloor)}, // 102 deep_ocean_floor
    {t(Kelp), t(Kelp), t(Kelp), t(Kelp), t(Kelp), t(Kelp)}, // 103 kelp
    {t(Coral), t(Coral), t(Coral), t(Coral), t(Coral), t(Coral)}, // 104 coral
    {t(CoralSand), t(CoralSand), t(CoralSand), t(CoralSand), t(CoralSand), t(CoralSand)}, // 105 coral_sand
    {t(Riverbed), t(Riverbed), t(Riverbed), t(Riverbed), t(Riverbed), t(Riverbed)}, // 106 riverbed
    {t(SulfurSand), t(SulfurSand), t(SulfurSand), t(SulfurSand), t(SulfurSand), t(SulfurSand)}, // 107 sulfur_sand
    {t(SulfuricWater), t(SulfuricWater), t(SulfuricWater), t(SulfuricWater), t(SulfuricWater), t(SulfuricWater)}, // 108 sulfuric_water
    {t(TaiwanGrassSide), t(TaiwanGrassSide), t(Dirt), t(TaiwanGrassTop), t(TaiwanGrassSide), t(TaiwanGrassSide)}, // 109 taiwan_grass
    {t(FABCOFoundrySide), t(FABCOFoundrySide), t(BlockOfSilicon), t(FABCOFoundryTop), t(FABCOFoundrySide), t(FABCOFoundrySide)}, // 110 fabco_foundry
    {t(RedcapGrassSide), t(RedcapGrassSide), t(Dirt), t(RedcapGrassTop), t(RedcapGrassSide), t(RedcapGrassSide)}, // 111 redcap_grass
    {t(RedcapHatBlockWest), t(RedcapHatBlockWest), t(RedcapHatBlockWest), t(RedcapGrassTop), t(RedcapHatBlockWest), t(RedcapHatBlockWest)}, // 112 redcap_hat_block
    {t(StarGrassSide), t(StarGrassSide), t(Dirt), t(StarGrassTop), t(StarGrassSide), t(StarGrassSide)}, // 113 star_grass
    {t(StarCrystalOre), t(StarCrystalOre), t(StarCrystalOre), t(StarCrystalOre), t(StarCrystalOre), t(StarCrystalOre)}, // 114 star_crystal_ore
    {t(SleepyStarAltar), t(SleepyStarAltar), t(SleepyStarAltar), t(SleepyStarAltar), t(SleepyStarAltar), t(SleepyStarAltar)}, // 115 sleepy_star_altar
    {t(MetalFoundrySide), t(MetalFoundrySide), t(MetalFoundryTop), t(MetalFoundryTop), t(MetalFoundryFront), t(MetalFoundrySide)}, // 116 metal_foundry
    {t(LevitationBlock), t(LevitationBlock), t(LevitationBlock), t(LevitationBlock), t(LevitationBlock), t(LevitationBlock)}, // 117 levitation_block
    {t(FirehouseSign), t(FirehouseSign), t(FirehouseSign), t(FirehouseSign), t(FirehouseSign), t(FirehouseSign)}, // 118 firehouse_sign
    {t(JadeCrystal), t(JadeCrystal), t(JadeCrystal), t(JadeCrystal), t(JadeCrystal), t(JadeCrystal)}, // 119 jade_crystal
    {t(JadeDimensionalGate), t(JadeDimensionalGate), t(JadeDimensionalGate), t(JadeDimensionalGate), t(JadeDimensionalGate), t(JadeDimensionalGate)}, // 120 jade_dimensional_gate
    {t(LavenderMarble), t(LavenderMarble), t(LavenderMarble), t(LavenderMarble), t(LavenderMarble), t(LavenderMarble)}, // 121 lavender_marble
    {t(VibraphoneOre), t(VibraphoneOre), t(VibraphoneOre), t(VibraphoneOre), t(VibraphoneOre), t(VibraphoneOre)}, // 122 vibraphone_ore
    {t(VibraphoneBlock), t(VibraphoneBlock), t(VibraphoneBlock), t(VibraphoneBlock), t(VibraphoneBlock), t(VibraphoneBlock)}, // 123 vibraphone_block
    {t(SakuraGrassSide), t(SakuraGrassSide), t(SakuraDirt), t(SakuraGrassTop), t(SakuraGrassSide), t(SakuraGrassSide)}, // 124 sakura_grass
    {t(SakuraLogSide), t(SakuraLogSide), t(SakuraLogEnd), t(SakuraLogEnd), t(SakuraLogSide), t(SakuraLogSide)}, // 125 sakura_log
    {t(SakuraLeaves), t(SakuraLeaves), t(SakuraLeaves), t(SakuraLeaves), t(SakuraLeaves), t(SakuraLeaves)}, // 126 sakura_leaves
    {t(BucketBlock), t(BucketBlock), t(BucketBlock), t(BucketBlock), t(BucketBlock), t(BucketBlock)}, // 127 bucket_block
    {t(YogaBall), t(YogaBall), t(YogaBall), t(YogaBall), t(YogaBall), t(YogaBall)}, // 128 yoga_ball
    {t(WeedGrassSide), t(WeedGrassSide), t(Dirt), t(WeedGrassTop), t(WeedGrassSide), t(WeedGrassSide)}, // 129 weed_grass
    {t(WeedFunAltar), t(WeedFunAltar), t(WeedFunAltar), t(WeedFunAltar), t(WeedFunAltar), t(WeedFunAltar)}, // 130 weed_fun_altar
    {t(CreativeBatteryBlock), t(CreativeBatteryBlock), t(CreativeBatteryBlock), t(CreativeBatteryBlock), t(CreativeBatteryBlock), t(CreativeBatteryBlock)}, // 131 creative_battery_block
    {t(MarbleFurnaceSide), t(MarbleFurnaceSide), t(MarbleFurnaceTop), t(MarbleFurnaceTop), t(MarbleFurnaceSide), t(MarbleFurnaceFront)}, // 132 marble_furnace
    {t(RoseGoldChandelier), t(RoseGoldChandelier), t(RoseGoldChandelier), t(RoseGoldChandelier), t(RoseGoldChandelier), t(RoseGoldChandelier)}, // 133 rose_gold_chandelier
    {t(HomeroomAltar), t(HomeroomAltar), t(HomeroomAltar), t(HomeroomAltar), t(HomeroomAltar), t(HomeroomAltar)}, // 134 homeroom_altar
    {t(Seashell), t(Seashell), t(Seashell), t(Seashell), t(Seashell), t(Seashell)}, // 135 seashell
    {t(Fence), t(Fence), t(Fence), t(Fence), t(Fence), t(Fence)}, // 136 oak_fence
    {t(WateryStool), t(WateryStool), t(WateryStool), t(WateryStool), t(WateryStool), t(WateryStool)}, // 137 watery_stool
    {t(LavenderBricks), t(LavenderBricks), t(LavenderBricks), t(LavenderBricks), t(LavenderBricks), t(LavenderBricks)}, // 138 lavender_bricks
    {t(JadeCrystalBricks), t(JadeCrystalBricks), t(JadeCrystalBricks), t(JadeCrystalBricks), t(JadeCrystalBricks), t(JadeCrystalBricks)}, // 139 jade_crystal_bricks
    {t(Pipe), t(Pipe), t(Pipe), t(Pipe), t(Pipe), t(Pipe)}, // 140 pipe
    {t(UraniumDeposit), t(UraniumDeposit), t(UraniumDeposit), t(UraniumDeposit), t(UraniumDeposit), t(UraniumDeposit)}, // 141 uranium_deposit
    {t(EphedraSinica), t(EphedraSinica), t(EphedraSinica), t(EphedraSinica), t(EphedraSinica), t(EphedraSinica)}, // 142 ephedra_sinica
    {t(DistillerSide), t(DistillerSide), t(DistillerTop), t(DistillerTop), t(DistillerSide), t(DistillerFront)}, // 143 distiller
    {t(StoneBricks), t(StoneBricks), t(StoneBricks), t(StoneBricks), t(StoneBricks), t(StoneBricks)}, // 144 stone_bricks
    {t(JadeCrystalBricks), t(JadeCrystalBricks), t(JadeCrystalBricks), t(JadeCrystalBricks), t(JadeCrystalBricks), t(JadeCrystalBricks)}, // 145 jade_crystal_brick_slab
    {t(JadeCrystalBricks), t(JadeCrystalBricks), t(JadeCrystalBricks), t(JadeCrystalBricks), t(JadeCrystalBricks), t(JadeCrystalBricks)}, // 146 jade_crystal_brick_stairs
    {t(FluffyManure), t(FluffyManure), t(FluffyManure), t(FluffyManure), t(FluffyManure), t(FluffyManure)}, // 147 fluffy_manure
    {t(GrocerTacoSign), t(GrocerTacoSign), t(GrocerTacoSign), t(GrocerTacoSign), t(GrocerTacoSign), t(GrocerTacoSign)}, // 148 grocer_taco_sign
    {t(NuclearTnt), t(NuclearTnt), t(NuclearTnt), t(NuclearTnt), t(NuclearTnt), t(NuclearTnt)}, // 149 nuclear_tnt
    {t(OhioTnt), t(OhioTnt), t(OhioTnt), t(OhioTnt), t(OhioTnt), t(OhioTnt)}, // 150 ohio_tnt
    {t(InfernoTnt), t(InfernoTnt), t(InfernoTnt), t(InfernoTnt), t(InfernoTnt), t(InfernoTnt)}, // 151 inferno_tnt
    {t(SecondTnt), t(SecondTnt), t(SecondTnt), t(SecondTnt), t(SecondTnt), t(SecondTnt)}, // 152 second_tnt
    {t(IceAgeTnt), t(IceAgeTnt), t(IceAgeTnt), t(IceAgeTnt), t(IceAgeTnt), t(IceAgeTnt)}, // 153 ice_age_tnt
    {t(OceanTnt), t(OceanTnt), t(OceanTnt), t(OceanTnt), t(OceanTnt), t(OceanTnt)}, // 154 ocean_tnt
    {t(LavaTnt), t(LavaTnt), t(LavaTnt), t(LavaTnt), t(LavaTnt), t(LavaTnt)}, // 155 lava_tnt
    {t(MiningTnt), t(MiningTnt), t(MiningTnt), t(MiningTnt), t(MiningTnt), t(MiningTnt)}, // 156 mining_tnt
    {t(ClusterTnt), t(ClusterTnt), t(ClusterTnt), t(ClusterTnt), t(ClusterTnt), t(ClusterTnt)}, // 157 cluster_tnt
    {t(BouncyTnt), t(BouncyTnt), t(BouncyTnt), t(BouncyTnt), t(BouncyTnt), t(BouncyTnt)}, // 158 bouncy_tnt
    {t(GravityTnt), t(GravityTnt), t(GravityTnt), t(GravityTnt), t(GravityTnt), t(GravityTnt)}, // 159 gravity_tnt
    {t(LightningTnt), t(LightningTnt), t(LightningTnt), t(LightningTnt), t(LightningTnt), t(LightningTnt)}, // 160 lightning_tnt
    {t(SludgeTnt), t(SludgeTnt), t(SludgeTnt), t(SludgeTnt), t(SludgeTnt), t(SludgeTnt)}, // 161 sludge_tnt
    {t(CoralTnt), t(CoralTnt), t(CoralTnt), t(CoralTnt), t(CoralTnt), t(CoralTnt)}, // 162 coral_tnt
    {t(SakuraTnt), t(SakuraTnt), t(SakuraTnt), t(SakuraTnt), t(SakuraTnt), t(SakuraTnt)}, // 163 sakura_tnt
    {t(PoopTnt), t(PoopTnt), t(PoopTnt), t(PoopTnt), t(PoopTnt), t(PoopTnt)}, // 164 poop_tnt
    {t(WeedTnt), t(WeedTnt), t(WeedTnt), t(WeedTnt), t(WeedTnt), t(WeedTnt)}, // 165 weed_tnt
    {t(SiliconTnt), t(SiliconTnt), t(SiliconTnt), t(SiliconTnt), t(SiliconTnt), t(SiliconTnt)}, // 166 silicon_tnt
    {t(ZuvovozTnt), t(ZuvovozTnt), t(ZuvovozTnt), t(ZuvovozTnt), t(ZuvovozTnt), t(ZuvovozTnt)}, // 167 zuvovoz_tnt
    {t(BlackHoleTnt), t(BlackHoleTnt), t(BlackHoleTnt), t(BlackHoleTnt), t(BlackHoleTnt), t(BlackHoleTnt)}, // 168 black_hole_tnt
    {t(Fire), t(Fire), t(Fire), t(Fire), t(Fire), t(Fire)}, // 169 fire
    {t(Bed), t(Bed), t(Bed), t(Bed), t(Bed), t(Bed)}, // 170 bed
    {t(Planks), t(Planks), t(Planks), t(Planks), t(Planks), t(Planks)}, // 171 planks_slab
    {t(Planks), t(Planks), t(Planks), t(Planks), t(Planks), t(Planks)}, // 172 planks_stairs
    {t(Stone), t(Stone), t(Stone), t(Stone), t(Stone), t(Stone)}, // 173 stone_slab
    {t(Stone), t(Stone), t(Stone), t(Stone), t(Stone), t(Stone)}, // 174 stone_stairs
    {t(Cobblestone), t(Cobblestone), t(Cobblestone), t(Cobblestone), t(Cobblestone), t(Cobblestone)}, // 175 cobblestone_slab
    {t(Cobblestone), t(Cobblestone), t(Cobblestone), t(Cobblestone), t(Cobblestone), t(Cobblestone)}, // 176 cobblestone_stairs
    {t(Dirt), t(Dirt), t(Dirt), t(Dirt), t(Dirt), t(Dirt)}, // 177 dirt_slab
    {t(Dirt), t(Dirt), t(Dirt), t(Dirt), t(Dirt), t(Dirt)}, // 178 dirt_stairs
    {t(Sand), t(Sand), t(Sand), t(Sand), t(Sand), t(Sand)}, // 179 sand_slab
    {t(Sand), t(Sand), t(Sand), t(Sand), t(Sand), t(Sand)}, // 180 sand_stairs
    {t(StoneBricks), t(StoneBricks), t(StoneBricks), t(StoneBricks), t(StoneBricks), t(StoneBricks)}, // 181 stone_bricks_slab
    {t(StoneBricks), t(StoneBricks), t(StoneBricks), t(StoneBricks), t(StoneBricks), t(StoneBricks)}, // 182 stone_bricks_stairs
    {t(InfernoBrick), t(InfernoBrick), t(InfernoBrick), t(InfernoBrick), t(InfernoBrick), t(InfernoBrick)}, // 183 inferno_brick_slab
    {t(InfernoBrick), t(InfernoBrick), t(InfernoBrick), t(InfernoBrick), t(InfernoBrick), t(InfernoBrick)}, // 184 inferno_brick_stairs
    {t(LavenderBricks), t(LavenderBricks), t(LavenderBricks), t(LavenderBricks), t(LavenderBricks), t(LavenderBricks)}, // 185 lavender_bricks_slab
    {t(LavenderBricks), t(LavenderBricks), t(LavenderBricks), t(LavenderBricks), t(LavenderBricks), t(LavenderBricks)}, // 186 lavender_bricks_stairs
    {t(CornBricks), t(CornBricks), t(CornBricks), t(CornBricks), t(CornBricks), t(CornBricks)}, // 187 corn_bricks
    {t(CrystalBookcase), t(CrystalBookcase), t(CrystalBookcase), t(CrystalBookcase), t(CrystalBookcase), t(CrystalBookcase)}, // 188 crystal_bookcase
    {t(Secondcloud), t(Secondcloud), t(Secondcloud), t(Secondcloud), t(Secondcloud), t(Secondcloud)}, // 189 secondcloud
    {t(GarlicCrop), t(GarlicCrop), t(GarlicCrop), t(GarlicCrop), t(GarlicCrop), t(GarlicCrop)}, // 190 garlic_crop
    {t(Chair), t(Chair), t(Chair), t(Chair), t(Chair), t(Chair)}, // 191 chair
    {t(Carpet), t(Carpet), t(Carpet), t(Carpet), t(Carpet), t(Carpet)}, // 192 carpet
    {t(Rug), t(Rug), t(Rug), t(Rug), t(Rug), t(Rug)}, // 193 rug
    {t(SafetyNet), t(SafetyNet), t(SafetyNet), t(SafetyNet), t(SafetyNet), t(SafetyNet)}, // 194 safety_net
    {t(Trampoline), t(Trampoline), t(Trampoline), t(Trampoline), t(Trampoline), t(Trampoline)}, // 195 trampoline
    {t(Sink), t(Sink), t(Sink), t(Sink), t(Sink), t(Sink)}, // 196 sink
    {t(Faucet), t(Faucet), t(Faucet), t(Faucet), t(Faucet), t(Faucet)}, // 197 faucet
    {t(CornGuardSpawner), t(CornGuardSpawner), t(CornGuardSpawner), t(CornGuardSpawner), t(CornGuardSpawner), t(CornGuardSpawner)}, // 198 corn_guard_spawner
    {t(ElectricOre), t(ElectricOre), t(ElectricOre), t(ElectricOre), t(ElectricOre), t(ElectricOre)}, // 199 electric_ore
    {t(CombustionChamberSide), t(CombustionChamberSide), t(CombustionChamberTop), t(CombustionChamberTop), t(CombustionChamberSide), t(CombustionChamberFront)}, // 200 combustion_chamber
    {t(SewagePipe), t(SewagePipe), t(SewagePipe), t(SewagePipe), t(SewagePipe), t(SewagePipe)}, // 201 sewage_pipe
    {t(PipeValve), t(PipeValve), t(PipeValve), t(PipeValve), t(PipeValve), t(PipeValve)}, // 202 pipe_valve
    {t(MethaneVent), t(MethaneVent), t(MethaneVent), t(MethaneVent), t(MethaneVent), t(MethaneVent)}, // 203 methane_vent
    {t(ManureGeyser), t(ManureGeyser), t(ManureGeyser), t(ManureGeyser), t(ManureGeyser), t(ManureGeyser)}, // 204 manure_geyser
    {t(SepticBricks), t(SepticBricks), t(SepticBricks), t(SepticBricks), t(SepticBricks), t(SepticBricks)}, // 205 septic_bricks
    {t(CornFurniture), t(CornFurniture), t(CornFurniture), t(CornFurniture), t(CornFurniture), t(CornFurniture)}, // 206 corn_furniture
    {t(PopcornGeyser), t(PopcornGeyser), t(PopcornGeyser), t(PopcornGeyser), t(PopcornGeyser), t(PopcornGeyser)}, // 207 popcorn_geyser
    {t(ScatlingPumpStation), t(ScatlingPumpStation), t(ScatlingPumpStation), t(ScatlingPumpStation), t(ScatlingPumpStation), t(ScatlingPumpStation)}, // 208 scatling_pump_station
    {t(SewerPipeTerminal), t(SewerPipeTerminal), t(SewerPipeTerminal), t(SewerPipeTerminal), t(SewerPipeTerminal), t(SewerPipeTerminal)}, // 209 sewer_pipe_terminal
    {t(GarbageCompactor), t(GarbageCompactor), t(GarbageCompactor), t(GarbageCompactor), t(GarbageCompactor), t(GarbageCompactor)}, // 210 garbage_compactor
    {t(SewerConveyor), t(SewerConveyor), t(SewerConveyor), t(SewerConveyor), t(SewerConveyor), t(SewerConveyor)}, // 211 sewer_conveyor
    {t(WorldCupTurf), t(WorldCupTurf), t(WorldCupTurf), t(WorldCupTurf), t(WorldCupTurf), t(WorldCupTurf)}, // 212 world_cup_turf
    {t(GrandPurifier), t(GrandPurifier), t(GrandPurifier), t(GrandPurifier), t(GrandPurifier), t(GrandPurifier)}, // 213 grand_purifier
    {t(FloatingSlurryPlanter), t(FloatingSlurryPlanter), t(FloatingSlurryPlanter), t(FloatingSlurryPlanter), t(FloatingSlurryPlanter), t(FloatingSlurryPlanter)}, // 214 floating_slurry_planter
    {t(MutantSlurryCrop), t(MutantSlurryCrop), t(MutantSlurryCrop), t(MutantSlurryCrop), t(MutantSlurryCrop), t(MutantSlurryCrop)}, // 215 mutant_slurry_crop
    {t(DungwormBurrowWall), t(DungwormBurrowWall), t(DungwormBurrowWall), t(DungwormBurrowWall), t(DungwormBurrowWall), t(DungwormBurrowWall)}, // 216 dungworm_burrow_wall
    {t(PreFlushPedestal), t(PreFlushPedestal), t(PreFlushPedestal), t(PreFlushPedestal), t(PreFlushPedestal), t(PreFlushPedestal)}, // 217 pre_flush_pedestal
    {t(DungwormEgg), t(DungwormEgg), t(DungwormEgg), t(DungwormEgg), t(DungwormEgg), t(DungwormEgg)}, // 218 dungworm_egg
    {t(LimelightTurf), t(LimelightTurf), t(LimelightTurf), t(LimelightTurf), t(LimelightTurf), t(LimelightTurf)}, // 219 limelight_turf
    {t(RedreelTurf), t(RedreelTurf), t(RedreelTurf), t(RedreelTurf), t(RedreelTurf), t(RedreelTurf)}, // 220 redreel_turf
    {t(SummitTurf), t(SummitTurf), t(SummitTurf), t(SummitTurf), t(SummitTurf), t(SummitTurf)}, // 221 summit_turf
    {t(PlumageTurf), t(PlumageTurf), t(PlumageTurf), t(PlumageTurf), t(PlumageTurf), t(PlumageTurf)}, // 222 plumage_turf
    {t(CastlePlusTurf), t(CastlePlusTurf), t(CastlePlusTurf), t(CastlePlusTurf), t(CastlePlusTurf), t(CastlePlusTurf)}, // 223 castle_plus_turf
    {t(SportsnetTurf), t(SportsnetTurf), t(SportsnetTurf), t(SportsnetTurf), t(SportsnetTurf), t(SportsnetTurf)}, // 224 sportsnet_turf
    {t(NewsNetTurf), t(NewsNetTurf), t(NewsNetTurf), t(NewsNetTurf), t(NewsNetTurf), t(NewsNetTurf)}, // 225 news_net_turf
    {t(Wire), t(Wire), t(Wire), t(Wire), t(Wire), t(Wire)}, // 226 wire
    {t(OilDerrickSide), t(OilDerrickSide), t(OilDerrickTop), t(OilDerrickTop), t(OilDerrickSide), t(OilDerrickFront)}, // 227 oil_derrick
    {t(RefinerySide), t(RefinerySide), t(RefineryTop), t(RefineryTop), t(RefinerySide), t(RefineryFront)}, // 228 refinery
    {t(ElectricSmelterSide), t(ElectricSmelterSide), t(ElectricSmelterTop), t(ElectricSmelterTop), t(ElectricSmelterSide), t(ElectricSmelterFront)}, // 229 electric_smelter
    {t(NesEmulatorWest), t(NesEmulatorWest), t(NesEmulatorEnd), t(NesEmulatorEnd), t(NesEmulatorNorth), t(NesEmulatorWest)}, // 230 nes_emulator
    {t(SakuraPlanks), t(SakuraPlanks), t(SakuraPlanks), t(SakuraPlanks), t(SakuraPlanks), t(SakuraPlanks)}, // 231 sakura_planks
    {t(SakuraDirt), t(SakuraDirt), t(SakuraDirt), t(TilledSakuraGrassTop), t(SakuraDirt), t(SakuraDirt)}, // 232 tilled_sakura_grass
    {t(BerrySapling), t(BerrySapling), t(BerrySapling), t(BerrySapling), t(BerrySapling), t(BerrySapling)}, // 233 berry_sapling
    {t(GoldwoodSapling), t(GoldwoodSapling), t(GoldwoodSapling), t(GoldwoodSapling), t(GoldwoodSapling), t(GoldwoodSapling)}, // 234 goldwood_sapling
    {t(GoldwoodLogSide), t(GoldwoodLogSide), t(GoldwoodLogEnd), t(GoldwoodLogEnd), t(GoldwoodLogSide), t(GoldwoodLogSide)}, // 235 goldwood_log
    {t(GoldwoodLeaves), t(GoldwoodLeaves), t(GoldwoodLeaves), t(GoldwoodLeaves), t(GoldwoodLeaves), t(GoldwoodLeaves)}, // 236 goldwood_leaves
    {t(RetiredRubberLogSide), t(RetiredRubberLogSide), t(RetiredRubberLogEnd), t(RetiredRubberLogEnd), t(RetiredRubberLogSide), t(RetiredRubberLogSide)}, // 237 rubber_log
    {t(SoftLavenderMarble), t(SoftLavenderMarble), t(SoftLavenderMarble), t(SoftLavenderMarble), t(SoftLavenderMarble), t(SoftLavenderMarble)}, // 238 soft_lavender_marble
    {t(LightLavenderGravel), t(LightLavenderGravel), t(LightLavenderGravel), t(LightLavenderGravel), t(LightLavenderGravel), t(LightLavenderGravel)}, // 239 light_lavender_gravel
    {t(DarkLavenderGravel), t(DarkLavenderGravel), t(DarkLavenderGravel), t(DarkLavenderGravel), t(DarkLavenderGravel), t(DarkLavenderGravel)}, // 240 dark_lavender_gravel
    {t(DenseRoseFlint), t(DenseRoseFlint), t(DenseRoseFlint), t(DenseRoseFlint), t(DenseRoseFlint), t(DenseRoseFlint)}, // 241 dense_rose_flint
    {t(NylonCloth), t(NylonCloth), t(NylonCloth), t(NylonCloth), t(NylonCloth), t(NylonCloth)}, // 242 nylon_cloth
    {t(YarnBlock), t(YarnBlock), t(YarnBlock), t(YarnBlock), t(YarnBlock), t(YarnBlock)}, // 243 yarn_block
    {t(ConductiveOre), t(ConductiveOre), t(ConductiveOre), t(ConductiveOre), t(ConductiveOre), t(ConductiveOre)}, // 244 conductive_ore
    {t(SiliconCrystal), t(SiliconCrystal), t(SiliconCrystal), t(SiliconCrystal), t(SiliconCrystal), t(SiliconCrystal)}, // 245 silicon_crystal
    {t(KineticOre), t(KineticOre), t(KineticOre), t(KineticOre), t(KineticOre), t(KineticOre)}, // 246 kinetic_ore
    {t(FireGeodeOre), t(FireGeodeOre), t(FireGeodeOre), t(FireGeodeOre), t(FireGeodeOre), t(FireGeodeOre)}, // 247 fire_geode_ore
    {t(WaterGeodeOre), t(WaterGeodeOre), t(WaterGeodeOre), t(WaterGeodeOre), t(WaterGeodeOre), t(WaterGeodeOre)}, // 248 water_geode_ore
    {t(ThunderGeodeOre), t(ThunderGeodeOre), t(ThunderGeodeOre), t(ThunderGeodeOre), t(ThunderGeodeOre), t(ThunderGeodeOre)}, // 249 thunder_geode_ore
    {t(LeafGeodeOre), t(LeafGeodeOre), t(LeafGeodeOre), t(LeafGeodeOre), t(LeafGeodeOre), t(LeafGeodeOre)}, // 250 leaf_geode_ore
    {t(MoonGeodeOre), t(MoonGeodeOre), t(MoonGeodeOre), t(MoonGeodeOre), t(MoonGeodeOre), t(MoonGeodeOre)}, // 251 moon_geode_ore
    {t(SunGeodeOre), t(SunGeodeOre), t(SunGeodeOre), t(SunGeodeOre), t(SunGeodeOre), t(SunGeodeOre)}, // 252 sun_geode_ore
    {t(ShinyGeodeOre), t(ShinyGeodeOre), t(ShinyGeodeOre), t(ShinyGeodeOre), t(ShinyGeodeOre), t(ShinyGeodeOre)}, // 253 shiny_geode_ore
    {t(DuskGeodeOre), t(DuskGeodeOre), t(DuskGeodeOre), t(DuskGeodeOre), t(DuskGeodeOre), t(DuskGeodeOre)}, // 254 dusk_geode_ore
    {t(DawnGeodeOre), t(DawnGeodeOre), t(DawnGeodeOre), t(DawnGeodeOre), t(DawnGeodeOre), t(DawnGeodeOre)}, // 255 dawn_geode_ore
    {t(IceGeodeOre), t(IceGeodeOre), t(IceGeodeOre), t(IceGeodeOre), t(IceGeodeOre), t(IceGeodeOre)}, // 256 ice_geode_ore
    {t(BlockOfJade), t(BlockOfJade), t(BlockOfJade), t(BlockOfJade), t(BlockOfJade), t(BlockOfJade)}, // 257 block_of_jade
    {t(BlockOfConductivity), t(BlockOfConductivity), t(BlockOfConductivity), t(BlockOfConductivity), t(BlockOfConductivity), t(BlockOfConductivity)}, // 258 block_of_conductivity
    {t(BlockOfElectricity), t(BlockOfElectricity), t(BlockOfElectricity), t(BlockOfElectricity), t(BlockOfElectricity), t(BlockOfElectricity)}, // 259 block_of_electricity
    {t(BlockOfRubber), t(BlockOfRubber), t(BlockOfRubber), t(BlockOfRubber), t(BlockOfRubber), t(BlockOfRubber)}, // 260 block_of_rubber
    {t(BlockOfKineticism), t(BlockOfKineticism), t(BlockOfKineticism), t(BlockOfKineticism), t(BlockOfKineticism), t(BlockOfKineticism)}, // 261 block_of_kineticism
    {t(BlockOfPotentiality), t(BlockOfPotentiality), t(BlockOfPotentiality), t(BlockOfPotentiality), t(BlockOfPotentiality), t(BlockOfPotentiality)}, // 262 block_of_potentiality
    {t(SaturationChamberSide), t(SaturationChamberSide), t(SaturationChamberSide), t(SaturationChamberSide), t(SaturationChamberFront), t(SaturationChamberSide)}, // 263 saturation_chamber (oriented)
    {t(RubberExtractorSide), t(RubberExtractorSide), t(RubberExtractorSide), t(RubberExtractorSide), t(RubberExtractorFront), t(RubberExtractorSide)}, // 264 rubber_extractor (oriented)
    {t(RubberRefinerSide), t(RubberRefinerSide), t(RubberRefinerSide), t(RubberRefinerSide), t(RubberRefinerFront), t(RubberRefinerSide)}, // 265 rubber_refiner (oriented)
    {t(YarnBatterySide), t(YarnBatterySide), t(YarnBatterySide), t(YarnBatteryTop), t(YarnBatterySide), t(YarnBatterySide)}, // 266 yarn_battery
    {t(SiliconFrameConstructorSide), t(SiliconFrameConstructorSide), t(SiliconFrameConstructorSide), t(SiliconFrameConstructorSide), t(SiliconFrameConstructorFront), t(SiliconFrameConstructorSide)}, // 267 silicon_frame_constructor (oriented)
    {t(FrackingChamberSide), t(FrackingChamberSide), t(FrackingChamberSide), t(FrackingChamberSide), t(FrackingChamberFront), t(FrackingChamberSide)}, // 268 fracking_chamber (oriented)
    {t(OilCombustionChamberSide), t(OilCombustionChamberSide), t(OilCombustionChamberSide), t(OilCombustionChamberSide), t(OilCombustionChamberFront), t(OilCombustionChamberSide)}, // 269 oil_combustion_chamber (oriented)
    {t(CarbonCellSide), t(CarbonCellSide), t(CarbonCellSide), t(CarbonCellTop), t(CarbonCellSide), t(CarbonCellSide)}, // 270 carbon_cell
    {t(TreeGrowthTerrariumSide), t(TreeGrowthTerrariumSide), t(TreeGrowthTerrariumSide), t(TreeGrowthTerrariumSide), t(TreeGrowthTerrariumFront), t(TreeGrowthTerrariumSide)}, // 271 tree_growth_terrarium (oriented)
    {t(CrystalGrowthChamberSide), t(CrystalGrowthChamberSide), t(CrystalGrowthChamberSide), t(CrystalGrowthChamberSide), t(CrystalGrowthChamberFront), t(CrystalGrowthChamberSide)}, // 272 crystal_growth_chamber (oriented)
    {t(CatCreatorSide), t(CatCreatorSide), t(CatCreatorSide), t(CatCreatorSide), t(CatCreatorFront), t(CatCreatorSide)}, // 273 cat_creator (oriented)
    {t(SiliconUpgraderSide), t(SiliconUpgraderSide), t(SiliconUpgraderSide), t(SiliconUpgraderSide), t(SiliconUpgraderFront), t(SiliconUpgraderSide)}, // 274 silicon_upgrader (oriented)
    {t(ItemTransferWire), t(ItemTransferWire), t(ItemTransferWire), t(ItemTransferWire), t(ItemTransferWire), t(ItemTransferWire)}, // 275 item_transfer_wire
    {t(MachineManagementHubSide), t(MachineManagementHubSide), t(MachineManagementHubSide), t(MachineManagementHubSide), t(MachineManagementHubFront), t(MachineManagementHubSide)}, // 276 machine_management_hub (oriented)
    {t(ElectricFurnaceSide), t(ElectricFurnaceSide), t(ElectricFurnaceSide), t(ElectricFurnaceSide), t(ElectricFurnaceFront), t(ElectricFurnaceSide)}, // 277 electric_furnace (oriented)
    {t(ChipManufacturerSide), t(ChipManufacturerSide), t(ChipManufacturerSide), t(ChipManufacturerSide), t(ChipManufacturerFront), t(ChipManufacturerSide)}, // 278 chip_manufacturer (oriented)
    {t(WireFactorySide), t(WireFactorySide), t(WireFactorySide), t(WireFactorySide), t(WireFactoryFront), t(WireFactorySide)}, // 279 wire_factory (oriented)
    {t(AdvancedOilCombustionChamberSide), t(AdvancedOilCombustionChamberSide), t(AdvancedOilCombustionChamberSide), t(AdvancedOilCombustionChamberSide), t(AdvancedOilCombustionChamberFront), t(AdvancedOilCombustionChamberSide)}, // 280 advanced_oil_combustion_chamber (oriented)
    {t(GadgetFactoryFrontSide), t(GadgetFactoryFrontSide), t(GadgetFactoryFrontSide), t(GadgetFactoryFrontSide), t(GadgetFactoryFrontFront), t(GadgetFactoryFrontSide)}, // 281 gadget_factory_front (oriented)
    {t(GadgetFactoryRearSide), t(GadgetFactoryRearSide), t(GadgetFactoryRearSide), t(GadgetFactoryRearSide), t(GadgetFactoryRearFront), t(GadgetFactoryRearSide)}, // 282 gadget_factory_rear (oriented)
    {t(HairballBatterySide), t(HairballBatterySide), t(HairballBatterySide), t(HairballBatteryTop), t(HairballBatterySide), t(HairballBatterySide)}, // 283 hairball_battery
    {t(HairballDuplicatorSide), t(HairballDuplicatorSide), t(HairballDuplicatorSide), t(HairballDuplicatorSide), t(HairballDuplicatorFront), t(HairballDuplicatorSide)}, // 284 hairball_duplicator (oriented)
    {t(OreMiningDrillSide), t(OreMiningDrillSide), t(OreMiningDrillSide), t(OreMiningDrillSide), t(OreMiningDrillFront), t(OreMiningDrillSide)}, // 285 ore_mining_drill (oriented)
    {t(SuperfuelMixerSide), t(SuperfuelMixerSide), t(SuperfuelMixerSide), t(SuperfuelMixerSide), t(SuperfuelMixerFront), t(SuperfuelMixerSide)}, // 286 superfuel_mixer (oriented)
    {t(SuperfuelCombustionChamberSide), t(SuperfuelCombustionChamberSide), t(SuperfuelCombustionChamberSide), t(SuperfuelCombustionChamberSide), t(SuperfuelCombustionChamberFront), t(SuperfuelCombustionChamberSide)}, // 287 superfuel_combustion_chamber (oriented)
    {t(DungeonGateSide), t(DungeonGateSide), t(DungeonGateSide), t(DungeonGateSide), t(DungeonGateFront), t(DungeonGateSide)}, // 288 dungeon_gate (oriented)
    {t(DungeonFloor), t(DungeonFloor), t(DungeonFloor), t(DungeonFloor), t(DungeonFloor), t(DungeonFloor)}, // 289 dungeon_floor
    {t(FireBricks), t(FireBricks), t(FireBricks), t(FireBricks), t(FireBricks), t(FireBricks)}, // 290 fire_bricks
    {t(WaterBricks), t(WaterBricks), t(WaterBricks), t(WaterBricks), t(WaterBricks), t(WaterBricks)}, // 291 water_bricks
    {t(ThunderBricks), t(ThunderBricks), t(ThunderBricks), t(ThunderBricks), t(ThunderBricks), t(ThunderBricks)}, // 292 thunder_bricks
    {t(LeafBricks), t(LeafBricks), t(LeafBricks), t(LeafBricks), t(LeafBricks), t(LeafBricks)}, // 293 leaf_bricks
    {t(MoonBricks), t(MoonBricks), t(MoonBricks), t(MoonBricks), t(MoonBricks), t(MoonBricks)}, // 294 moon_bricks
    {t(SunBricks), t(SunBricks), t(SunBricks), t(SunBricks), t(SunBricks), t(SunBricks)}, // 295 sun_bricks
    {t(ShinyBricks), t(ShinyBricks), t(ShinyBricks), t(ShinyBricks), t(ShinyBricks), t(ShinyBricks)}, // 296 shiny_bricks
    {t(DuskBricks), t(DuskBricks), t(DuskBricks), t(DuskBricks), t(DuskBricks), t(DuskBricks)}, // 297 dusk_bricks
    {t(DawnBricks), t(DawnBricks), t(DawnBricks), t(DawnBricks), t(DawnBricks), t(DawnBricks)}, // 298 dawn_bricks
    {t(IceBricks), t(IceBricks), t(IceBricks), t(IceBricks), t(IceBricks), t(IceBricks)}, // 299 ice_bricks
    {t(LockedElementalChest), t(LockedElementalChest), t(LockedElementalChest), t(LockedElementalChest), t(LockedElementalChest), t(LockedElementalChest)}, // 300 locked_elemental_chest
    {t(HeartAssemblerControllerSide), t(HeartAssemblerControllerSide), t(HeartAssemblerControllerSide), t(HeartAssemblerControllerSide), t(HeartAssemblerControllerFront), t(HeartAssemblerControllerSide)}, // 301 heart_assembler_controller (oriented)
    {t(FrameAssemblerControllerSide), t(FrameAssemblerControllerSide), t(FrameAssemblerControllerSide), t(FrameAssemblerControllerSide), t(FrameAssemblerControllerFront), t(FrameAssemblerControllerSide)}, // 302 frame_assembler_controller (oriented)
    {t(ElectricAlloyerControllerSide), t(ElectricAlloyerControllerSide), t(ElectricAlloyerControllerSide), t(ElectricAlloyerControllerSide), t(ElectricAlloyerControllerFront), t(ElectricAlloyerControllerSide)}, // 303 electric_alloyer_controller (oriented)
    {t(HeatsyncFactoryControllerSide), t(HeatsyncFactoryControllerSide), t(HeatsyncFactoryControllerSide), t(HeatsyncFactoryControllerSide), t(HeatsyncFactoryControllerFront), t(HeatsyncFactoryControllerSide)}, // 304 heatsync_factory_controller (oriented)
    {t(ThunderBatterySide), t(ThunderBatterySide), t(ThunderBatterySide), t(ThunderBatteryTop), t(ThunderBatterySide), t(ThunderBatterySide)}, // 305 thunder_battery
    {t(MultiblockFrameBlock), t(MultiblockFrameBlock), t(MultiblockFrameBlock), t(MultiblockFrameBlock), t(MultiblockFrameBlock), t(MultiblockFrameBlock)}, // 306 multiblock_frame_block
    {t(JadeGateConstructorControllerSide), t(JadeGateConstructorControllerSide), t(JadeGateConstructorControllerSide), t(JadeGateConstructorControllerSide), t(JadeGateConstructorControllerFront), t(JadeGateConstructorControllerSide)}, // 307 jade_gate_constructor_controller (oriented)
    {t(SuperSuckyMachineSide), t(SuperSuckyMachineSide), t(SuperSuckyMachineSide), t(SuperSuckyMachineSide), t(SuperSuckyMachineFront), t(SuperSuckyMachineSide)}, // 308 super_sucky_machine (oriented)
    {t(ElementalProcessingUnitBlockSide), t(ElementalProcessingUnitBlockSide), t(ElementalProcessingUnitBlockSide), t(ElementalProcessingUnitBlockSide), t(ElementalProcessingUnitBlockFront), t(ElementalProcessingUnitBlockSide)}, // 309 elemental_processing_unit_block (oriented)
    {t(Heatsync), t(Heatsync), t(Heatsync), t(Heatsync), t(Heatsync), t(Heatsync)}, // 310 heatsync
    {t(GoldwoodPlanks), t(GoldwoodPlanks), t(GoldwoodPlanks), t(GoldwoodPlanks), t(GoldwoodPlanks), t(GoldwoodPlanks)}, // 311 goldwood_planks
    {t(SakuraDirt), t(SakuraDirt), t(SakuraDirt), t(SakuraDirt), t(SakuraDirt), t(SakuraDirt)}, // 312 sakura_dirt
    {t(ElementalChest), t(ElementalChest), t(ElementalChest), t(ElementalChest), t(ElementalChest), t(ElementalChest)}, // 313 elemental_chest
    {t(LiminalLatteGateway), t(LiminalLatteGateway), t(LiminalLatteGateway), t(LiminalLatteGateway), t(LiminalLatteGateway), t(LiminalLatteGateway)}, // 314 liminal_latte_gateway
    {t(TaiwanGrassSide), t(TaiwanGrassSide), t(Dirt), t(TaiwanGrassTop), t(TaiwanGrassSide), t(TaiwanGrassSide)}, // 315 cirrus_grass
    {t(Dirt), t(Dirt), t(Dirt), t(Dirt), t(Dirt), t(Dirt)}, // 316 cirrus_dirt
    {t(SecondStone), t(SecondStone), t(SecondStone), t(SecondStone), t(SecondStone), t(SecondStone)}, // 317 paleslate
    {t(BirchLogSide), t(BirchLogSide), t(BirchLogEnd), t(BirchLogEnd), t(BirchLogSide), t(BirchLogSide)}, // 318 mistwood_log
    {t(BirchLeaves), t(BirchLeaves), t(BirchLeaves), t(BirchLeaves), t(BirchLeaves), t(BirchLeaves)}, // 319 mistwood_leaves
    {t(Planks), t(Planks), t(Planks), t(Planks), t(Planks), t(Planks)}, // 320 mistwood_planks
    {t(GoldOre), t(GoldOre), t(GoldOre), t(GoldOre), t(GoldOre), t(GoldOre)}, // 321 nectarine_ore
    {t(MoonGeodeOre), t(MoonGeodeOre), t(MoonGeodeOre), t(MoonGeodeOre), t(MoonGeodeOre), t(MoonGeodeOre)}, // 322 azurite_ore
    {t(KineticOre), t(KineticOre), t(KineticOre), t(KineticOre), t(KineticOre), t(KineticOre)}, // 323 floatite_ore
    {t(Snow), t(Snow), t(Snow), t(Snow), t(Snow), t(Snow)}, // 324 cold_vaporcloud
    {t(Lumenite), t(Lumenite), t(Lumenite), t(Lumenite), t(Lumenite), t(Lumenite)}, // 325 golden_vaporcloud
    {t(Sand), t(Sand), t(Sand), t(Sand), t(Sand), t(Sand)}, // 326 slipsoil
    {t(DungeonFloor), t(DungeonFloor), t(DungeonFloor), t(DungeonFloor), t(DungeonFloor), t(DungeonFloor)}, // 327 bronze_dungeon_stone
    {t(StoneBricks), t(StoneBricks), t(StoneBricks), t(StoneBricks), t(StoneBricks), t(StoneBricks)}, // 328 silver_dungeon_stone
    {t(BlockOfIron), t(BlockOfIron), t(BlockOfIron), t(BlockOfIron), t(BlockOfIron), t(BlockOfIron)}, // 329 gold_dungeon_stone
    {t(CornGuardSpawner), t(CornGuardSpawner), t(CornGuardSpawner), t(CornGuardSpawner), t(CornGuardSpawner), t(CornGuardSpawner)}, // 330 bronze_dungeon_core
    {t(SleepyStarAltar), t(SleepyStarAltar), t(SleepyStarAltar), t(SleepyStarAltar), t(SleepyStarAltar), t(SleepyStarAltar)}, // 331 silver_dungeon_core
    {t(HomeroomAltar), t(HomeroomAltar), t(HomeroomAltar), t(HomeroomAltar), t(HomeroomAltar), t(HomeroomAltar)}, // 332 gold_dungeon_core
    {t(ChestWest), t(ChestWest), t(ChestEnd), t(ChestEnd), t(ChestWest), t(ChestSouth)}, // 333 cirrus_treasure_chest
    {t(FurnaceSide), t(FurnaceSide), t(FurnaceTop), t(FurnaceTop), t(FurnaceSide), t(FurnaceFront)}, // 334 cirrus_incubator
    {t(BlockOfIron), t(BlockOfIron), t(BlockOfIron), t(BlockOfIron), t(BlockOfIron), t(BlockOfIron)}, // 335 cirrus_freezer
    {t(BlockOfGold), t(BlockOfGold), t(BlockOfGold), t(BlockOfGold), t(BlockOfGold), t(BlockOfGold)}, // 336 cirrus_altar
    {t(ZodazedPortal), t(ZodazedPortal), t(ZodazedPortal), t(ZodazedPortal), t(ZodazedPortal), t(ZodazedPortal)}, // 337 zodazed_portal
    {t(ZodazedTurfSide), t(ZodazedTurfSide), t(ZodazedSoil), t(ZodazedTurfTop), t(ZodazedTurfSide), t(ZodazedTurfSide)}, // 338 zodazed_turf
    {t(ZodazedSoil), t(ZodazedSoil), t(ZodazedSoil), t(ZodazedSoil), t(ZodazedSoil), t(ZodazedSoil)}, // 339 zodazed_soil
    {t(ZodazedStone), t(ZodazedStone), t(ZodazedStone), t(ZodazedStone), t(ZodazedStone), t(ZodazedStone)}, // 340 zodazed_stone
    {t(ZodazedBarkSide), t(ZodazedBarkSide), t(ZodazedBarkEnd), t(ZodazedBarkEnd), t(ZodazedBarkSide), t(ZodazedBarkSide)}, // 341 zodazed_bark
    {t(ZodazedCanopy), t(ZodazedCanopy), t(ZodazedCanopy), t(ZodazedCanopy), t(ZodazedCanopy), t(ZodazedCanopy)}, // 342 zodazed_canopy
    {t(ZodazedGlowcap), t(ZodazedGlowcap), t(ZodazedGlowcap), t(ZodazedGlowcap), t(ZodazedGlowcap), t(ZodazedGlowcap)}, // 343 zodazed_glowcap
    {t(ZodazedFall), t(ZodazedFall), t(ZodazedFall), t(ZodazedFall), t(ZodazedFall), t(ZodazedFall)}, // 344 zodazed_fall
    {t(ZodazedSign), t(ZodazedSign), t(ZodazedSign), t(ZodazedSign), t(ZodazedSign), t(ZodazedSign)}, // 345 zodazed_sign
    {t(ZodazedSchoolFloor), t(ZodazedSchoolFloor), t(ZodazedSchoolFloor), t(ZodazedSchoolFloor), t(ZodazedSchoolFloor), t(ZodazedSchoolFloor)}, // 346 zodazed_school_floor
    {t(ZodazedSchoolWall), t(ZodazedSchoolWall), t(ZodazedSchoolWall), t(ZodazedSchoolWall), t(ZodazedSchoolWall), t(ZodazedSchoolWall)}, // 347 zodazed_school_wall
    {t(ZodazedSchoolCeiling), t(ZodazedSchoolCeiling), t(ZodazedSchoolCeiling), t(ZodazedSchoolCeiling), t(ZodazedSchoolCeiling), t(ZodazedSchoolCeiling)}, // 348 zodazed_school_ceiling
    {t(ZodazedSchoolDesk), t(ZodazedSchoolDesk), t(ZodazedSchoolDesk), t(ZodazedSchoolDesk), t(ZodazedSchoolDesk), t(ZodazedSchoolDesk)}, // 349 zodazed_school_desk
    {t(ShinyMoonCrystal), t(ShinyMoonCrystal), t(ShinyMoonCrystal), t(ShinyMoonCrystal), t(ShinyMoonCrystal), t(ShinyMoonCrystal)}, // 350 shiny_moon_crystal
    {t(BordentownTruckStopSign), t(BordentownTruckStopSign), t(BordentownTruckStopSign), t(BordentownTruckStopSign), t(BordentownTruckStopSign), t(BordentownTruckStopSign)}, // 351 bordentown_truck_stop_sign
    {t(BrokenIceCreamMachineWest), t(BrokenIceCreamMachineWest), t(BrokenIceCreamMachineWest), t(BrokenIceCreamMachineWest), t(BrokenIceCreamMachineNorth), t(BrokenIceCreamMachineWest)}, // 352 broken_ice_cream_machine (oriented)
    {t(IceCreamMachineWest), t(IceCreamMachineWest), t(IceCreamMachineWest), t(IceCreamMachineWest), t(IceCreamMachineNorth), t(IceCreamMachineWest)}, // 353 ice_cream_machine (oriented)
    {t(ZodazedSchoolDoor), t(ZodazedSchoolDoor), t(ZodazedSchoolDoor), t(ZodazedSchoolDoor), t(ZodazedSchoolDoor), t(ZodazedSchoolDoor)}, // 354 zodazed_school_door (oriented)
    {t(ZodazedSchoolBoard), t(ZodazedSchoolBoard), t(ZodazedSchoolBoard), t(ZodazedSchoolBoard), t(ZodazedSchoolBoard), t(ZodazedSchoolBoard)}, // 355 zodazed_school_board
    {t(ZodazedSchoolLocker), t(ZodazedSchoolLocker), t(ZodazedSchoolLocker), t(ZodazedSchoolLocker), t(ZodazedSchoolLocker), t(ZodazedSchoolLocker)}, // 356 zodazed_school_locker
    {t(ZodazedSchoolSign), t(ZodazedSchoolSign), t(ZodazedSchoolSign), t(ZodazedSchoolSign), t(ZodazedSchoolSign), t(ZodazedSchoolSign)}, // 357 zodazed_school_sign
    {t(CompactZodazedFall), t(CompactZodazedFall), t(CompactZodazedFall), t(CompactZodazedFall), t(CompactZodazedFall), t(CompactZodazedFall)}, // 358 compact_zodazed_fall
    {t(ArkFrame), t(ArkFrame), t(ArkFrame), t(ArkFrame), t(ArkFrame), t(ArkFrame)}, // 359 ark_frame
    {t(ArkFrame), t(ArkFrame), t(ArkFrame), t(ArkFrame), t(ArkFrame), t(ArkFrame)}, // 360 ark_seal
    {t(ArkPassage), t(ArkPassage), t(ArkPassage), t(ArkPassage), t(ArkPassage), t(ArkPassage)}, // 361 ark_passage
    {t(ArkSocketOverworld), t(ArkSocketOverworld), t(ArkSocketOverworld), t(ArkSocketOverworld), t(ArkSocketOverworld), t(ArkSocketOverworld)}, // 362 ark_socket_overworld
    {t(ArkSocketInferno), t(ArkSocketInferno), t(ArkSocketInferno), t(ArkSocketInferno), t(ArkSocketInferno), t(ArkSocketInferno)}, // 363 ark_socket_inferno
    {t(ArkSocketSecond), t(ArkSocketSecond), t(ArkSocketSecond), t(ArkSocketSecond), t(ArkSocketSecond), t(ArkSocketSecond)}, // 364 ark_socket_second
    {t(ArkSocketBob), t(ArkSocketBob), t(ArkSocketBob), t(ArkSocketBob), t(ArkSocketBob), t(ArkSocketBob)}, // 365 ark_socket_bob
    {t(ArkSocketJade), t(ArkSocketJade), t(ArkSocketJade), t(ArkSocketJade), t(ArkSocketJade), t(ArkSocketJade)}, // 366 ark_socket_jade
    {t(ArkSocketWeed), t(ArkSocketWeed), t(ArkSocketWeed), t(ArkSocketWeed), t(ArkSocketWeed), t(ArkSocketWeed)}, // 367 ark_socket_weed
    {t(ArkSocketOverworldFilled), t(ArkSocketOverworldFilled), t(ArkSocketOverworldFilled), t(ArkSocketOverworldFilled), t(ArkSocketOverworldFilled), t(ArkSocketOverworldFilled)}, // 368 ark_socket_overworld_filled
    {t(ArkSocketInfernoFilled), t(ArkSocketInfernoFilled), t(ArkSocketInfernoFilled), t(ArkSocketInfernoFilled), t(ArkSocketInfernoFilled), t(ArkSocketInfernoFilled)}, // 369 ark_socket_inferno_filled
    {t(ArkSocketSecondFilled), t(ArkSocketSecondFilled), t(ArkSocketSecondFilled), t(ArkSocketSecondFilled), t(ArkSocketSecondFilled), t(ArkSocketSecondFilled)}, // 370 ark_socket_second_filled
    {t(ArkSocketBobFilled), t(ArkSocketBobFilled), t(ArkSocketBobFilled), t(ArkSocketBobFilled), t(ArkSocketBobFilled), t(ArkSocketBobFilled)}, // 371 ark_socket_bob_filled
    {t(ArkSocketJadeFilled), t(ArkSocketJadeFilled), t(ArkSocketJadeFilled), t(ArkSocketJadeFilled), t(ArkSocketJadeFilled), t(ArkSocketJadeFilled)}, // 372 ark_socket_jade_filled
    {t(ArkSocketWeedFilled), t(ArkSocketWeedFilled), t(ArkSocketWeedFilled), t(ArkSocketWeedFilled), t(ArkSocketWeedFilled), t(ArkSocketWeedFilled)}, // 373 ark_socket_weed_filled
    {t(ArkFrame), t(ArkFrame), t(ArkFrame), t(ArkFrame), t(ArkFrame), t(ArkFrame)}, // 374 forge_inscription
    {t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(WhippedCreamTop), t(CoffeeGrounds), t(CoffeeGrounds)}, // 375 whipped_cream
    {t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(StrawberryFoamTop), t(CoffeeGrounds), t(CoffeeGrounds)}, // 376 strawberry_foam
    {t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(TaroFoamTop), t(CoffeeGrounds), t(CoffeeGrounds)}, // 377 taro_foam
    {t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(BlackberryFoamTop), t(CoffeeGrounds), t(CoffeeGrounds)}, // 378 blackberry_foam
    {t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(PumpkinSpiceFoamTop), t(CoffeeGrounds), t(CoffeeGrounds)}, // 379 pumpkin_spice_foam
    {t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(HoneyFoamTop), t(CoffeeGrounds), t(CoffeeGrounds)}, // 380 honey_foam
    {t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(MatchaFoamTop), t(CoffeeGrounds), t(CoffeeGrounds)}, // 381 matcha_foam
    {t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(MintFoamTop), t(CoffeeGrounds), t(CoffeeGrounds)}, // 382 mint_foam
    {t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(PistachioFoamTop), t(CoffeeGrounds), t(CoffeeGrounds)}, // 383 pistachio_foam
    {t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(BlueberryFoamTop), t(CoffeeGrounds), t(CoffeeGrounds)}, // 384 blueberry_foam
    {t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(CherryFoamTop), t(CoffeeGrounds), t(CoffeeGrounds)}, // 385 cherry_foam
    {t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds), t(CoffeeGrounds)}, // 386 coffee_grounds
    {t(EspressoStone), t(EspressoStone), t(EspressoStone), t(EspressoStone), t(EspressoStone), t(EspressoStone)}, // 387 espresso_stone
    {t(CaramelSand), t(CaramelSand), t(CaramelSand), t(CaramelSand), t(CaramelSand), t(CaramelSand)}, // 388 caramel_sand
    {t(BiscottiLogSide), t(BiscottiLogSide), t(OakLogEnd), t(OakLogEnd), t(BiscottiLogSide), t(BiscottiLogSide)}, // 389 biscotti_log
    {t(MatchaLeaves), t(MatchaLeaves), t(MatchaLeaves), t(MatchaLeaves), t(MatchaLeaves), t(MatchaLeaves)}, // 390 matcha_leaves
    {t(LiminalWallpaper), t(LiminalWallpaper), t(LiminalWallpaper), t(LiminalWallpaper), t(LiminalWallpaper), t(LiminalWallpaper)}, // 391 liminal_wallpaper
    {t(DampCarpet), t(DampCarpet), t(DampCarpet), t(DampCarpet), t(DampCarpet), t(DampCarpet)}, // 392 damp_carpet
    {t(ZodazedSchoolCeiling), t(ZodazedSchoolCeiling), t(ZodazedSchoolCeiling), t(ZodazedSchoolCeiling), t(ZodazedSchoolCeiling), t(ZodazedSchoolCeiling)}, // 393 ceiling_tile
    {t(FluorescentLight), t(FluorescentLight), t(FluorescentLight), t(FluorescentLight), t(FluorescentLight), t(FluorescentLight)}, // 394 fluorescent_light
    {t(PoolTile), t(PoolTile), t(PoolTile), t(PoolTile), t(PoolTile), t(PoolTile)}, // 395 pool_tile
    {t(Coffin), t(Coffin), t(Coffin), t(Coffin), t(Coffin), t(Coffin)}, // 396 coffin (oriented)
    {t(VantoshCage), t(VantoshCage), t(VantoshCage), t(VantoshCage), t(VantoshCage), t(VantoshCage)}, // 397 vantosh_cage
    {t(VantoshCageLock), t(VantoshCageLock), t(VantoshCageLock), t(VantoshCageLock), t(VantoshCageLock), t(VantoshCageLock)}, // 398 vantosh_cage_lock
    {t(CruciblePanel), t(CruciblePanel), t(CruciblePanel), t(CruciblePanel), t(CruciblePanel), t(CruciblePanel)}, // 399 crucible_panel
    {t(CrucibleMetal), t(CrucibleMetal), t(CrucibleMetal), t(CrucibleMetal), t(CrucibleMetal), t(CrucibleMetal)}, // 400 crucible_metal
    {t(Glass), t(Glass), t(Glass), t(Glass), t(Glass), t(Glass)}, // 401 crucible_glass
    {t(CrucibleMetal), t(CrucibleMetal), t(CrucibleMetal), t(CrucibleButtonTop), t(CrucibleMetal), t(CrucibleMetal)}, // 402 crucible_button
    {t(CrucibleDoor), t(CrucibleDoor), t(CrucibleDoor), t(CrucibleDoor), t(CrucibleDoor), t(CrucibleDoor)}, // 403 crucible_door
    {t(CrucibleLift), t(CrucibleLift), t(CrucibleLift), t(CrucibleLift), t(CrucibleLift), t(CrucibleLift)}, // 404 crucible_lift
    {t(FluorescentLight), t(FluorescentLight), t(FluorescentLight), t(FluorescentLight), t(FluorescentLight), t(FluorescentLight)}, // 405 crucible_light
    {t(CruciblePanel), t(CruciblePanel), t(CruciblePanel), t(CruciblePedestalTop), t(CruciblePanel), t(CruciblePanel)}, // 406 crucible_pedestal
    {t(CrucibleDoor), t(CrucibleDoor), t(CrucibleDoor), t(CrucibleDoor), t(CrucibleDoor), t(CrucibleDoor)}, // 407 crucible_dropper
    {t(CrucibleSign), t(CrucibleSign), t(CrucibleSign), t(CrucibleSign), t(CrucibleSign), t(CrucibleSign)}, // 408 crucible_sign
    {t(PropulsionGel), t(PropulsionGel), t(PropulsionGel), t(PropulsionGel), t(PropulsionGel), t(PropulsionGel)}, // 409 propulsion_gel
    {t(RepulsionGel), t(RepulsionGel), t(RepulsionGel), t(RepulsionGel), t(RepulsionGel), t(RepulsionGel)}, // 410 repulsion_gel
    {t(ConversionGel), t(ConversionGel), t(ConversionGel), t(ConversionGel), t(ConversionGel), t(ConversionGel)}, // 411 conversion_gel
    {t(AdhesionGel), t(AdhesionGel), t(AdhesionGel), t(AdhesionGel), t(AdhesionGel), t(AdhesionGel)}, // 412 adhesion_gel
    {t(LubricantGel), t(LubricantGel), t(LubricantGel), t(LubricantGel), t(LubricantGel), t(LubricantGel)}, // 413 lubricant_gel
    {t(Stone), t(Stone), t(Stone), t(Stone), t(Stone), t(Stone)}, // 414 chiseled_block
    {t(WhippedCreamTop), t(WhippedCreamTop), t(WhippedCreamTop), t(WhippedCreamTop), t(WhippedCreamTop), t(WhippedCreamTop)}, // 415 white_chocolate
    {t(ShortGrass), t(ShortGrass), t(ShortGrass), t(ShortGrass), t(ShortGrass), t(ShortGrass)}, // 416 short_grass
    {t(Fern), t(Fern), t(Fern), t(Fern), t(Fern), t(Fern)}, // 417 fern
    {t(DeadBush), t(DeadBush), t(DeadBush), t(DeadBush), t(DeadBush), t(DeadBush)}, // 418 dead_bush
    {t(Reeds), t(Reeds), t(Reeds), t(Reeds), t(Reeds), t(Reeds)}, // 419 reeds
    {t(Dandelion), t(Dandelion), t(Dandelion), t(Dandelion), t(Dandelion), t(Dandelion)}, // 420 dandelion
    {t(Cornflower), t(Cornflower), t(Cornflower), t(Cornflower), t(Cornflower), t(Cornflower)}, // 421 cornflower
    {t(OxeyeDaisy), t(OxeyeDaisy), t(OxeyeDaisy), t(OxeyeDaisy), t(OxeyeDaisy), t(OxeyeDaisy)}, // 422 oxeye_daisy
    {t(Tulip), t(Tulip), t(Tulip), t(Tulip), t(Tulip), t(Tulip)}, // 423 tulip
    {t(Allium), t(Allium), t(Allium), t(Allium), t(Allium), t(Allium)}, // 424 allium
    {t(Bluebell), t(Bluebell), t(Bluebell), t(Bluebell), t(Bluebell), t(Bluebell)}, // 425 bluebell
    {t(LilyOfTheValley), t(LilyOfTheValley), t(LilyOfTheValley), t(LilyOfTheValley), t(LilyOfTheValley), t(LilyOfTheValley)}, // 426 lily_of_the_valley
    {t(Lavender), t(Lavender), t(Lavender), t(Lavender), t(Lavender), t(Lavender)}, // 427 lavender
    {t(Sunflower), t(Sunflower), t(Sunflower), t(Sunflower), t(Sunflower), t(Sunflower)}, // 428 sunflower
    {t(Foxglove), t(Foxglove), t(Foxglove), t(Foxglove), t(Foxglove), t(Foxglove)}, // 429 foxglove
    {t(Edelweiss), t(Edelweiss), t(Edelweiss), t(Edelweiss), t(Edelweiss), t(Edelweiss)}, // 430 edelweiss
    {t(BrownMushroom), t(BrownMushroom), t(BrownMushroom), t(BrownMushroom), t(BrownMushroom), t(BrownMushroom)}, // 431 brown_mushroom
    {t(RedMushroom), t(RedMushroom), t(RedMushroom), t(RedMushroom), t(RedMushroom), t(RedMushroom)}, // 432 red_mushroom
    {t(LilyPad), t(LilyPad), t(LilyPad), t(LilyPad), t(LilyPad), t(LilyPad)}, // 433 lily_pad
    {t(CoarseDirt), t(CoarseDirt), t(CoarseDirt), t(CoarseDirt), t(CoarseDirt), t(CoarseDirt)}, // 434 coarse_dirt
    {t(PodzolSide), t(PodzolSide), t(Dirt), t(PodzolTop), t(PodzolSide), t(PodzolSide)}, // 435 podzol
    {t(DirtPathSide), t(DirtPathSide), t(Dirt), t(DirtPathTop), t(DirtPathSide), t(DirtPathSide)}, // 436 dirt_path
    {t(MossBlock), t(MossBlock), t(MossBlock), t(MossBlock), t(MossBlock), t(MossBlock)}, // 437 moss_block
    {t(MossyCobblestone), t(MossyCobblestone), t(MossyCobblestone), t(MossyCobblestone), t(MossyCobblestone), t(MossyCobblestone)}, // 438 mossy_cobblestone
    {t(Bricks), t(Bricks), t(Bricks), t(Bricks), t(Bricks), t(Bricks)}, // 439 bricks
    {t(Plaster), t(Plaster), t(Plaster), t(Plaster), t(Plaster), t(Plaster)}, // 440 plaster
    {t(RedPlaster), t(RedPlaster), t(RedPlaster), t(RedPlaster), t(RedPlaster), t(RedPlaster)}, // 441 red_plaster
    {t(YellowPlaster), t(YellowPlaster), t(YellowPlaster), t(YellowPlaster), t(YellowPlaster), t(YellowPlaster)}, // 442 yellow_plaster
    {t(BluePlaster), t(BluePlaster), t(BluePlaster), t(BluePlaster), t(BluePlaster), t(BluePlaster)}, // 443 blue_plaster
    {t(SheetMetal), t(SheetMetal), t(SheetMetal), t(SheetMetal), t(SheetMetal), t(SheetMetal)}, // 444 sheet_metal
    {t(RoofTiles), t(RoofTiles), t(RoofTiles), t(RoofTiles), t(RoofTiles), t(RoofTiles)}, // 445 roof_tiles
    {t(RoofTiles), t(RoofTiles), t(RoofTiles), t(RoofTiles), t(RoofTiles), t(RoofTiles)}, // 446 roof_tiles_slab
    {t(RoofTiles), t(RoofTiles), t(RoofTiles), t(RoofTiles), t(RoofTiles), t(RoofTiles)}, // 447 roof_tiles_stairs
};
static_assert(std::size(kBlockFaceTiles) == kBlockCount);

} // namespace tevak2
