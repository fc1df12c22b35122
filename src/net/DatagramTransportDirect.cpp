// The direct mode of the transport: a host on a known port and the clients
// that dial it. The host signs the whole handshake with its long-term identity
// and the session keys are bound to that transcript, so a joiner that checks
// the identity (against an invite's fingerprint or the key it pinned for the
// address) cannot be keyed by anyone in between. Under a flood of hellos, or
// from an address that already holds a few half-open handshakes, a source first
// echoes a stateless cookie, and every proven source has its own small hello
// budget, so one sender cannot lock the others out.

#include "net/DatagramTransport.h"

#include "net/Account.h"
#include "net/RelayProtocol.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace tevak2::net {

namespace {

// Shorter than kConfirmedIdle, so a client that starts over after 8 silent seconds can find its
// old slot still held on the host; admitHalfOpen then drops that slot, because the hello comes
// from the same address with the same key and a new nonce.
constexpr double kDirectHostSilence = 8.0;
// A handshake whose joiner has not yet been confirmed gets a third of the idle time of a confirmed
// peer, so unanswered ones free their slots sooner.
constexpr double kHalfOpenIdle = 10.0;
constexpr double kConfirmedIdle = 30.0;
// Above this many hellos a second every source must echo a cookie first.
constexpr int32_t kHelloLoad = 16;
constexpr double kCookieSlice = 10.0;
// Per proven source: a burst of hellos, refilled at this rate a second.
constexpr double kHelloBurst = 4.0;
// At one token a second, a client repeating its hello at the pace of updateDirectClient, a little
// over a second apart, stays within its budget.
constexpr double kHelloRefill = 1.0;
constexpr size_t kMaxHelloBudgets = 4096;
// Half-open handshakes one address may hold (each of its ports holds at most
// one); a new one pushes out the oldest, so no sender locks out the others
// behind its address.
constexpr size_t kHalfOpenPerAddress = 8;
// An address already holding this many half-open must echo a cookie for another.
constexpr size_t kHalfOpenBeforeCookie = 2;
// Room for half-open handshakes beyond the sealed peers.
constexpr size_t kHalfOpenSlack = 16;
// A handshake pushed out is kept this long, this many of them: a burst timed to
// a joiner's hello pushes it out before its answer comes back, and the answer
// still lets it in.
constexpr double kPushedOutKept = 2.0;
constexpr size_t kMaxPushedOut = 64;
// Hellos of other protocols answered a second (each costs a key agreement).
constexpr int32_t kOldHellosPerSecond = 20;
constexpr double kUnverifiedGrace = 3.0;
constexpr size_t kNonceBytes = 16;
constexpr size_t kCookieBytes = 16;
// The 112 bytes handleDirectHello appends after the sealed frame: host nonce, identity key,
// signature. handleDirectAccept uses this length to tell a signing host's answer from an older
// one.
constexpr size_t kAcceptProofBytes = kNonceBytes + 32 + 64;

using Nonce = std::array<uint8_t, kNonceBytes>;

// What the host signs and both sides bind their keys to.
std::vector<uint8_t> directTranscript(const Key32& clientKey, const Nonce& clientNonce, const Key32& hostKey,
                                      const Nonce& hostNonce, uint64_t session, uint32_t peerId,
                                      const Key32& identity)
{
    // Both ends build this byte string separately, so the order and width of the fields must stay
    // the same on both, or signature and keys stop matching. Behind the constant label each field
    // has a fixed width, so two different sets of values cannot run together into the same bytes.
    ByteWriter w;
    w.data.assign(kDirectTranscriptLabel.begin(), kDirectTranscriptLabel.end());
    writeKey(w, clientKey.data());
    w.data.insert(w.data.end(), clientNonce.begin(), clientNonce.end());
    w.u16(kProtocolVersion);
    w.u32(kBuildVersion);
    writeKey(w, hostKey.data());
    w.data.insert(w.data.end(), hostNonce.begin(), hostNonce.end());
    w.u64(session);
    w.u32(peerId);
    writeKey(w, identity.data());
    return w.data;
}

Nonce readNonce(ByteReader& r)
{
    // Input that is too short yields an all-zero nonce and leaves the read position alone, with no
    // error. Both callers therefore check the remaining length first.
    Nonce n{};
    if (r.remaining() >= n.size()) {
        std::memcpy(n.data(), r.data + r.pos, n.size());
        r.pos += n.size();
    }
    return n;
}

std::vector<uint8_t> acceptDatagram(const Key32& hostKey, uint64_t session, uint32_t peerId,
                                    const std::vector<uint8_t>& frame)
{
    // The part that signed answers and the refusal for older protocols have in common. Nothing in
    // here is signed; for the current protocol handleDirectHello adds the proof behind the frame.
    ByteWriter w;
    writeHeader(w, RelayMsg::DirectAccept);
    writeKey(w, hostKey.data());
    w.u64(session);
    w.u32(peerId);
    writeFrame(w, frame);
    return w.data;
}

} // namespace

