// The relay server over loopback, driven by a bare UDP socket playing host and
// joiner: registration and its repeats, listing clamps, resolve refusals and the
// per-machine rate limit, forwarding checks, a joiner's repeated lookup,
// punch introductions and faults.

#include "net/RelayProtocol.h"
#include "net/RelayServer.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tevak2::net {
namespace {

// Runs a relay server and bare UDP sockets in one thread over loopback, with the time supplied by
// the tests and not by a clock. A request body is built field by field and sent behind a marker
// byte and a message code; the relay is then stepped until replies reach the sending socket, and
// small readers pick the wanted reply out of the raw datagrams. Whatever the relay sends to
// another socket meanwhile stays queued there until that socket is settled, so the order of these
// calls matters. A joined peer takes registration, lookup, join and host answer in that order,
// since later steps use the ids and state left by earlier ones.
struct RelayBench {
    RelayServer relay;
    Address relayAddress;
    // Seconds handed to the relay at each update. It stands still unless a test moves it, so a
    // slow machine cannot make a timeout or a rate window run out.
    double now = 1.0;

    // Takes the config by value because port and bind address are overwritten; the limits and
    // rules a test has set pass through unchanged.
    bool start(RelayConfig cfg = {})
    {
        // Port 0 lets the system pick a free port, so the real one has to be read back from the
        // relay after it has started.
        cfg.port = 0;
        cfg.bindHost = "127.0.0.1";
        if (!relay.start(cfg))
            return false;
        relayAddress = Address::resolve("127.0.0.1", relay.localPort());
        return true;
    }
    // Sends, lets the relay answer, and collects what came back to that socket.
    std::vector<std::vector<uint8_t>> exchange(UdpSocket& from, RelayMsg code, const std::vector<uint8_t>& body)
    {
        // These two header bytes precede the body, which is why the readers below begin at
        // d.data() + 2 and check the code in d[1].
        std::vector<uint8_t> d{kRelayMarker, static_cast<uint8_t>(code)};
        d.insert(d.end(), body.begin(), body.end());
        from.send(relayAddress, d.data(), d.size());
        return settle(from);
    }
    // Steps the relay and drains one socket for up to twenty rounds, returning the datagrams in
    // arrival order with their headers. An empty result means nothing came in all twenty rounds,
    // which is how the tests show that something was not sent; such a check takes at least 20 ms.
    std::vector<std::vector<uint8_t>> settle(UdpSocket& from)
    {
        std::vector<std::vector<uint8_t>> got;
        for (int i = 0; i < 20; ++i) {
            // The relay is polled on this same thread, so the pause gives a datagram just sent
            // time to cross the loopback before the update looks for it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            relay.update(now);
            uint8_t buf[1500];
            Address src;
            // One request can bring several replies, as a listing does, so the socket is read
            // until recv returns zero or less.
            for (int n; (n = from.recv(buf, sizeof buf, src)) > 0;)
                got.emplace_back(buf, buf + n);
            // Leaves in the fourth round (i == 3) at the earliest, even if the first reply came at
            // once, so that the later datagrams of a listing are collected too.
            if (!got.empty() && i > 2)
                break;
        }
        return got;
    }
};

// Writes protocol, build, name, public flag, two zero bytes and seats, then two blocks of 32
// bytes. Neither the seats nor the name are checked here, so tests can send values outside the
// relay's range.
std::vector<uint8_t> registerBody(const std::string& name, uint8_t maxPlayers, bool isPublic,
                                  uint32_t build = kBuildVersion)
{
    ByteWriter w;
    w.u16(kProtocolVersion);
    w.u32(build);
    w.str(name);
    w.u8(isPublic ? 1 : 0);
    w.u8(0);
    w.u8(0);
    w.u8(maxPlayers);
    w.data.insert(w.data.end(), 32, 0x11);
    // This block is the account key. Tests that need another key overwrite the 32 bytes before the
    // end of the body, and signature and cookie are appended after it, so it has to stay last.
    w.data.insert(w.data.end(), 32, 0);
    return w.data;
}

// The session code comes first here, unlike in registration and listing requests, which begin with
// the protocol number.
std::vector<uint8_t> resolveBody(const std::string& code, uint32_t build = kBuildVersion)
{
    ByteWriter w;
    w.str(code);
    w.u16(kProtocolVersion);
    w.u32(build);
    return w.data;
}

// Both members keep their defaults when no Registered reply came, so a nonzero id is the tests'
// sign of a successful registration.
struct Registered {
    uint64_t id = 0;
    std::string code;
};

// Looks through all datagrams, since a registration may be answered with something else, such as a
// cookie challenge. The least size of 12 is 2 header bytes, 8 of id and 2 where the code string
// starts. If several replies match, the last one wins.
Registered readRegistered(const std::vector<std::vector<uint8_t>>& got)
{
    Registered r;
    for (const auto& d : got)
        if (d.size() >= 12 && d[1] == static_cast<uint8_t>(RelayMsg::Registered)) {
            ByteReader rd(d.data() + 2, d.size() - 2);
            r.id = rd.u64();
            r.code = rd.str();
        }
    return r;
}

// Returns the status byte of the first Resolved reply, or 255 when there was none, so that silence
// shows as a number of its own in a failed check.
uint8_t resolveStatus(const std::vector<std::vector<uint8_t>>& got)
{
    for (const auto& d : got)
        if (d.size() >= 3 && d[1] == static_cast<uint8_t>(RelayMsg::Resolved))
            return d[2];
    return 255;
}

TEST(RelayServer, RepeatedRegistrationKeepsOneSessionAndListingClampsSeats)
{
    RelayBench b;
    ASSERT_TRUE(b.start());
    UdpSocket host, other, browser;
    ASSERT_TRUE(host.open(0, "127.0.0.1") && other.open(0, "127.0.0.1") && browser.open(0, "127.0.0.1"));
    // Only start has run so far and no update, so no time has been counted yet.
    EXPECT_EQ(b.relay.health().uptime, 0u);
    EXPECT_EQ(b.relay.health().protocol, kProtocolVersion);
    const Registered first = readRegistered(b.exchange(host, RelayMsg::Register, registerBody("", 0, true)));
    // The same socket registers again with another name and seat count. Were the repeat applied,
    // the listing further down would show it; were it taken for a new host, the id and the session
    // count would.
    const Registered again = readRegistered(b.exchange(host, RelayMsg::Register, registerBody("renamed", 5, true)));
    ASSERT_NE(first.id, 0u);
    EXPECT_EQ(first.id, again.id);
    EXPECT_EQ(first.code, again.code);
    EXPECT_EQ(first.code.size(), 12u);
    EXPECT_EQ(b.relay.sessionCount(), 1u);
    readRegistered(b.exchange(other, RelayMsg::Register, registerBody("big", 200, true)));
    EXPECT_EQ(b.relay.sessionCount(), 2u);

    ByteWriter q;
    q.u16(kProtocolVersion);
    q.u32(kBuildVersion);
    std::vector<std::pair<std::string, int>> seen;
    bool ended = false;
    for (const auto& d : b.exchange(browser, RelayMsg::ListPublic, q.data)) {
        if (d[1] == static_cast<uint8_t>(RelayMsg::EndOfList))
            ended = true;
        if (d[1] != static_cast<uint8_t>(RelayMsg::Listing))
            continue;
        // A listing holds the code, the name, a byte of players, then the seats. The players byte
        // still has to be read to get to the seats behind it.
        ByteReader r(d.data() + 2, d.size() - 2);
        r.str();
        const std::string name = r.str();
        r.u8();
        seen.emplace_back(name, r.u8());
    }
    EXPECT_TRUE(ended);
    ASSERT_EQ(seen.size(), 2u);
    // The hosts asked for 200 and 0 seats, and the clamp to 2..32 turns these into 32 and 2. The
    // repeat's 5 would fail here. Matching goes by name because the order of listings is not part
    // of the test.
    for (const auto& [name, seats] : seen)
        EXPECT_EQ(seats, name == "big" ? 32 : 2) << name;
    // The unnamed session kept its name: a repeat changes nothing but the clock.
    EXPECT_TRUE(seen[0].first == "Tevak 2 Server" || seen[1].first == "Tevak 2 Server");

    // A browser of a newer or an older build sees none of them.
    for (const uint32_t build : {kBuildVersion + 1, kBuildVersion - 1}) {
        ByteWriter otherBuild;
        otherBuild.u16(kProtocolVersion);
        otherBuild.u32(build);
        const auto onlyEnd = b.exchange(browser, RelayMsg::ListPublic, otherBuild.data);
        // The request is still answered, with the end marker alone, so a browser can tell an empty
        // list from a lost request.
        ASSERT_EQ(onlyEnd.size(), 1u) << build;
        EXPECT_EQ(onlyEnd[0][1], static_cast<uint8_t>(RelayMsg::EndOfList));
    }
}

TEST(RelayServer, ServerNamesAreListedAsCleanText)
{
    RelayBench b;
    ASSERT_TRUE(b.start());
    // Control bytes go but the printable rest of an escape sequence stays, so "[2J" remains. E2 80
    // AE is U+202E, the right-to-left override, and is dropped whole. E6 97 is the start of a
    // three-byte UTF-8 character whose last byte is absent, so both bytes go.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"\x1b[2Jwipe\r\n[warn] forged", "[2Jwipe[warn] forged"},
        {std::string("abc\xE2\x80\xAEgpj.exe"), "abcgpj.exe"},
        {std::string("half\xE6\x97"), "half"},
    };
    // Each name needs a socket of its own: a second registration from the same address would keep
    // the first session and its name.
    std::vector<std::unique_ptr<UdpSocket>> hosts;
    for (const auto& [sent, shown] : names) {
        hosts.push_back(std::make_unique<UdpSocket>());
        ASSERT_TRUE(hosts.back()->open(0, "127.0.0.1"));
        readRegistered(b.exchange(*hosts.back(), RelayMsg::Register, registerBody(sent, 4, true)));
    }
    UdpSocket browser;
    ASSERT_TRUE(browser.open(0, "127.0.0.1"));
    ByteWriter q;
    q.u16(kProtocolVersion);
    q.u32(kBuildVersion);
    std::vector<std::string> listed;
    for (const auto& d : b.exchange(browser, RelayMsg::ListPublic, q.data)) {
        if (d[1] != static_cast<uint8_t>(RelayMsg::Listing))
            continue;
        ByteReader r(d.data() + 2, d.size() - 2);
        r.str();
        listed.push_back(r.str());
    }
    for (const auto& [sent, shown] : names)
        EXPECT_NE(std::find(listed.begin(), listed.end(), shown), listed.end()) << shown;
}

