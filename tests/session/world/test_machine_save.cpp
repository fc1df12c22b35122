// Machines saved in the middle of their work come back with every slot and
// their progress, and go on exactly as the ones that never stopped.

#include "support/TempDir.h"
#include "support/WorldBundle.h"

#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "server/WorldFiles.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MachineSimulation.h"
#include "world/machines/PowerGrid.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

struct MachineSaveGame : testsupport::WorldBundle {
    MachineSaveGame() : WorldBundle(4242u, true) {}
};

// Takes the chunk from the region files when the dimension has them and they hold it, and
// otherwise lays bedrock at y 0 with stone at y 1 to 3. The fallback puts nothing at y 4, where
// the machines stand, so a machine found there after a load can only have come from disk.
std::shared_ptr<Chunk> machineFloor(Dimension& d, ChunkPos pos)
{
    auto c = std::make_shared<Chunk>(pos);
    if (!(d.regions && d.regions->loadChunk(pos, *c)))
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 4; ++y)
                    c->setBlock(x, y, z, y == 0 ? BlockId::Bedrock : BlockId::Stone);
    // Set on both paths and after the blocks, so a loaded chunk and a freshly laid one enter the
    // world in the same state.
    c->setState(Chunk::State::Generated);
    return c;
}

// All six lie in chunk (0, 0), one block above the floor. The gaps in x matter: wires at x 4 and 5
// join the chamber at 3 to the refinery at 6, and the transfer wire at x 9 joins the hub at 8 to
// the refiner at 10.
const glm::ivec3 kSaveFurnace(1, 4, 1);
const glm::ivec3 kSaveChamber(3, 4, 1);
const glm::ivec3 kSaveRefinery(6, 4, 1);
const glm::ivec3 kSaveSaturation(8, 4, 1);
const glm::ivec3 kSaveHub(8, 4, 6);
const glm::ivec3 kSaveRefiner(10, 4, 6);

// A furnace, a coal chamber wired to a refinery, a saturation chamber and a
// hub feeding a rubber refiner with an order.
void buildMachineRig(Dimension& d)
{
    World& w = d.world;
    w.setBlock(kSaveFurnace.x, 4, kSaveFurnace.z, BlockId::Furnace);
    w.setBlock(kSaveChamber.x, 4, kSaveChamber.z, BlockId::CombustionChamber);
    w.setBlock(4, 4, 1, BlockId::Wire);
    w.setBlock(5, 4, 1, BlockId::Wire);
    w.setBlock(kSaveRefinery.x, 4, kSaveRefinery.z, BlockId::Refinery);
    w.setBlock(kSaveSaturation.x, 4, kSaveSaturation.z, BlockId::SaturationChamber);
    w.setBlock(kSaveHub.x, 4, kSaveHub.z, BlockId::MachineManagementHub);
    w.setBlock(9, 4, 6, BlockId::ItemTransferWire);
    w.setBlock(kSaveRefiner.x, 4, kSaveRefiner.z, BlockId::RubberRefiner);
    ContainerStore& cs = d.containers;
    cs.at(kSaveFurnace)[0] = ItemStack(itemOfBlock(BlockId::IronOre), 3);
    cs.at(kSaveFurnace)[1] = ItemStack(items::Coal, 2);
    cs.at(kSaveChamber)[1] = ItemStack(items::Coal, 5);
    cs.at(kSaveRefinery)[0] = ItemStack(itemOfBlock(BlockId::OilBlock), 4);
    ContainerStore::Slots& sat = cs.at(kSaveSaturation);
    sat[0] = ItemStack(items::Berry, 3);
    sat[1] = ItemStack(itemOfBlock(BlockId::LavenderMarble), 3);
    // No wire touches this chamber, so its charge is put in by hand.
    PowerGrid::setElen(sat, 20000);
    JadeMachines::rememberType(cs.at(kSaveHub), BlockId::MachineManagementHub);
    PowerGrid::setElen(cs.at(kSaveRefiner), 20000);
    // The rubber is stock for the refiner's order. The diamonds have no use in the rig, so their
    // count must still be exactly 5000 at the end.
    d.automationVaults.add(kSaveHub, items::Rubber, 40);
    d.automationVaults.add(kSaveHub, items::Diamond, 5000);
    // The command is queued in the hub's slots, while the order is later read from the vault
    // store, so the simulation has to tick before the order can be seen as active.
    JadeMachines::queueHubCommand(cs.at(kSaveHub).data(), JadeMachines::HubCommandType::SetOrder, kSaveRefiner.x,
                                  kSaveRefiner.y, kSaveRefiner.z, 0, 6, false, "");
}

