// A joiner whose hellos go unanswered moves to a fresh local port, in case a
// router holds a dead mapping for the old one: after four unanswered hellos on a
// port, and at most three times.

#include "net/DatagramTransport.h"
#include "net/Socket.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2::net {
namespace {

TEST(UnansweredPort, HellosMoveToAFreshPortAfterFourAndStopMovingAfterThreeMoves)
{
    testsupport::TempHome home("unanswered-port");
    UdpSocket silent;
    ASSERT_TRUE(silent.open(0, "127.0.0.1"));
    DatagramTransport joiner;
    ASSERT_TRUE(joiner.openDirectClient(Address::resolve("127.0.0.1", silent.localPort())));

    // Hellos heard, grouped by the port they came from, in order.
    std::vector<uint16_t> ports;
    std::vector<int> perPort;
    for (int i = 0; i < 24; ++i) {
        joiner.update(1.0 + 1.1 * i);
        uint8_t buf[2048];
        Address from;
        for (int n; (n = silent.recv(buf, sizeof buf, from)) > 0;) {
            if (ports.empty() || ports.back() != from.port) {
                ports.push_back(from.port);
                perPort.push_back(0);
            }
            ++perPort.back();
        }
    }
    ASSERT_EQ(perPort.size(), 4u) << "the first port and three more";
    EXPECT_EQ(perPort[0], 4) << "the hello sent on opening and three tries";
    EXPECT_EQ(perPort[1], 4) << "the try that moved is sent from the new port";
    EXPECT_EQ(perPort[2], 4);
    EXPECT_GE(perPort[3], 8) << "the last port keeps trying";
    EXPECT_EQ(joiner.localPort(), ports.back());
}

// A joiner bound to one local address keeps it on every port it moves to.
TEST(UnansweredPort, AMovedJoinerKeepsItsLocalAddress)
{
    testsupport::TempHome home("unanswered-port-bound");
    UdpSocket probe;
    if (!probe.open(0, "127.0.0.2"))
        GTEST_SKIP() << "no 127.0.0.2 on this system's loopback";
    probe.close();
    UdpSocket silent;
    ASSERT_TRUE(silent.open(0, "127.0.0.1"));
    DatagramTransport joiner;
    ASSERT_TRUE(joiner.openDirectClient(Address::resolve("127.0.0.1", silent.localPort()), "", "127.0.0.2"));
    const std::string bound = Address::resolve("127.0.0.2", 0).hostOnly().str();
    std::vector<uint16_t> ports;
    for (int i = 0; i < 16; ++i) {
        joiner.update(1.0 + 1.1 * i);
        uint8_t buf[2048];
        Address from;
        for (int n; (n = silent.recv(buf, sizeof buf, from)) > 0;) {
            EXPECT_EQ(from.hostOnly().str(), bound) << "hello " << ports.size();
            if (ports.empty() || ports.back() != from.port)
                ports.push_back(from.port);
        }
    }
    EXPECT_GE(ports.size(), 2u) << "the joiner moved at least once";
}

} // namespace
} // namespace tevak2::net
