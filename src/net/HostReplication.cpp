// What the host replicates to every client: the roster of profiles, the player
// states read from the inputs and sent out in pages, and the edit log with the
// snapshot pages that carry it until each client acknowledges it.

#include "net/Host.h"

#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace tevak2::net {

namespace {

// Turns client inputs into host state and sends that state back out. Player states are checked,
// stored on the connection and paged to the other clients. Edit requests are filtered by
// readEditRequests and queued until the game drains them; what the game then records goes into one
// log with rising ids. sendSnapshot sends each client the log entries past its cursor, and the
// cursor moves only when a later input acknowledges them, so lost pages are repeated. Instanced
// dimensions add a group check to almost every step, because the same dimension number there can
// mean separate places.
constexpr uint8_t kHostDungeonDim = 10;
constexpr uint8_t kHostPocketDim = 13;
constexpr size_t kHostRosterPerPage = 12;
constexpr size_t kHostStatesPerPage = 8;
constexpr size_t kEditsPerSnapshotPage = 48;
// 384 edits fill 8 pages of 48, the most one sendSnapshot call sends.
constexpr size_t kSnapshotEditCap = 384;
// Sequence 4, three coordinates 12, block 2, state 1, held item 2 and mode 1 make 22. This must
// follow the reads in readEditRequests, since readCarriedItems skips edits by this size.
constexpr size_t kHostEditRequestBytes = 22;
constexpr size_t kVehicleControlBytes = 13; // the vehicle, steering, throttle and buttons
constexpr uint32_t kHostEditsPerWindow = 30;
// How long a placement waits for the pack to hold its block before it is judged.
constexpr double kPackWaitSeconds = 1.5;
constexpr int32_t kEditCoordLimit = 30000000;
constexpr uint16_t kEditBlockMax = 447;
// How long after a move the host still takes edits made in the world the guest
// left: long enough for a few resends over a lossy path.
constexpr double kLeftWorldEditSeconds = 4.0;
constexpr double kStateSpawnReach = 100000.0;
constexpr float kRideMoveMax = 80.0f;

// In these dimensions an equal number does not mean the same place: players share one only through
// an equal nonzero group.
bool hostInstanceDim(uint8_t dim)
{
    return dim == kHostDungeonDim || dim == kHostPocketDim;
}

void writeRosterText(ByteWriter& w, const std::string& text)
{
    w.u16(static_cast<uint16_t>(text.size()));
    w.data.insert(w.data.end(), text.begin(), text.end());
}

struct EditCellHash {
    // Casting to unsigned first makes negative coordinates and overflow wrap in a defined way. Two
    // cells with the same hash are still told apart by comparing the vectors.
    size_t operator()(const glm::ivec3& p) const
    {
        return static_cast<size_t>(static_cast<uint32_t>(p.x) * 73856093u ^ static_cast<uint32_t>(p.y) * 19349663u ^
                                   static_cast<uint32_t>(p.z) * 83492791u);
    }
};

} // namespace

void Host::setLocalProfile(const std::string& name, const std::string& pronouns, const std::string& politics)
{
    // Cleaned before the comparison, so a change that cleaning removes does not mark the roster
    // dirty.
    const std::string n = sanitizeProfileText(name, 32);
    const std::string p = sanitizeProfileText(pronouns, kMaxPronounsLen);
    const std::string q = sanitizeProfileText(politics, kMaxPoliticsLen);
    if (n == localName_ && p == localPronouns_ && q == localPolitics_)
        return;
    localName_ = n;
    localPronouns_ = p;
    localPolitics_ = q;
    rosterDirty_ = true;
}

Host::SessionInfo Host::sessionInfo() const
{
    return rosterInfo_;
}

void Host::setSessionInfo(const SessionInfo& info)
{
    rosterInfo_ = info;
}

std::vector<PlayerProfile> Host::profiles() const
{
    std::vector<PlayerProfile> out;
    out.reserve(conns_.size() + 1);
    // Id 0 is the host itself, listed first.
    out.push_back({0, localName_, localPronouns_, localPolitics_});
    for (const auto& [key, c] : conns_)
        out.push_back({c.playerId, c.name, c.pronouns, c.politics});
    return out;
}

