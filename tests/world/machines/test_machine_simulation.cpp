/*
 * Runs whole machine ticks, client slot merges and block breaking against a small World and
 * ContainerStore built inside the tests. Blocks and containers are separate: setBlock gives a
 * position its kind and cs.at creates the slots, so a machine that is to tick here needs both. The
 * same slot array holds items and machine state, which is why the merge and breaking tests check
 * which slots may change or drop. The tests that tick a World end with PowerGrid::forgetWorld
 * while that World still exists.
 */
#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "support/Items.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MachineSimulation.h"
#include "world/machines/PowerGrid.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

using test::stackOf;

TEST(ContainerStoreKeys, CreateOnAtOnlyAndKeysWrap)
{
    ContainerStore cs;
    EXPECT_EQ(cs.get({1, 2, 3}), nullptr);
    EXPECT_FALSE(cs.exists({1, 2, 3}));
    // Unlike the get and exists calls above, at creates the missing container, with empty slots.
    EXPECT_TRUE(cs.at({1, 2, 3})[0].empty());
    EXPECT_TRUE(cs.exists({1, 2, 3}));
    // Keys wrap per axis: y repeats after 512 and x after 16777216, so both positions name the
    // container just made at (1, 2, 3).
    EXPECT_TRUE(cs.exists({1, 2 + 512, 3}));
    EXPECT_TRUE(cs.exists({1 + 16777216, 2, 3}));
    cs.at({-1, 64, -1});
    int seen = 0;
    // The callback must receive the position with its signs intact, although keys wrap.
    cs.forEachMut([&](const glm::ivec3& p, ContainerStore::Slots&) { seen += p == glm::ivec3(-1, 64, -1) ? 1 : 0; });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(cs.erase({9, 9, 9}), 0u);
}

TEST(MachineTick, ChangedContainersFollowRealChangesInYxzOrder)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    ContainerStore cs;
    // The furnaces are placed and given containers with z = 2 before z = 1, so the sorted result
    // below cannot be plain insertion order.
    w.setBlock(0, 64, 2, BlockId::Furnace);
    w.setBlock(0, 64, 1, BlockId::Furnace);
    w.setBlock(5, 60, 9, BlockId::Chest);
    cs.at({0, 64, 2});
    cs.at({0, 64, 1});
    cs.at({5, 60, 9})[0] = stackOf(items::Coal, 1);
    // Never ticked: the state slots get their markers once.
    MachineSimulation::TickResult r = MachineSimulation::tick(w, cs, nullptr);
    EXPECT_EQ(r.changedContainers, (std::vector<glm::ivec3>{{0, 64, 1}, {0, 64, 2}}));
    EXPECT_TRUE(MachineSimulation::tick(w, cs, nullptr).changedContainers.empty());
    // A burning furnace changes every tick.
    ContainerStore::Slots& f = *cs.get({0, 64, 1});
    // The furnace at z = 1 alone gets ore and fuel, so the idle one at z = 2 must stay out of the
    // next list.
    f[0] = stackOf(itemOfBlock(BlockId::IronOre), 1);
    f[1] = stackOf(items::Coal, 1);
    r = MachineSimulation::tick(w, cs, nullptr);
    EXPECT_EQ(r.changedContainers, (std::vector<glm::ivec3>{{0, 64, 1}}));
    PowerGrid::forgetWorld(w);
}

TEST(MachineTick, RememberedJadeTypeKeepsAMachineRunningWithoutItsChunk)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    ContainerStore cs;
    const glm::ivec3 pos(32, 70, 32);
    w.setBlock(pos.x, pos.y, pos.z, BlockId::WireFactory);
    ContainerStore::Slots& s = cs.at(pos);
    s[0] = stackOf(items::ElectricIngot, 1);
    PowerGrid::setElen(s, 600);
    for (int t = 0; t < 30; ++t)
        MachineSimulation::tick(w, cs, nullptr);
    // 32 >> 4 is 2, so chunk (2, 2) disappears after 30 of the 60 ticks, and the block with it.
    // From here the machine's kind has to come from its slots.
    w.removeChunk({pos.x >> 4, pos.z >> 4});
    for (int t = 0; t < 30; ++t)
        MachineSimulation::tick(w, cs, nullptr);
    EXPECT_EQ(JadeMachines::typeAt(w, pos, s), BlockId::WireFactory);
    EXPECT_EQ(s[12].id, itemOfBlock(BlockId::ItemTransferWire));
    EXPECT_EQ(s[12].count, 16);
    PowerGrid::forgetWorld(w);
}

