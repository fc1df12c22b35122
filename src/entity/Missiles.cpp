// Motion of the kinds that are not creatures: arrows, shots and fireballs fly
// and end on the first solid block along their path, balls roll as tilted
// boxes, chamber props slide and bounce on gels, primed charges fall and skid.

#include "block/BlockRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "collision/Physics.h"
#include "collision/PortalMotion.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;

namespace {

using K = EntityType;

constexpr int kGelPropulsion = 0;
constexpr int kGelRepulsion = 1;
constexpr int kGelLubricant = 4;
// Stands for no gel, and is also used when no gelContact callback is set.
constexpr int kGelNone = 5;

bool solidCell(const World& w, const glm::ivec3& c)
{
    return BlockRegistry::get(w.getBlock(c.x, c.y, c.z)).solid;
}

} // namespace

// The first solid cell that the segment enters, walking cell by cell, so a
// fast missile cannot skip a thin wall between two frames. The cell the
// segment starts in counts only when it also ends there.
EntityManager::PathHit EntityManager::firstSolidAlong(const glm::vec3& from, const glm::vec3& to) const
{
    PathHit hit;
    glm::ivec3 cell = cellOf(from);
    const glm::ivec3 last = cellOf(to);
    hit.before = cell;
    // Without leaving its cell, a segment counts as blocked only if that cell is solid. This lets
    // a missile that starts inside a block fly out of it.
    if (cell == last) {
        if (solidCell(world_, cell)) {
            hit.hit = true;
            hit.cell = cell;
            hit.point = to;
        }
        return hit;
    }
    const glm::vec3 d = to - from;
    glm::ivec3 step(0);
    // An axis without motion keeps 2, beyond the segment's end at 1, so the walk never steps along
    // it and nothing is divided by zero.
    glm::vec3 tMax(2.0f);
    glm::vec3 tDelta(2.0f);
    for (int a = 0; a < 3; ++a) {
        if (d[a] > 0.0f) {
            step[a] = 1;
            // tMax is the fraction of the segment at which the next cell border is crossed, and
            // tDelta the fraction per whole cell. From x 0.25 to 2.75 the length is 2.5, so the
            // borders come at 0.3 and then at 0.7.
            tMax[a] = (static_cast<float>(cell[a] + 1) - from[a]) / d[a];
            tDelta[a] = 1.0f / d[a];
        } else if (d[a] < 0.0f) {
            step[a] = -1;
            // Going down from exactly x 3.0, the distance is 0, so the first step enters cell 2 at
            // once.
            tMax[a] = (from[a] - static_cast<float>(cell[a])) / -d[a];
            tDelta[a] = -1.0f / d[a];
        }
    }
    // Enough for any segment a capped frame can give, and always finite.
    for (int n = 0; n < 1024; ++n) {
        // The axis whose border comes first is stepped. On a tie x goes before y and y before z,
        // so a path through a corner still visits the cells between.
        int a = 0;
        if (tMax.y < tMax[a])
            a = 1;
        if (tMax.z < tMax[a])
            a = 2;
        const float t = tMax[a];
        if (t > 1.0f)
            break;
        // The last free cell is kept so that a caller can tell which face was struck; the ricochet
        // in stepUltraShot relies on it.
        hit.before = cell;
        cell[a] += step[a];
        tMax[a] += tDelta[a];
        if (solidCell(world_, cell)) {
            hit.hit = true;
            hit.cell = cell;
            // The point is drawn back by a thousandth of the segment to stay on the near side of
            // the face, while fraction keeps the exact crossing for the sweeps in
            // firstStruckAlong.
            hit.point = from + d * std::max(t - 0.001f, 0.0f);
            hit.fraction = t;
            return hit;
        }
        if (cell == last)
            break;
    }
    hit.before = cell;
    return hit;
}

// Only the angle changes, as stepPhysicsBall advances walkPhase; the axis is fixed per kind and
// does not follow the direction of travel.
glm::quat EntityManager::ballOrientation(const Entity& e)
{
    const glm::vec3 axis = canonicalEntityType(e.type) == K::SoftbodyBall ? glm::normalize(glm::vec3(7, 14, 12))
                                                                           : glm::normalize(glm::vec3(4, 2, 1));
    return glm::angleAxis(e.walkPhase, axis);
}

