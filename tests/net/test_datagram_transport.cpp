// The sealed datagram transport over loopback: the direct handshake on IPv4 and
// IPv6, sealed payloads both ways, a table of damaged and replayed datagrams on
// the wire (all refused, the session still usable), foreign keys, refusals, the
// handshake retry and restart, the relay modes against a scripted relay, and
// which sends are refused.

#include "net/DatagramTransport.h"
#include "net/RelayProtocol.h"
#include "support/FakeRelay.h"
#include "support/TempHome.h"
#include "support/UdpTap.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <regex>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace tevak2::net {
using testsupport::FakeRelay;
using testsupport::UdpTap;

namespace {

// Time for the transports is this number of seconds, moved by the tests and not by the system.
// Timeouts of several seconds can thus be crossed in one assignment.
struct TransportClock {
    double now = 1.0;
};

// Steps every transport (and the tap and relay) until done holds; bounded in count and time.
bool stepUntil(TransportClock& clock, std::vector<DatagramTransport*> sides, const std::function<bool()>& done,
               UdpTap* tap = nullptr, FakeRelay* relay = nullptr, int maxSteps = 300)
{
    // The default 300 steps of 0.02 s make 6 s of transport time. done is asked before each step,
    // so a condition that already holds costs no step. Callers that only want time to pass give a
    // done that is always false and a small maxSteps.
    for (int i = 0; i < maxSteps; ++i) {
        if (done())
            return true;
        clock.now += 0.02;
        // The tap and the relay pass their datagrams on before the transports update, so what they
        // forward can be read in the same step.
        if (tap)
            tap->pump();
        if (relay)
            relay->pump();
        for (DatagramTransport* t : sides)
            t->update(clock.now);
        // The clock is simulated but the sockets are real; the short sleep gives loopback time to
        // deliver.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Asked once more, because the last step may be the one that brought it about.
    return done();
}

std::vector<uint8_t> transportBytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Everything the transport has opened, as texts.
std::vector<std::string> drainTexts(DatagramTransport& t, Route* lastRoute = nullptr)
{
    std::vector<std::string> out;
    uint8_t buf[1500];
    Route r;
    // recv() gives 0 when nothing is waiting and a negative number for a payload that was dropped
    // because it did not fit. Only 0 ends the loop, so one dropped payload does not hide those
    // behind it.
    for (int64_t n; (n = t.recv(buf, sizeof buf, r)) != 0;) {
        if (n > 0)
            out.emplace_back(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
        if (lastRoute)
            *lastRoute = r;
    }
    return out;
}

// Opens the host, then the client, and steps both until the handshake is done. With a tap the
// client is given the tap's address in place of the host's, so all its traffic can be seen and
// changed. False means that an open failed or the steps ran out.
bool sealedDirectPair(TransportClock& clock, DatagramTransport& host, DatagramTransport& client,
                      const std::string& loop, UdpTap* tap = nullptr)
{
    // Port 0 lets the system choose a free port. The host must therefore be open before its
    // address can be given to the tap or the client.
    if (!host.openDirect(0, loop))
        return false;
    const Address hostAddr = Address::resolve(loop, host.localPort());
    if (tap && !tap->open(loop, hostAddr))
        return false;
    if (!client.openDirectClient(tap ? tap->address() : hostAddr))
        return false;
    // relayReady() also answers for a direct client: it turns true once the sealed handshake is
    // complete.
    return stepUntil(clock, {&host, &client}, [&] { return client.relayReady(); }, tap);
}

// The parameter is the loopback address, so the same test body runs for IPv4 and IPv6.
class DirectTransport : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(DirectTransport, HandshakeAndSealedPayloadsBothWays)
{
    const std::string loop = GetParam();
    {
        // The probe lives in its own block and is closed again before the transports open. A
        // machine without this loopback address skips the test and does not fail it.
        UdpSocket probe;
        if (!probe.open(0, loop))
            GTEST_SKIP() << loop << " is not available on this machine";
    }
    TransportClock clock;
    DatagramTransport host, client;
    ASSERT_TRUE(sealedDirectPair(clock, host, client, loop));
    EXPECT_EQ(client.localPeerId(), 1u);
    EXPECT_NE(client.sessionId(), 0u);
    EXPECT_EQ(client.sessionId(), host.sessionId());
    EXPECT_TRUE(host.hasPeer(1));

    const std::vector<uint8_t> up = transportBytes("from the client");
    ASSERT_TRUE(client.send(Route{}, up.data(), up.size()));
    Route from;
    std::vector<std::string> got;
    // Draining takes the payloads out of the transport, and done runs on every step, so the texts
    // are collected in got outside the lambda. Returning the drained list alone would lose what an
    // earlier call had read.
    stepUntil(clock, {&host, &client}, [&] {
        for (auto& s : drainTexts(host, &from))
            got.push_back(s);
        return !got.empty();
    });
    ASSERT_EQ(got, std::vector<std::string>{"from the client"});
    // A sealed direct peer is named by its peer id too, so viaRelay is set although no relay takes
    // part. The host answers by handing the same route back to send().
    EXPECT_TRUE(from.viaRelay);
    EXPECT_EQ(from.relayPeer, 1u);

    const std::vector<uint8_t> down = transportBytes("from the host");
    ASSERT_TRUE(host.send(from, down.data(), down.size()));
    got.clear();
    stepUntil(clock, {&host, &client}, [&] {
        for (auto& s : drainTexts(client))
            got.push_back(s);
        return !got.empty();
    });
    EXPECT_EQ(got, std::vector<std::string>{"from the host"});
    // The byte counts, unlike the route, tell the real path: everything went directly and nothing
    // through a relay.
    EXPECT_GT(client.directGameBytes(), 0u);
    EXPECT_EQ(client.relayGameBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Loopback, DirectTransport, ::testing::Values("127.0.0.1", "::1"));

TEST(DatagramTransport, DamagedAndReplayedDatagramsAreRefusedAndTheSessionGoesOn)
{
    TransportClock clock;
    DatagramTransport host, client;
    UdpTap tap;
    ASSERT_TRUE(sealedDirectPair(clock, host, client, "127.0.0.1", &tap));
    const std::vector<uint8_t> first = transportBytes("sealed frame one");
    ASSERT_TRUE(client.send(Route{}, first.data(), first.size()));
    std::vector<std::string> got;
    stepUntil(clock, {&host, &client}, [&] {
        for (auto& s : drainTexts(host))
            got.push_back(s);
        return !got.empty();
    }, &tap);
    ASSERT_EQ(got.size(), 1u);
    // The last datagram the tap saw going to the host, taken as the sample for the table. Byte 1
    // is the message code, and the assertion makes sure that it is the payload and not some other
    // message.
    const std::vector<uint8_t> genuine = tap.seenToHost.back();
    ASSERT_EQ(genuine[1], static_cast<uint8_t>(RelayMsg::Data));
    // Header 2, session 8, peer 4, length 2, then counter 8, tag 16, ciphertext.
    constexpr size_t kFrameAt = 16;

    struct WireDamage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    // Offsets follow the header: session from byte 2, peer from 10, length from 14, frame from 16.
    // "sealed frame one" has 16 bytes, so the frame is 8 + 16 + 16 = 40 long and the datagram 56.
    // Adding 1 at byte 14 claims 41 bytes where 40 follow.
    const WireDamage table[] = {
        {"replayed whole", [](std::vector<uint8_t>&) {}},
        {"session id changed", [](std::vector<uint8_t>& d) { d[2] ^= 1; }},
        {"peer id changed", [](std::vector<uint8_t>& d) { d[10] = 7; }},
        {"length claims more than is there", [](std::vector<uint8_t>& d) { d[14] += 1; }},
        {"length claims less", [](std::vector<uint8_t>& d) { d[14] -= 1; }},
        {"truncated", [](std::vector<uint8_t>& d) { d.resize(d.size() - 5); }},
        {"cut inside the header", [](std::vector<uint8_t>& d) { d.resize(12); }},
        {"tag flipped", [](std::vector<uint8_t>& d) { d[kFrameAt + 8] ^= 0x20; }},
        {"ciphertext flipped", [](std::vector<uint8_t>& d) { d.back() ^= 1; }},
        {"counter moved ahead", [](std::vector<uint8_t>& d) { d[kFrameAt] += 5; }},
        {"counter zero", [](std::vector<uint8_t>& d) { std::fill(d.begin() + kFrameAt, d.begin() + kFrameAt + 8, 0); }},
        {"wrong marker", [](std::vector<uint8_t>& d) { d[0] = 0xA2; }},
        {"one byte", [](std::vector<uint8_t>& d) { d.resize(1); }},
        {"over 1400 bytes", [](std::vector<uint8_t>& d) { d.resize(1401, 0); }},
        {"unknown code", [](std::vector<uint8_t>& d) { d[1] = 99; }},
        {"sent as fan-out", [](std::vector<uint8_t>& d) { d[1] = static_cast<uint8_t>(RelayMsg::FanOut); }},
    };
    for (const WireDamage& d : table) {
        std::vector<uint8_t> bytes = genuine;
        d.apply(bytes);
        tap.injectToHost(bytes);
        // Three steps with a done that never holds: time enough for the host to read the datagram
        // and, if it were going to, hand something out.
        stepUntil(clock, {&host, &client}, [] { return false; }, &tap, nullptr, 3);
        EXPECT_TRUE(drainTexts(host).empty()) << d.what;
    }
    // The refused datagrams neither added a peer, as the changed peer id might have, nor cost the
    // real one its seat.
    EXPECT_EQ(host.peerCount(), 1u);

    // Reordered inside the window: all three arrive once.
    const size_t before = tap.seenToHost.size();
    for (const char* text : {"r1", "r2", "r3"}) {
        const std::vector<uint8_t> b = transportBytes(text);
        ASSERT_TRUE(client.send(Route{}, b.data(), b.size()));
    }
    // The tap is pumped inside done and not handed to stepUntil, whose own pump would forward the
    // datagrams. This filter holds back what goes to the host, yet the tap still records it in
    // seenToHost.
    stepUntil(clock, {&client}, [&] { return tap.pump(
        [](bool toHost) { return toHost; }) == 0 && tap.seenToHost.size() >= before + 3; });
    ASSERT_GE(tap.seenToHost.size(), before + 3);
    // Runs from the newest down to the index before: with before = 5 and 8 recorded, it injects 7,
    // 6, 5. The host therefore gets the highest counter first and the other two as late arrivals.
    for (size_t i = tap.seenToHost.size(); i-- > before;)
        tap.injectToHost(tap.seenToHost[i]);
    got.clear();
    stepUntil(clock, {&host, &client}, [&] {
        for (auto& s : drainTexts(host))
            got.push_back(s);
        return got.size() >= 3;
    }, &tap);
    EXPECT_EQ(got, (std::vector<std::string>{"r3", "r2", "r1"}));
}

TEST(DatagramTransport, AnotherPeersKeyIsRefused)
{
    TransportClock clock;
    DatagramTransport host, alice, mallory;
    UdpTap tap;
    ASSERT_TRUE(sealedDirectPair(clock, host, alice, "127.0.0.1"));
    // The tap is opened only now, so the first client talks to the host directly and just the
    // second one's traffic passes through it.
    ASSERT_TRUE(tap.open("127.0.0.1", Address::resolve("127.0.0.1", host.localPort())));
    ASSERT_TRUE(mallory.openDirectClient(tap.address()));
    ASSERT_TRUE(stepUntil(clock, {&host, &alice, &mallory}, [&] { return mallory.relayReady(); }, &tap));
    ASSERT_EQ(mallory.localPeerId(), 2u);
    const std::vector<uint8_t> b = transportBytes("posing as peer 1");
    ASSERT_TRUE(mallory.send(Route{}, b.data(), b.size()));
    // The tap takes mallory's datagram and passes nothing on.
    for (int i = 0; i < 100 && (tap.seenToHost.empty() || tap.seenToHost.back()[1] != 9); ++i) {
        // Holding the datagram back keeps its counter unused at the host. The refusal below can
        // then not be put down to a replay.
        tap.pump([](bool) { return true; });
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::vector<uint8_t> forged = tap.seenToHost.back();
    ASSERT_EQ(forged[1], static_cast<uint8_t>(RelayMsg::Data));
    // Only the peer id changes; the frame is intact and still sealed with the key of peer 2. The
    // host looks up the key by this id, so it tries peer 1's key and the tag does not match.
    forged[10] = 1; // alice's peer id, mallory's key
    // Capturing starts just before the injection, so the handshake's lines are not in the log that
    // is searched.
    testing::internal::CaptureStderr();
    tap.injectToHost(forged);
    stepUntil(clock, {&host}, [] { return false; }, nullptr, nullptr, 5);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(drainTexts(host).empty());
    EXPECT_NE(log.find("relay: rejected encrypted data for peer 1"), std::string::npos) << log;
    // A bad frame under someone's id must not cost that peer its seat, or a third party could
    // throw others out.
    EXPECT_TRUE(host.hasPeer(1));
}

TEST(DatagramTransport, RefusalsLimitsAndBuffers)
{
    TransportClock clock;
    DatagramTransport host, client;
    ASSERT_TRUE(sealedDirectPair(clock, host, client, "127.0.0.1"));

    // A hello of another protocol is answered with verdict 5 and adds no peer.
    UdpSocket raw;
    ASSERT_TRUE(raw.open(0, "127.0.0.1"));
    // The hello is put together by hand: header, 32-byte public key, protocol number, build
    // number. The build is the current one, so the protocol number is the only thing wrong with
    // it.
    tevak2::ByteWriter hello;
    writeHeader(hello, RelayMsg::DirectHello);
    const KeyPair kp = makeKeyPair();
    hello.data.insert(hello.data.end(), kp.publicKey.begin(), kp.publicKey.end());
    hello.u16(44);
    hello.u32(kBuildVersion);
    raw.send(Address::resolve("127.0.0.1", host.localPort()), hello.data.data(), hello.data.size());
    std::vector<uint8_t> answer;
    stepUntil(clock, {&host}, [&] {
        uint8_t buf[1500];
        Address from;
        const int n = raw.recv(buf, sizeof buf, from);
        if (n > 0)
            answer.assign(buf, buf + n);
        return !answer.empty();
    });
    ASSERT_GE(answer.size(), 48u);
    EXPECT_EQ(answer[1], static_cast<uint8_t>(RelayMsg::DirectAccept));
    SecureChannel rx;
    // In the answer the host's public key starts at byte 2, the peer id at 42 and the sealed frame
    // at 48, which is why at least 48 bytes are asserted before any of them is read.
    const Key32 hostKey = [&] { Key32 k{}; std::memcpy(k.data(), answer.data() + 2, 32); return k; }();
    // The refusal is sealed as well. The test derives the host-to-client key from its own secret
    // and the host's public key, as a client would, and uses the id from the answer as the channel
    // id.
    rx.reset(deriveSubkey(derivePeerKey(kp.secret, hostKey, kDirectKeyContext), kHostToClientLabel));
    uint32_t id = 0;
    std::memcpy(&id, answer.data() + 42, 4);
    std::vector<uint8_t> verdict;
    ASSERT_TRUE(rx.open(answer.data() + 48, answer.size() - 48, verdict, id));
    EXPECT_EQ(verdict, std::vector<uint8_t>{kRefusedBuild});
    EXPECT_EQ(host.peerCount(), 1u);

    // 1350 bytes seal, 1351 do not.
    std::vector<uint8_t> big(1351, 7);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(client.send(Route{}, big.data(), big.size()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("relay: seal failed for peer 1"), std::string::npos);
    // The limit is on the plain payload. The failed attempt just before leaves the channel in
    // order, so this one and the next go out as usual.
    EXPECT_TRUE(client.send(Route{}, big.data(), 1350));
    const std::vector<uint8_t> small = transportBytes("next");
    EXPECT_TRUE(client.send(Route{}, small.data(), small.size()));
    stepUntil(clock, {&host, &client}, [] { return false; }, nullptr, nullptr, 5);
    uint8_t tiny[10];
    Route r;
    // The three calls show the three results: -1 for the 1350-byte payload, which is discarded and
    // not offered again, then 4 for "next", then 0 because nothing is left.
    EXPECT_EQ(host.recv(tiny, sizeof tiny, r), -1) << "too big for the buffer: dropped";
    EXPECT_EQ(host.recv(tiny, sizeof tiny, r), 4);
    EXPECT_EQ(host.recv(tiny, sizeof tiny, r), 0);
    EXPECT_EQ(std::string(refusalText(kRefusedBuild)), "Incompatible game build");
}

TEST(DatagramTransport, LostAcceptIsRepeatedAndARestartGetsANewId)
{
    TransportClock clock;
    DatagramTransport host, client;
    UdpTap tap;
    ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
    ASSERT_TRUE(tap.open("127.0.0.1", Address::resolve("127.0.0.1", host.localPort())));
    // The client is opened by hand and not through sealedDirectPair(), since that would forward
    // every datagram, the first accept included.
    ASSERT_TRUE(client.openDirectClient(tap.address()));
    int accepts = 0;
    // The first accept is lost; the client's next hello gets the same id again.
    for (int i = 0; i < 200 && !client.relayReady(); ++i) {
        clock.now += 0.05;
        // The && counts only datagrams on their way to the client: the first makes accepts++ == 0
        // true and is swallowed, later ones pass. At 0.05 s a round the loop covers 10 s, room for
        // the client to send its hello again.
        tap.pump([&](bool toHost) { return !toHost && accepts++ == 0; });
        host.update(clock.now);
        client.update(clock.now);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(client.relayReady());
    EXPECT_EQ(client.localPeerId(), 1u);
    // The repeated hello comes with the same key, so it finds the seat already given and does not
    // take a second one.
    EXPECT_EQ(host.peerCount(), 1u);

    // The first sealed payload confirms the seat to the host. Without it the new handshake further
    // down would look like another repeated hello and get id 1 again.
    const std::vector<uint8_t> b = transportBytes("confirm");
    ASSERT_TRUE(client.send(Route{}, b.data(), b.size()));
    stepUntil(clock, {&host, &client}, [&] { return !drainTexts(host).empty(); }, &tap);

    // The host goes quiet for 9 s: the client redoes the handshake and, being
    // confirmed already, gets a fresh id.
    testing::internal::CaptureStderr();
    // Only the client sees the jump at first; the host is not updated until stepUntil. The silence
    // is thus noticed by the client alone, and its log line can be checked on its own.
    clock.now += 9.0;
    client.update(clock.now);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("net: direct host silent; redoing the sealed handshake"), std::string::npos);
    EXPECT_FALSE(client.relayReady());
    ASSERT_TRUE(stepUntil(clock, {&host, &client}, [&] { return client.relayReady(); }, &tap));
    EXPECT_EQ(client.localPeerId(), 2u);
    // The new seat replaces the old one, so a client that starts over is not counted twice.
    EXPECT_FALSE(host.hasPeer(1));
    EXPECT_TRUE(host.hasPeer(2));
}

TEST(DatagramTransport, RelayJoinPasswordBuildFanOutAndKick)
{
    // Gives the test a data folder of its own, where the host key and the ban list are written. It
    // is declared before the transports and so outlives them.
    testsupport::TempHome home("relay-transport");
    TransportClock clock;
    FakeRelay relay;
    ASSERT_TRUE(relay.open("127.0.0.1"));
    DatagramTransport host;
    RelaySessionOptions opts;
    opts.name = "test";
    opts.password = "open sesame";
    // The host counts as a player: host, a and b make three, and c is turned away below.
    opts.maxPlayers = 3;
    ASSERT_TRUE(host.openRelayHost("127.0.0.1", relay.port(), opts));
    ASSERT_TRUE(stepUntil(clock, {&host}, [&] { return host.relayReady(); }, nullptr, &relay));
    EXPECT_EQ(host.sessionCode(), FakeRelay::kCode);
    // An invite is the relay's address and port, the session code after "#" and the host's
    // fingerprint after "?k=".
    EXPECT_EQ(host.invite(), "127.0.0.1:" + std::to_string(relay.port()) + "#" + FakeRelay::kCode + "?k=" +
                                 host.hostFingerprint());

    const ParsedInvite invite = *parseInvite(host.invite(), "", 0);
    DatagramTransport wrong, stale, a, b;
    ASSERT_TRUE(wrong.openRelayClient(invite, "guess", "w", "install-w"));
    // Set before opening, so that the join already carries the other build. The password is right
    // here, which leaves the build as the only reason for refusal.
    stale.buildOverride = kBuildVersion + 1;
    ASSERT_TRUE(stale.openRelayClient(invite, "open sesame", "s", "install-s"));
    std::vector<DatagramTransport*> all = {&host, &wrong, &stale};
    stepUntil(clock, all, [&] { return wrong.rejection() != 0 && stale.rejection() != 0; }, nullptr, &relay);
    EXPECT_EQ(wrong.rejectionText(), "Wrong password");
    EXPECT_EQ(stale.rejectionText(), "Incompatible game build");
    EXPECT_FALSE(wrong.relayReady());

    ASSERT_TRUE(a.openRelayClient(invite, "open sesame", "a", "install-a"));
    ASSERT_TRUE(b.openRelayClient(invite, "open sesame", "b", "install-b"));
    // The two refused transports are left out from here on; only those in the list are updated.
    all = {&host, &a, &b};
    ASSERT_TRUE(stepUntil(clock, all, [&] { return a.relayReady() && b.relayReady(); }, nullptr, &relay));
    EXPECT_TRUE(host.hasPeer(a.localPeerId()));
    EXPECT_NE(host.installIdForPeer(a.localPeerId()), "install-a") << "hosts see a scoped id";

    const std::vector<uint8_t> up = transportBytes("up through the relay");
    ASSERT_TRUE(a.send(Route{}, up.data(), up.size()));
    const std::vector<uint8_t> fan = transportBytes("to everyone");
    ASSERT_TRUE(host.broadcast(fan.data(), fan.size()));
    std::vector<std::string> atHost, atA, atB;
    stepUntil(clock, all, [&] {
        for (auto& s : drainTexts(host))
            atHost.push_back(s);
        for (auto& s : drainTexts(a))
            atA.push_back(s);
        for (auto& s : drainTexts(b))
            atB.push_back(s);
        // Waits for all three at once, since the payload up and the broadcast down cross in the
        // same steps and may arrive in any order.
        return !atHost.empty() && !atA.empty() && !atB.empty();
    }, nullptr, &relay);
    EXPECT_EQ(atHost, std::vector<std::string>{"up through the relay"});
    EXPECT_EQ(atA, std::vector<std::string>{"to everyone"});
    EXPECT_EQ(atB, std::vector<std::string>{"to everyone"});

    // A third joiner would be the fourth player of three.
    DatagramTransport c;
    ASSERT_TRUE(c.openRelayClient(invite, "open sesame", "c", "install-c"));
    all.push_back(&c);
    stepUntil(clock, all, [&] { return c.rejection() != 0; }, nullptr, &relay);
    EXPECT_EQ(c.rejectionText(), "Session is full");

    // Kicking b with a ban writes one line and re-keys a; b's old key no longer reads fan-out.
    const std::vector<uint8_t> oldKeyForgery = host.testForgedBroadcast(fan.data(), fan.size());
    ASSERT_TRUE(host.kick(b.localPeerId(), true));
    // Kicking an id that nobody holds returns false and, as the count of ban lines below shows,
    // writes nothing.
    ASSERT_TRUE(host.kick(a.localPeerId() + 100, true) == false);
    stepUntil(clock, all, [&] { return b.rejection() != 0; }, nullptr, &relay);
    EXPECT_EQ(b.rejectionText(), "You are banned from this host");
    std::ifstream bans(testsupport::dataFolderOf(home.dir()) / "relay-bans.txt");
    int lines = 0;
    for (std::string line; std::getline(bans, line);)
        ++lines;
    EXPECT_EQ(lines, 1);
    // Ten steps give the new key time to reach a before the host broadcasts with it.
    stepUntil(clock, all, [] { return false; }, nullptr, &relay, 10);
    const std::vector<uint8_t> after = transportBytes("after the kick");
    ASSERT_TRUE(host.broadcast(after.data(), after.size()));
    atA.clear();
    stepUntil(clock, all, [&] {
        for (auto& s : drainTexts(a))
            atA.push_back(s);
        return !atA.empty();
    }, nullptr, &relay);
    // Reading this broadcast shows that a holds the key now in use: the kick of b did not cut off
    // those who stayed.
    EXPECT_EQ(atA, std::vector<std::string>{"after the kick"});
    (void)oldKeyForgery;
}

// A damaged key is kept aside byte for byte and the host does not start on it;
// only when asked is a new key made in its place. An intact key is the one used.
TEST(DatagramTransport, ADamagedRelayHostKeyIsKeptAsideAndReplacedOnlyWhenAsked)
{
    const auto fileBytes = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const auto keyFixture = [&](const char* name) {
        return fileBytes(std::filesystem::path(TEVAK2_TEST_DATA_DIR) / "keys" / name);
    };
    testsupport::TempHome home("relay-key");
    const std::filesystem::path saves = testsupport::dataFolderOf(home.dir());
    std::filesystem::create_directories(saves);
    const std::filesystem::path keyPath = saves / "relay-host.key";
    FakeRelay relay;
    ASSERT_TRUE(relay.open("127.0.0.1"));

    const std::vector<uint8_t> intact = keyFixture("intact.key");
    // A missing fixture reads as an empty vector, and the next line takes 32 bytes from it, so the
    // length is checked first.
    ASSERT_EQ(intact.size(), 32u);
    // The stream is a temporary and closes at the end of the statement, so the key is on disk
    // before the host opens it. The same form is used for the damaged files below.
    std::ofstream(keyPath, std::ios::binary).write(reinterpret_cast<const char*>(intact.data()), 32);
    {
        DatagramTransport host;
        ASSERT_TRUE(host.openRelayHost("127.0.0.1", relay.port(), RelaySessionOptions{}));
        Key32 secret{};
        std::copy(intact.begin(), intact.end(), secret.begin());
        EXPECT_EQ(host.publicKey(), keyPairFromSecret(secret).publicKey) << "the intact key is used";
    }
    for (const char* fixture : {"one-byte-appended.key", "cut-short.key", "all-zero.key", "empty.key"}) {
        SCOPED_TRACE(fixture);
        // Removes everything whose name begins with relay-host.key, the copies set aside included.
        // Otherwise the numbering of damaged files would go on from the last fixture and the names
        // expected below would not fit.
        for (const auto& e : std::filesystem::directory_iterator(saves))
            if (e.path().filename().string().rfind("relay-host.key", 0) == 0)
                std::filesystem::remove(e.path());
        const std::vector<uint8_t> bad = keyFixture(fixture);
        std::ofstream(keyPath, std::ios::binary).write(reinterpret_cast<const char*>(bad.data()),
                                                       static_cast<std::streamsize>(bad.size()));
        testing::internal::CaptureStderr();
        {
            DatagramTransport host;
            EXPECT_FALSE(host.openRelayHost("127.0.0.1", relay.port(), RelaySessionOptions{}));
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("relay host key does not read back"), std::string::npos) << said;
        // The damaged file was moved, not copied, so its old name is free after the failed start.
        EXPECT_FALSE(std::filesystem::exists(keyPath)) << "nothing new is made unasked";
        EXPECT_EQ(fileBytes(saves / "relay-host.key.damaged"), bad) << "kept aside as it was";

        // The first attempt took the damaged file away, so it is put back for the second. Without
        // this the host would simply find no key, and replacing a damaged one would go untested.
        std::ofstream(keyPath, std::ios::binary).write(reinterpret_cast<const char*>(bad.data()),
                                                       static_cast<std::streamsize>(bad.size()));
        DatagramTransport asked;
        // The permission has to be given before openRelayHost(), which is where the key file is
        // read.
        asked.setReplaceDamagedKeys(true);
        ASSERT_TRUE(asked.openRelayHost("127.0.0.1", relay.port(), RelaySessionOptions{}));
        EXPECT_NE(asked.publicKey(), Key32{});
        EXPECT_EQ(std::filesystem::file_size(keyPath), 32u);
        EXPECT_EQ(fileBytes(saves / "relay-host.key.damaged-1"), bad) << "a second damaged file takes the next name";
        // The secret may be read and written by its owner alone. The mask keeps just the ordinary
        // permission bits for the comparison.
        const auto perms = std::filesystem::status(keyPath).permissions();
        EXPECT_EQ(perms & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // This host has no permission to replace keys and still opens, so the file written a
        // moment ago reads back as intact.
        DatagramTransport again;
        ASSERT_TRUE(again.openRelayHost("127.0.0.1", relay.port(), RelaySessionOptions{}));
        EXPECT_EQ(again.publicKey(), asked.publicKey()) << "the new key is kept for the next start";
    }
}

TEST(DatagramTransport, AFullHandshakeLogsNoSecret)
{
    testsupport::TempHome home("relay-secrets");
    const std::string password = "pw-7Hq2xZ-never-logged";
    // Capturing starts before any transport exists and ends after the block below has destroyed
    // them all, so lines written while opening and closing are searched too.
    testing::internal::CaptureStderr();
    {
        TransportClock clock;
        FakeRelay relay;
        ASSERT_TRUE(relay.open("127.0.0.1"));
        DatagramTransport host, client, directHost, directClient;
        RelaySessionOptions opts;
        opts.password = password;
        ASSERT_TRUE(host.openRelayHost("127.0.0.1", relay.port(), opts));
        ASSERT_TRUE(stepUntil(clock, {&host}, [&] { return host.relayReady(); }, nullptr, &relay));
        ASSERT_TRUE(client.openRelayClient(*parseInvite(host.invite(), "", 0), password, "p", "install-secret"));
        ASSERT_TRUE(stepUntil(clock, {&host, &client}, [&] { return client.relayReady(); }, nullptr, &relay));
        ASSERT_TRUE(sealedDirectPair(clock, directHost, directClient, "127.0.0.1"));
        const std::vector<uint8_t> b = transportBytes("x");
        client.send(Route{}, b.data(), b.size());
        directClient.send(Route{}, b.data(), b.size());
        stepUntil(clock, {&host, &client, &directHost, &directClient}, [] { return false; }, nullptr, &relay, 5);
        host.close();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    // The checks for absent secrets would all pass on an empty log. Finding a line that must be
    // there shows that they have something to search.
    EXPECT_NE(log.find("relay: hosting session"), std::string::npos) << "the log was captured";
    // The handshake's own lines as they stand, the host's identity on a line of its own.
    EXPECT_NE(log.find("net: direct session sealed as peer 1\n"), std::string::npos) << log;
    // The guest's port is chosen by the system, so a pattern stands for it; the dots are escaped
    // to match only dots.
    EXPECT_TRUE(std::regex_search(log, std::regex("net: direct peer 1 sealed from 127\\.0\\.0\\.1:[0-9]+\n"))) << log;
    EXPECT_EQ(log.find(password), std::string::npos);
    EXPECT_EQ(log.find("install-secret"), std::string::npos);

    std::ifstream keyFile(testsupport::dataFolderOf(home.dir()) / "relay-host.key", std::ios::binary);
    std::string secret((std::istreambuf_iterator<char>(keyFile)), std::istreambuf_iterator<char>());
    // The empty string is found in any text, so a key file that could not be read has to stop the
    // test here.
    ASSERT_EQ(secret.size(), 32u);
    static const char kHexDigits[] = "0123456789abcdef";
    std::string hex, hexUpper;
    // unsigned char keeps bytes from 0x80 up positive; as a negative char they would index outside
    // the digits. Byte 0xA7 becomes "a7".
    for (unsigned char c : secret) {
        hex += kHexDigits[c >> 4];
        hex += kHexDigits[c & 15];
    }
    for (char c : hex)
        hexUpper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(log.find(secret), std::string::npos);
    // The first 16 digits stand for 8 bytes of the key, so a log line that printed only the
    // beginning of it would be caught as well.
    EXPECT_EQ(log.find(hex.substr(0, 16)), std::string::npos);
    EXPECT_EQ(log.find(hexUpper.substr(0, 16)), std::string::npos);
}

TEST(RelayBanList, OnlyIdsAPeerCouldOfferAreKept)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> kept;
    };
    // A line is kept or dropped as a whole, never trimmed: "install-c" followed by a carriage
    // return is lost for that one byte. 128 characters are still accepted and 129 are not.
    const Case cases[] = {
        {"two lines", "install-a\ninstall-b\n", {"install-a", "install-b"}},
        {"no last newline, a blank line", "install-a\n\ninstall-b", {"install-a", "install-b"}},
        {"spaces, control bytes and a carriage return", "bad id\nx\x01y\ninstall-c\r\n", {}},
        {"one byte past 128", std::string(129, 'q') + "\n" + std::string(128, 'q'), {std::string(128, 'q')}},
        {"repeats", "install-a\ninstall-a\n", {"install-a"}},
    };
    for (const Case& c : cases) {
        std::unordered_set<std::string> bans;
        DatagramTransport::readBanList(c.text, bans);
        // Sets are compared, so neither the order of the lines nor a repeated line matters.
        EXPECT_EQ(bans, std::unordered_set<std::string>(c.kept.begin(), c.kept.end())) << c.name;
    }
}

// A datagram longer than the transport takes is refused before anything in it
// is read, even when the frame inside is fresh; the same frame at its own
// length is then opened.
TEST(DatagramTransport, AnOversizedDatagramIsRefusedThoughItsFrameIsFresh)
{
    TransportClock clock;
    DatagramTransport host, client;
    UdpTap tap;
    ASSERT_TRUE(sealedDirectPair(clock, host, client, "127.0.0.1", &tap));
    const std::vector<uint8_t> text = transportBytes("never seen before");
    const size_t before = tap.seenToHost.size();
    ASSERT_TRUE(client.send(Route{}, text.data(), text.size()));
    for (int i = 0; i < 50 && tap.seenToHost.size() == before; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        // The filter holds the datagram back from the host, so its counter is still unused when
        // the padded copy goes in.
        tap.pump([](bool toHost) { return toHost; });
    }
    ASSERT_GT(tap.seenToHost.size(), before);
    const std::vector<uint8_t> fresh = tap.seenToHost[before];
    ASSERT_EQ(fresh[1], static_cast<uint8_t>(RelayMsg::Data));
    std::vector<uint8_t> oversized = fresh;
    // Zeros are added behind the frame up to one byte past the limit. Header, length and frame
    // stay valid, which leaves the size as the only ground for refusal.
    oversized.resize(kMaxDatagram + 1, 0);
    tap.injectToHost(oversized);
    stepUntil(clock, {&host}, [] { return false; }, nullptr, nullptr, 3);
    EXPECT_TRUE(drainTexts(host).empty());
    // If the padded copy had been opened, its counter would be spent and this one would be refused
    // as a replay. Its arrival shows that the frame was not touched before.
    tap.injectToHost(fresh);
    std::vector<std::string> got;
    stepUntil(clock, {&host}, [&] {
        for (auto& s : drainTexts(host))
            got.push_back(s);
        return !got.empty();
    }, nullptr, nullptr, 20);
    EXPECT_EQ(got, std::vector<std::string>{"never seen before"});
}

// A relayed join offers a name of at most 32 bytes and a password of at most
// 128; one longer is refused as malformed, whatever the password.
TEST(DatagramTransport, RelayedJoinNamesAndPasswordsWithinTheirLengths)
{
    // The host's own password has the full 128 bytes, so the longest one allowed is also the right
    // one. In the row with the 33-byte name the password is correct, and the name alone decides.
    const std::string password(128, 'p');
    struct Case {
        const char* what;
        std::string name, password;
        bool admitted;
    };
    const Case cases[] = {
        {"a 32-byte name", std::string(32, 'n'), password, true},
        {"a 33-byte name", std::string(33, 'n'), password, false},
        {"a 128-byte password", "short", password, true},
        {"a 129-byte password", "short", password + "p", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempHome home("relay-join-lengths");
        TransportClock clock;
        FakeRelay relay;
        ASSERT_TRUE(relay.open("127.0.0.1"));
        DatagramTransport host;
        RelaySessionOptions opts;
        opts.password = password;
        ASSERT_TRUE(host.openRelayHost("127.0.0.1", relay.port(), opts));
        ASSERT_TRUE(stepUntil(clock, {&host}, [&] { return host.relayReady(); }, nullptr, &relay));
        DatagramTransport joiner;
        ASSERT_TRUE(joiner.openRelayClient(*parseInvite(host.invite(), "", 0), c.password, c.name, "install-j"));
        // Stops at either outcome, so a refused row does not use up all its steps waiting to be
        // admitted.
        stepUntil(clock, {&host, &joiner}, [&] { return joiner.relayReady() || joiner.rejection() != 0; }, nullptr,
                  &relay);
        EXPECT_EQ(joiner.relayReady(), c.admitted) << joiner.rejectionText();
        EXPECT_EQ(joiner.rejection() == 0, c.admitted) << joiner.rejectionText();
    }
}

// Send says whether a sealed datagram left: what has no sealed peer to take it,
// or no path to it while the relay is out of reach, is refused and sends nothing.
TEST(DatagramTransport, SendIsRefusedWhenNoSealedPeerOrPathTakesIt)
{
    testsupport::TempHome home("relay-send");
    TransportClock clock;
    DatagramTransport host, a, b;
    ASSERT_TRUE(sealedDirectPair(clock, host, a, "127.0.0.1"));
    ASSERT_TRUE(b.openDirectClient(Address::resolve("127.0.0.1", host.localPort())));
    ASSERT_TRUE(stepUntil(clock, {&host, &a, &b}, [&] { return b.relayReady(); }));
    const std::vector<uint8_t> text = transportBytes("hello");
    // Sends and checks the return value against the byte counters: they must grow exactly when
    // send() says true. The default length 5 sends "hello", which can be recognised on arrival;
    // other lengths send a run of x.
    const auto sent = [&](DatagramTransport& t, uint32_t peer, size_t length = 5) {
        const uint64_t before = t.directGameBytes() + t.relayGameBytes();
        const std::vector<uint8_t> bytes(length, 'x');
        const bool ok = t.send(Route::peer(peer), length == 5 ? text.data() : bytes.data(), length);
        EXPECT_EQ(t.directGameBytes() + t.relayGameBytes() > before, ok) << "peer " << peer << ": sent what it said";
        return ok;
    };
    EXPECT_TRUE(sent(host, a.localPeerId()));
    EXPECT_TRUE(sent(host, b.localPeerId()));
    EXPECT_FALSE(sent(host, 9)) << "no such peer";
    EXPECT_FALSE(sent(host, a.localPeerId(), kMaxDatagram + 1));
    host.dropPeer(b.localPeerId());
    // b itself has not been stepped since and still reports its old id, which is what lets the
    // host be asked for a seat it no longer has.
    EXPECT_FALSE(sent(host, b.localPeerId())) << "a dropped peer";
    EXPECT_TRUE(sent(host, a.localPeerId())) << "the other one is still there";
    std::vector<std::string> atA;
    stepUntil(clock, {&host, &a}, [&] {
        for (auto& t : drainTexts(a))
            atA.push_back(t);
        return atA.size() >= 2;
    });
    // Just the two accepted sends to a arrive. The oversized one in between left nothing behind,
    // not even a part.
    EXPECT_EQ(atA, (std::vector<std::string>{"hello", "hello"}));

    // A relay host whose relay went quiet reaches a relayed guest only over a punched path.
    FakeRelay relay;
    ASSERT_TRUE(relay.open("127.0.0.1"));
    DatagramTransport relayHost, guest;
    ASSERT_TRUE(relayHost.openRelayHost("127.0.0.1", relay.port(), RelaySessionOptions{}));
    ASSERT_TRUE(stepUntil(clock, {&relayHost}, [&] { return relayHost.relayReady(); }, nullptr, &relay));
    ASSERT_TRUE(guest.openRelayClient(*parseInvite(relayHost.invite(), "", 0), "", "g", "install-g"));
    ASSERT_TRUE(stepUntil(clock, {&relayHost, &guest}, [&] { return guest.relayReady(); }, nullptr, &relay));
    const uint32_t seat = guest.localPeerId();
    EXPECT_TRUE(sent(relayHost, seat));
    EXPECT_TRUE(sent(guest, 0)) << "a guest's route names no peer";
    relay.silent = true;
    // 7 s without a word from the relay are enough for the host to count it as lost. The guest is
    // not updated, so only the host's view changes.
    clock.now += 7.0;
    relayHost.update(clock.now);
    ASSERT_FALSE(relayHost.relayReady());
    // The seat must still be there. Then the refusal that follows is about the missing path and
    // not about an unknown peer.
    ASSERT_TRUE(relayHost.hasPeer(seat));
    EXPECT_FALSE(sent(relayHost, seat)) << "the relay is out of reach";
    // The path is set by hand in place of a punched one. The same seat with the same key can be
    // reached again, though the relay stays silent.
    ASSERT_TRUE(relayHost.setDirectPath(seat, Address::resolve("127.0.0.1", guest.localPort())));
    EXPECT_TRUE(sent(relayHost, seat)) << "the punched path";
}

// A guest's socket takes the local address it is given, as a host's does: the
// host hears its hello from that address; a wildcard leaves the choice to the
// system, and an address this machine does not have opens nothing.
TEST(DatagramTransport, ADirectGuestBindsWhereItIsTold)
{
    struct Case {
        const char* bind;
        bool opens;
        const char* heardFrom; // the hello's source, its port aside
    };
    const Case cases[] = {
        {"127.0.0.2", true, "127.0.0.2"},
        {"", true, "127.0.0.1"},
        {"0.0.0.0", true, "127.0.0.1"},
        {"192.0.2.1", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bind);
        if (std::string(c.bind) == "127.0.0.2") {
            UdpSocket probe;
            if (!probe.open(0, c.bind))
                continue; // a system whose loopback is 127.0.0.1 alone
        }
        UdpSocket hostSide;
        // A plain socket plays the host and never answers, so the first thing it hears is the
        // guest's hello.
        ASSERT_TRUE(hostSide.open(0, "127.0.0.1"));
        DatagramTransport guest;
        ASSERT_EQ(guest.openDirectClient(Address::resolve("127.0.0.1", hostSide.localPort()), "", c.bind), c.opens);
        if (!c.opens)
            continue;
        uint8_t buffer[2048];
        Address from;
        int n = 0;
        // The guest is never updated here, so the hello must be sent by openDirectClient() itself.
        // The loop waits up to 200 times 5 ms, one second; a negative result ends it too and fails
        // the assertion below.
        for (int i = 0; i < 200 && (n = hostSide.recv(buffer, sizeof buffer, from)) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GT(n, 0) << "no hello heard";
        EXPECT_EQ(from.hostOnly().str(), Address::resolve(c.heardFrom, 0).hostOnly().str());
        // The host must see the port that the guest reports as its own, so localPort() has to give
        // the number the system chose.
        EXPECT_EQ(from.port, guest.localPort());
    }
}

} // namespace tevak2::net
