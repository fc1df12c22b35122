/*
 * Walks the Jade machines through small scenarios in local worlds: single processors ticked
 * through tickOne, hub networks ticked through MachineSimulation, the heart assembler on the power
 * grid, and a last mix of drill, structure and capacity checks. Machine state lives in container
 * slots, so the tests seed inputs and elen there, tick, and read progress and output back. Hub
 * scenarios add an AutomationVaultStore for bulk items and orders. The entry point sets up the
 * recipes before the helpers run.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "inventory/InvOps.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MachineSimulation.h"
#include "world/machines/PowerGrid.h"

namespace tevak2 {

namespace {

// Air cells are skipped, so whatever already stands in the world at those places stays. Offsets
// are for facing 0, and callers must check the structure with the same facing.
void placeProgressionPreview(World& w, const glm::ivec3& at)
{
    for (const StructurePreviewCell& p : JadeMachines::structurePreview(BlockId::HeartAssemblerController, 0))
        if (p.block != BlockId::Air)
            w.setBlock(at.x + p.offset.x, at.y + p.offset.y, at.z + p.offset.z, p.block);
}

// Processors run tick by tick, the silicon frame constructor through a chunk unload.
void checkProcessorRuns()
{
    World w;
    ContainerStore cs;
    const glm::ivec3 pos(0, 64, 0);
    w.setBlock(pos.x, pos.y, pos.z, BlockId::SaturationChamber);
    ContainerStore::Slots& sat = cs.at(pos);
    // Keeps the block type with the slots as well as in the world, which is what typeAt depends on
    // once a chunk is gone.
    JadeMachines::rememberType(sat, BlockId::SaturationChamber);
    sat[0] = ItemStack(items::Berry, 1);
    sat[1] = ItemStack(itemOfBlock(BlockId::LavenderMarble), 1);
    // 250 elen lasts 50 ticks at 5 per tick, half of this job. The twenty unpowered ticks that
    // follow must leave progress at 50, neither rising nor falling back.
    PowerGrid::setElen(sat, 250);
    for (int t = 0; t < 50; ++t)
        JadeMachines::tickOne(w, cs, pos, BlockId::SaturationChamber, sat, nullptr);
    CHECK(sat[JadeMachines::kProgressSlot].count == 50);
    for (int t = 0; t < 20; ++t)
        JadeMachines::tickOne(w, cs, pos, BlockId::SaturationChamber, sat, nullptr);
    CHECK(sat[JadeMachines::kProgressSlot].count == 50);
    PowerGrid::setElen(sat, 250);
    JadeMachines::TickOutcome o;
    // Resuming from 50, the job finishes on the fiftieth pass, whose outcome is the one left in o.
    for (int t = 0; t < 50; ++t)
        o = JadeMachines::tickOne(w, cs, pos, BlockId::SaturationChamber, sat, nullptr);
    CHECK(o.produced);
    CHECK(sat[JadeMachines::kOutputFirst].id == itemOfBlock(BlockId::SoftLavenderMarble));
    CHECK(sat[0].empty() && sat[1].empty());

    const glm::ivec3 far(32, 70, 32);
    w.setBlock(far.x, far.y, far.z, BlockId::SiliconFrameConstructor);
    ContainerStore::Slots& frame = cs.at(far);
    JadeMachines::rememberType(frame, BlockId::SiliconFrameConstructor);
    frame[0] = ItemStack(items::SiliconChunk, 4);
    frame[1] = ItemStack(items::MachineFrame, 1);
    PowerGrid::setElen(frame, 2000);
    for (int t = 0; t < 100; ++t)
        JadeMachines::tickOne(w, cs, far, BlockId::SiliconFrameConstructor, frame, nullptr);
    // Position 32 shifted right by 4 is chunk 2, so this drops the constructor's block halfway
    // through its 200 ticks. The slots in cs live on, and typeAt has to get the type from them.
    w.removeChunk({far.x >> 4, far.z >> 4});
    const BlockId remembered = JadeMachines::typeAt(w, far, frame);
    for (int t = 0; t < 100; ++t)
        o = JadeMachines::tickOne(w, cs, far, remembered, frame, nullptr);
    CHECK(JadeMachines::typeAt(w, far, frame) == BlockId::SiliconFrameConstructor);
    CHECK(o.produced);
    CHECK(frame[JadeMachines::kOutputFirst].id == items::SiliconMachineFrame);

    World w2;
    ContainerStore cs2;
    w2.setBlock(pos.x, pos.y, pos.z, BlockId::OilCombustionChamber);
    ContainerStore::Slots& gen = cs2.at(pos);
    gen[0] = ItemStack(itemOfBlock(BlockId::OilBlock), 1);
    // Burning pays out from the first tick: 125 elen now, and 399 more ticks bring 125 * 400 =
    // 50000 from a single oil block.
    o = JadeMachines::tickOne(w2, cs2, pos, BlockId::OilCombustionChamber, gen, nullptr);
    CHECK(o.running);
    CHECK(o.pollutes);
    CHECK(PowerGrid::elen(gen) == 125);
    for (int t = 0; t < 399; ++t)
        JadeMachines::tickOne(w2, cs2, pos, BlockId::OilCombustionChamber, gen, nullptr);
    CHECK(gen[0].empty() && PowerGrid::elen(gen) == 125 * 400);

    World w3;
    ContainerStore cs3;
    w3.setBlock(pos.x, pos.y, pos.z, BlockId::WireFactory);
    ContainerStore::Slots& wires = cs3.at(pos);
    wires[0] = ItemStack(items::ElectricIngot, 1);
    PowerGrid::setElen(wires, 600);
    // One ingot makes sixteen wires, and o keeps the outcome of the sixtieth tick, so the job must
    // end right there.
    for (int t = 0; t < 60; ++t)
        o = JadeMachines::tickOne(w3, cs3, pos, BlockId::WireFactory, wires, nullptr);
    CHECK(o.produced);
    CHECK(wires[JadeMachines::kOutputFirst].id == itemOfBlock(BlockId::ItemTransferWire) && wires[JadeMachines::kOutputFirst].count == 16);
}

// A hub thirty-one wires from a rubber refiner: feeding, collecting, the page view.
void checkFirstHubNetwork()
{
    World w;
    ContainerStore cs;
    AutomationVaultStore vaults;
    // Hub, wires and refiner span chunks 0 to 2 along x, so the refiner's chunk can be dropped
    // alone later on.
    const glm::ivec3 hub(0, 64, 0);
    const glm::ivec3 refiner(32, 64, 0);
    w.setBlock(hub.x, hub.y, hub.z, BlockId::MachineManagementHub);
    for (int x = 1; x <= 31; ++x)
        w.setBlock(x, 64, 0, BlockId::ItemTransferWire);
    w.setBlock(refiner.x, refiner.y, refiner.z, BlockId::RubberRefiner);
    JadeMachines::rememberType(cs.at(hub), BlockId::MachineManagementHub);
    JadeMachines::rememberType(cs.at(refiner), BlockId::RubberRefiner);
    PowerGrid::setElen(cs.at(refiner), 500);
    CHECK(vaults.add(hub, items::Rubber, 4) == 4);
    CHECK(vaults.add(hub, items::Diamond, 1000000) == 1000000);
    // Within twenty ticks the four rubber must travel from the vault to the refiner's input, while
    // the million diamonds stay where they are.
    for (int t = 0; t < 20; ++t)
        MachineSimulation::tick(w, cs, &vaults);
    CHECK(cs.at(refiner)[0].id == items::Rubber && cs.at(refiner)[0].count == 4);
    CHECK(cs.at(hub)[JadeMachines::kBatteryModeSlot].count == 1);
    CHECK(vaults.count(hub, items::Diamond) == 1000000);
    // The refiner at x 32 goes away with chunk 2. Refining must carry on from its stored slots,
    // and the product must reach the vault, leaving the output slot empty.
    w.removeChunk({2, 0});
    for (int t = 0; t < 120; ++t)
        MachineSimulation::tick(w, cs, &vaults);
    CHECK(JadeMachines::typeAt(w, refiner, cs.at(refiner)) == BlockId::RubberRefiner);
    CHECK(vaults.count(hub, items::RubberIngot) >= 1);
    CHECK(cs.at(refiner)[JadeMachines::kOutputFirst].empty());

    ContainerStore::Slots& hubSlots = cs.at(hub);
    int page = 0;
    int pages = 0;
    // The first sync fills the hub's slots from the vault, with a stack capped at the item's
    // maximum although the vault holds a million.
    vaults.syncVisiblePage(hub, hubSlots, 0, page, pages);
    CHECK(pages >= 1);
    bool sawBulkDiamond = false;
    for (int i = 0; i < 20; ++i)
        if (hubSlots[static_cast<size_t>(i)].id == items::Diamond) {
            CHECK(hubSlots[static_cast<size_t>(i)].count == InvOps::maxStackOf(items::Diamond));
            // Emptying the slot stands for taking the stack out. The next sync has to carry that
            // over to the vault, whose count drops by one full stack.
            hubSlots[static_cast<size_t>(i)] = ItemStack{};
            sawBulkDiamond = true;
        }
    CHECK(sawBulkDiamond);
    vaults.syncVisiblePage(hub, hubSlots, page, page, pages);
    CHECK(vaults.count(hub, items::Diamond) == 1000000 - InvOps::maxStackOf(items::Diamond));
    JadeMachines::forgetWorld(w);
    PowerGrid::forgetWorld(w);
}

// Orders, names and the overview a guest sees without the vault.
void checkSecondHubNetwork()
{
    World w;
    ContainerStore cs;
    AutomationVaultStore vaults;
    const glm::ivec3 hub(0, 64, 0);
    const glm::ivec3 refiner(3, 64, 0);
    // An empty cell lies between the extractor and the hub, and no wire touches it, so the
    // overview below must list the refiner alone.
    const glm::ivec3 extractor(0, 64, 2);
    w.setBlock(hub.x, hub.y, hub.z, BlockId::MachineManagementHub);
    w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
    w.setBlock(2, 64, 0, BlockId::ItemTransferWire);
    w.setBlock(refiner.x, refiner.y, refiner.z, BlockId::RubberRefiner);
    w.setBlock(extractor.x, extractor.y, extractor.z, BlockId::RubberExtractor);
    JadeMachines::rememberType(cs.at(hub), BlockId::MachineManagementHub);
    JadeMachines::rememberType(cs.at(refiner), BlockId::RubberRefiner);
    JadeMachines::rememberType(cs.at(extractor), BlockId::RubberExtractor);
    PowerGrid::setElen(cs.at(refiner), 5000);
    vaults.add(hub, items::Rubber, 4);
    const std::vector<JadeMachines::MachineOverview> rows = JadeMachines::machineManagementOverview(w, cs, vaults, hub);
    CHECK(rows.size() == 1 && rows[0].position == refiner && rows[0].recipes.size() == 1);

    // Commands are queued on the hub's slot array, so MachineSimulation::tick has to run before
    // their effect is read. This order asks for two, without repeating.
    JadeMachines::queueHubCommand(cs.at(hub).data(), JadeMachines::HubCommandType::SetOrder, refiner.x, refiner.y, refiner.z, 0, 2, false, "");
    for (int t = 0; t < 260; ++t)
        MachineSimulation::tick(w, cs, &vaults);
    JadeMachines::MachineOrder order = JadeMachines::machineOrder(vaults, hub, refiner);
    CHECK(order.configured);
    // A finished order stays on record: still configured, no longer active, with both runs
    // counted.
    CHECK(!order.active);
    CHECK(!order.repeating);
    CHECK(order.completed == 2);
    CHECK(vaults.count(hub, items::RubberIngot) >= 2);

    JadeMachines::queueHubCommand(cs.at(hub).data(), JadeMachines::HubCommandType::Rename, refiner.x, refiner.y, refiner.z, 0, 1, false,
                        "POLYMER EAST");
    MachineSimulation::tick(w, cs, &vaults);
    CHECK(JadeMachines::machineName(vaults, hub, refiner, BlockId::RubberRefiner) == "POLYMER EAST");
    JadeMachines::queueHubCommand(cs.at(hub).data(), JadeMachines::HubCommandType::SetOrder, refiner.x, refiner.y, refiner.z, 0, 1, true, "");
    MachineSimulation::tick(w, cs, &vaults);
    order = JadeMachines::machineOrder(vaults, hub, refiner);
    CHECK(order.active && order.repeating);

    // With an empty vault store, the name, busy and repeat state have to come from the world and
    // the container store.
    const AutomationVaultStore remoteVaults;
    const std::vector<JadeMachines::MachineOverview> remote = JadeMachines::machineManagementOverview(w, cs, remoteVaults, hub);
    CHECK(remote.size() == 1 && remote[0].name == "POLYMER EAST" && remote[0].busy && remote[0].repeating);

    CHECK(PowerGrid::elen(cs.at(refiner)) > 0);
    JadeMachines::queueHubCommand(cs.at(hub).data(), JadeMachines::HubCommandType::CancelOrder, refiner.x, refiner.y, refiner.z, 0, 1, false, "");
    MachineSimulation::tick(w, cs, &vaults);
    CHECK(!JadeMachines::machineOrder(vaults, hub, refiner).active);
    JadeMachines::forgetWorld(w);
    PowerGrid::forgetWorld(w);
}

// The heart assembler from its preview, joined to power through one of its blocks.
void checkHeartAssembler()
{
    // The bare block type refuses a wire, but the overload that takes a world accepts the same
    // block as part of a complete assembler, as checked further down.
    CHECK(!JadeMachines::acceptsItemTransferWire(BlockId::BlockKinetic));
    CHECK(JadeMachines::acceptsItemTransferWire(BlockId::HeartAssemblerController));
    World w;
    ContainerStore cs;
    const glm::ivec3 controller(0, 70, 0);
    placeProgressionPreview(w, controller);
    CHECK(JadeMachines::structureComplete(w, controller, BlockId::HeartAssemblerController, 0));
    CHECK(JadeMachines::structureRemaining(w, controller, BlockId::HeartAssemblerController, 0).empty());
    // Looks for a kinetic block in the controller's own row on the negative x side. With that
    // block at x -1, the wires go to -2 and -3 and the generator to -4.
    glm::ivec3 access(0);
    for (const StructurePreviewCell& p : JadeMachines::structurePreview(BlockId::HeartAssemblerController, 0))
        if (p.block == BlockId::BlockKinetic && p.offset.y == 0 && p.offset.z == 0 && p.offset.x < 0)
            access = controller + p.offset;
    CHECK(access != controller);
    const glm::ivec3 generator = access - glm::ivec3(3, 0, 0);
    w.setBlock(access.x - 1, access.y, access.z, BlockId::ItemTransferWire);
    w.setBlock(access.x - 2, access.y, access.z, BlockId::ItemTransferWire);
    w.setBlock(generator.x, generator.y, generator.z, BlockId::CombustionChamber);
    CHECK(JadeMachines::acceptsItemTransferWire(w, access));
    const uint8_t itemMask = PowerGrid::connectionMask(w, access - glm::ivec3(1, 0, 0));
    CHECK((itemMask & PowerGrid::WirePosX) != 0);
    CHECK(PowerGrid::reachableConsumers(w, generator).size() == 1);
    PowerGrid::setElen(cs.at(generator), 1000);
    // One tick carries 15 elen, and they land in the controller's slots, although the wire touches
    // a different block of the structure.
    CHECK(PowerGrid::tick(w, cs) == 15);
    CHECK(PowerGrid::elen(cs.at(controller)) == 15);
    w.setBlock(access.x, access.y, access.z, BlockId::Air);
    bool sawOneMissingKinetic = false;
    for (const auto& [block, count] : JadeMachines::structureRemaining(w, controller, BlockId::HeartAssemblerController, 0))
        sawOneMissingKinetic |= block == BlockId::BlockKinetic && count == 1;
    CHECK(sawOneMissingKinetic);
    PowerGrid::forgetWorld(w);
}

void checkLateMachines()
{
    // Facings run 0 to 3 as +z, -x, -z, +x.
    CHECK(JadeMachines::facingForView({0, 0, 1}) == 0);
    CHECK(JadeMachines::facingForView({0, 0, -1}) == 2);
    CHECK(JadeMachines::facingForView({1, 0, 0}) == 3);
    CHECK(JadeMachines::facingForView({-1, 0, 0}) == 1);

    World hubbed;
    ContainerStore hubbedStore;
    AutomationVaultStore hubbedVaults;
    placeProgressionPreview(hubbed, {20, 70, 0});
    CHECK(hubbed.getBlock(19, 70, 0) == BlockId::BlockKinetic);
    // The wire touches the kinetic block at x 19, but the overview must give the controller at x
    // 20 as the machine's position.
    hubbed.setBlock(17, 70, 0, BlockId::MachineManagementHub);
    hubbed.setBlock(18, 70, 0, BlockId::ItemTransferWire);
    // The returned slots are ignored; the calls are there so the store has an entry for the hub
    // and the controller.
    hubbedStore.at({17, 70, 0});
    hubbedStore.at({20, 70, 0});
    const std::vector<JadeMachines::MachineOverview> rows = JadeMachines::machineManagementOverview(hubbed, hubbedStore, hubbedVaults, {17, 70, 0});
    CHECK(rows.size() == 1 && rows[0].position == glm::ivec3(20, 70, 0));

    World mine;
    ContainerStore mineStore;
    const glm::ivec3 drill(0, 65, 0);
    mine.setBlock(drill.x, drill.y, drill.z, BlockId::OreMiningDrill);
    mine.setBlock(0, 64, 0, BlockId::KineticOre);
    ContainerStore::Slots& d = mineStore.at(drill);
    d[0] = ItemStack(items::ElectricPickaxe, 1);
    PowerGrid::setElen(d, 90000);
    bool produced = false;
    // Stops at the first product, with 1200 ticks as the upper bound. The ore below must still be
    // there afterwards, so drilling yields an ingot without using up the block.
    for (int t = 0; t < 1200 && !produced; ++t)
        produced = JadeMachines::tickOne(mine, mineStore, drill, BlockId::OreMiningDrill, d, nullptr).produced;
    CHECK(produced);
    CHECK(mine.getBlock(0, 64, 0) == BlockId::KineticOre);
    CHECK(d[JadeMachines::kOutputFirst].id == items::KineticIngot);

    World cube;
    const glm::ivec3 c(0, 70, 0);
    // The solid 3 by 3 by 3 cube has to be filled first, because the controller and the centre
    // column of pipes then overwrite parts of it. That leaves 27 - 1 - 3 = 23 kinetic blocks, and
    // losing one must break the structure.
    for (int x = -1; x <= 1; ++x)
        for (int y = 69; y <= 71; ++y)
            for (int z = 0; z <= 2; ++z)
                cube.setBlock(x, y, z, BlockId::BlockKinetic);
    cube.setBlock(c.x, c.y, c.z, BlockId::HeartAssemblerController);
    for (int y = 69; y <= 71; ++y)
        cube.setBlock(0, y, 1, BlockId::Pipe);
    CHECK(JadeMachines::structureComplete(cube, c, BlockId::HeartAssemblerController, 0));
    cube.setBlock(1, 69, 1, BlockId::Air);
    CHECK(!JadeMachines::structureComplete(cube, c, BlockId::HeartAssemblerController, 0));

    // The first factor is widened so that the product is worked out in 64 bits.
    const int64_t gateElen = int64_t{JadeMachines::recipeElenPerTick(BlockId::JadeGateConstructorController)} *
                             JadeMachines::recipeTicks(BlockId::JadeGateConstructorController);
    CHECK(gateElen == 450000000);
    CHECK(gateElen <= PowerGrid::kMaxElen);
    CHECK(JadeMachines::elenCapacity(BlockId::DungeonGate) == 10000000);
}

} // namespace

void testCompleteJadeMachineProgression()
{
    selftest::describe("complete Jade machine progression");
    Crafting::init();
    CHECK(ItemRegistry::get(items::Superfuel).maxStack == 4096);
    CHECK(ItemRegistry::get(items::FoxbladeSword).jadeNative);
    const Recipe* furnace = nullptr;
    for (const Recipe& r : Crafting::recipes())
        if (furnace == nullptr && r.out.id == itemOfBlock(BlockId::MarbleFurnace))
            furnace = &r;
    CHECK(furnace != nullptr);
    if (furnace != nullptr) {
        CHECK(furnace->in.size() == 2);
        // The size test comes first so that a short ingredient list fails without being indexed.
        // Order counts: marble at index 0, crystal at index 1.
        CHECK(furnace->in.size() >= 1 && furnace->in[0].id == itemOfBlock(BlockId::SoftLavenderMarble) &&
              furnace->in[0].count == 16);
        CHECK(furnace->in.size() >= 2 && furnace->in[1].id == itemOfBlock(BlockId::JadeCrystal) &&
              furnace->in[1].count == 3);
    }
    checkProcessorRuns();
    // The three battery capacities rise by a factor of ten from one to the next.
    CHECK(JadeMachines::elenCapacity(BlockId::YarnBattery) == 25000);
    CHECK(JadeMachines::elenCapacity(BlockId::HairballBattery) == 250000);
    CHECK(JadeMachines::elenCapacity(BlockId::ThunderBattery) == 2500000);
    ContainerStore::Slots battery{};
    // Mode and limit are both kept in the slot array, and setting the limit must not disturb the
    // mode.
    JadeMachines::setBatteryMode(battery.data(), JadeMachines::BatteryMode::Output);
    JadeMachines::setBatteryOutputLimit(battery.data(), 12345);
    CHECK(JadeMachines::batteryMode(battery.data()) == JadeMachines::BatteryMode::Output);
    CHECK(JadeMachines::batteryOutputLimit(battery.data()) == 12345);
    checkFirstHubNetwork();
    checkSecondHubNetwork();
    checkHeartAssembler();
    checkLateMachines();
}

} // namespace tevak2
