/*
 * Checks the jade machines from fixed tables up to whole worlds: catalogue values, recipe choice,
 * multiblock shapes, single machine ticks, hub automation, the vault and the pollution ledger. The
 * lower tests hand bare slot arrays to the rule functions, while the automation tests lay blocks
 * in a World, queue a command in the hub's slots and tick until it takes effect. Machine state
 * lives in numbered slots, so many checks read a slot's count directly. The block and item
 * registries are static, so tests that build worlds or recipes initialise them first.
 */
#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "support/Items.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/JadePollution.h"
#include "world/machines/JadeRecipes.h"
#include "world/machines/MachineSimulation.h"
#include "world/machines/PowerGrid.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace tevak2 {
namespace {

// The mode is a 32-bit value, as the slot count that carries it.
static_assert(std::is_same_v<std::underlying_type_t<JadeMachines::BatteryMode>, int32_t>);

using test::stackOf;

TEST(JadeCatalogue, SetsSizesAndSlotRules)
{
    // Walks the full range of block ids, so adding or removing a machine block changes the total
    // and this test must follow.
    int machines = 0;
    for (int id = 0; id < kBlockCount; ++id)
        machines += JadeMachines::isMachine(static_cast<BlockId>(id)) ? 1 : 0;
    EXPECT_EQ(machines, 32);
    EXPECT_FALSE(JadeMachines::isMachine(BlockId::ItemTransferWire));
    EXPECT_TRUE(JadeMachines::acceptsItemTransferWire(BlockId::CombustionChamber));
    EXPECT_FALSE(JadeMachines::acceptsItemTransferWire(BlockId::BlockKinetic));
    EXPECT_EQ(JadeMachines::elenCapacity(BlockId::ThunderBattery), 2500000);
    EXPECT_EQ(JadeMachines::elenCapacity(BlockId::DungeonGate), 10000000);
    // Ticks times draw gives the elen of one whole craft. Widening the first factor makes the
    // multiplication 64-bit, so larger figures could not overflow it.
    EXPECT_EQ(int64_t{JadeMachines::recipeTicks(BlockId::JadeGateConstructorController)} *
                  JadeMachines::recipeElenPerTick(BlockId::JadeGateConstructorController),
              450000000);
    struct FacingCase {
        glm::vec3 view;
        uint8_t facing;
    };
    // Facings run 0 for +z, 1 for -x, 2 for -z and 3 for +x. The last case is a tie between x and
    // z, which goes to the z axis.
    for (const FacingCase& c : {FacingCase{{0, 0, 1}, 0}, FacingCase{{0, 0, -1}, 2}, FacingCase{{1, 0, 0}, 3},
                                FacingCase{{-1, 0, 0}, 1}, FacingCase{{1, 0, 1}, 0}})
        EXPECT_EQ(JadeMachines::facingForView(c.view), c.facing);
    // Zeroed slots stand for a battery nobody has set, which reads as 2500. That differs from
    // setting 0, which is raised to 1; the top of the range is 29999.
    ContainerStore::Slots s{};
    EXPECT_EQ(JadeMachines::batteryOutputLimit(s.data()), 2500);
    JadeMachines::setBatteryOutputLimit(s.data(), 0);
    EXPECT_EQ(JadeMachines::batteryOutputLimit(s.data()), 1);
    JadeMachines::setBatteryOutputLimit(s.data(), 100000);
    EXPECT_EQ(JadeMachines::batteryOutputLimit(s.data()), 29999);
    // The remembered type is read from the count of slot 22: 276 gives Air and 277 gives
    // MachineManagementHub. Remembering Stone afterwards leaves the 277 untouched, so an
    // unsuitable block does not overwrite a good memory.
    s[22] = stackOf(1, 276);
    EXPECT_EQ(JadeMachines::rememberedType(s), BlockId::Air);
    s[22].count = 277;
    EXPECT_EQ(JadeMachines::rememberedType(s), BlockId::MachineManagementHub);
    JadeMachines::rememberType(s, BlockId::Stone);
    EXPECT_EQ(s[22].count, 277);
}

TEST(JadeRecipeRules, ChoicesAndOutputRoom)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    JadeMachines::MachineOrder none;
    // The slots hold the ingredients of two recipes at once: berry and marble, and oil and log.
    // The marble recipe wins while its marble is there.
    ContainerStore::Slots sat{};
    sat[0] = stackOf(items::Berry, 1);
    sat[1] = stackOf(itemOfBlock(BlockId::LavenderMarble), 1);
    sat[2] = stackOf(itemOfBlock(BlockId::OilBlock), 1);
    sat[3] = stackOf(itemOfBlock(BlockId::SakuraWood), 1);
    JadeMachines::Recipe r = JadeMachines::processorRecipe(w, {0, 64, 0}, BlockId::SaturationChamber, sat, none);
    EXPECT_EQ(r.outputs[0].item, itemOfBlock(BlockId::SoftLavenderMarble));
    // With the marble gone the oil and log decide, even though the berry still lies in slot 0.
    sat[1] = ItemStack{};
    r = JadeMachines::processorRecipe(w, {0, 64, 0}, BlockId::SaturationChamber, sat, none);
    EXPECT_EQ(r.outputs[0].item, itemOfBlock(BlockId::RubberWood));
    // Oil alone or a log alone chooses nothing, berries or not.
    for (const size_t gone : {size_t{2}, size_t{3}}) {
        // A copy per case, so each one lacks a single ingredient and the loop does not wear down
        // the shared setup.
        ContainerStore::Slots half = sat;
        half[gone] = ItemStack{};
        EXPECT_FALSE(JadeMachines::processorRecipe(w, {0, 64, 0}, BlockId::SaturationChamber, half, none).valid)
            << "slot " << gone << " empty";
    }

