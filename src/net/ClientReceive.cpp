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

constexpr size_t kReceiveBuffer = 1464;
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
constexpr uint32_t kReliableWindow = 8;
constexpr size_t kMaxEditPages = 32;
constexpr size_t kMaxLiveMobs = 448;
constexpr uint16_t kBlockIdLimit = 448;

// Minimum payloads (after the two header bytes) of the handled types.
struct ClientMinimum {
    uint8_t type;
    uint16_t bytes;
};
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

int clientMinimum(uint8_t type)
{
    for (const ClientMinimum& m : kClientMinimums)
        if (m.type == type)
            return m.bytes;
    return -1;
}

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
    r.pos += n;
    return true;
}

uint32_t fullMask(uint32_t count)
{
    return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1u;
}

} // namespace

bool Client::worldBound(uint32_t epoch, uint8_t dimension) const
{
    return epoch == m_cataclysm.worldEpoch && dimension == m_cataclysm.sourceDimension;
}

bool Client::inTransitionWindow(double now) const
{
    return m_transitionAt >= 0.0 && now >= m_transitionAt && now - m_transitionAt <= kTransitionWindow;
}

void Client::update(double now, const PlayerState& local)
{
    if (m_phase == ConnectionPhase::Failed)
        return;
    m_welcomeFresh = false;
    const double dt = m_lastUpdateAt > 0.0 ? now - m_lastUpdateAt : 0.0;
    m_lastUpdateAt = now;
    if (m_rateSampleAt == 0.0)
        m_rateSampleAt = now;
    if (now - m_rateSampleAt >= 1.0) {
        m_receivedPerSecond = m_packetsReceived - m_sampledReceived;
        m_sentPerSecond = m_packetsSent - m_sampledSent;
        m_sampledReceived = m_packetsReceived;
        m_sampledSent = m_packetsSent;
        m_rateSampleAt = now;
    }
    m_transport.update(now);

    uint8_t buf[kReceiveBuffer];
    for (;;) {
        int64_t n;
        bool fromTransport = false;
        if (!m_deferredPackets.empty()) {
            const std::vector<uint8_t> front = std::move(m_deferredPackets.front());
            m_deferredPackets.pop_front();
            n = static_cast<int64_t>(std::min(front.size(), sizeof buf));
            std::memcpy(buf, front.data(), static_cast<size_t>(n));
        } else {
            Route from;
            n = m_transport.recv(buf, sizeof buf, from);
            fromTransport = true;
        }
        if (n < 1)
            break;
        dispatch(buf, static_cast<size_t>(n), now, fromTransport);
    }
    runTimers(now, dt, local);
}

void Client::dispatch(const uint8_t* packet, size_t length, double now, bool fromTransport)
{
    if (length == 1 || length > kMaxPacket || packet[0] != kGamePacketMarker)
        return;
    if (fromTransport) {
        ++m_packetsReceived;
        m_lastHostPacketAt = now;
    }
    const uint8_t type = packet[1];
    if (type == packet::ReliableEnvelope) {
        handleReliable(packet, length);
        return;
    }
    if (type == packet::HostDimensionState) {
        if (length >= 25)
            handleHostDimensionState(packet, length, now);
        return;
    }
    const int minimum = clientMinimum(type);
    if (minimum < 0 || length - 2 < static_cast<size_t>(minimum))
        return;
    ByteReader r(packet + 2, length - 2);
    const bool window = inTransitionWindow(now);
    const bool fresh = hostDimensionFresh(now);
    switch (type) {
    case packet::Welcome: handleWelcome(r); break;
    case packet::JoinRefused:
        if (!m_welcomed)
            m_joinRefusal = r.u8();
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
    default: handleResult(type, r); break;
    }
}

void Client::handleReliable(const uint8_t* packet, size_t length)
{
    if (length < 8 || packet[6] != kGamePacketMarker || !reliableInnerType(packet[7]))
        return;
    ByteReader r(packet + 2, 4);
    const uint32_t seq = r.u32();
    if (m_welcomed && seq != 0 && seq != m_reliableSeq && seq - m_reliableSeq <= kReliableWindow)
        m_reliableBuffer.try_emplace(seq, packet + 6, packet + length);
    uint32_t next = m_reliableSeq + 1 == 0 ? 1 : m_reliableSeq + 1;
    for (auto it = m_reliableBuffer.find(next); it != m_reliableBuffer.end(); it = m_reliableBuffer.find(next)) {
        m_deferredPackets.push_back(std::move(it->second));
        m_reliableBuffer.erase(it);
        m_reliableSeq = next;
        next = next + 1 == 0 ? 1 : next + 1;
    }
    ByteWriter w = gamePacket(packet::ReliableAck);
    w.u32(m_reliableSeq);
    sendPacket(w.data);
}

