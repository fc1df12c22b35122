// The transport's control traffic over a scripted clock, against worked
// schedules: a relay host's registration, retries, backoff, heartbeats and
// details; a joiner's resolves and joins; punch probes; directory queries; a
// direct join; the relay server's view of a session's life. Loopback relays of
// the tests' own log every datagram and answer only while their script says so.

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

class TimelineRelay {
public:
    bool open() { return socket_.open(0, "127.0.0.1"); }
    uint16_t port() const { return socket_.localPort(); }

    // Answers to each kind of message; unset kinds go unanswered.
    std::function<std::vector<uint8_t>(RelayMsg, ByteReader&)> answer;
    std::string log;

    void pump(double now)
    {
        uint8_t buf[1500];
        Address from;
        for (int n; (n = socket_.recv(buf, sizeof buf, from)) > 0;) {
            if (firstPort_ == 0)
                firstPort_ = from.port;
            if (from.port != lastPort_ && lastPort_ != 0)
                ++ports_;
            lastPort_ = from.port;
            char line[96];
            std::snprintf(line, sizeof line, "%7.2f port#%d code %d bytes %d\n", now, ports_, buf[1], n);
            log += line;
            if (n < 2 || buf[0] != kRelayMarker || !answer)
                continue;
            ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
            const std::vector<uint8_t> reply = answer(static_cast<RelayMsg>(buf[1]), r);
            if (!reply.empty())
                socket_.send(from, reply.data(), reply.size());
        }
    }

private:
    UdpSocket socket_;
    uint16_t firstPort_ = 0;
    uint16_t lastPort_ = 0;
    int ports_ = 0;
};

std::vector<uint8_t> relayReply(RelayMsg code, const std::vector<uint8_t>& body)
{
    ByteWriter w;
    writeHeader(w, code);
    w.data.insert(w.data.end(), body.begin(), body.end());
    return w.data;
}

// Steps the transport and the relay on a clock of quarter seconds; the state is written each second.
void runTimeline(DatagramTransport& t, TimelineRelay& relay, double from, double to, std::string& text)
{
    for (double now = from; now <= to; now += 0.25) {
        t.update(now);
        relay.pump(now);
        t.update(now);
        if (static_cast<int>(now * 4) % 4 == 0) {
            char line[96];
            std::snprintf(line, sizeof line, "%7.2f ready %d unreachable %d rejection %d session %llx\n", now,
                          t.relayReady() ? 1 : 0, t.relayUnreachable() ? 1 : 0, t.rejection(),
                          static_cast<unsigned long long>(t.sessionId()));
            relay.log += line;
        }
    }
    text += relay.log;
    relay.log.clear();
}

// What a scripted relay heard, and the transport's state each second, read
// back from the timeline's lines; the answer hooks of a test add what each
// datagram said, one entry per datagram in the order heard.
struct TimelineSend {
    double at;
    int port;
    int code;
    int bytes;
};
struct TimelineState {
    double at;
    int ready, unreachable, rejection;
    unsigned long long session;
};
struct TimelineLines {
    std::vector<TimelineSend> sends;
    std::vector<TimelineState> states;
};

TimelineLines readTimelineLines(const std::string& text)
{
    TimelineLines out;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        TimelineSend s{};
        TimelineState st{};
        if (std::sscanf(l.c_str(), "%lf port#%d code %d bytes %d", &s.at, &s.port, &s.code, &s.bytes) == 4)
            out.sends.push_back(s);
        else if (std::sscanf(l.c_str(), "%lf ready %d unreachable %d rejection %d session %llx", &st.at, &st.ready,
                             &st.unreachable, &st.rejection, &st.session) == 5)
            out.states.push_back(st);
    }
    return out;
}