// Each branch applies its own gravity and moves the missile only if the path is clear, then the
// shared end sets yaw and age. Whoever is on the path is dealt with apart from this, by the strike
// methods.
void EntityManager::stepMissile(Entity& e, Player& player, float g, float dt)
{
    const K type = canonicalEntityType(e.type);
    if (type == K::Arrow) {
        // Variants 4 and 5 fly straight, without gravity.
        if (e.variant != 4 && e.variant != 5)
            e.vel.y -= 20.0f * g * dt;
        const glm::vec3 next = e.pos + e.vel * dt;
        if (firstSolidAlong(e.pos, next).hit) {
            e.alive = false;
            return;
        }
        e.pos = next;
    } else if (type == K::Fireball) {
        const glm::vec3 next = e.pos + e.vel * dt;
        const PathHit hit = firstSolidAlong(e.pos, next);
        if (hit.hit) {
            // Elemental shots, variants 10 to 19, end on a block without an explosion.
            if (e.variant < 10 || e.variant > 19)
                explode(hit.point, 1.6f);
            e.alive = false;
            return;
        }
        e.pos = next;
    } else if (e.variant == 9) {
        // A glob keeps its own yaw and age, so it must leave here or it would age twice per step.
        stepBloodGlob(e, g, dt);
        return;
    } else if (isUltraProjectileVariant(e.variant)) {
        if (!stepUltraShot(e, player, g, dt))
            return;
    } else if (e.variant == 6 || e.variant == 3) {
        stepHomingVolley(e, dt);
    } else {
        e.vel.y -= 22.0f * g * dt;
        const glm::vec3 next = e.pos + e.vel * dt;
        if (firstSolidAlong(e.pos, next).hit) {
            e.alive = false;
            return;
        }
        e.pos = next;
    }

    // Pebbles tumble freely, so their yaw is not turned along the flight.
    const bool pebble = type == K::Projectile && !isUltraProjectileVariant(e.variant) && e.variant != 6 &&
                        e.variant != 3;
    if (!pebble)
        e.yaw = yawOf(e.vel.x, e.vel.z);
    e.lifetime += dt;
    // Longest life in seconds. For homing shots, which no block stops, this is what ends a miss.
    float limit = 8.0f;
    if (type == K::Arrow) {
        limit = 6.0f;
    } else if (type == K::Projectile) {
        switch (e.variant) {
        case 3: case 6: limit = 6.0f; break;
        case 37: limit = 12.0f; break;
        case 39: limit = 8.0f; break;
        case 32: limit = 4.0f; break;
        default: limit = isUltraProjectileVariant(e.variant) ? 5.0f : 4.0f; break;
        }
    }
    if (e.lifetime > limit)
        e.alive = false;
}

void EntityManager::stepBloodGlob(Entity& e, float g, float dt)
{
    const bool wet = BlockRegistry::get(world_.getBlock(floorInt(e.pos.x), floorInt(e.pos.y), floorInt(e.pos.z))).liquid;
    // In liquid the glob falls more slowly and also loses speed. The exponential makes the loss
    // the same however the time is cut into steps.
    e.vel.y -= (wet ? 4.0f : 15.0f) * g * dt;
    if (wet)
        e.vel *= std::exp(-2.2f * dt);
    e.lifetime += dt;
    const glm::vec3 next = e.pos + e.vel * dt;
    // The glob ends on a block, after 4 s, or once slower than 0.6, and only then looks for ground
    // to stain.
    if (!firstSolidAlong(e.pos, next).hit && e.lifetime <= 4.0f && glm::length(e.vel) >= 0.6f) {
        e.pos = next;
        e.yaw = yawOf(e.vel.x, e.vel.z);
        return;
    }
    const glm::ivec3 c = cellOf(e.pos);
    // Up to eight cells are searched, starting with the glob's own: from y 20 those are 20 down to
    // 13. Near the bottom the search stops above 0, so from y 5 it tests 5 to 1.
    const int floorY = c.y < 9 ? 0 : c.y - 8;
    for (int y = c.y; y > floorY; --y) {
        if (world_.isSolid(c.x, y, c.z) && !world_.isSolid(c.x, y + 1, c.z)) {
            // A solid cell with a free one above is a floor. The pool lies 0.02 over its top face,
            // and if no floor is near the glob ends without one.
            bloodPools_.add(glm::vec3(e.pos.x, static_cast<float>(y) + 1.02f, e.pos.z), 0.42f, 0.0f);
            break;
        }
    }
    e.alive = false;
}

