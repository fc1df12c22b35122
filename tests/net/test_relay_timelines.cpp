// The transport's control traffic over a scripted clock, written out whole:
// a relay host's registration, retries, backoff, heartbeats and details; a
// joiner's resolves and joins; punch probes; directory queries; a direct join
// and the direct host's cookies; the relay server's view of a session's life,
// its cookies and listings. Loopback relays of the tests' own log every
// datagram and answer only while their script says so.

#include "support/FakeRelay.h"
#include "support/RecordedText.h"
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
    bool open() { return m_socket.open(0, "127.0.0.1"); }
    uint16_t port() const { return m_socket.localPort(); }

    // Answers to each kind of message; unset kinds go unanswered.
    std::function<std::vector<uint8_t>(RelayMsg, ByteReader&)> answer;
    std::string log;

    void pump(double now)
    {
        uint8_t buf[1500];
        Address from;
        for (int n; (n = m_socket.recv(buf, sizeof buf, from)) > 0;) {
            if (m_firstPort == 0)
                m_firstPort = from.port;
            if (from.port != m_lastPort && m_lastPort != 0)
                ++m_ports;
            m_lastPort = from.port;
            char line[96];
            std::snprintf(line, sizeof line, "%7.2f port#%d code %d bytes %d\n", now, m_ports, buf[1], n);
            log += line;
            if (n < 2 || buf[0] != kRelayMarker || !answer)
                continue;
            ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
            const std::vector<uint8_t> reply = answer(static_cast<RelayMsg>(buf[1]), r);
            if (!reply.empty())
                m_socket.send(from, reply.data(), reply.size());
        }
    }

private:
    UdpSocket m_socket;
    uint16_t m_firstPort = 0;
    uint16_t m_lastPort = 0;
    int m_ports = 0;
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