bool DatagramTransport::openDirect(uint16_t port, const std::string& bindAddress)
{
    // Closes first, so a second call starts from a clean transport. The socket is bound before the
    // identity is loaded, and a failed load closes it again, so a false return leaves no port
    // held. ready_ is set last, once keys, identity and cookie secret are in place.
    close();
    if (!socket_.open(port, bindAddress))
        return false;
    mode_ = Mode::DirectHost;
    const KeyPair kp = makeKeyPair();
    secretKey_ = kp.secret;
    publicKey_ = kp.publicKey;
    sessionId_ = randomU64();
    // Session 0 stands for no session elsewhere in the transport (a client that starts over resets
    // to it), so a random draw must not leave it here.
    if (sessionId_ <= 1)
        sessionId_ = 1;
    if (!loadHostIdentity()) {
        close();
        return false;
    }
    // Drawn anew on each open, so cookies handed out by an earlier run no longer verify; a joiner
    // holding one is simply challenged again when a cookie is needed.
    randomBytes(cookieSecret_.data(), cookieSecret_.size());
    ready_ = true;
    logInfo("net: direct host identity %s", groupedFingerprint(hostFingerprint_).c_str());
    return true;
}

bool DatagramTransport::loadHostIdentity()
{
    account::HostIdentity identity;
    // Two outcomes stop the host: a damaged key and an unreadable one. Going on with a silently
    // replaced identity would make joiners who pinned the old one refuse this host. An unsaved key
    // is good for this run, so it only warns.
    switch (identity.loadOrCreate(replaceDamagedKeys_)) {
    case account::KeyLoad::Loaded:
    case account::KeyLoad::Created: break;
    case account::KeyLoad::Unsaved:
        logWarn("net: could not keep the host identity key; joiners will see a new one next time");
        break;
    case account::KeyLoad::Damaged:
        // The joined string in the last argument is a temporary, but it lives until the whole
        // logError call is done, so its c_str() stays valid while the line is formatted.
        logError("net: the host identity key does not read back; %s. The host does not start: restore the key, "
                 "or start with --new-host-identity to make a new one (joiners who pinned the old one are refused)",
                 identity.aside.empty() ? "it could not be moved and is left as it is"
                                        : ("it is kept as " + identity.aside).c_str());
        return false;
    case account::KeyLoad::Unreadable:
        logError("net: the host identity key %s cannot be read (%s); it is left as it is. The host does not start: "
                 "let this user read it, or restore it",
                 account::hostIdentityPath().c_str(), identity.problem.c_str());
        return false;
    case account::KeyLoad::Replaced:
        logWarn("net: the host identity key did not read back and is kept as %s; a new identity was made as asked, "
                "and joiners who pinned the old one will be refused",
                identity.aside.c_str());
        break;
    }
    // The seed exists twice for a moment, here and in the loaded identity. Both copies are wiped
    // once the signing key is derived; an early return added between the copy and the wipes would
    // leave the secret in memory.
    Key32 seed{};
    std::copy(identity.seed.begin(), identity.seed.end(), seed.begin());
    identity_ = signingKeyFromSeed(seed);
    wipeKey(seed);
    wipeBytes(identity.seed.data(), identity.seed.size());
    hostFingerprint_ = keyFingerprint(identity_.publicKey);
    return true;
}

