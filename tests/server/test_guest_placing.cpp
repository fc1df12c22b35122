// What a guest outside Creative may hold and place (the items a Survival player
// can come to hold, read off the game's tables, and the block the held item places), and
// the reach a tree fell gives: only cells of the fell the guest made, for its time.

#include "block/BlockDropRules.h"
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "crafting/Crafting.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/VillagerLife.h"
#include "entity/VillagerTrades.h"
#include "net/Host.h"
#include "server/GuestEdits.h"
#include "server/GuestFelling.h"
#include "server/SurvivalItems.h"
#include "world/World.h"
#include "world/machines/Campfire.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MetalFoundry.h"
#include "world/machines/VoroRadeveve.h"
#include "world/structures/LootRows.h"
#include "world/structures/LootTable.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/themed/ScatlingContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace tevak2 {
namespace {

// Checks the server's rules for a guest's items and edits on three levels. The SurvivalItems tests
// compare the obtainable, holdable and possible-drop sets with the content tables, first by
// hand-picked cases and then by sweeping the tables. The GuestPlacing fixture turns those rules
// into verdicts by handing judgeClientEdit one edit at a time. The GuestFellingTest fixture covers
// the state that lasts between edits: felledCell reads and updates one GuestFellings record
// against a clock the test supplies, and its answer is then passed to judgeClientEdit. In those
// tests the order and times of the calls are part of the case.
constexpr uint8_t kSurvival = 0, kCreative = 1, kAdventure = 2;
// State bit set on the cells of a tree that grew. A log written with state 0 stands for one a
// player placed, and the felling test expects it to start no fell.
constexpr uint8_t kGrown = 0x80;

bool contains(const std::vector<BlockId>& list, BlockId b)
{
    return std::find(list.begin(), list.end(), b) != list.end();
}

TEST(SurvivalItems, TheUnobtainableBlocksAreWhatNoTableGives)
{
    // The registries and recipes are set up before any set is asked for, since the answers below
    // are read off those tables.
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    const std::vector<BlockId> never = survivalUnobtainableBlocks();
    // Coal ore and the lit torch can be broken, yet they belong here: one drops coal and the other
    // the plain torch, so the block's own item is never handed out.
    for (BlockId b : {BlockId::Bedrock, BlockId::InfernoPortal, BlockId::SecondPortal, BlockId::ZodazedPortal,
                      BlockId::Fire, BlockId::CoalOre, BlockId::TorchLit, BlockId::Water})
        EXPECT_TRUE(contains(never, b)) << "block " << static_cast<int>(b);
    // Iron and diamond ore sit on the other side from coal ore because the block itself can be
    // had; the placing rows further down rely on diamond ore dropping itself.
    for (BlockId b : {BlockId::Cobblestone, BlockId::Planks, BlockId::Dirt, BlockId::Stone, BlockId::IronOre,
                      BlockId::DiamondOre, BlockId::Torch})
        EXPECT_FALSE(contains(never, b)) << "block " << static_cast<int>(b);
    // An unobtainable block does not make its drop unobtainable: coal ore is in the list above
    // while coal passes here.
    EXPECT_TRUE(survivalObtainable(items::Coal)) << "coal ore's drop";
    EXPECT_TRUE(survivalObtainable(items::Pebble)) << "stone broken by hand";
    EXPECT_FALSE(survivalObtainable(ITEM_NONE));
    // Ids run from 0 to count() - 1, so count() is the first id that names no item and must be
    // refused, not looked up.
    EXPECT_FALSE(survivalObtainable(static_cast<ItemId>(ItemRegistry::count())));

    // The set follows the tables: whatever a recipe or a breakable block gives
    // is obtainable, and an unobtainable block is neither.
    for (const Recipe& r : Crafting::recipes())
        EXPECT_TRUE(survivalObtainable(r.out.id)) << "recipe output " << r.out.id;
    // Starts at 1 because id 0 is air, which the holding test below treats as an empty hand.
    for (int b = 1; b < kBlockCount; ++b) {
        const auto block = static_cast<BlockId>(b);
        const BlockDef& def = BlockRegistry::get(block);
        // A negative hardness marks a block that cannot be broken, and an Empty shape leaves
        // nothing to break. Neither yields drops in Survival, so asserting on their entries would
        // demand too much of the set.
        if (def.shape == BlockShape::Empty || def.hardness < 0.0f)
            continue;
        for (ItemId item : possibleDrops(block))
            EXPECT_TRUE(survivalObtainable(item)) << "drop " << item << " of block " << b;
    }
    // The converse of the recipe loop above: each block in the list is compared with each recipe,
    // so a new recipe for a listed block fails here by name.
    for (BlockId b : never)
        for (const Recipe& r : Crafting::recipes())
            EXPECT_NE(r.out.id, itemOfBlock(b)) << "a recipe gives block " << static_cast<int>(b);
}

// Every source of items the game has, read from its own content table: each
// item it gives is one a Survival player may hold. What none of them gives
// (the eggs, the dealership's one shotgun, the Creative battery, the retired
// and the developers' own) is not.
TEST(SurvivalItems, WhatEverySourceGivesIsHoldableAndNothingElse)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    using Items = std::vector<ItemId>;
    // Runs a converter over each registered id and keeps whatever it returns, including answers
    // that are no item. The filter in the checking loop drops those, so the sources need no test
    // of their own.
    const auto everyItem = [](const std::function<ItemId(ItemId)>& of) {
        Items out;
        for (int i = 0; i < ItemRegistry::count(); ++i)
            out.push_back(of(static_cast<ItemId>(i)));
        return out;
    };
    // Each row pairs a name for the failure message with a function that collects the items. The
    // functions run only when the loop below calls them; those capturing by reference use
    // everyItem, which outlives the table's use.
    const struct {
        const char* source;
        std::function<Items()> gives;
    } sources[] = {
        {"crafting recipes",
         [] {
             Items out;
             for (const Recipe& r : Crafting::recipes())
                 out.push_back(r.out.id);
             return out;
         }},
        {"smelting", [&] { return everyItem(Crafting::getSmeltResult); }},
        {"distilling", [&] { return everyItem(Crafting::getDistillResult); }},
        {"the machines",
         [&] {
             Items out;
             // The bound is inclusive, so Derrick is tried too. A mode numbered after Derrick
             // would not be covered until this bound moves.
             for (int m = 0; m <= static_cast<int>(MachineMode::Derrick); ++m)
                 for (ItemId i : everyItem([m](ItemId x) { return Crafting::getMachineResult(static_cast<MachineMode>(m), x); }))
                     out.push_back(i);
             return out;
         }},
        {"the campfire", [&] { return everyItem(Campfire::cookResult); }},
        {"the metal foundry",
         [] {
             Items out;
             for (const MetalFoundry::Recipe& r : MetalFoundry::recipes())
                 out.push_back(r.product);
             return out;
         }},
        {"the Jade machines",
         [] {
             Items out;
             // Each block id is asked for its catalog, so a new machine block is picked up without
             // being named here.
             for (int b = 1; b < kBlockCount; ++b)
                 for (const auto& r : JadeMachines::recipeCatalog(static_cast<BlockId>(b)))
                     out.push_back(r.output);
             return out;
         }},
        {"breakable blocks' drops",
         [] {
             Items out;
             for (int b = 1; b < kBlockCount; ++b)
                 if (BlockRegistry::get(static_cast<BlockId>(b)).hardness >= 0.0f &&
                     BlockRegistry::get(static_cast<BlockId>(b)).shape != BlockShape::Empty)
                     for (ItemId i : possibleDrops(static_cast<BlockId>(b)))
                         out.push_back(i);
             return out;
         }},
        {"mobs' drops",
         [] {
             Items out;
             // An entry counts only if it can yield something: a maximum above zero, a chance
             // above zero, and the drop filter's consent. The filter is asked for Jade alone, so a
             // drop it allows solely in another dimension is not collected.
             for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t)
                 for (const MobDef::Drop& d : mobDef(static_cast<EntityType>(t)).drops)
                     if (d.maxN > 0 && d.chance > 0.0f &&
                         EntityManager::shouldDropMobItem(static_cast<EntityType>(t), d.id, DimId::Jade))
                         out.push_back(d.id);
             return out;
         }},
        {"chest loot",
         [] {
             Items out;
             // Kind 0 is skipped here and in the unbreakable-block test below, so both read the
             // same set of loot rows.
             for (int k = 1; k < kLootKindCount; ++k) {
                 const LootRows rows = kindLootRows(static_cast<LootKind>(k));
                 for (size_t i = 0; i < rows.count; ++i)
                     out.push_back(rows.rows[i].item);
             }
             // Treasure comes from a function per tier and not from the loot rows, so tiers 0 to 3
             // are added separately.
             for (uint8_t tier = 0; tier < 4; ++tier)
                 for (const ItemStack& st : LootTable::chickenStarsTreasure(tier))
                     out.push_back(st.id);
             return out;
         }},
        {"dungeon runs",
         [] {
             Items out;
             // Besides its loot rows, each of the ten elements gives a tool, a key and a heart
             // through functions of their own, which a walk over the rows alone would miss.
             for (int e = 0; e < 10; ++e) {
                 const LootRows rows = elementLootRows(e);
                 for (size_t i = 0; i < rows.count; ++i)
                     out.push_back(rows.rows[i].item);
                 out.push_back(elementDungeonTool(e));
                 out.push_back(VoroRadeveve::keyForElement(e));
                 out.push_back(VoroRadeveve::heartForElement(e));
             }
             return out;
         }},
        {"villager trades",
         [] {
             Items out;
             for (int row = 0; row < VillagerTrades::kFixedOffers; ++row)
                 out.push_back(VillagerTrades::fixedOffer(row).reward);
             // Only the offer at argument 0 is read for each profession; other values of that
             // argument are not covered.
             for (int p = 0; p < VillagerTrades::kProfessions; ++p)
                 out.push_back(VillagerTrades::professionOffer(static_cast<VillagerProfession>(p), 0).reward);
             return out;
         }},
        {"the sewer's jobs",
         [] {
             Items out;
             // The reward is that of the job now open, so a count of completed jobs from 0 to 5
             // walks through six jobs. The state is built afresh on each pass, leaving the count
             // as the only difference.
             for (uint16_t job = 0; job < 6; ++job) {
                 ScatlingCampaignState st;
                 st.jobsCompleted = job;
                 out.push_back(ScatlingCampaign::currentJob(st).reward);
             }
             return out;
         }},
        {"the rod's catches and the sewer's dredging",
         [] {
             Items out{items::RawFish};
             // These rewards are computed from their arguments, not listed, so 512 varied inputs
             // sample them. A reward that none of these inputs hits goes unchecked.
             for (uint32_t n = 0; n < 512; ++n) {
                 out.push_back(ScatlingContent::fishingReward(7u * n, static_cast<int>(n), -3, n));
                 out.push_back(ScatlingCampaign::dredgeReward(n, 5, static_cast<int>(n), n, ScatlingCampaignState{}));
             }
             return out;
         }},
        {"what a Survival player fills, fuses, is gifted or starts with",
         [] {
             // Listed by hand because these items come from actions in play; an item newly granted
             // that way has to be added here to be checked.
             return Items{items::WaterBucket,     items::LavaBucket,  items::LatteWaterBottle, items::AnimalCage,
                          items::PhysicsBall,     items::SoftbodyBall, items::SoftbodyTetrominoFirst,
                          items::LunarTrinityGift, items::PortalGun, items::Tevak4Notebook};
         }},
    };
    for (const auto& src : sources) {
        // Counts the real items per source. Without it, a source that returned an empty list would
        // pass with nothing checked.
        size_t given = 0;
        for (ItemId item : src.gives()) {
            // The order matters: the sentinel and out-of-range ids are ruled out before the
            // registry is read. An item that cannot stack even to one is skipped as well.
            if (item == ITEM_NONE || item >= ItemRegistry::count() || ItemRegistry::get(item).maxStack < 1)
                continue;
            ++given;
            EXPECT_TRUE(survivalHoldable(item)) << src.source << " gives item " << item << " "
                                                << ItemRegistry::get(item).name;
        }
        EXPECT_GT(given, 0u) << src.source << " gives nothing";
    }
    int eggs = 0;
    // Ids below kBlockCount are block items, so the search for eggs starts after them.
    for (int i = kBlockCount; i < ItemRegistry::count(); ++i)
        if (isSpawnEggItem(static_cast<ItemId>(i))) {
            ++eggs;
            EXPECT_FALSE(survivalHoldable(static_cast<ItemId>(i))) << "egg " << i;
        }
    // Guards the loop above: if isSpawnEggItem recognised too few ids, the refusals would pass
    // without covering the eggs.
    EXPECT_EQ(eggs, items::SpawnEggCount);
    for (ItemId never : {items::Shotgun, items::CreativeBattery, items::WobbleToy, itemOfBlock(BlockId::Bedrock),
                         items::DovUreziviBus, items::MistwoodPickaxe})
        EXPECT_FALSE(survivalHoldable(never)) << ItemRegistry::get(never).name;
}

