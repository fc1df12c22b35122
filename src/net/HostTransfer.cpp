// Terrain to the clients: chunk requests, framed and acknowledged chunk
// transfers, pristine notices, and the whole-world sync after a join or a
// transition, all within shared per-tick frame budgets.

#include "net/Host.h"

#include "net/TransferShares.h"
#include "net/WireCodecs.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace tevak2::net {

namespace {

// How long after asking for a chunk a guest's body may wait there for it: its
// own game may still be making a chunk the host said is as generated.
constexpr double kGroundAskWindow = 10.0;
// Bounds the map of asks per connection. At the cap stale entries are swept, and if that frees no
// room the new ask goes unrecorded.
constexpr size_t kGroundAsksKept = 1024;

// The wait runs from the first ask: asking again and again holds no body up
// for longer. Only once a whole window has passed without the wait does a new
// ask start another (a guest back over ground its game let go of).
void noteGroundAsked(Host::Conn& c, ChunkPos pos)
{
    // An ask from another world epoch or dimension is stale at once, otherwise after two windows.
    // Asked at second 100, a body may wait until 110; asks between 110 and 120 change nothing, and
    // one at 120.5 starts a new wait. The clock is c.lastHeard, so the times stored here and the
    // now given to awaitsGround must share one time base.
    const auto stale = [&c](const Host::Conn::GroundAsk& a) {
        return a.epoch != c.worldEpoch || a.dimension != c.dimension || c.lastHeard - a.at > 2.0 * kGroundAskWindow;
    };
    // The sweep walks the whole map, so it is put off until the map is full.
    if (c.groundAsked.size() >= kGroundAsksKept)
        std::erase_if(c.groundAsked, [&stale](const auto& entry) { return stale(entry.second); });
    const auto it = c.groundAsked.find(pos);
    if (it != c.groundAsked.end() && !stale(it->second))
        return;
    if (c.groundAsked.size() < kGroundAsksKept)
        c.groundAsked[pos] = {c.worldEpoch, c.dimension, c.lastHeard};
}


// Chunk bytes per frame. A frame's offset is its index times this, so each frame but the last must
// be full. The fields pumpChunkTransfers writes before the data take 27 bytes more.
constexpr size_t kHostChunkFramePayload = 1171;
constexpr size_t kHostSyncFramePayload = 1179;
// One queue serves all clients, so this limit is shared between them.
constexpr size_t kHostChunkQueueLimit = 512;
constexpr size_t kHostTransfersPerConn = 96;
// How many frames past the last acknowledged one may be under way for a single chunk.
constexpr uint32_t kHostChunkWindow = 4;
constexpr uint32_t kHostSyncWindow = 8;
// Frames per network tick for all connections together, however many there
// are: the host's upload stays near 100 KB a tick.
constexpr uint32_t kSyncFramesPerTick = 64;
// With the sync frames above this makes 64 * 1179 + 16 * 1171 = 94192 bytes of terrain data a
// tick, headers not counted.
constexpr uint32_t kChunkFramesPerTick = 16;
constexpr double kHostResendAfter = 0.25;
// Seconds without a newly acknowledged frame before a transfer is given up. Time spent waiting for
// a share of the budget counts too.
constexpr double kHostChunkStall = 8.0;
// In chunks: 1875000 * 16 is 30 million blocks from the origin on either axis.
constexpr int32_t kHostChunkCoordLimit = 1875000;
constexpr int32_t kHostChunkReach = 128;

// Rounds up and never gives 0: with a payload of 1171, sizes 0 and 1171 take one frame and 1172
// takes two. Empty data still gets one empty frame, so the receiver has something to acknowledge
// and the transfer can end.
uint32_t hostFramesFor(size_t size, size_t payload)
{
    return static_cast<uint32_t>(std::max<size_t>(1, (size + payload - 1) / payload));
}

} // namespace

