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

// A direct host under a flood of hellos asks for the cookie it handed out: a
// hello without one, with a damaged one, with one of another address, with the
// one of this time slice or the slice before, and one two slices old.
TEST(RelayTimelines, ALoadedDirectHostTakesOnlyItsOwnRecentCookie)
{
    testsupport::TempHome home("direct-cookie");
    DatagramTransport host;
    ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
    const Address hostAt = Address::resolve("127.0.0.1", host.localPort());
    UdpSocket flood, joiner, other;
    ASSERT_TRUE(flood.open(0, "127.0.0.1") && joiner.open(0, "127.0.0.1") && other.open(0, "127.0.0.1"));
    std::array<uint8_t, 16> cookie{};
    std::string text;
    char line[96];
    uint8_t who = 0;
    const auto hello = [&](UdpSocket& from, double now, const uint8_t* withCookie) {
        ByteWriter w;
        writeHeader(w, RelayMsg::DirectHello);
        ++who;
        const KeyPair kp = keyPairFromSecret(Key32{who, 1, 2, 3});
        writeKey(w, kp.publicKey.data());
        w.u16(kProtocolVersion);
        w.u32(kBuildVersion);
        for (int i = 0; i < 16; ++i)
            w.u8(static_cast<uint8_t>(who + i));
        if (withCookie != nullptr)
            w.data.insert(w.data.end(), withCookie, withCookie + 16);
        from.send(hostAt, w.data.data(), w.data.size());
        host.update(now);
        uint8_t buf[1500];
        Address src;
        std::string got;
        for (int n; (n = from.recv(buf, sizeof buf, src)) > 0;) {
            std::snprintf(line, sizeof line, " code %d bytes %d", buf[1], n);
            got += line;
            if (buf[1] == static_cast<uint8_t>(RelayMsg::CookieChallenge) && n >= 18)
                std::copy(buf + 2, buf + 18, cookie.begin());
        }
        return got.empty() ? std::string(" nothing") : got;
    };
    const auto ask = [&](UdpSocket& from, double now, const uint8_t* withCookie, const char* what) {
        const std::string got = hello(from, now, withCookie);
        std::snprintf(line, sizeof line, "%5.1f %s ->", now, what);
        text += line + got + "\n";
    };
    const auto floodOf = [&](double now) {
        int answered = 0;
        for (int i = 0; i < 16; ++i)
            answered += hello(flood, now, nullptr) == " nothing" ? 0 : 1;
        std::snprintf(line, sizeof line, "%5.1f sixteen hellos, %d answered\n", now, answered);
        text += line;
    };
    floodOf(9.5);
    ask(joiner, 9.5, nullptr, "no cookie");
    std::array<uint8_t, 16> damaged = cookie;
    const std::array<uint8_t, 16> slice0 = cookie;
    damaged[15] ^= 1;
    ask(joiner, 9.6, damaged.data(), "a damaged cookie");
    ask(other, 9.7, slice0.data(), "another address's cookie");
    ask(joiner, 9.8, slice0.data(), "its cookie");
    ask(joiner, 10.2, slice0.data(), "the last slice's cookie");
    ask(joiner, 10.3, nullptr, "no cookie in the next slice");
    const std::array<uint8_t, 16> slice1 = cookie;
    floodOf(20.0);
    ask(joiner, 20.1, slice0.data(), "a cookie two slices old");
    ask(joiner, 20.2, slice1.data(), "the last slice's cookie");
    // Once the flood is over a machine with handshakes still open is asked all the same.
    ask(other, 22.5, nullptr, "no cookie once the flood is over");
    testsupport::expectMatchesRecord("direct_cookie_hellos", text);
}

