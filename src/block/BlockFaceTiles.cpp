/*
 * Holds the texture tile for each of the six faces of every block, one row per block in the order
 * of the block ids, as the number at the end of each row shows. A row is found by position alone,
 * so a new block's row has to go at the place of its id; inserting one elsewhere shifts the tiles
 * of all blocks after it. Several blocks have no tiles of their own and borrow others: slabs and
 * stairs repeat the tile of their full block, and air uses the tile for missing textures.
 */
#include "block/Tile.h"
#include "block/TileTables.h"

#include <iterator>

namespace tevak2 {

namespace {
// Shortens the table's cells, which each name a tile and need its number. Being constexpr, it lets
// the table be filled while compiling, so code that runs at start-up can already read it. The
// 16-bit result matches the element type of the table; the unnamed namespace keeps so short a name
// out of other source files.
constexpr uint16_t t(Tile tile) { return tileIndex(tile); }
} // namespace

// Faces -X, +X, -Y (bottom), +Y (top), -Z, +Z. Oriented rows keep their front in the fifth
// column and the other three sides in the sixth; blocks with a distinct front but no
// facing show it on +Z, where the inventory cube and the isometric icon show it too.
const uint16_t kBlockFaceTiles[][6] = {
    {t(Tile::Missing), t(Tile::Missing), t(Tile::Missing), t(Tile::Missing), t(Tile::Missing), t(Tile::Missing)}, // 0 air
    {t(Tile::Stone), t(Tile::Stone), t(Tile::Stone), t(Tile::Stone), t(Tile::Stone), t(Tile::Stone)}, // 1 stone
    {t(Tile::GrassSide), t(Tile::GrassSide), t(Tile::Dirt), t(Tile::GrassTop), t(Tile::GrassSide), t(Tile::GrassSide)}, // 2 grass
    {t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt)}, // 3 dirt
    {t(Tile::Cobblestone), t(Tile::Cobblestone), t(Tile::Cobblestone), t(Tile::Cobblestone), t(Tile::Cobblestone), t(Tile::Cobblestone)}, // 4 cobblestone
    {t(Tile::Planks), t(Tile::Planks), t(Tile::Planks), t(Tile::Planks), t(Tile::Planks), t(Tile::Planks)}, // 5 planks
    {t(Tile::Sand), t(Tile::Sand), t(Tile::Sand), t(Tile::Sand), t(Tile::Sand), t(Tile::Sand)}, // 6 sand
    {t(Tile::Gravel), t(Tile::Gravel), t(Tile::Gravel), t(Tile::Gravel), t(Tile::Gravel), t(Tile::Gravel)}, // 7 gravel
    {t(Tile::OakLogSide), t(Tile::OakLogSide), t(Tile::OakLogEnd), t(Tile::OakLogEnd), t(Tile::OakLogSide), t(Tile::OakLogSide)}, // 8 oak_log
    {t(Tile::BirchLogSide), t(Tile::BirchLogSide), t(Tile::BirchLogEnd), t(Tile::BirchLogEnd), t(Tile::BirchLogSide), t(Tile::BirchLogSide)}, // 9 birch_log
    {t(Tile::SpruceLogSide), t(Tile::SpruceLogSide), t(Tile::SpruceLogEnd), t(Tile::SpruceLogEnd), t(Tile::SpruceLogSide), t(Tile::SpruceLogSide)}, // 10 spruce_log
    {t(Tile::OakLeaves), t(Tile::OakLeaves), t(Tile::OakLeaves), t(Tile::OakLeaves), t(Tile::OakLeaves), t(Tile::OakLeaves)}, // 11 oak_leaves
    {t(Tile::BirchLeaves), t(Tile::BirchLeaves), t(Tile::BirchLeaves), t(Tile::BirchLeaves), t(Tile::BirchLeaves), t(Tile::BirchLeaves)}, // 12 birch_leaves
    {t(Tile::SpruceLeaves), t(Tile::SpruceLeaves), t(Tile::SpruceLeaves), t(Tile::SpruceLeaves), t(Tile::SpruceLeaves), t(Tile::SpruceLeaves)}, // 13 spruce_leaves
    {t(Tile::Glass), t(Tile::Glass), t(Tile::Glass), t(Tile::Glass), t(Tile::Glass), t(Tile::Glass)}, // 14 glass
    {t(Tile::Water), t(Tile::Water), t(Tile::Water), t(Tile::Water), t(Tile::Water), t(Tile::Water)}, // 15 water
    {t(Tile::Lava), t(Tile::Lava), t(Tile::Lava), t(Tile::Lava), t(Tile::Lava), t(Tile::Lava)}, // 16 lava
    {t(Tile::Bedrock), t(Tile::Bedrock), t(Tile::Bedrock), t(Tile::Bedrock), t(Tile::Bedrock), t(Tile::Bedrock)}, // 17 bedrock
    {t(Tile::CoalOre), t(Tile::CoalOre), t(Tile::CoalOre), t(Tile::CoalOre), t(Tile::CoalOre), t(Tile::CoalOre)}, // 18 coal_ore
    {t(Tile::IronOre), t(Tile::IronOre), t(Tile::IronOre), t(Tile::IronOre), t(Tile::IronOre), t(Tile::IronOre)}, // 19 iron_ore
    {t(Tile::GoldOre), t(Tile::GoldOre), t(Tile::GoldOre), t(Tile::GoldOre), t(Tile::GoldOre), t(Tile::GoldOre)}, // 20 gold_ore
    {t(Tile::DiamondOre), t(Tile::DiamondOre), t(Tile::DiamondOre), t(Tile::DiamondOre), t(Tile::DiamondOre), t(Tile::DiamondOre)}, // 21 diamond_ore
    {t(Tile::CinnabarOre), t(Tile::CinnabarOre), t(Tile::CinnabarOre), t(Tile::CinnabarOre), t(Tile::CinnabarOre), t(Tile::CinnabarOre)}, // 22 cinnabar_ore
    {t(Tile::LapisOre), t(Tile::LapisOre), t(Tile::LapisOre), t(Tile::LapisOre), t(Tile::LapisOre), t(Tile::LapisOre)}, // 23 lapis_ore
    {t(Tile::Obsidian), t(Tile::Obsidian), t(Tile::Obsidian), t(Tile::Obsidian), t(Tile::Obsidian), t(Tile::Obsidian)}, // 24 obsidian
    {t(Tile::Torch), t(Tile::Torch), t(Tile::Torch), t(Tile::Torch), t(Tile::Torch), t(Tile::Torch)}, // 25 torch
    {t(Tile::CraftingTableSide), t(Tile::CraftingTableSide), t(Tile::Planks), t(Tile::CraftingTableTop), t(Tile::CraftingTableSide), t(Tile::CraftingTableSide)}, // 26 crafting_table
    {t(Tile::FurnaceSide), t(Tile::FurnaceSide), t(Tile::FurnaceTop), t(Tile::FurnaceTop), t(Tile::FurnaceSide), t(Tile::FurnaceFront)}, // 27 furnace
    {t(Tile::ChestWest), t(Tile::ChestWest), t(Tile::ChestEnd), t(Tile::ChestEnd), t(Tile::ChestWest), t(Tile::ChestSouth)}, // 28 chest
    {t(Tile::Bookshelf), t(Tile::Bookshelf), t(Tile::Bookshelf), t(Tile::Bookshelf), t(Tile::Bookshelf), t(Tile::Bookshelf)}, // 29 bookshelf
    {t(Tile::TntSide), t(Tile::TntSide), t(Tile::TntBottom), t(Tile::TntTop), t(Tile::TntSide), t(Tile::TntSide)}, // 30 tnt
    {t(Tile::Sponge), t(Tile::Sponge), t(Tile::Sponge), t(Tile::Sponge), t(Tile::Sponge), t(Tile::Sponge)}, // 31 sponge
    {t(Tile::Ice), t(Tile::Ice), t(Tile::Ice), t(Tile::Ice), t(Tile::Ice), t(Tile::Ice)}, // 32 ice
    {t(Tile::Snow), t(Tile::Snow), t(Tile::Snow), t(Tile::Snow), t(Tile::Snow), t(Tile::Snow)}, // 33 snow
    {t(Tile::CactusSide), t(Tile::CactusSide), t(Tile::CactusEnd), t(Tile::CactusEnd), t(Tile::CactusSide), t(Tile::CactusSide)}, // 34 cactus
    {t(Tile::Sugarcane), t(Tile::Sugarcane), t(Tile::Sugarcane), t(Tile::Sugarcane), t(Tile::Sugarcane), t(Tile::Sugarcane)}, // 35 sugarcane
    {t(Tile::Flower), t(Tile::Flower), t(Tile::Flower), t(Tile::Flower), t(Tile::Flower), t(Tile::Flower)}, // 36 flower
    {t(Tile::TallGrass), t(Tile::TallGrass), t(Tile::TallGrass), t(Tile::TallGrass), t(Tile::TallGrass), t(Tile::TallGrass)}, // 37 tall_grass
    {t(Tile::Ashrock), t(Tile::Ashrock), t(Tile::Ashrock), t(Tile::Ashrock), t(Tile::Ashrock), t(Tile::Ashrock)}, // 38 ashrock
    {t(Tile::AshSand), t(Tile::AshSand), t(Tile::AshSand), t(Tile::AshSand), t(Tile::AshSand), t(Tile::AshSand)}, // 39 ash_sand
    {t(Tile::Lumenite), t(Tile::Lumenite), t(Tile::Lumenite), t(Tile::Lumenite), t(Tile::Lumenite), t(Tile::Lumenite)}, // 40 lumenite
    {t(Tile::InfernoBrick), t(Tile::InfernoBrick), t(Tile::InfernoBrick), t(Tile::InfernoBrick), t(Tile::InfernoBrick), t(Tile::InfernoBrick)}, // 41 inferno_brick
    {t(Tile::InfernoQuartzOre), t(Tile::InfernoQuartzOre), t(Tile::InfernoQuartzOre), t(Tile::InfernoQuartzOre), t(Tile::InfernoQuartzOre), t(Tile::InfernoQuartzOre)}, // 42 inferno_quartz_ore
    {t(Tile::Magma), t(Tile::Magma), t(Tile::Magma), t(Tile::Magma), t(Tile::Magma), t(Tile::Magma)}, // 43 magma
    {t(Tile::SecondStone), t(Tile::SecondStone), t(Tile::SecondStone), t(Tile::SecondStone), t(Tile::SecondStone), t(Tile::SecondStone)}, // 44 second_stone
    {t(Tile::SecondPortalFrame), t(Tile::SecondPortalFrame), t(Tile::SecondPortalFrame), t(Tile::SecondPortalFrame), t(Tile::SecondPortalFrame), t(Tile::SecondPortalFrame)}, // 45 second_portal_frame
    {t(Tile::SecondPortal), t(Tile::SecondPortal), t(Tile::SecondPortal), t(Tile::SecondPortal), t(Tile::SecondPortal), t(Tile::SecondPortal)}, // 46 second_portal
    {t(Tile::InfernoPortal), t(Tile::InfernoPortal), t(Tile::InfernoPortal), t(Tile::InfernoPortal), t(Tile::InfernoPortal), t(Tile::InfernoPortal)}, // 47 inferno_portal
    {t(Tile::Spawner), t(Tile::Spawner), t(Tile::Spawner), t(Tile::Spawner), t(Tile::Spawner), t(Tile::Spawner)}, // 48 spawner
    {t(Tile::Cobweb), t(Tile::Cobweb), t(Tile::Cobweb), t(Tile::Cobweb), t(Tile::Cobweb), t(Tile::Cobweb)}, // 49 cobweb
    {t(Tile::CampfireWest), t(Tile::CampfireWest), t(Tile::CampfireWest), t(Tile::CampfireTop), t(Tile::CampfireWest), t(Tile::CampfireWest)}, // 50 campfire
    {t(Tile::CampfireWest), t(Tile::CampfireWest), t(Tile::CampfireWest), t(Tile::LitCampfireTop), t(Tile::CampfireWest), t(Tile::CampfireWest)}, // 51 lit_campfire
    {t(Tile::OhioGrassSide), t(Tile::OhioGrassSide), t(Tile::CursedDirt), t(Tile::OhioGrassTop), t(Tile::OhioGrassSide), t(Tile::OhioGrassSide)}, // 52 ohio_grass
    {t(Tile::CursedDirt), t(Tile::CursedDirt), t(Tile::CursedDirt), t(Tile::CursedDirt), t(Tile::CursedDirt), t(Tile::CursedDirt)}, // 53 cursed_dirt
    {t(Tile::CursedMemeBlock), t(Tile::CursedMemeBlock), t(Tile::CursedMemeBlock), t(Tile::CursedMemeBlock), t(Tile::CursedMemeBlock), t(Tile::CursedMemeBlock)}, // 54 cursed_meme_block
    {t(Tile::TorchLit), t(Tile::TorchLit), t(Tile::TorchLit), t(Tile::TorchLit), t(Tile::TorchLit), t(Tile::TorchLit)}, // 55 lit_torch
    {t(Tile::Corn), t(Tile::Corn), t(Tile::Corn), t(Tile::Corn), t(Tile::Corn), t(Tile::Corn)}, // 56 corn
    {t(Tile::Wool), t(Tile::Wool), t(Tile::Wool), t(Tile::Wool), t(Tile::Wool), t(Tile::Wool)}, // 57 wool
    {t(Tile::Anthill), t(Tile::Anthill), t(Tile::Anthill), t(Tile::Anthill), t(Tile::Anthill), t(Tile::Anthill)}, // 58 anthill
    {t(Tile::InfernoForgeWest), t(Tile::InfernoForgeWest), t(Tile::InfernoForgeEnd), t(Tile::InfernoForgeEnd), t(Tile::InfernoForgeWest), t(Tile::InfernoForgeSouth)}, // 59 inferno_forge
    {t(Tile::BrokenInfernoForgeWest), t(Tile::BrokenInfernoForgeWest), t(Tile::BrokenInfernoForgeEnd), t(Tile::BrokenInfernoForgeEnd), t(Tile::BrokenInfernoForgeWest), t(Tile::BrokenInfernoForgeSouth)}, // 60 broken_inferno_forge
    {t(Tile::SolSoil), t(Tile::SolSoil), t(Tile::SolSoil), t(Tile::SolSoil), t(Tile::SolSoil), t(Tile::SolSoil)}, // 61 sol_soil
    {t(Tile::UltraDankDeepfriedMemeBlock), t(Tile::UltraDankDeepfriedMemeBlock), t(Tile::UltraDankDeepfriedMemeBlock), t(Tile::UltraDankDeepfriedMemeBlock), t(Tile::UltraDankDeepfriedMemeBlock), t(Tile::UltraDankDeepfriedMemeBlock)}, // 62 ultra_dank_deepfried_meme_block
    {t(Tile::Asphalt), t(Tile::Asphalt), t(Tile::Asphalt), t(Tile::Asphalt), t(Tile::Asphalt), t(Tile::Asphalt)}, // 63 asphalt
    {t(Tile::OilBlock), t(Tile::OilBlock), t(Tile::OilBlock), t(Tile::OilBlock), t(Tile::OilBlock), t(Tile::OilBlock)}, // 64 oil_block
    {t(Tile::OhioCavestone), t(Tile::OhioCavestone), t(Tile::OhioCavestone), t(Tile::OhioCavestone), t(Tile::OhioCavestone), t(Tile::OhioCavestone)}, // 65 ohio_cavestone
    {t(Tile::OhioMemeOre), t(Tile::OhioMemeOre), t(Tile::OhioMemeOre), t(Tile::OhioMemeOre), t(Tile::OhioMemeOre), t(Tile::OhioMemeOre)}, // 66 ohio_meme_ore
    {t(Tile::Gravestone), t(Tile::Gravestone), t(Tile::Gravestone), t(Tile::Gravestone), t(Tile::Gravestone), t(Tile::Gravestone)}, // 67 gravestone
    {t(Tile::HayBale), t(Tile::HayBale), t(Tile::HayBale), t(Tile::HayBale), t(Tile::HayBale), t(Tile::HayBale)}, // 68 hay_bale
    {t(Tile::Manure), t(Tile::Manure), t(Tile::Manure), t(Tile::Manure), t(Tile::Manure), t(Tile::Manure)}, // 69 manure
    {t(Tile::SweetPotatoCrop), t(Tile::SweetPotatoCrop), t(Tile::SweetPotatoCrop), t(Tile::SweetPotatoCrop), t(Tile::SweetPotatoCrop), t(Tile::SweetPotatoCrop)}, // 70 sweet_potato_crop
    {t(Tile::LegacySweetPotatoCrop1), t(Tile::LegacySweetPotatoCrop1), t(Tile::LegacySweetPotatoCrop1), t(Tile::LegacySweetPotatoCrop1), t(Tile::LegacySweetPotatoCrop1), t(Tile::LegacySweetPotatoCrop1)}, // 71 legacy_sweet_potato_crop_1
    {t(Tile::LegacySweetPotatoCrop2), t(Tile::LegacySweetPotatoCrop2), t(Tile::LegacySweetPotatoCrop2), t(Tile::LegacySweetPotatoCrop2), t(Tile::LegacySweetPotatoCrop2), t(Tile::LegacySweetPotatoCrop2)}, // 72 legacy_sweet_potato_crop_2
    {t(Tile::ServerRack), t(Tile::ServerRack), t(Tile::ServerRack), t(Tile::ServerRack), t(Tile::ServerRack), t(Tile::ServerRack)}, // 73 server_rack
    {t(Tile::SiliconOre), t(Tile::SiliconOre), t(Tile::SiliconOre), t(Tile::SiliconOre), t(Tile::SiliconOre), t(Tile::SiliconOre)}, // 74 silicon_ore
    {t(Tile::Bamboo), t(Tile::Bamboo), t(Tile::Bamboo), t(Tile::Bamboo), t(Tile::Bamboo), t(Tile::Bamboo)}, // 75 bamboo
    {t(Tile::JungleLogSide), t(Tile::JungleLogSide), t(Tile::JungleLogTop), t(Tile::JungleLogTop), t(Tile::JungleLogSide), t(Tile::JungleLogSide)}, // 76 jungle_log
    {t(Tile::JungleLeaves), t(Tile::JungleLeaves), t(Tile::JungleLeaves), t(Tile::JungleLeaves), t(Tile::JungleLeaves), t(Tile::JungleLeaves)}, // 77 jungle_leaves
    {t(Tile::PalmLogSide), t(Tile::PalmLogSide), t(Tile::PalmLogTop), t(Tile::PalmLogTop), t(Tile::PalmLogSide), t(Tile::PalmLogSide)}, // 78 palm_log
    {t(Tile::PalmLeaves), t(Tile::PalmLeaves), t(Tile::PalmLeaves), t(Tile::PalmLeaves), t(Tile::PalmLeaves), t(Tile::PalmLeaves)}, // 79 palm_leaves
    {t(Tile::PowerPlant), t(Tile::PowerPlant), t(Tile::PowerPlant), t(Tile::PowerPlant), t(Tile::PowerPlant), t(Tile::PowerPlant)}, // 80 power_plant
    {t(Tile::PurpleIce), t(Tile::PurpleIce), t(Tile::PurpleIce), t(Tile::PurpleIce), t(Tile::PurpleIce), t(Tile::PurpleIce)}, // 81 purple_ice
    {t(Tile::NeodymiumOre), t(Tile::NeodymiumOre), t(Tile::NeodymiumOre), t(Tile::NeodymiumOre), t(Tile::NeodymiumOre), t(Tile::NeodymiumOre)}, // 82 neodymium_ore
    {t(Tile::JorvOre), t(Tile::JorvOre), t(Tile::JorvOre), t(Tile::JorvOre), t(Tile::JorvOre), t(Tile::JorvOre)}, // 83 jorv_ore
    {t(Tile::BlockOfCoal), t(Tile::BlockOfCoal), t(Tile::BlockOfCoal), t(Tile::BlockOfCoal), t(Tile::BlockOfCoal), t(Tile::BlockOfCoal)}, // 84 block_of_coal
    {t(Tile::BlockOfCharcoal), t(Tile::BlockOfCharcoal), t(Tile::BlockOfCharcoal), t(Tile::BlockOfCharcoal), t(Tile::BlockOfCharcoal), t(Tile::BlockOfCharcoal)}, // 85 block_of_charcoal
    {t(Tile::BlockOfIron), t(Tile::BlockOfIron), t(Tile::BlockOfIron), t(Tile::BlockOfIron), t(Tile::BlockOfIron), t(Tile::BlockOfIron)}, // 86 block_of_iron
    {t(Tile::BlockOfLapisLazuli), t(Tile::BlockOfLapisLazuli), t(Tile::BlockOfLapisLazuli), t(Tile::BlockOfLapisLazuli), t(Tile::BlockOfLapisLazuli), t(Tile::BlockOfLapisLazuli)}, // 87 block_of_lapis_lazuli
    {t(Tile::BlockOfCinnabar), t(Tile::BlockOfCinnabar), t(Tile::BlockOfCinnabar), t(Tile::BlockOfCinnabar), t(Tile::BlockOfCinnabar), t(Tile::BlockOfCinnabar)}, // 88 block_of_cinnabar
    {t(Tile::BlockOfDiamond), t(Tile::BlockOfDiamond), t(Tile::BlockOfDiamond), t(Tile::BlockOfDiamond), t(Tile::BlockOfDiamond), t(Tile::BlockOfDiamond)}, // 89 block_of_diamond
    {t(Tile::BlockOfGold), t(Tile::BlockOfGold), t(Tile::BlockOfGold), t(Tile::BlockOfGold), t(Tile::BlockOfGold), t(Tile::BlockOfGold)}, // 90 block_of_gold
    {t(Tile::BlockOfSilicon), t(Tile::BlockOfSilicon), t(Tile::BlockOfSilicon), t(Tile::BlockOfSilicon), t(Tile::BlockOfSilicon), t(Tile::BlockOfSilicon)}, // 91 block_of_silicon
    {t(Tile::BlockOfSteel), t(Tile::BlockOfSteel), t(Tile::BlockOfSteel), t(Tile::BlockOfSteel), t(Tile::BlockOfSteel), t(Tile::BlockOfSteel)}, // 92 block_of_steel
    {t(Tile::BlockOfJorv), t(Tile::BlockOfJorv), t(Tile::BlockOfJorv), t(Tile::BlockOfJorv), t(Tile::BlockOfJorv), t(Tile::BlockOfJorv)}, // 93 block_of_jorv
    {t(Tile::BlockOfNeodymium), t(Tile::BlockOfNeodymium), t(Tile::BlockOfNeodymium), t(Tile::BlockOfNeodymium), t(Tile::BlockOfNeodymium), t(Tile::BlockOfNeodymium)}, // 94 block_of_neodymium
    {t(Tile::Sludge), t(Tile::Sludge), t(Tile::Sludge), t(Tile::Sludge), t(Tile::Sludge), t(Tile::Sludge)}, // 95 sludge
    {t(Tile::RubberLogSide), t(Tile::RubberLogSide), t(Tile::RubberLogTop), t(Tile::RubberLogTop), t(Tile::RubberLogSide), t(Tile::RubberLogSide)}, // 96 rubber_log
    {t(Tile::RubberLeaves), t(Tile::RubberLeaves), t(Tile::RubberLeaves), t(Tile::RubberLeaves), t(Tile::RubberLeaves), t(Tile::RubberLeaves)}, // 97 rubber_leaves
    {t(Tile::Schist), t(Tile::Schist), t(Tile::Schist), t(Tile::Schist), t(Tile::Schist), t(Tile::Schist)}, // 98 schist
    {t(Tile::SolGrassSide), t(Tile::SolGrassSide), t(Tile::SolSoil), t(Tile::SolGrassTop), t(Tile::SolGrassSide), t(Tile::SolGrassSide)}, // 99 sol_grass
    {t(Tile::VeinWoodSide), t(Tile::VeinWoodSide), t(Tile::VeinWoodEnd), t(Tile::VeinWoodEnd), t(Tile::VeinWoodSide), t(Tile::VeinWoodSide)}, // 100 vein_wood
    {t(Tile::VeinyLeaves), t(Tile::VeinyLeaves), t(Tile::VeinyLeaves), t(Tile::VeinyLeaves), t(Tile::VeinyLeaves), t(Tile::VeinyLeaves)}, // 101 veiny_leaves
    {t(Tile::DeepOceanFloor), t(Tile::DeepOceanFloor), t(Tile::DeepOceanFloor), t(Tile::DeepOceanFloor), t(Tile::DeepOceanFloor), t(Tile::DeepOceanFloor)}, // 102 deep_ocean_floor
    {t(Tile::Kelp), t(Tile::Kelp), t(Tile::Kelp), t(Tile::Kelp), t(Tile::Kelp), t(Tile::Kelp)}, // 103 kelp
    {t(Tile::Coral), t(Tile::Coral), t(Tile::Coral), t(Tile::Coral), t(Tile::Coral), t(Tile::Coral)}, // 104 coral
    {t(Tile::CoralSand), t(Tile::CoralSand), t(Tile::CoralSand), t(Tile::CoralSand), t(Tile::CoralSand), t(Tile::CoralSand)}, // 105 coral_sand
    {t(Tile::Riverbed), t(Tile::Riverbed), t(Tile::Riverbed), t(Tile::Riverbed), t(Tile::Riverbed), t(Tile::Riverbed)}, // 106 riverbed
    {t(Tile::SulfurSand), t(Tile::SulfurSand), t(Tile::SulfurSand), t(Tile::SulfurSand), t(Tile::SulfurSand), t(Tile::SulfurSand)}, // 107 sulfur_sand
    {t(Tile::SulfuricWater), t(Tile::SulfuricWater), t(Tile::SulfuricWater), t(Tile::SulfuricWater), t(Tile::SulfuricWater), t(Tile::SulfuricWater)}, // 108 sulfuric_water
    {t(Tile::TaiwanGrassSide), t(Tile::TaiwanGrassSide), t(Tile::Dirt), t(Tile::TaiwanGrassTop), t(Tile::TaiwanGrassSide), t(Tile::TaiwanGrassSide)}, // 109 taiwan_grass
    {t(Tile::FABCOFoundrySide), t(Tile::FABCOFoundrySide), t(Tile::BlockOfSilicon), t(Tile::FABCOFoundryTop), t(Tile::FABCOFoundrySide), t(Tile::FABCOFoundrySide)}, // 110 fabco_foundry
    {t(Tile::RedcapGrassSide), t(Tile::RedcapGrassSide), t(Tile::Dirt), t(Tile::RedcapGrassTop), t(Tile::RedcapGrassSide), t(Tile::RedcapGrassSide)}, // 111 redcap_grass
    {t(Tile::RedcapHatBlockWest), t(Tile::RedcapHatBlockWest), t(Tile::RedcapHatBlockWest), t(Tile::RedcapGrassTop), t(Tile::RedcapHatBlockWest), t(Tile::RedcapHatBlockWest)}, // 112 redcap_hat_block
    {t(Tile::StarGrassSide), t(Tile::StarGrassSide), t(Tile::Dirt), t(Tile::StarGrassTop), t(Tile::StarGrassSide), t(Tile::StarGrassSide)}, // 113 star_grass
    {t(Tile::StarCrystalOre), t(Tile::StarCrystalOre), t(Tile::StarCrystalOre), t(Tile::StarCrystalOre), t(Tile::StarCrystalOre), t(Tile::StarCrystalOre)}, // 114 star_crystal_ore
    {t(Tile::SleepyStarAltar), t(Tile::SleepyStarAltar), t(Tile::SleepyStarAltar), t(Tile::SleepyStarAltar), t(Tile::SleepyStarAltar), t(Tile::SleepyStarAltar)}, // 115 sleepy_star_altar
    {t(Tile::MetalFoundrySide), t(Tile::MetalFoundrySide), t(Tile::MetalFoundryTop), t(Tile::MetalFoundryTop), t(Tile::MetalFoundryFront), t(Tile::MetalFoundrySide)}, // 116 metal_foundry
    {t(Tile::LevitationBlock), t(Tile::LevitationBlock), t(Tile::LevitationBlock), t(Tile::LevitationBlock), t(Tile::LevitationBlock), t(Tile::LevitationBlock)}, // 117 levitation_block
    {t(Tile::FirehouseSign), t(Tile::FirehouseSign), t(Tile::FirehouseSign), t(Tile::FirehouseSign), t(Tile::FirehouseSign), t(Tile::FirehouseSign)}, // 118 firehouse_sign
    {t(Tile::JadeCrystal), t(Tile::JadeCrystal), t(Tile::JadeCrystal), t(Tile::JadeCrystal), t(Tile::JadeCrystal), t(Tile::JadeCrystal)}, // 119 jade_crystal
    {t(Tile::JadeDimensionalGate), t(Tile::JadeDimensionalGate), t(Tile::JadeDimensionalGate), t(Tile::JadeDimensionalGate), t(Tile::JadeDimensionalGate), t(Tile::JadeDimensionalGate)}, // 120 jade_dimensional_gate
    {t(Tile::LavenderMarble), t(Tile::LavenderMarble), t(Tile::LavenderMarble), t(Tile::LavenderMarble), t(Tile::LavenderMarble), t(Tile::LavenderMarble)}, // 121 lavender_marble
    {t(Tile::VibraphoneOre), t(Tile::VibraphoneOre), t(Tile::VibraphoneOre), t(Tile::VibraphoneOre), t(Tile::VibraphoneOre), t(Tile::VibraphoneOre)}, // 122 vibraphone_ore
    {t(Tile::VibraphoneBlock), t(Tile::VibraphoneBlock), t(Tile::VibraphoneBlock), t(Tile::VibraphoneBlock), t(Tile::VibraphoneBlock), t(Tile::VibraphoneBlock)}, // 123 vibraphone_block
    {t(Tile::SakuraGrassSide), t(Tile::SakuraGrassSide), t(Tile::SakuraDirt), t(Tile::SakuraGrassTop), t(Tile::SakuraGrassSide), t(Tile::SakuraGrassSide)}, // 124 sakura_grass
    {t(Tile::SakuraLogSide), t(Tile::SakuraLogSide), t(Tile::SakuraLogEnd), t(Tile::SakuraLogEnd), t(Tile::SakuraLogSide), t(Tile::SakuraLogSide)}, // 125 sakura_log
    {t(Tile::SakuraLeaves), t(Tile::SakuraLeaves), t(Tile::SakuraLeaves), t(Tile::SakuraLeaves), t(Tile::SakuraLeaves), t(Tile::SakuraLeaves)}, // 126 sakura_leaves
    {t(Tile::BucketBlock), t(Tile::BucketBlock), t(Tile::BucketBlock), t(Tile::BucketBlock), t(Tile::BucketBlock), t(Tile::BucketBlock)}, // 127 bucket_block
    {t(Tile::YogaBall), t(Tile::YogaBall), t(Tile::YogaBall), t(Tile::YogaBall), t(Tile::YogaBall), t(Tile::YogaBall)}, // 128 yoga_ball
    {t(Tile::WeedGrassSide), t(Tile::WeedGrassSide), t(Tile::Dirt), t(Tile::WeedGrassTop), t(Tile::WeedGrassSide), t(Tile::WeedGrassSide)}, // 129 weed_grass
    {t(Tile::WeedFunAltar), t(Tile::WeedFunAltar), t(Tile::WeedFunAltar), t(Tile::WeedFunAltar), t(Tile::WeedFunAltar), t(Tile::WeedFunAltar)}, // 130 weed_fun_altar
    {t(Tile::CreativeBatteryBlock), t(Tile::CreativeBatteryBlock), t(Tile::CreativeBatteryBlock), t(Tile::CreativeBatteryBlock), t(Tile::CreativeBatteryBlock), t(Tile::CreativeBatteryBlock)}, // 131 creative_battery_block
    {t(Tile::MarbleFurnaceSide), t(Tile::MarbleFurnaceSide), t(Tile::MarbleFurnaceTop), t(Tile::MarbleFurnaceTop), t(Tile::MarbleFurnaceSide), t(Tile::MarbleFurnaceFront)}, // 132 marble_furnace
    {t(Tile::RoseGoldChandelier), t(Tile::RoseGoldChandelier), t(Tile::RoseGoldChandelier), t(Tile::RoseGoldChandelier), t(Tile::RoseGoldChandelier), t(Tile::RoseGoldChandelier)}, // 133 rose_gold_chandelier
    {t(Tile::HomeroomAltar), t(Tile::HomeroomAltar), t(Tile::HomeroomAltar), t(Tile::HomeroomAltar), t(Tile::HomeroomAltar), t(Tile::HomeroomAltar)}, // 134 homeroom_altar
    {t(Tile::Seashell), t(Tile::Seashell), t(Tile::Seashell), t(Tile::Seashell), t(Tile::Seashell), t(Tile::Seashell)}, // 135 seashell
    {t(Tile::Fence), t(Tile::Fence), t(Tile::Fence), t(Tile::Fence), t(Tile::Fence), t(Tile::Fence)}, // 136 oak_fence
    {t(Tile::WateryStool), t(Tile::WateryStool), t(Tile::WateryStool), t(Tile::WateryStool), t(Tile::WateryStool), t(Tile::WateryStool)}, // 137 watery_stool
    {t(Tile::LavenderBricks), t(Tile::LavenderBricks), t(Tile::LavenderBricks), t(Tile::LavenderBricks), t(Tile::LavenderBricks), t(Tile::LavenderBricks)}, // 138 lavender_bricks
    {t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks)}, // 139 jade_crystal_bricks
    {t(Tile::Pipe), t(Tile::Pipe), t(Tile::Pipe), t(Tile::Pipe), t(Tile::Pipe), t(Tile::Pipe)}, // 140 pipe
    {t(Tile::UraniumDeposit), t(Tile::UraniumDeposit), t(Tile::UraniumDeposit), t(Tile::UraniumDeposit), t(Tile::UraniumDeposit), t(Tile::UraniumDeposit)}, // 141 uranium_deposit
    {t(Tile::EphedraSinica), t(Tile::EphedraSinica), t(Tile::EphedraSinica), t(Tile::EphedraSinica), t(Tile::EphedraSinica), t(Tile::EphedraSinica)}, // 142 ephedra_sinica
    {t(Tile::DistillerSide), t(Tile::DistillerSide), t(Tile::DistillerTop), t(Tile::DistillerTop), t(Tile::DistillerSide), t(Tile::DistillerFront)}, // 143 distiller
    {t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks)}, // 144 stone_bricks
    {t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks)}, // 145 jade_crystal_brick_slab
    {t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks), t(Tile::JadeCrystalBricks)}, // 146 jade_crystal_brick_stairs
    {t(Tile::FluffyManure), t(Tile::FluffyManure), t(Tile::FluffyManure), t(Tile::FluffyManure), t(Tile::FluffyManure), t(Tile::FluffyManure)}, // 147 fluffy_manure
    {t(Tile::GrocerTacoSign), t(Tile::GrocerTacoSign), t(Tile::GrocerTacoSign), t(Tile::GrocerTacoSign), t(Tile::GrocerTacoSign), t(Tile::GrocerTacoSign)}, // 148 grocer_taco_sign
    {t(Tile::NuclearTnt), t(Tile::NuclearTnt), t(Tile::NuclearTnt), t(Tile::NuclearTnt), t(Tile::NuclearTnt), t(Tile::NuclearTnt)}, // 149 nuclear_tnt
    {t(Tile::OhioTnt), t(Tile::OhioTnt), t(Tile::OhioTnt), t(Tile::OhioTnt), t(Tile::OhioTnt), t(Tile::OhioTnt)}, // 150 ohio_tnt
    {t(Tile::InfernoTnt), t(Tile::InfernoTnt), t(Tile::InfernoTnt), t(Tile::InfernoTnt), t(Tile::InfernoTnt), t(Tile::InfernoTnt)}, // 151 inferno_tnt
    {t(Tile::SecondTnt), t(Tile::SecondTnt), t(Tile::SecondTnt), t(Tile::SecondTnt), t(Tile::SecondTnt), t(Tile::SecondTnt)}, // 152 second_tnt
    {t(Tile::IceAgeTnt), t(Tile::IceAgeTnt), t(Tile::IceAgeTnt), t(Tile::IceAgeTnt), t(Tile::IceAgeTnt), t(Tile::IceAgeTnt)}, // 153 ice_age_tnt
    {t(Tile::OceanTnt), t(Tile::OceanTnt), t(Tile::OceanTnt), t(Tile::OceanTnt), t(Tile::OceanTnt), t(Tile::OceanTnt)}, // 154 ocean_tnt
    {t(Tile::LavaTnt), t(Tile::LavaTnt), t(Tile::LavaTnt), t(Tile::LavaTnt), t(Tile::LavaTnt), t(Tile::LavaTnt)}, // 155 lava_tnt
    {t(Tile::MiningTnt), t(Tile::MiningTnt), t(Tile::MiningTnt), t(Tile::MiningTnt), t(Tile::MiningTnt), t(Tile::MiningTnt)}, // 156 mining_tnt
    {t(Tile::ClusterTnt), t(Tile::ClusterTnt), t(Tile::ClusterTnt), t(Tile::ClusterTnt), t(Tile::ClusterTnt), t(Tile::ClusterTnt)}, // 157 cluster_tnt
    {t(Tile::BouncyTnt), t(Tile::BouncyTnt), t(Tile::BouncyTnt), t(Tile::BouncyTnt), t(Tile::BouncyTnt), t(Tile::BouncyTnt)}, // 158 bouncy_tnt
    {t(Tile::GravityTnt), t(Tile::GravityTnt), t(Tile::GravityTnt), t(Tile::GravityTnt), t(Tile::GravityTnt), t(Tile::GravityTnt)}, // 159 gravity_tnt
    {t(Tile::LightningTnt), t(Tile::LightningTnt), t(Tile::LightningTnt), t(Tile::LightningTnt), t(Tile::LightningTnt), t(Tile::LightningTnt)}, // 160 lightning_tnt
    {t(Tile::SludgeTnt), t(Tile::SludgeTnt), t(Tile::SludgeTnt), t(Tile::SludgeTnt), t(Tile::SludgeTnt), t(Tile::SludgeTnt)}, // 161 sludge_tnt
    {t(Tile::CoralTnt), t(Tile::CoralTnt), t(Tile::CoralTnt), t(Tile::CoralTnt), t(Tile::CoralTnt), t(Tile::CoralTnt)}, // 162 coral_tnt
    {t(Tile::SakuraTnt), t(Tile::SakuraTnt), t(Tile::SakuraTnt), t(Tile::SakuraTnt), t(Tile::SakuraTnt), t(Tile::SakuraTnt)}, // 163 sakura_tnt
    {t(Tile::PoopTnt), t(Tile::PoopTnt), t(Tile::PoopTnt), t(Tile::PoopTnt), t(Tile::PoopTnt), t(Tile::PoopTnt)}, // 164 poop_tnt
    {t(Tile::WeedTnt), t(Tile::WeedTnt), t(Tile::WeedTnt), t(Tile::WeedTnt), t(Tile::WeedTnt), t(Tile::WeedTnt)}, // 165 weed_tnt
    {t(Tile::SiliconTnt), t(Tile::SiliconTnt), t(Tile::SiliconTnt), t(Tile::SiliconTnt), t(Tile::SiliconTnt), t(Tile::SiliconTnt)}, // 166 silicon_tnt
    {t(Tile::ZuvovozTnt), t(Tile::ZuvovozTnt), t(Tile::ZuvovozTnt), t(Tile::ZuvovozTnt), t(Tile::ZuvovozTnt), t(Tile::ZuvovozTnt)}, // 167 zuvovoz_tnt
    {t(Tile::BlackHoleTnt), t(Tile::BlackHoleTnt), t(Tile::BlackHoleTnt), t(Tile::BlackHoleTnt), t(Tile::BlackHoleTnt), t(Tile::BlackHoleTnt)}, // 168 black_hole_tnt
    {t(Tile::Fire), t(Tile::Fire), t(Tile::Fire), t(Tile::Fire), t(Tile::Fire), t(Tile::Fire)}, // 169 fire
    {t(Tile::Bed), t(Tile::Bed), t(Tile::Bed), t(Tile::Bed), t(Tile::Bed), t(Tile::Bed)}, // 170 bed
    {t(Tile::Planks), t(Tile::Planks), t(Tile::Planks), t(Tile::Planks), t(Tile::Planks), t(Tile::Planks)}, // 171 planks_slab
    {t(Tile::Planks), t(Tile::Planks), t(Tile::Planks), t(Tile::Planks), t(Tile::Planks), t(Tile::Planks)}, // 172 planks_stairs
    {t(Tile::Stone), t(Tile::Stone), t(Tile::Stone), t(Tile::Stone), t(Tile::Stone), t(Tile::Stone)}, // 173 stone_slab
    {t(Tile::Stone), t(Tile::Stone), t(Tile::Stone), t(Tile::Stone), t(Tile::Stone), t(Tile::Stone)}, // 174 stone_stairs
    {t(Tile::Cobblestone), t(Tile::Cobblestone), t(Tile::Cobblestone), t(Tile::Cobblestone), t(Tile::Cobblestone), t(Tile::Cobblestone)}, // 175 cobblestone_slab
    {t(Tile::Cobblestone), t(Tile::Cobblestone), t(Tile::Cobblestone), t(Tile::Cobblestone), t(Tile::Cobblestone), t(Tile::Cobblestone)}, // 176 cobblestone_stairs
    {t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt)}, // 177 dirt_slab
    {t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt)}, // 178 dirt_stairs
    {t(Tile::Sand), t(Tile::Sand), t(Tile::Sand), t(Tile::Sand), t(Tile::Sand), t(Tile::Sand)}, // 179 sand_slab
    {t(Tile::Sand), t(Tile::Sand), t(Tile::Sand), t(Tile::Sand), t(Tile::Sand), t(Tile::Sand)}, // 180 sand_stairs
    {t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks)}, // 181 stone_bricks_slab
    {t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks)}, // 182 stone_bricks_stairs
    {t(Tile::InfernoBrick), t(Tile::InfernoBrick), t(Tile::InfernoBrick), t(Tile::InfernoBrick), t(Tile::InfernoBrick), t(Tile::InfernoBrick)}, // 183 inferno_brick_slab
    {t(Tile::InfernoBrick), t(Tile::InfernoBrick), t(Tile::InfernoBrick), t(Tile::InfernoBrick), t(Tile::InfernoBrick), t(Tile::InfernoBrick)}, // 184 inferno_brick_stairs
    {t(Tile::LavenderBricks), t(Tile::LavenderBricks), t(Tile::LavenderBricks), t(Tile::LavenderBricks), t(Tile::LavenderBricks), t(Tile::LavenderBricks)}, // 185 lavender_bricks_slab
    {t(Tile::LavenderBricks), t(Tile::LavenderBricks), t(Tile::LavenderBricks), t(Tile::LavenderBricks), t(Tile::LavenderBricks), t(Tile::LavenderBricks)}, // 186 lavender_bricks_stairs
    {t(Tile::CornBricks), t(Tile::CornBricks), t(Tile::CornBricks), t(Tile::CornBricks), t(Tile::CornBricks), t(Tile::CornBricks)}, // 187 corn_bricks
    {t(Tile::CrystalBookcase), t(Tile::CrystalBookcase), t(Tile::CrystalBookcase), t(Tile::CrystalBookcase), t(Tile::CrystalBookcase), t(Tile::CrystalBookcase)}, // 188 crystal_bookcase
    {t(Tile::Secondcloud), t(Tile::Secondcloud), t(Tile::Secondcloud), t(Tile::Secondcloud), t(Tile::Secondcloud), t(Tile::Secondcloud)}, // 189 secondcloud
    {t(Tile::GarlicCrop), t(Tile::GarlicCrop), t(Tile::GarlicCrop), t(Tile::GarlicCrop), t(Tile::GarlicCrop), t(Tile::GarlicCrop)}, // 190 garlic_crop
    {t(Tile::Chair), t(Tile::Chair), t(Tile::Chair), t(Tile::Chair), t(Tile::Chair), t(Tile::Chair)}, // 191 chair
    {t(Tile::Carpet), t(Tile::Carpet), t(Tile::Carpet), t(Tile::Carpet), t(Tile::Carpet), t(Tile::Carpet)}, // 192 carpet
    {t(Tile::Rug), t(Tile::Rug), t(Tile::Rug), t(Tile::Rug), t(Tile::Rug), t(Tile::Rug)}, // 193 rug
    {t(Tile::SafetyNet), t(Tile::SafetyNet), t(Tile::SafetyNet), t(Tile::SafetyNet), t(Tile::SafetyNet), t(Tile::SafetyNet)}, // 194 safety_net
    {t(Tile::Trampoline), t(Tile::Trampoline), t(Tile::Trampoline), t(Tile::Trampoline), t(Tile::Trampoline), t(Tile::Trampoline)}, // 195 trampoline
    {t(Tile::Sink), t(Tile::Sink), t(Tile::Sink), t(Tile::Sink), t(Tile::Sink), t(Tile::Sink)}, // 196 sink
    {t(Tile::Faucet), t(Tile::Faucet), t(Tile::Faucet), t(Tile::Faucet), t(Tile::Faucet), t(Tile::Faucet)}, // 197 faucet
    {t(Tile::CornGuardSpawner), t(Tile::CornGuardSpawner), t(Tile::CornGuardSpawner), t(Tile::CornGuardSpawner), t(Tile::CornGuardSpawner), t(Tile::CornGuardSpawner)}, // 198 corn_guard_spawner
    {t(Tile::ElectricOre), t(Tile::ElectricOre), t(Tile::ElectricOre), t(Tile::ElectricOre), t(Tile::ElectricOre), t(Tile::ElectricOre)}, // 199 electric_ore
    {t(Tile::CombustionChamberSide), t(Tile::CombustionChamberSide), t(Tile::CombustionChamberTop), t(Tile::CombustionChamberTop), t(Tile::CombustionChamberSide), t(Tile::CombustionChamberFront)}, // 200 combustion_chamber
    {t(Tile::SewagePipe), t(Tile::SewagePipe), t(Tile::SewagePipe), t(Tile::SewagePipe), t(Tile::SewagePipe), t(Tile::SewagePipe)}, // 201 sewage_pipe
    {t(Tile::PipeValve), t(Tile::PipeValve), t(Tile::PipeValve), t(Tile::PipeValve), t(Tile::PipeValve), t(Tile::PipeValve)}, // 202 pipe_valve
    {t(Tile::MethaneVent), t(Tile::MethaneVent), t(Tile::MethaneVent), t(Tile::MethaneVent), t(Tile::MethaneVent), t(Tile::MethaneVent)}, // 203 methane_vent
    {t(Tile::ManureGeyser), t(Tile::ManureGeyser), t(Tile::ManureGeyser), t(Tile::ManureGeyser), t(Tile::ManureGeyser), t(Tile::ManureGeyser)}, // 204 manure_geyser
    {t(Tile::SepticBricks), t(Tile::SepticBricks), t(Tile::SepticBricks), t(Tile::SepticBricks), t(Tile::SepticBricks), t(Tile::SepticBricks)}, // 205 septic_bricks
    {t(Tile::CornFurniture), t(Tile::CornFurniture), t(Tile::CornFurniture), t(Tile::CornFurniture), t(Tile::CornFurniture), t(Tile::CornFurniture)}, // 206 corn_furniture
    {t(Tile::PopcornGeyser), t(Tile::PopcornGeyser), t(Tile::PopcornGeyser), t(Tile::PopcornGeyser), t(Tile::PopcornGeyser), t(Tile::PopcornGeyser)}, // 207 popcorn_geyser
    {t(Tile::ScatlingPumpStation), t(Tile::ScatlingPumpStation), t(Tile::ScatlingPumpStation), t(Tile::ScatlingPumpStation), t(Tile::ScatlingPumpStation), t(Tile::ScatlingPumpStation)}, // 208 scatling_pump_station
    {t(Tile::SewerPipeTerminal), t(Tile::SewerPipeTerminal), t(Tile::SewerPipeTerminal), t(Tile::SewerPipeTerminal), t(Tile::SewerPipeTerminal), t(Tile::SewerPipeTerminal)}, // 209 sewer_pipe_terminal
    {t(Tile::GarbageCompactor), t(Tile::GarbageCompactor), t(Tile::GarbageCompactor), t(Tile::GarbageCompactor), t(Tile::GarbageCompactor), t(Tile::GarbageCompactor)}, // 210 garbage_compactor
    {t(Tile::SewerConveyor), t(Tile::SewerConveyor), t(Tile::SewerConveyor), t(Tile::SewerConveyor), t(Tile::SewerConveyor), t(Tile::SewerConveyor)}, // 211 sewer_conveyor
    {t(Tile::WorldCupTurf), t(Tile::WorldCupTurf), t(Tile::WorldCupTurf), t(Tile::WorldCupTurf), t(Tile::WorldCupTurf), t(Tile::WorldCupTurf)}, // 212 world_cup_turf
    {t(Tile::GrandPurifier), t(Tile::GrandPurifier), t(Tile::GrandPurifier), t(Tile::GrandPurifier), t(Tile::GrandPurifier), t(Tile::GrandPurifier)}, // 213 grand_purifier
    {t(Tile::FloatingSlurryPlanter), t(Tile::FloatingSlurryPlanter), t(Tile::FloatingSlurryPlanter), t(Tile::FloatingSlurryPlanter), t(Tile::FloatingSlurryPlanter), t(Tile::FloatingSlurryPlanter)}, // 214 floating_slurry_planter
    {t(Tile::MutantSlurryCrop), t(Tile::MutantSlurryCrop), t(Tile::MutantSlurryCrop), t(Tile::MutantSlurryCrop), t(Tile::MutantSlurryCrop), t(Tile::MutantSlurryCrop)}, // 215 mutant_slurry_crop
    {t(Tile::DungwormBurrowWall), t(Tile::DungwormBurrowWall), t(Tile::DungwormBurrowWall), t(Tile::DungwormBurrowWall), t(Tile::DungwormBurrowWall), t(Tile::DungwormBurrowWall)}, // 216 dungworm_burrow_wall
    {t(Tile::PreFlushPedestal), t(Tile::PreFlushPedestal), t(Tile::PreFlushPedestal), t(Tile::PreFlushPedestal), t(Tile::PreFlushPedestal), t(Tile::PreFlushPedestal)}, // 217 pre_flush_pedestal
    {t(Tile::DungwormEgg), t(Tile::DungwormEgg), t(Tile::DungwormEgg), t(Tile::DungwormEgg), t(Tile::DungwormEgg), t(Tile::DungwormEgg)}, // 218 dungworm_egg
    {t(Tile::LimelightTurf), t(Tile::LimelightTurf), t(Tile::LimelightTurf), t(Tile::LimelightTurf), t(Tile::LimelightTurf), t(Tile::LimelightTurf)}, // 219 limelight_turf
    {t(Tile::RedreelTurf), t(Tile::RedreelTurf), t(Tile::RedreelTurf), t(Tile::RedreelTurf), t(Tile::RedreelTurf), t(Tile::RedreelTurf)}, // 220 redreel_turf
    {t(Tile::SummitTurf), t(Tile::SummitTurf), t(Tile::SummitTurf), t(Tile::SummitTurf), t(Tile::SummitTurf), t(Tile::SummitTurf)}, // 221 summit_turf
    {t(Tile::PlumageTurf), t(Tile::PlumageTurf), t(Tile::PlumageTurf), t(Tile::PlumageTurf), t(Tile::PlumageTurf), t(Tile::PlumageTurf)}, // 222 plumage_turf
    {t(Tile::CastlePlusTurf), t(Tile::CastlePlusTurf), t(Tile::CastlePlusTurf), t(Tile::CastlePlusTurf), t(Tile::CastlePlusTurf), t(Tile::CastlePlusTurf)}, // 223 castle_plus_turf
    {t(Tile::SportsnetTurf), t(Tile::SportsnetTurf), t(Tile::SportsnetTurf), t(Tile::SportsnetTurf), t(Tile::SportsnetTurf), t(Tile::SportsnetTurf)}, // 224 sportsnet_turf
    {t(Tile::NewsNetTurf), t(Tile::NewsNetTurf), t(Tile::NewsNetTurf), t(Tile::NewsNetTurf), t(Tile::NewsNetTurf), t(Tile::NewsNetTurf)}, // 225 news_net_turf
    {t(Tile::Wire), t(Tile::Wire), t(Tile::Wire), t(Tile::Wire), t(Tile::Wire), t(Tile::Wire)}, // 226 wire
    {t(Tile::OilDerrickSide), t(Tile::OilDerrickSide), t(Tile::OilDerrickTop), t(Tile::OilDerrickTop), t(Tile::OilDerrickSide), t(Tile::OilDerrickFront)}, // 227 oil_derrick
    {t(Tile::RefinerySide), t(Tile::RefinerySide), t(Tile::RefineryTop), t(Tile::RefineryTop), t(Tile::RefinerySide), t(Tile::RefineryFront)}, // 228 refinery
    {t(Tile::ElectricSmelterSide), t(Tile::ElectricSmelterSide), t(Tile::ElectricSmelterTop), t(Tile::ElectricSmelterTop), t(Tile::ElectricSmelterSide), t(Tile::ElectricSmelterFront)}, // 229 electric_smelter
    {t(Tile::NesEmulatorWest), t(Tile::NesEmulatorWest), t(Tile::NesEmulatorEnd), t(Tile::NesEmulatorEnd), t(Tile::NesEmulatorNorth), t(Tile::NesEmulatorWest)}, // 230 nes_emulator
    {t(Tile::SakuraPlanks), t(Tile::SakuraPlanks), t(Tile::SakuraPlanks), t(Tile::SakuraPlanks), t(Tile::SakuraPlanks), t(Tile::SakuraPlanks)}, // 231 sakura_planks
    {t(Tile::SakuraDirt), t(Tile::SakuraDirt), t(Tile::SakuraDirt), t(Tile::TilledSakuraGrassTop), t(Tile::SakuraDirt), t(Tile::SakuraDirt)}, // 232 tilled_sakura_grass
    {t(Tile::BerrySapling), t(Tile::BerrySapling), t(Tile::BerrySapling), t(Tile::BerrySapling), t(Tile::BerrySapling), t(Tile::BerrySapling)}, // 233 berry_sapling
    {t(Tile::GoldwoodSapling), t(Tile::GoldwoodSapling), t(Tile::GoldwoodSapling), t(Tile::GoldwoodSapling), t(Tile::GoldwoodSapling), t(Tile::GoldwoodSapling)}, // 234 goldwood_sapling
    {t(Tile::GoldwoodLogSide), t(Tile::GoldwoodLogSide), t(Tile::GoldwoodLogEnd), t(Tile::GoldwoodLogEnd), t(Tile::GoldwoodLogSide), t(Tile::GoldwoodLogSide)}, // 235 goldwood_log
    {t(Tile::GoldwoodLeaves), t(Tile::GoldwoodLeaves), t(Tile::GoldwoodLeaves), t(Tile::GoldwoodLeaves), t(Tile::GoldwoodLeaves), t(Tile::GoldwoodLeaves)}, // 236 goldwood_leaves
    {t(Tile::RetiredRubberLogSide), t(Tile::RetiredRubberLogSide), t(Tile::RetiredRubberLogEnd), t(Tile::RetiredRubberLogEnd), t(Tile::RetiredRubberLogSide), t(Tile::RetiredRubberLogSide)}, // 237 rubber_log
    {t(Tile::SoftLavenderMarble), t(Tile::SoftLavenderMarble), t(Tile::SoftLavenderMarble), t(Tile::SoftLavenderMarble), t(Tile::SoftLavenderMarble), t(Tile::SoftLavenderMarble)}, // 238 soft_lavender_marble
    {t(Tile::LightLavenderGravel), t(Tile::LightLavenderGravel), t(Tile::LightLavenderGravel), t(Tile::LightLavenderGravel), t(Tile::LightLavenderGravel), t(Tile::LightLavenderGravel)}, // 239 light_lavender_gravel
    {t(Tile::DarkLavenderGravel), t(Tile::DarkLavenderGravel), t(Tile::DarkLavenderGravel), t(Tile::DarkLavenderGravel), t(Tile::DarkLavenderGravel), t(Tile::DarkLavenderGravel)}, // 240 dark_lavender_gravel
    {t(Tile::DenseRoseFlint), t(Tile::DenseRoseFlint), t(Tile::DenseRoseFlint), t(Tile::DenseRoseFlint), t(Tile::DenseRoseFlint), t(Tile::DenseRoseFlint)}, // 241 dense_rose_flint
    {t(Tile::NylonCloth), t(Tile::NylonCloth), t(Tile::NylonCloth), t(Tile::NylonCloth), t(Tile::NylonCloth), t(Tile::NylonCloth)}, // 242 nylon_cloth
    {t(Tile::YarnBlock), t(Tile::YarnBlock), t(Tile::YarnBlock), t(Tile::YarnBlock), t(Tile::YarnBlock), t(Tile::YarnBlock)}, // 243 yarn_block
    {t(Tile::ConductiveOre), t(Tile::ConductiveOre), t(Tile::ConductiveOre), t(Tile::ConductiveOre), t(Tile::ConductiveOre), t(Tile::ConductiveOre)}, // 244 conductive_ore
    {t(Tile::SiliconCrystal), t(Tile::SiliconCrystal), t(Tile::SiliconCrystal), t(Tile::SiliconCrystal), t(Tile::SiliconCrystal), t(Tile::SiliconCrystal)}, // 245 silicon_crystal
    {t(Tile::KineticOre), t(Tile::KineticOre), t(Tile::KineticOre), t(Tile::KineticOre), t(Tile::KineticOre), t(Tile::KineticOre)}, // 246 kinetic_ore
    {t(Tile::FireGeodeOre), t(Tile::FireGeodeOre), t(Tile::FireGeodeOre), t(Tile::FireGeodeOre), t(Tile::FireGeodeOre), t(Tile::FireGeodeOre)}, // 247 fire_geode_ore
    {t(Tile::WaterGeodeOre), t(Tile::WaterGeodeOre), t(Tile::WaterGeodeOre), t(Tile::WaterGeodeOre), t(Tile::WaterGeodeOre), t(Tile::WaterGeodeOre)}, // 248 water_geode_ore
    {t(Tile::ThunderGeodeOre), t(Tile::ThunderGeodeOre), t(Tile::ThunderGeodeOre), t(Tile::ThunderGeodeOre), t(Tile::ThunderGeodeOre), t(Tile::ThunderGeodeOre)}, // 249 thunder_geode_ore
    {t(Tile::LeafGeodeOre), t(Tile::LeafGeodeOre), t(Tile::LeafGeodeOre), t(Tile::LeafGeodeOre), t(Tile::LeafGeodeOre), t(Tile::LeafGeodeOre)}, // 250 leaf_geode_ore
    {t(Tile::MoonGeodeOre), t(Tile::MoonGeodeOre), t(Tile::MoonGeodeOre), t(Tile::MoonGeodeOre), t(Tile::MoonGeodeOre), t(Tile::MoonGeodeOre)}, // 251 moon_geode_ore
    {t(Tile::SunGeodeOre), t(Tile::SunGeodeOre), t(Tile::SunGeodeOre), t(Tile::SunGeodeOre), t(Tile::SunGeodeOre), t(Tile::SunGeodeOre)}, // 252 sun_geode_ore
    {t(Tile::ShinyGeodeOre), t(Tile::ShinyGeodeOre), t(Tile::ShinyGeodeOre), t(Tile::ShinyGeodeOre), t(Tile::ShinyGeodeOre), t(Tile::ShinyGeodeOre)}, // 253 shiny_geode_ore
    {t(Tile::DuskGeodeOre), t(Tile::DuskGeodeOre), t(Tile::DuskGeodeOre), t(Tile::DuskGeodeOre), t(Tile::DuskGeodeOre), t(Tile::DuskGeodeOre)}, // 254 dusk_geode_ore
    {t(Tile::DawnGeodeOre), t(Tile::DawnGeodeOre), t(Tile::DawnGeodeOre), t(Tile::DawnGeodeOre), t(Tile::DawnGeodeOre), t(Tile::DawnGeodeOre)}, // 255 dawn_geode_ore
    {t(Tile::IceGeodeOre), t(Tile::IceGeodeOre), t(Tile::IceGeodeOre), t(Tile::IceGeodeOre), t(Tile::IceGeodeOre), t(Tile::IceGeodeOre)}, // 256 ice_geode_ore
    {t(Tile::BlockOfJade), t(Tile::BlockOfJade), t(Tile::BlockOfJade), t(Tile::BlockOfJade), t(Tile::BlockOfJade), t(Tile::BlockOfJade)}, // 257 block_of_jade
    {t(Tile::BlockOfConductivity), t(Tile::BlockOfConductivity), t(Tile::BlockOfConductivity), t(Tile::BlockOfConductivity), t(Tile::BlockOfConductivity), t(Tile::BlockOfConductivity)}, // 258 block_of_conductivity
    {t(Tile::BlockOfElectricity), t(Tile::BlockOfElectricity), t(Tile::BlockOfElectricity), t(Tile::BlockOfElectricity), t(Tile::BlockOfElectricity), t(Tile::BlockOfElectricity)}, // 259 block_of_electricity
    {t(Tile::BlockOfRubber), t(Tile::BlockOfRubber), t(Tile::BlockOfRubber), t(Tile::BlockOfRubber), t(Tile::BlockOfRubber), t(Tile::BlockOfRubber)}, // 260 block_of_rubber
    {t(Tile::BlockOfKineticism), t(Tile::BlockOfKineticism), t(Tile::BlockOfKineticism), t(Tile::BlockOfKineticism), t(Tile::BlockOfKineticism), t(Tile::BlockOfKineticism)}, // 261 block_of_kineticism
    {t(Tile::BlockOfPotentiality), t(Tile::BlockOfPotentiality), t(Tile::BlockOfPotentiality), t(Tile::BlockOfPotentiality), t(Tile::BlockOfPotentiality), t(Tile::BlockOfPotentiality)}, // 262 block_of_potentiality
    {t(Tile::SaturationChamberSide), t(Tile::SaturationChamberSide), t(Tile::SaturationChamberSide), t(Tile::SaturationChamberSide), t(Tile::SaturationChamberFront), t(Tile::SaturationChamberSide)}, // 263 saturation_chamber (oriented)
    {t(Tile::RubberExtractorSide), t(Tile::RubberExtractorSide), t(Tile::RubberExtractorSide), t(Tile::RubberExtractorSide), t(Tile::RubberExtractorFront), t(Tile::RubberExtractorSide)}, // 264 rubber_extractor (oriented)
    {t(Tile::RubberRefinerSide), t(Tile::RubberRefinerSide), t(Tile::RubberRefinerSide), t(Tile::RubberRefinerSide), t(Tile::RubberRefinerFront), t(Tile::RubberRefinerSide)}, // 265 rubber_refiner (oriented)
    {t(Tile::YarnBatterySide), t(Tile::YarnBatterySide), t(Tile::YarnBatterySide), t(Tile::YarnBatteryTop), t(Tile::YarnBatterySide), t(Tile::YarnBatterySide)}, // 266 yarn_battery
    {t(Tile::SiliconFrameConstructorSide), t(Tile::SiliconFrameConstructorSide), t(Tile::SiliconFrameConstructorSide), t(Tile::SiliconFrameConstructorSide), t(Tile::SiliconFrameConstructorFront), t(Tile::SiliconFrameConstructorSide)}, // 267 silicon_frame_constructor (oriented)
    {t(Tile::FrackingChamberSide), t(Tile::FrackingChamberSide), t(Tile::FrackingChamberSide), t(Tile::FrackingChamberSide), t(Tile::FrackingChamberFront), t(Tile::FrackingChamberSide)}, // 268 fracking_chamber (oriented)
    {t(Tile::OilCombustionChamberSide), t(Tile::OilCombustionChamberSide), t(Tile::OilCombustionChamberSide), t(Tile::OilCombustionChamberSide), t(Tile::OilCombustionChamberFront), t(Tile::OilCombustionChamberSide)}, // 269 oil_combustion_chamber (oriented)
    {t(Tile::CarbonCellSide), t(Tile::CarbonCellSide), t(Tile::CarbonCellSide), t(Tile::CarbonCellTop), t(Tile::CarbonCellSide), t(Tile::CarbonCellSide)}, // 270 carbon_cell
    {t(Tile::TreeGrowthTerrariumSide), t(Tile::TreeGrowthTerrariumSide), t(Tile::TreeGrowthTerrariumSide), t(Tile::TreeGrowthTerrariumSide), t(Tile::TreeGrowthTerrariumFront), t(Tile::TreeGrowthTerrariumSide)}, // 271 tree_growth_terrarium (oriented)
    {t(Tile::CrystalGrowthChamberSide), t(Tile::CrystalGrowthChamberSide), t(Tile::CrystalGrowthChamberSide), t(Tile::CrystalGrowthChamberSide), t(Tile::CrystalGrowthChamberFront), t(Tile::CrystalGrowthChamberSide)}, // 272 crystal_growth_chamber (oriented)
    {t(Tile::CatCreatorSide), t(Tile::CatCreatorSide), t(Tile::CatCreatorSide), t(Tile::CatCreatorSide), t(Tile::CatCreatorFront), t(Tile::CatCreatorSide)}, // 273 cat_creator (oriented)
    {t(Tile::SiliconUpgraderSide), t(Tile::SiliconUpgraderSide), t(Tile::SiliconUpgraderSide), t(Tile::SiliconUpgraderSide), t(Tile::SiliconUpgraderFront), t(Tile::SiliconUpgraderSide)}, // 274 silicon_upgrader (oriented)
    {t(Tile::ItemTransferWire), t(Tile::ItemTransferWire), t(Tile::ItemTransferWire), t(Tile::ItemTransferWire), t(Tile::ItemTransferWire), t(Tile::ItemTransferWire)}, // 275 item_transfer_wire
    {t(Tile::MachineManagementHubSide), t(Tile::MachineManagementHubSide), t(Tile::MachineManagementHubSide), t(Tile::MachineManagementHubSide), t(Tile::MachineManagementHubFront), t(Tile::MachineManagementHubSide)}, // 276 machine_management_hub (oriented)
    {t(Tile::ElectricFurnaceSide), t(Tile::ElectricFurnaceSide), t(Tile::ElectricFurnaceSide), t(Tile::ElectricFurnaceSide), t(Tile::ElectricFurnaceFront), t(Tile::ElectricFurnaceSide)}, // 277 electric_furnace (oriented)
    {t(Tile::ChipManufacturerSide), t(Tile::ChipManufacturerSide), t(Tile::ChipManufacturerSide), t(Tile::ChipManufacturerSide), t(Tile::ChipManufacturerFront), t(Tile::ChipManufacturerSide)}, // 278 chip_manufacturer (oriented)
    {t(Tile::WireFactorySide), t(Tile::WireFactorySide), t(Tile::WireFactorySide), t(Tile::WireFactorySide), t(Tile::WireFactoryFront), t(Tile::WireFactorySide)}, // 279 wire_factory (oriented)
    {t(Tile::AdvancedOilCombustionChamberSide), t(Tile::AdvancedOilCombustionChamberSide), t(Tile::AdvancedOilCombustionChamberSide), t(Tile::AdvancedOilCombustionChamberSide), t(Tile::AdvancedOilCombustionChamberFront), t(Tile::AdvancedOilCombustionChamberSide)}, // 280 advanced_oil_combustion_chamber (oriented)
    {t(Tile::GadgetFactoryFrontSide), t(Tile::GadgetFactoryFrontSide), t(Tile::GadgetFactoryFrontSide), t(Tile::GadgetFactoryFrontSide), t(Tile::GadgetFactoryFrontFront), t(Tile::GadgetFactoryFrontSide)}, // 281 gadget_factory_front (oriented)
    {t(Tile::GadgetFactoryRearSide), t(Tile::GadgetFactoryRearSide), t(Tile::GadgetFactoryRearSide), t(Tile::GadgetFactoryRearSide), t(Tile::GadgetFactoryRearFront), t(Tile::GadgetFactoryRearSide)}, // 282 gadget_factory_rear (oriented)
    {t(Tile::HairballBatterySide), t(Tile::HairballBatterySide), t(Tile::HairballBatterySide), t(Tile::HairballBatteryTop), t(Tile::HairballBatterySide), t(Tile::HairballBatterySide)}, // 283 hairball_battery
    {t(Tile::HairballDuplicatorSide), t(Tile::HairballDuplicatorSide), t(Tile::HairballDuplicatorSide), t(Tile::HairballDuplicatorSide), t(Tile::HairballDuplicatorFront), t(Tile::HairballDuplicatorSide)}, // 284 hairball_duplicator (oriented)
    {t(Tile::OreMiningDrillSide), t(Tile::OreMiningDrillSide), t(Tile::OreMiningDrillSide), t(Tile::OreMiningDrillSide), t(Tile::OreMiningDrillFront), t(Tile::OreMiningDrillSide)}, // 285 ore_mining_drill (oriented)
    {t(Tile::SuperfuelMixerSide), t(Tile::SuperfuelMixerSide), t(Tile::SuperfuelMixerSide), t(Tile::SuperfuelMixerSide), t(Tile::SuperfuelMixerFront), t(Tile::SuperfuelMixerSide)}, // 286 superfuel_mixer (oriented)
    {t(Tile::SuperfuelCombustionChamberSide), t(Tile::SuperfuelCombustionChamberSide), t(Tile::SuperfuelCombustionChamberSide), t(Tile::SuperfuelCombustionChamberSide), t(Tile::SuperfuelCombustionChamberFront), t(Tile::SuperfuelCombustionChamberSide)}, // 287 superfuel_combustion_chamber (oriented)
    {t(Tile::DungeonGateSide), t(Tile::DungeonGateSide), t(Tile::DungeonGateSide), t(Tile::DungeonGateSide), t(Tile::DungeonGateFront), t(Tile::DungeonGateSide)}, // 288 dungeon_gate (oriented)
    {t(Tile::DungeonFloor), t(Tile::DungeonFloor), t(Tile::DungeonFloor), t(Tile::DungeonFloor), t(Tile::DungeonFloor), t(Tile::DungeonFloor)}, // 289 dungeon_floor
    {t(Tile::FireBricks), t(Tile::FireBricks), t(Tile::FireBricks), t(Tile::FireBricks), t(Tile::FireBricks), t(Tile::FireBricks)}, // 290 fire_bricks
    {t(Tile::WaterBricks), t(Tile::WaterBricks), t(Tile::WaterBricks), t(Tile::WaterBricks), t(Tile::WaterBricks), t(Tile::WaterBricks)}, // 291 water_bricks
    {t(Tile::ThunderBricks), t(Tile::ThunderBricks), t(Tile::ThunderBricks), t(Tile::ThunderBricks), t(Tile::ThunderBricks), t(Tile::ThunderBricks)}, // 292 thunder_bricks
    {t(Tile::LeafBricks), t(Tile::LeafBricks), t(Tile::LeafBricks), t(Tile::LeafBricks), t(Tile::LeafBricks), t(Tile::LeafBricks)}, // 293 leaf_bricks
    {t(Tile::MoonBricks), t(Tile::MoonBricks), t(Tile::MoonBricks), t(Tile::MoonBricks), t(Tile::MoonBricks), t(Tile::MoonBricks)}, // 294 moon_bricks
    {t(Tile::SunBricks), t(Tile::SunBricks), t(Tile::SunBricks), t(Tile::SunBricks), t(Tile::SunBricks), t(Tile::SunBricks)}, // 295 sun_bricks
    {t(Tile::ShinyBricks), t(Tile::ShinyBricks), t(Tile::ShinyBricks), t(Tile::ShinyBricks), t(Tile::ShinyBricks), t(Tile::ShinyBricks)}, // 296 shiny_bricks
    {t(Tile::DuskBricks), t(Tile::DuskBricks), t(Tile::DuskBricks), t(Tile::DuskBricks), t(Tile::DuskBricks), t(Tile::DuskBricks)}, // 297 dusk_bricks
    {t(Tile::DawnBricks), t(Tile::DawnBricks), t(Tile::DawnBricks), t(Tile::DawnBricks), t(Tile::DawnBricks), t(Tile::DawnBricks)}, // 298 dawn_bricks
    {t(Tile::IceBricks), t(Tile::IceBricks), t(Tile::IceBricks), t(Tile::IceBricks), t(Tile::IceBricks), t(Tile::IceBricks)}, // 299 ice_bricks
    {t(Tile::LockedElementalChest), t(Tile::LockedElementalChest), t(Tile::LockedElementalChest), t(Tile::LockedElementalChest), t(Tile::LockedElementalChest), t(Tile::LockedElementalChest)}, // 300 locked_elemental_chest
    {t(Tile::HeartAssemblerControllerSide), t(Tile::HeartAssemblerControllerSide), t(Tile::HeartAssemblerControllerSide), t(Tile::HeartAssemblerControllerSide), t(Tile::HeartAssemblerControllerFront), t(Tile::HeartAssemblerControllerSide)}, // 301 heart_assembler_controller (oriented)
    {t(Tile::FrameAssemblerControllerSide), t(Tile::FrameAssemblerControllerSide), t(Tile::FrameAssemblerControllerSide), t(Tile::FrameAssemblerControllerSide), t(Tile::FrameAssemblerControllerFront), t(Tile::FrameAssemblerControllerSide)}, // 302 frame_assembler_controller (oriented)
    {t(Tile::ElectricAlloyerControllerSide), t(Tile::ElectricAlloyerControllerSide), t(Tile::ElectricAlloyerControllerSide), t(Tile::ElectricAlloyerControllerSide), t(Tile::ElectricAlloyerControllerFront), t(Tile::ElectricAlloyerControllerSide)}, // 303 electric_alloyer_controller (oriented)
    {t(Tile::HeatsyncFactoryControllerSide), t(Tile::HeatsyncFactoryControllerSide), t(Tile::HeatsyncFactoryControllerSide), t(Tile::HeatsyncFactoryControllerSide), t(Tile::HeatsyncFactoryControllerFront), t(Tile::HeatsyncFactoryControllerSide)}, // 304 heatsync_factory_controller (oriented)
    {t(Tile::ThunderBatterySide), t(Tile::ThunderBatterySide), t(Tile::ThunderBatterySide), t(Tile::ThunderBatteryTop), t(Tile::ThunderBatterySide), t(Tile::ThunderBatterySide)}, // 305 thunder_battery
    {t(Tile::MultiblockFrameBlock), t(Tile::MultiblockFrameBlock), t(Tile::MultiblockFrameBlock), t(Tile::MultiblockFrameBlock), t(Tile::MultiblockFrameBlock), t(Tile::MultiblockFrameBlock)}, // 306 multiblock_frame_block
    {t(Tile::JadeGateConstructorControllerSide), t(Tile::JadeGateConstructorControllerSide), t(Tile::JadeGateConstructorControllerSide), t(Tile::JadeGateConstructorControllerSide), t(Tile::JadeGateConstructorControllerFront), t(Tile::JadeGateConstructorControllerSide)}, // 307 jade_gate_constructor_controller (oriented)
    {t(Tile::SuperSuckyMachineSide), t(Tile::SuperSuckyMachineSide), t(Tile::SuperSuckyMachineSide), t(Tile::SuperSuckyMachineSide), t(Tile::SuperSuckyMachineFront), t(Tile::SuperSuckyMachineSide)}, // 308 super_sucky_machine (oriented)
    {t(Tile::ElementalProcessingUnitBlockSide), t(Tile::ElementalProcessingUnitBlockSide), t(Tile::ElementalProcessingUnitBlockSide), t(Tile::ElementalProcessingUnitBlockSide), t(Tile::ElementalProcessingUnitBlockFront), t(Tile::ElementalProcessingUnitBlockSide)}, // 309 elemental_processing_unit_block (oriented)
    {t(Tile::Heatsync), t(Tile::Heatsync), t(Tile::Heatsync), t(Tile::Heatsync), t(Tile::Heatsync), t(Tile::Heatsync)}, // 310 heatsync
    {t(Tile::GoldwoodPlanks), t(Tile::GoldwoodPlanks), t(Tile::GoldwoodPlanks), t(Tile::GoldwoodPlanks), t(Tile::GoldwoodPlanks), t(Tile::GoldwoodPlanks)}, // 311 goldwood_planks
    {t(Tile::SakuraDirt), t(Tile::SakuraDirt), t(Tile::SakuraDirt), t(Tile::SakuraDirt), t(Tile::SakuraDirt), t(Tile::SakuraDirt)}, // 312 sakura_dirt
    {t(Tile::ElementalChest), t(Tile::ElementalChest), t(Tile::ElementalChest), t(Tile::ElementalChest), t(Tile::ElementalChest), t(Tile::ElementalChest)}, // 313 elemental_chest
    {t(Tile::LiminalLatteGateway), t(Tile::LiminalLatteGateway), t(Tile::LiminalLatteGateway), t(Tile::LiminalLatteGateway), t(Tile::LiminalLatteGateway), t(Tile::LiminalLatteGateway)}, // 314 liminal_latte_gateway
    {t(Tile::TaiwanGrassSide), t(Tile::TaiwanGrassSide), t(Tile::Dirt), t(Tile::TaiwanGrassTop), t(Tile::TaiwanGrassSide), t(Tile::TaiwanGrassSide)}, // 315 cirrus_grass
    {t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt), t(Tile::Dirt)}, // 316 cirrus_dirt
    {t(Tile::SecondStone), t(Tile::SecondStone), t(Tile::SecondStone), t(Tile::SecondStone), t(Tile::SecondStone), t(Tile::SecondStone)}, // 317 paleslate
    {t(Tile::BirchLogSide), t(Tile::BirchLogSide), t(Tile::BirchLogEnd), t(Tile::BirchLogEnd), t(Tile::BirchLogSide), t(Tile::BirchLogSide)}, // 318 mistwood_log
    {t(Tile::BirchLeaves), t(Tile::BirchLeaves), t(Tile::BirchLeaves), t(Tile::BirchLeaves), t(Tile::BirchLeaves), t(Tile::BirchLeaves)}, // 319 mistwood_leaves
    {t(Tile::Planks), t(Tile::Planks), t(Tile::Planks), t(Tile::Planks), t(Tile::Planks), t(Tile::Planks)}, // 320 mistwood_planks
    {t(Tile::GoldOre), t(Tile::GoldOre), t(Tile::GoldOre), t(Tile::GoldOre), t(Tile::GoldOre), t(Tile::GoldOre)}, // 321 nectarine_ore
    {t(Tile::MoonGeodeOre), t(Tile::MoonGeodeOre), t(Tile::MoonGeodeOre), t(Tile::MoonGeodeOre), t(Tile::MoonGeodeOre), t(Tile::MoonGeodeOre)}, // 322 azurite_ore
    {t(Tile::KineticOre), t(Tile::KineticOre), t(Tile::KineticOre), t(Tile::KineticOre), t(Tile::KineticOre), t(Tile::KineticOre)}, // 323 floatite_ore
    {t(Tile::Snow), t(Tile::Snow), t(Tile::Snow), t(Tile::Snow), t(Tile::Snow), t(Tile::Snow)}, // 324 cold_vaporcloud
    {t(Tile::Lumenite), t(Tile::Lumenite), t(Tile::Lumenite), t(Tile::Lumenite), t(Tile::Lumenite), t(Tile::Lumenite)}, // 325 golden_vaporcloud
    {t(Tile::Sand), t(Tile::Sand), t(Tile::Sand), t(Tile::Sand), t(Tile::Sand), t(Tile::Sand)}, // 326 slipsoil
    {t(Tile::DungeonFloor), t(Tile::DungeonFloor), t(Tile::DungeonFloor), t(Tile::DungeonFloor), t(Tile::DungeonFloor), t(Tile::DungeonFloor)}, // 327 bronze_dungeon_stone
    {t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks), t(Tile::StoneBricks)}, // 328 silver_dungeon_stone
    {t(Tile::BlockOfIron), t(Tile::BlockOfIron), t(Tile::BlockOfIron), t(Tile::BlockOfIron), t(Tile::BlockOfIron), t(Tile::BlockOfIron)}, // 329 gold_dungeon_stone
    {t(Tile::CornGuardSpawner), t(Tile::CornGuardSpawner), t(Tile::CornGuardSpawner), t(Tile::CornGuardSpawner), t(Tile::CornGuardSpawner), t(Tile::CornGuardSpawner)}, // 330 bronze_dungeon_core
    {t(Tile::SleepyStarAltar), t(Tile::SleepyStarAltar), t(Tile::SleepyStarAltar), t(Tile::SleepyStarAltar), t(Tile::SleepyStarAltar), t(Tile::SleepyStarAltar)}, // 331 silver_dungeon_core
    {t(Tile::HomeroomAltar), t(Tile::HomeroomAltar), t(Tile::HomeroomAltar), t(Tile::HomeroomAltar), t(Tile::HomeroomAltar), t(Tile::HomeroomAltar)}, // 332 gold_dungeon_core
    {t(Tile::ChestWest), t(Tile::ChestWest), t(Tile::ChestEnd), t(Tile::ChestEnd), t(Tile::ChestWest), t(Tile::ChestSouth)}, // 333 cirrus_treasure_chest
    {t(Tile::FurnaceSide), t(Tile::FurnaceSide), t(Tile::FurnaceTop), t(Tile::FurnaceTop), t(Tile::FurnaceSide), t(Tile::FurnaceFront)}, // 334 cirrus_incubator
    {t(Tile::BlockOfIron), t(Tile::BlockOfIron), t(Tile::BlockOfIron), t(Tile::BlockOfIron), t(Tile::BlockOfIron), t(Tile::BlockOfIron)}, // 335 cirrus_freezer
    {t(Tile::BlockOfGold), t(Tile::BlockOfGold), t(Tile::BlockOfGold), t(Tile::BlockOfGold), t(Tile::BlockOfGold), t(Tile::BlockOfGold)}, // 336 cirrus_altar
    {t(Tile::ZodazedPortal), t(Tile::ZodazedPortal), t(Tile::ZodazedPortal), t(Tile::ZodazedPortal), t(Tile::ZodazedPortal), t(Tile::ZodazedPortal)}, // 337 zodazed_portal
    {t(Tile::ZodazedTurfSide), t(Tile::ZodazedTurfSide), t(Tile::ZodazedSoil), t(Tile::ZodazedTurfTop), t(Tile::ZodazedTurfSide), t(Tile::ZodazedTurfSide)}, // 338 zodazed_turf
    {t(Tile::ZodazedSoil), t(Tile::ZodazedSoil), t(Tile::ZodazedSoil), t(Tile::ZodazedSoil), t(Tile::ZodazedSoil), t(Tile::ZodazedSoil)}, // 339 zodazed_soil
    {t(Tile::ZodazedStone), t(Tile::ZodazedStone), t(Tile::ZodazedStone), t(Tile::ZodazedStone), t(Tile::ZodazedStone), t(Tile::ZodazedStone)}, // 340 zodazed_stone
    {t(Tile::ZodazedBarkSide), t(Tile::ZodazedBarkSide), t(Tile::ZodazedBarkEnd), t(Tile::ZodazedBarkEnd), t(Tile::ZodazedBarkSide), t(Tile::ZodazedBarkSide)}, // 341 zodazed_bark
    {t(Tile::ZodazedCanopy), t(Tile::ZodazedCanopy), t(Tile::ZodazedCanopy), t(Tile::ZodazedCanopy), t(Tile::ZodazedCanopy), t(Tile::ZodazedCanopy)}, // 342 zodazed_canopy
    {t(Tile::ZodazedGlowcap), t(Tile::ZodazedGlowcap), t(Tile::ZodazedGlowcap), t(Tile::ZodazedGlowcap), t(Tile::ZodazedGlowcap), t(Tile::ZodazedGlowcap)}, // 343 zodazed_glowcap
    {t(Tile::ZodazedFall), t(Tile::ZodazedFall), t(Tile::ZodazedFall), t(Tile::ZodazedFall), t(Tile::ZodazedFall), t(Tile::ZodazedFall)}, // 344 zodazed_fall
    {t(Tile::ZodazedSign), t(Tile::ZodazedSign), t(Tile::ZodazedSign), t(Tile::ZodazedSign), t(Tile::ZodazedSign), t(Tile::ZodazedSign)}, // 345 zodazed_sign
    {t(Tile::ZodazedSchoolFloor), t(Tile::ZodazedSchoolFloor), t(Tile::ZodazedSchoolFloor), t(Tile::ZodazedSchoolFloor), t(Tile::ZodazedSchoolFloor), t(Tile::ZodazedSchoolFloor)}, // 346 zodazed_school_floor
    {t(Tile::ZodazedSchoolWall), t(Tile::ZodazedSchoolWall), t(Tile::ZodazedSchoolWall), t(Tile::ZodazedSchoolWall), t(Tile::ZodazedSchoolWall), t(Tile::ZodazedSchoolWall)}, // 347 zodazed_school_wall
    {t(Tile::ZodazedSchoolCeiling), t(Tile::ZodazedSchoolCeiling), t(Tile::ZodazedSchoolCeiling), t(Tile::ZodazedSchoolCeiling), t(Tile::ZodazedSchoolCeiling), t(Tile::ZodazedSchoolCeiling)}, // 348 zodazed_school_ceiling
    {t(Tile::ZodazedSchoolDesk), t(Tile::ZodazedSchoolDesk), t(Tile::ZodazedSchoolDesk), t(Tile::ZodazedSchoolDesk), t(Tile::ZodazedSchoolDesk), t(Tile::ZodazedSchoolDesk)}, // 349 zodazed_school_desk
    {t(Tile::ShinyMoonCrystal), t(Tile::ShinyMoonCrystal), t(Tile::ShinyMoonCrystal), t(Tile::ShinyMoonCrystal), t(Tile::ShinyMoonCrystal), t(Tile::ShinyMoonCrystal)}, // 350 shiny_moon_crystal
    {t(Tile::BordentownTruckStopSign), t(Tile::BordentownTruckStopSign), t(Tile::BordentownTruckStopSign), t(Tile::BordentownTruckStopSign), t(Tile::BordentownTruckStopSign), t(Tile::BordentownTruckStopSign)}, // 351 bordentown_truck_stop_sign
    {t(Tile::BrokenIceCreamMachineWest), t(Tile::BrokenIceCreamMachineWest), t(Tile::BrokenIceCreamMachineWest), t(Tile::BrokenIceCreamMachineWest), t(Tile::BrokenIceCreamMachineNorth), t(Tile::BrokenIceCreamMachineWest)}, // 352 broken_ice_cream_machine (oriented)
    {t(Tile::IceCreamMachineWest), t(Tile::IceCreamMachineWest), t(Tile::IceCreamMachineWest), t(Tile::IceCreamMachineWest), t(Tile::IceCreamMachineNorth), t(Tile::IceCreamMachineWest)}, // 353 ice_cream_machine (oriented)
    {t(Tile::ZodazedSchoolDoor), t(Tile::ZodazedSchoolDoor), t(Tile::ZodazedSchoolDoor), t(Tile::ZodazedSchoolDoor), t(Tile::ZodazedSchoolDoor), t(Tile::ZodazedSchoolDoor)}, // 354 zodazed_school_door (oriented)
    {t(Tile::ZodazedSchoolBoard), t(Tile::ZodazedSchoolBoard), t(Tile::ZodazedSchoolBoard), t(Tile::ZodazedSchoolBoard), t(Tile::ZodazedSchoolBoard), t(Tile::ZodazedSchoolBoard)}, // 355 zodazed_school_board
    {t(Tile::ZodazedSchoolLocker), t(Tile::ZodazedSchoolLocker), t(Tile::ZodazedSchoolLocker), t(Tile::ZodazedSchoolLocker), t(Tile::ZodazedSchoolLocker), t(Tile::ZodazedSchoolLocker)}, // 356 zodazed_school_locker
    {t(Tile::ZodazedSchoolSign), t(Tile::ZodazedSchoolSign), t(Tile::ZodazedSchoolSign), t(Tile::ZodazedSchoolSign), t(Tile::ZodazedSchoolSign), t(Tile::ZodazedSchoolSign)}, // 357 zodazed_school_sign
    {t(Tile::CompactZodazedFall), t(Tile::CompactZodazedFall), t(Tile::CompactZodazedFall), t(Tile::CompactZodazedFall), t(Tile::CompactZodazedFall), t(Tile::CompactZodazedFall)}, // 358 compact_zodazed_fall
    {t(Tile::ArkFrame), t(Tile::ArkFrame), t(Tile::ArkFrame), t(Tile::ArkFrame), t(Tile::ArkFrame), t(Tile::ArkFrame)}, // 359 ark_frame
    {t(Tile::ArkFrame), t(Tile::ArkFrame), t(Tile::ArkFrame), t(Tile::ArkFrame), t(Tile::ArkFrame), t(Tile::ArkFrame)}, // 360 ark_seal
    {t(Tile::ArkPassage), t(Tile::ArkPassage), t(Tile::ArkPassage), t(Tile::ArkPassage), t(Tile::ArkPassage), t(Tile::ArkPassage)}, // 361 ark_passage
    {t(Tile::ArkSocketOverworld), t(Tile::ArkSocketOverworld), t(Tile::ArkSocketOverworld), t(Tile::ArkSocketOverworld), t(Tile::ArkSocketOverworld), t(Tile::ArkSocketOverworld)}, // 362 ark_socket_overworld
    {t(Tile::ArkSocketInferno), t(Tile::ArkSocketInferno), t(Tile::ArkSocketInferno), t(Tile::ArkSocketInferno), t(Tile::ArkSocketInferno), t(Tile::ArkSocketInferno)}, // 363 ark_socket_inferno
    {t(Tile::ArkSocketSecond), t(Tile::ArkSocketSecond), t(Tile::ArkSocketSecond), t(Tile::ArkSocketSecond), t(Tile::ArkSocketSecond), t(Tile::ArkSocketSecond)}, // 364 ark_socket_second
    {t(Tile::ArkSocketBob), t(Tile::ArkSocketBob), t(Tile::ArkSocketBob), t(Tile::ArkSocketBob), t(Tile::ArkSocketBob), t(Tile::ArkSocketBob)}, // 365 ark_socket_bob
    {t(Tile::ArkSocketJade), t(Tile::ArkSocketJade), t(Tile::ArkSocketJade), t(Tile::ArkSocketJade), t(Tile::ArkSocketJade), t(Tile::ArkSocketJade)}, // 366 ark_socket_jade
    {t(Tile::ArkSocketWeed), t(Tile::ArkSocketWeed), t(Tile::ArkSocketWeed), t(Tile::ArkSocketWeed), t(Tile::ArkSocketWeed), t(Tile::ArkSocketWeed)}, // 367 ark_socket_weed
    {t(Tile::ArkSocketOverworldFilled), t(Tile::ArkSocketOverworldFilled), t(Tile::ArkSocketOverworldFilled), t(Tile::ArkSocketOverworldFilled), t(Tile::ArkSocketOverworldFilled), t(Tile::ArkSocketOverworldFilled)}, // 368 ark_socket_overworld_filled
    {t(Tile::ArkSocketInfernoFilled), t(Tile::ArkSocketInfernoFilled), t(Tile::ArkSocketInfernoFilled), t(Tile::ArkSocketInfernoFilled), t(Tile::ArkSocketInfernoFilled), t(Tile::ArkSocketInfernoFilled)}, // 369 ark_socket_inferno_filled
    {t(Tile::ArkSocketSecondFilled), t(Tile::ArkSocketSecondFilled), t(Tile::ArkSocketSecondFilled), t(Tile::ArkSocketSecondFilled), t(Tile::ArkSocketSecondFilled), t(Tile::ArkSocketSecondFilled)}, // 370 ark_socket_second_filled
    {t(Tile::ArkSocketBobFilled), t(Tile::ArkSocketBobFilled), t(Tile::ArkSocketBobFilled), t(Tile::ArkSocketBobFilled), t(Tile::ArkSocketBobFilled), t(Tile::ArkSocketBobFilled)}, // 371 ark_socket_bob_filled
    {t(Tile::ArkSocketJadeFilled), t(Tile::ArkSocketJadeFilled), t(Tile::ArkSocketJadeFilled), t(Tile::ArkSocketJadeFilled), t(Tile::ArkSocketJadeFilled), t(Tile::ArkSocketJadeFilled)}, // 372 ark_socket_jade_filled
    {t(Tile::ArkSocketWeedFilled), t(Tile::ArkSocketWeedFilled), t(Tile::ArkSocketWeedFilled), t(Tile::ArkSocketWeedFilled), t(Tile::ArkSocketWeedFilled), t(Tile::ArkSocketWeedFilled)}, // 373 ark_socket_weed_filled
    {t(Tile::ArkFrame), t(Tile::ArkFrame), t(Tile::ArkFrame), t(Tile::ArkFrame), t(Tile::ArkFrame), t(Tile::ArkFrame)}, // 374 forge_inscription
    {t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::WhippedCreamTop), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds)}, // 375 whipped_cream
    {t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::StrawberryFoamTop), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds)}, // 376 strawberry_foam
    {t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::TaroFoamTop), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds)}, // 377 taro_foam
    {t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::BlackberryFoamTop), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds)}, // 378 blackberry_foam
    {t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::PumpkinSpiceFoamTop), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds)}, // 379 pumpkin_spice_foam
    {t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::HoneyFoamTop), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds)}, // 380 honey_foam
    {t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::MatchaFoamTop), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds)}, // 381 matcha_foam
    {t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::MintFoamTop), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds)}, // 382 mint_foam
    {t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::PistachioFoamTop), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds)}, // 383 pistachio_foam
    {t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::BlueberryFoamTop), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds)}, // 384 blueberry_foam
    {t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CherryFoamTop), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds)}, // 385 cherry_foam
    {t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds), t(Tile::CoffeeGrounds)}, // 386 coffee_grounds
    {t(Tile::EspressoStone), t(Tile::EspressoStone), t(Tile::EspressoStone), t(Tile::EspressoStone), t(Tile::EspressoStone), t(Tile::EspressoStone)}, // 387 espresso_stone
    {t(Tile::CaramelSand), t(Tile::CaramelSand), t(Tile::CaramelSand), t(Tile::CaramelSand), t(Tile::CaramelSand), t(Tile::CaramelSand)}, // 388 caramel_sand
    {t(Tile::BiscottiLogSide), t(Tile::BiscottiLogSide), t(Tile::OakLogEnd), t(Tile::OakLogEnd), t(Tile::BiscottiLogSide), t(Tile::BiscottiLogSide)}, // 389 biscotti_log
    {t(Tile::MatchaLeaves), t(Tile::MatchaLeaves), t(Tile::MatchaLeaves), t(Tile::MatchaLeaves), t(Tile::MatchaLeaves), t(Tile::MatchaLeaves)}, // 390 matcha_leaves
    {t(Tile::LiminalWallpaper), t(Tile::LiminalWallpaper), t(Tile::LiminalWallpaper), t(Tile::LiminalWallpaper), t(Tile::LiminalWallpaper), t(Tile::LiminalWallpaper)}, // 391 liminal_wallpaper
    {t(Tile::DampCarpet), t(Tile::DampCarpet), t(Tile::DampCarpet), t(Tile::DampCarpet), t(Tile::DampCarpet), t(Tile::DampCarpet)}, // 392 damp_carpet
    {t(Tile::ZodazedSchoolCeiling), t(Tile::ZodazedSchoolCeiling), t(Tile::ZodazedSchoolCeiling), t(Tile::ZodazedSchoolCeiling), t(Tile::ZodazedSchoolCeiling), t(Tile::ZodazedSchoolCeiling)}, // 393 ceiling_tile
    {t(Tile::FluorescentLight), t(Tile::FluorescentLight), t(Tile::FluorescentLight), t(Tile::FluorescentLight), t(Tile::FluorescentLight), t(Tile::FluorescentLight)}, // 394 fluorescent_light
    {t(Tile::PoolTile), t(Tile::PoolTile), t(Tile::PoolTile), t(Tile::PoolTile), t(Tile::PoolTile), t(Tile::PoolTile)}, // 395 pool_tile
    {t(Tile::Coffin), t(Tile::Coffin), t(Tile::Coffin), t(Tile::Coffin), t(Tile::Coffin), t(Tile::Coffin)}, // 396 coffin (oriented)
    {t(Tile::VantoshCage), t(Tile::VantoshCage), t(Tile::VantoshCage), t(Tile::VantoshCage), t(Tile::VantoshCage), t(Tile::VantoshCage)}, // 397 vantosh_cage
    {t(Tile::VantoshCageLock), t(Tile::VantoshCageLock), t(Tile::VantoshCageLock), t(Tile::VantoshCageLock), t(Tile::VantoshCageLock), t(Tile::VantoshCageLock)}, // 398 vantosh_cage_lock
    {t(Tile::CruciblePanel), t(Tile::CruciblePanel), t(Tile::CruciblePanel), t(Tile::CruciblePanel), t(Tile::CruciblePanel), t(Tile::CruciblePanel)}, // 399 crucible_panel
    {t(Tile::CrucibleMetal), t(Tile::CrucibleMetal), t(Tile::CrucibleMetal), t(Tile::CrucibleMetal), t(Tile::CrucibleMetal), t(Tile::CrucibleMetal)}, // 400 crucible_metal
    {t(Tile::Glass), t(Tile::Glass), t(Tile::Glass), t(Tile::Glass), t(Tile::Glass), t(Tile::Glass)}, // 401 crucible_glass
    {t(Tile::CrucibleMetal), t(Tile::CrucibleMetal), t(Tile::CrucibleMetal), t(Tile::CrucibleButtonTop), t(Tile::CrucibleMetal), t(Tile::CrucibleMetal)}, // 402 crucible_button
    {t(Tile::CrucibleDoor), t(Tile::CrucibleDoor), t(Tile::CrucibleDoor), t(Tile::CrucibleDoor), t(Tile::CrucibleDoor), t(Tile::CrucibleDoor)}, // 403 crucible_door
    {t(Tile::CrucibleLift), t(Tile::CrucibleLift), t(Tile::CrucibleLift), t(Tile::CrucibleLift), t(Tile::CrucibleLift), t(Tile::CrucibleLift)}, // 404 crucible_lift
    {t(Tile::FluorescentLight), t(Tile::FluorescentLight), t(Tile::FluorescentLight), t(Tile::FluorescentLight), t(Tile::FluorescentLight), t(Tile::FluorescentLight)}, // 405 crucible_light
    {t(Tile::CruciblePanel), t(Tile::CruciblePanel), t(Tile::CruciblePanel), t(Tile::CruciblePedestalTop), t(Tile::CruciblePanel), t(Tile::CruciblePanel)}, // 406 crucible_pedestal
    {t(Tile::CrucibleDoor), t(Tile::CrucibleDoor), t(Tile::CrucibleDoor), t(Tile::CrucibleDoor), t(Tile::CrucibleDoor), t(Tile::CrucibleDoor)}, // 407 crucible_dropper
    {t(Tile::CrucibleSign), t(Tile::CrucibleSign), t(Tile::CrucibleSign), t(Tile::CrucibleSign), t(Tile::CrucibleSign), t(Tile::CrucibleSign)}, // 408 crucible_sign
    {t(Tile::PropulsionGel), t(Tile::PropulsionGel), t(Tile::PropulsionGel), t(Tile::PropulsionGel), t(Tile::PropulsionGel), t(Tile::PropulsionGel)}, // 409 propulsion_gel
    {t(Tile::RepulsionGel), t(Tile::RepulsionGel), t(Tile::RepulsionGel), t(Tile::RepulsionGel), t(Tile::RepulsionGel), t(Tile::RepulsionGel)}, // 410 repulsion_gel
    {t(Tile::ConversionGel), t(Tile::ConversionGel), t(Tile::ConversionGel), t(Tile::ConversionGel), t(Tile::ConversionGel), t(Tile::ConversionGel)}, // 411 conversion_gel
    {t(Tile::AdhesionGel), t(Tile::AdhesionGel), t(Tile::AdhesionGel), t(Tile::AdhesionGel), t(Tile::AdhesionGel), t(Tile::AdhesionGel)}, // 412 adhesion_gel
    {t(Tile::LubricantGel), t(Tile::LubricantGel), t(Tile::LubricantGel), t(Tile::LubricantGel), t(Tile::LubricantGel), t(Tile::LubricantGel)}, // 413 lubricant_gel
    {t(Tile::Stone), t(Tile::Stone), t(Tile::Stone), t(Tile::Stone), t(Tile::Stone), t(Tile::Stone)}, // 414 chiseled_block
    {t(Tile::WhippedCreamTop), t(Tile::WhippedCreamTop), t(Tile::WhippedCreamTop), t(Tile::WhippedCreamTop), t(Tile::WhippedCreamTop), t(Tile::WhippedCreamTop)}, // 415 white_chocolate
    {t(Tile::ShortGrass), t(Tile::ShortGrass), t(Tile::ShortGrass), t(Tile::ShortGrass), t(Tile::ShortGrass), t(Tile::ShortGrass)}, // 416 short_grass
    {t(Tile::Fern), t(Tile::Fern), t(Tile::Fern), t(Tile::Fern), t(Tile::Fern), t(Tile::Fern)}, // 417 fern
    {t(Tile::DeadBush), t(Tile::DeadBush), t(Tile::DeadBush), t(Tile::DeadBush), t(Tile::DeadBush), t(Tile::DeadBush)}, // 418 dead_bush
    {t(Tile::Reeds), t(Tile::Reeds), t(Tile::Reeds), t(Tile::Reeds), t(Tile::Reeds), t(Tile::Reeds)}, // 419 reeds
    {t(Tile::Dandelion), t(Tile::Dandelion), t(Tile::Dandelion), t(Tile::Dandelion), t(Tile::Dandelion), t(Tile::Dandelion)}, // 420 dandelion
    {t(Tile::Cornflower), t(Tile::Cornflower), t(Tile::Cornflower), t(Tile::Cornflower), t(Tile::Cornflower), t(Tile::Cornflower)}, // 421 cornflower
    {t(Tile::OxeyeDaisy), t(Tile::OxeyeDaisy), t(Tile::OxeyeDaisy), t(Tile::OxeyeDaisy), t(Tile::OxeyeDaisy), t(Tile::OxeyeDaisy)}, // 422 oxeye_daisy
    {t(Tile::Tulip), t(Tile::Tulip), t(Tile::Tulip), t(Tile::Tulip), t(Tile::Tulip), t(Tile::Tulip)}, // 423 tulip
    {t(Tile::Allium), t(Tile::Allium), t(Tile::Allium), t(Tile::Allium), t(Tile::Allium), t(Tile::Allium)}, // 424 allium
    {t(Tile::Bluebell), t(Tile::Bluebell), t(Tile::Bluebell), t(Tile::Bluebell), t(Tile::Bluebell), t(Tile::Bluebell)}, // 425 bluebell
    {t(Tile::LilyOfTheValley), t(Tile::LilyOfTheValley), t(Tile::LilyOfTheValley), t(Tile::LilyOfTheValley), t(Tile::LilyOfTheValley), t(Tile::LilyOfTheValley)}, // 426 lily_of_the_valley
    {t(Tile::Lavender), t(Tile::Lavender), t(Tile::Lavender), t(Tile::Lavender), t(Tile::Lavender), t(Tile::Lavender)}, // 427 lavender
    {t(Tile::Sunflower), t(Tile::Sunflower), t(Tile::Sunflower), t(Tile::Sunflower), t(Tile::Sunflower), t(Tile::Sunflower)}, // 428 sunflower
    {t(Tile::Foxglove), t(Tile::Foxglove), t(Tile::Foxglove), t(Tile::Foxglove), t(Tile::Foxglove), t(Tile::Foxglove)}, // 429 foxglove
    {t(Tile::Edelweiss), t(Tile::Edelweiss), t(Tile::Edelweiss), t(Tile::Edelweiss), t(Tile::Edelweiss), t(Tile::Edelweiss)}, // 430 edelweiss
    {t(Tile::BrownMushroom), t(Tile::BrownMushroom), t(Tile::BrownMushroom), t(Tile::BrownMushroom), t(Tile::BrownMushroom), t(Tile::BrownMushroom)}, // 431 brown_mushroom
    {t(Tile::RedMushroom), t(Tile::RedMushroom), t(Tile::RedMushroom), t(Tile::RedMushroom), t(Tile::RedMushroom), t(Tile::RedMushroom)}, // 432 red_mushroom
    {t(Tile::LilyPad), t(Tile::LilyPad), t(Tile::LilyPad), t(Tile::LilyPad), t(Tile::LilyPad), t(Tile::LilyPad)}, // 433 lily_pad
    {t(Tile::CoarseDirt), t(Tile::CoarseDirt), t(Tile::CoarseDirt), t(Tile::CoarseDirt), t(Tile::CoarseDirt), t(Tile::CoarseDirt)}, // 434 coarse_dirt
    {t(Tile::PodzolSide), t(Tile::PodzolSide), t(Tile::Dirt), t(Tile::PodzolTop), t(Tile::PodzolSide), t(Tile::PodzolSide)}, // 435 podzol
    {t(Tile::DirtPathSide), t(Tile::DirtPathSide), t(Tile::Dirt), t(Tile::DirtPathTop), t(Tile::DirtPathSide), t(Tile::DirtPathSide)}, // 436 dirt_path
    {t(Tile::MossBlock), t(Tile::MossBlock), t(Tile::MossBlock), t(Tile::MossBlock), t(Tile::MossBlock), t(Tile::MossBlock)}, // 437 moss_block
    {t(Tile::MossyCobblestone), t(Tile::MossyCobblestone), t(Tile::MossyCobblestone), t(Tile::MossyCobblestone), t(Tile::MossyCobblestone), t(Tile::MossyCobblestone)}, // 438 mossy_cobblestone
    {t(Tile::Bricks), t(Tile::Bricks), t(Tile::Bricks), t(Tile::Bricks), t(Tile::Bricks), t(Tile::Bricks)}, // 439 bricks
    {t(Tile::Plaster), t(Tile::Plaster), t(Tile::Plaster), t(Tile::Plaster), t(Tile::Plaster), t(Tile::Plaster)}, // 440 plaster
    {t(Tile::RedPlaster), t(Tile::RedPlaster), t(Tile::RedPlaster), t(Tile::RedPlaster), t(Tile::RedPlaster), t(Tile::RedPlaster)}, // 441 red_plaster
    {t(Tile::YellowPlaster), t(Tile::YellowPlaster), t(Tile::YellowPlaster), t(Tile::YellowPlaster), t(Tile::YellowPlaster), t(Tile::YellowPlaster)}, // 442 yellow_plaster
    {t(Tile::BluePlaster), t(Tile::BluePlaster), t(Tile::BluePlaster), t(Tile::BluePlaster), t(Tile::BluePlaster), t(Tile::BluePlaster)}, // 443 blue_plaster
    {t(Tile::SheetMetal), t(Tile::SheetMetal), t(Tile::SheetMetal), t(Tile::SheetMetal), t(Tile::SheetMetal), t(Tile::SheetMetal)}, // 444 sheet_metal
    {t(Tile::RoofTiles), t(Tile::RoofTiles), t(Tile::RoofTiles), t(Tile::RoofTiles), t(Tile::RoofTiles), t(Tile::RoofTiles)}, // 445 roof_tiles
    {t(Tile::RoofTiles), t(Tile::RoofTiles), t(Tile::RoofTiles), t(Tile::RoofTiles), t(Tile::RoofTiles), t(Tile::RoofTiles)}, // 446 roof_tiles_slab
    {t(Tile::RoofTiles), t(Tile::RoofTiles), t(Tile::RoofTiles), t(Tile::RoofTiles), t(Tile::RoofTiles), t(Tile::RoofTiles)}, // 447 roof_tiles_stairs
};
// Stops the build when a block is added without a row, or a row without a block: ids 0 to 447 need
// exactly 448 rows. Only the count is compared. Two rows in the wrong order still pass, so the
// number at the end of each row is the thing to check when editing. The test stands below the
// table because the array takes its size from its rows, which is known only once they have all
// been read.
static_assert(std::size(kBlockFaceTiles) == kBlockCount);

} // namespace tevak2