bool DatagramTransport::openDirectClient(const Address& host, const std::string& fingerprint,
                                         const std::string& bindAddress)
{
    close();
    // Local port 0 lets the system choose a free port; the host's port must be known, so 0 is
    // refused there.
    if (!host.valid() || host.port == 0 || !socket_.open(0, bindAddress))
        return false;
    mode_ = Mode::DirectClient;
    remote_ = host;
    bindAddress_ = bindAddress;
    expectedFingerprint_ = normalizeFingerprint(fingerprint);
    const KeyPair kp = makeKeyPair();
    secretKey_ = kp.secret;
    publicKey_ = kp.publicKey;
    // The nonce belongs to one joining attempt, not to one datagram. Each resend carries the same
    // value, which lets the host recognise a repeat and send its stored answer again.
    randomBytes(helloNonce_.data(), helloNonce_.size());
    sendDirectHello();
    return true;
}

void DatagramTransport::setPeerLimit(size_t limit)
{
    // The limit counts confirmed peers. Together with kHalfOpenSlack it bounds the table new
    // hellos are admitted to: at the top value of 31, room has to be made from 47 entries on.
    peerLimit_ = std::clamp<size_t>(limit, 1, 31);
}

void DatagramTransport::refuse(uint8_t code, std::string detail)
{
    rejection_ = code;
    rejectionDetail_ = std::move(detail);
}

void DatagramTransport::updateDirectClient()
{
    // A refusal is final for this attempt: no more hellos go out once rejection_ is set.
    if (rejection_ != 0)
        return;
    if (!ready_) {
        // unverifiedAt_ is negative until an answer fails its signature check. The join then goes
        // on for 3 more seconds, still sending hellos, so a genuine answer arriving late or second
        // can win over a bad one.
        if (unverifiedAt_ >= 0.0 && now_ - unverifiedAt_ > kUnverifiedGrace) {
            std::string why = refusalText(kRefusedUnverified);
            why += " (from ";
            why += remote_.str();
            why += "); someone on the path may be rewriting the handshake";
            refuse(kRefusedUnverified, std::move(why));
            logWarn("net: %s", rejectionDetail_.c_str());
            return;
        }
        if (now_ - lastControlSend_ > 1.0) {
            countControlAttempt();
            sendDirectHello();
        }
        return;
    }
    // A direct client stores the host under the id the host gave to the client itself, so its own
    // localPeerId_ is the key to look up.
    const Peer* host = findPeer(localPeerId_);
    if (host != nullptr && now_ - host->lastHeard > kDirectHostSilence) {
        logWarn("net: direct host silent; redoing the sealed handshake");
        ready_ = false;
        peers_.clear();
        localPeerId_ = 0;
        sessionId_ = 0;
        // A new nonce is essential here. The host would take the old one for a repeat of the hello
        // that made the existing peer, and for a confirmed peer it sends nothing back. The key
        // pair stays the same, which is how the host finds and replaces the old entry.
        randomBytes(helloNonce_.data(), helloNonce_.size());
        sendDirectHello();
    }
}

void DatagramTransport::keyDirectPeer(Peer& peer, const Key32& peerPublic, bool asHost)
{
    // Keys for the answer to other protocol versions, derived from the key agreement and a fixed
    // context alone, with no transcript. Each direction has its own key, and asHost swaps them so
    // that one side's tx is the other side's rx.
    Key32 shared = derivePeerKey(secretKey_, peerPublic, kDirectKeyContext);
    const Key32 h2c = deriveSubkey(shared, kHostToClientLabel);
    const Key32 c2h = deriveSubkey(shared, kClientToHostLabel);
    wipeKey(shared);
    peer.tx.reset(asHost ? h2c : c2h);
    peer.rx.reset(asHost ? c2h : h2c);
}