void Client::handleWelcome(ByteReader& r)
{
    const bool first = !m_welcomed;
    // The game's player has not stood in the host's world yet (a join again
    // after a silence finds it there already).
    m_welcomeFresh = m_welcomeFresh || !m_welcomedOnce;
    if (first)
        resetCataclysmSession();
    m_myId = r.u8();
    localId = m_myId;
    m_seed = r.u32();
    const glm::vec3 spawn = readVec3(r);
    m_spawn = cataclysmPositionValid(spawn) ? spawn : glm::vec3(0.0f, 80.0f, 0.0f);
    const uint32_t chatBase = r.u32();
    if (chatBase > m_chatCursor)
        m_chatCursor = chatBase;
    // A host that dropped this guest in a silence seats its join anew: that
    // seat numbers its one-time events from the start and holds no skin.
    if (r.remaining() >= 4) {
        const uint32_t seat = r.u32();
        if (m_welcomedOnce && seat != m_hostSeat)
            startNewSeat();
        m_hostSeat = seat;
    }
    if (first) {
        logInfo("net: connected as id %u (seed %u)", m_myId, m_seed);
        // The host hears where the new player stands at once, over the path the
        // join came by or the one punched meanwhile, not a tick later.
        m_inputTimer = kInputInterval;
    }
    m_welcomed = true;
    m_welcomedOnce = true;
}

void Client::startNewSeat()
{
    logInfo("net: the host seated this game anew after a silence");
    m_reliableSeq = 0;
    m_reliableBuffer.clear();
    m_adminIds.clear();
    m_grantIds.clear();
    if (!m_localSkin.pixels.empty()) {
        m_skinUploadActive = true;
        m_skinFramesAcked = 0;
        m_skinNextFrame = 0;
        m_skinUploadStamp = -1.0;
    }
}

void Client::handleSnapshot(ByteReader& r)
{
    const uint32_t tick = r.u32();
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    if (!worldBound(epoch, dim) || (m_snapshotTickFloor != 0 && !serialNewer(tick, m_snapshotTickFloor)))
        return;
    m_ackedEditRequest = r.u32();
    std::erase_if(m_pendingEdits, [this](const PendingEdit& e) { return e.id <= m_ackedEditRequest; });
    const uint32_t head = r.u32();
    const uint32_t afterId = r.u32();
    const uint16_t count = r.u16();
    if (count > kMaxEditsPerInput || r.remaining() < 19u * count + kTornadoBytes)
        return;
    std::vector<HostEdit> page;
    page.reserve(count);
    uint32_t previous = afterId;
    for (uint16_t i = 0; i < count; ++i) {
        HostEdit e;
        e.sequence = r.u32();
        e.dimension = dim;
        e.x = r.i32();
        e.y = r.i32();
        e.z = r.i32();
        e.block = r.u16();
        e.state = r.u8();
        if (e.sequence <= previous || static_cast<uint32_t>(e.y) >= 256 || e.block >= kBlockIdLimit)
            return;
        previous = e.sequence;
        page.push_back(e);
    }
    if (m_seedEditCursor) {
        m_lastEditId = std::max(m_lastEditId, head);
        m_seedEditCursor = false;
    }
    acceptEditPage(afterId, std::move(page));
    if (r.remaining() >= kTornadoBytes) {
        const TornadoState t = readTornado(r);
        m_tornado = tornadoInBounds(t) ? t : TornadoState{};
    }
}

void Client::acceptEditPage(uint32_t afterId, std::vector<HostEdit> page)
{
    if (page.empty() || page.back().sequence <= m_lastEditId)
        return;
    if (m_lastEditId >= afterId) {
        applyEditPage(page);
        while (!m_editPages.empty() && m_editPages.begin()->first <= m_lastEditId) {
            const std::vector<HostEdit> next = std::move(m_editPages.begin()->second);
            m_editPages.erase(m_editPages.begin());
            applyEditPage(next);
        }
        return;
    }
    auto it = m_editPages.find(afterId);
    if (it != m_editPages.end())
        it->second = std::move(page);
    else if (m_editPages.size() < kMaxEditPages)
        m_editPages.emplace(afterId, std::move(page));
}

