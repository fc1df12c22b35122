/*
 * Runs the relay: hosts register sessions, joiners look them up by code and take a seat, and
 * traffic passes between both ends. Each update sends delayed datagrams that are due, drains the
 * UDP socket and the WebSocket front end into handle, then expires what went quiet. handle picks a
 * handler by message code, and replies leave through send and transmit. A seat goes from Resolve
 * through Join to an accepting HostAnswer; Data, Rekey and punching need it established. The
 * sessions and codes tables must change together, and handlers share the clock in now.
 */
#include "net/RelayServer.h"

#include "net/RelayProtocol.h"
#include "net/SessionCode.h"
#include "util/Log.h"
#include "util/PeerText.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2::net {

namespace {

constexpr double kRelayRateWindow = 60.0;
constexpr size_t kRelayRateTableCap = 65536;
// Exactly 32 symbols, so five random bits pick one evenly. I, L, O and U are absent.
constexpr const char* kRelayCodeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// An all-zero key stands for "no account": handleRegister clears a key to this when its signature
// fails.
bool relayKeyZero(const Key32& k)
{
    for (uint8_t b : k)
        if (b != 0)
            return false;
    return true;
}

uint32_t relayRandom32()
{
    uint32_t v = 0;
    randomBytes(reinterpret_cast<uint8_t*>(&v), sizeof v);
    return v;
}

// Fixed windows, not sliding ones: with a window begun at 100, a request at 159 still adds to the
// old counts, while one at 160 resets every counter and starts anew.
void touchRate(RelayServer::JoinRate& rate, double now)
{
    if (now - rate.windowStart >= kRelayRateWindow) {
        rate = RelayServer::JoinRate{};
        rate.windowStart = now;
    }
}

// Takes 18 bytes, 16 of address and 2 of port, without a check of its own; the caller must make
// sure they are there.
Address readRelayAddress(ByteReader& r)
{
    Address a;
    for (auto& b : a.bytes)
        b = r.u8();
    a.port = r.u16();
    return a;
}

void writeRelayAddress(ByteWriter& w, const Address& a)
{
    w.data.insert(w.data.end(), a.bytes.begin(), a.bytes.end());
    w.u16(a.port);
}

} // namespace

RelayServer::~RelayServer()
{
    stop();
}

// Restarting is allowed, since stop clears the earlier run first. The cookie key is drawn anew
// each time, so cookies handed out before a restart no longer match.
bool RelayServer::start(const RelayConfig& cfg)
{
    stop();
    config = cfg;
    randomBytes(cookieKey.data(), cookieKey.size());
    if (!socket.open(config.port, config.bindHost))
        return false;
    if (!webSocket.start(config.wsPort, config.trustedProxies)) {
        logWarn("relay: could not open the WebSocket front end on port %u (or a trusted proxy is not an IPv4 "
                "address)",
                config.wsPort);
        // Both front ends run or neither does; without this the UDP port would stay open after a
        // failed start.
        socket.close();
        return false;
    }
    logInfo("relay: listening on %s:%u as %s", config.bindHost.c_str(), socket.localPort(), config.advertisedHost.c_str());
    return true;
}

// Drops all state at once. Peers get no SessionEnded from here, and datagrams still waiting in
// delayed are discarded.
void RelayServer::stop()
{
    webSocket.stop();
    socket.close();
    sessions.clear();
    codes.clear();
    rates.clear();
    delayed.clear();
}

void RelayServer::update(double t)
{
    now = t;
    if (startTime < 0.0)
        startTime = t;
    // Due datagrams go straight to transmit, not send, so they are not counted, dropped or delayed
    // a second time. The rest keep their order in the list.
    if (!delayed.empty()) {
        std::vector<Delayed> keep;
        for (Delayed& d : delayed) {
            if (d.due <= now)
                transmit(d.to, d.datagram.data(), d.datagram.size());
            else
                keep.push_back(std::move(d));
        }
        delayed.swap(keep);
    }
    // One byte more than the largest legal datagram, so an oversized one arrives as 1401 bytes and
    // is refused below instead of passing as a truncated 1400.
    uint8_t buf[kMaxDatagram + 1];
    for (;;) {
        Address from;
        const int n = socket.recv(buf, sizeof buf, from);
        if (n <= 0)
            break;
        if (n >= 2 && static_cast<size_t>(n) <= kMaxDatagram && buf[0] == kRelayMarker)
            handle(buf, static_cast<size_t>(n), from, now);
    }
    // WebSocket messages carry the same bytes as UDP datagrams and pass the same length and marker
    // test, so the handlers need not know which way a client came in.
    webSocket.update(now, [this](const uint8_t* bytes, size_t length, const Address& from) {
        if (length >= 2 && length <= kMaxDatagram && bytes[0] == kRelayMarker)
            handle(bytes, length, from, now);
    });
    // The size test also triggers a sweep between the 30-second ones when many sources arrive at
    // once.
    if (now - lastRateSweep >= 30.0 || rates.size() > kRelayRateTableCap)
        sweepRates();
    // Comes after the sockets are drained, so a heartbeat that was already waiting refreshes
    // lastSeen before the timeouts are judged.
    expire();
}

