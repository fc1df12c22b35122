// Every row of the block and item tables, the spawn eggs and what each block
// yields for each tool, written out whole and held against their records, so a
// changed value anywhere shows as the row it moved; name look-up and the tool
// tiers are held to their tables.

#include "block/BlockDropRules.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "block/TileTables.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2::blockrecords {

namespace {

class BlockItemRecords : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        BlockRegistry::init();
        ItemRegistry::init();
    }
};

std::string fixed3(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

int num(auto v)
{
    return static_cast<int>(v);
}

std::string blockRow(int i)
{
    const BlockDef& d = BlockRegistry::get(static_cast<BlockId>(i));
    std::ostringstream os;
    os << i << " " << d.name << " id=" << num(d.id) << " sol=" << d.solid << " opq=" << d.opaque << " liq=" << d.liquid
       << " rep=" << d.replaceable << " sel=" << d.selectable << " ori=" << d.oriented << " lit=" << num(d.lightEmission)
       << " flt=" << num(d.lightFilter) << " fl=" << num(d.flammability) << " layer=" << num(d.layer)
       << " shape=" << num(d.shape) << " air=" << d.isAir() << " hard=" << fixed3(d.hardness)
       << " tool=" << num(d.bestTool) << " tier=" << num(d.minTier) << " sfx=" << num(d.sfxMaterial)
       << " proof=" << BlockRegistry::explosionProof(static_cast<BlockId>(i)) << " tiles=";
    for (int f = 0; f < 6; ++f)
        os << (f ? "," : "") << d.tiles[f];
    return os.str();
}

std::string itemRow(int i)
{
    const auto id = static_cast<ItemId>(i);
    const ItemDef& d = ItemRegistry::get(id);
    std::ostringstream os;
    os << i << " " << d.name << " id=" << num(d.id) << " stack=" << d.maxStack << " block=" << d.isBlock << ":"
       << num(d.blockId) << " tool=" << num(d.tool) << ":" << num(d.toolTier) << ":" << fixed3(d.toolSpeed)
       << " jade=" << d.jadeNative << " el=" << num(d.element) << " icon=" << d.icon
       << " atk=" << fixed3(d.attackDamage) << "/" << fixed3(d.attackSpeed) << " armor=" << num(d.armorSlot) << ":"
       << num(d.armorPoints) << " shield=" << d.shield << " food=" << num(d.foodPoints) << ":"
       << num(d.healthPoints) << ":" << fixed3(d.saturation) << ":" << fixed3(d.eatSeconds)
       << " dev=" << d.developerOnly << " own=" << ownItemIcon(id) << " egg=" << isSpawnEggItem(id) << ":"
       << num(entityForSpawnEgg(id)) << ":" << spawnEggName(id) << ":" << spawnEggIcon(id)
       << " of=" << num(blockOfItem(id)) << " res=" << ItemRegistry::resourceId(id)
       << " back=" << num(ItemRegistry::fromResourceId(ItemRegistry::resourceId(id)));
    return os.str();
}

// The hand, then every item that is a tool, in id order.
std::vector<ItemId> breakingTools()
{
    std::vector<ItemId> out{ITEM_NONE};
    for (int i = 1; i < items::Count; ++i) {
        if (ItemRegistry::get(static_cast<ItemId>(i)).tool != ToolType::None)
            out.push_back(static_cast<ItemId>(i));
    }
    return out;
}

// What a block gives for one tool and state over a fixed run of draws: each
// item with the least and most of it seen, and how often it came at all.
std::string dropSummary(BlockId block, uint8_t state, ItemId tool)
{
    std::mt19937 rng(1234u + static_cast<unsigned>(block) * 7u);
    struct Seen {
        int lo = 1 << 30;
        int hi = 0;
        int times = 0;
    };
    std::map<int, Seen> seen;
    constexpr int kDraws = 24;
    for (int n = 0; n < kDraws; ++n) {
        for (const BlockDrop& d : blockDrops(block, state, tool, rng)) {
            Seen& s = seen[num(d.item)];
            s.lo = std::min(s.lo, d.count);
            s.hi = std::max(s.hi, d.count);
            ++s.times;
        }
    }
    std::ostringstream os;
    for (const auto& [item, s] : seen)
        os << item << "x" << s.lo << "-" << s.hi << "@" << s.times << " ";
    return seen.empty() ? "-" : os.str();
}

} // namespace

