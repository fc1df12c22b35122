/*
 * Checks the block, item and spawn-egg tables through their lookups, holding them against literal
 * rows, ids and counts. The Registries fixture fills the block and item tables once, its tests
 * then share those tables, and one of them runs both init calls again to see that nothing moves.
 * Loops over whole tables check rules that hold row by row, while short case lists pin single rows
 * and the edges of id ranges. The ItemStack and SpawnEggs tests call no init of their own, and the
 * RegistryOrder test does its work in a child process. An intended change to a table usually means
 * changing the matching numbers here too.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// GoogleTest calls the static SetUpTestSuite once, before the first test of the suite, not before
// each test. The tests therefore share one set of tables and must leave them as they found them.
class Registries : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Block items take data from the block table, so that table is filled first.
        // ItemRegistry::init alone must also do, which RegistryOrder checks separately.
        BlockRegistry::init();
        ItemRegistry::init();
    }
};

// Lets EXPECT_EQ compare text, since two const char* values would be compared by address. The null
// check matters because building a std::string from a null pointer is undefined; this way a
// missing name shows up as an ordinary mismatch.
std::string str(const char* s) { return s ? s : "(null)"; }

// Block table

TEST_F(Registries, OutOfRangeBlockIdsReadAsAir)
{
    // 448 is the first id past the table, whose last row is 447, and 65535 is the largest value a
    // uint16_t holds.
    for (uint16_t raw : {uint16_t{448}, uint16_t{1000}, uint16_t{65535}}) {
        const BlockDef& d = BlockRegistry::get(static_cast<BlockId>(raw));
        // Compares addresses, not contents: a bad id must yield the Air row itself, so get has to
        // return a reference into the table and not to a copy.
        EXPECT_EQ(&d, &BlockRegistry::get(BlockId::Air)) << raw;
        EXPECT_TRUE(d.isAir()) << raw;
    }
}

// Rules that tie columns of one row together. A new block that breaks one fails here under its
// index, which SCOPED_TRACE adds to each message.
TEST_F(Registries, BlockTableInvariants)
{
    int emptyShapes = 0;
    for (int i = 0; i < kBlockCount; ++i) {
        const BlockDef& d = BlockRegistry::get(static_cast<BlockId>(i));
        SCOPED_TRACE(i);
        // Lookup goes by position, so the row stored at index i must also carry id i.
        EXPECT_EQ(static_cast<int>(d.id), i);
        // ASSERT and not EXPECT, because strlen on the next line may not be given a null pointer.
        ASSERT_NE(d.name, nullptr);
        EXPECT_GT(std::strlen(d.name), 0u);
        EXPECT_LE(d.lightEmission, 15);
        EXPECT_LE(d.lightFilter, 15);
        EXPECT_LE(d.flammability, 3);
        EXPECT_LE(static_cast<int>(d.shape), 9);
        EXPECT_LE(d.minTier, tier::Elemental);
        // An unbreakable block is always exactly -1.
        if (d.hardness < 0.0f) {
            EXPECT_EQ(d.hardness, -1.0f);
        }
        if (d.liquid) {
            EXPECT_FALSE(d.solid);
            // Among liquids these two alone can be selected. Comparing the flag with this bool
            // checks both directions: they must be selectable, and other liquids must not be.
            bool selectableLiquid = d.id == BlockId::Sludge || d.id == BlockId::WateryStool;
            EXPECT_EQ(d.selectable, selectableLiquid);
        }
        if (d.opaque) {
            EXPECT_EQ(d.lightFilter, 15);
        }
        if (d.shape == BlockShape::Empty)
            ++emptyShapes;
    }
    // Air is the one row with this shape; the dump test sees shape=empty on its line.
    EXPECT_EQ(emptyShapes, 1);
    EXPECT_TRUE(BlockRegistry::get(BlockId::Air).replaceable);
}

TEST_F(Registries, EveryBlockButAirHasItsSixTiles)
{
    // Tile 240 is kept for Air: its six faces must have it and no face of another block may. The
    // loop below therefore starts at 1, Air being id 0.
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(BlockRegistry::get(BlockId::Air).tiles[f], 240);
    for (int i = 1; i < kBlockCount; ++i) {
        const BlockDef& d = BlockRegistry::get(static_cast<BlockId>(i));
        for (int f = 0; f < 6; ++f)
            EXPECT_NE(d.tiles[f], 240) << "block " << i << " (" << d.name << ") face " << f;
    }
}

// Sizes of the grouped columns: a row lost or doubled while editing the table shows here.
TEST_F(Registries, BlockColumnGroupSizes)
{
    int notSolid = 0, notOpaque = 0, liquid = 0, replaceable = 0, notSelectable = 0, emitting = 0, oriented = 0;
    for (int i = 0; i < kBlockCount; ++i) {
        const BlockDef& d = BlockRegistry::get(static_cast<BlockId>(i));
        // A bool adds as 0 or 1, so each sum is a count of rows, Air included. One new block can
        // move several totals at once: a liquid, for example, counts as liquid and also as not
        // solid.
        notSolid += !d.solid;
        notOpaque += !d.opaque;
        liquid += d.liquid;
        replaceable += d.replaceable;
        notSelectable += !d.selectable;
        emitting += d.lightEmission > 0;
        oriented += d.oriented;
    }
    EXPECT_EQ(notSolid, 62);
    EXPECT_EQ(notOpaque, 128);
    EXPECT_EQ(liquid, 5);
    EXPECT_EQ(replaceable, 17);
    EXPECT_EQ(notSelectable, 13);
    EXPECT_EQ(emitting, 149);
    EXPECT_EQ(oriented, 33);
}

// The expected values of one row. Only these columns are compared, so a change to tiles or light
// of a listed block is not noticed through this struct.
struct BlockCase {
    BlockId id;
    const char* name;
    BlockShape shape;
    bool solid;
    bool opaque;
    uint8_t flammability;
    float hardness;
};

TEST_F(Registries, SelectedBlockRows)
{
    const BlockCase cases[] = {
        {BlockId::Glass, "glass", BlockShape::Cube, true, false, 0, 0.3f},
        {BlockId::WoodOak, "oak_log", BlockShape::Cube, true, true, 1, 2.0f},
        {BlockId::Planks, "planks", BlockShape::Cube, true, true, 2, 2.0f},
        {BlockId::LeavesOak, "oak_leaves", BlockShape::Cube, true, false, 3, 0.2f},
        {BlockId::Fence, "oak_fence", BlockShape::Fence, true, false, 2, 2.0f},
        {BlockId::Bed, "bed", BlockShape::Slab, true, false, 2, 0.8f},
        {BlockId::Chest, "chest", BlockShape::Cube, true, true, 0, 2.5f},
        {BlockId::CraftingTable, "crafting_table", BlockShape::Cube, true, true, 0, 2.5f},
        {BlockId::ChiseledBlock, "chiseled_block", BlockShape::Chiseled, true, false, 0, 1.5f},
        {BlockId::LilyPad, "lily_pad", BlockShape::GroundQuad, false, false, 3, 0.0f},
        {BlockId::Chair, "chair", BlockShape::Furniture, true, false, 0, 1.2f},
        {BlockId::Campfire, "campfire", BlockShape::Furniture, true, false, 0, 1.0f},
        {BlockId::CampfireLit, "lit_campfire", BlockShape::Furniture, true, false, 0, 1.0f},
        {BlockId::Bedrock, "bedrock", BlockShape::Cube, true, true, 0, -1.0f},
        {BlockId::RoofTilesSlab, "roof_tiles_slab", BlockShape::Slab, true, false, 0, 1.6f},
        {BlockId::RoofTilesStairs, "roof_tiles_stairs", BlockShape::Stairs, true, false, 0, 1.6f},
    };
    for (const BlockCase& c : cases) {
        const BlockDef& d = BlockRegistry::get(c.id);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(str(d.name), c.name);
        EXPECT_EQ(d.shape, c.shape);
        EXPECT_EQ(d.solid, c.solid);
        EXPECT_EQ(d.opaque, c.opaque);
        EXPECT_EQ(d.flammability, c.flammability);
        // Allows a few units of rounding in the last place, while the obsidian check below demands
        // exactly 50, which a float holds without rounding.
        EXPECT_FLOAT_EQ(d.hardness, c.hardness);
    }
    const BlockDef& obsidian = BlockRegistry::get(BlockId::Obsidian);
    EXPECT_EQ(obsidian.hardness, 50.0f);
    EXPECT_EQ(obsidian.bestTool, ToolType::Pickaxe);
    EXPECT_EQ(obsidian.minTier, tier::MagneticDilby);
    // Two block ids share this name, so a block name is not a unique key. The item table does tell
    // them apart: ByName finds "rubber_log" at 96 and "retired_rubber_log" at 237.
    EXPECT_EQ(str(BlockRegistry::get(BlockId::RubberWood).name), "rubber_log");
    EXPECT_EQ(str(BlockRegistry::get(BlockId::RetiredRubberLog).name), "rubber_log");
}

TEST_F(Registries, ExplosionProofIsExactlyTheElementalBricks)
{
    // The flag must be set on the ten ids 290 to 299 and clear on all others, so moving those
    // bricks in the table breaks this test. The call after the loop covers an id far past the end,
    // which must answer false.
    for (int i = 0; i < kBlockCount; ++i)
        EXPECT_EQ(BlockRegistry::explosionProof(static_cast<BlockId>(i)), i >= 290 && i <= 299) << i;
    EXPECT_FALSE(BlockRegistry::explosionProof(static_cast<BlockId>(65535)));
}

TEST_F(Registries, SecondInitLeavesTheTablesAlone)
{
    // Whole rows are copied, not referenced, so a second init that rewrites the table cannot
    // change the values compared against.
    std::vector<BlockDef> blocks;
    for (int i = 0; i < kBlockCount; ++i)
        blocks.push_back(BlockRegistry::get(static_cast<BlockId>(i)));
    std::vector<std::string> itemNames;
    for (int i = 0; i < items::Count; ++i)
        itemNames.push_back(str(ItemRegistry::get(static_cast<ItemId>(i)).name));
    BlockRegistry::init();
    ItemRegistry::init();
    for (int i = 0; i < kBlockCount; ++i) {
        const BlockDef& d = BlockRegistry::get(static_cast<BlockId>(i));
        // Both sides are const char*, so this compares pointers: a second init may not even swap a
        // name for another string with equal text. The item names further down are compared as
        // text only.
        EXPECT_EQ(d.name, blocks[i].name) << i;
        EXPECT_EQ(d.hardness, blocks[i].hardness) << i;
        EXPECT_EQ(d.tiles[FACE_POS_Y], blocks[i].tiles[FACE_POS_Y]) << i;
    }
    for (int i = 0; i < items::Count; ++i)
        EXPECT_EQ(str(ItemRegistry::get(static_cast<ItemId>(i)).name), itemNames[i]) << i;
}

TEST_F(Registries, ToolTiers)
{
    // Only tiers 7 to 15 outrank diamond; gold is as weak as wood despite its number.
    for (int t = 0; t <= 15; ++t)
        EXPECT_EQ(toolTierRank(static_cast<uint8_t>(t)) > toolTierRank(tier::Diamond), t >= 7) << t;
    // Rank, not the tier number, decides which tool is stronger, so code that compares raw tiers
    // would misjudge gold and steel.
    EXPECT_EQ(toolTierRank(tier::Gold), toolTierRank(tier::Wood));
    EXPECT_EQ(toolTierRank(tier::Steel), toolTierRank(tier::Iron));
    // 16 is the first value past the tiers and 255 the largest a uint8_t can hold. Such values
    // fall back to rank 0, and the checks below expect the speed and name of tier::None for them.
    EXPECT_EQ(toolTierRank(16), 0);
    EXPECT_EQ(toolTierRank(255), 0);
    EXPECT_EQ(toolTierDefaultSpeed(tier::None), 1.0f);
    EXPECT_EQ(toolTierDefaultSpeed(tier::Rubber), 2.8f);
    EXPECT_EQ(toolTierDefaultSpeed(16), 1.0f);
    EXPECT_EQ(str(toolTierName(tier::MagneticDilby)), "Magnetic Dilby");
    EXPECT_EQ(str(toolTierName(tier::None)), "-");
    EXPECT_EQ(str(toolTierName(200)), "-");
}

TEST_F(Registries, DebugDumpFormat)
{
    // Capturing has to start before the dump runs. The two streams are taken separately because
    // the summary goes to stderr and the rows go to stdout.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    BlockRegistry::debugDump();
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[info]  BlockRegistry: 448 blocks\n");

    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Stops the test on a short dump, since lines[191] and the others are indexed without a
    // further check. There is one line per block in id order, so lines[i] describes block i.
    ASSERT_EQ(lines.size(), 448u);

    char expect[256];
    // The tile number is read from the live table, so giving a block a new tile does not break
    // this test; the other columns are literal. Shape names are padded to five characters: "cube"
    // is followed by two spaces and "empty" by one, while the nine letters of "furniture" shift
    // the rest of the line by four.
    std::snprintf(expect, sizeof expect,
                  "  [ 1] stone           shape=cube  layer=opaque solid=1 opaque=1 liquid=0 light= 0 hard=5.0 tile+Y=%d",
                  BlockRegistry::get(BlockId::Stone).tiles[FACE_POS_Y]);
    EXPECT_EQ(lines[1], expect);
    std::snprintf(expect, sizeof expect,
                  "  [16] lava            shape=cube  layer=transp solid=0 opaque=0 liquid=1 light=15 hard=-1.0 tile+Y=%d",
                  BlockRegistry::get(BlockId::Lava).tiles[FACE_POS_Y]);
    EXPECT_EQ(lines[16], expect);
    // Long names and shape names push the columns out rather than being cut.
    std::snprintf(expect, sizeof expect,
                  "  [191] chair           shape=furniture layer=opaque solid=1 opaque=0 liquid=0 light= 0 hard=1.2 tile+Y=%d",
                  BlockRegistry::get(BlockId::Chair).tiles[FACE_POS_Y]);
    EXPECT_EQ(lines[191], expect);
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // line starts with this text.
    EXPECT_EQ(lines[0].rfind("  [ 0] air             shape=empty layer=opaque", 0), 0u) << lines[0];
}

// Item table

TEST_F(Registries, OutOfRangeItemIdsReadAsTheNoneRow)
{
    // 979 is the first id past the last item, bone_meal at 978, which is checked after the loop to
    // pin the edge from both sides.
    for (ItemId id : {ITEM_NONE, ItemId{979}, ItemId{5000}}) {
        const ItemDef& d = ItemRegistry::get(id);
        // The row handed back carries ITEM_NONE, not the id that was asked for. Its stack limit of
        // 4096 equals that of many real items, so a caller has to test the id to notice a bad
        // lookup.
        EXPECT_EQ(d.id, ITEM_NONE);
        EXPECT_EQ(str(d.name), "");
        EXPECT_EQ(d.icon, 240);
        EXPECT_EQ(d.maxStack, 4096);
        EXPECT_EQ(d.attackDamage, 1.0f);
        EXPECT_EQ(ItemRegistry::resourceId(id), "");
    }
    EXPECT_EQ(str(ItemRegistry::get(978).name), "bone_meal");
}

TEST_F(Registries, ItemTableInvariants)
{
    for (int i = 0; i < items::Count; ++i) {
        const ItemDef& d = ItemRegistry::get(static_cast<ItemId>(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(d.id, i);
        ASSERT_NE(d.name, nullptr);
        EXPECT_GT(std::strlen(d.name), 0u);
        // Ids below kBlockCount are block items except air and five holes. One of the holes, 237,
        // is the retired rubber log: it has a block row, but its item must not count as a block.
        bool blockItem = i >= 1 && i < kBlockCount && i != 131 && i != 169 && i != 198 && i != 237 && i != 414;
        EXPECT_EQ(d.isBlock, blockItem);
        if (i >= kBlockCount) {
            EXPECT_EQ(d.blockId, BlockId::Air);
        }
        // A tier only comes with a tool kind.
        if (d.tool == ToolType::None) {
            EXPECT_EQ(d.toolTier, tier::None);
        }
        // 0 stands for no element; 1 to 10 follow the word list in ElementalRows, from fire to
        // ice.
        EXPECT_LE(d.element, 10);
        // Comparing the flag with the condition checks both directions: the one row must have it
        // and every other row must not. The next line works the same way.
        EXPECT_EQ(d.shield, i == items::Shield);
        EXPECT_EQ(d.developerOnly, i == items::WobbleToy);
    }
}

TEST_F(Registries, EveryItemButAirHasAnIcon)
{
    EXPECT_EQ(ItemRegistry::get(0).icon, 240);
    for (int i = 1; i < items::Count; ++i)
        EXPECT_NE(ItemRegistry::get(static_cast<ItemId>(i)).icon, 240) << i << " " << ItemRegistry::get(static_cast<ItemId>(i)).name;
}

TEST_F(Registries, BlockItemIconIsTheFrontOfOrientedBlocks)
{
    const BlockDef& machine = BlockRegistry::get(BlockId::SaturationChamber);
    // Without an oriented block the next check would not exercise the front-face choice, so the
    // test stops here if the table changes.
    ASSERT_TRUE(machine.oriented);
    // An oriented block shows its -Z tile as item icon, while a plain one such as stone shows its
    // top tile.
    EXPECT_EQ(ItemRegistry::get(itemOfBlock(BlockId::SaturationChamber)).icon, machine.tiles[FACE_NEG_Z]);
    const BlockDef& stone = BlockRegistry::get(BlockId::Stone);
    EXPECT_EQ(ItemRegistry::get(itemOfBlock(BlockId::Stone)).icon, stone.tiles[FACE_POS_Y]);
}

TEST_F(Registries, ResourceIdRoundTripsForEveryItem)
{
    for (int i = 0; i < items::Count; ++i) {
        std::string rid = ItemRegistry::resourceId(static_cast<ItemId>(i));
        // Passing for every id also proves that resource ids are unique: if two items shared one,
        // the lookup could return only one of them and the other would fail.
        EXPECT_EQ(ItemRegistry::fromResourceId(rid), i) << rid;
    }
    EXPECT_EQ(ItemRegistry::fromResourceId(""), ITEM_NONE);
}

// Used in both directions: ByName looks up the id from the text, and
// ItemsBesideTheEggRunsKeepTheirIds expects the text from the id.
struct NameCase {
    const char* text;
    ItemId id;
};

// Letter case is ignored and one leading "worldcore:" is dropped, so "WorldCore:Stone" becomes
// "stone" and finds 1. Spaces are not trimmed, and the prefix counts only at the start. Several
// texts may reach one item, as "server_block" and "server_rack" both give 73, so byName accepts
// more than resourceId returns. A retired item needs its full name: "water_pickaxe" finds nothing,
// "retired_water_pickaxe" finds 865.
TEST_F(Registries, ByName)
{
    const NameCase cases[] = {
        {"stone", 1},
        {"STONE", 1},
        {"worldcore:stone", 1},
        {"WorldCore:Stone", 1},
        {"worldcore:worldcore:stone", ITEM_NONE}, // the prefix goes once
        {"stone_worldcore:", ITEM_NONE},
        {"oak_worldcore:log", ITEM_NONE},
        {"worldcore:", ITEM_NONE},
        {"", ITEM_NONE},
        {" stone", ITEM_NONE},
        {"st\xC3\x96ne", ITEM_NONE},
        {"IRON_INGOT", 451},
        {"air", 0},
        {"crude_oil", ITEM_NONE},
        {"retired_crude_oil", 748},
        {"not_a_real_item", ITEM_NONE},
        {"rubber_log", 96},
        {"retired_rubber_log", 237},
        {"server_block", 73},
        {"server_rack", 73},
        {"heatsync_block", 310},
        {"heatsync", 310},
        {"jade_city_cat_creator", 273},
        {"fire_elemental_brick", 290},
        {"ice_elemental_brick", 299},
        {"second_stone", 44},
        {"cirrus_portal", 314},
        {"eye_of_the_second", 481},
        {"second_pearl", 482},
        {"zorvek_emerald_second", 565},
        {"zuvovoz_shard_second", 565},
        {"zorvek_emerald_happy_bob", 566},
        {"zorvek_emerald_poop", 691},
        {"zorvek_tnt", 167},
        {"secondman_spawn_egg", 615},
        {"kith09_spawn_egg", 602},
        {"kith09_stick", 588},
        {"foxblade_sword", 590},
        {"tailless", 590},
        {"fire_pickaxe", 864},
        {"pickaxe_of_fire_heart", 864},
        {"lunar_trinity", 933},
        {"lunar_trinity_gift", 933},
        {"shiny_moon_crystal", 350},
        {"dawn_pickaxe", ITEM_NONE},
        {"water_pickaxe", ITEM_NONE},
        {"retired_water_pickaxe", 865},
        {"zint$_spawn_egg", 885},
        {"bone_meal", 978},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(ItemRegistry::byName(c.text), c.id) << '"' << c.text << '"';
}

TEST_F(Registries, SpawnEggItemAt)
{
    // Egg indices run without gaps from 0 to 136, but the item ids behind them come in separate
    // runs. The cases name both ends of each run: index 77 gives 593 + 77 = 670, and index 78
    // jumps to 714. The last four cases lie outside the range and must give ITEM_NONE, the int
    // extremes included.
    const std::pair<int, ItemId> cases[] = {
        {0, 593}, {5, 598}, {77, 670}, {78, 714}, {79, 746}, {80, 747}, {81, 755}, {104, 778}, {105, 884},
        {109, 888}, {110, 914}, {116, 920}, {117, 922}, {120, 925}, {121, 937}, {126, 942}, {127, 951},
        {128, 952}, {129, 960}, {134, 965}, {135, 975}, {136, 976}, {-1, ITEM_NONE}, {137, ITEM_NONE},
        {INT_MIN, ITEM_NONE}, {INT_MAX, ITEM_NONE},
    };
    for (const auto& [index, id] : cases)
        EXPECT_EQ(spawnEggItemAt(index), id) << index;
    // Ties the named constant to the last run: with 137 eggs this is index 135, item 975.
    EXPECT_EQ(spawnEggItemAt(items::SpawnEggCount - 2), items::WildlifeSpawnEggFirst);
}

// The item table holds no egg rows: the items on either side of each run of egg ids keep
// their ids and names.
TEST_F(Registries, ItemsBesideTheEggRunsKeepTheirIds)
{
    // Neighbours of the runs, where a bound that is off by one would show. The run 593 to 670, for
    // instance, is enclosed by 592 and 671, and neither may count as an egg.
    const NameCase cases[] = {
        {"floating_fox_boots", 592},
        {"roasted_berry", 671},
        {"insulin", 713},
        {"slime_boots", 715},
        {"animal_feed", 745},
        {"retired_crude_oil", 748},
        {"drill_shell", 754},
        {"rose_flint", 779},
        {"kinetic_ingot", 883},
        {"peanut_butter", 889},
        {"gilded_plume", 913},
        {"teaser_wand", 921},
        {"portal_gun", 926},
        {"ice_cream", 936},
        {"softbody_i", 943},
        {"numeral_sol", 950},
        {"liquid_dispersal_gun", 953},
        {"test_cube", 959},
        {"vantosh_shard", 966},
        {"cervical_dislocator", 974},
        {"chisel", 977},
        {"bone_meal", 978},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(ItemRegistry::resourceId(c.id), c.text) << c.id;
        EXPECT_EQ(ItemRegistry::get(c.id).id, c.id) << c.text;
        EXPECT_FALSE(isSpawnEggItem(c.id)) << c.text;
    }
}

struct StackCase {
    ItemId id;
    uint16_t maxStack;
};

TEST_F(Registries, StackLimits)
{
    // A limit of 0 is a real value here, found on retired items and also on the creative battery
    // and chiseled blocks, so code that divides by maxStack has to allow for it.
    const StackCase cases[] = {
        {items::Stick, 4096},
        {items::Superfuel, 4096},
        {items::Compass, 4096},
        {items::AnimalFeed, 64},
        {items::WoodPickaxe, 1},
        {items::FirePickaxe, 1},
        {items::PortalGun, 1},
        {items::Shotgun, 1},
        {items::FishingRod, 1},
        {items::AnimalCage, 1},
        {items::CrudeOil, 0},
        {items::ElementalProcessingUnit, 0},
        {itemOfBlock(BlockId::CreativeBatteryBlock), 0},
        {itemOfBlock(BlockId::ChiseledBlock), 0},
        {itemOfBlock(BlockId::RetiredRubberLog), 0},
        {items::FireGeode, 64},
        {items::IceDungeonKey, 1},
        {items::ShinyHeart, 1},
        {items::RetiredIcePickaxe, 0},
        {items::ShotgunShell, 64},
        {items::SiliconChip, 256},
        {items::CowSpawnEgg, 4096},
    };
    for (const StackCase& c : cases)
        EXPECT_EQ(ItemRegistry::get(c.id).maxStack, c.maxStack) << c.id << " " << ItemRegistry::get(c.id).name;
}

TEST_F(Registries, FoodAndWeapons)
{
    EXPECT_EQ(ItemRegistry::get(items::Apple).foodPoints, 4);
    EXPECT_EQ(ItemRegistry::get(items::Bread).foodPoints, 5);
    EXPECT_EQ(ItemRegistry::get(items::GoldenApple).foodPoints, 20);
    EXPECT_EQ(ItemRegistry::get(items::GoldenApple).healthPoints, 20);
    EXPECT_LT(ItemRegistry::get(items::Popcorn).eatSeconds, ItemRegistry::get(items::Bread).eatSeconds);
    EXPECT_EQ(ItemRegistry::get(items::Popcorn).eatSeconds, 0.22f);
    EXPECT_EQ(ItemRegistry::get(items::Stick).foodPoints, 0);
    // A stick has an eating time although it gives no food, so eatSeconds cannot tell whether an
    // item is edible.
    EXPECT_EQ(ItemRegistry::get(items::Stick).eatSeconds, 0.4f);

    EXPECT_EQ(ItemRegistry::get(items::DawnSword).attackSpeed, 1000.0f);
    EXPECT_LT(ItemRegistry::get(items::DuskSword).attackDamage, ItemRegistry::get(items::DawnSword).attackDamage);
    EXPECT_EQ(ItemRegistry::get(items::LunarTrinityGift).attackDamage, 50.0f);
    EXPECT_TRUE(ItemRegistry::get(items::LunarTrinityGift).jadeNative);
    EXPECT_EQ(ItemRegistry::get(items::LunarTrinityGift).element, 5);
    // Compared with the tier function instead of a number, so the two must change together.
    EXPECT_EQ(ItemRegistry::get(items::SakuraPickaxe).toolSpeed, toolTierDefaultSpeed(tier::Sakura));
    EXPECT_EQ(ItemRegistry::get(items::IronSword).attackDamage, 6.0f);
    EXPECT_TRUE(ItemRegistry::get(items::WolfSpiritTome).jadeNative);
    EXPECT_TRUE(ItemRegistry::get(items::CharmOfTheShinyHeart).jadeNative);
    EXPECT_EQ(ItemRegistry::get(items::ChestplateOfTheSunHeart).element, 6);
    EXPECT_TRUE(ItemRegistry::get(items::Shield).shield);
}

TEST_F(Registries, ElementalRows)
{
    const char* words[10] = {"fire", "water", "thunder", "leaf", "moon", "sun", "shiny", "dusk", "dawn", "ice"};
    // Each family lies in element order, so an id is a fixed base plus k: fire (k = 1) has geode
    // 809, key 819, heart 829 and pickaxe 864, and ice (k = 10) has 818, 828, 838 and 873.
    // Inserting a row inside one of these families would shift the elements after it.
    for (int k = 1; k <= 10; ++k) {
        std::string w = words[k - 1];
        const ItemDef& geode = ItemRegistry::get(static_cast<ItemId>(808 + k));
        const ItemDef& key = ItemRegistry::get(static_cast<ItemId>(818 + k));
        const ItemDef& heart = ItemRegistry::get(static_cast<ItemId>(828 + k));
        const ItemDef& pick = ItemRegistry::get(static_cast<ItemId>(863 + k));
        EXPECT_EQ(str(geode.name), w + "_geode");
        EXPECT_EQ(str(key.name), w + "_dungeon_key");
        EXPECT_EQ(str(heart.name), w + "_heart");
        EXPECT_EQ(geode.element, k);
        EXPECT_EQ(key.element, k);
        EXPECT_EQ(heart.element, k);
        EXPECT_EQ(pick.attackDamage, 23.0f);
        EXPECT_EQ(pick.attackSpeed, 1.2f);
        // Only the fire pickaxe works as a tool. The other nine keep their id, damage and attack
        // speed, but have no tool kind, tier, speed or element, and a stack limit of 0.
        if (k == 1) {
            EXPECT_EQ(str(pick.name), "pickaxe_of_the_fire_heart");
            EXPECT_EQ(pick.tool, ToolType::Pickaxe);
            EXPECT_EQ(pick.toolTier, tier::Elemental);
            EXPECT_EQ(pick.toolSpeed, 50.0f);
            EXPECT_TRUE(pick.jadeNative);
            EXPECT_EQ(pick.element, 1);
        } else {
            EXPECT_EQ(str(pick.name), "retired_" + w + "_pickaxe");
            EXPECT_EQ(pick.maxStack, 0);
            EXPECT_EQ(pick.tool, ToolType::None);
            EXPECT_EQ(pick.toolTier, tier::None);
            EXPECT_EQ(pick.toolSpeed, 0.0f);
            EXPECT_FALSE(pick.jadeNative);
            EXPECT_EQ(pick.element, 0);
        }
    }
}

TEST_F(Registries, AirItemIsNamedButPlacesNothing)
{
    const ItemDef& air = ItemRegistry::get(0);
    EXPECT_EQ(str(air.name), "air");
    EXPECT_FALSE(air.isBlock);
    // An item that places nothing maps to Air, so callers must treat Air as "no block" here.
    EXPECT_EQ(blockOfItem(items::Stick), BlockId::Air);
    EXPECT_EQ(blockOfItem(itemOfBlock(BlockId::RoofTilesStairs)), BlockId::RoofTilesStairs);
}

// A caller that fills only the item table still gets block items copied from a
// filled block table. Checked in a fresh process, where neither table is filled yet.
TEST(RegistryOrder, ItemTableFillsTheBlockTableFirst)
{
    // The threadsafe style starts the test program afresh for the child and runs just this test
    // there. The fast style only forks, so the child would inherit tables already filled by the
    // Registries tests and the check would prove nothing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child calls no BlockRegistry::init, so a solid stone there shows that the item init
    // filled the block table. The child reports through its exit code alone, and _Exit ends it at
    // once without running static destructors or atexit handlers.
    EXPECT_EXIT(
        {
            ItemRegistry::init();
            const ItemDef& stone = ItemRegistry::get(itemOfBlock(BlockId::Stone));
            const bool ok = std::strcmp(stone.name, "stone") == 0 && stone.icon != 240 &&
                            BlockRegistry::get(BlockId::Stone).solid;
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ItemStack, EmptyAndCopies)
{
    // A stack is empty when its count is zero or negative, or when its id is ITEM_NONE whatever
    // the count says.
    EXPECT_TRUE(ItemStack{}.empty());
    EXPECT_FALSE(ItemStack{}.hasCagedAnimal());
    EXPECT_TRUE(ItemStack(5, 0).empty());
    EXPECT_TRUE(ItemStack(5, -3).empty());
    EXPECT_TRUE(ItemStack(ITEM_NONE, 3).empty());
    EXPECT_FALSE(ItemStack(5, 1).empty());
    EXPECT_FALSE(ItemStack(5, 1).hasCagedAnimal());

    ItemStack cage(items::AnimalCage, 1);
    cage.caged.type = static_cast<uint8_t>(EntityType::Cow);
    cage.caged.familyId = 42;
    cage.caged.traits.meatYield = 130;
    cage.caged.health = 0.5f;
    // This line uses the copy constructor and the assignment below uses operator=. Both have to
    // carry the caged animal along with id and count, so the loop checks the two results alike.
    ItemStack copy = cage;
    ItemStack assigned;
    assigned = cage;
    for (const ItemStack* s : {&copy, &assigned}) {
        EXPECT_TRUE(s->hasCagedAnimal());
        EXPECT_EQ(s->caged, cage.caged);
        EXPECT_EQ(s->id, items::AnimalCage);
        EXPECT_EQ(s->count, 1);
    }
}

// Spawn eggs

TEST(SpawnEggs, KindsWithoutTheirOwnEgg)
{
    // Two entity kinds share one egg, so going from entity to egg and back need not return the
    // same kind.
    EXPECT_EQ(spawnEggForEntity(EntityType::LegacyOhioMob), spawnEggForEntity(EntityType::ToskoCube));
    EXPECT_EQ(spawnEggForEntity(EntityType::ToskoCube), items::ToskoCubeSpawnEgg);
    EXPECT_EQ(spawnEggForEntity(EntityType::Villager), ITEM_NONE);
    // EntityType::COUNT is the answer for "no entity". The villager egg has a name yet leads to no
    // entity, so a valid egg item is not proof that something can be spawned.
    EXPECT_EQ(entityForSpawnEgg(items::VillagerSpawnEgg), EntityType::COUNT);
    EXPECT_EQ(str(spawnEggName(items::VillagerSpawnEgg)), "villager_spawn_egg");
    for (EntityType t : {EntityType::Arrow, EntityType::Projectile, EntityType::Fireball, EntityType::PhysicsBall,
                         EntityType::DroppedItem, EntityType::XpOrb, EntityType::RetroPhone, EntityType::SoftbodyBall,
                         EntityType::MayorGilt, EntityType::Thread, EntityType::CrucibleCube, EntityType::CrucibleProp,
                         EntityType::PrimedTnt, EntityType::COUNT})
        EXPECT_EQ(spawnEggForEntity(t), ITEM_NONE) << static_cast<int>(t);
    EXPECT_EQ(spawnEggForEntity(EntityType::Winter), items::WildlifeSpawnEggFirst + 1);
    EXPECT_EQ(entityForSpawnEgg(items::WildlifeSpawnEggFirst), EntityType::Boymoder);
}

TEST(SpawnEggs, OnlyTheEggRunsAreEggs)
{
    std::set<ItemId> eggs;
    for (int r = 0; r < items::SpawnEggCount; ++r)
        eggs.insert(spawnEggItemAt(r));
    // Also shows that no two indices give the same item; a repeated id would make the set smaller
    // than the count.
    ASSERT_EQ(eggs.size(), static_cast<size_t>(items::SpawnEggCount));
    // The counter is an int because a 16-bit one would wrap from 65535 to 0 and the loop would
    // never end.
    for (int id = 0; id <= 0xFFFF; ++id) {
        bool egg = eggs.count(static_cast<ItemId>(id)) != 0;
        EXPECT_EQ(std::strlen(spawnEggName(static_cast<ItemId>(id))) > 0, egg) << id;
        EXPECT_EQ(spawnEggIcon(static_cast<ItemId>(id)) != 240, egg) << id;
        // Only checked for non-eggs: a real egg may give COUNT as well, as the villager egg does.
        if (!egg) {
            EXPECT_EQ(entityForSpawnEgg(static_cast<ItemId>(id)), EntityType::COUNT) << id;
        }
    }
}

TEST(SpawnEggs, IconsFollowTheRowRuns)
{
    // Tiles have runs of their own that do not follow the item ids. Rows 0 to 77 go from 358 to
    // 358 + 77 = 435, but rows 79 and 80 have neighbouring ids, 746 and 747, and the distant tiles
    // 593 and 601. Row 129 even drops back to 918, so an icon cannot be worked out from the id by
    // one offset.
    const std::pair<int, uint16_t> cases[] = {
        {0, 358}, {77, 435}, {78, 537}, {79, 593}, {80, 601}, {81, 622}, {104, 645}, {105, 867}, {109, 871},
        {110, 924}, {116, 930}, {117, 932}, {120, 935}, {121, 970}, {122, 972}, {126, 976}, {127, 977},
        {128, 978}, {129, 918}, {134, 923}, {135, 1033}, {136, 1034},
    };
    for (const auto& [row, tile] : cases)
        EXPECT_EQ(spawnEggIcon(spawnEggItemAt(row)), tile) << row;
    std::set<uint16_t> icons;
    for (int r = 0; r < items::SpawnEggCount; ++r)
        icons.insert(spawnEggIcon(spawnEggItemAt(r)));
    // Every egg needs its own tile; two runs that overlapped would leave fewer distinct icons than
    // eggs.
    EXPECT_EQ(icons.size(), static_cast<size_t>(items::SpawnEggCount));
}

} // namespace
