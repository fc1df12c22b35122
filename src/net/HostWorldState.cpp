// The replicated state of each world: its tornado, disasters, mobs and
// vehicles, and the world-state, world-info, story, gate and mob messages each
// connection receives on every network tick.

#include "net/Host.h"

#include "net/WireCodecs.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tevak2::net {

namespace {

// setVehicleSnapshot stores no more than this and sendWorldState applies the cap again, so the
// count fits its single byte on the wire.
constexpr size_t kMaxWorldVehicles = 16;
constexpr size_t kMobsPerPage = 22;
// Mob pages carry their index and total as 16-bit numbers; 65535 mobs make 2979 pages, well inside
// that range.
constexpr size_t kMaxPagedMobs = 65535;
// Entries of a mob health packet: its tick, epoch, dimension and count, then an id and a share each.
constexpr size_t kMobHealthHead = 11;
constexpr size_t kMobHealthEntry = 5;
// The 2 is what gamePacket has already written before the first field.
constexpr size_t kMostMobHealth = (kSafePayload - 2 - kMobHealthHead) / kMobHealthEntry;
// Size with disasters but before tornadoes and vehicles: the 26 plain bytes, then 33 for the
// hurricane, 53 for the tsunami and 33 for the earthquake. Change it together with writeDisasters,
// or sendWorldState refuses the snapshots that carry disasters.
constexpr size_t kWorldStateDisasterBytes = 145;
// 2 bytes of head, tick 4, epoch 4, dimension 1, host position 12, then one byte each for the
// valid flag, tornado count and vehicle count.
constexpr size_t kWorldStatePlainBytes = 26;
constexpr size_t kMostBloodPools = kBloodPoolsPerPage * kMostBloodPoolPages;
constexpr uint32_t kBloodPoolChangeTicks = 2;
constexpr uint32_t kBloodPoolRefreshTicks = 20;

bool privateWorldDim(uint8_t dim)
{
    return dim == 10 || dim == 13;
}

// Has to run before setVehicleSnapshot clamps the gauge, since std::clamp hands a NaN back
// unchanged.
bool vehicleFinite(const VehicleState& v)
{
    if (!std::isfinite(v.yaw) || !std::isfinite(v.gauge))
        return false;
    return std::all_of(v.motion.begin(), v.motion.end(), [](float f) { return std::isfinite(f); });
}

CataclysmSnapshot defaultCataclysmOf(uint8_t dim)
{
    CataclysmSnapshot s;
    s.sourceDimension = dim;
    return s;
}

Host::ReplicatedWorld defaultWorldOf(uint8_t dim)
{
    Host::ReplicatedWorld w;
    w.cataclysm = defaultCataclysmOf(dim);
    return w;
}

std::vector<MobState> mobsIn(const std::vector<MobState>& mobs, uint8_t dim)
{
    std::vector<MobState> out = mobs;
    for (MobState& m : out)
        m.dimension = dim;
    return out;
}

void writeDisasters(ByteWriter& w, const CataclysmSnapshot& s, uint8_t tornadoes)
{
    for (uint8_t i = 0; i < tornadoes; ++i)
        writeTornado(w, s.tornadoes[i]);
    const CataclysmHurricaneState& h = s.hurricane;
    w.u8(h.active);
    writeVec3(w, h.center);
    w.f32(h.radius);
    w.f32(h.intensity);
    w.f32(h.rotation);
    w.f32(h.ageSeconds);
    w.u32(h.seed);
    const CataclysmTsunamiState& t = s.tsunami;
    w.u8(t.active);
    writeVec3(w, t.origin);
    writeVec3(w, t.direction);
    writeVec3(w, t.front);
    w.f32(t.intensity);
    w.f32(t.ageSeconds);
    w.f32(t.secondsRemaining);
    w.u32(t.seed);
    const CataclysmEarthquakeState& e = s.earthquake;
    w.u8(e.active);
    writeVec3(w, e.epicenter);
    w.f32(e.magnitude);
    w.f32(e.intensity);
    w.f32(e.ageSeconds);
    w.f32(e.secondsRemaining);
    w.u32(e.seed);
}

} // namespace

// In dimensions 10 and 13 a player gets the copy stored under its player id, if there is one;
// otherwise the world its dimension shares. The reference points into the host's own storage, so
// use it before the next snapshot is set.
const Host::ReplicatedWorld& Host::replicatedWorld(const Conn& c) const
{
    if (privateWorldDim(c.dimension))
        if (auto it = privateWorlds_.find(c.playerId); it != privateWorlds_.end())
            return it->second;
    return replicatedWorld(c.dimension);
}

// Turns false for the rest of the tick once setDimensionSnapshot has accepted one world, so a
// caller that fills several dimensions must ask once, before the first.
bool Host::snapshotDue() const
{
    return !conns_.empty() && refreshedTick_ != networkTick_;
}