// A relay host's registration, by the clock: one register at the open and then
// one each time more than a second has passed; every fourth counted attempt of
// a socket that never heard anything moves to a new port, three times at most;
// after more than 15 s unanswered it backs off to one each 15 s and says it is
// unreachable. Registered, it beats every time more than 2 s have passed and
// sends new details at once; a relay silent more than 6 s sends it back to
// registering with its session id kept, and the relay's new session is taken.
TEST(RelayTimelines, AHostRegistersRetriesBacksOffBeatsAndComesBack)
{
    testsupport::TempHome home("relay-timeline-host");
    TimelineRelay relay;
    ASSERT_TRUE(relay.open());
    bool answering = false;
    bool stray = false;
    uint64_t sessionId = 0x0102030405060708ull;
    // What each datagram carried: the register's details, a beat's or details'
    // session and player count, a close's session.
    struct Said {
        std::string name;
        int isPublic = -1, password = -1, pvp = -1, seats = -1, players = -1;
        uint16_t protocol = 0;
        uint32_t build = 0;
        size_t rest = 0;
        int account = -1, signature = -1;
        unsigned long long session = 0;
        long peer = -1;
    };
    std::vector<Said> said;
    std::string text;
    relay.answer = [&](RelayMsg code, ByteReader& r) -> std::vector<uint8_t> {
        Said s;
        if (code == RelayMsg::Register) {
            s.protocol = r.u16();
            s.build = r.u32();
            readString(r, s.name, 200);
            s.isPublic = r.u8(), s.password = r.u8(), s.pvp = r.u8(), s.seats = r.u8();
            s.rest = r.remaining();
            if (r.remaining() >= 128) {
                s.account = r.data[r.pos + 32 + 32 - 1];
                s.signature = r.data[r.pos + 127];
            }
        }
        if (code == RelayMsg::Metadata) {
            s.session = r.u64();
            readString(r, s.name, 200);
            s.isPublic = r.u8(), s.password = r.u8(), s.pvp = r.u8(), s.seats = r.u8(), s.players = r.u8();
            s.rest = r.remaining();
        }
        if (code == RelayMsg::Heartbeat || code == RelayMsg::Close) {
            s.session = r.u64();
            s.peer = r.u32();
            if (code == RelayMsg::Heartbeat)
                s.players = r.u8();
            s.rest = r.remaining();
        }
        said.push_back(s);
        if (!answering)
            return {};
        ByteWriter w;
        if (code == RelayMsg::Register || (code == RelayMsg::Heartbeat && stray)) {
            // A stray registration of another session is not taken while this one stands.
            w.u64(stray ? 0x1111111111111111ull : sessionId);
            w.str(stray ? "ZZZZ2345WXYZ" : "ABCD2345WXYZ");
            stray = false;
            return relayReply(RelayMsg::Registered, w.data);
        }
        if (code == RelayMsg::Heartbeat)
            return relayReply(RelayMsg::Heartbeat, std::vector<uint8_t>(13, 0));
        return {};
    };
    DatagramTransport host;
    RelaySessionOptions options;
    options.name = std::string(70, 'n');
    options.password = "pw";
    options.isPublic = true;
    options.pvp = true;
    options.maxPlayers = 40;
    options.accountPublic.fill(0x21);
    options.signPresence = [](const std::vector<uint8_t>& message) {
        std::array<uint8_t, 64> sig{};
        sig.fill(static_cast<uint8_t>(message.size()));
        return sig;
    };
    ASSERT_TRUE(host.openRelayHost("127.0.0.1", relay.port(), options));
    runTimeline(host, relay, 1.0, 20.0, text);
    // Not ready yet: new details go out with the next registration only.
    RelaySessionOptions renamed;
    renamed.name = "Renamed";
    renamed.maxPlayers = 6;
    renamed.accountPublic.fill(0x21);
    host.setMetadata(renamed, 3);
    runTimeline(host, relay, 20.25, 40.0, text);
    answering = true;
    runTimeline(host, relay, 40.25, 50.0, text);
    // Ready: the details go to the relay at once; the signer given at the start is kept.
    renamed.name = std::string(66, 'm');
    renamed.password = "x";
    renamed.pvp = true;
    host.setMetadata(renamed, 4);
    relay.pump(50.0);
    stray = true;
    runTimeline(host, relay, 50.25, 62.0, text);
    // The relay falls silent while the host is ready; it comes back with a new session.
    answering = false;
    runTimeline(host, relay, 62.25, 75.0, text);
    answering = true;
    sessionId = 0x0807060504030201ull;
    runTimeline(host, relay, 75.25, 80.0, text);
    host.close();
    relay.pump(80.0);
    text += relay.log;

    // The details a registration carries, as the options stood when it went out.
    struct Details {
        const char* why;
        std::string name;
        int isPublic, password, pvp, seats, bytes;
    };
    const Details opening{"the opening options: 70 bytes of name cut to 64, 40 seats clamped to 32", std::string(64, 'n'),
                          1, 1, 1, 32, 2 + 6 + 66 + 4 + 128};
    const Details renamedEarly{"renamed before registering: 'Renamed', 6 seats, no password", "Renamed",
                               0, 0, 0, 6, 2 + 6 + 9 + 4 + 128};
    const Details renamedLate{"renamed once registered: 66 bytes of name cut to 64, a password and PvP", std::string(64, 'm'),
                              0, 1, 1, 6, 2 + 6 + 66 + 4 + 128};
    const unsigned long long first = 0x0102030405060708ull, second = 0x0807060504030201ull;
    const int reg = static_cast<int>(RelayMsg::Register), beat = static_cast<int>(RelayMsg::Heartbeat);
    const int meta = static_cast<int>(RelayMsg::Metadata), bye = static_cast<int>(RelayMsg::Close);
    struct Heard {
        double at;
        int port, code;
        const Details* details; // registers
        unsigned long long session; // beats, details and the close
        int players;
        const char* why;
    };
    const Heard heard[] = {
        {1.00, 0, reg, &opening, 0, 0, "the open registers at once"},
        {1.25, 0, reg, &opening, 0, 0, "first retry: more than a second since the open"},
        {2.50, 0, reg, &opening, 0, 0, "second retry, 1.25 s on: a second is not more than a second"},
        {3.75, 0, reg, &opening, 0, 0, "third retry"},
        {5.00, 1, reg, &opening, 0, 0, "the fourth counted attempt moves to a new port"},
        {6.25, 1, reg, &opening, 0, 0, "retry on the new port"},
        {7.50, 1, reg, &opening, 0, 0, "retry"},
        {8.75, 1, reg, &opening, 0, 0, "retry"},
        {10.00, 2, reg, &opening, 0, 0, "second rebind"},
        {11.25, 2, reg, &opening, 0, 0, "retry"},
        {12.50, 2, reg, &opening, 0, 0, "retry"},
        {13.75, 2, reg, &opening, 0, 0, "retry"},
        {15.00, 3, reg, &opening, 0, 0, "third and last rebind"},
        {30.25, 3, reg, &renamedEarly, 0, 0, "backing off: more than 15 s after the last, no rebind"},
        {45.50, 3, reg, &renamedEarly, 0, 0, "the next back-off registration, answered"},
        {47.75, 3, beat, nullptr, first, 3, "registered: a beat more than 2 s after the registration"},
        {50.00, 3, beat, nullptr, first, 3, "a beat"},
        {50.00, 3, meta, nullptr, first, 4, "new details while registered go out at once"},
        {52.25, 3, beat, nullptr, first, 4, "a beat with the new player count"},
        {54.50, 3, beat, nullptr, first, 4, "a beat"},
        {56.75, 3, beat, nullptr, first, 4, "a beat"},
        {59.00, 3, beat, nullptr, first, 4, "a beat"},
        {61.25, 3, beat, nullptr, first, 4, "the last beat the relay answers"},
        {63.50, 3, beat, nullptr, first, 4, "an unanswered beat"},
        {65.75, 3, beat, nullptr, first, 4, "an unanswered beat"},
        {67.50, 3, reg, &renamedLate, 0, 0, "more than 6 s since the relay was heard: register again at once"},
        {68.75, 3, reg, &renamedLate, 0, 0, "registering retries each second; a heard socket keeps its port"},
        {70.00, 3, reg, &renamedLate, 0, 0, "retry"},
        {71.25, 3, reg, &renamedLate, 0, 0, "retry"},
        {72.50, 3, reg, &renamedLate, 0, 0, "retry"},
        {73.75, 3, reg, &renamedLate, 0, 0, "retry"},
        {75.00, 3, reg, &renamedLate, 0, 0, "retry"},
        {76.25, 3, reg, &renamedLate, 0, 0, "retry, answered with a new session"},
        {78.50, 3, beat, nullptr, second, 4, "beats under the new session"},
        {80.00, 3, bye, nullptr, second, -1, "the close names the session"},
    };
    const TimelineLines lines = readTimelineLines(text);
    ASSERT_EQ(lines.sends.size(), said.size());
    EXPECT_EQ(lines.sends.size(), std::size(heard));
    for (size_t i = 0; i < std::min(lines.sends.size(), std::size(heard)); ++i) {
        const Heard& h = heard[i];
        const TimelineSend& got = lines.sends[i];
        const Said& s = said[i];
        SCOPED_TRACE(testing::Message() << h.at << " s: " << h.why);
        EXPECT_EQ(got.at, h.at);
        EXPECT_EQ(got.port, h.port);
        ASSERT_EQ(got.code, h.code);
        if (h.details != nullptr) {
            SCOPED_TRACE(h.details->why);
            EXPECT_EQ(got.bytes, h.details->bytes);
            EXPECT_EQ(s.protocol, kProtocolVersion);
            EXPECT_EQ(s.build, kBuildVersion);
            EXPECT_EQ(s.name, h.details->name);
            EXPECT_EQ(s.isPublic, h.details->isPublic);
            EXPECT_EQ(s.password, h.details->password);
            EXPECT_EQ(s.pvp, h.details->pvp);
            EXPECT_EQ(s.seats, h.details->seats);
            // The host key, the account key and the account's signature over the
            // 50-byte presence message: every register, the first signer kept.
            EXPECT_EQ(s.rest, 128u);
            EXPECT_EQ(s.account, 0x21);
            EXPECT_EQ(s.signature, 50);
        } else if (h.code == beat) {
            EXPECT_EQ(got.bytes, 2 + 8 + 4 + 1);
            EXPECT_EQ(s.session, h.session);
            EXPECT_EQ(s.peer, 0) << "a host beats as peer 0";
            EXPECT_EQ(s.players, h.players);
        } else if (h.code == meta) {
            EXPECT_EQ(got.bytes, 2 + 8 + 66 + 5);
            EXPECT_EQ(s.session, h.session);
            EXPECT_EQ(s.name, std::string(64, 'm'));
            EXPECT_EQ(s.isPublic, 0);
            EXPECT_EQ(s.password, 1);
            EXPECT_EQ(s.pvp, 1);
            EXPECT_EQ(s.seats, 6) << "details are not clamped by the host";
            EXPECT_EQ(s.players, h.players);
            EXPECT_EQ(s.rest, 0u);
        } else {
            EXPECT_EQ(got.bytes, 2 + 8 + 4);
            EXPECT_EQ(s.session, h.session);
            EXPECT_EQ(s.peer, 0);
        }
    }

    // The host's state each second, in runs between the seconds where a rule turns it.
    struct Shown {
        double from, to;
        int ready, unreachable;
        unsigned long long session;
        const char* why;
    };
    const Shown shown[] = {
        {1, 16, 0, 0, 0, "registering: 15 s since the first attempt at 1 s are not more than 15"},
        {17, 45, 0, 1, 0, "more than 15 s unanswered: unreachable until an answer"},
        {46, 67, 1, 0, first,
         "the 45.5 s registration answered; a stray registration of another session not taken; the relay last "
         "heard at 61.25 s"},
        {68, 76, 0, 0, first, "more than 6 s silent: registering again, its session id kept, not unreachable"},
        {77, 80, 1, 0, second, "the relay's new session taken while registering"},
    };
    EXPECT_EQ(lines.states.size(), 80u);
    for (const TimelineState& st : lines.states) {
        const auto w = std::find_if(std::begin(shown), std::end(shown),
                                    [&](const Shown& r) { return st.at >= r.from && st.at <= r.to; });
        ASSERT_NE(w, std::end(shown)) << st.at;
        SCOPED_TRACE(testing::Message() << st.at << " s: " << w->why);
        EXPECT_EQ(st.ready, w->ready);
        EXPECT_EQ(st.unreachable, w->unreachable);
        EXPECT_EQ(st.session, w->session);
        EXPECT_EQ(st.rejection, 0) << "a host is refused nothing here";
    }
}