TransferShares TransferShares::forTick(uint32_t takers, uint32_t total)
{
    TransferShares s;
    s.left = total;
    s.takers = takers;
    return s;
}

// Divides what is left among those still to come, so an unused share passes on. With 16 frames and
// 3 takers the first is granted 5; if it spends 5, the next gets 11 / 2 = 5 and the last gets the
// remaining 6. If the first spends just 1, the second gets 15 / 2 = 7. When takers outnumber
// frames each is granted 1 until none are left.
uint32_t TransferShares::grant() const
{
    if (left == 0)
        return 0;
    return takers <= 1 ? left : std::max<uint32_t>(1, left / takers);
}

// Must follow each grant, even with 0 used, or the taker count stays too high and later shares
// come out too small. The min keeps the unsigned remainder from wrapping.
void TransferShares::spend(uint32_t used)
{
    left -= std::min(used, left);
    if (takers > 0)
        --takers;
}

// Matches the conditions under which pumpWorldSync works, and also asks for an unacknowledged
// frame: a fully acknowledged sync needs just its end packet, which costs no budget, so it must
// not take a share.
bool syncFramesPending(const Host::Conn& c)
{
    return c.transitionCountdown == 0 && c.syncing && !c.syncDone && c.syncBlob && c.syncEpoch == c.worldEpoch &&
           c.syncDimension == c.dimension && c.syncAcked < c.syncFrameCount;
}

// Counts the takers before anything is sent, so the shares hold for one tick and both outputs are
// overwritten. A connection counts once however many chunks it is fetching.
void dealTransferShares(const std::vector<Host::Conn*>& conns, TransferShares& sync, TransferShares& chunks)
{
    uint32_t syncing = 0, fetching = 0;
    for (const Host::Conn* c : conns) {
        syncing += syncFramesPending(*c) ? 1 : 0;
        fetching += c->chunkTransfers.empty() ? 0 : 1;
    }
    sync = TransferShares::forTick(syncing, kSyncFramesPerTick);
    chunks = TransferShares::forTick(fetching, kChunkFramesPerTick);
}

Host::Conn* Host::connForPlayer(uint8_t id)
{
    for (auto& [key, c] : conns_)
        if (c.playerId == id)
            return &c;
    return nullptr;
}

// The limit on the coordinates comes first, then a square of 128 chunks around the player. A
// player at x = 100 stands in chunk 6 and may ask for chunks -122 to 134 on that axis. The
// distance is taken in doubles, so a position that is not finite makes the comparisons false and
// the request is refused.
bool Host::chunkRequestAllowed(const Conn& c, ChunkPos pos)
{
    if (pos.x < -kHostChunkCoordLimit || pos.x > kHostChunkCoordLimit || pos.z < -kHostChunkCoordLimit ||
        pos.z > kHostChunkCoordLimit)
        return false;
    const double cx = std::floor(static_cast<double>(c.state.pos.x) / 16.0);
    const double cz = std::floor(static_cast<double>(c.state.pos.z) / 16.0);
    return std::abs(pos.x - cx) <= kHostChunkReach && std::abs(pos.z - cz) <= kHostChunkReach;
}

bool Host::awaitsGround(const Conn& c, const glm::vec3& pos, double now)
{
    // Converting a NaN or infinity to an integer is undefined, so this has to come before the
    // casts.
    if (!std::isfinite(pos.x) || !std::isfinite(pos.z))
        return false;
    // Floor before the shift keeps negative positions in the right chunk: -0.5 becomes block -1
    // and chunk -1, where a plain cast would give block 0 and chunk 0.
    const ChunkPos at{static_cast<int32_t>(std::floor(pos.x)) >> 4, static_cast<int32_t>(std::floor(pos.z)) >> 4};
    // A running transfer counts however old the ask is; the window below covers the time before
    // one starts and chunks announced as pristine.
    if (c.chunkTransfers.count(at) != 0)
        return true;
    const auto it = c.groundAsked.find(at);
    return it != c.groundAsked.end() && it->second.epoch == c.worldEpoch && it->second.dimension == c.dimension &&
           now - it->second.at <= kGroundAskWindow;
}

