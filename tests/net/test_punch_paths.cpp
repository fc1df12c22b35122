// Punched paths and the direct host's handshake table, on loopback against a
// scripted relay: a failed punch holds off 6 s twice and then 30 s; a punched
// path that falls silent goes back to the relay even while relayed frames keep
// coming; a full half-open table pushes out its oldest handshake.

#include "net/DatagramTransport.h"
#include "net/RelayProtocol.h"
#include "support/FakeRelay.h"
#include "support/TempHome.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tevak2::net {
using testsupport::FakeRelay;

namespace {

constexpr double kStep = 0.05;

struct RelayedPair {
    FakeRelay relay;
    DatagramTransport host;
    DatagramTransport client;
    double now = 1.0;

    // Steps the relay and both sides once; after runs between the relay and the sides.
    void step(const std::function<void()>& after = {})
    {
        now += kStep;
        relay.pump();
        if (after)
            after();
        host.update(now);
        client.update(now);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    bool stepUntil(const std::function<bool()>& done, int maxSteps = 200)
    {
        for (int i = 0; i < maxSteps && !done(); ++i)
            step();
        return done();
    }
    // A relay session with one joined client; the host never asks to punch.
    bool open()
    {
        if (!relay.open("127.0.0.1"))
            return false;
        host.punchEnabled = false;
        RelaySessionOptions opts;
        opts.name = "punch";
        if (!host.openRelayHost("127.0.0.1", relay.port(), opts) || !stepUntil([&] { return host.relayReady(); }))
            return false;
        const auto invite = parseInvite(host.invite(), "", 0);
        return invite && client.openRelayClient(*invite, "", "c", "install-c") &&
               stepUntil([&] { return client.relayReady() && host.hasPeer(client.localPeerId()); });
    }
};

void drain(DatagramTransport& t)
{
    uint8_t buf[1500];
    Route r;
    while (t.recv(buf, sizeof buf, r) != 0) {
    }
}

bool received(DatagramTransport& t, const std::string& text)
{
    uint8_t buf[1500];
    Route r;
    bool seen = false;
    for (int64_t n; (n = t.recv(buf, sizeof buf, r)) != 0;)
        seen = seen || (n > 0 && std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(n)) == text);
    return seen;
}

// A bound socket nobody reads: what a punched path that died looks like.
struct DeadEnd {
    UdpSocket socket;
    bool open() { return socket.open(0, "127.0.0.1"); }
    Address address() const { return Address::resolve("127.0.0.1", socket.localPort()); }
};

} // namespace

TEST(PunchPaths, AFailedPunchHoldsOffSixSecondsTwiceThenThirty)
{
    testsupport::TempHome home("punch-retry");
    RelayedPair s;
    ASSERT_TRUE(s.open());
    DeadEnd dead;
    ASSERT_TRUE(dead.open());
    s.relay.punchCandidates = {dead.address()};
    std::vector<double> asked;
    int seen = s.relay.punchRequests;
    for (int i = 0; i < 1600 && asked.size() < 4; ++i)
        s.step([&] {
            if (s.relay.punchRequests != seen)
                asked.push_back(s.now);
            seen = s.relay.punchRequests;
        });
    ASSERT_EQ(asked.size(), 4u);
    // Each attempt probes for 3 s; then the hold-off before the next request.
    const double gaps[3] = {3.0 + 6.0, 3.0 + 6.0, 3.0 + 30.0};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(asked[k + 1] - asked[k], gaps[k], 3 * kStep);
    }
    EXPECT_FALSE(s.client.hasDirectPath(s.client.localPeerId()));
    EXPECT_TRUE(s.client.relayReady());
}

