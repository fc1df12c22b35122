/*
 * Turns TCP connections that speak the WebSocket protocol into senders of datagrams, each known by
 * an address whose port is a serial number. An update accepts new sockets, then takes each
 * connection through receive, handshake, frames and flush, and hands whole binary messages to the
 * callback; send queues replies for the connection with the matching address. A failure in a pass
 * only sets the closing flag, and the sweep at the end of update closes the socket and erases the
 * entry. Partial reads and writes wait in the connection's own buffers for the next pass.
 */
#include "net/WebSocketServer.h"

#include "util/Text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tevak2::net {

namespace {

constexpr size_t kWsMaxConnections = 1024;
constexpr int kWsBacklog = 64;
constexpr int kWsAcceptsPerPass = 32;
constexpr int kWsReceivesPerPass = 16;
constexpr size_t kWsReceiveChunk = 4096;
constexpr size_t kWsInboundCap = 65536;
constexpr size_t kWsHeaderCap = 8192;
constexpr double kWsHandshakeTime = 5.0;
constexpr double kWsIdleTime = 30.0;
// Holds for a single frame, for a message joined from fragments and for an outgoing datagram
// alike, so the 64-bit length form never has to be parsed.
constexpr size_t kWsPayloadCap = 1400;
constexpr int kWsFramesPerPass = 128;
constexpr size_t kWsOutboundCap = 262144;
constexpr int kWsPerClientCap = 16;
// Connections of one TCP peer still in their handshake; the oldest beyond this go.
constexpr int kWsHalfOpenPerAddress = 16;

#ifdef MSG_NOSIGNAL
// Writing to a connection the peer has reset must come back as an error for flush to handle, not
// raise SIGPIPE, which by default ends the process.
constexpr int kWsSendFlags = MSG_NOSIGNAL;
#else
constexpr int kWsSendFlags = 0;
#endif

// All sockets are polled on one thread, so a call that blocked on one would stall the rest;
// accept, receive and flush count on EAGAIN to end their work.
void wsQuietSocket(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
#ifdef SO_NOSIGPIPE
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &one, sizeof one);
#endif
}

uint32_t wsRotl(uint32_t v, int s)
{
    return (v << s) | (v >> (32 - s));
}

std::array<uint8_t, 20> wsSha1(const std::string& text)
{
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::vector<uint8_t> m(text.begin(), text.end());
    const uint64_t bits = static_cast<uint64_t>(m.size()) * 8;
    m.push_back(0x80);
    // Stops 8 bytes short of a block to leave room for the bit count. A 24-byte key and its
    // 36-byte suffix make 60 bytes; the 0x80 gives 61, zeros bring it to 120, and the count
    // completes two blocks of 64.
    while (m.size() % 64 != 56)
        m.push_back(0);
    for (int i = 7; i >= 0; --i)
        m.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    for (size_t off = 0; off < m.size(); off += 64) {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = (uint32_t(m[off + 4 * i]) << 24) | (uint32_t(m[off + 4 * i + 1]) << 16) |
                   (uint32_t(m[off + 4 * i + 2]) << 8) | uint32_t(m[off + 4 * i + 3]);
        for (int i = 16; i < 80; ++i)
            w[i] = wsRotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const uint32_t t = wsRotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = wsRotl(b, 30);
            b = a;
            a = t;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    std::array<uint8_t, 20> out{};
    for (int i = 0; i < 20; ++i)
        out[i] = static_cast<uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}

// Three bytes become four characters, and = stands in for a missing byte at the end. A 20-byte
// digest makes seven groups, the last with two bytes: 28 characters ending in one =.
std::string wsBase64(const uint8_t* data, size_t n)
{
    static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < n; i += 3) {
        const uint32_t v = (uint32_t(data[i]) << 16) | (i + 1 < n ? uint32_t(data[i + 1]) << 8 : 0) |
                           (i + 2 < n ? uint32_t(data[i + 2]) : 0);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < n ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < n ? alphabet[v & 63] : '=';
    }
    return out;
}

std::string wsLower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

uint32_t wsClientIp(const Address& a)
{
    return (uint32_t(a.bytes[12]) << 24) | (uint32_t(a.bytes[13]) << 16) | (uint32_t(a.bytes[14]) << 8) |
           uint32_t(a.bytes[15]);
}