// A relay that asks hosts for a cookie takes the one it handed that address
// this minute or the minute before, and no other.
TEST(RelayTimelines, ARelayTakesARegistrationCookieOfThisMinuteOrTheOneBefore)
{
    RelayServer relay;
    RelayConfig cfg;
    cfg.port = 0;
    cfg.bindHost = "127.0.0.1";
    cfg.requireCookie = true;
    ASSERT_TRUE(relay.start(cfg));
    const Address relayAt = Address::resolve("127.0.0.1", relay.localPort());
    UdpSocket hosts[5];
    for (UdpSocket& h : hosts)
        ASSERT_TRUE(h.open(0, "127.0.0.1"));
    std::array<std::array<uint8_t, 16>, 5> cookies{};
    std::string text;
    char line[96];
    const auto reg = [&](int k, double now, const std::array<uint8_t, 16>* cookie, const char* what) {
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
        hosts[k].send(relayAt, w.data.data(), w.data.size());
        relay.update(now);
        uint8_t buf[1500];
        Address src;
        std::string got;
        for (int n; (n = hosts[k].recv(buf, sizeof buf, src)) > 0;) {
            std::snprintf(line, sizeof line, " code %d bytes %d", buf[1], n);
            got += line;
            if (buf[1] == static_cast<uint8_t>(RelayMsg::CookieChallenge) && n == 18)
                std::copy(buf + 2, buf + 18, cookies[static_cast<size_t>(k)].begin());
        }
        std::snprintf(line, sizeof line, "%6.1f host %d %s ->", now, k, what);
        text += line + (got.empty() ? std::string(" nothing") : got) + " sessions " +
                std::to_string(relay.sessionCount()) + "\n";
    };
    reg(0, 30.0, nullptr, "no cookie");
    const std::array<uint8_t, 16> first = cookies[0];
    reg(0, 31.0, &first, "this minute's cookie");
    reg(1, 59.0, nullptr, "no cookie");
    reg(2, 59.0, nullptr, "no cookie");
    std::array<uint8_t, 16> damaged = cookies[1];
    damaged[0] ^= 0x80;
    reg(1, 59.5, &damaged, "a damaged cookie");
    const std::array<uint8_t, 16> second = cookies[1];
    reg(1, 61.0, &second, "the minute before's cookie");
    const std::array<uint8_t, 16> third = cookies[2];
    reg(2, 121.0, &third, "a cookie two minutes old");
    reg(3, 121.0, nullptr, "no cookie");
    const std::array<uint8_t, 16> fourth = cookies[3];
    reg(4, 121.5, &fourth, "another address's cookie");
    reg(3, 121.6, &fourth, "its cookie");
    testsupport::expectMatchesRecord("relay_register_cookies", text);
}

// Refused datagrams are told once at once, then as one count per five seconds.
TEST(RelayTimelines, RefusedDatagramsAreToldOnceThenCountedPerInterval)
{
    testsupport::TempHome home("refused-frames");
    DatagramTransport host;
    ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
    const Address hostAt = Address::resolve("127.0.0.1", host.localPort());
    UdpSocket stranger;
    ASSERT_TRUE(stranger.open(0, "127.0.0.1"));
    std::vector<uint8_t> forged = {kRelayMarker, static_cast<uint8_t>(RelayMsg::Data)};
    forged.insert(forged.end(), 40, 0x33);
    std::string text;
    const double sends[] = {1.0, 1.5, 2.0, 3.0, 5.9, 6.0, 6.5, 10.9, 11.0, 11.1, 20.0, 26.0};
    for (double now = 1.0; now <= 27.0; now += 0.5) {
        int here = 0;
        for (double t : sends)
            if (t >= now - 0.25 && t < now + 0.25)
                ++here;
        testing::internal::CaptureStderr();
        for (int i = 0; i < here; ++i) {
            stranger.send(hostAt, forged.data(), forged.size());
            host.update(now);
        }
        host.update(now);
        const std::string err = testing::internal::GetCapturedStderr();
        std::istringstream lines(err);
        for (std::string l; std::getline(lines, l);)
            if (l.find("rejected") != std::string::npos) {
                char at[16];
                std::snprintf(at, sizeof at, "%5.1f ", now);
                text += at + l + "\n";
            }
    }
    testsupport::expectMatchesRecord("refused_datagram_lines", text);
}

// An answer to a direct hello whose signature does not hold is given three
// seconds for a true one to come, from a clock's first moment on.
TEST(RelayTimelines, AnUnverifiedDirectAnswerIsRefusedAfterItsGrace)
{
    testsupport::TempHome home("direct-unverified");
    std::string text;
    char line[160];
    for (const double start : {0.0, 1.0}) {
        UdpSocket fake;
        ASSERT_TRUE(fake.open(0, "127.0.0.1"));
        DatagramTransport client;
        ASSERT_TRUE(client.openDirectClient(Address::resolve("127.0.0.1", fake.localPort())));
        bool answered = false;
        for (double now = start; now <= start + 4.0; now += 0.25) {
            client.update(now);
            uint8_t buf[1500];
            Address from;
            for (int n; (n = fake.recv(buf, sizeof buf, from)) > 0;) {
                if (answered || buf[1] != static_cast<uint8_t>(RelayMsg::DirectHello))
                    continue;
                ByteWriter w;
                writeHeader(w, RelayMsg::DirectAccept);
                for (int i = 0; i < 32; ++i)
                    w.u8(static_cast<uint8_t>(i + 1));
                w.u64(7);
                w.u32(1);
                writeFrame(w, std::vector<uint8_t>(25, 9));
                w.data.insert(w.data.end(), 16 + 32 + 64, 0x42);
                fake.send(from, w.data.data(), w.data.size());
                answered = true;
            }
            client.update(now);
            std::snprintf(line, sizeof line, "%5.2f ready %d rejection %d\n", now, client.relayReady() ? 1 : 0,
                          client.rejection());
            text += line;
        }
        text += "  '" + client.rejectionText().substr(0, 44) + "'\n";
    }
    testsupport::expectMatchesRecord("direct_unverified_answer", text);
}

