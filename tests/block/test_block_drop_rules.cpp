// The drop rules beside the block table: what a broken block yields per tool,
// the counts each rule draws, and double slabs.

#include "block/BlockDropRules.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"

#include <gtest/gtest.h>

#include <map>

using namespace tevak2;

namespace {

class BlockDropRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // This runs once, before the first test of the suite. The tables are then shared by all of
        // its tests, so a test that changes an entry has to put it back.
        BlockRegistry::init();
        ItemRegistry::init();
    }
};

using Drops = std::vector<BlockDrop>;

// Sums of item counts, as a player picking everything up would see them.
std::map<ItemId, int> tally(const Drops& drops)
{
    // Drops of the same item are merged, so an outcome does not depend on how the items were split
    // or ordered. An item with count 0 would still leave an entry, which means that an empty map
    // matches only an empty list of drops.
    std::map<ItemId, int> out;
    for (const BlockDrop& d : drops)
        out[d.item] += d.count;
    return out;
}

ItemId blockItem(BlockId b)
{
    return itemOfBlock(b);
}

// The first pickaxe that may harvest the block.
ItemId harvestingPickaxe(BlockId block)
{
    // The search goes by item id, so it finds the lowest-numbered pickaxe that works, not
    // necessarily the weakest.
    for (int id = items::Stick; id < 2048; ++id) {
        const auto item = static_cast<ItemId>(id);
        if (ItemRegistry::get(item).tool == ToolType::Pickaxe && harvestsDrops(block, item))
            return item;
    }
    // If no pickaxe qualifies, the cases using this helper run with a bare hand and fail on their
    // expected drops.
    return ITEM_NONE;
}

} // namespace

