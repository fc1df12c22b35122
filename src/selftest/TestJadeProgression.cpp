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

using JM = JadeMachines;

void placeProgressionPreview(World& w, const glm::ivec3& at)
{
    for (const JadeStructurePreview::Part& p : JM::structurePreview(BlockId::HeartAssemblerController, 0))
        if (p.expected != BlockId::Air)
            w.setBlock(at.x + p.offset.x, at.y + p.offset.y, at.z + p.offset.z, p.expected);
}

// Processors run tick by tick, the silicon frame constructor through a chunk unload.
void checkProcessorRuns()
{
    World w;
    ContainerStore cs;
    const glm::ivec3 pos(0, 64, 0);
    w.setBlock(pos.x, pos.y, pos.z, BlockId::SaturationChamber);
    ContainerStore::Slots& sat = cs.at(pos);
    JM::rememberType(sat, BlockId::SaturationChamber);
    sat[0] = ItemStack(items::Berry, 1);
    sat[1] = ItemStack(itemOfBlock(BlockId::LavenderMarble), 1);
    PowerGrid::setElen(sat, 250);
    for (int t = 0; t < 50; ++t)
        JM::tickOne(w, cs, pos, BlockId::SaturationChamber, sat, nullptr);
    CHECK(sat[JM::kProgressSlot].count == 50);
    for (int t = 0; t < 20; ++t)
        JM::tickOne(w, cs, pos, BlockId::SaturationChamber, sat, nullptr);
    CHECK(sat[JM::kProgressSlot].count == 50);
    PowerGrid::setElen(sat, 250);
    JM::TickOutcome o;
    for (int t = 0; t < 50; ++t)
        o = JM::tickOne(w, cs, pos, BlockId::SaturationChamber, sat, nullptr);
    CHECK(o.produced);
    CHECK(sat[JM::kOutputFirst].id == itemOfBlock(BlockId::SoftLavenderMarble));
    CHECK(sat[0].empty() && sat[1].empty());

    const glm::ivec3 far(32, 70, 32);
    w.setBlock(far.x, far.y, far.z, BlockId::SiliconFrameConstructor);
    ContainerStore::Slots& frame = cs.at(far);
    JM::rememberType(frame, BlockId::SiliconFrameConstructor);
    frame[0] = ItemStack(items::SiliconChunk, 4);
    frame[1] = ItemStack(items::MachineFrame, 1);
    PowerGrid::setElen(frame, 2000);
    for (int t = 0; t < 100; ++t)
        JM::tickOne(w, cs, far, BlockId::SiliconFrameConstructor, frame, nullptr);
    w.removeChunk({far.x >> 4, far.z >> 4});
    const BlockId remembered = JM::typeAt(w, far, frame);
    for (int t = 0; t < 100; ++t)
        o = JM::tickOne(w, cs, far, remembered, frame, nullptr);
    CHECK(JM::typeAt(w, far, frame) == BlockId::SiliconFrameConstructor);
    CHECK(o.produced);
    CHECK(frame[JM::kOutputFirst].id == items::SiliconMachineFrame);

    World w2;
    ContainerStore cs2;
    w2.setBlock(pos.x, pos.y, pos.z, BlockId::OilCombustionChamber);
    ContainerStore::Slots& gen = cs2.at(pos);
    gen[0] = ItemStack(itemOfBlock(BlockId::OilBlock), 1);
    o = JM::tickOne(w2, cs2, pos, BlockId::OilCombustionChamber, gen, nullptr);
    CHECK(o.running);
    CHECK(o.pollutes);
    CHECK(PowerGrid::elen(gen) == 125);
    for (int t = 0; t < 399; ++t)
        JM::tickOne(w2, cs2, pos, BlockId::OilCombustionChamber, gen, nullptr);
    CHECK(gen[0].empty() && PowerGrid::elen(gen) == 125 * 400);

    World w3;
    ContainerStore cs3;
    w3.setBlock(pos.x, pos.y, pos.z, BlockId::WireFactory);
    ContainerStore::Slots& wires = cs3.at(pos);
    wires[0] = ItemStack(items::ElectricIngot, 1);
    PowerGrid::setElen(wires, 600);
    for (int t = 0; t < 60; ++t)
        o = JM::tickOne(w3, cs3, pos, BlockId::WireFactory, wires, nullptr);
    CHECK(o.produced);
    CHECK(wires[JM::kOutputFirst].id == itemOfBlock(BlockId::ItemTransferWire) && wires[JM::kOutputFirst].count == 16);
}

