/*
 * Moves sealed game payloads over one UDP socket, either straight between a direct host and its
 * clients or by way of a relay and punched paths. The owner's update sets the clock, drains the
 * socket, routes datagrams by mode and message code, then runs that mode's timers; recv drains the
 * socket too and hands out one payload. Data that opens under its peer's channel waits in inbox_,
 * while refused data is dropped and logged sparingly. Outgoing payloads are sealed for their peer
 * and leave by that peer's current path. Closing drops the session, its peers and anything still
 * queued.
 */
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
    // Goes first because it may still send a Close message; it leaves secretKey_ in place, so that
    // key is wiped here.
    close();
    wipeKey(secretKey_);
    wipeSigningKey(identity_);
}

// The pointer stays good while other peers are added, but not once this peer is erased.
DatagramTransport::Peer* DatagramTransport::findPeer(uint32_t id)
{
    auto it = peers_.find(id);
    return it == peers_.end() ? nullptr : &it->second;
}

void DatagramTransport::close()
{
    hasCookie_ = false;
    // Must run before the socket is closed and the ids are zeroed below, since the message carries
    // both ids and goes to remote_.
    if ((mode_ == Mode::RelayHost || mode_ == Mode::RelayClient) && socket_.isOpen() && sessionId_ != 0) {
        ByteWriter w;
        w.u64(sessionId_);
        w.u32(localPeerId_);
        relaySend(static_cast<uint8_t>(RelayMsg::Close), w.data);
    }
    socket_.close();
    mode_ = Mode::None;
    peers_.clear();
    pushedOut_.clear();
    inbox_.clear();
    sessionId_ = 0;
    localPeerId_ = 0;
    nextPeerId_ = 1;
    ready_ = false;
    relayUnreachable_ = false;
    joinSent_ = false;
    joinBody_.clear();
    rejection_ = 0;
    unansweredSends_ = 0;
    rebinds_ = 0;
    registerStartedAt_ = -1.0;
    punchRequested_ = false;
    // The punch request time is kept: one request serves five seconds across sessions.
    remote_ = Address{};
    hostFingerprint_.clear();
    expectedFingerprint_.clear();
    firstContact_ = false;
    rejectionDetail_.clear();
    hasDirectCookie_ = false;
    unverifiedAt_ = -1.0;
    helloBudgets_.clear();
    wipeSigningKey(identity_);
}

void DatagramTransport::update(double now)
{
    // Set before anything else: log intervals and the lastHeard stamps made while draining all
    // read now_.
    now_ = now;
    flushRefusedFrames();
    if (mode_ == Mode::DirectClient) {
        pumpRelay();
        updateDirectClient();
        return;
    }
    pumpRelay();
    if (mode_ == Mode::DirectHost)
        evictIdleDirectPeers();
    else if (mode_ == Mode::RelayHost || mode_ == Mode::RelayClient) {
        updateRelayTimers();
        updatePunch();
    }
}

// The first three unanswered sends see 0, 1 and 2 here and change nothing; the fourth sees 3 and
// asks for a new port. A successful rebind restarts the count.
void DatagramTransport::countControlAttempt()
{
    const int32_t before = unansweredSends_++;
    if (before > 2)
        rebindEphemeralPort();
}

bool DatagramTransport::rebindEphemeralPort()
{
    if (mode_ != Mode::DirectClient && mode_ != Mode::RelayHost && mode_ != Mode::RelayClient)
        return false;
    // A port that has received anything is kept, and at most three rebinds are made between closes
    // (rebinds_ at 0, 1 and 2).
    if (socketHeard_ || ready_ || rebinds_ > 2)
        return false;
    const uint16_t oldPort = socket_.localPort();
    socket_.close();
    // Port 0 lets the system pick a port. Only a direct client keeps its chosen local address.
    if (!socket_.open(0, mode_ == Mode::DirectClient ? bindAddress_ : std::string())) {
        logWarn("net: could not rebind after port %u went unanswered", oldPort);
        return false;
    }
    ++rebinds_;
    unansweredSends_ = 0;
    logWarn("net: local port %u never delivered anything; rebound to %u", oldPort, socket_.localPort());
    return true;
}

