/*
 * Converts game state to and from the byte layout of the network packets and judges whether
 * received values are usable. A write function and its read counterpart must handle the same
 * fields in the same order and width, since nothing in the bytes names them. Readers that return
 * bool report bad input themselves; those that return a value never report a failure, so their
 * caller has to test the reader for overrun and the result with the matching valid function. The
 * last functions clean, check and fold text that comes from players.
 */
#include "net/WireCodecs.h"

#include "block/CagedAnimalData.h"
#include "block/ItemRegistry.h"
#include "collision/PortalOpening.h"
#include "net/GamePackets.h"
#include "util/PeerText.h"
#include "world/ByteIO.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2::net {

namespace {

constexpr uint16_t kWireCagedAnimalItem = 744;
constexpr uint16_t kWireItemIdLimit = 979;
// Made up of two u32 (8), four vectors (48), two cells (24), the support count (1), the anchor's
// id (4) and its offset (12). A change to the fields written must change this sum too.
constexpr size_t kWireOpenPortalBytes = 97; // after the open byte, without support cells

bool wireFinite3(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// "0 to limit": +0 and -0 pass, any other negative, infinities and NaN fail.
bool wireRange(float v, float limit)
{
    return std::isfinite(v) && (v >= 0.0f || v == 0.0f) && v <= limit;
}

} // namespace

void writeVec3(ByteWriter& w, const glm::vec3& v)
{
    w.f32(v.x);
    w.f32(v.y);
    w.f32(v.z);
}

glm::vec3 readVec3(ByteReader& r)
{
    glm::vec3 v;
    v.x = r.f32();
    v.y = r.f32();
    v.z = r.f32();
    return v;
}

// Type 255 stands for no animal. writeItemStack leaves the record out in that case, so finding 255
// here is an error. By then a has already been overwritten.
bool readCagedAnimal(ByteReader& r, CagedAnimalData& a)
{
    if (r.remaining() < kCagedAnimalBytes)
        return false;
    a = readCagedAnimalBytes(r);
    return a.type != 255;
}

namespace {

// Place and axes must match exactly; cells, supports, anchor offset and openT are not compared. A
// closed opening matches nothing, not even another closed one.
bool samePortalOpening(const PortalOpening& a, const PortalOpening& b)
{
    return a.open && b.open && a.dim == b.dim && a.address == b.address && a.center == b.center &&
           a.normal == b.normal && a.right == b.right && a.up == b.up && a.anchorEntity == b.anchorEntity;
}

} // namespace

bool samePortalPair(const PortalOpening& a, const PortalOpening& b, const PortalOpening& c, const PortalOpening& d)
{
    return (samePortalOpening(a, c) && samePortalOpening(b, d)) || (samePortalOpening(a, d) && samePortalOpening(b, c));
}

ByteWriter gamePacket(uint8_t type)
{
    ByteWriter w;
    w.u8(kGamePacketMarker);
    w.u8(type);
    return w;
}

void writeItemStack(ByteWriter& w, const ItemStack& s)
{
    w.u16(s.id);
    // The field has 16 bits: a count of 70000 goes out as 65535 and -3 as 0, where a bare cast
    // would send 4464 and 65533.
    w.u16(static_cast<uint16_t>(std::clamp<int32_t>(s.count, 0, 65535)));
    const bool animal = s.id == kWireCagedAnimalItem && s.caged.type != 255;
    w.u8(animal ? 1 : 0);
    if (animal)
        writeCagedAnimal(w, s.caged);
}

// A bad id or flag is caught before s is touched, but a failed animal record leaves s with the new
// id and count, so a caller must not use s after false. 0xFFFF is accepted besides the ids below
// 979.
bool readItemStack(ByteReader& r, ItemStack& s)
{
    if (r.remaining() < kItemStackBytes)
        return false;
    const uint16_t id = r.u16();
    const uint16_t count = r.u16();
    const uint8_t animal = r.u8();
    if ((id >= kWireItemIdLimit && id != 0xFFFF) || animal > 1)
        return false;
    s.id = id;
    s.count = count;
    if (animal == 0) {
        s.caged = CagedAnimalData{};
        return true;
    }
    return readCagedAnimal(r, s.caged);
}

void writePortalOpening(ByteWriter& w, const PortalOpening& o)
{
    w.u8(o.open ? 1 : 0);
    if (!o.open)
        return;
    w.u32(static_cast<uint32_t>(o.dim));
    w.u32(o.address);
    writeVec3(w, o.center);
    writeVec3(w, o.normal);
    writeVec3(w, o.right);
    writeVec3(w, o.up);
    for (const glm::ivec3* c : {&o.cellLow, &o.cellHigh}) {
        w.i32(c->x);
        w.i32(c->y);
        w.i32(c->z);
    }
    const uint8_t n = std::min<uint8_t>(o.supportCount, PortalOpening::kMaxSupports);
    w.u8(n);
    for (uint8_t i = 0; i < n; ++i) {
        w.i32(o.supports[i].x);
        w.i32(o.supports[i].y);
        w.i32(o.supports[i].z);
    }
    w.u32(o.anchorEntity);
    writeVec3(w, o.anchorOffset);
}

bool readPortalOpening(ByteReader& r, PortalOpening& o)
{
    if (r.remaining() < 1)
        return false;
    const uint8_t open = r.u8();
    if (open > 1)
        return false;
    o = PortalOpening{};
    if (open == 0)
        return true;
    // Covers the fixed part with no support cells. Once n is known, 12 bytes for each cell and the
    // 16 that follow them are tested again: 40 bytes for n = 2.
    if (r.remaining() < kWireOpenPortalBytes)
        return false;
    o.open = 1;
    o.dim = static_cast<int32_t>(r.u32());
    o.address = r.u32();
    o.center = readVec3(r);
    o.normal = readVec3(r);
    o.right = readVec3(r);
    o.up = readVec3(r);
    for (glm::ivec3* c : {&o.cellLow, &o.cellHigh}) {
        c->x = r.i32();
        c->y = r.i32();
        c->z = r.i32();
    }
    const uint8_t n = r.u8();
    if (n > PortalOpening::kMaxSupports || r.remaining() < static_cast<size_t>(n) * 12 + 16)
        return false;
    o.supportCount = n;
    for (uint8_t i = 0; i < n; ++i) {
        o.supports[i].x = r.i32();
        o.supports[i].y = r.i32();
        o.supports[i].z = r.i32();
    }
    o.anchorEntity = r.u32();
    o.anchorOffset = readVec3(r);
    // openT is not on the wire, so a received opening starts at 1.
    o.openT = 1.0f;
    return validPortalOpening(o);
}

// Meant for a record just read, before it is used. States 0, 1, 2, 4, 5 and 6 pass; 3 has both low
// bits set and 7 is above the limit. The axes need only be nearly unit and nearly perpendicular,
// which leaves room for rounding.
bool JorvPortalVisual::valid() const
{
    if (state > 6 || (state & 3) == 3)
        return false;
    if (!wireFinite3(position) || !wireFinite3(normal) || !wireFinite3(up) || !std::isfinite(progress))
        return false;
    if (glm::length(position) >= 10000000.0f)
        return false;
    const float n = glm::length(normal), u = glm::length(up);
    if (!(n > 0.99f && n < 1.01f) || !(u > 0.99f && u < 1.01f))
        return false;
    if (std::abs(glm::dot(normal, up)) >= 0.01f)
        return false;
    return progress >= 0.0f && progress <= 1.0f;
}

void writeJorvPortalVisual(ByteWriter& w, const JorvPortalVisual& v)
{
    w.u8(v.state);
    writeVec3(w, v.position);
    writeVec3(w, v.normal);
    writeVec3(w, v.up);
    w.f32(v.progress);
}

JorvPortalVisual readJorvPortalVisual(ByteReader& r)
{
    JorvPortalVisual v;
    v.state = r.u8();
    v.position = readVec3(r);
    v.normal = readVec3(r);
    v.up = readVec3(r);
    v.progress = r.f32();
    return v;
}

// Builds a record whose axes can pass valid() from a state whose own axes may be zero, skewed or
// not finite. Without a usable up axis the record keeps its default axes. State and position are
// passed on unchecked.
JorvPortalVisual jorvPortalVisual(const JorvPortalState& s)
{
    JorvPortalVisual v;
    v.state = s.state;
    v.position = s.position;
    // The record keeps a unit up axis and a facing perpendicular to it: the
    // state's own facing when it is one, else the nearest to the wire's default.
    const float upLength = glm::length(s.up);
    if (std::isfinite(upLength) && upLength > 0.0f) {
        v.up = s.up / upLength;
        // Taking away the part along up leaves the perpendicular part: up (0, 1, 0) and normal (0,
        // 1, 1) give (0, 0, 1).
        glm::vec3 n = s.normal - v.up * glm::dot(s.normal, v.up);
        if (!std::isfinite(n.x + n.y + n.z) || glm::length(n) < 1e-3f)
            n = glm::vec3(0.0f, 0.0f, 1.0f) - v.up * v.up.z;
        // An up axis along z leaves nothing of the z default either. The x axis then works, as up
        // cannot lie along both.
        if (glm::length(n) < 1e-3f)
            n = glm::vec3(1.0f, 0.0f, 0.0f) - v.up * v.up.x;
        v.normal = glm::normalize(n);
    }
    v.progress = std::isfinite(s.open) ? std::clamp(s.open, 0.0f, 1.0f) : 0.0f;
    return v;
}

// Takes 60 bytes: four u8, the seed, seven single floats and two vectors. A field added here must
// go in at the same place in readTornado, or the fields after it are read from the wrong bytes.
void writeTornado(ByteWriter& w, const TornadoState& t)
{
    w.u8(t.phase);
    w.u8(t.category);
    w.u8(t.kind);
    w.u8(t.stage);
    w.u32(t.visualSeed);
    w.f32(t.rotation);
    writeVec3(w, t.pos);
    writeVec3(w, t.velocity);
    w.f32(t.radius);
    w.f32(t.targetRadius);
    w.f32(t.height);
    w.f32(t.intensity);
    w.f32(t.secondsRemaining);
    w.f32(t.ageSeconds);
}

TornadoState readTornado(ByteReader& r)
{
    TornadoState t;
    t.phase = r.u8();
    t.category = r.u8();
    t.kind = r.u8();
    t.stage = r.u8();
    t.visualSeed = r.u32();
    t.rotation = r.f32();
    t.pos = readVec3(r);
    t.velocity = readVec3(r);
    t.radius = r.f32();
    t.targetRadius = r.f32();
    t.height = r.f32();
    t.intensity = r.f32();
    t.secondsRemaining = r.f32();
    t.ageSeconds = r.f32();
    return t;
}

void writeMobState(ByteWriter& w, const MobState& m)
{
    w.u32(m.id);
    w.u32(m.groupId);
    w.u8(m.dimension);
    w.u8(m.type);
    w.u8(m.flags);
    writeVec3(w, m.pos);
    w.f32(m.yaw);
    writeVec3(w, m.pose);
    w.u16(m.displayId);
    w.u8(m.aux8);
    w.u32(m.aux32);
    w.u32(m.effectColor);
    w.u8(m.ownerPlayer);
    w.u8(m.companionFlags);
}

MobState readMobState(ByteReader& r)
{
    MobState m;
    m.id = r.u32();
    m.groupId = r.u32();
    m.dimension = r.u8();
    m.type = r.u8();
    m.flags = r.u8();
    m.pos = readVec3(r);
    m.yaw = r.f32();
    m.pose = readVec3(r);
    m.displayId = r.u16();
    m.aux8 = r.u8();
    m.aux32 = r.u32();
    m.effectColor = r.u32();
    m.ownerPlayer = r.u8();
    m.companionFlags = r.u8();
    return m;
}

// The record's one flag byte carries the present bit; the bus's two flag bits
// ride above the tuning byte's two bits in the first of the further bytes.
void writeVehicleState(ByteWriter& w, const VehicleState& v)
{
    w.u32(v.id);
    w.u8(v.dimension);
    w.u8(v.flags & 1);
    w.u8(v.kind);
    // Flag bits 1 and 2 move to bits 5 and 6. Mode 2 with flags 7 gives 2 | 0x60 = 0x62; the
    // reader gets the mode as 0x62 & 3 = 2 and the flags as (0x62 >> 4) & 6 = 6, and the present
    // bit from its own byte makes that 7.
    w.u8(static_cast<uint8_t>((v.mode & 3) | ((v.flags & 6) << 4)));
    w.u8(v.model);
    writeVec3(w, v.pos);
    w.f32(v.yaw);
    for (float f : v.motion)
        w.f32(f);
    w.f32(v.gauge);
}

VehicleState readVehicleState(ByteReader& r)
{
    VehicleState v;
    v.id = r.u32();
    v.dimension = r.u8();
    const uint8_t present = r.u8();
    v.kind = r.u8();
    const uint8_t tuning = r.u8();
    v.model = r.u8();
    v.mode = tuning & 3;
    v.flags = static_cast<uint8_t>(present | ((tuning >> 4) & 6));
    v.pos = readVec3(r);
    v.yaw = r.f32();
    for (float& f : v.motion)
        f = r.f32();
    v.gauge = r.f32();
    return v;
}

void writeBloodPool(ByteWriter& w, const BloodPoolState& p)
{
    writeVec3(w, p.pos);
    w.f32(p.radius);
    w.f32(p.age);
}

BloodPoolState readBloodPool(ByteReader& r)
{
    BloodPoolState p;
    p.pos = readVec3(r);
    p.radius = r.f32();
    p.age = r.f32();
    return p;
}

// A full page has to fit in one payload; a larger record or more pools per page than that stops
// the build.
static_assert(kBloodPoolPageHead + 2 + kBloodPoolsPerPage * kBloodPoolBytes <= kSafePayload);

// Makes one packet per page, each with its index and the number of pages, so a receiver can tell
// when it has the whole set. One pool more than a full page gives two pages, the second with a
// single record. An empty list still gives one page with count 0, which tells the receiver that
// there are none.
std::vector<std::vector<uint8_t>> bloodPoolPages(uint32_t tick, uint32_t epoch, uint8_t dim,
                                                 const std::vector<BloodPoolState>& pools)
{
    const size_t kept = std::min(pools.size(), kBloodPoolsPerPage * kMostBloodPoolPages);
    const size_t pages = std::max<size_t>((kept + kBloodPoolsPerPage - 1) / kBloodPoolsPerPage, 1);
    // The newest pools are the last ones; an overlong list gives up its oldest.
    const size_t skip = pools.size() - kept;
    std::vector<std::vector<uint8_t>> out;
    for (size_t p = 0; p < pages; ++p) {
        const size_t first = skip + p * kBloodPoolsPerPage;
        const size_t count = std::min(kBloodPoolsPerPage, pools.size() - first);
        ByteWriter w = gamePacket(packet::BloodPools);
        w.u32(tick);
        w.u32(epoch);
        w.u8(dim);
        w.u8(static_cast<uint8_t>(p));
        w.u8(static_cast<uint8_t>(pages));
        w.u8(static_cast<uint8_t>(count));
        for (size_t i = first; i < first + count; ++i)
            writeBloodPool(w, pools[i]);
        out.push_back(std::move(w.data));
    }
    return out;
}

// Leaves out the id and the dimension, which writePlayerState puts in front.
void writePlayerStateBody(ByteWriter& w, const PlayerState& s)
{
    writeVec3(w, s.pos);
    w.f32(s.yaw);
    w.f32(s.speed);
    w.u8(s.flags);
    w.u16(s.held);
    w.f32(s.health);
    w.f32(s.maxHealth);
    w.data.insert(w.data.end(), s.skinHash.begin(), s.skinHash.end());
    w.u8(s.skinModel);
    w.u8(s.gameMode);
    w.u16(s.level);
    w.u8(s.solAction);
    w.f32(s.solActionTime);
    w.f32(s.solPoseA);
    w.f32(s.solPoseB);
    w.f32(s.solSpinDeg);
    w.u32(s.ridingMob);
    w.f32(s.rideMove.x);
    w.f32(s.rideMove.y);
    w.u8(s.rideJump);
    writeJorvPortalVisual(w, jorvPortalVisual(s.jorvPortal));
    writeVec3(w, s.bodyShape);
}

// Lenient: a value that is not finite reads as 1, the rest are held to 1/64..64.
glm::vec3 readBodyShape(ByteReader& r)
{
    glm::vec3 body = readVec3(r);
    for (int k = 0; k < 3; ++k)
        body[k] = std::isfinite(body[k]) ? std::clamp(body[k], 1.0f / 64.0f, 64.0f) : 1.0f;
    return body;
}

// s is filled as the fields come in, so it may be half changed when false is returned; its id and
// dimension are not set here. Most reads are checked together, through overran near the end.
bool readPlayerStateBody(ByteReader& r, PlayerState& s)
{
    s.pos = readVec3(r);
    s.yaw = r.f32();
    s.speed = r.f32();
    s.flags = r.u8();
    s.held = r.u16();
    s.health = r.f32();
    s.maxHealth = r.f32();
    // The copy below bypasses the reader's own calls, so it needs its own size check and has to
    // move pos by hand.
    if (r.remaining() < s.skinHash.size())
        return false;
    std::memcpy(s.skinHash.data(), r.data + r.pos, s.skinHash.size());
    r.pos += s.skinHash.size();
    // This and the next field are folded into range, not refused: a nonzero model reads as 1 and a
    // game mode of 200 as 9.
    s.skinModel = r.u8() != 0 ? 1 : 0;
    s.gameMode = std::min<uint8_t>(r.u8(), 9);
    s.level = r.u16();
    s.solAction = r.u8();
    s.solActionTime = r.f32();
    s.solPoseA = r.f32();
    s.solPoseB = r.f32();
    s.solSpinDeg = r.f32();
    s.ridingMob = r.u32();
    s.rideMove.x = r.f32();
    s.rideMove.y = r.f32();
    s.rideJump = r.u8();
    const JorvPortalVisual jorv = readJorvPortalVisual(r);
    const glm::vec3 body = readBodyShape(r);
    if (r.overran || !jorv.valid())
        return false;
    s.bodyShape = body;
    s.jorvPortal.state = jorv.state;
    s.jorvPortal.position = jorv.position;
    s.jorvPortal.normal = jorv.normal;
    s.jorvPortal.up = jorv.up;
    s.jorvPortal.open = jorv.progress;
    return true;
}

// Maximum health, level, the riding fields and the portal's open amount are not carried over and
// keep RemotePlayer's initial values.
RemotePlayer remoteFrom(const PlayerState& s)
{
    RemotePlayer p;
    p.id = s.id;
    p.dim = s.dimension;
    p.pos = s.pos;
    p.yaw = s.yaw;
    p.speed = s.speed;
    p.flags = s.flags;
    p.heldItem = s.held;
    p.health = s.health;
    p.skin = s.skinHash;
    p.model = s.skinModel;
    p.gameMode = s.gameMode;
    p.solAction = s.solAction;
    p.solParams = {s.solActionTime, s.solPoseA, s.solPoseB, s.solSpinDeg};
    p.bodySize = s.bodyShape;
    p.jorvPortal = s.jorvPortal.state;
    p.jorvPortalCenter = s.jorvPortal.position;
    p.jorvPortalUp = s.jorvPortal.up;
    p.jorvPortalNormal = s.jorvPortal.normal;
    return p;
}

void writePlayerState(ByteWriter& w, const PlayerState& s)
{
    w.u8(s.id);
    w.u8(s.dimension);
    writePlayerStateBody(w, s);
}

bool cataclysmPositionValid(const glm::vec3& p)
{
    return wireFinite3(p) && std::abs(p.x) <= 30000000.0f && std::abs(p.y) <= 4096.0f &&
           std::abs(p.z) <= 30000000.0f;
}

bool cataclysmDirectionValid(const glm::vec3& d)
{
    if (!wireFinite3(d) || std::abs(d.y) > 0.01f)
        return false;
    // h is a squared length, so the horizontal length may run from 0.5 to 1.5: (1, 0, 1) passes
    // with 2, (2, 0, 0) fails with 4.
    const float h = d.x * d.x + d.z * d.z;
    return h >= 0.25f && h <= 2.25f;
}

bool cataclysmTornadoValid(const TornadoState& t)
{
    if (t.phase > 2 || t.category > 5 || t.kind > 5 || t.stage > 2)
        return false;
    const float spin = std::abs(t.rotation);
    if (!std::isfinite(spin) || spin < 0.5f || spin > 1.5f || !cataclysmPositionValid(t.pos))
        return false;
    // 262144 is 512 squared, so the speed as a whole is limited as well: (400, 0, 400) passes on
    // each axis but fails with 320000.
    if (!wireFinite3(t.velocity) || std::abs(t.velocity.x) > 512.0f || std::abs(t.velocity.y) > 512.0f ||
        std::abs(t.velocity.z) > 512.0f || glm::dot(t.velocity, t.velocity) > 262144.0f)
        return false;
    return wireRange(t.radius, 2048.0f) && wireRange(t.targetRadius, 2048.0f) && wireRange(t.height, 4096.0f) &&
           wireRange(t.intensity, 1.5f) && wireRange(t.secondsRemaining, 86400.0f) &&
           wireRange(t.ageSeconds, 31536000.0f);
}

bool cataclysmSnapshotValid(const CataclysmSnapshot& s)
{
    // At most four tornadoes pass. The loop below indexes by this count, so the test has to come
    // first.
    if (s.sourceDimension >= 15 || s.tornadoCount >= 5 || !cataclysmPositionValid(s.hostPosition))
        return false;
    if (!s.valid)
        return s.tornadoCount == 0;
    for (uint8_t i = 0; i < s.tornadoCount; ++i)
        if (!cataclysmTornadoValid(s.tornadoes[i]))
            return false;
    // This part and the two after it are checked whether or not the event is active, so an idle
    // hurricane must still carry a rotation between 0.5 and 1.5 in size. Only the minimum radius
    // of 1 depends on active.
    const CataclysmHurricaneState& h = s.hurricane;
    if (!cataclysmPositionValid(h.center) || !wireRange(h.radius, 4096.0f) || (h.active && h.radius < 1.0f) ||
        !wireRange(h.intensity, 1.5f) || !std::isfinite(h.rotation) || std::abs(h.rotation) < 0.5f ||
        std::abs(h.rotation) > 1.5f || !wireRange(h.ageSeconds, 31536000.0f))
        return false;
    const CataclysmTsunamiState& t = s.tsunami;
    if (!cataclysmPositionValid(t.origin) || !cataclysmDirectionValid(t.direction) ||
        !cataclysmPositionValid(t.front) || !wireRange(t.intensity, 1.5f) || !wireRange(t.ageSeconds, 31536000.0f) ||
        !wireRange(t.secondsRemaining, 86400.0f))
        return false;
    const CataclysmEarthquakeState& e = s.earthquake;
    return cataclysmPositionValid(e.epicenter) && wireRange(e.magnitude, 12.0f) && wireRange(e.intensity, 1.5f) &&
           wireRange(e.ageSeconds, 31536000.0f) && wireRange(e.secondsRemaining, 86400.0f);
}

std::string sanitizeProfileText(const std::string& text, size_t limit)
{
    return cleanPeerText(text, limit);
}

// Allows 1 to 32 bytes of ASCII letters, digits, the three marks and single inner spaces; bytes of
// other characters match no range and fail. In a name with two spaces in a row the second one
// fails, because before is then a space.
bool plainPlayerName(const std::string& name)
{
    if (name.empty() || name.size() > 32 || name.front() == ' ' || name.back() == ' ')
        return false;
    char before = 0;
    for (const char c : name) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '.';
        if (!word && !(c == ' ' && before != ' '))
            return false;
        before = c;
    }
    return true;
}

