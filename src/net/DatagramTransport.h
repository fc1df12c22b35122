#pragma once

// The sealed datagram transport beneath the multiplayer host and client: one
// UDP socket, a table of peers each with its own XChaCha20-Poly1305 channels,
// direct mode (a host on a known port, clients dial it) and relay mode (both
// sides meet at a rendezvous relay by session code). Polled: the owner calls
// update once per frame and recv until it returns 0. Owned and called by one
// thread (the owner's); nothing blocks except name resolution when a session opens.

#include "net/Crypto.h"
#include "net/SessionCode.h"
#include "net/Socket.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tevak2 {
struct ByteReader;
}

namespace tevak2::net {

// What a relay host publishes about its session.
struct RelaySessionOptions {
    std::string name = "Tevak 2 Server";
    std::string password;
    bool isPublic = false;
    bool pvp = false;
    uint8_t maxPlayers = 32;
    // The host's account key, all zero for none, and its signer.
    std::array<uint8_t, 32> accountPublic{};
    std::function<std::array<uint8_t, 64>(const std::vector<uint8_t>&)> signPresence;
};

class DatagramTransport {
public:
    enum class Mode : uint32_t { None = 0, DirectHost = 1, DirectClient = 2, RelayHost = 3, RelayClient = 4 };

    DatagramTransport() = default;
    ~DatagramTransport();
    // The install ids of a ban list file's text, one a line; lines that are no
    // install id (too long, not printable) are skipped, at most 100,000 kept.
    static void readBanList(const std::string& text, std::unordered_set<std::string>& out);
    DatagramTransport(const DatagramTransport&) = delete;
    DatagramTransport& operator=(const DatagramTransport&) = delete;

    bool openDirect(uint16_t port, const std::string& bindAddress);
    // Whether a damaged host key file is replaced by a new key (after it is kept
    // aside); otherwise a host does not start on it.
    void setReplaceDamagedKeys(bool replace) { m_replaceDamagedKeys = replace; }
    // fingerprint: the host identity an invite or copied address named (empty:
    // the key pinned for this address, or pinned now on first use).
    // bindAddress: the local address the guest's socket takes; empty, "0.0.0.0"
    // or "::" is every interface.
    bool openDirectClient(const Address& host, const std::string& fingerprint = std::string(),
                          const std::string& bindAddress = std::string());
    bool openRelayHost(const std::string& relayHost, uint16_t relayPort, const RelaySessionOptions& options);
    bool openRelayClient(const ParsedInvite& invite, const std::string& password, const std::string& playerName,
                         const std::string& installId);
    void close();

    void update(double now);
    bool send(const Route& route, const uint8_t* bytes, size_t length);
    // Length of the oldest opened payload; 0 when none; -1 when it did not fit (it is dropped).
    int64_t recv(uint8_t* buffer, size_t capacity, Route& from);
    bool broadcast(const uint8_t* bytes, size_t length);

    bool hasPeer(uint32_t peerId) const;
    // The public key an accepted peer sealed its session with; false for none.
    bool peerSessionKey(uint32_t peerId, Key32& out) const;
    // Where a route's frames come from, for logs: the peer's address on a
    // direct path, else its relay seat.
    std::string routeText(const Route& route) const;
    void dropPeer(uint32_t peerId);
    bool kick(uint32_t peerId, bool ban);
    std::string installIdForPeer(uint32_t peerId) const;
    void setMetadata(const RelaySessionOptions& options, uint8_t playerCount);

    bool valid() const { return m_socket.isOpen(); }
    Mode mode() const { return m_mode; }
    bool relayReady() const { return m_ready; }
    bool relayUnreachable() const { return m_relayUnreachable; }
    const std::string& sessionCode() const { return m_sessionCode; }
    // The address this transport dialled or registered at.
    const Address& remote() const { return m_remote; }
    // The relay this transport registered or resolved at, as it was given.
    const std::string& relayHost() const { return m_relayHost; }
    uint16_t relayPort() const { return m_relayPort; }
    std::string invite() const;
    uint8_t rejection() const { return m_rejection; }
    std::string rejectionText() const;
    // Direct host: the most peers it seals at once (the player limit less the host).
    void setPeerLimit(size_t limit);
    // Direct host: its own identity's fingerprint; direct client: the verified host's, once sealed.
    const std::string& hostFingerprint() const { return m_hostFingerprint; }
    // Direct client: the host was sealed with no fingerprint given and none pinned
    // for its address, so nothing vouched for the identity it answered with.
    bool firstContact() const { return m_firstContact; }
    uint64_t sessionId() const { return m_sessionId; }
    uint32_t localPeerId() const { return m_localPeerId; }
    size_t peerCount() const { return m_peers.size(); }
    uint16_t localPort() const { return m_socket.localPort(); }
    bool dualStack() const { return m_socket.dualStack(); }
    uint64_t relayGameBytes() const { return m_relayGameBytes; }
    uint64_t directGameBytes() const { return m_directGameBytes; }
    const Key32& publicKey() const { return m_publicKey; }

