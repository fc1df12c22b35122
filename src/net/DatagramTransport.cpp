#include "net/DatagramTransport.h"

#include "net/RelayProtocol.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <cstring>

namespace tevak2::net {

namespace {

constexpr double kRefusedLogInterval = 5.0;

} // namespace

DatagramTransport::~DatagramTransport()
{
    close();
    wipeKey(m_secretKey);
    wipeSigningKey(m_identity);
}

DatagramTransport::Peer* DatagramTransport::findPeer(uint32_t id)
{
    auto it = m_peers.find(id);
    return it == m_peers.end() ? nullptr : &it->second;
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
    m_pushedOut.clear();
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
    // The punch request time is kept: one request serves five seconds across sessions.
    m_remote = Address{};
    m_hostFingerprint.clear();
    m_expectedFingerprint.clear();
    m_firstContact = false;
    m_rejectionDetail.clear();
    m_hasDirectCookie = false;
    m_unverifiedAt = -1.0;
    m_helloBudgets.clear();
    wipeSigningKey(m_identity);
}

void DatagramTransport::update(double now)
{
    m_now = now;
    flushRefusedFrames();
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
    if (!m_socket.open(0, m_mode == Mode::DirectClient ? m_bindAddress : std::string())) {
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
            } else if (code == static_cast<uint8_t>(RelayMsg::DirectAccept) ||
                       code == static_cast<uint8_t>(RelayMsg::CookieChallenge)) {
                ByteReader r(buf + 2, len - 2);
                if (!(from == m_remote) && code == static_cast<uint8_t>(RelayMsg::DirectAccept))
                    noteForeignAccept(from);
                else if (!(from == m_remote))
                    noteRefusedFrame(0);
                else if (code == static_cast<uint8_t>(RelayMsg::DirectAccept))
                    handleDirectAccept(r);
                else
                    handleDirectCookie(r);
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
    bool opened = false;
    if (peer == nullptr && m_mode == Mode::DirectHost && session == m_sessionId) {
        peer = revivePushedOut(peerId, from, frame, frameLength, plain);
        opened = peer != nullptr;
    }
    if (peer != nullptr && peer->accepted && session == m_sessionId &&
        (opened || peer->rx.open(frame, frameLength, plain, peerId))) {
        peer->lastHeard = m_now;
        peer->confirmed = true;
        if (!(from == m_remote))
            peer->directHeard = m_now;
        const uint32_t routeId = m_mode == Mode::DirectClient || m_mode == Mode::RelayClient ? m_localPeerId : peerId;
        m_inbox.push_back(PendingPacket{Route::peer(routeId), std::move(plain)});
        return;
    }
    noteRefusedFrame(peerId);
}

bool DatagramTransport::refusalToldNow()
{
    // The first refusal is told at once, later ones as one count per interval.
    if (m_refusedFrames == 0 && m_now - m_refusedLogAt >= kRefusedLogInterval) {
        m_refusedLogAt = m_now;
        return true;
    }
    ++m_refusedFrames;
    return false;
}

void DatagramTransport::noteRefusedFrame(uint32_t peerId)
{
    if (refusalToldNow())
        logWarn("relay: rejected encrypted data for peer %u (session/key/replay)", peerId);
}

void DatagramTransport::noteForeignAccept(const Address& from)
{
    if (refusalToldNow())
        logWarn("net: ignoring DirectAccept from %s (dialled %s)", from.str().c_str(), m_remote.str().c_str());
}

void DatagramTransport::flushRefusedFrames()
{
    if (m_refusedFrames == 0 || m_now - m_refusedLogAt < kRefusedLogInterval)
        return;
    logWarn("relay: rejected %llu more datagrams in the last %.0f s (session/key/replay/source)",
            static_cast<unsigned long long>(m_refusedFrames), m_now - m_refusedLogAt);
    m_refusedFrames = 0;
    m_refusedLogAt = m_now;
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

bool DatagramTransport::peerSessionKey(uint32_t peerId, Key32& out) const
{
    const auto it = m_peers.find(peerId);
    if (it == m_peers.end() || !it->second.accepted)
        return false;
    out = it->second.peerKey;
    return true;
}

std::string DatagramTransport::routeText(const Route& route) const
{
    auto it = route.viaRelay && m_mode == Mode::DirectHost ? m_peers.find(route.relayPeer) : m_peers.end();
    if (it == m_peers.end())
        return route.str();
    return it->second.directAddress.str() + " (peer " + std::to_string(route.relayPeer) + ")";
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
    return m_rejectionDetail.empty() ? refusalText(m_rejection) : m_rejectionDetail;
}

} // namespace tevak2::net
