// The transport's guards against load and strangers: a direct host's and the
// relay's cookies, refused datagrams told once then counted, an unverified
// direct answer's grace, fan-out only from the punched address, and the
// bounds of a listed session's details.

#include "support/FakeRelay.h"
#include "support/TempHome.h"
#include "support/UdpTap.h"

#include "net/DatagramTransport.h"
#include "net/RelayDirectory.h"
#include "net/RelayProtocol.h"
#include "net/RelayServer.h"
#include "net/Socket.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <functional>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

namespace tevak2::net {
namespace {

// What a direct host sent back to one hello, the host stepped once.
struct CookieHelloReply {
    int datagrams = 0;
    // Stays -1 when nothing came back, a value no message byte can equal.
    int code = -1; // of the last datagram
    int bytes = 0;
    // Filled from a challenge of at least 18 bytes and left zeroed otherwise.
    std::array<uint8_t, 16> cookie{};
};

// Writes a direct hello by hand, sends it from the given socket, steps the host at the given time
// and drains the answers. The address and port the host sees belong to the socket, while who
// varies the secret and the sixteen bytes after the versions. Nothing waits for a reply, so the
// helper relies on loopback having delivered it by the time update returns.
CookieHelloReply directHelloOnce(DatagramTransport& host, UdpSocket& from, double now, uint8_t who,
                                 const std::array<uint8_t, 16>* cookie)
{
    ByteWriter w;
    writeHeader(w, RelayMsg::DirectHello);
    const KeyPair kp = keyPairFromSecret(Key32{who, 1, 2, 3});
    writeKey(w, kp.publicKey.data());
    w.u16(kProtocolVersion);
    w.u32(kBuildVersion);
    for (int i = 0; i < 16; ++i)
        w.u8(static_cast<uint8_t>(who + i));
    // The cookie follows all other fields, so a hello without one is the same message, sixteen
    // bytes shorter.
    if (cookie != nullptr)
        w.data.insert(w.data.end(), cookie->begin(), cookie->end());
    from.send(Address::resolve("127.0.0.1", host.localPort()), w.data.data(), w.data.size());
    host.update(now);
    CookieHelloReply got;
    uint8_t buf[1500];
    Address src;
    for (int n; (n = from.recv(buf, sizeof buf, src)) > 0;) {
        ++got.datagrams;
        got.code = buf[1];
        got.bytes = n;
        // Two header bytes and sixteen of cookie make 18; the length test keeps the copy within
        // what was received.
        if (buf[1] == static_cast<uint8_t>(RelayMsg::CookieChallenge) && n >= 18)
            std::copy(buf + 2, buf + 18, got.cookie.begin());
    }
    return got;
}

// A direct host under a flood of hellos (more than sixteen a second), or facing
// a machine that already holds two half-open handshakes, answers a hello with a
// cookie challenge unless it echoes the cookie the host handed that address and
// port in this ten-second slice or the one before.
TEST(RelayTimelines, ALoadedDirectHostTakesOnlyItsOwnRecentCookie)
{
    testsupport::TempHome home("direct-cookie");
    // What the ask does with the fetched cookie: leaves it out, sends it as handed over, sends it
    // with a bit changed, or sends it from a socket it was not handed to.
    enum class Echo { None, Own, Damaged, FromAnotherPort };
    const char* const kThisMachine = "127.0.0.1";
    // The row crowding from a second loopback address comes last: without one the rest has run.
    struct Case {
        const char* what;
        const char* crowdFrom; // two ports there leave handshakes half-open first; null: none
        double fetchAt;  // the joiner is challenged for its cookie then (under a flood unless crowded); < 0: never
        double askAt;
        bool floodAtAsk; // sixteen hellos from one port just before the ask
        Echo echo;
        bool taken;
    };
    // Worked times: a cookie fetched at 9.5 belongs to the slice from 0 to 10. At 9.8 that slice
    // is current, at 19.9 it is the one before, and at 20.0 a third slice begins and the cookie is
    // refused. The 20.5 row passes with a cookie just as old, because by then the flood of 9.5 is
    // over and the host asks for none.
    const Case cases[] = {
        {"an idle host takes a hello without a cookie", nullptr, -1, 9.5, false, Echo::None, true},
        {"once the flood is over a stale cookie is no bar", nullptr, 9.5, 20.5, false, Echo::Own, true},
        {"under a flood a hello without a cookie", nullptr, -1, 9.5, true, Echo::None, false},
        {"under a flood its own cookie of this slice", nullptr, 9.5, 9.8, true, Echo::Own, true},
        {"its cookie of the slice before, at that slice's end", nullptr, 9.5, 19.9, true, Echo::Own, true},
        {"its cookie two slices old", nullptr, 9.5, 20.0, true, Echo::Own, false},
        {"its cookie with one bit turned", nullptr, 9.5, 9.8, true, Echo::Damaged, false},
        {"its cookie echoed from another port", nullptr, 9.5, 9.8, true, Echo::FromAnotherPort, false},
        {"a crowded machine without a flood", kThisMachine, -1, 9.5, false, Echo::None, false},
        {"a crowded machine's own cookie", kThisMachine, 9.5, 9.8, false, Echo::Own, true},
        {"a crowded machine's cookie from another port", kThisMachine, 9.5, 9.8, false, Echo::FromAnotherPort, false},
        {"another machine's half-open handshakes crowd only that one", "127.0.0.2", -1, 9.5, false, Echo::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new host, so load and half-open handshakes from one row cannot decide
        // the next.
        DatagramTransport host;
        ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
        UdpSocket flood, joiner, other, crowd[2];
        ASSERT_TRUE(flood.open(0, "127.0.0.1") && joiner.open(0, "127.0.0.1") && other.open(0, "127.0.0.1"));
        // Counts up with each hello of a row, so no two are alike; a row sends far fewer than 255,
        // so the byte does not wrap.
        uint8_t who = 0;
        int floods = 0;
        // Sends sixteen hellos from one port at one moment. The next hello within that second is
        // the seventeenth and so past the limit, which shows that the twelve unanswered ones count
        // towards the load too.
        const auto floodAt = [&](double now) {
            int answered = 0;
            for (int i = 0; i < 16; ++i)
                answered += directHelloOnce(host, flood, now, ++who, nullptr).datagrams;
            // Checked on a row's first flood alone: a second one at 9.8 comes 0.3 seconds after
            // that of 9.5 from the same port, whose burst need not have refilled.
            if (floods++ == 0) {
                EXPECT_EQ(answered, 4) << "one port's hellos past its burst of four go unanswered";
            }
        };
        // The crowd has to be in place before the joiner first speaks: at fetchAt if the row
        // fetches a cookie, otherwise at askAt.
        const double first = c.fetchAt >= 0.0 ? c.fetchAt : c.askAt;
        const bool crowded = c.crowdFrom != nullptr && std::string(c.crowdFrom) == kThisMachine;
        if (c.crowdFrom != nullptr)
            for (UdpSocket& s : crowd) {
                // Binding fails where the system lacks the address. The skip leaves the whole
                // test, not just this row.
                if (!s.open(0, c.crowdFrom))
                    GTEST_SKIP() << "no second loopback address to crowd from";
                // Both must be accepted, as it takes two held handshakes to crowd a machine. They
                // stay half-open because these sockets send nothing further.
                ASSERT_EQ(directHelloOnce(host, s, first, ++who, nullptr).code,
                          static_cast<int>(RelayMsg::DirectAccept));
            }
        std::array<uint8_t, 16> cookie{};
        if (c.fetchAt >= 0.0) {
            // A crowded machine is challenged without any flood, so one is needed here just for
            // the other rows.
            if (!crowded)
                floodAt(c.fetchAt);
            const CookieHelloReply fetched = directHelloOnce(host, joiner, c.fetchAt, ++who, nullptr);
            ASSERT_EQ(fetched.code, static_cast<int>(RelayMsg::CookieChallenge));
            cookie = fetched.cookie;
        }
        // Turning the lowest bit of the last byte shows that the comparison reaches the cookie's
        // end.
        if (c.echo == Echo::Damaged)
            cookie[15] ^= 1;
        // Load is judged by the second, so the flood at 9.5 no longer weighs at 19.9 or 20.0; this
        // one makes the host want a cookie at the moment of the ask.
        if (c.floodAtAsk)
            floodAt(c.askAt);
        // Both sockets share one address and differ in port, so a refusal here shows that the port
        // is bound into the cookie.
        UdpSocket& asker = c.echo == Echo::FromAnotherPort ? other : joiner;
        const CookieHelloReply got =
            directHelloOnce(host, asker, c.askAt, ++who, c.echo == Echo::None ? nullptr : &cookie);
        EXPECT_EQ(got.datagrams, 1);
        if (c.taken) {
            EXPECT_EQ(got.code, static_cast<int>(RelayMsg::DirectAccept));
        } else {
            EXPECT_EQ(got.code, static_cast<int>(RelayMsg::CookieChallenge));
            EXPECT_EQ(got.bytes, 18) << "a challenge is the header and the cookie, no larger than the hello";
        }
        if (crowded) {
            // A challenge costs no budget: a crowded machine's burst is challenged hello by hello.
            int challenged = 0;
            for (int i = 0; i < 16; ++i)
                challenged += directHelloOnce(host, flood, c.askAt, ++who, nullptr).code ==
                              static_cast<int>(RelayMsg::CookieChallenge);
            // The same socket gets four answers out of sixteen when it floods an uncrowded host.
            EXPECT_EQ(challenged, 16);
        }
    }
}

// A relay that asks hosts for a cookie takes the one it handed that address
// and port this minute or the minute before, and no other.
TEST(RelayTimelines, ARelayTakesARegistrationCookieOfThisMinuteOrTheOneBefore)
{
    enum class Echo { None, Own, Damaged, FromAnotherPort };
    struct Case {
        const char* what;
        double fetchAt; // the host's first registration, answered with the challenge; < 0: none
        double askAt;
        Echo echo;
        bool registered;
    };
    // Worked times: a cookie fetched at 59.0 belongs to minute 0. At 61.0 and 119.9 the clock is
    // in minute 1, so it still holds, although it is 60.9 seconds old by then; at 120.0 minute 2
    // begins and it fails. A cookie thus lasts between one and two minutes, depending on how early
    // in its minute it was handed out.
    const Case cases[] = {
        {"no cookie", -1, 30.0, Echo::None, false},
        {"this minute's cookie", 30.0, 31.0, Echo::Own, true},
        {"minute 0's cookie to its end", 0.5, 59.9, Echo::Own, true},
        {"the minute before's cookie", 59.0, 61.0, Echo::Own, true},
        {"the minute before's cookie to that minute's end", 59.0, 119.9, Echo::Own, true},
        {"a cookie two minutes old", 59.0, 120.0, Echo::Own, false},
        {"a cookie with one bit turned", 59.0, 59.5, Echo::Damaged, false},
        {"its cookie sent from another port", 121.0, 121.5, Echo::FromAnotherPort, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RelayServer relay;
        RelayConfig cfg;
        // Port 0 lets the system pick a free port, which localPort() then reports.
        cfg.port = 0;
        cfg.bindHost = "127.0.0.1";
        // Turns the challenge on. The listing test further down leaves this at its default and
        // registers with its first datagram.
        cfg.requireCookie = true;
        ASSERT_TRUE(relay.start(cfg));
        const Address relayAt = Address::resolve("127.0.0.1", relay.localPort());
        UdpSocket host, other;
        ASSERT_TRUE(host.open(0, "127.0.0.1") && other.open(0, "127.0.0.1"));
        struct Reply {
            int code = -1, bytes = 0;
            std::array<uint8_t, 16> cookie{};
        };
        // Sends one registration, steps the relay once at the given time and returns the last
        // answer. The body is the same on each call, so the outcome turns on the socket, the clock
        // and the trailing cookie.
        const auto reg = [&](UdpSocket& from, double now, const std::array<uint8_t, 16>* cookie) {
            ByteWriter w;
            writeHeader(w, RelayMsg::Register);
            w.u16(kProtocolVersion);
            w.u32(kBuildVersion);
            w.str("cookie");
            w.u8(1);
            w.u8(0);
            w.u8(0);
            w.u8(4);
            w.data.insert(w.data.end(), 32, 0x11);
            w.data.insert(w.data.end(), 32, 0);
            if (cookie != nullptr)
                w.data.insert(w.data.end(), cookie->begin(), cookie->end());
            from.send(relayAt, w.data.data(), w.data.size());
            relay.update(now);
            Reply got;
            uint8_t buf[1500];
            Address src;
            for (int n; (n = from.recv(buf, sizeof buf, src)) > 0;) {
                got.code = buf[1];
                got.bytes = n;
                if (buf[1] == static_cast<uint8_t>(RelayMsg::CookieChallenge) && n == 18)
                    std::copy(buf + 2, buf + 18, got.cookie.begin());
            }
            return got;
        };
        std::array<uint8_t, 16> cookie{};
        if (c.fetchAt >= 0.0) {
            const Reply first = reg(host, c.fetchAt, nullptr);
            ASSERT_EQ(first.code, static_cast<int>(RelayMsg::CookieChallenge));
            // The challenge must leave no session behind, or the count of 1 expected after the ask
            // could come from this first datagram.
            ASSERT_EQ(relay.sessionCount(), 0u);
            cookie = first.cookie;
        }
        // This is the top bit of the first byte, the opposite end from the bit turned in the
        // direct host's test.
        if (c.echo == Echo::Damaged)
            cookie[0] ^= 0x80;
        // The other-port row fetches at 121.0 and asks at 121.5, both in minute 2, so age cannot
        // be what refuses it.
        const Reply got = reg(c.echo == Echo::FromAnotherPort ? other : host, c.askAt,
                              c.echo == Echo::None ? nullptr : &cookie);
        if (c.registered) {
            EXPECT_EQ(got.code, static_cast<int>(RelayMsg::Registered));
            EXPECT_EQ(relay.sessionCount(), 1u);
        } else {
            EXPECT_EQ(got.code, static_cast<int>(RelayMsg::CookieChallenge));
            EXPECT_EQ(got.bytes, 18);
            EXPECT_EQ(relay.sessionCount(), 0u) << "a challenged registration creates nothing";
        }
    }
}

// Refused datagrams are told once at once, then as one count per five seconds.
TEST(RelayTimelines, RefusedDatagramsAreToldOnceThenCountedPerInterval)
{
    testsupport::TempHome home("refused-frames");
    // 858993459 is 0x33333333, the peer number read from the 0x33 filler of the forged datagram
    // below.
    const std::string told = "[warn]  relay: rejected encrypted data for peer 858993459 (session/key/replay)";
    // The count leaves out the refusal that was already told on its own: four sends from 1.0 to
    // 3.0 give one told line and a count of 3.
    const auto counted = [](int n) {
        return "[warn]  relay: rejected " + std::to_string(n) +
               " more datagrams in the last 5 s (session/key/replay/source)";
    };
    struct Case {
        const char* what;
        std::vector<double> sends;                         // the clock steps by half seconds
        std::vector<std::pair<double, std::string>> lines; // what the log tells, by the clock
    };
    // Telling a count opens another five seconds, and an interval without refusals ends the
    // counting. In the last row 1.5, 2.0 and 3.0 make the 3 told at 6.0; 5.9, 6.0 and 6.5 make the
    // 3 at 11.0; 10.9, 11.0 and 11.1 make the 3 at 16.0; and 20.0 makes the 1 at 21.0. Nothing
    // arrives from then until 26.0, so that one is told at once.
    const Case cases[] = {
        {"a lone refusal is told at once", {1.0}, {{1.0, told}}},
        {"those within five seconds are one count at its end", {1.0, 1.5, 2.0, 3.0}, {{1.0, told}, {6.0, counted(3)}}},
        {"one just inside the five seconds is counted", {1.0, 5.5}, {{1.0, told}, {6.0, counted(1)}}},
        {"one five seconds on is told at once", {1.0, 6.0}, {{1.0, told}, {6.0, told}}},
        {"a trickle is counted interval by interval",
         {1.0, 3.0, 7.0, 12.0},
         {{1.0, told}, {6.0, counted(1)}, {11.0, counted(1)}, {16.0, counted(1)}}},
        {"after a quiet interval one is told at once again",
         {1.0, 4.0, 12.0},
         {{1.0, told}, {6.0, counted(1)}, {12.0, told}}},
        {"those arriving as a count is told go to the next",
         {1.0, 1.5, 2.0, 3.0, 5.9, 6.0, 6.5, 10.9, 11.0, 11.1, 20.0, 26.0},
         {{1.0, told}, {6.0, counted(3)}, {11.0, counted(3)}, {16.0, counted(3)}, {21.0, counted(1)}, {26.0, told}}},
    };
    // A data header and forty filler bytes. The host has no peers at all, so it must refuse this.
    std::vector<uint8_t> forged = {kRelayMarker, static_cast<uint8_t>(RelayMsg::Data)};
    forged.insert(forged.end(), 40, 0x33);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatagramTransport host;
        ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
        const Address hostAt = Address::resolve("127.0.0.1", host.localPort());
        UdpSocket stranger;
        ASSERT_TRUE(stranger.open(0, "127.0.0.1"));
        std::vector<std::pair<double, std::string>> lines;
        // Halves are exact in binary, so the clock lands on 6.0 and 11.0 exactly and can be
        // compared for equality. It runs one second past the latest expected line.
        for (double now = 1.0; now <= 27.0; now += 0.5) {
            // Capturing step by step ties each line to the clock time that produced it.
            testing::internal::CaptureStderr();
            // Each send goes to its nearest half-second step and gets its own update, so 10.9,
            // 11.0 and 11.1 become three refusals at 11.0.
            for (double t : c.sends)
                if (t >= now - 0.25 && t < now + 0.25) {
                    stranger.send(hostAt, forged.data(), forged.size());
                    host.update(now);
                }
            // Needed on steps without a datagram too: in the second row the count falls due at
            // 6.0, when nothing arrives.
            host.update(now);
            std::istringstream err(testing::internal::GetCapturedStderr());
            for (std::string l; std::getline(err, l);)
                if (l.find("rejected") != std::string::npos)
                    lines.emplace_back(now, l);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// An answer to a direct hello whose signature does not hold is given three
// seconds for a true one to come, from a clock's first moment on.
TEST(RelayTimelines, AnUnverifiedDirectAnswerIsRefusedAfterItsGrace)
{
    testsupport::TempHome home("direct-unverified");
    DatagramTransport host;
    ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
    const Address hostAt = Address::resolve("127.0.0.1", host.localPort());
    // Laid out well enough to be taken as an answer, but its signature is filler, so it reaches
    // the identity check and fails there.
    ByteWriter forged;
    writeHeader(forged, RelayMsg::DirectAccept);
    for (int i = 0; i < 32; ++i)
        forged.u8(static_cast<uint8_t>(i + 1));
    forged.u64(7);
    forged.u32(1);
    writeFrame(forged, std::vector<uint8_t>(25, 9));
    forged.data.insert(forged.data.end(), 16 + 32 + 64, 0x42);
    struct Case {
        const char* what;
        double start;
        int forgedFrom;   // the first hello (counting from 1) answered with a forgery
        bool forgedEach;  // every later hello too
        double trueFrom;  // hellos reach the true host from then on; < 0: never
        double refusedAt; // the first step the joiner is refused at, from the start; < 0: never
    };
    // Worked times: the first hello goes out and is answered in the very first step, so three
    // seconds are up at 3.0 and the first step past them is 3.25. By the same count, 4.5 places
    // the second hello at 1.25. The rows starting at 0.0 matter because an arrival at time zero
    // must count as one and not as none yet.
    const Case cases[] = {
        {"a forged answer at the clock's first moment", 0.0, 1, false, -1, 3.25},
        {"a forged answer later on the clock", 1.0, 1, false, -1, 3.25},
        {"forged answers to every hello keep the first one's grace", 0.0, 1, true, -1, 3.25},
        {"a forged answer to the second hello", 0.0, 2, false, -1, 4.5},
        {"a true answer within the grace", 0.0, 1, false, 2.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The client dials the tap and the tap passes datagrams on to the host, so a forgery can
        // come from the dialled address; from elsewhere it would be dropped as foreign.
        testsupport::UdpTap tap;
        ASSERT_TRUE(tap.open("127.0.0.1", hostAt));
        DatagramTransport client;
        ASSERT_TRUE(client.openDirectClient(tap.address()));
        double now = c.start;
        int hellos = 0;
        double refusedAt = -1.0;
        for (; now <= c.start + 5.0; now += 0.25) {
            client.update(now);
            // The tap's record grows over the whole run, so the scan starts at this step's first
            // new entry and no hello is counted twice.
            const size_t seen = tap.seenToHost.size();
            // Returning true withholds a datagram. Hellos are held back until trueFrom, or for the
            // whole run if it is negative, yet still recorded, as the count below needs.
            tap.pump([&](bool toHost) { return toHost && (c.trueFrom < 0.0 || now < c.start + c.trueFrom); });
            // The increment has to stay left of the || so that it runs for every hello; on the
            // right it would be skipped whenever the other test held.
            for (size_t i = seen; i < tap.seenToHost.size(); ++i)
                if (tap.seenToHost[i][1] == static_cast<uint8_t>(RelayMsg::DirectHello) &&
                    (++hellos == c.forgedFrom || (c.forgedEach && hellos > c.forgedFrom)))
                    tap.injectToClient(forged.data);
            host.update(now);
            tap.pump();
            // The second client step reads the forgery, and any true answer just pumped back, in
            // the same tick as the hello, so the expected times include no extra step.
            client.update(now);
            if (refusedAt < 0.0 && client.rejection() != 0)
                refusedAt = now;
        }
        // Quarter seconds are exact in binary, so equality holds; -1 on both sides stands for
        // never refused.
        EXPECT_EQ(refusedAt, c.refusedAt < 0.0 ? -1.0 : c.start + c.refusedAt);
        if (c.refusedAt < 0.0) {
            EXPECT_TRUE(client.relayReady()) << "the true host's answer seals the join";
        } else {
            EXPECT_FALSE(client.relayReady());
            EXPECT_EQ(client.rejection(), kRefusedUnverified);
            // With start position 0, rfind can match nowhere but at the beginning, which makes
            // this a prefix test.
            EXPECT_EQ(client.rejectionText().rfind("The host's answer failed its identity check", 0), 0u)
                << client.rejectionText();
        }
    }
}

// Away from the relay a joiner takes the host's fan-out only from the host's
// punched address or one of its punch candidates.
TEST(RelayTimelines, FanOutOffTheRelayComesOnlyFromThePunchedAddress)
{
    testsupport::TempHome home("fan-out-path");
    enum class From { HostOverItsPath, Stranger, Relay, Candidate };
    struct Case {
        const char* what;
        bool punched; // both sides on a direct path; otherwise the relay introduced a candidate
        From from;
        bool otherSession;
        bool taken;
    };
    const Case cases[] = {
        {"the host's fan-out over the punched path", true, From::HostOverItsPath, false, true},
        {"the same key from another address", true, From::Stranger, false, false},
        {"the host's fan-out through the relay", true, From::Relay, false, true},
        {"the same key from one of the host's candidates", false, From::Candidate, false, true},
        {"another session's from one of the host's candidates", false, From::Candidate, true, false},
        {"a stranger while the host has only candidates", false, From::Stranger, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::FakeRelay relay;
        ASSERT_TRUE(relay.open("127.0.0.1"));
        DatagramTransport host, client;
        host.punchEnabled = false;
        // Punched rows set their paths by hand below. In the others the client has to ask the
        // relay for candidates, so its punching stays on.
        client.punchEnabled = !c.punched;
        UdpSocket stranger, candidate;
        ASSERT_TRUE(stranger.open(0, "127.0.0.1") && candidate.open(0, "127.0.0.1"));
        // This socket never answers, so the client learns the address without gaining a direct
        // path to it.
        relay.punchCandidates = {Address::resolve("127.0.0.1", candidate.localPort())};
        double now = 1.0;
        // Advances the clock by 0.05 seconds and moves traffic one stage, so a handshake takes
        // several steps. The waiting loops stop after 200 steps, ten seconds of this clock, and an
        // assertion then reports the failure instead of a hang.
        const auto step = [&] {
            now += 0.05;
            relay.pump();
            host.update(now);
            client.update(now);
        };
        RelaySessionOptions opts;
        opts.name = "fan-out";
        ASSERT_TRUE(host.openRelayHost("127.0.0.1", relay.port(), opts));
        for (int i = 0; i < 200 && !host.relayReady(); ++i)
            step();
        // With an empty fallback relay this parses only if the host's invite names its relay
        // itself.
        const auto invite = parseInvite(host.invite(), "", 0);
        ASSERT_TRUE(invite.has_value());
        ASSERT_TRUE(client.openRelayClient(*invite, "", "c", "install-c"));
        // Waits for both ends, as the host must know the peer before it is given a path or
        // broadcasts.
        for (int i = 0; i < 200 && !(client.relayReady() && host.hasPeer(client.localPeerId())); ++i)
            step();
        const uint32_t id = client.localPeerId();
        const Address clientAt = Address::resolve("127.0.0.1", client.localPort());
        if (c.punched) {
            // The host that has no path to this joiner fans out through the relay.
            if (c.from != From::Relay) {
                ASSERT_TRUE(host.setDirectPath(id, clientAt));
            }
            // Set in the relay row as well, to show that a client with a punched path still takes
            // fan-out through the relay.
            ASSERT_TRUE(client.setDirectPath(id, Address::resolve("127.0.0.1", host.localPort())));
        } else {
            for (int i = 0; i < 200 && relay.punchRequests == 0; ++i)
                step();
            ASSERT_GT(relay.punchRequests, 0);
            // Gives the relay's candidate list another step to reach the client before that
            // address is used.
            step();
            // With a direct path in place the candidate rows would be testing the punched rule
            // instead.
            ASSERT_FALSE(client.hasDirectPath(id));
        }
        const std::string text = "fan-out";
        // The host builds this under its own fan-out key, so in the stranger rows the sender's
        // address is the one thing wrong with it.
        std::vector<uint8_t> d = host.testForgedBroadcast(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        // Byte 2 follows the marker and the message code; one bit changed there makes the datagram
        // another session's.
        if (c.otherSession)
            d[2] ^= 1;
        // The first two rows share broadcast, which goes straight to the client if the host was
        // given a path and through the relay if not. The others send the prepared bytes from a
        // socket of the test's own.
        switch (c.from) {
        case From::HostOverItsPath:
        case From::Relay:
            ASSERT_TRUE(host.broadcast(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
            break;
        case From::Stranger: stranger.send(clientAt, d.data(), d.size()); break;
        case From::Candidate: candidate.send(clientAt, d.data(), d.size()); break;
        }
        step();
        step();
        std::vector<std::string> heard;
        uint8_t buf[1500];
        Route from;
        // Zero ends the loop as nothing is left, while a negative result is passed over and
        // reading goes on.
        for (int64_t n; (n = client.recv(buf, sizeof buf, from)) != 0;)
            if (n > 0)
                heard.emplace_back(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
        // Compares the whole list, so a second copy of the text fails as well as a missing one.
        EXPECT_EQ(heard, c.taken ? std::vector<std::string>{text} : std::vector<std::string>{});
    }
}

// New details of a session as a listing read in the same pass shows them: seats
// clamped to 2..32, players at least one and at most the seats, flags as 0 or 1,
// the name cleaned; details the relay cannot take change nothing.
TEST(RelayTimelines, ARelayListsASessionsNewDetailsWithinTheirBounds)
{
    RelayServer relay;
    RelayConfig cfg;
    cfg.port = 0;
    cfg.bindHost = "127.0.0.1";
    ASSERT_TRUE(relay.start(cfg));
    const Address relayAt = Address::resolve("127.0.0.1", relay.localPort());
    UdpSocket host, otherPort, browser;
    ASSERT_TRUE(host.open(0, "127.0.0.1") && otherPort.open(0, "127.0.0.1") && browser.open(0, "127.0.0.1"));
    // Sends without stepping the relay, so several datagrams can be queued for one pass.
    const auto sendTo = [&](UdpSocket& from, RelayMsg code, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> d{kRelayMarker, static_cast<uint8_t>(code)};
        d.insert(d.end(), body.begin(), body.end());
        from.send(relayAt, d.data(), d.size());
    };
    ByteWriter reg;
    reg.u16(kProtocolVersion);
    reg.u32(kBuildVersion);
    reg.str("first");
    reg.u8(1);
    reg.u8(0);
    reg.u8(0);
    reg.u8(8);
    reg.data.insert(reg.data.end(), 64, 0);
    sendTo(host, RelayMsg::Register, reg.data);
    relay.update(1.0);
    uint8_t buf[1500];
    Address src;
    uint64_t session = 0;
    for (int n; (n = host.recv(buf, sizeof buf, src)) > 0;)
        if (buf[1] == static_cast<uint8_t>(RelayMsg::Registered)) {
            // Skips the marker and the code; the session number leads the body, and each Metadata
            // message below must open with it.
            ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
            session = r.u64();
        }
    ASSERT_NE(session, 0u);
    struct Listed {
        std::string name;
        // Kept as int although they arrive as bytes, because a uint8_t streamed into the failure
        // message would print as a character.
        int players, seats, password, pvp;
        bool operator==(const Listed& o) const
        {
            return name == o.name && players == o.players && seats == o.seats && password == o.password && pvp == o.pvp;
        }
    };
    struct Case {
        const char* what;
        bool fromHost;
        std::string name;
        // In the order Metadata is written, with seats before players; a listing has players
        // first.
        uint8_t isPublic, password, pvp, seats, players;
        std::vector<Listed> listed; // in the same pass, after the details
    };
    // The longest name taken. One byte more refuses the whole message, so its other fields do not
    // change either.
    const std::string longest(64, 'n');
    // Rows run in order on one session: a refused one leaves the row before it listed.
    const Case cases[] = {
        {"no seats and no players", true, "zero", 1, 1, 0, 0, 0, {{"zero", 1, 2, 1, 0}}},
        {"one seat", true, "one seat", 1, 1, 0, 1, 1, {{"one seat", 1, 2, 1, 0}}},
        {"more players than seats", true, "two", 1, 1, 0, 2, 5, {{"two", 2, 2, 1, 0}}},
        {"every seat taken", true, "full", 1, 1, 0, 32, 32, {{"full", 32, 32, 1, 0}}},
        {"past the most seats", true, "big", 1, 1, 0, 33, 40, {{"big", 32, 32, 1, 0}}},
        {"255 seats", true, "huge", 1, 1, 0, 255, 7, {{"huge", 7, 32, 1, 0}}},
        {"a control byte in the name", true, "bad\x1bname", 1, 1, 0, 12, 0, {{"badname", 1, 12, 1, 0}}},
        {"flag bytes above one", true, "flags", 1, 7, 2, 8, 3, {{"flags", 3, 8, 1, 1}}},
        {"an empty name stays empty", true, "", 1, 0, 0, 4, 2, {{"", 2, 4, 0, 0}}},
        {"a name of 64 bytes", true, longest, 1, 0, 1, 5, 1, {{longest, 1, 5, 0, 1}}},
        {"a name past 64 bytes changes nothing", true, longest + "n", 1, 1, 0, 9, 9, {{longest, 1, 5, 0, 1}}},
        {"details from another port change nothing", false, "other", 1, 1, 0, 9, 9, {{longest, 1, 5, 0, 1}}},
        {"an unlisted session leaves the listing", true, "hidden", 0, 0, 0, 6, 1, {}},
    };
    double now = 2.0;
    // Seats are bounded first and players then follow the bounded seats: 33 seats and 40 players
    // list as 32 and 32, 2 seats and 5 players as 2 and 2, and 0 and 0 as 2 seats and 1 player.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteWriter m;
        m.u64(session);
        m.str(c.name);
        m.u8(c.isPublic);
        m.u8(c.password);
        m.u8(c.pvp);
        m.u8(c.seats);
        m.u8(c.players);
        sendTo(c.fromHost ? host : otherPort, RelayMsg::Metadata, m.data);
        ByteWriter q;
        q.u16(kProtocolVersion);
        q.u32(kBuildVersion);
        sendTo(browser, RelayMsg::ListPublic, q.data);
        // Details and query were both queued before this one update, so the listing shows the new
        // details only if the relay handles them in order of arrival.
        relay.update(now += 1.0);
        std::vector<Listed> listed;
        for (int n; (n = browser.recv(buf, sizeof buf, src)) > 0;) {
            if (buf[1] != static_cast<uint8_t>(RelayMsg::Listing))
                continue;
            ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
            // Steps over a leading string that the test does not compare; the reads after it
            // depend on the position it leaves.
            r.str();
            Listed l;
            l.name = r.str();
            l.players = r.u8();
            l.seats = r.u8();
            l.password = r.u8();
            l.pvp = r.u8();
            listed.push_back(l);
        }
        // Ends the test on a mismatch, since the loop below indexes both lists by one counter.
        ASSERT_EQ(listed.size(), c.listed.size());
        for (size_t i = 0; i < listed.size(); ++i)
            EXPECT_TRUE(listed[i] == c.listed[i])
                << "listed '" << listed[i].name << "' " << listed[i].players << "/" << listed[i].seats << " password "
                << listed[i].password << " pvp " << listed[i].pvp;
    }
}

} // namespace
// An answer from somewhere the client did not dial is dropped and told with
// both addresses, once; more within five seconds are one count with the other
// refusals.
TEST(RelayTimelines, AForeignDirectAcceptIsToldWithBothAddresses)
{
    testsupport::TempHome home("foreign-accept");
    // The dialled socket is open but never answers, so whatever the client hears comes from the
    // stranger.
    UdpSocket dialled, stranger;
    ASSERT_TRUE(dialled.open(0, "127.0.0.1"));
    ASSERT_TRUE(stranger.open(0, "127.0.0.1"));
    const Address dialledAt = Address::resolve("127.0.0.1", dialled.localPort());
    const Address strangerAt = Address::resolve("127.0.0.1", stranger.localPort());
    DatagramTransport client;
    ASSERT_TRUE(client.openDirectClient(dialledAt));
    const Address clientAt = Address::resolve("127.0.0.1", client.localPort());
    ByteWriter forged;
    writeHeader(forged, RelayMsg::DirectAccept);
    forged.data.insert(forged.data.end(), 120, 0x21);
    std::vector<std::pair<double, std::string>> lines;
    for (double now = 1.0; now <= 7.0; now += 0.5) {
        testing::internal::CaptureStderr();
        // The forgery at 1.0 gets its own line. The one at 2.0 falls within the five seconds that
        // follow and surfaces at 6.0 as a count of 1.
        if (now == 1.0 || now == 2.0) {
            stranger.send(clientAt, forged.data.data(), forged.data.size());
            // A real pause, because the test's clock does not wait for the socket; a datagram read
            // one step late would put its line at the wrong time.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        client.update(now);
        std::istringstream err(testing::internal::GetCapturedStderr());
        // Keeps both kinds of line, the one naming the addresses and the shared count, and lets
        // other log output pass.
        for (std::string l; std::getline(err, l);)
            if (l.find("DirectAccept") != std::string::npos || l.find("rejected") != std::string::npos)
                lines.emplace_back(now, l);
    }
    const std::vector<std::pair<double, std::string>> want = {
        {1.0, "[warn]  net: ignoring DirectAccept from " + strangerAt.str() + " (dialled " + dialledAt.str() + ")"},
        {6.0, "[warn]  relay: rejected 1 more datagrams in the last 5 s (session/key/replay/source)"},
    };
    EXPECT_EQ(lines, want);
    EXPECT_FALSE(client.relayReady());
}

} // namespace tevak2::net
