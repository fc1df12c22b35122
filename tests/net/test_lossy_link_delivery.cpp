// A host and two real clients, directly or through a relay, each client
// behind its own loopback proxy that drops,
// reorders, duplicates and truncates a tenth of the datagrams each way (a
// fixed seed, so a failure repeats) and repeats each client's first datagram
// (its hello) once the session is live: every host edit, every edit a client
// asks for and every one-time event reaches both clients, once each and in
// the host's order, and no client is ever dropped and joined again.

#include "net/Client.h"
#include "net/Host.h"
#include "net/RelayServer.h"
#include "net/Socket.h"
#include "support/LossyLink.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tevak2::net {

namespace {

using testsupport::LossyLink;

struct Received {
    std::set<std::pair<int32_t, int32_t>> cells;
    uint32_t lastSequence = 0;
    uint32_t outOfOrder = 0;
    uint32_t repeated = 0;
    std::vector<int32_t> loot;
};

// The clients dial the host itself or, with a relay, join by session code
// through it; the proxies stand in front of whichever they dial.
struct LossySession {
    RelayServer relay;
    bool relayed = false;
    Host host;
    LossyLink links[2] = {LossyLink(91), LossyLink(9100)};
    Client clients[2];
    Received received[2];
    PlayerState hostState, clientState;
    double now = 1.0;

