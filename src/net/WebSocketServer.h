#pragma once

// The relay's WebSocket front end (RFC 6455): one IPv4 TCP listener, the path
// "/datagrams", binary frames only, one relay datagram per message. Each
// connection carries a synthetic address so the relay treats it like any UDP
// sender. Polled from the relay's update on the owner's thread. Proxy headers
// naming a client address are believed only from the proxies it is given.

#include "net/Socket.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tevak2::net {

class WebSocketServer {
public:
    struct Connection {
        int socket = -1;
        Address address;
        std::vector<uint8_t> inbound;
        std::vector<uint8_t> outbound;
        std::vector<uint8_t> message;
        // A fragmented message is open; its first fragment may carry no bytes.
        bool assembling = false;
        size_t sent = 0;
        bool open = false;
        bool closing = false;
        double lastActive = 0.0;
        // The handshake's deadline counts from here; trickled bytes do not move it.
        double acceptedAt = 0.0;
    };
    using MessageFn = std::function<void(const uint8_t*, size_t, const Address&)>;

    WebSocketServer() = default;
    ~WebSocketServer();
    WebSocketServer(const WebSocketServer&) = delete;
    WebSocketServer& operator=(const WebSocketServer&) = delete;

    // trustedProxies: IPv4 texts of the reverse proxies whose client-address
    // headers are believed; false when one of them is not an IPv4 address.
    bool start(uint16_t port, const std::vector<std::string>& trustedProxies = {});
    void stop();
    void update(double now, const MessageFn& onMessage);
    bool send(const Address& to, const uint8_t* bytes, size_t length);
    void frame(Connection& c, uint8_t opcode, const uint8_t* bytes, size_t length);
    size_t connectionCount() const { return connections.size(); }

    // Replaces the client part of a synthetic address with what one of the
    // trusted proxies (IPv4, host order) reports; false (address unchanged)
    // for any other sender or a header that names no address. Of a
    // forwarded-for chain the entry nearest the end that is not itself a
    // trusted proxy is taken: earlier entries are the client's own words.
    static bool proxiedClient(Address& address, const std::vector<uint32_t>& trustedProxies,
                              const std::string& clientIp, const std::string& forwardedFor);
    static bool synthetic(const Address& address);
    // The Sec-WebSocket-Accept value of a key.
    static std::string acceptValue(const std::string& key);

private:
    void accept(double now);
    void receive(Connection& c, double now);
    void handshake(Connection& c);
    void frames(Connection& c, const MessageFn& onMessage);
    void flush(Connection& c);
    void capHalfOpen();
    uint16_t takeSerial(const Address& address, const Connection* self);

    int listener = -1;
    uint16_t nextSerial = 1;
    std::vector<Connection> connections;
    std::vector<uint32_t> trusted;
};

} // namespace tevak2::net