void Client::applyEditPage(const std::vector<HostEdit>& page)
{
    for (const HostEdit& e : page) {
        if (e.sequence <= m_lastEditId)
            continue;
        m_lastEditId = e.sequence;
        m_receivedEdits.push_back(e);
        const ChunkPos cp{e.x >> 4, e.z >> 4};
        if (auto held = m_heldEdits.find(cp); held != m_heldEdits.end()) {
            const uint32_t cell = static_cast<uint32_t>(e.y) * 256 + static_cast<uint32_t>(e.z & 15) * 16 +
                                  static_cast<uint32_t>(e.x & 15);
            held->second[cell] = e;
        }
        for (ChunkBlob& blob : m_chunks)
            if (blob.cp == cp && blob.baseEditId < e.sequence)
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
    if (!worldBound(epoch, dim) || (m_snapshotTickFloor != 0 && !serialNewer(tick, m_snapshotTickFloor)))
        return;
    if (count < 1 || count > 32 || index >= count || mobCount > 22 || r.remaining() < kMobStateBytes * mobCount)
        return;
    std::vector<MobState> mobs;
    mobs.reserve(mobCount);
    for (uint16_t i = 0; i < mobCount; ++i)
        mobs.push_back(readMobState(r));
    acceptMobFragment(tick, index, count, std::move(mobs), now);
}

void Client::handleMobHealth(ByteReader& r)
{
    const uint32_t tick = r.u32();
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint16_t count = r.u16();
    if (!worldBound(epoch, dim) || (m_mobHealthTick != 0 && !serialNewer(tick, m_mobHealthTick)) ||
        r.remaining() != 5u * count)
        return;
    m_mobHealthTick = tick;
    m_mobHealth.clear();
    for (uint16_t i = 0; i < count; ++i) {
        const uint32_t id = r.u32();
        m_mobHealth[id] = r.u8();
    }
}

void Client::handleBloodPools(ByteReader& r)
{
    const uint32_t tick = r.u32();
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint8_t page = r.u8();
    const uint8_t pages = r.u8();
    const uint8_t count = r.u8();
    if (!worldBound(epoch, dim) || (m_poolSetTick != 0 && !serialNewer(tick, m_poolSetTick)))
        return;
    if (pages < 1 || pages > kMostBloodPoolPages || page >= pages || count > kBloodPoolsPerPage ||
        r.remaining() != kBloodPoolBytes * count)
        return;
    std::vector<BloodPoolState> pools;
    for (uint8_t i = 0; i < count; ++i) {
        BloodPoolState p = readBloodPool(r);
        if (!cataclysmPositionValid(p.pos) || !std::isfinite(p.radius) || !std::isfinite(p.age))
            return;
        pools.push_back(p);
    }
    if (tick != m_poolPagesTick || pages != m_poolPageCount) {
        if (m_poolPagesTick != 0 && tick != m_poolPagesTick && !serialNewer(tick, m_poolPagesTick))
            return;
        m_poolPagesTick = tick;
        m_poolPageCount = pages;
        m_poolPageMask = 0;
    }
    m_poolPages[page] = std::move(pools);
    m_poolPageMask = static_cast<uint8_t>(m_poolPageMask | (1u << page));
    if (m_poolPageMask != fullMask(pages))
        return;
    m_bloodPools.clear();
    for (uint8_t i = 0; i < pages; ++i)
        m_bloodPools.insert(m_bloodPools.end(), m_poolPages[i].begin(), m_poolPages[i].end());
    m_poolSetTick = tick;
    m_poolPagesTick = 0;
    m_poolPageMask = 0;
    m_bloodPoolsFresh = true;
}

void Client::acceptMobFragment(uint32_t tick, uint16_t index, uint16_t count, std::vector<MobState> mobs, double now)
{
    if (count < 1 || count > 32 || index >= count)
        return;
    if (tick != m_mobSetTick) {
        if (m_mobSetTick != 0 && !serialNewer(tick, m_mobSetTick))
            return;
        m_mobSetTick = tick;
        m_mobSetTime = now;
        m_mobExpected = count;
        m_mobMask = 0;
        for (auto& slot : m_mobSlots)
            slot.clear();
    }
    const uint32_t bit = 1u << index;
    if (count != m_mobExpected || (m_mobMask & bit) != 0)
        return;
    m_mobMask |= bit;
    std::erase_if(mobs, [](const MobState& m) { return !finiteAll({m.pos.x, m.pos.y, m.pos.z, m.yaw}); });
    for (const MobState& m : mobs) {
        m_mobInterp.push(m.id, m.pos, m.yaw, m_mobSetTime);
        m_mobLastSeen[m.id] = now;
        auto live = std::find_if(m_mobs.begin(), m_mobs.end(), [&m](const MobState& o) { return o.id == m.id; });
        if (live != m_mobs.end())
            *live = m;
        else if (m_mobs.size() < kMaxLiveMobs)
            m_mobs.push_back(m);
    }
    m_mobSlots[index] = std::move(mobs);
    if (m_mobMask == fullMask(count)) {
        m_mobs.clear();
        for (uint16_t i = 0; i < count; ++i)
            m_mobs.insert(m_mobs.end(), m_mobSlots[i].begin(), m_mobSlots[i].end());
    }
    std::erase_if(m_mobLastSeen, [now](const auto& seen) { return now - seen.second > 1.0; });
    std::erase_if(m_mobs, [this](const MobState& m) { return !m_mobLastSeen.contains(m.id); });
    m_mobInterp.evictStale(now, 1.5);
}

void Client::handlePlayerPage(ByteReader& r)
{
    const uint32_t tick = r.u32();
    const uint16_t index = r.u16();
    const uint16_t count = r.u16();
    const uint16_t states = r.u16();
    if (m_snapshotTickFloor != 0 && !serialNewer(tick, m_snapshotTickFloor))
        return;
    if (tick != m_playerPageTick) {
        if (m_playerPageTick != 0 && !serialNewer(tick, m_playerPageTick))
            return;
        m_playerPageTick = tick;
        m_playerPageCount = count;
        m_playerPageMask = 0;
        m_stagingPlayers.clear();
    }
    if (count != m_playerPageCount || index > 31 || (m_playerPageMask & (1u << index)) != 0)
        return;
    m_playerPageMask |= 1u << index;
    for (uint16_t i = 0; i < states && r.remaining() >= kPlayerStateBytes; ++i) {
        PlayerState s;
        s.playerId = r.u8();
        s.dimension = r.u8();
        if (!readPlayerStateBody(r, s) || s.rideJump > 1 ||
            !finiteAll({s.solActionTime, s.solPoseA, s.solPoseB, s.solSpinDeg, s.rideMove.x, s.rideMove.y}))
            break;
        if (s.playerId != m_myId)
            m_stagingPlayers.push_back(s);
    }
    if (m_playerPageMask == fullMask(m_playerPageCount)) {
        m_players.swap(m_stagingPlayers);
        publishPlayers();
    }
}

void Client::publishPlayers()
{
    remotePlayers.clear();
    remotePlayers.reserve(m_players.size());
    for (const PlayerState& s : m_players)
        remotePlayers.push_back(remoteFrom(s));
}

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
    if (tick != m_rosterTick) {
        if (m_rosterTick != 0 && !serialNewer(tick, m_rosterTick))
            return;
        m_rosterTick = tick;
        m_rosterPageCount = count;
        m_rosterPageMask = 0;
        m_rosterInfo = info;
        m_stagingRoster.clear();
    }
    if (count != m_rosterPageCount || (m_rosterPageMask & (1u << index)) != 0)
        return;
    m_rosterPageMask |= 1u << index;
    for (uint16_t i = 0; i < entries && r.remaining() >= 7; ++i) {
        PlayerProfile p;
        p.id = r.u8();
        if (!readRosterText(r, 32, p.name) || !readRosterText(r, 16, p.pronouns) ||
            !readRosterText(r, 24, p.politics))
            break;
        m_stagingRoster.push_back(std::move(p));
    }
    if (m_rosterPageMask == fullMask(m_rosterPageCount))
        m_roster.swap(m_stagingRoster);
}

