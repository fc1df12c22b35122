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
    void setReplaceDamagedKeys(bool replace) { replaceDamagedKeys_ = replace; }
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

    bool valid() const { return socket_.isOpen(); }
    Mode mode() const { return mode_; }
    bool relayReady() const { return ready_; }
    bool relayUnreachable() const { return relayUnreachable_; }
    const std::string& sessionCode() const { return sessionCode_; }
    // The address this transport dialled or registered at.
    const Address& remote() const { return remote_; }
    // The relay this transport registered or resolved at, as it was given.
    const std::string& relayHost() const { return relayHost_; }
    uint16_t relayPort() const { return relayPort_; }
    std::string invite() const;
    uint8_t rejection() const { return rejection_; }
    std::string rejectionText() const;
    // Direct host: the most peers it seals at once (the player limit less the host).
    void setPeerLimit(size_t limit);
    // Direct host: its own identity's fingerprint; direct client: the verified host's, once sealed.
    const std::string& hostFingerprint() const { return hostFingerprint_; }
    // Direct client: the host was sealed with no fingerprint given and none pinned
    // for its address, so nothing vouched for the identity it answered with.
    bool firstContact() const { return firstContact_; }
    uint64_t sessionId() const { return sessionId_; }
    uint32_t localPeerId() const { return localPeerId_; }
    size_t peerCount() const { return peers_.size(); }
    uint16_t localPort() const { return socket_.localPort(); }
    bool dualStack() const { return socket_.dualStack(); }
    uint64_t relayGameBytes() const { return relayGameBytes_; }
    uint64_t directGameBytes() const { return directGameBytes_; }
    const Key32& publicKey() const { return publicKey_; }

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

    Mode mode_ = Mode::None;
    UdpSocket socket_;
    Address remote_;
    std::string bindAddress_; // a direct guest's local address, kept over a rebind
    std::string relayHost_;
    uint16_t relayPort_ = 0;
    RelaySessionOptions options_;
    Key32 secretKey_{}, publicKey_{};
    Key32 broadcastKey_{};
    SecureChannel broadcastChannel_;
    std::unordered_map<uint32_t, Peer> peers_;
    std::unordered_set<std::string> bannedInstalls_;
    std::deque<PendingPacket> inbox_;
    uint64_t sessionId_ = 0;
    uint32_t localPeerId_ = 0;
    uint32_t nextPeerId_ = 1;
    uint8_t players_ = 1;
    std::string sessionCode_;
    std::string password_, playerName_, installId_;
    uint64_t relayGameBytes_ = 0, directGameBytes_ = 0;
    int32_t unansweredSends_ = 0;
    int32_t rebinds_ = 0;
    bool ready_ = false;
    bool replaceDamagedKeys_ = false;
    bool firstContact_ = false;
    bool relayUnreachable_ = false;
    bool socketHeard_ = false;
    double registerStartedAt_ = -1.0;
    bool joinSent_ = false;
    std::vector<uint8_t> joinBody_; // the Join as sent, for its resends
    uint8_t rejection_ = 0;
    double now_ = 0.0;
    double lastControlSend_ = -100.0;
    double lastControlHeard_ = 0.0;
    std::array<uint8_t, 16> registerCookie_{};
    bool hasCookie_ = false;
    bool punchRequested_ = false;
    double nextPunchRequestAt_ = 0.0;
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
    LogGate sealedLog_, fullLog_, idleLog_;
    double helloWindowStart_ = -100.0;
    int32_t helloCount_ = 0;
    int32_t lastHelloCount_ = 0;
    double oldHelloWindowStart_ = -100.0;
    int32_t oldHelloCount_ = 0;
    size_t peerLimit_ = 31;
    SigningKey identity_;
    std::string hostFingerprint_, expectedFingerprint_, rejectionDetail_;
    Key32 cookieSecret_{};
    std::unordered_map<Address, HelloBudget, AddressHash> helloBudgets_;
    std::deque<PushedOut> pushedOut_;
    std::array<uint8_t, 16> helloNonce_{};
    std::array<uint8_t, 16> directCookie_{};
    bool hasDirectCookie_ = false;
    double unverifiedAt_ = -1.0;
    // Refused sealed frames: the first is logged, the rest counted per interval.
    uint64_t refusedFrames_ = 0;
    double refusedLogAt_ = -100.0;
};

} // namespace tevak2::net