// A hub thirty-one wires from a rubber refiner: feeding, collecting, the page view.
void checkFirstHubNetwork()
{
    World w;
    ContainerStore cs;
    AutomationVaultStore vaults;
    const glm::ivec3 hub(0, 64, 0);
    const glm::ivec3 refiner(32, 64, 0);
    w.setBlock(hub.x, hub.y, hub.z, BlockId::MachineManagementHub);
    for (int x = 1; x <= 31; ++x)
        w.setBlock(x, 64, 0, BlockId::ItemTransferWire);
    w.setBlock(refiner.x, refiner.y, refiner.z, BlockId::RubberRefiner);
    JM::rememberType(cs.at(hub), BlockId::MachineManagementHub);
    JM::rememberType(cs.at(refiner), BlockId::RubberRefiner);
    PowerGrid::setElen(cs.at(refiner), 500);
    CHECK(vaults.add(hub, items::Rubber, 4) == 4);
    CHECK(vaults.add(hub, items::Diamond, 1000000) == 1000000);
    for (int t = 0; t < 20; ++t)
        MachineSimulation::tick(w, cs, &vaults);
    CHECK(cs.at(refiner)[0].id == items::Rubber && cs.at(refiner)[0].count == 4);
    CHECK(cs.at(hub)[JM::kBatteryModeSlot].count == 1);
    CHECK(vaults.count(hub, items::Diamond) == 1000000);
    w.removeChunk({2, 0});
    for (int t = 0; t < 120; ++t)
        MachineSimulation::tick(w, cs, &vaults);
    CHECK(JM::typeAt(w, refiner, cs.at(refiner)) == BlockId::RubberRefiner);
    CHECK(vaults.count(hub, items::RubberIngot) >= 1);
    CHECK(cs.at(refiner)[JM::kOutputFirst].empty());

    ContainerStore::Slots& hubSlots = cs.at(hub);
    int page = 0;
    int pages = 0;
    vaults.syncVisiblePage(hub, hubSlots, 0, page, pages);
    CHECK(pages >= 1);
    bool sawBulkDiamond = false;
    for (int i = 0; i < 20; ++i)
        if (hubSlots[static_cast<size_t>(i)].id == items::Diamond) {
            CHECK(hubSlots[static_cast<size_t>(i)].count == InvOps::maxStackOf(items::Diamond));
            hubSlots[static_cast<size_t>(i)] = ItemStack{};
            sawBulkDiamond = true;
        }
    CHECK(sawBulkDiamond);
    vaults.syncVisiblePage(hub, hubSlots, page, page, pages);
    CHECK(vaults.count(hub, items::Diamond) == 1000000 - InvOps::maxStackOf(items::Diamond));
    JM::forgetWorld(w);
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
    const glm::ivec3 extractor(0, 64, 2);
    w.setBlock(hub.x, hub.y, hub.z, BlockId::MachineManagementHub);
    w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
    w.setBlock(2, 64, 0, BlockId::ItemTransferWire);
    w.setBlock(refiner.x, refiner.y, refiner.z, BlockId::RubberRefiner);
    w.setBlock(extractor.x, extractor.y, extractor.z, BlockId::RubberExtractor);
    JM::rememberType(cs.at(hub), BlockId::MachineManagementHub);
    JM::rememberType(cs.at(refiner), BlockId::RubberRefiner);
    JM::rememberType(cs.at(extractor), BlockId::RubberExtractor);
    PowerGrid::setElen(cs.at(refiner), 5000);
    vaults.add(hub, items::Rubber, 4);
    const std::vector<JM::MachineOverview> rows = JM::machineManagementOverview(w, cs, vaults, hub);
    CHECK(rows.size() == 1 && glm::ivec3(rows[0].x, rows[0].y, rows[0].z) == refiner && rows[0].recipes.size() == 1);

    JM::queueHubCommand(cs.at(hub).data(), JM::HubCommandType::SetOrder, refiner.x, refiner.y, refiner.z, 0, 2, false, "");
    for (int t = 0; t < 260; ++t)
        MachineSimulation::tick(w, cs, &vaults);
    JM::MachineOrder order = JM::machineOrder(vaults, hub, refiner);
    CHECK(order.configured);
    CHECK(!order.active);
    CHECK(!order.repeating);
    CHECK(order.completed == 2);
    CHECK(vaults.count(hub, items::RubberIngot) >= 2);

    JM::queueHubCommand(cs.at(hub).data(), JM::HubCommandType::Rename, refiner.x, refiner.y, refiner.z, 0, 1, false,
                        "POLYMER EAST");
    MachineSimulation::tick(w, cs, &vaults);
    CHECK(JM::machineName(vaults, hub, refiner, BlockId::RubberRefiner) == "POLYMER EAST");
    JM::queueHubCommand(cs.at(hub).data(), JM::HubCommandType::SetOrder, refiner.x, refiner.y, refiner.z, 0, 1, true, "");
    MachineSimulation::tick(w, cs, &vaults);
    order = JM::machineOrder(vaults, hub, refiner);
    CHECK(order.active && order.repeating);

    const AutomationVaultStore remoteVaults;
    const std::vector<JM::MachineOverview> remote = JM::machineManagementOverview(w, cs, remoteVaults, hub);
    CHECK(remote.size() == 1 && remote[0].name == "POLYMER EAST" && remote[0].busy && remote[0].repeating);

    CHECK(PowerGrid::elen(cs.at(refiner)) > 0);
    JM::queueHubCommand(cs.at(hub).data(), JM::HubCommandType::CancelOrder, refiner.x, refiner.y, refiner.z, 0, 1, false, "");
    MachineSimulation::tick(w, cs, &vaults);
    CHECK(!JM::machineOrder(vaults, hub, refiner).active);
    JM::forgetWorld(w);
    PowerGrid::forgetWorld(w);
}

