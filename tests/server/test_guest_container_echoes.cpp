// The host's judge of a guest's chest moves against the states it showed the
// guest: a state sent before a put was judged, even in the same pass, is no
// view the guest's later take could echo.

#include "server/GuestContainers.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "net/Host.h"
#include "support/EntityTestWorld.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(GuestContainerEchoes, AStickPutInAndTakenOutLeavesTheChestWhenTheEmptyStateWentOutJustBeforeThePut)
{
    testsupport::initBlockTables();
    World world;
    const glm::ivec3 chest{2, 64, 0};
    world.setBlock(chest.x, chest.y, chest.z, BlockId::Chest);
    testsupport::markGenerated(world);
    ContainerSender sender;
    sender.present = true;
    sender.pos = {0.5f, 64.0f, 0.5f};
    sender.couldHold = [](ItemId) { return true; };
    const ContainerSlots empty{};
    ContainerSlots stick{};
    stick[0] = ItemStack(items::Stick, 1);
    // When the host last sent the empty chest, against the pass that judged the put.
    const struct {
        const char* what;
        double emptySentAt;
    } cases[] = {
        {"a pass before the put", 9.95},
        {"in the put's own pass, before it was judged", 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GuestContainers open;
        net::ContainerUpdate u;
        u.client = 1;
        u.pos = chest;
        u.readOnly = true;
        sender.now = 9.5;
        ASSERT_EQ(judgeContainerOpen(open, u, world, sender), ContainerRefusal::None);
        u.readOnly = false;
        u.slots = stick;
        sender.now = 10.0;
        ContainerSlots taken{};
        std::vector<ToldContainer> told{{9.6, empty}, {c.emptySentAt, empty}};
        ASSERT_EQ(judgeContainerChange(open, u, world, BlockId::Chest, empty, told, sender, taken),
                  ContainerRefusal::None);
        ASSERT_EQ(taken[0], stick[0]) << "the put is taken";
        // The host shows the stick; a second later the guest takes it out.
        told.push_back({10.05, stick});
        u.slots = empty;
        sender.now = 11.0;
        ASSERT_EQ(judgeContainerChange(open, u, world, BlockId::Chest, stick, told, sender, taken),
                  ContainerRefusal::None);
        EXPECT_TRUE(taken[0].empty()) << "the take is taken, not the empty chest shown before the put echoed";
    }
}

} // namespace
} // namespace tevak2
