/*
 * Converts mobs and disasters between the host's live objects and the net structs, in both
 * directions. On the way out collectReplicatedMobs packs live entities with mobStateOf, lets a
 * callback edit the list and hands it to the selection by focus points; toNetCataclysm does the
 * same job for the storms. On the way in entityOfMobState and readHostDisasters rebuild local
 * objects, bringing many of the received values into range. The bit layouts and codes are written
 * in one function and read in another, so each pair must change together.
 */
#include "server/MobReplication.h"
#include "block/ItemRegistry.h"

#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "server/HostWorld.h"
#include "net/MobSelection.h"
#include "game/storms/CataclysmSystem.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Tornado.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tevak2 {

namespace {

uint8_t channel(float c)
{
    // Clamped first so that the product fits a byte; 0.5 gives 127.5, which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

uint32_t packedEffectTint(const Entity& e)
{
    if (e.effects.empty())
        return 0;
    const glm::vec3 c = e.averageEffectColor();
    // Red is the top byte, then green and blue. The constant low byte keeps a black tint distinct
    // from 0, which means no effects: (1, 0.5, 0) becomes 0xFF800080.
    return static_cast<uint32_t>(channel(c.r)) << 24 | static_cast<uint32_t>(channel(c.g)) << 16 |
           static_cast<uint32_t>(channel(c.b)) << 8 | 0x80u;
}

} // namespace

bool replicatedType(uint8_t type)
{
    // What passes is 0 to 135 and 142 to 155.
    return type < 157 && !(type >= 136 && type <= 141) && type != 156;
}

// Reduces a normal to its dominant axis and sign. Ties go to x, then z, then y, so (0.7, 0.7, 0)
// gives 1. Code 4 is not produced, and the largest, 6, fits the three flag bits mobStateOf has for
// it.
uint8_t surfaceCode(const glm::vec3& n)
{
    const glm::vec3 a = glm::abs(n);
    if (a.x >= a.y && a.x >= a.z)
        return n.x >= 0.0f ? 1 : 2;
    if (a.z >= a.y)
        return n.z >= 0.0f ? 5 : 6;
    return n.y >= 0.0f ? 0 : 3;
}

net::MobState mobStateOf(const Entity& e, DimId dim)
{
    net::MobState m;
    m.id = e.netId;
    // A mob without a family is a group of its own, so the receiver's familyId is then the mob's
    // net id, not 0.
    m.groupId = e.familyId != 0 ? e.familyId : e.netId;
    m.dimension = static_cast<uint8_t>(dim);
    m.type = static_cast<uint8_t>(e.type);
    uint8_t flags = 0;
    flags |= e.hurtTime > 0.0f ? 1 : 0;
    flags |= e.burnTime > 0.0f ? 2 : 0;
    flags |= e.debris ? 4 : 0;
    if (e.stickyTosko)
        flags |= static_cast<uint8_t>(8 | surfaceCode(e.stickyUp) << 4);
    flags |= e.grandparent ? 128 : 0; // grandparents swing their limbs less
    m.flags = flags;
    m.pos = e.pos;
    m.yaw = e.yaw;
    m.pose = e.size;
    // What it shows: a drop its item, a mob what it holds.
    m.displayId = e.itemId != ITEM_NONE ? e.itemId : e.displayMain != ITEM_NONE ? e.displayMain : e.equipMain;
    m.aux8 = e.variant;
    m.aux32 = e.cosmeticColor;
    m.effectColor = packedEffectTint(e);
    m.ownerPlayer = e.ownerPlayer;
    // The shield too: a guest's boss bar reads it as the host's does.
    m.companionFlags = static_cast<uint8_t>((e.tamed ? 1 : 0) | (e.leashed ? 2 : 0) | (e.ridden ? 4 : 0) |
                                            (e.angry ? 8 : 0) | (e.shielded ? 16 : 0));
    m.health = healthShareOf(e);
    return m;
}

uint8_t healthShareOf(const Entity& e)
{
    // The floor of 1 keeps the division valid for a type whose maximum health is 0; healthOfShare
    // applies the same floor so that both directions agree.
    const float most = std::max(mobDef(e.type).maxHealth, 1.0f);
    // Health that is not finite is sent as full. Otherwise 15 of 20 gives 0.75 * 255 = 191.25,
    // sent as 191, and healthOfShare turns that into about 14.98.
    const float share = std::isfinite(e.health) ? std::clamp(e.health / most, 0.0f, 1.0f) : 1.0f;
    return static_cast<uint8_t>(std::lround(share * 255.0f));
}

float healthOfShare(uint8_t share, EntityType type)
{
    return std::max(mobDef(type).maxHealth, 1.0f) * static_cast<float>(share) / 255.0f;
}

glm::vec3 surfaceNormalFromCode(uint8_t code)
{
    // The mask drops the grandparent bit, which the caller's shift by 4 leaves at bit 3. Code 0
    // and the unused 4 and 7 mean up.
    switch (code & 7) {
    case 1: return {1.0f, 0.0f, 0.0f};
    case 2: return {-1.0f, 0.0f, 0.0f};
    case 3: return {0.0f, -1.0f, 0.0f};
    case 5: return {0.0f, 0.0f, 1.0f};
    case 6: return {0.0f, 0.0f, -1.0f};
    default: return {0.0f, 1.0f, 0.0f};
    }
}

Entity entityOfMobState(const net::MobState& m)
{
    Entity e;
    e.type = static_cast<EntityType>(m.type);
    e.alive = true;
    e.netId = m.id;
    e.familyId = m.groupId;
    e.pos = m.pos;
    e.yaw = m.yaw;
    e.size = m.pose;
    // An id the item table does not know shows nothing.
    const uint16_t shown = m.displayId < ItemRegistry::count() ? m.displayId : ITEM_NONE;
    // Mirrors the choice in mobStateOf: a drop needs its item fields filled, with a count of 1
    // because the real count is not sent, while a mob only shows the item.
    if (e.type == EntityType::DroppedItem) {
        e.itemId = shown;
        e.itemCount = shown != ITEM_NONE ? 1 : 0;
        e.item = shown != ITEM_NONE ? ItemStack(shown, 1) : ItemStack{};
    } else {
        e.displayMain = shown;
    }
    e.variant = m.aux8;
    e.cosmeticColor = m.aux32;
    // The mirror has no effect list: the host's blend of them tints it instead.
    e.effectTint = m.effectColor;
    e.ownerPlayer = m.ownerPlayer;
    // Only the fact of being hurt or burning is sent, not the time left, so fixed positive times
    // stand in for it.
    e.hurtTime = (m.flags & 1) != 0 ? 0.5f : 0.0f;
    e.burnTime = (m.flags & 2) != 0 ? 1.0f : 0.0f;
    e.debris = m.stormDebris();
    e.stickyTosko = (m.flags & 8) != 0;
    e.stickyUp = surfaceNormalFromCode(static_cast<uint8_t>(m.flags >> 4));
    e.grandparent = (m.flags & 128) != 0;
    e.tamed = (m.companionFlags & 1) != 0;
    e.leashed = (m.companionFlags & 2) != 0;
    e.ridden = (m.companionFlags & 4) != 0;
    e.angry = (m.companionFlags & 8) != 0;
    e.shielded = (m.companionFlags & 16) != 0;
    // Needs e.type, set above, because the share is scaled by that type's maximum health.
    e.health = healthOfShare(m.health, e.type);
    return e;
}

std::vector<net::MobState> collectReplicatedMobs(Dimension& d, DimId dim, const std::vector<glm::vec3>& focus,
                                                 const std::function<void(std::vector<net::MobState>&)>& mark)
{
    std::vector<net::MobState> mobs;
    if (!d.entities)
        return mobs;
    for (const Entity& e : d.entities->entities()) {
        if (e.alive && replicatedType(static_cast<uint8_t>(e.type)))
            mobs.push_back(mobStateOf(e, dim));
    }
    // Runs before the selection, so the selection sees the edited states. A dimension without
    // entities has returned already and the callback is not called.
    if (mark)
        mark(mobs);
    return net::selectReplicatedMobs(mobs, focus);
}

TornadoState fromNetTornado(const net::TornadoState& t)
{
    TornadoState s;
    // Range checks come before the casts, so an unknown byte cannot become an enum value outside
    // the handled range. Phase and stage fall back to 0, kind to 1.
    s.phase = static_cast<TornadoPhase>(t.phase >= 3 ? 0 : t.phase);
    s.category = std::min<uint8_t>(t.category, 5);
    s.kind = static_cast<TornadoKind>(t.kind >= 6 ? 1 : t.kind);
    s.stage = static_cast<TornadoStage>(t.stage >= 3 ? 0 : t.stage);
    s.visualSeed = t.visualSeed == 0 ? 1 : t.visualSeed;
    // Only the sign is kept; 0 counts as positive.
    s.rotation = t.rotation < 0.0f ? -1.0f : 1.0f;
    s.pos = t.pos;
    s.velocity = t.velocity;
    s.radius = t.radius;
    s.targetRadius = t.targetRadius;
    s.height = t.height;
    s.intensity = t.intensity;
    s.secondsRemaining = t.secondsRemaining;
    s.ageSeconds = t.ageSeconds;
    return s;
}

namespace {

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(std::initializer_list<float> values)
{
    for (const float f : values)
        if (!std::isfinite(f))
            return false;
    return true;
}

} // namespace

HurricaneState fromNetHurricane(const net::CataclysmHurricaneState& h)
{
    HurricaneState s;
    // One value that is not finite rejects the whole report and returns a default state, rather
    // than mixing good and bad fields. The tsunami and earthquake readers do the same.
    if (!finite(h.center) || !finite({h.radius, h.intensity, h.rotation, h.ageSeconds}))
        return s;
    s.active = h.active != 0;
    s.eye = h.center;
    s.radius = std::max(h.radius, 0.0f);
    s.intensity = std::clamp(h.intensity, 0.0f, 1.5f);
    s.rotation = h.rotation < 0.0f ? -1.0f : 1.0f;
    s.ageSeconds = std::max(h.ageSeconds, 0.0f);
    // A seed of 0 is replaced by 1, as in the other disaster readers.
    s.seed = h.seed == 0 ? 1 : h.seed;
    return s;
}

TsunamiState fromNetTsunami(const net::CataclysmTsunamiState& t)
{
    TsunamiState s;
    if (!finite(t.origin) || !finite(t.direction) || !finite(t.front) ||
        !finite({t.intensity, t.ageSeconds, t.secondsRemaining}))
        return s;
    s.active = t.active != 0;
    s.origin = t.origin;
    s.direction = t.direction;
    s.front = t.front;
    s.intensity = std::clamp(t.intensity, 0.0f, 1.5f);
    s.ageSeconds = std::max(t.ageSeconds, 0.0f);
    s.secondsRemaining = std::max(t.secondsRemaining, 0.0f);
    s.seed = t.seed == 0 ? 1 : t.seed;
    return s;
}

EarthquakeState fromNetEarthquake(const net::CataclysmEarthquakeState& e)
{
    EarthquakeState s;
    if (!finite(e.epicenter) || !finite({e.magnitude, e.intensity, e.ageSeconds, e.secondsRemaining}))
        return s;
    s.active = e.active != 0;
    s.epicenter = e.epicenter;
    s.magnitude = std::max(e.magnitude, 0.0f);
    s.intensity = std::clamp(e.intensity, 0.0f, 1.5f);
    s.ageSeconds = std::max(e.ageSeconds, 0.0f);
    // Age 12 with 8 s remaining gives a duration of 20; toNetCataclysm subtracts the age again to
    // send 8. The clamped age is used, so a negative one cannot shorten the duration.
    s.duration = s.ageSeconds + std::max(e.secondsRemaining, 0.0f); // the local state keeps the whole length
    s.seed = e.seed == 0 ? 1 : e.seed;
    return s;
}

net::TornadoState toNetTornado(const TornadoState& t)
{
    net::TornadoState n;
    n.phase = static_cast<uint8_t>(t.phase);
    n.category = t.category;
    n.kind = static_cast<uint8_t>(t.kind);
    n.stage = static_cast<uint8_t>(t.stage);
    n.visualSeed = t.visualSeed;
    n.rotation = t.rotation;
    n.pos = t.pos;
    n.velocity = t.velocity;
    n.radius = t.radius;
    n.targetRadius = t.targetRadius;
    n.height = t.height;
    n.intensity = t.intensity;
    n.secondsRemaining = t.secondsRemaining;
    n.ageSeconds = t.ageSeconds;
    return n;
}

net::CataclysmSnapshot toNetCataclysm(DimId dim, const CataclysmSystem& system)
{
    (void)dim; // the cataclysm lives only in Revav Ari
    net::CataclysmSnapshot out;
    out.valid = true;
    out.sourceDimension = static_cast<uint8_t>(DimId::RevavAri);
    const std::vector<TornadoState>& tornadoes = system.tornadoes();
    // Tornadoes beyond the fixed array of the snapshot are left out, the first ones being kept.
    out.tornadoCount = static_cast<uint8_t>(std::min<size_t>(tornadoes.size(), out.tornadoes.size()));
    for (size_t i = 0; i < out.tornadoCount; ++i)
        out.tornadoes[i] = toNetTornado(tornadoes[i]);
    const HurricaneState& h = system.hurricane();
    // These lists are positional: the order must follow the net structs' members, and two swapped
    // floats would still compile.
    out.hurricane = {h.active, h.eye, h.radius, h.intensity, h.rotation, h.ageSeconds, h.seed};
    const TsunamiState& t = system.tsunami();
    out.tsunami = {t.active, t.origin, t.direction, t.front, t.intensity, t.ageSeconds, t.secondsRemaining, t.seed};
    const EarthquakeState& e = system.earthquake();
    out.earthquake = {e.active, e.epicenter, e.magnitude, e.intensity, e.ageSeconds,
                     std::max(e.duration - e.ageSeconds, 0.0f), e.seed};
    return out;
}

void readHostDisasters(const net::CataclysmSnapshot& n, HostDisasters& out)
{
    // The list is replaced, not added to, so a tornado missing from the new snapshot disappears.
    out.tornadoes.clear();
    // The received count is capped by the array size, since a larger one would read past its end.
    const size_t count = std::min<size_t>(n.tornadoCount, n.tornadoes.size());
    for (size_t i = 0; i < count; ++i)
        out.tornadoes.push_back(fromNetTornado(n.tornadoes[i]));
    out.hurricane = fromNetHurricane(n.hurricane);
    out.tsunami = fromNetTsunami(n.tsunami);
    out.earthquake = fromNetEarthquake(n.earthquake);
}

void markRemoteRiders(std::vector<net::MobState>& mobs, const std::map<uint8_t, RemoteRide>& rides, DimId dim,
                      const std::function<bool(uint8_t guest)>& ownWorld)
{
    // For these two dimensions a matching id is not enough: ownWorld must also confirm the guest,
    // and with no ownWorld given nobody is marked there.
    const bool instanced = dim == DimId::JorvPocket || dim == DimId::Dungeon;
    for (const auto& [guest, ride] : rides) {
        if (ride.dim != static_cast<uint8_t>(dim) || (instanced && !(ownWorld && ownWorld(guest))))
            continue;
        for (net::MobState& m : mobs) {
            if (m.id != ride.netId)
                continue;
            // Replaces the owner written by mobStateOf and sets the same ridden bit, 4, that
            // entityOfMobState reads; the other companion bits stay.
            m.ownerPlayer = guest;
            m.companionFlags |= 4;
        }
    }
}

} // namespace tevak2