void RelayServer::sweepRates()
{
    lastRateSweep = now;
    for (auto it = rates.begin(); it != rates.end();) {
        if (now - it->second.windowStart >= kRelayRateWindow)
            it = rates.erase(it);
        else
            ++it;
    }
    // A flood of spoofed sources empties the table rather than letting it grow.
    if (rates.size() > kRelayRateTableCap)
        rates.clear();
}

// Dead ids are collected first because eraseSession changes the map being walked. A dead session
// skips the seat check, so its established peers are still there to be told of the end.
void RelayServer::expire()
{
    std::vector<uint64_t> dead;
    for (auto& [id, s] : sessions) {
        if (now - s.lastSeen > config.sessionTimeout) {
            dead.push_back(id);
            continue;
        }
        size_t established = 0;
        for (auto it = s.peers.begin(); it != s.peers.end();) {
            if (now - it->second.lastSeen > config.peerTimeout) {
                it = s.peers.erase(it);
            } else {
                established += it->second.established ? 1 : 0;
                ++it;
            }
        }
        // The host counts as one player: three established seats give 4. The cap keeps the sum
        // within a byte.
        s.players = static_cast<uint8_t>(std::min<size_t>(1 + established, 255));
    }
    for (uint64_t id : dead)
        eraseSession(id, true);
}

// Expects a marker already checked by the caller. Unknown codes, and those the relay itself sends,
// fall through without a reply.
void RelayServer::handle(const uint8_t* data, size_t length, const Address& from, double t)
{
    if (length < 2)
        return;
    now = t;
    const uint8_t* body = data + 2;
    const size_t n = length - 2;
    switch (static_cast<RelayMsg>(data[1])) {
    case RelayMsg::Register: handleRegister(body, n, from); break;
    case RelayMsg::Resolve: handleResolve(body, n, from); break;
    case RelayMsg::Join: handleJoin(body, n, from); break;
    case RelayMsg::HostAnswer: handleHostAnswer(body, n, from); break;
    case RelayMsg::Data: handleData(body, n, from, length); break;
    case RelayMsg::FanOut: handleFanOut(body, n, from); break;
    case RelayMsg::Heartbeat: handleHeartbeat(body, n, from); break;
    case RelayMsg::Close: handleClose(body, n, from); break;
    case RelayMsg::ListPublic: handleListing(body, n, from, false); break;
    case RelayMsg::Metadata: handleMetadata(body, n, from); break;
    case RelayMsg::Kick: handleKick(body, n, from); break;
    case RelayMsg::Rekey: handleRekey(body, n, from); break;
    case RelayMsg::ListFriends: handleListing(body, n, from, true); break;
    case RelayMsg::Health: handleHealth(from); break;
    case RelayMsg::PunchRequest: handlePunchRequest(body, n, from); break;
    default: break;
    }
}

