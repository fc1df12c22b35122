// The underwater boymoder village: guards who shoot anyone not of the family
// with two-round dislocator bursts and rally each other, and Winter, who swims
// near home and calls the guards when hurt. A guard's variant holds its gun:
// bits 0-1 rounds loaded, 0x04 reloading, 0x08 aiming.

#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "entity/Dislocator.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "util/Numeric.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tevak2 {

using detail::floorInt;
using detail::horizontalLength;
using detail::yawOf;
using K = EntityType;

namespace {

// Wait between the two rounds of a burst; an empty gun waits kDislocatorMobReloadTime instead. The
// quarry range below is for mobs, while the player is noticed at 20, or at 40 by an alert guard.
constexpr float kGuardRoundGap = 1.1f;
constexpr float kGuardShotRange = 18.0f;
constexpr float kGuardQuarryRange = 14.0f;

bool guardIgnores(K t)
{
    return t == K::Fish || t == K::Kith47 || t == K::Bird || t == K::Vantosh || t == K::Boymoder || t == K::Winter;
}

// The guards' sight: cells every 0.35 blocks, the first solid one blocks.
bool villageSightClear(const World& world, const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 0.01f)
        return true;
    const int n = static_cast<int>(std::ceil(len / 0.35f));
    // Both end points are left out, so the eye's and the target's exact positions are never
    // tested. A length of 1.0 gives n = 3 and samples at 0.35 and 0.70.
    for (int i = 1; i < n; ++i) {
        const glm::vec3 p = a + d * (static_cast<float>(i) * 0.35f / len);
        if (BlockRegistry::get(world.getBlock(floorInt(p.x), floorInt(p.y), floorInt(p.z))).solid)
            return false;
    }
    return true;
}

} // namespace

// Returns a wish velocity, not a position. Water is judged at the middle of the body; outside it
// the vertical part is dropped, so a stranded swimmer heads level for its goal.
glm::vec3 EntityManager::swimToward(const Entity& m, const glm::vec3& goal, float speed) const
{
    const int cx = floorInt(m.pos.x);
    const int cy = floorInt(m.pos.y + 0.5f * m.size.y);
    const int cz = floorInt(m.pos.z);
    const bool inWater = BlockRegistry::get(world_.getBlock(cx, cy, cz)).liquid;
    glm::vec3 v = goal - m.pos;
    if (!inWater)
        v.y = 0.0f;
    const float len = glm::length(v);
    if (len < 0.001f)
        return glm::vec3(0.0f);
    v /= len;
    if (inWater) {
        // With no liquid in the cell above, the swimmer is pressed down to stay under the surface.
        // The floor test runs second and wins in shallow water: a level heading becomes -0.4, then
        // 0.25. The result is not normalized again, so it can be slightly faster than speed.
        if (!BlockRegistry::get(world_.getBlock(cx, cy + 1, cz)).liquid && v.y > -0.4f)
            v.y = -0.4f;
        if (BlockRegistry::get(world_.getBlock(cx, floorInt(m.pos.y - 0.2f), cz)).solid && v.y < 0.25f)
            v.y = 0.25f;
    }
    return v * speed;
}

// Also reaches the guard that calls it. Alert is raised to 20 but never shortened, and an alert
// guard picks the player out to 40 blocks without a sight test.
void EntityManager::rallyBoymoders(const glm::vec3& pos, float radius)
{
    for (Entity& o : entities_) {
        if (o.alive && o.type == K::Boymoder && glm::length(o.pos - pos) <= radius) {
            o.angry = true;
            o.alert = std::max(o.alert, 20.0f);
        }
    }
}

void EntityManager::spawnBloodGlob(const glm::vec3& pos, const glm::vec3& vel, uint8_t owner, uint32_t shooter,
                                   float damage)
{
    Entity g = makeMob(K::Projectile, pos);
    g.vel = vel;
    g.ownerPlayer = owner;
    g.shooterNetId = shooter;
    g.variant = 9;
    g.projectileDamage = std::clamp(damage, 0.0f, 50.0f);
    g.size = glm::vec3(0.22f);
    // Globs wait in pending_ instead of joining entities_ here, because stepBoymoder fires while
    // it holds a reference and an index into entities_.
    pending_.push_back(std::move(g));
}

