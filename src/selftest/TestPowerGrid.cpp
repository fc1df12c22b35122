/*
 * Checks how ELEN is stored in container slots, how wires join blocks, and how one grid tick moves
 * ELEN from sources to consumers. The storage checks run on a bare Slots value; the network checks
 * run on small hand-built worlds, each paired with a ContainerStore that holds the blocks' slots.
 * The first network is changed step by step, so its later checks rely on the wires and amounts
 * left by the earlier ones. Each world is handed to forgetWorld after its last tick.
 */
#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/CombustionChamber.h"
#include "world/machines/PowerGrid.h"

namespace tevak2 {

void testPowerGrid()
{
    selftest::describe("ELEN power grid");
    Crafting::init();
    CHECK(PowerGrid::isWire(BlockId::Wire));
    CHECK(!PowerGrid::isWire(BlockId::Pipe));
    CHECK(PowerGrid::isSource(BlockId::CombustionChamber));
    CHECK(PowerGrid::isConsumer(BlockId::OilDerrick));
    CHECK(PowerGrid::isConsumer(BlockId::Refinery));
    CHECK(PowerGrid::isConsumer(BlockId::ElectricSmelter));
    CHECK(!PowerGrid::isConsumer(BlockId::CombustionChamber));
    CHECK(PowerGrid::isSource(BlockId::CreativeBatteryBlock));
    CHECK(PowerGrid::kElenLowSlot != PowerGrid::kElenHighSlot);

    ContainerStore::Slots s{};
    PowerGrid::setElen(s, 0);
    CHECK(PowerGrid::elen(s) == 0);
    // Each slot count must stay below 30000, so 123456 has to be split over the low and the high
    // slot and still read back whole.
    PowerGrid::setElen(s, 123456);
    CHECK(PowerGrid::elen(s) == 123456);
    CHECK(s[PowerGrid::kElenLowSlot].count < 30000);
    CHECK(s[PowerGrid::kElenHighSlot].count < 30000);
    CHECK(s[PowerGrid::kElenLowSlot].id != ITEM_NONE);
    // addElen returns the change it really made: asked to take 1000000 from 123456, it takes
    // 123456 and stops at zero.
    CHECK(PowerGrid::addElen(s, -1000000) == -123456);
    CHECK(PowerGrid::elen(s) == 0);
    // The third argument caps the stored amount: 50 offered to an empty store with a cap of 30
    // adds 30, and the same call again adds 0.
    CHECK(PowerGrid::addElen(s, 50, 30) == 30);
    CHECK(PowerGrid::elen(s) == 30);
    CHECK(PowerGrid::addElen(s, 50, 30) == 0);
    s = ContainerStore::Slots{};
    // Both classes must use the same slots and the same split, or the grid could not read what the
    // chamber has stored.
    CombustionChamber::setElen(s, 4321);
    CHECK(PowerGrid::elen(s) == 4321);
    PowerGrid::setElen(s, 99);
    CHECK(CombustionChamber::elen(s) == 99);

    World w;
    ContainerStore cs;
    const glm::ivec3 gen(0, 64, 0);
    const glm::ivec3 refinery(5, 65, 3);
    const glm::ivec3 unwired(0, 64, 1);
    const glm::ivec3 upper(4, 65, 3);
    w.setBlock(gen.x, gen.y, gen.z, BlockId::CombustionChamber);
    // The route runs four wires along x, three along z and one up to y 65, where the refinery is
    // the neighbour on the positive x side.
    for (int x = 1; x <= 4; ++x)
        w.setBlock(x, 64, 0, BlockId::Wire);
    for (int z = 1; z <= 3; ++z)
        w.setBlock(4, 64, z, BlockId::Wire);
    w.setBlock(upper.x, upper.y, upper.z, BlockId::Wire);
    w.setBlock(refinery.x, refinery.y, refinery.z, BlockId::Refinery);
    const uint8_t upperMask = PowerGrid::connectionMask(w, upper);
    CHECK((upperMask & PowerGrid::WireNegY) != 0);
    CHECK((upperMask & PowerGrid::WirePosX) != 0);
    CHECK((upperMask & (PowerGrid::WirePosZ | PowerGrid::WireNegZ)) == 0);
    PowerGrid::refreshConnections(w, upper);
    CHECK(w.getBlockState(upper.x, upper.y, upper.z) == upperMask);

    // This consumer touches the source itself but no wire, and that must not be enough to connect
    // it.
    w.setBlock(unwired.x, unwired.y, unwired.z, BlockId::ElectricSmelter);
    const std::vector<glm::ivec3> reached = PowerGrid::reachableConsumers(w, gen);
    CHECK(reached.size() == 1 && reached[0] == refinery);

    PowerGrid::setElen(cs.at(gen), 1000);
    cs.at(refinery);
    cs.at(unwired);
    // A tick returns the total it moved: 15 leave the 1000 in the source, so 985 stay there and
    // the refinery holds 15.
    CHECK(PowerGrid::tick(w, cs) == 15);
    CHECK(PowerGrid::elen(cs.at(refinery)) == 15);
    CHECK(PowerGrid::elen(cs.at(gen)) == 985);
    CHECK(PowerGrid::elen(cs.at(unwired)) == 0);

    // Taking out one wire in the middle of the route must cut off the refinery on the very next
    // query, so no old route may be reused.
    w.setBlock(4, 64, 2, BlockId::Air);
    CHECK(PowerGrid::reachableConsumers(w, gen).empty());
    CHECK(PowerGrid::tick(w, cs) == 0);
    w.setBlock(4, 64, 2, BlockId::Wire);
    PowerGrid::setElen(cs.at(gen), 0);
    CHECK(PowerGrid::tick(w, cs) == 0);
    // The source is full enough here, so a result of 0 can only come from the refinery standing at
    // its cap of 20000.
    PowerGrid::setElen(cs.at(gen), 100000);
    PowerGrid::setElen(cs.at(refinery), 20000);
    CHECK(PowerGrid::tick(w, cs) == 0);
    CHECK(PowerGrid::elen(cs.at(refinery)) == PowerGrid::kMachineElenCap);
    CHECK(PowerGrid::kMachineElenCap == 20000);
    PowerGrid::forgetWorld(w);

    World creative;
    ContainerStore creativeStore;
    creative.setBlock(20, 64, 20, BlockId::CreativeBatteryBlock);
    creative.setBlock(21, 64, 20, BlockId::Wire);
    creative.setBlock(22, 64, 20, BlockId::DungeonGate);
    creativeStore.at({20, 64, 20});
    creativeStore.at({22, 64, 20});
    // The creative source delivers 9999999 in one tick while its own slots stay at 0, and the gate
    // takes far more than kMachineElenCap.
    CHECK(PowerGrid::tick(creative, creativeStore) == 9999999);
    CHECK(PowerGrid::elen(creativeStore.at({22, 64, 20})) == 9999999);
    CHECK(PowerGrid::elen(creativeStore.at({20, 64, 20})) == 0);
    PowerGrid::forgetWorld(creative);

    World legacy;
    ContainerStore legacyStore;
    legacy.setBlock(0, 64, 0, BlockId::Wire);
    legacy.setBlock(1, 64, 0, BlockId::DungeonGate);
    // Here the source is marked in the slots at the position of a wire, with no source block in
    // the world, and it must still feed the gate beside it.
    PowerGrid::attachCreativeBattery(legacyStore.at({0, 64, 0}));
    legacyStore.at({1, 64, 0});
    CHECK(PowerGrid::tick(legacy, legacyStore) == 9999999);
    PowerGrid::forgetWorld(legacy);

    ContainerStore::Slots burning{};
    burning[1] = ItemStack(items::Coal, 1);
    const int before = PowerGrid::elen(burning);
    // The one piece of coal is used up on the first tick, which already yields 15.
    CHECK(CombustionChamber::tick(burning));
    CHECK(PowerGrid::elen(burning) == before + 15);
    CHECK(burning[1].empty());
}

} // namespace tevak2