TEST_F(BlockDropRulesTest, FixedRulesPerBlockAndTool)
{
    struct Case {
        BlockId block;
        uint8_t state;
        ItemId tool;
        Drops expected;
    };
    // The tool can switch a block to another rule altogether. Silicon crystal gives itself to a
    // rubber pickaxe here but chunks to a silicon one in the next test, and the block of
    // conductivity gives itself to a pickaxe but raw wire to wire strippers.
    const Case cases[] = {
        {BlockId::Stone, 0, ITEM_NONE, {{items::Pebble, 3}}},                // a hand cannot harvest stone, yet pebbles
        {BlockId::Stone, 0, items::IronShovel, {{items::Pebble, 3}}}, // any non-pickaxe
        {BlockId::Stone, 0, items::IronPickaxe, {{blockItem(BlockId::Stone), 1}}},
        {BlockId::Stone, 0, items::SteelPickaxe, {{blockItem(BlockId::Stone), 1}}},
        {BlockId::Fire, 0, items::IronPickaxe, {}},
        {BlockId::ChiseledBlock, 0, items::IronPickaxe, {}},
        {BlockId::WeedFunAltar, 0, items::IronPickaxe, {}},
        {BlockId::StarCrystalOre, 0, items::IronPickaxe, {{items::StarCrystal, 1}}},
        {BlockId::UraniumDeposit, 0, items::IronPickaxe, {{items::UraniumRod, 1}}},
        {BlockId::KineticOre, 0, harvestingPickaxe(BlockId::KineticOre), {{items::KineticIngot, 1}}},
        {BlockId::BlockOfConductivity, 0, harvestingPickaxe(BlockId::BlockOfConductivity), {{blockItem(BlockId::BlockOfConductivity), 1}}},
        {BlockId::CampfireLit, 0, ITEM_NONE, {{blockItem(BlockId::Campfire), 1}}},
        {BlockId::TorchLit, 0, ITEM_NONE, {{blockItem(BlockId::Torch), 1}}},
        {BlockId::SweetPotatoCrop0, 1, ITEM_NONE, {{items::SweetPotatoSeeds, 1}}},
        {BlockId::GarlicCrop, 0, ITEM_NONE, {{items::GarlicSeeds, 1}}},
        {BlockId::GoldwoodSapling, 0, ITEM_NONE, {{items::GoldenAppleSeeds, 1}}},
        {BlockId::BerrySapling, 0, ITEM_NONE, {{items::BerrySeeds, 1}}},
        {BlockId::RetiredRubberLog, 0, items::IronAxe, {{blockItem(BlockId::RubberWood), 1}}},
        {BlockId::BrownMushroom, 0, ITEM_NONE, {{items::Mushroom, 1}}},
        {BlockId::RedMushroom, 0, ITEM_NONE, {{items::FlyAgaric, 1}}},
        {BlockId::Podzol, 0, ITEM_NONE, {{blockItem(BlockId::Dirt), 1}}},
        {BlockId::DirtPath, 0, ITEM_NONE, {{blockItem(BlockId::Dirt), 1}}},
        {BlockId::Planks, 0, ITEM_NONE, {{blockItem(BlockId::Planks), 1}}},
        {BlockId::SiliconCrystal, 0, items::RubberPickaxe, {{blockItem(BlockId::SiliconCrystal), 1}}},
        {BlockId::CoalOre, 0, ITEM_NONE, {}}, // a hand cannot harvest it
        {BlockId::Fire, 0, ITEM_NONE, {}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh generator, so its result does not depend on how many draws the
        // cases before it made.
        std::mt19937 rng(7);
        // The drop lists are compared directly, without tally, so the order of the drops and the
        // way they are split count too.
        EXPECT_EQ(blockDrops(c.block, c.state, c.tool, rng), c.expected)
            << BlockRegistry::get(c.block).name << " tool " << c.tool;
    }
}

TEST_F(BlockDropRulesTest, DrawnCountsStayInTheirRanges)
{
    struct Case {
        BlockId block;
        uint8_t state;
        ItemId tool;
        // Each outcome seen must be one of these; every one must turn up over the draws.
        std::vector<std::map<ItemId, int>> outcomes;
    };
    const ItemId stone = blockItem(BlockId::Stone), cobble = blockItem(BlockId::Cobblestone);
    // Each map is one complete outcome, so two maps side by side are alternatives and never drop
    // together. The empty map in the dead bush row stands for no drop at all.
    const Case cases[] = {
        {BlockId::Stone, 0, items::StonePickaxe, {{{stone, 1}}, {{cobble, 1}}}},
        {BlockId::Stone, 0, items::WoodPickaxe, {{{items::Pebble, 3}}, {{cobble, 1}}}},
        {BlockId::CoalOre, 0, items::IronPickaxe, {{{items::Coal, 1}}, {{items::Coal, 2}}, {{items::Coal, 3}}, {{items::Coal, 4}}}},
        {BlockId::BlockOfConductivity, 0, items::WireStrippers,
         {{{items::RawWire, 8}}, {{items::RawWire, 9}}, {{items::RawWire, 10}}, {{items::RawWire, 11}}, {{items::RawWire, 12}}}},
        {BlockId::DeadBush, 0, ITEM_NONE, {{}, {{items::Stick, 1}}, {{items::Stick, 2}}}},
        {BlockId::PalmLeaves, 0, ITEM_NONE, {{{items::Coconut, 1}}, {{blockItem(BlockId::PalmLeaves), 1}}}},
        {BlockId::SiliconCrystal, 0, items::SiliconPickaxe,
         {{{items::SiliconChunk, 1}}, {{items::SiliconChunk, 2}}, {{items::SiliconChunk, 3}}}},
        {BlockId::JungleLeaves, 0, ITEM_NONE, {{{items::CoffeeBeans, 1}}, {{blockItem(BlockId::JungleLeaves), 1}}}},
        {BlockId::SakuraLeaves, 0, ITEM_NONE,
         {{{items::GoldenApple, 1}}, {{items::Berry, 1}}, {{blockItem(BlockId::SakuraLeaves), 1}}}},
        {BlockId::ServerBlock, 0, harvestingPickaxe(BlockId::ServerBlock),
         {{{items::FABCOChip, 1}}, {{items::FABCOChip, 2}}, {{items::FABCOChip, 3}}}},
        {BlockId::NectarineOre, 0, items::IronPickaxe,
         {{{items::NectarineShard, 2}}, {{items::NectarineShard, 3}}, {{items::NectarineShard, 4}}, {{items::NectarineShard, 5}}}},
    };
    for (const Case& c : cases) {
        // One generator serves all 400 draws of a case. Creating it inside the loop would repeat
        // the same draw and show a single outcome.
        std::mt19937 rng(11);
        std::vector<bool> seen(c.outcomes.size(), false);
        for (int i = 0; i < 400; ++i) {
            const auto got = tally(blockDrops(c.block, c.state, c.tool, rng));
            bool known = false;
            // A match sets both flags at once: known for this draw, and seen[k] for the check
            // after the loop.
            for (size_t k = 0; k < c.outcomes.size(); ++k)
                if (got == c.outcomes[k])
                    known = seen[k] = true;
            ASSERT_TRUE(known) << BlockRegistry::get(c.block).name << " gave an outcome outside its rule";
        }
        // The rarest outcome is the golden apple at one in a hundred, which 400 draws miss with a
        // chance of about 2%. The fixed seed keeps the result the same from run to run, but
        // another seed or an extra draw in the rule could change it.
        for (size_t k = 0; k < seen.size(); ++k)
            EXPECT_TRUE(seen[k]) << BlockRegistry::get(c.block).name << " never gave outcome " << k;
    }

    // A ripe crop: harvest 1-3, then seeds 1-3 (sweet potato) or 1-2 (garlic), in that order.
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i) {
        // Ripeness depends on the crop: state 2 is ripe for sweet potato, while garlic is tested
        // at 3. In the fixed cases above, sweet potato at state 1 and garlic at state 0 give a
        // single seed.
        const Drops potato = blockDrops(BlockId::SweetPotatoCrop0, 2, ITEM_NONE, rng);
        // The size is asserted because the lines below read both entries.
        ASSERT_EQ(potato.size(), 2u);
        EXPECT_EQ(potato[0].item, items::SweetPotato);
        EXPECT_EQ(potato[1].item, items::SweetPotatoSeeds);
        EXPECT_TRUE(potato[0].count >= 1 && potato[0].count <= 3 && potato[1].count >= 1 && potato[1].count <= 3);
        const Drops garlic = blockDrops(BlockId::GarlicCrop, 3, ITEM_NONE, rng);
        ASSERT_EQ(garlic.size(), 2u);
        EXPECT_TRUE(garlic[1].item == items::GarlicSeeds && garlic[1].count >= 1 && garlic[1].count <= 2);
    }
}

