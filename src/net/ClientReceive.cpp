// The joining client's update: the receive loop, the reliable envelope, the
// dispatch of host messages to their handlers, and the timers of everything
// the client sends on its own. Every refusal is silent and changes nothing.

#include "net/Client.h"

#include "net/GamePackets.h"
#include "net/WireCodecs.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2::net {

namespace {

// Sizes the buffer update fills per message; a deferred packet longer than this would be cut to it
// before dispatch sees it.
constexpr size_t kReceiveBuffer = 1464;
// Seconds without a datagram from the host before runTimers starts joining again. The other
// intervals here are in seconds too, on the clock passed to update.
constexpr double kHostSilence = 5.0;
constexpr double kJoinInterval = 0.4;
constexpr double kInputInterval = 0.05;
constexpr double kTransitionWindow = 0.75;
constexpr double kChunkStall = 12.0;
constexpr double kCompletedChunkMemory = 2.0;
constexpr double kAckInterval = 0.1;
constexpr size_t kMaxChunkTransfers = 4096;
constexpr size_t kMaxChunkBytes = 16u << 20;
constexpr size_t kMaxWorldSyncBytes = 512u << 20;
constexpr uint32_t kMaxWorldSyncFrames = 1u << 20;
// How far ahead of the last released sequence an envelope may be and still be buffered, so at most
// eight wait for a gap to fill.
constexpr uint32_t kReliableWindow = 8;
constexpr size_t kMaxEditPages = 32;
constexpr size_t kMaxLiveMobs = 448;
constexpr uint16_t kBlockIdLimit = 448;

// Minimum payloads (after the two header bytes) of the handled types.
struct ClientMinimum {
    uint8_t type;
    uint16_t bytes;
};
// dispatch refuses a type that is not listed here, so a new message needs an entry before its case
// can be reached. The handlers read their fixed fields without checking the length again and rely
// on these numbers: Snapshot's 23 is five u32, one u8 and one u16. ReliableEnvelope and
// HostDimensionState are checked on paths of their own, before the table is asked.
constexpr ClientMinimum kClientMinimums[] = {
    {packet::Welcome, 21},       {packet::Snapshot, 23},           {packet::MobFragment, 15},
    {packet::WorldSyncBegin, 37}, {packet::WorldSyncFrame, 15},    {packet::WorldSyncEnd, 5},
    {packet::ChunkFrame, 27},    {packet::PlayerPage, 10},         {packet::HostDimensionState, 23},
    {packet::RosterPage, 14},    {packet::PristineChunk, 13},      {packet::DimensionWorldState, 23},
    {packet::DimensionTransition, 4},
    {packet::Hurt, 22},          {packet::Loot, 8},                {packet::CageCaptureResult, 1},
    {packet::CageReleaseResult, 1}, {packet::AnimalFeedResult, 1}, {packet::VehicleResult, 11},
    {packet::AdminAction, 17},   {packet::GameplayResult, 12},     {packet::StackGrant, 9},
    {packet::ContainerStates, 1}, {packet::PollutionStates, 1},    {packet::DodivuvState, 8},
    {packet::ArkState, 1},       {packet::ArkDepositReceipt, 18},
    {packet::ChatLine, 11},      {packet::SkinFrame, 22},          {packet::SkinAck, 18},
    {packet::PortalPreviewFrame, 14}, {packet::JoinRefused, 1},     {packet::MobHealth, 11},
    {packet::BloodPools, 12},
};

// Returns -1 for a type without an entry, which dispatch treats as a refusal.
int clientMinimum(uint8_t type)
{
    for (const ClientMinimum& m : kClientMinimums)
        if (m.type == type)
            return m.bytes;
    return -1;
}

// A negative lastSent stands for "not sent yet" and makes the send due at once; otherwise a full
// interval must have passed.
bool due(double lastSent, double now, double interval)
{
    return lastSent < 0.0 || now - lastSent >= interval;
}

bool finiteAll(std::initializer_list<float> values)
{
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The finite tests matter for the velocity, since a NaN compares false with "> 500" and would pass
// the range test alone. Limits are on magnitude, so negative values inside them are accepted.
bool tornadoInBounds(const TornadoState& t)
{
    const glm::vec3& v = t.velocity;
    if (!cataclysmPositionValid(t.pos) || !finiteAll({v.x, v.y, v.z}) || std::abs(v.x) > 500.0f ||
        std::abs(v.y) > 500.0f || std::abs(v.z) > 500.0f)
        return false;
    if (!finiteAll({t.rotation, t.radius, t.targetRadius, t.height, t.intensity, t.secondsRemaining, t.ageSeconds}))
        return false;
    return std::abs(t.rotation) <= 1000000.0f && std::abs(t.radius) <= 4096.0f &&
           std::abs(t.targetRadius) <= 4096.0f && std::abs(t.height) <= 4096.0f && std::abs(t.intensity) <= 1000.0f &&
           std::abs(t.secondsRemaining) <= 10000000.0f && std::abs(t.ageSeconds) <= 10000000.0f;
}

// A profile text of a roster entry; false when its length or bytes are missing.
bool readRosterText(ByteReader& r, size_t cap, std::string& out)
{
    if (r.remaining() < 2)
        return false;
    const size_t n = r.u16();
    if (r.remaining() < n)
        return false;
    out = sanitizeProfileText(std::string(reinterpret_cast<const char*>(r.data + r.pos), n), cap);
    // The cursor moves by the length on the wire, not by the length of the sanitized text, so the
    // next field is read from the right byte.
    r.pos += n;
    return true;
}

// The mask with one bit set per expected page: fullMask(3) is 7 and fullMask(0) is 0. Counts of 32
// and up take their own branch because shifting a 32-bit value by 32 is undefined.
uint32_t fullMask(uint32_t count)
{
    return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1u;
}

} // namespace

// The gate that keeps messages of another world out. It compares against the world held in
// cataclysm_, which handleHostDimensionState moves forward and a refused portal crossing sets
// back, so a late packet for a world already left fails here.
bool Client::worldBound(uint32_t epoch, uint8_t dimension) const
{
    return epoch == cataclysm_.worldEpoch && dimension == cataclysm_.sourceDimension;
}

// True for 0.75 seconds from transitionAt_; a negative transitionAt_ means no transition. While it
// holds, dispatch drops world sync and chunk messages, and runTimers sends edits of the left world
// instead of the player's input.
bool Client::inTransitionWindow(double now) const
{
    return transitionAt_ >= 0.0 && now >= transitionAt_ && now - transitionAt_ <= kTransitionWindow;
}

// One tick: sample the rates, let the transport work, drain everything that has arrived, then run
// the timers. Because the timers come last, they already see what this tick's packets changed. A
// failed connection stops before any of it.
void Client::update(double now, const PlayerState& local)
{
    if (phase_ == ConnectionPhase::Failed)
        return;
    // The flag lives for one update: handleWelcome may set it in the loop below, and runTimers
    // reads it at the end of the same call.
    welcomeFresh_ = false;
    // The first call has no earlier time to measure from, so its step is zero and no timer jumps.
    const double dt = lastUpdateAt_ > 0.0 ? now - lastUpdateAt_ : 0.0;
    lastUpdateAt_ = now;
    if (rateSampleAt_ == 0.0)
        rateSampleAt_ = now;
    // The rates are plain counter differences over a span of at least one second. The totals are
    // remembered, not cleared, so they keep counting.
    if (now - rateSampleAt_ >= 1.0) {
        receivedPerSecond_ = packetsReceived_ - sampledReceived_;
        sentPerSecond_ = packetsSent_ - sampledSent_;
        sampledReceived_ = packetsReceived_;
        sampledSent_ = packetsSent_;
        rateSampleAt_ = now;
    }
    transport_.update(now);

    uint8_t buf[kReceiveBuffer];
    for (;;) {
        int64_t n;
        bool fromTransport = false;
        // Messages released by handleReliable go before the next datagram. A run that was waiting
        // behind a gap is therefore handled whole and in sequence before newer traffic.
        if (!deferredPackets_.empty()) {
            const std::vector<uint8_t> front = std::move(deferredPackets_.front());
            deferredPackets_.pop_front();
            n = static_cast<int64_t>(std::min(front.size(), sizeof buf));
            std::memcpy(buf, front.data(), static_cast<size_t>(n));
        } else {
            Route from;
            n = transport_.recv(buf, sizeof buf, from);
            fromTransport = true;
        }
        // A deferred packet holds at least its two header bytes, so it is an empty or failing
        // receive that ends the loop.
        if (n < 1)
            break;
        dispatch(buf, static_cast<size_t>(n), now, fromTransport);
    }
    runTimers(now, dt, local);
}

void Client::dispatch(const uint8_t* packet, size_t length, double now, bool fromTransport)
{
    // The caller has ruled out length 0, so refusing 1 is enough to make packet[1] readable.
    if (length == 1 || length > kMaxPacket || packet[0] != kGamePacketMarker)
        return;
    // An unwrapped inner message is not counted again and does not renew the silence clock; its
    // envelope did both when it came in.
    if (fromTransport) {
        ++packetsReceived_;
        lastHostPacketAt_ = now;
    }
    const uint8_t type = packet[1];
    if (type == packet::ReliableEnvelope) {
        handleReliable(packet, length);
        return;
    }
    // Handled apart from the table because its handler needs the whole packet length, which must
    // match the content to the byte.
    if (type == packet::HostDimensionState) {
        if (length >= 25)
            handleHostDimensionState(packet, length, now);
        return;
    }
    const int minimum = clientMinimum(type);
    if (minimum < 0 || length - 2 < static_cast<size_t>(minimum))
        return;
    ByteReader r(packet + 2, length - 2);
    // Both tests are taken once per packet, before any handler can change the state they read.
    const bool window = inTransitionWindow(now);
    const bool fresh = hostDimensionFresh(now);
    switch (type) {
    case packet::Welcome: handleWelcome(r); break;
    case packet::JoinRefused:
        // Once the client is welcomed, a late refusal of an earlier join has no effect.
        if (!welcomed_)
            joinRefusal_ = r.u8();
        break;
    case packet::Snapshot: handleSnapshot(r); break;
    case packet::MobFragment: handleMobFragment(r, now); break;
    case packet::MobHealth: handleMobHealth(r); break;
    case packet::BloodPools: handleBloodPools(r); break;
    case packet::PlayerPage: handlePlayerPage(r); break;
    case packet::RosterPage: handleRosterPage(r); break;
    case packet::WorldSyncBegin:
        if (!window && fresh)
            handleWorldSyncBegin(r);
        break;
    case packet::WorldSyncFrame:
        if (!window && fresh)
            handleWorldSyncFrame(r);
        break;
    case packet::WorldSyncEnd:
        // The end marker passes without the freshness test; its handler still compares the epoch
        // and dimension.
        if (!window)
            handleWorldSyncEnd(r);
        break;
    case packet::ChunkFrame:
        if (!window && fresh)
            handleChunkFrame(r, now);
        break;
    case packet::PristineChunk:
        if (!window && fresh)
            handlePristineChunk(r);
        break;
    case packet::DimensionWorldState: handleDimensionWorldState(r, now); break;
    case packet::DimensionTransition: handleDimensionTransition(r); break;
    case packet::ChatLine: handleChatLine(r); break;
    case packet::SkinFrame: handleSkinFrame(r); break;
    case packet::SkinAck: handleSkinAck(r); break;
    case packet::PortalPreviewFrame: handlePreviewFrame(r); break;
    // Types that have a minimum but no case of their own, such as Loot or StackGrant, go to the
    // shared result handler.
    default: handleResult(type, r); break;
    }
}

// Puts enveloped messages back in order. Each accepted one is buffered by sequence number, then
// the unbroken run after reliableSeq_ moves to deferredPackets_, where update's loop picks it up.
// With reliableSeq_ at 10 and 12 waiting, the arrival of 11 releases both and acknowledges 12.
void Client::handleReliable(const uint8_t* packet, size_t length)
{
    // Bytes 2 to 5 hold the sequence number and the wrapped packet starts at byte 6 with its own
    // marker and type, hence the minimum of eight.
    if (length < 8 || packet[6] != kGamePacketMarker || !reliableInnerType(packet[7]))
        return;
    ByteReader r(packet + 2, 4);
    const uint32_t seq = r.u32();
    // The subtraction is unsigned, so an old number turns into a huge distance and fails the
    // window test: with reliableSeq_ at 10, 18 is kept while 19 and 9 are refused. try_emplace
    // keeps the first copy when a number comes twice.
    if (welcomed_ && seq != 0 && seq != reliableSeq_ && seq - reliableSeq_ <= kReliableWindow)
        reliableBuffer_.try_emplace(seq, packet + 6, packet + length);
    // Zero is not a valid sequence number, so the one after 0xFFFFFFFF is 1.
    uint32_t next = reliableSeq_ + 1 == 0 ? 1 : reliableSeq_ + 1;
    for (auto it = reliableBuffer_.find(next); it != reliableBuffer_.end(); it = reliableBuffer_.find(next)) {
        deferredPackets_.push_back(std::move(it->second));
        reliableBuffer_.erase(it);
        reliableSeq_ = next;
        next = next + 1 == 0 ? 1 : next + 1;
    }
    // The acknowledgement is cumulative and also goes out for duplicates and refused numbers. If
    // an earlier one was lost, a resend from the host is answered with the current position.
    ByteWriter w = gamePacket(packet::ReliableAck);
    w.u32(reliableSeq_);
    sendPacket(w.data);
}

// Takes the id, seed and spawn from the host. It may run again, for a repeated Welcome or a join
// after a silence, so the steps that must happen once depend on welcomed_ and welcomedOnce_.
void Client::handleWelcome(ByteReader& r)
{
    const bool first = !welcomed_;
    // The game's player has not stood in the host's world yet (a join again
    // after a silence finds it there already).
    welcomeFresh_ = welcomeFresh_ || !welcomedOnce_;
    if (first)
        resetCataclysmSession();
    myId_ = r.u8();
    localId = myId_;
    seed_ = r.u32();
    const glm::vec3 spawn = readVec3(r);
    // An unusable spawn is replaced by a fixed one, so spawn_ can be stated as the player's
    // position later on.
    spawn_ = cataclysmPositionValid(spawn) ? spawn : glm::vec3(0.0f, 80.0f, 0.0f);
    const uint32_t chatBase = r.u32();
    // The chat cursor moves forward only, so a repeated Welcome does not rewind it. Buffered lines
    // up to and including the new cursor are dropped.
    if (chatBase > chatCursor_) {
        chatCursor_ = chatBase;
        bufferedChats_.erase(bufferedChats_.begin(), bufferedChats_.upper_bound(chatCursor_));
    }
    // A host that dropped this guest in a silence seats its join anew: that
    // seat numbers its one-time events from the start and holds no skin.
    if (r.remaining() >= 4) {
        const uint32_t seat = r.u32();
        // The first Welcome has no earlier seat to compare with and just records the one it names.
        if (welcomedOnce_ && seat != hostSeat_)
            startNewSeat();
        hostSeat_ = seat;
    }
    if (first) {
        logInfo("net: connected as id %u (seed %u)", myId_, seed_);
        // The host hears where the new player stands at once, over the path the
        // join came by or the one punched meanwhile, not a tick later.
        inputTimer_ = kInputInterval;
    }
    // Set last, because the tests above for a first welcome and for a new seat need the old
    // values.
    welcomed_ = true;
    welcomedOnce_ = true;
}

// The numbering begins again with the new seat, so the old sequence and the remembered ids must
// go. Otherwise message 1 would look old to handleReliable, and new events could match ids already
// seen.
void Client::startNewSeat()
{
    logInfo("net: the host seated this game anew after a silence");
    reliableSeq_ = 0;
    reliableBuffer_.clear();
    adminIds_.clear();
    adminIdSet_.clear();
    grantIds_.clear();
    grantIdSet_.clear();
    // The skin upload restarts at frame 0 with nothing acknowledged, provided there is a local
    // skin to send.
    if (!localSkin_.pixels.empty()) {
        skinUploadActive_ = true;
        skinFramesAcked_ = 0;
        skinNextFrame_ = 0;
        skinUploadStamp_ = -1.0;
    }
}

// Carries three things: the host's acknowledgement of this client's edits, a page of world edits
// and the tornado. Its tick is tested against the floor but not recorded, since edit pages are put
// in order by their ids and not by the snapshot's tick.
void Client::handleSnapshot(ByteReader& r)
{
    const uint32_t tick = r.u32();
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    if (!worldBound(epoch, dim) || (snapshotTickFloor_ != 0 && !serialNewer(tick, snapshotTickFloor_)))
        return;
    ackedEditRequest_ = r.u32();
    // Edits up to the acknowledged id are no longer pending. This comes before the page is
    // checked, so it stands even if the page is refused.
    std::erase_if(pendingEdits_, [this](const ClientEdit& e) { return e.id <= ackedEditRequest_; });
    const uint32_t head = r.u32();
    const uint32_t afterId = r.u32();
    const uint16_t count = r.u16();
    // An edit takes 19 bytes: id 4, position 12, block 2 and state 1. The tornado behind the page
    // must fit as well.
    if (count > kMaxEditsPerInput || r.remaining() < 19u * count + kTornadoBytes)
        return;
    std::vector<EditRecord> page;
    page.reserve(count);
    uint32_t previous = afterId;
    for (uint16_t i = 0; i < count; ++i) {
        EditRecord e;
        e.id = r.u32();
        e.dimension = dim;
        e.x = r.i32();
        e.y = r.i32();
        e.z = r.i32();
        e.block = r.u16();
        e.state = r.u8();
        // Ids must rise strictly from afterId. The unsigned cast catches a negative y together
        // with y of 256 or more. One bad edit refuses the page, and nothing of it has been applied
        // yet.
        if (e.id <= previous || static_cast<uint32_t>(e.y) >= 256 || e.block >= kBlockIdLimit)
            return;
        previous = e.id;
        page.push_back(e);
    }
    // When asked to seed, the cursor jumps to the host's newest edit id before the page is
    // offered, so edits up to that id are not replayed.
    if (seedEditCursor_) {
        lastEditId_ = std::max(lastEditId_, head);
        seedEditCursor_ = false;
    }
    acceptEditPage(afterId, std::move(page));
    if (r.remaining() >= kTornadoBytes) {
        const TornadoState t = readTornado(r);
        // A tornado out of bounds is replaced by a default state and does not linger from an
        // earlier snapshot.
        tornado_ = tornadoInBounds(t) ? t : TornadoState{};
    }
}

// Applies edit pages without leaving gaps. A page covers the ids after afterId; if the cursor has
// not reached afterId, the page is parked under that key. With the cursor at 100, a page after 120
// waits until a page after 100 has brought the cursor to 120 or beyond.
void Client::acceptEditPage(uint32_t afterId, std::vector<EditRecord> page)
{
    if (page.empty() || page.back().id <= lastEditId_)
        return;
    // A page may overlap what is already applied, because applyEditPage skips ids at or below the
    // cursor.
    if (lastEditId_ >= afterId) {
        applyEditPage(page);
        // Each applied page can move the cursor far enough for the next parked one. Pages the
        // cursor has already passed are removed on the same way, with nothing left in them to
        // apply.
        while (!editPages_.empty() && editPages_.begin()->first <= lastEditId_) {
            const std::vector<EditRecord> next = std::move(editPages_.begin()->second);
            editPages_.erase(editPages_.begin());
            applyEditPage(next);
        }
        return;
    }
    // A second page for the same start replaces the first. With 32 pages parked, a page for a new
    // start is dropped.
    auto it = editPages_.find(afterId);
    if (it != editPages_.end())
        it->second = std::move(page);
    else if (editPages_.size() < kMaxEditPages)
        editPages_.emplace(afterId, std::move(page));
}

// Moves the cursor and hands each new edit to three places: the general list, the edits held for
// its chunk, and chunk data received but still waiting in chunks_.
void Client::applyEditPage(const std::vector<EditRecord>& page)
{
    for (const EditRecord& e : page) {
        if (e.id <= lastEditId_)
            continue;
        lastEditId_ = e.id;
        receivedEdits_.push_back(e);
        // The shift rounds down, so x = -1 falls in chunk -1, where its local coordinate -1 & 15
        // is 15.
        const ChunkPos cp{e.x >> 4, e.z >> 4};
        if (auto held = heldEdits_.find(cp); held != heldEdits_.end()) {
            // One slot per block of the chunk: x = -1, y = 2, z = 17 gives 2 * 256 + 1 * 16 + 15 =
            // 543. A later edit of the same block overwrites the earlier one, so the latest
            // remains.
            const uint32_t cell = static_cast<uint32_t>(e.y) * 256 + static_cast<uint32_t>(e.z & 15) * 16 +
                                  static_cast<uint32_t>(e.x & 15);
            held->second[cell] = e;
        }
        // A chunk's data is as old as its baseEditId, so edits after that base must travel with it
        // or the block would show its former state.
        for (ChunkBlob& blob : chunks_)
            if (blob.cp == cp && blob.baseEditId < e.id)
                blob.newerEdits.push_back(e);
    }
}

void Client::handleMobFragment(ByteReader& r, double now)
{
    const uint32_t tick = r.u32();
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint16_t index = r.u16();
    const uint16_t count = r.u16();
    const uint16_t mobCount = r.u16();
    if (!worldBound(epoch, dim) || (snapshotTickFloor_ != 0 && !serialNewer(tick, snapshotTickFloor_)))
        return;
    // At most 32 fragments, because the arrivals are tracked as bits of a 32-bit mask.
    if (count < 1 || count > 32 || index >= count || mobCount > 22 || r.remaining() < kMobStateBytes * mobCount)
        return;
    std::vector<MobState> mobs;
    mobs.reserve(mobCount);
    for (uint16_t i = 0; i < mobCount; ++i)
        mobs.push_back(readMobState(r));
    acceptMobFragment(tick, index, count, std::move(mobs), now);
}

// One message holds the full health list, five bytes per mob, so the old map is replaced and mobs
// missing from the list lose their entry. A tick of 0 in mobHealthTick_ means none has been
// accepted yet.
void Client::handleMobHealth(ByteReader& r)
{
    const uint32_t tick = r.u32();
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint16_t count = r.u16();
    if (!worldBound(epoch, dim) || (mobHealthTick_ != 0 && !serialNewer(tick, mobHealthTick_)) ||
        r.remaining() != 5u * count)
        return;
    mobHealthTick_ = tick;
    mobHealth_.clear();
    for (uint16_t i = 0; i < count; ++i) {
        const uint32_t id = r.u32();
        mobHealth_[id] = r.u8();
    }
}

// Collects the pages of one tick and replaces bloodPools_ when all are there, so the visible set
// is not a mix of two ticks. poolSetTick_ is the last set completed, poolPagesTick_ the one being
// collected, with 0 for none.
void Client::handleBloodPools(ByteReader& r)
{
    const uint32_t tick = r.u32();
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint8_t page = r.u8();
    const uint8_t pages = r.u8();
    const uint8_t count = r.u8();
    if (!worldBound(epoch, dim) || (poolSetTick_ != 0 && !serialNewer(tick, poolSetTick_)))
        return;
    if (pages < 1 || pages > kMostBloodPoolPages || page >= pages || count > kBloodPoolsPerPage ||
        r.remaining() != kBloodPoolBytes * count)
        return;
    // The page is read into a local list first, so an invalid pool leaves the collected pages
    // untouched.
    std::vector<BloodPoolState> pools;
    for (uint8_t i = 0; i < count; ++i) {
        BloodPoolState p = readBloodPool(r);
        if (!cataclysmPositionValid(p.pos) || !std::isfinite(p.radius) || !std::isfinite(p.age))
            return;
        pools.push_back(p);
    }
    // A newer tick abandons the unfinished set, and an older one is refused. The same tick with
    // another page count starts the collection over.
    if (tick != poolPagesTick_ || pages != poolPageCount_) {
        if (poolPagesTick_ != 0 && tick != poolPagesTick_ && !serialNewer(tick, poolPagesTick_))
            return;
        poolPagesTick_ = tick;
        poolPageCount_ = pages;
        poolPageMask_ = 0;
    }
    poolPages_[page] = std::move(pools);
    // The mask is kept in eight bits, so a set of more than eight pages could not complete.
    poolPageMask_ = static_cast<uint8_t>(poolPageMask_ | (1u << page));
    if (poolPageMask_ != fullMask(pages))
        return;
    bloodPools_.clear();
    for (uint8_t i = 0; i < pages; ++i)
        bloodPools_.insert(bloodPools_.end(), poolPages_[i].begin(), poolPages_[i].end());
    poolSetTick_ = tick;
    poolPagesTick_ = 0;
    poolPageMask_ = 0;
    bloodPoolsFresh_ = true;
}

// Uses each fragment at once and does not wait for the full set, so one lost packet does not
// freeze the mobs it did not carry. Once the set is complete, mobs_ is rebuilt from the slots,
// which removes those the host no longer lists.
void Client::acceptMobFragment(uint32_t tick, uint16_t index, uint16_t count, std::vector<MobState> mobs, double now)
{
    if (count < 1 || count > 32 || index >= count)
        return;
    // The first fragment of a newer tick opens a set. Its arrival time is shared by all fragments
    // of that tick, so the interpolation places their mobs at the same moment.
    if (tick != mobSetTick_) {
        if (mobSetTick_ != 0 && !serialNewer(tick, mobSetTick_))
            return;
        mobSetTick_ = tick;
        mobSetTime_ = now;
        mobExpected_ = count;
        mobMask_ = 0;
        for (auto& slot : mobSlots_)
            slot.clear();
    }
    // Fragments 0 and 2 of 3 give mask 5; fragment 1 makes it 7, which equals fullMask(3). A
    // repeated fragment is refused by its bit.
    const uint32_t bit = 1u << index;
    if (count != mobExpected_ || (mobMask_ & bit) != 0)
        return;
    mobMask_ |= bit;
    // A mob with a position or yaw that is not finite is left out, while its fragment still counts
    // as received.
    std::erase_if(mobs, [](const MobState& m) { return !finiteAll({m.pos.x, m.pos.y, m.pos.z, m.yaw}); });
    for (const MobState& m : mobs) {
        mobInterp_.push(m.id, m.pos, m.yaw, mobSetTime_);
        mobLastSeen_[m.id] = now;
        auto live = std::find_if(mobs_.begin(), mobs_.end(), [&m](const MobState& o) { return o.id == m.id; });
        if (live != mobs_.end())
            *live = m;
        else if (mobs_.size() < kMaxLiveMobs)
            mobs_.push_back(m);
    }
    mobSlots_[index] = std::move(mobs);
    if (mobMask_ == fullMask(count)) {
        mobs_.clear();
        for (uint16_t i = 0; i < count; ++i)
            mobs_.insert(mobs_.end(), mobSlots_[i].begin(), mobSlots_[i].end());
    }
    // This covers sets that stay incomplete: a mob not mentioned for over a second is forgotten
    // here, and the next line removes it from mobs_. The two must keep this order.
    std::erase_if(mobLastSeen_, [now](const auto& seen) { return now - seen.second > 1.0; });
    std::erase_if(mobs_, [this](const MobState& m) { return !mobLastSeen_.contains(m.id); });
    mobInterp_.evictStale(now, 1.5);
}

// Gathers the player pages of one tick in stagingPlayers_ and publishes them when the last is in.
// There is no world test, because each state carries its own dimension.
void Client::handlePlayerPage(ByteReader& r)
{
    const uint32_t tick = r.u32();
    const uint16_t index = r.u16();
    const uint16_t count = r.u16();
    const uint16_t states = r.u16();
    if (snapshotTickFloor_ != 0 && !serialNewer(tick, snapshotTickFloor_))
        return;
    if (tick != playerPageTick_) {
        if (playerPageTick_ != 0 && !serialNewer(tick, playerPageTick_))
            return;
        playerPageTick_ = tick;
        playerPageCount_ = count;
        playerPageMask_ = 0;
        stagingPlayers_.clear();
    }
    if (count != playerPageCount_ || index > 31 || (playerPageMask_ & (1u << index)) != 0)
        return;
    playerPageMask_ |= 1u << index;
    for (uint16_t i = 0; i < states && r.remaining() >= kPlayerStateBytes; ++i) {
        PlayerState s;
        s.id = r.u8();
        s.dimension = r.u8();
        // A bad state ends the reading of this page; the states before it are kept and the page
        // still counts as received.
        if (!readPlayerStateBody(r, s) || s.rideJump > 1 ||
            !finiteAll({s.solActionTime, s.solPoseA, s.solPoseB, s.solSpinDeg, s.rideMove.x, s.rideMove.y}))
            break;
        // The host's list includes this client, whose own state must not show up among the remote
        // players.
        if (s.id != myId_)
            stagingPlayers_.push_back(s);
    }
    if (playerPageMask_ == fullMask(playerPageCount_)) {
        // After the swap the staging list holds the former players until a newer tick clears it.
        // Repeated pages of this tick are stopped by the mask before they could add to it.
        players_.swap(stagingPlayers_);
        publishPlayers();
    }
}

void Client::publishPlayers()
{
    remotePlayers.clear();
    remotePlayers.reserve(players_.size());
    for (const PlayerState& s : players_)
        remotePlayers.push_back(remoteFrom(s));
}

// Works like the player pages, with its own tick and mask. The session info comes from whichever
// page of a tick arrives first.
void Client::handleRosterPage(ByteReader& r)
{
    const uint32_t tick = r.u32();
    const uint16_t index = r.u16();
    const uint16_t count = r.u16();
    SessionInfo info;
    info.spawnBiome = r.u8();
    info.defaultGameMode = r.u8();
    const uint16_t entries = r.u16();
    if (count < 1 || count > 32 || index >= count || entries > 12)
        return;
    if (tick != rosterTick_) {
        if (rosterTick_ != 0 && !serialNewer(tick, rosterTick_))
            return;
        rosterTick_ = tick;
        rosterPageCount_ = count;
        rosterPageMask_ = 0;
        rosterInfo_ = info;
        stagingRoster_.clear();
    }
    if (count != rosterPageCount_ || (rosterPageMask_ & (1u << index)) != 0)
        return;
    rosterPageMask_ |= 1u << index;
    // Seven bytes is the smallest entry: an id and three two-byte lengths with empty texts.
    for (uint16_t i = 0; i < entries && r.remaining() >= 7; ++i) {
        PlayerProfile p;
        p.id = r.u8();
        if (!readRosterText(r, 32, p.name) || !readRosterText(r, 16, p.pronouns) ||
            !readRosterText(r, 24, p.politics))
            break;
        stagingRoster_.push_back(std::move(p));
    }
    if (rosterPageMask_ == fullMask(rosterPageCount_))
        roster_.swap(stagingRoster_);
}

// Opens the reception of a world or confirms one already open. A repeat with the same total
// refreshes time, rain and spawn and keeps the frames received so far.
void Client::handleWorldSyncBegin(ByteReader& r)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint32_t total = r.u32();
    // This field is not used, but must be read so that the ones after it are taken from the right
    // place.
    r.u32();
    const float time = r.f32();
    const float rain = r.f32();
    const glm::vec3 spawn = readVec3(r);
    const uint32_t head = r.u32();
    if (epoch == 0 || total < 1 || total > kMaxWorldSyncFrames || !worldBound(epoch, dim) ||
        !std::isfinite(time) || !std::isfinite(rain) || !cataclysmPositionValid(spawn))
        return;
    if (epoch != worldSyncEpoch_ || dim != worldSyncDimension_) {
        resetWorldSyncReception();
        worldSyncEpoch_ = epoch;
        worldSyncDimension_ = dim;
    }
    // Frames already received were counted against the first total, so a different total for the
    // same world is refused.
    if (worldSyncTotal_ != 0 && worldSyncTotal_ != total)
        return;
    worldSyncTotal_ = total;
    worldSyncTime_ = time;
    worldSyncRain_ = rain;
    worldSyncSpawn_ = spawn;
    // From here applyEditPage skips edits up to this id.
    lastEditId_ = std::max(lastEditId_, head);
    worldSyncBegun_ = true;
}