TEST(MachineMerge, ClientEditsOnlyTheSlotsItHandles)
{
    ContainerStore::Slots auth{};
    auth[5] = stackOf(1, 33);
    PowerGrid::setElen(auth, 9000);
    ContainerStore::Slots sub{};
    sub[0] = stackOf(itemOfBlock(BlockId::OilBlock), 4);
    sub[2] = stackOf(items::Rubber, 2);
    // Slot 5 and the stored elen belong to the server: the submitted 999 and 1 must lose to 33 and
    // 9000, while slots 0 and 2 are taken over.
    sub[5] = stackOf(1, 999);
    PowerGrid::setElen(sub, 1);
    EXPECT_TRUE(MachineSimulation::mergeClientSlots(BlockId::Refinery, auth, sub));
    EXPECT_EQ(auth[0].count, 4);
    EXPECT_EQ(auth[2].count, 2);
    EXPECT_EQ(auth[5].count, 33);
    EXPECT_EQ(PowerGrid::elen(auth), 9000);
    // The result tells whether anything changed, so merging the same submission again gives false.
    EXPECT_FALSE(MachineSimulation::mergeClientSlots(BlockId::Refinery, auth, sub));
    EXPECT_FALSE(MachineSimulation::mergeClientSlots(BlockId::Wire, auth, ContainerStore::Slots{}));

    ContainerStore::Slots hub{};
    hub[23] = stackOf(1, 9);
    hub[24] = stackOf(1, 3);
    ContainerStore::Slots hubSub{};
    hubSub[0] = stackOf(items::Diamond, 12);
    hubSub[21] = stackOf(1, 2);
    hubSub[23] = stackOf(1, 99);
    // Slot 24 is shared by bits: the count 3 stays the server's and the 0x8000 bit comes from the
    // client, giving 3 | 0x8000 rather than 99 | 0x8000.
    hubSub[24] = stackOf(1, 99 | 0x8000);
    EXPECT_TRUE(MachineSimulation::mergeClientSlots(BlockId::MachineManagementHub, hub, hubSub));
    EXPECT_EQ(hub[0].count, 12);
    EXPECT_EQ(hub[21].count, 2);
    EXPECT_EQ(hub[23].count, 9);
    EXPECT_EQ(hub[24].count, 3 | 0x8000);
}

TEST(MachineBreaking, DropsFollowTheBlockKind)
{
    BlockRegistry::init();
    ContainerStore cs;
    ContainerStore::Slots chest{};
    chest[0] = stackOf(items::Coal, 1);
    chest[7] = stackOf(items::Coal, 2);
    chest[26] = stackOf(items::Coal, 3);
    EXPECT_TRUE(MachineSimulation::breakDrops(BlockId::Stone, chest).empty());
    EXPECT_EQ(MachineSimulation::breakDrops(BlockId::ElementalChest, chest).size(), 3u);
    EXPECT_TRUE(MachineSimulation::breakDrops(BlockId::Furnace, ContainerStore::Slots{}).empty());

    cs.at({0, 0, 0})[1] = stackOf(items::Coal, 1);
    EXPECT_TRUE(MachineSimulation::takeBrokenContents(BlockId::Stone, {0, 0, 0}, cs, nullptr).empty());
    EXPECT_TRUE(cs.exists({0, 0, 0}));
    ContainerStore::Slots& chamber = cs.at({0, 0, 0});
    PowerGrid::setElen(chamber, 5000);
    // The single stack returned is the coal; the 5000 elen kept in the state slots must not drop
    // as items. This call also erases the container, so the chamber reference is dead afterwards.
    const std::vector<ItemStack> fuel = MachineSimulation::takeBrokenContents(BlockId::CombustionChamber, {0, 0, 0}, cs, nullptr);
    ASSERT_EQ(fuel.size(), 1u);
    EXPECT_EQ(fuel[0].id, items::Coal);
    EXPECT_FALSE(cs.exists({0, 0, 0}));

    // A campfire food slot yields one piece, whatever count the stack claims.
    cs.at({1, 0, 0})[1] = stackOf(items::RawBeef, 3);
    const std::vector<ItemStack> beef = MachineSimulation::takeBrokenContents(BlockId::CampfireLit, {1, 0, 0}, cs, nullptr);
    ASSERT_EQ(beef.size(), 1u);
    EXPECT_EQ(beef[0].count, 1);

    AutomationVaultStore vaults;
    const glm::ivec3 hub(2, 0, 0);
    cs.at(hub);
    // Bulk items leave in stacks of at most 65535: 15 * 65535 = 983025, and the remaining 16975
    // make the sixteenth stack.
    vaults.add(hub, items::Diamond, 1000000);
    const std::vector<ItemStack> bulk = MachineSimulation::takeBrokenContents(BlockId::MachineManagementHub, hub, cs, &vaults);
    ASSERT_EQ(bulk.size(), 16u);
    EXPECT_EQ(bulk[0].count, 65535);
    EXPECT_EQ(bulk[15].count, 16975);
    EXPECT_EQ(vaults.count(hub, items::Diamond), 0);

    // A wire keeps its container unless it carries a creative battery.
    cs.at({3, 0, 0})[0] = stackOf(items::Coal, 1);
    EXPECT_TRUE(MachineSimulation::takeBrokenContents(BlockId::Wire, {3, 0, 0}, cs, nullptr).empty());
    EXPECT_TRUE(cs.exists({3, 0, 0}));
    PowerGrid::attachCreativeBattery(cs.at({3, 0, 0}));
    MachineSimulation::takeBrokenContents(BlockId::Wire, {3, 0, 0}, cs, nullptr);
    EXPECT_FALSE(cs.exists({3, 0, 0}));
}

} // namespace
} // namespace tevak2
