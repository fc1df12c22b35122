#pragma once

// Peer addresses and the one non-blocking UDP socket every part of the network
// code moves datagrams through. IPv4 is always held IPv4-mapped, so a
// dual-stack socket and an IPv4 socket name the same peer the same way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2::net {

struct Address {
    std::array<uint8_t, 16> bytes{};
    uint16_t port = 0;

    static Address fromV4(uint32_t ip, uint16_t port);
    static Address fromV6(const uint8_t* bytes16, uint16_t port);
    // A numeric literal or a name; the all-zero address when nothing fits.
    // May block in the system resolver: call it when a session opens, never per frame.
    static Address resolve(const std::string& text, uint16_t port);

    bool valid() const;
    bool loopback() const;
    bool v4() const;
    uint32_t v4Ip() const;
    std::string str() const;
    bool sameHost(const Address& o) const { return bytes == o.bytes; }
    Address hostOnly() const;
    bool operator==(const Address& o) const { return bytes == o.bytes && port == o.port; }
};

struct AddressHash {
    size_t operator()(const Address& a) const;
};

// Where a datagram came from or goes to: an address, or a peer behind the relay.
struct Route {
    Address address;
    uint32_t relayPeer = 0;
    bool viaRelay = false;

    static Route peer(uint32_t id);
    std::string str() const;
    bool operator==(const Route& o) const;
};

// Owned by one thread (the one polling it).
class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds non-blocking; an empty host, "::" or "0.0.0.0" is every interface,
    // dual stack where the system allows.
    bool open(uint16_t port, const std::string& bindHost);
    bool openRelay(const std::string& relayHost, uint16_t relayPort);
    void close();
    bool isOpen() const { return handle_ >= 0; }
    bool dualStack() const { return dualStack_; }
    uint16_t localPort() const;
    bool send(const Address& to, const uint8_t* data, size_t length);
    // Length of one datagram; 0 when nothing waits; -1 when closed or on error.
    int recv(uint8_t* buffer, size_t capacity, Address& from);

private:
    long handle_ = -1;
    bool dualStack_ = false;
};

// Every non-loopback, non-link-local IPv4 address of the machine, in interface order.
std::vector<std::string> localIPv4s();
// The first private address of localIPv4s, else its first, else "127.0.0.1".
std::string preferredLocalIPv4();
// The pick rule of preferredLocalIPv4 over a given list.
std::string preferredOf(const std::vector<std::string>& addresses);
// The addresses offered to a peer for hole punching.
std::vector<Address> localCandidateAddresses(uint16_t port, bool includeIPv6);

} // namespace tevak2::net