std::vector<std::vector<uint8_t>> Host::buildRosterPages() const
{
    const std::vector<PlayerProfile> all = profiles();
    // Rounds up: 13 profiles give (13 + 11) / 12 = 2 pages, the second holding one.
    const size_t pages = std::max<size_t>(1, (all.size() + kHostRosterPerPage - 1) / kHostRosterPerPage);
    std::vector<std::vector<uint8_t>> out;
    out.reserve(pages);
    for (size_t p = 0; p < pages; ++p) {
        ByteWriter w = gamePacket(packet::RosterPage);
        w.u32(networkTick_);
        w.u16(static_cast<uint16_t>(p));
        w.u16(static_cast<uint16_t>(pages));
        w.u8(rosterInfo_.spawnBiome);
        w.u8(rosterInfo_.defaultGameMode);
        const size_t first = p * kHostRosterPerPage;
        const size_t count = std::min(kHostRosterPerPage, all.size() - first);
        w.u16(static_cast<uint16_t>(count));
        for (size_t i = first; i < first + count; ++i) {
            w.u8(all[i].id);
            writeRosterText(w, all[i].name);
            writeRosterText(w, all[i].pronouns);
            writeRosterText(w, all[i].politics);
        }
        out.push_back(std::move(w.data));
    }
    return out;
}

bool Host::sameInstance(uint8_t dim, uint32_t group, uint8_t otherDim, uint32_t otherGroup) const
{
    // Group 0 means no group, so two players without one are not together even in the same
    // dimension.
    return dim == otherDim && group != 0 && group == otherGroup;
}

void Host::sendPlayerPages(const Conn& r, const PlayerState& local)
{
    std::vector<const PlayerState*> list;
    list.reserve(conns_.size() + 1);
    // A copy, because the id and dimension are overwritten. It must outlive the page loop, which
    // reads it through a pointer in the list.
    PlayerState hostState = local;
    hostState.id = 0;
    hostState.dimension = hostDimension_;
    if (localBody_ &&
        (!hostInstanceDim(hostDimension_) || sameInstance(r.dimension, r.dungeonGroup, hostDimension_, hostDungeonGroup_)))
        list.push_back(&hostState);
    for (const auto& [key, c] : conns_) {
        // The receiver does not get its own state back, and a client whose welcome is held is not
        // shown to others yet.
        if (c.key == r.key || c.welcomeHeld)
            continue;
        // Outside instanced dimensions the state goes out whatever dimension the receiver is in.
        if (hostInstanceDim(c.state.dimension) && !sameInstance(r.dimension, r.dungeonGroup, c.state.dimension, c.dungeonGroup))
            continue;
        list.push_back(&c.state);
    }
    // An empty list still makes one page with a count of zero.
    const size_t pages = std::max<size_t>(1, (list.size() + kHostStatesPerPage - 1) / kHostStatesPerPage);
    for (size_t p = 0; p < pages; ++p) {
        ByteWriter w = gamePacket(packet::PlayerPage);
        w.u32(networkTick_);
        w.u16(static_cast<uint16_t>(p));
        w.u16(static_cast<uint16_t>(pages));
        const size_t first = p * kHostStatesPerPage;
        const size_t count = list.empty() ? 0 : std::min(kHostStatesPerPage, list.size() - first);
        w.u16(static_cast<uint16_t>(count));
        for (size_t i = first; i < first + count; ++i)
            writePlayerState(w, *list[i]);
        sendPacket(r.route, w.data.data(), w.data.size());
    }
}

void Host::recordEdit(int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state)
{
    recordEdit(hostDimension_, x, y, z, block, state);
}

void Host::recordEdit(uint8_t dim, int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state)
{
    // The leading 0 is a placeholder id that appendEdit replaces. The last two zeros are the
    // target client and the group, meaning everyone in the dimension.
    appendEdit({0, dim, x, y, z, block, state, 0, 0});
}

void Host::recordEditForClient(uint8_t player, uint8_t dim, int32_t x, int32_t y, int32_t z, uint16_t block,
                               uint8_t state)
{
    appendEdit({0, dim, x, y, z, block, state, player, 0});
}

void Host::recordEditForDungeonGroup(uint32_t group, int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state,
                                     uint8_t dim)
{
    // An instanced edit with neither a target nor a group would match no client in sendSnapshot.
    if (group == 0)
        return;
    appendEdit({0, dim, x, y, z, block, state, 0, group});
}

// The audience depends on the dimension: a dungeon edit goes back to its maker, a pocket edit to
// the maker's group, or to the maker alone without a group, and other edits to everyone in that
// dimension.
void Host::recordAppliedEdit(const ClientEdit& edit, uint16_t block, uint8_t state)
{
    if (edit.dimension == kHostDungeonDim) {
        recordEditForClient(edit.clientId, edit.dimension, edit.x, edit.y, edit.z, block, state);
    } else if (edit.dimension == kHostPocketDim) {
        const Conn* c = connForPlayer(edit.clientId);
        if (c != nullptr && c->dungeonGroup != 0)
            recordEditForDungeonGroup(c->dungeonGroup, edit.x, edit.y, edit.z, block, state, edit.dimension);
        else
            recordEditForClient(edit.clientId, edit.dimension, edit.x, edit.y, edit.z, block, state);
    } else {
        recordEdit(edit.dimension, edit.x, edit.y, edit.z, block, state);
    }
}

