/*
 * Builds the item table and turns names into item ids and back. init() fills the table in layers,
 * later ones overwriting or patching earlier ones: block rows copied from the block table,
 * corrections to single rows, item data rows, spawn eggs, then the element families. byName() only
 * reads the result, trying its alias list before the row names. resourceId() gives out a row's
 * name and fromResourceId() reads it back through byName().
 */
#include "block/ItemRegistry.h"

#include "block/TileTables.h"
#include "block/SpawnEggs.h"

#include <cstring>
#include <deque>
#include <iterator>

namespace tevak2 {

// Indexed by item id, with each block item at its block's own number. Rows hold default values
// until init() runs, so before that only aliases resolve by name.
ItemDef ItemRegistry::s_table[items::Count];
const ItemDef ItemRegistry::s_none{};

namespace {

// Namespace prefix that names from outside worlds may carry; dropped once, only at the start.
constexpr std::string_view kForeignPrefix = "worldcore:";

// Names built at start-up; a deque keeps every earlier string where it is.
const char* keepName(std::string name)
{
    // Rows hold bare pointers into these strings, so none may be removed. A growing vector would
    // move the string objects, and short strings usually keep their characters inside the object,
    // which would leave earlier pointers dangling.
    static std::deque<std::string> s_names;
    s_names.push_back(std::move(name));
    return s_names.back().c_str();
}

// Position matters: the word at index k - 1 belongs to element k and to the k-th id of each family
// in init(). Swapping two words would rename items whose ids stay the same.
const char* const kElementWords[] = {"fire", "water", "thunder", "leaf", "moon", "sun", "shiny", "dusk", "dawn", "ice"};
static_assert(std::size(kElementWords) == 10);

// Block items that show a picture of their own rather than a face of the block.
const BlockId kBlocksWithOwnIcon[] = {
    BlockId::Water, BlockId::Lava, BlockId::Torch, BlockId::SecondPortal, BlockId::InfernoPortal,
    BlockId::Campfire, BlockId::Corn, BlockId::Wool, BlockId::SweetPotatoCrop0, BlockId::LegacySweetPotatoCrop1,
    BlockId::SweetPotatoCrop2, BlockId::PowerPlant, BlockId::OilDerrick, BlockId::Refinery, BlockId::ElectricSmelter,
    BlockId::CompactZodazedFall,
};
static_assert(std::size(kBlocksWithOwnIcon) == 16);

// One accepted spelling of an item. The name must be lower case and without the foreign prefix,
// because byName() normalises its input that way before comparing. An id of ITEM_NONE is a final
// answer that ends the search.
struct Alias {
    const char* name;
    ItemId id;
};

} // namespace

void ItemRegistry::init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Block items copy block rows, so the block table must be filled first.
    BlockRegistry::init();

    // Block items copy their block's name; the icon is the front of an oriented block, else its top.
    for (int b = 0; b < kBlockCount; ++b) {
        const BlockDef& block = BlockRegistry::get(static_cast<BlockId>(b));
        ItemDef& d = s_table[b];
        d = ItemDef{};
        d.id = static_cast<ItemId>(b);
        d.name = block.name;
        d.maxStack = 4096;
        d.isBlock = b != 0;
        d.blockId = static_cast<BlockId>(b);
        d.icon = block.oriented ? block.tiles[FACE_NEG_Z] : block.tiles[FACE_POS_Y];
    }

    // Has to follow the loop above, which gives every block row a face tile and would overwrite
    // these pictures.
    for (BlockId b : kBlocksWithOwnIcon)
        s_table[static_cast<uint16_t>(b)].icon = ownItemIcon(itemOfBlock(b));
    // From here to the retired log, rows stop being block items but keep their id and blockId.
    // They also keep a name, so byName() can still find them.
    s_table[static_cast<uint16_t>(BlockId::Fire)].isBlock = false;
    s_table[static_cast<uint16_t>(BlockId::CornGuardSpawner)].isBlock = false;
    for (BlockId b : {BlockId::CreativeBatteryBlock, BlockId::ChiseledBlock}) {
        s_table[static_cast<uint16_t>(b)].isBlock = false;
        s_table[static_cast<uint16_t>(b)].maxStack = 0;
    }
    // The block keeps the duplicate name, so "rubber_log" resolves to 96.
    ItemDef& retiredLog = s_table[itemOfBlock(BlockId::RetiredRubberLog)];
    retiredLog.name = "retired_rubber_log";
    retiredLog.isBlock = false;
    retiredLog.maxStack = 0;

