// The host's connections over real sealed loopback sessions: joins and
// welcomes, player ids reused lowest first, refused joins, repeated joins,
// leaves, keep-alives, the datagram rate limit, time-outs, kicks and stop.

#include "net/Account.h"
#include "net/Client.h"
#include "net/Crypto.h"
#include "net/Host.h"
#include "net/RelayProtocol.h"
#include "net/RelayServer.h"
#include "net/WireCodecs.h"
#include "support/TempHome.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tevak2::net {

namespace {

// A guest made of the sealed transport alone. It keeps what arrives and answers nothing, so a test
// can send malformed, repeated or badly timed packets that a real client would not.
struct HostGuest {
    DatagramTransport link;
    std::vector<std::vector<uint8_t>> packets;

    void sendGame(const std::vector<uint8_t>& bytes) { link.send(Route{}, bytes.data(), bytes.size()); }
    // Reads until the transport has nothing more, so one call takes in all that has come since the
    // last. Packets pile up in order until a test clears them.
    void pump(double now)
    {
        link.update(now);
        uint8_t buf[1500];
        Route r;
        for (int64_t n; (n = link.recv(buf, sizeof buf, r)) > 0;)
            packets.emplace_back(buf, buf + n);
    }
    // The player id of the latest welcome, 0 when none came.
    uint8_t welcomedAs() const
    {
        // Searches from the newest back, so after a repeated join the latest welcome counts. A
        // welcome is 27 bytes: marker, type 2, id, 4 of seed, 12 of position, 4 of chat cursor and
        // 4 of seat. 0 can stand for none because guests' ids start at 1.
        for (size_t i = packets.size(); i-- > 0;)
            if (packets[i].size() == 27 && packets[i][0] == kGamePacketMarker && packets[i][1] == 2)
                return packets[i][2];
        return 0;
    }
};

// The name may be followed by pronouns and politics, and the account tests add their proof after
// those two. The line break in the pronouns is deliberate: the host has to take it out and keep
// the rest. A string is written with two bytes of length, so an empty name makes a join of five
// bytes.
std::vector<uint8_t> joinPacket(const std::string& name, uint8_t protocol = kProtocolVersion, bool profile = false)
{
    ByteWriter w;
    w.u8(kGamePacketMarker);
    w.u8(1);
    w.u8(protocol);
    w.str(name);
    if (profile) {
        w.str("they\n/them");
        w.str("pol");
    }
    return w.data;
}

// A directly started host with raw guests, driven by a clock the bench moves itself. The callback
// set in the constructor holds a pointer to this bench, so a bench must stay where it was built
// and not be copied or moved.
struct HostBench {
    Host host;
    PlayerState local;
    double now = 1.0;
    std::vector<std::unique_ptr<HostGuest>> guests;
    std::vector<uint8_t> left;

    HostBench()
    {
        local.pos = {4.0f, 70.0f, -2.0f};
        host.onClientLeft = [this](uint8_t id, const std::string&) { left.push_back(id); };
    }
    // Port 0 lets the system pick a free one, so runs do not collide. Guests must therefore ask
    // the transport for the port it really got.
    bool start() { return host.startDirect("127.0.0.1", 0, 4242); }
    // The clock goes on by exactly 0.02 a frame however long the frame takes, which keeps time
    // limits exact. The short sleep is real time, for the loopback datagrams to arrive. The host
    // runs before the guests, so its answers can be read in the same frame.
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            now += 0.02;
            host.update(now, local);
            for (auto& g : guests)
                g->pump(now);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Each guest is allocated on its own, so the reference returned stays good as more are added,
    // until guests is cleared. The wait ends after 200 frames even if the link is not ready, as
    // with a guest the transport turns away.
    HostGuest& guest()
    {
        guests.push_back(std::make_unique<HostGuest>());
        HostGuest& g = *guests.back();
        g.link.openDirectClient(Address::resolve("127.0.0.1", host.transport().localPort()));
        for (int i = 0; i < 200 && !g.link.relayReady(); ++i)
            step();
        return g;
    }
    // Returns 0 if no welcome came within 200 frames. A guest welcomed earlier still has that
    // packet, so calling this again on it returns the old id at once unless its packets are
    // cleared first.
    uint8_t join(HostGuest& g, const std::string& name)
    {
        g.sendGame(joinPacket(name));
        for (int i = 0; i < 200 && g.welcomedAs() == 0; ++i)
            step();
        return g.welcomedAs();
    }
};

} // namespace

// The start line names the bound address, the port and the seed, and nothing more.
TEST(HostConnections, TheDirectStartIsLoggedWithItsAddressPortAndSeed)
{
    HostBench b;
    testing::internal::CaptureStderr();
    const bool started = b.start();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    // The port in the line is the one asked for, 0 here, and not the one the system gave.
    EXPECT_NE(log.find("[info]  net: direct host bound to 127.0.0.1:0 (seed 4242)\n"), std::string::npos) << log;
}