// A joiner's lookup and join, by the clock: one resolve at the open and then
// one each time more than a second has passed, every fourth counted attempt of
// a socket that never heard anything on a new port, three times at most, and
// no giving up of its own; found, the join goes out at once and again each
// time more than 1.5 s pass without an answer. A code the relay does not know
// is refused at its first answer, and the lookups go on from the same port.
TEST(RelayTimelines, AJoinerResolvesJoinsAgainAndHearsARefusal)
{
    testsupport::TempHome home("relay-timeline-client");
    TimelineRelay relay;
    ASSERT_TRUE(relay.open());
    const KeyPair hostKeys = keyPairFromSecret(Key32{7, 7, 7});
    int resolveAnswer = -1; // -1 silent, else the status sent back
    // What each datagram carried, in the order heard.
    struct Said {
        std::string code;
        uint16_t protocol = 0;
        uint32_t build = 0;
        unsigned long long session = 0;
        long peer = -1;
        size_t frame = 0, rest = 0;
    };
    std::vector<Said> said;
    relay.answer = [&](RelayMsg code, ByteReader& r) -> std::vector<uint8_t> {
        Said s;
        if (code == RelayMsg::Resolve) {
            readString(r, s.code, 64);
            s.protocol = r.u16();
            s.build = r.u32();
            s.rest = r.remaining();
        }
        if (code == RelayMsg::Join) {
            s.session = r.u64();
            s.peer = r.u32();
            r.pos += 32;
            s.frame = readFrame(r).size();
            s.rest = r.remaining();
        }
        said.push_back(s);
        if (code != RelayMsg::Resolve || resolveAnswer < 0)
            return {};
        ByteWriter w;
        w.u8(static_cast<uint8_t>(resolveAnswer));
        if (resolveAnswer == 0) {
            w.u64(0x0A0B0C0D0E0F1011ull);
            w.u32(9);
            writeKey(w, hostKeys.publicKey.data());
        }
        return relayReply(RelayMsg::Resolved, w.data);
    };
    ParsedInvite invite;
    invite.relayHost = "127.0.0.1";
    invite.relayPort = relay.port();
    invite.code = "ABCD2345WXYZ";
    DatagramTransport client;
    std::string text;
    ASSERT_TRUE(client.openRelayClient(invite, "pw", "Ann", "install-1"));
    runTimeline(client, relay, 1.0, 24.0, text);
    resolveAnswer = 0;
    runTimeline(client, relay, 24.25, 32.0, text);
    DatagramTransport lost;
    resolveAnswer = kRefusedNotFound;
    std::string lostText;
    ASSERT_TRUE(lost.openRelayClient(invite, "", "Bob", ""));
    runTimeline(lost, relay, 1.0, 6.0, lostText);

    const int resolve = static_cast<int>(RelayMsg::Resolve), join = static_cast<int>(RelayMsg::Join);
    struct Heard {
        double at;
        int port, code;
        const char* why;
    };
    const Heard heard[] = {
        {1.00, 0, resolve, "the open resolves at once"},
        {1.25, 0, resolve, "first retry: more than a second since the open"},
        {2.50, 0, resolve, "second retry, 1.25 s on: a second is not more than a second"},
        {3.75, 0, resolve, "third retry"},
        {5.00, 1, resolve, "the fourth counted attempt moves to a new port"},
        {6.25, 1, resolve, "retry"},
        {7.50, 1, resolve, "retry"},
        {8.75, 1, resolve, "retry"},
        {10.00, 2, resolve, "second rebind"},
        {11.25, 2, resolve, "retry"},
        {12.50, 2, resolve, "retry"},
        {13.75, 2, resolve, "retry"},
        {15.00, 3, resolve, "third and last rebind"},
        {16.25, 3, resolve, "no fourth rebind"},
        {17.50, 3, resolve, "retry"},
        {18.75, 3, resolve, "retry"},
        {20.00, 3, resolve, "retry"},
        {21.25, 3, resolve, "retry"},
        {22.50, 3, resolve, "retry"},
        {23.75, 3, resolve, "retry"},
        {25.00, 3, resolve, "retry, answered: found"},
        {25.25, 3, join, "the join goes out as the answer is read"},
        {26.75, 3, join, "unanswered: again more than 1.5 s after the resolve"},
        {28.50, 3, join, "again, 1.75 s on"},
        {30.25, 3, join, "again"},
        {32.00, 3, join, "again"},
        {1.00, 4, resolve, "a second joiner's open resolves at once"},
        {1.25, 4, resolve, "refused, it still resolves each second"},
        {2.50, 4, resolve, "retry"},
        {3.75, 4, resolve, "retry"},
        {5.00, 4, resolve, "a socket that heard an answer keeps its port"},
    };
    const TimelineLines lines = readTimelineLines(text);
    const TimelineLines lostLines = readTimelineLines(lostText);
    std::vector<TimelineSend> sends = lines.sends;
    sends.insert(sends.end(), lostLines.sends.begin(), lostLines.sends.end());
    ASSERT_EQ(sends.size(), said.size());
    EXPECT_EQ(sends.size(), std::size(heard));
    // The join offer sealed: the host-scoped install id (32 hex digits), "Ann" and "pw"
    // as strings, the two versions, and the seal's 24 bytes.
    const size_t offer = (2 + 32) + (2 + 3) + (2 + 2) + 2 + 4 + 24;
    for (size_t i = 0; i < std::min(sends.size(), std::size(heard)); ++i) {
        const Heard& h = heard[i];
        const Said& s = said[i];
        SCOPED_TRACE(testing::Message() << h.at << " s: " << h.why);
        EXPECT_EQ(sends[i].at, h.at);
        EXPECT_EQ(sends[i].port, h.port);
        ASSERT_EQ(sends[i].code, h.code);
        EXPECT_EQ(s.rest, 0u);
        if (h.code == resolve) {
            EXPECT_EQ(sends[i].bytes, 2 + 14 + 2 + 4);
            EXPECT_EQ(s.code, "ABCD2345WXYZ");
            EXPECT_EQ(s.protocol, kProtocolVersion);
            EXPECT_EQ(s.build, kBuildVersion);
        } else {
            EXPECT_EQ(sends[i].bytes, static_cast<int>(2 + 8 + 4 + 32 + 2 + offer));
            EXPECT_EQ(s.session, 0x0A0B0C0D0E0F1011ull);
            EXPECT_EQ(s.peer, 9);
            EXPECT_EQ(s.frame, offer);
        }
    }

    // The joiner's state each second, in runs.
    struct Shown {
        const TimelineLines* of;
        double from, to;
        int rejection;
        unsigned long long session;
        const char* why;
    };
    const Shown shown[] = {
        {&lines, 1, 24, 0, 0, "resolving, 23 s unheard and not giving up"},
        {&lines, 25, 32, 0, 0x0A0B0C0D0E0F1011ull, "found: the session taken, the join sent and unanswered"},
        {&lostLines, 1, 6, kRefusedNotFound, 0, "refused at the first answer, the refusal kept while it resolves"},
    };
    for (const TimelineLines* of : {&lines, &lostLines}) {
        EXPECT_EQ(of->states.size(), of == &lines ? 32u : 6u);
        for (const TimelineState& st : of->states) {
            const auto w = std::find_if(std::begin(shown), std::end(shown), [&](const Shown& r) {
                return r.of == of && st.at >= r.from && st.at <= r.to;
            });
            ASSERT_NE(w, std::end(shown)) << st.at;
            SCOPED_TRACE(testing::Message() << st.at << " s: " << w->why);
            EXPECT_EQ(st.ready, 0) << "no answer to the join comes";
            EXPECT_EQ(st.rejection, w->rejection);
            EXPECT_EQ(st.session, w->session);
            EXPECT_EQ(st.unreachable, 0) << "only a host backs off";
        }
    }
}