// False when the shot was spent this step.
bool EntityManager::stepUltraShot(Entity& e, Player& player, float g, float dt)
{
    const uint8_t v = e.variant;
    // These variants bend towards the nearest living variant 37 shot within 14 units.
    if (v == 35 || v == 38 || v == 39 || v == 42) {
        const Entity* magnet = nullptr;
        float best = 14.0f;
        for (const Entity& o : entities_) {
            if (&o == &e || !o.alive || canonicalEntityType(o.type) != K::Projectile || o.variant != 37)
                continue;
            const float d = glm::length(o.pos - e.pos);
            if (d <= best) {
                best = d;
                magnet = &o;
            }
        }
        // Old velocity and pull are blended by k: at dt 0.05 it is 0.4, and from 0.125 s on it
        // stays at 1, so a long step cannot overshoot the blend. The pull is at least 12 fast,
        // which keeps slow shots turning. The distance check protects the division.
        if (magnet && best > 0.2f) {
            const float k = std::clamp(8.0f * dt, 0.0f, 1.0f);
            const float s = std::max(glm::length(e.vel), 12.0f);
            e.vel = e.vel * (1.0f - k) + (magnet->pos - e.pos) / best * s * k;
        }
    }
    float fall = 0.0f;
    switch (v) {
    case 32: fall = 10.0f; break;
    case 33: case 40: fall = 14.0f; break;
    case 35: case 41: case 42: fall = 4.0f; break;
    case 36: fall = 2.0f; break;
    default: break;
    }
    e.vel.y -= fall * g * dt;
    const glm::vec3 next = e.pos + e.vel * dt;
    const PathHit hit = firstSolidAlong(e.pos, next);
    if (!hit.hit) {
        e.pos = next;
        return true;
    }
    // Variant 37 sticks where it lands and returns true, so the caller goes on ageing it until its
    // 12 s limit.
    if (v == 37) {
        e.pos = hit.point;
        e.vel = glm::vec3(0.0f);
        e.wishDir = glm::vec3(0.0f);
        e.onGround = true;
        return true;
    }
    // Health counts contacts with blocks: a shot with 3 bounces twice and ends on the third.
    if (v == 36 && e.health > 1.0f) {
        bool bounced = false;
        for (int a = 0; a < 3; ++a) {
            // The probe takes one coordinate at a time from the struck cell. With before (4,10,7)
            // and cell (5,10,7) only x leads into the block, so only the x velocity turns round.
            glm::ivec3 probe = hit.before;
            probe[a] = hit.cell[a];
            if (probe != hit.before && solidCell(world_, probe)) {
                e.vel[a] = -e.vel[a];
                bounced = true;
            }
        }
        if (!bounced) {
            for (int a = 0; a < 3; ++a) {
                if (hit.cell[a] != hit.before[a])
                    e.vel[a] = -e.vel[a];
            }
        }
        e.pos = hit.point;
        e.health -= 1.0f;
        return true;
    }
    // The same powers as for a hit on a creature in strikeWithProjectile, so a change belongs in
    // both places. Here the damage is at least 6.
    const float power = v == 39 ? 4.2f : v == 40 ? 3.2f : v == 33 ? 4.8f : 0.0f;
    if (power > 0.0f) {
        explode(hit.point, power * 0.42f);
        applyExplosionDamage(player, &e, hit.point, power, std::max(e.projectileDamage, 6.0f), false);
    }
    e.alive = false;
    return false;
}

void EntityManager::stepHomingVolley(Entity& e, float dt)
{
    const bool lunar = e.variant == 6;
    // Search reach, narrowed by each closer creature. Distances go to the middle of the body, not
    // the feet.
    float best = lunar ? 18.0f : 7.0f;
    glm::vec3 target(0.0f);
    bool found = false;
    for (const Entity& o : entities_) {
        if (&o == &e || !o.alive || !isMobType(o.type) || o.tamed)
            continue;
        const glm::vec3 c = o.pos + glm::vec3(0.0f, o.size.y * 0.5f, 0.0f);
        const float d = glm::length(c - e.pos);
        if (d <= best) {
            best = d;
            target = c;
            found = true;
        }
    }
    if (found && best > 0.001f) {
        // The velocity is blended towards full speed at the target: variant 6 at dt 0.05 takes 0.7
        // of the new course and keeps 0.3 of the old. Clamping at 1 prevents overshoot on long
        // steps.
        const float k = std::clamp((lunar ? 14.0f : 9.0f) * dt, 0.0f, 1.0f);
        const float speed = lunar ? 52.0f : 42.0f;
        e.vel = (target - e.pos) / best * speed * k + e.vel * (1.0f - k);
    }
    e.pos += e.vel * dt;
}