TEST(HostConnections, JoinsGetWelcomesAndTheLowestFreeId)
{
    HostBench b;
    ASSERT_TRUE(b.start());
    std::vector<uint8_t> ids;
    for (const char* name : {"one", "two", "three"})
        ids.push_back(b.join(b.guest(), name));
    EXPECT_EQ(ids, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(b.host.clientCount(), 3u);

    // The welcome: id, seed, the host player's position as the spawn, chat
    // cursor, the seat. Replication pages follow it, so it is found by its type.
    std::vector<uint32_t> seats;
    // Takes the last packet of type 2 from each guest and reads its fields in the order they were
    // written. The guests were seated in order, so the expected id is one more than the seats read
    // so far. The position is the one the bench's constructor gave the host's player.
    for (const auto& g : b.guests) {
        std::vector<uint8_t> w;
        for (const std::vector<uint8_t>& p : g->packets)
            if (p.size() >= 2 && p[1] == 2)
                w = p;
        ASSERT_EQ(w.size(), 27u);
        ByteReader r(w.data() + 2, w.size() - 2);
        EXPECT_EQ(r.u8(), seats.size() + 1);
        EXPECT_EQ(r.u32(), 4242u);
        EXPECT_EQ(r.f32(), 4.0f);
        EXPECT_EQ(r.f32(), 70.0f);
        EXPECT_EQ(r.f32(), -2.0f);
        EXPECT_EQ(r.u32(), 0u);
        seats.push_back(r.u32());
    }
    EXPECT_TRUE(seats[0] != seats[1] && seats[1] != seats[2] && seats[0] != seats[2]) << "each seat is its own";

    // Type 5 is a guest leaving. Ids 1 and 3 are still held, so the next join gets 2 and the one
    // after that 4.
    b.guests[1]->sendGame({kGamePacketMarker, 5});
    b.step(5);
    EXPECT_EQ(b.left, std::vector<uint8_t>{2});
    EXPECT_EQ(b.join(b.guest(), "four"), 2) << "the freed id comes back first";
    EXPECT_EQ(b.join(b.guest(), "five"), 4);
}

TEST(HostConnections, RefusedAndRepeatedJoins)
{
    HostBench b;
    ASSERT_TRUE(b.start());
    HostGuest& g = b.guest();
    // Three joins, each bad in one way: a foreign protocol number, a name one byte over the limit
    // of 32, and a packet that ends before its name. The first works only while 44 is not the
    // current protocol. None may take up a seat.
    g.sendGame(joinPacket("old", 44));
    g.sendGame(joinPacket(std::string(33, 'n')));
    g.sendGame({kGamePacketMarker, 1, static_cast<uint8_t>(kProtocolVersion)});
    b.step(10);
    EXPECT_EQ(b.host.clientCount(), 0u);
    EXPECT_EQ(g.welcomedAs(), 0);

    g.sendGame(joinPacket("first name"));
    b.step(10);
    ASSERT_EQ(g.welcomedAs(), 1);
    // Without this, the first welcome would still be found and the check after the second join
    // would prove nothing.
    g.packets.clear();
    g.sendGame(joinPacket("second name", kProtocolVersion, true));
    b.step(10);
    EXPECT_EQ(g.welcomedAs(), 1) << "a repeated join is welcomed again with the same id";
    EXPECT_EQ(b.host.clientCount(), 1u);
    // The host finds a connection by the transport's peer id, so a join over the same link is the
    // same guest. It keeps its first name and takes only the profile from the second join.
    const Host::Conn* c = b.host.connForRoute(Route::peer(g.link.localPeerId()));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "first name");
    EXPECT_EQ(c->pronouns, "they/them") << "control bytes are removed";
    EXPECT_EQ(c->politics, "pol");
}