void Host::handleChunkRequest(Conn& c, ByteReader& r)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    // The count is the sender's claim, so it is capped here, and the loop also stops when fewer
    // than the 8 bytes of one position remain.
    const size_t n = std::min<size_t>(r.u16(), kMaxChunksPerRequest);
    if (c.transitionCountdown != 0 || epoch != c.worldEpoch || dim != c.dimension)
        return;
    for (size_t i = 0; i < n && r.remaining() >= 8; ++i) {
        ChunkPos pos;
        pos.x = r.i32();
        pos.z = r.i32();
        if (!chunkRequestAllowed(c, pos))
            continue;
        // Noted before the duplicate and queue checks, so the body may wait on this ground even if
        // the request itself is not queued.
        noteGroundAsked(c, pos);
        if (c.chunkTransfers.count(pos) != 0)
            continue;
        // A guest may repeat an ask while the first still waits; a second entry would have the
        // same chunk answered twice.
        const bool queued = std::any_of(chunkRequests_.begin(), chunkRequests_.end(), [&](const InChunkRequest& q) {
            return q.clientId == c.playerId && q.dimension == c.dimension && q.cp == pos;
        });
        if (queued)
            continue;
        // The remaining positions would meet the same full queue, so the packet is left here.
        // Nothing is kept of them, and the guest has to ask again.
        if (chunkRequests_.size() >= kHostChunkQueueLimit)
            return;
        chunkRequests_.push_back({c.playerId, c.dimension, pos});
    }
}

// The swap hands over the whole batch and leaves the member empty, so each request is given out
// once.
std::vector<InChunkRequest> Host::drainChunkRequests()
{
    std::vector<InChunkRequest> out;
    out.swap(chunkRequests_);
    return out;
}

// Records a transfer and sends nothing yet; pumpChunkTransfers cuts and sends the frames. A chunk
// already under way keeps its first bytes and the new ones are dropped, since mixing frames of two
// snapshots would give a broken chunk.
void Host::sendChunk(uint8_t client, ChunkPos pos, const std::vector<uint8_t>& bytes)
{
    Conn* c = connForPlayer(client);
    if (c == nullptr || c->chunkTransfers.count(pos) != 0 || c->chunkTransfers.size() >= kHostTransfersPerConn)
        return;
    Conn::ChunkTransfer t;
    t.data = std::make_shared<const std::vector<uint8_t>>(bytes);
    // The guest must echo this number in its acknowledgements, so one left over from a transfer
    // with another base is ignored by handleChunkAck.
    t.baseEditId = lastEditSeq();
    t.epoch = c->worldEpoch;
    t.dimension = c->dimension;
    t.frameCount = hostFramesFor(bytes.size(), kHostChunkFramePayload);
    // Starts the stall clock at queueing, as no frame has been acknowledged yet.
    t.lastProgressTime = lastUpdateTime_;
    c->chunkTransfers.emplace(pos, std::move(t));
}

// Goes out at once as one packet outside the frame budget. No transfer is recorded, so nothing
// here repeats it if it is lost; a new request from the guest has to bring another.
void Host::sendPristineChunk(uint8_t client, ChunkPos pos)
{
    const Conn* c = connForPlayer(client);
    if (c == nullptr)
        return;
    ByteWriter w = gamePacket(packet::PristineChunk);
    w.u32(c->worldEpoch);
    w.u8(c->dimension);
    w.i32(pos.x);
    w.i32(pos.z);
    sendPacket(c->route, w.data.data(), w.data.size());
}

size_t Host::pendingChunkTransfers(uint8_t client) const
{
    const Conn* c = connForPlayer(client);
    return c != nullptr ? c->chunkTransfers.size() : 0;
}

