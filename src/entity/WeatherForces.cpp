// Tornado winds and cataclysms carry every body of the dimension: the field
// at the body's centre, weighted by how open and how light the body is.

#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "world/dynamics/Cataclysm.h"
#include "world/Chunk.h"
#include "world/dynamics/Tornado.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using detail::floorInt;
using K = EntityType;

namespace {

// pos.y is taken as the bottom of the body, so half the height is added to reach the middle.
glm::vec3 centreOf(const Entity& e) { return e.pos + glm::vec3(0.0f, e.size.y * 0.5f, 0.0f); }

void capHorizontal(glm::vec3& v, float cap)
{
    // Both axes shrink by the same factor, which keeps the heading; y is left to the caller.
    const float h = detail::horizontalLength(v);
    if (h > cap && h > 0.0f) {
        v.x *= cap / h;
        v.z *= cap / h;
    }
}

} // namespace

float tornadoExposure(const World& world, const Entity& e)
{
    const int x = floorInt(e.pos.x);
    const int z = floorInt(e.pos.z);
    // A body in a column without a chunk gets no exposure, before any sky or block is read. The
    // shift rounds down, so x = -1 falls in chunk -1.
    if (!world.getChunk(ChunkPos{x >> 4, z >> 4}))
        return 0.0f;
    const int y = floorInt(e.pos.y + 0.55f * e.size.y);
    const uint8_t sky = world.getSky(x, y, z);
    // Shelter is a step, not a slope: sky light 15 gives 1, while 14 gives only about 0.4 and 0
    // still leaves 0.08.
    float exposure = sky >= 15 ? 1.0f : 0.08f + static_cast<float>(sky) * 0.022666667f;
    if (BlockRegistry::get(world.getBlock(x, y, z)).liquid)
        exposure *= 0.28f;
    return std::clamp(exposure, 0.0f, 1.0f);
}

float tornadoMassResponse(const Entity& e)
{
    // Listed types get fixed factors that skip the clamp at the end, which is how items reach
    // 1.85. The rest go by volume.
    const K t = canonicalEntityType(e.type);
    switch (t) {
    case K::Zorvek:
    case K::HomeroomRaider:
    case K::Buffalo:
    case K::SleepyStar: return 0.38f;
    case K::DroppedItem:
    case K::XpOrb: return 1.85f;
    case K::Arrow:
    case K::Projectile:
    case K::Fireball: return 1.65f;
    case K::SoftbodyBall: return 0.92f;
    case K::PhysicsBall: return 0.75f;
    default: break;
    }
    // A body of 0.6 x 1.8 x 0.6 has volume 0.648 and gets about 1.02. The floor of 0.08 prevents a
    // division by zero for a body without size.
    float r = 0.82f / std::sqrt(std::max(e.size.x * e.size.y * e.size.z, 0.08f));
    if (mobDef(t).flying)
        r *= 1.12f;
    if (isAquatic(t))
        r *= 0.72f;
    return std::clamp(r, 0.3f, 1.55f);
}

void EntityManager::applyTornadoWind(const TornadoState& tornado, float dt)
{
    // Written as a negation so that a NaN step is dropped along with zero and negative ones.
    if (!(dt > 0.0f))
        return;
    const float categoryCap = tornadoCategoryDef(tornado.category).maxWindSpeed;
    const auto push = [&](Entity& e) {
        if (!e.alive)
            return;
        const TornadoWindSample sample = sampleTornadoWind(tornado, centreOf(e), tornadoExposure(world_, e));
        if (!sample.affected)
            return;
        const glm::vec3 wind = sample.acceleration;
        const float r = tornadoMassResponse(e);
        e.vel += wind * r * dt;
        // The cap varies less than the push: a factor of 0.38 still allows 0.62 of the category's
        // top wind, and 1.85 allows 1.35 of it. It bounds the whole velocity, including speed the
        // body already had.
        const float cap = std::clamp(r, 0.62f, 1.35f) * categoryCap;
        capHorizontal(e.vel, cap);
        e.vel.y = std::clamp(e.vel.y, -cap, cap);
        // The stun outlasts the step, so it bridges the gap to the next push; max keeps a longer
        // one already running.
        e.stunTime = std::max(e.stunTime, std::max(2.5f * dt, 0.18f));
        // How deep in the field the body stands lifts it off its feet, not the wind's size.
        if (sample.strength > 0.04f && wind.y > 0.0f)
            e.onGround = false;
    };
    std::for_each(entities_.begin(), entities_.end(), push);
    // Bodies still in pending_ are pushed too.
    std::for_each(pending_.begin(), pending_.end(), push);
}

void EntityManager::applyCataclysmForce(const CataclysmForce& force, float dt)
{
    if (!(dt > 0.0f))
        return;
    // A long frame adds at most 0.1 s of acceleration, though the stun below still uses the full
    // dt.
    const float step = std::clamp(dt, 0.0f, 0.1f);
    const float horizontalCap = force.kind == CataclysmKind::Tsunami ? 104.0f : 88.0f;
    const auto push = [&](Entity& e) {
        if (!e.alive)
            return;
        const float response = tornadoMassResponse(e);
        // Only a hurricane spares sheltered bodies; for other kinds the weight is the mass
        // response alone.
        const float weight = force.kind == CataclysmKind::Hurricane ? tornadoExposure(world_, e) * response : response;
        const CataclysmSample s = sampleCataclysmForce(force, centreOf(e), weight);
        if (!s.affected)
            return;
        e.vel += s.acceleration * step;
        capHorizontal(e.vel, horizontalCap);
        e.vel.y = std::clamp(e.vel.y, -76.0f, 86.0f);
        e.stunTime = std::max(e.stunTime, std::max(3.0f * dt, 0.22f));
        // A weak upward push changes the velocity but leaves the body grounded.
        if (s.acceleration.y > 10.0f)
            e.onGround = false;
    };
    std::for_each(entities_.begin(), entities_.end(), push);
    std::for_each(pending_.begin(), pending_.end(), push);
}

} // namespace tevak2
