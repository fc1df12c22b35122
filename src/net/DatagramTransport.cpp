#include "net/DatagramTransport.h"

#include "net/RelayProtocol.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <cstring>

namespace tevak2::net {

namespace {

constexpr size_t kDirectPeerLimit = 32;
constexpr int32_t kHelloWindowLimit = 40;
constexpr double kDirectHostSilence = 8.0;
constexpr double kHalfOpenIdle = 10.0;
constexpr double kConfirmedIdle = 30.0;
// A hello for a live session heard from this recently is a late or repeated
// copy of the first one (a client redoing its handshake has gone quiet first).
constexpr double kStaleHelloWindow = 1.5;

} // namespace

DatagramTransport::~DatagramTransport()
{
    close();
    wipeKey(m_secretKey);
}

DatagramTransport::Peer* DatagramTransport::findPeer(uint32_t id)
{
    auto it = m_peers.find(id);
    return it == m_peers.end() ? nullptr : &it->second;
}

bool DatagramTransport::openDirect(uint16_t port, const std::string& bindAddress)
{
    close();
    if (!m_socket.open(port, bindAddress))
        return false;
    m_mode = Mode::DirectHost;
    const KeyPair kp = makeKeyPair();
    m_secretKey = kp.secret;
    m_publicKey = kp.publicKey;
    m_sessionId = randomU64();
    if (m_sessionId <= 1)
        m_sessionId = 1;
    m_ready = true;
    return true;
}

bool DatagramTransport::openDirectClient(const Address& host)
{
    close();
    if (!host.valid() || host.port == 0 || !m_socket.open(0, std::string()))
        return false;
    m_mode = Mode::DirectClient;
    m_remote = host;
    const KeyPair kp = makeKeyPair();
    m_secretKey = kp.secret;
    m_publicKey = kp.publicKey;
    sendDirectHello();
    return true;
}

void DatagramTransport::close()
{
    m_hasCookie = false;
    if ((m_mode == Mode::RelayHost || m_mode == Mode::RelayClient) && m_socket.isOpen() && m_sessionId != 0) {
        ByteWriter w;
        w.u64(m_sessionId);
        w.u32(m_localPeerId);
        relaySend(static_cast<uint8_t>(RelayMsg::Close), w.data);
    }
    m_socket.close();
    m_mode = Mode::None;
    m_peers.clear();
    m_inbox.clear();
    m_sessionId = 0;
    m_localPeerId = 0;
    m_nextPeerId = 1;
    m_ready = false;
    m_relayUnreachable = false;
    m_joinSent = false;
    m_joinBody.clear();
    m_rejection = 0;
    m_unansweredSends = 0;
    m_rebinds = 0;
    m_registerStartedAt = -1.0;
    m_punchRequested = false;
    m_nextPunchRequestAt = 0.0;
    m_remote = Address{};
}

void DatagramTransport::update(double now)
{
    m_now = now;
    if (m_mode == Mode::DirectClient) {
        pumpRelay();
        updateDirectClient();
        return;
    }
    pumpRelay();
    if (m_mode == Mode::DirectHost)
        evictIdleDirectPeers();
    else if (m_mode == Mode::RelayHost || m_mode == Mode::RelayClient) {
        updateRelayTimers();
        updatePunch();
    }
}

void DatagramTransport::updateDirectClient()
{
    if (!m_ready) {
        if (m_now - m_lastControlSend > 1.0) {
            countControlAttempt();
            sendDirectHello();
        }
        return;
    }
    const Peer* host = findPeer(m_localPeerId);
    if (host != nullptr && m_now - host->lastHeard > kDirectHostSilence) {
        logWarn("net: direct host silent; redoing the sealed handshake");
        m_ready = false;
        m_peers.clear();
        m_localPeerId = 0;
        m_sessionId = 0;
        sendDirectHello();
    }
}

void DatagramTransport::countControlAttempt()
{
    const int32_t before = m_unansweredSends++;
    if (before > 2)
        rebindEphemeralPort();
}

bool DatagramTransport::rebindEphemeralPort()
{
    if (m_mode != Mode::DirectClient && m_mode != Mode::RelayHost && m_mode != Mode::RelayClient)
        return false;
    if (m_socketHeard || m_ready || m_rebinds > 2)
        return false;
    const uint16_t oldPort = m_socket.localPort();
    m_socket.close();
    if (!m_socket.open(0, std::string())) {
        logWarn("net: could not rebind after port %u went unanswered", oldPort);
        return false;
    }
    ++m_rebinds;
    m_unansweredSends = 0;
    logWarn("net: local port %u never delivered anything; rebound to %u", oldPort, m_socket.localPort());
    return true;
}

void DatagramTransport::pumpRelay()
{
    uint8_t buf[kMaxDatagram + 1];
    for (;;) {
        Address from;
        const int n = m_socket.recv(buf, sizeof buf, from);
        if (n <= 0)
            return;
        m_socketHeard = true;
        const size_t len = static_cast<size_t>(n);
        if (len < 2 || len > kMaxDatagram || buf[0] != kRelayMarker)
            continue;
        const uint8_t code = buf[1];
        switch (m_mode) {
        case Mode::DirectClient:
            if (code == static_cast<uint8_t>(RelayMsg::Data)) {
                handleRelay(buf, len, from);
            } else if (code == static_cast<uint8_t>(RelayMsg::DirectAccept)) {
                if (from == m_remote) {
                    ByteReader r(buf + 2, len - 2);
                    handleDirectAccept(r);
                } else {
                    logWarn("net: ignoring DirectAccept from %s (dialled %s)", from.str().c_str(),
                            m_remote.str().c_str());
                }
            }
            break;
        case Mode::DirectHost:
            if (code == static_cast<uint8_t>(RelayMsg::Data)) {
                handleRelay(buf, len, from);
            } else if (code == static_cast<uint8_t>(RelayMsg::DirectHello)) {
                ByteReader r(buf + 2, len - 2);
                handleDirectHello(r, from);
            }
            break;
        case Mode::RelayHost:
        case Mode::RelayClient:
            if (from == m_remote || code == static_cast<uint8_t>(RelayMsg::Data) ||
                code == static_cast<uint8_t>(RelayMsg::FanOut) || code == static_cast<uint8_t>(RelayMsg::Probe))
                handleRelay(buf, len, from);
            break;
        case Mode::None: break;
        }
    }
}

void DatagramTransport::handleData(ByteReader& r, const Address& from)
{
    const uint64_t session = r.u64();
    const uint32_t peerId = r.u32();
    size_t frameLength = r.u16();
    const uint8_t* frame = r.data + r.pos;
    if (frameLength > r.remaining())
        frameLength = 0;
    Peer* peer = findPeer(peerId);
    std::vector<uint8_t> plain;
    if (peer != nullptr && peer->accepted && session == m_sessionId &&
        peer->rx.open(frame, frameLength, plain, peerId)) {
        peer->lastHeard = m_now;
        peer->confirmed = true;
        if (!(from == m_remote))
            peer->directHeard = m_now;
        const uint32_t routeId = m_mode == Mode::DirectClient || m_mode == Mode::RelayClient ? m_localPeerId : peerId;
        m_inbox.push_back(PendingPacket{Route::peer(routeId), std::move(plain)});
        return;
    }
    logWarn("relay: rejected encrypted data for peer %u (session/key/replay)", peerId);
}

int64_t DatagramTransport::recv(uint8_t* buffer, size_t capacity, Route& from)
{
    pumpRelay();
    if (m_inbox.empty())
        return 0;
    PendingPacket p = std::move(m_inbox.front());
    m_inbox.pop_front();
    if (p.data.size() > capacity)
        return -1;
    if (!p.data.empty())
        std::memcpy(buffer, p.data.data(), p.data.size());
    from = p.route;
    return static_cast<int64_t>(p.data.size());
}

bool DatagramTransport::send(const Route& route, const uint8_t* bytes, size_t length)
{
    if (length > kMaxDatagram || m_peers.empty())
        return false;
    const bool client = m_mode == Mode::DirectClient || m_mode == Mode::RelayClient;
    const uint32_t peerId = client ? m_localPeerId : route.relayPeer;
    Peer* peer = findPeer(peerId);
    if (peer == nullptr || !peer->accepted || m_sessionId == 0 || (!peer->direct && !m_ready))
        return false;
    // Header, session, peer, length, then the frame sealed in place.
    uint8_t dgram[kMaxDatagram + kSealOverhead];
    const size_t frameSize = peer->tx.sealInto(dgram + 16, bytes, length, peerId);
    if (frameSize == 0) {
        logWarn("relay: seal failed for peer %u", peerId);
        return false;
    }
    dgram[0] = kRelayMarker;
    dgram[1] = static_cast<uint8_t>(RelayMsg::Data);
    for (int i = 0; i < 8; ++i)
        dgram[2 + i] = static_cast<uint8_t>(m_sessionId >> (8 * i));
    for (int i = 0; i < 4; ++i)
        dgram[10 + i] = static_cast<uint8_t>(peerId >> (8 * i));
    dgram[14] = static_cast<uint8_t>(frameSize);
    dgram[15] = static_cast<uint8_t>(frameSize >> 8);
    const bool ok = sendDatagram(*peer, dgram, frameSize + 16);
    if (!ok)
        logWarn("relay: UDP send failed for peer %u", peerId);
    return ok;
}

bool DatagramTransport::sendDatagram(Peer& peer, const uint8_t* dgram, size_t length)
{
    if (!m_socket.isOpen() || length > kMaxDatagram)
        return false;
    if (peer.direct) {
        m_directGameBytes += length;
        return m_socket.send(peer.directAddress, dgram, length);
    }
    m_relayGameBytes += length;
    return m_socket.send(m_remote, dgram, length);
}

bool DatagramTransport::sendSealedFrame(Peer& peer, uint8_t code, const std::vector<uint8_t>& body)
{
    if (body.size() > kMaxRelayBody)
        return false;
    uint8_t buf[kMaxDatagram];
    buf[0] = kRelayMarker;
    buf[1] = code;
    std::memcpy(buf + 2, body.data(), body.size());
    return sendDatagram(peer, buf, body.size() + 2);
}

bool DatagramTransport::relaySend(uint8_t code, const std::vector<uint8_t>& body)
{
    if (!m_socket.isOpen() || body.size() > kMaxRelayBody)
        return false;
    std::vector<uint8_t> dgram;
    dgram.reserve(body.size() + 2);
    dgram.push_back(kRelayMarker);
    dgram.push_back(code);
    dgram.insert(dgram.end(), body.begin(), body.end());
    return m_socket.send(m_remote, dgram.data(), dgram.size());
}

bool DatagramTransport::hasPeer(uint32_t peerId) const
{
    auto it = m_peers.find(peerId);
    return it != m_peers.end() && it->second.accepted;
}

void DatagramTransport::dropPeer(uint32_t peerId)
{
    m_peers.erase(peerId);
}

std::string DatagramTransport::installIdForPeer(uint32_t peerId) const
{
    auto it = m_peers.find(peerId);
    return it == m_peers.end() ? std::string() : it->second.installId;
}

std::string DatagramTransport::rejectionText() const
{
    return refusalText(m_rejection);
}

void DatagramTransport::keyDirectPeer(Peer& peer, const Key32& peerPublic, bool asHost)
{
    Key32 shared = derivePeerKey(m_secretKey, peerPublic, kDirectKeyContext);
    const Key32 h2c = deriveSubkey(shared, kHostToClientLabel);
    const Key32 c2h = deriveSubkey(shared, kClientToHostLabel);
    wipeKey(shared);
    peer.tx.reset(asHost ? h2c : c2h);
    peer.rx.reset(asHost ? c2h : h2c);
}

void DatagramTransport::sendDirectHello()
{
    ByteWriter w;
    writeHeader(w, RelayMsg::DirectHello);
    writeKey(w, m_publicKey.data());
    w.u16(kProtocolVersion);
    w.u32(kBuildVersion);
    if (!m_socket.send(m_remote, w.data.data(), w.data.size()))
        logWarn("net: DirectHello send to %s failed", m_remote.str().c_str());
    m_lastControlSend = m_now;
}

void DatagramTransport::handleDirectAccept(ByteReader& r)
{
    if (m_ready || r.remaining() < 46)
        return;
    Key32 hostKey{};
    readKey(r, hostKey.data());
    const uint64_t session = r.u64();
    const uint32_t peerId = r.u32();
    const std::vector<uint8_t> frame = readFrame(r);
    if (peerId == 0 || frame.empty())
        return;
    Peer peer;
    keyDirectPeer(peer, hostKey, false);
    std::vector<uint8_t> plain;
    if (!peer.rx.open(frame.data(), frame.size(), plain, peerId) || plain.empty())
        return;
    if (plain[0] != 0) {
        m_rejection = plain[0];
        return;
    }
    peer.accepted = true;
    peer.directAddress = m_remote;
    peer.direct = true;
    peer.lastHeard = m_now;
    m_sessionId = session;
    m_localPeerId = peerId;
    m_peers.clear();
    m_peers.emplace(peerId, std::move(peer));
    m_ready = true;
    m_rejection = 0;
    m_unansweredSends = 0;
    logInfo("net: direct session sealed as peer %u", peerId);
}

void DatagramTransport::handleDirectHello(ByteReader& r, const Address& from)
{
    if (r.remaining() < 38)
        return;
    Key32 clientKey{};
    readKey(r, clientKey.data());
    const uint16_t protocol = r.u16();
    if (m_now - m_helloWindowStart >= 1.0) {
        m_helloWindowStart = m_now;
        m_helloCount = 1;
    } else if (m_helloCount++ > kHelloWindowLimit - 1) {
        return;
    }

    for (auto it = m_peers.begin(); it != m_peers.end(); ++it) {
        Peer& p = it->second;
        if (!(p.directAddress == from) || p.peerKey != clientKey)
            continue;
        if (!p.confirmed) {
            keyDirectPeer(p, clientKey, true);
            const uint8_t verdict = 0;
            const std::vector<uint8_t> frame = p.tx.seal(&verdict, 1, it->first);
            ByteWriter w;
            writeHeader(w, RelayMsg::DirectAccept);
            writeKey(w, m_publicKey.data());
            w.u64(m_sessionId);
            w.u32(it->first);
            writeFrame(w, frame);
            if (!m_socket.send(from, w.data.data(), w.data.size()))
                logWarn("net: DirectAccept (retry) to %s failed", from.str().c_str());
            return;
        }
        if (m_now - p.lastHeard < kStaleHelloWindow)
            return;
        m_peers.erase(it);
        break;
    }

    if (m_peers.size() >= kDirectPeerLimit) {
        auto oldest = m_peers.end();
        for (auto it = m_peers.begin(); it != m_peers.end(); ++it)
            if (!it->second.confirmed && (oldest == m_peers.end() || it->second.lastHeard < oldest->second.lastHeard))
                oldest = it;
        if (oldest != m_peers.end())
            m_peers.erase(oldest);
    }
    uint8_t verdict = 0;
    if (protocol != kProtocolVersion) {
        verdict = kRefusedBuild;
    } else if (m_peers.size() >= kDirectPeerLimit) {
        verdict = kRefusedFull;
        logWarn("net: direct peer table full (%zu); refusing %s", m_peers.size(), from.str().c_str());
    }
    const uint32_t id = m_nextPeerId;
    Peer peer;
    keyDirectPeer(peer, clientKey, true);
    peer.directAddress = from;
    peer.direct = true;
    peer.lastHeard = m_now;
    peer.peerKey = clientKey;
    const std::vector<uint8_t> frame = peer.tx.seal(&verdict, 1, id);
    ByteWriter w;
    writeHeader(w, RelayMsg::DirectAccept);
    writeKey(w, m_publicKey.data());
    w.u64(m_sessionId);
    w.u32(id);
    writeFrame(w, frame);
    if (!m_socket.send(from, w.data.data(), w.data.size()))
        logWarn("net: DirectAccept to %s failed", from.str().c_str());
    if (verdict != 0)
        return;
    peer.accepted = true;
    m_peers.emplace(id, std::move(peer));
    ++m_nextPeerId;
    logInfo("net: direct peer %u sealed from %s", id, from.str().c_str());
}

void DatagramTransport::evictIdleDirectPeers()
{
    for (auto it = m_peers.begin(); it != m_peers.end();) {
        const double idle = m_now - it->second.lastHeard;
        if (idle > (it->second.confirmed ? kConfirmedIdle : kHalfOpenIdle)) {
            logInfo("net: direct peer %u idle; reclaiming its slot", it->first);
            it = m_peers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace tevak2::net