void Client::handleWorldSyncBegin(ByteReader& r)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint32_t total = r.u32();
    r.u32();
    const float time = r.f32();
    const float rain = r.f32();
    const glm::vec3 spawn = readVec3(r);
    const uint32_t head = r.u32();
    if (epoch == 0 || total < 1 || total > kMaxWorldSyncFrames || !worldBound(epoch, dim) ||
        !std::isfinite(time) || !std::isfinite(rain) || !cataclysmPositionValid(spawn))
        return;
    if (epoch != m_worldSyncEpoch || dim != m_worldSyncDimension) {
        resetWorldSyncReception();
        m_worldSyncEpoch = epoch;
        m_worldSyncDimension = dim;
    }
    if (m_worldSyncTotal != 0 && m_worldSyncTotal != total)
        return;
    m_worldSyncTotal = total;
    m_worldSyncTime = time;
    m_worldSyncRain = rain;
    m_worldSyncSpawn = spawn;
    m_lastEditId = std::max(m_lastEditId, head);
    m_worldSyncBegun = true;
}

void Client::handleWorldSyncFrame(ByteReader& r)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint32_t index = r.u32();
    const uint32_t total = r.u32();
    const uint16_t length = r.u16();
    if (!worldBound(epoch, dim) || epoch != m_worldSyncEpoch || dim != m_worldSyncDimension || !m_worldSyncBegun ||
        total == 0 || total != m_worldSyncTotal || index != m_worldSyncReceived || index >= total ||
        r.remaining() < length || m_worldSyncBlob.size() + length > kMaxWorldSyncBytes)
        return;
    m_worldSyncBlob.insert(m_worldSyncBlob.end(), r.data + r.pos, r.data + r.pos + length);
    ++m_worldSyncReceived;
    m_syncStatusDirty = true;
}

