// A direct host under a flood of join hellos from one address, some echoing
// the cookie as a careful attacker would: real joiners beside it on the same
// address still get in within 3 s of the host's clock; and a blast of forged
// sealed frames writes one log line and then one count per interval; the
// hellos the host takes are logged at most once a second.

#include "net/DatagramTransport.h"
#include "net/RelayProtocol.h"
#include "support/TempHome.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tevak2::net {

namespace {

// One socket that sends hellos with fresh keys and, when told a cookie, uses it.
struct HelloFlood {
    UdpSocket socket;
    Address target;
    std::vector<uint8_t> cookie;
    uint64_t sent = 0, challenges = 0;
    bool echo = true; // false: its answers go unread, as a spoofed source's would

    void burst(int count)
    {
        uint8_t buf[1500];
        Address from;
        for (int n; (n = socket.recv(buf, sizeof buf, from)) > 0;)
            if (echo && n == 18 && buf[1] == static_cast<uint8_t>(RelayMsg::CookieChallenge)) {
                cookie.assign(buf + 2, buf + 18);
                ++challenges;
            }
        for (int i = 0; i < count; ++i) {
            ByteWriter w;
            writeHeader(w, RelayMsg::DirectHello);
            const KeyPair kp = makeKeyPair();
            writeKey(w, kp.publicKey.data());
            w.u16(kProtocolVersion);
            w.u32(kBuildVersion);
            uint8_t nonce[16];
            randomBytes(nonce, sizeof nonce);
            w.data.insert(w.data.end(), nonce, nonce + 16);
            if (i % 2 == 0)
                w.data.insert(w.data.end(), cookie.begin(), cookie.end());
            socket.send(target, w.data.data(), w.data.size());
            ++sent;
        }
    }
};

} // namespace

