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

// In seconds, like the other timers here. Heartbeats go out once more than 2 s pass without a
// control send, so a ready session sends a few of them before this limit is reached.
constexpr double kRelaySilence = 6.0;
// Longer than the relay silence limit, so an accepted joiner keeps its seat through a short relay
// outage. The seat counts toward maxPlayers until it is reclaimed.
constexpr double kSilentSeat = 30.0;
constexpr double kJoinRetry = 1.5;
// Used twice: as the time a registration may go unanswered before the relay counts as unreachable,
// and then as the gap between further tries.
constexpr double kRegisterBackoff = 15.0;
// Shared by the join offer and the ban list reader, so an install id that was short enough to join
// is also short enough to be read back from the ban file.
constexpr size_t kMaxOfferedInstallId = 128;

// Accepts bytes 33 to 126 only, which rules out spaces, control characters and line feeds. The ban
// file relies on this, since it holds one id per line. An empty string passes, so callers test for
// emptiness where it matters.
bool printableInstallId(const std::string& id)
{
    for (char c : id)
        if (static_cast<unsigned char>(c) < 33 || static_cast<unsigned char>(c) > 126)
            return false;
    return true;
}

// The bytes the host signs and the joiner checks, so both sides must build them identically. The
// keys are ordered by role, not by caller: the host passes its own key first, the joiner passes
// its own key second. Session, peer id and client key are included so that a signature made for
// one join does not verify for another.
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

// Returns true once the first registration is sent, not once the relay has accepted it; ready_
// turns true later, in handleRegistered. Both keys are loaded before sendRegister because the
// registration carries the public key. Each failure after the socket opens goes through close().
bool DatagramTransport::openRelayHost(const std::string& relayHost, uint16_t relayPort,
                                      const RelaySessionOptions& options)
{
    close();
    if (relayHost.empty() || !socket_.openRelay(relayHost, relayPort))
        return false;
    mode_ = Mode::RelayHost;
    relayHost_ = relayHost;
    relayPort_ = relayPort;
    remote_ = Address::resolve(relayHost, relayPort);
    options_ = options;
    if (!remote_.valid()) {
        close();
        return false;
    }
    // The host takes one seat itself, so 2 is the smallest session that can admit a joiner. A
    // request for 1 becomes 2, and 40 becomes 32.
    options_.maxPlayers = std::clamp<uint8_t>(options_.maxPlayers, 2, 32);
    if (!loadHostKey() || !loadHostIdentity()) {
        close();
        return false;
    }
    loadBans();
    // Must be drawn before any joiner is admitted, because answerJoin hands this key out.
    drawBroadcastKey();
    sendRegister();
    return true;
}

// Starts the join; true means only that the resolve request was sent. The rest follows from
// replies: handleResolved sends the sealed offer and handleJoinResult sets ready_. The key pair is
// made anew on each call, unlike the host's, which is kept in a file.
bool DatagramTransport::openRelayClient(const ParsedInvite& invite, const std::string& password,
                                        const std::string& playerName, const std::string& installId)
{
    close();
    if (!socket_.openRelay(invite.relayHost, invite.relayPort))
        return false;
    mode_ = Mode::RelayClient;
    relayHost_ = invite.relayHost;
    relayPort_ = invite.relayPort;
    remote_ = Address::resolve(invite.relayHost, invite.relayPort);
    if (!remote_.valid()) {
        close();
        return false;
    }
    sessionCode_ = invite.code;
    expectedFingerprint_ = invite.fingerprint;
    password_ = password;
    playerName_ = playerName;
    installId_ = installId;
    const KeyPair kp = makeKeyPair();
    secretKey_ = kp.secret;
    publicKey_ = kp.publicKey;
    sendResolve();
    return true;
}