    // A fan-out datagram sealed with a copy of the broadcast key far ahead of
    // every real frame: the self-checks play an intruder holding the key.
    std::vector<uint8_t> testForgedBroadcast(const uint8_t* bytes, size_t length) const;

    // Build number stated in a relayed join instead of this build's (0: this build's); self-checks only.
    uint32_t buildOverride = 0;
    // Hole punching allowed; switched off only by the networking self-checks.
    bool punchEnabled = true;

    // The punched path to a peer: the soak run and the self-checks read it and
    // force a path or a fall-back.
    bool hasDirectPath(uint32_t peerId) const;
    bool setDirectPath(uint32_t peerId, const Address& address);
    void clearDirectPath(uint32_t peerId);
    // This socket's addresses offered to peers for punching (at most 8).
    std::vector<Address> localCandidates() const;

private:
    // One hole-punching attempt per peer and its hold-off.
    struct Punch {
        std::vector<Address> candidates;
        uint64_t token = 0;
        int32_t probesSent = 0;
        double startedAt = 0.0;
        double nextProbeAt = 0.0;
        double retryAt = -1.0;
        int32_t cycles = 0;
        bool fellBack = false;
        bool active = false;
    };
    struct Peer {
        SecureChannel tx, rx, punchTx, punchRx;
        std::string installId;
        bool accepted = false;
        Address directAddress;
        bool direct = false;
        double directHeard = 0.0;
        double lastKeepalive = 0.0;
        double lastHeard = 0.0;
        bool confirmed = false;
        Key32 peerKey{};
        std::array<uint8_t, 16> helloNonce{};
        std::vector<uint8_t> acceptDatagram; // a direct host's answer, sent again for a lost one
        Punch punch;
    };
    // A direct host's hello budget per source that proved its address.
    struct HelloBudget {
        double tokens = 0.0;
        double at = 0.0;
    };
    struct PendingPacket {
        Route route;
        std::vector<uint8_t> data;
    };
    // A half-open handshake pushed out for a newer one, kept a little while: a
    // joiner whose first sealed frame comes after it was pushed out is let in.
    struct PushedOut {
        double at = 0.0;
        uint32_t id = 0;
        Peer peer;
    };

    void pumpRelay();
    void handleRelay(const uint8_t* data, size_t length, const Address& from);
    void handleData(ByteReader& r, const Address& from);
    bool sendSealedFrame(Peer& peer, uint8_t code, const std::vector<uint8_t>& body);
    bool sendDatagram(Peer& peer, const uint8_t* dgram, size_t length);
    bool relaySend(uint8_t code, const std::vector<uint8_t>& body);
    void countControlAttempt();
    bool rebindEphemeralPort();

    void updateDirectClient();
    void sendDirectHello();
    void handleDirectHello(ByteReader& r, const Address& from);
    void handleDirectAccept(ByteReader& r);
    void handleDirectCookie(ByteReader& r);
    void evictIdleDirectPeers();
    void keyDirectPeer(Peer& peer, const Key32& peerPublic, bool asHost);
    void keyDirectSession(Peer& peer, const Key32& peerPublic, const Key32& digest, bool asHost);
    bool helloUnderLoad();
    std::array<uint8_t, 16> directCookie(const Address& from, int64_t slice) const;
    bool directCookieValid(const Address& from, const uint8_t* cookie) const;
    bool spendHelloBudget(const Address& from);
    void refuseOldHello(const Key32& clientKey, const Address& from);
    bool admitHalfOpen(const Address& from, const Key32& clientKey, const uint8_t* nonce);
    void pushOut(std::unordered_map<uint32_t, Peer>::iterator it);
    Peer* revivePushedOut(uint32_t id, const Address& from, const uint8_t* frame, size_t length,
                          std::vector<uint8_t>& plain);
    // Handshakes left half-open from any port of that address.
    size_t halfOpenAt(const Address& from) const;
    bool checkHostIdentity(const Key32& identity);
    void refuse(uint8_t code, std::string detail);
    bool refusalToldNow();
    void noteRefusedFrame(uint32_t peerId);
    void noteForeignAccept(const Address& from);
    void flushRefusedFrames();