void DatagramTransport::keyDirectSession(Peer& peer, const Key32& peerPublic, const Key32& digest, bool asHost)
{
    // The digest goes into the derivation label, so any difference in the transcript as the two
    // ends saw it gives them different keys and the sealed frame does not open. It is appended
    // with its explicit size because it is raw bytes and may contain zeros.
    std::string label(kDirectTranscriptLabel);
    label.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    Key32 shared = derivePeerKey(secretKey_, peerPublic, label);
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
    writeKey(w, publicKey_.data());
    w.u16(kProtocolVersion);
    w.u32(kBuildVersion);
    w.data.insert(w.data.end(), helloNonce_.begin(), helloNonce_.end());
    // The cookie goes last and is optional, so the host can read the fixed fields first and then
    // see from the remaining length whether one came along.
    if (hasDirectCookie_)
        w.data.insert(w.data.end(), directCookie_.begin(), directCookie_.end());
    if (!socket_.send(remote_, w.data.data(), w.data.size()))
        logWarn("net: DirectHello send to %s failed", remote_.str().c_str());
    // Set even when the send failed, so failing sends are also retried about once a second and not
    // on each update.
    lastControlSend_ = now_;
}

void DatagramTransport::handleDirectCookie(ByteReader& r)
{
    // Once the session is up or refused, a late challenge must not start another hello.
    if (ready_ || rejection_ != 0 || r.remaining() < kCookieBytes)
        return;
    std::memcpy(directCookie_.data(), r.data + r.pos, kCookieBytes);
    hasDirectCookie_ = true;
    // Answers at once without waiting for the one-second resend. The nonce is unchanged, so this
    // is still the same attempt to the host.
    sendDirectHello();
}

bool DatagramTransport::checkHostIdentity(const Key32& identity)
{
    const std::string fingerprint = keyFingerprint(identity);
    // A fingerprint given with the join text decides alone; the stored pin is not consulted then.
    // That lets a fresh invite override an outdated pin, which handleDirectAccept afterwards
    // rewrites.
    if (!expectedFingerprint_.empty()) {
        if (fingerprint == expectedFingerprint_)
            return true;
        refuse(kRefusedHostKey, std::string(refusalText(kRefusedHostKey)) + ": " + remote_.str() + " answered as " +
                                    groupedFingerprint(fingerprint) + ", the text you joined with names " +
                                    groupedFingerprint(expectedFingerprint_) +
                                    "; someone on the path may be in between");
        logWarn("net: %s", rejectionDetail_.c_str());
        return false;
    }
    const std::string pinned = account::pinnedHostKey(remote_.str());
    // No pin means this address has not been vouched for yet, and the identity is taken on first
    // contact. The caller pins it only after the sealed frame has opened as well.
    if (pinned.empty() || pinned == fingerprint)
        return true;
    refuse(kRefusedHostChanged, std::string(refusalText(kRefusedHostChanged)) + ": " + remote_.str() + " was " +
                                    groupedFingerprint(pinned) + " and now answers as " +
                                    groupedFingerprint(fingerprint) +
                                    ". If its owner made a new key, start once with --forget-host-pin " + remote_.str());
    logWarn("net: %s", rejectionDetail_.c_str());
    return false;
}