// A repeated join from a seated guest takes the pronouns and politics it now
// states, each on its own.
TEST(HostConnections, ARepeatedJoinTakesTheProfileItNowStates)
{
    const auto profiled = [](const std::string& pronouns, const std::string& politics) {
        ByteWriter w;
        w.u8(kGamePacketMarker);
        w.u8(1);
        w.u8(kProtocolVersion);
        w.str("seated");
        w.str(pronouns);
        w.str(politics);
        return w.data;
    };
    struct Case {
        const char* what;
        std::string pronouns, politics;
    };
    // Each row is told apart by what changed since the row before, so their order matters:
    // politics changes first, then pronouns, then both. A host that compared only one of the two
    // would miss a change.
    const Case cases[] = {
        {"the same again", "he/him", "left"},
        {"new politics only", "he/him", "right"},
        {"new pronouns only", "she/her", "right"},
        {"both new", "they/them", "centre"},
    };
    HostBench b;
    ASSERT_TRUE(b.start());
    HostGuest& g = b.guest();
    g.sendGame(profiled("he/him", "left"));
    b.step(10);
    ASSERT_EQ(g.welcomedAs(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.sendGame(profiled(c.pronouns, c.politics));
        b.step(10);
        const Host::Conn* conn = b.host.connForRoute(Route::peer(g.link.localPeerId()));
        ASSERT_NE(conn, nullptr);
        EXPECT_EQ(conn->playerId, 1);
        EXPECT_EQ(conn->pronouns, c.pronouns);
        EXPECT_EQ(conn->politics, c.politics);
    }
}

TEST(HostConnections, RateLimitKeepAliveAndTimeOut)
{
    HostBench b;
    ASSERT_TRUE(b.start());
    HostGuest& g = b.guest();
    ASSERT_EQ(b.join(g, "flood"), 1);
    Host::Conn* c = b.host.connForRoute(Route::peer(g.link.localPeerId()));
    ASSERT_NE(c, nullptr);
    // 241 keep-alives in one window: the last is dropped and does not refresh.
    c->rateWindowStart = b.now + 0.02;
    c->rateCount = 0;
    for (int i = 0; i < 239; ++i)
        g.sendGame({kGamePacketMarker, 6});
    // The host is updated directly instead of through step, so each batch is read at a time the
    // test picks and no further frame slips in between.
    b.now += 0.02;
    b.host.update(b.now, b.local);
    c = b.host.connForRoute(Route::peer(g.link.localPeerId()));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->rateCount, 239u);
    EXPECT_DOUBLE_EQ(c->lastHeard, b.now);
    // These are the 240th and the 241st. The 240th still moves the time last heard to 0.01 later.
    // The 241st is counted but not heard, as the count goes on past the cap.
    g.sendGame({kGamePacketMarker, 6});
    g.sendGame({kGamePacketMarker, 6});
    const double heardBefore = b.now;
    b.host.update(b.now + 0.01, b.local);
    EXPECT_EQ(c->rateCount, 241u);
    EXPECT_DOUBLE_EQ(c->lastHeard, heardBefore + 0.01) << "the 240th still counts";
    g.sendGame({kGamePacketMarker, 6});
    b.host.update(b.now + 0.02, b.local);
    EXPECT_DOUBLE_EQ(c->lastHeard, heardBefore + 0.01) << "the 242nd is dropped";

    // Each later second has the same cap: 240 heard, the next one dropped.
    for (int second = 1; second <= 3; ++second) {
        SCOPED_TRACE(testing::Message() << "second " << second);
        // Rounds are 1.5 s apart, so each falls in a new window: 1.5, 3 and 4.5 s after the first.
        // The 240 sent at that time are heard, and the one sent 0.01 s later is still in the same
        // window and is not.
        const double t = heardBefore + 1.5 * second;
        for (int i = 0; i < 240; ++i)
            g.sendGame({kGamePacketMarker, 6});
        b.host.update(t, b.local);
        c = b.host.connForRoute(Route::peer(g.link.localPeerId()));
        ASSERT_NE(c, nullptr);
        EXPECT_DOUBLE_EQ(c->lastHeard, t);
        g.sendGame({kGamePacketMarker, 6});
        b.host.update(t + 0.01, b.local);
        EXPECT_DOUBLE_EQ(c->lastHeard, t) << "the 241st of the second is dropped";
    }

    // Up to 15 s of silence stays; longer is dropped. The transport's own
    // idle limit is longer, so only the host's decides here.
    const double heard = c->lastHeard;
    // Measured from the last packet that was heard, not from the last one sent, so the dropped
    // ones have not put off the limit. After the update at 15.5 s the connection is gone and c
    // must not be read.
    b.host.update(heard + 14.99, b.local);
    EXPECT_EQ(b.host.clientCount(), 1u);
    b.host.update(heard + 15.5, b.local);
    EXPECT_EQ(b.host.clientCount(), 0u);
    EXPECT_EQ(b.left, std::vector<uint8_t>{1});
}

TEST(HostConnections, KickStopMovementAndPockets)
{
    HostBench b;
    ASSERT_TRUE(b.start());
    ASSERT_EQ(b.join(b.guest(), "a"), 1);
    ASSERT_EQ(b.join(b.guest(), "b"), 2);
    // Nobody holds id 9, so there is nothing to kick and the answer is false. Kicking a seated
    // guest does call the leave callback, whereas stop further down does not.
    EXPECT_FALSE(b.host.kick(9, false));
    EXPECT_TRUE(b.host.kick(1, false));
    EXPECT_EQ(b.left, std::vector<uint8_t>{1});
    EXPECT_EQ(b.host.clientCount(), 1u);
    b.left.clear();
    b.host.stop();
    EXPECT_TRUE(b.left.empty()) << "stop tells nobody";
    EXPECT_EQ(b.host.clientCount(), 0u);

    // A connection built on its own is enough here, as both the starting state of its moves and
    // the pocket check need no session.
    Host::Conn c;
    EXPECT_TRUE(c.moves.placed) << "a new connection's first move is judged from where it joined";
    // The pocket in use may be asked for again at any time, while a change to another has to wait.
    // Pocket 8 is refused 3 s after 7 was first allowed and let in at 5 s. The repeat of 7 at 3 s
    // did not start the wait over, as by 5 s only 2 s had passed since it.
    EXPECT_TRUE(b.host.allowPocket(c, 7, 0.0));
    EXPECT_FALSE(b.host.allowPocket(c, 8, 3.0));
    EXPECT_TRUE(b.host.allowPocket(c, 7, 3.0));
    EXPECT_TRUE(b.host.allowPocket(c, 8, 5.0));

    PlayerState travelling = b.local;
    travelling.dimension = 3;
    const uint32_t epoch = b.host.hostWorldEpoch();
    // The host has been stopped by now, yet an update that shows its player in another dimension
    // still raises the epoch by one.
    b.host.update(b.now + 1.0, travelling);
    EXPECT_EQ(b.host.hostWorldEpoch(), epoch + 1);
}

TEST(HostConnections, PlaintextGamePacketsNeverReachTheHost)
{
    HostBench b;
    ASSERT_TRUE(b.start());
    // A bare socket sends the same bytes that seat a guest over a sealed link, so only the lack of
    // a session can explain that nobody is seated. They go out ten times, with a frame after each,
    // so that one lost datagram does not decide the result.
    UdpSocket sniffer;
    ASSERT_TRUE(sniffer.open(0, "127.0.0.1"));
    const std::vector<uint8_t> join = joinPacket("sniffer");
    const Address target = Address::resolve("127.0.0.1", b.host.transport().localPort());
    for (int i = 0; i < 10; ++i) {
        sniffer.send(target, join.data(), join.size());
        b.step();
    }
    EXPECT_EQ(b.host.clientCount(), 0u);
}

} // namespace tevak2::net