// Creates a session, or repeats the answer for one the sender already hosts. Malformed or
// over-limit requests get silence. The checks that need no stored session come first, and nothing
// is added to the tables until all have passed.
void RelayServer::handleRegister(const uint8_t* body, size_t n, const Address& from)
{
    // The fixed start: 2 bytes of protocol, 4 of build and 2 of name length.
    if (n < 8)
        return;
    ByteReader r(body, n);
    const uint16_t protocol = r.u16();
    const uint32_t build = r.u32();
    const size_t nameLength = r.u16();
    if (nameLength > 64 || nameLength > r.remaining())
        return;
    std::string name(reinterpret_cast<const char*>(body + r.pos), nameLength);
    r.pos += nameLength;
    // Four flag and count bytes plus two 32-byte keys.
    if (r.remaining() < 68)
        return;
    const bool isPublic = r.u8() != 0;
    const bool passwordRequired = r.u8() != 0;
    const bool pvp = r.u8() != 0;
    const uint8_t maxPlayers = r.u8();
    Key32 sessionKey{}, accountKey{};
    std::memcpy(sessionKey.data(), body + r.pos, 32);
    r.pos += 32;
    std::memcpy(accountKey.data(), body + r.pos, 32);
    r.pos += 32;
    // A signature follows only a non-zero account key, and it ties that key to this session key. A
    // bad one costs the host its account listing, not the registration. A missing one is tolerated
    // unless the configuration demands it. What follows in the body, if anything, is the cookie.
    if (!relayKeyZero(accountKey)) {
        if (r.remaining() >= 64) {
            std::array<uint8_t, 64> sig{};
            std::memcpy(sig.data(), body + r.pos, 64);
            r.pos += 64;
            if (!presenceSignatureValid(accountKey, sessionKey, sig))
                accountKey = Key32{};
        } else if (config.requireSignedAccount) {
            accountKey = Key32{};
        }
    }
    JoinRate& rate = rateFor(from, now);
    if (++rate.registers > config.registerLimit)
        return;
    // One session per host address. A host whose Registered reply was lost can ask again and gets
    // the same id and code; the new name and flags in the request are ignored.
    for (auto& [id, s] : sessions) {
        if (s.host == from) {
            s.lastSeen = now;
            ByteWriter w;
            w.u64(s.id);
            w.str(s.code);
            send(from, static_cast<uint8_t>(RelayMsg::Registered), w.data);
            return;
        }
    }
    // Echoing the cookie shows that the sender receives at the address it claims. The relay stores
    // nothing for it, as the value can be computed again from address and minute.
    if (config.requireCookie) {
        // The previous minute is accepted too, so a cookie does not fail at a minute change. At
        // 125 seconds the minute is 2 and cookies of minute 1 still match. At minute 0 there is no
        // earlier one, and subtracting would wrap around.
        const uint64_t minute = static_cast<uint64_t>(std::floor(std::max(0.0, now) / 60.0));
        bool ok = false;
        if (r.remaining() >= 16) {
            const uint8_t* echoed = body + r.pos;
            ok = std::memcmp(echoed, cookieFor(from, minute).data(), 16) == 0 ||
                 (minute != 0 && std::memcmp(echoed, cookieFor(from, minute - 1).data(), 16) == 0);
        }
        if (!ok) {
            const std::array<uint8_t, 16> cookie = cookieFor(from, minute);
            send(from, static_cast<uint8_t>(RelayMsg::CookieChallenge),
                 std::vector<uint8_t>(cookie.begin(), cookie.end()));
            return;
        }
    }
    if (sessions.size() >= config.maxSessions)
        return;
    // Counted across all ports of the sender's host, unlike the exact address match above.
    uint32_t sameHost = 0;
    for (const auto& [id, s] : sessions)
        sameHost += s.host.sameHost(from) ? 1 : 0;
    if (sameHost >= config.maxSessionsPerHost)
        return;
    Session s;
    // Zero is avoided as well as ids in use.
    do {
        s.id = (static_cast<uint64_t>(relayRandom32()) << 32) | relayRandom32();
    } while (s.id == 0 || sessions.count(s.id) != 0);
    s.code = makeCode();
    s.host = from;
    s.lastSeen = now;
    s.name = cleanPeerText(name, 64);
    if (s.name.empty())
        s.name = "Tevak 2 Server";
    s.isPublic = isPublic;
    s.passwordRequired = passwordRequired;
    s.pvp = pvp;
    // A session has room for the host and at least one other player: a request for 0 becomes 2,
    // and one for 200 becomes 32.
    s.maxPlayers = std::clamp<uint8_t>(maxPlayers, 2, 32);
    s.players = 1;
    s.protocol = protocol;
    s.build = build;
    s.sessionKey = sessionKey;
    s.accountKey = accountKey;
    // The id, the code entry and the reply are all taken from s before it is moved into the map.
    const uint64_t id = s.id;
    codes[s.code] = id;
    ByteWriter w;
    w.u64(id);
    w.str(s.code);
    sessions.emplace(id, std::move(s));
    ++registrations;
    send(from, static_cast<uint8_t>(RelayMsg::Registered), w.data);
}

