// Machine rules at their edges: recipe thresholds and the catalog the hub shows,
// a hub order's smallest amount and what the hub feeds each member, the powered
// steps' length, the drill's memory, the slots a guest may write, the scan's
// reach and bars, and a dungeon gate's exit at the world's floor.
#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "support/Items.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/JadeRecipes.h"
#include "world/machines/MachineSimulation.h"
#include "world/machines/MachineSlots.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/PoweredMachines.h"
#include "world/machines/TechScan.h"
#include "world/machines/VoroRadeveve.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace tevak2 {
namespace {

using test::stackOf;

// Each of the three recipes is tried at exactly its input counts and again with a single
// ingredient one short: 4 chips, 4 electric and 1 glass make the OreGadget, while 3 chips with the
// rest unchanged make nothing. A threshold that moves up fails the first kind of row, one that
// moves down the second.
TEST(MachineEdges, GadgetFactoryRecipeThresholds)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    const JadeMachines::MachineOrder none;
    const ItemId glass = itemOfBlock(BlockId::Glass);
    const ItemId stoneOre = itemOfBlock(BlockId::FireGeodeOre);
    struct Case {
        int chips, electric, glassCount, kinetic, ore;
        bool rear;
        ItemId product; // ITEM_NONE: no recipe
    };
    // The last row repeats the inputs of the first with the rear flag off, so only that flag can
    // account for the absent product.
    const Case cases[] = {
        {4, 4, 1, 0, 0, true, items::OreGadget},
        {3, 4, 1, 0, 0, true, ITEM_NONE},
        {4, 3, 1, 0, 0, true, ITEM_NONE},
        {4, 4, 0, 0, 0, true, ITEM_NONE},
        {8, 0, 0, 12, 0, true, items::KineticMachineFrame},
        {7, 0, 0, 12, 0, true, ITEM_NONE},
        {8, 0, 0, 11, 0, true, ITEM_NONE},
        {4, 0, 0, 4, 1, true, items::UnstableDimensionalGadget},
        {4, 0, 0, 3, 1, true, ITEM_NONE},
        {4, 4, 1, 0, 0, false, ITEM_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chips << " chips, " << c.electric << " electric, " << c.glassCount
                                        << " glass, " << c.kinetic << " kinetic, rear " << c.rear);
        ContainerStore::Slots s{};
        // Ingredients are packed without gaps, since a zero count takes no slot: {8, 0, 0, 12, 0}
        // puts the chips in slot 0 and the kinetic ingots in slot 1. No row needs more than three
        // slots, which is the factory front's input count.
        int slot = 0;
        for (const auto& [item, count] : {std::pair{items::SiliconChip, c.chips}, std::pair{items::ElectricIngot, c.electric},
                                          std::pair{glass, c.glassCount}, std::pair{items::KineticIngot, c.kinetic},
                                          std::pair{stoneOre, c.ore}})
            if (count > 0)
                s[static_cast<size_t>(slot++)] = stackOf(item, count);
        // The world stays empty, so the rear is known to the recipe only through the state kept in
        // the aux slot.
        MachineSlots::setState(s[JadeMachines::kAuxSlot], c.rear ? 1 : 0);
        const JadeMachines::Recipe r =
            JadeMachines::processorRecipe(w, {0, 64, 0}, BlockId::GadgetFactoryFront, s, none);
        // An invalid recipe and a valid one with no outputs both count as no product. The other
        // branch asserts before it reads outputs[0], which would mean nothing without an output.
        if (c.product == ITEM_NONE) {
            EXPECT_FALSE(r.valid && r.outputCount > 0);
        } else {
            ASSERT_TRUE(r.valid);
            ASSERT_EQ(r.outputCount, 1);
            EXPECT_EQ(r.outputs[0].item, c.product);
            EXPECT_EQ(r.outputs[0].count, 1);
        }
    }
}

