// The relay's WebSocket front end over a real loopback TCP connection: the
// accept value, a handshake, binary messages in and out (fragments included),
// ping and pong, the frames and requests that close the connection, the
// handshake deadline and the half-open cap under a trickling flood, and which
// senders' client-address headers are believed.

#include "net/WebSocketServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tevak2::net {
namespace {

// A server and one client socket driven by hand from a single thread. A test calls start, dial and
// handshake, then writes frames and calls pump, after which the results lie in messages and
// senders. The server gets its turns inside pump, so a check made before pumping would see nothing
// new.
struct WsBench {
    WebSocketServer server;
    uint16_t port = 0;
    int fd = -1;
    std::vector<std::vector<uint8_t>> messages;
    // The clock handed to the server, in seconds. It stands still unless a test moves it, so
    // deadlines run out when a test says so and not because the machine is slow.
    double now = 1.0;

    std::vector<Address> senders;
    // The client socket's receive buffer and segment size, set before it
    // connects (0: the defaults); small ones keep the server's sends partial.
    int receiveBuffer = 0;
    int segmentSize = 0;

    // Tries ports 25800 to 25829 and keeps the first one the server accepts, so a port still in
    // use does not fail the test. A proxy list the server refuses gives false as well.
    bool start(const std::vector<std::string>& proxies = {})
    {
        for (uint16_t p = 25800; p < 25830; ++p)
            if (server.start(p, proxies)) {
                port = p;
                return true;
            }
        return false;
    }
    // A connection from the given loopback source (127.0.0.1 unless told).
    bool dial(uint32_t source = INADDR_LOOPBACK) { return (fd = dialFrom(source, true)) >= 0; }
    // Leaves fd alone and hands the new descriptor to the caller, who has to close it; on failure
    // it is closed here and -1 comes back. Without blocking, a descriptor can be returned while
    // its connection is still being set up, which is why EINPROGRESS is no failure.
    int dialFrom(uint32_t source, bool blocking) const
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        // Small frames go out at once rather than waiting for the previous one's acknowledgement.
        const int one = 1;
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (receiveBuffer > 0)
            ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        if (segmentSize > 0)
            ::setsockopt(s, IPPROTO_TCP, TCP_MAXSEG, &segmentSize, sizeof segmentSize);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(source);
        ::bind(s, reinterpret_cast<sockaddr*>(&from), sizeof from);
        if (!blocking)
            ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL, 0) | O_NONBLOCK);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 && errno != EINPROGRESS) {
            ::close(s);
            return -1;
        }
        return s;
    }
    ~WsBench()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // MSG_NOSIGNAL turns a write to a connection the server has closed into an error return; a
    // SIGPIPE would end the whole test program.
    void write(const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void write(const std::vector<uint8_t>& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Gives the server several turns, sleeping 2 ms before each so bytes sent over loopback can
    // arrive. All passes share the same now, so pumping alone never brings a deadline nearer.
    void pump(int passes = 5)
    {
        for (int i = 0; i < passes; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            server.update(now, [this](const uint8_t* b, size_t n, const Address& from) {
                messages.emplace_back(b, b + n);
                senders.push_back(from);
            });
        }
    }
    // Collects what the server has already sent, over twenty tries about 1 ms apart, and stops
    // early once the peer has closed. It does not run the server, so an answer has to be produced
    // by pump beforehand.
    std::string readSome()
    {
        std::string out;
        char buf[4096];
        for (int i = 0; i < 20; ++i) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0)
                out.append(buf, static_cast<size_t>(n));
            else if (n == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return out;
    }
    // Sends the request, lets the server answer and reads the answer off the socket, so later
    // reads start with the first frame. True means a 101 was seen; a refusal and silence both give
    // false.
    bool handshake(const std::string& path = "/datagrams", const std::string& version = "13",
                   const std::string& extraHeaders = "")
    {
        write(upgradeRequest(path, version, extraHeaders));
        pump();
        return readSome().find("101 Switching Protocols") != std::string::npos;
    }
    // Mixed case in the Upgrade value and a list in Connection mean the server has to compare
    // without regard to case and look for the token inside the list. Each extra header must bring
    // its own line end, since the text is spliced in before the key.
    static std::string upgradeRequest(const std::string& path = "/datagrams", const std::string& version = "13",
                                      const std::string& extraHeaders = "")
    {
        return "GET " + path + " HTTP/1.1\r\nHost: x\r\nUpgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n" +
               extraHeaders + "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: " + version +
               "\r\n\r\n";
    }
};

// Builds a frame as a client sends it. The first byte is taken as given, so callers choose the
// final bit and opcode. For 0x82 and {0xB7, 23} the result is 82 82 01 02 03 04 B6 15: mask bit
// plus length 2, the mask, then the payload XORed with it. The 16-bit length limits payloads to
// 65535 bytes.
std::vector<uint8_t> clientFrame(uint8_t first, const std::vector<uint8_t>& payload, bool masked = true)
{
    std::vector<uint8_t> f{first};
    const uint8_t mask[4] = {1, 2, 3, 4};
    if (payload.size() <= 125) {
        f.push_back(static_cast<uint8_t>((masked ? 0x80 : 0) | payload.size()));
    } else {
        // 126 announces a 16-bit length, high byte first: 400 bytes give FE 01 90 when masked.
        f.push_back(static_cast<uint8_t>((masked ? 0x80 : 0) | 126));
        f.push_back(static_cast<uint8_t>(payload.size() >> 8));
        f.push_back(static_cast<uint8_t>(payload.size()));
    }
    if (masked)
        f.insert(f.end(), mask, mask + 4);
    for (size_t i = 0; i < payload.size(); ++i)
        f.push_back(masked ? payload[i] ^ mask[i % 4] : payload[i]);
    return f;
}

TEST(WebSocketServer, AcceptValueFollowsTheStandardExample)
{
    EXPECT_EQ(WebSocketServer::acceptValue("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WebSocketServer, MessagesPingAndFragments)
{
    WsBench b;
    ASSERT_TRUE(b.start());
    ASSERT_TRUE(b.dial());
    ASSERT_TRUE(b.handshake());
    b.write(clientFrame(0x82, {0xB7, 23}));
    // One message in three parts: 0x02 opens it without the final bit, 0x00 continues it and 0x80
    // ends it. Together they make 1200 bytes, under the 1401 that ViolationsCloseTheConnection
    // shows to be too many.
    b.write(clientFrame(0x02, std::vector<uint8_t>(400, 7)));
    b.write(clientFrame(0x00, std::vector<uint8_t>(400, 8)));
    b.write(clientFrame(0x80, std::vector<uint8_t>(400, 9)));
    b.write(clientFrame(0x89, {5, 6, 7}));
    b.pump();
    ASSERT_EQ(b.messages.size(), 2u);
    EXPECT_EQ(b.messages[0], (std::vector<uint8_t>{0xB7, 23}));
    EXPECT_EQ(b.messages[1].size(), 1200u);
    // The pong is 0x8A, an unmasked length of 3 and the ping's own payload. An exact match works
    // because handshake has already taken the 101 answer off the socket.
    EXPECT_EQ(b.readSome(), std::string("\x8A\x03\x05\x06\x07", 5));
    ASSERT_EQ(b.server.connectionCount(), 1u);
}

TEST(WebSocketServer, ViolationsCloseTheConnection)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> frame;
    };
    // 0xC2 is the valid 0x82 with one reserved bit, 0x40, added. The 64-bit case stops after its
    // ten header bytes: 0xFF is the mask bit with 127, followed by a length of just 1, so the
    // server has to refuse the form itself without waiting for a mask or payload.
    const Case cases[] = {
        {"unmasked", clientFrame(0x82, {1, 2}, false)},
        {"text", clientFrame(0x81, {'h', 'i'})},
        {"reserved bit", clientFrame(0xC2, {1})},
        {"64-bit length", {0x82, 0xFF, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"too long", clientFrame(0x82, std::vector<uint8_t>(1401, 1))},
    };
    for (const Case& c : cases) {
        WsBench b;
        ASSERT_TRUE(b.start());
        ASSERT_TRUE(b.dial());
        ASSERT_TRUE(b.handshake()) << c.name;
        b.write(c.frame);
        b.pump();
        // The clock has not moved since the handshake, so it is the frame and not a deadline that
        // closed the connection.
        EXPECT_EQ(b.server.connectionCount(), 0u) << c.name;
        EXPECT_TRUE(b.messages.empty()) << c.name;
    }
    WsBench wrongPath;
    ASSERT_TRUE(wrongPath.start());
    ASSERT_TRUE(wrongPath.dial());
    EXPECT_FALSE(wrongPath.handshake("/other"));
    EXPECT_EQ(wrongPath.server.connectionCount(), 0u);
    WsBench wrongVersion;
    ASSERT_TRUE(wrongVersion.start());
    ASSERT_TRUE(wrongVersion.dial());
    EXPECT_FALSE(wrongVersion.handshake("/datagrams", "12"));
}

// A fragmented message is open from its first fragment on, even an empty one.
TEST(WebSocketServer, FragmentSequencesAssembleOrClose)
{
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> frames;
        std::vector<std::vector<uint8_t>> messages;
        bool stays;
    };
    const std::vector<uint8_t> none;
    // An expected {{}} is one message of no bytes, while {} is no message at all. A message
    // already finished stays delivered when a later frame breaks the rules: {1} and {2} arrive as
    // {1, 2} before the stray 0x80 closes the connection. Three times 500 makes 1500, so the size
    // limit has to hold for the sum.
    const Case cases[] = {
        {"empty first fragment", {clientFrame(0x02, none), clientFrame(0x80, {4, 5, 6})}, {{4, 5, 6}}, true},
        {"empty fragments only", {clientFrame(0x02, none), clientFrame(0x00, none), clientFrame(0x80, none)}, {{}}, true},
        {"binary inside an empty-started message", {clientFrame(0x02, none), clientFrame(0x82, {1})}, {}, false},
        {"continuation without a start", {clientFrame(0x80, {1})}, {}, false},
        {"continuation after a finished message", {clientFrame(0x02, {1}), clientFrame(0x80, {2}), clientFrame(0x80, {3})},
         {{1, 2}}, false},
        {"three fragments of 500", {clientFrame(0x02, std::vector<uint8_t>(500, 1)),
                                    clientFrame(0x00, std::vector<uint8_t>(500, 2)),
                                    clientFrame(0x80, std::vector<uint8_t>(500, 3))}, {}, false},
    };
    for (const Case& c : cases) {
        WsBench b;
        ASSERT_TRUE(b.start());
        ASSERT_TRUE(b.dial());
        ASSERT_TRUE(b.handshake()) << c.name;
        for (const std::vector<uint8_t>& f : c.frames)
            b.write(f);
        b.pump();
        EXPECT_EQ(b.messages, c.messages) << c.name;
        EXPECT_EQ(b.server.connectionCount(), c.stays ? 1u : 0u) << c.name;
    }
}

TEST(WebSocketServer, SendQueuesOnlyToOpenConnectionsAndIdleOnesClose)
{
    WsBench b;
    ASSERT_TRUE(b.start());
    ASSERT_TRUE(b.dial());
    // The request stops after its first line, so the connection is counted but its handshake is
    // unfinished.
    b.write("GET /datagrams HTTP/1.1\r\n");
    b.pump();
    ASSERT_EQ(b.server.connectionCount(), 1u);
    const std::vector<uint8_t> big(1401, 1);
    Address any;
    EXPECT_FALSE(b.server.send(any, big.data(), big.size()));
    b.now += 5.5;
    b.pump(1);
    EXPECT_EQ(b.server.connectionCount(), 0u);
}

// Accepted at 1.0, the connection gets its tenth byte at 5.5 and must still be there, 4.5 seconds
// in. The clock reads 6.25 when the eleventh is handled: just 0.75 seconds after the previous one
// but 5.25 after the accept, so the connection has to be closed.
TEST(WebSocketServer, TrickledBytesDoNotExtendTheHandshakeDeadline)
{
    WsBench b;
    ASSERT_TRUE(b.start());
    ASSERT_TRUE(b.dial());
    const std::string request = WsBench::upgradeRequest();
    // A byte every half second: each one used to restart the 5-s wait.
    for (size_t i = 0; i < 10; ++i) {
        b.write(request.substr(i, 1));
        b.pump(1);
        ASSERT_EQ(b.server.connectionCount(), 1u) << i;
        b.now += 0.5;
    }
    b.write(request.substr(10, 1));
    b.now += 0.25;
    b.pump(1);
    EXPECT_EQ(b.server.connectionCount(), 0u);
}

// One byte of a header line that never ends, so the request never completes.
void trickleOnce(const std::vector<int>& sockets, size_t round)
{
    // These 32 characters last for rounds 0 to 31; from then on the padding header grows by one
    // 'a' a round. The round is shared, so a socket that joins late starts in the middle of the
    // text.
    static const std::string opening = "GET /datagrams HTTP/1.1\r\nX-Pad: ";
    for (int s : sockets) {
        const char c = round < opening.size() ? opening[round] : 'a';
        ::send(s, &c, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

TEST(WebSocketServer, ATricklingFloodFromOneAddressLeavesRoomForRealClients)
{
    // 1,100 sockets on each side of the loopback.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 2600) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur < 2600)
        GTEST_SKIP() << "too few file handles for the flood";
    WsBench b;
    ASSERT_TRUE(b.start());
    const auto t0 = std::chrono::steady_clock::now();
    // The clock follows real time here, from 1.0 on, because the flood and the clients that try to
    // get through it are measured in real seconds. Messages are dropped.
    auto pass = [&] {
        b.now = 1.0 + std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        b.server.update(b.now, [](const uint8_t*, size_t, const Address&) {});
    };
    std::vector<int> flood;
    size_t round = 0;
    for (int i = 0; i < 1100; ++i) {
        const int s = b.dialFrom(INADDR_LOOPBACK, false);
        if (s >= 0)
            flood.push_back(s);
        // Batches the listen queue holds; every connection has sent something by the end.
        if (i % 32 == 31) {
            trickleOnce(flood, round++);
            for (int p = 0; p < 3; ++p)
                pass();
        }
    }
    EXPECT_EQ(flood.size(), 1100u);
    for (int p = 0; p < 20; ++p) {
        trickleOnce(flood, round++);
        pass();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // However long the flood goes on, one address holds only a few handshake slots.
    EXPECT_LE(b.server.connectionCount(), 16u);

    struct Case {
        const char* name;
        uint32_t source;
    };
    const Case cases[] = {{"another address", INADDR_LOOPBACK + 1}, {"the flood's own address", INADDR_LOOPBACK}};
    const std::string request = WsBench::upgradeRequest();
    for (const Case& c : cases) {
        const int real = b.dialFrom(c.source, false);
        ASSERT_GE(real, 0) << c.name;
        const auto dialled = std::chrono::steady_clock::now();
        auto waited = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - dialled).count(); };
        bool requested = false, upgraded = false;
        std::string answer;
        while (!upgraded && waited() < 1.0) {
            // The connection may still be opening, so a failed send is tried again on the next
            // turn.
            if (!requested)
                requested = ::send(real, request.data(), request.size(), MSG_NOSIGNAL) > 0;
            trickleOnce(flood, round++);
            pass();
            char buf[512];
            const ssize_t n = ::recv(real, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0)
                answer.append(buf, static_cast<size_t>(n));
            upgraded = answer.find("101 Switching Protocols") != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(upgraded) << c.name << " after " << waited() << " s";
        ::close(real);
    }
    for (int s : flood)
        ::close(s);
}

TEST(WebSocketServer, ClientAddressHeadersAreBelievedOnlyFromNamedProxies)
{
    struct Case {
        const char* name;
        std::vector<std::string> proxies;
        std::string headers;
        uint32_t seen;
    };
    const std::string both = "X-Forwarded-For: 203.0.113.9\r\nFly-Client-IP: 203.0.113.9\r\n";
    const Case cases[] = {
        {"no proxy named", {}, both, 0x7F000001u},
        {"another proxy named", {"10.0.0.1"}, both, 0x7F000001u},
        {"named, forwarded-for", {"127.0.0.1"}, "X-Forwarded-For: 203.0.113.77, 198.51.100.4\r\n", 0xC6336404u},
        {"named, behind a second named proxy", {"127.0.0.1", "10.0.0.1"},
         "X-Forwarded-For: 198.51.100.4, 10.0.0.1\r\n", 0xC6336404u},
        {"named, client ip", {"127.0.0.1"}, "Fly-Client-IP: 203.0.113.9\r\n", 0xCB007109u},
    };
    for (const Case& c : cases) {
        WsBench b;
        ASSERT_TRUE(b.start(c.proxies)) << c.name;
        ASSERT_TRUE(b.dial());
        ASSERT_TRUE(b.handshake("/datagrams", "13", c.headers)) << c.name;
        b.write(clientFrame(0x82, {0xB7, 23}));
        b.pump();
        ASSERT_EQ(b.senders.size(), 1u) << c.name;
        const Address& a = b.senders[0];
        const uint32_t ip = (uint32_t(a.bytes[12]) << 24) | (uint32_t(a.bytes[13]) << 16) |
                            (uint32_t(a.bytes[14]) << 8) | a.bytes[15];
        EXPECT_EQ(ip, c.seen) << c.name;
        EXPECT_TRUE(WebSocketServer::synthetic(a)) << c.name;
    }
    WebSocketServer refused;
    EXPECT_FALSE(refused.start(25800, {"proxy.example"}));
}

TEST(WebSocketServer, ForgedClientAddressesDoNotLiftThePerClientCap)
{
    struct Case {
        const char* name;
        std::vector<std::string> proxies;
        size_t upgraded;
    };
    // 17 connections from 127.0.0.1, each naming a different client.
    const Case cases[] = {{"from an unnamed sender", {}, 16}, {"through a named proxy", {"127.0.0.1"}, 17}};
    for (const Case& c : cases) {
        WsBench b;
        ASSERT_TRUE(b.start(c.proxies)) << c.name;
        std::vector<int> sockets;
        for (int i = 0; i < 17; ++i) {
            const int s = b.dialFrom(INADDR_LOOPBACK, true);
            ASSERT_GE(s, 0);
            sockets.push_back(s);
            const std::string request =
                WsBench::upgradeRequest("/datagrams", "13", "X-Forwarded-For: 198.51.100." + std::to_string(i + 1) + "\r\n");
            ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
            // Finishing each handshake before the next dial keeps half-open connections from
            // piling up, so it is the cap on clients that decides the count.
            b.pump(2);
        }
        size_t upgraded = 0;
        for (int s : sockets) {
            char buf[512];
            const ssize_t n = ::recv(s, buf, sizeof buf, MSG_DONTWAIT);
            upgraded += n > 0 && std::string(buf, static_cast<size_t>(n)).find("101 Switching") != std::string::npos;
            ::close(s);
        }
        EXPECT_EQ(upgraded, c.upgraded) << c.name;
    }
}

} // namespace
} // namespace tevak2::net

namespace tevak2::net {

// More queued than the socket takes at once: what is left goes out on later
// passes from where the last send stopped, so every message arrives whole.
TEST(WebSocketServer, ABacklogLargerThanTheSocketTakesArrivesWholeAndInOrder)
{
    WsBench b;
    b.receiveBuffer = 4096;
    b.segmentSize = 536;
    ASSERT_TRUE(b.start());
    ASSERT_TRUE(b.dial());
    ASSERT_TRUE(b.handshake());
    // The bench learns its own address from the callback, so one message has to come in before
    // anything can be sent back.
    b.write(clientFrame(0x82, {0xB7, 1}));
    b.pump();
    ASSERT_EQ(b.senders.size(), 1u);
    constexpr int kMessages = 150;
    // Byte i of message m is 7m + 13i modulo 256. Message 0 starts 0, 13, 26 and message 1 starts
    // 7, 20, 33, so a lost byte, a repeat or a swap shows up in the comparison.
    const auto body = [](int m) {
        std::vector<uint8_t> p(1400);
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = static_cast<uint8_t>(m * 7 + i * 13);
        return p;
    };
    for (int m = 0; m < kMessages; ++m)
        ASSERT_TRUE(b.server.send(b.senders[0], body(m).data(), 1400)) << m;
    std::vector<uint8_t> got;
    const size_t whole = kMessages * (4 + 1400);
    // The pass count bounds the wait, so a stalled server ends in a size mismatch rather than a
    // hang.
    for (int i = 0; i < 2000 && got.size() < whole; ++i) {
        b.pump(1);
        uint8_t buf[8192];
        const ssize_t n = ::recv(b.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0)
            got.insert(got.end(), buf, buf + n);
    }
    ASSERT_EQ(got.size(), whole);
    for (int m = 0; m < kMessages; ++m) {
        const uint8_t* f = got.data() + static_cast<size_t>(m) * (4 + 1400);
        ASSERT_EQ(f[0], 0x82) << m;
        ASSERT_EQ(f[1], 126) << m;
        ASSERT_EQ((f[2] << 8) | f[3], 1400) << m;
        ASSERT_TRUE(std::equal(f + 4, f + 4 + 1400, body(m).begin())) << "message " << m;
    }
}

} // namespace tevak2::net

namespace tevak2::net {
namespace {

// A relay-side address of a WebSocket client that came through the proxy at ip.
Address behindProxy(uint32_t ip)
{
    // The marker bytes go on after fromV4 has produced the whole address; bytes 12 to 15 keep the
    // proxy's IPv4 address.
    Address a = Address::fromV4(ip, 7);
    a.bytes[0] = 0xFD;
    a.bytes[1] = 0x57;
    return a;
}

TEST(WebSocketProxiedClients, OnlyANamedProxyIsBelievedAndOnlyItsOwnEntry)
{
    // The proxies the relay was told about: 172.19.0.2, 127.0.0.1 and 10.0.0.1.
    const std::vector<uint32_t> proxies = {0xAC130002u, 0x7F000001u, 0x0A000001u};
    Address b = behindProxy(0xAC130002u);
    ASSERT_TRUE(WebSocketServer::proxiedClient(b, proxies, "", " 198.51.100.4 , 10.0.0.1"));
    EXPECT_TRUE(b.bytes[12] == 198 && b.bytes[13] == 51 && b.bytes[14] == 100 && b.bytes[15] == 4);

    // What the client itself put at the front of the chain is not believed.
    Address forged = behindProxy(0xAC130002u);
    EXPECT_TRUE(WebSocketServer::proxiedClient(forged, proxies, "", "203.0.113.77, 198.51.100.4"));
    EXPECT_TRUE(forged.bytes[12] == 198 && forged.bytes[15] == 4);

    // A private address is no proxy unless it was named, and no proxy is named by default.
    Address unnamed = behindProxy(0x0A000005u);
    // Kept for comparison: a refused call must leave the address as it was.
    const Address unnamedBefore = unnamed;
    EXPECT_FALSE(WebSocketServer::proxiedClient(unnamed, proxies, "203.0.113.9", "198.51.100.4"));
    EXPECT_FALSE(WebSocketServer::proxiedClient(unnamed, {}, "203.0.113.9", "198.51.100.4"));
    EXPECT_TRUE(unnamed == unnamedBefore);
}

} // namespace
} // namespace tevak2::net
