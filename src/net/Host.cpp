// The host's connections: session start and stop, the receive loop, joins and
// welcomes, leaves and keep-alives, the input checks, the per-connection rate
// limit, time-outs, lost transport peers, kicks and the network tick.

#include "net/Host.h"
#include "net/Crypto.h"

#include "net/RelayProtocol.h"
#include "net/TransferShares.h"
#include "net/WireCodecs.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2::net {

namespace {

// Counted per connection in receivePackets. The first datagram that comes a second or more after
// the window's start opens a new window as number 1; the 241st within one window is skipped
// unread.
constexpr uint32_t kDatagramsPerWindow = 240;
constexpr double kClientSilence = 15.0;
// A guest refused again soon after a set-back is not set back again at once.
constexpr double kSetBackInterval = 2.0;
// Counted over the body alone, without the marker and type bytes. handleInput ignores anything
// shorter before it touches the connection.
constexpr size_t kInputMinimum = 149;
// The 64-bit FNV-1a offset basis and prime, used by RouteHash for direct addresses.
constexpr uint64_t kRouteFnvBasis = 14695981039346656037ull;
constexpr uint64_t kRouteFnvPrime = 0x100000001B3ull;

// An optional profile text of the join: empty when absent, too long or cut off.
std::string readJoinText(ByteReader& r, size_t cap)
{
    if (r.remaining() < 2)
        return {};
    const size_t n = r.u16();
    // The 256 bounds the raw bytes on the wire; the caller's cap is a separate limit, handed to
    // the sanitizer along with the text.
    if (n > 256 || n > r.remaining())
        return {};
    std::string out = sanitizeProfileText(std::string(reinterpret_cast<const char*>(r.data + r.pos), n), cap);
    // Moves past the raw length and not the cleaned text's, so the next field is read from its own
    // first byte even when sanitizing shortened this one.
    r.pos += n;
    return out;
}

// Holds across the wrap of the counter: seq 2 after last 0xFFFFFFFF differs by 3 and is newer. An
// equal number differs by 0 and is not, so a repeated datagram counts as old.
bool seqNewer(uint32_t seq, uint32_t last)
{
    return static_cast<int32_t>(seq - last) >= 1;
}

} // namespace

// A relay route is hashed by its peer number alone, a direct one by its address bytes with FNV-1a,
// then folded and mixed with the port. Two guests behind one address thus still differ by their
// ports.
size_t RouteHash::operator()(const Route& r) const
{
    if (r.viaRelay)
        return static_cast<size_t>(static_cast<uint64_t>(r.relayPeer) * 2654435761ull + 1);
    uint64_t h = kRouteFnvBasis;
    for (uint8_t b : r.address.bytes) {
        h ^= b;
        h *= kRouteFnvPrime;
    }
    return static_cast<size_t>(h ^ (h >> 32) ^ r.address.port);
}

bool Host::start(uint16_t port, uint32_t seed)
{
    return startDirect("0.0.0.0", port, seed);
}

bool Host::startDirect(const std::string& bindAddress, uint16_t port, uint32_t seed)
{
    // The socket is opened first, so a failed bind returns with the session state as it was; only
    // a bound host is reset.
    if (!transport_.openDirect(port, bindAddress))
        return false;
    // One place belongs to the host's own player, so a limit of 4 lets the transport hold 3 peers.
    transport_.setPeerLimit(static_cast<size_t>(playerLimit_ - 1));
    resetSession(seed);
    logInfo("net: direct host bound to %s:%u (seed %u)", bindAddress.c_str(), port, seed);
    return true;
}

void Host::setPlayerLimit(int32_t players)
{
    // The upper bound goes with allocPlayerId: 32 players are the host and 31 guests, and the
    // guest ids run from 1 to 31. Raising one needs the other raised too.
    playerLimit_ = std::clamp(players, 2, 32);
    transport_.setPeerLimit(static_cast<size_t>(playerLimit_ - 1));
}

bool Host::startRelay(const std::string& relayHost, uint16_t relayPort, uint32_t seed,
                      const RelaySessionOptions& options)
{
    if (!transport_.openRelayHost(relayHost, relayPort, options))
        return false;
    resetSession(seed);
    relayOptions_ = options;
    public_ = options.isPublic;
    logInfo("net: registering encrypted session at %s:%u", relayHost.c_str(), relayPort);
    return true;
}

void Host::resetSession(uint32_t seed)
{
    // A fresh salt for each session. sendWelcome mixes it with the connection key, so seats of
    // different sessions can be told apart even where their keys are equal.
    seatSalt_ = static_cast<uint32_t>(randomU64());
    // Epochs count from 1; update also steps over 0 when the number wraps.
    hostWorldEpoch_ = 1;
    hostDimension_ = 0;
    hostCataclysm_ = CataclysmSnapshot{};
    hostCataclysm_.worldEpoch = 1;
    privateWorlds_.clear();
    resetWorlds();
    worldSeed_ = seed;
    containerPacketCount_ = 0;
    vehicleActions_.clear();
    chatLog_.clear();
    nextChatSeq_ = 1;
}

void Host::stop()
{
    // The connections are cleared directly and not through dropConn, so onClientLeft does not run
    // for the guests of a stopped session.
    conns_.clear();
    connByRoute_.clear();
    idUsed_.fill(false);
    cageCaptures_.clear();
    cageReleases_.clear();
    animalFeeds_.clear();
    worldTravelRequests_.clear();
    vehicleActions_.clear();
    commands_.clear();
    chatLog_.clear();
    skins_.clear();
    skinQueue_.clear();
    nextChatSeq_ = 1;
    privateWorlds_.clear();
    // The host's word on where it is stands until the next start.
    hostCataclysm_ = CataclysmSnapshot{};
    hostCataclysm_.worldEpoch = 1;
    resetWorlds();
    transport_.close();
}

