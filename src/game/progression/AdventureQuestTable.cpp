// The journal's constant quest table with its guidance notes, and the chapter
// pages that show the quests.

#include "game/progression/AdventureJournal.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"

#include <algorithm>

namespace tevak2 {
namespace {

// Holds the fixed description of the 85 quests and answers questions about it: a quest's texts,
// the pages that show it and the quests it needs. Nothing here reads or changes a world's
// progress; the journal rules fetch a row through adventureQuestDef and combine it with the saved
// state. A row's position is its quest number, so the enum value, the row, the completion bit and
// the observed byte line up. Prerequisites are two bit masks built with bitOf. Lookups accept
// out-of-range quests and pages, which clamp to an end entry or give false.
constexpr uint64_t bitOf(int q)
{
    // The one is widened to 64 bits before the shift because rows use bits as high as 58, past a
    // 32-bit int. q must stay within 0 to 63. In requiresMask q is the quest number itself; for
    // requiresHi the row subtracts 64 first, so quest 66 is written bitOf(2). The same call
    // therefore names different quests by the field it lands in: bitOf(1) is quest 1 in quest 2's
    // low mask, but quest 65 in quest 66's high mask.
    return uint64_t{1} << q;
}

// Built on first use: a function-local static is initialised once, thread-safely.
const std::array<AdventureQuestDef, kAdventureQuestCount>& adventureQuestTable()
{
    // Rows are positional, and the high mask comes last, well away from the low mask before the
    // node. Row order must match AdventureQuest, since saved bits and the switches of the journal
    // rules use the number; a row inserted in the middle would shift the meaning of both. Too many
    // rows fail to compile, but too few leave blank rows at the end. An objective with ITEM_NONE
    // is meant for questRule, which relies on ITEM_NONE being the 0xFFFF that
    // adventureObjectiveDone tests. Quest 67 mixes both kinds: an item first, then a rule.
    static const std::array<AdventureQuestDef, kAdventureQuestCount> table{{
    // 0 FieldNotes
    {"FIRST STEPS", "Field notes",
     "Start with a tree and a crafting table. Carry your supplies as you explore.",
     {"Chop down a log", "Craft any item", nullptr}, 2, itemOfBlock(BlockId::WoodOak), "8 torches and 2 bread", 0, {0.0f, 2.5f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 1 IronTrail
    {"FIRST STEPS", "The iron trail",
     "Smelt iron and craft a compass. A stone arch waits in the Overworld: six sockets, one final hand. Track the Sixfold Gate here, or choose a shard route in the Overworld chapter.",
     {"Obtain an iron ingot", "Carry a compass", nullptr}, 2, items::Compass, "A pink raid activator", bitOf(0), {1.0f, 2.5f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 2 PinkTide
    {"MAIN BOSS 1", "The pink tide",
     "Track the underwater altar with your compass. Prepare food, armor and an escape to the surface: you can drown, and the raiders attack at range. Use a pink raid activator, defeat the raid and collect the shard. Portals and gel can drain or bridge the water if you have them.",
     {"Defeat the Homeroom raid", "Claim the Overworld shard", nullptr}, 2, items::HomeroomRaidActivator, "250 XP", bitOf(1), {2.0f, 0.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 3 OverworldFacet
    {"OVERWORLD", "Overworld shard",
     "Defeat the Homeroom raid, main boss 1. Its shard is no longer crafted.",
     {"Obtain the Overworld shard", nullptr, nullptr}, 1, items::ZuvovozShardOverworld, "Shard progress recorded", bitOf(1), {4.0f, 0.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 4 InfernoRoad
    {"INFERNO", "Light the frame",
     "Bring food, a ranged weapon and 4 diamonds to repair a forge, or carry a working forge. Build a 4 by 5 obsidian frame with a 2 by 3 opening. Ignite it with flint and steel, then step through. A return warp forms beside your landing.",
     {"Enter the Inferno", nullptr, nullptr}, 1, items::FlintAndSteel, "Inferno branch unlocked", bitOf(1), {2.0f, 1.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 5 InfernoFacet
    {"INFERNO", "Inferno shard",
     "At your repaired forge, combine 2 wailer tears, 6 emberkin rods and 16 Inferno bricks. Wailers fire from a distance; keep moving and use cover. Emberkins fly and shoot: bring a ranged weapon. The portable forge also unlocks steel tools. Next: a bucket opens the Scatling route.",
     {"Obtain the Inferno shard", nullptr, nullptr}, 1, items::ZuvovozShardInferno, "Shard progress recorded", bitOf(4), {4.0f, 1.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 6 ScatlingRoad
    {"SCATLING", "Below the surface",
     "Craft a bucket. Use it on manure outside The Second to enter Scatling. Prepare 12 Eyes of the Second for its stronghold.",
     {"Enter Scatling", nullptr, nullptr}, 1, items::Bucket, "The Second route unlocked", bitOf(1), {2.0f, 2.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 7 SecondRoad
    {"THE SECOND", "The stronghold",
     "Use an Eye of the Second in Scatling to find a stronghold. Fill the portal frames with 12 eyes and enter.",
     {"Enter The Second", nullptr, nullptr}, 1, items::EyeOfTheSecond, "The Second branch unlocked", bitOf(6), {3.0f, 2.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 8 SecondFacet
    {"THE SECOND", "The Second shard",
     "At a table, combine 4 Eyes of the Second, 8 second pearls and 16 Second stone. Search chests for a Revav Ari Dimensional Gun too.",
     {"Obtain The Second shard", nullptr, nullptr}, 1, items::ZuvovozShardSecond, "Shard progress recorded", bitOf(7), {4.0f, 2.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 9 RevavAriRoad
    {"REVAV ARI", "Borrow a dimension",
     "Loot a Revav Ari Dimensional Gun from chests in The Second. Hold it and use it to enter Revav Ari.",
     {"Enter Revav Ari", nullptr, nullptr}, 1, items::HappyBobDimensionalGun, "Revav Ari branch unlocked", bitOf(7), {3.0f, 3.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 10 RevavAriFacet
    {"REVAV ARI", "Revav Ari shard",
     "Defeat Sleepy Star, main boss 3, in its Revav Ari lair. Use a Star Crystal on the lair altar. It drops the shard.",
     {"Obtain the Revav Ari shard", nullptr, nullptr}, 1, items::ZuvovozShardRevavAri, "Shard progress recorded", bitOf(9), {4.0f, 3.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 11 JadeRoad
    {"JADE", "Through the gate",
     "Build a Jade Dimensional Gate at a table from 2 emeralds, 4 iron ingots and 4 lapis, place it and use it. A return gate stands beside your arrival, so the trip is never one way. Inferno Jade Castles hold gates too.",
     {"Visit Jade or obtain its shard", nullptr, nullptr}, 1, itemOfBlock(BlockId::JadeDimensionalGate), "Jade branch unlocked", bitOf(1), {2.0f, 4.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 12 JadeFacet
    {"JADE", "Jade shard",
     "Defeat the Firehouse Employee, main boss 4. A Firehouse Compass (4 Lavender Marble and a Kith60 Scrap) points to the nearest firehouse; strike the employee or bring Clampy to start the fight.",
     {"Obtain the Jade shard", nullptr, nullptr}, 1, items::ZuvovozShardJade, "Shard progress recorded", bitOf(11), {4.0f, 4.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 13 WeedRoad
    {"WEED (SIDE)", "An unusual doorway",
     "Place a Yoga Ball on a Bucket Block and use a Kith09 Stick. Vadez Uzed can reopen the route after your first visit.",
     {"Enter Weed", nullptr, nullptr}, 1, itemOfBlock(BlockId::YogaBall), "Weed branch unlocked", bitOf(1), {2.0f, 5.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 14 WeedFacet
    {"WEED (SIDE)", "Weed shard",
     "A side trophy now: combine 8 Vadez Uzed with one Weed Fun Altar. The Sixfold Gate's sixth socket takes Vantosh's shard instead.",
     {"Obtain the Weed shard", nullptr, nullptr}, 1, items::ZuvovozShardWeed, "Shard progress recorded", bitOf(13), {4.0f, 5.0f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 15 Sixfold
    {"THE FINAL HAND", "Sixfold",
     "Deposit one of each shard in the labeled sockets of the Overworld Sixfold Gate. Friends can contribute separately. Each offering is saved permanently; the sixth opens the passage.",
     {"Fill all 6 offering sockets", nullptr, nullptr}, 1, items::ZuvovozShardOverworld, "Ark route unlocked", bitOf(3) | bitOf(5) | bitOf(8) | bitOf(10) | bitOf(12), {5.0f, 2.5f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(2)},
    // 16 Ark
    {"THE FINAL HAND", "Board Noah's Ark",
     "Enter the open Sixfold Gate. The Ark altar waits on the main deck at -12, 65, 0. Bring strong equipment and food. The return arch leads back to the same Overworld gate.",
     {"Enter Noahs Ark", nullptr, nullptr}, 1, itemOfBlock(BlockId::SleepyStarAltar), "The final encounter", bitOf(15), {6.0f, 2.5f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 17 FinalHand
    {"THE FINAL HAND", "Face Zuvovoz",
     "Use the Ark altar to summon Zuvovoz. Your gateway offering is already paid. If everyone falls or leaves, activate the altar again for a fresh attempt. No more shards are needed.",
     {"Defeat Zuvovoz on the Ark", nullptr, nullptr}, 1, items::ZuvovozSpawnEgg, "The storm breaks", bitOf(16), {7.0f, 2.5f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 18 ZodazedRoad
    {"THE ZODAZED", "Into the blue",
     "Build a lapis frame and place water inside, or find a natural gate in Ohio. Your arrival creates a return portal behind you.",
     {"Enter The Zodazed", nullptr, nullptr}, 1, itemOfBlock(BlockId::ZodazedPortal), "Zodazed crafting route", bitOf(1), {0.0f, 1.0f}, 1,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 19 NumeralSols
    {"THE ZODAZED", "Three Numeral Sol",
     "Defeat Four in The Zodazed. Each Four drops one Numeral Sol, the soul in repulsion gel. Search school lockers for iron, food and supplies.",
     {"Carry 3 Numeral Sol", nullptr, nullptr}, 1, items::NumeralSol, "Portal gun material", bitOf(18), {1.5f, 0.0f}, 1,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 20 CompactFalls
    {"THE ZODAZED", "Bottle a current",
     "Combine 4 Zodazed Fall at a crafting table to make one compact block. Make 20. Press Shift while holding a current to choose its direction before placing. You can also use a placed current to turn it. Compact currents move much faster.",
     {"Carry 20 Compact Zodazed Fall", nullptr, nullptr}, 1, itemOfBlock(BlockId::CompactZodazedFall), "A stronger current", bitOf(18), {1.5f, 2.0f}, 1,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 21 PortalCraft
    {"THE ZODAZED", "A pair of portals",
     "The regular portal gun is no longer crafted: it is the reward for finishing all 24 Crucible Labs test chambers. Find the Crucible lift on Linkon Island in the Liminal Latte Islands, or build one.",
     {"Earn the regular Portal Gun", nullptr, nullptr}, 1, items::PortalGun, "Paired portal travel", bitOf(19) | bitOf(20), {3.0f, 1.0f}, 1,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 22 Homecoming
    {"THE FINAL HAND", "After the storm",
     "After defeating Zuvovoz, return from the Ark and continue exploring. Completed quests remain recorded even after spending their items.",
     {"Return to the Overworld after Zuvovoz", nullptr, nullptr}, 1, items::Compass, "Adventure complete", bitOf(17), {8.0f, 2.5f}, 0,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 23 PortableWorkshop
    {"TRAVEL SUPPLIES", "A portable workshop",
     "Combine 4 planks by hand for a crafting table. Carry it between stops; you do not need a permanent base.",
     {"Get a crafting table", nullptr, nullptr}, 1, itemOfBlock(BlockId::CraftingTable), "Progress recorded", 0, {0.0f, 0.0f}, 2,
     {{{itemOfBlock(BlockId::CraftingTable), 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 24 HeatAndMetal
    {"TRAVEL SUPPLIES", "Heat and metal",
     "At a table, combine 3 stone and 5 cobblestone for a furnace. Smelt ores with fuel. Pick the furnace up when you move on.",
     {"Get a furnace", nullptr, nullptr}, 1, itemOfBlock(BlockId::Furnace), "Progress recorded", bitOf(23), {1.0f, 0.0f}, 2,
     {{{itemOfBlock(BlockId::Furnace), 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 25 IronPick
    {"TRAVEL SUPPLIES", "An iron pick",
     "Use iron ingots and sticks at a table to make an iron pickaxe. Better tools open more of the ore trail.",
     {"Get an iron pickaxe", nullptr, nullptr}, 1, items::IronPickaxe, "Progress recorded", bitOf(24), {2.0f, 0.0f}, 2,
     {{{items::IronPickaxe, 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 26 TravelKit
    {"TRAVEL SUPPLIES", "Food and light",
     "Carry bread and torches before a long trip. These supplies travel with you, just like your workshop.",
     {"Carry 8 bread", "Carry 16 torches", nullptr}, 2, items::Bread, "Progress recorded", bitOf(23), {2.0f, 2.0f}, 2,
     {{{items::Bread, 8}, {itemOfBlock(BlockId::Torch), 16}, {ITEM_NONE, 0}}}, 0},
    // 27 FourDiamonds
    {"OVERWORLD", "Four diamonds",
     "The crafting route to the Overworld shard uses four diamonds. The pink raid is an alternative to this material branch.",
     {"Carry 4 diamonds", nullptr, nullptr}, 1, items::Diamond, "Progress recorded", bitOf(1), {1.0f, 0.0f}, 3,
     {{{items::Diamond, 4}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 28 Neodymium
    {"OVERWORLD", "Neodymium",
     "Smelt neodymium ore, then keep two ingots for the Overworld shard.",
     {"Carry 2 neodymium ingots", nullptr, nullptr}, 1, items::NeodymiumIngot, "Progress recorded", bitOf(1), {1.0f, 1.0f}, 3,
     {{{items::NeodymiumIngot, 2}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 29 FourEmeralds
    {"OVERWORLD", "Four emeralds",
     "Keep four emeralds. Combine them with four diamonds and two neodymium ingots at a crafting table.",
     {"Carry 4 emeralds", nullptr, nullptr}, 1, items::Emerald, "Progress recorded", bitOf(1), {1.0f, 2.0f}, 3,
     {{{items::Emerald, 4}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 30 ObsidianFrame
    {"INFERNO", "The dark frame",
     "Collect at least 10 obsidian for a cornerless 4 by 5 frame. Its interior must be 2 wide and 3 tall.",
     {"Carry 10 obsidian", nullptr, nullptr}, 1, itemOfBlock(BlockId::Obsidian), "Progress recorded", bitOf(1), {0.0f, 0.0f}, 4,
     {{{itemOfBlock(BlockId::Obsidian), 10}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 31 Ignition
    {"INFERNO", "A spark",
     "Get flint and steel, then use it inside the obsidian frame. Step through and locate the return warp at your landing.",
     {"Get flint and steel", nullptr, nullptr}, 1, items::FlintAndSteel, "Progress recorded", bitOf(30), {1.0f, 0.0f}, 4,
     {{{items::FlintAndSteel, 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 32 ForgeRepair
    {"INFERNO", "Repair the forge",
     "Track the ruined forge. Its cache holds a Fire Ant and 4 Inferno bricks; bring 4 diamonds. Take the broken forge to a crafting table to repair it. An existing working forge or one recovered from an Overworld steel mill works too.",
     {"Find a broken Inferno Forge", "Carry 4 diamonds", "Get one Fire Ant"}, 3, itemOfBlock(BlockId::BrokenInfernoForge), "Progress recorded", bitOf(4), {1.0f, 2.0f}, 4,
     {{{itemOfBlock(BlockId::BrokenInfernoForge), 1}, {items::Diamond, 4}, {items::FireAnt, 1}}}, 0},
    // 33 WorkingForge
    {"INFERNO", "A working forge",
     "Place the repaired forge to craft steel equipment and your shard. Pick it up when you move on. An existing working forge skips the repair steps.",
     {"Get an Inferno Forge", nullptr, nullptr}, 1, itemOfBlock(BlockId::InfernoForge), "Progress recorded", bitOf(32), {2.0f, 2.0f}, 4,
     {{{itemOfBlock(BlockId::InfernoForge), 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 34 FireAndTears
    {"INFERNO", "Fire and tears",
     "Wailers hover and lead you with fireballs; change direction and use cover. Emberkins rise and shoot at closer range; use a bow. Gather the drops and Inferno bricks, then craft at your portable forge. Step into your return warp to go home.",
     {"Carry 2 wailer tears", "Carry 6 emberkin rods", "Carry 16 Inferno bricks"}, 3, items::WailerTear, "Progress recorded", bitOf(4), {3.0f, 1.0f}, 4,
     {{{items::WailerTear, 2}, {items::EmberkinRod, 6}, {itemOfBlock(BlockId::InfernoBrick), 16}}}, 0},
    // 35 ScatlingBucket
    {"SCATLING / SECOND", "Down the drain",
     "Craft a bucket with 3 iron ingots at a table. Use the bucket on manure outside The Second to enter Scatling.",
     {"Get a bucket", nullptr, nullptr}, 1, items::Bucket, "Progress recorded", bitOf(1), {0.0f, 0.0f}, 5,
     {{{items::Bucket, 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 36 EyeMaterials
    {"SCATLING / SECOND", "Pearls and powder",
     "Each Eye of the Second needs one second pearl and one emberkin powder. Make 16 eyes: 12 for the stronghold frame and 4 for the shard.",
     {"Carry 16 second pearls", "Carry 16 emberkin powder", nullptr}, 2, items::SecondPearl, "Progress recorded", bitOf(35), {1.0f, 2.0f}, 5,
     {{{items::SecondPearl, 16}, {items::EmberkinPowder, 16}, {ITEM_NONE, 0}}}, 0},
    // 37 SixteenEyes
    {"SCATLING / SECOND", "Sixteen eyes",
     "Combine pearls and emberkin powder by hand. Use an eye in Scatling to locate a stronghold, then fill its 12 frame sockets.",
     {"Carry 16 Eyes of the Second", nullptr, nullptr}, 1, items::EyeOfTheSecond, "Progress recorded", bitOf(36), {2.0f, 2.0f}, 5,
     {{{items::EyeOfTheSecond, 16}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 38 SecondOffering
    {"SCATLING / SECOND", "The Second offering",
     "Keep four eyes after opening the stronghold. At a table combine them with 8 more second pearls and 16 Second stone.",
     {"Carry 4 spare eyes", "Carry 8 second pearls", "Carry 16 Second stone"}, 3, items::EyeOfTheSecond, "Progress recorded", bitOf(7), {3.0f, 1.0f}, 5,
     {{{items::EyeOfTheSecond, 4}, {items::SecondPearl, 8}, {itemOfBlock(BlockId::SecondStone), 16}}}, 0},
    // 39 BorrowedTechnology
    {"REVAV ARI", "Borrowed technology",
     "Search chests in The Second for a Revav Ari Dimensional Gun. Hold and use it to travel to Revav Ari.",
     {"Loot the Revav Ari gun", nullptr, nullptr}, 1, items::HappyBobDimensionalGun, "Progress recorded", bitOf(7), {0.0f, 1.0f}, 6,
     {{{items::HappyBobDimensionalGun, 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 40 BobFragments
    {"REVAV ARI", "Five pieces of Bob",
     "Gather five Bob Fragments in Revav Ari. Combine all five at a crafting table for this branch's shard.",
     {"Carry 5 Bob Fragments", nullptr, nullptr}, 1, items::BobFragment, "Progress recorded", bitOf(9), {2.0f, 1.0f}, 6,
     {{{items::BobFragment, 5}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 41 ElasticSupplies
    {"WEED", "Elastic supplies",
     "Gather Alien Goop and Rubber. Four of each make a Yoga Ball at a crafting table.",
     {"Carry 4 Alien Goop", "Carry 4 Rubber", nullptr}, 2, items::AlienGoop, "Progress recorded", bitOf(1), {0.0f, 0.0f}, 8,
     {{{items::AlienGoop, 4}, {items::Rubber, 4}, {ITEM_NONE, 0}}}, 0},
    // 42 WeedDoorway
    {"WEED", "Build the doorway",
     "Craft a Bucket Block from one bucket at a table. Place it, then place a Yoga Ball on top.",
     {"Get a Bucket Block", "Get a Yoga Ball", nullptr}, 2, itemOfBlock(BlockId::BucketBlock), "Progress recorded", bitOf(41), {1.0f, 0.0f}, 8,
     {{{itemOfBlock(BlockId::BucketBlock), 1}, {itemOfBlock(BlockId::YogaBall), 1}, {ITEM_NONE, 0}}}, 0},
    // 43 Kith09Key
    {"WEED", "The Kith09 key",
     "Find a Kith09 Stick. Use it on the Yoga Ball sitting on the Bucket Block to open the Weed route.",
     {"Get a Kith09 Stick", nullptr, nullptr}, 1, items::Kith09Stick, "Progress recorded", bitOf(1), {1.0f, 2.0f}, 8,
     {{{items::Kith09Stick, 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 44 RetroOffering
    {"WEED", "Retro offering",
     "Explore Weed and recover a Weed Fun Altar. Combine it with 8 Vadez Uzed at a crafting table for the shard.",
     {"Carry 8 Vadez Uzed", "Get a Weed Fun Altar", nullptr}, 2, items::RetroWeed, "Progress recorded", bitOf(13), {3.0f, 1.0f}, 8,
     {{{items::RetroWeed, 8}, {itemOfBlock(BlockId::WeedFunAltar), 1}, {ITEM_NONE, 0}}}, 0},
    // 45 ZodazedGateway
    {"ZODAZED WORKSHOP", "Lapis and water",
     "Make a lapis frame and pour water inside, or find a natural gate in Ohio. A return gateway forms behind your arrival.",
     {"Get a water bucket", nullptr, nullptr}, 1, items::WaterBucket, "Progress recorded", bitOf(1), {0.0f, 0.0f}, 1,
     {{{items::WaterBucket, 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 46 RawCurrents
    {"ZODAZED WORKSHOP", "Eighty falls",
     "Mine Zodazed Fall. Every compact block takes four, and each compact block goes into a batch of repulsion gel. Shift while holding either current cycles the direction before placement.",
     {"Carry 80 Zodazed Fall", nullptr, nullptr}, 1, itemOfBlock(BlockId::ZodazedFall), "Progress recorded", bitOf(18), {1.0f, 2.0f}, 1,
     {{{itemOfBlock(BlockId::ZodazedFall), 80}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 47 LockerSupplies
    {"ZODAZED WORKSHOP", "Locker supplies",
     "Search school lockers for iron and supplies. Eight iron ingots cover a Liquid Dispersal Gun with some to spare.",
     {"Carry 8 iron ingots", nullptr, nullptr}, 1, items::IronIngot, "Progress recorded", bitOf(18), {3.0f, 0.0f}, 1,
     {{{items::IronIngot, 8}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 48 ZodazedSign
    {"ZODAZED WORKSHOP", "A sign of the Zodazed",
     "Collect one Zodazed Sign. One stands beside every Liminal Latte gateway in THE ZODAZED.",
     {"Get a Zodazed Sign", nullptr, nullptr}, 1, itemOfBlock(BlockId::ZodazedSign), "Progress recorded", bitOf(18), {3.0f, 2.0f}, 1,
     {{{itemOfBlock(BlockId::ZodazedSign), 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 49 FluidEngineering
    {"ZODAZED WORKSHOP", "Fluid engineering",
     "Press Shift while holding a current to choose its direction, then place it beside water or lava. Compact currents accelerate fluid much harder. Portal exits rotate its momentum; gravity bends the stream.",
     {"Aim a held current with Shift", "Move fluid with a current", nullptr}, 2, itemOfBlock(BlockId::CompactZodazedFall), "Progress recorded", bitOf(20), {5.0f, 1.0f}, 1,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 50 LocalTools
    {"JADE", "Local tools",
     "In Jade, start with Sakura tools and local stone. Work up through Lavender and Goldwood; the Field Manual explains the mining ranks.",
     {"Get a Sakura pickaxe", nullptr, nullptr}, 1, items::SakuraPickaxe, "Progress recorded", bitOf(11), {0.0f, 0.0f}, 7,
     {{{items::SakuraPickaxe, 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 51 Saturation
    {"JADE", "Saturation",
     "Use a Saturator with Oil Block in the offhand on Sakura Wood to make Rubber Wood. This starts Rubber production before powered machines.",
     {"Get a Saturator", "Carry 4 Rubber", nullptr}, 2, items::Saturator, "Progress recorded", bitOf(50), {1.0f, 0.0f}, 7,
     {{{items::Saturator, 1}, {items::Rubber, 4}, {ITEM_NONE, 0}}}, 0},
    // 52 PowerAndCable
    {"JADE", "Power and cable",
     "Build a Combustion Chamber and connect Wire to machines. The chamber burns fuel to generate ELEN. Watch the cable and power readouts.",
     {"Get a Combustion Chamber", "Carry 16 Wire", nullptr}, 2, itemOfBlock(BlockId::CombustionChamber), "Progress recorded", bitOf(51), {2.0f, 0.0f}, 7,
     {{{itemOfBlock(BlockId::CombustionChamber), 1}, {itemOfBlock(BlockId::Wire), 16}, {ITEM_NONE, 0}}}, 0},
    // 53 SiliconMachinery
    {"JADE", "Silicon machinery",
     "Progress to Silicon frames. Renewable oil, crystal farming and tool upgrading support the next machine tier. Consult the crafting viewer for the selected machine.",
     {"Get a Silicon Machine Frame", nullptr, nullptr}, 1, items::SiliconMachineFrame, "Progress recorded", bitOf(52), {3.0f, 0.0f}, 7,
     {{{items::SiliconMachineFrame, 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 54 KineticMachinery
    {"JADE", "Kinetic machinery",
     "Use the powered production chain to make Kinetic frames. Ore drills and Superfuel lead to the dungeon stage.",
     {"Get a Kinetic Machine Frame", nullptr, nullptr}, 1, items::KineticMachineFrame, "Progress recorded", bitOf(53), {4.0f, 0.0f}, 7,
     {{{items::KineticMachineFrame, 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 55 ElementalDungeons
    {"JADE", "Elemental dungeons",
     "Power a Dungeon Gate and enter its elemental maze. Defeat the local enemies, use the matching key on the locked chest, then leave through the central gate.",
     {"Get a Dungeon Gate", nullptr, nullptr}, 1, itemOfBlock(BlockId::DungeonGate), "Progress recorded", bitOf(54), {4.0f, 1.0f}, 7,
     {{{itemOfBlock(BlockId::DungeonGate), 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 56 StormAndGrowth
    {"JADE", "Storm and growth",
     "Gather the Fire, Water and Thunder Hearts from their matching dungeon chests. Each Heart is part of the final gate offering.",
     {"Get a Fire Heart", "Get a Water Heart", "Get a Thunder Heart"}, 3, items::FireHeart, "Progress recorded", bitOf(55), {3.0f, 2.0f}, 7,
     {{{items::FireHeart, 1}, {items::WaterHeart, 1}, {items::ThunderHeart, 1}}}, 0},
    // 57 SkyAndLeaf
    {"JADE", "Sky and leaf",
     "Return to Jade between dungeon runs. Collect the Leaf, Moon and Sun Hearts from the matching elemental chests.",
     {"Get a Leaf Heart", "Get a Moon Heart", "Get a Sun Heart"}, 3, items::LeafHeart, "Progress recorded", bitOf(55), {4.0f, 2.0f}, 7,
     {{{items::LeafHeart, 1}, {items::MoonHeart, 1}, {items::SunHeart, 1}}}, 0},
    // 58 LightAndIce
    {"JADE", "Light and ice",
     "Finish the ten-Heart collection with Shiny, Dusk, Dawn and Ice. The final machine consumes one of each Heart together.",
     {"Get a Shiny Heart", "Get a Dusk Heart", "Get a Dawn Heart"}, 3, items::ShinyHeart, "Progress recorded", bitOf(55), {5.0f, 2.0f}, 7,
     {{{items::ShinyHeart, 1}, {items::DuskHeart, 1}, {items::DawnHeart, 1}}}, 0},
    // 59 ExitFactory
    {"JADE", "The exit factory",
     "Build the 7 by 7 by 7 Jade Gate Constructor using its placement preview. Supply power and one of all ten Hearts, including Ice, to produce the gate. The cycle takes 18,000 machine ticks.",
     {"Get the Gate Constructor", "Get an Ice Heart", "Produce the exit gate"}, 3, itemOfBlock(BlockId::JadeGateConstructorController), "Progress recorded", bitOf(56) | bitOf(57) | bitOf(58), {6.0f, 1.0f}, 7,
     {{{itemOfBlock(BlockId::JadeGateConstructorController), 1}, {items::IceHeart, 1}, {itemOfBlock(BlockId::JadeDimensionalGate), 1}}}, 0},
    // 60 JadeOffering
    {"JADE", "The Jade offering",
     "Inside Jade, make a Firehouse Compass from 4 Lavender Marble and one Kith60 Scrap. At a table combine the compass with 16 Jade Crystal for the shard. A hostile Firehouse Employee can also drop the shard.",
     {"Get a Firehouse Compass", "Carry 16 Jade Crystal", nullptr}, 2, items::FirehouseCompass, "Progress recorded", bitOf(11), {1.0f, 2.0f}, 7,
     {{{items::FirehouseCompass, 1}, {itemOfBlock(BlockId::JadeCrystal), 16}, {ITEM_NONE, 0}}}, 0},
    // 61 PrepareForTheHand
    {"THE FINAL HAND", "Prepare for the hand",
     "Bring a strong weapon and armour before confronting Zuvovoz. This optional equipment step records an iron chestplate and a diamond sword as a concrete starting point.",
     {"Get an iron chestplate", "Get a diamond sword", nullptr}, 2, items::IronChest, "Progress recorded", bitOf(15), {0.0f, 0.0f}, 9,
     {{{items::IronChest, 1}, {items::DiamondSword, 1}, {ITEM_NONE, 0}}}, 0},
    // 62 LastProvisions
    {"THE FINAL HAND", "The last provisions",
     "Carry food through the open Sixfold Gate. Your offerings stay paid: the Ark altar starts the fight, and retries cost no shards. The return gateway leads home.",
     {"Carry 16 bread", nullptr, nullptr}, 1, items::Bread, "Progress recorded", bitOf(15), {0.0f, 2.0f}, 9,
     {{{items::Bread, 16}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 63 LatteGateway
    {"LIMINAL LATTE", "The latte gateway",
     "Somewhere in THE ZODAZED a latte-stone plaza holds a gateway to the Liminal Latte Islands, marked by a ribbon of light climbing the trees; the chat tells you which way when you arrive. The islands are the archipelago from the old map, made of milk foam, coffee grounds and empty rooms.",
     {"Visit the Liminal Latte Islands", nullptr, nullptr}, 1, itemOfBlock(BlockId::CirrusPortal), "Progress recorded", bitOf(18), {0.0f, 1.0f}, 10,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 64 VezavaLunch
    {"LIMINAL LATTE", "Vezava ate my lunch",
     "Vezava waddle up to anyone carrying food, steal the biggest food stack and run off to eat it one bite at a time. Defeat one before it finishes and it drops everything it took.",
     {"Defeat a Vezava", nullptr, nullptr}, 1, items::LiminalLatte, "Your food back", bitOf(63), {1.0f, 0.0f}, 10,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 65 CagedBookcase
    {"LIMINAL LATTE", "The caged bookcase",
     "Vantosh is locked in a cage on Torfeen, the big purple island east of the arrival gate. Right-click the cage lock to let it out. Bring armour and food: it calls furries and object show contestants to fight for it.",
     {"Open the cage lock", nullptr, nullptr}, 1, itemOfBlock(BlockId::VantoshCageLock), "Progress recorded", bitOf(63), {1.0f, 2.0f}, 10,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 66 OverdueForever
    {"LIMINAL LATTE", "Overdue forever",
     "Defeat Vantosh, the crystal bookcase and main boss 2. Below half health it hides behind a shield while three or more of its minions stand, so clear the summons first. It guards the Vantosh Shard.",
     {"Defeat Vantosh", nullptr, nullptr}, 1, itemOfBlock(BlockId::Bookshelf), "Diamonds, books and lubricant", 0, {2.0f, 2.0f}, 10,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(1)},
    // 67 LiquidDispersal
    {"SLIPPERY SCIENCE", "Liquid dispersal",
     "Craft the Liquid Dispersal Gun from 6 iron ingots, a bucket, 4 espresso stone, 4 coffee grounds and 2 glass from the Liminal Latte Islands. Hold right-click to spray; R switches liquid. Repulsion, propulsion and lubricant gels are loaded from your inventory, ten sprays per gel; water and lava come from buckets.",
     {"Get a Liquid Dispersal Gun", "Spray a gel onto a surface", nullptr}, 2, items::LiquidDispersalGun, "Progress recorded", bitOf(1), {0.0f, 1.0f}, 11,
     {{{items::LiquidDispersalGun, 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 68 WellOiled
    {"SLIPPERY SCIENCE", "Well oiled",
     "Lubricant soaks into your armour while you stand in lubricant gel, and a Lubricant bottle adds a quarter at once. Watch the LUBE bar: above 20% you have no speed cap and slide on every surface. Nothing wears it off. Only soap removes it.",
     {"Lubricate your armour past 20%", nullptr, nullptr}, 1, items::Lubricant, "Progress recorded", 0, {1.0f, 1.0f}, 11,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(3)},
    // 69 RenderTheFat
    {"SLIPPERY SCIENCE", "Render the fat",
     "Soap starts as fat. Craft raw porkchop into pig fat by hand, then leach lye from 2 charcoal and a water bucket at a crafting table.",
     {"Carry 3 Pig Fat", "Carry 1 Lye", nullptr}, 2, items::PigFat, "Progress recorded", bitOf(0), {0.0f, 2.0f}, 11,
     {{{items::PigFat, 3}, {items::Lye, 1}, {ITEM_NONE, 0}}}, 0},
    // 70 Saponification
    {"SLIPPERY SCIENCE", "Saponification",
     "Combine 3 pig fat with 1 lye at a crafting table. The lye splits the fat and the result is soap.",
     {"Carry a Soap", nullptr, nullptr}, 1, items::Soap, "Progress recorded", 0, {1.0f, 2.0f}, 11,
     {{{items::Soap, 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(5)},
    // 71 SqueakyClean
    {"SLIPPERY SCIENCE", "Squeaky clean",
     "Right-click with soap to scrub every drop of lubricant off your armour. Soap also washes gel off the surfaces around where you aim.",
     {"Wash your armour with soap", nullptr, nullptr}, 1, items::Soap, "Grip restored", 0, {2.0f, 1.0f}, 11,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(4) | bitOf(6)},
    // 72 TestingCenter
    {"CRUCIBLE LABS", "Testing center",
     "Craft an Crucible Lift from 6 iron ingots, 2 glass and a lumenite, or find the one on Linkon Island in the Liminal Latte Islands. Step onto it to enter the Crucible Labs testing wing. Nothing there can be broken or built.",
     {"Visit Crucible Labs", nullptr, nullptr}, 1, itemOfBlock(BlockId::CrucibleLift), "Progress recorded", bitOf(1), {0.0f, 1.0f}, 12,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 73 TestingComplete
    {"CRUCIBLE LABS", "Testing complete",
     "Finish all 24 tests, from the first button to the final gauntlet of portals, gels, turrets and timed doors. The Portal Gun you carry inside is a loan until you complete the last chamber; then it is yours. TEVAK8DOS will be watching.",
     {"Complete test chamber 23", nullptr, nullptr}, 1, items::WeightedCube, "Progress recorded", 0, {2.0f, 1.0f}, 12,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(10) | bitOf(11)},
    // 74 ThinkWithPortals
    {"CRUCIBLE LABS", "Use both portals",
     "Take the handheld portal device from the pedestal in test chamber 03. Inside the wing only the white panels, or a coat of conversion gel, will hold a portal.",
     {"Open a portal in a test chamber", nullptr, nullptr}, 1, items::PortalGun, "Progress recorded", 0, {1.0f, 0.0f}, 12,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(8)},
    // 75 WeightedCube
    {"CRUCIBLE LABS", "The test cube",
     "Test chamber 00's door only stays open while something heavy holds the big red button down. Use the cube to pick it up, carry it over, and use again to set it down on the button.",
     {"Hold a button down with a cube", nullptr, nullptr}, 1, itemOfBlock(BlockId::CrucibleButton), "Progress recorded", 0, {1.0f, 2.0f}, 12,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(8)},
    // 76 BossRaid
    {"MAIN BOSSES", "1. The Homeroom Raiders",
     "The first main boss. Track the underwater altar with a compass and use a pink raid activator. You can drown down there: bring food and armour, or drain the water with portals and gels if you have them.",
     {"Defeat the Homeroom raid", nullptr, nullptr}, 1, items::HomeroomRaidActivator, "Main boss 1 down", bitOf(1), {0.0f, 1.0f}, 13,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 77 BossVantosh
    {"MAIN BOSSES", "2. Vantosh",
     "The second main boss, caged on Torfeen in the Liminal Latte Islands. Reach the islands through THE ZODAZED's latte gateway, open the cage lock and win back the Vantosh Shard for the Sixfold Gate.",
     {"Defeat Vantosh", nullptr, nullptr}, 1, items::VantoshShard, "Main boss 2 down", 0, {1.0f, 1.0f}, 13,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(12)},
    // 78 BossSleepyStar
    {"MAIN BOSSES", "3. Sleepy Star",
     "The third main boss sleeps in a lair in the Revav Ari Dimension. Storms there now come minutes apart, with a warning first. Use a Star Crystal on the lair altar.",
     {"Defeat Sleepy Star", nullptr, nullptr}, 1, items::StarCrystal, "Main boss 3 down", 0, {2.0f, 1.0f}, 13,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(13)},
    // 79 BossFirehouse
    {"MAIN BOSSES", "4. The Firehouse Employee",
     "The fourth main boss works at a Firehouse in the Jade Dimension. Build a Jade gate, follow a Firehouse Compass, and start the fight. It carries the Jade shard and the portal fluid.",
     {"Defeat the Firehouse employee", nullptr, nullptr}, 1, items::FirehouseCompass, "Main boss 4 down", 0, {3.0f, 1.0f}, 13,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(14)},
    // 80 JorvEndgame
    {"MAIN BOSSES", "Infinite dimensions",
     "Refit the Crucible Portal Gun with the employee's portal fluid at an Inferno forge (4 second pearls, 8 Jade crystal) to make Jorv's Portal Gun. Sneak and left-click blocks to sample them; R opens the tuning wheel that biases the next pocket.",
     {"Get Jorv's Portal Gun", nullptr, nullptr}, 1, items::JorvsPortalGun, "Endless pockets", 0, {4.0f, 1.0f}, 13,
     {{{items::JorvsPortalGun, 1}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(9) | bitOf(15)},
    // 81 RepulsionBatch
    {"GEL WORKS", "Blue by the bucket",
     "Repulsion gel is cheap: one Zodazed bark, one Zodazed soil, a Numeral Sol and a compact Zodazed fall make thirty, by hand. The Liquid Dispersal Gun loads it automatically, ten sprays per gel.",
     {"Carry 30 repulsion gel", nullptr, nullptr}, 1, items::RepulsionGel, "Bouncy surfaces", bitOf(18), {0.0f, 1.0f}, 14,
     {{{items::RepulsionGel, 30}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 82 LatteBottle
    {"GEL WORKS", "Bottled latte",
     "Make glass bottles (3 glass makes 3) and right-click the Liminal Latte sea with one, or sneak-spray it with the gun in water mode while carrying bottles.",
     {"Bottle latte water", nullptr, nullptr}, 1, items::LatteWaterBottle, "Progress recorded", 0, {0.0f, 2.0f}, 14,
     {{{ITEM_NONE, 0}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, 0},
    // 83 PropulsionBatch
    {"GEL WORKS", "Orange at speed",
     "Smelt latte water in a furnace: each bottle boils down to two propulsion powder. One powder turns ten repulsion gel into ten propulsion gel.",
     {"Carry 10 propulsion gel", nullptr, nullptr}, 1, items::PropulsionGel, "Fast surfaces", 0, {1.0f, 1.5f}, 14,
     {{{items::PropulsionGel, 10}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(17) | bitOf(18)},
    // 84 SlipstreamBatch
    {"GEL WORKS", "Slipstream",
     "Cut ten propulsion gel with one second stone for ten slipstream lubricant: the fastest surface there is, good for crossing enormous distances. Terrain has to stream in ahead of you, so it eases you off near unexplored edges.",
     {"Carry 10 slipstream lubricant", nullptr, nullptr}, 1, items::SlipstreamLubricant, "Very fast surfaces", 0, {2.0f, 1.5f}, 14,
     {{{items::SlipstreamLubricant, 10}, {ITEM_NONE, 0}, {ITEM_NONE, 0}}}, bitOf(19)},
    }};
    // The table is constant and lives until the program ends, so callers may hold references to
    // its rows. The prerequisites in it must stay free of cycles, because quests in a cycle would
    // wait for each other and never open. Quests 0, 23 and 82 require nothing and can be worked on
    // in a fresh journal; the chains of the others lead back to these. Most prerequisites have a
    // lower number than their quest, but 15 requires 66, and 73 requires 74 and 75, so code
    // walking the table once in order can't assume that prerequisites come first.
    return table;
}

// The index is both the page number and the value of AdventureQuestDef::chapter, so the order must
// match the rows: quest 50 has chapter 7, and entry 7 is JADE. These are page titles, separate
// from a row's own heading: quest 72 has the heading CRUCIBLE LABS but stands on the page CRUCIBLE
// (OPTIONAL). The array size is fixed by kAdventureChapterCount, so a name too many fails to
// compile, while a name too few leaves a null pointer at the end that adventureChapterName would
// hand out.
constexpr const char* kAdventureChapterNames[kAdventureChapterCount] = {
    "THE SIXFOLD PATH", "ZODAZED WORKSHOP", "TRAVEL SUPPLIES", "OVERWORLD",    "INFERNO",
    "SCATLING / SECOND", "REVAV ARI",       "JADE",            "WEED (SIDE)",  "THE FINAL HAND",
    "LIMINAL LATTE",    "SLIPPERY SCIENCE", "CRUCIBLE (OPTIONAL)", "MAIN BOSSES", "GEL WORKS",
};

} // namespace

// Gives the row of a quest as a reference into the shared table, without copying, so the rules can
// call it inside their loops over quests. The first call builds the table. It does not report a
// number that is no quest; callers for which that matters must test the number before the lookup,
// as adventureQuestAvailable and adventureProgressLine do, or they would read the last quest's
// data as if it had been asked for.
const AdventureQuestDef& adventureQuestDef(AdventureQuest q)
{
    // The explicit size_t gives std::min one type for both arguments, which are a byte and an int.
    // Quest 66 gives min(66, 84) = 66. COUNT is 85 and gives 84, SlipstreamBatch, and a stray 200
    // gives 84 too. No lower bound is needed because the byte is unsigned. The limit comes from
    // kAdventureQuestCount, which also sizes the array, so the two stay in step when quests are
    // added.
    return adventureQuestTable()[std::min<size_t>(static_cast<uint8_t>(q), kAdventureQuestCount - 1)];
}

// Accepts any int, so a caller that steps past either end gets the first or last title instead of
// reading outside the array. adventureQuestInChapter does not clamp in the same way: page 15 gets
// the title GEL WORKS here but has no quests there. Code that uses both for one page should
// therefore bring the page into 0 to 14 itself.
const char* adventureChapterName(int page)
{
    // Fifteen names give the indexes 0 to 14. Page -1 becomes 0, THE SIXFOLD PATH; page 7 stays 7,
    // JADE; page 15 becomes 14, GEL WORKS. The result points to a string literal, so the caller
    // must not free it.
    return kAdventureChapterNames[std::clamp(page, 0, kAdventureChapterCount - 1)];
}

// Tells whether a page shows a quest, either as its home chapter or through the second list in the
// switch. It answers for one pair at a time, so filling a page means asking about every quest. A
// quest can say yes on two pages: the 19 quests of chapter 0, numbers 0 to 17 and 22, each have
// exactly one further page, while the other 66 appear on their home page alone. Adding up quests
// page by page therefore counts those 19 twice.
bool adventureQuestInChapter(AdventureQuest quest, int page)
{
    // The pages below are written as ranges of quest numbers, so the enum is turned into an int
    // once. The ranges depend on the current numbering; moving a quest to another number means
    // changing them together with the row order, questRule and the main path in nextAdventureStep.
    const int q = static_cast<uint8_t>(quest);
    // Has to come before the row lookup. adventureQuestDef clamps COUNT to quest 84, whose chapter
    // is 14, so without this test "no quest" would show up as a quest of GEL WORKS.
    if (q >= kAdventureQuestCount)
        return false;
    // A row's node is laid out for this home page only. On the second page the same column and row
    // can already be taken: quest 6, at home on page 0, and quest 37, at home on page 5, both have
    // node {2, 2}, and page 5 shows both. Code that places quests on a page must therefore not use
    // node as it stands for a quest whose chapter differs from the page.
    if (adventureQuestDef(quest).chapter == page)
        return true;
    // The main path's quests also stand on their topical page.
    switch (page) {
    // Page 2 shows the opening quests beside its own 23 to 26. Quest 0 and quest 23 both require
    // nothing, so two separate starts are open on this page in a fresh journal. Quests 23 and 24
    // are also what nextAdventureStep offers before quest 1, and 25 and 26 what it offers before
    // quest 2.
    case 2: return q == 0 || q == 1;
    // Quests 2 and 3 both require just quest 1, so neither waits for the other. They are still
    // linked by the rules: completing quest 2 meets the objective of quest 3, and once quest 3 is
    // complete the recommendation no longer offers quest 2. The page's own quests are 27 to 29,
    // which also open after quest 1 and are not part of the main path.
    case 3: return q == 2 || q == 3;
    // Quests 4 and 5 join the page's own 30 to 34, which prepare them. Quests 30 and 31 are
    // offered before 4 through stepPrecursors, while 32, 33 and 34 are chosen for step 5 inside
    // nextAdventureStep itself, depending on whether a working forge is carried or quest 33 is
    // complete.
    case 4: return q == 4 || q == 5;
    // Three quests instead of two, because this page covers two places: 6 enters Scatling, 7
    // enters The Second and 8 obtains its shard. They form a chain, 7 requiring 6 and 8 requiring
    // 7. The page's own quests are their preparations: 35 for 6, 36 and 37 for 7, and 38 for 8.
    case 5: return q >= 6 && q <= 8;
    // Quest 9 enters Revav Ari and quest 10, which requires it, obtains the shard. The page's own
    // quests 39 and 40 are the steps offered before them. Quest 39 already opens with quest 7,
    // like quest 9 itself, while quest 40 waits for quest 9.
    case 6: return q == 9 || q == 10;
    // With its own 50 to 60 this page shows 13 quests, more than any page but page 0. Of those
    // eleven, nextAdventureStep ties only quest 60 to the main path, as the step before 12. The
    // chain from 50 to 59 is recommended only once no main path quest is open, when the choice
    // falls back to the lowest open number.
    case 7: return q == 11 || q == 12;
    // These two have chapter 0 and so also stand on the main page, but they are a side branch:
    // nextAdventureStep does not list them in its main path, and quest 15 does not require 14.
    // They are recommended only through the fallback to the lowest open number.
    case 8: return q == 13 || q == 14;
    // Quest 22 is tested apart because the numbers between belong elsewhere: a plain range of 15
    // to 22 would pull in 18 to 21, which are Zodazed quests of chapter 1. The four form a chain,
    // 15, 16, 17, 22, each requiring the one before. The page's own quests 61 and 62 open with
    // quest 15 and are offered before 17.
    case 9: return (q >= 15 && q <= 17) || q == 22;
    // Pages 0, 1 and 10 to 14 show their home quests alone and end here for the rest. Page numbers
    // outside 0 to 14 end here too, since no row has such a chapter, so they show nothing. A new
    // page that should repeat main path quests needs its own case.
    default: return false;
    }
}

// Tests one direct link of the quest graph and does not follow chains: the row of quest 15 names
// 66, but not 65, which 66 requires in turn. It takes the row rather than a quest number, so a
// caller can look the row up once and test it against many quests, for example to draw the links
// into one quest. It says nothing about progress; adventureQuestAvailable compares both whole
// masks with the completed words instead.
bool adventureQuestRequires(const AdventureQuestDef& def, AdventureQuest quest)
{
    // The number decides which mask is read, 0 to 63 in requiresMask and 64 to 84 in requiresHi.
    // It comes from an unsigned byte, so it is never negative and neither shift below can go under
    // zero.
    const int q = static_cast<uint8_t>(quest);
    // The split is needed because shifting a 64-bit value by 64 or more is undefined. In the row
    // of quest 15, asking for quest 12 finds bit 12 set and gives true. Asking for quest 14 finds
    // bit 14 clear and gives false, since the Weed shard's quest is not among the requirements.
    if (q < 64)
        return (def.requiresMask >> q) & 1;
    // The count is tested first and && stops there, so COUNT and larger values give false before
    // the shift; 200 would otherwise shift by 136. In the row of quest 15, quest 66 shifts by 2
    // and finds the bit set. In the row of quest 73, quest 75 shifts by 11 and is found as well,
    // while quest 72 shifts by 8 and is not, although 74 and 75 both require it.
    return q < kAdventureQuestCount && ((def.requiresHi >> (q - 64)) & 1);
}

} // namespace tevak2