// Looks a code up and, if the session can be joined, reserves a seat that is not yet established.
// The reply carries the peer id to use in Join and the host's session key. A refusal carries the
// status alone.
void RelayServer::handleResolve(const uint8_t* body, size_t n, const Address& from)
{
    if (n < 2)
        return;
    ByteReader r(body, n);
    const size_t codeLength = r.u16();
    if (codeLength > 24 || codeLength > r.remaining())
        return;
    const std::string code =
        normalizeSessionCode(std::string(reinterpret_cast<const char*>(body + r.pos), codeLength));
    r.pos += codeLength;
    if (r.remaining() < 6)
        return;
    const uint16_t protocol = r.u16();
    const uint32_t build = r.u32();
    JoinRate& rate = rateFor(from, now);
    ++rate.resolves;
    Session* s = byCode(code);
    uint8_t status = kRefusedNone;
    if (s == nullptr) {
        status = kRefusedNotFound;
    } else {
        // A joiner looking up again keeps its seat until the new join is
        // answered: a late copy of its first lookup must not cut a live
        // session off. Its own seat does not count against it.
        size_t established = 0;
        for (const auto& [id, p] : s->peers)
            established += p.established && !(p.address == from) ? 1 : 0;
        // The first reason that applies wins: wrong version, then full, then rate. The host fills
        // one place, so with maxPlayers 8 a joiner is refused once 7 others are established.
        if (protocol != s->protocol || build != s->build)
            status = kRefusedBuild;
        else if (1 + established >= s->maxPlayers)
            status = kRefusedFull;
        else if (rate.resolves > config.resolveLimit)
            status = kRefusedRateLimited;
    }
    ByteWriter w;
    w.u8(status);
    if (status == kRefusedNone) {
        // A repeated lookup from the same address reuses its pending seat, so resent datagrams
        // keep one peer id and do not pile up seats. An established seat is passed over, and a
        // fresh one is added beside it.
        Peer* peer = nullptr;
        for (auto& [id, p] : s->peers)
            if (!p.established && p.address == from)
                peer = &p;
        if (peer != nullptr) {
            peer->lastSeen = now;
        } else {
            Peer fresh;
            fresh.id = s->nextPeerId++;
            fresh.address = from;
            fresh.lastSeen = now;
            peer = &s->peers.emplace(fresh.id, std::move(fresh)).first->second;
        }
        w.u64(s->id);
        w.u32(peer->id);
        writeKey(w, s->sessionKey.data());
    }
    ++resolves;
    send(from, static_cast<uint8_t>(RelayMsg::Resolved), w.data);
}

// Passes the joiner's key and payload to the host. The peer id must belong to the sending address,
// so one joiner cannot use another's seat by naming its id.
void RelayServer::handleJoin(const uint8_t* body, size_t n, const Address& from)
{
    ByteReader r(body, n);
    const uint64_t sid = r.u64();
    const uint32_t peerId = r.u32();
    if (r.remaining() < 34)
        return;
    const uint8_t* joinerKey = body + r.pos;
    r.pos += 32;
    const size_t length = r.u16();
    Session* s = byId(sid);
    // Header, ids, key and length add 48 bytes, so the largest payload makes a datagram of 1348,
    // within the 1400 limit.
    if (s == nullptr || length > 1300 || length > r.remaining())
        return;
    auto it = s->peers.find(peerId);
    if (it == s->peers.end() || !(it->second.address == from))
        return;
    it->second.lastSeen = now;
    // The host's answer is accepted only after this, so a seat that was merely looked up cannot be
    // established.
    it->second.joined = true;
    ByteWriter w;
    w.u64(sid);
    w.u32(peerId);
    w.data.insert(w.data.end(), joinerKey, joinerKey + 32);
    w.u16(static_cast<uint16_t>(length));
    w.data.insert(w.data.end(), body + r.pos, body + r.pos + length);
    send(s->host, static_cast<uint8_t>(RelayMsg::PeerJoin), w.data);
}