bool wsParseV4(const std::string& text, uint32_t& ip)
{
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) != 1)
        return false;
    ip = ntohl(v4.s_addr);
    return true;
}

bool wsListed(const std::vector<uint32_t>& list, uint32_t ip)
{
    return std::find(list.begin(), list.end(), ip) != list.end();
}

// The client a forwarded-for chain names: walking back from its end (the
// hop our proxy saw), past the hops that are our own proxies.
std::string wsForwardedClient(const std::string& chain, const std::vector<uint32_t>& trusted)
{
    // For the chain "a, b, p" with p a trusted proxy, the first turn cuts out p and moves end back
    // to the comma before it; the second cuts out b, which is not listed, and returns it. The
    // leftmost entry is returned even when it is trusted, and an empty chain gives an empty text,
    // which proxiedClient refuses.
    size_t end = chain.size();
    for (;;) {
        const size_t comma = chain.rfind(',', end == 0 ? 0 : end - 1);
        // With end at 0 the search can still find the comma at position 0 that was just used;
        // comma >= end turns this into an empty first entry, so the loop ends.
        const size_t begin = comma == std::string::npos || comma >= end ? 0 : comma + 1;
        const std::string hop = trimSpace(chain.substr(begin, end - begin));
        uint32_t ip = 0;
        if (begin == 0 || !wsParseV4(hop, ip) || !wsListed(trusted, ip))
            return hop;
        end = comma;
    }
}

} // namespace

WebSocketServer::~WebSocketServer()
{
    stop();
}

// The first two bytes are the tag written by accept. proxiedClient changes none of the four bytes
// tested, so the answer stays the same after it.
bool WebSocketServer::synthetic(const Address& a)
{
    return a.bytes[0] == 0xFD && a.bytes[1] == 0x57 && a.bytes[10] == 0xFF && a.bytes[11] == 0xFF;
}

std::string WebSocketServer::acceptValue(const std::string& key)
{
    const std::array<uint8_t, 20> digest = wsSha1(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11");
    return wsBase64(digest.data(), digest.size());
}

// The proxies are parsed before the port is looked at, so a bad entry fails the start even with
// port 0, which otherwise succeeds without a listener. An earlier listener and its connections are
// gone whatever the result.
bool WebSocketServer::start(uint16_t port, const std::vector<std::string>& trustedProxies)
{
    stop();
    trusted.clear();
    for (const std::string& text : trustedProxies) {
        uint32_t ip = 0;
        if (!wsParseV4(trimSpace(text), ip))
            return false;
        trusted.push_back(ip);
    }
    if (port == 0)
        return true;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, kWsBacklog) != 0) {
        ::close(fd);
        return false;
    }
    wsQuietSocket(fd);
    listener = fd;
    return true;
}

void WebSocketServer::stop()
{
    // A Connection does not close its descriptor when it is destroyed, so that has to happen
    // before the list is cleared.
    for (Connection& c : connections)
        ::close(c.socket);
    connections.clear();
    if (listener >= 0)
        ::close(listener);
    listener = -1;
}

// Address and serial together are the key by which send finds a connection, so two connections of
// one host must not share a serial. Zero is skipped: after 65535 comes 1. The search ends because
// at most 1024 connections compete for 65535 serials. self is left out so that a connection does
// not clash with its own port.
uint16_t WebSocketServer::takeSerial(const Address& address, const Connection* self)
{
    for (;;) {
        const uint16_t serial = nextSerial;
        nextSerial = static_cast<uint16_t>(nextSerial + 1);
        if (nextSerial == 0)
            nextSerial = 1;
        if (serial == 0)
            continue;
        bool used = false;
        for (const Connection& c : connections)
            if (&c != self && c.address.sameHost(address) && c.address.port == serial)
                used = true;
        if (!used)
            return serial;
    }
}

void WebSocketServer::accept(double now)
{
    for (int accepted = 0; accepted < kWsAcceptsPerPass && connections.size() < kWsMaxConnections; ++accepted) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        const int fd = ::accept(listener, reinterpret_cast<sockaddr*>(&peer), &len);
        if (fd < 0)
            return;
        wsQuietSocket(fd);
        Connection c;
        c.socket = fd;
        c.address = Address::fromV4(ntohl(peer.sin_addr.s_addr), 0);
        c.address.bytes[0] = 0xFD;
        c.address.bytes[1] = 0x57;
        c.address.port = takeSerial(c.address, nullptr);
        c.lastActive = now;
        c.acceptedAt = now;
        connections.push_back(std::move(c));
    }
}