// Sends a sliding window per chunk and goes back when acknowledgements stop. Of 10 frames, 0 to 3
// go first; an acknowledgement of 2 moves the end to 6, so 4 and 5 follow. If 0.25 seconds then
// pass without another, sending restarts at frame 2. The budget is the caller's and is lowered by
// one per frame.
void Host::pumpChunkTransfers(Conn& c, uint32_t& budget, double now)
{
    // Runs before the budget check, so finished and stalled transfers leave their slots even in a
    // tick with no frames to spend.
    for (auto it = c.chunkTransfers.begin(); it != c.chunkTransfers.end();) {
        const Conn::ChunkTransfer& t = it->second;
        if (!t.data || t.acked >= t.frameCount) {
            it = c.chunkTransfers.erase(it);
        } else if (now - t.lastProgressTime > kHostChunkStall) {
            logWarn("net: chunk (%d,%d) for client %u stalled; dropping the transfer", it->first.x, it->first.z,
                    c.playerId);
            it = c.chunkTransfers.erase(it);
        } else {
            ++it;
        }
    }
    if (budget == 0 || c.chunkTransfers.empty())
        return;
    // The chunks nearest the player first: the ground under a joining player
    // arrives before the edge of its view.
    const int32_t px = static_cast<int32_t>(std::floor(c.state.pos.x / 16.0f));
    const int32_t pz = static_cast<int32_t>(std::floor(c.state.pos.z / 16.0f));
    std::vector<std::pair<int64_t, ChunkPos>> order;
    order.reserve(c.chunkTransfers.size());
    for (const auto& [pos, t] : c.chunkTransfers) {
        // Held in 64 bits because the square of a difference above 46340 no longer fits in 32.
        const int64_t dx = pos.x - px, dz = pos.z - pz;
        order.push_back({dx * dx + dz * dz, pos});
    }
    // Equal distances are ordered by x and z, so the same chunk keeps its turn from tick to tick
    // instead of several advancing by halves.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first, a.second.x, a.second.z) < std::tie(b.first, b.second.x, b.second.z);
    });
    for (const auto& [distance, pos] : order) {
        if (budget == 0)
            break;
        // Cannot miss: the order was built from this map and nothing has been erased since.
        Conn::ChunkTransfer& t = c.chunkTransfers.find(pos)->second;
        t.nextFrame = std::max(t.nextFrame, t.acked);
        const uint32_t end = std::min(t.frameCount, t.acked + kHostChunkWindow);
        if (t.nextFrame >= end) {
            // The window is full and its frames may still be on their way, so this chunk waits
            // while farther ones use the budget.
            if (t.lastSendTime >= 0.0 && now - t.lastSendTime < kHostResendAfter)
                continue;
            t.nextFrame = t.acked;
        }
        // The budget may cut a window short. With 3 frames left of a window of 4, nextFrame stops
        // below the end and the fourth goes next tick without the resend delay.
        const uint32_t last = std::min(t.nextFrame + budget, end);
        const size_t size = t.data->size();
        for (uint32_t f = t.nextFrame; f < last; ++f) {
            const size_t from = static_cast<size_t>(f) * kHostChunkFramePayload;
            // The last frame carries the rest: 3000 bytes make 3 frames, and frame 2 starts at
            // 2342 and holds 658. Empty data gives length 0.
            const size_t length = from >= size ? 0 : std::min(kHostChunkFramePayload, size - from);
            ByteWriter w = gamePacket(packet::ChunkFrame);
            w.u32(t.epoch);
            w.u8(t.dimension);
            w.i32(pos.x);
            w.i32(pos.z);
            w.u32(f);
            w.u32(t.frameCount);
            w.u32(t.baseEditId);
            w.u16(static_cast<uint16_t>(length));
            w.data.insert(w.data.end(), t.data->begin() + from, t.data->begin() + from + length);
            sendPacket(c.route, w.data.data(), w.data.size());
            --budget;
        }
        if (last > t.nextFrame) {
            t.nextFrame = last;
            t.lastSendTime = now;
        }
    }
}