TEST(SurvivalItems, AGuestHoldsWhatItsModeAndTheHostsGiftsAllow)
{
    ItemRegistry::init();
    constexpr uint8_t kSurvivalMode = 0, kCreativeMode = 1, kAdventureByte = 10;
    // The egg rows differ in one input at a time: refused in Survival, allowed once the host gave
    // it, allowed in Creative. The last row shows that Creative still does not admit an id beyond
    // the registry.
    const struct {
        const char* what;
        uint8_t mode;
        ItemId item;
        bool given, may;
    } rows[] = {
        {"an empty hand", kSurvivalMode, ITEM_NONE, false, true},
        {"the air's item, an empty hand too", kSurvivalMode, 0, false, true},
        {"a bow", kSurvivalMode, items::Bow, false, true},
        {"a spawn egg", kSurvivalMode, items::ZombieSpawnEgg, false, false},
        {"a spawn egg the host gave", kSurvivalMode, items::ZombieSpawnEgg, true, true},
        {"a spawn egg in Creative", kCreativeMode, items::ZombieSpawnEgg, false, true},
        {"the shotgun in Adventure", kAdventureByte, items::Shotgun, false, false},
        {"no item at all", kCreativeMode, static_cast<ItemId>(ItemRegistry::count()), false, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(guestMayHold(r.mode, r.item, r.given), r.may) << r.what;
}

TEST(SurvivalItems, PossibleDropsReadEveryRuleOfTheDropTable)
{
    BlockRegistry::init();
    ItemRegistry::init();
    // Each row reaches a different outcome: the block itself, several alternatives together,
    // another item in its place, or nothing at all. Stone lists three because the answer covers
    // each way of breaking it.
    const struct {
        BlockId block;
        std::vector<ItemId> drops;
    } rows[] = {
        {BlockId::Dirt, {itemOfBlock(BlockId::Dirt)}},
        {BlockId::Stone, {itemOfBlock(BlockId::Stone), itemOfBlock(BlockId::Cobblestone), items::Pebble}},
        {BlockId::CoalOre, {items::Coal}},
        {BlockId::TorchLit, {itemOfBlock(BlockId::Torch)}},
        {BlockId::Fire, {}},
        {BlockId::Anthill, {items::Ant, items::FireAnt}},
    };
    for (const auto& r : rows) {
        std::vector<ItemId> want = r.drops;
        // possibleDrops answers in ascending id order, and vector equality compares position by
        // position. Sorting the expected list lets the rows be written in any order; a duplicate
        // in the answer would still fail.
        std::sort(want.begin(), want.end());
        EXPECT_EQ(possibleDrops(r.block), want) << "block " << static_cast<int>(r.block);
    }
}

// Every block a Survival guest may place that no Survival break removes comes
// from a rule of its own: the buckets pour, a held block item whose item a
// table gives places its block (The Second's frame, from a loot row), and a
// portal goes only into a frame the host finds whole.
TEST(SurvivalItems, APlacementNoSurvivalBreakUndoesIsOneARuleGives)
{
    BlockRegistry::init();
    ItemRegistry::init();
    // The unbreakable blocks a Survival player holds are those a loot row gives.
    std::vector<BlockId> looted;
    for (int k = 1; k < kLootKindCount; ++k) {
        const LootRows rows = kindLootRows(static_cast<LootKind>(k));
        // The range test comes first because blockOfItem is meaningful only for block items. The
        // contains check keeps a block found in several loot kinds from being listed twice, which
        // would break the equality below.
        for (size_t i = 0; i < rows.count; ++i)
            if (rows.rows[i].item < kBlockCount && BlockRegistry::get(blockOfItem(rows.rows[i].item)).hardness < 0.0f &&
                !contains(looted, blockOfItem(rows.rows[i].item)))
                looted.push_back(blockOfItem(rows.rows[i].item));
    }
    std::sort(looted.begin(), looted.end());
    EXPECT_EQ(survivalUnbreakableHoldables(), looted);
    EXPECT_TRUE(contains(looted, BlockId::SecondPortalFrame));
    // The liquids and portals have rules of their own; the looted unbreakable blocks are appended
    // next. Any other unbreakable block that some held item places fails the sweep.
    std::vector<BlockId> given = {BlockId::Water, BlockId::Lava, BlockId::InfernoPortal, BlockId::SecondPortal,
                                  BlockId::ZodazedPortal};
    for (BlockId b : survivalUnbreakableHoldables())
        given.push_back(b);
    // A world with nothing built in it, so no portal frame can be found and each portal placement
    // has to be refused.
    const World empty;
    for (int h = 0; h < ItemRegistry::count(); ++h)
        for (int b = 1; b < kBlockCount; ++b) {
            const auto block = static_cast<BlockId>(b);
            // Tries each item against each block and keeps only pairs where the item places a
            // block that Survival cannot break; breakable ones can simply be dug up again.
            if (!heldItemPlaces(static_cast<ItemId>(h), block) || BlockRegistry::get(block).hardness >= 0.0f)
                continue;
            EXPECT_TRUE(contains(given, block)) << "item " << h << " places block " << b;
            const bool portal =
                block == BlockId::InfernoPortal || block == BlockId::SecondPortal || block == BlockId::ZodazedPortal;
            for (DimId dim : {DimId::Overworld, DimId::Zodazed}) {
                if (portal) {
                    EXPECT_FALSE(portalPlacementHolds(empty, dim, {0, 64, 0}, block)) << "a portal in the open, block " << b;
                }
            }
        }
    EXPECT_TRUE(survivalHoldable(items::WaterBucket)) << "filled from the sea, in no table";
    EXPECT_FALSE(survivalHoldable(itemOfBlock(BlockId::Bedrock)));
    EXPECT_FALSE(survivalHoldable(items::WobbleToy)) << "the developers' own";
}

class GuestPlacing : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
        world.setBlock(0, 64, 0, BlockId::Stone);
    }
    // Builds an edit that differs between rows only in block, held item and mode. Cell, client and
    // eye stay fixed, so a changed verdict comes from those three.
    static net::ClientEdit place(BlockId block, ItemId held, uint8_t mode)
    {
        net::ClientEdit e;
        e.x = 0, e.y = 65, e.z = 2;
        e.block = static_cast<uint16_t>(block);
        e.heldItem = held;
        e.gameMode = mode;
        e.clientId = 2;
        return e;
    }
    World world;
    // About 2.3 blocks from the centre of the edited cell: (0.5, 66.6, 4.5) to (0.5, 65.5, 2.5) is
    // 1.1 down and 2 across. The rows that expect Place show this is within reach, so an Echo is
    // never about distance.
    const glm::vec3 eye{0.5f, 66.6f, 4.5f};
};