TEST(RelayServer, ResolveRefusalsAndThePerMachineLimit)
{
    RelayConfig cfg;
    // The checks below count requests against this value, so it is set here and not left to the
    // config's default.
    cfg.resolveLimit = 20;
    RelayBench b;
    ASSERT_TRUE(b.start(cfg));
    UdpSocket host, joiner;
    ASSERT_TRUE(host.open(0, "127.0.0.1") && joiner.open(0, "127.0.0.1"));
    const Registered s = readRegistered(b.exchange(host, RelayMsg::Register, registerBody("x", 8, false)));
    ASSERT_FALSE(s.code.empty());
    struct ResolveCase {
        std::string code;
        uint32_t build;
        uint8_t status;
    };
    // The build has to match exactly, one higher or lower is refused. All four rows are sent by
    // the same joiner and use up its allowance, the refused ones included.
    const ResolveCase cases[] = {
        {"ZZZZZZZZZZZZ", kBuildVersion, kRefusedNotFound},
        {s.code, kBuildVersion + 1, kRefusedBuild},
        {s.code, kBuildVersion - 1, kRefusedBuild},
        {s.code, kBuildVersion, kRefusedNone},
    };
    for (const ResolveCase& c : cases)
        EXPECT_EQ(resolveStatus(b.exchange(joiner, RelayMsg::Resolve, resolveBody(c.code, c.build))), c.status)
            << c.code;
    // Twenty in the window so far would be allowed; the 21st from this machine is refused.
    for (size_t i = std::size(cases); i < 20; ++i)
        b.exchange(joiner, RelayMsg::Resolve, resolveBody(s.code));
    EXPECT_EQ(resolveStatus(b.exchange(joiner, RelayMsg::Resolve, resolveBody(s.code))), kRefusedRateLimited);
    // The request refused for the rate is counted too: 4 cases, 16 repeats and that one make 21.
    EXPECT_EQ(b.relay.health().resolves, 21u);
}