// Differs from recordAppliedEdit in pockets: the echo goes to the requesting client alone, not to
// its group.
void Host::recordEditEcho(const ClientEdit& edit, uint16_t block, uint8_t state)
{
    if (hostInstanceDim(edit.dimension))
        recordEditForClient(edit.clientId, edit.dimension, edit.x, edit.y, edit.z, block, state);
    else
        recordEdit(edit.dimension, edit.x, edit.y, edit.z, block, state);
}

void Host::appendEdit(const EditRecord& e)
{
    editLog_.push_back(e);
    // Ids rise in log order. sendSnapshot depends on this when it stops at the cursor, so append
    // here and do not reorder the log.
    editLog_.back().id = nextEditSeq_++;
    if (editLog_.size() > kEditLogLimit)
        editLog_.erase(editLog_.begin(), editLog_.begin() + kEditLogTrim);
}

std::vector<ClientEdit> Host::drainClientEdits()
{
    std::vector<ClientEdit> out;
    out.swap(clientEdits_);
    return out;
}

void Host::sendSnapshot(const Conn& c)
{
    std::vector<const EditRecord*> kept;
    std::unordered_set<glm::ivec3, EditCellHash> seen;
    // Walks from the newest edit back, so the first one met for a cell is its latest.
    for (size_t i = editLog_.size(); i-- > 0;) {
        const EditRecord& e = editLog_[i];
        if (e.id <= c.editCursor)
            break;
        if (e.dimension != c.dimension || (e.targetClient != 0 && e.targetClient != c.playerId))
            continue;
        // In an instance the edit must name this client or carry its nonzero group.
        if (hostInstanceDim(e.dimension) && e.targetClient != c.playerId &&
            (e.group == 0 || e.group != c.dungeonGroup))
            continue;
        // Older edits of a cell already seen are skipped: with ids 5 and 9 on one cell, only 9 is
        // sent.
        if (!seen.insert({e.x, e.y, e.z}).second)
            continue;
        kept.push_back(&e);
    }
    // Back to rising ids before the cut, so the cut drops the newest. Those go out after the
    // cursor moves; dropping the oldest instead would let an acknowledgement pass over them.
    std::reverse(kept.begin(), kept.end());
    if (kept.size() > kSnapshotEditCap)
        kept.resize(kSnapshotEditCap);
    // At least one page goes out without any edits, since it also carries the last request number
    // taken and the tornado.
    const size_t pages = std::max<size_t>(1, (kept.size() + kEditsPerSnapshotPage - 1) / kEditsPerSnapshotPage);
    uint32_t after = c.editCursor;
    for (size_t p = 0; p < pages; ++p) {
        ByteWriter w = gamePacket(packet::Snapshot);
        w.u32(networkTick_);
        w.u32(c.worldEpoch);
        w.u8(c.dimension);
        w.u32(c.lastEditRequestSeq);
        w.u32(c.editCursor);
        // Each page names the last id of the page before it. With a cursor of 10 and a first page
        // ending at id 70, the pages say 10 and then 70.
        w.u32(after);
        const size_t first = p * kEditsPerSnapshotPage;
        const size_t count = kept.empty() ? 0 : std::min(kEditsPerSnapshotPage, kept.size() - first);
        w.u16(static_cast<uint16_t>(count));
        for (size_t i = first; i < first + count; ++i) {
            const EditRecord& e = *kept[i];
            w.u32(e.id);
            w.i32(e.x);
            w.i32(e.y);
            w.i32(e.z);
            w.u16(e.block);
            w.u8(e.state);
            after = e.id;
        }
        writeTornado(w, replicatedWorld(c).tornado);
        sendPacket(c.route, w.data.data(), w.data.size());
    }
}

bool Host::readStateBlock(Conn& c, ByteReader& r) const
{
    // Works on a copy, so a block that fails any test leaves the stored state untouched.
    PlayerState s = c.state;
    s.id = c.playerId;
    s.dimension = c.dimension;
    if (!readPlayerStateBody(r, s))
        return false;
    // This must come before the range tests below: a NaN compared with > gives false and would
    // pass them.
    for (float v : {s.pos.x, s.pos.y, s.pos.z, s.yaw, s.health, s.maxHealth, s.solActionTime, s.solPoseA,
                    s.solPoseB, s.solSpinDeg, s.rideMove.x, s.rideMove.y})
        if (!std::isfinite(v))
            return false;
    if (s.rideJump > 1 || glm::length(s.rideMove) > kRideMoveMax)
        return false;
    if (glm::distance(glm::dvec3(s.pos), glm::dvec3(c.worldSyncSpawn)) > kStateSpawnReach)
        return false;
    c.state = s;
    return true;
}