TEST_F(GuestPlacing, OutsideCreativeTheHandMustHoldWhatPlacesTheBlock)
{
    const ItemId cobble = itemOfBlock(BlockId::Cobblestone);
    // Place accepts the edit and Echo refuses it. Most refusals sit beside an accepted twin with
    // one thing changed, such as water from a water bucket and from a lava bucket, so a rule that
    // became too loose or too strict shows up in one of the pair.
    const struct {
        const char* what;
        net::ClientEdit e;
        EditVerdict verdict;
    } rows[] = {
        {"cobblestone from cobblestone", place(BlockId::Cobblestone, cobble, kSurvival), EditVerdict::Place},
        {"planks from planks", place(BlockId::Planks, itemOfBlock(BlockId::Planks), kSurvival), EditVerdict::Place},
        {"diamond ore, which drops itself", place(BlockId::DiamondOre, itemOfBlock(BlockId::DiamondOre), kSurvival),
         EditVerdict::Place},
        {"bedrock from bedrock", place(BlockId::Bedrock, itemOfBlock(BlockId::Bedrock), kSurvival), EditVerdict::Echo},
        {"bedrock from cobblestone", place(BlockId::Bedrock, cobble, kSurvival), EditVerdict::Echo},
        {"coal ore, which drops coal", place(BlockId::CoalOre, itemOfBlock(BlockId::CoalOre), kSurvival),
         EditVerdict::Echo},
        {"dirt from cobblestone", place(BlockId::Dirt, cobble, kSurvival), EditVerdict::Echo},
        {"dirt from an empty hand", place(BlockId::Dirt, ITEM_NONE, kSurvival), EditVerdict::Echo},
        {"dirt from a sword", place(BlockId::Dirt, items::IronSword, kSurvival), EditVerdict::Echo},
        {"a lit torch from a torch", place(BlockId::TorchLit, itemOfBlock(BlockId::Torch), kSurvival),
         EditVerdict::Place},
        {"an unlit torch from a torch", place(BlockId::Torch, itemOfBlock(BlockId::Torch), kSurvival),
         EditVerdict::Echo},
        {"water from a water bucket", place(BlockId::Water, items::WaterBucket, kSurvival), EditVerdict::Place},
        {"water from a lava bucket", place(BlockId::Water, items::LavaBucket, kSurvival), EditVerdict::Echo},
        {"water from a water block", place(BlockId::Water, itemOfBlock(BlockId::Water), kSurvival),
         EditVerdict::Echo},
        {"a crop from its seeds", place(BlockId::SweetPotatoCrop0, items::SweetPotatoSeeds, kSurvival),
         EditVerdict::Place},
        {"an inferno portal from a sword", place(BlockId::InfernoPortal, items::IronSword, kSurvival),
         EditVerdict::Echo},
        {"a dandelion from bone meal", place(BlockId::Dandelion, items::BoneMeal, kSurvival), EditVerdict::Place},
        {"short grass from bone meal", place(BlockId::ShortGrass, items::BoneMeal, kSurvival), EditVerdict::Place},
        {"short grass from a stick", place(BlockId::ShortGrass, items::Stick, kSurvival), EditVerdict::Echo},
        {"bedrock from bone meal", place(BlockId::Bedrock, items::BoneMeal, kSurvival), EditVerdict::Echo},
        {"bedrock in Creative", place(BlockId::Bedrock, ITEM_NONE, kCreative), EditVerdict::Place},
        {"cobblestone in Adventure", place(BlockId::Cobblestone, cobble, kAdventure), EditVerdict::Echo},
    };
    for (const auto& r : rows)
        EXPECT_EQ(judgeClientEdit(r.e, world, &eye), r.verdict) << r.what;
}