// The order travels the whole way a player's command does, from the hub's slots through one
// simulation tick to the vault store, and is then read back. The kept amount lies between 1 and
// 1000000: -5 becomes 1, and 1000001 becomes 1000000.
TEST(MachineEdges, HubOrderAmountIsAtLeastOne)
{
    BlockRegistry::init();
    Crafting::init();
    const std::pair<int, int> amounts[] = {{1, 1}, {0, 1}, {-5, 1}, {2, 2}, {1000000, 1000000}, {1000001, 1000000}};
    for (const auto& [asked, kept] : amounts) {
        SCOPED_TRACE(asked);
        World w;
        ContainerStore cs;
        AutomationVaultStore vaults;
        const glm::ivec3 hub(0, 64, 0);
        const glm::ivec3 refiner(2, 64, 0);
        w.setBlock(0, 64, 0, BlockId::MachineManagementHub);
        // The wire at x = 1 joins the hub at x = 0 to the refiner at x = 2.
        w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
        w.setBlock(2, 64, 0, BlockId::RubberRefiner);
        cs.at(hub);
        cs.at(refiner);
        // Queueing only writes the command into the hub's slots, with 2, 64, 0 naming the refiner.
        // The tick has to come before the order is read.
        JadeMachines::queueHubCommand(cs.at(hub).data(), JadeMachines::HubCommandType::SetOrder, 2, 64, 0, 0, asked,
                                      false, "");
        MachineSimulation::tick(w, cs, &vaults);
        const JadeMachines::MachineOrder o = JadeMachines::machineOrder(vaults, hub, refiner);
        EXPECT_TRUE(o.configured);
        EXPECT_EQ(o.amount, kept);
        // Each pass builds a new World, so whatever JadeMachines holds for this one is dropped
        // before it is destroyed. The checks above are EXPECT rather than ASSERT, so a failed
        // amount still reaches this call.
        JadeMachines::forgetWorld(w);
    }
}

// The oil is one connected body of four cells, three in a row and one on top of the first. Limits
// of 100 and 4 both give all four, 3 cuts the search short, and 0 gives nothing although the start
// itself is oil.
TEST(MachineEdges, ReservoirBlobStopsAtTheOilOrTheLimit)
{
    BlockRegistry::init();
    World w;
    for (int x = 0; x < 3; ++x)
        w.setBlock(x, 20, 0, BlockId::OilBlock);
    w.setBlock(0, 21, 0, BlockId::OilBlock);
    const glm::ivec3 start(0, 20, 0);
    const std::pair<int, size_t> limits[] = {{100, 4}, {4, 4}, {3, 3}, {1, 1}, {0, 0}};
    for (const auto& [limit, cells] : limits)
        EXPECT_EQ(TechScan::reservoirBlob(w, start, limit).size(), cells) << limit;
    // A start that is not oil gives an empty result, even with oil three cells away in the same
    // row; the search does not look for the nearest oil.
    EXPECT_TRUE(TechScan::reservoirBlob(w, {5, 20, 0}, 100).empty());
}


