// The relay's WebSocket front end over a real loopback TCP connection: the
// accept value, a handshake, binary messages in and out (fragments included),
// ping and pong, and the frames and requests that close the connection.

#include "net/WebSocketServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tevak2::net {
namespace {

struct WsBench {
    WebSocketServer server;
    uint16_t port = 0;
    int fd = -1;
    std::vector<std::vector<uint8_t>> messages;
    double now = 1.0;

    bool start()
    {
        for (uint16_t p = 25800; p < 25830; ++p)
            if (server.start(p)) {
                port = p;
                return true;
            }
        return false;
    }
    bool dial()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Small frames go out at once rather than waiting for the previous one's acknowledgement.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    }
    ~WsBench()
    {
        if (fd >= 0)
            ::close(fd);
    }
    void write(const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void write(const std::vector<uint8_t>& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void pump(int passes = 5)
    {
        for (int i = 0; i < passes; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            server.update(now, [this](const uint8_t* b, size_t n, const Address&) { messages.emplace_back(b, b + n); });
        }
    }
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
    bool handshake(const std::string& path = "/datagrams", const std::string& version = "13")
    {
        write("GET " + path + " HTTP/1.1\r\nHost: x\r\nUpgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: " + version + "\r\n\r\n");
        pump();
        return readSome().find("101 Switching Protocols") != std::string::npos;
    }
};

std::vector<uint8_t> clientFrame(uint8_t first, const std::vector<uint8_t>& payload, bool masked = true)
{
    std::vector<uint8_t> f{first};
    const uint8_t mask[4] = {1, 2, 3, 4};
    if (payload.size() <= 125) {
        f.push_back(static_cast<uint8_t>((masked ? 0x80 : 0) | payload.size()));
    } else {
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
    b.write(clientFrame(0x02, std::vector<uint8_t>(400, 7)));
    b.write(clientFrame(0x00, std::vector<uint8_t>(400, 8)));
    b.write(clientFrame(0x80, std::vector<uint8_t>(400, 9)));
    b.write(clientFrame(0x89, {5, 6, 7}));
    b.pump();
    ASSERT_EQ(b.messages.size(), 2u);
    EXPECT_EQ(b.messages[0], (std::vector<uint8_t>{0xB7, 23}));
    EXPECT_EQ(b.messages[1].size(), 1200u);
    EXPECT_EQ(b.readSome(), std::string("\x8A\x03\x05\x06\x07", 5));
    ASSERT_EQ(b.server.connectionCount(), 1u);
}

TEST(WebSocketServer, ViolationsCloseTheConnection)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> frame;
    };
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

TEST(WebSocketServer, SendQueuesOnlyToOpenConnectionsAndIdleOnesClose)
{
    WsBench b;
    ASSERT_TRUE(b.start());
    ASSERT_TRUE(b.dial());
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

} // namespace
} // namespace tevak2::net