void WebSocketServer::receive(Connection& c, double now)
{
    uint8_t buf[kWsReceiveChunk];
    for (int i = 0; i < kWsReceivesPerPass; ++i) {
        const ssize_t n = ::recv(c.socket, buf, sizeof buf, 0);
        if (n > 0) {
            c.inbound.insert(c.inbound.end(), buf, buf + n);
            c.lastActive = now;
            if (c.inbound.size() > kWsInboundCap) {
                c.closing = true;
                return;
            }
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        c.closing = true;
        return;
    }
}

void WebSocketServer::handshake(Connection& c)
{
    static const char kEnd[] = "\r\n\r\n";
    auto end = std::search(c.inbound.begin(), c.inbound.end(), kEnd, kEnd + 4);
    if (end == c.inbound.end()) {
        if (c.inbound.size() > kWsHeaderCap)
            c.closing = true;
        return;
    }
    const std::string header(c.inbound.begin(), end);
    // Only the header goes: frames sent right behind it stay in the buffer and are parsed in the
    // same pass.
    c.inbound.erase(c.inbound.begin(), end + 4);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at <= header.size()) {
        const size_t nl = header.find('\n', at);
        lines.push_back(header.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos)
            break;
        at = nl + 1;
    }
    // The lines were split at the line feed and keep their carriage return, hence the \r. The last
    // line has lost its own to the search above, so a request line with no headers after it does
    // not match.
    if (lines.empty() || lines[0] != "GET /datagrams HTTP/1.1\r") {
        c.closing = true;
        return;
    }
    std::string key, upgrade, connection, version, clientIp, forwardedFor;
    for (size_t i = 1; i < lines.size(); ++i) {
        const size_t colon = lines[i].find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = wsLower(lines[i].substr(0, colon));
        const std::string value = trimSpace(lines[i].substr(colon + 1));
        if (name == "sec-websocket-key")
            key = value;
        else if (name == "upgrade")
            upgrade = value;
        else if (name == "connection")
            connection = value;
        else if (name == "sec-websocket-version")
            version = value;
        else if (name == "fly-client-ip")
            clientIp = value;
        else if (name == "x-forwarded-for" && forwardedFor.empty())
            forwardedFor = value;
    }
    // A 16-byte key is 24 characters in base64. The connection header may list several words, as
    // in "keep-alive, Upgrade", so it is searched, not compared whole.
    if (key.size() != 24 || wsLower(upgrade) != "websocket" ||
        wsLower(connection).find("upgrade") == std::string::npos || version != "13") {
        c.closing = true;
        return;
    }
    // Comes before the count and the clash test because both must see the reported client;
    // otherwise all clients behind one proxy would share a single cap.
    proxiedClient(c.address, trusted, clientIp, forwardedFor);
    int sameClient = 0;
    bool clash = false;
    // Only finished handshakes count here: the half-open ones have a cap of
    // their own, and a flood of them must not shut out a real client beside it.
    for (const Connection& o : connections) {
        if (&o == &c || o.closing || !o.address.sameHost(c.address))
            continue;
        sameClient += o.open ? 1 : 0;
        clash = clash || o.address.port == c.address.port;
    }
    if (sameClient >= kWsPerClientCap) {
        c.closing = true;
        return;
    }
    // The serial was chosen under the TCP peer's address; under the new one another connection may
    // already hold it.
    if (clash)
        c.address.port = takeSerial(c.address, &c);
    const std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
                               "Upgrade\r\nSec-WebSocket-Accept: " +
                               acceptValue(key) + "\r\n\r\n";
    c.outbound.insert(c.outbound.end(), answer.begin(), answer.end());
    c.open = true;
}