TEST(RelayServer, DataNeedsAnEstablishedPeerAndAFittingLength)
{
    RelayBench b;
    ASSERT_TRUE(b.start());
    UdpSocket host, joiner;
    ASSERT_TRUE(host.open(0, "127.0.0.1") && joiner.open(0, "127.0.0.1"));
    const Registered s = readRegistered(b.exchange(host, RelayMsg::Register, registerBody("x", 8, false)));
    const auto resolved = b.exchange(joiner, RelayMsg::Resolve, resolveBody(s.code));
    ASSERT_EQ(resolveStatus(resolved), kRefusedNone);
    ByteWriter join;
    join.u64(s.id);
    // The peer number is written as 1 without reading it from the lookup's reply. The test counts
    // on the first joiner of a new session getting that number.
    join.u32(1);
    join.data.insert(join.data.end(), 32, 0x22);
    join.u16(3);
    join.data.insert(join.data.end(), {1, 2, 3});
    b.exchange(joiner, RelayMsg::Join, join.data);
    bool offerReachedHost = false;
    for (const auto& d : b.settle(host))
        offerReachedHost = offerReachedHost || d[1] == static_cast<uint8_t>(RelayMsg::PeerJoin);
    EXPECT_TRUE(offerReachedHost);
    // The stated length always matches the bytes that follow, so a refusal of such a message comes
    // from the peer's state or from the size itself, not from a mismatch.
    auto data = [&](uint16_t length) {
        ByteWriter w;
        w.u64(s.id);
        w.u32(1);
        w.u16(length);
        w.data.insert(w.data.end(), length, 0x5A);
        return w.data;
    };
    // Not yet accepted by the host: nothing is forwarded.
    b.exchange(joiner, RelayMsg::Data, data(10));
    EXPECT_EQ(b.relay.health().dataForwarded, 0u);
    // The answer names session and peer, then a zero byte that lets the joiner in and a payload
    // length of zero. The relay counts the peer only after this.
    ByteWriter answer;
    answer.u64(s.id);
    answer.u32(1);
    answer.u8(0);
    answer.u16(0);
    b.exchange(host, RelayMsg::HostAnswer, answer.data);
    EXPECT_EQ(b.relay.health().peers, 1u);
    // The peer is established by now and the length is truthful, so only the size can stop this
    // one: the largest payload the relay forwards is below 1381.
    b.exchange(joiner, RelayMsg::Data, data(1381));
    EXPECT_EQ(b.relay.health().dataForwarded, 0u);
    b.exchange(joiner, RelayMsg::Data, data(100));
    const auto forwarded = b.settle(host);
    EXPECT_EQ(b.relay.health().dataForwarded, 1u);
    // The whole datagram is counted: 2 header bytes, 14 for session, peer and length (8 + 4 + 2),
    // and 100 of payload, 116 in all.
    EXPECT_EQ(b.relay.health().bytesForwarded, 2u + 14u + 100u);
    ASSERT_FALSE(forwarded.empty());
    // Looks at the newest datagram, so an earlier one still queued for the host would not matter.
    EXPECT_EQ(forwarded.back()[1], static_cast<uint8_t>(RelayMsg::Data));
}