void DatagramTransport::pumpRelay()
{
    // The spare byte lets an oversized datagram show as longer than kMaxDatagram and be dropped,
    // rather than pass as one cut to the limit.
    uint8_t buf[kMaxDatagram + 1];
    for (;;) {
        Address from;
        const int n = socket_.recv(buf, sizeof buf, from);
        if (n <= 0)
            return;
        // Set before the checks below, as even a malformed datagram shows that the port can be
        // reached.
        socketHeard_ = true;
        const size_t len = static_cast<size_t>(n);
        if (len < 2 || len > kMaxDatagram || buf[0] != kRelayMarker)
            continue;
        const uint8_t code = buf[1];
        switch (mode_) {
        case Mode::DirectClient:
            if (code == static_cast<uint8_t>(RelayMsg::Data)) {
                handleRelay(buf, len, from);
            } else if (code == static_cast<uint8_t>(RelayMsg::DirectAccept) ||
                       code == static_cast<uint8_t>(RelayMsg::CookieChallenge)) {
                ByteReader r(buf + 2, len - 2);
                // Handshake answers count only from the dialled address, whereas Data above is
                // taken from any source and left to its key.
                if (!(from == remote_) && code == static_cast<uint8_t>(RelayMsg::DirectAccept))
                    noteForeignAccept(from);
                else if (!(from == remote_))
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
            // A punched path brings traffic from addresses other than the relay's, so these three
            // codes pass from anywhere; every other code must come from remote_.
            if (from == remote_ || code == static_cast<uint8_t>(RelayMsg::Data) ||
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
    // A length that claims more than the datagram holds becomes 0, which open refuses as too
    // short.
    if (frameLength > r.remaining())
        frameLength = 0;
    Peer* peer = findPeer(peerId);
    std::vector<uint8_t> plain;
    bool opened = false;
    if (peer == nullptr && mode_ == Mode::DirectHost && session == sessionId_) {
        // Reviving already opens this frame into plain. The opened flag skips a second open, which
        // the replay window would refuse.
        peer = revivePushedOut(peerId, from, frame, frameLength, plain);
        opened = peer != nullptr;
    }
    if (peer != nullptr && peer->accepted && session == sessionId_ &&
        (opened || peer->rx.open(frame, frameLength, plain, peerId))) {
        peer->lastHeard = now_;
        peer->confirmed = true;
        // In the relay modes remote_ is the relay, so another source means the frame came over the
        // direct path.
        if (!(from == remote_))
            peer->directHeard = now_;
        // A client files its host under its own peer id, the same key that send looks up.
        const uint32_t routeId = mode_ == Mode::DirectClient || mode_ == Mode::RelayClient ? localPeerId_ : peerId;
        inbox_.push_back(PendingPacket{Route::peer(routeId), std::move(plain)});
        return;
    }
    noteRefusedFrame(peerId);
}

bool DatagramTransport::refusalToldNow()
{
    // The first refusal is told at once, later ones as one count per interval.
    if (refusedFrames_ == 0 && now_ - refusedLogAt_ >= kRefusedLogInterval) {
        refusedLogAt_ = now_;
        return true;
    }
    ++refusedFrames_;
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
        logWarn("net: ignoring DirectAccept from %s (dialled %s)", from.str().c_str(), remote_.str().c_str());
}

void DatagramTransport::flushRefusedFrames()
{
    if (refusedFrames_ == 0 || now_ - refusedLogAt_ < kRefusedLogInterval)
        return;
    logWarn("relay: rejected %llu more datagrams in the last %.0f s (session/key/replay/source)",
            static_cast<unsigned long long>(refusedFrames_), now_ - refusedLogAt_);
    refusedFrames_ = 0;
    refusedLogAt_ = now_;
}

int64_t DatagramTransport::recv(uint8_t* buffer, size_t capacity, Route& from)
{
    pumpRelay();
    if (inbox_.empty())
        return 0;
    PendingPacket p = std::move(inbox_.front());
    // Removed before the size check, so a payload too big for the caller's buffer cannot block
    // those behind it.
    inbox_.pop_front();
    if (p.data.size() > capacity)
        return -1;
    // An empty vector may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!p.data.empty())
        std::memcpy(buffer, p.data.data(), p.data.size());
    from = p.route;
    return static_cast<int64_t>(p.data.size());
}

bool DatagramTransport::send(const Route& route, const uint8_t* bytes, size_t length)
{
    if (length > kMaxDatagram || peers_.empty())
        return false;
    const bool client = mode_ == Mode::DirectClient || mode_ == Mode::RelayClient;
    const uint32_t peerId = client ? localPeerId_ : route.relayPeer;
    Peer* peer = findPeer(peerId);
    // ready_ matters only on the relay path; a peer with a direct path can be sent to without it.
    if (peer == nullptr || !peer->accepted || sessionId_ == 0 || (!peer->direct && !ready_))
        return false;
    // Header, session, peer, length, then the frame sealed in place.
    uint8_t dgram[kMaxDatagram + kSealOverhead];
    // The 16 bytes left in front hold marker, code, session (8), peer (4) and length (2), in the
    // order handleData reads them. A full 1350-byte payload seals to 1374 bytes and leaves as
    // 1390.
    const size_t frameSize = peer->tx.sealInto(dgram + 16, bytes, length, peerId);
    if (frameSize == 0) {
        logWarn("relay: seal failed for peer %u", peerId);
        return false;
    }
    dgram[0] = kRelayMarker;
    dgram[1] = static_cast<uint8_t>(RelayMsg::Data);
    for (int i = 0; i < 8; ++i)
        dgram[2 + i] = static_cast<uint8_t>(sessionId_ >> (8 * i));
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
    if (!socket_.isOpen() || length > kMaxDatagram)
        return false;
    if (peer.direct) {
        // Counts bytes handed to the socket, header and seal included, even if the send then
        // fails.
        directGameBytes_ += length;
        return socket_.send(peer.directAddress, dgram, length);
    }
    relayGameBytes_ += length;
    return socket_.send(remote_, dgram, length);
}

bool DatagramTransport::sendSealedFrame(Peer& peer, uint8_t code, const std::vector<uint8_t>& body)
{
    if (body.size() > kMaxRelayBody)
        return false;
    // The copy below precedes sendDatagram's length check, so kMaxRelayBody must stay at least two
    // bytes under kMaxDatagram.
    uint8_t buf[kMaxDatagram];
    buf[0] = kRelayMarker;
    buf[1] = code;
    std::memcpy(buf + 2, body.data(), body.size());
    return sendDatagram(peer, buf, body.size() + 2);
}

// Goes to remote_ whatever path a peer uses, and is left out of the game byte counts.
bool DatagramTransport::relaySend(uint8_t code, const std::vector<uint8_t>& body)
{
    if (!socket_.isOpen() || body.size() > kMaxRelayBody)
        return false;
    std::vector<uint8_t> dgram;
    dgram.reserve(body.size() + 2);
    dgram.push_back(kRelayMarker);
    dgram.push_back(code);
    dgram.insert(dgram.end(), body.begin(), body.end());
    return socket_.send(remote_, dgram.data(), dgram.size());
}

bool DatagramTransport::hasPeer(uint32_t peerId) const
{
    auto it = peers_.find(peerId);
    return it != peers_.end() && it->second.accepted;
}

// A peer still in its handshake is treated like an unknown one, and out is then left untouched.
bool DatagramTransport::peerSessionKey(uint32_t peerId, Key32& out) const
{
    const auto it = peers_.find(peerId);
    if (it == peers_.end() || !it->second.accepted)
        return false;
    out = it->second.peerKey;
    return true;
}

std::string DatagramTransport::routeText(const Route& route) const
{
    // The end iterator doubles as "no peer address to show", so other modes and unknown peers fall
    // back to the route's own text.
    auto it = route.viaRelay && mode_ == Mode::DirectHost ? peers_.find(route.relayPeer) : peers_.end();
    if (it == peers_.end())
        return route.str();
    return it->second.directAddress.str() + " (peer " + std::to_string(route.relayPeer) + ")";
}

// Sends nothing to the peer, and payloads it already has in inbox_ are still delivered. An unknown
// id does nothing.
void DatagramTransport::dropPeer(uint32_t peerId)
{
    peers_.erase(peerId);
}

// Unlike hasPeer, this also answers for a peer not yet accepted.
std::string DatagramTransport::installIdForPeer(uint32_t peerId) const
{
    auto it = peers_.find(peerId);
    return it == peers_.end() ? std::string() : it->second.installId;
}

std::string DatagramTransport::rejectionText() const
{
    // A specific detail wins over the general text for the code.
    return rejectionDetail_.empty() ? refusalText(rejection_) : rejectionDetail_;
}

} // namespace tevak2::net