// Each member is offered one item it accepts and one it does not, from the same vault. Both the
// slot the item lands in and the vault's remaining counts are checked.
TEST(MachineEdges, HubFeedsEachMemberOnlyWhatItTakes)
{
    BlockRegistry::init();
    Crafting::init();
    struct Row {
        BlockId member;
        ItemId takes;
        size_t slot;
    };
    // The combustion chamber's coal belongs in slot 1; the other members take their item in slot
    // 0.
    const Row rows[] = {
        {BlockId::CombustionChamber, items::Coal, 1},
        {BlockId::Refinery, itemOfBlock(BlockId::OilBlock), 0},
        {BlockId::ElectricSmelter, itemOfBlock(BlockId::IronOre), 0},
        {BlockId::OreMiningDrill, items::DiamondPickaxe, 0},
        {BlockId::ChipManufacturer, items::SiliconChunk, 0},
        {BlockId::WireFactory, items::ElectricIngot, 0},
        {BlockId::CrystalGrowthChamber, itemOfBlock(BlockId::JadeCrystal), 0},
    };
    const ItemId refused = itemOfBlock(BlockId::Dirt);
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.member));
        World w;
        ContainerStore cs;
        AutomationVaultStore vaults;
        const glm::ivec3 hub(0, 64, 0);
        const glm::ivec3 member(2, 64, 0);
        w.setBlock(0, 64, 0, BlockId::MachineManagementHub);
        w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
        w.setBlock(2, 64, 0, r.member);
        cs.at(hub);
        cs.at(member);
        vaults.add(hub, r.takes, 5);
        // Dirt lies beside the accepted item, so a hub that pushed stock without asking the member
        // would leave fewer than 5 here.
        vaults.add(hub, refused, 5);
        // The hub moves items once every 20 ticks.
        for (int t = 0; t < 20; ++t)
            JadeMachines::tickAutomationNetwork(w, cs, vaults, hub, cs.at(hub));
        const ContainerStore::Slots& s = cs.at(member);
        EXPECT_EQ(s[r.slot].id, r.takes);
        EXPECT_GT(s[r.slot].count, 0);
        // Nothing may be lost or doubled on the way: if one item moved, the vault holds 4, and if
        // all five moved, 0. The size of a transfer is left open, as long as it is at least one.
        EXPECT_EQ(vaults.count(hub, r.takes), 5 - s[r.slot].count);
        EXPECT_EQ(vaults.count(hub, refused), 5);
        JadeMachines::forgetWorld(w);
    }
}

// Feeds the inputs of every catalog row back into processorRecipe, once with no order and once
// with an order for that row. What the hub displays and what the machine makes must agree in item,
// count and required inputs.
TEST(MachineEdges, CatalogRowsAreWhatTheMachineMakes)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    const JadeMachines::MachineOrder none;
    for (BlockId type : {BlockId::SaturationChamber, BlockId::RubberExtractor, BlockId::RubberRefiner,
                         BlockId::SiliconFrameConstructor, BlockId::ChipManufacturer, BlockId::WireFactory,
                         BlockId::HeatsyncFactoryController, BlockId::FrameAssemblerController,
                         BlockId::ElectricAlloyerController}) {
        const auto& rows = JadeMachines::recipeCatalog(type);
        // An empty catalog would skip the loop below and pass without checking anything.
        ASSERT_FALSE(rows.empty()) << static_cast<int>(type);
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "machine " << static_cast<int>(type) << " row " << i);
            const JadeMachines::MachineRecipeSummary& row = rows[i];
            ContainerStore::Slots s{};
            size_t slot = 0;
            for (const auto& [item, count] : row.inputs)
                s[slot++] = stackOf(item, count);
            JadeMachines::MachineOrder order;
            order.configured = order.active = true;
            // An order names its recipe by its index in the catalog, so the order of the rows
            // matters to orders as well as to the display.
            order.recipe = static_cast<int>(i);
            for (const JadeMachines::MachineOrder& o : {none, order}) {
                // Each pass works on its own copy, so nothing the first call may leave in the
                // slots reaches the second.
                ContainerStore::Slots copy = s;
                const JadeMachines::Recipe r = JadeMachines::processorRecipe(w, {0, 64, 0}, type, copy, o);
                // Only the pass without an order may be skipped. An active order that yields no
                // valid recipe fails at the assertion below.
                if (!o.active && !r.valid)
                    continue; // a multiblock without its frame runs only by order
                ASSERT_TRUE(r.valid);
                ASSERT_GE(r.outputCount, 1);
                EXPECT_EQ(r.outputs[0].item, row.output);
                EXPECT_EQ(r.outputs[0].count, row.outputCount);
                EXPECT_TRUE(JadeMachines::hasInputs(copy, r));
                // Taking one item from the first filled slot must leave the recipe short, which
                // proves that the row does not list more of that input than the recipe needs. A
                // row with no filled slot has nothing to take, and short_ then skips the check.
                ContainerStore::Slots fewer = copy;
                bool short_ = false;
                for (size_t k = 0; k < slot; ++k)
                    if (fewer[k].count > 0 && !short_) {
                        --fewer[k].count;
                        short_ = true;
                    }
                if (short_) {
                    EXPECT_FALSE(JadeMachines::hasInputs(fewer, r));
                }
            }
        }
    }
}