// The reader is taken by value, so looking ahead to the end of the input does not move the
// caller's place.
void Host::readCarriedItems(PlayerState& s, ByteReader r)
{
    s.offhand = s.boots = s.head = 0xFFFF;
    if (r.remaining() < 6)
        return;
    r.u32();
    // The bytes between here and the three items: with 2 edits, 2 * 22 + 13 = 57. Unless exactly 6
    // more follow, the items stay 0xFFFF.
    const size_t rest = r.u16() * kHostEditRequestBytes + kVehicleControlBytes;
    if (r.remaining() != rest + 6)
        return;
    r.pos += rest;
    s.offhand = r.u16();
    s.boots = r.u16();
    s.head = r.u16();
}

bool Host::leftWorldStamp(const Conn& c, uint32_t epoch, uint8_t dim, double now) const
{
    // A dungeon run or a pocket is let go with the move: nothing to apply to.
    return c.leftAt >= 0.0 && now - c.leftAt <= kLeftWorldEditSeconds && epoch == c.leftEpoch &&
           dim == c.leftDimension && dim != kHostDungeonDim && dim != kHostPocketDim;
}

// An input the guest stamped with the world it was moved out of: its state is
// of no use now, its edits are judged against where the host last held it there.
void Host::handleLeftWorldInput(Conn& c, ByteReader& r, double now)
{
    // Read only to bring the reader to the edits behind it; the values are thrown away.
    PlayerState scratch;
    if (!readPlayerStateBody(r, scratch))
        return;
    readEditRequests(c, r, now, true);
}

// Returns false only when the bytes run short. Edits that are refused or held back still return
// true.
bool Host::readEditRequests(Conn& c, ByteReader& r, double now, bool leftWorld)
{
    if (r.remaining() < 6)
        return false;
    const uint32_t ack = r.u32();
    // The edit stream it acknowledges is the left world's, not this one's.
    if (!leftWorld)
        c.editCursor = std::max(c.editCursor, ack);
    const size_t count = std::min<size_t>(r.u16(), kMaxEditsPerInput);
    if (r.remaining() < count * kHostEditRequestBytes)
        return false;
    // A new window starts with the first input a second or more after the last start, and its 30
    // edits are shared by the inputs that fall in it.
    if (now - c.editWindowStart >= 1.0) {
        c.editWindowStart = now;
        c.editsInWindow = 0;
    }
    bool heldBack = false;
    bool waitsForPack = false;
    for (size_t i = 0; i < count; ++i) {
        // The whole record is read before any continue, so the next one starts at the right byte.
        ClientEdit e;
        e.seq = r.u32();
        e.x = r.i32();
        e.y = r.i32();
        e.z = r.i32();
        e.block = r.u16();
        e.state = r.u8();
        e.heldItem = r.u16();
        r.u8(); // the guest's own word on its mode; the host's record stands in
        e.gameMode = c.grantedMode;
        e.clientId = c.playerId;
        // What follows a placement that waits, waits with it: order holds.
        if (waitsForPack)
            continue;
        // Neither has a cell of the world to answer with: the line is the answer.
        if (static_cast<uint32_t>(e.y) > 255 || std::abs(static_cast<int64_t>(e.x)) >= kEditCoordLimit ||
            std::abs(static_cast<int64_t>(e.z)) >= kEditCoordLimit) {
            noteRefusedIntent(c, "edit", "at a cell outside the world", now);
            continue;
        }
        if (e.block > kEditBlockMax) {
            noteRefusedIntent(c, "edit", "of a block the game does not have", now);
            continue;
        }
        // Already taken, so this is a resend. Edits held back below do not raise this number,
        // which is why they can pass when sent again.
        if (e.seq <= c.lastEditRequestSeq)
            continue;
        // Until the host has taken the guest's state in the world it was just
        // put in, its edits there wait for the guest to send them again.
        if (c.transitionCountdown > 0 && !leftWorld)
            continue;
        if (c.editsInWindow >= kHostEditsPerWindow) {
            // Left for the guest to send again: it waits from now on.
            if (c.editsHeldSince < 0.0)
                c.editsHeldSince = now;
            heldBack = true;
            continue;
        }
        // Without a spendsPack callback no edit waits for the pack.
        if (spendsPack && spendsPack(e) && !packHolds(c, e)) {
            // The wait is timed per request number, so a resend continues the running wait instead
            // of starting a new one.
            if (c.packWaitSeq != e.seq || c.packWaitSince < 0.0) {
                c.packWaitSeq = e.seq;
                c.packWaitSince = now;
            }
            // Seen first at 10.0, a resend at 11.2 still waits. From 11.5 on the edit is queued
            // even if the pack still lacks the item, and is left for the game to judge.
            if (now - c.packWaitSince < kPackWaitSeconds) {
                // Timed from when the guest made it, as a wait for the rate is.
                if (c.editsHeldSince < 0.0)
                    c.editsHeldSince = now;
                heldBack = true;
                waitsForPack = true;
                continue;
            }
        }
        c.lastEditRequestSeq = e.seq;
        ++c.editsInWindow;
        e.dimension = leftWorld ? c.leftDimension : c.dimension;
        // Seconds since edits began to be held, or 0 when none were.
        e.heldBack = c.editsHeldSince >= 0.0 ? static_cast<float>(now - c.editsHeldSince) : 0.0f;
        clientEdits_.push_back(e);
    }
    // The clock stops only after an input in which nothing was held back.
    if (!heldBack)
        c.editsHeldSince = -1.0;
    return true;
}