TEST(RelayTimelines, AHostRegistersRetriesBacksOffBeatsAndComesBack)
{
    testsupport::TempHome home("relay-timeline-host");
    TimelineRelay relay;
    ASSERT_TRUE(relay.open());
    bool answering = false;
    bool stray = false;
    uint64_t sessionId = 0x0102030405060708ull;
    std::string text;
    relay.answer = [&](RelayMsg code, ByteReader& r) -> std::vector<uint8_t> {
        if (code == RelayMsg::Register) {
            const uint16_t protocol = r.u16();
            const uint32_t build = r.u32();
            std::string name;
            readString(r, name, 200);
            const uint8_t isPublic = r.u8(), password = r.u8(), pvp = r.u8(), seats = r.u8();
            char line[160];
            std::snprintf(line, sizeof line, "  register protocol %u build %u name %zu '%.8s' public %u password %u pvp %u seats %u rest %zu\n",
                          protocol, build, name.size(), name.c_str(), isPublic, password, pvp, seats, r.remaining());
            relay.log += line;
        }
        if (code == RelayMsg::Metadata) {
            const uint64_t session = r.u64();
            std::string name;
            readString(r, name, 200);
            const uint8_t isPublic = r.u8(), password = r.u8(), pvp = r.u8(), seats = r.u8(), players = r.u8();
            char line[160];
            std::snprintf(line, sizeof line, "  metadata %llx name %zu public %u password %u pvp %u seats %u players %u rest %zu\n",
                          static_cast<unsigned long long>(session), name.size(), isPublic, password, pvp, seats,
                          players, r.remaining());
            relay.log += line;
        }
        if (code == RelayMsg::Register && r.remaining() >= 128) {
            char line[64];
            std::snprintf(line, sizeof line, "  account %02x signature %02x\n", r.data[r.pos + 32 + 32 - 1],
                          r.data[r.pos + 127]);
            relay.log += line;
        }
        if (code == RelayMsg::Heartbeat) {
            const uint64_t session = r.u64();
            const uint32_t peer = r.u32();
            const uint8_t players = r.u8();
            char line[96];
            std::snprintf(line, sizeof line, "  heartbeat %llx peer %u players %u\n",
                          static_cast<unsigned long long>(session), peer, players);
            relay.log += line;
        }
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
    // Unanswered: a register a second, a new port after each few, then one each backoff.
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
    testsupport::expectMatchesRecord("relay_host_timeline", text);
}

TEST(RelayTimelines, AJoinerResolvesJoinsAgainAndHearsARefusal)
{
    testsupport::TempHome home("relay-timeline-client");
    TimelineRelay relay;
    ASSERT_TRUE(relay.open());
    const KeyPair hostKeys = keyPairFromSecret(Key32{7, 7, 7});
    int resolveAnswer = -1; // -1 silent, else the status sent back
    std::string text;
    relay.answer = [&](RelayMsg code, ByteReader& r) -> std::vector<uint8_t> {
        if (code == RelayMsg::Resolve) {
            std::string sessionCode;
            readString(r, sessionCode, 64);
            const uint16_t protocol = r.u16();
            const uint32_t build = r.u32();
            char line[128];
            std::snprintf(line, sizeof line, "  resolve '%s' protocol %u build %u rest %zu\n", sessionCode.c_str(),
                          protocol, build, r.remaining());
            relay.log += line;
            if (resolveAnswer < 0)
                return {};
            ByteWriter w;
            w.u8(static_cast<uint8_t>(resolveAnswer));
            if (resolveAnswer == 0) {
                w.u64(0x0A0B0C0D0E0F1011ull);
                w.u32(9);
                writeKey(w, hostKeys.publicKey.data());
            }
            return relayReply(RelayMsg::Resolved, w.data);
        }
        if (code == RelayMsg::Join) {
            const uint64_t session = r.u64();
            const uint32_t peer = r.u32();
            r.pos += 32;
            const std::vector<uint8_t> frame = readFrame(r);
            char line[128];
            std::snprintf(line, sizeof line, "  join %llx peer %u frame %zu rest %zu\n",
                          static_cast<unsigned long long>(session), peer, frame.size(), r.remaining());
            relay.log += line;
        }
        return {};
    };
    ParsedInvite invite;
    invite.relayHost = "127.0.0.1";
    invite.relayPort = relay.port();
    invite.code = "ABCD2345WXYZ";
    DatagramTransport client;
    ASSERT_TRUE(client.openRelayClient(invite, "pw", "Ann", "install-1"));
    // Unheard: a resolve a second, a new port after each few, three new ports at most.
    runTimeline(client, relay, 1.0, 24.0, text);
    // Found: the join goes out, and again while its answer does not come.
    resolveAnswer = 0;
    runTimeline(client, relay, 24.25, 32.0, text);

    // A code the relay does not know is refused at its first answer.
    DatagramTransport lost;
    resolveAnswer = kRefusedNotFound;
    ASSERT_TRUE(lost.openRelayClient(invite, "", "Bob", ""));
    runTimeline(lost, relay, 1.0, 6.0, text);
    testsupport::expectMatchesRecord("relay_client_timeline", text);
}

// Every probe a joiner fires at the candidates the relay introduced, by the
// joiner's clock: the five probes of an attempt, the hold-offs between
// attempts, and the candidates an introduction may not name.
TEST(RelayTimelines, PunchProbesAtEachOffsetAndTheHoldOffsBetween)
{
    testsupport::TempHome home("relay-timeline-punch");
    testsupport::FakeRelay relay;
    ASSERT_TRUE(relay.open("127.0.0.1"));
    DatagramTransport host;
    DatagramTransport client;
    host.punchEnabled = false;
    double now = 1.0;
    const auto step = [&] {
        now += 0.05;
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
    relay.punchCandidates = {deadAt[0], Address{}, portless, deadAt[1]};
    const double start = now;
    int requests = relay.punchRequests;
    std::string text;
    char line[128];
    for (int i = 0; i < 1300; ++i) {
        step();
        if (i == 900) {
            // Nine candidates are more than an introduction may carry: all are passed over.
            relay.punchCandidates.assign(9, deadAt[0]);
            text += "nine candidates from here\n";
        }
        if (relay.punchRequests != requests) {
            std::snprintf(line, sizeof line, "%6.2f request\n", now - start);
            text += line;
            requests = relay.punchRequests;
        }
        for (int k = 0; k < 2; ++k) {
            uint8_t buf[1500];
            Address from;
            for (int n; (n = dead[k].recv(buf, sizeof buf, from)) > 0;) {
                ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
                const uint64_t session = r.u64();
                const uint32_t peer = r.u32();
                const std::vector<uint8_t> frame = readFrame(r);
                std::snprintf(line, sizeof line, "%6.2f probe at %d code %d bytes %d session %llx peer %u frame %zu\n",
                              now - start, k, buf[1], n, static_cast<unsigned long long>(session), peer,
                              frame.size());
                text += line;
            }
        }
    }
    EXPECT_FALSE(client.hasDirectPath(client.localPeerId()));
    testsupport::expectMatchesRecord("relay_punch_timeline", text);
}

// A directory query's bytes, what each listing datagram reads as (whole, cut at
// each field, from another address), its ping and its time-out.
TEST(RelayTimelines, DirectoryQueriesListingsAndTheirTimeOut)
{
    UdpSocket relay;
    UdpSocket stranger;
    ASSERT_TRUE(relay.open(0, "127.0.0.1") && stranger.open(0, "127.0.0.1"));
    std::string text;
    char line[192];
    const auto heard = [&](Address& from) {
        uint8_t buf[1500];
        std::string got;
        for (int n; (n = relay.recv(buf, sizeof buf, from)) > 0;) {
            std::snprintf(line, sizeof line, "query code %d bytes %d:", buf[1], n);
            got += line;
            for (int i = 2; i < std::min(n, 12); ++i) {
                std::snprintf(line, sizeof line, " %02x", buf[i]);
                got += line;
            }
            if (n > 45) {
                std::snprintf(line, sizeof line, " .. key byte %02x %02x", buf[13], buf[n - 1]);
                got += line;
            }
            got += "\n";
        }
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
        w.data.resize(std::min(w.data.size(), cut));
        return w.data;
    };
    const auto send = [&](UdpSocket& from, const Address& to, const std::vector<uint8_t>& d) {
        from.send(to, d.data(), d.size());
    };

    RelayDirectory dir;
    EXPECT_FALSE(dir.query("", 1));
    text += "no host: done " + std::to_string(dir.done() ? 1 : 0) + " '" + dir.error() + "'\n";
    ASSERT_TRUE(dir.query("127.0.0.1", relay.localPort()));
    dir.update(10.0);
    Address client;
    text += heard(client);
    dir.update(10.1);
    text += heard(client) + "asked once\n";
    const std::string name = std::string("Good\x1b[31m ") + std::string(70, 'n');
    // Whole, then cut inside each field: the code, name, seats, flags, versions and key.
    for (size_t cut : {200u, 2u, 5u, 20u, 98u, 99u, 100u, 101u, 102u, 104u, 108u, 139u, 140u})
        send(relay, client, listing("ABCD2345WXYZ", name, cut));
    send(stranger, client, listing("FORGED000000", "x", 200));
    ByteWriter end;
    writeHeader(end, RelayMsg::EndOfList);
    dir.update(10.2);
    text += "before the end: done " + std::to_string(dir.done() ? 1 : 0) + "\n";
    send(relay, client, end.data);
    dir.update(10.2505);
    text += "done " + std::to_string(dir.done() ? 1 : 0) + " error '" + dir.error() + "' listings " +
            std::to_string(dir.listings().size()) + "\n";
    for (const ServerListing& l : dir.listings()) {
        std::snprintf(line, sizeof line, "  '%s' '%s' %u/%u password %d pvp %d ping %u protocol %u build %u key %02x %02x\n",
                      l.code.c_str(), l.name.c_str(), l.players, l.maxPlayers, l.passwordRequired ? 1 : 0,
                      l.pvp ? 1 : 0, l.pingMs, l.protocol, l.build, l.accountPublic[0], l.accountPublic[31]);
        text += line;
    }

    // A finished query reads nothing more.
    send(relay, client, listing("LATE00000000", "late", 200));
    dir.update(10.5);
    text += "after the end: listings " + std::to_string(dir.listings().size()) + "\n";

    // Friends: at most 32 keys go out; an unanswered query ends after ten seconds.
    std::vector<std::array<uint8_t, 32>> keys(40);
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i].fill(static_cast<uint8_t>(i));
    ASSERT_TRUE(dir.queryFriends("127.0.0.1", relay.localPort(), keys));
    for (double now : {50.0, 55.0, 60.0, 60.01}) {
        dir.update(now);
        text += heard(client);
        std::snprintf(line, sizeof line, "%.2f done %d error '%s'\n", now, dir.done() ? 1 : 0, dir.error().c_str());
        text += line;
    }
    ASSERT_TRUE(dir.queryFriends("127.0.0.1", relay.localPort(), {keys[1]}));
    dir.update(70.0);
    text += heard(client);
    send(relay, client, listing("ABCD2345WXYZ", "late", 200));
    dir.update(80.5);
    std::snprintf(line, sizeof line, "timed out with a listing: done %d error '%s' listings %zu\n", dir.done() ? 1 : 0,
                  dir.error().c_str(), dir.listings().size());
    text += line;
    send(relay, client, listing("LATE00000000", "late", 200));
    send(relay, client, end.data);
    dir.update(81.0);
    text += "after the time-out: listings " + std::to_string(dir.listings().size()) + "\n";
    testsupport::expectMatchesRecord("relay_directory_queries", text);
}

// A direct join on a scripted clock through a tap that loses what the script
// says: the hellos and new ports while the host is unheard, the handshake, a
// host heard no more, and the host's idle peers going.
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
    std::string text;
    char line[128];
    size_t seenHost = 0, seenClient = 0;
    for (double now = 1.0; now <= 70.0; now += 0.25) {
        client.update(now);
        tap.pump([&](bool toHost) {
            for (const Loss& l : losses)
                if (now >= l.from && now < l.to && (toHost ? l.toHost : l.toClient))
                    return true;
            return false;
        });
        host.update(now);
        tap.pump([&](bool toHost) {
            for (const Loss& l : losses)
                if (now >= l.from && now < l.to && (toHost ? l.toHost : l.toClient))
                    return true;
            return false;
        });
        client.update(now);
        for (; seenHost < tap.seenToHost.size(); ++seenHost) {
            const std::vector<uint8_t>& d = tap.seenToHost[seenHost];
            std::snprintf(line, sizeof line, "%6.2f to host code %d bytes %zu\n", now, d.size() > 1 ? d[1] : -1,
                          d.size());
            text += line;
        }
        for (; seenClient < tap.seenToClient.size(); ++seenClient) {
            const std::vector<uint8_t>& d = tap.seenToClient[seenClient];
            std::snprintf(line, sizeof line, "%6.2f to client code %d bytes %zu\n", now, d.size() > 1 ? d[1] : -1,
                          d.size());
            text += line;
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
            std::snprintf(line, sizeof line, "%6.2f client ready %d peer %u rejection %d host peers %zu heard %d\n",
                          now, client.relayReady() ? 1 : 0, client.localPeerId(), client.rejection(), host.peerCount(),
                          heard);
            text += line;
        }
    }
    testsupport::expectMatchesRecord("direct_join_timeline", text);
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
    std::string text;
    char line[192];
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
        const RelayHealth h = relay.health();
        const RelayServer::Session* s = relay.byCode(host.sessionCode());
        std::snprintf(line, sizeof line,
                      "%5.1f sessions %u peers %u reg %llu res %llu data %llu bytes %llu up %u players %d ready %d%d%d\n",
                      now, h.sessions, h.peers, static_cast<unsigned long long>(h.registrations),
                      static_cast<unsigned long long>(h.resolves), static_cast<unsigned long long>(h.dataForwarded),
                      static_cast<unsigned long long>(h.bytesForwarded), h.uptime, s ? s->players : -1,
                      host.relayReady() ? 1 : 0, a.relayReady() ? 1 : 0, b.relayReady() ? 1 : 0);
        text += line;
        if (static_cast<int>(now) % 10 == 0) {
            const uint8_t ask[2] = {kRelayMarker, static_cast<uint8_t>(RelayMsg::Health)};
            probe.send(relayAt, ask, sizeof ask);
            relay.update(now);
            Address src;
            for (int n; (n = probe.recv(buf, sizeof buf, src)) > 0;) {
                ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
                const uint32_t sessions = r.u32(), peers = r.u32();
                const uint64_t reg = r.u64(), res = r.u64(), intro = r.u64(), data = r.u64(), bytes = r.u64();
                const uint32_t up = r.u32();
                const uint16_t protocol = r.u16();
                const uint32_t build = r.u32();
                std::snprintf(line, sizeof line,
                              "  health code %d bytes %d: %u %u %llu %llu %llu %llu %llu %u %u %u\n", buf[1], n,
                              sessions, peers, static_cast<unsigned long long>(reg),
                              static_cast<unsigned long long>(res), static_cast<unsigned long long>(intro),
                              static_cast<unsigned long long>(data), static_cast<unsigned long long>(bytes), up,
                              protocol, build);
                text += line;
            }
        }
    }
    testsupport::expectMatchesRecord("relay_session_life", text);
}