// Delivers the host's verdict and settles the seat. The session id is left out of what the joiner
// receives; the peer id identifies the answer.
void RelayServer::handleHostAnswer(const uint8_t* body, size_t n, const Address& from)
{
    ByteReader r(body, n);
    const uint64_t sid = r.u64();
    const uint32_t peerId = r.u32();
    const uint8_t verdict = r.u8();
    const size_t length = r.u16();
    Session* s = byId(sid);
    if (s == nullptr || !(s->host == from) || r.overran || length > r.remaining())
        return;
    auto it = s->peers.find(peerId);
    if (it == s->peers.end() || !it->second.joined)
        return;
    ByteWriter w;
    w.u32(peerId);
    w.u8(verdict);
    w.u16(static_cast<uint16_t>(length));
    w.data.insert(w.data.end(), body + r.pos, body + r.pos + length);
    // Sent before the seat can be erased, since the address is read from it.
    send(it->second.address, static_cast<uint8_t>(RelayMsg::JoinResult), w.data);
    if (verdict != kRefusedNone) {
        // An accepting answer that arrives twice is forwarded twice, but the seat is counted once.
        s->peers.erase(it);
    } else if (!it->second.established) {
        it->second.established = true;
        s->players = static_cast<uint8_t>(std::min(255, s->players + 1));
        // The seat of the joiner's earlier session from the same address is given up now.
        const Address joiner = it->second.address;
        std::erase_if(s->peers, [&](const auto& entry) {
            return entry.first != peerId && entry.second.established && entry.second.address == joiner;
        });
    }
}

// Carries traffic both ways between the host and one established peer. The sender's address
// decides the direction, and the body goes on unchanged, ids included. Either side's traffic also
// counts as a sign of life.
void RelayServer::handleData(const uint8_t* body, size_t n, const Address& from, size_t datagramLength)
{
    ByteReader r(body, n);
    const uint64_t sid = r.u64();
    const uint32_t peerId = r.u32();
    const size_t length = r.u16();
    Session* s = byId(sid);
    // With 16 bytes of header, ids and length, the largest payload makes a datagram of 1396.
    if (s == nullptr || r.overran || length > 1380 || length > r.remaining())
        return;
    auto it = s->peers.find(peerId);
    if (it == s->peers.end() || !it->second.established)
        return;
    const std::vector<uint8_t> copy(body, body + n);
    if (s->host == from) {
        s->lastSeen = now;
        send(it->second.address, static_cast<uint8_t>(RelayMsg::Data), copy);
    } else if (it->second.address == from) {
        it->second.lastSeen = now;
        send(s->host, static_cast<uint8_t>(RelayMsg::Data), copy);
    } else {
        logWarn("relay: data endpoint mismatch for peer %u", peerId);
        return;
    }
    // Counts what was accepted for forwarding, header included, even if send then drops or delays
    // it.
    ++dataForwarded;
    bytesForwarded += datagramLength;
}

// The host uploads one datagram and the relay copies it to each established peer. Past the session
// id the body is opaque here.
void RelayServer::handleFanOut(const uint8_t* body, size_t n, const Address& from)
{
    ByteReader r(body, n);
    Session* s = byId(r.u64());
    if (s == nullptr || r.overran || !(s->host == from))
        return;
    const std::vector<uint8_t> copy(body, body + n);
    for (const auto& [id, p] : s->peers)
        if (p.established)
            send(p.address, static_cast<uint8_t>(RelayMsg::FanOut), copy);
    s->lastSeen = now;
}

// Keeps a host or a seat from timing out, and echoes the body so that the sender can match the
// reply to its request. The peer id is unused when the host sends.
void RelayServer::handleHeartbeat(const uint8_t* body, size_t n, const Address& from)
{
    ByteReader r(body, n);
    Session* s = byId(r.u64());
    const uint32_t peerId = r.u32();
    const uint8_t count = r.u8();
    if (s == nullptr)
        return;
    if (s->host == from) {
        s->lastSeen = now;
        // The reported count stays between 1, for the host, and maxPlayers.
        s->players = count == 0 ? 1 : std::min(count, s->maxPlayers);
    } else if (auto it = s->peers.find(peerId); it != s->peers.end() && it->second.address == from) {
        it->second.lastSeen = now;
    }
    send(from, static_cast<uint8_t>(RelayMsg::Heartbeat), std::vector<uint8_t>(body, body + n));
}

// From the host this ends the session for everybody, with notice. From a peer it gives up that
// peer's seat alone.
void RelayServer::handleClose(const uint8_t* body, size_t n, const Address& from)
{
    ByteReader r(body, n);
    const uint64_t sid = r.u64();
    const uint32_t peerId = r.u32();
    Session* s = byId(sid);
    if (s == nullptr)
        return;
    if (s->host == from) {
        eraseSession(sid, true);
        return;
    }
    if (auto it = s->peers.find(peerId); it != s->peers.end() && it->second.address == from)
        s->peers.erase(it);
}