    ContainerStore::Slots frame{};
    frame[0] = stackOf(items::SiliconChunk, 3);
    frame[1] = stackOf(items::MachineFrame, 1);
    r = JadeMachines::processorRecipe(w, {0, 64, 0}, BlockId::SiliconFrameConstructor, frame, none);
    EXPECT_TRUE(r.valid);
    // Choosing a recipe and affording it are separate questions: these stacks are enough to select
    // the recipe but do not cover its inputs, so a caller has to ask both.
    EXPECT_FALSE(JadeMachines::hasInputs(frame, r));

    // The logs take the one empty slot; the berries find no room.
    ContainerStore::Slots terrarium{};
    terrarium[0] = stackOf(items::BerrySeeds, 1);
    // Slots 13 to 19 get full stacks of an unrelated item, which leaves slot 12 as the one free
    // output slot. Two different outputs need two places, so the whole recipe must be refused and
    // not half delivered.
    for (int i = 13; i <= 19; ++i)
        terrarium[static_cast<size_t>(i)] = stackOf(items::Coal, ItemRegistry::get(items::Coal).maxStack);
    r = JadeMachines::processorRecipe(w, {3, 64, 7}, BlockId::TreeGrowthTerrarium, terrarium, none);
    ASSERT_EQ(r.outputCount, 2);
    EXPECT_FALSE(JadeMachines::outputsFit(terrarium, r));
    // Same position and same slots must give the same yield. If the count varied between calls, a
    // room check could pass for one amount and the delivery use another.
    const JadeMachines::Recipe again =
        JadeMachines::processorRecipe(w, {3, 64, 7}, BlockId::TreeGrowthTerrarium, terrarium, none);
    EXPECT_EQ(again.outputs[0].count, r.outputs[0].count);

    // Recipe numbers index the catalogue from 0. The refiner's has one entry, so an active order
    // for number 5 must yield an invalid recipe and not read past the end.
    JadeMachines::MachineOrder past;
    past.active = true;
    past.recipe = 5;
    EXPECT_FALSE(JadeMachines::processorRecipe(w, {0, 64, 0}, BlockId::RubberRefiner, frame, past).valid);
    EXPECT_EQ(JadeMachines::recipeCatalog(BlockId::RubberRefiner).size(), 1u);
    EXPECT_FALSE(JadeMachines::recipeCatalog(BlockId::ElectricFurnace).empty());
}