// Relayed frames arrive from the relay, not over the punched path: they must not
// count as the path being heard, or a dead path is kept and every frame the side
// sends is lost.
TEST(PunchPaths, ADeadPunchedPathFallsBackWhileRelayedFramesKeepComing)
{
    enum class Feed { HostDataToClient, HostFanOutToClient, ClientDataToHost };
    struct Case {
        const char* name;
        Feed feed;
    };
    const Case cases[] = {
        {"the client hears the host's data through the relay", Feed::HostDataToClient},
        {"the client hears the host's fan-out through the relay", Feed::HostFanOutToClient},
        {"the host hears the client's data through the relay", Feed::ClientDataToHost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempHome home("punch-dead-path");
        RelayedPair s;
        ASSERT_TRUE(s.open());
        DeadEnd dead;
        ASSERT_TRUE(dead.open());
        const uint32_t id = s.client.localPeerId();
        const bool hostSide = c.feed == Feed::ClientDataToHost;
        DatagramTransport& punched = hostSide ? s.host : s.client;
        DatagramTransport& other = hostSide ? s.client : s.host;
        punched.punchEnabled = true;
        ASSERT_TRUE(punched.setDirectPath(id, dead.address()));
        const double setAt = s.now;
        const std::string tick = "tick";
        const auto feed = [&] {
            const auto* bytes = reinterpret_cast<const uint8_t*>(tick.data());
            if (c.feed == Feed::HostDataToClient)
                s.host.send(Route::peer(id), bytes, tick.size());
            else if (c.feed == Feed::HostFanOutToClient)
                s.host.broadcast(bytes, tick.size());
            else
                s.client.send(Route{}, bytes, tick.size());
        };
        double fellAt = -1.0;
        bool heardFeed = false;
        for (int i = 0; i < 200 && fellAt < 0.0; ++i) {
            feed();
            s.step();
            heardFeed = received(punched, tick) || heardFeed;
            drain(other);
            if (!punched.hasDirectPath(id))
                fellAt = s.now;
        }
        EXPECT_TRUE(heardFeed) << "the relayed frames were opened";
        ASSERT_GE(fellAt, 0.0) << "a silent punched path is never dropped";
        EXPECT_NEAR(fellAt - setAt, 4.0, 2 * kStep);
        // Back on the relay, what the side sends arrives again.
        const std::string after = "after the fall-back";
        const auto* bytes = reinterpret_cast<const uint8_t*>(after.data());
        if (hostSide) {
            ASSERT_TRUE(s.host.send(Route::peer(id), bytes, after.size()));
        } else {
            ASSERT_TRUE(s.client.send(Route{}, bytes, after.size()));
        }
        bool arrived = false;
        for (int i = 0; i < 20 && !arrived; ++i) {
            s.step();
            arrived = received(other, after);
        }
        EXPECT_TRUE(arrived);
    }
}

namespace {

// A joiner that sends one hello (echoing a cookie when asked) and never answers
// the accept: its handshake stays half-open at the host.
struct HalfOpenJoiner {
    UdpSocket socket;
    KeyPair keys = makeKeyPair();
    uint8_t nonce[16] = {};
    uint32_t peerId = 0;

    void hello(const Address& target, const uint8_t* cookie)
    {
        ByteWriter w;
        writeHeader(w, RelayMsg::DirectHello);
        writeKey(w, keys.publicKey.data());
        w.u16(kProtocolVersion);
        w.u32(kBuildVersion);
        w.data.insert(w.data.end(), nonce, nonce + sizeof nonce);
        if (cookie)
            w.data.insert(w.data.end(), cookie, cookie + 16);
        socket.send(target, w.data.data(), w.data.size());
    }
    // Reads what came back; true once an accept named this joiner's peer id.
    bool poll(const Address& target)
    {
        uint8_t buf[1500];
        Address from;
        for (int n; (n = socket.recv(buf, sizeof buf, from)) > 0;) {
            if (n == 18 && buf[1] == static_cast<uint8_t>(RelayMsg::CookieChallenge))
                hello(target, buf + 2);
            else if (n >= 46 && buf[1] == static_cast<uint8_t>(RelayMsg::DirectAccept)) {
                ByteReader r(buf + 2 + 32 + 8, 4);
                peerId = r.u32();
            }
        }
        return peerId != 0;
    }
};

} // namespace

TEST(PunchPaths, AFullHalfOpenTablePushesOutItsOldestHandshake)
{
    struct Case {
        const char* name;
        size_t peerLimit;
        std::vector<const char*> sources; // one joiner each, in the order they say hello
        size_t pushedOut;
    };
    std::vector<const char*> oneAddress(9, "127.0.0.1");
    std::vector<const char*> threeAddresses(8, "127.0.0.1");
    threeAddresses.insert(threeAddresses.end(), 8, "127.0.0.2");
    threeAddresses.insert(threeAddresses.end(), 2, "127.0.0.3");
    std::vector<const char*> olderElsewhere{"127.0.0.2"};
    olderElsewhere.insert(olderElsewhere.end(), 9, "127.0.0.1");
    const Case cases[] = {
        {"a ninth half-open handshake from one address", 31, oneAddress, 0},
        {"a ninth from one address beside an older one from another", 31, olderElsewhere, 1},
        {"the table full beyond one sealed seat and its slack", 1, threeAddresses, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempHome home("punch-half-open");
        DatagramTransport host;
        ASSERT_TRUE(host.openDirect(0, "0.0.0.0"));
        host.setPeerLimit(c.peerLimit);
        std::vector<std::unique_ptr<HalfOpenJoiner>> joiners;
        double now = 1.0;
        for (const char* source : c.sources) {
            auto j = std::make_unique<HalfOpenJoiner>();
            if (!j->socket.open(0, source))
                GTEST_SKIP() << "cannot bind " << source;
            randomBytes(j->nonce, sizeof j->nonce);
            const Address target = Address::resolve(source, host.localPort());
            j->hello(target, nullptr);
            bool accepted = false;
            for (int i = 0; i < 50 && !accepted; ++i) {
                now += 0.02;
                host.update(now);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                accepted = j->poll(target);
            }
            ASSERT_TRUE(accepted) << joiners.size();
            joiners.push_back(std::move(j));
        }
        for (size_t i = 0; i < joiners.size(); ++i)
            EXPECT_EQ(host.hasPeer(joiners[i]->peerId), i != c.pushedOut) << "joiner " << i;
    }
}

// One punch request serves five seconds, and closing the transport does not
// start that count again: a side that drops and rejoins at once must not ask
// the relay to introduce it again straight away.
TEST(PunchPaths, ARejoinWaitsOutTheLastPunchRequest)
{
    testsupport::TempHome home("punch-rejoin");
    RelayedPair s;
    ASSERT_TRUE(s.open());
    ASSERT_TRUE(s.stepUntil([&] { return s.relay.punchRequests > 0; }));
    const double askedAt = s.now;

    s.client.close();
    const auto invite = parseInvite(s.host.invite(), "", 0);
    ASSERT_TRUE(invite && s.client.openRelayClient(*invite, "", "c", "install-c"));
    ASSERT_TRUE(s.stepUntil([&] { return s.client.relayReady() && s.host.hasPeer(s.client.localPeerId()); }));
    const int before = s.relay.punchRequests;
    ASSERT_TRUE(s.stepUntil([&] { return s.relay.punchRequests > before; }, 400));
    EXPECT_GE(s.now, askedAt + 5.0 - kStep);
    EXPECT_LE(s.now, askedAt + 5.0 + 3 * kStep);
}

} // namespace tevak2::net