// Counts calls from 1 until the first one that produces, which must be the call numbered by the
// machine's tick constant, neither one earlier nor one later.
TEST(MachineEdges, PoweredStepsFinishOnTheirLastTick)
{
    BlockRegistry::init();
    Crafting::init();
    struct Case {
        ItemId input;
        int ticks;
        PoweredMachines::ProcessResult (*step)(std::array<ItemStack, 27>&);
    };
    const Case cases[] = {
        {itemOfBlock(BlockId::OilBlock), PoweredMachines::kRefineryTicks, PoweredMachines::tickRefinery},
        {itemOfBlock(BlockId::IronOre), PoweredMachines::kSmelterTicks, PoweredMachines::tickSmelter},
    };
    for (const Case& c : cases) {
        ContainerStore::Slots s{};
        s[0] = stackOf(c.input, 4);
        // Ample elen, so that the length of the step and not a lack of power decides when it ends.
        PowerGrid::setElen(s, 100000);
        int first = 0;
        // The bound of three full lengths ends the loop for a machine that never produces; first
        // then stays 0 and the comparison fails instead of the test hanging.
        for (int t = 1; t <= 3 * c.ticks && first == 0; ++t)
            if (c.step(s).produced)
                first = t;
        EXPECT_EQ(first, c.ticks) << c.input;
    }
}

// Reads the recipe once with a real block under the drill and once after that block has turned to
// air. Both calls share the world, position and slots, so whatever the drill kept from the first
// reading is there for the second.
TEST(MachineEdges, DrillRemembersTheBlockBelowWhenItCannotReadIt)
{
    BlockRegistry::init();
    Crafting::init();
    const JadeMachines::MachineOrder none;
    for (BlockId below : {BlockId::Stone, BlockId::IronOre, BlockId::Dirt}) {
        SCOPED_TRACE(static_cast<int>(below));
        World w;
        const glm::ivec3 at(0, 64, 0);
        w.setBlock(0, 63, 0, below);
        ContainerStore::Slots s{};
        s[0] = stackOf(items::DiamondPickaxe, 1);
        const JadeMachines::Recipe seen = JadeMachines::processorRecipe(w, at, BlockId::OreMiningDrill, s, none);
        // The first reading must give a product, or the comparison below would have nothing to
        // hold the remembered recipe to.
        ASSERT_TRUE(seen.valid && seen.outputCount >= 1);
        w.setBlock(0, 63, 0, BlockId::Air);
        const JadeMachines::Recipe remembered = JadeMachines::processorRecipe(w, at, BlockId::OreMiningDrill, s, none);
        ASSERT_TRUE(remembered.valid && remembered.outputCount == seen.outputCount);
        EXPECT_EQ(remembered.outputs[0].item, seen.outputs[0].item);
        EXPECT_EQ(remembered.outputs[0].count, seen.outputs[0].count);
    }
}

