// Hole punching in the relay modes: both sides ask the relay for an
// introduction, fire sealed probes at every candidate the other side offered,
// move to the first address whose echo comes back, keep the path alive, and
// fall back to the relay when it falls silent.

#include "net/DatagramTransport.h"

#include "net/RelayProtocol.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <cstring>

namespace tevak2::net {

namespace {

// Seconds from the start of the attempt, not gaps between rounds. handlePunchIntro sends the first
// round at once, so later rounds use entries 1 to 4; the last, at 2.0, leaves a second for its
// echo before the attempt ends at 3.0.
constexpr double kPunchProbeOffsets[5] = {0.0, 0.2, 0.5, 1.0, 2.0};
constexpr double kPunchAttemptLength = 3.0;
constexpr double kPunchRequestInterval = 5.0;
constexpr double kPunchSilence = 4.0;
constexpr double kPunchKeepalive = 1.0;
constexpr double kPunchShortRetry = 6.0;
constexpr double kPunchLongRetry = 30.0;
constexpr size_t kPunchMaxCandidates = 8;

// Order counts: the same addresses in another order are a changed list and restart the attempt.
bool samePunchList(const std::vector<Address>& a, const std::vector<Address>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

} // namespace

bool DatagramTransport::hasDirectPath(uint32_t peerId) const
{
    auto it = peers_.find(peerId);
    return it != peers_.end() && it->second.direct;
}

bool DatagramTransport::setDirectPath(uint32_t peerId, const Address& address)
{
    Peer* peer = findPeer(peerId);
    if (!address.valid() || address.port == 0 || peer == nullptr || !peer->accepted)
        return false;
    peer->directAddress = address;
    peer->direct = true;
    // Both clocks start now, so the new path gets its full silence allowance and its first
    // keepalive comes after a second.
    peer->directHeard = now_;
    peer->lastKeepalive = now_;
    logInfo("net: peer %u punched to %s", peerId, address.str().c_str());
    return true;
}

void DatagramTransport::clearDirectPath(uint32_t peerId)
{
    Peer* peer = findPeer(peerId);
    if (peer == nullptr || !peer->direct)
        return;
    peer->directAddress = Address{};
    peer->direct = false;
    Punch& p = peer->punch;
    p.token = 0;
    p.probesSent = 0;
    p.startedAt = 0.0;
    p.nextProbeAt = 0.0;
    p.active = false;
    // While the 30 seconds run, fellBack makes handlePunchIntro drop even a changed candidate
    // list. After an attempt that merely found nothing, a changed list is taken up at once.
    p.fellBack = true;
    p.retryAt = now_ + kPunchLongRetry;
    logInfo("net: peer %u fell back to the relay", peerId);
}

std::vector<Address> DatagramTransport::localCandidates() const
{
    const uint16_t port = socket_.localPort();
    if (port == 0)
        return {};
    std::vector<Address> all = localCandidateAddresses(port, socket_.dualStack());
    // Cut to the count handlePunchIntro accepts; it rejects a longer list as a whole.
    if (all.size() > kPunchMaxCandidates)
        all.resize(kPunchMaxCandidates);
    return all;
}

void DatagramTransport::updatePunch()
{
    if (!punchEnabled || (mode_ != Mode::RelayHost && mode_ != Mode::RelayClient) || !ready_ || sessionId_ == 0)
        return;
    bool wantIntro = false;
    for (auto& [id, peer] : peers_) {
        if (!peer.accepted)
            continue;
        Punch& p = peer.punch;
        if (peer.direct) {
            // A keepalive goes out only when the path has been quiet for a second, so about three
            // are tried before 4 seconds of silence end it.
            if (now_ - peer.directHeard > kPunchKeepalive && now_ - peer.lastKeepalive > kPunchKeepalive) {
                sendPunchKeepalive(id, peer);
                peer.lastKeepalive = now_;
            }
            if (now_ - peer.directHeard > kPunchSilence)
                clearDirectPath(id);
            continue;
        }
        if (!p.active) {
            if (!(punchRequested_ && p.retryAt > 0.0 && now_ < p.retryAt))
                wantIntro = true;
            continue;
        }
        if (now_ - p.startedAt >= kPunchAttemptLength) {
            logInfo("net: punch to peer %u found no path (cycle %d); staying relayed", id, p.cycles + 1);
            p.token = 0;
            p.probesSent = 0;
            p.startedAt = 0.0;
            p.nextProbeAt = 0.0;
            p.active = false;
            p.fellBack = false;
            // The first two failed attempts wait 6 seconds each; from the third on the wait is 30.
            p.retryAt = now_ + (p.cycles < 2 ? kPunchShortRetry : kPunchLongRetry);
            p.cycles += 1;
        } else if (now_ >= p.nextProbeAt && p.probesSent < 5) {
            sendPunchProbes(id, peer);
        }
    }
    // One request serves all waiting peers, at most one in 5 seconds.
    if (wantIntro && now_ >= nextPunchRequestAt_) {
        sendPunchRequest();
        nextPunchRequestAt_ = now_ + kPunchRequestInterval;
    }
}

void DatagramTransport::sendPunchRequest()
{
    punchRequested_ = true;
    const std::vector<Address> mine = localCandidates();
    ByteWriter w;
    w.u64(sessionId_);
    w.u32(mode_ == Mode::RelayClient ? localPeerId_ : 0);
    w.u8(static_cast<uint8_t>(mine.size()));
    for (const Address& a : mine) {
        w.data.insert(w.data.end(), a.bytes.begin(), a.bytes.end());
        w.u16(a.port);
    }
    relaySend(static_cast<uint8_t>(RelayMsg::PunchRequest), w.data);
}

void DatagramTransport::sendProbe(uint32_t peerId, Peer& peer, const Address& to, uint64_t token, uint8_t kind)
{
    // The token, low byte first, then the kind: 0 asks for an echo, 1 is the echo. The frame is
    // sealed with the peer's punch keys, apart from those used for its session frames.
    uint8_t plain[9];
    for (int i = 0; i < 8; ++i)
        plain[i] = static_cast<uint8_t>(token >> (8 * i));
    plain[8] = kind;
    const std::vector<uint8_t> frame = peer.punchTx.seal(plain, sizeof plain, peerId);
    if (frame.empty())
        return;
    ByteWriter w;
    writeHeader(w, RelayMsg::Probe);
    w.u64(sessionId_);
    w.u32(peerId);
    writeFrame(w, frame);
    socket_.send(to, w.data.data(), w.data.size());
}

void DatagramTransport::sendPunchProbes(uint32_t peerId, Peer& peer)
{
    Punch& p = peer.punch;
    for (const Address& c : p.candidates)
        sendProbe(peerId, peer, c, p.token, 0);
    p.probesSent += 1;
    // After the fifth round the next time is the end of the attempt, which also keeps the index
    // inside the table.
    p.nextProbeAt =
        p.probesSent < 5 ? p.startedAt + kPunchProbeOffsets[p.probesSent] : p.startedAt + kPunchAttemptLength;
}

void DatagramTransport::sendPunchKeepalive(uint32_t peerId, Peer& peer)
{
    // The token is random and not remembered. What counts is that the echo comes from
    // directAddress, which refreshes directHeard.
    if (peer.direct)
        sendProbe(peerId, peer, peer.directAddress, randomU64(), 0);
}

void DatagramTransport::handlePunchIntro(ByteReader& r)
{
    if (!punchEnabled)
        return;
    const size_t total = r.remaining();
    const uint64_t session = r.u64();
    const uint32_t peerId = r.u32();
    const size_t n = r.u8();
    // 13 bytes of session, peer id and count, then 18 per candidate: three candidates need 67.
    // This check keeps the unchecked copies below within the datagram.
    if (session != sessionId_ || sessionId_ == 0 || n < 1 || n > kPunchMaxCandidates || total < 13 + 18 * n)
        return;
    Peer* peer = findPeer(peerId);
    if (peer == nullptr || !peer->accepted || peer->direct)
        return;
    std::vector<Address> kept;
    for (size_t i = 0; i < n; ++i) {
        Address a;
        std::memcpy(a.bytes.data(), r.data + r.pos, 16);
        r.pos += 16;
        a.port = r.u16();
        // A loopback candidate makes sense only if the relay itself is reached over loopback, and
        // an IPv6 one only if the socket carries both families.
        if (!a.valid() || a.port == 0 || (a.loopback() && !remote_.loopback()) ||
            (!a.v4() && !socket_.dualStack()))
            continue;
        kept.push_back(a);
    }
    if (kept.empty())
        return;
    Punch& p = peer->punch;
    if (now_ < p.retryAt && p.fellBack)
        return;
    const bool changed = !samePunchList(kept, p.candidates);
    // The same list again neither restarts a running attempt nor cuts a wait short; a new list
    // does both.
    if (!changed && (p.active || now_ < p.retryAt))
        return;
    p.candidates = std::move(kept);
    p.token = randomU64();
    p.probesSent = 0;
    p.startedAt = now_;
    p.nextProbeAt = now_;
    p.active = true;
    p.retryAt = -1.0;
    logInfo("net: punching peer %u across %zu candidate(s)", peerId, p.candidates.size());
    // Sends the first round before the next update, and also sets the time of the second.
    sendPunchProbes(peerId, *peer);
}

void DatagramTransport::handlePunchProbe(ByteReader& r, const Address& from)
{
    if (r.remaining() < 14)
        return;
    const uint64_t session = r.u64();
    const uint32_t peerId = r.u32();
    const std::vector<uint8_t> frame = readFrame(r);
    Peer* peer = findPeer(peerId);
    std::vector<uint8_t> plain;
    if (peer == nullptr || !peer->accepted || session != sessionId_ || sessionId_ == 0 ||
        !peer->punchRx.open(frame.data(), frame.size(), plain, peerId) || plain.size() != 9)
        return;
    // Runs for both kinds, so the other side's keepalives hold the path open as well as echoes of
    // our own.
    if (peer->direct && from == peer->directAddress)
        peer->directHeard = now_;
    uint64_t token = 0;
    for (int i = 0; i < 8; ++i)
        token |= static_cast<uint64_t>(plain[i]) << (8 * i);
    if (plain[8] == 0) {
        // The echo goes to where the probe came from, which behind a NAT may be an address nobody
        // listed as a candidate.
        sendProbe(peerId, *peer, from, token, 1);
        return;
    }
    // The token ties the echo to the current attempt, so a late echo from an earlier one is
    // ignored. The first match wins: the reset clears active, and echoes from other candidates
    // then change nothing.
    if (peer->punch.active && token == peer->punch.token) {
        peer->punch = Punch{};
        setDirectPath(peerId, from);
    }
}

} // namespace tevak2::net
