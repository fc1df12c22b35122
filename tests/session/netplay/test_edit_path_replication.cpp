// The session's own edit path over a real loopback host and client: a block a
// joined game places becomes an edit request the host receives, and a block the
// hosting game places goes into the host's edit log and reaches the guest.

#include "block/BlockId.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "net/Client.h"
#include "net/Host.h"
#include "session/Session.h"
#include "session/netplay/EditPath.h"
#include "server/BlockChanges.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

// A hosting session and a joined one, each with a small flat overworld.
struct EditPathPair {
    Session hosting;
    Session joined;
    net::PlayerState hostState, guestState;
    std::vector<net::ClientEdit> received;
    double now = 1.0;

    EditPathPair()
    {
        ItemRegistry::init();
        for (Session* s : {&hosting, &joined}) {
            s->world.dimensions[0] =
                std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
            bindEditPath(s->world, s->frame);
        }
        hostState.pos = guestState.pos = {4.0f, 70.0f, -2.0f};
        hosting.world.host = std::make_unique<net::Host>();
        joined.frame.client = std::make_unique<net::Client>();
    }
    net::Host& host() { return *hosting.world.host; }
    net::Client& client() { return *joined.frame.client; }
    void frame()
    {
        now += 0.02;
        host().update(now, hostState);
        for (const net::ClientEdit& e : host().drainClientEdits()) {
            received.push_back(e);
            host().recordAppliedEdit(e, e.block, e.state);
        }
        client().update(now, guestState);
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
    bool join()
    {
        if (!host().startDirect("127.0.0.1", 0, 5) ||
            !client().connect("127.0.0.1", host().transport().localPort(), "guest"))
            return false;
        return frameUntil([this] { return client().connected() && client().worldEpoch() != 0; }, 200);
    }
};

} // namespace

TEST(EditPathReplication, PlacementsReachTheOtherSideThroughTheSessionEditPath)
{
    EditPathPair p;
    ASSERT_TRUE(p.join());

    // The guest's placement is asked of the host, with the block and the cell.
    const glm::ivec3 guestCell{6, 70, -2};
    onBlockPlaced(p.joined.world.blockHooks, guestCell, BlockId::Dirt, 0);
    EXPECT_EQ(p.client().pendingEditCount(), 1u);
    ASSERT_TRUE(p.frameUntil([&] { return !p.received.empty(); }, 100)) << "the host never heard the placement";
    EXPECT_EQ(glm::ivec3(p.received[0].x, p.received[0].y, p.received[0].z), guestCell);
    EXPECT_EQ(p.received[0].block, static_cast<uint16_t>(BlockId::Dirt));
    EXPECT_EQ(p.received[0].clientId, p.client().myId());
    EXPECT_TRUE(p.frameUntil([&] { return p.client().pendingEditCount() == 0; }, 100)) << "acknowledged";

    // The hosting game's own placement goes into its log and out to the guest.
    const size_t logged = p.host().editLog().size();
    const glm::ivec3 hostCell{2, 70, -4};
    onBlockPlaced(p.hosting.world.blockHooks, hostCell, BlockId::Cobblestone, 0);
    ASSERT_EQ(p.host().editLog().size(), logged + 1);
    bool seen = false;
    EXPECT_TRUE(p.frameUntil(
        [&] {
            for (const net::EditRecord& e : p.client().drainEdits())
                seen = seen || (glm::ivec3(e.x, e.y, e.z) == hostCell &&
                                e.block == static_cast<uint16_t>(BlockId::Cobblestone));
            return seen;
        },
        100));
}