    explicit LossySession(bool viaRelay) : relayed(viaRelay)
    {
        hostState.pos = clientState.pos = {4.0f, 70.0f, -2.0f};
        uint16_t target = 0;
        if (relayed) {
            RelayConfig config;
            config.port = 0;
            config.bindHost = "127.0.0.1";
            EXPECT_TRUE(relay.start(config));
            // Punched paths would go round the proxies.
            host.transport().punchEnabled = false;
            RelaySessionOptions options;
            options.maxPlayers = 4;
            EXPECT_TRUE(host.startRelay("127.0.0.1", relay.localPort(), 5, options));
            target = relay.localPort();
        } else {
            EXPECT_TRUE(host.startDirect("127.0.0.1", 0, 5));
            target = host.transport().localPort();
        }
        for (LossyLink& l : links)
            EXPECT_TRUE(l.open(Address::resolve("127.0.0.1", target)));
    }
    bool connect(int i, const std::string& name)
    {
        if (!relayed)
            return clients[i].connect("127.0.0.1", links[i].port(), name);
        if (!frameUntil([&] { return host.relayReady(); }, 200))
            return false;
        clients[i].setPunchEnabled(false);
        return clients[i].connectInvite(host.sessionCode(), "127.0.0.1", links[i].port(), "", name, "");
    }
    void frame()
    {
        now += 0.02;
        if (relayed)
            relay.update(now);
        host.update(now, hostState);
        // The game applies what it is asked for and records it.
        for (const ClientEdit& e : host.drainClientEdits())
            host.recordAppliedEdit(e, e.block, e.state);
        for (LossyLink& l : links)
            l.pump();
        for (int i = 0; i < 2; ++i) {
            clients[i].update(now, clientState);
            collect(i);
        }
        for (LossyLink& l : links)
            l.pump();
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    void collect(int i)
    {
        Received& r = received[i];
        for (const EditRecord& e : clients[i].drainEdits()) {
            r.outOfOrder += e.id <= r.lastSequence;
            r.lastSequence = e.id;
            r.repeated += !r.cells.insert({e.x, e.z}).second;
        }
        for (const LootGrant& l : clients[i].drainLoot())
            r.loot.push_back(l.xp);
    }
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
};

void deliverOverLossyLinks(bool viaRelay)
{
    constexpr int kEdits = 1000;
    constexpr int kEvents = 120;
    constexpr int kAskedEach = 40;
    // A relay host keeps its key under HOME.
    testsupport::TempHome home("lossy_link_delivery");
    LossySession s(viaRelay);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(s.connect(i, i == 0 ? "alder" : "birch"));
    ASSERT_TRUE(s.frameUntil(
        [&] {
            for (const Client& c : s.clients)
                if (!c.connected() || c.worldEpoch() == 0)
                    return false;
            return true;
        },
        1500));
    ASSERT_EQ(s.host.clientCount(), 2u);
    const uint8_t ids[2] = {s.clients[0].myId(), s.clients[1].myId()};
    uint32_t dropouts = 0;

    // Host edits in bursts of eight a frame, every cell its own, with one-time
    // events to both clients and each client's own requests in between.
    for (int i = 0; i < kEdits; ++i) {
        s.host.recordEdit(i % 40, 100, i / 40, 1, 0);
        if (i % 8 == 7) {
            const int event = i / 8;
            if (event < kAskedEach)
                for (int c = 0; c < 2; ++c)
                    s.clients[c].requestEdit(200 + 50 * c + event, 100, 0, 1, 0, 0xFFFF, 0);
            if (event < kEvents)
                for (const Client& c : s.clients)
                    s.host.sendLoot(c.myId(), 1, 1, event);
            s.frame();
            dropouts += s.host.clientCount() != 2;
        }
    }
    const bool complete = s.frameUntil(
        [&] {
            dropouts += s.host.clientCount() != 2;
            for (const Received& r : s.received)
                if (r.cells.size() < kEdits + 2 * kAskedEach || r.loot.size() < kEvents)
                    return false;
            return true;
        },
        3000);
    EXPECT_TRUE(complete);
    EXPECT_EQ(dropouts, 0u);
    EXPECT_EQ(s.clients[0].myId(), ids[0]);
    EXPECT_EQ(s.clients[1].myId(), ids[1]);
    for (int i = 0; i < 2; ++i) {
        const Received& r = s.received[i];
        EXPECT_EQ(r.cells.size(), static_cast<size_t>(kEdits + 2 * kAskedEach)) << "client " << i << " missed edits";
        EXPECT_EQ(r.outOfOrder, 0u) << "client " << i;
        EXPECT_EQ(r.repeated, 0u) << "client " << i;
        ASSERT_EQ(r.loot.size(), static_cast<size_t>(kEvents)) << "client " << i;
        for (int e = 0; e < kEvents; ++e)
            EXPECT_EQ(r.loot[e], e) << "client " << i << " event " << e;
    }
    // The link was as bad as it says.
    for (const LossyLink& l : s.links) {
        EXPECT_GT(l.dropped, 50u);
        EXPECT_GT(l.truncated, 50u);
        EXPECT_GT(l.duplicated, 50u);
        EXPECT_GT(l.reordered, 50u);
    }
}

// The edits the host made before a guest joined are replayed to it at join; a
// lossy path loses none of them.
void deliverBacklogOverALossyLink(bool viaRelay)
{
    constexpr int kBacklog = 750;
    testsupport::TempHome home("lossy_link_backlog");
    LossySession s(viaRelay);
    for (int i = 0; i < kBacklog; ++i)
        s.host.recordEdit(i % 40, 100, i / 40, 1, 0);
    ASSERT_TRUE(s.connect(0, "latecomer"));
    const bool complete = s.frameUntil([&] { return s.received[0].cells.size() >= kBacklog; }, 3000);
    EXPECT_TRUE(complete) << s.received[0].cells.size() << " of " << kBacklog;
    EXPECT_EQ(s.received[0].outOfOrder, 0u);
    EXPECT_EQ(s.received[0].repeated, 0u);
    EXPECT_GT(s.links[0].dropped, 5u) << "the path did lose datagrams";
}

} // namespace

TEST(LossyLinkDelivery, AJoinBacklogReachesALateJoiner)
{
    for (const bool viaRelay : {false, true}) {
        SCOPED_TRACE(viaRelay ? "relayed" : "direct");
        deliverBacklogOverALossyLink(viaRelay);
    }
}

TEST(LossyLinkDelivery, EveryEditAndEventReachesBothClientsInOrder)
{
    struct Case {
        const char* name;
        bool viaRelay;
    };
    for (const Case c : {Case{"direct", false}, Case{"relayed", true}}) {
        SCOPED_TRACE(c.name);
        deliverOverLossyLinks(c.viaRelay);
    }
}

} // namespace tevak2::net