TEST_F(BlockItemRecords, EveryBlockRowAndTheRowsPastTheTable)
{
    std::ostringstream os;
    for (int i = 0; i < kBlockCount; ++i)
        os << blockRow(i) << "\n";
    // Ids past the table read as air.
    os << "past " << blockRow(kBlockCount) << "\n";
    os << "far " << blockRow(0xffff) << "\n";
    testsupport::expectMatchesRecord("block_table_rows", os.str());
}

TEST_F(BlockItemRecords, EveryItemRowAndTheRowsPastTheTable)
{
    std::ostringstream os;
    for (int i = 0; i < items::Count; ++i)
        os << itemRow(i) << "\n";
    os << "past " << itemRow(items::Count) << "\n";
    os << "far " << itemRow(0xffff) << "\n";
    testsupport::expectMatchesRecord("item_table_rows", os.str());
}

// Kept as a record: the kinds' egg items, the egg rows and each egg's name and
// icon come from the spawn-egg table, whose 137 rows only a copy can state.
TEST_F(BlockItemRecords, EveryKindsEggRecord)
{
    std::ostringstream os;
    for (int k = 0; k <= num(EntityType::COUNT) + 1; ++k)
        os << "kind " << k << " egg=" << num(spawnEggForEntity(static_cast<EntityType>(k))) << "\n";
    for (int i = -1; i <= items::SpawnEggCount; ++i)
        os << "eggrow " << i << " item=" << num(spawnEggItemAt(i)) << "\n";
    int at = 0;
    for (const SpawnEggDef& egg : spawnEggDefs())
        os << "egg " << at++ << " " << egg.name << " kind=" << num(egg.type) << " item=" << num(egg.item)
           << " icon=" << tileIndex(egg.icon) << "\n";
    testsupport::expectMatchesRecord("tiers_and_eggs", os.str());
}

// Every row's name finds that row whatever its letter case and behind the
// outside namespace prefix, which is dropped once only; the accepted old names
// and the odd texts find what the item table says.
TEST_F(BlockItemRecords, NamesInEveryCaseAndWithTheForeignPrefix)
{
    for (int i = 0; i < items::Count; ++i) {
        const std::string name = ItemRegistry::get(static_cast<ItemId>(i)).name;
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        SCOPED_TRACE(std::to_string(i) + " " + name);
        EXPECT_EQ(num(ItemRegistry::byName(name)), i);
        EXPECT_EQ(num(ItemRegistry::byName(upper)), i);
        EXPECT_EQ(num(ItemRegistry::byName("worldcore:" + name)), i);
        EXPECT_EQ(num(ItemRegistry::fromResourceId(ItemRegistry::resourceId(static_cast<ItemId>(i)))), i);
        EXPECT_EQ(ItemRegistry::byName("worldcore:worldcore:" + name), ITEM_NONE) << "the prefix goes once";
    }
    constexpr int kNone = 0xFFFF;
    const struct {
        const char* text;
        int id;
    } cases[] = {
        {"STONE", 1},
        {"worldcore:stone", 1},
        {"WorldCore:stone", 1},
        {"IRON_INGOT", 451},
        {"crude_oil", kNone},
        {"retired_crude_oil", 748},
        {"not_a_real_item", kNone},
        {"stone_worldcore:", kNone},
        {"xworldcore:stone", kNone},
        {"stone ", kNone},
        {" stone", kNone},
        {"worldcore:", kNone},
        {"rubber_log", 96},
        {"retired_rubber_log", 237},
        {"server_block", 73},
        {"server_rack", 73},
        {"SERVER_BLOCK", 73},
        {"worldcore:server_block", 73},
        {"heatsync", 310},
        {"heatsync_block", 310},
        {"zorvek_emerald_second", 565},
        {"zuvovoz_shard_second", 565},
        {"zorvek_emerald_jade", 584},
        {"fire_pickaxe", 864},
        {"pickaxe_of_the_fire_heart", 864},
        {"water_pickaxe", kNone},
        {"dawn_pickaxe", kNone},
        {"retired_water_pickaxe", 865},
        {"secondman_spawn_egg", 615},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(num(ItemRegistry::byName(c.text)), c.id) << "'" << c.text << "'";
        EXPECT_EQ(num(ItemRegistry::fromResourceId(c.text)), c.id) << "'" << c.text << "'";
    }
    EXPECT_EQ(ItemRegistry::byName(""), ITEM_NONE);
    EXPECT_EQ(ItemRegistry::fromResourceId(""), ITEM_NONE);
    EXPECT_EQ(ItemRegistry::resourceId(ITEM_NONE), "");
    EXPECT_EQ(ItemRegistry::resourceId(static_cast<ItemId>(items::Count)), "");
}