TEST(JadeMultiblock, HeartAssemblerShapeAndControllerLookup)
{
    BlockRegistry::init();
    World w;
    const glm::ivec3 c(0, 64, 0);
    // Building from the preview ties two things together: what the player is shown has to be what
    // structureComplete accepts. The fixed cells checked afterwards catch both drifting in the
    // same way.
    for (const StructurePreviewCell& p : JadeMachines::structurePreview(BlockId::HeartAssemblerController, 0))
        w.setBlock(c.x + p.offset.x, c.y + p.offset.y, c.z + p.offset.z, p.block);
    for (int y = 63; y <= 65; ++y)
        EXPECT_EQ(w.getBlock(0, y, 1), BlockId::Pipe);
    EXPECT_EQ(w.getBlock(1, 63, 2), BlockId::BlockKinetic);
    EXPECT_TRUE(JadeMachines::structureComplete(w, c, BlockId::HeartAssemblerController, 0));
    // Starts at (9, 9, 9), so the comparison with c proves that the lookup wrote its result.
    glm::ivec3 found{9};
    EXPECT_TRUE(JadeMachines::multiblockControllerAt(w, {1, 65, 2}, found));
    EXPECT_EQ(found, c);
    // The lookup answers for the other cells of the structure; asked about the controller's own
    // cell it returns false.
    EXPECT_FALSE(JadeMachines::multiblockControllerAt(w, c, found));
    // This cell is a BlockKinetic, which the check by block id alone refuses. The overload with a
    // world accepts it because it belongs to a complete structure.
    EXPECT_TRUE(JadeMachines::acceptsItemTransferWire(w, {-1, 64, 0}));
    w.setBlock(-1, 64, 0, BlockId::Air);
    EXPECT_FALSE(JadeMachines::structureComplete(w, c, BlockId::HeartAssemblerController, 0));
    // The remainder comes as pairs of block and count, so one removed cell gives a single entry
    // with count 1.
    const auto missing = JadeMachines::structureRemaining(w, c, BlockId::HeartAssemblerController, 0);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], std::make_pair(BlockId::BlockKinetic, 1));
    // The same spot, now with a cell removed, still counts as complete for SaturationChamber: the
    // answer depends on the type asked about, not just on the surroundings.
    EXPECT_TRUE(JadeMachines::structureComplete(w, c, BlockId::SaturationChamber, 0));
    // The gate wants heatsyncs in its S cells: ten in each of layers 1 to 5.
    int heatsyncs = 0;
    for (const StructurePreviewCell& p : JadeMachines::structurePreview(BlockId::JadeGateConstructorController, 2))
        heatsyncs += p.block == BlockId::HeatsyncBlock ? 1 : 0;
    EXPECT_EQ(heatsyncs, 50);
}

TEST(JadeMachineTick, GeneratorsAndProcessors)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    ContainerStore cs;
    ContainerStore::Slots gen{};
    gen[0] = stackOf(itemOfBlock(BlockId::OilBlock), 1);
    JadeMachines::TickOutcome o = JadeMachines::tickOne(w, cs, {0, 64, 0}, BlockId::OilCombustionChamber, gen, nullptr);
    EXPECT_TRUE(o.running && o.pollutes);
    // Starts at 1 because the tick above was the first. One oil block thus burns for 400 ticks and
    // yields 50000 elen, 125 a tick on average; the next tick finds nothing to do and reports no
    // change.
    for (int t = 1; t < 400; ++t)
        JadeMachines::tickOne(w, cs, {0, 64, 0}, BlockId::OilCombustionChamber, gen, nullptr);
    EXPECT_EQ(PowerGrid::elen(gen), 50000);
    EXPECT_FALSE(JadeMachines::tickOne(w, cs, {0, 64, 0}, BlockId::OilCombustionChamber, gen, nullptr).changed);

    // Without elen the progress waits; inputs taken away reset it once.
    ContainerStore::Slots sat{};
    sat[0] = stackOf(items::Berry, 1);
    sat[1] = stackOf(itemOfBlock(BlockId::LavenderMarble), 1);
    // 250 elen pays for 50 steps of progress at 5 each. The remaining 20 of the 70 ticks must
    // neither advance slot 20 nor clear it.
    PowerGrid::setElen(sat, 250);
    for (int t = 0; t < 70; ++t)
        JadeMachines::tickOne(w, cs, {0, 64, 0}, BlockId::SaturationChamber, sat, nullptr);
    EXPECT_EQ(sat[20].count, 50);
    sat[0] = ItemStack{};
    // The reset is reported as a change once. The second tick finds progress already at 0 and must
    // stay quiet, or an idle machine would look changed on every tick.
    EXPECT_TRUE(JadeMachines::tickOne(w, cs, {0, 64, 0}, BlockId::SaturationChamber, sat, nullptr).changed);
    EXPECT_FALSE(JadeMachines::tickOne(w, cs, {0, 64, 0}, BlockId::SaturationChamber, sat, nullptr).changed);
    EXPECT_EQ(sat[20].count, 0);

    // The drill mines without taking the ore.
    w.setBlock(0, 64, 0, BlockId::KineticOre);
    // The drill stands directly on the ore block it works.
    w.setBlock(0, 65, 0, BlockId::OreMiningDrill);
    ContainerStore::Slots drill{};
    drill[0] = stackOf(items::ElectricPickaxe, 1);
    PowerGrid::setElen(drill, 90000);
    bool produced = false;
    // Stops at the first product, so slot 12 is inspected right after one craft. The bound makes a
    // drill that yields nothing fail the test instead of hanging it.
    for (int t = 0; t < 1200 && !produced; ++t)
        produced = JadeMachines::tickOne(w, cs, {0, 65, 0}, BlockId::OreMiningDrill, drill, nullptr).produced;
    EXPECT_TRUE(produced);
    EXPECT_EQ(drill[12].id, items::KineticIngot);
    EXPECT_EQ(drill[0].id, items::ElectricPickaxe);
    EXPECT_EQ(w.getBlock(0, 64, 0), BlockId::KineticOre);
}