// Takes whole frames off the front of the buffer and leaves a partial one for a later pass. A
// 300-byte payload needs 4 header bytes, 4 mask bytes and the 300 themselves, so nothing is taken
// until 308 bytes are there.
void WebSocketServer::frames(Connection& c, const MessageFn& onMessage)
{
    for (int handled = 0; handled < kWsFramesPerPass && !c.closing && c.inbound.size() >= 2; ++handled) {
        const uint8_t b0 = c.inbound[0], b1 = c.inbound[1];
        const bool fin = (b0 & 0x80) != 0;
        const uint8_t opcode = b0 & 0x0F;
        size_t length = b1 & 0x7F;
        size_t headerSize = 2;
        // Reserved bits need an extension, and the handshake agrees to none. A client has to mask
        // its frames, and 127 announces a 64-bit length, which the payload limit has no use for.
        if ((b0 & 0x70) != 0 || (b1 & 0x80) == 0 || length == 127) {
            c.closing = true;
            return;
        }
        if (length == 126) {
            if (c.inbound.size() < 4)
                return;
            length = (size_t(c.inbound[2]) << 8) | c.inbound[3];
            headerSize = 4;
            if (length > kWsPayloadCap) {
                c.closing = true;
                return;
            }
        }
        if (opcode >= 8 && (!fin || length > 125)) {
            c.closing = true;
            return;
        }
        if (c.inbound.size() < headerSize + 4 + length)
            return;
        // mask points into the inbound buffer, so the payload must be unmasked into its own vector
        // before the erase below moves those bytes.
        const uint8_t* mask = c.inbound.data() + headerSize;
        std::vector<uint8_t> payload(length);
        for (size_t i = 0; i < length; ++i)
            payload[i] = c.inbound[headerSize + 4 + i] ^ mask[i % 4];
        c.inbound.erase(c.inbound.begin(), c.inbound.begin() + static_cast<long>(headerSize + 4 + length));
        switch (opcode) {
        case 2:
            if (c.assembling) {
                c.closing = true;
                return;
            }
            if (fin) {
                onMessage(payload.data(), payload.size(), c.address);
            } else {
                c.message = std::move(payload);
                c.assembling = true;
            }
            break;
        case 0:
            if (!c.assembling || c.message.size() + payload.size() > kWsPayloadCap) {
                c.closing = true;
                return;
            }
            c.message.insert(c.message.end(), payload.begin(), payload.end());
            if (fin) {
                // The fragment state is reset before the callback runs, so the connection is ready
                // for a new message whatever the callback does with this one.
                const std::vector<uint8_t> whole = std::move(c.message);
                c.message.clear();
                c.assembling = false;
                onMessage(whole.data(), whole.size(), c.address);
            }
            break;
        case 9: frame(c, 10, payload.data(), payload.size()); break;
        case 10: break;
        default: c.closing = true; return;
        }
    }
}