bool Host::isPublic() const
{
    return public_;
}

bool Host::transportValid() const
{
    return transport_.valid();
}

bool Host::relaySessionLive() const
{
    return transport_.mode() == DatagramTransport::Mode::RelayHost && transport_.relayReady();
}

bool Host::directSessionLive() const
{
    return transport_.mode() == DatagramTransport::Mode::DirectHost && transport_.valid();
}

size_t Host::connectedRemotePlayers() const
{
    return conns_.size();
}

std::string Host::sessionCode() const
{
    return transport_.sessionCode();
}

std::string Host::invite() const
{
    return transport_.invite();
}

std::string Host::relayEndpoint() const
{
    return transport_.relayHost() + ":" + std::to_string(transport_.relayPort());
}

bool Host::relayTimedOut() const
{
    return transport_.relayUnreachable();
}

void Host::markRosterDirty()
{
    rosterDirty_ = true;
}

// Hands out the lowest free id, so a leaver's id is soon used again: with 1 and 3 taken the next
// guest gets 2. Id 0 is never given and means that none is free, which handleJoin answers with a
// refusal.
uint8_t Host::allocPlayerId()
{
    for (uint8_t id = 1; id < 32; ++id) {
        if (!idUsed_[id]) {
            idUsed_[id] = true;
            return id;
        }
    }
    return 0;
}

void Host::releasePlayerId(uint8_t id)
{
    // The range test keeps 0, allocPlayerId's failure value, and larger numbers from touching the
    // table.
    if (id >= 1 && id <= 31)
        idUsed_[id] = false;
}

// Looks up route to key, then key to connection. The pointer leads into a std::map node: it
// survives other guests joining or leaving, but not the erasing of this one.
Host::Conn* Host::connForRoute(const Route& route)
{
    auto it = connByRoute_.find(route);
    if (it == connByRoute_.end())
        return nullptr;
    auto c = conns_.find(it->second);
    return c == conns_.end() ? nullptr : &c->second;
}

// Null both for an unknown player and for a guest connected directly. The direct-path methods
// below rest on that and do nothing for either.
const Route* Host::relayRouteOf(uint8_t player) const
{
    const Conn* c = connForPlayer(player);
    return c != nullptr && c->route.viaRelay ? &c->route : nullptr;
}

bool Host::setClientDirectPath(uint8_t player, const Address& address)
{
    const Route* r = relayRouteOf(player);
    return r != nullptr && transport_.setDirectPath(r->relayPeer, address);
}

void Host::clearClientDirectPath(uint8_t player)
{
    if (const Route* r = relayRouteOf(player))
        transport_.clearDirectPath(r->relayPeer);
}

bool Host::clientDirectPath(uint8_t player) const
{
    const Route* r = relayRouteOf(player);
    return r != nullptr && transport_.hasDirectPath(r->relayPeer);
}

bool Host::sendPacket(const Route& route, const uint8_t* bytes, size_t length)
{
    if (length > kMaxPacket)
        return false;
    // Records the largest packet handed to the transport, before the result of the send is known;
    // packets refused for their length do not count.
    maxPacketSent_ = std::max<uint32_t>(maxPacketSent_, static_cast<uint32_t>(length));
    return transport_.send(route, bytes, length);
}

// Judges in three steps: speed, which needs no world; then the moveCheck callback; then the rise,
// which uses what the callback found. The first refusal ends it. Without a callback only speed is
// judged. The world result is emptied at the start, so the caller never gets one left from another
// move.
MoveRefusal Host::judgeMove(const Conn& c, const PlayerState& before, double now, MoveWorldCheck& world) const
{
    world = MoveWorldCheck{};
    if (const MoveRefusal speed = judgeMoveSpeed(c.moves, before.pos, c.state.pos, now); speed != MoveRefusal::None)
        return speed;
    if (!moveCheck)
        return MoveRefusal::None;
    world = moveCheck(before, c.state, c.grantedMode, c.vehicleControl.vehicleId);
    if (world.refusal != MoveRefusal::None)
        return world.refusal;
    const MoveRefusal rise = judgeMoveRise(c.moves, before.pos, c.state.pos, world, now);
    // A guest's game holds its body still, in the air too, until the ground
    // under it has come from the host: a body that has not moved at all there
    // waits, it does not rise.
    if (rise == MoveRefusal::RisingUnsupported && c.state.pos == before.pos && awaitsGround(c, c.state.pos, now))
        return MoveRefusal::None;
    return rise;
}

// Expects c.state to hold the last accepted state again, as handleInput restores it before the
// call; the guest is sent back to c.state.pos. Refusals within two seconds of the last set-back
// are only counted, and the next log line gives their number.
void Host::setBack(Conn& c, MoveRefusal why, double distance, double now)
{
    // A guest still loading its world states where it was before; that place is
    // not taken, and there is nothing to set back in yet.
    if (c.awaitingSync || (c.syncing && !c.syncDone))
        return;
    ++c.moveRefusals;
    if (now - c.setBackAt < kSetBackInterval)
        return;
    // Held up by nothing it carries, it comes down where it would have fallen.
    if (why == MoveRefusal::RisingUnsupported && landingBelow)
        if (const std::optional<glm::vec3> landed = landingBelow(c.state))
            c.state.pos = *landed;
    logInfo("net: client %u set back to (%.1f, %.1f, %.1f): a move of %.1f blocks %s (%u refused since the last "
            "set-back)",
            c.playerId, c.state.pos.x, c.state.pos.y, c.state.pos.z, distance, moveRefusalText(why), c.moveRefusals);
    c.moveRefusals = 0;
    c.setBackAt = now;
    // The set-back is a placement by the host, but it gives back no footing.
    const MoveRecord kept = c.moves;
    if (transitionClient(c.playerId, c.dimension, c.state.pos)) {
        c.moves = kept;
        placeMove(c.moves, c.state.pos, true, now);
    }
}