// The submitted set offers five diamonds in each of 20 slots and the authoritative set starts
// empty, so a count of 5 afterwards marks exactly the slots the merge let through.
TEST(MachineEdges, ClientMergeTakesOnlyTheSlotsAMachineShows)
{
    struct Shown {
        BlockId type;
        int in, out;
    };
    const Shown machines[] = {
        {BlockId::ChipManufacturer, 1, 1},   {BlockId::SaturationChamber, 2, 1}, {BlockId::TreeGrowthTerrarium, 1, 4},
        {BlockId::GadgetFactoryFront, 3, 1}, {BlockId::GadgetFactoryRear, 2, 1},
    };
    for (const auto& [type, in, out] : machines) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(JadeMachines::inputSlots(type), in);
        EXPECT_EQ(JadeMachines::outputSlots(type), out);
        ContainerStore::Slots auth{};
        ContainerStore::Slots sub{};
        for (size_t i = 0; i < 20; ++i)
            sub[i] = stackOf(items::Diamond, 5);
        MachineSimulation::mergeClientSlots(type, auth, sub);
        for (int i = 0; i < 20; ++i) {
            // Inputs run from slot 0 and outputs from kOutputFirst. For the terrarium, with 1 and
            // 4, that is slot 0 and the four slots from kOutputFirst on; the rest must stay at 0.
            const bool shown = i < in || (i >= JadeMachines::kOutputFirst && i < JadeMachines::kOutputFirst + out);
            EXPECT_EQ(auth[static_cast<size_t>(i)].count, shown ? 5 : 0) << i;
        }
    }
    // The hub's arm bit survives even where its slot held nothing.
    ContainerStore::Slots hub{};
    ContainerStore::Slots hubSub{};
    hubSub[JadeMachines::kOutputLimitSlot] = stackOf(1, 0x8000);
    MachineSimulation::mergeClientSlots(BlockId::MachineManagementHub, hub, hubSub);
    // The bit travels in a stack's count, so the slot must also hold some item; which one is left
    // open.
    EXPECT_NE(hub[JadeMachines::kOutputLimitSlot].id, ITEM_NONE);
    EXPECT_EQ(hub[JadeMachines::kOutputLimitSlot].count & 0x8000, 0x8000);
}

// Reach is measured on each axis by itself: 48 blocks away is seen and 49 is not. The centre at y
// = 100 keeps the tested heights between 51 and 160, clear of the world's floor.
TEST(MachineEdges, ScanReachIsACubeOnEveryAxis)
{
    BlockRegistry::init();
    const glm::ivec3 centre(0, 100, 0);
    struct Case {
        glm::ivec3 offset;
        bool seen;
    };
    // The mixed offsets, such as {10, 60, 0}, are well within reach on two axes and beyond it on
    // the third, so a check that leaves out an axis would count them.
    const Case cases[] = {
        {{48, 0, 0}, true},  {{-48, 0, 0}, true},  {{0, 48, 0}, true},   {{0, 0, -48}, true},
        {{49, 0, 0}, false}, {{0, -49, 0}, false}, {{0, 0, 49}, false},  {{10, 60, 0}, false},
        {{10, 0, 60}, false}, {{60, 10, 10}, false}, {{0, 10, -60}, false},
    };
    for (const Case& c : cases) {
        World w;
        ContainerStore cs;
        const glm::ivec3 at = centre + c.offset;
        w.setBlock(at.x, at.y, at.z, BlockId::ElectricSmelter);
        cs.at(at);
        const TechScan::ScanResult r = TechScan::scan(w, cs, centre, {INT32_MIN, 0, 0});
        EXPECT_EQ(r.machines, c.seen ? 1 : 0) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    }
}

