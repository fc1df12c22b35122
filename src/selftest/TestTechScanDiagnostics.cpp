/*
 * Builds one small power rig and scans it again and again while its containers change, checking
 * the state that each machine is given. The blocks stay fixed after setup; the stored energy and
 * the slots are what move a machine between starved, running, idle and blocked. The last part
 * checks the oil bore below the derrick and which items count as tech items.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/TechScan.h"

#include <climits>

namespace tevak2 {

namespace {

// Finds a node by its exact position. A machine absent from the scan is recorded as a failed
// check, and 255 is just a filler to return.
uint8_t stateOf(const TechScan::ScanResult& scan, const glm::ivec3& pos)
{
    for (const TechScan::Node& n : scan.nodes)
        if (n.pos == pos)
            return n.state;
    CHECK(false);
    return 255;
}

// Exact comparison is enough, as the caller only asks whether two colours from nodeColor differ.
bool sameScanColour(const glm::vec4& a, const glm::vec4& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

} // namespace

void testTechScanDiagnostics()
{
    selftest::describe("jade rig diagnostics (TechScan)");
    Crafting::init();
    using MS = TechScan::MachineState;
    World w;
    for (int x = -6; x <= 16; ++x)
        for (int z = -6; z <= 16; ++z)
            w.setBlock(x, 63, z, BlockId::LavenderMarble);
    const glm::ivec3 gen(0, 64, 0);
    const glm::ivec3 refinery(4, 64, 0);
    const glm::ivec3 orphan(10, 64, 0);
    const glm::ivec3 derrick(0, 64, 4);
    w.setBlock(gen.x, gen.y, gen.z, BlockId::CombustionChamber);
    w.setBlock(refinery.x, refinery.y, refinery.z, BlockId::Refinery);
    w.setBlock(orphan.x, orphan.y, orphan.z, BlockId::ElectricSmelter);
    w.setBlock(derrick.x, derrick.y, derrick.z, BlockId::OilDerrick);
    // Three runs of wire: x 1 to 3 joins the generator to the refinery, z 1 to 3 joins it to the
    // derrick, and x 7 to 9 touches the smelter at x 10. Cells 5 and 6 stay empty, which cuts the
    // last run off from the source.
    for (int i = 1; i <= 3; ++i) {
        w.setBlock(i, 64, 0, BlockId::Wire);
        w.setBlock(0, 64, i, BlockId::Wire);
        w.setBlock(6 + i, 64, 0, BlockId::Wire);
    }
    // Four oil blocks from y 61 down to 58. With the floor at y 63, the cell at y 62 is left
    // empty.
    for (int y = 61; y >= 58; --y)
        w.setBlock(0, y, 4, BlockId::OilBlock);
    ContainerStore cs;
    cs.at(gen);
    // Refinery and smelter both get input, so a lack of material can't explain why they stand
    // still in the first scan.
    cs.at(refinery)[0] = ItemStack(itemOfBlock(BlockId::OilBlock), 4);
    cs.at(orphan)[0] = ItemStack(itemOfBlock(BlockId::IronOre), 4);
    cs.at(derrick);
    // A position far from the rig, so no node can match it.
    const glm::ivec3 noFocus(INT_MIN, 0, 0);

    TechScan::ScanResult scan = TechScan::scan(w, cs, gen, noFocus);
    CHECK(scan.sources == 1);
    CHECK(scan.machines == 3);
    CHECK(scan.running == 0);
    CHECK(scan.unwired == 1);
    // No energy is stored yet, so the two wired machines, refinery and derrick, are starved. The
    // smelter counts as unwired instead, and its three wires as dead.
    CHECK(scan.starved == 2);
    CHECK(scan.deadWire == 3);
    CHECK(stateOf(scan, orphan) == static_cast<uint8_t>(MS::Unwired));
    CHECK(stateOf(scan, refinery) == static_cast<uint8_t>(MS::Starved));

    const TechScan::Node unwiredNode{orphan, static_cast<uint8_t>(TechScan::NodeKind::Machine),
                                     static_cast<uint8_t>(MS::Unwired)};
    const TechScan::Node starvedNode{refinery, static_cast<uint8_t>(TechScan::NodeKind::Machine),
                                     static_cast<uint8_t>(MS::Starved)};
    CHECK(!sameScanColour(TechScan::nodeColor(unwiredNode), TechScan::nodeColor(starvedNode)));

    // The smelter gets energy too, yet must still be reported as unwired: the state of the wiring
    // outranks its own store.
    for (const glm::ivec3& p : {gen, refinery, derrick, orphan})
        PowerGrid::setElen(cs.at(p), 5000);
    scan = TechScan::scan(w, cs, gen, noFocus);
    CHECK(scan.running == 2);
    CHECK(scan.unwired == 1);
    CHECK(scan.starved == 0);

    // Energy remains but the input is gone, which must read as Idle and not as Starved.
    cs.at(refinery)[0] = ItemStack{};
    scan = TechScan::scan(w, cs, gen, noFocus);
    for (const TechScan::Node& n : scan.nodes)
        if (n.pos == refinery)
            CHECK(n.state == static_cast<uint8_t>(MS::Idle));
    cs.at(refinery)[0] = ItemStack(itemOfBlock(BlockId::OilBlock), 4);
    // The input is back, but slot 2 holds a full stack of rubber, so there is no room for more
    // output.
    cs.at(refinery)[2] = ItemStack(items::Rubber, ItemRegistry::get(items::Rubber).maxStack);
    scan = TechScan::scan(w, cs, gen, noFocus);
    for (const TechScan::Node& n : scan.nodes)
        if (n.pos == refinery)
            CHECK(n.state == static_cast<uint8_t>(MS::Blocked));

    scan = TechScan::scan(w, cs, gen, derrick);
    CHECK(scan.focus >= 0 && scan.focus < static_cast<int>(scan.nodes.size()));
    // Repeats the lower bound so that a focus of -1 short-circuits before the cast would turn it
    // into a huge index.
    CHECK(scan.focus >= 0 && scan.nodes[static_cast<size_t>(scan.focus)].pos == derrick);
    // This cell holds a wire of the live network, and focusing on it still gives -1.
    CHECK(TechScan::scan(w, cs, gen, {2, 64, 0}).focus == -1);

    const TechScan::BoreResult bore = TechScan::bore(w, derrick);
    CHECK(bore.hit);
    CHECK(bore.oil.size() == 4);
    // The oil is listed from the top down, here y 61 first and y 58 last.
    CHECK(!bore.oil.empty() && bore.oil.front().y > bore.oil.back().y);
    // The two cells between derrick and oil, y 63 and y 62.
    CHECK(bore.bore.size() == 2);
    CHECK(!TechScan::bore(w, gen).hit);

    CHECK(TechScan::isTechItem(itemOfBlock(BlockId::Wire)));
    CHECK(TechScan::isTechItem(itemOfBlock(BlockId::OilDerrick)));
    CHECK(TechScan::isTechItem(itemOfBlock(BlockId::CombustionChamber)));
    // Crude oil and the processing unit are excluded, and the checks below show that both have a
    // maxStack of 0.
    CHECK(!TechScan::isTechItem(items::CrudeOil));
    CHECK(!TechScan::isTechItem(items::ElementalProcessingUnit));
    CHECK(ItemRegistry::get(items::CrudeOil).maxStack == 0);
    CHECK(ItemRegistry::get(items::ElementalProcessingUnit).maxStack == 0);
    CHECK(TechScan::isTechItem(items::RoseFlint));
    CHECK(TechScan::isTechItem(items::OreGadget));
    CHECK(TechScan::isTechItem(items::FirePickaxe));
    CHECK(TechScan::isTechItem(items::Rubber));
    CHECK(TechScan::isTechItem(items::RainbowStone));
    CHECK(TechScan::isTechItem(items::RainbowHeart));
    CHECK(TechScan::isTechItem(items::CreativeBattery));
    CHECK(!TechScan::isTechItem(items::IronPickaxe));
    CHECK(!TechScan::isTechItem(ITEM_NONE));
    // Drops what the power grid holds for this world while w still exists; w is destroyed when the
    // function returns.
    PowerGrid::forgetWorld(w);
}

} // namespace tevak2