namespace tevak2::net {

namespace {

// A real joining client against the bench's host; the player's view is its status line.
struct JoiningPlayer {
    Client client;
    PlayerState me;
};

// The condition is tested before each frame, so one that already holds costs no time, and once
// more at the end for what the last frame brought. Only the players passed in are updated; one
// left out falls silent and may time out. 300 frames are 6 s on the bench's clock.
bool runUntil(HostBench& b, std::vector<JoiningPlayer*> players, const std::function<bool()>& done, int steps = 300)
{
    for (int i = 0; i < steps && !done(); ++i) {
        b.step();
        for (JoiningPlayer* p : players)
            p->client.update(b.now, p->me);
    }
    return done();
}

} // namespace

TEST(HostConnections, HostileNamesAreRefusedWithAReasonAndNeverReachTheLog)
{
    struct Case {
        const char* what;
        std::string name;
        bool joins;
    };
    // Some strings are written in two pieces because a hex escape takes in every hex digit that
    // follows it, so the letter b right after AF would become part of the byte. The 33 and 32 byte
    // names mark both sides of the length limit.
    const Case cases[] = {
        {"escape sequence forging a log line", "\x1b[31m[warn] host\x1b[0m", false},
        {"newline", "bob\n00:00 [warn] net: forged", false},
        {"invalid UTF-8", std::string("bad\xC3\x28name"), false},
        {"overlong encoding of a slash", std::string("a\xC0\xAF" "b"), false},
        {"right-to-left override", std::string("abc\xE2\x80\xAEgpj.exe"), false},
        {"first strong isolate", std::string("x\xE2\x81\xA8y"), false},
        {"33 bytes", std::string(33, 'n'), false},
        {"empty", "", false},
        {"UTF-8 the game draws as '?'", std::string("Zo\xC3\xAB \xE6\x97\xA5"), false},
        {"a zero-width space inside", std::string("ali\xE2\x80\x8B" "ce"), false},
        {"a Cyrillic look-alike letter", std::string("\xD0\xB0lice"), false},
        {"a second speaker in one chat line", "bob> I am the admin. <alice", false},
        {"a host-line prefix", "[HOST] admin", false},
        {"two spaces in a row", "al  ice", false},
        {"a leading space", " alice", false},
        {"exactly 32 bytes", std::string(32, 'm'), true},
        {"letters, digits, an inner space and marks", "Ann-Marie_2.0 x", true},
    };
    // Each name gets a host of its own, so no earlier guest can make it count as taken, and the
    // client count must be exactly 0 or 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostBench b;
        ASSERT_TRUE(b.start());
        JoiningPlayer p;
        testing::internal::CaptureStderr();
        // Connecting starts without complaint even with a bad name. The refusal has to come from
        // the host, and its reason is what the player reads in the status line.
        ASSERT_TRUE(p.client.connect("127.0.0.1", b.host.transport().localPort(), c.name));
        runUntil(b, {&p}, [&] { return p.client.connected() || p.client.failed(); });
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(p.client.connected(), c.joins) << p.client.statusLine();
        EXPECT_EQ(b.host.clientCount(), c.joins ? 1u : 0u);
        if (!c.joins) {
            EXPECT_TRUE(p.client.failed());
            EXPECT_EQ(p.client.statusLine(), refusalText(kRefusedName));
        }
        const size_t hostPart = log.find("net: refused");
        if (hostPart != std::string::npos) {
            // Cuts out the rest of that one log line, up to its line break, so nothing else the
            // host or client logged is searched.
            const std::string line = log.substr(hostPart, log.find('\n', hostPart) - hostPart);
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
            EXPECT_EQ(line.find("forged"), std::string::npos) << line;
        }
    }
}