// A tree whose crown reaches 20 blocks out along x from its trunk at the origin,
// every cell grown; a guest's eye stands beside the trunk.
class GuestFellingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
        // Seven logs, y 64 to 70, and the twenty leaves below make 27 cells, the number given to
        // fellingSeconds when the test works out the end of the fell. Changing the tree's size
        // means changing that number too.
        for (int y = 64; y <= 70; ++y)
            world.setBlockWithState(0, y, 0, BlockId::WoodOak, kGrown);
        for (int x = 1; x <= 20; ++x)
            world.setBlockWithState(x, 70, 0, BlockId::LeavesOak, kGrown);
        world.setBlockWithState(40, 64, 0, BlockId::WoodOak, kGrown); // a lone trunk far off
    }
    // Leaves the block field at its default, which the last test sees judged as a break. The
    // default tool is the leaf axe, the one that fells a tree; client 2 is the guest under test.
    static net::ClientEdit cut(int x, int y, int z, uint8_t client = 2, ItemId held = items::LeafAxe)
    {
        net::ClientEdit e;
        e.x = x, e.y = y, e.z = z;
        e.heldItem = held;
        e.clientId = client;
        return e;
    }
    World world;
    // Built anew for each test along with the fixture, so no fell or search count carries over.
    // Within a test it remembers, and later calls depend on earlier ones.
    GuestFellings fellings;
    const glm::vec3 besideTrunk{0.5f, 65.6f, -2.5f};
    const glm::vec3 farAway{60.5f, 65.6f, 0.5f};
};