// What a direct host sent back to one hello, the host stepped once.
struct CookieHelloReply {
    int datagrams = 0;
    int code = -1; // of the last datagram
    int bytes = 0;
    std::array<uint8_t, 16> cookie{};
};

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
        DatagramTransport host;
        ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
        UdpSocket flood, joiner, other, crowd[2];
        ASSERT_TRUE(flood.open(0, "127.0.0.1") && joiner.open(0, "127.0.0.1") && other.open(0, "127.0.0.1"));
        uint8_t who = 0;
        int floods = 0;
        const auto floodAt = [&](double now) {
            int answered = 0;
            for (int i = 0; i < 16; ++i)
                answered += directHelloOnce(host, flood, now, ++who, nullptr).datagrams;
            if (floods++ == 0) {
                EXPECT_EQ(answered, 4) << "one port's hellos past its burst of four go unanswered";
            }
        };
        const double first = c.fetchAt >= 0.0 ? c.fetchAt : c.askAt;
        const bool crowded = c.crowdFrom != nullptr && std::string(c.crowdFrom) == kThisMachine;
        if (c.crowdFrom != nullptr)
            for (UdpSocket& s : crowd) {
                if (!s.open(0, c.crowdFrom))
                    GTEST_SKIP() << "no second loopback address to crowd from";
                ASSERT_EQ(directHelloOnce(host, s, first, ++who, nullptr).code,
                          static_cast<int>(RelayMsg::DirectAccept));
            }
        std::array<uint8_t, 16> cookie{};
        if (c.fetchAt >= 0.0) {
            if (!crowded)
                floodAt(c.fetchAt);
            const CookieHelloReply fetched = directHelloOnce(host, joiner, c.fetchAt, ++who, nullptr);
            ASSERT_EQ(fetched.code, static_cast<int>(RelayMsg::CookieChallenge));
            cookie = fetched.cookie;
        }
        if (c.echo == Echo::Damaged)
            cookie[15] ^= 1;
        if (c.floodAtAsk)
            floodAt(c.askAt);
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
        cfg.port = 0;
        cfg.bindHost = "127.0.0.1";
        cfg.requireCookie = true;
        ASSERT_TRUE(relay.start(cfg));
        const Address relayAt = Address::resolve("127.0.0.1", relay.localPort());
        UdpSocket host, other;
        ASSERT_TRUE(host.open(0, "127.0.0.1") && other.open(0, "127.0.0.1"));
        struct Reply {
            int code = -1, bytes = 0;
            std::array<uint8_t, 16> cookie{};
        };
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
            ASSERT_EQ(relay.sessionCount(), 0u);
            cookie = first.cookie;
        }
        if (c.echo == Echo::Damaged)
            cookie[0] ^= 0x80;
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
    const std::string told = "[warn]  relay: rejected encrypted data for peer 858993459 (session/key/replay)";
    const auto counted = [](int n) {
        return "[warn]  relay: rejected " + std::to_string(n) +
               " more datagrams in the last 5 s (session/key/replay/source)";
    };
    struct Case {
        const char* what;
        std::vector<double> sends;                         // the clock steps by half seconds
        std::vector<std::pair<double, std::string>> lines; // what the log tells, by the clock
    };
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
        for (double now = 1.0; now <= 27.0; now += 0.5) {
            testing::internal::CaptureStderr();
            for (double t : c.sends)
                if (t >= now - 0.25 && t < now + 0.25) {
                    stranger.send(hostAt, forged.data(), forged.size());
                    host.update(now);
                }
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
    const Case cases[] = {
        {"a forged answer at the clock's first moment", 0.0, 1, false, -1, 3.25},
        {"a forged answer later on the clock", 1.0, 1, false, -1, 3.25},
        {"forged answers to every hello keep the first one's grace", 0.0, 1, true, -1, 3.25},
        {"a forged answer to the second hello", 0.0, 2, false, -1, 4.5},
        {"a true answer within the grace", 0.0, 1, false, 2.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::UdpTap tap;
        ASSERT_TRUE(tap.open("127.0.0.1", hostAt));
        DatagramTransport client;
        ASSERT_TRUE(client.openDirectClient(tap.address()));
        double now = c.start;
        int hellos = 0;
        double refusedAt = -1.0;
        for (; now <= c.start + 5.0; now += 0.25) {
            client.update(now);
            const size_t seen = tap.seenToHost.size();
            tap.pump([&](bool toHost) { return toHost && (c.trueFrom < 0.0 || now < c.start + c.trueFrom); });
            for (size_t i = seen; i < tap.seenToHost.size(); ++i)
                if (tap.seenToHost[i][1] == static_cast<uint8_t>(RelayMsg::DirectHello) &&
                    (++hellos == c.forgedFrom || (c.forgedEach && hellos > c.forgedFrom)))
                    tap.injectToClient(forged.data);
            host.update(now);
            tap.pump();
            client.update(now);
            if (refusedAt < 0.0 && client.rejection() != 0)
                refusedAt = now;
        }
        EXPECT_EQ(refusedAt, c.refusedAt < 0.0 ? -1.0 : c.start + c.refusedAt);
        if (c.refusedAt < 0.0) {
            EXPECT_TRUE(client.relayReady()) << "the true host's answer seals the join";
        } else {
            EXPECT_FALSE(client.relayReady());
            EXPECT_EQ(client.rejection(), kRefusedUnverified);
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
        client.punchEnabled = !c.punched;
        UdpSocket stranger, candidate;
        ASSERT_TRUE(stranger.open(0, "127.0.0.1") && candidate.open(0, "127.0.0.1"));
        relay.punchCandidates = {Address::resolve("127.0.0.1", candidate.localPort())};
        double now = 1.0;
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
        const auto invite = parseInvite(host.invite(), "", 0);
        ASSERT_TRUE(invite.has_value());
        ASSERT_TRUE(client.openRelayClient(*invite, "", "c", "install-c"));
        for (int i = 0; i < 200 && !(client.relayReady() && host.hasPeer(client.localPeerId())); ++i)
            step();
        const uint32_t id = client.localPeerId();
        const Address clientAt = Address::resolve("127.0.0.1", client.localPort());
        if (c.punched) {
            // The host that has no path to this joiner fans out through the relay.
            if (c.from != From::Relay) {
                ASSERT_TRUE(host.setDirectPath(id, clientAt));
            }
            ASSERT_TRUE(client.setDirectPath(id, Address::resolve("127.0.0.1", host.localPort())));
        } else {
            for (int i = 0; i < 200 && relay.punchRequests == 0; ++i)
                step();
            ASSERT_GT(relay.punchRequests, 0);
            step();
            ASSERT_FALSE(client.hasDirectPath(id));
        }
        const std::string text = "fan-out";
        std::vector<uint8_t> d = host.testForgedBroadcast(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        if (c.otherSession)
            d[2] ^= 1;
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
        for (int64_t n; (n = client.recv(buf, sizeof buf, from)) != 0;)
            if (n > 0)
                heard.emplace_back(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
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
            ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
            session = r.u64();
        }
    ASSERT_NE(session, 0u);
    struct Listed {
        std::string name;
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
        uint8_t isPublic, password, pvp, seats, players;
        std::vector<Listed> listed; // in the same pass, after the details
    };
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
        relay.update(now += 1.0);
        std::vector<Listed> listed;
        for (int n; (n = browser.recv(buf, sizeof buf, src)) > 0;) {
            if (buf[1] != static_cast<uint8_t>(RelayMsg::Listing))
                continue;
            ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
            r.str();
            Listed l;
            l.name = r.str();
            l.players = r.u8();
            l.seats = r.u8();
            l.password = r.u8();
            l.pvp = r.u8();
            listed.push_back(l);
        }
        ASSERT_EQ(listed.size(), c.listed.size());
        for (size_t i = 0; i < listed.size(); ++i)
            EXPECT_TRUE(listed[i] == c.listed[i])
                << "listed '" << listed[i].name << "' " << listed[i].players << "/" << listed[i].seats << " password "
                << listed[i].password << " pvp " << listed[i].pvp;
    }
}

} // namespace
} // namespace tevak2::net