void DatagramTransport::handleDirectAccept(ByteReader& r)
{
    // 46 bytes are the host key (32), session (8), peer id (4) and the frame's length field (2),
    // the least an answer can hold before its frame.
    if (ready_ || rejection_ != 0 || r.remaining() < 46)
        return;
    Key32 hostKey{};
    readKey(r, hostKey.data());
    const uint64_t session = r.u64();
    const uint32_t peerId = r.u32();
    const std::vector<uint8_t> frame = readFrame(r);
    if (peerId == 0 || frame.empty())
        return;
    std::vector<uint8_t> plain;
    if (r.remaining() < kAcceptProofBytes) {
        // An older host signs nothing: only its refusal is read.
        Peer old;
        // Only a refusal code is taken from this form. A verdict of 0, which would mean admission,
        // is ignored, so an unsigned answer never leads to a session.
        keyDirectPeer(old, hostKey, false);
        if (old.rx.open(frame.data(), frame.size(), plain, peerId) && !plain.empty() && plain[0] != 0)
            refuse(plain[0], {});
        return;
    }
    const Nonce hostNonce = readNonce(r);
    Key32 identity{};
    readKey(r, identity.data());
    Signature signature{};
    std::memcpy(signature.data(), r.data + r.pos, signature.size());
    // Built from the client's own key and nonce rather than anything echoed back, so an answer
    // made for another hello fails the signature check.
    const std::vector<uint8_t> transcript =
        directTranscript(publicKey_, helloNonce_, hostKey, hostNonce, session, peerId, identity);
    // The checks run in a fixed order: signature, then identity, then the sealed frame. Checking
    // the identity first would let an unsigned claim of some other key end the join with a
    // refusal, while a failed signature merely starts the grace period.
    if (!signatureValid(identity, transcript, signature)) {
        // Only the first failure sets the time, so a stream of bad answers cannot keep pushing the
        // deadline back.
        if (unverifiedAt_ < 0.0)
            unverifiedAt_ = now_;
        return;
    }
    if (!checkHostIdentity(identity))
        return;
    Peer peer;
    keyDirectSession(peer, hostKey, transcriptDigest(transcript), false);
    // That the frame opens shows the sender holds the secret behind hostKey and derived the same
    // keys from the same transcript. The refusal code inside is believed only after that.
    if (!peer.rx.open(frame.data(), frame.size(), plain, peerId) || plain.empty())
        return;
    if (plain[0] != 0) {
        refuse(plain[0], {});
        return;
    }
    peer.accepted = true;
    peer.directAddress = remote_;
    peer.direct = true;
    peer.lastHeard = now_;
    sessionId_ = session;
    localPeerId_ = peerId;
    // Leaves exactly one entry, the host, which updateDirectClient relies on when it looks up
    // localPeerId_.
    peers_.clear();
    peers_.emplace(peerId, std::move(peer));
    ready_ = true;
    rejection_ = 0;
    unansweredSends_ = 0;
    unverifiedAt_ = -1.0;
    hostFingerprint_ = keyFingerprint(identity);
    // The old pin is read before the new one is written, or firstContact_ could not tell a first
    // join from a later one. The pin is rewritten only when it differs, which happens on first
    // contact or when a matching invite fingerprint overruled the old pin.
    const std::string pinned = account::pinnedHostKey(remote_.str());
    firstContact_ = expectedFingerprint_.empty() && pinned.empty();
    if (pinned != hostFingerprint_ && !account::pinHostKey(remote_.str(), hostFingerprint_))
        logWarn("net: could not pin the identity of %s", remote_.str().c_str());
    logInfo("net: direct session sealed as peer %u", peerId);
    logInfo("net: the host's identity is %s%s", groupedFingerprint(hostFingerprint_).c_str(),
            firstContact_ ? " (first join: nothing vouched for this identity; it is pinned now)" : "");
}

bool DatagramTransport::helloUnderLoad()
{
    if (now_ - helloWindowStart_ >= 1.0) {
        // The previous window counts only if it ended just now. With 20 hellos in a window begun
        // at 0.0, one at 1.2 still sees a last count of 20 and is under load; if the next came at
        // 2.5, the last count would be 0. Looking back one window keeps the cookie demand from
        // lapsing at each window's start in a lasting flood.
        lastHelloCount_ = now_ - helloWindowStart_ >= 2.0 ? 0 : helloCount_;
        helloWindowStart_ = now_;
        helloCount_ = 0;
    }
    ++helloCount_;
    // With a limit of 16, the 17th hello of a window is the first to be asked for a cookie.
    return helloCount_ > kHelloLoad || lastHelloCount_ > kHelloLoad;
}

std::array<uint8_t, 16> DatagramTransport::directCookie(const Address& from, int64_t slice) const
{
    // Address, port and time slice, the integers written low byte first whatever the machine: port
    // 258 becomes the bytes 2 and 1. The host stores nothing per cookie and recomputes it to
    // check, and since the address is hashed in, a cookie is of no use from another address or
    // port.
    uint8_t message[16 + 2 + 8];
    std::memcpy(message, from.bytes.data(), 16);
    message[16] = static_cast<uint8_t>(from.port);
    message[17] = static_cast<uint8_t>(from.port >> 8);
    for (int i = 0; i < 8; ++i)
        message[18 + i] = static_cast<uint8_t>(static_cast<uint64_t>(slice) >> (8 * i));
    std::array<uint8_t, 16> cookie{};
    crypto_generichash(cookie.data(), cookie.size(), message, sizeof message, cookieSecret_.data(),
                       cookieSecret_.size());
    return cookie;
}