TEST_F(GuestFellingTest, OnlyTheGuestsOwnFellGivesTheFarReachForItsTime)
{
    const glm::ivec3 tip(20, 70, 0);
    // The tip's centre is 20, 4.9 and 3 away along the axes, about 20.8 in all, so accepting it
    // later can only come from the fell.
    ASSERT_GT(glm::distance(glm::vec3(tip) + glm::vec3(0.5f), besideTrunk), 18.0f) << "beyond ordinary reach";
    const double t0 = 10.0;
    // This and the next two refusals must leave no fell behind for the guest. The times lie a
    // second apart, which also keeps the search limit out of the result.
    EXPECT_FALSE(felledCell(fellings, world, cut(20, 70, 0, 2, items::IronAxe), besideTrunk, 1.0f, t0))
        << "another axe fells nothing";
    EXPECT_FALSE(felledCell(fellings, world, cut(40, 64, 0), besideTrunk, 1.0f, t0 + 1.0))
        << "a tree out of the guest's reach";
    EXPECT_FALSE(felledCell(fellings, world, cut(20, 70, 0, 3), farAway, 1.0f, t0 + 1.0))
        << "a guest far from the tree";
    // The guest stands by the trunk, so the whole tree counts as its fell, far tip included. The
    // fell's time starts at this call, at 12.0.
    EXPECT_TRUE(felledCell(fellings, world, cut(20, 70, 0), besideTrunk, 1.0f, t0 + 2.0)) << "the guest's fell";

    // The guest walks off; the rest of its fell still arrives, its own alone.
    const double end = t0 + 2.0 + fellingSeconds(27);
    // From 60.5 along x the tree is about 40 blocks away at its nearest, so no new fell could
    // start here; the record alone grants the cell.
    EXPECT_TRUE(felledCell(fellings, world, cut(19, 70, 0), farAway, 1.0f, t0 + 3.0)) << "within the fell's time";
    EXPECT_FALSE(felledCell(fellings, world, cut(18, 70, 0, 3), farAway, 1.0f, t0 + 3.0))
        << "another guest's fell gives this one nothing";
    // The end itself still counts and 0.01 seconds later does not. The guest stays far off for
    // both calls, as one beside the trunk could start a new fell and hide the expiry.
    EXPECT_TRUE(felledCell(fellings, world, cut(18, 70, 0), farAway, 1.0f, end)) << "the last moment of it";
    EXPECT_FALSE(felledCell(fellings, world, cut(17, 70, 0), farAway, 1.0f, end + 0.01)) << "past the fell's time";

    // State 0 lacks the grown bit. The old fell has run out by the time of the check, so it cannot
    // admit this log either.
    world.setBlockWithState(5, 64, 0, BlockId::WoodOak, 0);
    EXPECT_FALSE(felledCell(fellings, world, cut(5, 64, 0), besideTrunk, 1.0f, end + 5.0)) << "a placed log";
}