void Client::handleWorldSyncEnd(ByteReader& r)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    if (epoch == m_worldSyncEpoch && dim == m_worldSyncDimension && worldBound(epoch, dim))
        m_worldSyncComplete = true;
}

void Client::handleChunkFrame(ByteReader& r, double now)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const ChunkPos cp{r.i32(), r.i32()};
    const uint32_t index = r.u32();
    const uint32_t frames = r.u32();
    const uint32_t base = r.u32();
    const uint16_t length = r.u16();
    if (!worldBound(epoch, dim) || frames == 0 || r.remaining() < length)
        return;
    if (auto done = m_completedAcks.find(cp); done != m_completedAcks.end()) {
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
    auto it = m_transfers.find(cp);
    if (it == m_transfers.end()) {
        if (m_transfers.size() >= kMaxChunkTransfers)
            return;
        it = m_transfers.emplace(cp, ChunkTransfer{}).first;
        ChunkTransfer& t = it->second;
        t.baseEditId = base;
        t.epoch = epoch;
        t.dimension = dim;
        t.frameCount = frames;
        t.lastFrameAt = now;
    } else if (it->second.epoch != epoch || it->second.dimension != dim || it->second.frameCount != frames ||
               it->second.baseEditId != base) {
        ChunkTransfer fresh;
        fresh.baseEditId = base;
        fresh.epoch = epoch;
        fresh.dimension = dim;
        fresh.frameCount = frames;
        fresh.lastFrameAt = now;
        it->second = std::move(fresh);
    }
    ChunkTransfer& t = it->second;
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
    if (auto held = m_heldEdits.find(cp); held != m_heldEdits.end()) {
        for (const auto& [cell, e] : held->second)
            if (e.sequence > base)
                blob.newerEdits.push_back(e);
        m_heldEdits.erase(held);
    }
    std::sort(blob.newerEdits.begin(), blob.newerEdits.end(),
              [](const HostEdit& a, const HostEdit& b) { return a.sequence < b.sequence; });
    m_chunks.push_back(std::move(blob));
    sendChunkAck(cp, epoch, dim, frames, base);
    m_completedAcks[cp] = CompletedChunkAck{epoch, dim, frames, now, now + kCompletedChunkMemory, base};
    m_transfers.erase(it);
}

void Client::handlePristineChunk(ByteReader& r)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const ChunkPos cp{r.i32(), r.i32()};
    if (!worldBound(epoch, dim))
        return;
    m_heldEdits.erase(cp);
    if (std::find(m_pristine.begin(), m_pristine.end(), cp) == m_pristine.end())
        m_pristine.push_back(cp);
}

