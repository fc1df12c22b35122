/*
 * Runs a small oil-to-rubber factory tick by tick, then cuts its wires and checks that it stops.
 * The simulation only reports which oil blocks were drained, so the test replaces them in the
 * world and also carries the crude between the machines. At the end the drained blocks must
 * balance against the rubber made plus the crude still waiting.
 */
#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/MachineSimulation.h"
#include "world/machines/PowerGrid.h"

namespace tevak2 {

namespace {

// Equals the column of oil blocks placed from y 62 down to 57 beneath the derrick; change both
// together.
constexpr int kBarrels = 6;

// The derrick's crude goes to the refinery as a player would carry it.
void carryCrude(ContainerStore::Slots& derrick, ContainerStore::Slots& refinery)
{
    const ItemId oil = itemOfBlock(BlockId::OilBlock);
    ItemStack& out = derrick[2];
    ItemStack& in = refinery[0];
    if (out.empty())
        return;
    // A different item in the refinery's input blocks the transfer, and the crude stays in the
    // derrick for a later tick.
    if (!in.empty() && in.id != oil)
        return;
    const int32_t have = in.empty() ? 0 : in.count;
    in = ItemStack(oil, have + out.count);
    out = ItemStack{};
}

} // namespace

void testJadeTechEndToEnd()
{
    selftest::describe("jade tech chain end to end");
    Crafting::init();
    World w;
    for (int x = -4; x <= 12; ++x)
        for (int z = -4; z <= 12; ++z)
            w.setBlock(x, 63, z, BlockId::LavenderMarble);
    const glm::ivec3 gen(0, 64, 0);
    const glm::ivec3 derrick(4, 64, 0);
    const glm::ivec3 refinery(0, 64, 4);
    w.setBlock(gen.x, gen.y, gen.z, BlockId::CombustionChamber);
    w.setBlock(derrick.x, derrick.y, derrick.z, BlockId::OilDerrick);
    w.setBlock(refinery.x, refinery.y, refinery.z, BlockId::Refinery);
    for (int i = 1; i <= 3; ++i) {
        w.setBlock(i, 64, 0, BlockId::Wire);
        w.setBlock(0, 64, i, BlockId::Wire);
    }
    for (int y = 62; y >= 57; --y)
        w.setBlock(4, y, 0, BlockId::OilBlock);
    ContainerStore cs;
    cs.at(gen)[1] = ItemStack(items::Coal, 40);
    // The returned slots are not needed. The calls give both machines an entry in the store before
    // the first tick.
    cs.at(derrick);
    cs.at(refinery);

    int drained = 0;
    bool sawDirtyState = false;
    bool sawRubberProduction = false;
    for (int t = 0; t < 1200; ++t) {
        const MachineSimulation::TickResult r = MachineSimulation::tick(w, cs, nullptr);
        sawDirtyState |= !r.changedContainers.empty();
        sawRubberProduction |= r.refinedRubber;
        // A position is counted only while it still holds oil, so a block reported twice adds one
        // to drained.
        for (const MachineSimulation::DrainedOil& d : r.drainedOil)
            if (w.getBlock(d.pos.x, d.pos.y, d.pos.z) == BlockId::OilBlock) {
                w.setBlock(d.pos.x, d.pos.y, d.pos.z, d.replacement);
                ++drained;
            }
        carryCrude(cs.at(derrick), cs.at(refinery));
    }
    ContainerStore::Slots& g = cs.at(gen);
    ContainerStore::Slots& d = cs.at(derrick);
    ContainerStore::Slots& r = cs.at(refinery);
    CHECK(g[1].count < 40);
    CHECK(sawDirtyState);
    CHECK(sawRubberProduction);
    CHECK(drained > 0);
    if (drained > 0)
        CHECK(drained <= kBarrels);
    CHECK(r[2].id == items::Rubber);
    CHECK(r[2].count >= 1);
    const int pending = (r[0].empty() ? 0 : r[0].count) + (d[2].empty() ? 0 : d[2].count);
    // One drained block is one crude and later one rubber. With 6 drained, 4 rubber and 2 crude in
    // the slots would balance; a lost or doubled unit would not.
    CHECK((r[2].id == items::Rubber ? r[2].count : 0) + pending == drained);
    int oilLeft = 0;
    for (int y = 57; y <= 62; ++y)
        oilLeft += w.getBlock(4, y, 0) == BlockId::OilBlock ? 1 : 0;
    CHECK(oilLeft == kBarrels - drained);

    w.setBlock(2, 64, 0, BlockId::Air);
    w.setBlock(0, 64, 2, BlockId::Air);
    // Charge already stored in the machines is cleared, since they could otherwise keep working
    // for a while with the wires cut.
    PowerGrid::setElen(cs.at(derrick), 0);
    PowerGrid::setElen(cs.at(refinery), 0);
    const int crudeBefore = cs.at(derrick)[2].count;
    for (int t = 0; t < 600; ++t)
        CHECK(!MachineSimulation::tick(w, cs, nullptr).transferredElen);
    CHECK(cs.at(derrick)[2].count == crudeBefore);
    // The generator still holds charge, so the lack of transfer comes from the missing wires and
    // not from an empty source.
    CHECK(PowerGrid::elen(cs.at(gen)) > 0);
    PowerGrid::forgetWorld(w);
}

} // namespace tevak2
