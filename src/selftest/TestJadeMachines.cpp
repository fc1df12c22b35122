/*
 * Runs the derrick, refinery and electric smelter on bare slot arrays and small hand-built worlds,
 * calling their tick functions directly. Power goes into the slots through PowerGrid::setElen, and
 * products are read from slot 2. Later parts look up recipes and registry entries, then give
 * mergeClientSlots two slot arrays to see which slots it takes over. Order matters for the world
 * w: its oil block is placed between the dry derrick run and the pumping run.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/MachineSimulation.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/PoweredMachines.h"

#include <algorithm>

namespace tevak2 {

namespace {

// Scans in table order, so the first match wins when several recipes share an output. It returns
// the address of the entry, not a copy, and null when nothing matches.
const Recipe* firstRecipeMaking(ItemId output)
{
    for (const Recipe& r : Crafting::recipes())
        if (r.out.id == output)
            return &r;
    return nullptr;
}

// Null counts as a missing ingredient, so a result of firstRecipeMaking can be passed straight in
// and a lost recipe fails the check instead of being dereferenced. Amounts are ignored.
bool recipeNeeds(const Recipe* r, ItemId item)
{
    return r != nullptr &&
           std::any_of(r->in.begin(), r->in.end(), [item](const Ingredient& i) { return i.id == item; });
}

} // namespace

void testJadeMachines()
{
    selftest::describe("oil derrick + refinery + electric smelter");
    Crafting::init();
    const ItemId oil = itemOfBlock(BlockId::OilBlock);
    const ItemId wireItem = itemOfBlock(BlockId::Wire);
    CHECK(PoweredMachines::refineryResult(items::CrudeOil) == ITEM_NONE);
    CHECK(PoweredMachines::refineryResultCount(items::CrudeOil) == 0);
    CHECK(PoweredMachines::refineryResult(oil) == items::Rubber);
    CHECK(PoweredMachines::refineryResultCount(oil) == 1);
    CHECK(PoweredMachines::refineryResult(items::Coal) == ITEM_NONE);
    CHECK(Crafting::getMachineResult(MachineMode::Refinery, oil) == items::Rubber);
    CHECK(Crafting::getMachineResult(MachineMode::Derrick, items::CrudeOil) == ITEM_NONE);
    // The powered runs below are budgeted from these products, 480 elen for a refinery or derrick
    // operation and 400 for a smelter one, so their setElen values must change along with them.
    CHECK(PoweredMachines::kRefineryTicks * PoweredMachines::kRefineryElenPerTick == 480);
    CHECK(PoweredMachines::kDerrickTicks * PoweredMachines::kDerrickElenPerTick == 480);
    CHECK(PoweredMachines::kSmelterTicks * PoweredMachines::kSmelterElenPerTick == 400);
    CHECK(PoweredMachines::kDerrickMaxDepth == 64);
    CHECK(Crafting::fuelCapacity(items::Coal, MachineMode::Refinery) == 0.0f);
    CHECK(Crafting::fuelCapacity(items::Coal, MachineMode::Furnace) > 0.0f);

    ContainerStore::Slots s{};
    s[0] = ItemStack(oil, 3);
    for (int t = 0; t < 160; ++t)
        CHECK(!PoweredMachines::tickRefinery(s).changed);
    CHECK(s[0].count == 3);
    CHECK(s[2].empty());
    // Exactly one operation's worth, so with three oil in slot 0 the run must stop at one rubber,
    // two oil and 0 elen.
    PowerGrid::setElen(s, 480);
    bool produced = false;
    // Results are ORed together because the finishing tick may fall anywhere in the 80.
    for (int t = 0; t < 80; ++t)
        produced |= PoweredMachines::tickRefinery(s).produced;
    CHECK(produced);
    CHECK(s[2].id == items::Rubber && s[2].count == 1);
    CHECK(s[0].count == 2);
    CHECK(PowerGrid::elen(s) == 0);

    CHECK(PoweredMachines::kSmelterTicks < Crafting::machineCookTarget(MachineMode::Furnace));
    ContainerStore::Slots smelter{};
    smelter[0] = ItemStack(itemOfBlock(BlockId::IronOre), 1);
    PowerGrid::setElen(smelter, 400);
    for (int t = 0; t < 100; ++t)
        PoweredMachines::tickSmelter(smelter);
    CHECK(smelter[2].id == items::IronIngot && smelter[2].count == 1);
    CHECK(smelter[0].empty());
    CHECK(smelter[1].empty());

    World w;
    const glm::ivec3 pos(2, 70, 2);
    w.setBlock(pos.x, pos.y, pos.z, BlockId::OilDerrick);
    CHECK(!PoweredMachines::findReservoir(w, pos));
    ContainerStore::Slots dry{};
    // 10000 elen would pay for twenty operations at 480, so it is the dry ground that must stop
    // the derrick.
    PowerGrid::setElen(dry, 10000);
    for (int t = 0; t < 120; ++t)
        CHECK(!PoweredMachines::tickDerrick(dry, w, pos).drained);
    CHECK(dry[2].empty());
    w.setBlock(2, 58, 2, BlockId::OilBlock);
    glm::ivec3 well(0);
    CHECK(PoweredMachines::findReservoir(w, pos, well));
    CHECK(well == glm::ivec3(2, 58, 2));
    World deep;
    // Oil at y 5 under a head at y 70 is 65 blocks down, one past kDerrickMaxDepth.
    deep.setBlock(0, 5, 0, BlockId::OilBlock);
    CHECK(!PoweredMachines::findReservoir(deep, {0, 70, 0}));
    ContainerStore::Slots derrick{};
    for (int t = 0; t < 60; ++t)
        CHECK(!PoweredMachines::tickDerrick(derrick, w, pos).changed);
    PowerGrid::setElen(derrick, 480);
    PoweredMachines::ProcessResult last;
    // Here last is overwritten on each pass, so the single operation that 480 elen covers has to
    // finish on the sixtieth tick exactly, which is 8 elen per tick.
    for (int t = 0; t < 60; ++t)
        last = PoweredMachines::tickDerrick(derrick, w, pos);
    CHECK(last.drained && last.produced);
    CHECK(last.drainedCell == glm::ivec3(2, 58, 2));
    CHECK(derrick[2].id == oil && derrick[2].count == 1);

    const Recipe* wire = firstRecipeMaking(wireItem);
    CHECK(recipeNeeds(wire, items::RawWire));
    CHECK(recipeNeeds(wire, items::Rubber));
    for (const BlockId machine : {BlockId::SaturationChamber, BlockId::RubberExtractor, BlockId::RubberRefiner}) {
        const Recipe* r = firstRecipeMaking(itemOfBlock(machine));
        CHECK(r != nullptr);
        // The null test is repeated so that a missing recipe is not dereferenced here.
        CHECK(r != nullptr && r->station == Station::Table);
        CHECK(recipeNeeds(r, wireItem));
    }
    CHECK(recipeNeeds(firstRecipeMaking(items::Skateboard), items::Rubber));
    CHECK(recipeNeeds(firstRecipeMaking(items::Rollerblades), items::Rubber));

    CHECK(ItemRegistry::get(items::Skateboard).maxStack == 1);
    CHECK(ItemRegistry::get(items::Skateboard).armorSlot == 0);
    CHECK(ItemRegistry::get(items::Rollerblades).armorSlot == 4);
    CHECK(ItemRegistry::byName("skateboard") == items::Skateboard);
    CHECK(ItemRegistry::byName("rollerblades") == items::Rollerblades);
    CHECK(ItemRegistry::byName("crude_oil") == ITEM_NONE);
    CHECK(ItemRegistry::byName("wire") == wireItem);
    CHECK(!BlockRegistry::get(BlockId::Wire).solid);
    CHECK(!BlockRegistry::get(BlockId::Wire).opaque);
    CHECK(BlockRegistry::get(BlockId::Wire).selectable);

    CHECK(MachineSimulation::isSharedContainerBlock(BlockId::Chest));
    CHECK(MachineSimulation::isSharedContainerBlock(BlockId::Refinery));
    CHECK(MachineSimulation::isSharedContainerBlock(BlockId::CombustionChamber));
    CHECK(!MachineSimulation::isSharedContainerBlock(BlockId::Wire));

    ContainerStore::Slots authoritative{};
    authoritative[5] = ItemStack(1, 33);
    PowerGrid::setElen(authoritative, 9000);
    ContainerStore::Slots submitted{};
    submitted[0] = ItemStack(oil, 4);
    submitted[2] = ItemStack(items::Rubber, 2);
    submitted[5] = ItemStack(1, 999);
    PowerGrid::setElen(submitted, 1);
    // Accepted slots are written into authoritative: 4 oil and 2 rubber go in, while slot 5 keeps
    // its 33 against the submitted 999 and the stored 9000 elen survives a submitted 1.
    CHECK(MachineSimulation::mergeClientSlots(BlockId::Refinery, authoritative, submitted));
    CHECK(authoritative[0].count == 4);
    CHECK(authoritative[2].count == 2);
    CHECK(authoritative[5].count == 33);
    CHECK(PowerGrid::elen(authoritative) == 9000);
    CHECK(!MachineSimulation::mergeClientSlots(BlockId::Wire, authoritative, submitted));

    ContainerStore::Slots hubAuthoritative{};
    hubAuthoritative[23] = ItemStack(1, 9);
    hubAuthoritative[24] = ItemStack(1, 3);
    ContainerStore::Slots hubSubmitted{};
    hubSubmitted[0] = ItemStack(items::Diamond, 12);
    hubSubmitted[21] = ItemStack(1, 2);
    hubSubmitted[23] = ItemStack(1, 99);
    hubSubmitted[24] = ItemStack(1, 99);
    // For the hub, slots 0 and 21 are accepted, while 23 and 24 keep their own 9 and 3 against a
    // submitted 99.
    CHECK(MachineSimulation::mergeClientSlots(BlockId::MachineManagementHub, hubAuthoritative, hubSubmitted));
    CHECK(hubAuthoritative[0].id == items::Diamond && hubAuthoritative[0].count == 12);
    CHECK(hubAuthoritative[21].count == 2);
    CHECK(hubAuthoritative[23].count == 9);
    CHECK(hubAuthoritative[24].count == 3);
}

} // namespace tevak2