// Every probe a joiner fires at the candidates the relay introduced, by the
// joiner's clock: the five bursts of an attempt at 0, 0.2, 0.5, 1 and 2 s, to
// each usable candidate in order; an attempt without an echo ends at 3 s and
// the next waits 6 s, 6 s, then 30 s; a joiner wanting an introduction asks
// at most every 5 s; an introduction of more than eight candidates is passed
// over. The clock steps by a sixteenth of a second, so every time is exact.
TEST(RelayTimelines, PunchProbesAtEachOffsetAndTheHoldOffsBetween)
{
    testsupport::TempHome home("relay-timeline-punch");
    testsupport::FakeRelay relay;
    ASSERT_TRUE(relay.open("127.0.0.1"));
    DatagramTransport host;
    DatagramTransport client;
    host.punchEnabled = false;
    const double tick = 1.0 / 16;
    double now = 1.0;
    const auto step = [&] {
        now += tick;
        relay.pump();
        host.update(now);
        client.update(now);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    };
    RelaySessionOptions opts;
    opts.name = "punch";
    ASSERT_TRUE(host.openRelayHost("127.0.0.1", relay.port(), opts));
    for (int i = 0; i < 200 && !host.relayReady(); ++i)
        step();
    const auto invite = parseInvite(host.invite(), "", 0);
    ASSERT_TRUE(invite.has_value());
    ASSERT_TRUE(client.openRelayClient(*invite, "", "c", "install-c"));
    for (int i = 0; i < 200 && !(client.relayReady() && host.hasPeer(client.localPeerId())); ++i)
        step();
    ASSERT_TRUE(client.relayReady());

    UdpSocket dead[2];
    ASSERT_TRUE(dead[0].open(0, "127.0.0.1") && dead[1].open(0, "127.0.0.1"));
    const Address deadAt[2] = {Address::resolve("127.0.0.1", dead[0].localPort()),
                               Address::resolve("127.0.0.1", dead[1].localPort())};
    Address portless = deadAt[0];
    portless.port = 0;
    // An empty address and one without a port are not probed.
    relay.punchCandidates = {deadAt[0], Address{}, portless, deadAt[1]};
    const double start = now;
    int requests = relay.punchRequests;
    struct Fired {
        double at;
        int where; // the probed socket, or -1: a request the relay heard
    };
    std::vector<Fired> fired;
    for (int i = 0; i < 1000; ++i) {
        step();
        if (i == 720)
            relay.punchCandidates.assign(9, deadAt[0]);
        if (relay.punchRequests != requests) {
            fired.push_back({now - start, -1});
            requests = relay.punchRequests;
        }
        for (int k = 0; k < 2; ++k) {
            uint8_t buf[1500];
            Address from;
            for (int n; (n = dead[k].recv(buf, sizeof buf, from)) > 0;) {
                SCOPED_TRACE(testing::Message() << now - start << " s: probe at " << k);
                ASSERT_EQ(n, 2 + 8 + 4 + 2 + 9 + 24) << "a sealed 9-byte token and kind";
                EXPECT_EQ(buf[1], static_cast<uint8_t>(RelayMsg::Probe));
                ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
                EXPECT_EQ(r.u64(), testsupport::FakeRelay::kSession);
                EXPECT_EQ(r.u32(), client.localPeerId());
                EXPECT_EQ(readFrame(r).size(), 9u + 24u);
                fired.push_back({now - start, k});
            }
        }
    }
    EXPECT_FALSE(client.hasDirectPath(client.localPeerId()));

    // The joiner asked in the step it was ready in (so not again before 5 s);
    // the relay hears each request a step after it is sent and introduces at
    // once. Each attempt starts in the step the introduction came.
    struct Attempt {
        double start;
        const char* why;
    };
    const Attempt attempts[] = {
        {0.0625, "the first introduction"},
        {9.125, "the first failure at 3.0625 s holds off 6 s; asked at 9.0625"},
        {18.1875, "the second failure at 12.125 s holds off 6 s; asked at 18.125"},
    };
    // The bursts' offsets 0, 0.2, 0.5, 1 and 2 s, each at the first step at or past it.
    const double bursts[] = {0.0, 0.25, 0.5, 1.0, 2.0};
    struct Request {
        double at;
        const char* why;
    };
    const Request later[] = {
        {51.25, "the third failure at 21.1875 s holds off 30 s; nine candidates are passed over"},
        {56.25, "still wanting an introduction: again 5 s on"},
        {61.25, "and again"},
    };
    std::vector<Fired> expected;
    std::vector<std::string> whys;
    for (const Attempt& a : attempts) {
        expected.push_back({a.start, -1});
        whys.push_back(std::string("request: ") + a.why);
        for (double b : bursts)
            for (int k = 0; k < 2; ++k) {
                expected.push_back({a.start + b, k});
                whys.push_back(testing::PrintToString(b) + " s into the attempt: " + a.why);
            }
    }
    for (const Request& q : later) {
        expected.push_back({q.at, -1});
        whys.push_back(q.why);
    }
    EXPECT_EQ(fired.size(), expected.size());
    for (size_t i = 0; i < std::min(fired.size(), expected.size()); ++i) {
        SCOPED_TRACE(whys[i]);
        EXPECT_EQ(fired[i].at, expected[i].at);
        EXPECT_EQ(fired[i].where, expected[i].where);
    }
}