TEST(JoinFlood, ThreeRealJoinsGetInDuringTwoThousandHellosASecond)
{
    testsupport::TempHome home("join-flood");
    DatagramTransport host;
    ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
    HelloFlood flood;
    ASSERT_TRUE(flood.socket.open(0, "127.0.0.1"));
    flood.target = Address::resolve("127.0.0.1", host.localPort());

    testing::internal::CaptureStderr();
    double now = 1.0;
    constexpr double kStep = 0.02;
    constexpr int kHellosPerStep = 40; // 2,000 a second of the host's clock
    // The flood runs a second before the joiners start and all along.
    for (int i = 0; i < 50; ++i) {
        now += kStep;
        flood.burst(kHellosPerStep);
        host.update(now);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    std::vector<std::unique_ptr<DatagramTransport>> joiners;
    std::vector<double> startedAt, sealedAt(3, -1.0);
    for (int j = 0; j < 3; ++j) {
        joiners.push_back(std::make_unique<DatagramTransport>());
        ASSERT_TRUE(joiners.back()->openDirectClient(flood.target, host.hostFingerprint()));
        startedAt.push_back(now);
        for (int i = 0; i < 10; ++i) {
            now += kStep;
            flood.burst(kHellosPerStep);
            host.update(now);
            for (int k = 0; k <= j; ++k) {
                joiners[k]->update(now);
                if (sealedAt[k] < 0.0 && joiners[k]->relayReady())
                    sealedAt[k] = now;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    for (int i = 0; i < 250; ++i) {
        now += kStep;
        flood.burst(kHellosPerStep);
        host.update(now);
        for (int k = 0; k < 3; ++k) {
            joiners[k]->update(now);
            if (sealedAt[k] < 0.0 && joiners[k]->relayReady())
                sealedAt[k] = now;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    const std::string log = testing::internal::GetCapturedStderr();
    const auto count = [&log](const char* what) {
        size_t n = 0;
        for (size_t at = 0; (at = log.find(what, at)) != std::string::npos; ++at)
            ++n;
        return n;
    };
    // About 6.6 s of the host's clock: a line a second at most, however many hellos it took.
    EXPECT_LE(count("sealed from"), 8u) << log.substr(0, 2000);
    EXPECT_GE(count("sealed from"), 1u);
    EXPECT_LE(count("reclaiming its slot"), 8u);
    EXPECT_GT(flood.sent, 10000u);
    EXPECT_GT(flood.challenges, 0u) << "the host asked the flood for cookies";
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_GE(sealedAt[k], 0.0) << joiners[k]->rejectionText();
        EXPECT_LE(sealedAt[k] - startedAt[k], 3.0);
        const std::string hi = "through the flood";
        EXPECT_TRUE(joiners[k]->send(Route{}, reinterpret_cast<const uint8_t*>(hi.data()), hi.size()));
    }
    EXPECT_LE(host.peerCount(), 3u + 2u) << "the flood holds at most the one handshake its port may leave half-open";
}

namespace {

// Hellos from many ports of one address: fire and forget (a spoofed source, or
// a sender that never reads), or echoing each port's cookie as a careful one.
struct PortFlood {
    std::vector<std::unique_ptr<HelloFlood>> ports;
    size_t next = 0;

    PortFlood(size_t count, const Address& target)
    {
        for (size_t i = 0; i < count; ++i) {
            ports.push_back(std::make_unique<HelloFlood>());
            ports.back()->socket.open(0, "127.0.0.1");
            ports.back()->target = target;
        }
    }
    // Spread over the ports in turn; a port that echoes sends its latest cookie with each hello.
    void burst(int count, bool echo)
    {
        for (int i = 0; i < count; ++i) {
            HelloFlood& f = *ports[next++ % ports.size()];
            f.echo = echo;
            f.burst(1);
        }
    }
    uint64_t sent() const
    {
        uint64_t n = 0;
        for (const auto& f : ports)
            n += f->sent;
        return n;
    }
};

struct HalfOpenCase {
    const char* name;
    size_t ports;       // ports of 127.0.0.1 the attacker sends from
    int hellosPerStep;  // per 20 ms of the host's clock; 0: one volley of a hello a port, again every 10 s
    bool echo;          // the attacker reads its cookies
};

} // namespace

// An honest joiner on another port of the attacker's address is heard by the
// host (its first sealed frame arrives) within 1 s of the host's clock, and
// again after the attacker's volley comes back: the table makes room by
// pushing out that address's oldest half-open handshake, and a crowded
// address is asked for a cookie before it holds another.
TEST(JoinFlood, HonestJoinBesideHalfOpenHandshakesOfItsAddress)
{
    const HalfOpenCase cases[] = {
        {"eight hellos from eight ports", 8, 0, false},
        {"eight ports, each echoing its cookie", 8, 0, true},
        {"twenty hellos from twenty ports", 20, 0, false},
        {"2,000 a second from 16 ports", 16, 40, false},
        {"2,000 a second from 200 ports", 200, 40, false},
        {"2,000 a second from one port echoing its cookie", 1, 40, true},
    };
    for (const HalfOpenCase& k : cases) {
        SCOPED_TRACE(k.name);
        testsupport::TempHome home("join-half-open");
        DatagramTransport host;
        ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
        const Address target = Address::resolve("127.0.0.1", host.localPort());
        PortFlood flood(k.ports, target);
        testing::internal::CaptureStderr();
        double now = 1.0;
        constexpr double kStep = 0.02;
        // A volley comes every 10 s of the host's clock, longer than a half-open
        // handshake lives; an echoing one comes again with its cookies.
        const auto attack = [&](int step) {
            if (k.hellosPerStep > 0)
                flood.burst(k.hellosPerStep, k.echo);
            else if (step % 500 == 0 || (k.echo && step % 500 == 3))
                flood.burst(static_cast<int>(k.ports), k.echo);
        };
        // The guests already in, kept talking: a seat once sealed is never the one pushed out.
        std::vector<std::unique_ptr<DatagramTransport>> seated;
        const std::string hi = "honest";
        const auto keepTalking = [&] {
            for (auto& g : seated) {
                g->update(now);
                g->send(Route{}, reinterpret_cast<const uint8_t*>(hi.data()), hi.size());
            }
        };
        int step = 0;
        for (; step < 50; ++step) {
            now += kStep;
            attack(step);
            host.update(now);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        if (!k.echo) {
            EXPECT_LE(host.peerCount(), 2u) << "a source that never proves its address holds two slots at most";
        }
        // Two joins, the second after the volley has come back once more.
        for (int join = 0; join < 2; ++join) {
            SCOPED_TRACE(join);
            seated.push_back(std::make_unique<DatagramTransport>());
            DatagramTransport& joiner = *seated.back();
            ASSERT_TRUE(joiner.openDirectClient(target, host.hostFingerprint()));
            const double started = now;
            double heardAt = -1.0;
            for (int i = 0; i < 150 && heardAt < 0.0; ++i, ++step) {
                now += kStep;
                attack(step);
                host.update(now);
                for (size_t g = 0; g + 1 < seated.size(); ++g)
                    seated[g]->update(now);
                joiner.update(now);
                if (joiner.relayReady())
                    joiner.send(Route{}, reinterpret_cast<const uint8_t*>(hi.data()), hi.size());
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                host.update(now);
                uint8_t buf[64];
                Route from;
                for (int64_t n; (n = host.recv(buf, sizeof buf, from)) != 0;)
                    if (n == static_cast<int64_t>(hi.size()) && from.relayPeer == joiner.localPeerId())
                        heardAt = now;
            }
            ASSERT_GE(heardAt, 0.0) << joiner.rejectionText();
            EXPECT_LT(heardAt - started, 1.0);
            const int until = k.hellosPerStep > 0 ? 25 : 520; // past the next volley
            for (int i = 0; i < until; ++i, ++step) {
                now += kStep;
                attack(step);
                keepTalking();
                host.update(now);
                uint8_t buf[64];
                Route from;
                while (host.recv(buf, sizeof buf, from) != 0) {
                }
            }
        }
        testing::internal::GetCapturedStderr();
        for (const auto& g : seated)
            EXPECT_TRUE(host.hasPeer(g->localPeerId())) << "a sealed guest keeps its seat";
        EXPECT_LE(host.peerCount(), 8u + seated.size()) << "one address holds at most eight half-open handshakes";
        EXPECT_GT(flood.sent(), k.ports - 1);
    }
}

// Bursts of cookie-armed hellos from twelve other ports of the joiner's
// address, each timed to land right behind the host's answer to its hello:
// the burst pushes its handshake out, and its first sealed frame still lets it
// in, at its first try, not a retry later.
TEST(JoinFlood, ABurstTimedToAJoinersHelloCostsItNoRetry)
{
    testsupport::TempHome home("join-timed-burst");
    DatagramTransport host;
    ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
    const Address target = Address::resolve("127.0.0.1", host.localPort());
    PortFlood flood(12, target);
    testing::internal::CaptureStderr();
    double now = 1.0;
    // Every port learns its cookie first: the address is crowded after two.
    for (int i = 0; i < 3; ++i) {
        flood.burst(12, true);
        now += 0.02;
        host.update(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    now += 12.0; // the volleys' handshakes are gone; the cookies still hold
    host.update(now);
    const std::string hi = "timed";
    for (int join = 0; join < 3; ++join) {
        SCOPED_TRACE(join);
        DatagramTransport joiner;
        ASSERT_TRUE(joiner.openDirectClient(target, host.hostFingerprint()));
        const double started = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        host.update(now);
        // Right behind the host's answer, before the joiner's first sealed frame.
        flood.burst(12, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        now += 0.005;
        host.update(now);
        double heardAt = -1.0;
        for (int i = 0; i < 100 && heardAt < 0.0; ++i) {
            now += 0.02;
            host.update(now);
            joiner.update(now);
            if (joiner.relayReady())
                joiner.send(Route{}, reinterpret_cast<const uint8_t*>(hi.data()), hi.size());
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            host.update(now);
            uint8_t buf[64];
            Route from;
            for (int64_t n; (n = host.recv(buf, sizeof buf, from)) != 0;)
                if (n == static_cast<int64_t>(hi.size()) && from.relayPeer == joiner.localPeerId())
                    heardAt = now;
        }
        ASSERT_GE(heardAt, 0.0) << joiner.rejectionText();
        EXPECT_LT(heardAt - started, 0.5) << "the joiner waited for a retry";
        now += 12.0;
        host.update(now);
    }
    testing::internal::GetCapturedStderr();
}

TEST(JoinFlood, RefusedFramesAreLoggedOnceThenCountedPerInterval)
{
    testsupport::TempHome home("join-flood-log");
    DatagramTransport host;
    ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
    UdpSocket raw;
    ASSERT_TRUE(raw.open(0, "127.0.0.1"));
    const Address target = Address::resolve("127.0.0.1", host.localPort());
    std::vector<uint8_t> forged = {0xB7, 0x09, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 32, 0};
    forged.resize(forged.size() + 32, 0x5A);

    testing::internal::CaptureStderr();
    double now = 1.0;
    for (int step = 0; step < 40; ++step) {
        for (int i = 0; i < 50; ++i)
            raw.send(target, forged.data(), forged.size());
        now += 0.25;
        host.update(now);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    host.update(now + 6.0);
    const std::string log = testing::internal::GetCapturedStderr();
    size_t lines = 0, firsts = 0, counts = 0;
    for (size_t at = 0; (at = log.find('\n', at)) != std::string::npos; ++at)
        ++lines;
    for (size_t at = 0; (at = log.find("rejected encrypted data", at)) != std::string::npos; ++at)
        ++firsts;
    for (size_t at = 0; (at = log.find("more datagrams in the last", at)) != std::string::npos; ++at)
        ++counts;
    EXPECT_EQ(firsts, 1u) << log;
    EXPECT_GE(counts, 2u) << log;
    EXPECT_LE(counts, 3u) << "one count per 5 s over 10 s of the host's clock";
    EXPECT_LE(lines, 10u) << "2,000 refused frames, a handful of lines";
}

} // namespace tevak2::net