// Makes one send per pass. With 5000 bytes queued and 3000 taken by the kernel, sent becomes 3000
// and the next pass offers the last 2000; the buffer is cleared once all of it is out.
void WebSocketServer::flush(Connection& c)
{
    if (c.sent >= c.outbound.size())
        return;
    const ssize_t n = ::send(c.socket, c.outbound.data() + c.sent, c.outbound.size() - c.sent, kWsSendFlags);
    if (n > 0) {
        c.sent += static_cast<size_t>(n);
        if (c.sent >= c.outbound.size()) {
            c.outbound.clear();
            c.sent = 0;
        }
        return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    c.closing = true;
}

void WebSocketServer::update(double now, const MessageFn& onMessage)
{
    if (listener < 0)
        return;
    accept(now);
    // The callback may queue frames; indexes stay valid because nothing is
    // appended to the list while connections are walked.
    for (size_t i = 0; i < connections.size(); ++i) {
        Connection& c = connections[i];
        if (!c.closing)
            receive(c, now);
        if (!c.open && !c.closing)
            handshake(c);
        if (c.open && !c.closing)
            frames(c, onMessage);
        // An open connection is judged by its silence, a half-open one by its total age. Bytes
        // that receive has just read already count.
        if (c.open ? now - c.lastActive > kWsIdleTime : now - c.acceptedAt > kWsHandshakeTime)
            c.closing = true;
        // Comes after frames so that replies queued there leave in this pass. A connection marked
        // closing is skipped, and what it still had queued is dropped.
        if (!c.closing)
            flush(c);
    }
    // Runs after the walk so that handshakes finished in this pass are not counted, and before the
    // sweep so that what it marks is closed at once.
    capHalfOpen();
    for (auto it = connections.begin(); it != connections.end();) {
        if (it->closing) {
            ::close(it->socket);
            it = connections.erase(it);
        } else {
            ++it;
        }
    }
}

void WebSocketServer::capHalfOpen()
{
    size_t halfOpen = 0;
    for (const Connection& c : connections)
        halfOpen += !c.open && !c.closing;
    if (halfOpen <= static_cast<size_t>(kWsHalfOpenPerAddress))
        return;
    // Newest first, so what goes past the cap is the oldest of that address.
    std::unordered_map<Address, int, AddressHash> seen;
    for (size_t i = connections.size(); i-- > 0;) {
        Connection& c = connections[i];
        if (c.open || c.closing)
            continue;
        // New connections are appended, so with 18 half-open from one address the walk keeps the
        // 16 nearest the end and marks the two oldest.
        if (++seen[c.address.hostOnly()] > kWsHalfOpenPerAddress)
            c.closing = true;
    }
}

// True means the message was queued, not that it arrived. False is returned for an oversized
// message, an address without an open connection, and a connection whose backlog is full, which
// the next update then closes.
bool WebSocketServer::send(const Address& to, const uint8_t* bytes, size_t length)
{
    if (length > kWsPayloadCap)
        return false;
    for (Connection& c : connections) {
        if (c.open && !c.closing && c.address == to) {
            frame(c, 2, bytes, length);
            return !c.closing;
        }
    }
    return false;
}

// length has to fit in 16 bits, since a longer form is not written: 300 goes out as 126, 1, 44,
// because 1 * 256 + 44 = 300. send holds it to 1400, and a pong has at most 125.
void WebSocketServer::frame(Connection& c, uint8_t opcode, const uint8_t* bytes, size_t length)
{
    if (c.outbound.size() - c.sent + length > kWsOutboundCap) {
        c.closing = true;
        return;
    }
    // Dropping the part already sent keeps the buffer from growing on and on when flush never
    // quite empties it; sent must go back to 0 with it.
    c.outbound.erase(c.outbound.begin(), c.outbound.begin() + static_cast<long>(c.sent));
    c.sent = 0;
    c.outbound.push_back(static_cast<uint8_t>(0x80 | opcode));
    if (length <= 125) {
        c.outbound.push_back(static_cast<uint8_t>(length));
    } else {
        c.outbound.push_back(126);
        c.outbound.push_back(static_cast<uint8_t>(length >> 8));
        c.outbound.push_back(static_cast<uint8_t>(length));
    }
    c.outbound.insert(c.outbound.end(), bytes, bytes + length);
}

bool WebSocketServer::proxiedClient(Address& address, const std::vector<uint32_t>& trustedProxies,
                                    const std::string& clientIp, const std::string& forwardedFor)
{
    // Byte 2 is 6 for a hashed IPv6 client, whose last four bytes could otherwise be mistaken for
    // the IPv4 address of a proxy.
    if (address.bytes[2] != 0 || !wsListed(trustedProxies, wsClientIp(address)))
        return false;
    const std::string text = !clientIp.empty() ? trimSpace(clientIp) : wsForwardedClient(forwardedFor, trustedProxies);
    if (text.empty() || text.size() > 45)
        return false;
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        const uint32_t ip = ntohl(v4.s_addr);
        for (int i = 0; i < 4; ++i)
            address.bytes[12 + i] = static_cast<uint8_t>(ip >> (24 - 8 * i));
        address.bytes[2] = 0;
        return true;
    }
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        // The first 8 bytes are folded with 32-bit FNV-1a into the space of an IPv4 address. IPv6
        // addresses that differ only in their last 8 bytes therefore count as one client for the
        // per-client cap.
        uint32_t hash = 0x811C9DC5u;
        for (int i = 0; i < 8; ++i) {
            hash ^= v6.s6_addr[i];
            hash *= 16777619u;
        }
        for (int i = 0; i < 4; ++i)
            address.bytes[12 + i] = static_cast<uint8_t>(hash >> (24 - 8 * i));
        address.bytes[2] = 6;
        return true;
    }
    return false;
}

} // namespace tevak2::net