// Each search walks up to two trees: a guest gets four a second, found or not.
TEST_F(GuestFellingTest, AGuestCausesAtMostFourTreeSearchesASecond)
{
    // Four searches at 5.0, 5.1, 5.2 and 5.3, each failing because the guest is far away. They
    // still use up the second's allowance.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(felledCell(fellings, world, cut(20, 70, 0), farAway, 1.0f, 5.0 + 0.1 * i));
    // The same request succeeds at 6.0 with only the clock changed, so this refusal comes from the
    // limit and not from the tree or the distance.
    EXPECT_FALSE(felledCell(fellings, world, cut(20, 70, 0), besideTrunk, 1.0f, 5.5)) << "a fifth search";
    EXPECT_TRUE(felledCell(fellings, world, cut(20, 70, 0), besideTrunk, 1.0f, 6.0)) << "the next second";
}

TEST_F(GuestFellingTest, TheHostJudgesAFarTreeCellByTheFellRecord)
{
    net::ClientEdit tip = cut(20, 70, 0);
    // Squared distance, about 433, because editReach2 is squared too; comparing it with a plain
    // distance would make the precondition meaningless.
    const float d2 = glm::dot(glm::vec3(20.5f, 70.5f, 0.5f) - besideTrunk, glm::vec3(20.5f, 70.5f, 0.5f) - besideTrunk);
    ASSERT_GT(d2, editReach2(1.0f, false));
    EXPECT_EQ(judgeClientEdit(tip, world, &besideTrunk), EditVerdict::Echo) << "no fell on record";
    // The fell is looked up first and its result handed over, since judgeClientEdit is given no
    // felling record. The two verdicts differ only through this flag: Echo without it, Break with
    // it.
    const bool felled = felledCell(fellings, world, tip, besideTrunk, 1.0f, 1.0);
    EXPECT_EQ(judgeClientEdit(tip, world, &besideTrunk, 1.0f, felled), EditVerdict::Break);
}

} // namespace
} // namespace tevak2