TEST_F(BlockDropRulesTest, DoubleSlabsDropTwo)
{
    std::mt19937 rng(1);
    // State 2 is the double slab and gives one entry with a count of two, not two entries of one.
    // State 1 below is a single slab.
    EXPECT_EQ(blockDrops(BlockId::PlanksSlab, 2, ITEM_NONE, rng), (Drops{{blockItem(BlockId::PlanksSlab), 2}}));
    EXPECT_EQ(blockDrops(BlockId::PlanksSlab, 1, ITEM_NONE, rng), (Drops{{blockItem(BlockId::PlanksSlab), 1}}));
}

// Sakura leaves give a golden apple one time in a hundred, else a berry one
// time in twelve, else themselves.
TEST_F(BlockDropRulesTest, SakuraLeavesKeepTheirShares)
{
    std::mt19937 rng(5);
    std::map<ItemId, int> seen;
    // With 2400 draws the expected numbers come out whole: 24 golden apples, 2376 / 12 = 198
    // berries and 2178 leaves, which add up to 2400 again.
    const int draws = 2400;
    for (int i = 0; i < draws; ++i)
        for (const auto& [item, count] : tally(blockDrops(BlockId::SakuraLeaves, 0, ITEM_NONE, rng)))
            seen[item] += count;
    // The margins allow for chance. The standard deviation is about 5 for the apples and 14 for
    // the other two, so each margin is close to three deviations or more.
    EXPECT_NEAR(seen[items::GoldenApple], draws / 100, 14);
    EXPECT_NEAR(seen[items::Berry], draws * 99 / 100 / 12, 50);
    // The integer steps run from left to right: 2400 * 99 / 100 is 2376, times 11 is 26136, and
    // divided by 12 is 2178. Dividing 11 by 12 first would give zero.
    EXPECT_NEAR(seen[blockItem(BlockId::SakuraLeaves)], draws * 99 / 100 * 11 / 12, 60);
}

// A tier above the table's always yields the drop, whatever the block's tool.
TEST_F(BlockDropRulesTest, TierAboveTheTableAlwaysDrops)
{
    for (BlockId block : {BlockId::WoodOak, BlockId::Dirt, BlockId::Stone}) {
        // harvestsDrops looks the block up by its id, so the changed tier has to be written into
        // the registry's shared entry; a local copy would have no effect.
        BlockDef& def = const_cast<BlockDef&>(BlockRegistry::get(block));
        const uint8_t kept = def.minTier;
        def.minTier = 16;
        // Both answers are stored while the raised tier is in place, and the entry is restored
        // before anything is checked. Neither the checks nor the continue below can then leave the
        // change behind for other tests.
        const bool bare = harvestsDrops(block, ITEM_NONE);
        const bool sword = harvestsDrops(block, items::WoodSword);
        def.minTier = kept;
        // A block whose best tool is a pickaxe refuses a bare hand whatever its tier, so the
        // raised tier does not help there and the remaining checks are skipped.
        if (def.bestTool == ToolType::Pickaxe) {
            EXPECT_FALSE(bare) << static_cast<int>(block); // still only for a pickaxe
            continue;
        }
        EXPECT_TRUE(bare) << static_cast<int>(block);
        // The sword is the best tool of none of these blocks, so its success shows that the tool
        // kind is not asked for here.
        EXPECT_TRUE(sword) << static_cast<int>(block);
    }
}