TEST(JadeAutomation, HubFeedsOrdersNamesAndCollects)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    ContainerStore cs;
    AutomationVaultStore vaults;
    const glm::ivec3 hub(0, 64, 0);
    const glm::ivec3 refiner(3, 64, 0);
    w.setBlock(0, 64, 0, BlockId::MachineManagementHub);
    w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
    w.setBlock(2, 64, 0, BlockId::ItemTransferWire);
    w.setBlock(3, 64, 0, BlockId::RubberRefiner);
    // Being next to the hub is not enough to join its network; this machine is there to prove it,
    // so the overview below lists the refiner alone.
    w.setBlock(0, 64, 1, BlockId::RubberExtractor); // touches the hub, no wire
    cs.at(hub);
    cs.at({0, 64, 1});
    PowerGrid::setElen(cs.at(refiner), 5000);
    vaults.add(hub, items::Rubber, 4);
    EXPECT_EQ(JadeMachines::machineManagementOverview(w, cs, vaults, hub).size(), 1u);

    // The command waits in the hub's own slots until a simulation tick reads it. Here it asks for
    // two crafts of recipe 0 at (3, 64, 0), without repeating.
    JadeMachines::queueHubCommand(cs.at(hub).data(), JadeMachines::HubCommandType::SetOrder, 3, 64, 0, 0, 2, false, "");
    // Long enough for the whole round: feeding Rubber from the vault, both crafts, and carrying
    // the ingots back.
    for (int t = 0; t < 260; ++t)
        MachineSimulation::tick(w, cs, &vaults);
    JadeMachines::MachineOrder o = JadeMachines::machineOrder(vaults, hub, refiner);
    // A finished order stays configured with its tally and merely stops being active. Slot 25 is
    // empty again once the command has been handled.
    EXPECT_TRUE(o.configured);
    EXPECT_FALSE(o.active);
    EXPECT_EQ(o.completed, 2);
    EXPECT_EQ(vaults.count(hub, items::RubberIngot), 2);
    EXPECT_TRUE(cs.at(hub)[25].empty());

    JadeMachines::queueHubCommand(cs.at(hub).data(), JadeMachines::HubCommandType::Rename, 3, 64, 0, 0, 1, false,
                                  "POLYMER EAST AND A NAME THAT IS FAR TOO LONG");
    MachineSimulation::tick(w, cs, &vaults);
    // The 44-character name is cut to 30 and ends in "THAT I".
    EXPECT_EQ(JadeMachines::machineName(vaults, hub, refiner, BlockId::RubberRefiner),
              std::string("POLYMER EAST AND A NAME THAT IS FAR TOO LONG").substr(0, 30));
    JadeMachines::queueHubCommand(cs.at(hub).data(), JadeMachines::HubCommandType::SetOrder, 3, 64, 0, 0, 1, true, "");
    MachineSimulation::tick(w, cs, &vaults);
    // A guest without the vault reads the order and name from the machine's slots.
    const AutomationVaultStore empty;
    const auto remote = JadeMachines::machineManagementOverview(w, cs, empty, hub);
    ASSERT_EQ(remote.size(), 1u);
    EXPECT_TRUE(remote[0].busy && remote[0].repeating);
    // A repeating order has no end to count down to, so it reports -1 crafts left.
    EXPECT_EQ(remote[0].craftsLeft, -1);
    // Compares the first 12 characters only, so the test does not fix how much of a long name the
    // slots can carry.
    EXPECT_EQ(remote[0].name.substr(0, 12), "POLYMER EAST");

    // A command for a machine outside the network is dropped.
    JadeMachines::queueHubCommand(cs.at(hub).data(), JadeMachines::HubCommandType::CancelOrder, 0, 64, 1, 0, 1, false, "");
    MachineSimulation::tick(w, cs, &vaults);
    EXPECT_TRUE(cs.at(hub)[25].empty());
    EXPECT_FALSE(JadeMachines::machineOrder(vaults, hub, {0, 64, 1}).configured);
    // Both modules keep state per world outside the World object, so it is dropped while w still
    // exists.
    JadeMachines::forgetWorld(w);
    PowerGrid::forgetWorld(w);
}