// Frames are appended strictly in order: after five frames, index 5 alone is accepted and the rest
// are dropped. The count in the WorldSyncStatus that runTimers sends tells the host where to go
// on.
void Client::handleWorldSyncFrame(ByteReader& r)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint32_t index = r.u32();
    const uint32_t total = r.u32();
    const uint16_t length = r.u16();
    if (!worldBound(epoch, dim) || epoch != worldSyncEpoch_ || dim != worldSyncDimension_ || !worldSyncBegun_ ||
        total == 0 || total != worldSyncTotal_ || index != worldSyncReceived_ || index >= total ||
        r.remaining() < length || worldSyncBlob_.size() + length > kMaxWorldSyncBytes)
        return;
    worldSyncBlob_.insert(worldSyncBlob_.end(), r.data + r.pos, r.data + r.pos + length);
    ++worldSyncReceived_;
    syncStatusDirty_ = true;
}

void Client::handleWorldSyncEnd(ByteReader& r)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    // Once this is set, runTimers sends no more WorldSyncStatus.
    if (epoch == worldSyncEpoch_ && dim == worldSyncDimension_ && worldBound(epoch, dim))
        worldSyncComplete_ = true;
}

// Assembles a chunk from frames taken in order. Epoch, dimension, frame count and base edit id
// together identify one version of it. Partial progress is acknowledged from runTimers, the
// finished chunk at once from here.
void Client::handleChunkFrame(ByteReader& r, double now)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    // Braces guarantee that the two reads happen left to right, so x is taken before z.
    const ChunkPos cp{r.i32(), r.i32()};
    const uint32_t index = r.u32();
    const uint32_t frames = r.u32();
    const uint32_t base = r.u32();
    const uint16_t length = r.u16();
    if (!worldBound(epoch, dim) || frames == 0 || r.remaining() < length)
        return;
    // Frames of a chunk just finished are late repeats, sent perhaps because the last
    // acknowledgement was lost. They are answered again, at most every 0.1 seconds, and do not
    // open a second transfer. Each one extends the memory by two seconds.
    if (auto done = completedAcks_.find(cp); done != completedAcks_.end()) {
        CompletedChunkAck& c = done->second;
        if (c.epoch == epoch && c.dimension == dim && c.frameCount == frames && c.baseEditId == base) {
            if (!(c.lastAckAt >= 0.0 && now - c.lastAckAt < kAckInterval)) {
                sendChunkAck(cp, epoch, dim, frames, base);
                c.lastAckAt = now;
            }
            c.expiresAt = now + kCompletedChunkMemory;
            return;
        }
    }
    auto it = transfers_.find(cp);
    if (it == transfers_.end()) {
        if (transfers_.size() >= kMaxChunkTransfers)
            return;
        it = transfers_.emplace(cp, ChunkTransfer{}).first;
        ChunkTransfer& t = it->second;
        t.baseEditId = base;
        t.epoch = epoch;
        t.dimension = dim;
        t.frameCount = frames;
        t.lastFrameAt = now;
    } else if (it->second.epoch != epoch || it->second.dimension != dim || it->second.frameCount != frames ||
               it->second.baseEditId != base) {
        // Another version of the same chunk starts from nothing, so bytes of two versions are not
        // joined.
        ChunkTransfer fresh;
        fresh.baseEditId = base;
        fresh.epoch = epoch;
        fresh.dimension = dim;
        fresh.frameCount = frames;
        fresh.lastFrameAt = now;
        it->second = std::move(fresh);
    }
    ChunkTransfer& t = it->second;
    // A frame out of order is dropped and leaves lastFrameAt alone, so a transfer that makes no
    // progress still runs into the stall limit.
    if (index == t.framesReceived && t.data.size() + length <= kMaxChunkBytes) {
        t.data.insert(t.data.end(), r.data + r.pos, r.data + r.pos + length);
        ++t.framesReceived;
        t.lastFrameAt = now;
        t.newFrame = true;
    }
    if (t.framesReceived < t.frameCount)
        return;
    ChunkBlob blob;
    blob.cp = cp;
    blob.bytes = std::move(t.data);
    blob.baseEditId = base;
    // Edits that arrived before the data are attached if they are newer than its base. The held
    // entry can then go, since applyEditPage adds later edits to the waiting blob directly.
    if (auto held = heldEdits_.find(cp); held != heldEdits_.end()) {
        for (const auto& [cell, e] : held->second)
            if (e.id > base)
                blob.newerEdits.push_back(e);
        heldEdits_.erase(held);
    }
    // Held edits are stored by block, not by age, so they are sorted by id. Edits added afterwards
    // have higher ids and keep the order.
    std::sort(blob.newerEdits.begin(), blob.newerEdits.end(),
              [](const EditRecord& a, const EditRecord& b) { return a.id < b.id; });
    chunks_.push_back(std::move(blob));
    sendChunkAck(cp, epoch, dim, frames, base);
    completedAcks_[cp] = CompletedChunkAck{epoch, dim, frames, now, now + kCompletedChunkMemory, base};
    // Erased last, because t refers into this entry.
    transfers_.erase(it);
}