void Host::correctMode(Conn& c, uint8_t claimed, double now)
{
    // Inputs come many times a second, so a guest that keeps claiming another mode is told the
    // right one at most once in two seconds.
    if (claimed == c.grantedMode || now - c.modeToldAt < 2.0)
        return;
    c.modeToldAt = now;
    sendAdminPacket(c, AdminAction{0, static_cast<uint8_t>(AdminActionKind::GameMode), c.grantedMode, 0, 0});
}

std::optional<uint8_t> Host::guestMode(uint8_t player) const
{
    const Conn* c = connForPlayer(player);
    if (c == nullptr)
        return std::nullopt;
    return c->grantedMode;
}

std::optional<double> Host::joinedAt(uint8_t player) const
{
    const Conn* c = connForPlayer(player);
    if (c == nullptr)
        return std::nullopt;
    return c->joinedAt;
}

bool Host::gaveItem(uint8_t player, uint16_t item) const
{
    const Conn* c = connForPlayer(player);
    return c != nullptr && c->givenItems.count(item) != 0;
}

// Keeps the count of each item a guest can have: positive for given, negative for left. Where
// mayOwe is set, a shortfall becomes a debt that later gifts pay first. Example: 3 counted and 5
// leave, so the count goes to 0 and 2 are owed; a gift of 6 within ten seconds pays the 2 and adds
// 4.
void Host::countGiven(Conn& c, uint16_t item, int64_t count, bool mayOwe)
{
    // Far below what a u32 holds, and never below none. What may be owed and
    // leaves beyond it is owed for a few seconds, as long as an answer on another
    // path takes.
    constexpr int64_t kMostCounted = 1ll << 30;
    constexpr double kOwedFor = 10.0;
    if (item == 0xFFFF || count == 0)
        return;
    // The item stays in this set when its count later falls to zero: gaveItem and the hand check
    // ask whether it was ever given, not whether some is left.
    if (count > 0)
        c.givenItems.insert(item);
    if (const auto owed = c.owedCounts.find(item); owed != c.owedCounts.end()) {
        // The guest's lastHeard serves as the clock, so the ten seconds run only as far as the
        // guest has been heard from. A debt older than that takes nothing from the gift.
        if (count > 0 && c.lastHeard - owed->second.since <= kOwedFor) {
            const int64_t paid = std::min<int64_t>(count, owed->second.count);
            count -= paid;
            owed->second.count -= static_cast<uint32_t>(paid);
        }
        // Removed once paid or expired, and on a negative count too, so that a new shortfall does
        // not build on an expired debt.
        if (owed->second.count == 0 || c.lastHeard - owed->second.since > kOwedFor)
            c.owedCounts.erase(owed);
        if (count == 0)
            return;
    }
    const auto it = c.givenCounts.find(item);
    const int64_t sum = (it != c.givenCounts.end() ? it->second : 0) + count;
    if (sum < 0 && mayOwe) {
        Conn::Owed& owed = c.owedCounts[item];
        // The sum is negative here, so subtracting it adds to the debt: 2 already owed and a sum
        // of -3 make 5. The time is renewed as well, which gives the whole debt another ten
        // seconds.
        owed.count = static_cast<uint32_t>(std::min<int64_t>(int64_t{owed.count} - sum, kMostCounted));
        owed.since = c.lastHeard;
    }
    const int64_t now = std::clamp<int64_t>(sum, 0, kMostCounted);
    // A count of zero is held as no entry at all, so the maps copied out by givenCounts list only
    // items with something left.
    if (now == 0) {
        if (it != c.givenCounts.end())
            c.givenCounts.erase(it);
        return;
    }
    c.givenCounts[item] = static_cast<uint32_t>(now);
}

void Host::noteItemGiven(uint8_t player, uint16_t item, uint32_t count)
{
    if (Conn* c = connForPlayer(player); c != nullptr && item != 0xFFFF) {
        // Done here as well because countGiven returns early on a count of zero: a call with none
        // still marks the item as one the guest was given.
        c->givenItems.insert(item);
        countGiven(*c, item, count);
    }
}

void Host::noteItemLeft(uint8_t player, uint16_t item, uint32_t count, bool mayOwe)
{
    if (Conn* c = connForPlayer(player))
        countGiven(*c, item, -static_cast<int64_t>(count), mayOwe);
}

// Takes a signed change and passes its size to one of the two notes above, cut to what their
// 32-bit count can hold. Zero does nothing.
void Host::movePack(uint8_t player, uint16_t item, int64_t count)
{
    const auto most = static_cast<int64_t>(UINT32_MAX);
    if (count > 0)
        noteItemGiven(player, item, static_cast<uint32_t>(std::min(count, most)));
    else if (count < 0)
        noteItemLeft(player, item, static_cast<uint32_t>(std::min(-count, most)));
}