// A name carrier's bytes come from another computer: a guest's rename reaches
// the vault cleaned, and a host's mirror reads back cleaned on a guest.
TEST(JadeAutomation, MachineNamesFromCarriersAreCleaned)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    ContainerStore cs;
    AutomationVaultStore vaults;
    const glm::ivec3 hub(0, 64, 0);
    const glm::ivec3 refiner(2, 64, 0);
    w.setBlock(0, 64, 0, BlockId::MachineManagementHub);
    w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
    w.setBlock(2, 64, 0, BlockId::RubberRefiner);
    cs.at(hub);
    cs.at(refiner);
    const AutomationVaultStore noVault;
    struct Case {
        const char* sent;
        const char* shown;
    };
    // Control bytes vanish without a space in their place, while the printable rest of an escape
    // sequence stays. Bytes that form no whole UTF-8 character are dropped, such as a lone \xc3 at
    // the end, but the complete pair \xc3\xa9 is kept. When adding cases, note that a hex escape
    // in C++ swallows every hex digit after it, so the next character must not be one.
    const Case cases[] = {
        {"LINE\nBREAK", "LINEBREAK"},
        {"\x1b[31mRED", "[31mRED"},
        {"BAD\xff\xfeUTF", "BADUTF"},
        {"CUT \xc3", "CUT "},
        {"CAF\xc3\xa9 EAST", "CAF\xc3\xa9 EAST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        JadeMachines::queueHubCommand(cs.at(hub).data(), JadeMachines::HubCommandType::Rename, refiner.x, refiner.y,
                                      refiner.z, 0, 1, false, c.sent);
        MachineSimulation::tick(w, cs, &vaults);
        EXPECT_EQ(JadeMachines::machineName(vaults, hub, refiner, BlockId::RubberRefiner), c.shown);

        // The mirror as a host might send it, raw bytes and all.
        ContainerStore::Slots scratch{};
        // Queuing into blank slots is a way to get a name carrier with unfiltered bytes. The
        // command puts it in slot 26, and the machine's name mirror in slot 23 has the same form.
        JadeMachines::queueHubCommand(scratch.data(), JadeMachines::HubCommandType::Rename, 0, 0, 0, 0, 1, false, c.sent);
        cs.at(refiner)[23] = scratch[26];
        // No tick runs between planting the mirror and reading it, and the vault given is empty,
        // so the name can come from nowhere but the raw mirror.
        const auto rows = JadeMachines::machineManagementOverview(w, cs, noVault, hub);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, c.shown);
    }
    JadeMachines::forgetWorld(w);
    PowerGrid::forgetWorld(w);
}

