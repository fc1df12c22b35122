/*
 * Holds peer addresses in one 16-byte form and moves datagrams through a non-blocking UDP socket.
 * UdpSocket::open tries an IPv6 socket that also carries IPv4 and falls back to plain IPv4 for a
 * wildcard bind; dualStack_ remembers which it got, and send builds its socket address to match.
 * recv turns either family back into an Address, so a peer compares and hashes the same on both
 * kinds of socket. The functions at the end list the machine's own addresses, to show to a user or
 * offer to a peer.
 */
#include "net/Socket.h"

#include "util/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tevak2::net {

namespace {

constexpr uint64_t kAddrFnvBasis = 14695981039346656037ull;
constexpr uint64_t kAddrFnvPrime = 0x100000001B3ull;

bool wildcardBind(const std::string& host)
{
    return host.empty() || host == "::" || host == "0.0.0.0";
}

bool privateIPv4Text(const std::string& t)
{
    if (t.rfind("10.", 0) == 0 || t.rfind("192.168.", 0) == 0)
        return true;
    if (t.rfind("172.", 0) != 0)
        return false;
    const int second = std::atoi(t.c_str() + 4);
    return second >= 16 && second <= 31;
}

void appendCandidate(std::vector<Address>& list, const Address& a)
{
    // The loopback address is dropped because on another machine it would lead that machine to
    // itself.
    if (!a.valid() || a.loopback())
        return;
    for (const Address& have : list)
        if (have == a)
            return;
    list.push_back(a);
}

} // namespace

Address Address::fromV4(uint32_t ip, uint16_t port)
{
    // ip is in host byte order, so callers apply ntohl first. 0xC0A80105 fills the last four bytes
    // with 192, 168, 1, 5, behind the FF FF mark that v4() looks for.
    Address a;
    a.bytes[10] = 0xFF;
    a.bytes[11] = 0xFF;
    a.bytes[12] = static_cast<uint8_t>(ip >> 24);
    a.bytes[13] = static_cast<uint8_t>(ip >> 16);
    a.bytes[14] = static_cast<uint8_t>(ip >> 8);
    a.bytes[15] = static_cast<uint8_t>(ip);
    a.port = port;
    return a;
}

Address Address::fromV6(const uint8_t* bytes16, uint16_t port)
{
    // bytes16 must point at 16 bytes in network order. An IPv4-mapped address copied this way
    // equals the one fromV4 builds.
    Address a;
    std::memcpy(a.bytes.data(), bytes16, 16);
    a.port = port;
    return a;
}

Address Address::resolve(const std::string& input, uint16_t port)
{
    std::string text = input.empty() || input == "localhost" ? std::string("127.0.0.1") : input;
    // inet_pton takes no brackets, but a host cut from "[addr]:port" still has them.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    // Literals are tried first, so a numeric address never reaches the resolver and can't block.
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return fromV4(ntohl(v4.s_addr), port);
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1)
        return fromV6(v6.s6_addr, port);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Asking for one socket type keeps the resolver from repeating each address for every type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* answers = nullptr;
    if (getaddrinfo(text.c_str(), nullptr, &hints, &answers) != 0 || answers == nullptr)
        return Address{};
    Address firstV6;
    bool haveV6 = false;
    Address result;
    // The first IPv4 answer wins wherever it stands in the list; the first IPv6 one is only kept
    // in case no IPv4 follows. Addresses are copied out before the list is freed, on both ways
    // out.
    for (addrinfo* it = answers; it != nullptr; it = it->ai_next) {
        if (it->ai_family == AF_INET && it->ai_addr != nullptr) {
            const auto* sin = reinterpret_cast<const sockaddr_in*>(it->ai_addr);
            result = fromV4(ntohl(sin->sin_addr.s_addr), port);
            freeaddrinfo(answers);
            return result;
        }
        if (it->ai_family == AF_INET6 && it->ai_addr != nullptr && !haveV6) {
            const auto* sin6 = reinterpret_cast<const sockaddr_in6*>(it->ai_addr);
            firstV6 = fromV6(sin6->sin6_addr.s6_addr, port);
            haveV6 = true;
        }
    }
    freeaddrinfo(answers);
    return haveV6 ? firstV6 : Address{};
}

bool Address::v4() const
{
    for (int i = 0; i < 10; ++i)
        if (bytes[i] != 0)
            return false;
    return bytes[10] == 0xFF && bytes[11] == 0xFF;
}

uint32_t Address::v4Ip() const
{
    if (!v4())
        return 0;
    // Each byte is widened before its shift: a plain uint8_t becomes an int, and 192 << 24 doesn't
    // fit in one.
    return (uint32_t(bytes[12]) << 24) | (uint32_t(bytes[13]) << 16) | (uint32_t(bytes[14]) << 8) | bytes[15];
}