uint32_t Host::givenCount(uint8_t player, uint16_t item) const
{
    const Conn* c = connForPlayer(player);
    if (c == nullptr)
        return 0;
    const auto it = c->givenCounts.find(item);
    return it != c->givenCounts.end() ? it->second : 0;
}

std::map<uint16_t, uint32_t> Host::givenCounts(uint8_t player) const
{
    const Conn* c = connForPlayer(player);
    return c != nullptr ? std::map<uint16_t, uint32_t>(c->givenCounts.begin(), c->givenCounts.end())
                        : std::map<uint16_t, uint32_t>{};
}

// The counted items plus those set aside while the guest is robbed: 4 counted and 6 kept give 10.
// An item found only among the kept starts from 0. Sums stop at 2^30, the same ceiling countGiven
// uses.
std::map<uint16_t, uint32_t> Host::heldCounts(uint8_t player) const
{
    std::map<uint16_t, uint32_t> held = givenCounts(player);
    if (const Conn* c = connForPlayer(player))
        for (const auto& [item, count] : c->storyKept.counts)
            held[item] = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{held[item]} + count, 1u << 30));
    return held;
}

bool Host::keepsStoryBag(uint8_t player) const
{
    const Conn* c = connForPlayer(player);
    // Asks for the flag and not for the kept counts, so a guest robbed with an empty bag is still
    // reported.
    return c != nullptr && c->storyKept.robbed;
}

void Host::addGivenCounts(uint8_t player, const std::map<uint16_t, uint32_t>& counts)
{
    if (Conn* c = connForPlayer(player))
        for (const auto& [item, count] : counts)
            countGiven(*c, item, count);
}

std::vector<uint16_t> Host::givenItems(uint8_t player) const
{
    const Conn* c = connForPlayer(player);
    if (c == nullptr)
        return {};
    std::vector<uint16_t> out(c->givenItems.begin(), c->givenItems.end());
    // Sorted, so the list does not depend on the order in which the container holds the items.
    std::sort(out.begin(), out.end());
    return out;
}

void Host::addGivenItems(uint8_t player, const std::vector<uint16_t>& items)
{
    if (Conn* c = connForPlayer(player))
        c->givenItems.insert(items.begin(), items.end());
}

std::optional<Key32> Host::guestAccount(uint8_t player) const
{
    const Conn* c = connForPlayer(player);
    return c != nullptr ? c->account : std::nullopt;
}

std::optional<PlayerState> Host::guestState(uint8_t player) const
{
    const Conn* c = connForPlayer(player);
    return c != nullptr ? std::optional<PlayerState>(c->state) : std::nullopt;
}

std::optional<PlayerState> Host::leftWorldState(uint8_t player, uint8_t dim) const
{
    const Conn* c = connForPlayer(player);
    if (c == nullptr || !leftWorldStamp(*c, c->leftEpoch, dim, lastUpdateTime_))
        return std::nullopt;
    return c->leftState;
}

// Puts a new guest on hold, which onClientJoined may do while handleJoin is still running. Until
// releaseWelcome the network tick passes the guest over and its repeated joins get no welcome.
void Host::holdWelcome(uint8_t player)
{
    if (Conn* c = connForPlayer(player)) {
        c->welcomeHeld = true;
        c->awaitingSync = false;
    }
}

void Host::releaseWelcome(uint8_t player)
{
    Conn* c = connForPlayer(player);
    // A guest not on hold is left alone, so a second release sends no second welcome and does not
    // set awaitingSync again.
    if (c == nullptr || !c->welcomeHeld)
        return;
    c->welcomeHeld = false;
    c->awaitingSync = true;
    sendWelcome(*c);
}

std::optional<Key32> Host::readJoinAccount(const Route& route, ByteReader& r) const
{
    // The length is tested for the whole 97-byte block (1 + 32 + 64) before the first byte is
    // read, so the two copies below stay within the datagram.
    if (r.remaining() < kJoinAccountBytes || r.u8() != kJoinAccountBlock)
        return std::nullopt;
    Key32 account{};
    Signature proof{};
    std::memcpy(account.data(), r.data + r.pos, account.size());
    std::memcpy(proof.data(), r.data + r.pos + account.size(), proof.size());
    r.pos += account.size() + proof.size();
    Key32 session{};
    // The signature is checked against the session key the transport holds for this peer, so a
    // block signed for another session yields no account. A failed check does not refuse the join;
    // the guest is seated without an account.
    if (!transport_.peerSessionKey(route.relayPeer, session) || !guestAccountSignatureValid(account, session, proof))
        return std::nullopt;
    return account;
}

// The pocket last allowed passes again at once and does not restart the wait; another one needs
// five seconds. With pocket 7 taken at 100, pocket 8 is refused at 103 and taken at 105. A refusal
// leaves the recorded time alone.
bool Host::allowPocket(Conn& c, uint32_t pocket, double now)
{
    if (pocket == c.lastPocketId && c.lastPocketTime > -50.0)
        return true;
    if (now - c.lastPocketTime < 5.0)
        return false;
    c.lastPocketId = pocket;
    c.lastPocketTime = now;
    return true;
}

void Host::giveBackStoryBag(Conn& c)
{
    for (const auto& [item, count] : c.storyKept.counts)
        countGiven(c, item, count);
    for (const CagedAnimalData& animal : c.storyKept.caged)
        cagedGiven(c, animal);
    // Emptied last, so a second call finds nothing to give and the bag is not counted twice.
    c.storyKept = Conn::StoryKeeping{};
}