// Away from the relay a joiner takes the host's fan-out only from the host's
// punched address.
TEST(RelayTimelines, FanOutOffTheRelayComesOnlyFromThePunchedAddress)
{
    testsupport::TempHome home("fan-out-path");
    testsupport::FakeRelay relay;
    ASSERT_TRUE(relay.open("127.0.0.1"));
    DatagramTransport host, client;
    host.punchEnabled = client.punchEnabled = false;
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
    ASSERT_TRUE(host.setDirectPath(id, Address::resolve("127.0.0.1", client.localPort())));
    ASSERT_TRUE(client.setDirectPath(id, Address::resolve("127.0.0.1", host.localPort())));
    UdpSocket stranger;
    ASSERT_TRUE(stranger.open(0, "127.0.0.1"));
    std::string text;
    const auto heard = [&] {
        std::string got;
        uint8_t buf[1500];
        Route from;
        for (int64_t n; (n = client.recv(buf, sizeof buf, from)) != 0;)
            if (n > 0)
                got += " '" + std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(n)) + "'";
        return got.empty() ? std::string(" nothing") : got;
    };
    const std::string path = "over the punched path";
    host.broadcast(reinterpret_cast<const uint8_t*>(path.data()), path.size());
    step();
    text += "the host's fan-out:" + heard() + "\n";
    const std::string forged = "from a stranger";
    const std::vector<uint8_t> d = host.testForgedBroadcast(reinterpret_cast<const uint8_t*>(forged.data()), forged.size());
    stranger.send(Address::resolve("127.0.0.1", client.localPort()), d.data(), d.size());
    step();
    text += "the same key from another address:" + heard() + "\n";
    testsupport::expectMatchesRecord("fan_out_paths", text);
}

// New details of a session as a listing read in the same pass shows them: seats
// clamped to 2..32, players at least one and at most the seats, the name cleaned.
TEST(RelayTimelines, ARelayListsASessionsNewDetailsWithinTheirBounds)
{
    RelayServer relay;
    RelayConfig cfg;
    cfg.port = 0;
    cfg.bindHost = "127.0.0.1";
    ASSERT_TRUE(relay.start(cfg));
    const Address relayAt = Address::resolve("127.0.0.1", relay.localPort());
    UdpSocket host, browser;
    ASSERT_TRUE(host.open(0, "127.0.0.1") && browser.open(0, "127.0.0.1"));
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
    std::string text;
    struct Case {
        const char* name;
        uint8_t seats, players;
    };
    const Case cases[] = {{"zero", 0, 0}, {"one seat", 1, 1}, {"two", 2, 5}, {"full", 32, 32}, {"big", 33, 40},
                          {"huge", 255, 7}, {"bad\x1bname", 12, 0}};
    double now = 2.0;
    for (const Case& c : cases) {
        ByteWriter m;
        m.u64(session);
        m.str(c.name);
        m.u8(1);
        m.u8(1);
        m.u8(0);
        m.u8(c.seats);
        m.u8(c.players);
        sendTo(host, RelayMsg::Metadata, m.data);
        ByteWriter q;
        q.u16(kProtocolVersion);
        q.u32(kBuildVersion);
        sendTo(browser, RelayMsg::ListPublic, q.data);
        relay.update(now += 1.0);
        for (int n; (n = browser.recv(buf, sizeof buf, src)) > 0;) {
            if (buf[1] != static_cast<uint8_t>(RelayMsg::Listing))
                continue;
            ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
            r.str();
            const std::string name = r.str();
            const int players = r.u8(), seats = r.u8(), password = r.u8(), pvp = r.u8();
            char line[128];
            std::snprintf(line, sizeof line, "seats %d players %d -> '%s' %d/%d password %d pvp %d\n", c.seats,
                          c.players, name.c_str(), players, seats, password, pvp);
            text += line;
        }
    }
    testsupport::expectMatchesRecord("relay_listed_details", text);
}

} // namespace
} // namespace tevak2::net