    // Has to come before the element loop, which sets only some fields of its rows and would
    // otherwise have its changes overwritten.
    fillRows();

    for (const SpawnEggDef& egg : spawnEggDefs()) {
        // Replaces the whole row, so unset fields such as isBlock take their defaults. The index
        // is in range because SpawnEggs.cpp checks at compile time that egg ids lie past the block
        // items and below items::Count.
        ItemDef& d = s_table[egg.item];
        d = ItemDef{};
        d.id = egg.item;
        d.name = egg.name;
        d.icon = tileIndex(egg.icon);
        d.maxStack = 4096;
    }

    // k is the element number and k - 1 the offset within a family, so each family needs ten
    // consecutive ids in the order of kElementWords. For k = 3 the word is thunder: row FireGeode
    // + 2 becomes thunder_geode with element 3. Fields not set here keep what the row already
    // held.
    for (int k = 1; k <= 10; ++k) {
        const std::string word = kElementWords[k - 1];
        ItemDef& geode = s_table[items::FireGeode + k - 1];
        geode.name = keepName(word + "_geode");
        geode.maxStack = 64;
        geode.element = static_cast<uint8_t>(k);
        ItemDef& key = s_table[items::FireDungeonKey + k - 1];
        key.name = keepName(word + "_dungeon_key");
        key.maxStack = 1;
        key.element = static_cast<uint8_t>(k);
        ItemDef& heart = s_table[items::FireHeart + k - 1];
        heart.name = keepName(word + "_heart");
        heart.maxStack = 1;
        heart.element = static_cast<uint8_t>(k);
        ItemDef& pick = s_table[items::FirePickaxe + k - 1];
        pick.name = keepName(word + "_pickaxe");
        pick.maxStack = 1;
        pick.tool = ToolType::Pickaxe;
        pick.toolTier = tier::Elemental;
        pick.toolSpeed = 50.0f;
        pick.jadeNative = true;
        pick.element = static_cast<uint8_t>(k);
        pick.attackDamage = 23.0f;
        pick.attackSpeed = 1.2f;
    }
    s_table[items::FirePickaxe].name = "pickaxe_of_the_fire_heart";
    // Only the fire pickaxe survived; the other nine load as unusable relics.
    for (int k = 2; k <= 10; ++k) {
        // k = 2 turns row FirePickaxe + 1 into retired_water_pickaxe. The short name water_pickaxe
        // is an alias for ITEM_NONE and yields nothing, while the retired name still finds this
        // row.
        ItemDef& d = s_table[items::FirePickaxe + k - 1];
        d.name = keepName(std::string("retired_") + kElementWords[k - 1] + "_pickaxe");
        d.maxStack = 0;
        d.tool = ToolType::None;
        d.toolTier = tier::None;
        d.toolSpeed = 0.0f;
        d.jadeNative = false;
        d.element = 0;
    }
}