// Removes every trace of a connection and returns the next iterator for loops. The route and id
// are read before the node goes. The other guests' pending sends of this player's skin are erased
// too, because the id may belong to a new player with the next join.
std::map<uint32_t, Host::Conn>::iterator Host::eraseConn(std::map<uint32_t, Conn>::iterator it)
{
    connByRoute_.erase(it->second.route);
    const uint8_t leaving = it->second.playerId;
    skins_.erase(leaving);
    for (auto& [key, c] : conns_)
        c.skinSends.erase(leaving);
    releasePlayerId(leaving);
    if (it->second.route.viaRelay)
        transport_.dropPeer(it->second.route.relayPeer);
    return conns_.erase(it);
}

std::map<uint32_t, Host::Conn>::iterator Host::dropConn(std::map<uint32_t, Conn>::iterator it)
{
    const uint8_t id = it->second.playerId;
    const std::string name = it->second.name;
    // A robbery ends with the guest's stay: its records keep the whole bag.
    giveBackStoryBag(it->second);
    if (onClientLeft)
        onClientLeft(id, name);
    rosterDirty_ = true;
    return eraseConn(it);
}

bool Host::kick(uint8_t id, bool ban)
{
    for (auto it = conns_.begin(); it != conns_.end(); ++it) {
        if (it->second.playerId != id)
            continue;
        if (it->second.route.viaRelay)
            transport_.kick(it->second.route.relayPeer, ban);
        dropConn(it);
        return true;
    }
    return false;
}

void Host::update(double now, const PlayerState& local)
{
    const uint8_t dim = local.dimension > 14 ? 0 : local.dimension;
    if (dim != hostDimension_) {
        hostDimension_ = dim;
        // The epoch changes with the host's dimension. It skips 0 when it wraps: after 0xFFFFFFFF
        // comes 1.
        hostWorldEpoch_ = hostWorldEpoch_ == 0 || hostWorldEpoch_ == 0xFFFFFFFFu ? 1 : hostWorldEpoch_ + 1;
    }
    transport_.update(now);
    // Received before the time-outs are judged, so a keep-alive already waiting in the socket
    // saves its sender even after a long stall of the host.
    receivePackets(now, local);
    dropLostAndSilent(now);
    runNetworkTick(now, local);
    rebuildPlayerLists();
}

void Host::receivePackets(double now, const PlayerState& local)
{
    // Larger than kMaxPacket, which leaves room to see that a datagram is too long and drop it
    // whole.
    uint8_t buf[1464];
    Route route;
    for (int64_t n; (n = transport_.recv(buf, sizeof buf, route)) >= 1;) {
        if (n < 2 || static_cast<size_t>(n) > kMaxPacket || buf[0] != kGamePacketMarker)
            continue;
        const uint8_t type = buf[1];
        const uint8_t* body = buf + 2;
        const size_t length = static_cast<size_t>(n) - 2;
        // Handled before the lookup, because a new guest has no connection yet.
        if (type == packet::Join) {
            handleJoin(route, body, length, now, local);
            continue;
        }
        Conn* c = connForRoute(route);
        if (c == nullptr)
            continue;
        if (now - c->rateWindowStart >= 1.0) {
            c->rateWindowStart = now;
            c->rateCount = 1;
        } else if (++c->rateCount > kDatagramsPerWindow) {
            continue;
        }
        switch (type) {
        case packet::Input: handleInput(*c, body, length, now); break;
        case packet::Leave: {
            logInfo("net: client %u left", c->playerId);
            // The connection is gone after this call, so c must not be used again in this turn of
            // the loop.
            dropConn(conns_.find(c->key));
            break;
        }
        case packet::KeepAlive: c->lastHeard = now; break;
        case packet::ChunkRequest:
        case packet::ChunkAck:
        case packet::WorldSyncStatus: {
            // The smallest body of each type. A shorter one is dropped before it refreshes
            // lastHeard, and the handlers can read their fixed fields without a test of their own.
            const size_t least = type == packet::ChunkRequest ? 7 : type == packet::ChunkAck ? 21 : 9;
            if (length < least)
                break;
            c->lastHeard = now;
            ByteReader r(body, length);
            if (type == packet::ChunkRequest)
                handleChunkRequest(*c, r);
            else if (type == packet::ChunkAck)
                handleChunkAck(*c, r, now);
            else
                handleWorldSyncStatus(*c, r);
            break;
        }
        case packet::ReliableAck:
            if (length == 4) {
                ByteReader r(body, length);
                c->events.acknowledge(r.u32());
            }
            break;
        case packet::GameplayRequest:
            if (length >= 48) {
                ByteReader r(body, length);
                handleGameplayRequest(*c, r, now);
            }
            break;
        case packet::ArkDeposit:
            if (length >= 25) {
                ByteReader r(body, length);
                handleArkDeposit(*c, r, now);
            }
            break;
        case packet::ChatSend:
        case packet::ChatAck:
        case packet::SkinFrame:
        case packet::SkinAck:
        case packet::VehicleRequest:
        case packet::ContainerUpdate: receiveExchange(*c, type, body, length, now); break;
        case packet::Attack:
        case packet::Projectile:
        case packet::CageCapture:
        case packet::CageRelease:
        case packet::AnimalFeed:
        case packet::PhoneAnswer: receiveIntent(*c, type, body, length, now, local); break;
        case packet::Travel:
        case packet::PortalPreparation:
        case packet::PortalPreviewAck: {
            if (length < (type == packet::Travel ? 12u : 8u))
                break;
            ByteReader r(body, length);
            if (type == packet::Travel)
                handleTravel(*c, r, now);
            else if (type == packet::PortalPreparation)
                handlePortalPreparation(*c, r, now);
            else
                handlePreviewAck(*c, r);
            break;
        }
        default: break;
        }
    }
}