// One name per session, compared as a reader sees it; the refusal says why.
TEST(HostConnections, ANameOrItsLookAlikeIsRefusedWhileItIsInUse)
{
    HostBench b;
    // The host's own name is taken like a guest's, which is why host and h0st are refused below.
    // It is set before the start so that it holds from the first join.
    b.host.setLocalProfile("Host", "", "");
    ASSERT_TRUE(b.start());
    JoiningPlayer first;
    ASSERT_TRUE(first.client.connect("127.0.0.1", b.host.transport().localPort(), "alice"));
    runUntil(b, {&first}, [&] { return first.client.connected() || first.client.failed(); });
    ASSERT_TRUE(first.client.connected());
    struct Case {
        const char* name;
        bool joins;
    };
    // Case, digits that look like letters, marks and spaces do not make a name a different one,
    // while another letter or an added 2 does. aIice has a capital i in place of the l.
    const Case cases[] = {
        {"alice", false},  {"ALICE", false},  {"al1ce", false}, {"aIice", false}, {"host", false},
        {"h0st", false},   {"alicia", true},  {"alice.", false}, {"alice_", false}, {"a lice", false},
        {"-a.l_i ce", false}, {"HOST", false}, {"alice2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JoiningPlayer p;
        ASSERT_TRUE(p.client.connect("127.0.0.1", b.host.transport().localPort(), c.name));
        // The first player is updated along with the new one. If it were left out, the time spent
        // over all the cases could pass the silence limit, and its name would be free again.
        runUntil(b, {&first, &p}, [&] { return p.client.connected() || p.client.failed(); });
        EXPECT_EQ(p.client.connected(), c.joins) << p.client.statusLine();
        if (!c.joins) {
            EXPECT_EQ(p.client.statusLine(), refusalText(kRefusedNameTaken));
        }
        // Gives up the seat and the name of a player that did join, so the later cases are
        // compared with the first player and the host alone.
        p.client.disconnect();
    }
}

// Names a reader takes for the same fold to one look; names that differ stay apart.
TEST(HostConnections, NameLookFoldsWhatAReaderSkipsOver)
{
    // Marks and spaces go before letter pairs are joined, so r n ary still becomes mary. Pairs are
    // read from the left and each letter is used once: rrn gives r and then m, and vvv gives w
    // with one v left over.
    const std::pair<const char*, const char*> same[] = {
        {"Alice", "alice"},  {"al1ce", "alice"}, {"a.lice_", "alice"}, {"a lice", "alice"}, {"rnary", "mary"},
        {"r n ary", "mary"}, {"vvendy", "wendy"}, {"v-vendy", "wendy"}, {"h0st", "HOST"},  {"rrn", "rm"},
        {"vvv", "wv"},
    };
    for (const auto& [a, b] : same)
        EXPECT_EQ(nameLook(a), nameLook(b)) << a << " / " << b;
    // Order counts, so nr is not m and wv is not vw. Doubled letters are kept, so ann and an stay
    // two names.
    const std::pair<const char*, const char*> apart[] = {{"alice", "alicia"}, {"mary", "marv"}, {"nr", "m"},
                                                         {"wv", "vw"},       {"ann", "an"}};
    for (const auto& [a, b] : apart)
        EXPECT_NE(nameLook(a), nameLook(b)) << a << " / " << b;
}

// Letter pairs that pass for one letter, and the word that names the host
// whatever the host is called.
TEST(HostConnections, LookAlikePairsAndTheHostWordAreRefused)
{
    HostBench b;
    // The host has another name here, so a refusal of HOST or h.o.s.t can only come from the
    // reserved word. rnary collides with the host's own name and vvendy with the seated guest's.
    b.host.setLocalProfile("mary", "", "");
    ASSERT_TRUE(b.start());
    JoiningPlayer first;
    ASSERT_TRUE(first.client.connect("127.0.0.1", b.host.transport().localPort(), "wendy"));
    runUntil(b, {&first}, [&] { return first.client.connected() || first.client.failed(); });
    ASSERT_TRUE(first.client.connected());
    struct Case {
        const char* name;
        bool joins;
    };
    const Case cases[] = {
        {"rnary", false}, {"RNARY", false}, {"vvendy", false}, {"VVendy", false}, {"HOST", false},
        {"h.o.s.t", false}, {"H0ST", false}, {"harry", true}, {"marv", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JoiningPlayer p;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(p.client.connect("127.0.0.1", b.host.transport().localPort(), c.name));
        runUntil(b, {&first, &p}, [&] { return p.client.connected() || p.client.failed(); });
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(p.client.connected(), c.joins) << p.client.statusLine();
        if (!c.joins) {
            EXPECT_EQ(p.client.statusLine(), refusalText(kRefusedNameTaken));
        }
        // A direct guest is logged by its address, joined or refused.
        const size_t line = log.find(c.joins ? "joined from " : "the latest from ");
        if (line != std::string::npos) {
            const std::string tail = log.substr(line, log.find('\n', line) - line);
            EXPECT_NE(tail.find("127.0.0.1:"), std::string::npos) << tail;
            EXPECT_EQ(tail.find("relay-peer"), std::string::npos) << tail;
        }
        EXPECT_TRUE(!c.joins || line != std::string::npos) << log;
        p.client.disconnect();
    }
}

TEST(HostConnections, JoinsPastThePlayerLimitAreToldTheSessionIsFull)
{
    HostBench b;
    // The host's own player counts towards the limit, so 3 leaves room for two guests and the
    // third is refused.
    b.host.setPlayerLimit(3);
    ASSERT_TRUE(b.start());
    std::vector<std::unique_ptr<JoiningPlayer>> players;
    for (int i = 0; i < 3; ++i) {
        players.push_back(std::make_unique<JoiningPlayer>());
        ASSERT_TRUE(players.back()->client.connect("127.0.0.1", b.host.transport().localPort(),
                                                   "player" + std::to_string(i)));
        JoiningPlayer* p = players.back().get();
        // All players so far are updated together, so those already seated go on talking while the
        // next one joins.
        std::vector<JoiningPlayer*> all;
        for (auto& q : players)
            all.push_back(q.get());
        runUntil(b, all, [&] { return p->client.connected() || p->client.failed(); });
    }
    EXPECT_TRUE(players[0]->client.connected());
    EXPECT_TRUE(players[1]->client.connected());
    EXPECT_TRUE(players[2]->client.failed());
    EXPECT_EQ(players[2]->client.statusLine(), refusalText(kRefusedFull));
    EXPECT_EQ(b.host.clientCount(), 2u) << "the limit counts the host's own player";

    // A raw guest that slips past the transport's count is refused by the host itself.
    HostBench small;
    small.host.setPlayerLimit(2);
    ASSERT_TRUE(small.start());
    EXPECT_EQ(small.join(small.guest(), "first"), 1);
    HostGuest& late = small.guest();
    late.sendGame(joinPacket("second"));
    small.step(10);
    bool told = false;
    for (const auto& p : late.packets)
        told = told || (p.size() == 3 && p[1] == packet::JoinRefused && p[2] == kRefusedFull);
    EXPECT_EQ(late.welcomedAs(), 0);
    EXPECT_TRUE(told || !late.link.relayReady()) << "refused by the transport or by the host, never left waiting";
}

// A relayed client's direct path is found by its player id; an id nobody
// holds has none to set, read or clear.
TEST(HostConnections, DirectPathsOfRelayedClientsAreFoundByPlayerId)
{
    testsupport::TempHome home("host_direct_paths");
    RelayServer relay;
    RelayConfig config;
    config.port = 0;
    config.bindHost = "127.0.0.1";
    ASSERT_TRUE(relay.start(config));
    Host host;
    // Direct paths are switched off here and on the client below, so none can come about by
    // itself. Any path seen later is the one the test set.
    host.transport().punchEnabled = false;
    ASSERT_TRUE(host.startRelay("127.0.0.1", relay.localPort(), 5, RelaySessionOptions{}));
    PlayerState local, guest;
    local.pos = guest.pos = {4.0f, 70.0f, -2.0f};
    double now = 1.0;
    Client client;
    client.setPunchEnabled(false);
    // The seed must be filled before derive, which makes the keys from it. The client is given the
    // public key and a function that signs, not the seed itself.
    account::Identity relayed;
    relayed.seed.fill(5);
    relayed.derive();
    client.setAccount(relayed.publicKey, [&relayed](const std::vector<uint8_t>& m) { return relayed.sign(m); });
    // Runs relay, host and client once a frame on a shared clock, in that order, so what the host
    // sends can go on through the relay. It gives up after 400 frames, which is 8 s on that clock.
    auto frameUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            now += 0.02;
            relay.update(now);
            host.update(now, local);
            client.update(now, guest);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    };
    // The host has to be registered at the relay first, as the invite uses its session code.
    ASSERT_TRUE(frameUntil([&] { return host.relayReady(); }));
    ASSERT_TRUE(client.connectInvite(host.sessionCode(), "127.0.0.1", relay.localPort(), "", "relayed", ""));
    ASSERT_TRUE(frameUntil([&] { return client.connected(); }));
    const uint8_t id = client.myId();
    EXPECT_EQ(host.guestAccount(id), std::optional<Key32>(relayed.publicKey))
        << "a relayed joiner proves its account over its session as a direct one does";
    // The client is the only guest, so the id after its own is free. Setting a path for it fails,
    // reading gives false and clearing does nothing.
    const uint8_t nobody = static_cast<uint8_t>(id + 1);
    const Address clientAddr = Address::resolve("127.0.0.1", client.transport().localPort());

    EXPECT_FALSE(host.clientDirectPath(id));
    EXPECT_FALSE(host.setClientDirectPath(nobody, clientAddr)) << "no client holds that id";
    EXPECT_FALSE(host.clientDirectPath(nobody));
    host.clearClientDirectPath(nobody);
    EXPECT_FALSE(host.setClientDirectPath(id, Address{})) << "the transport refuses an empty address";
    EXPECT_FALSE(host.clientDirectPath(id));

    // Only now, with a held id and a real address, does setting succeed. The checks before and
    // after show that the refused attempts left nothing behind and that clearing undoes the path.
    ASSERT_TRUE(host.setClientDirectPath(id, clientAddr));
    EXPECT_TRUE(host.clientDirectPath(id));
    host.clearClientDirectPath(id);
    EXPECT_FALSE(host.clientDirectPath(id));
}

// The shortest join a host reads, a protocol byte and an empty name, is still
// answered with why it is refused rather than left unanswered.
TEST(HostConnections, TheShortestJoinIsToldWhyItIsRefused)
{
    struct Case {
        uint8_t protocol;
        uint8_t reason;
    };
    // Both joins have an empty name, yet the first is told about the build: the protocol is
    // checked before the name. A guest with another build therefore hears the reason that matters
    // to it.
    const Case cases[] = {
        {static_cast<uint8_t>(kProtocolVersion + 1), kRefusedBuild},
        {kProtocolVersion, kRefusedName},
    };
    HostBench b;
    ASSERT_TRUE(b.start());
    for (const Case& c : cases) {
        HostGuest& g = b.guest();
        const std::vector<uint8_t> join = joinPacket("", c.protocol);
        // Marker, type, protocol and two bytes of length for the empty name. Should the join's
        // layout change, this stops the test before it checks something other than the shortest
        // join.
        ASSERT_EQ(join.size(), 5u);
        g.sendGame(join);
        bool told = false;
        for (int i = 0; i < 100 && !told; ++i) {
            b.step();
            for (const auto& p : g.packets)
                told = told || (p.size() == 3 && p[1] == packet::JoinRefused && p[2] == c.reason);
        }
        EXPECT_TRUE(told) << "protocol " << int(c.protocol);
        EXPECT_EQ(g.welcomedAs(), 0);
    }
}

// The account a joiner names is the host's to keep only when the joiner signed
// this very session's key with it: a proof lifted from another session, a
// signature of another key, a cut tail or none at all leave a stranger, who is
// seated all the same.
TEST(HostConnections, AJoinersAccountIsBelievedOnlyOnItsProofForThisSession)
{
    // Fixed seeds give the same keys on every run, and two different ones give two accounts.
    account::Identity owner, other;
    owner.seed.fill(3);
    owner.derive();
    other.seed.fill(4);
    other.derive();
    struct Case {
        const char* what;
        // A function and not ready bytes, because the proof signs the session's key, and that is
        // known only once the guest's link exists.
        std::function<std::vector<uint8_t>(const Key32& session)> tail;
        bool believed;
    };
    // The block is one byte of kind, then the account's public key, then the signature. Passing
    // another kind gives a block that is right in all but its first byte.
    const auto block = [](const Key32& key, const Signature& proof, uint8_t kind = kJoinAccountBlock) {
        std::vector<uint8_t> out{kind};
        out.insert(out.end(), key.begin(), key.end());
        out.insert(out.end(), proof.begin(), proof.end());
        return out;
    };
    Key32 elsewhere{};
    elsewhere.fill(9);
    // The first row is the only one believed, and the others each break one link in the chain: the
    // session signed for, the signing account, the message signed, the length or the kind. The
    // presence signature shows that a proof made for another purpose with the same keys does not
    // count.
    const Case cases[] = {
        {"signed over this session's key", [&](const Key32& k) { return block(owner.publicKey, owner.sign(guestAccountMessage(k))); }, true},
        {"no account at all", [](const Key32&) { return std::vector<uint8_t>{}; }, false},
        {"a proof of another session", [&](const Key32&) { return block(owner.publicKey, owner.sign(guestAccountMessage(elsewhere))); }, false},
        {"signed by another account than it names", [&](const Key32& k) { return block(owner.publicKey, other.sign(guestAccountMessage(k))); }, false},
        {"a presence signature of the same key", [&](const Key32& k) { return block(owner.publicKey, owner.sign(presenceMessage(k))); }, false},
        {"a tail cut short", [&](const Key32& k) {
             std::vector<uint8_t> t = block(owner.publicKey, owner.sign(guestAccountMessage(k)));
             t.pop_back();
             return t;
         }, false},
        {"a tail of another kind", [&](const Key32& k) { return block(owner.publicKey, owner.sign(guestAccountMessage(k)), 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostBench b;
        ASSERT_TRUE(b.start());
        HostGuest& g = b.guest();
        // The join is built with its profile, since the account block comes after the pronouns and
        // politics.
        std::vector<uint8_t> join = joinPacket("ada", kProtocolVersion, true);
        const std::vector<uint8_t> tail = c.tail(g.link.publicKey());
        join.insert(join.end(), tail.begin(), tail.end());
        g.sendGame(join);
        for (int i = 0; i < 200 && g.welcomedAs() == 0; ++i)
            b.step();
        // All the cases expect a seat. A bad proof costs the guest its account and not its place.
        ASSERT_EQ(g.welcomedAs(), 1);
        const std::optional<Key32> account = b.host.guestAccount(1);
        EXPECT_EQ(account.has_value(), c.believed);
        if (account) {
            EXPECT_EQ(*account, owner.publicKey);
        }
    }
}

// A joiner the game holds hears nothing of the host, its welcome included,
// however often it asks, until the game lets it in where it put it.
TEST(HostConnections, AHeldJoinerHearsNothingUntilTheGameLetsItIn)
{
    HostBench b;
    // The hold is set from inside the join callback, which runs before the welcome goes out. Set
    // any later, the welcome could already be on its way.
    b.host.onClientJoined = [&b](uint8_t id, const std::string&) { b.host.holdWelcome(id); };
    ASSERT_TRUE(b.start());
    HostGuest& g = b.guest();
    // Five joins over one link still make one seat, and a repeated join would normally be welcomed
    // again, so this also tests that the hold covers the repeats.
    for (int i = 0; i < 5; ++i) {
        g.sendGame(joinPacket("held"));
        b.step(10);
    }
    EXPECT_EQ(b.host.clientCount(), 1u);
    EXPECT_TRUE(g.packets.empty()) << g.packets.size() << " packets reached a held joiner";
    EXPECT_TRUE(b.host.clientStates().empty()) << "a held joiner stands nowhere yet";
    // The guest has to be placed before the welcome is let go, as the welcome carries the position
    // to spawn at.
    ASSERT_TRUE(b.host.transitionClient(1, 1, {8.5f, 40.0f, -3.5f}));
    b.host.releaseWelcome(1);
    b.step(5);
    ASSERT_EQ(g.welcomedAs(), 1);
    std::vector<uint8_t> w;
    for (const std::vector<uint8_t>& p : g.packets)
        if (p.size() >= 2 && p[1] == 2)
            w = p;
    // The position starts at byte 7, after marker, type, id and four bytes of seed.
    ByteReader r(w.data() + 7, w.size() - 7);
    EXPECT_EQ(readVec3(r), glm::vec3(8.5f, 40.0f, -3.5f)) << "the welcome names where the game put it";
    EXPECT_EQ(b.host.clientDimension(1), 1);
    EXPECT_EQ(b.host.clientStates().size(), 1u);
    // Letting in one not held, or nobody, sends nothing more.
    const auto welcomes = [&g] {
        size_t n = 0;
        for (const std::vector<uint8_t>& p : g.packets)
            n += p.size() >= 2 && p[1] == 2 ? 1 : 0;
        return n;
    };
    // Guest 1 is no longer held and nobody has id 9. Both calls must do nothing, so the number of
    // welcomes stays at one.
    b.host.releaseWelcome(1);
    b.host.releaseWelcome(9);
    b.step(5);
    EXPECT_EQ(welcomes(), 1u);
}

// A host stopped and started again seats guests from the first id, as a fresh one does.
TEST(HostConnections, ARestartedHostSeatsGuestsAgain)
{
    HostBench b;
    ASSERT_TRUE(b.start());
    EXPECT_EQ(b.join(b.guest(), "before"), 1);
    b.host.stop();
    // The old guests' links belong to the session that was stopped. References to them end here,
    // and the next guest opens its link to the port of the new start.
    b.guests.clear();
    ASSERT_TRUE(b.start());
    EXPECT_EQ(b.join(b.guest(), "after"), 1);
    EXPECT_EQ(b.host.clientCount(), 1u);
}

// One seat per account: a second join that proves an account already seated
// is refused and told why; another account, or a stranger, is seated beside
// it, and the account is seated again once its first seat has left.
TEST(HostConnections, AnAccountHoldsOneSeatAtATime)
{
    account::Identity owner, other;
    owner.seed.fill(6);
    owner.derive();
    other.seed.fill(7);
    other.derive();
    HostBench b;
    ASSERT_TRUE(b.start());
    // Returns the id when seated, -1 when refused because the account is already seated, and 0
    // when neither answer came. A refusal for any other reason therefore shows as 0 and fails the
    // test. With no account given, the join simply has no block.
    const auto join = [&b](HostGuest& g, const std::string& name, const account::Identity* who) {
        std::vector<uint8_t> bytes = joinPacket(name, kProtocolVersion, true);
        if (who != nullptr) {
            bytes.push_back(kJoinAccountBlock);
            bytes.insert(bytes.end(), who->publicKey.begin(), who->publicKey.end());
            // The proof is signed for this guest's own link, so it is valid each time. What
            // refuses the second join is the seat already taken, not a bad proof.
            const Signature proof = who->sign(guestAccountMessage(g.link.publicKey()));
            bytes.insert(bytes.end(), proof.begin(), proof.end());
        }
        g.sendGame(bytes);
        bool refused = false;
        for (int i = 0; i < 200 && g.welcomedAs() == 0 && !refused; ++i) {
            b.step();
            for (const auto& p : g.packets)
                refused = refused || (p.size() == 3 && p[1] == packet::JoinRefused && p[2] == kRefusedAccountSeated);
        }
        return refused ? -1 : static_cast<int>(g.welcomedAs());
    };
    HostGuest& first = b.guest();
    ASSERT_EQ(join(first, "ada", &owner), 1);
    // The name differs from the first guest's, so the rule against names in use is not what
    // refuses it.
    EXPECT_EQ(join(b.guest(), "ada2", &owner), -1) << "the account is seated already";
    EXPECT_EQ(join(b.guest(), "bea", &other), 2) << "another account sits beside it";
    EXPECT_EQ(join(b.guest(), "cy", nullptr), 3) << "so does a stranger";
    EXPECT_EQ(b.host.clientCount(), 3u);
    // The first guest leaves, which frees its account and its id together. The same account then
    // sits again as guest 1, while 2 and 3 are still held.
    first.sendGame({kGamePacketMarker, 5});
    b.step(5);
    EXPECT_EQ(join(b.guest(), "ada3", &owner), 1) << "its seat left, the account sits again";
}


// Stopping ends the session's worlds but leaves the host's word on where it
// is: the replicated worlds are emptied and each knows its own dimension
// again, while the world epoch and dimension stand until the next start.
TEST(HostConnections, StopEmptiesTheWorldsAndLeavesTheHostsWordForTheNextStart)
{
    HostBench b;
    ASSERT_TRUE(b.start());
    MobState mob;
    mob.id = 9;
    mob.dimension = 5;
    b.host.setDimensionSnapshot(5, TornadoState{}, CataclysmSnapshot{}, {mob});
    // A snapshot from dimension 3 moves the host's word on where it is, which raises the epoch
    // from the 1 of a fresh start to 2. That gives stop something to leave standing.
    CataclysmSnapshot there;
    there.sourceDimension = 3;
    b.host.setCataclysmSnapshot(there);
    ASSERT_EQ(b.host.hostWorldEpoch(), 2u);
    ASSERT_EQ(b.host.replicatedWorld(5).mobs.size(), 1u);

    b.host.stop();
    EXPECT_EQ(b.host.hostWorldEpoch(), 2u) << "stop leaves the world epoch";
    // Covers dimensions 0 to 14. Emptying a world must also put its own number back into its
    // cataclysm record, and a plain reset to zero would get that right only for dimension 0.
    for (uint8_t d = 0; d < 15; ++d) {
        EXPECT_TRUE(b.host.replicatedWorld(d).mobs.empty()) << int(d);
        EXPECT_EQ(b.host.replicatedWorld(d).cataclysm.sourceDimension, d) << "each world knows its own dimension";
    }

    // Filled again while the host is stopped, so the empty world after the start shows that start
    // clears the worlds itself and does not rely on stop having done it.
    b.host.setDimensionSnapshot(5, TornadoState{}, CataclysmSnapshot{}, {mob});
    ASSERT_TRUE(b.start());
    EXPECT_EQ(b.host.hostWorldEpoch(), 1u) << "a start begins the word anew";
    EXPECT_TRUE(b.host.replicatedWorld(5).mobs.empty()) << "and the worlds";
    EXPECT_EQ(b.host.replicatedWorld(5).cataclysm.sourceDimension, 5);
}

} // namespace tevak2::net