// The heart assembler from its preview, joined to power through one of its blocks.
void checkHeartAssembler()
{
    CHECK(!JM::acceptsItemTransferWire(BlockId::BlockKinetic));
    CHECK(JM::acceptsItemTransferWire(BlockId::HeartAssemblerController));
    World w;
    ContainerStore cs;
    const glm::ivec3 controller(0, 70, 0);
    placeProgressionPreview(w, controller);
    CHECK(JM::structureComplete(w, controller, BlockId::HeartAssemblerController, 0));
    CHECK(JM::structureRemaining(w, controller, BlockId::HeartAssemblerController, 0).empty());
    glm::ivec3 access(0);
    for (const JadeStructurePreview::Part& p : JM::structurePreview(BlockId::HeartAssemblerController, 0))
        if (p.expected == BlockId::BlockKinetic && p.offset.y == 0 && p.offset.z == 0 && p.offset.x < 0)
            access = controller + p.offset;
    CHECK(access != controller);
    const glm::ivec3 generator = access - glm::ivec3(3, 0, 0);
    w.setBlock(access.x - 1, access.y, access.z, BlockId::ItemTransferWire);
    w.setBlock(access.x - 2, access.y, access.z, BlockId::ItemTransferWire);
    w.setBlock(generator.x, generator.y, generator.z, BlockId::CombustionChamber);
    CHECK(JM::acceptsItemTransferWire(w, access));
    const uint8_t itemMask = PowerGrid::connectionMask(w, access - glm::ivec3(1, 0, 0));
    CHECK((itemMask & PowerGrid::WirePosX) != 0);
    CHECK(PowerGrid::reachableConsumers(w, generator).size() == 1);
    PowerGrid::setElen(cs.at(generator), 1000);
    CHECK(PowerGrid::tick(w, cs) == 15);
    CHECK(PowerGrid::elen(cs.at(controller)) == 15);
    w.setBlock(access.x, access.y, access.z, BlockId::Air);
    bool sawOneMissingKinetic = false;
    for (const auto& [block, count] : JM::structureRemaining(w, controller, BlockId::HeartAssemblerController, 0))
        sawOneMissingKinetic |= block == BlockId::BlockKinetic && count == 1;
    CHECK(sawOneMissingKinetic);
    PowerGrid::forgetWorld(w);
}