// A directory query's bytes, what each listing datagram reads as (whole, cut at
// each field, from another address), its ping and its time-out.
TEST(RelayTimelines, DirectoryQueriesListingsAndTheirTimeOut)
{
    UdpSocket relay;
    UdpSocket stranger;
    ASSERT_TRUE(relay.open(0, "127.0.0.1") && stranger.open(0, "127.0.0.1"));
    // The queries the relay heard: their code and bytes.
    const auto heard = [&](Address& from) {
        std::vector<std::vector<uint8_t>> got;
        uint8_t buf[1500];
        for (int n; (n = relay.recv(buf, sizeof buf, from)) > 0;)
            got.emplace_back(buf, buf + n);
        return got;
    };
    const auto listing = [](const std::string& code, const std::string& name, size_t cut) {
        ByteWriter w;
        writeHeader(w, RelayMsg::Listing);
        w.str(code);
        w.str(name);
        w.u8(3);
        w.u8(8);
        w.u8(1);
        w.u8(0);
        w.u16(kProtocolVersion);
        w.u32(kBuildVersion);
        for (int i = 0; i < 32; ++i)
            w.u8(static_cast<uint8_t>(0x40 + i));
        w.data.resize(cut); // past the key: zero bytes to that length
        return w.data;
    };
    const auto send = [&](UdpSocket& from, const Address& to, const std::vector<uint8_t>& d) {
        from.send(to, d.data(), d.size());
    };
    // The query's head: its code, then the protocol and build, little-endian.
    const auto expectQuery = [](const std::vector<uint8_t>& q, RelayMsg code, size_t bytes) {
        ASSERT_EQ(q.size(), bytes);
        EXPECT_EQ(q[0], kRelayMarker);
        EXPECT_EQ(q[1], static_cast<uint8_t>(code));
        EXPECT_EQ(q[2] | q[3] << 8, kProtocolVersion);
        EXPECT_EQ(static_cast<uint32_t>(q[4] | q[5] << 8 | q[6] << 16 | q[7] << 24), kBuildVersion);
    };

    RelayDirectory dir;
    EXPECT_FALSE(dir.query("", 1));
    EXPECT_TRUE(dir.done()) << "no relay host: done at once";
    EXPECT_EQ(dir.error(), "No self-hosted relay is configured");
    ASSERT_TRUE(dir.query("127.0.0.1", relay.localPort()));
    EXPECT_FALSE(dir.done());
    EXPECT_EQ(dir.error(), "");
    dir.update(10.0);
    Address client;
    std::vector<std::vector<uint8_t>> asked = heard(client);
    ASSERT_EQ(asked.size(), 1u);
    expectQuery(asked[0], RelayMsg::ListPublic, 8);
    dir.update(10.1);
    EXPECT_TRUE(heard(client).empty()) << "asked once";

    const std::string name = std::string("Good\x1b[31m ") + std::string(70, 'n');
    // Offsets in the datagram: the 12-byte code's string ends at 16, the
    // 80-byte name's at 98; then players, seats, password, PvP, the u16
    // protocol at 102, the u32 build at 104 and the 32-byte key at 108..140.
    // A field cut off reads as nothing: players 1, seats 32, the rest zero; a
    // string is cut to the bytes there; the key only whole. The name loses its
    // escape byte and is cut to 64 bytes.
    const std::string shown = std::string("Good[31m ") + std::string(55, 'n');
    struct Cut {
        size_t at;
        const char* code;
        std::string name;
        int players, seats, password, pvp;
        uint16_t protocol;
        uint32_t build;
        bool key;
        const char* why;
    };
    const char* whole = "ABCD2345WXYZ";
    const Cut cuts[] = {
        {200, whole, shown, 3, 8, 1, 0, kProtocolVersion, kBuildVersion, true, "whole"},
        {2, "", "", 1, 32, 0, 0, 0, 0, false, "the header alone"},
        {5, "A", "", 1, 32, 0, 0, 0, 0, false, "one byte of the code"},
        {20, whole, "Go", 1, 32, 0, 0, 0, 0, false, "two bytes of the name"},
        {98, whole, shown, 1, 32, 0, 0, 0, 0, false, "the strings only"},
        {99, whole, shown, 3, 32, 0, 0, 0, 0, false, "up to the players"},
        {100, whole, shown, 3, 8, 0, 0, 0, 0, false, "up to the seats"},
        {101, whole, shown, 3, 8, 1, 0, 0, 0, false, "up to the password flag"},
        {102, whole, shown, 3, 8, 1, 0, 0, 0, false, "up to the PvP flag"},
        {104, whole, shown, 3, 8, 1, 0, kProtocolVersion, 0, false, "up to the protocol"},
        {108, whole, shown, 3, 8, 1, 0, kProtocolVersion, kBuildVersion, false, "up to the build"},
        {139, whole, shown, 3, 8, 1, 0, kProtocolVersion, kBuildVersion, false, "a key byte short"},
        {140, whole, shown, 3, 8, 1, 0, kProtocolVersion, kBuildVersion, true, "to the key's last byte"},
        {kMaxDatagram, whole, shown, 3, 8, 1, 0, kProtocolVersion, kBuildVersion, true, "the largest datagram"},
    };
    for (const Cut& c : cuts)
        send(relay, client, listing(whole, name, c.at));
    send(stranger, client, listing("FORGED000000", "x", 200));
    send(relay, client, listing("OVERSIZED000", "x", kMaxDatagram + 1));
    std::vector<uint8_t> unmarked = listing("UNMARKED0000", "x", 200);
    unmarked[0] = 0;
    send(relay, client, unmarked);
    ByteWriter end;
    writeHeader(end, RelayMsg::EndOfList);
    dir.update(10.2);
    EXPECT_FALSE(dir.done()) << "listings without the end";
    send(relay, client, end.data);
    dir.update(10.2505);
    EXPECT_TRUE(dir.done());
    EXPECT_EQ(dir.error(), "");
    ASSERT_EQ(dir.listings().size(), std::size(cuts))
        << "neither the stranger's listing nor an unmarked or oversized one is read";
    for (size_t i = 0; i < std::size(cuts); ++i) {
        const Cut& c = cuts[i];
        const ServerListing& l = dir.listings()[i];
        SCOPED_TRACE(testing::Message() << "cut at " << c.at << ": " << c.why);
        EXPECT_EQ(l.code, c.code);
        EXPECT_EQ(l.name, c.name);
        EXPECT_EQ(l.players, c.players);
        EXPECT_EQ(l.maxPlayers, c.seats);
        EXPECT_EQ(l.passwordRequired ? 1 : 0, c.password);
        EXPECT_EQ(l.pvp ? 1 : 0, c.pvp);
        EXPECT_EQ(l.protocol, c.protocol);
        EXPECT_EQ(l.build, c.build);
        EXPECT_EQ(l.accountPublic[0], c.key ? 0x40 : 0);
        EXPECT_EQ(l.accountPublic[31], c.key ? 0x5f : 0);
        EXPECT_EQ(l.pingMs, 250) << "the end 250.5 ms after the query, truncated";
    }

    // A finished query reads nothing more.
    send(relay, client, listing("LATE00000000", "late", 200));
    dir.update(10.5);
    EXPECT_EQ(dir.listings().size(), std::size(cuts)) << "after the end";

    // Friends: at most 32 keys go out; an unanswered query ends only once more
    // than ten seconds have passed.
    std::vector<std::array<uint8_t, 32>> keys(40);
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i].fill(static_cast<uint8_t>(i));
    ASSERT_TRUE(dir.queryFriends("127.0.0.1", relay.localPort(), keys));
    struct Wait {
        double at;
        bool done;
        const char* error;
    };
    const Wait waits[] = {{50.0, false, ""}, {55.0, false, ""}, {60.0, false, ""},
                          {60.01, true, "Relay did not respond"}};
    for (const Wait& w : waits) {
        SCOPED_TRACE(testing::Message() << w.at << " s, asked at 50 s");
        dir.update(w.at);
        asked = heard(client);
        if (w.at == 50.0) {
            ASSERT_EQ(asked.size(), 1u);
            expectQuery(asked[0], RelayMsg::ListFriends, 2 + 6 + 1 + 32 * 32);
            EXPECT_EQ(asked[0][8], 32) << "the first 32 keys of 40";
            for (size_t k = 0; k < 32; ++k)
                EXPECT_EQ(asked[0][9 + 32 * k + 31], k) << "key " << k;
        } else {
            EXPECT_TRUE(asked.empty()) << "asked once";
        }
        EXPECT_EQ(dir.done(), w.done);
        EXPECT_EQ(dir.error(), w.error);
    }
    ASSERT_TRUE(dir.queryFriends("127.0.0.1", relay.localPort(), {keys[1]}));
    dir.update(70.0);
    asked = heard(client);
    ASSERT_EQ(asked.size(), 1u);
    expectQuery(asked[0], RelayMsg::ListFriends, 2 + 6 + 1 + 32);
    EXPECT_EQ(asked[0][8], 1);
    EXPECT_EQ(asked[0][9], 1);
    EXPECT_EQ(asked[0][40], 1);
    send(relay, client, listing(whole, "late", 200));
    dir.update(80.5);
    // Timed out with a listing: done without an error.
    EXPECT_TRUE(dir.done());
    EXPECT_EQ(dir.error(), "");
    ASSERT_EQ(dir.listings().size(), 1u);
    EXPECT_EQ(dir.listings()[0].name, "late");
    send(relay, client, listing("LATE00000000", "late", 200));
    send(relay, client, end.data);
    dir.update(81.0);
    EXPECT_EQ(dir.listings().size(), 1u) << "after the time-out";
    EXPECT_EQ(dir.listings()[0].pingMs, 0) << "no end came";
}