bool DatagramTransport::directCookieValid(const Address& from, const uint8_t* cookie) const
{
    const int64_t slice = static_cast<int64_t>(now_ / kCookieSlice);
    // The current slice and the one before are accepted, so a cookie lasts between 10 and 20
    // seconds. At 25 s the slice is 2, and cookies from slices 2 and 1 pass; one issued at 9 s, in
    // slice 0, does not.
    for (int64_t s = slice; s >= slice - 1; --s) {
        const std::array<uint8_t, 16> expected = directCookie(from, s);
        // A constant-time comparison, so the time taken does not tell how many leading bytes were
        // right.
        if (sodium_memcmp(expected.data(), cookie, expected.size()) == 0)
            return true;
    }
    return false;
}

bool DatagramTransport::spendHelloBudget(const Address& from)
{
    if (helloBudgets_.size() >= kMaxHelloBudgets) {
        // An entry untouched for more than 4 seconds (burst 4 at 1 a second) would be full again,
        // so dropping it is the same as keeping it. If too few are that old, the whole table is
        // emptied, which keeps its size bounded.
        for (auto it = helloBudgets_.begin(); it != helloBudgets_.end();)
            it = now_ - it->second.at > kHelloBurst / kHelloRefill ? helloBudgets_.erase(it) : std::next(it);
        if (helloBudgets_.size() >= kMaxHelloBudgets)
            helloBudgets_.clear();
    }
    auto [it, fresh] = helloBudgets_.try_emplace(from, HelloBudget{kHelloBurst, now_});
    HelloBudget& b = it->second;
    if (!fresh) {
        // Tokens are credited on arrival, not by a timer. With 0.5 left and a hello 2 seconds
        // later, the budget is 2.5, and 1.5 after this one is spent; a long pause still gives no
        // more than 4.
        b.tokens = std::min(kHelloBurst, b.tokens + (now_ - b.at) * kHelloRefill);
        b.at = now_;
    }
    if (b.tokens < 1.0)
        return false;
    b.tokens -= 1.0;
    return true;
}

void DatagramTransport::refuseOldHello(const Key32& clientKey, const Address& from)
{
    if (now_ - oldHelloWindowStart_ >= 1.0) {
        oldHelloWindowStart_ = now_;
        oldHelloCount_ = 0;
    }
    // The shared cap is tested first, so past 20 a second the source's own budget is neither
    // touched nor created.
    if (++oldHelloCount_ > kOldHellosPerSecond || !spendHelloBudget(from))
        return;
    // The answer an older build reads: its own key derivation, verdict only.
    Peer peer;
    keyDirectPeer(peer, clientKey, true);
    const uint8_t verdict = kRefusedBuild;
    const std::vector<uint8_t> dgram =
        acceptDatagram(publicKey_, sessionId_, nextPeerId_, peer.tx.seal(&verdict, 1, nextPeerId_));
    socket_.send(from, dgram.data(), dgram.size());
}

size_t DatagramTransport::halfOpenAt(const Address& from) const
{
    size_t n = 0;
    // Compares hosts without their ports, so handshakes from several ports of one address add up.
    for (const auto& [id, p] : peers_)
        n += !p.confirmed && p.directAddress.sameHost(from) ? 1 : 0;
    return n;
}