void Client::handleDimensionWorldState(ByteReader& r, double now)
{
    const uint32_t tick = r.u32();
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    if (!worldBound(epoch, dim) || (m_envTick != 0 && !serialNewer(tick, m_envTick)))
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
        m_hostScatlingCampaign = ScatlingCampaign::read(r);
        if (r.remaining() >= 4)
            flash = r.f32();
    }
    m_envFlash = std::isfinite(flash) ? std::clamp(flash, 0.0f, 1.0f) : 0.0f;
    if (r.remaining() >= kVillageStandingBytes) {
        VillageStanding v;
        v.reputation = std::clamp(r.i32(), -100, 100);
        v.prosperity = std::min<uint16_t>(r.u16(), 1000);
        v.helped = r.u16();
        m_hostVillage = v;
        // A host that sends no difficulty leaves the guest's own.
        if (r.remaining() >= kWorldDifficultyBytes) {
            const uint8_t level = r.u8();
            const uint8_t locked = r.u8();
            if (level <= 4 && locked <= 1)
                m_hostDifficulty = WorldDifficulty{level, locked != 0};
        }
    }
    m_hostRules = rules;
    m_hostWinterQuest = quest;
    m_envTick = tick;
    m_envReceivedAt = now;
    m_envTime = time;
    m_envRain = rain;
}

void Client::handleDimensionTransition(ByteReader& r)
{
    const uint32_t id = r.u32();
    if (m_pendingTravel.id != 0 && id == m_pendingTravel.id)
        m_pendingTravel = PendingTravel{};
    if (m_portalTravels.empty() || m_portalTravels.front().id != id)
        return;
    if (r.remaining() < 22)
        return;
    const uint8_t accepted = r.u8();
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint32_t value = r.u32();
    const glm::vec3 arrival = readVec3(r);
    if (epoch == 0 || dim > 14 || !cataclysmPositionValid(arrival))
        return;
    m_portalTravels.pop_front();
    if (accepted != 0) {
        if (!m_portalTravels.empty())
            sendTravel(m_portalTravels.front());
        return;
    }
    // Refused: back to the host's world; the crossings queued behind it no
    // longer start from where this client predicted it would be.
    m_portalTravels.clear();
    clearWorldSnapshotState();
    m_cataclysm.worldEpoch = epoch;
    m_cataclysm.sourceDimension = dim;
    m_cataclysm.hostPosition = arrival;
    m_corrections.push_back(PortalCorrection{dim, value, arrival});
}

void Client::handleHostDimensionState(const uint8_t* packet, size_t length, double now)
{
    if (length < 25 || length > 1169)
        return;
    ByteReader r(packet + 2, length - 2);
    CataclysmSnapshot s;
    s.sequence = r.u32();
    s.worldEpoch = r.u32();
    s.sourceDimension = r.u8();
    s.hostPosition = readVec3(r);
    const uint8_t active = r.u8();
    s.tornadoCount = r.u8();
    if (s.worldEpoch == 0 || s.sourceDimension > 14 || active > 1 || s.tornadoCount > 4 ||
        (active == 0 && s.tornadoCount != 0))
        return;
    s.valid = active != 0;
    if (m_cataclysmSeqSet && !serialNewer(s.sequence, m_cataclysmSeq))
        return;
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
    if (vehicleCount > 16 || length != fixed + kVehicleStateBytes * vehicleCount)
        return;
    std::vector<VehicleState> list;
    list.reserve(vehicleCount);
    for (uint8_t i = 0; i < vehicleCount; ++i) {
        const size_t start = r.pos;
        const VehicleState v = readVehicleState(r);
        const uint8_t flag = r.data[start + 5];
        if (v.id == 0 || v.dimension != s.sourceDimension || flag > 1 || v.kind > 2 || !cataclysmPositionValid(v.pos) ||
            !finiteAll({v.yaw, v.motion[0], v.motion[1], v.motion[2], v.motion[3], v.motion[4], v.gauge}))
            return;
        list.push_back(v);
    }
    if (r.pos != r.size || !cataclysmSnapshotValid(s))
        return;
    bool worldChange = false;
    const uint32_t held = m_cataclysm.worldEpoch;
    if (held != 0) {
        const int32_t age = static_cast<int32_t>(s.worldEpoch - held);
        if (age < 0)
            return;
        worldChange = age > 0 || s.sourceDimension != m_cataclysm.sourceDimension;
    }
    m_cataclysm = s;
    m_cataclysmSeq = s.sequence;
    m_cataclysmSeqSet = true;
    m_cataclysmReceivedAt = now;
    if (worldChange)
        clearWorldSnapshotState();
    vehicles = std::move(list);
}