// A direct join on a scripted clock through a tap that loses what the script
// says: a hello at the open and each time more than a second has passed while
// the host is unheard, the handshake, a ready joiner's data each second, a
// host heard no more than 8 s sending the joiner back to its hello (the host
// replacing its confirmed peer with a new one), and the host letting a
// confirmed peer go once it has been silent more than 30 s.
TEST(RelayTimelines, ADirectJoinRetriesRedoesItsHandshakeAndIsForgotten)
{
    testsupport::TempHome home("direct-timeline");
    DatagramTransport host;
    ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
    testsupport::UdpTap tap;
    ASSERT_TRUE(tap.open("127.0.0.1", Address::resolve("127.0.0.1", host.localPort())));
    DatagramTransport client;
    ASSERT_TRUE(client.openDirectClient(tap.address()));
    // What the tap loses, by the clock: [from, to) and the directions.
    struct Loss {
        double from, to;
        bool toHost, toClient;
    };
    const Loss losses[] = {{0.0, 6.0, true, true}, {10.0, 20.0, false, true}, {25.0, 80.0, true, true}};
    struct Passed {
        double at;
        int code, bytes;
    };
    std::vector<Passed> toHost, toClient;
    struct State {
        double at;
        int ready;
        uint32_t peer;
        int rejection;
        size_t hostPeers;
        int heard;
    };
    std::vector<State> states;
    size_t seenHost = 0, seenClient = 0;
    for (double now = 1.0; now <= 70.0; now += 0.25) {
        const auto lost = [&](bool toHostSide) {
            for (const Loss& l : losses)
                if (now >= l.from && now < l.to && (toHostSide ? l.toHost : l.toClient))
                    return true;
            return false;
        };
        client.update(now);
        tap.pump(lost);
        host.update(now);
        tap.pump(lost);
        client.update(now);
        for (; seenHost < tap.seenToHost.size(); ++seenHost) {
            const std::vector<uint8_t>& d = tap.seenToHost[seenHost];
            toHost.push_back({now, d.size() > 1 ? d[1] : -1, static_cast<int>(d.size())});
        }
        for (; seenClient < tap.seenToClient.size(); ++seenClient) {
            const std::vector<uint8_t>& d = tap.seenToClient[seenClient];
            toClient.push_back({now, d.size() > 1 ? d[1] : -1, static_cast<int>(d.size())});
        }
        if (static_cast<int>(now * 4) % 4 == 0) {
            // A ready joiner says something each second; the host reads what came.
            if (client.relayReady()) {
                const uint8_t ping[4] = {'p', 'i', 'n', 'g'};
                client.send(Route{}, ping, sizeof ping);
            }
            int heard = 0;
            uint8_t buf[1500];
            Route from;
            for (int64_t n; (n = host.recv(buf, sizeof buf, from)) != 0;)
                heard += n > 0 ? 1 : 0;
            states.push_back({now, client.relayReady() ? 1 : 0, client.localPeerId(), client.rejection(),
                              host.peerCount(), heard});
        }
    }

    // What went through the tap (lost or not), in runs: from, every, to.
    const int hello = static_cast<int>(RelayMsg::DirectHello), accept = static_cast<int>(RelayMsg::DirectAccept);
    const int data = static_cast<int>(RelayMsg::Data);
    // A hello: the key and versions plus the joiner's 16-byte nonce; an accept:
    // the host key, session, peer id and the sealed verdict, plus the host's
    // nonce, identity key and signature; data: session, peer id and 4 bytes sealed.
    const int helloBytes = 2 + 32 + 2 + 4 + 16, acceptBytes = 2 + 32 + 8 + 4 + 2 + (1 + 24) + 16 + 32 + 64;
    const int dataBytes = 2 + 8 + 4 + 2 + (4 + 24);
    struct Run {
        double from, every, to;
        int code;
        bool answered; // an accept goes back to each
        const char* why;
    };
    const Run runs[] = {
        {1.00, 1.0, 1.00, hello, false, "the open's hello, lost"},
        {1.25, 1.25, 5.00, hello, false, "a hello each time more than a second has passed, lost"},
        {6.25, 1.0, 6.25, hello, true, "the loss ends: the host accepts"},
        {7.25, 1.0, 14.25, data, false, "the ready joiner's data each second"},
        {14.50, 1.25, 20.75, hello, true,
         "more than 8 s since the host's accept at 6.25: a hello at once and each 1.25 s, each answered"},
        {21.25, 1.0, 28.25, data, false, "ready again: data each second, lost from 25 s"},
        {29.00, 1.25, 69.00, hello, false, "more than 8 s since the accept at 20.75: hellos again, lost"},
    };
    std::vector<Passed> wantHost, wantClient;
    std::vector<const char*> whyHost, whyClient;
    for (const Run& r : runs)
        for (double at = r.from; at <= r.to; at += r.every) {
            wantHost.push_back({at, r.code, r.code == hello ? helloBytes : dataBytes});
            whyHost.push_back(r.why);
            if (r.answered) {
                wantClient.push_back({at, accept, acceptBytes});
                whyClient.push_back(r.why);
            }
        }
    const auto expectPassed = [](const std::vector<Passed>& got, const std::vector<Passed>& want,
                                 const std::vector<const char*>& why, const char* way) {
        EXPECT_EQ(got.size(), want.size()) << way;
        for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
            SCOPED_TRACE(testing::Message() << way << " " << want[i].at << " s: " << why[i]);
            EXPECT_EQ(got[i].at, want[i].at);
            EXPECT_EQ(got[i].code, want[i].code);
            EXPECT_EQ(got[i].bytes, want[i].bytes);
        }
    };
    expectPassed(toHost, wantHost, whyHost, "to the host");
    expectPassed(toClient, wantClient, whyClient, "to the joiner");

    // The state each second, in runs.
    struct Shown {
        double from, to;
        int ready;
        uint32_t peer;
        size_t hostPeers;
        int heard;
        const char* why;
    };
    const Shown shown[] = {
        {1, 6, 0, 0, 0, 0, "nothing through before 6 s"},
        {7, 7, 1, 1, 1, 0, "sealed as peer 1 at 6.25"},
        {8, 14, 1, 1, 1, 1, "the host reads the joiner's data; its accept at 6.25 not yet more than 8 s old"},
        {15, 15, 0, 0, 1, 1, "handshake again; the host holds the new half-open peer in the old one's place"},
        {16, 20, 0, 0, 1, 0, "the accepts lost until 20 s"},
        {21, 21, 1, 2, 1, 0, "sealed again, as peer 2"},
        {22, 25, 1, 2, 1, 1, "data read again; the data sent at 24 s the last through"},
        {26, 28, 1, 2, 1, 0, "everything lost from 25 s; the accept at 20.75 not more than 8 s old"},
        {29, 54, 0, 0, 1, 0, "handshake again; the confirmed peer last heard at 24.25 kept for 30 s"},
        {55, 70, 0, 0, 0, 0, "more than 30 s: the host lets it go"},
    };
    EXPECT_EQ(states.size(), 70u);
    for (const State& s : states) {
        const auto w = std::find_if(std::begin(shown), std::end(shown),
                                    [&](const Shown& r) { return s.at >= r.from && s.at <= r.to; });
        ASSERT_NE(w, std::end(shown)) << s.at;
        SCOPED_TRACE(testing::Message() << s.at << " s: " << w->why);
        EXPECT_EQ(s.ready, w->ready);
        EXPECT_EQ(s.peer, w->peer);
        EXPECT_EQ(s.hostPeers, w->hostPeers);
        EXPECT_EQ(s.heard, w->heard);
        EXPECT_EQ(s.rejection, 0) << "nothing is refused";
    }
}