// Checks the length, then dispatches. Container updates take the default branch of both switches,
// so a new type routed here needs its own case in each, or it would be read as a container update.
void Host::receiveExchange(Conn& c, uint8_t type, const uint8_t* body, size_t length, double now)
{
    size_t least = 0;
    switch (type) {
    case packet::ChatSend: least = 6; break;
    case packet::ChatAck: least = 4; break;
    case packet::SkinFrame: least = 22 + 1024; break;
    case packet::SkinAck: least = 18; break;
    case packet::VehicleRequest: least = 31; break;
    default: least = 21; break;
    }
    if (length < least)
        return;
    ByteReader r(body, length);
    switch (type) {
    case packet::ChatSend: handleChatSend(c, r, now); break;
    case packet::ChatAck: handleChatAck(c, r, now); break;
    case packet::SkinFrame: handleSkinFrame(c, r, now); break;
    case packet::SkinAck: handleSkinAck(c, r, now); break;
    case packet::VehicleRequest: handleVehicleRequest(c, r, now); break;
    default: handleContainerUpdate(c, r, now); break;
    }
}

void Host::receiveIntent(Conn& c, uint8_t type, const uint8_t* body, size_t length, double now,
                         const PlayerState& local)
{
    // The 9 covers cage captures, animal feeds and phone answers. These three share
    // handleEntityRequest, which gets the type to tell them apart.
    const size_t least = type == packet::Attack ? 23 : type == packet::Projectile ? 35 : type == packet::CageRelease ? 49 : 9;
    if (length < least)
        return;
    ByteReader r(body, length);
    switch (type) {
    case packet::Attack: handleAttack(c, r, now, local); break;
    case packet::Projectile: handleProjectile(c, r, now); break;
    case packet::CageRelease: handleCageRelease(c, r, now); break;
    default: handleEntityRequest(c, type, r, now); break;
    }
}

void Host::refuseJoin(const Route& route, uint8_t reason, const std::string& why, double now)
{
    ByteWriter w = gamePacket(packet::JoinRefused);
    w.u8(reason);
    sendPacket(route, w.data.data(), w.data.size());
    // One line per interval however often refused joins arrive.
    ++refusedJoins_;
    // The answer has already gone out by now; only the log is held back. The count runs on
    // meanwhile, so 30 silent refusals and the one that logs are reported as 31.
    if (now - refusedJoinLogAt_ < 5.0)
        return;
    logInfo("net: refused %u join(s); the latest from %s: %s", refusedJoins_, transport_.routeText(route).c_str(),
            why.c_str());
    refusedJoins_ = 0;
    refusedJoinLogAt_ = now;
}

void Host::handleJoin(const Route& route, const uint8_t* body, size_t length, double now, const PlayerState& local)
{
    // The fixed head: one protocol byte and a two-byte name length. The name therefore starts at
    // body + 3.
    if (length < 3)
        return;
    ByteReader r(body, length);
    const uint8_t protocol = r.u8();
    const size_t nameLength = r.u16();
    if (nameLength > r.remaining())
        return;
    const std::string typed(reinterpret_cast<const char*>(body + 3), nameLength);
    r.pos += nameLength;
    const std::string pronouns = readJoinText(r, 16);
    const std::string politics = readJoinText(r, 24);
    // Looked up before the checks because a guest repeats its join when the welcome is lost. It
    // must not be refused for its own name or for a session it fills itself.
    Conn* known = connForRoute(route);
    if (protocol != kProtocolVersion) {
        refuseJoin(route, kRefusedBuild, "protocol " + std::to_string(protocol), now);
        return;
    }
    // A name is taken as sent or not at all: a cleaned copy would let two
    // players look alike.
    const std::string& name = typed;
    if (!plainPlayerName(name)) {
        refuseJoin(route, kRefusedName, "a name of " + std::to_string(nameLength) + " bytes that is not plain text", now);
        return;
    }
    if (known == nullptr && nameInUse(name)) {
        refuseJoin(route, kRefusedNameTaken, "the name '" + name + "', or one like it, is in use", now);
        return;
    }
    // The added one is the host: with a limit of 4, three guests make 3 + 1 and the next is
    // refused.
    if (known == nullptr && conns_.size() + 1 >= static_cast<size_t>(playerLimit_)) {
        refuseJoin(route, kRefusedFull, "the session holds " + std::to_string(playerLimit_) + " players", now);
        return;
    }
    if (known != nullptr) {
        known->lastHeard = now;
        if (known->pronouns != pronouns || known->politics != politics) {
            known->pronouns = pronouns;
            known->politics = politics;
            rosterDirty_ = true;
        }
        // A repeated join is answered with the same welcome again. Its name is not taken over;
        // only the profile texts can change this way.
        if (!known->welcomeHeld)
            sendWelcome(*known);
        return;
    }
    // Checked once, for a new seat only: a repeated join's account changes nothing.
    const std::optional<Key32> account = readJoinAccount(route, r);
    // One seat per account: a second would be handed the same record and pack.
    if (account && accountSeated(*account)) {
        refuseJoin(route, kRefusedAccountSeated, "its account is already seated in the session", now);
        return;
    }
    // Taken after the other checks, so no refusal has to give an id back.
    const uint8_t id = allocPlayerId();
    if (id == 0) {
        refuseJoin(route, kRefusedFull, "no player id is free", now);
        return;
    }
    Conn c;
    c.key = nextConnKey_++;
    c.route = route;
    c.playerId = id;
    c.name = name;
    c.account = account;
    c.pronouns = pronouns;
    c.politics = politics;
    c.lastHeard = now;
    c.joinedAt = now;
    c.dimension = hostDimension_;
    c.state.id = id;
    c.state.dimension = hostDimension_;
    // The guest starts where it is sent, on a free place beside the host's own
    // (a block built there holds no joiner): its first chunk requests, which
    // may come before its first input, are judged from there.
    const glm::vec3 start = freePlace ? freePlace(hostDimension_, local.pos) : local.pos;
    c.state.pos = start;
    c.worldSyncSpawn = start;
    placeMove(c.moves, start, false, now);
    c.grantedMode = std::min<uint8_t>(rosterInfo_.defaultGameMode, 9);
    c.state.gameMode = c.grantedMode;
    // The number of the last chat line already given out, so the guest starts after the log: a
    // next number of 8 gives 7, and 1 gives 0.
    c.chatCursor = nextChatSeq_ == 0 ? 0 : nextChatSeq_ - 1;
    c.chatWire = c.chatCursor;
    for (const auto& [owner, skin] : skins_) {
        if (owner == id || !skin)
            continue;
        Conn::SkinSend send;
        send.skin = skin;
        c.skinSends[owner] = send;
    }
    // Copied out because c is moved from in the next statement.
    const uint32_t key = c.key;
    conns_.emplace(key, std::move(c));
    connByRoute_[route] = key;
    rosterDirty_ = true;
    logInfo("net: client %u '%s' joined from %s%s", id, name.c_str(), transport_.routeText(route).c_str(),
            account ? " with its account" : "");
    if (onClientJoined)
        onClientJoined(id, name);
    // The callback may have dropped or held the guest.
    const auto joined = conns_.find(key);
    if (joined != conns_.end() && !joined->second.welcomeHeld)
        sendWelcome(joined->second);
}

