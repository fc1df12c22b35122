/*
 * Checks how elen is stored in container slots and how a grid tick moves it from sources along
 * wires to consumers. The grid reads its layout from the World and its charges from the
 * ContainerStore, so the tests create a container for each machine whose charge they check.
 * PowerGrid::tick returns the total moved, which is compared with the charges on both ends. As the
 * layout is read afresh, a changed block takes effect at the next tick.
 */
#include "block/BlockRegistry.h"
#include "support/Items.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(ElenSlots, StoredAmountClampsAndAddReportsTheChange)
{
    ContainerStore::Slots s{};
    EXPECT_EQ(PowerGrid::elen(s), 0);
    PowerGrid::setElen(s, 123456);
    // The amount is split in base 30000 over two counts: 123456 = 4 * 30000 + 3456, low part in
    // slot 25 and high part in slot 26.
    EXPECT_EQ(s[25].count, 3456);
    EXPECT_EQ(s[26].count, 4);
    // The return value is the change really made: the charge stops at 0, and in the next calls at
    // the cap of 30, so a repeated add gives 0.
    EXPECT_EQ(PowerGrid::addElen(s, -1000000), -123456);
    EXPECT_EQ(PowerGrid::addElen(s, 50, 30), 30);
    EXPECT_EQ(PowerGrid::addElen(s, 50, 30), 0);
    PowerGrid::setElen(s, 2000000000);
    EXPECT_EQ(PowerGrid::elen(s), PowerGrid::kMaxElen);
    // Counts outside their range are clamped on reading: 40000 becomes 29999 and -3 becomes 0.
    s[25].count = 40000;
    s[26].count = -3;
    EXPECT_EQ(PowerGrid::elen(s), 29999);
    ContainerStore::Slots wire{};
    // The item id alone is not enough; a stack with count 0 is no battery.
    wire[24] = test::stackOf(items::CreativeBattery, 0);
    EXPECT_FALSE(PowerGrid::isCreativeBattery(wire));
}

// A chamber at the origin wired along +x to a refinery at (4, 64, 0).
struct PowerGridTestRig {
    World w;
    ContainerStore cs;
    PowerGridTestRig()
    {
        BlockRegistry::init();
        w.setBlock(0, 64, 0, BlockId::CombustionChamber);
        for (int x = 1; x <= 3; ++x)
            w.setBlock(x, 64, 0, BlockId::Wire);
        w.setBlock(4, 64, 0, BlockId::Refinery);
    }
};

TEST(PowerGridTick, MovesFifteenPerTickUpToTheConsumerCap)
{
    PowerGridTestRig rig;
    PowerGrid::setElen(rig.cs.at({0, 64, 0}), 1000);
    rig.cs.at({4, 64, 0});
    rig.w.setBlock(0, 64, 1, BlockId::ElectricSmelter); // touches the chamber, no wire
    rig.cs.at({0, 64, 1});
    EXPECT_EQ(PowerGrid::tick(rig.w, rig.cs), 15);
    EXPECT_EQ(PowerGrid::elen(*rig.cs.get({0, 64, 0})), 985);
    EXPECT_EQ(PowerGrid::elen(*rig.cs.get({4, 64, 0})), 15);
    EXPECT_EQ(PowerGrid::elen(*rig.cs.get({0, 64, 1})), 0);

    PowerGrid::setElen(rig.cs.at({0, 64, 0}), 100000);
    // The refinery has room for 10 more below its cap of 20000, so 10 move instead of 15, and the
    // next tick moves nothing.
    PowerGrid::setElen(rig.cs.at({4, 64, 0}), 19990);
    EXPECT_EQ(PowerGrid::tick(rig.w, rig.cs), 10);
    EXPECT_EQ(PowerGrid::tick(rig.w, rig.cs), 0);
    EXPECT_EQ(PowerGrid::elen(*rig.cs.get({4, 64, 0})), PowerGrid::kMachineElenCap);

    // Breaking a wire cuts the path at the next tick.
    PowerGrid::setElen(rig.cs.at({4, 64, 0}), 0);
    rig.w.setBlock(2, 64, 0, BlockId::Air);
    EXPECT_TRUE(PowerGrid::reachableConsumers(rig.w, {0, 64, 0}).empty());
    EXPECT_EQ(PowerGrid::tick(rig.w, rig.cs), 0);
    PowerGrid::forgetWorld(rig.w);
}

TEST(PowerGridTick, ConnectionMaskAndRefresh)
{
    PowerGridTestRig rig;
    rig.w.setBlock(1, 65, 0, BlockId::Wire);
    const uint8_t mask = PowerGrid::connectionMask(rig.w, {1, 65, 0});
    EXPECT_EQ(mask, PowerGrid::WireNegY);
    // Writes the masks of the given cell and of its neighbours, so the wire above gets its state
    // too. The chamber at x = 0 counts as a connection just like a wire.
    PowerGrid::refreshConnections(rig.w, {1, 64, 0});
    EXPECT_EQ(rig.w.getBlockState(1, 64, 0),
              PowerGrid::WirePosX | PowerGrid::WireNegX | PowerGrid::WirePosY);
    EXPECT_EQ(rig.w.getBlockState(1, 65, 0), PowerGrid::WireNegY);
    PowerGrid::forgetWorld(rig.w);
}

TEST(PowerGridTick, CreativeSourceFeedsTheLeastChargedFirst)
{
    BlockRegistry::init();
    World w;
    ContainerStore cs;
    w.setBlock(0, 64, 0, BlockId::CreativeBatteryBlock);
    w.setBlock(1, 64, 0, BlockId::Wire);
    w.setBlock(2, 64, 0, BlockId::Wire);
    w.setBlock(1, 63, 0, BlockId::DungeonGate);
    w.setBlock(2, 65, 0, BlockId::YarnBattery);
    cs.at({0, 64, 0});
    cs.at({1, 63, 0});
    cs.at({2, 65, 0});
    // Both consumers start at 0 and the gate is served first, using up the whole rate. The
    // source's own charge stays 0, as it gives without storing.
    EXPECT_EQ(PowerGrid::tick(w, cs), PowerGrid::kCreativeRate);
    EXPECT_EQ(PowerGrid::elen(*cs.get({1, 63, 0})), PowerGrid::kCreativeRate);
    EXPECT_EQ(PowerGrid::elen(*cs.get({2, 65, 0})), 0);
    EXPECT_EQ(PowerGrid::elen(*cs.get({0, 64, 0})), 0);
    // Next tick the empty battery is the least charged and goes first; the gate
    // takes its last one.
    EXPECT_EQ(PowerGrid::tick(w, cs), 25001);
    EXPECT_EQ(PowerGrid::elen(*cs.get({2, 65, 0})), 25000);
    // A battery in output mode feeds the grid and is never fed.
    JadeMachines::setBatteryMode(cs.at({2, 65, 0}).data(), JadeMachines::BatteryMode::Output);
    // Emptied so that any elen fed into it would show.
    PowerGrid::setElen(cs.at({2, 65, 0}), 0);
    PowerGrid::tick(w, cs);
    EXPECT_EQ(PowerGrid::elen(*cs.get({2, 65, 0})), 0);
    PowerGrid::forgetWorld(w);
}

} // namespace
} // namespace tevak2
