// The relay health check asks the relay at the HOST:PORT it was given: a
// stand-in on loopback answers its query with a protocol this build does not
// speak, so the check stops at once and says whom it reached.

#include "support/ArgvWords.h"

#include "net/RelayProtocol.h"
#include "net/RelayServer.h"
#include "net/Socket.h"
#include "staging/RelayHealthCheck.h"
#include "staging/RunModes.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;

TEST(RelayHealthTarget, TheCheckAsksThePortAfterTheLastColon)
{
    net::UdpSocket relay;
    ASSERT_TRUE(relay.open(0, "127.0.0.1"));
    const uint16_t port = relay.localPort();
    std::atomic<int> queries{0};
    std::atomic<bool> done{false};
    std::thread answer([&] {
        // The deadline ends the loop even if no query arrives and done is not set, so the join
        // below cannot wait on it indefinitely.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        uint8_t buf[64];
        while (!done && std::chrono::steady_clock::now() < until) {
            net::Address from;
            const int n = relay.recv(buf, sizeof buf, from);
            // A query counts only as exactly two bytes, the relay marker and the Health type;
            // other datagrams get no answer.
            if (n == 2 && buf[0] == net::kRelayMarker && buf[1] == static_cast<uint8_t>(net::RelayMsg::Health)) {
                ++queries;
                ByteWriter w;
                net::writeHeader(w, net::RelayMsg::HealthResult);
                // The fields carry no tags, so the order and widths written here are what the
                // reader relies on: sessions, peers, five 64-bit counters, uptime, protocol,
                // build.
                w.u32(3);  // sessions
                w.u32(5);  // peers
                for (int k = 0; k < 5; ++k)
                    w.u64(0);
                w.u32(77); // uptime
                // One above this build's own number, so the mismatch holds whatever
                // kProtocolVersion becomes.
                w.u16(static_cast<uint16_t>(net::kProtocolVersion + 1));
                w.u32(0x1234abcd);
                relay.send(from, w.data.data(), w.data.size());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const std::string target = "127.0.0.1:" + std::to_string(port);
    test::ArgvWords a({"tevak2", "--relay-health", target});
    testing::internal::CaptureStdout();
    const std::optional<int> status = runModeOption(3, a.ptrs.data());
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    // Stop and join before the first ASSERT: a failed one returns from the test, and destroying a
    // thread still joinable would terminate the whole program.
    done = true;
    answer.join();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    EXPECT_NE(out.find("==== relay health: " + target + " ===="), std::string::npos) << out;
    // A lower bound, since the check may send its query more than once.
    EXPECT_GE(queries.load(), 1);
    EXPECT_NE(out.find("reachable: protocol " + std::to_string(net::kProtocolVersion + 1) + " build 0x1234abcd, up 77 s, 3 session(s), 5 peer(s)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("FAIL: relay speaks protocol"), std::string::npos) << out;
}

// The counters are read only from the relay asked, and only from a whole
// datagram: answers that fail either come first and are passed over.
TEST(RelayHealthTarget, OnlyAWholeAnswerFromTheRelayIsRead)
{
    net::UdpSocket relay, stranger;
    ASSERT_TRUE(relay.open(0, "127.0.0.1") && stranger.open(0, "127.0.0.1"));
    // The length is a minimum: a short answer is padded with zeros and none is cut, so 0 leaves
    // the fields at their natural size.
    const auto result = [](uint32_t sessions, size_t length) {
        ByteWriter w;
        net::writeHeader(w, net::RelayMsg::HealthResult);
        w.u32(sessions);
        w.u32(2); // peers
        for (int k = 0; k < 5; ++k)
            w.u64(0);
        w.u32(9); // uptime
        w.u16(net::kProtocolVersion);
        w.u32(net::kBuildVersion);
        w.data.resize(std::max(w.data.size(), length));
        return w.data;
    };
    struct Passed {
        net::UdpSocket* from;
        size_t length;
        const char* why;
    };
    // Each entry breaks one condition only: the first has the right sender but is one byte too
    // long, the second is well formed but comes from the other socket.
    const Passed passed[] = {
        {&relay, net::kMaxDatagram + 1, "longer than a datagram may be"},
        {&stranger, 0, "from another address"},
    };
    std::atomic<bool> done{false};
    std::thread answer([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        uint8_t buf[64];
        while (!done && std::chrono::steady_clock::now() < until) {
            net::Address from;
            if (relay.recv(buf, sizeof buf, from) == 2) {
                for (const Passed& p : passed) {
                    // The answers to be passed over say 99 sessions and the good one says 7, so
                    // the count read at the end shows which was taken.
                    const std::vector<uint8_t> d = result(99, p.length);
                    p.from->send(from, d.data(), d.size());
                }
                // Padded to exactly kMaxDatagram, this also shows that the limit itself is
                // accepted and that zeros after the last field do no harm.
                const std::vector<uint8_t> good = result(7, net::kMaxDatagram);
                relay.send(from, good.data(), good.size());
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    net::RelayHealth health;
    const bool answered = queryHealth(net::Address::resolve("127.0.0.1", relay.localPort()), health);
    done = true;
    answer.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(health.sessions, 7u) << "an answer longer than a datagram or from another address was read";
    EXPECT_EQ(health.peers, 2u);
    EXPECT_EQ(health.protocol, net::kProtocolVersion);
}