// A guest without the vault reads the order from the mirror the host wrote; a
// mirror outside its ranges never shows more crafts left than can be ordered.
TEST(JadeAutomation, AnOrderMirrorReadsWithinItsRanges)
{
    BlockRegistry::init();
    World w;
    ContainerStore cs;
    const glm::ivec3 hub(0, 64, 0);
    const glm::ivec3 refiner(2, 64, 0);
    w.setBlock(0, 64, 0, BlockId::MachineManagementHub);
    w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
    w.setBlock(2, 64, 0, BlockId::RubberRefiner);
    const AutomationVaultStore noVault;
    struct Case {
        uint32_t amount;
        uint32_t completed;
        int craftsLeft;
    };
    // The amount is held to 1 through 1000000 before the completed crafts are taken off: 8 - 3 =
    // 5, 2000000 reads as 1000000, and 0 reads as 1. The last two rows have completed values that
    // would turn negative in a signed 32-bit integer; 0xFFFFFFFF as -1 would give 5 + 1 = 6 crafts
    // left, where 0 is wanted.
    const Case cases[] = {
        {8, 3, 5},
        {2000000, 0, 1000000},
        {0, 0, 1},
        {5, 0xFFFFFFFFu, 0},
        {1000000, 0x80000000u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        ItemStack mirror(items::AnimalCage, 1);
        mirror.caged = CagedAnimalData{};
        mirror.caged.type = 254;
        mirror.caged.flags = 1; // active, not repeating
        // The order travels in the fields of a caged animal: familyId carries the amount and
        // parentFamilyA the completed crafts. Slot 24 holds this mirror, next to the name in slot
        // 23.
        mirror.caged.familyId = c.amount;
        mirror.caged.parentFamilyA = c.completed;
        cs.at(refiner)[24] = mirror;
        const auto rows = JadeMachines::machineManagementOverview(w, cs, noVault, hub);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(rows[0].busy);
        EXPECT_EQ(rows[0].craftsLeft, c.craftsLeft);
    }
    JadeMachines::forgetWorld(w);
}

TEST(JadeAutomation, AFullVaultTakesOnlyWhatFitsAndTheRestStays)
{
    BlockRegistry::init();
    World w;
    ContainerStore cs;
    AutomationVaultStore vaults;
    const glm::ivec3 hub(0, 64, 0);
    w.setBlock(0, 64, 0, BlockId::MachineManagementHub);
    w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
    w.setBlock(2, 64, 0, BlockId::ChipManufacturer);
    // Leaves room for exactly one more chip. Of the five in the output slot one moves and four
    // stay, so nothing is lost and the count does not overflow.
    vaults.add(hub, items::SiliconChip, INT64_MAX - 1);
    cs.at({2, 64, 0})[12] = stackOf(items::SiliconChip, 5);
    // Repeated so that later passes over an already full vault are covered too.
    for (int t = 0; t < 20; ++t)
        JadeMachines::tickAutomationNetwork(w, cs, vaults, hub, cs.at(hub));
    EXPECT_EQ(vaults.count(hub, items::SiliconChip), INT64_MAX);
    EXPECT_EQ(cs.at({2, 64, 0})[12].count, 4);
    JadeMachines::forgetWorld(w);
}

TEST(AutomationVault, CountsPagesAndOrders)
{
    BlockRegistry::init();
    AutomationVaultStore v;
    const glm::ivec3 hub(0, 64, 0);
    EXPECT_EQ(v.add(hub, items::Rubber, 4), 4);
    v.add(hub, items::Diamond, INT64_MAX - 1);
    // add returns what it took and remove what it gave, both possibly less than asked; callers
    // must use the result. Here 1 of 5 fits below INT64_MAX, and 4 of 10 were there to remove.
    EXPECT_EQ(v.add(hub, items::Diamond, 5), 1);
    EXPECT_EQ(v.remove(hub, items::Rubber, 10), 4);
    EXPECT_EQ(v.count(hub, items::Rubber), 0);

    AutomationVaultStore pages;
    for (ItemId i = 0; i < 25; ++i)
        pages.add(hub, static_cast<ItemId>(items::Coal + i), 3);
    ContainerStore::Slots slots{};
    int page = 0;
    int count = 0;
    // Pages count from 0, and asking for page 5 gives the last one. With 20 entries to a page, 25
    // item types make 2 pages, and page 1 shows the remaining 5 in slots 0 to 4.
    pages.syncVisiblePage(hub, slots, 5, page, count);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(slots[4].empty());
    EXPECT_TRUE(slots[5].empty());
    // Taking a shown stack out takes it out of the vault at the next sync.
    const ItemStack taken = slots[0];
    slots[0] = ItemStack{};
    // Has to ask for the page already on show, since the sync learns what was taken by comparing
    // the slots with what it last put there.
    pages.syncVisiblePage(hub, slots, 1, page, count);
    EXPECT_EQ(pages.count(hub, taken.id), 3 - taken.count);

    const glm::ivec3 other(9, 64, 9);
    const glm::ivec3 machine(3, 64, 0);
    v.renameMachine(other, machine, "LINE A");
    // Ordering from another hub moves the machine's control there and keeps the name given
    // earlier. Recipe 300 is lowered to 254 and amount 0 raised to 1.
    v.setOrder(hub, machine, 300, 0, false);
    const AutomationVaultStore::MachineControl* c = v.control(hub, machine);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->recipe, 254);
    EXPECT_EQ(c->amount, 1);
    EXPECT_EQ(c->name, "LINE A");
    EXPECT_EQ(v.control(other, machine), nullptr);
    // Needs just the machine, not its hub. One craft completes the order for one, and the control
    // is looked up afresh instead of reusing c.
    v.recordProduced(machine);
    EXPECT_FALSE(v.control(hub, machine)->active);
    // Replacing a hub's entries also clears its machine controls.
    v.setEntries(hub, {{items::Coal, 1}});
    EXPECT_TRUE(v.controls(hub).empty());
}