bool DatagramTransport::admitHalfOpen(const Address& from, const Key32& clientKey, const uint8_t* nonce)
{
    for (auto it = peers_.begin(); it != peers_.end(); ++it) {
        Peer& p = it->second;
        // Host and port must both match here; another port on the same address is a separate
        // joiner.
        if (!(p.directAddress == from))
            continue;
        if (p.peerKey == clientKey && std::memcmp(p.helloNonce.data(), nonce, kNonceBytes) == 0) {
            // A repeat of the hello that made this peer: a lost answer is sent
            // again, a replay of a sealed one changes nothing.
            if (!p.confirmed && !p.acceptDatagram.empty() &&
                !socket_.send(from, p.acceptDatagram.data(), p.acceptDatagram.size()))
                logWarn("net: DirectAccept (retry) to %s failed", from.str().c_str());
            return false;
        }
        // The same key with a new nonce is that client starting over; a new key
        // replaces a handshake this port left half-open.
        if (p.peerKey == clientKey || !p.confirmed) {
            // Erasing ends the validity of the iterator, so the loop must stop right here.
            peers_.erase(it);
            break;
        }
    }
    // Room is made by pushing out the oldest half-open handshake; it is kept
    // a while, so a joiner still answering is let in when its frame comes.
    const auto oldest = [this](const Address* sameHost) {
        auto found = peers_.end();
        for (auto it = peers_.begin(); it != peers_.end(); ++it) {
            const Peer& p = it->second;
            if (p.confirmed || (sameHost != nullptr && !p.directAddress.sameHost(*sameHost)))
                continue;
            if (found == peers_.end() || p.lastHeard < found->second.lastHeard)
                found = it;
        }
        return found;
    };
    // The address's own limit comes first and pushes out one of its own handshakes. That also
    // shrinks the table, so the general limit below may then have nothing left to do at other
    // addresses' expense.
    if (halfOpenAt(from) >= kHalfOpenPerAddress)
        pushOut(oldest(&from));
    if (peers_.size() >= peerLimit_ + kHalfOpenSlack) {
        const auto it = oldest(nullptr);
        // With none but confirmed peers left there is nothing to push out, and the hello is
        // dropped without an answer; a confirmed peer is never displaced by a new one.
        if (it == peers_.end())
            return false;
        pushOut(it);
    }
    return true;
}

void DatagramTransport::pushOut(std::unordered_map<uint32_t, Peer>::iterator it)
{
    if (it == peers_.end())
        return;
    // Entries are appended in order of time, so the front is the oldest and trimming can stop at
    // the first one that is both recent and within the count.
    while (!pushedOut_.empty() &&
           (pushedOut_.size() >= kMaxPushedOut || now_ - pushedOut_.front().at > kPushedOutKept))
        pushedOut_.pop_front();
    // The peer is moved out together with its keys before the map entry is erased; the other order
    // would leave the iterator dangling.
    pushedOut_.push_back(PushedOut{now_, it->first, std::move(it->second)});
    peers_.erase(it);
}

DatagramTransport::Peer* DatagramTransport::revivePushedOut(uint32_t id, const Address& from, const uint8_t* frame,
                                                            size_t length, std::vector<uint8_t>& plain)
{
    for (auto it = pushedOut_.begin(); it != pushedOut_.end(); ++it) {
        // Age is checked here as well, because expired entries are removed only when another
        // handshake is pushed out.
        if (it->id != id || !(it->peer.directAddress == from) || now_ - it->at > kPushedOutKept)
            continue;
        // Only the joiner's own sealed frame brings its handshake back.
        if (!it->peer.rx.open(frame, length, plain, id))
            return nullptr;
        // The keys return as they were, with the opened frame already in plain, so the caller must
        // use that and not open the frame a second time. The pointer holds until this peer is
        // erased; an unordered_map does not move its elements when it grows.
        Peer& back = peers_[id] = std::move(it->peer);
        pushedOut_.erase(it);
        return &back;
    }
    return nullptr;
}