// Each tier's display name, rank and default speed as the tier table gives
// them; a value past the table is no tier at all.
TEST_F(BlockItemRecords, EveryTierHasItsNameRankAndDefaultSpeed)
{
    const struct {
        int tier;
        const char* name;
        int rank;
        float speed;
    } tiers[] = {
        {0, "-", 0, 1.0f},          {1, "Wood", 1, 2.0f},       {2, "Stone", 2, 4.0f},
        {3, "Iron", 3, 6.0f},       {4, "Diamond", 4, 8.0f},    {5, "Gold", 1, 12.0f},
        {6, "Steel", 3, 6.0f},      {7, "Magnetic Dilby", 5, 10.0f}, {8, "Sakura", 6, 2.0f},
        {9, "Lavender", 7, 4.0f},   {10, "Goldwood", 8, 12.0f}, {11, "Rubber", 9, 2.8f},
        {12, "Silicon", 10, 9.0f},  {13, "Electric", 11, 10.0f}, {14, "Kinetic", 12, 12.0f},
        {15, "Elemental", 13, 50.0f}, {16, "-", 0, 1.0f},       {17, "-", 0, 1.0f},
        {255, "-", 0, 1.0f},
    };
    for (const auto& t : tiers) {
        const auto v = static_cast<uint8_t>(t.tier);
        EXPECT_STREQ(toolTierName(v), t.name) << t.tier;
        EXPECT_EQ(toolTierRank(v), t.rank) << t.tier;
        EXPECT_FLOAT_EQ(toolTierDefaultSpeed(v), t.speed) << t.tier;
    }
}


TEST_F(BlockItemRecords, WhatEveryBlockYieldsForEveryTool)
{
    const std::vector<ItemId> tools = breakingTools();
    std::ostringstream os;
    os << "tools";
    for (ItemId t : tools)
        os << " " << num(t);
    os << "\n";
    for (int b = 0; b < kBlockCount; ++b) {
        const auto block = static_cast<BlockId>(b);
        os << b << " harvest=";
        for (ItemId t : tools)
            os << (harvestsDrops(block, t) ? '1' : '0');
        os << " possible=";
        for (ItemId i : possibleDrops(block))
            os << num(i) << ",";
        os << "\n";
        // Per state, a letter per tool naming its outcome in the legend after it;
        // a state that yields as state 0 does is left out.
        std::string first;
        for (uint8_t state : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{3}, uint8_t{7}}) {
            std::vector<std::string> legend;
            std::string letters;
            for (ItemId t : tools) {
                const std::string d = dropSummary(block, state, t);
                size_t k = 0;
                while (k < legend.size() && legend[k] != d)
                    ++k;
                if (k == legend.size())
                    legend.push_back(d);
                letters += static_cast<char>('a' + k);
            }
            std::string line = letters;
            for (size_t k = 0; k < legend.size(); ++k)
                line += std::string(" ") + static_cast<char>('a' + k) + "=" + legend[k];
            if (state == 0)
                first = line;
            else if (line == first)
                continue;
            os << "  s" << num(state) << " " << line << "\n";
        }
    }
    testsupport::expectMatchesRecord("block_drops_by_tool", os.str());
}

} // namespace tevak2::blockrecords