// The received value is a running count, so 3 means frames 0 to 2 have arrived. One lost
// acknowledgement is therefore made good by the next.
void Host::handleChunkAck(Conn& c, ByteReader& r, double now)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    ChunkPos pos;
    pos.x = r.i32();
    pos.z = r.i32();
    const uint32_t received = r.u32();
    const uint32_t base = r.u32();
    if (c.transitionCountdown != 0 || epoch != c.worldEpoch || dim != c.dimension)
        return;
    auto it = c.chunkTransfers.find(pos);
    if (it == c.chunkTransfers.end())
        return;
    Conn::ChunkTransfer& t = it->second;
    if (t.epoch != epoch || t.dimension != dim || t.baseEditId != base)
        return;
    // Packets can overtake each other, so a late, smaller count must not move the window back.
    const uint32_t reached = std::max(received, t.acked);
    const uint32_t acked = std::min(t.frameCount, reached);
    // Just a higher count resets the stall clock; repeating the same one does not keep a stuck
    // transfer alive.
    if (acked > t.acked)
        t.lastProgressTime = now;
    t.acked = acked;
    // After a restart from the acknowledged frame, this skips frames that turn out to have arrived
    // the first time.
    t.nextFrame = std::max(t.nextFrame, acked);
    if (reached >= t.frameCount)
        c.chunkTransfers.erase(it);
}

// Hands out each waiting client once; one in the middle of a transition keeps its flag for a later
// call. With the flag cleared, clientSyncing no longer reports the client until beginWorldSync
// runs, unless an earlier sync is still going.
std::vector<uint8_t> Host::takeClientsAwaitingSync()
{
    std::vector<uint8_t> out;
    for (auto& [key, c] : conns_) {
        if (c.awaitingSync && c.transitionCountdown == 0) {
            c.awaitingSync = false;
            out.push_back(c.playerId);
        }
    }
    return out;
}

void Host::beginWorldSync(uint8_t client, std::vector<uint8_t> blob, float timeOfDay, float rain)
{
    Conn* c = connForPlayer(client);
    if (c == nullptr)
        return;
    // Taken before the blob may be moved into the cache, after which its own size would no longer
    // tell.
    const size_t size = blob.size();
    const uint8_t slot = c->dimension < worldBlobCache_.size() ? c->dimension : 0;
    std::shared_ptr<const std::vector<uint8_t>>& cached = worldBlobCache_[slot];
    // Clients given identical bytes share one copy. The test is on content, so the slot number
    // affects reuse and never which bytes are sent. Replacing the cached pointer leaves running
    // syncs on the blob they hold.
    if (!cached || *cached != blob)
        cached = std::make_shared<const std::vector<uint8_t>>(std::move(blob));
    c->syncBlob = cached;
    c->syncEpoch = c->worldEpoch;
    c->syncDimension = c->dimension;
    c->syncFrameCount = hostFramesFor(size, kHostSyncFramePayload);
    c->syncAcked = 0;
    c->syncNext = 0;
    // A negative time means nothing was sent yet, so the pump does not wait for the resend delay.
    c->syncLastSend = -1.0;
    c->worldSyncTime = timeOfDay;
    c->worldSyncRain = rain;
    c->syncBaseEditId = lastEditSeq();
    c->syncing = true;
    c->syncDone = false;
    logInfo("net: world sync to client %u (%zu bytes, %u frames)", client, size, c->syncFrameCount);
}

bool Host::clientSyncing(uint8_t client) const
{
    const Conn* c = connForPlayer(client);
    return c != nullptr && (c->awaitingSync || (c->syncing && !c->syncDone));
}

void Host::sendSyncComplete(const Conn& c)
{
    ByteWriter w = gamePacket(packet::WorldSyncEnd);
    w.u32(c.syncEpoch);
    w.u8(c.syncDimension);
    sendPacket(c.route, w.data.data(), w.data.size());
}