void DatagramTransport::handleDirectHello(ByteReader& r, const Address& from)
{
    // Key (32), protocol (2) and build (4) are the 38 bytes read before the protocol check. The
    // nonce is checked separately after it, so hellos of other protocols need not carry one.
    if (r.remaining() < 38)
        return;
    Key32 clientKey{};
    readKey(r, clientKey.data());
    const uint16_t protocol = r.u16();
    r.u32();
    // Counted before the protocol check, so hellos of other protocols also add to the load.
    const bool loaded = helloUnderLoad();
    if (protocol != kProtocolVersion) {
        refuseOldHello(clientKey, from);
        return;
    }
    if (r.remaining() < kNonceBytes)
        return;
    const Nonce clientNonce = readNonce(r);
    const uint8_t* cookie = r.remaining() >= kCookieBytes ? r.data + r.pos : nullptr;
    const bool crowded = halfOpenAt(from) >= kHalfOpenBeforeCookie;
    if ((loaded || crowded) && (cookie == nullptr || !directCookieValid(from, cookie))) {
        // Costs the host one keyed hash and a reply no larger than the hello.
        const std::array<uint8_t, 16> fresh = directCookie(from, static_cast<int64_t>(now_ / kCookieSlice));
        ByteWriter w;
        writeHeader(w, RelayMsg::CookieChallenge);
        w.data.insert(w.data.end(), fresh.begin(), fresh.end());
        socket_.send(from, w.data.data(), w.data.size());
        return;
    }
    // The budget is spent first, since admitHalfOpen may resend an answer or push out another
    // handshake. Both come before the key agreement and the signature, the costly part of a hello.
    if (!spendHelloBudget(from) || !admitHalfOpen(from, clientKey, clientNonce.data()))
        return;

    size_t sealed = 0;
    for (const auto& [id, p] : peers_)
        sealed += p.confirmed ? 1 : 0;
    // Only confirmed peers take up a seat. With a limit of 4, three confirmed and five half-open
    // still admit a newcomer, while four confirmed refuse it. A refusal is sealed and signed like
    // an admission, so the client can believe it.
    const uint8_t verdict = sealed >= peerLimit_ ? kRefusedFull : kRefusedNone;
    // The id is used up only when the peer is stored at the end; a refused hello leaves it for the
    // next one.
    const uint32_t id = nextPeerId_;
    Nonce hostNonce{};
    randomBytes(hostNonce.data(), hostNonce.size());
    const std::vector<uint8_t> transcript =
        directTranscript(clientKey, clientNonce, publicKey_, hostNonce, sessionId_, id, identity_.publicKey);
    Peer peer;
    keyDirectSession(peer, clientKey, transcriptDigest(transcript), true);
    peer.directAddress = from;
    peer.direct = true;
    peer.lastHeard = now_;
    peer.peerKey = clientKey;
    peer.helloNonce = clientNonce;
    std::vector<uint8_t> dgram = acceptDatagram(publicKey_, sessionId_, id, peer.tx.seal(&verdict, 1, id));
    const Signature signature = signDetached(identity_, transcript);
    dgram.insert(dgram.end(), hostNonce.begin(), hostNonce.end());
    dgram.insert(dgram.end(), identity_.publicKey.begin(), identity_.publicKey.end());
    dgram.insert(dgram.end(), signature.begin(), signature.end());
    if (!socket_.send(from, dgram.data(), dgram.size()))
        logWarn("net: DirectAccept to %s failed", from.str().c_str());
    if (verdict != kRefusedNone) {
        // One line a window, so a flood of hellos cannot flood the log.
        if (fullLog_.due(now_)) {
            logWarn("net: direct peer table full (%zu); refusing %s", sealed, from.str().c_str());
            if (fullLog_.count > 1)
                logWarn("net: %u hello(s) refused while the table was full since the last such line",
                        fullLog_.count);
            fullLog_.count = 0;
        }
        return;
    }
    peer.accepted = true;
    // Kept byte for byte for retries. The stored keys depend on this answer's host nonce, so a
    // newly built answer would no longer fit them.
    peer.acceptDatagram = std::move(dgram);
    peers_.emplace(id, std::move(peer));
    ++nextPeerId_;
    if (sealedLog_.due(now_)) {
        logInfo("net: direct peer %u sealed from %s", id, from.str().c_str());
        if (sealedLog_.count > 1)
            logInfo("net: %u hello(s) taken since the last such line", sealedLog_.count);
        sealedLog_.count = 0;
    }
}

void DatagramTransport::evictIdleDirectPeers()
{
    for (auto it = peers_.begin(); it != peers_.end();) {
        const double idle = now_ - it->second.lastHeard;
        if (idle > (it->second.confirmed ? kConfirmedIdle : kHalfOpenIdle)) {
            if (idleLog_.due(now_)) {
                logInfo("net: direct peer %u idle; reclaiming its slot", it->first);
                if (idleLog_.count > 1)
                    logInfo("net: %u idle slot(s) reclaimed since the last such line", idleLog_.count);
                idleLog_.count = 0;
            }
            // erase returns the next entry, so the loop advances either here or in the else
            // branch, never in both.
            it = peers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace tevak2::net