void EntityManager::stepPhysicsBall(Entity& e, float g, float dt)
{
    e.vel.y = std::max(e.vel.y - 26.0f * g * dt, -55.0f);
    // The roll angle grows with horizontal travel, so a ball falling straight down does not turn.
    e.walkPhase += horizontalLength(e.vel) * dt * 2.2f;
    // An entity's position is at its feet, while the oriented box works from its centre; the half
    // height is added here and taken off again after the move.
    const glm::vec3 half(0.0f, e.size.y * 0.5f, 0.0f);
    Physics::OrientedBox box{e.pos + half, e.size, ballOrientation(e)};
    const glm::vec3 before = e.vel;
    glm::vec3 v = e.vel;
    const MoveResult r = Physics::moveOrientedBox(world_, box, v, e.vel * dt);
    e.pos = box.center - half;
    e.onGround = r.onGround;
    e.vel = v;
    // A contact flags an axis even when the ball only grazes a block it is
    // leaving (a turned box's trailing edge on the floor behind it); only a
    // contact that stopped motion along the axis bounces it back.
    if (r.hitX && v.x != before.x)
        e.vel.x = -0.55f * before.x;
    if (r.hitZ && v.z != before.z)
        e.vel.z = -0.55f * before.z;
    // A fall at 10 bounces up at 5.5. Landing at 1 or slower, or striking a ceiling, just ends
    // vertical motion, so the ball comes to rest instead of trembling.
    if (r.hitY)
        e.vel.y = before.y < -1.0f ? -0.55f * before.y : 0.0f;
    if (e.onGround) {
        // The floor at 0 keeps a long step from turning friction into motion backwards.
        const float f = std::max(1.0f - 1.5f * dt, 0.0f);
        e.vel.x *= f;
        e.vel.z *= f;
    }
}

void EntityManager::stepChamberProp(Entity& e, float g, float dt)
{
    if (e.heldByPlayer)
        return;
    e.vel.y = std::max(e.vel.y - 26.0f * g * dt, -55.0f);
    // Taken before the move, which is handed the velocity and may change it. Positive means
    // falling.
    const float landing = -e.vel.y;
    const glm::vec3 before = e.vel;
    const MoveResult r = Physics::moveEntity(moveContext(), e.pos, e.size, e.vel, e.vel * dt);
    e.onGround = r.onGround;
    if (r.hitX)
        e.vel.x = 0.0f;
    if (r.hitZ)
        e.vel.z = 0.0f;
    if (r.hitY)
        e.vel.y = before.y < -6.0f ? -0.15f * before.y : 0.0f;
    const int gel = gelContact ? gelContact(e.pos, e.size.x * 0.5f, e.size.y) : kGelNone;
    if (r.hitY && landing > 3.0f && gel == kGelRepulsion) {
        // The rebound uses the whole impact speed raised by 8 percent, ignoring any upward part:
        // 20 becomes 21.6 and throws the prop up at 18.36. The limits join smoothly, since 14
        // times 0.85 is 11.9 and 80 times 0.85 is 68.
        const float s = glm::length(glm::vec3(before.x, std::min(before.y, 0.0f), before.z)) * 1.08f;
        e.vel.y = s < 14.0f ? 11.900001f : s > 80.0f ? 68.0f : s * 0.85f;
        // Clearing the flag skips the friction below, so a bounce keeps its horizontal speed.
        e.onGround = false;
        if (onMobSound)
            onMobSound(MobSound::Bounce, e.type, e.pos);
    }
    // A hard landing sets the lowest bit of the turret's variant and leaves the other bits alone.
    if (r.hitY && landing > 9.0f && canonicalEntityType(e.type) == K::ChamberTurret)
        e.variant |= 1;
    if (e.onGround) {
        // Decay rate per second: after one second of sliding about 90 percent of the speed is left
        // on lubricant, 67 on propulsion gel and under 0.1 elsewhere.
        const float k = gel == kGelPropulsion ? 0.4f : gel == kGelLubricant ? 0.1f : 7.0f;
        const float f = std::exp(-k * dt);
        e.vel.x *= f;
        e.vel.z *= f;
    }
}

void EntityManager::stepPrimedCharge(Entity& e, float g, float dt)
{
    // Sampled half a unit above the feet, so liquid that only reaches the base does not count.
    const bool wet =
        BlockRegistry::get(world_.getBlock(floorInt(e.pos.x), floorInt(e.pos.y + 0.5f), floorInt(e.pos.z))).liquid;
    if (wet) {
        e.vel.y -= 5.0f * g * dt;
        e.vel *= std::exp(-2.6f * dt);
        // Applied after drag, so the charge never sinks faster than 1.6.
        e.vel.y = std::max(e.vel.y, -1.6f);
    } else {
        e.vel.y = std::max(e.vel.y - 26.0f * g * dt, -55.0f);
    }
    const glm::vec3 before = e.vel;
    const MoveResult r = Physics::moveEntity(moveContext(), e.pos, e.size, e.vel, e.vel * dt);
    e.onGround = r.onGround;
    if (r.hitX)
        e.vel.x = -0.2f * before.x;
    if (r.hitZ)
        e.vel.z = -0.2f * before.z;
    // Only falls faster than 7 rebound: 10 gives 1.8 upwards. Slower landings keep the vertical
    // speed that the move left.
    if (r.hitY && before.y < -7.0f)
        e.vel.y = -0.18f * before.y;
    if (e.onGround) {
        const float f = std::max(1.0f - 7.0f * dt, 0.0f);
        e.vel.x *= f;
        e.vel.z *= f;
    }
    e.lifetime += dt;
}

} // namespace tevak2