// This chunk comes without block data, so the edits held for it are dropped and its position is
// listed once, even when the message repeats.
void Client::handlePristineChunk(ByteReader& r)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const ChunkPos cp{r.i32(), r.i32()};
    if (!worldBound(epoch, dim))
        return;
    heldEdits_.erase(cp);
    if (std::find(pristine_.begin(), pristine_.end(), cp) == pristine_.end())
        pristine_.push_back(cp);
}

// The fixed part must be valid as a whole. What follows is optional and read in a fixed order,
// with the remaining bytes telling whether each part was sent.
void Client::handleDimensionWorldState(ByteReader& r, double now)
{
    const uint32_t tick = r.u32();
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    if (!worldBound(epoch, dim) || (envTick_ != 0 && !serialNewer(tick, envTick_)))
        return;
    const float time = r.f32();
    const float rain = r.f32();
    GameRules rules;
    rules.spawnMobs = r.u8() != 0;
    rules.freezeTime = r.u8() != 0;
    rules.creativeBlockBreakingSpeed = r.i32();
    WinterQuest::State quest;
    if (!std::isfinite(time) || !std::isfinite(rain) || time < 0.0f || time > 1.0f || rain < 0.0f || rain > 1.0f ||
        rules.creativeBlockBreakingSpeed < 0 || !WinterQuest::read(r, quest))
        return;
    // A host that sends no campaign leaves the last one known.
    // A host that sends no lightning after it flashes none.
    float flash = 0.0f;
    if (r.remaining() >= ScatlingCampaign::kBytes) {
        hostScatlingCampaign_ = ScatlingCampaign::read(r);
        if (r.remaining() >= 4)
            flash = r.f32();
    }
    // A flash that is missing or not finite becomes 0, and others are held between 0 and 1.
    envFlash_ = std::isfinite(flash) ? std::clamp(flash, 0.0f, 1.0f) : 0.0f;
    if (r.remaining() >= kVillageStandingBytes) {
        VillageStanding v;
        v.reputation = std::clamp(r.i32(), -100, 100);
        v.prosperity = std::min<uint16_t>(r.u16(), 1000);
        v.helped = r.u16();
        hostVillage_ = v;
        // A host that sends no difficulty leaves the guest's own.
        if (r.remaining() >= kWorldDifficultyBytes) {
            const uint8_t level = r.u8();
            const uint8_t locked = r.u8();
            // A value out of range is ignored and the difficulty known so far stays.
            if (level <= 4 && locked <= 1)
                hostDifficulty_ = WorldDifficulty{level, locked != 0};
        }
    }
    hostRules_ = rules;
    hostWinterQuest_ = quest;
    // The tick is recorded after the checks, so a refused message does not block a valid one with
    // the same tick.
    envTick_ = tick;
    envReceivedAt_ = now;
    envTime_ = time;
    envRain_ = rain;
}