bool Host::accountSeated(const Key32& account) const
{
    for (const auto& [key, c] : conns_)
        if (c.account && *c.account == account)
            return true;
    return false;
}

bool Host::nameInUse(const std::string& name) const
{
    // The host's own name, and the word that names the host, are never a guest's.
    const std::string look = nameLook(name);
    if (nameLook(localName_) == look || nameLook("HOST") == look)
        return true;
    for (const auto& [key, c] : conns_)
        if (nameLook(c.name) == look)
            return true;
    return false;
}

void Host::handleInput(Conn& c, const uint8_t* body, size_t length, double now)
{
    if (length < kInputMinimum)
        return;
    // Refreshed before the stamps are judged, so a guest whose inputs are stale or refused still
    // counts as present.
    c.lastHeard = now;
    ByteReader r(body, length);
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint32_t seq = r.u32();
    if ((epoch != c.worldEpoch || dim != c.dimension) && leftWorldStamp(c, epoch, dim, now))
        return handleLeftWorldInput(c, r, now);
    // Only a newer input for the guest's current world goes on. Sequence 0 is never valid, since a
    // lastInputSeq of 0 means that none was taken yet.
    if (epoch != c.worldEpoch || dim != c.dimension || seq == 0 || (c.lastInputSeq != 0 && !seqNewer(seq, c.lastInputSeq)))
        return;
    // The readers write straight into c.state. This copy is what a failed read, a refused move or
    // a placement still under way goes back to.
    const PlayerState before = c.state;
    if (!readStateBlock(c, r)) {
        c.state = before;
        return;
    }
    readCarriedItems(c.state, r);
    // The mode is the host's record, whatever the guest's byte says.
    const uint8_t claimedMode = c.state.gameMode;
    c.state.gameMode = c.grantedMode;
    correctMode(c, claimedMode, now);
    // A ride is the host's to give: a claimed mount it did not give is no mount.
    if (c.state.ridingMob != 0 && mountCheck && !mountCheck(c.playerId, c.dimension, c.state.ridingMob)) {
        c.state.ridingMob = 0;
        c.state.rideMove = glm::vec2(0.0f);
        c.state.rideJump = 0;
    }
    // So is what it holds: an item it could not have is no item in its hand.
    if (holdCheck && !holdCheck(c.grantedMode, c.state.held, c.givenItems.count(c.state.held) != 0)) {
        c.state.held = ITEM_NONE;
        noteRefusedIntent(c, "hand", "an item a Survival player cannot hold", now);
    }
    if (c.transitionCountdown == 0) {
        MoveWorldCheck world;
        if (const MoveRefusal why = judgeMove(c, before, now, world); why != MoveRefusal::None) {
            const double d = glm::distance(glm::dvec3(c.state.pos), glm::dvec3(before.pos));
            // Restored before setBack, which reads the place from c.state. The return leaves
            // lastInputSeq alone and skips the edits and vehicle controls of this input.
            c.state = before;
            refuseMove(c.moves, before.pos, now);
            setBack(c, why, d, now);
            return;
        }
        acceptMove(c.moves, before.pos, c.state.pos, world, now);
    }
    c.state.health = std::clamp(c.state.health, 0.0f, 100.0f);
    c.state.maxHealth = std::clamp(c.state.maxHealth, 1.0f, 100.0f);
    c.lastInputSeq = seq;
    // A discarded state earns no time: the first input the host takes after a
    // placement is judged from the placement alone.
    if (c.transitionCountdown > 0)
        c.state = before;
    // The vehicle controls follow the edits in the body, so they can be found only when the edits
    // were read to their end.
    if (readEditRequests(c, r, now))
        readVehicleControls(c, r);
}