void Host::resetWorlds()
{
    worldBlobCache_.fill(nullptr);
    for (uint8_t d = 0; d < replicatedWorlds_.size(); ++d)
        replicatedWorlds_[d] = defaultWorldOf(d);
}

// Replaces the tornado, disasters and mobs of one world; its vehicles and blood pools have their
// own setters and stay as they are.
void Host::setDimensionSnapshot(uint8_t dim, const TornadoState& tornado, const CataclysmSnapshot& cataclysm,
                                const std::vector<MobState>& mobs)
{
    if (dim > 14)
        return;
    refreshedTick_ = networkTick_;
    ReplicatedWorld& w = replicatedWorlds_[dim];
    w.tornado = tornado;
    // Starting from the default means that an invalid snapshot clears the old disasters, while a
    // usable host position still gets through.
    w.cataclysm = defaultCataclysmOf(dim);
    if (cataclysmPositionValid(cataclysm.hostPosition))
        w.cataclysm.hostPosition = cataclysm.hostPosition;
    if (cataclysm.valid && cataclysmSnapshotValid(cataclysm)) {
        w.cataclysm = cataclysm;
        // Tick and epoch belong to a send and a connection, so the stored copy holds neither;
        // sendWorldState puts in the current ones.
        w.cataclysm.tick = 0;
        w.cataclysm.worldEpoch = 0;
        w.cataclysm.sourceDimension = dim;
    }
    w.mobs = mobsIn(mobs, dim);
}

void Host::setCataclysmSnapshot(const CataclysmSnapshot& cataclysm)
{
    const uint8_t dim = cataclysm.sourceDimension < 15 ? cataclysm.sourceDimension : 0;
    if (dim != hostDimension_) {
        hostDimension_ = dim;
        // The epoch moves on only when the host changes dimension, and goes from its largest value
        // to 1, so this step never yields 0.
        hostWorldEpoch_ = hostWorldEpoch_ == 0xFFFFFFFFu ? 1 : hostWorldEpoch_ + 1;
    }
    // setDimensionSnapshot replaces the mobs too, so the world is handed its own again and only
    // the disasters and tornado change.
    const std::vector<MobState> kept = replicatedWorlds_[dim].mobs;
    setDimensionSnapshot(dim, hostTornado_, cataclysm, kept);
    hostCataclysm_ = replicatedWorlds_[dim].cataclysm;
    // A valid snapshot was stored with its epoch zeroed, so the host's own copy gets the current
    // one here.
    hostCataclysm_.worldEpoch = hostWorldEpoch_;
}

void Host::setTornadoState(const TornadoState& state)
{
    hostTornado_ = state;
    // Written to both places: setCataclysmSnapshot copies hostTornado_ into the world again and
    // would otherwise bring back an older tornado.
    replicatedWorlds_[hostDimension_].tornado = state;
}

void Host::setClientDungeonSnapshot(uint8_t client, const std::vector<MobState>& mobs, uint8_t dim,
                                    const TornadoState& tornado)
{
    if (dim > 14)
        return;
    ReplicatedWorld& w = privateWorlds_[client];
    // The reset below would wipe the pools, which arrive separately through setClientBloodPools,
    // so they are carried across it.
    std::vector<BloodPoolState> pools = std::move(w.bloodPools);
    w = defaultWorldOf(dim);
    w.bloodPools = std::move(pools);
    w.tornado = tornado;
    w.mobs = mobsIn(mobs, dim);
}

void Host::setVehicleSnapshot(uint8_t dim, const std::vector<VehicleState>& vehicles)
{
    if (dim > 14)
        return;
    std::vector<VehicleState>& kept = replicatedWorlds_[dim].vehicles;
    kept.clear();
    for (const VehicleState& v : vehicles) {
        if (kept.size() >= kMaxWorldVehicles)
            break;
        // Rejected vehicles take no slot: with 20 given and the first 5 invalid, the other 15 are
        // all kept.
        if (v.id == 0 || v.kind > 1 || !cataclysmPositionValid(v.pos) || !vehicleFinite(v))
            continue;
        VehicleState s = v;
        s.dimension = dim;
        s.mode = std::min<uint8_t>(s.mode, 2);
        s.gauge = std::clamp(s.gauge, 0.0f, 100.0f);
        kept.push_back(s);
    }
}