void EntityManager::fireDislocator(const glm::vec3& origin, const glm::vec3& aim, uint8_t owner, uint32_t shooter,
                                   float damageScale, float spread, uint32_t seed)
{
    const std::vector<glm::vec3> fan = dislocatorFanAt(aim, std::max(spread, 0.085f), seed);
    const float k = std::max(damageScale, 0.0f);
    for (size_t i = 0; i < fan.size(); ++i) {
        const glm::vec3 u = fan[i];
        // The pace runs through 0.86, 0.90, 0.94, 0.98 and 1.02 and starts over, so the globs of
        // one shot also string out along their path. The added 1.2 lifts them a little against the
        // drop.
        const float pace = 0.86f + 0.04f * static_cast<float>(i % 5);
        spawnBloodGlob(origin + 0.15f * u, u * pace * 26.0f + glm::vec3(0.0f, 1.2f, 0.0f), owner, shooter,
                       k * dislocatorGlobDamage(4.0f));
    }
}

// Unpacks the rounds from variant, picks one quarry, then keeps its distance, shoots, strikes and
// rallies, or strolls near home when there is none. The new rounds and flags are packed back at
// the end, so an early return would lose them.
void EntityManager::stepBoymoder(Entity& b, const Player& player, float dt, bool playerTargetable)
{
    (void)dt;
    const MobDef& def = mobDef(b.type);
    // Runs when the guard does not yet hold its gun, and hands it over with both rounds loaded.
    if (b.displayMain != items::CervicalDislocator) {
        b.displayMain = items::CervicalDislocator;
        b.variant = 2;
    }
    // A home at the world origin counts as unset, so the guard settles where it first steps.
    if (glm::length(b.homePos) < 0.01f) {
        b.homePos = b.pos;
        b.homeRadius = 18.0f;
    }
    int rounds = b.variant & 3;
    // shootCd serves as both the gap between rounds and the reload time. Once it has run out on an
    // empty gun, the reload is done and two rounds are back.
    if (b.shootCd <= 0.0f && rounds == 0)
        rounds = 2;
    const glm::vec3 eye(b.pos.x, b.pos.y + 0.75f * b.size.y, b.pos.z);

    float best = std::numeric_limits<float>::infinity();
    int quarry = -2; // -1 the player
    glm::vec3 aimPoint(0.0f);
    if (playerTargetable) {
        const glm::vec3 q = player.eyePos();
        const float dp = glm::length(q - eye);
        const bool inRange = dp < 20.0f || (dp < 40.0f && b.alert > 0.0f);
        if (inRange && (b.alert > 0.0f || villageSightClear(world_, eye, q))) {
            // The player's distance is scored at 0.7, so guards prefer the player: at 10 blocks
            // the score is 7, and a mob must be nearer than 7 to take over.
            best = 0.7f * dp;
            aimPoint = q - glm::vec3(0.0f, 0.35f, 0.0f);
            quarry = -1;
        }
    }
    const std::vector<Entity>& list = entities_;
    for (size_t i = 0; i < list.size(); ++i) {
        const Entity& o = list[i];
        if (&o == &b || !o.alive || !isMobType(o.type) || guardIgnores(o.type) || o.tamed)
            continue;
        const glm::vec3 c = o.pos + glm::vec3(0.0f, o.size.y * 0.5f, 0.0f);
        const float d = glm::length(c - eye);
        // The distance tests come first and spare the costly sight walk. Mobs more than 28 blocks
        // from home are left alone with the radius of 18, which keeps guards from being drawn
        // away.
        if (d > kGuardQuarryRange || d >= best || glm::length(o.pos - b.homePos) > b.homeRadius + 10.0f ||
            !villageSightClear(world_, eye, c))
            continue;
        best = d;
        aimPoint = c;
        quarry = static_cast<int>(i);
    }

    bool aiming = false;
    if (quarry >= -1) {
        b.angry = true;
        b.focusPos = aimPoint;
        const glm::vec3 d = aimPoint - eye;
        const float dist = glm::length(d);
        if (horizontalLength(d) > 0.01f)
            b.yaw = yawOf(d.x, d.z);
        glm::vec3 goal = aimPoint;
        // Nearer than 4.5 the guard backs off, up to 9 it circles, and farther out it closes in.
        if (dist < 4.5f) {
            goal = b.pos - d;
        } else if (dist < 9.0f) {
            // This is the level direction at right angles to the quarry; the tiny offsets keep
            // normalize away from a zero vector. The parity of netId picks the side, so guards do
            // not all circle the same way.
            const glm::vec3 p = glm::normalize(glm::vec3(0.0001f - d.z, 0.0001f, d.x + 0.0001f));
            goal = b.pos + 3.0f * ((b.netId & 1u) != 0 ? 1.0f : -1.0f) * p;
        }
        b.wishDir = swimToward(b, goal, def.moveSpeed * (dist > 9.0f ? 1.0f : 0.7f));
        // Taken before the shot uses up a round, so the step that fires the last one shows both
        // the aiming and the reloading bit.
        aiming = dist < kGuardShotRange && rounds > 0;
        if (dist < kGuardShotRange && rounds > 0 && b.shootCd <= 0.0f && dist > 0.0001f) {
            const uint32_t seed = rng();
            fireDislocator(eye + 0.7f * d / dist, d / dist, 0, b.netId, 0.85f, 0.1f, seed);
            if (onMobSound)
                onMobSound(MobSound::Shot, K::Boymoder, b.pos);
            --rounds;
            b.shootCd = rounds == 0 ? kDislocatorMobReloadTime : kGuardRoundGap;
            b.alert = std::max(b.alert, 6.0f);
        }
        if (dist < 1.7f && b.attackCooldown <= 0.0f) {
            b.attackCooldown = 1.2f;
            // -1 is the player, who is hurt through the callback; from 0 up, quarry is an index
            // into entities_ for damageEntity.
            if (quarry < 0) {
                if (onPlayerHurt)
                    onPlayerHurt(def.attackDamage, b.pos);
            } else {
                const glm::vec3 push = 0.4f * glm::normalize(glm::vec3(d.x + 0.0001f, 0.0001f, d.z + 0.0001f));
                damageEntity(quarry, def.attackDamage, push, false, -1);
            }
        }
        if (b.specialCd <= 0.0f) {
            const glm::vec3 at = b.pos;
            rallyBoymoders(at, 24.0f);
            b.specialCd = 1.5f;
        }
    } else {
        b.angry = b.alert > 0.0f;
        b.idleTimer -= dt;
        // A goal near the origin counts as unset. New goals lie up to 14.4 blocks out with the
        // radius of 18, and 1 to 4 blocks above home.
        if (b.idleTimer <= 0.0f || glm::length(b.strollGoal) < 0.01f || glm::length(b.pos - b.strollGoal) < 1.2f) {
            b.idleTimer = 3.0f + 5.0f * uniform();
            const float a = uniform() * tevak2::kTwoPi;
            const float radius = b.homeRadius * uniform() * 0.8f;
            const float h = 1.0f + 3.0f * uniform();
            b.strollGoal = b.homePos + glm::vec3(std::cos(a) * radius, h, std::sin(a) * radius);
        }
        b.wishDir = swimToward(b, b.strollGoal, def.moveSpeed * 0.45f);
        if (horizontalLength(b.wishDir) > 0.01f)
            b.yaw = yawOf(b.wishDir.x, b.wishDir.z);
    }
    b.variant = static_cast<uint8_t>((aiming ? 0x08 : 0) | (rounds == 0 ? 0x04 : 0) | std::min(rounds, 3));
}