// Lets the host change what listings show. The code, keys, protocol and build stay as registered.
void RelayServer::handleMetadata(const uint8_t* body, size_t n, const Address& from)
{
    ByteReader r(body, n);
    Session* s = byId(r.u64());
    if (s == nullptr || r.overran || !(s->host == from) || r.remaining() < 2)
        return;
    const size_t nameLength = r.u16();
    if (nameLength > 64 || nameLength > r.remaining())
        return;
    std::string name(reinterpret_cast<const char*>(body + r.pos), nameLength);
    r.pos += nameLength;
    // Checked before the first assignment, so a short message changes nothing: three flags, the
    // capacity and the player count.
    if (r.remaining() < 5)
        return;
    s->name = cleanPeerText(name, 64);
    s->isPublic = r.u8() != 0;
    s->passwordRequired = r.u8() != 0;
    s->pvp = r.u8() != 0;
    s->maxPlayers = std::clamp<uint8_t>(r.u8(), 2, 32);
    const uint8_t players = r.u8();
    // Uses the capacity just set: a report of 9 players with room for 4 is stored as 4.
    s->players = players == 0 ? 1 : std::min(players, s->maxPlayers);
    s->lastSeen = now;
}

// The peer is told first and then loses its seat, so its later Data finds no peer and is dropped.
void RelayServer::handleKick(const uint8_t* body, size_t n, const Address& from)
{
    ByteReader r(body, n);
    const uint64_t sid = r.u64();
    const uint32_t peerId = r.u32();
    Session* s = byId(sid);
    if (s == nullptr || r.overran || !(s->host == from))
        return;
    auto it = s->peers.find(peerId);
    if (it == s->peers.end())
        return;
    ByteWriter w;
    w.u64(sid);
    send(it->second.address, static_cast<uint8_t>(RelayMsg::Kick), w.data);
    s->peers.erase(it);
}

// Relays a key change from the host to one established peer without reading it. As in JoinResult,
// the session id is stripped and the peer id kept.
void RelayServer::handleRekey(const uint8_t* body, size_t n, const Address& from)
{
    ByteReader r(body, n);
    const uint64_t sid = r.u64();
    const uint32_t peerId = r.u32();
    const size_t length = r.u16();
    Session* s = byId(sid);
    if (s == nullptr || r.overran || length > r.remaining() || !(s->host == from))
        return;
    auto it = s->peers.find(peerId);
    if (it == s->peers.end() || !it->second.established)
        return;
    ByteWriter w;
    w.u32(peerId);
    w.u16(static_cast<uint16_t>(length));
    w.data.insert(w.data.end(), body + r.pos, body + r.pos + length);
    send(it->second.address, static_cast<uint8_t>(RelayMsg::Rekey), w.data);
}

void RelayServer::handleHealth(const Address& from)
{
    // The order and widths below are the wire format; a reader of HealthResult depends on both.
    const RelayHealth h = health();
    ByteWriter w;
    w.u32(h.sessions);
    w.u32(h.peers);
    w.u64(h.registrations);
    w.u64(h.resolves);
    w.u64(h.introductions);
    w.u64(h.dataForwarded);
    w.u64(h.bytesForwarded);
    w.u32(h.uptime);
    w.u16(h.protocol);
    w.u32(h.build);
    send(from, static_cast<uint8_t>(RelayMsg::HealthResult), w.data);
}