// Normalises the text, then takes the first match among the aliases or, failing that, among the
// rows in id order. Empty or unknown text gives ITEM_NONE. The row search needs init() to have
// run; the alias list is built on the first call.
ItemId ItemRegistry::byName(std::string_view text)
{
    // Old saves and other worlds spell some items differently; checked before the rows.
    static const Alias kAliases[] = {
        {"server_block", itemOfBlock(BlockId::ServerBlock)},
        {"lavender_gravel", itemOfBlock(BlockId::LightLavenderGravel)},
        {"jade_ingot_block", itemOfBlock(BlockId::BlockOfJade)},
        {"conductive_ingot_block", itemOfBlock(BlockId::BlockOfConductivity)},
        {"electric_ingot_block", itemOfBlock(BlockId::BlockElectric)},
        {"rubber_ingot_block", itemOfBlock(BlockId::BlockOfRubber)},
        {"kinetic_ingot_block", itemOfBlock(BlockId::BlockKinetic)},
        {"potential_ingot_block", itemOfBlock(BlockId::BlockPotential)},
        {"heatsync", itemOfBlock(BlockId::HeatsyncBlock)},
        {"heatsync_block", itemOfBlock(BlockId::HeatsyncBlock)},
        {"cat_creator", itemOfBlock(BlockId::JadeCityCatCreator)},
        {"jade_city_cat_creator", itemOfBlock(BlockId::JadeCityCatCreator)},
        {"fire_elemental_brick", itemOfBlock(BlockId::FireElementalBrick)},
        {"water_elemental_brick", itemOfBlock(BlockId::WaterBricks)},
        {"thunder_elemental_brick", itemOfBlock(BlockId::ThunderBricks)},
        {"leaf_elemental_brick", itemOfBlock(BlockId::LeafBricks)},
        {"moon_elemental_brick", itemOfBlock(BlockId::MoonBricks)},
        {"sun_elemental_brick", itemOfBlock(BlockId::SunBricks)},
        {"shiny_elemental_brick", itemOfBlock(BlockId::ShinyBricks)},
        {"dusk_elemental_brick", itemOfBlock(BlockId::DuskBricks)},
        {"dawn_elemental_brick", itemOfBlock(BlockId::DawnBricks)},
        {"ice_elemental_brick", itemOfBlock(BlockId::IceElementalBrick)},
        {"second_stone", itemOfBlock(BlockId::SecondStone)},
        {"cirrus_portal", itemOfBlock(BlockId::CirrusPortal)},
        {"second_portal_frame", itemOfBlock(BlockId::SecondPortalFrame)},
        {"second_portal", itemOfBlock(BlockId::SecondPortal)},
        {"eye_of_the_second", items::EyeOfTheSecond},
        {"second_pearl", items::SecondPearl},
        {"zuvovoz_shard_second", items::ZuvovozShardSecond},
        {"zorvek_emerald_overworld", items::ZuvovozShardOverworld},
        {"zorvek_emerald_second", items::ZuvovozShardSecond},
        {"zorvek_emerald_happy_bob", items::ZuvovozShardRevavAri},
        {"zorvek_emerald_inferno", items::ZuvovozShardInferno},
        {"zorvek_emerald_taiwan", items::ZuvovozShardTaiwan},
        {"zorvek_emerald_sulfur", items::ZuvovozShardSulfur},
        {"zorvek_emerald_redcap", items::ZuvovozShardREDCAP},
        {"zorvek_emerald_jade", items::ZuvovozShardJade},
        {"zorvek_emerald_weed", items::ZuvovozShardWeed},
        {"zorvek_emerald_skyblock", items::ZuvovozShardSkyblock},
        {"zorvek_emerald_poop", items::ZuvovozShardPoop},
        {"zorvek_tnt", itemOfBlock(BlockId::ZuvovozTnt)},
        {"secondman_spawn_egg", spawnEggForEntity(EntityType::Secondman)},
        {"kith09_spawn_egg", spawnEggForEntity(EntityType::Kith09)},
        {"kith09_stick", items::Kith09Stick},
        {"kith60_scrap", items::Kith60Scrap},
        {"kith73_balloon", items::Kith73Balloon},
        {"foxblade_sword", items::FoxbladeSword},
        {"fire_pickaxe", items::FirePickaxe},
        {"pickaxe_of_fire_heart", items::FirePickaxe},
        {"pickaxe_of_the_fire_heart", items::FirePickaxe},
        {"water_helmet", items::HelmetOfTheWaterHeart},
        {"helmet_of_water_heart", items::HelmetOfTheWaterHeart},
        {"helmet_of_the_water_heart", items::HelmetOfTheWaterHeart},
        {"leaf_axe", items::LeafAxe},
        {"axe_of_leaf_heart", items::LeafAxe},
        {"axe_of_the_leaf_heart", items::LeafAxe},
        {"thunder_boots", items::BootsOfTheThunderHeart},
        {"boots_of_thunder_heart", items::BootsOfTheThunderHeart},
        {"boots_of_the_thunder_heart", items::BootsOfTheThunderHeart},
        {"moon_leggings", items::LeggingsOfTheMoonHeart},
        {"leggings_of_moon_heart", items::LeggingsOfTheMoonHeart},
        {"leggings_of_the_moon_heart", items::LeggingsOfTheMoonHeart},
        {"sun_chestplate", items::ChestplateOfTheSunHeart},
        {"chestplate_of_sun_heart", items::ChestplateOfTheSunHeart},
        {"chestplate_of_the_sun_heart", items::ChestplateOfTheSunHeart},
        {"shiny_charm", items::CharmOfTheShinyHeart},
        {"charm_of_shiny_heart", items::CharmOfTheShinyHeart},
        {"charm_of_the_shiny_heart", items::CharmOfTheShinyHeart},
        {"dusk_sword", items::DuskSword},
        {"sword_of_dusk_heart", items::DuskSword},
        {"sword_of_the_dusk_heart", items::DuskSword},
        {"dawn_sword", items::DawnSword},
        {"sword_of_dawn_heart", items::DawnSword},
        {"sword_of_the_dawn_heart", items::DawnSword},
        {"lunar_trinity", items::LunarTrinityGift},
        {"lunar_trinitys_gift", items::LunarTrinityGift},
        {"lunar_trinity_gift", items::LunarTrinityGift},
        {"shiny_moon_crystal", itemOfBlock(BlockId::ShinyMoonCrystal)},
        {"ice_shovel", items::IceShovel},
        {"shovel_of_ice_heart", items::IceShovel},
        {"shovel_of_the_ice_heart", items::IceShovel},
        // Removed items: a saved stack of one of these loads as nothing.
        {"water_pickaxe", ITEM_NONE},
        {"thunder_pickaxe", ITEM_NONE},
        {"leaf_pickaxe", ITEM_NONE},
        {"moon_pickaxe", ITEM_NONE},
        {"sun_pickaxe", ITEM_NONE},
        {"shiny_pickaxe", ITEM_NONE},
        {"dusk_pickaxe", ITEM_NONE},
        {"dawn_pickaxe", ITEM_NONE},
        {"ice_pickaxe", ITEM_NONE},
    };
    static_assert(std::size(kAliases) == 90);

    std::string name(text);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    // Runs after the case folding, so Worldcore:Heatsync becomes heatsync and resolves to the
    // HeatsyncBlock item. substr() clamps its length, so text shorter than the prefix just fails
    // to match.
    if (std::string_view(name).substr(0, kForeignPrefix.size()) == kForeignPrefix)
        name.erase(0, kForeignPrefix.size());
    // The prefix on its own ends up empty here. Without this return it would match the first row
    // that still has the default empty name.
    if (name.empty())
        return ITEM_NONE;

    // An alias beats a row of the same name, so a row named like another item's alias cannot be
    // reached by name.
    for (const Alias& a : kAliases) {
        if (name == a.name)
            return a.id;
    }
    // Among rows with equal names the lowest id wins.
    for (int i = 0; i < items::Count; ++i) {
        if (name == s_table[i].name)
            return static_cast<ItemId>(i);
    }
    return ITEM_NONE;
}

// An id past the table gives an empty string, which fromResourceId() turns into ITEM_NONE. For a
// valid id to survive the round trip, no lower row may share its name and no alias may give that
// name to a different item.
std::string ItemRegistry::resourceId(ItemId id)
{
    return id < items::Count ? std::string(s_table[id].name) : std::string();
}

ItemId ItemRegistry::fromResourceId(std::string_view text)
{
    return text.empty() ? ITEM_NONE : byName(text);
}

} // namespace tevak2