void runMachines(Dimension& d, int ticks)
{
    for (int t = 0; t < ticks; ++t)
        MachineSimulation::tick(d.world, d.containers, &d.automationVaults);
}

} // namespace

TEST(MachineSave, MidProcessingMachinesResumeWithSlotsAndProgress)
{
    BlockRegistry::init();
    Crafting::init();
    const fs::path dir = testsupport::freshTempDir("tevak2_machine_save");
    MachineSaveGame first;
    resetGameSession(first.refs, first.seed, dir.string());
    createNewWorld(first.refs);
    Dimension& a = first.overworld();
    a.world.insertChunk(machineFloor(a, {0, 0}));
    buildMachineRig(a);
    // Odd tick counts leave every machine inside a cycle and the hub mid-second.
    runMachines(a, 137);
    // These guards keep the comparison meaningful: with progress still at zero, a save that
    // dropped it would go unnoticed.
    ASSERT_GT(a.containers.at(kSaveFurnace)[5].count, 0);
    ASSERT_GT(a.containers.at(kSaveRefinery)[5].count, 0);
    ASSERT_GT(a.containers.at(kSaveSaturation)[JadeMachines::kProgressSlot].count, 0);
    ASSERT_TRUE(saveWorld(first.refs));

    // The first game stays alive beside this one and serves as the run that never stopped.
    MachineSaveGame second;
    ASSERT_TRUE(loadWorld(second.refs, dir.string()));
    Dimension& b = second.overworld();
    b.world.insertChunk(machineFloor(b, {0, 0}));
    ASSERT_EQ(b.world.getBlock(kSaveRefiner.x, 4, kSaveRefiner.z), BlockId::RubberRefiner);
    for (const glm::ivec3& p : {kSaveFurnace, kSaveChamber, kSaveRefinery, kSaveSaturation, kSaveHub, kSaveRefiner}) {
        const ContainerStore::Slots* saved = a.containers.get(p);
        const ContainerStore::Slots* loaded = b.containers.get(p);
        ASSERT_NE(loaded, nullptr) << p.x << "," << p.z;
        EXPECT_TRUE(*saved == *loaded) << "slots of the machine at " << p.x << "," << p.z;
    }
    // Vault contents and orders live outside the container slots, so the loop above does not cover
    // them.
    EXPECT_EQ(b.automationVaults.count(kSaveHub, items::Diamond), a.automationVaults.count(kSaveHub, items::Diamond));
    EXPECT_TRUE(JadeMachines::machineOrder(b.automationVaults, kSaveHub, kSaveRefiner).active);

    // Both go on the same way: nothing restarted, nothing counted twice.
    runMachines(a, 700);
    // Equal tick counts are what make the slots comparable: both games stand at 137 + 700 = 837
    // ticks of work.
    runMachines(b, 700);
    for (const glm::ivec3& p : {kSaveFurnace, kSaveChamber, kSaveRefinery, kSaveSaturation, kSaveHub, kSaveRefiner})
        EXPECT_TRUE(*a.containers.get(p) == *b.containers.get(p)) << "after the reload, " << p.x << "," << p.z;
    // A fixed number, since comparing the two games would miss a change that both make alike.
    EXPECT_EQ(b.automationVaults.count(kSaveHub, items::Diamond), 5000);
    EXPECT_EQ(b.automationVaults.count(kSaveHub, items::RubberIngot), a.automationVaults.count(kSaveHub, items::RubberIngot));
    // All three ores must be smelted by now. Two games that had both stalled would still equal
    // each other, so this and the refinery's output show that work was finished.
    EXPECT_GE(b.containers.at(kSaveFurnace)[2].count, 3);
    EXPECT_EQ(b.containers.at(kSaveRefinery)[2].id, items::Rubber);
    // The power grid is told to drop what it holds for each world while both worlds still exist.
    PowerGrid::forgetWorld(a.world);
    PowerGrid::forgetWorld(b.world);
}