// Sends one Listing per matching session and then EndOfList, which comes even when nothing
// matched. A malformed or over-limit query gets no answer at all, so the client needs its own
// timeout.
void RelayServer::handleListing(const uint8_t* body, size_t n, const Address& from, bool friends)
{
    if (n < 6)
        return;
    JoinRate& rate = rateFor(from, now);
    if (++rate.listings > config.listingLimit)
        return;
    ByteReader r(body, n);
    const uint16_t protocol = r.u16();
    const uint32_t build = r.u32();
    std::vector<Key32> keys;
    if (friends && r.remaining() >= 1) {
        const size_t count = r.u8();
        // At most 32 keys, or 1024 bytes, checked before any are copied.
        if (count > 32 || count * 32 > r.remaining())
            return;
        keys.resize(count);
        for (Key32& k : keys) {
            std::memcpy(k.data(), body + r.pos, 32);
            r.pos += 32;
        }
    }
    uint32_t listed = 0;
    for (const auto& [id, s] : sessions) {
        if (listed >= config.maxListings)
            break;
        // A friends query adds to the public sessions instead of replacing them. A session without
        // an account is left out of the key match, even if the query holds a zero key.
        bool qualifies = s.isPublic;
        if (!qualifies && friends && !relayKeyZero(s.accountKey))
            qualifies = std::find(keys.begin(), keys.end(), s.accountKey) != keys.end();
        // Only sessions of the same protocol and build are shown, since handleResolve would refuse
        // the others.
        if (!qualifies || s.protocol != protocol || s.build != build)
            continue;
        ByteWriter w;
        w.str(s.code);
        w.str(s.name);
        w.u8(s.players);
        w.u8(s.maxPlayers);
        w.u8(s.passwordRequired ? 1 : 0);
        w.u8(s.pvp ? 1 : 0);
        w.u16(s.protocol);
        w.u32(s.build);
        writeKey(w, s.accountKey.data());
        send(from, static_cast<uint8_t>(RelayMsg::Listing), w.data);
        ++listed;
    }
    send(from, static_cast<uint8_t>(RelayMsg::EndOfList), {});
}

// Tells a host and its peers where to try reaching each other directly. Each side's candidate
// addresses are stored, so whoever asks later is introduced with the list the other side gave
// before.
void RelayServer::handlePunchRequest(const uint8_t* body, size_t n, const Address& from)
{
    if (n < 13)
        return;
    ByteReader r(body, n);
    const uint64_t sid = r.u64();
    const uint32_t peerId = r.u32();
    Session* s = byId(sid);
    if (s == nullptr)
        return;
    JoinRate& rate = rateFor(from, now);
    if (++rate.punches > config.punchLimit)
        return;
    const size_t count = r.u8();
    // Each candidate is 18 bytes, so eight take 144.
    if (count > 8 || count * 18 > r.remaining())
        return;
    std::vector<Address> candidates;
    for (size_t i = 0; i < count; ++i) {
        const Address a = readRelayAddress(r);
        if (a.valid() && a.port != 0)
            candidates.push_back(a);
    }
    if (s->host == from) {
        s->hostCandidates = candidates;
        s->lastSeen = now;
        // A host's request concerns every established peer, so each pair is introduced in both
        // directions. A peer's request below covers that peer and the host only.
        for (const auto& [id, p] : s->peers) {
            if (!p.established)
                continue;
            introduce(*s, p.address, id, s->host, s->hostCandidates);
            introduce(*s, s->host, id, p.address, p.candidates);
        }
        return;
    }
    auto it = s->peers.find(peerId);
    if (it == s->peers.end() || !it->second.established || !(it->second.address == from))
        return;
    it->second.candidates = candidates;
    it->second.lastSeen = now;
    introduce(*s, s->host, peerId, it->second.address, it->second.candidates);
    introduce(*s, it->second.address, peerId, s->host, s->hostCandidates);
}

void RelayServer::introduce(const Session& s, const Address& to, uint32_t peerId, const Address& other,
                            const std::vector<Address>& otherCandidates)
{
    // A WebSocket client cannot receive UDP probes.
    if (WebSocketServer::synthetic(to) || WebSocketServer::synthetic(other))
        return;
    // The address the relay itself sees goes first and is not repeated if it is also a candidate.
    // Eight entries is the limit, so with eight distinct others the last is left out.
    std::vector<Address> list{other};
    for (const Address& c : otherCandidates) {
        if (list.size() >= 8)
            break;
        if (!(c == other))
            list.push_back(c);
    }
    ByteWriter w;
    w.u64(s.id);
    w.u32(peerId);
    w.u8(static_cast<uint8_t>(list.size()));
    for (const Address& a : list)
        writeRelayAddress(w, a);
    send(to, static_cast<uint8_t>(RelayMsg::PunchIntroduction), w.data);
    ++introductions;
}