// Answers two kinds of travel. For pendingTravel_ the matching id is enough; a portal crossing
// needs the full answer and must match the front of the queue, so a repeated or late answer
// changes nothing.
void Client::handleDimensionTransition(ByteReader& r)
{
    const uint32_t id = r.u32();
    if (pendingTravel_.id != 0 && id == pendingTravel_.id)
        pendingTravel_ = PendingTravel{};
    if (portalTravels_.empty() || portalTravels_.front().id != id)
        return;
    // The answer after the id takes 22 bytes: accepted 1, epoch 4, dimension 1, value 4 and
    // position 12.
    if (r.remaining() < 22)
        return;
    const uint8_t accepted = r.u8();
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint32_t value = r.u32();
    const glm::vec3 arrival = readVec3(r);
    // The crossing stays queued after an invalid answer, so runTimers asks again.
    if (epoch == 0 || dim > 14 || !cataclysmPositionValid(arrival))
        return;
    portalTravels_.pop_front();
    if (accepted != 0) {
        // The next crossing goes out now and does not wait for the timer.
        if (!portalTravels_.empty())
            sendTravel(portalTravels_.front());
        return;
    }
    // Refused: back to the host's world; the crossings queued behind it no
    // longer start from where this client predicted it would be.
    portalTravels_.clear();
    clearWorldSnapshotState();
    // From here worldBound accepts messages for the world the host named, and the correction
    // queued below carries the arrival point.
    cataclysm_.worldEpoch = epoch;
    cataclysm_.sourceDimension = dim;
    cataclysm_.hostPosition = arrival;
    corrections_.push_back(PortalCorrection{dim, value, arrival});
}