void Client::runTimers(double now, double dt, const PlayerState& local)
{
    if (m_cataclysm.valid && (m_cataclysmReceivedAt < 0.0 || m_cataclysmReceivedAt > now ||
                              now - m_cataclysmReceivedAt > kCataclysmSnapshotStaleSeconds))
        clearCataclysm();
    if (m_welcomed && m_lastHostPacketAt > 0.0 && now - m_lastHostPacketAt > kHostSilence) {
        logWarn("net: host silent %.1fs — re-joining", now - m_lastHostPacketAt);
        m_welcomed = false;
        m_joinTimer = 1.0;
    }
    updatePhase(now);
    for (auto it = m_transfers.begin(); it != m_transfers.end();) {
        if (now - it->second.lastFrameAt > kChunkStall) {
            logWarn("net: chunk (%d,%d) stalled at frame %u/%u; dropping the partial", it->first.x, it->first.z,
                    it->second.framesReceived, it->second.frameCount);
            it = m_transfers.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(m_completedAcks, [now](const auto& done) { return done.second.expiresAt <= now; });
    if (m_phase == ConnectionPhase::Failed)
        return;
    // A join sent before the session is sealed is lost: the first one that can
    // arrive goes out the moment it is, not a retry interval later.
    const bool sealed = m_transport.relayReady();
    const bool justSealed = sealed && !m_sessionSealed;
    m_sessionSealed = sealed;
    if (!m_welcomed) {
        if (m_transport.mode() == DatagramTransport::Mode::RelayClient && !sealed)
            return;
        m_joinTimer += dt;
        if (justSealed || m_joinTimer >= kJoinInterval) {
            m_joinTimer = 0.0;
            sendJoin();
        }
        return;
    }
    if (m_worldSyncTotal != 0 && !m_worldSyncComplete &&
        due(m_syncStatusSentAt, now, m_syncStatusDirty ? 0.095 : kAckInterval)) {
        ByteWriter w = gamePacket(packet::WorldSyncStatus);
        w.u32(m_worldSyncEpoch);
        w.u8(m_worldSyncDimension);
        w.u32(m_worldSyncReceived);
        sendPacket(w.data);
        m_syncStatusSentAt = now;
        m_syncStatusDirty = false;
    }
    for (auto& [cp, t] : m_transfers) {
        if (!due(t.lastAckAt, now, kAckInterval))
            continue;
        sendChunkAck(cp, t.epoch, t.dimension, t.framesReceived, t.baseEditId);
        t.lastAckAt = now;
        t.newFrame = false;
    }
    if (m_chatAckDue && due(m_chatAckSentAt, now, kAckInterval))
        sendChatAck();
    if (m_pendingTravel.id != 0 && due(m_pendingTravel.lastSent, now, 0.25)) {
        sendTravel(m_pendingTravel);
        m_pendingTravel.lastSent = now;
    }
    if (!m_portalTravels.empty() && due(m_portalTravels.front().lastSent, now, 0.1)) {
        sendTravel(m_portalTravels.front());
        m_portalTravels.front().lastSent = now;
    }
    // A refused pair is asked again seldom: what the host judged by may change.
    if (m_portalPreparation.id != 0 && !m_portalPreparation.delivered &&
        due(m_portalPreparation.lastSent, now, m_portalPreparation.refused ? 5.0 : 0.5)) {
        sendPortalPreparation();
        m_portalPreparation.lastSent = now;
    }
    if (!m_pendingChats.empty() && due(m_pendingChats.front().lastSent, now, 0.5)) {
        PendingChat& c = m_pendingChats.front();
        ByteWriter w = gamePacket(packet::ChatSend);
        w.u32(c.id);
        w.str(c.text);
        w.u32(c.epoch);
        w.u8(c.dimension);
        sendPacket(w.data);
        c.lastSent = now;
    }
    if (!m_pendingVehicles.empty() && due(m_pendingVehicles.front().lastSent, now, 0.25)) {
        PendingVehicleRequest& v = m_pendingVehicles.front();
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
    if (!m_pendingGameplay.empty() && due(m_pendingGameplay.front().lastSent, now, 0.25)) {
        PendingGameplayRequest& g = m_pendingGameplay.front();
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
    m_inputTimer += dt;
    if (m_inputTimer >= kInputInterval) {
        m_inputTimer = 0.0;
        PlayerState stated = local;
        if (m_welcomeFresh)
            stated.pos = m_spawn;
        expireLeftWorldEdits(now);
        if (!inTransitionWindow(now))
            sendInput(stated, true);
        else
            sendLeftWorldEdits(true);
    }
}

} // namespace tevak2::net