TEST(PollutionLedger, FoldsOncePerTwentySamples)
{
    JadePollution p;
    const ChunkPos factory{4, -3};
    // A chunk is listed once per machine, so the duplicate stands for two polluting machines in
    // the same chunk. The second list works against the first.
    const std::vector<ChunkPos> two{factory, factory};
    const std::vector<ChunkPos> one{factory};
    std::vector<JadePollution::Heartbeat> beat;
    for (int i = 0; i < 20; ++i) {
        beat = p.sampleMachineTick(two, one);
        if (i < 19) {
            EXPECT_TRUE(beat.empty());
        }
    }
    ASSERT_EQ(beat.size(), 1u);
    EXPECT_EQ(beat[0].points, 7);
    // A fold with the second list alone brings 7 down to 2, and the next one, with both lists
    // empty, brings 2 to 0, so points also fade by themselves.
    for (int i = 0; i < 20; ++i)
        p.sampleMachineTick({}, one);
    EXPECT_EQ(p.points(factory), 2);
    for (int i = 0; i < 20; ++i)
        beat = p.sampleMachineTick({}, {});
    // The fold that reaches 0 still reports the chunk, so a receiver learns of the 0, even though
    // the ledger then drops the entry.
    ASSERT_EQ(beat.size(), 1u);
    EXPECT_EQ(beat[0].points, 0);
    EXPECT_EQ(p.activeChunkCount(), 0u);
    struct PhaseCase {
        int points;
        int phase;
    };
    for (const PhaseCase& c : {PhaseCase{1000, 1}, PhaseCase{1001, 2}, PhaseCase{2000, 2}, PhaseCase{2001, 3}}) {
        p.setPoints(factory, c.points);
        EXPECT_EQ(p.phase(factory), c.phase) << c.points;
    }
    // 3000 is the ceiling: a further fold with two polluters leaves it there.
    p.setPoints(factory, 3000);
    for (int i = 0; i < 20; ++i)
        p.sampleMachineTick(two, {});
    EXPECT_EQ(p.points(factory), 3000);
}

TEST(PollutionLedger, BothSidesOfEachPhaseEdgeAndAChunkWithoutEntry)
{
    JadePollution p;
    const ChunkPos factory{4, -3};
    struct Edge {
        int points, phase;
    };
    for (const Edge& e : {Edge{0, 1}, Edge{1, 1}, Edge{1000, 1}, Edge{1001, 2}, Edge{2000, 2}, Edge{2001, 3}, Edge{3000, 3}}) {
        p.setPoints(factory, e.points);
        EXPECT_EQ(p.phase(factory), e.phase) << e.points;
        EXPECT_EQ(p.points(factory), e.points);
    }
    // A chunk the ledger holds nothing for reads as 0 points in phase 1, the same as one set to 0.
    EXPECT_EQ(p.phase({99, 99}), 1);
    EXPECT_EQ(p.points({99, 99}), 0);
}


// A full store pays one tick of a machine's draw, else the machine never starts.
TEST(JadeMachineTick, AFullStorePaysOneTickOfTheGateConstructor)
{
    EXPECT_GE(JadeMachines::elenCapacity(BlockId::JadeGateConstructorController),
              JadeMachines::recipeElenPerTick(BlockId::JadeGateConstructorController));
}

} // namespace
} // namespace tevak2