// Fills secretKey_ and publicKey_ from the key file. Only a damaged or unreadable file returns
// false and stops the host, because going on with a new key would silently make it a different
// host to the relay. A key that could not be saved still serves this run.
bool DatagramTransport::loadHostKey()
{
    const std::string path = relayHostKeyPath();
    Key32 secret{};
    std::string aside, why;
    switch (account::loadOrCreateKeyFile(path, replaceDamagedKeys_, secret, aside, why)) {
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
    secretKey_ = kp.secret;
    publicKey_ = kp.publicKey;
    wipeKey(secret);
    return true;
}

// A missing file reads as empty text and adds no bans. Entries are added to bannedInstalls_, which
// is not cleared here.
void DatagramTransport::loadBans()
{
    std::ifstream in(relayBansPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    readBanList(text.str(), bannedInstalls_);
}

// Skips lines that could not be an install id: empty, too long, or holding a space, tab or
// carriage return. The limit applies to the size of the set, so ids already in it count and
// duplicate lines do not.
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
    // The set has no fixed order, so the ids are sorted to give the same file for the same bans. A
    // failed write is only logged; the ban still holds in memory.
    std::vector<std::string> ids(bannedInstalls_.begin(), bannedInstalls_.end());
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

// Changes the key on the host side only. Accepted peers cannot open later fan-out until they
// receive the new key, so a caller with peers must send it to them, as kick does.
void DatagramTransport::drawBroadcastKey()
{
    randomBytes(broadcastKey_.data(), broadcastKey_.size());
    broadcastChannel_.reset(broadcastKey_);
}

// Derives four one-way keys from the shared secret, a sending and a receiving one for the relay
// path and another two for punching. asHost swaps each pair so that the two ends meet: the host's
// tx and the client's rx both use the host-to-client key. Passing the same value on both ends
// would leave neither able to open the other's frames.
void DatagramTransport::keyRelayPeer(Peer& peer, const Key32& peerPublic, bool asHost)
{
    Key32 shared = derivePeerKey(secretKey_, peerPublic, kRelayKeyContext);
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

// Used for the first registration, for retries and for the answer to a cookie challenge. The relay
// learns only whether a password is set, not the password. The signature and the cookie are
// optional and carry no marker of their own, so their order at the end of the body matters.
void DatagramTransport::sendRegister()
{
    ByteWriter w;
    w.u16(kProtocolVersion);
    w.u32(kBuildVersion);
    w.str(options_.name.substr(0, 64));
    w.u8(options_.isPublic ? 1 : 0);
    w.u8(options_.password.empty() ? 0 : 1);
    w.u8(options_.pvp ? 1 : 0);
    w.u8(options_.maxPlayers);
    writeKey(w, publicKey_.data());
    writeKey(w, options_.accountPublic.data());
    if (options_.signPresence && !allZero(options_.accountPublic)) {
        const std::array<uint8_t, 64> sig = options_.signPresence(presenceMessage(publicKey_));
        w.data.insert(w.data.end(), sig.begin(), sig.end());
    }
    if (hasCookie_)
        w.data.insert(w.data.end(), registerCookie_.begin(), registerCookie_.end());
    relaySend(static_cast<uint8_t>(RelayMsg::Register), w.data);
    // Control sends stamp this time because updateRelayTimers paces retries and heartbeats by it.
    // A send that skipped it would be followed by another too early.
    lastControlSend_ = now_;
}

void DatagramTransport::sendResolve()
{
    ByteWriter w;
    w.str(sessionCode_);
    w.u16(kProtocolVersion);
    w.u32(buildOverride != 0 ? buildOverride : kBuildVersion);
    relaySend(static_cast<uint8_t>(RelayMsg::Resolve), w.data);
    lastControlSend_ = now_;
}

void DatagramTransport::sendHeartbeat()
{
    ByteWriter w;
    w.u64(sessionId_);
    w.u32(localPeerId_);
    w.u8(players_);
    relaySend(static_cast<uint8_t>(RelayMsg::Heartbeat), w.data);
    lastControlSend_ = now_;
}

// Runs the time-driven work in order: reclaim silent seats, detect a silent relay, then retry
// whichever step is still unanswered. The retry branches return after sending, so one pass does
// not also send a heartbeat.
void DatagramTransport::updateRelayTimers()
{
    if (mode_ == Mode::RelayHost) {
        for (auto it = peers_.begin(); it != peers_.end();) {
            if (it->second.accepted && now_ - it->second.lastHeard > kSilentSeat) {
                logInfo("relay: peer %u accepted but silent; reclaiming its seat", it->first);
                it = peers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The test against 0.0 keeps a relay that was never heard from counting as one that fell
    // silent. A client with a direct path to its host is left alone, since its traffic does not
    // depend on the relay.
    if (ready_ && lastControlHeard_ > 0.0 && now_ - lastControlHeard_ > kRelaySilence) {
        const Peer* host = mode_ == Mode::RelayClient ? findPeer(localPeerId_) : nullptr;
        if (mode_ == Mode::RelayHost || host == nullptr || !host->direct) {
            logWarn("relay: control channel silent; re-establishing");
            ready_ = false;
            registerStartedAt_ = now_;
            // The host keeps its peers and their keys while it registers again. A client starts
            // over from the resolve step, because the reply brings a new peer id and host key and
            // the old entry would no longer fit.
            if (mode_ == Mode::RelayHost) {
                sendRegister();
            } else {
                joinSent_ = false;
                sessionId_ = 0;
                localPeerId_ = 0;
                peers_.clear();
                sendResolve();
            }
        }
    }
    if (mode_ == Mode::RelayHost && !ready_) {
        if (!relayUnreachable_) {
            // A negative start time means no registration is being timed. Tries go out a little
            // over 1 s apart for the first 15 s, then a little over 15 s apart until
            // handleRegistered clears the flag.
            if (registerStartedAt_ < 0.0)
                registerStartedAt_ = now_;
            if (now_ - registerStartedAt_ > kRegisterBackoff) {
                relayUnreachable_ = true;
                logWarn("relay: %s:%u has not answered a registration in %.0f s; backing off", relayHost_.c_str(),
                        relayPort_, kRegisterBackoff);
            }
        }
        if (now_ - lastControlSend_ > (relayUnreachable_ ? kRegisterBackoff : 1.0)) {
            if (!relayUnreachable_)
                countControlAttempt();
            sendRegister();
            return;
        }
    }
    if (mode_ == Mode::RelayClient && !ready_ && !joinSent_) {
        if (now_ - lastControlSend_ > 1.0) {
            countControlAttempt();
            sendResolve();
            return;
        }
    }
    // A join whose answer never came (lost on either leg) is sent again as it
    // was: the same peer, keys and offer, so any copy of the answer fits.
    if (mode_ == Mode::RelayClient && !ready_ && joinSent_ && rejection_ == 0 &&
        now_ - lastControlSend_ > kJoinRetry) {
        relaySend(static_cast<uint8_t>(RelayMsg::Join), joinBody_);
        lastControlSend_ = now_;
        return;
    }
    if (sessionId_ != 0 && now_ - lastControlSend_ > 2.0)
        sendHeartbeat();
}

// The caller must pass at least two bytes: the message code is read from the second, and the body
// starts after it. Any datagram from the relay's address resets the silence timer, even one whose
// code is then ignored.
void DatagramTransport::handleRelay(const uint8_t* data, size_t length, const Address& from)
{
    if (from == remote_) {
        lastControlHeard_ = now_;
        unansweredSends_ = 0;
    }
    ByteReader r(data + 2, length - 2);
    const auto code = static_cast<RelayMsg>(data[1]);
    if (code == RelayMsg::Data) {
        handleData(r, from);
        return;
    }
    const bool host = mode_ == Mode::RelayHost;
    const bool client = mode_ == Mode::RelayClient;
    switch (code) {
    case RelayMsg::Registered:
        if (host)
            handleRegistered(r);
        break;
    case RelayMsg::CookieChallenge:
        if (host && !ready_)
            handleCookieChallenge(r);
        break;
    // Taken only before the join is sent. A repeated reply would otherwise replace the host's peer
    // entry and keys while an answer to the first offer is on its way.
    case RelayMsg::Resolved:
        if (client && !joinSent_ && !ready_)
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
        if ((host || client) && from == remote_)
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
    // The stated length is cut to the bytes that are left, so a short datagram cannot make the
    // string read past its end.
    const size_t take = n < r.remaining() ? n : r.remaining();
    std::string code(reinterpret_cast<const char*>(r.data + r.pos), take);
    // A ready session keeps its id, and a reply naming another is ignored. After a silent spell
    // ready_ is false, so a new id and code are then taken.
    if (ready_ && sessionId_ != 0 && id != sessionId_)
        return;
    sessionId_ = id;
    sessionCode_ = code;
    ready_ = validSessionCode(code);
    if (ready_) {
        registerStartedAt_ = -1.0;
        relayUnreachable_ = false;
        logInfo("relay: hosting session %s", code.c_str());
    }
}

// Keeps the 16 bytes and registers again at once. The cookie stays set, so later registrations
// carry it too.
void DatagramTransport::handleCookieChallenge(ByteReader& r)
{
    if (r.remaining() < 16)
        return;
    std::copy(r.data + r.pos, r.data + r.pos + 16, registerCookie_.begin());
    hasCookie_ = true;
    sendRegister();
}

// Turns the relay's reply into a sealed join offer. A non-zero status is stored as the rejection
// and nothing is sent. The ids are stored only after the host key has been read, so a truncated
// reply leaves the earlier state in place.
void DatagramTransport::handleResolved(ByteReader& r)
{
    if (r.remaining() < 1)
        return;
    const uint8_t status = r.u8();
    if (status != 0) {
        rejection_ = status;
        return;
    }
    const uint64_t session = r.u64();
    const uint32_t peerId = r.u32();
    Key32 hostKey{};
    if (!readKey(r, hostKey.data()))
        return;
    sessionId_ = session;
    localPeerId_ = peerId;
    Peer peer;
    keyRelayPeer(peer, hostKey, false);
    peer.peerKey = hostKey;
    peer.lastHeard = now_;
    ByteWriter offer;
    offer.str(hostScopedInstallId(installId_, hostKey));
    offer.str(playerName_);
    offer.str(password_);
    offer.u16(kProtocolVersion);
    offer.u32(buildOverride != 0 ? buildOverride : kBuildVersion);
    // Sealed for the host, so the name, password and install id do not travel in the clear through
    // the relay. The peer id given here must equal the one the host passes when opening. The plain
    // bytes are wiped because they include the password.
    const std::vector<uint8_t> frame = peer.tx.seal(offer.data.data(), offer.data.size(), localPeerId_);
    wipeBytes(offer.data.data(), offer.data.size());
    peers_.clear();
    // On a client the single entry is the host, filed under the client's own peer id. That is why
    // the other handlers find the host with findPeer(localPeerId_).
    peers_.emplace(localPeerId_, std::move(peer));
    ByteWriter w;
    w.u64(sessionId_);
    w.u32(localPeerId_);
    writeKey(w, publicKey_.data());
    writeFrame(w, frame);
    relaySend(static_cast<uint8_t>(RelayMsg::Join), w.data);
    // Kept for the retry in updateRelayTimers. The move comes after the send because it empties
    // w.data.
    joinBody_ = std::move(w.data);
    joinSent_ = true;
}

// Decides whether a joiner gets a seat. It keys a temporary peer, opens the offer, checks it,
// answers in every such case, and stores the peer only when the verdict is kRefusedNone.
void DatagramTransport::handlePeerJoin(ByteReader& r)
{
    const uint64_t session = r.u64();
    const uint32_t peerId = r.u32();
    Key32 clientKey{};
    if (!readKey(r, clientKey.data()))
        return;
    const std::vector<uint8_t> offer = readFrame(r);
    if (session != sessionId_ || peerId == 0 || offer.empty())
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
    // Stays in force unless the offer opens and each field parses, so a frame that fails at any
    // point is refused as malformed.
    uint8_t verdict = kRefusedMalformed;
    std::vector<uint8_t> plain;
    if (peer.rx.open(offer.data(), offer.size(), plain, peerId)) {
        ByteReader o(plain);
        std::string name, password;
        if (readString(o, peer.installId, kMaxOfferedInstallId) && printableInstallId(peer.installId) &&
            readString(o, name, 32) && readString(o, password, 128) && o.remaining() >= 6) {
            const uint16_t protocol = o.u16();
            const uint32_t build = o.u32();
            // The order matters: build, ban and password are checked before any seat is touched,
            // so an offer with a wrong password cannot push out a seated player who has the same
            // install id.
            if (protocol != kProtocolVersion || build != kBuildVersion) {
                verdict = kRefusedBuild;
            } else if (!peer.installId.empty() && bannedInstalls_.count(peer.installId) != 0) {
                verdict = kRefusedBanned;
            } else if (password != options_.password) {
                verdict = kRefusedPassword;
            } else {
                if (!peer.installId.empty()) {
                    // A returning install gives up its old seat before the count. With maxPlayers
                    // 4 and three joiners seated, one of them this install, two remain and 2 + 1 <
                    // 4 admits it; without this step 3 + 1 < 4 would fail. An empty id matches
                    // nobody.
                    for (auto it = peers_.begin(); it != peers_.end();) {
                        if (it->second.accepted && it->second.installId == peer.installId)
                            it = peers_.erase(it);
                        else
                            ++it;
                    }
                }
                size_t accepted = 0;
                for (const auto& [id, p] : peers_)
                    accepted += p.accepted ? 1 : 0;
                // The added 1 is the host's own seat. With maxPlayers 2 the first joiner passes (0
                // + 1 < 2) and a second is refused (1 + 1 < 2 is false).
                verdict = accepted + 1 < options_.maxPlayers ? kRefusedNone : kRefusedFull;
            }
            wipeBytes(password.data(), password.size());
        }
        wipeBytes(plain.data(), plain.size());
    }
    // Must come before the move below, because the answer is sealed with peer.tx and the stored
    // peer has to carry on from the channel's state after that seal.
    answerJoin(peer, peerId, verdict);
    if (verdict == kRefusedNone) {
        peer.accepted = true;
        peer.lastHeard = now_;
        peers_[peerId] = std::move(peer);
    }
}

// Seals the verdict for the joiner. An acceptance is 129 bytes: 1 verdict, 32 broadcast key, 32
// identity, 64 signature. relayAnswerVouched reads at these fixed offsets, so both must change
// together. The verdict is repeated outside the seal, in the part not encrypted to the joiner.
void DatagramTransport::answerJoin(Peer& peer, uint32_t peerId, uint8_t verdict)
{
    ByteWriter answer;
    answer.u8(verdict);
    if (verdict == kRefusedNone) {
        writeKey(answer, broadcastKey_.data());
        // The identity that invites name vouches for this relay key and this joiner's key.
        const Signature sig =
            signDetached(identity_, relayAnswerTranscript(sessionId_, peerId, publicKey_, peer.peerKey, identity_.publicKey));
        writeKey(answer, identity_.publicKey.data());
        answer.data.insert(answer.data.end(), sig.begin(), sig.end());
    }
    const std::vector<uint8_t> frame = peer.tx.seal(answer.data.data(), answer.data.size(), peerId);
    wipeBytes(answer.data.data(), answer.data.size());
    ByteWriter w;
    w.u64(sessionId_);
    w.u32(peerId);
    w.u8(verdict);
    writeFrame(w, frame);
    relaySend(static_cast<uint8_t>(RelayMsg::HostAnswer), w.data);
}

// Completes the join on the client. The host's sealed verdict is read first and the outer one
// second, and either can refuse. The broadcast key is installed and ready_ set only after the
// host's identity has passed relayAnswerVouched.
void DatagramTransport::handleJoinResult(ByteReader& r)
{
    const uint32_t peerId = r.u32();
    const uint8_t verdict = r.u8();
    const std::vector<uint8_t> frame = readFrame(r);
    Peer* hostPeer = findPeer(localPeerId_);
    if (peerId != localPeerId_ || hostPeer == nullptr)
        return;
    // An answer that does not open is damaged or forged, not the host's word:
    // it is dropped like a lost datagram and the join is tried again.
    std::vector<uint8_t> plain;
    if (!hostPeer->rx.open(frame.data(), frame.size(), plain, localPeerId_) || plain.empty())
        return;
    if (plain[0] != 0) {
        rejection_ = plain[0];
        return;
    }
    rejection_ = verdict;
    // 33 bytes are the verdict and the broadcast key, the least an acceptance needs here; the
    // identity and signature after them are judged by the next call.
    if (verdict != 0 || plain.size() < 33)
        return;
    if (!relayAnswerVouched(plain, hostPeer->peerKey))
        return;
    std::copy(plain.begin() + 1, plain.begin() + 33, broadcastKey_.begin());
    wipeBytes(plain.data(), plain.size());
    broadcastChannel_.reset(broadcastKey_);
    hostPeer->accepted = true;
    hostPeer->lastHeard = now_;
    ready_ = true;
    logInfo("relay: encrypted peer tunnel established");
}

// Records the host's fingerprint when the answer carries a valid signature, then compares it with
// the one from the invite. An invite without a fingerprint accepts the answer either way. The
// signed bytes name this client's own key and peer id, so they must match what answerJoin signed.
bool DatagramTransport::relayAnswerVouched(const std::vector<uint8_t>& answer, const Key32& hostKey)
{
    if (answer.size() >= 33 + 32 + 64) {
        Key32 identity{};
        std::copy(answer.begin() + 33, answer.begin() + 65, identity.begin());
        Signature sig{};
        std::copy(answer.begin() + 65, answer.begin() + 129, sig.begin());
        if (signatureValid(identity,
                           relayAnswerTranscript(sessionId_, localPeerId_, hostKey, publicKey_, identity), sig))
            hostFingerprint_ = keyFingerprint(identity);
    }
    if (expectedFingerprint_.empty() || hostFingerprint_ == expectedFingerprint_)
        return true;
    // An empty fingerprint means that no identity was proven; a filled one means that a different
    // identity answered. The two get separate refusals so that the player can tell them apart.
    if (hostFingerprint_.empty())
        refuse(kRefusedUnverified, std::string(refusalText(kRefusedUnverified)) + " (session " + sessionCode_ + ")");
    else
        refuse(kRefusedHostKey, std::string(refusalText(kRefusedHostKey)) + ": session " + sessionCode_ +
                                    " answered as " + groupedFingerprint(hostFingerprint_) + ", the invite names " +
                                    groupedFingerprint(expectedFingerprint_) + "; the relay may be in between");
    logWarn("net: %s", rejectionDetail_.c_str());
    return false;
}

// Opens a broadcast with the shared key and queues it as coming from the host. The id passed to
// open is the low 32 bits of the session id, the same as in broadcast; if one side changed, no
// frame would open.
void DatagramTransport::handleFanOut(ByteReader& r, const Address& from)
{
    // Outside the relay, fan-out comes only from the host's punched address or candidates.
    Peer* hostPeer = findPeer(localPeerId_);
    const bool viaRelay = from == remote_;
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
    if (session != sessionId_ || sessionId_ == 0)
        return;
    std::vector<uint8_t> plain;
    if (!broadcastChannel_.open(frame.data(), frame.size(), plain, static_cast<uint32_t>(sessionId_)))
        return;
    if (hostPeer != nullptr) {
        hostPeer->lastHeard = now_;
        // Only a frame that came outside the relay shows that the direct path works, so relayed
        // ones refresh lastHeard alone.
        if (!viaRelay)
            hostPeer->directHeard = now_;
    }
    inbox_.push_back(PendingPacket{Route::peer(localPeerId_), std::move(plain)});
}

// Installs the key that kick sends after removing a peer. The frame must open on the pairwise
// channel with the host and hold exactly 32 bytes; otherwise the current key stays.
void DatagramTransport::handleRekey(ByteReader& r)
{
    const uint32_t peerId = r.u32();
    const std::vector<uint8_t> frame = readFrame(r);
    Peer* hostPeer = findPeer(localPeerId_);
    if (peerId != localPeerId_ || hostPeer == nullptr)
        return;
    std::vector<uint8_t> plain;
    if (!hostPeer->rx.open(frame.data(), frame.size(), plain, localPeerId_) || plain.size() != 32)
        return;
    std::copy(plain.begin(), plain.end(), broadcastKey_.begin());
    wipeBytes(plain.data(), plain.size());
    broadcastChannel_.reset(broadcastKey_);
}

// Used for both an ended session and a kick, told apart by the reason passed in. The length is
// tested before the id is read, and a zero sessionId_ matches nothing.
void DatagramTransport::handleSessionGone(ByteReader& r, uint8_t reason)
{
    if (r.remaining() < 8 || sessionId_ == 0 || r.u64() != sessionId_)
        return;
    rejection_ = reason;
    ready_ = false;
}

// Seals the packet once and shares the frame: each direct peer gets its own send, while all the
// others are served by a single send to the relay. Direct peers are still served while the host is
// registering again.
bool DatagramTransport::broadcast(const uint8_t* bytes, size_t length)
{
    if (mode_ != Mode::RelayHost || length > kMaxSealedPlain || sessionId_ == 0)
        return false;
    const std::vector<uint8_t> frame =
        broadcastChannel_.seal(bytes, length, static_cast<uint32_t>(sessionId_));
    if (frame.empty())
        return false;
    ByteWriter w;
    w.u64(sessionId_);
    writeFrame(w, frame);
    bool ok = true;
    bool viaRelay = false;
    for (auto& [id, peer] : peers_) {
        if (!peer.accepted)
            continue;
        // The send stands to the left of && so that it runs even after an earlier one failed; the
        // other way round, one failure would skip the remaining peers.
        if (peer.direct)
            ok = sendSealedFrame(peer, static_cast<uint8_t>(RelayMsg::FanOut), w.data) && ok;
        else
            viaRelay = true;
    }
    if (viaRelay && ready_) {
        relayGameBytes_ += w.data.size() + 2;
        ok = relaySend(static_cast<uint8_t>(RelayMsg::FanOut), w.data) && ok;
    }
    return ok;
}

// On the host this removes the peer, tells the relay and changes the broadcast key, so the removed
// peer's copy no longer opens new fan-out. In other modes it only drops the local entry.
bool DatagramTransport::kick(uint32_t peerId, bool ban)
{
    Peer* peer = findPeer(peerId);
    if (peer == nullptr)
        return false;
    if (mode_ != Mode::RelayHost) {
        peers_.erase(peerId);
        return true;
    }
    // The insert reports true only for an id not yet banned, so the file is rewritten only when
    // the list changes. A peer without an install id is kicked but not listed.
    if (ban && !peer->installId.empty() && bannedInstalls_.insert(peer->installId).second) {
        saveBans();
    }
    ByteWriter k;
    k.u64(sessionId_);
    k.u32(peerId);
    k.u8(ban ? 1 : 0);
    relaySend(static_cast<uint8_t>(RelayMsg::Kick), k.data);
    // Erased before the loop so that the removed peer is not sent the new key. The peer pointer is
    // invalid from here on.
    peers_.erase(peerId);
    drawBroadcastKey();
    for (auto& [id, p] : peers_) {
        if (!p.accepted)
            continue;
        // Each remaining peer gets the key sealed on its own channel, since the old broadcast key
        // is also known to the peer that was removed.
        const std::vector<uint8_t> frame = p.tx.seal(broadcastKey_.data(), broadcastKey_.size(), id);
        ByteWriter w;
        w.u64(sessionId_);
        w.u32(id);
        writeFrame(w, frame);
        relaySend(static_cast<uint8_t>(RelayMsg::Rekey), w.data);
    }
    return true;
}

void DatagramTransport::setMetadata(const RelaySessionOptions& options, uint8_t playerCount)
{
    // Copied before the overwrite, so options passed without a signer do not lose the existing
    // one, which sendRegister needs when it registers again. Options and player count are stored
    // even when nothing is sent yet.
    auto signer = options_.signPresence;
    options_ = options;
    if (!options_.signPresence)
        options_.signPresence = std::move(signer);
    players_ = playerCount;
    if (mode_ != Mode::RelayHost || !ready_)
        return;
    ByteWriter w;
    w.u64(sessionId_);
    w.str(options_.name.substr(0, 64));
    w.u8(options_.isPublic ? 1 : 0);
    w.u8(options_.password.empty() ? 0 : 1);
    w.u8(options_.pvp ? 1 : 0);
    w.u8(options_.maxPlayers);
    w.u8(players_);
    relaySend(static_cast<uint8_t>(RelayMsg::Metadata), w.data);
}

// Builds host:port#code, followed by ?k= and the fingerprint when one is known. It is empty until
// the relay has registered the session, because the code comes from that reply.
std::string DatagramTransport::invite() const
{
    if (mode_ != Mode::RelayHost || !ready_)
        return {};
    std::string text = relayHost_ + ":" + std::to_string(relayPort_) + "#" + sessionCode_;
    if (!hostFingerprint_.empty())
        text += "?k=" + hostFingerprint_;
    return text;
}

// Builds a complete fan-out datagram and returns it without sending. It seals with a separate
// channel under the current broadcast key, after 4096 discarded empty frames, so the state of
// broadcastChannel_ is not changed. The header is written here because relaySend is not involved.
std::vector<uint8_t> DatagramTransport::testForgedBroadcast(const uint8_t* bytes, size_t length) const
{
    SecureChannel copy;
    copy.reset(broadcastKey_);
    for (int i = 0; i < 4096; ++i)
        copy.seal(nullptr, 0, static_cast<uint32_t>(sessionId_));
    const std::vector<uint8_t> frame = copy.seal(bytes, length, static_cast<uint32_t>(sessionId_));
    ByteWriter w;
    writeHeader(w, RelayMsg::FanOut);
    w.u64(sessionId_);
    writeFrame(w, frame);
    return w.data;
}

} // namespace tevak2::net