    void updateRelayTimers();
    void keyRelayPeer(Peer& peer, const Key32& peerPublic, bool asHost);
    // False when a damaged key file was kept aside and no new key was asked for.
    bool loadHostKey();
    bool loadHostIdentity();
    void loadBans();
    // Replaces the ban list file with every banned install; a failure is logged.
    void saveBans() const;
    void drawBroadcastKey();
    void sendRegister();
    void sendResolve();
    void sendHeartbeat();
    void handleRegistered(ByteReader& r);
    void handleCookieChallenge(ByteReader& r);
    void handleResolved(ByteReader& r);
    void handlePeerJoin(ByteReader& r);
    void answerJoin(Peer& peer, uint32_t peerId, uint8_t verdict);
    void handleJoinResult(ByteReader& r);
    bool relayAnswerVouched(const std::vector<uint8_t>& answer, const Key32& hostKey);
    void handleFanOut(ByteReader& r, const Address& from);
    void handleRekey(ByteReader& r);
    void handleSessionGone(ByteReader& r, uint8_t reason);
    Peer* findPeer(uint32_t id);

    void updatePunch();
    void sendPunchRequest();
    void sendPunchProbes(uint32_t peerId, Peer& peer);
    void sendPunchKeepalive(uint32_t peerId, Peer& peer);
    void sendProbe(uint32_t peerId, Peer& peer, const Address& to, uint64_t token, uint8_t kind);
    void handlePunchIntro(ByteReader& r);
    void handlePunchProbe(ByteReader& r, const Address& from);

    Mode m_mode = Mode::None;
    UdpSocket m_socket;
    Address m_remote;
    std::string m_bindAddress; // a direct guest's local address, kept over a rebind
    std::string m_relayHost;
    uint16_t m_relayPort = 0;
    RelaySessionOptions m_options;
    Key32 m_secretKey{}, m_publicKey{};
    Key32 m_broadcastKey{};
    SecureChannel m_broadcastChannel;
    std::unordered_map<uint32_t, Peer> m_peers;
    std::unordered_set<std::string> m_bannedInstalls;
    std::deque<PendingPacket> m_inbox;
    uint64_t m_sessionId = 0;
    uint32_t m_localPeerId = 0;
    uint32_t m_nextPeerId = 1;
    uint8_t m_players = 1;
    std::string m_sessionCode;
    std::string m_password, m_playerName, m_installId;
    uint64_t m_relayGameBytes = 0, m_directGameBytes = 0;
    int32_t m_unansweredSends = 0;
    int32_t m_rebinds = 0;
    bool m_ready = false;
    bool m_replaceDamagedKeys = false;
    bool m_firstContact = false;
    bool m_relayUnreachable = false;
    bool m_socketHeard = false;
    double m_registerStartedAt = -1.0;
    bool m_joinSent = false;
    std::vector<uint8_t> m_joinBody; // the Join as sent, for its resends
    uint8_t m_rejection = 0;
    double m_now = 0.0;
    double m_lastControlSend = -100.0;
    double m_lastControlHeard = 0.0;
    std::array<uint8_t, 16> m_registerCookie{};
    bool m_hasCookie = false;
    bool m_punchRequested = false;
    double m_nextPunchRequestAt = 0.0;
    // Lines a hello flood could repeat go out at most once a second, each with
    // the count of events it stands for.
    struct LogGate {
        double lastAt = -100.0;
        uint32_t count = 0;
        bool due(double now)
        {
            ++count;
            if (now - lastAt < 1.0)
                return false;
            lastAt = now;
            return true;
        }
    };
    LogGate m_sealedLog, m_fullLog, m_idleLog;
    double m_helloWindowStart = -100.0;
    int32_t m_helloCount = 0;
    int32_t m_lastHelloCount = 0;
    double m_oldHelloWindowStart = -100.0;
    int32_t m_oldHelloCount = 0;
    size_t m_peerLimit = 31;
    SigningKey m_identity;
    std::string m_hostFingerprint, m_expectedFingerprint, m_rejectionDetail;
    Key32 m_cookieSecret{};
    std::unordered_map<Address, HelloBudget, AddressHash> m_helloBudgets;
    std::deque<PushedOut> m_pushedOut;
    std::array<uint8_t, 16> m_helloNonce{};
    std::array<uint8_t, 16> m_directCookie{};
    bool m_hasDirectCookie = false;
    double m_unverifiedAt = -1.0;
    // Refused sealed frames: the first is logged, the rest counted per interval.
    uint64_t m_refusedFrames = 0;
    double m_refusedLogAt = -100.0;
};

} // namespace tevak2::net
