// A host and two real clients over sealed loopback: an edit one client asks
// for reaches the other within a second, a walk is seen, and a client that
// leaves and joins again is welcomed with the edit still in the host's log.

#include "net/Client.h"
#include "net/Host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tevak2::net {

namespace {

struct PairSession {
    Host host;
    Client a, b;
    Client* rejoined = nullptr;
    PlayerState hostState, aState, bState;
    double now = 1.0;

    PairSession()
    {
        hostState.pos = aState.pos = bState.pos = {4.0f, 70.0f, -2.0f};
        EXPECT_TRUE(host.startDirect("127.0.0.1", 0, 5));
    }
    void frame()
    {
        now += 0.02;
        host.update(now, hostState);
        // The game applies what it is asked for and records it.
        for (const ClientEdit& e : host.drainClientEdits())
            host.recordAppliedEdit(e, e.block, e.state);
        a.update(now, aState);
        b.update(now, bState);
        if (rejoined != nullptr)
            rejoined->update(now, aState);
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
    bool join(Client& c, const std::string& name)
    {
        if (!c.connect("127.0.0.1", host.transport().localPort(), name))
            return false;
        return frameUntil([&c] { return c.connected() && c.worldEpoch() != 0; }, 200);
    }
};

const PlayerState* pairSees(const Client& viewer, uint8_t id)
{
    for (const PlayerState& p : viewer.players())
        if (p.id == id)
            return &p;
    return nullptr;
}

} // namespace

TEST(HostTwoClients, AnEditAndAWalkReachTheOtherClient)
{
    PairSession s;
    ASSERT_TRUE(s.join(s.a, "alder"));
    ASSERT_TRUE(s.join(s.b, "birch"));
    const uint8_t aId = s.a.myId();
    ASSERT_NE(aId, s.b.myId());

    s.a.requestEdit(6, 70, -2, 1, 0, 0xFFFF, 0);
    const double asked = s.now;
    std::vector<EditRecord> seen;
    ASSERT_TRUE(s.frameUntil(
        [&] {
            for (const EditRecord& e : s.b.drainEdits())
                seen.push_back(e);
            return !seen.empty();
        },
        50));
    EXPECT_LE(s.now - asked, 1.0);
    EXPECT_EQ(seen[0].x, 6);
    EXPECT_EQ(seen[0].block, 1);

    // A walks four blocks at a walking pace; B sees it arrive.
    for (int i = 0; i < 50; ++i) {
        s.aState.pos.x += 0.08f;
        s.frame();
    }
    ASSERT_TRUE(s.frameUntil([&] {
        const PlayerState* p = pairSees(s.b, aId);
        return p != nullptr && std::abs(p->pos.x - s.aState.pos.x) < 0.01f;
    }, 30));

    // Both leave and come back; the host still holds the edit.
    s.a.disconnect();
    s.b.disconnect();
    ASSERT_TRUE(s.frameUntil([&] { return s.host.clientCount() == 0; }, 50));
    Client again;
    s.rejoined = &again;
    ASSERT_TRUE(s.join(again, "alder"));
    ASSERT_FALSE(s.host.editLog().empty());
    EXPECT_EQ(s.host.editLog().back().x, 6);
    EXPECT_EQ(s.host.editLog().back().block, 1);
}

} // namespace tevak2::net