// Frames a body and sends it, or drops it without notice when it would exceed the datagram limit.
// The fault settings imitate a poor network; with both at zero each datagram goes out at once.
void RelayServer::send(const Address& to, uint8_t code, const std::vector<uint8_t>& body)
{
    if (body.size() > kMaxRelayBody)
        return;
    ++faultSerial;
    // With faultDropEvery at 5, calls 5, 10, 15 and so on are lost. The pattern depends on the
    // serial alone, so a run can be repeated.
    if (faultDropEvery != 0 && faultSerial % faultDropEvery == 0)
        return;
    std::vector<uint8_t> datagram;
    datagram.reserve(body.size() + 2);
    datagram.push_back(kRelayMarker);
    datagram.push_back(code);
    datagram.insert(datagram.end(), body.begin(), body.end());
    if (faultDelay > 0.0) {
        // Spreads the delay from 0 to the full faultDelay. Serials 1, 2 and 3 give shares of 0.37,
        // 0.74 and 0.10, so the third can overtake the first and reordering is exercised too.
        const double share = static_cast<double>((faultSerial * 37) % 101) / 100.0;
        delayed.push_back(Delayed{to, std::move(datagram), now + faultDelay * share});
        return;
    }
    transmit(to, datagram.data(), datagram.size());
}

void RelayServer::transmit(const Address& to, const uint8_t* datagram, size_t length)
{
    // A synthetic address stands for a WebSocket connection and means nothing to the UDP socket.
    if (WebSocketServer::synthetic(to))
        webSocket.send(to, datagram, length);
    else
        socket.send(to, datagram, length);
}

RelayServer::Session* RelayServer::byId(uint64_t id)
{
    auto it = sessions.find(id);
    return it == sessions.end() ? nullptr : &it->second;
}

// Goes through the id, so a code entry without a session gives null as well.
RelayServer::Session* RelayServer::byCode(const std::string& code)
{
    auto it = codes.find(code);
    return it == codes.end() ? nullptr : byId(it->second);
}

// Twelve symbols of five bits give 60 random bits. A code in use is drawn again, as codes must
// lead to one session.
std::string RelayServer::makeCode()
{
    std::string code(12, '0');
    do {
        for (char& c : code)
            c = kRelayCodeAlphabet[relayRandom32() & 31];
    } while (codes.count(code) != 0);
    return code;
}

// The record belongs to the host without its port, so changing ports gives no new allowance. The
// reference stays good through a handler, because records are removed in sweepRates and stop.
RelayServer::JoinRate& RelayServer::rateFor(const Address& address, double t)
{
    auto [it, fresh] = rates.try_emplace(address.hostOnly());
    if (fresh)
        it->second.windowStart = t;
    touchRate(it->second, t);
    return it->second;
}

// The message is 16 address bytes, 2 of port and 8 of minute, with the numbers in little-endian
// order. With the port included, a cookie works for one exact endpoint. The first half of the
// keyed digest is used.
std::array<uint8_t, 16> RelayServer::cookieFor(const Address& address, uint64_t minute) const
{
    std::array<uint8_t, 26> message{};
    std::copy(address.bytes.begin(), address.bytes.end(), message.begin());
    message[16] = static_cast<uint8_t>(address.port);
    message[17] = static_cast<uint8_t>(address.port >> 8);
    for (int i = 0; i < 8; ++i)
        message[18 + i] = static_cast<uint8_t>(minute >> (8 * i));
    const Key32 digest =
        deriveSubkey(cookieKey, std::string_view(reinterpret_cast<const char*>(message.data()), message.size()));
    std::array<uint8_t, 16> cookie{};
    std::copy(digest.begin(), digest.begin() + 16, cookie.begin());
    return cookie;
}

// An unknown id is ignored. Notices go out while the peers still exist, and the code is removed
// before the session that holds its text.
void RelayServer::eraseSession(uint64_t id, bool notify)
{
    auto it = sessions.find(id);
    if (it == sessions.end())
        return;
    if (notify) {
        ByteWriter w;
        w.u64(id);
        for (const auto& [pid, p] : it->second.peers)
            if (p.established)
                send(p.address, static_cast<uint8_t>(RelayMsg::SessionEnded), w.data);
    }
    codes.erase(it->second.code);
    sessions.erase(it);
}

RelayHealth RelayServer::health() const
{
    RelayHealth h;
    h.sessions = static_cast<uint32_t>(sessions.size());
    for (const auto& [id, s] : sessions)
        for (const auto& [pid, p] : s.peers)
            h.peers += p.established ? 1 : 0;
    h.registrations = registrations;
    h.resolves = resolves;
    h.introductions = introductions;
    h.dataForwarded = dataForwarded;
    h.bytesForwarded = bytesForwarded;
    // Zero until the first update has set startTime.
    h.uptime = startTime < 0.0 ? 0 : static_cast<uint32_t>(std::max(0.0, now - startTime));
    h.protocol = kProtocolVersion;
    h.build = kBuildVersion;
    return h;
}

} // namespace tevak2::net