// Reads the whole message into locals and checks it before changing any member, so a message bad
// at its last vehicle leaves the held world as it was. This is also where the client learns that
// the host's world has changed.
void Client::handleHostDimensionState(const uint8_t* packet, size_t length, double now)
{
    if (length < 25 || length > 1169)
        return;
    ByteReader r(packet + 2, length - 2);
    CataclysmSnapshot s;
    s.tick = r.u32();
    s.worldEpoch = r.u32();
    s.sourceDimension = r.u8();
    s.hostPosition = readVec3(r);
    const uint8_t active = r.u8();
    s.tornadoCount = r.u8();
    if (s.worldEpoch == 0 || s.sourceDimension > 14 || active > 1 || s.tornadoCount > 4 ||
        (active == 0 && s.tornadoCount != 0))
        return;
    s.valid = active != 0;
    // A separate flag tells whether a tick has been seen, so tick 0 needs no special meaning.
    if (cataclysmSeqSet_ && !serialNewer(s.tick, cataclysmSeq_))
        return;
    // The size up to and including the vehicle count: 25 bytes of header and lead fields plus that
    // count make 26. An active state adds 119 bytes for the three disasters and 60 per tornado, so
    // two tornadoes give 265.
    const size_t fixed = active ? 145u + 60u * s.tornadoCount : 26u;
    if (length < fixed)
        return;
    if (active) {
        if (r.remaining() < 60u * s.tornadoCount + 119u)
            return;
        for (uint8_t i = 0; i < s.tornadoCount; ++i)
            s.tornadoes[i] = readTornado(r);
        uint8_t flag = r.u8();
        if (flag > 1)
            return;
        s.hurricane.active = flag;
        s.hurricane.center = readVec3(r);
        s.hurricane.radius = r.f32();
        s.hurricane.intensity = r.f32();
        s.hurricane.rotation = r.f32();
        s.hurricane.ageSeconds = r.f32();
        s.hurricane.seed = r.u32();
        if (r.remaining() < 1 || (flag = r.u8()) > 1)
            return;
        s.tsunami.active = flag;
        s.tsunami.origin = readVec3(r);
        s.tsunami.direction = readVec3(r);
        s.tsunami.front = readVec3(r);
        s.tsunami.intensity = r.f32();
        s.tsunami.ageSeconds = r.f32();
        s.tsunami.secondsRemaining = r.f32();
        s.tsunami.seed = r.u32();
        if (r.remaining() < 1 || (flag = r.u8()) > 1)
            return;
        s.earthquake.active = flag;
        s.earthquake.epicenter = readVec3(r);
        s.earthquake.magnitude = r.f32();
        s.earthquake.intensity = r.f32();
        s.earthquake.ageSeconds = r.f32();
        s.earthquake.secondsRemaining = r.f32();
        s.earthquake.seed = r.u32();
    }
    if (r.remaining() < 1)
        return;
    const uint8_t vehicleCount = r.u8();
    // The length must match exactly, so both missing and surplus bytes refuse the message.
    if (vehicleCount > 16 || length != fixed + kVehicleStateBytes * vehicleCount)
        return;
    std::vector<VehicleState> list;
    list.reserve(vehicleCount);
    for (uint8_t i = 0; i < vehicleCount; ++i) {
        const size_t start = r.pos;
        const VehicleState v = readVehicleState(r);
        // The sixth byte of the record is tested as it came over the wire, since it must be 0 or 1
        // and nothing else.
        const uint8_t flag = r.data[start + 5];
        if (v.id == 0 || v.dimension != s.sourceDimension || flag > 1 || v.kind > 2 || !cataclysmPositionValid(v.pos) ||
            !finiteAll({v.yaw, v.motion[0], v.motion[1], v.motion[2], v.motion[3], v.motion[4], v.gauge}))
            return;
        list.push_back(v);
    }
    if (r.pos != r.size || !cataclysmSnapshotValid(s))
        return;
    bool worldChange = false;
    const uint32_t held = cataclysm_.worldEpoch;
    if (held != 0) {
        // The signed difference orders epochs across the 32-bit wrap. With 7 held, 6 gives -1 and
        // is refused, and 8 gives 1 and changes the world. The same epoch with another dimension
        // is a change too.
        const int32_t age = static_cast<int32_t>(s.worldEpoch - held);
        if (age < 0)
            return;
        worldChange = age > 0 || s.sourceDimension != cataclysm_.sourceDimension;
    }
    cataclysm_ = s;
    cataclysmSeq_ = s.tick;
    cataclysmSeqSet_ = true;
    cataclysmReceivedAt_ = now;
    // The first state after none was held is not a change, so nothing is cleared for it.
    if (worldChange)
        clearWorldSnapshotState();
    vehicles = std::move(list);
}