// Gives names that look alike the same text, for comparing, not for showing. "Marn_10" loses its
// mark and folds to "marnlo", then rn becomes m, which gives "mamlo". A name made only of marks
// gives an empty text.
std::string nameLook(const std::string& name)
{
    std::string folded;
    folded.reserve(name.size());
    for (const char c : name) {
        if (c == '_' || c == '-' || c == '.' || c == ' ')
            continue; // a reader skips marks and gaps
        const char low = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        folded += low == '0' ? 'o' : (low == '1' || low == 'i') ? 'l' : low;
    }
    std::string look;
    look.reserve(folded.size());
    for (size_t i = 0; i < folded.size(); ++i) {
        const char next = i + 1 < folded.size() ? folded[i + 1] : '\0';
        // Works on the folded text so that a mark between two letters does not hide the pair:
        // "r_n" ends as m just like "rn". Both letters are used up, so "vvv" gives "wv".
        if ((folded[i] == 'r' && next == 'n') || (folded[i] == 'v' && next == 'v')) {
            look += folded[i] == 'r' ? 'm' : 'w';
            ++i;
        } else {
            look += folded[i];
        }
    }
    return look;
}

std::string sanitizeChatText(const std::string& text, size_t max)
{
    return cleanPeerText(text, max, PeerTextGaps::OneSpace);
}

} // namespace tevak2::net
