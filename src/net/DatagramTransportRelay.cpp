// The relay modes of the transport: registering and admitting joiners as a
// relay host, resolving and joining as a relay client, heartbeats, recovery
// from a silent relay, fan-out, kicks and re-keying.

#include "net/DatagramTransport.h"

#include "net/Account.h"

#include "net/RelayProtocol.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>


namespace tevak2::net {

namespace {

constexpr double kRelaySilence = 6.0;
constexpr double kSilentSeat = 30.0;
constexpr double kJoinRetry = 1.5;
constexpr double kRegisterBackoff = 15.0;
constexpr size_t kMaxOfferedInstallId = 128;

bool printableInstallId(const std::string& id)
{
    for (char c : id)
        if (static_cast<unsigned char>(c) < 33 || static_cast<unsigned char>(c) > 126)
            return false;
    return true;
}

std::vector<uint8_t> relayAnswerTranscript(uint64_t session, uint32_t peerId, const Key32& hostKey,
                                           const Key32& clientKey, const Key32& identity)
{
    ByteWriter w;
    w.data.assign(kRelayAnswerLabel.begin(), kRelayAnswerLabel.end());
    w.u64(session);
    w.u32(peerId);
    writeKey(w, hostKey.data());
    writeKey(w, clientKey.data());
    writeKey(w, identity.data());
    return w.data;
}

bool allZero(const Key32& k)
{
    for (uint8_t b : k)
        if (b != 0)
            return false;
    return true;
}

std::string relayHostKeyPath()
{
    return paths::saveDir() + "/relay-host.key";
}

std::string relayBansPath()
{
    return paths::saveDir() + "/relay-bans.txt";
}

} // namespace

bool DatagramTransport::openRelayHost(const std::string& relayHost, uint16_t relayPort,
                                      const RelaySessionOptions& options)
{
    close();
    if (relayHost.empty() || !m_socket.openRelay(relayHost, relayPort))
        return false;
    m_mode = Mode::RelayHost;
    m_relayHost = relayHost;
    m_relayPort = relayPort;
    m_remote = Address::resolve(relayHost, relayPort);
    m_options = options;
    if (!m_remote.valid()) {
        close();
        return false;
    }
    m_options.maxPlayers = std::clamp<uint8_t>(m_options.maxPlayers, 2, 32);
    if (!loadHostKey() || !loadHostIdentity()) {
        close();
        return false;
    }
    loadBans();
    drawBroadcastKey();
    sendRegister();
    return true;
}

bool DatagramTransport::openRelayClient(const ParsedInvite& invite, const std::string& password,
                                        const std::string& playerName, const std::string& installId)
{
    close();
    if (!m_socket.openRelay(invite.relayHost, invite.relayPort))
        return false;
    m_mode = Mode::RelayClient;
    m_relayHost = invite.relayHost;
    m_relayPort = invite.relayPort;
    m_remote = Address::resolve(invite.relayHost, invite.relayPort);
    if (!m_remote.valid()) {
        close();
        return false;
    }
    m_sessionCode = invite.code;
    m_expectedFingerprint = invite.fingerprint;
    m_password = password;
    m_playerName = playerName;
    m_installId = installId;
    const KeyPair kp = makeKeyPair();
    m_secretKey = kp.secret;
    m_publicKey = kp.publicKey;
    sendResolve();
    return true;
}

bool DatagramTransport::loadHostKey()
{
    const std::string path = relayHostKeyPath();
    Key32 secret{};
    std::string aside, why;
    switch (account::loadOrCreateKeyFile(path, m_replaceDamagedKeys, secret, aside, why)) {
    case account::KeyLoad::Loaded:
    case account::KeyLoad::Created: break;
    case account::KeyLoad::Unsaved:
        // This run's key still serves; the relay sees a new host next time.
        logWarn("net: relay host key not kept at %s; the relay sees a new host next time", path.c_str());
        break;
    case account::KeyLoad::Damaged:
        logError("net: the relay host key does not read back; %s. The host does not start: restore the key, or "
                 "start with --new-host-identity to make a new one",
                 aside.empty() ? "it could not be moved and is left as it is" : ("it is kept as " + aside).c_str());
        return false;
    case account::KeyLoad::Replaced:
        logWarn("net: the relay host key did not read back and is kept as %s; a new one was made as asked",
                aside.c_str());
        break;
    case account::KeyLoad::Unreadable:
        logError("net: the relay host key %s cannot be read (%s); it is left as it is. The host does not start: let "
                 "this user read it, or restore it",
                 path.c_str(), why.c_str());
        return false;
    }
    const KeyPair kp = keyPairFromSecret(secret);
    m_secretKey = kp.secret;
    m_publicKey = kp.publicKey;
    wipeKey(secret);
    return true;
}

void DatagramTransport::loadBans()
{
    std::ifstream in(relayBansPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    readBanList(text.str(), m_bannedInstalls);
}

void DatagramTransport::readBanList(const std::string& text, std::unordered_set<std::string>& out)
{
    constexpr size_t kMaxBans = 100000;
    std::istringstream in(text);
    std::string line;
    while (out.size() < kMaxBans && std::getline(in, line))
        if (!line.empty() && line.size() <= kMaxOfferedInstallId && printableInstallId(line))
            out.insert(line);
}

void DatagramTransport::saveBans() const
{
    std::vector<std::string> ids(m_bannedInstalls.begin(), m_bannedInstalls.end());
    std::sort(ids.begin(), ids.end());
    std::vector<uint8_t> text;
    for (const std::string& id : ids) {
        text.insert(text.end(), id.begin(), id.end());
        text.push_back('\n');
    }
    const std::string path = relayBansPath();
    std::string why;
    if (!atomicFileWrite(path, text, {}, &why))
        logWarn("net: ban list not saved to %s: %s", path.c_str(), why.c_str());
}

void DatagramTransport::drawBroadcastKey()
{
    randomBytes(m_broadcastKey.data(), m_broadcastKey.size());
    m_broadcastChannel.reset(m_broadcastKey);
}

void DatagramTransport::keyRelayPeer(Peer& peer, const Key32& peerPublic, bool asHost)
{
    Key32 shared = derivePeerKey(m_secretKey, peerPublic, kRelayKeyContext);
    const Key32 h2c = deriveSubkey(shared, kHostToClientLabel);
    const Key32 c2h = deriveSubkey(shared, kClientToHostLabel);
    const Key32 ph2c = deriveSubkey(shared, kPunchHostToClientLabel);
    const Key32 pc2h = deriveSubkey(shared, kPunchClientToHostLabel);
    wipeKey(shared);
    peer.tx.reset(asHost ? h2c : c2h);
    peer.rx.reset(asHost ? c2h : h2c);
    peer.punchTx.reset(asHost ? ph2c : pc2h);
    peer.punchRx.reset(asHost ? pc2h : ph2c);
}

void DatagramTransport::sendRegister()
{
    ByteWriter w;
    w.u16(kProtocolVersion);
    w.u32(kBuildVersion);
    w.str(m_options.name.substr(0, 64));
    w.u8(m_options.isPublic ? 1 : 0);
    w.u8(m_options.password.empty() ? 0 : 1);
    w.u8(m_options.pvp ? 1 : 0);
    w.u8(m_options.maxPlayers);
    writeKey(w, m_publicKey.data());
    writeKey(w, m_options.accountPublic.data());
    if (m_options.signPresence && !allZero(m_options.accountPublic)) {
        const std::array<uint8_t, 64> sig = m_options.signPresence(presenceMessage(m_publicKey));
        w.data.insert(w.data.end(), sig.begin(), sig.end());
    }
    if (m_hasCookie)
        w.data.insert(w.data.end(), m_registerCookie.begin(), m_registerCookie.end());
    relaySend(static_cast<uint8_t>(RelayMsg::Register), w.data);
    m_lastControlSend = m_now;
}

void DatagramTransport::sendResolve()
{
    ByteWriter w;
    w.str(m_sessionCode);
    w.u16(kProtocolVersion);
    w.u32(buildOverride != 0 ? buildOverride : kBuildVersion);
    relaySend(static_cast<uint8_t>(RelayMsg::Resolve), w.data);
    m_lastControlSend = m_now;
}

void DatagramTransport::sendHeartbeat()
{
    ByteWriter w;
    w.u64(m_sessionId);
    w.u32(m_localPeerId);
    w.u8(m_players);
    relaySend(static_cast<uint8_t>(RelayMsg::Heartbeat), w.data);
    m_lastControlSend = m_now;
}

void DatagramTransport::updateRelayTimers()
{
    if (m_mode == Mode::RelayHost) {
        for (auto it = m_peers.begin(); it != m_peers.end();) {
            if (it->second.accepted && m_now - it->second.lastHeard > kSilentSeat) {
                logInfo("relay: peer %u accepted but silent; reclaiming its seat", it->first);
                it = m_peers.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (m_ready && m_lastControlHeard > 0.0 && m_now - m_lastControlHeard > kRelaySilence) {
        const Peer* host = m_mode == Mode::RelayClient ? findPeer(m_localPeerId) : nullptr;
        if (m_mode == Mode::RelayHost || host == nullptr || !host->direct) {
            logWarn("relay: control channel silent; re-establishing");
            m_ready = false;
            m_registerStartedAt = m_now;
            if (m_mode == Mode::RelayHost) {
                sendRegister();
            } else {
                m_joinSent = false;
                m_sessionId = 0;
                m_localPeerId = 0;
                m_peers.clear();
                sendResolve();
            }
        }
    }
    if (m_mode == Mode::RelayHost && !m_ready) {
        if (!m_relayUnreachable) {
            if (m_registerStartedAt < 0.0)
                m_registerStartedAt = m_now;
            if (m_now - m_registerStartedAt > kRegisterBackoff) {
                m_relayUnreachable = true;
                logWarn("relay: %s:%u has not answered a registration in %.0f s; backing off", m_relayHost.c_str(),
                        m_relayPort, kRegisterBackoff);
            }
        }
        if (m_now - m_lastControlSend > (m_relayUnreachable ? kRegisterBackoff : 1.0)) {
            if (!m_relayUnreachable)
                countControlAttempt();
            sendRegister();
            return;
        }
    }
    if (m_mode == Mode::RelayClient && !m_ready && !m_joinSent) {
        if (m_now - m_lastControlSend > 1.0) {
            countControlAttempt();
            sendResolve();
            return;
        }
    }
    // A join whose answer never came (lost on either leg) is sent again as it
    // was: the same peer, keys and offer, so any copy of the answer fits.
    if (m_mode == Mode::RelayClient && !m_ready && m_joinSent && m_rejection == 0 &&
        m_now - m_lastControlSend > kJoinRetry) {
        relaySend(static_cast<uint8_t>(RelayMsg::Join), m_joinBody);
        m_lastControlSend = m_now;
        return;
    }
    if (m_sessionId != 0 && m_now - m_lastControlSend > 2.0)
        sendHeartbeat();
}

void DatagramTransport::handleRelay(const uint8_t* data, size_t length, const Address& from)
{
    if (from == m_remote) {
        m_lastControlHeard = m_now;
        m_unansweredSends = 0;
    }
    ByteReader r(data + 2, length - 2);
    const auto code = static_cast<RelayMsg>(data[1]);
    if (code == RelayMsg::Data) {
        handleData(r, from);
        return;
    }
    const bool host = m_mode == Mode::RelayHost;
    const bool client = m_mode == Mode::RelayClient;
    switch (code) {
    case RelayMsg::Registered:
        if (host)
            handleRegistered(r);
        break;
    case RelayMsg::CookieChallenge:
        if (host && !m_ready)
            handleCookieChallenge(r);
        break;
    case RelayMsg::Resolved:
        if (client && !m_joinSent && !m_ready)
            handleResolved(r);
        break;
    case RelayMsg::PeerJoin:
        if (host)
            handlePeerJoin(r);
        break;
    case RelayMsg::JoinResult:
        if (client)
            handleJoinResult(r);
        break;
    case RelayMsg::FanOut:
        if (client)
            handleFanOut(r, from);
        break;
    case RelayMsg::Rekey:
        if (client)
            handleRekey(r);
        break;
    case RelayMsg::SessionEnded:
        if (host || client)
            handleSessionGone(r, kRefusedSessionEnded);
        break;
    case RelayMsg::Kick:
        if (host || client)
            handleSessionGone(r, kRefusedBanned);
        break;
    case RelayMsg::PunchIntroduction:
        if ((host || client) && from == m_remote)
            handlePunchIntro(r);
        break;
    case RelayMsg::Probe:
        handlePunchProbe(r, from);
        break;
    default: break;
    }
}

void DatagramTransport::handleRegistered(ByteReader& r)
{
    const uint64_t id = r.u64();
    const size_t n = r.u16();
    const size_t take = n < r.remaining() ? n : r.remaining();
    std::string code(reinterpret_cast<const char*>(r.data + r.pos), take);
    if (m_ready && m_sessionId != 0 && id != m_sessionId)
        return;
    m_sessionId = id;
    m_sessionCode = code;
    m_ready = validSessionCode(code);
    if (m_ready) {
        m_registerStartedAt = -1.0;
        m_relayUnreachable = false;
        logInfo("relay: hosting session %s", code.c_str());
    }
}

void DatagramTransport::handleCookieChallenge(ByteReader& r)
{
    if (r.remaining() < 16)
        return;
    std::copy(r.data + r.pos, r.data + r.pos + 16, m_registerCookie.begin());
    m_hasCookie = true;
    sendRegister();
}

void DatagramTransport::handleResolved(ByteReader& r)
{
    if (r.remaining() < 1)
        return;
    const uint8_t status = r.u8();
    if (status != 0) {
        m_rejection = status;
        return;
    }
    const uint64_t session = r.u64();
    const uint32_t peerId = r.u32();
    Key32 hostKey{};
    if (!readKey(r, hostKey.data()))
        return;
    m_sessionId = session;
    m_localPeerId = peerId;
    Peer peer;
    keyRelayPeer(peer, hostKey, false);
    peer.peerKey = hostKey;
    peer.lastHeard = m_now;
    ByteWriter offer;
    offer.str(hostScopedInstallId(m_installId, hostKey));
    offer.str(m_playerName);
    offer.str(m_password);
    offer.u16(kProtocolVersion);
    offer.u32(buildOverride != 0 ? buildOverride : kBuildVersion);
    const std::vector<uint8_t> frame = peer.tx.seal(offer.data.data(), offer.data.size(), m_localPeerId);
    wipeBytes(offer.data.data(), offer.data.size());
    m_peers.clear();
    m_peers.emplace(m_localPeerId, std::move(peer));
    ByteWriter w;
    w.u64(m_sessionId);
    w.u32(m_localPeerId);
    writeKey(w, m_publicKey.data());
    writeFrame(w, frame);
    relaySend(static_cast<uint8_t>(RelayMsg::Join), w.data);
    m_joinBody = std::move(w.data);
    m_joinSent = true;
}

void DatagramTransport::handlePeerJoin(ByteReader& r)
{
    const uint64_t session = r.u64();
    const uint32_t peerId = r.u32();
    Key32 clientKey{};
    if (!readKey(r, clientKey.data()))
        return;
    const std::vector<uint8_t> offer = readFrame(r);
    if (session != m_sessionId || peerId == 0 || offer.empty())
        return;
    if (Peer* known = findPeer(peerId); known != nullptr && known->accepted) {
        // The joiner did not hear our answer and asks again: answer again.
        if (known->peerKey == clientKey)
            answerJoin(*known, peerId, kRefusedNone);
        return;
    }

    Peer peer;
    keyRelayPeer(peer, clientKey, true);
    peer.peerKey = clientKey;
    uint8_t verdict = kRefusedMalformed;
    std::vector<uint8_t> plain;
    if (peer.rx.open(offer.data(), offer.size(), plain, peerId)) {
        ByteReader o(plain);
        std::string name, password;
        if (readString(o, peer.installId, kMaxOfferedInstallId) && printableInstallId(peer.installId) &&
            readString(o, name, 32) && readString(o, password, 128) && o.remaining() >= 6) {
            const uint16_t protocol = o.u16();
            const uint32_t build = o.u32();
            if (protocol != kProtocolVersion || build != kBuildVersion) {
                verdict = kRefusedBuild;
            } else if (!peer.installId.empty() && m_bannedInstalls.count(peer.installId) != 0) {
                verdict = kRefusedBanned;
            } else if (password != m_options.password) {
                verdict = kRefusedPassword;
            } else {
                if (!peer.installId.empty()) {
                    for (auto it = m_peers.begin(); it != m_peers.end();) {
                        if (it->second.accepted && it->second.installId == peer.installId)
                            it = m_peers.erase(it);
                        else
                            ++it;
                    }
                }
                size_t accepted = 0;
                for (const auto& [id, p] : m_peers)
                    accepted += p.accepted ? 1 : 0;
                verdict = accepted + 1 < m_options.maxPlayers ? kRefusedNone : kRefusedFull;
            }
            wipeBytes(password.data(), password.size());
        }
        wipeBytes(plain.data(), plain.size());
    }
    answerJoin(peer, peerId, verdict);
    if (verdict == kRefusedNone) {
        peer.accepted = true;
        peer.lastHeard = m_now;
        m_peers[peerId] = std::move(peer);
    }
}

void DatagramTransport::answerJoin(Peer& peer, uint32_t peerId, uint8_t verdict)
{
    ByteWriter answer;
    answer.u8(verdict);
    if (verdict == kRefusedNone) {
        writeKey(answer, m_broadcastKey.data());
        // The identity that invites name vouches for this relay key and this joiner's key.
        const Signature sig =
            signDetached(m_identity, relayAnswerTranscript(m_sessionId, peerId, m_publicKey, peer.peerKey, m_identity.publicKey));
        writeKey(answer, m_identity.publicKey.data());
        answer.data.insert(answer.data.end(), sig.begin(), sig.end());
    }
    const std::vector<uint8_t> frame = peer.tx.seal(answer.data.data(), answer.data.size(), peerId);
    wipeBytes(answer.data.data(), answer.data.size());
    ByteWriter w;
    w.u64(m_sessionId);
    w.u32(peerId);
    w.u8(verdict);
    writeFrame(w, frame);
    relaySend(static_cast<uint8_t>(RelayMsg::HostAnswer), w.data);
}

void DatagramTransport::handleJoinResult(ByteReader& r)
{
    const uint32_t peerId = r.u32();
    const uint8_t verdict = r.u8();
    const std::vector<uint8_t> frame = readFrame(r);
    Peer* hostPeer = findPeer(m_localPeerId);
    if (peerId != m_localPeerId || hostPeer == nullptr)
        return;
    // An answer that does not open is damaged or forged, not the host's word:
    // it is dropped like a lost datagram and the join is tried again.
    std::vector<uint8_t> plain;
    if (!hostPeer->rx.open(frame.data(), frame.size(), plain, m_localPeerId) || plain.empty())
        return;
    if (plain[0] != 0) {
        m_rejection = plain[0];
        return;
    }
    m_rejection = verdict;
    if (verdict != 0 || plain.size() < 33)
        return;
    if (!relayAnswerVouched(plain, hostPeer->peerKey))
        return;
    std::copy(plain.begin() + 1, plain.begin() + 33, m_broadcastKey.begin());
    wipeBytes(plain.data(), plain.size());
    m_broadcastChannel.reset(m_broadcastKey);
    hostPeer->accepted = true;
    hostPeer->lastHeard = m_now;
    m_ready = true;
    logInfo("relay: encrypted peer tunnel established");
}

bool DatagramTransport::relayAnswerVouched(const std::vector<uint8_t>& answer, const Key32& hostKey)
{
    if (answer.size() >= 33 + 32 + 64) {
        Key32 identity{};
        std::copy(answer.begin() + 33, answer.begin() + 65, identity.begin());
        Signature sig{};
        std::copy(answer.begin() + 65, answer.begin() + 129, sig.begin());
        if (signatureValid(identity,
                           relayAnswerTranscript(m_sessionId, m_localPeerId, hostKey, m_publicKey, identity), sig))
            m_hostFingerprint = keyFingerprint(identity);
    }
    if (m_expectedFingerprint.empty() || m_hostFingerprint == m_expectedFingerprint)
        return true;
    if (m_hostFingerprint.empty())
        refuse(kRefusedUnverified, std::string(refusalText(kRefusedUnverified)) + " (session " + m_sessionCode + ")");
    else
        refuse(kRefusedHostKey, std::string(refusalText(kRefusedHostKey)) + ": session " + m_sessionCode +
                                    " answered as " + groupedFingerprint(m_hostFingerprint) + ", the invite names " +
                                    groupedFingerprint(m_expectedFingerprint) + "; the relay may be in between");
    logWarn("net: %s", m_rejectionDetail.c_str());
    return false;
}

void DatagramTransport::handleFanOut(ByteReader& r, const Address& from)
{
    // Outside the relay, fan-out comes only from the host's punched address or candidates.
    Peer* hostPeer = findPeer(m_localPeerId);
    const bool viaRelay = from == m_remote;
    if (!viaRelay) {
        if (hostPeer == nullptr)
            return;
        bool known = hostPeer->direct && from == hostPeer->directAddress;
        for (const Address& c : hostPeer->punch.candidates)
            known = known || c == from;
        if (!known)
            return;
    }
    const uint64_t session = r.u64();
    const std::vector<uint8_t> frame = readFrame(r);
    if (session != m_sessionId || m_sessionId == 0)
        return;
    std::vector<uint8_t> plain;
    if (!m_broadcastChannel.open(frame.data(), frame.size(), plain, static_cast<uint32_t>(m_sessionId)))
        return;
    if (hostPeer != nullptr) {
        hostPeer->lastHeard = m_now;
        if (!viaRelay)
            hostPeer->directHeard = m_now;
    }
    m_inbox.push_back(PendingPacket{Route::peer(m_localPeerId), std::move(plain)});
}

void DatagramTransport::handleRekey(ByteReader& r)
{
    const uint32_t peerId = r.u32();
    const std::vector<uint8_t> frame = readFrame(r);
    Peer* hostPeer = findPeer(m_localPeerId);
    if (peerId != m_localPeerId || hostPeer == nullptr)
        return;
    std::vector<uint8_t> plain;
    if (!hostPeer->rx.open(frame.data(), frame.size(), plain, m_localPeerId) || plain.size() != 32)
        return;
    std::copy(plain.begin(), plain.end(), m_broadcastKey.begin());
    wipeBytes(plain.data(), plain.size());
    m_broadcastChannel.reset(m_broadcastKey);
}

void DatagramTransport::handleSessionGone(ByteReader& r, uint8_t reason)
{
    if (r.remaining() < 8 || m_sessionId == 0 || r.u64() != m_sessionId)
        return;
    m_rejection = reason;
    m_ready = false;
}

bool DatagramTransport::broadcast(const uint8_t* bytes, size_t length)
{
    if (m_mode != Mode::RelayHost || length > kMaxSealedPlain || m_sessionId == 0)
        return false;
    const std::vector<uint8_t> frame =
        m_broadcastChannel.seal(bytes, length, static_cast<uint32_t>(m_sessionId));
    if (frame.empty())
        return false;
    ByteWriter w;
    w.u64(m_sessionId);
    writeFrame(w, frame);
    bool ok = true;
    bool viaRelay = false;
    for (auto& [id, peer] : m_peers) {
        if (!peer.accepted)
            continue;
        if (peer.direct)
            ok = sendSealedFrame(peer, static_cast<uint8_t>(RelayMsg::FanOut), w.data) && ok;
        else
            viaRelay = true;
    }
    if (viaRelay && m_ready) {
        m_relayGameBytes += w.data.size() + 2;
        ok = relaySend(static_cast<uint8_t>(RelayMsg::FanOut), w.data) && ok;
    }
    return ok;
}

bool DatagramTransport::kick(uint32_t peerId, bool ban)
{
    Peer* peer = findPeer(peerId);
    if (peer == nullptr)
        return false;
    if (m_mode != Mode::RelayHost) {
        m_peers.erase(peerId);
        return true;
    }
    if (ban && !peer->installId.empty() && m_bannedInstalls.insert(peer->installId).second) {
        saveBans();
    }
    ByteWriter k;
    k.u64(m_sessionId);
    k.u32(peerId);
    k.u8(ban ? 1 : 0);
    relaySend(static_cast<uint8_t>(RelayMsg::Kick), k.data);
    m_peers.erase(peerId);
    drawBroadcastKey();
    for (auto& [id, p] : m_peers) {
        if (!p.accepted)
            continue;
        const std::vector<uint8_t> frame = p.tx.seal(m_broadcastKey.data(), m_broadcastKey.size(), id);
        ByteWriter w;
        w.u64(m_sessionId);
        w.u32(id);
        writeFrame(w, frame);
        relaySend(static_cast<uint8_t>(RelayMsg::Rekey), w.data);
    }
    return true;
}

void DatagramTransport::setMetadata(const RelaySessionOptions& options, uint8_t playerCount)
{
    auto signer = m_options.signPresence;
    m_options = options;
    if (!m_options.signPresence)
        m_options.signPresence = std::move(signer);
    m_players = playerCount;
    if (m_mode != Mode::RelayHost || !m_ready)
        return;
    ByteWriter w;
    w.u64(m_sessionId);
    w.str(m_options.name.substr(0, 64));
    w.u8(m_options.isPublic ? 1 : 0);
    w.u8(m_options.password.empty() ? 0 : 1);
    w.u8(m_options.pvp ? 1 : 0);
    w.u8(m_options.maxPlayers);
    w.u8(m_players);
    relaySend(static_cast<uint8_t>(RelayMsg::Metadata), w.data);
}

std::string DatagramTransport::invite() const
{
    if (m_mode != Mode::RelayHost || !m_ready)
        return {};
    std::string text = m_relayHost + ":" + std::to_string(m_relayPort) + "#" + m_sessionCode;
    if (!m_hostFingerprint.empty())
        text += "?k=" + m_hostFingerprint;
    return text;
}

std::vector<uint8_t> DatagramTransport::testForgedBroadcast(const uint8_t* bytes, size_t length) const
{
    SecureChannel copy;
    copy.reset(m_broadcastKey);
    for (int i = 0; i < 4096; ++i)
        copy.seal(nullptr, 0, static_cast<uint32_t>(m_sessionId));
    const std::vector<uint8_t> frame = copy.seal(bytes, length, static_cast<uint32_t>(m_sessionId));
    ByteWriter w;
    writeHeader(w, RelayMsg::FanOut);
    w.u64(m_sessionId);
    writeFrame(w, frame);
    return w.data;
}

} // namespace tevak2::net