TEST(RelayServer, ALookupAgainKeepsTheJoinersSeatUntilItsNewJoinIsAnswered)
{
    RelayBench b;
    ASSERT_TRUE(b.start());
    UdpSocket host, joiner;
    ASSERT_TRUE(host.open(0, "127.0.0.1") && joiner.open(0, "127.0.0.1"));
    // Room for the host and one joiner only.
    const Registered s = readRegistered(b.exchange(host, RelayMsg::Register, registerBody("x", 2, false)));
    // Returns the peer number the relay handed out, or 0 if the lookup was refused or not
    // answered. The size of 15 is 2 header bytes, 1 of status, 8 of session id and 4 of peer
    // number.
    auto lookUp = [&] {
        for (const auto& d : b.exchange(joiner, RelayMsg::Resolve, resolveBody(s.code)))
            if (d.size() >= 15 && d[1] == static_cast<uint8_t>(RelayMsg::Resolved) && d[2] == kRefusedNone) {
                ByteReader r(d.data() + 3, d.size() - 3);
                r.u64();
                return r.u32();
            }
        // The u suffix is needed: a lambda without a stated return type must return the same type
        // everywhere, and a plain 0 would not match the uint32_t above.
        return 0u;
    };
    // Plays both sides for one peer number: the joiner's offer, its arrival at the host, and the
    // host's acceptance. The number must come from a lookup made before.
    auto joinAndAnswer = [&](uint32_t peer) {
        ByteWriter join;
        join.u64(s.id);
        join.u32(peer);
        join.data.insert(join.data.end(), 32, 0x22);
        join.u16(3);
        join.data.insert(join.data.end(), {1, 2, 3});
        b.exchange(joiner, RelayMsg::Join, join.data);
        b.settle(host);
        ByteWriter answer;
        answer.u64(s.id);
        answer.u32(peer);
        answer.u8(0);
        answer.u16(0);
        b.exchange(host, RelayMsg::HostAnswer, answer.data);
    };
    // Compares the relay's counter before and after one small message, since earlier messages have
    // already raised it. Settling the host afterwards keeps forwarded data from piling up in its
    // socket.
    auto forwards = [&](uint32_t peer) {
        const uint64_t before = b.relay.health().dataForwarded;
        ByteWriter w;
        w.u64(s.id);
        w.u32(peer);
        w.u16(4);
        w.data.insert(w.data.end(), 4, 0x5A);
        b.exchange(joiner, RelayMsg::Data, w.data);
        b.settle(host);
        return b.relay.health().dataForwarded > before;
    };
    const uint32_t first = lookUp();
    ASSERT_NE(first, 0u);
    joinAndAnswer(first);
    ASSERT_TRUE(forwards(first));
    // A late copy of the lookup (or a joiner starting over) is answered, not
    // refused as full, and the live session goes on.
    const uint32_t second = lookUp();
    ASSERT_NE(second, 0u);
    // The lookup gives out a fresh number although both seats are taken, so the waiting join and
    // the seated peer can be told apart until the host answers.
    EXPECT_NE(second, first);
    EXPECT_TRUE(forwards(first));
    EXPECT_EQ(b.relay.health().peers, 1u);
    // The new join answered, the old seat is given up.
    joinAndAnswer(second);
    // Still one: the new seat replaced the old one. Had it been added, the host and two peers
    // would make three in a session of two seats.
    EXPECT_EQ(b.relay.health().peers, 1u);
    EXPECT_FALSE(forwards(first));
    EXPECT_TRUE(forwards(second));
}

TEST(RelayServer, FaultInjectionDropsEveryNthDatagram)
{
    RelayBench b;
    ASSERT_TRUE(b.start());
    UdpSocket prober;
    ASSERT_TRUE(prober.open(0, "127.0.0.1"));
    // With 1 each datagram is lost, so the probe stays unanswered.
    b.relay.faultDropEvery = 1;
    EXPECT_TRUE(b.exchange(prober, RelayMsg::Health, {}).empty());
    b.relay.faultDropEvery = 3;
    int answered = 0;
    for (int i = 0; i < 6; ++i)
        answered += b.exchange(prober, RelayMsg::Health, {}).empty() ? 0 : 1;
    // Any six datagrams in a row hold exactly two multiples of three, so two probes are lost and
    // four answered wherever the count stood after the first probe. This holds only while the
    // probes are the sole traffic.
    EXPECT_EQ(answered, 4);
}

