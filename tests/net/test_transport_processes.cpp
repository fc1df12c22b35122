// Two real processes over loopback: a forked direct host and this process's
// client exchange 10,000 sealed frames while a tap between them loses 5% of
// the datagrams each way. A small acknowledged stream on top resends what was
// lost; the host must deliver every frame once and in order.

#include "net/DatagramTransport.h"
#include "support/UdpTap.h"
#include "util/Numeric.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace tevak2::net {

namespace {

constexpr uint32_t kStreamFrames = 10000;
// Marks the end of the stream. Frames are numbered 1 to 10000, so this value can't collide with
// one.
constexpr uint32_t kStreamBye = 0xFFFFFFFFu;
constexpr double kStreamDeadline = 30.0;

double streamClock()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void putStreamSeq(uint8_t* p, uint32_t v)
{
    // Host byte order is enough because both processes run on one machine, and memcpy works at any
    // alignment.
    std::memcpy(p, &v, 4);
}

uint32_t getStreamSeq(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The host side, in the child: 0 when every frame came once and in order.
int runStreamHost(int portPipe)
{
    DatagramTransport host;
    if (!host.openDirect(0, "127.0.0.1"))
        return 2;
    // Opening on port 0 lets the system choose, so the real number must be read back and passed to
    // the parent.
    const uint16_t port = host.localPort();
    if (::write(portPipe, &port, sizeof port) != sizeof port)
        return 2;
    ::close(portPipe);
    uint32_t expected = 1;
    std::map<uint32_t, bool> early;
    bool order = true;
    const double start = streamClock();
    // The child gives up by itself and returns 3 if no bye arrives in time.
    while (streamClock() - start < kStreamDeadline) {
        host.update(streamClock());
        uint8_t buf[1500];
        Route from;
        bool heard = false;
        for (int64_t n; (n = host.recv(buf, sizeof buf, from)) != 0;) {
            if (n < 4)
                continue;
            const uint32_t seq = getStreamSeq(buf);
            // Must come before the ordering code, which would otherwise store the bye as a very
            // early frame.
            if (seq == kStreamBye)
                return order && expected == kStreamFrames + 1 ? 0 : 1;
            // Frames below expected are repeats and are not stored, but they still draw an ack
            // below, so a client that missed an ack catches up.
            if (seq >= expected)
                early[seq] = true;
            // Delivers the unbroken run. With expected at 5 and 6 and 7 waiting, the arrival of 5
            // drains all three and leaves expected at 8.
            while (!early.empty() && early.begin()->first <= expected) {
                order = order && early.begin()->first == expected;
                early.erase(early.begin());
                ++expected;
            }
            uint8_t ack[4];
            // The ack names the next frame wanted and so covers everything before it; a later ack
            // makes up for a lost one.
            putStreamSeq(ack, expected);
            host.send(from, ack, sizeof ack);
            heard = true;
        }
        if (!heard)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return 3;
}

} // namespace

TEST(TransportProcesses, TenThousandFramesThroughFivePercentLossArriveInOrder)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit keeps the child from running the parent's test framework and exit handlers.
    if (child == 0) {
        ::close(fds[0]);
        ::_exit(runStreamHost(fds[1]));
    }
    ::close(fds[1]);
    uint16_t port = 0;
    // With the parent's write end closed, a child that fails before writing gives end of file here
    // instead of a hang.
    ASSERT_EQ(::read(fds[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    ::close(fds[0]);

    testsupport::UdpTap tap;
    ASSERT_TRUE(tap.open("127.0.0.1", Address::resolve("127.0.0.1", port)));
    DatagramTransport client;
    ASSERT_TRUE(client.openDirectClient(tap.address()));
    // A fixed, nonzero seed: xorshift would stay at zero forever.
    uint32_t lossRng = 0x5eed1234u;
    int lost = 0;
    const auto lossy = [&](bool) {
        lossRng = tevak2::xorshift32(lossRng);
        const bool drop = lossRng % 100 < 5;
        lost += drop ? 1 : 0;
        return drop;
    };

    // base is the oldest unacknowledged frame, next the first one never sent.
    uint32_t base = 1, next = 1, lastAck = 0;
    int duplicateAcks = 0;
    double lastProgress = streamClock();
    const double start = lastProgress;
    uint8_t frame[96] = {};
    const auto sendSeq = [&](uint32_t seq) {
        putStreamSeq(frame, seq);
        client.send(Route{}, frame, sizeof frame);
    };
    while (base <= kStreamFrames && streamClock() - start < kStreamDeadline) {
        const double now = streamClock();
        tap.pump(lossy);
        client.update(now);
        if (!client.relayReady()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        uint8_t buf[64];
        Route from;
        for (int64_t n; (n = client.recv(buf, sizeof buf, from)) != 0;) {
            if (n != 4)
                continue;
            const uint32_t ack = getStreamSeq(buf);
            if (ack > base) {
                base = ack;
                duplicateAcks = 0;
                lastProgress = now;
            } else if (ack == lastAck && ++duplicateAcks == 3) {
                sendSeq(base); // fast resend of the hole the host is waiting on
            }
            lastAck = ack;
        }
        // At most 256 frames are in flight: with base at 5, sending stops after 260.
        while (next < base + 256 && next <= kStreamFrames)
            sendSeq(next++);
        // Near the end too few later frames may follow a hole to produce three repeats, so 10 ms
        // without progress also resends base. Resetting lastProgress spaces these resends.
        if (now - lastProgress > 0.01 && base <= kStreamFrames) {
            sendSeq(base);
            lastProgress = now;
        }
        tap.pump(lossy);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    EXPECT_EQ(base, kStreamFrames + 1) << "every frame acknowledged";
    // About 20,000 datagrams cross the tap, so 5% is near 1,000 and 500 leaves a wide margin.
    EXPECT_GT(lost, 500) << "the tap lost datagrams";
    // Nothing acknowledges the bye, so it is repeated, and pumped without the loss function.
    for (int i = 0; i < 20; ++i) {
        putStreamSeq(frame, kStreamBye);
        client.send(Route{}, frame, sizeof frame);
        tap.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int status = 0;
    bool exited = false;
    // Polls for about three seconds, still pumping so that a bye waiting in the tap can reach the
    // host.
    for (int i = 0; i < 3000 && !exited; ++i) {
        exited = ::waitpid(child, &status, WNOHANG) == child;
        if (!exited) {
            tap.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The blocking waitpid reaps the killed child; exited stays false, so the test still fails.
    if (!exited) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(exited);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the host delivered every frame once and in order";
}

} // namespace tevak2::net