namespace {

std::vector<BloodPoolState> finitePools(const std::vector<BloodPoolState>& pools)
{
    std::vector<BloodPoolState> kept;
    // Only the tail of the list counts, and the cut comes before the checks: with three pools over
    // the limit the first three are skipped, and a bad pool in the tail is not replaced by one of
    // them.
    const size_t first = pools.size() > kMostBloodPools ? pools.size() - kMostBloodPools : 0;
    for (size_t i = first; i < pools.size(); ++i) {
        const BloodPoolState& p = pools[i];
        if (cataclysmPositionValid(p.pos) && std::isfinite(p.radius) && std::isfinite(p.age))
            kept.push_back(p);
    }
    return kept;
}

// What tells one set of pools from another: their places and sizes in their
// world. Ages are left out, as each side ages its pools alike.
uint64_t bloodPoolsSignature(const std::vector<BloodPoolState>& pools, uint32_t epoch, uint8_t dim)
{
    // Each value goes in byte by byte, lowest first, by xor and multiply. The result depends on
    // order, so the same pools listed differently count as a change.
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    const auto bits = [](float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    // With epoch and dimension mixed in, a guest that changes world is sent its pools at the
    // faster pace even when the old and new lists are equal or both empty.
    mix(epoch);
    mix(dim);
    mix(static_cast<uint32_t>(pools.size()));
    for (const BloodPoolState& p : pools) {
        mix(bits(p.pos.x));
        mix(bits(p.pos.y));
        mix(bits(p.pos.z));
        mix(bits(p.radius));
    }
    return h;
}

} // namespace

void Host::setBloodPoolSnapshot(uint8_t dim, const std::vector<BloodPoolState>& pools)
{
    if (dim > 14)
        return;
    replicatedWorlds_[dim].bloodPools = finitePools(pools);
}

void Host::setClientBloodPools(uint8_t client, const std::vector<BloodPoolState>& pools)
{
    // Needs an earlier setClientDungeonSnapshot for this client; without the entry that makes, the
    // pools are dropped.
    if (auto it = privateWorlds_.find(client); it != privateWorlds_.end())
        it->second.bloodPools = finitePools(pools);
}

void Host::setReplicatedWorld(uint32_t, float timeOfDay, float rain, float flash)
{
    timeOfDay_ = timeOfDay;
    rain_ = rain;
    // The finite test comes first because clamping alone would let a NaN through.
    flash_ = std::isfinite(flash) ? std::clamp(flash, 0.0f, 1.0f) : 0.0f;
}

void Host::setReplicatedStory(const DodivuvState& story)
{
    dodivuvState_ = story;
}

void Host::sendWorldState(const Conn& c)
{
    const ReplicatedWorld& world = replicatedWorld(c);
    CataclysmSnapshot s = world.cataclysm;
    s.sourceDimension = c.dimension;
    s.worldEpoch = c.worldEpoch;
    // While a transition counts down, the guest is given its own sync spawn even if the world
    // holds a usable host position.
    if (c.transitionCountdown != 0 || !cataclysmPositionValid(s.hostPosition))
        s.hostPosition = c.worldSyncSpawn;
    // The spawn may be unusable as well, hence a second check with a fixed fallback.
    if (!cataclysmPositionValid(s.hostPosition))
        s.hostPosition = glm::vec3(0.0f, 80.0f, 0.0f);
    // Checked again because the dimension, epoch and host position were changed in this copy. On
    // failure the packet still goes out, without the disaster block.
    const bool ok = s.valid && cataclysmSnapshotValid(s);
    const uint8_t tornadoes = ok ? s.tornadoCount : 0;
    const size_t vehicles = std::min(world.vehicles.size(), kMaxWorldVehicles);

    ByteWriter w = gamePacket(packet::HostDimensionState);
    w.u32(networkTick_);
    w.u32(c.worldEpoch);
    w.u8(c.dimension < 15 ? c.dimension : 0);
    writeVec3(w, s.hostPosition);
    w.u8(ok ? 1 : 0);
    w.u8(tornadoes);
    if (ok)
        writeDisasters(w, s, tornadoes);
    w.u8(static_cast<uint8_t>(vehicles));
    for (size_t i = 0; i < vehicles; ++i)
        writeVehicleState(w, world.vehicles[i]);

    // The size is worked out apart from the writing, so a codec that gains or loses a byte is
    // caught here and nothing is sent. Two tornadoes and one vehicle, for example, must give 145 +
    // 2 * kTornadoBytes + kVehicleStateBytes.
    const size_t expected =
        (ok ? kWorldStateDisasterBytes + kTornadoBytes * tornadoes : kWorldStatePlainBytes) + kVehicleStateBytes * vehicles;
    if (w.data.size() != expected || w.data.size() > kSafePayload) {
        std::fprintf(stderr, "[warn]  net: refused oversized cataclysm snapshot for dimension %u\n", c.dimension);
        return;
    }
    sendPacket(c.route, w.data.data(), w.data.size());
}

void Host::sendWorldInfo(const Conn& c)
{
    // The fields written here carry no tags, so their order and widths are the format: a change
    // must be matched where the packet is read.
    ByteWriter w = gamePacket(packet::DimensionWorldState);
    w.u32(networkTick_);
    w.u32(c.worldEpoch);
    w.u8(c.dimension);
    w.f32(timeOfDay_);
    w.f32(rain_);
    w.u8(gameRules.spawnMobs ? 1 : 0);
    w.u8(gameRules.freezeTime ? 1 : 0);
    w.i32(gameRules.creativeBlockBreakingSpeed);
    WinterQuest::write(w, winterQuest);
    // The sea's campaign sets its current's strength in every guest's copy.
    ScatlingCampaign::write(w, scatlingCampaign);
    // The host's lightning is everyone's.
    w.f32(flash_);
    // The village a guest trades with is the host's.
    w.i32(village.reputation);
    w.u16(village.prosperity);
    w.u16(village.helped);
    // So is its difficulty, and the heist's lock on it.
    w.u8(difficulty.level);
    w.u8(difficulty.locked ? 1 : 0);
    sendPacket(c.route, w.data.data(), w.data.size());
}

void Host::sendStoryState(const Conn& c)
{
    ByteWriter w = gamePacket(packet::DodivuvState);
    w.u8(dodivuvState_.enabled ? 1 : 0);
    w.u8(static_cast<uint8_t>(dodivuvState_.stage));
    w.u8(dodivuvState_.ruins);
    w.u8(dodivuvState_.recovered ? 1 : 0);
    w.u32(dodivuvState_.revision);
    sendPacket(c.route, w.data.data(), w.data.size());
    // The ark travels in a packet of its own, and only while its world is not zero.
    if (arkState.world == 0)
        return;
    ByteWriter ark = gamePacket(packet::ArkState);
    ArkProgression::write(ark, arkState, false);
    sendPacket(c.route, ark.data.data(), ark.data.size());
}

void Host::sendMobPages(const Conn& c)
{
    const std::vector<MobState>& mobs = replicatedWorld(c).mobs;
    const size_t n = std::min(mobs.size(), kMaxPagedMobs);
    // Rounds up, with at least one page, so an empty world still sends a page with count 0. 50
    // mobs make (50 + 21) / 22 = 3 pages of 22, 22 and 6.
    const size_t pages = std::max<size_t>(1, (n + kMobsPerPage - 1) / kMobsPerPage);
    for (size_t p = 0; p < pages; ++p) {
        const size_t first = p * kMobsPerPage;
        const size_t count = std::min(n, first + kMobsPerPage) - std::min(n, first);
        ByteWriter w = gamePacket(packet::MobFragment);
        w.u32(networkTick_);
        w.u32(c.worldEpoch);
        w.u8(c.dimension);
        w.u16(static_cast<uint16_t>(p));
        w.u16(static_cast<uint16_t>(pages));
        w.u16(static_cast<uint16_t>(count));
        for (size_t i = first; i < first + count; ++i)
            writeMobState(w, mobs[i]);
        sendPacket(c.route, w.data.data(), w.data.size());
    }
}

void Host::sendMobHealth(const Conn& c)
{
    const std::vector<MobState>& mobs = replicatedWorld(c).mobs;
    std::vector<const MobState*> hurt;
    // Mobs at full health are left out, and so are hurt ones past the limit, later in the list.
    // The packet goes out even with none.
    for (const MobState& m : mobs)
        if (m.health < 255 && hurt.size() < kMostMobHealth)
            hurt.push_back(&m);
    ByteWriter w = gamePacket(packet::MobHealth);
    w.u32(networkTick_);
    w.u32(c.worldEpoch);
    w.u8(c.dimension);
    w.u16(static_cast<uint16_t>(hurt.size()));
    for (const MobState* m : hurt) {
        w.u32(m->id);
        w.u8(m->health);
    }
    sendPacket(c.route, w.data.data(), w.data.size());
}

void Host::sendBloodPools(Conn& c)
{
    const std::vector<BloodPoolState>& pools = replicatedWorld(c).bloodPools;
    const uint64_t signature = bloodPoolsSignature(pools, c.worldEpoch, c.dimension);
    // Unsigned subtraction stays right when the tick wraps: from 0xFFFFFFFE to 5 is 7 ticks.
    const uint32_t since = networkTick_ - c.bloodPoolsSentTick;
    // A change goes out at the mob pages' pace, the same pools once a second.
    if (since < kBloodPoolChangeTicks || (signature == c.bloodPoolsSent && since < kBloodPoolRefreshTicks))
        return;
    // Recorded only when sending: a change seen one tick after the last send is held back, still
    // differs on the next tick and goes out then.
    c.bloodPoolsSent = signature;
    c.bloodPoolsSentTick = networkTick_;
    for (const std::vector<uint8_t>& page : bloodPoolPages(networkTick_, c.worldEpoch, c.dimension, pools))
        sendPacket(c.route, page.data(), page.size());
}

} // namespace tevak2::net
