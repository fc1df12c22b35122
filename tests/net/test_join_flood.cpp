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

    void burst(int count)
    {
        uint8_t buf[1500];
        Address from;
        for (int n; (n = socket.recv(buf, sizeof buf, from)) > 0;)
            if (n == 18 && buf[1] == static_cast<uint8_t>(RelayMsg::CookieChallenge)) {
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