bool Address::valid() const
{
    if (v4())
        return v4Ip() != 0;
    for (uint8_t b : bytes)
        if (b != 0)
            return true;
    return false;
}

bool Address::loopback() const
{
    if (v4())
        return bytes[12] == 127;
    static const std::array<uint8_t, 16> kLoopback6 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return bytes == kLoopback6;
}

std::string Address::str() const
{
    char buf[96];
    if (v4()) {
        std::snprintf(buf, sizeof buf, "%u.%u.%u.%u:%u", bytes[12], bytes[13], bytes[14], bytes[15], port);
        return buf;
    }
    char text[INET6_ADDRSTRLEN] = {};
    in6_addr v6{};
    std::memcpy(v6.s6_addr, bytes.data(), 16);
    if (inet_ntop(AF_INET6, &v6, text, sizeof text) == nullptr)
        return "[?]";
    // The brackets keep the port's colon apart from those of the address.
    std::snprintf(buf, sizeof buf, "[%s]:%u", text, port);
    return buf;
}

Address Address::hostOnly() const
{
    // With the port cleared, two sockets on one host compare equal and hash alike, so the result
    // can serve as a per-host key.
    Address a = *this;
    a.port = 0;
    return a;
}

size_t AddressHash::operator()(const Address& a) const
{
    // FNV-1a over the address bytes. The high half is folded into the low one so that it still
    // counts where size_t has 32 bits, and the port is mixed in because operator== compares it
    // too.
    uint64_t h = kAddrFnvBasis;
    for (uint8_t b : a.bytes) {
        h ^= b;
        h *= kAddrFnvPrime;
    }
    return static_cast<size_t>(h ^ (h >> 32) ^ a.port);
}

Route Route::peer(uint32_t id)
{
    // address stays all zero, which UdpSocket::send refuses, so a relay route can't go out as a
    // direct one by mistake.
    Route r;
    r.relayPeer = id;
    r.viaRelay = true;
    return r;
}

std::string Route::str() const
{
    if (viaRelay)
        return "relay-peer:" + std::to_string(relayPeer);
    return address.str();
}

bool Route::operator==(const Route& o) const
{
    if (viaRelay != o.viaRelay)
        return false;
    // Only the half in use is compared; a leftover address in a relay route makes no difference.
    return viaRelay ? relayPeer == o.relayPeer : address == o.address;
}

UdpSocket::~UdpSocket()
{
    close();
}

bool UdpSocket::open(uint16_t port, const std::string& bindHost)
{
    const bool wildcard = wildcardBind(bindHost);
    Address bindAddr;
    if (!wildcard) {
        bindAddr = Address::resolve(bindHost, port);
        if (!bindAddr.valid()) {
            logWarn("net: invalid bind address '%s'", bindHost.c_str());
            return false;
        }
    }
    int fd = -1;
    bool dual = false;
    // A specific IPv4 host skips this block and goes straight to the IPv4 socket below.
    if (wildcard || !bindAddr.v4()) {
        fd = ::socket(AF_INET6, SOCK_DGRAM, IPPROTO_UDP);
        if (fd >= 0) {
            int off = 0;
            // Must come before bind. With the option off, IPv4 peers reach this socket under
            // mapped addresses; if the system refuses, the socket is dropped and a wildcard bind
            // falls back to IPv4.
            if (::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off) != 0) {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd >= 0) {
            sockaddr_in6 sa{};
            sa.sin6_family = AF_INET6;
            sa.sin6_port = htons(port);
            sa.sin6_addr = in6addr_any;
            if (!wildcard)
                std::memcpy(sa.sin6_addr.s6_addr, bindAddr.bytes.data(), 16);
            // A failed bind ends the attempt without trying IPv4. errno is logged before close,
            // which may change it.
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
                logWarn("net: bind(%u) failed (%d)", port, errno);
                ::close(fd);
                return false;
            }
            // Also set for a bind to one IPv6 address: what send needs to know is that the socket
            // takes sockaddr_in6.
            dual = true;
        } else if (!wildcard) {
            logWarn("net: no IPv6 support for bind address '%s'", bindHost.c_str());
            return false;
        }
    }
    if (fd < 0) {
        fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (fd < 0) {
            logWarn("net: socket() failed (%d)", errno);
            return false;
        }
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = wildcard ? htonl(INADDR_ANY) : htonl(bindAddr.v4Ip());
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
            logWarn("net: bind(%u) failed (%d)", port, errno);
            ::close(fd);
            return false;
        }
    }
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, (flags < 0 ? 0 : flags) | O_NONBLOCK);
    // The members change only here, so a failed open leaves the object as it was.
    handle_ = fd;
    dualStack_ = dual;
    return true;
}

bool UdpSocket::openRelay(const std::string&, uint16_t)
{
    // Port 0 lets the system pick a free port, which localPort then reports.
    return open(0, std::string());
}

void UdpSocket::close()
{
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
    // Resetting the handle makes a second close harmless, such as the destructor's after an
    // explicit one.
    handle_ = -1;
    dualStack_ = false;
}