void EntityManager::stepWinter(Entity& w, const Player&, float dt)
{
    if (glm::length(w.homePos) < 0.01f) {
        w.homePos = w.pos;
        w.homeRadius = 10.0f;
    }
    // The call repeats each step while hurtTime lasts, so panic counts down from 3 only after the
    // hurt has worn off.
    if (w.hurtTime > 0.0f) {
        const glm::vec3 at = w.pos;
        rallyBoymoders(at, 32.0f);
        w.panicTime = 3.0f;
    }
    w.idleTimer -= dt;
    if (w.idleTimer <= 0.0f || glm::length(w.strollGoal) < 0.01f || glm::length(w.pos - w.strollGoal) < 1.0f) {
        w.idleTimer = 4.0f + 5.0f * uniform();
        const float a = uniform() * tevak2::kTwoPi;
        // With the home radius of 10 the goals lie 2 to 9 blocks out, so Winter does not hover on
        // the home point.
        const float radius = 2.0f + 0.7f * w.homeRadius * uniform();
        w.strollGoal = w.homePos + glm::vec3(std::cos(a) * radius, 0.2f, std::sin(a) * radius);
    }
    // Panic changes the pace, not the goal: she hurries along the same stroll at 1.2 instead of
    // 0.35 times her speed.
    const float speed = mobDef(w.type).moveSpeed * (w.panicTime > 0.0f ? 1.2f : 0.35f);
    w.panicTime = std::max(w.panicTime - dt, 0.0f);
    w.wishDir = swimToward(w, w.strollGoal, speed);
    if (horizontalLength(w.wishDir) > 0.01f)
        w.yaw = yawOf(w.wishDir.x, w.wishDir.z);
}

void boymoderFrame(Entity& e, const MobBrainCall& c)
{
    c.mobs.stepBoymoder(e, c.player, c.dt, c.playerTargetable);
}

void winterFrame(Entity& e, const MobBrainCall& c)
{
    c.mobs.stepWinter(e, c.player, c.dt);
}

} // namespace tevak2
