#pragma once

// The rendezvous relay: hosts register sessions found by a 12-character code,
// joiners resolve the code and reach the host through it, sealed traffic is
// forwarded unread, public and friends' sessions are listed, and both sides are
// introduced to each other for hole punching. Polled on its owner's thread; no
// locks, nothing in the background.

#include "net/Crypto.h"
#include "net/Socket.h"
#include "net/WebSocketServer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tevak2::net {

struct RelayConfig {
    uint16_t port = 25667;
    uint16_t wsPort = 0; // 0 leaves the WebSocket front end off
    std::string bindHost = "0.0.0.0";
    std::string advertisedHost = "localhost";
    uint32_t maxSessions = 1024;
    uint32_t maxSessionsPerHost = 4;
    uint32_t resolveLimit = 20;
    double sessionTimeout = 10.0;
    uint32_t listingLimit = 30;
    uint32_t registerLimit = 120;
    uint32_t punchLimit = 240;
    uint32_t maxListings = 128;
    bool requireCookie = false;
    bool requireSignedAccount = true;
    double peerTimeout = 15.0;
    // IPv4 addresses of the reverse proxies in front of the WebSocket front
    // end whose client-address headers are believed; none by default.
    std::vector<std::string> trustedProxies;
};

struct RelayHealth {
    uint32_t sessions = 0;
    uint32_t peers = 0;
    uint64_t registrations = 0;
    uint64_t resolves = 0;
    uint64_t introductions = 0;
    uint64_t dataForwarded = 0;
    uint64_t bytesForwarded = 0;
    uint32_t uptime = 0;
    uint16_t protocol = 0;
    uint32_t build = 0;
};

// Owned and called by one thread.
class RelayServer {
public:
    struct Peer {
        uint32_t id = 0;
        Address address;
        double lastSeen = 0.0;
        bool established = false;
        bool joined = false;
        std::vector<Address> candidates;
    };
    struct Session {
        uint64_t id = 0;
        std::string code;
        Address host;
        double lastSeen = 0.0;
        std::vector<Address> hostCandidates;
        std::string name;
        bool isPublic = false;
        bool passwordRequired = false;
        bool pvp = false;
        uint8_t maxPlayers = 2;
        uint8_t players = 1;
        uint16_t protocol = 0;
        uint32_t build = 0;
        Key32 sessionKey{};
        Key32 accountKey{};
        uint32_t nextPeerId = 1;
        std::unordered_map<uint32_t, Peer> peers;
    };
    struct JoinRate {
        double windowStart = 0.0;
        uint32_t resolves = 0;
        uint32_t listings = 0;
        uint32_t registers = 0;
        uint32_t punches = 0;
    };
    struct Delayed {
        Address to;
        std::vector<uint8_t> datagram;
        double due = 0.0;
    };

    RelayServer() = default;
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    bool start(const RelayConfig& config);
    void stop();
    void update(double now);
    void handle(const uint8_t* data, size_t length, const Address& from, double now);
    void send(const Address& to, uint8_t code, const std::vector<uint8_t>& body);

    Session* byId(uint64_t id);
    Session* byCode(const std::string& code);
    std::string makeCode();
    JoinRate& rateFor(const Address& address, double now);
    std::array<uint8_t, 16> cookieFor(const Address& address, uint64_t minute) const;
    void eraseSession(uint64_t id, bool notify);
    RelayHealth health() const;
    size_t sessionCount() const { return sessions.size(); }
    size_t rateEntryCount() const { return rates.size(); }
    // The bound UDP port, which differs from the configured one when that is 0.
    uint16_t localPort() const { return socket.localPort(); }

    // Fault injection, off while all are 0: a stalled, lossy or slow relay.
    double faultDelay = 0.0;
    uint64_t faultSerial = 0;
    uint32_t faultDropEvery = 0;

private:
    void handleRegister(const uint8_t* body, size_t n, const Address& from);
    void handleResolve(const uint8_t* body, size_t n, const Address& from);
    void handleJoin(const uint8_t* body, size_t n, const Address& from);
    void handleHostAnswer(const uint8_t* body, size_t n, const Address& from);
    void handleData(const uint8_t* body, size_t n, const Address& from, size_t datagramLength);
    void handleFanOut(const uint8_t* body, size_t n, const Address& from);
    void handleHeartbeat(const uint8_t* body, size_t n, const Address& from);
    void handleClose(const uint8_t* body, size_t n, const Address& from);
    void handleMetadata(const uint8_t* body, size_t n, const Address& from);
    void handleKick(const uint8_t* body, size_t n, const Address& from);
    void handleRekey(const uint8_t* body, size_t n, const Address& from);
    void handleHealth(const Address& from);
    void handleListing(const uint8_t* body, size_t n, const Address& from, bool friends);
    void handlePunchRequest(const uint8_t* body, size_t n, const Address& from);
    void introduce(const Session& s, const Address& to, uint32_t peerId, const Address& other,
                   const std::vector<Address>& otherCandidates);
    void transmit(const Address& to, const uint8_t* datagram, size_t length);
    void sweepRates();
    void expire();

    std::array<uint8_t, 32> cookieKey{};
    RelayConfig config;
    UdpSocket socket;
    WebSocketServer webSocket;
    std::unordered_map<uint64_t, Session> sessions;
    std::unordered_map<std::string, uint64_t> codes;
    std::unordered_map<Address, JoinRate, AddressHash> rates;
    double lastRateSweep = 0.0;
    uint64_t registrations = 0;
    uint64_t resolves = 0;
    uint64_t introductions = 0;
    uint64_t dataForwarded = 0;
    uint64_t bytesForwarded = 0;
    double startTime = -1.0;
    std::vector<Delayed> delayed;
    double now = 0.0;
};

} // namespace tevak2::net