// A running machine's scan bar fills exactly on the tick the machine itself finishes.
TEST(MachineEdges, ScanBarFillsOnTheTickEachPoweredMachineFinishes)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    ContainerStore cs;
    const glm::ivec3 gen(0, 64, 0);
    w.setBlock(gen.x, gen.y, gen.z, BlockId::CombustionChamber);
    // The wires run from x = 1 to 7 along z = 0, and the three machines stand beside them at z =
    // 1, which ties them to the generator the scan starts from.
    for (int x = 1; x <= 7; ++x)
        w.setBlock(x, 64, 0, BlockId::Wire);
    // A column of four oil blocks lies straight below the derrick, which takes its oil from the
    // world and so has no input stack in the table.
    for (int y = 60; y >= 57; --y)
        w.setBlock(2, y, 1, BlockId::OilBlock);
    cs.at(gen);
    struct Case {
        BlockId block;
        glm::ivec3 pos;
        ItemStack input;
    };
    const Case cases[] = {
        {BlockId::OilDerrick, {2, 64, 1}, {}},
        {BlockId::Refinery, {4, 64, 1}, stackOf(itemOfBlock(BlockId::OilBlock), 4)},
        {BlockId::ElectricSmelter, {6, 64, 1}, stackOf(itemOfBlock(BlockId::IronOre), 4)},
    };
    for (const Case& c : cases) {
        w.setBlock(c.pos.x, c.pos.y, c.pos.z, c.block);
        ContainerStore::Slots& s = cs.at(c.pos);
        s[0] = c.input;
        // The generator is never ticked here; each machine gets its elen written directly into its
        // slots.
        PowerGrid::setElen(s, 100000);
    }
    // Gives the three machines one call that reports whether this tick produced. The derrick also
    // needs the world and its position, the other two only their slots.
    const auto step = [&](const Case& c, ContainerStore::Slots& s) {
        if (c.block == BlockId::OilDerrick)
            return PoweredMachines::tickDerrick(s, w, c.pos).produced;
        return c.block == BlockId::Refinery ? PoweredMachines::tickRefinery(s).produced
                                            : PoweredMachines::tickSmelter(s).produced;
    };
    // Scans afresh on each call, so the node shows the machine as it stands at that moment.
    // ADD_FAILURE is used because an ASSERT cannot return from a lambda that has a result.
    const auto nodeAt = [&](const glm::ivec3& pos) {
        const TechScan::ScanResult r = TechScan::scan(w, cs, gen, {INT32_MIN, 0, 0});
        for (const TechScan::Node& n : r.nodes)
            if (n.pos == pos)
                return n;
        ADD_FAILURE() << "no node at " << pos.x;
        return TechScan::Node{};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.block));
        ContainerStore::Slots& s = cs.at(c.pos);
        int ticks = 0;
        int lastProgress = -1;
        int total = -1;
        while (ticks < 200) {
            // The scan comes before the step, so progress equals the ticks already done. For a
            // machine of N ticks the last scan reads N - 1 of N, the next step produces, and ticks
            // ends at N. The cap of 200 stops a machine that never does.
            const TechScan::Node before = nodeAt(c.pos);
            ASSERT_EQ(before.state, static_cast<uint8_t>(TechScan::MachineState::Running));
            EXPECT_TRUE(before.live);
            EXPECT_EQ(before.progress, ticks);
            lastProgress = before.progress;
            total = before.total;
            ++ticks;
            if (step(c, s))
                break;
        }
        EXPECT_EQ(total, ticks);
        EXPECT_EQ(lastProgress, total - 1);
        // Once the product is out the bar starts again from 0 rather than staying full.
        EXPECT_EQ(nodeAt(c.pos).progress, 0);
    }
}

// The gate stands at y = 0, with no layer beneath it, and the exit must still be found. The stone
// fills the cell next to the exit, which stays in the gate's own column.
TEST(MachineEdges, GateExitOnTheWorldFloor)
{
    BlockRegistry::init();
    World w;
    const glm::ivec3 gate(0, 0, 0);
    w.setBlock(0, 0, 0, BlockId::DungeonGate);
    w.setBlock(1, 1, 0, BlockId::Stone);
    const glm::vec3 exit = VoroRadeveve::safeReturnPosition(w, gate);
    // 0.5 is the middle of the gate's block on x and z, and 1.01 is a hundredth above its top face
    // at y = 1.
    EXPECT_FLOAT_EQ(exit.x, 0.5f);
    EXPECT_FLOAT_EQ(exit.y, 1.01f);
    EXPECT_FLOAT_EQ(exit.z, 0.5f);
}

} // namespace
} // namespace tevak2