TEST(RelayServer, ASweepKeepsAMachinesLimitUntilItsWindowEnds)
{
    RelayConfig cfg;
    cfg.resolveLimit = 3;
    // The host registers once and never renews, so its session has to outlive the jumps to 235 and
    // 266. If it timed out, the last lookup could not succeed.
    cfg.sessionTimeout = 600.0;
    RelayBench b;
    ASSERT_TRUE(b.start(cfg));
    UdpSocket host, joiner;
    ASSERT_TRUE(host.open(0, "127.0.0.1") && joiner.open(0, "127.0.0.1"));
    // Late in the relay's life, so that the window's start is far from zero.
    b.now = 200.0;
    const Registered s = readRegistered(b.exchange(host, RelayMsg::Register, registerBody("x", 8, false)));
    ASSERT_FALSE(s.code.empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(resolveStatus(b.exchange(joiner, RelayMsg::Resolve, resolveBody(s.code))), kRefusedNone);
    EXPECT_EQ(resolveStatus(b.exchange(joiner, RelayMsg::Resolve, resolveBody(s.code))), kRefusedRateLimited);
    struct Step {
        double at;
        size_t entries;
        uint8_t status;
    };
    // One machine, one entry: a sweep 35 s into its window keeps it used up;
    // one past the 60 s window frees the machine again.
    const Step steps[] = {{235.0, 1, kRefusedRateLimited}, {266.0, 0, kRefusedNone}};
    for (const Step& step : steps) {
        b.now = step.at;
        b.relay.update(b.now);
        // Counted before the lookup below, which puts the machine back into the table. The window
        // began at 200: at 235 it is 35 s old and the entry stays, at 266 it is 66 s old and the
        // entry is gone.
        EXPECT_EQ(b.relay.rateEntryCount(), step.entries) << step.at;
        EXPECT_EQ(resolveStatus(b.exchange(joiner, RelayMsg::Resolve, resolveBody(s.code))), step.status)
            << step.at;
    }
}

TEST(RelayServer, RateTableIsEmptiedUnderAFloodOfSources)
{
    RelayBench b;
    ASSERT_TRUE(b.start());
    // The table is filled through rateFor directly, because loopback sockets all share one machine
    // address and would make a single entry. 65600 sources are 64 more than the 65536 checked
    // below.
    for (uint32_t i = 0; i < 65600; ++i)
        b.relay.rateFor(Address::fromV4(0x0B000000u + i, 1), b.now);
    EXPECT_GT(b.relay.rateEntryCount(), 65536u);
    // Adding entries does not trim the table, this update does. The clock has not moved, so the
    // entries go because of their number and not because their windows ended.
    b.relay.update(b.now);
    EXPECT_LT(b.relay.rateEntryCount(), 1000u);
}

// A session with one joiner the host has let in, as peer 1.
struct JoinedSession {
    UdpSocket host, joiner;
    Registered s;

    // Needs a started relay without any joined peer, since it relies on the number 1 and on a peer
    // count of exactly one. Returns false if a socket, the lookup or the host's acceptance fails,
    // so callers can assert on it.
    bool open(RelayBench& b)
    {
        if (!host.open(0, "127.0.0.1") || !joiner.open(0, "127.0.0.1"))
            return false;
        s = readRegistered(b.exchange(host, RelayMsg::Register, registerBody("x", 8, false)));
        if (resolveStatus(b.exchange(joiner, RelayMsg::Resolve, resolveBody(s.code))) != kRefusedNone)
            return false;
        ByteWriter join;
        join.u64(s.id);
        join.u32(1);
        join.data.insert(join.data.end(), 32, 0x22);
        join.u16(3);
        join.data.insert(join.data.end(), {1, 2, 3});
        b.exchange(joiner, RelayMsg::Join, join.data);
        b.settle(host);
        ByteWriter answer;
        answer.u64(s.id);
        answer.u32(1);
        answer.u8(0);
        answer.u16(0);
        b.exchange(host, RelayMsg::HostAnswer, answer.data);
        // Takes whatever the host's answer sent to the joiner off its socket, so that later reads
        // there show only what the test itself causes.
        b.settle(joiner);
        return b.relay.health().peers == 1;
    }
};

// The count is passed apart from the list so that a test can state more candidates than it sends.
// A candidate takes 18 bytes, 16 of address and 2 of port.
std::vector<uint8_t> punchBody(uint64_t session, uint32_t peer, uint8_t stated, const std::vector<Address>& cands)
{
    ByteWriter w;
    w.u64(session);
    w.u32(peer);
    w.u8(stated);
    for (const Address& a : cands) {
        w.data.insert(w.data.end(), a.bytes.begin(), a.bytes.end());
        w.u16(a.port);
    }
    return w.data;
}

struct Introduction {
    uint32_t peer = 0;
    std::vector<Address> list;
};

// Reads session, peer, count and then the candidates. The least size of 15 is the header of 2 plus
// 8, 4 and 1; an introduction with an empty list would still pass.
std::vector<Introduction> introductions(const std::vector<std::vector<uint8_t>>& got)
{
    std::vector<Introduction> out;
    for (const auto& d : got) {
        if (d.size() < 15 || d[1] != static_cast<uint8_t>(RelayMsg::PunchIntroduction))
            continue;
        ByteReader r(d.data() + 2, d.size() - 2);
        r.u64();
        Introduction in;
        in.peer = r.u32();
        const size_t n = r.u8();
        // Stops when no whole entry of 18 bytes is left, so a count larger than the data gives a
        // shorter list and not one with half-read entries.
        for (size_t i = 0; i < n && r.remaining() >= 18; ++i) {
            Address a;
            for (auto& byte : a.bytes)
                byte = r.u8();
            a.port = r.u16();
            in.list.push_back(a);
        }
        out.push_back(in);
    }
    return out;
}

// The address the relay sees for a test socket. The port has to be asked for, as the sockets are
// opened with port 0.
Address localAddress(const UdpSocket& s)
{
    return Address::resolve("127.0.0.1", s.localPort());
}

// Each side is told the other's seen address first, then the candidates that
// side offered, eight in all at most; a request the relay cannot read whole, or
// one naming more than eight, introduces no one.
TEST(RelayServer, PunchRequestsIntroduceBothSidesWithinTheirBounds)
{
    // The candidates differ only in their ports, 4000 to 4008, so a comparison shows both a
    // changed order and which entry was cut.
    std::vector<Address> nine;
    for (uint16_t i = 0; i < 9; ++i)
        nine.push_back(Address::resolve("10.0.0.1", static_cast<uint16_t>(4000 + i)));
    const std::vector<Address> eight(nine.begin(), nine.begin() + 8);
    const std::vector<Address> two(nine.begin(), nine.begin() + 2);
    struct Case {
        const char* name;
        uint8_t stated;
        std::vector<Address> sent;
        bool introduced;
    };
    const Case cases[] = {
        {"two candidates", 2, two, true},
        {"eight candidates", 8, eight, true},
        {"nine candidates", 9, nine, false},
        {"three stated, two sent", 3, two, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RelayBench b;
        ASSERT_TRUE(b.start());
        JoinedSession j;
        ASSERT_TRUE(j.open(b));
        const auto toJoiner =
            introductions(b.exchange(j.joiner, RelayMsg::PunchRequest, punchBody(j.s.id, 1, c.stated, c.sent)));
        const auto toHost = introductions(b.settle(j.host));
        if (!c.introduced) {
            EXPECT_TRUE(toJoiner.empty());
            EXPECT_TRUE(toHost.empty());
            continue;
        }
        ASSERT_EQ(toHost.size(), 1u);
        EXPECT_EQ(toHost[0].peer, 1u);
        std::vector<Address> expected{localAddress(j.joiner)};
        // The joiner's seen address takes one of the eight places. Two candidates give a list of
        // three; of eight only ports 4000 to 4006 fit, and 4007 is left out.
        for (size_t i = 0; i < c.sent.size() && expected.size() < 8; ++i)
            expected.push_back(c.sent[i]);
        EXPECT_EQ(toHost[0].list, expected);
        ASSERT_EQ(toJoiner.size(), 1u);
        EXPECT_EQ(toJoiner[0].peer, 1u);
        // The host has offered no candidates yet, so the joiner is told its seen address and
        // nothing more.
        EXPECT_EQ(toJoiner[0].list, std::vector<Address>{localAddress(j.host)});
    }
}

// The host's own request introduces it to every joiner; a request for a peer
// from another address, or for another session, introduces no one.
TEST(RelayServer, PunchRequestsComeOnlyFromTheHostOrThePeerItself)
{
    RelayBench b;
    ASSERT_TRUE(b.start());
    JoinedSession j;
    ASSERT_TRUE(j.open(b));
    const Address offered = Address::resolve("10.0.0.9", 4100);
    // The peer field is 0 because the host speaks for itself and not for one joiner.
    const auto toHost =
        introductions(b.exchange(j.host, RelayMsg::PunchRequest, punchBody(j.s.id, 0, 1, {offered})));
    const auto toJoiner = introductions(b.settle(j.joiner));
    ASSERT_EQ(toJoiner.size(), 1u);
    EXPECT_EQ(toJoiner[0].list, (std::vector<Address>{localAddress(j.host), offered}));
    ASSERT_EQ(toHost.size(), 1u);
    EXPECT_EQ(toHost[0].list, std::vector<Address>{localAddress(j.joiner)});
    // The stranger names a real session and a real peer, so its address is the only thing that can
    // be wrong with the request.
    UdpSocket stranger;
    ASSERT_TRUE(stranger.open(0, "127.0.0.1"));
    EXPECT_TRUE(
        introductions(b.exchange(stranger, RelayMsg::PunchRequest, punchBody(j.s.id, 1, 1, {offered}))).empty());
    EXPECT_TRUE(introductions(b.settle(j.host)).empty());
    EXPECT_TRUE(
        introductions(b.exchange(j.joiner, RelayMsg::PunchRequest, punchBody(j.s.id + 1, 1, 1, {offered}))).empty());
}

// A host's metadata update is what the listing shows, seats clamped to 2..32;
// the players are the relay's own count of seats taken, whatever the host says.
TEST(RelayServer, MetadataUpdatesAreWhatTheListingShows)
{
    // What the host claims as players is sent but has no expected value of its own, because the
    // listing has to show 1 in each case.
    struct Case {
        const char* name;
        std::string title;
        uint8_t password, pvp, maxPlayers, players;
        uint8_t shownMax;
    };
    const Case cases[] = {
        {"plain", "renamed", 1, 0, 6, 3, 6},
        {"pvp, no password", "Arena", 0, 1, 12, 12, 12},
        {"no players yet", "", 1, 1, 4, 0, 4},
        {"more players than seats", "crowd", 0, 0, 5, 9, 5},
        {"seats above the cap", "big", 0, 0, 40, 33, 32},
        {"one seat", "solo", 0, 0, 1, 1, 2},
        {"a 64-byte name", std::string(64, 'm'), 0, 0, 4, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RelayBench b;
        ASSERT_TRUE(b.start());
        UdpSocket host, browser;
        ASSERT_TRUE(host.open(0, "127.0.0.1") && browser.open(0, "127.0.0.1"));
        // Registered as private, so the session can appear in the public listing only if the
        // update's public flag was taken over.
        const Registered s = readRegistered(b.exchange(host, RelayMsg::Register, registerBody("first", 8, false)));
        ByteWriter m;
        m.u64(s.id);
        m.u16(static_cast<uint16_t>(c.title.size()));
        m.data.insert(m.data.end(), c.title.begin(), c.title.end());
        m.u8(1);
        m.u8(c.password);
        m.u8(c.pvp);
        m.u8(c.maxPlayers);
        m.u8(c.players);
        b.exchange(host, RelayMsg::Metadata, m.data);
        ByteWriter q;
        q.u16(kProtocolVersion);
        q.u32(kBuildVersion);
        // Counts the listings, as the checks inside the loop would pass unseen if none arrived.
        int listed = 0;
        for (const auto& d : b.exchange(browser, RelayMsg::ListPublic, q.data)) {
            if (d[1] != static_cast<uint8_t>(RelayMsg::Listing))
                continue;
            ++listed;
            ByteReader r(d.data() + 2, d.size() - 2);
            EXPECT_EQ(r.str(), s.code);
            EXPECT_EQ(r.str(), c.title);
            EXPECT_EQ(r.u8(), 1) << "the host alone";
            EXPECT_EQ(r.u8(), c.shownMax);
            EXPECT_EQ(r.u8(), c.password);
            EXPECT_EQ(r.u8(), c.pvp);
        }
        EXPECT_EQ(listed, 1) << "the update made the session public";
    }
}

// A friends listing holds the public sessions and the private ones whose
// account key was asked for, up to 32 keys; a request that does not hold the
// keys it states is not answered.
TEST(RelayServer, FriendsListingsShowTheSessionsOfTheKeysAsked)
{
    RelayBench b;
    RelayConfig cfg;
    // The account keys here are filled bytes with no signature behind them, so the rule that asks
    // for one is switched off.
    cfg.requireSignedAccount = false;
    ASSERT_TRUE(b.start(cfg));
    const auto keyOf = [](uint8_t v) {
        Key32 k{};
        k.fill(v);
        return k;
    };
    const Key32 mine = keyOf(0x41), theirs = keyOf(0x42);
    const auto registerAs = [&](UdpSocket& host, const std::string& name, bool isPublic, const Key32& account) {
        std::vector<uint8_t> body = registerBody(name, 4, isPublic);
        std::copy(account.begin(), account.end(), body.end() - 32);
        return readRegistered(b.exchange(host, RelayMsg::Register, body)).id != 0;
    };
    UdpSocket a, m, t, browser;
    ASSERT_TRUE(a.open(0, "127.0.0.1") && m.open(0, "127.0.0.1") && t.open(0, "127.0.0.1") &&
                browser.open(0, "127.0.0.1"));
    ASSERT_TRUE(registerAs(a, "open", true, Key32{}));
    ASSERT_TRUE(registerAs(m, "mine", false, mine));
    ASSERT_TRUE(registerAs(t, "theirs", false, theirs));
    // 31 filler keys that no host uses, with the one that matters in the last place: the session
    // is found only if the relay reads all 32. One more key makes 33, and the whole request goes
    // unanswered.
    std::vector<Key32> many(31, keyOf(0x07));
    many.push_back(theirs);
    std::vector<Key32> tooMany = many;
    tooMany.push_back(mine);
    struct Case {
        const char* name;
        std::vector<Key32> keys;
        int stated; // -1: the number of keys
        std::vector<std::string> listed;
    };
    // An empty expected list means that not even the public session is shown, which sets a dropped
    // request apart from a valid one with no keys. The names are in sorted order, as the received
    // ones are sorted before comparing.
    const Case cases[] = {
        {"one key", {mine}, -1, {"mine", "open"}},
        {"both keys", {theirs, mine}, -1, {"mine", "open", "theirs"}},
        {"no keys", {}, -1, {"open"}},
        {"32 keys, the last one theirs", many, -1, {"open", "theirs"}},
        {"33 keys", tooMany, -1, {}},
        {"one key stated, none sent", {}, 1, {}},
        {"two keys stated, one sent", {mine}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteWriter q;
        q.u16(kProtocolVersion);
        q.u32(kBuildVersion);
        q.u8(static_cast<uint8_t>(c.stated < 0 ? c.keys.size() : static_cast<size_t>(c.stated)));
        for (const Key32& k : c.keys)
            q.data.insert(q.data.end(), k.begin(), k.end());
        std::vector<std::string> listed;
        for (const auto& d : b.exchange(browser, RelayMsg::ListFriends, q.data)) {
            if (d[1] != static_cast<uint8_t>(RelayMsg::Listing))
                continue;
            ByteReader r(d.data() + 2, d.size() - 2);
            r.str();
            listed.push_back(r.str());
        }
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.listed);
    }
    // A public listing reads no keys, whatever follows its build.
    ByteWriter q;
    q.u16(kProtocolVersion);
    q.u32(kBuildVersion);
    // States three keys and sends none. In a friends request that would leave it unanswered; here
    // the public session still has to be listed.
    q.u8(3);
    std::vector<std::string> listed;
    for (const auto& d : b.exchange(browser, RelayMsg::ListPublic, q.data)) {
        if (d[1] != static_cast<uint8_t>(RelayMsg::Listing))
            continue;
        ByteReader r(d.data() + 2, d.size() - 2);
        r.str();
        listed.push_back(r.str());
    }
    EXPECT_EQ(listed, std::vector<std::string>{"open"});
}

// Re-keys and kicks come only from the session's host and reach only the
// established peer they name, with the host's bytes as they were sent.
TEST(RelayServer, RekeysAndKicksGoFromTheHostToThePeerTheyName)
{
    const std::vector<uint8_t> sealed(40, 0x6B);
    // All 40 bytes are sent whatever length is stated. With 12 stated, only the first 12 may reach
    // the joiner; 41 is one more than there is, and nothing is passed on.
    const auto rekeyBody = [&](uint64_t session, uint32_t peer, uint16_t stated) {
        ByteWriter w;
        w.u64(session);
        w.u32(peer);
        w.u16(stated);
        w.data.insert(w.data.end(), sealed.begin(), sealed.end());
        return w.data;
    };
    enum class From { Host, Stranger };
    struct Case {
        const char* name;
        From from;
        bool otherSession;
        uint32_t peer;
        uint16_t stated;
        bool arrives;
    };
    const Case cases[] = {
        {"the host, for its peer", From::Host, false, 1, 40, true},
        {"the host, a shorter length", From::Host, false, 1, 12, true},
        {"another sender", From::Stranger, false, 1, 40, false},
        {"a peer that is not there", From::Host, false, 2, 40, false},
        {"more stated than sent", From::Host, false, 1, 41, false},
        {"another session", From::Host, true, 1, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RelayBench b;
        ASSERT_TRUE(b.start());
        JoinedSession j;
        ASSERT_TRUE(j.open(b));
        UdpSocket stranger;
        ASSERT_TRUE(stranger.open(0, "127.0.0.1"));
        UdpSocket& sender = c.from == From::Host ? j.host : stranger;
        // Flipping the lowest bit gives a number that is sure to differ from the real session id.
        const uint64_t session = c.otherSession ? j.s.id ^ 1 : j.s.id;
        b.exchange(sender, RelayMsg::Rekey, rekeyBody(session, c.peer, c.stated));
        std::vector<std::vector<uint8_t>> rekeys;
        for (const auto& d : b.settle(j.joiner))
            if (d[1] == static_cast<uint8_t>(RelayMsg::Rekey))
                rekeys.push_back(d);
        if (!c.arrives) {
            EXPECT_TRUE(rekeys.empty());
        } else {
            ASSERT_EQ(rekeys.size(), 1u);
            // The joiner's copy carries no session id, only the peer number, the length and that
            // many bytes.
            ByteWriter expected;
            expected.u32(1);
            expected.u16(c.stated);
            expected.data.insert(expected.data.end(), sealed.begin(), sealed.begin() + c.stated);
            EXPECT_EQ(std::vector<uint8_t>(rekeys[0].begin() + 2, rekeys[0].end()), expected.data);
        }
        ByteWriter kick;
        kick.u64(session);
        kick.u32(c.peer);
        b.exchange(sender, RelayMsg::Kick, kick.data);
        bool kicked = false;
        for (const auto& d : b.settle(j.joiner))
            kicked = kicked || d[1] == static_cast<uint8_t>(RelayMsg::Kick);
        // Worked out apart from the re-key's result, because a kick has no length to get wrong: in
        // the row with 41 stated the re-key is dropped but the kick still lands. The peer count
        // then falls from 1 to 0.
        const bool kickLands = c.from == From::Host && !c.otherSession && c.peer == 1;
        EXPECT_EQ(kicked, kickLands);
        EXPECT_EQ(b.relay.health().peers, kickLands ? 0u : 1u);
    }
}

// Under the cookie rule a host registers once it echoes the cookie, which
// follows its account key's signature when it has an account.
TEST(RelayServer, ACookieEchoedAfterTheAccountSignatureRegisters)
{
    struct Case {
        const char* what;
        bool account;
        bool rightCookie;
    };
    const Case cases[] = {
        {"no account", false, true},
        {"an account and its signature", true, true},
        {"no account, a wrong cookie", false, false},
        {"an account, a wrong cookie", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RelayBench b;
        RelayConfig cfg;
        cfg.requireCookie = true;
        cfg.requireSignedAccount = false;
        ASSERT_TRUE(b.start(cfg));
        UdpSocket host;
        ASSERT_TRUE(host.open(0, "127.0.0.1"));
        std::vector<uint8_t> body = registerBody("cookie", 4, true);
        if (c.account) {
            std::fill(body.end() - 32, body.end(), 0x5C);
            // The 64 signature bytes go between the account key and the cookie. They are filler,
            // which is accepted because signed accounts are not required here; what counts is that
            // the relay looks for the cookie behind them.
            body.insert(body.end(), 64, 0x33);
        }
        const auto first = b.exchange(host, RelayMsg::Register, body);
        EXPECT_EQ(readRegistered(first).id, 0u) << "the first try is only challenged";
        std::vector<uint8_t> cookie;
        // A challenge is exactly 18 bytes, 2 of header and 16 of cookie.
        for (const auto& d : first)
            if (d.size() == 18 && d[1] == static_cast<uint8_t>(RelayMsg::CookieChallenge))
                cookie.assign(d.begin() + 2, d.end());
        ASSERT_EQ(cookie.size(), 16u);
        // A single changed bit keeps the length right, so the refusal shows that the cookie's
        // content is compared.
        if (!c.rightCookie)
            cookie[0] ^= 1;
        // The whole request is sent again with the cookie at its end, since the first try left no
        // registration behind.
        body.insert(body.end(), cookie.begin(), cookie.end());
        EXPECT_EQ(readRegistered(b.exchange(host, RelayMsg::Register, body)).id != 0, c.rightCookie);
    }
}

// A session name of up to 64 bytes is kept whole; a longer one is not registered.
TEST(RelayServer, RegisteredNamesUpToSixtyFourBytes)
{
    for (const size_t length : {size_t{1}, size_t{63}, size_t{64}, size_t{65}}) {
        SCOPED_TRACE(length);
        RelayBench b;
        ASSERT_TRUE(b.start());
        UdpSocket host, browser;
        ASSERT_TRUE(host.open(0, "127.0.0.1") && browser.open(0, "127.0.0.1"));
        const std::string name(length, 'n');
        const Registered s = readRegistered(b.exchange(host, RelayMsg::Register, registerBody(name, 4, true)));
        // At 65 bytes the name is refused and not cut to 64, so no id comes back and there is
        // nothing to list.
        EXPECT_EQ(s.id != 0, length <= 64);
        if (s.id == 0)
            continue;
        ByteWriter q;
        q.u16(kProtocolVersion);
        q.u32(kBuildVersion);
        std::vector<std::string> listed;
        for (const auto& d : b.exchange(browser, RelayMsg::ListPublic, q.data)) {
            if (d[1] != static_cast<uint8_t>(RelayMsg::Listing))
                continue;
            ByteReader r(d.data() + 2, d.size() - 2);
            r.str();
            listed.push_back(r.str());
        }
        EXPECT_EQ(listed, std::vector<std::string>{name});
    }
}

} // namespace
} // namespace tevak2::net
