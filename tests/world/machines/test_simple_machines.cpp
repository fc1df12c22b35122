/*
 * Steps single machines directly on bare slot arrays, one call per tick, without the simulation
 * around them; the derrick alone also needs a World to look for oil. Progress, burn time, heat and
 * elen sit as counts in slots of the same array as the items, so a test can start a machine in any
 * state by writing those slots. Most tests then run a machine up to the edge of a rule and one
 * tick past it. The item and recipe tables must be set up before any step or lookup.
 */
#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "support/Items.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/Campfire.h"
#include "world/machines/CombustionChamber.h"
#include "world/machines/Furnace.h"
#include "world/machines/MetalFoundry.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/PoweredMachines.h"

#include <gtest/gtest.h>

#include <array>

namespace tevak2 {
namespace {

using test::stackOf;

// Called first by the tests that look up smelt results and burn times, since those lookups read
// the tables filled here.
void setUpSimpleMachineTables()
{
    BlockRegistry::init();
    Crafting::init();
}

TEST(FurnaceStep, IronOreWithPlanksSmeltsOneIngotPerCookTime)
{
    setUpSimpleMachineTables();
    ContainerStore::Slots s{};
    const ItemId ore = itemOfBlock(BlockId::IronOre);
    s[0] = stackOf(ore, 2);
    s[1] = stackOf(itemOfBlock(BlockId::Planks), 4);
    const ItemId ingot = Crafting::getSmeltResult(ore);
    // Without a recipe the output checks below would mean nothing, so the test stops here.
    ASSERT_NE(ingot, ITEM_NONE);
    // Stops one tick short of the 200 that one ingot takes: progress stands at 199 and the output
    // is still empty. The next call finishes the ingot, takes one ore and puts progress back to 0.
    for (int t = 0; t < 199; ++t)
        Furnace::tick(BlockId::Furnace, s);
    EXPECT_TRUE(s[2].empty());
    EXPECT_EQ(s[5].count, 199);
    // State counts are carried by a stack of item id 1, as an item slot would carry them.
    EXPECT_EQ(s[5].id, 1);
    Furnace::tick(BlockId::Furnace, s);
    EXPECT_EQ(s[2].id, ingot);
    EXPECT_EQ(s[2].count, Crafting::getSmeltResultCount(ore));
    EXPECT_EQ(s[0].count, 1);
    EXPECT_EQ(s[5].count, 0);
    // Burn length of the plank taken; a second plank only once it ran down.
    EXPECT_EQ(s[4].count, Crafting::getBurnTime(itemOfBlock(BlockId::Planks)));
}

TEST(FurnaceStep, FullOutputResetsProgressAndTakesNoFuel)
{
    setUpSimpleMachineTables();
    ContainerStore::Slots s{};
    const ItemId ore = itemOfBlock(BlockId::IronOre);
    const ItemId ingot = Crafting::getSmeltResult(ore);
    s[0] = stackOf(ore, 1);
    s[1] = stackOf(items::Coal, 3);
    s[2] = stackOf(ingot, ItemRegistry::get(ingot).maxStack);
    // Progress from earlier work is lost once the output has no room: 50 falls to 0 in one tick,
    // and the coal stays unlit.
    s[5] = stackOf(1, 50);
    Furnace::tick(BlockId::Furnace, s);
    EXPECT_EQ(s[5].count, 0);
    EXPECT_EQ(s[1].count, 3);
    EXPECT_EQ(s[3].count, 0);
}

// One fuel item lasts its burn time to the tick; the next is taken only on the
// tick after the fire reached zero, and a spent fire never goes below zero.
TEST(FurnaceStep, FuelBurnsDownOneTickAtATimeAndTheNextIsLitOnceSpent)
{
    setUpSimpleMachineTables();
    const ItemId planks = itemOfBlock(BlockId::Planks);
    const int burn = Crafting::getBurnTime(planks);
    ASSERT_GT(burn, 1);
    ContainerStore::Slots s{};
    s[0] = stackOf(itemOfBlock(BlockId::IronOre), 16);
    s[1] = stackOf(planks, 4);
    // One fuel item spans burn + 1 ticks, counting the tick that shows zero. With a burn time of
    // 300, tick 1 shows 300, tick 301 shows 0 and tick 302 lights the next plank. The last pass of
    // the loop lights the third.
    for (int t = 1; t <= 2 * (burn + 1) + 1; ++t) {
        Furnace::tick(BlockId::Furnace, s);
        // Counts the refuels after the first: with a burn time of 300, tick 302 gives 301 / 301 =
        // 1, which leaves 3 - 1 = 2 planks in the slot.
        const int lit = (t - 1) / (burn + 1);
        ASSERT_EQ(s[3].count, burn - (t - 1) % (burn + 1)) << "tick " << t;
        ASSERT_EQ(s[1].count, 3 - lit) << "tick " << t;
        ASSERT_EQ(s[4].count, burn) << "tick " << t;
    }

    // The first four numbers are the state before a single tick, the After fields the state
    // following it. In the ember case the last unit of fire is spent and still pays for that
    // tick's progress, 40 to 41.
    struct Case {
        const char* what;
        int ore, fuel, burnLeft, progress;
        int burnLeftAfter, fuelAfter, progressAfter;
    };
    const ItemId ore = itemOfBlock(BlockId::IronOre);
    for (const Case c : {Case{"nothing to cook, fire runs down", 0, 3, 2, 0, 1, 3, 0},
                         Case{"nothing to cook, spent fire stays out", 0, 3, 0, 0, 0, 3, 0},
                         Case{"last ember still cooks", 1, 0, 1, 40, 0, 0, 41},
                         Case{"no fire and no fuel loses progress", 1, 0, 0, 40, 0, 0, 0}}) {
        ContainerStore::Slots m{};
        // A count of 0 leaves the slot truly empty instead of holding an item with no count.
        if (c.ore > 0)
            m[0] = stackOf(ore, c.ore);
        if (c.fuel > 0)
            m[1] = stackOf(planks, c.fuel);
        m[3] = stackOf(1, c.burnLeft);
        m[5] = stackOf(1, c.progress);
        Furnace::tick(BlockId::Furnace, m);
        EXPECT_EQ(m[3].count, c.burnLeftAfter) << c.what;
        EXPECT_EQ(m[1].count, c.fuelAfter) << c.what;
        EXPECT_EQ(m[5].count, c.progressAfter) << c.what;
    }
}

TEST(FurnaceStep, DistillerDistilsWhatTheFurnaceRefuses)
{
    setUpSimpleMachineTables();
    for (const BlockId block : {BlockId::Distiller, BlockId::Furnace}) {
        ContainerStore::Slots s{};
        s[0] = stackOf(items::EphedrineInfusedAnimalUrine, 1);
        s[1] = stackOf(items::Coal, 1);
        // Runs each block for its own cook time, long enough for exactly one item if the block
        // accepts the input.
        for (int t = 0; t < Furnace::cookTicks(block); ++t)
            Furnace::tick(block, s);
        if (block == BlockId::Distiller)
            EXPECT_EQ(s[2].id, items::Ephedrine);
        else
            EXPECT_TRUE(s[2].empty());
    }
    // Against the plain furnace's 200 ticks.
    EXPECT_EQ(Furnace::cookTicks(BlockId::MarbleFurnace), 133);
}

TEST(CombustionChamberStep, OneCoalBurnsItsBurnTimeAtFifteenElen)
{
    setUpSimpleMachineTables();
    ContainerStore::Slots s{};
    s[1] = stackOf(items::Coal, 1);
    const int burn = Crafting::getBurnTime(items::Coal);
    for (int t = 0; t < 10; ++t)
        EXPECT_TRUE(CombustionChamber::tick(s));
    // The tick that lights the coal already counts as a burning tick, so ten calls leave burn - 10
    // and 10 * 15 = 150 elen.
    EXPECT_EQ(CombustionChamber::burnTicksRemaining(s), burn - 10);
    EXPECT_EQ(CombustionChamber::elen(s), 150);
    EXPECT_TRUE(s[1].empty());
    int burnt = 10;
    // Ends by itself: tick returns false once the fire is out and no fuel is left, and that last
    // call adds no elen.
    while (CombustionChamber::tick(s))
        ++burnt;
    EXPECT_EQ(burnt, burn);
    EXPECT_EQ(CombustionChamber::elen(s), 15 * burn);
}

TEST(MetalFoundryStep, LavaHeatCapAndSteelCost)
{
    setUpSimpleMachineTables();
    ContainerStore::Slots hot{};
    hot[3] = stackOf(items::LavaBucket, 1);
    // A lava bucket gives 20 heat and is used only if all of it fits under 100: 85 + 20 would
    // overflow, 80 + 20 just fits. The empty bucket stays in the same slot.
    hot[26] = stackOf(1, 85);
    MetalFoundry::tick(hot);
    EXPECT_EQ(hot[3].id, items::LavaBucket);
    EXPECT_EQ(hot[26].count, 85);
    hot[26].count = 80;
    MetalFoundry::tick(hot);
    EXPECT_EQ(hot[3].id, items::Bucket);
    EXPECT_EQ(hot[26].count, 100);

    ContainerStore::Slots few{};
    // Steel needs 4 coal for 1 iron. The lava supplies heat, so the missing coal is all that stops
    // the work.
    few[0] = stackOf(items::Coal, 3);
    few[1] = stackOf(items::IronIngot, 1);
    few[3] = stackOf(items::LavaBucket, 1);
    for (int t = 0; t < 80; ++t)
        EXPECT_FALSE(MetalFoundry::tick(few));
    EXPECT_TRUE(few[2].empty());

    // The inputs may sit either way round.
    ContainerStore::Slots steel{};
    steel[1] = stackOf(items::Coal, 4);
    steel[0] = stackOf(items::IronIngot, 1);
    steel[3] = stackOf(items::LavaBucket, 1);
    int done = 0;
    for (int t = 0; t < 40; ++t)
        done += MetalFoundry::tick(steel) ? 1 : 0;
    EXPECT_EQ(done, 1);
    EXPECT_EQ(steel[2].id, items::SteelIngot);
    EXPECT_TRUE(steel[0].empty() && steel[1].empty());
    // The lava's 20 heat less 1 for the finished alloy.
    EXPECT_EQ(steel[26].count, 19);
}

TEST(PoweredMachineSteps, DerrickPumpsTheShallowestOilAndRefineryCostsExactElen)
{
    setUpSimpleMachineTables();
    World w;
    const glm::ivec3 head(2, 70, 2);
    w.setBlock(head.x, head.y, head.z, BlockId::OilDerrick);
    w.setBlock(2, 58, 2, BlockId::OilBlock);
    w.setBlock(2, 50, 2, BlockId::OilBlock);
    ContainerStore::Slots d{};
    // Too little for even one tick of work, which averages 480 / 60 = 8 elen.
    PowerGrid::setElen(d, 7);
    EXPECT_FALSE(PoweredMachines::tickDerrick(d, w, head).changed);
    PowerGrid::setElen(d, 480);
    PoweredMachines::ProcessResult last;
    // Only the result of the final call is kept, so the oil has to arrive exactly on tick 60, from
    // y = 58 rather than the deeper y = 50.
    for (int t = 0; t < 60; ++t)
        last = PoweredMachines::tickDerrick(d, w, head);
    EXPECT_TRUE(last.drained && last.produced);
    EXPECT_EQ(last.drainedCell, glm::ivec3(2, 58, 2));
    EXPECT_EQ(d[2].count, 1);
    EXPECT_EQ(PowerGrid::elen(d), 0);

    World deep;
    deep.setBlock(0, 5, 0, BlockId::OilBlock);
    // The reach is 64 blocks down: oil at y = 5 is 65 below a head at 70 but 64 below one at 69.
    EXPECT_FALSE(PoweredMachines::findReservoir(deep, {0, 70, 0}));
    EXPECT_TRUE(PoweredMachines::findReservoir(deep, {0, 69, 0}));

    ContainerStore::Slots r{};
    r[0] = stackOf(items::Coal, 3);
    PowerGrid::setElen(r, 1000);
    EXPECT_FALSE(PoweredMachines::tickRefinery(r).changed);
    r[0] = stackOf(itemOfBlock(BlockId::OilBlock), 3);
    // Pays for exactly one rubber, 480 / 80 = 6 elen a tick, so two of the three oil blocks
    // remain.
    PowerGrid::setElen(r, 480);
    int produced = 0;
    for (int t = 0; t < 80; ++t)
        produced += PoweredMachines::tickRefinery(r).produced ? 1 : 0;
    EXPECT_EQ(produced, 1);
    EXPECT_EQ(r[2].id, items::Rubber);
    EXPECT_EQ(r[0].count, 2);
    EXPECT_EQ(PowerGrid::elen(r), 0);
}

TEST(CampfireCooking, FoodSlotsFillAndCookInWholeSeconds)
{
    setUpSimpleMachineTables();
    ContainerStore::Slots s{};
    EXPECT_FALSE(Campfire::addFood(s, items::Apple));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Campfire::addFood(s, items::RawBeef));
    // Refused because all four food slots are taken, whereas the apple above was refused with the
    // slots empty.
    EXPECT_FALSE(Campfire::addFood(s, items::RawFish));
    // Seconds add up over calls: 9 + 0 + 1 reaches the 10 that beef needs, and a call with 0
    // seconds brings it no further.
    EXPECT_TRUE(Campfire::tickCooking(s, 9).empty());
    EXPECT_TRUE(Campfire::tickCooking(s, 0).empty());
    const std::vector<ItemId> cooked = Campfire::tickCooking(s, 1);
    EXPECT_EQ(cooked, std::vector<ItemId>(4, items::CookedBeef));
    EXPECT_FALSE(Campfire::hasFood(s));
    EXPECT_EQ(Campfire::cookResult(items::Berry), items::RoastedBerry);
}

// One alloy's worth of ticks from a set start: whether it finished, and what
// the output, the inputs and the heat hold afterwards. The rows sit on both
// sides of each rule: room in the output, its kind, the heat, the input order.
TEST(MetalFoundryStep, AlloyRulesOnBothSidesOfEachEdgeAndAStoppedAlloyStartsOver)
{
    ItemRegistry::init();
    const int full = ItemRegistry::get(items::SteelIngot).maxStack;
    struct Row {
        const char* name;
        ItemStack in0, in1, out;
        int heat;
        bool done;
        int outCount, in0Left, heatLeft;
    };
    const ItemStack coal = stackOf(items::Coal, 4);
    const ItemStack iron = stackOf(items::IronIngot, 1);
    // An alloy costs 1 heat, so the row starting with 1 still finishes and ends at 0. In rows that
    // must not finish, the output, input and heat stay as they were. The first input left is 1 in
    // the last row, since iron sits in slot 0 there.
    const Row rows[] = {
        {"output one short of full", coal, iron, stackOf(items::SteelIngot, full - 1), 5, true, full, 0, 4},
        {"output full", coal, iron, stackOf(items::SteelIngot, full), 5, false, full, 4, 5},
        {"output holds another alloy", coal, iron, stackOf(items::MagneticDilbyIngot, 1), 5, false, 1, 4, 5},
        {"last heat", coal, iron, ItemStack{}, 1, true, 1, 0, 0},
        {"no heat", coal, iron, ItemStack{}, 0, false, 0, 4, 0},
        {"dilby inputs swapped", stackOf(items::JorvIngot, 1), stackOf(items::NeodymiumIngot, 1), ItemStack{}, 5,
         true, 1, 0, 4},
        {"swapped coal one short", iron, stackOf(items::Coal, 3), ItemStack{}, 5, false, 0, 1, 5},
    };
    for (const Row& r : rows) {
        std::array<ItemStack, 27> s{};
        s[0] = r.in0;
        s[1] = r.in1;
        s[2] = r.out;
        s[26] = stackOf(1, r.heat);
        int done = 0;
        // Exactly one alloy time, so an allowed alloy finishes on the last call and a second
        // cannot.
        for (int t = 0; t < MetalFoundry::kAlloyTicks; ++t)
            done += MetalFoundry::tick(s) ? 1 : 0;
        EXPECT_EQ(done, r.done ? 1 : 0) << r.name;
        EXPECT_EQ(s[2].count, r.outCount) << r.name;
        EXPECT_EQ(s[0].count, r.in0Left) << r.name;
        EXPECT_EQ(s[26].count, r.heatLeft) << r.name;
    }

    // Work stopped halfway starts over: the heat runs out, comes back, and a
    // whole alloy time passes again before the ingot.
    std::array<ItemStack, 27> s{};
    s[0] = coal;
    s[1] = iron;
    s[26] = stackOf(1, 3);
    for (int t = 0; t < MetalFoundry::kAlloyTicks / 2; ++t)
        MetalFoundry::tick(s);
    s[26].count = 0;
    // One tick without heat is enough to clear the progress kept in slot 25.
    MetalFoundry::tick(s);
    EXPECT_EQ(s[25].count, 0);
    s[26].count = 3;
    int ticks = 0;
    // The finishing call leaves the loop before ticks is raised, hence kAlloyTicks - 1 below. Kept
    // progress would end it about half as early; the bound stops the loop if no ingot comes.
    while (ticks < 2 * MetalFoundry::kAlloyTicks && !MetalFoundry::tick(s))
        ++ticks;
    EXPECT_EQ(ticks, MetalFoundry::kAlloyTicks - 1);
}

} // namespace
} // namespace tevak2