void checkLateMachines()
{
    CHECK(JM::facingForView({0, 0, 1}) == 0);
    CHECK(JM::facingForView({0, 0, -1}) == 2);
    CHECK(JM::facingForView({1, 0, 0}) == 3);
    CHECK(JM::facingForView({-1, 0, 0}) == 1);

    World hubbed;
    ContainerStore hubbedStore;
    AutomationVaultStore hubbedVaults;
    placeProgressionPreview(hubbed, {20, 70, 0});
    CHECK(hubbed.getBlock(19, 70, 0) == BlockId::BlockKinetic);
    hubbed.setBlock(17, 70, 0, BlockId::MachineManagementHub);
    hubbed.setBlock(18, 70, 0, BlockId::ItemTransferWire);
    hubbedStore.at({17, 70, 0});
    hubbedStore.at({20, 70, 0});
    const std::vector<JM::MachineOverview> rows = JM::machineManagementOverview(hubbed, hubbedStore, hubbedVaults, {17, 70, 0});
    CHECK(rows.size() == 1 && glm::ivec3(rows[0].x, rows[0].y, rows[0].z) == glm::ivec3(20, 70, 0));

    World mine;
    ContainerStore mineStore;
    const glm::ivec3 drill(0, 65, 0);
    mine.setBlock(drill.x, drill.y, drill.z, BlockId::OreMiningDrill);
    mine.setBlock(0, 64, 0, BlockId::KineticOre);
    ContainerStore::Slots& d = mineStore.at(drill);
    d[0] = ItemStack(items::ElectricPickaxe, 1);
    PowerGrid::setElen(d, 90000);
    bool produced = false;
    for (int t = 0; t < 1200 && !produced; ++t)
        produced = JM::tickOne(mine, mineStore, drill, BlockId::OreMiningDrill, d, nullptr).produced;
    CHECK(produced);
    CHECK(mine.getBlock(0, 64, 0) == BlockId::KineticOre);
    CHECK(d[JM::kOutputFirst].id == items::KineticIngot);

    World cube;
    const glm::ivec3 c(0, 70, 0);
    for (int x = -1; x <= 1; ++x)
        for (int y = 69; y <= 71; ++y)
            for (int z = 0; z <= 2; ++z)
                cube.setBlock(x, y, z, BlockId::BlockKinetic);
    cube.setBlock(c.x, c.y, c.z, BlockId::HeartAssemblerController);
    for (int y = 69; y <= 71; ++y)
        cube.setBlock(0, y, 1, BlockId::Pipe);
    CHECK(JM::structureComplete(cube, c, BlockId::HeartAssemblerController, 0));
    cube.setBlock(1, 69, 1, BlockId::Air);
    CHECK(!JM::structureComplete(cube, c, BlockId::HeartAssemblerController, 0));

    const int64_t gateElen = int64_t{JM::recipeElenPerTick(BlockId::JadeGateConstructorController)} *
                             JM::recipeTicks(BlockId::JadeGateConstructorController);
    CHECK(gateElen == 450000000);
    CHECK(gateElen <= PowerGrid::kMaxElen);
    CHECK(JM::elenCapacity(BlockId::DungeonGate) == 10000000);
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
        CHECK(furnace->in.size() >= 1 && furnace->in[0].id == itemOfBlock(BlockId::SoftLavenderMarble) &&
              furnace->in[0].count == 16);
        CHECK(furnace->in.size() >= 2 && furnace->in[1].id == itemOfBlock(BlockId::JadeCrystal) &&
              furnace->in[1].count == 3);
    }
    checkProcessorRuns();
    CHECK(JM::elenCapacity(BlockId::YarnBattery) == 25000);
    CHECK(JM::elenCapacity(BlockId::HairballBattery) == 250000);
    CHECK(JM::elenCapacity(BlockId::ThunderBattery) == 2500000);
    ContainerStore::Slots battery{};
    JM::setBatteryMode(battery.data(), JM::BatteryMode::Output);
    JM::setBatteryOutputLimit(battery.data(), 12345);
    CHECK(JM::batteryMode(battery.data()) == JM::BatteryMode::Output);
    CHECK(JM::batteryOutputLimit(battery.data()) == 12345);
    checkFirstHubNetwork();
    checkSecondHubNetwork();
    checkHeartAssembler();
    checkLateMachines();
}

} // namespace tevak2