bool Host::packHolds(const Conn& c, const ClientEdit& e) const
{
    const auto it = c.givenCounts.find(e.heldItem);
    const uint32_t held = it != c.givenCounts.end() ? it->second : 0;
    // The placements of the item taken in and not yet judged spend it first.
    const auto ahead = std::count_if(clientEdits_.begin(), clientEdits_.end(), [&](const ClientEdit& taken) {
        return taken.clientId == e.clientId && taken.heldItem == e.heldItem && spendsPack(taken);
    });
    // Strictly more, because this edit needs one as well: with 3 held and 2 queued it passes, with
    // 3 queued it does not.
    return held > static_cast<uint32_t>(ahead);
}

const Host::Conn* Host::connForPlayer(uint8_t id) const
{
    for (const auto& [key, c] : conns_)
        if (c.playerId == id)
            return &c;
    return nullptr;
}

void Host::rebuildPlayerLists()
{
    clientStates_.clear();
    players_.clear();
    remotePlayers.clear();
    for (const auto& [key, c] : conns_) {
        if (c.welcomeHeld)
            continue; // not in the world yet
        // This list has each admitted client; the two below leave out those in an instance the
        // host is not in.
        clientStates_.push_back(c.state);
        // Set on the list's copy; the connection's own state keeps its velocity.
        clientStates_.back().vel = judgedVelocity(c.moves, lastUpdateTime_);
        if (hostInstanceDim(c.dimension) && !sameInstance(hostDimension_, hostDungeonGroup_, c.dimension, c.dungeonGroup))
            continue;
        players_.push_back(clientStates_.back());
        remotePlayers.push_back(remoteFrom(c.state));
    }
}

bool Host::sameClientWorld(uint8_t a, uint8_t b) const
{
    auto side = [this](uint8_t id, uint8_t& dim, uint32_t& group) {
        if (id == 0) {
            dim = hostDimension_;
            group = hostDungeonGroup_;
            return;
        }
        const Conn* c = connForPlayer(id);
        dim = c != nullptr ? c->dimension : 255;
        group = c != nullptr ? c->dungeonGroup : 0;
    };
    uint8_t da = 255, db = 255;
    uint32_t ga = 0, gb = 0;
    side(a, da, ga);
    side(b, db, gb);
    // 255 stands for an unknown client. Without this test two unknown ids would count as sharing a
    // world.
    if (da == 255 || db == 255 || da != db)
        return false;
    return !hostInstanceDim(da) || (ga != 0 && ga == gb);
}

uint8_t Host::clientDimension(uint8_t client) const
{
    const Conn* c = connForPlayer(client);
    // An unknown client gives 0 here, not the 255 that sameClientWorld uses.
    return c != nullptr ? c->dimension : 0;
}

uint32_t Host::clientWorldEpoch(uint8_t client) const
{
    const Conn* c = connForPlayer(client);
    return c != nullptr ? c->worldEpoch : 0;
}

void Host::setClientDungeonGroup(uint8_t player, uint32_t group)
{
    for (auto& [key, c] : conns_)
        if (c.playerId == player)
            c.dungeonGroup = group;
    // Rebuilt at once, because the group decides whether the host's player lists include this
    // client.
    rebuildPlayerLists();
}

} // namespace tevak2::net