// A relayed session's life at the relay, second by second: registration, two
// joins, forwarded traffic, a joiner that falls silent and one that leaves, a
// host that falls silent; the relay's health answer along the way.
TEST(RelayTimelines, ARelayedSessionsLifeAsTheRelayCountsIt)
{
    testsupport::TempHome home("relay-timeline-life");
    RelayServer relay;
    RelayConfig cfg;
    cfg.port = 0;
    cfg.bindHost = "127.0.0.1";
    ASSERT_TRUE(relay.start(cfg));
    const Address relayAt = Address::resolve("127.0.0.1", relay.localPort());
    DatagramTransport host, a, b;
    host.punchEnabled = a.punchEnabled = b.punchEnabled = false;
    RelaySessionOptions opts;
    opts.name = "life";
    opts.maxPlayers = 3;
    ASSERT_TRUE(host.openRelayHost("127.0.0.1", relay.localPort(), opts));
    UdpSocket probe;
    ASSERT_TRUE(probe.open(0, "127.0.0.1"));
    struct Second {
        double at;
        RelayHealth h;
        int players;
        int ready[3];
    };
    std::vector<Second> seconds;
    std::vector<std::pair<double, std::vector<uint8_t>>> answers;
    bool aLive = true, bLive = true, hostLive = true;
    for (double now = 1.0; now <= 52.0; now += 0.25) {
        relay.update(now);
        if (hostLive)
            host.update(now);
        if (aLive)
            a.update(now);
        if (bLive)
            b.update(now);
        relay.update(now);
        if (now == 3.0) {
            const auto invite = parseInvite(host.invite(), "", 0);
            ASSERT_TRUE(invite.has_value());
            ASSERT_TRUE(a.openRelayClient(*invite, "", "a", "install-a"));
            ASSERT_TRUE(b.openRelayClient(*invite, "", "b", "install-b"));
        }
        if (now >= 8.0 && now < 11.0 && a.relayReady()) {
            const uint8_t up[5] = {'h', 'e', 'l', 'l', 'o'};
            a.send(Route{}, up, sizeof up);
            host.broadcast(up, 3);
        }
        if (now == 9.0)
            host.setMetadata(opts, 5);
        if (now == 12.0)
            bLive = false;
        if (now == 32.0) {
            a.close();
            aLive = false;
        }
        if (now == 36.0)
            hostLive = false;
        uint8_t buf[1500];
        Route from;
        for (DatagramTransport* t : {&host, &a, &b})
            while (t->recv(buf, sizeof buf, from) != 0) {
            }
        if (static_cast<int>(now * 4) % 4 != 0)
            continue;
        const RelayServer::Session* s = relay.byCode(host.sessionCode());
        seconds.push_back({now, relay.health(), s ? s->players : -1,
                           {host.relayReady() ? 1 : 0, a.relayReady() ? 1 : 0, b.relayReady() ? 1 : 0}});
        if (static_cast<int>(now) % 10 == 0) {
            const uint8_t ask[2] = {kRelayMarker, static_cast<uint8_t>(RelayMsg::Health)};
            probe.send(relayAt, ask, sizeof ask);
            relay.update(now);
            Address src;
            for (int n; (n = probe.recv(buf, sizeof buf, src)) > 0;)
                answers.emplace_back(now, std::vector<uint8_t>(buf, buf + n));
        }
    }

    // The relay's counts over runs of seconds, worked from the script: the
    // host registers at the open and beats every 2.25 s (2.25, 4.5, ... 36);
    // the joiners open at 3 s and beat every 2.25 s after (b's last at 12 s); a's
    // 5-byte payloads sealed (45-byte datagrams) each quarter second from 8 s
    // to 10.75 s, one relay tick later; the host's fan-out is not counted;
    // details of 5 players are kept to the 3 seats.
    struct Run {
        double from, to;
        uint32_t sessions, peers;
        uint64_t resolves, data, bytes;
        int players;
        int ready[3]; // host, a, b
        const char* why;
    };
    const Run runs[] = {
        {1, 3, 1, 0, 0, 0, 0, 1, {1, 0, 0}, "registered at the relay's first tick"},
        {4, 8, 1, 2, 2, 0, 0, 3, {1, 1, 1}, "two resolves answered and both joiners admitted"},
        {9, 9, 1, 2, 2, 4, 4 * 45, 3, {1, 1, 1}, "a's first four datagrams forwarded"},
        {10, 10, 1, 2, 2, 8, 8 * 45, 3, {1, 1, 1}, "eight"},
        {11, 27, 1, 2, 2, 12, 12 * 45, 3, {1, 1, 1}, "all twelve; b's last beat, at the relay at 12.25, within 15 s"},
        {28, 31, 1, 1, 2, 12, 540, 2, {1, 1, 1}, "b silent more than 15 s: its seat goes, players counted again"},
        {32, 32, 1, 1, 2, 12, 540, 2, {1, 0, 1}, "a closes"},
        {33, 46, 1, 0, 2, 12, 540, 1, {1, 0, 1}, "a's close takes its seat; the host's last beat seen at 36.25"},
        {47, 52, 0, 0, 2, 12, 540, -1, {1, 0, 1}, "the host silent more than 10 s: the session ends"},
    };
    size_t covered = 0;
    for (const Second& s : seconds) {
        const auto run = std::find_if(std::begin(runs), std::end(runs),
                                      [&](const Run& r) { return s.at >= r.from && s.at <= r.to; });
        ASSERT_NE(run, std::end(runs)) << s.at;
        SCOPED_TRACE(testing::Message() << s.at << " s: " << run->why);
        ++covered;
        EXPECT_EQ(s.h.sessions, run->sessions);
        EXPECT_EQ(s.h.peers, run->peers);
        EXPECT_EQ(s.h.registrations, 1u);
        EXPECT_EQ(s.h.resolves, run->resolves);
        EXPECT_EQ(s.h.introductions, 0u) << "punching off";
        EXPECT_EQ(s.h.dataForwarded, run->data);
        EXPECT_EQ(s.h.bytesForwarded, run->bytes);
        EXPECT_EQ(s.h.uptime, static_cast<uint32_t>(s.at) - 1) << "whole seconds since the first tick at 1 s";
        EXPECT_EQ(s.players, run->players);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(s.ready[k], run->ready[k]) << "host, a, b: " << k;
    }
    EXPECT_EQ(covered, 52u);

    // The health answer: the same counts on the wire, read in the same tick,
    // so at 10 s a's datagram of that second is counted too.
    struct Health {
        double at;
        uint32_t sessions, peers;
        uint64_t data, bytes;
        uint32_t uptime;
    };
    const Health health[] = {{10, 1, 2, 9, 9 * 45, 9},
                             {20, 1, 2, 12, 540, 19},
                             {30, 1, 1, 12, 540, 29},
                             {40, 1, 0, 12, 540, 39},
                             {50, 0, 0, 12, 540, 49}};
    ASSERT_EQ(answers.size(), std::size(health));
    for (size_t i = 0; i < std::size(health); ++i) {
        const Health& w = health[i];
        const std::vector<uint8_t>& d = answers[i].second;
        SCOPED_TRACE(testing::Message() << "health at " << w.at << " s");
        EXPECT_EQ(answers[i].first, w.at);
        ASSERT_EQ(d.size(), 2u + 4 + 4 + 5 * 8 + 4 + 2 + 4);
        EXPECT_EQ(d[1], static_cast<uint8_t>(RelayMsg::HealthResult));
        ByteReader r(d.data() + 2, d.size() - 2);
        EXPECT_EQ(r.u32(), w.sessions);
        EXPECT_EQ(r.u32(), w.peers);
        EXPECT_EQ(r.u64(), 1u) << "registrations";
        EXPECT_EQ(r.u64(), 2u) << "resolves";
        EXPECT_EQ(r.u64(), 0u) << "introductions";
        EXPECT_EQ(r.u64(), w.data);
        EXPECT_EQ(r.u64(), w.bytes);
        EXPECT_EQ(r.u32(), w.uptime);
        EXPECT_EQ(r.u16(), kProtocolVersion);
        EXPECT_EQ(r.u32(), kBuildVersion);
    }
}

} // namespace
} // namespace tevak2::net