void Host::pumpWorldSync(Conn& c, uint32_t& budget)
{
    if (c.transitionCountdown != 0 || !c.syncing || c.syncDone || !c.syncBlob || c.syncEpoch != c.worldEpoch ||
        c.syncDimension != c.dimension)
        return;
    const double now = lastUpdateTime_;
    // Comes before the budget check, so a finished sync closes even in a tick without frames. A
    // lost end packet is made good by handleWorldSyncStatus.
    if (c.syncAcked >= c.syncFrameCount) {
        sendSyncComplete(c);
        c.syncing = false;
        c.syncDone = true;
        c.syncBlob.reset();
        logInfo("net: world sync to client %u complete", c.playerId);
        return;
    }
    const std::vector<uint8_t>& blob = *c.syncBlob;
    // The guest needs the frame count and size from this packet, so it is repeated until the first
    // frames go out and again after each quiet 0.25 seconds. It costs no budget.
    if (c.syncNext == 0 || c.syncLastSend < 0.0 || now - c.syncLastSend >= kHostResendAfter) {
        ByteWriter w = gamePacket(packet::WorldSyncBegin);
        w.u32(c.syncEpoch);
        w.u8(c.syncDimension);
        w.u32(c.syncFrameCount);
        w.u32(static_cast<uint32_t>(blob.size()));
        w.f32(c.worldSyncTime);
        w.f32(c.worldSyncRain);
        w.f32(c.worldSyncSpawn.x);
        w.f32(c.worldSyncSpawn.y);
        w.f32(c.worldSyncSpawn.z);
        w.u32(c.syncBaseEditId);
        sendPacket(c.route, w.data.data(), w.data.size());
    }
    if (budget == 0)
        return;
    c.syncNext = std::max(c.syncNext, c.syncAcked);
    // The same window and restart as for chunks, with 8 frames: with 5 acknowledged, frames up to
    // index 12 may be out.
    const uint32_t end = std::min(c.syncFrameCount, c.syncAcked + kHostSyncWindow);
    if (c.syncNext >= end) {
        if (c.syncLastSend >= 0.0 && now - c.syncLastSend < kHostResendAfter)
            return;
        c.syncNext = c.syncAcked;
    }
    const uint32_t last = std::min(c.syncNext + budget, end);
    for (uint32_t f = c.syncNext; f < last; ++f) {
        const size_t from = static_cast<size_t>(f) * kHostSyncFramePayload;
        const size_t length = from >= blob.size() ? 0 : std::min(kHostSyncFramePayload, blob.size() - from);
        ByteWriter w = gamePacket(packet::WorldSyncFrame);
        w.u32(c.syncEpoch);
        w.u8(c.syncDimension);
        w.u32(f);
        w.u32(c.syncFrameCount);
        w.u16(static_cast<uint16_t>(length));
        w.data.insert(w.data.end(), blob.begin() + from, blob.begin() + from + length);
        sendPacket(c.route, w.data.data(), w.data.size());
        --budget;
    }
    if (last > c.syncNext) {
        c.syncNext = last;
        c.syncLastSend = now;
    }
}

void Host::handleWorldSyncStatus(Conn& c, ByteReader& r)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint32_t received = r.u32();
    if (c.transitionCountdown != 0 || epoch != c.worldEpoch || dim != c.dimension || epoch != c.syncEpoch ||
        dim != c.syncDimension)
        return;
    // A count above the total is ignored here, where a chunk's would be clamped, and the epoch
    // checks above keep a status for an earlier world from moving this sync.
    if (c.syncing && received > c.syncAcked && received <= c.syncFrameCount) {
        c.syncAcked = received;
        c.syncNext = std::max(c.syncNext, received);
    }
    // A guest still reporting after the end has probably missed the end packet, so it is sent
    // again.
    if (c.syncDone)
        sendSyncComplete(c);
}

} // namespace tevak2::net