void Host::sendWelcome(const Conn& c)
{
    ByteWriter w = gamePacket(packet::Welcome);
    w.u8(c.playerId);
    w.u32(worldSeed_);
    w.f32(c.worldSyncSpawn.x);
    w.f32(c.worldSyncSpawn.y);
    w.f32(c.worldSyncSpawn.z);
    w.u32(c.chatWire);
    // Which seat this is: a guest dropped in a silence and seated anew by its
    // next join learns that its one-time events count from the start again.
    w.u32(c.key ^ seatSalt_);
    sendPacket(c.route, w.data.data(), w.data.size());
}

void Host::dropLostAndSilent(double now)
{
    for (auto it = conns_.begin(); it != conns_.end();) {
        const bool relayGone = it->second.route.viaRelay && !transport_.hasPeer(it->second.route.relayPeer);
        // A guest whose reliable events overflowed is dropped like a silent one, however recently
        // it was heard, and the log calls both a time-out.
        const bool silent = now - it->second.lastHeard > kClientSilence || it->second.events.overflowed;
        if (!relayGone && !silent) {
            ++it;
            continue;
        }
        if (relayGone)
            logInfo("net: client %u's relay peer is gone; dropping the stale connection", it->second.playerId);
        else
            logInfo("net: client %u timed out", it->second.playerId);
        it = dropConn(it);
    }
}

void Host::runNetworkTick(double now, const PlayerState& local)
{
    const double dt = lastUpdateTime_ > 0.0 ? now - lastUpdateTime_ : 0.0;
    lastUpdateTime_ = now;
    tickAccumulator_ += dt;
    // At most one tick per 0.05 seconds. The remainder is thrown away, so a gap of 0.12 seconds
    // gives one tick and not two. Without guests the time keeps adding up, and the first one is
    // served by the next tick.
    if (tickAccumulator_ < 0.05 || conns_.empty())
        return;
    tickAccumulator_ = 0.0;
    ++networkTick_;

    std::vector<std::vector<uint8_t>> roster;
    // Sent on a change and again every 40 ticks, about two seconds, so a lost page is made good.
    if (rosterDirty_ || networkTick_ % 40 == 1) {
        rosterDirty_ = false;
        roster = buildRosterPages();
        if (transport_.mode() == DatagramTransport::Mode::RelayHost) {
            for (const std::vector<uint8_t>& page : roster)
                transport_.broadcast(page.data(), page.size());
            // One broadcast reaches the relay's guests, and emptying the list keeps the loop below
            // from sending the pages a second time. A direct host sends them there, guest by
            // guest.
            roster.clear();
        }
    }

    std::vector<Conn*> order;
    order.reserve(conns_.size());
    for (auto& [key, c] : conns_)
        order.push_back(&c);
    TransferShares syncShares, chunkShares;
    dealTransferShares(order, syncShares, chunkShares);
    uint32_t skinBudget = 4;
    // Each tick starts one guest further on, so the same guest is not always first at the shared
    // budgets: with three guests, ticks 7, 8 and 9 start at 1, 2 and 0. The list is not empty
    // here, so the remainder is defined.
    const size_t start = networkTick_ % order.size();
    for (size_t i = 0; i < order.size(); ++i) {
        Conn& c = *order[(start + i) % order.size()];
        if (c.welcomeHeld)
            continue;
        sendWorldState(c);
        sendWorldInfo(c);
        sendStoryState(c);
        sendSnapshot(c);
        // Mobs go out every second tick, but on each tick while a guest is being placed in a
        // world.
        if (networkTick_ % 2 == 0 || c.transitionCountdown != 0) {
            sendMobPages(c);
            sendMobHealth(c);
        }
        sendBloodPools(c);
        sendPlayerPages(c, local);
        for (const std::vector<uint8_t>& page : roster)
            sendPacket(c.route, page.data(), page.size());
        // Asked before the pump, which may send the last frame. Only a guest that had something
        // pending is charged, with what it used of its grant; the chunk transfers below work the
        // same way.
        const bool syncTaker = syncFramesPending(c);
        uint32_t syncBudget = syncShares.grant();
        const uint32_t syncGranted = syncBudget;
        pumpWorldSync(c, syncBudget);
        if (syncTaker)
            syncShares.spend(syncGranted - syncBudget);
        const bool chunkTaker = !c.chunkTransfers.empty();
        uint32_t chunkBudget = chunkShares.grant();
        const uint32_t chunkGranted = chunkBudget;
        pumpChunkTransfers(c, chunkBudget, now);
        if (chunkTaker)
            chunkShares.spend(chunkGranted - chunkBudget);
        pumpPortalPreview(c, now);
        pumpChat(c, now);
        pumpSkins(c, skinBudget, now);
        pumpReliableEvents(c, now);
        sendContainerPages(c);
        sendPollutionPage(c);
        // Counted in network ticks, after this tick's sends. Until it reaches 0 handleInput
        // discards the guest's states; a countdown of 4 thus lasts at least about 0.2 seconds.
        if (c.transitionCountdown > 0)
            --c.transitionCountdown;
    }
    // The host's own player is added to the guests.
    transport_.setMetadata(relayOptions_, static_cast<uint8_t>(conns_.size() + 1));
}

} // namespace tevak2::net