// Expires what is too old, then either joins or sends what is due. Requests wait in queues of
// which the front alone is sent and repeated until it is removed, which keeps them in order.
void Client::runTimers(double now, double dt, const PlayerState& local)
{
    if (cataclysm_.valid && (cataclysmReceivedAt_ < 0.0 || cataclysmReceivedAt_ > now ||
                              now - cataclysmReceivedAt_ > kCataclysmSnapshotStaleSeconds))
        clearCataclysm();
    // Only datagrams from the transport renew this clock. Clearing welcomed_ stops the sends
    // below, and a join timer of 1.0 is past its interval, so the first join need not wait for it.
    if (welcomed_ && lastHostPacketAt_ > 0.0 && now - lastHostPacketAt_ > kHostSilence) {
        logWarn("net: host silent %.1fs — re-joining", now - lastHostPacketAt_);
        welcomed_ = false;
        joinTimer_ = 1.0;
    }
    updatePhase(now);
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        // Counted from the last frame that was accepted. A later frame for this chunk opens a new
        // transfer at frame 0.
        if (now - it->second.lastFrameAt > kChunkStall) {
            logWarn("net: chunk (%d,%d) stalled at frame %u/%u; dropping the partial", it->first.x, it->first.z,
                    it->second.framesReceived, it->second.frameCount);
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(completedAcks_, [now](const auto& done) { return done.second.expiresAt <= now; });
    if (phase_ == ConnectionPhase::Failed)
        return;
    // A join sent before the session is sealed is lost: the first one that can
    // arrive goes out the moment it is, not a retry interval later.
    const bool sealed = transport_.relayReady();
    // True on the one tick where the session becomes ready, which lets the join below skip its
    // interval.
    const bool justSealed = sealed && !sessionSealed_;
    sessionSealed_ = sealed;
    if (!welcomed_) {
        if (transport_.mode() == DatagramTransport::Mode::RelayClient && !sealed)
            return;
        joinTimer_ += dt;
        if (justSealed || joinTimer_ >= kJoinInterval) {
            joinTimer_ = 0.0;
            sendJoin();
        }
        return;
    }
    // New frames make the status due slightly sooner, at 0.095 instead of 0.1 seconds. It is
    // repeated without new frames too, so the loss of one does not stall the sync.
    if (worldSyncTotal_ != 0 && !worldSyncComplete_ &&
        due(syncStatusSentAt_, now, syncStatusDirty_ ? 0.095 : kAckInterval)) {
        ByteWriter w = gamePacket(packet::WorldSyncStatus);
        w.u32(worldSyncEpoch_);
        w.u8(worldSyncDimension_);
        w.u32(worldSyncReceived_);
        sendPacket(w.data);
        syncStatusSentAt_ = now;
        syncStatusDirty_ = false;
    }
    // Repeated even when no frame came in, so the host keeps hearing which frame is wanted next.
    for (auto& [cp, t] : transfers_) {
        if (!due(t.lastAckAt, now, kAckInterval))
            continue;
        sendChunkAck(cp, t.epoch, t.dimension, t.framesReceived, t.baseEditId);
        t.lastAckAt = now;
        t.newFrame = false;
    }
    if (chatAckDue_ && due(chatAckSentAt_, now, kAckInterval))
        sendChatAck();
    if (pendingTravel_.id != 0 && due(pendingTravel_.lastSent, now, 0.25)) {
        sendTravel(pendingTravel_);
        pendingTravel_.lastSent = now;
    }
    if (!portalTravels_.empty() && due(portalTravels_.front().lastSent, now, 0.1)) {
        sendTravel(portalTravels_.front());
        portalTravels_.front().lastSent = now;
    }
    // A refused pair is asked again seldom: what the host judged by may change.
    if (portalPreparation_.id != 0 && !portalPreparation_.delivered &&
        due(portalPreparation_.lastSent, now, portalPreparation_.refused ? 5.0 : 0.5)) {
        sendPortalPreparation();
        portalPreparation_.lastSent = now;
    }
    if (!pendingChats_.empty() && due(pendingChats_.front().lastSent, now, 0.5)) {
        PendingChat& c = pendingChats_.front();
        ByteWriter w = gamePacket(packet::ChatSend);
        w.u32(c.id);
        w.str(c.text);
        w.u32(c.epoch);
        w.u8(c.dimension);
        sendPacket(w.data);
        c.lastSent = now;
    }
    if (!pendingVehicles_.empty() && due(pendingVehicles_.front().lastSent, now, 0.25)) {
        PendingVehicleRequest& v = pendingVehicles_.front();
        ByteWriter w = gamePacket(packet::VehicleRequest);
        w.u32(v.epoch);
        w.u8(v.dimension);
        w.u32(v.requestId);
        w.u8(v.action);
        w.u32(v.vehicleId);
        writeVec3(w, v.position);
        w.f32(v.yaw);
        w.u8(v.param);
        sendPacket(w.data);
        v.lastSent = now;
    }
    if (!pendingGameplay_.empty() && due(pendingGameplay_.front().lastSent, now, 0.25)) {
        PendingGameplayRequest& g = pendingGameplay_.front();
        ByteWriter w = gamePacket(packet::GameplayRequest);
        w.u32(g.epoch);
        w.u8(g.dimension);
        w.u32(g.requestId);
        w.u8(g.kind);
        w.u8(g.subject);
        w.u32(g.target);
        writeItemStack(w, g.stack);
        writeVec3(w, g.position);
        writeVec3(w, g.extent);
        w.f32(g.angle);
        if (w.data.size() <= kSafePayload) {
            sendPacket(w.data);
            g.lastSent = now;
        }
    }
    pumpSkinUpload(now);
    inputTimer_ += dt;
    if (inputTimer_ >= kInputInterval) {
        // Reset to zero, not reduced by the interval, so a long tick yields one input and no
        // burst: a step of 0.2 seconds sends once, not four times.
        inputTimer_ = 0.0;
        PlayerState stated = local;
        // A first Welcome fills the input timer, so this same update gets here and states the
        // host's spawn in place of the local position.
        if (welcomeFresh_)
            stated.pos = spawn_;
        expireLeftWorldEdits(now);
        // During the transition window no player state is sent, just the edits of the world being
        // left.
        if (!inTransitionWindow(now))
            sendInput(stated, true);
        else
            sendLeftWorldEdits(true);
    }
}

} // namespace tevak2::net