uint16_t UdpSocket::localPort() const
{
    if (handle_ < 0)
        return 0;
    // sockaddr_storage has room for either family; the family the system fills in decides how to
    // read it.
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (::getsockname(static_cast<int>(handle_), reinterpret_cast<sockaddr*>(&ss), &len) != 0)
        return 0;
    if (ss.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&ss)->sin6_port);
    if (ss.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in*>(&ss)->sin_port);
    return 0;
}

bool UdpSocket::send(const Address& to, const uint8_t* data, size_t length)
{
    if (handle_ < 0 || !to.valid())
        return false;
    ssize_t sent = -1;
    if (dualStack_) {
        sockaddr_in6 sa{};
        sa.sin6_family = AF_INET6;
        sa.sin6_port = htons(to.port);
        // A mapped IPv4 address goes in unchanged, and the system sends it as IPv4.
        std::memcpy(sa.sin6_addr.s6_addr, to.bytes.data(), 16);
        sent = ::sendto(static_cast<int>(handle_), data, length, 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    } else {
        // An IPv4 socket has no way to reach an IPv6 peer, so the send fails before any system
        // call.
        if (!to.v4())
            return false;
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(to.port);
        sa.sin_addr.s_addr = htonl(to.v4Ip());
        sent = ::sendto(static_cast<int>(handle_), data, length, 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    }
    // False also covers a full send buffer, since the socket doesn't block; the caller can't tell
    // that from other failures.
    return sent >= 0 && static_cast<size_t>(sent) == length;
}

int UdpSocket::recv(uint8_t* buffer, size_t capacity, Address& from)
{
    if (handle_ < 0)
        return -1;
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    const ssize_t n =
        ::recvfrom(static_cast<int>(handle_), buffer, capacity, 0, reinterpret_cast<sockaddr*>(&ss), &len);
    // An empty queue is the normal end of a poll, not an error. from is left untouched here.
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    if (ss.ss_family == AF_INET6) {
        const auto* sin6 = reinterpret_cast<const sockaddr_in6*>(&ss);
        // On a dual-stack socket an IPv4 sender arrives mapped, which gives the same Address as
        // the IPv4 branch.
        from = Address::fromV6(sin6->sin6_addr.s6_addr, ntohs(sin6->sin6_port));
    } else if (ss.ss_family == AF_INET) {
        const auto* sin = reinterpret_cast<const sockaddr_in*>(&ss);
        from = Address::fromV4(ntohl(sin->sin_addr.s_addr), ntohs(sin->sin_port));
    } else {
        from = Address{};
    }
    return static_cast<int>(n);
}

std::vector<std::string> localIPv4s()
{
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        // An interface without an address has a null ifa_addr.
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* sin = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        if (inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text) == nullptr)
            continue;
        const std::string t = text;
        if (t.rfind("127.", 0) == 0 || t.rfind("169.254.", 0) == 0 || t == "0.0.0.0")
            continue;
        // Two interfaces may report the same address; the first keeps its place, since preferredOf
        // goes by order.
        bool seen = false;
        for (const std::string& have : out)
            seen = seen || have == t;
        if (!seen)
            out.push_back(t);
    }
    freeifaddrs(list);
    return out;
}

std::string preferredOf(const std::vector<std::string>& addresses)
{
    for (const std::string& a : addresses)
        if (privateIPv4Text(a))
            return a;
    return addresses.empty() ? std::string("127.0.0.1") : addresses.front();
}

std::string preferredLocalIPv4()
{
    return preferredOf(localIPv4s());
}

std::vector<Address> localCandidateAddresses(uint16_t port, bool includeIPv6)
{
    std::vector<Address> out;
    // These are numeric literals, so resolve answers without a lookup. IPv4 candidates come before
    // IPv6 ones.
    for (const std::string& t : localIPv4s())
        appendCandidate(out, Address::resolve(t, port));
    if (!includeIPv6)
        return out;
    ifaddrs* list = nullptr;
    // A failure here still hands back the IPv4 addresses already found.
    if (getifaddrs(&list) != 0)
        return out;
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET6)
            continue;
        const auto* sin6 = reinterpret_cast<const sockaddr_in6*>(it->ifa_addr);
        const uint8_t* b = sin6->sin6_addr.s6_addr;
        // Skips link-local fe80::/10, where the mask accepts second bytes 0x80 to 0xBF, and
        // multicast. A link-local address also needs an interface scope, which Address doesn't
        // hold.
        if ((b[0] == 0xFE && (b[1] & 0xC0) == 0x80) || b[0] == 0xFF)
            continue;
        // fromV6 copies the bytes, so the entry outlives freeifaddrs.
        appendCandidate(out, Address::fromV6(b, port));
    }
    freeifaddrs(list);
    return out;
}

} // namespace tevak2::net
