/*
 * Carries out one shot of an ultra weapon, either as an instant ray that strikes creatures or as a
 * projectile launched from the eye. fireUltraShot normalises the aim, lets a coin redirect some
 * kinds, and hands over to the ray, area or projectile helpers. On a client the targets come from
 * its entity list and projectiles and coins are sent to the host; otherwise the local entity
 * manager is read and changed. Hits leave through the attack callback, which names a target by its
 * index in that same list, so the list and the indexes must stay in step.
 */
#include "session/play/UltraFire.h"

#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "net/Client.h"
#include "player/Raycast.h"
#include "player/Survival.h"
#include "player/UltraArsenal.h"
#include "session/play/PlayerTargets.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tevak2 {

namespace {

using UK = UltraFireKind;

// Reach of the long rays, and also how far along the aim a coin is looked for.
constexpr float kHitScanRange = 96.0f;
constexpr uint8_t kCoinVariant = 32;
// In radians, about 137.5 degrees; successive pellets turned by it do not line up in spokes.
constexpr float kGoldenAngle = 2.3999631f;
// The attack kind that uses up a coin on the host, and the projectile kind that
// freezes or releases the rockets.
constexpr uint8_t kAttackOnCoin = 2;
constexpr uint8_t kRocketFreeze = 63;

void fireBurst(UltraFireWorld& w, const glm::vec3& at, const glm::vec3& colour, int count, float spread)
{
    if (w.burst)
        w.burst(at, colour, count, spread);
}

float attackScale(const UltraFireWorld& w) { return w.player ? w.player->attackMultiplier() : 1.0f; }

// The player's attack multiplier is applied here, so callers pass unscaled damage; scaling it
// beforehand would count it twice. With no callback set the hit has no effect.
void fireAttack(UltraFireWorld& w, int entity, float damage, const glm::vec3& knockback)
{
    if (w.attack)
        w.attack(entity, damage * attackScale(w), knockback);
}

// The client's list takes precedence over the local manager. The result is null when neither is
// present, which callers must check.
const std::vector<Entity>* shotTargets(const UltraFireWorld& w)
{
    if (w.client)
        return &w.client->entities;
    return w.entities ? &w.entities->entities() : nullptr;
}

glm::vec3 bodyCentre(const Entity& e) { return e.pos + glm::vec3(0.0f, 0.5f * e.size.y, 0.0f); }

// The distance to the first block along the ray, or range.
float blockLimit(const UltraFireWorld& w, const glm::vec3& from, const glm::vec3& dir, float range)
{
    if (w.world == nullptr)
        return range;
    const RaycastHit h = raycast(*w.world, from, dir, range, false);
    return h.hit ? std::min(h.distance, range) : range;
}

// Returns where the scan ended: the struck creature's centre, else the first block or range.
glm::vec3 hitScan(UltraFireWorld& w, const glm::vec3& from, const glm::vec3& dir, float damage, bool piercing,
                  float range)
{
    const float limit = blockLimit(w, from, dir, range);
    glm::vec3 end = from + dir * limit;
    const std::vector<Entity>* list = shotTargets(w);
    if (!piercing) {
        const int i = list ? pickCreatureOrPlayer(nullptr, *list, w.players, from, dir, limit) : -1;
        if (i >= 0) {
            const size_t n = list->size();
            const size_t at = static_cast<size_t>(i);
            // Indexes past the entities refer to players: with 10 entities, index 12 is
            // players[2]. The end point is copied before the attack is fired, so it does not
            // depend on what the callback does to the list.
            end = bodyCentre(at < n ? (*list)[at] : w.players[at - n]);
            fireAttack(w, i, damage, dir * 1.3f);
        }
        fireBurst(w, end, w.colour, 7, 1.2f);
        return end;
    }
    struct Pierced {
        int index;
        float along;
    };
    std::vector<Pierced> hits;
    if (list != nullptr)
        for (size_t i = 0; i < list->size(); ++i) {
            const Entity& e = (*list)[i];
            if (!e.alive || !isMobType(e.type))
                continue;
            const glm::vec3 c = bodyCentre(e);
            // Distance along the ray to the point closest to the creature's centre; a negative
            // value means it is behind the shooter.
            const float along = glm::dot(c - from, dir);
            if (along < 0.0f || along > limit)
                continue;
            const float widest = std::max(e.size.x, std::max(e.size.y, e.size.z));
            // The creature is treated as a ball around its centre, with a radius growing with its
            // largest side: a side of 1.8 gives 0.62 x 1.8 + 0.12, about 1.24.
            if (glm::length(c - (from + dir * along)) <= 0.62f * widest + 0.12f)
                hits.push_back({static_cast<int>(i), along});
        }
    // Attacks go out from nearest to farthest. The hits are gathered as indexes beforehand, so no
    // reference into the list is held while the callbacks run.
    std::sort(hits.begin(), hits.end(), [](const Pierced& a, const Pierced& b) { return a.along < b.along; });
    for (const Pierced& h : hits)
        fireAttack(w, h.index, damage, dir * 1.1f);
    fireBurst(w, end, w.colour, 14, 2.4f);
    return end;
}

// A coin on the line re-aims the shot at the creature nearest it and is used up.
void coinCheck(UltraFireWorld& w, const glm::vec3& eye, glm::vec3& dir, float& damage)
{
    const std::vector<Entity>* list = shotTargets(w);
    if (list == nullptr)
        return;
    int coin = -1;
    float nearest = kHitScanRange;
    for (size_t i = 0; i < list->size(); ++i) {
        const Entity& e = (*list)[i];
        if (!e.alive || e.type != EntityType::Projectile || e.variant != kCoinVariant)
            continue;
        const glm::vec3 c = bodyCentre(e);
        const float along = glm::dot(c - eye, dir);
        // A coin counts within 0.42 of the line. As nearest shrinks with each find, the coin
        // closest to the eye is the one left at the end.
        if (along < 0.0f || along > nearest || glm::length(c - (eye + dir * along)) > 0.42f)
            continue;
        coin = static_cast<int>(i);
        nearest = along;
    }
    if (coin < 0)
        return;
    const glm::vec3 coinAt = bodyCentre((*list)[static_cast<size_t>(coin)]);
    int target = -1;
    // Creatures farther than 64 from the coin are ignored.
    float best = 64.0f;
    for (size_t i = 0; i < list->size(); ++i) {
        const Entity& e = (*list)[i];
        const float d = glm::length(e.pos - coinAt);
        if (!e.alive || !isMobType(e.type) || d > best)
            continue;
        target = static_cast<int>(i);
        best = d;
    }
    if (target >= 0) {
        const Entity& t = (*list)[static_cast<size_t>(target)];
        // The new aim runs from the eye, not from the coin, to 72% of the creature's height: 1.44
        // above the feet of one 2 tall.
        const glm::vec3 aim = t.pos + glm::vec3(0.0f, 0.72f * t.size.y, 0.0f) - eye;
        if (glm::length(aim) > 1e-4f)
            dir = glm::normalize(aim);
    }
    // The bonus and the loss of the coin come even when no creature was near enough to aim at;
    // damage 10 becomes 15.
    damage *= 1.5f;
    fireBurst(w, coinAt, glm::vec3(1.0f, 0.92f, 0.25f), 18, 2.8f);
    if (w.client) {
        // The host is told the coin's net id, because a list index holds only on this machine.
        const uint32_t coinId = (*list)[static_cast<size_t>(coin)].netId;
        w.client->sendAttack(kAttackOnCoin, coinId, 0.0f, glm::vec3(0.0f), false);
    } else if (w.entities) {
        w.entities->mutableEntities()[static_cast<size_t>(coin)].alive = false;
    }
}

// dir only places the starting point, 0.72 ahead of the eye; the flight comes from vel, which may
// point elsewhere, as a tossed coin's does.
void spawnShot(UltraFireWorld& w, uint8_t variant, const glm::vec3& eye, const glm::vec3& dir, const glm::vec3& vel,
               float damage)
{
    const glm::vec3 at = eye + 0.72f * dir;
    if (w.client)
        w.client->sendProjectile(variant, at, vel, damage);
    else if (w.entities)
        w.entities->spawnUltraProjectile(variant, at, vel, damage, 0);
}

// Pellet i of n, turned off the aim by spread x sqrt((i + 0.5) / n) radians
// toward the golden-angle direction in the camera's right and up plane.
glm::vec3 sunflowerPellet(const UltraFireWorld& w, const glm::vec3& dir, int i, int n, float spread)
{
    // The square root spreads the pellets evenly over the area instead of crowding the middle.
    // Pellet 4 of 9 with spread 0.2 turns by 0.2 x sqrt(4.5 / 9), about 0.141 radians.
    const float t = spread * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(std::max(n, 1)));
    const float a = static_cast<float>(i) * kGoldenAngle;
    const glm::vec3 side = std::cos(a) * w.right + std::sin(a) * w.up;
    return glm::normalize(std::cos(t) * dir + std::sin(t) * side);
}

// Traces one segment more than the number of bounces, so 0 bounces still fires once. It ends early
// when a segment meets no block.
void sharpshooter(UltraFireWorld& w, const UltraFireEvent& e, const glm::vec3& eye, glm::vec3 dir, float damage)
{
    glm::vec3 from = eye;
    for (int segment = 0; segment <= e.bounces; ++segment) {
        hitScan(w, from, dir, damage, true, kHitScanRange);
        if (w.world == nullptr)
            return;
        // hitScan returns only a point, so the ray is cast again to get the face normal for the
        // bounce.
        const RaycastHit h = raycast(*w.world, from, dir, kHitScanRange, false);
        if (!h.hit)
            return;
        const glm::vec3 n(h.normal);
        // Without a usable normal there is no direction to reflect in, so the shot stops.
        if (glm::length(n) < 0.5f)
            return;
        dir = glm::normalize(dir - 2.0f * glm::dot(dir, n) * n);
        // The small step off the face keeps the next segment from starting inside the block it
        // just left.
        from = h.point + n * 0.04f;
        // Damage grows with each bounce: 10 becomes 11.8, then about 13.9.
        damage *= 1.18f;
    }
}

void overpumpedShotgun(UltraFireWorld& w, const UltraFireEvent& e)
{
    Player* p = w.player;
    if (p == nullptr)
        return;
    // The shooter pays 10 damage, but only in modes that follow survival rules.
    if (gmSurvivalRules(p->mode))
        Survival::damage(*p, 10.0f);
    if (const std::vector<Entity>* list = shotTargets(w))
        for (size_t i = 0; i < list->size(); ++i) {
            const Entity& m = (*list)[i];
            if (!m.alive || !isMobType(m.type) || glm::length(m.pos - p->pos) > e.radius)
                continue;
            glm::vec3 away = m.pos - p->pos;
            // Normalising a zero vector would give NaN, so a creature exactly at the player's
            // position is pushed along +x.
            away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec3(1.0f, 0.0f, 0.0f);
            fireAttack(w, static_cast<int>(i), e.damage, away * 2.0f);
        }
    fireBurst(w, p->pos + glm::vec3(0.0f, 1.0f, 0.0f), w.colour, 32, 4.5f);
}

// A direct hit followed by a blast around the point where the ray ended. That point is the struck
// creature's centre, so if it is still alive and in place it takes the blast too: 100 damage, then
// 55, before the attack multiplier.
void maliciousRail(UltraFireWorld& w, const UltraFireEvent& e, const glm::vec3& eye, const glm::vec3& dir)
{
    const glm::vec3 end = hitScan(w, eye, dir, e.damage, false, kHitScanRange);
    if (const std::vector<Entity>* list = shotTargets(w))
        for (size_t i = 0; i < list->size(); ++i) {
            const Entity& m = (*list)[i];
            if (!m.alive || !isMobType(m.type) || glm::length(bodyCentre(m) - end) > e.radius)
                continue;
            glm::vec3 away = bodyCentre(m) - end;
            // The creature at the very centre has no outward direction and is thrown straight up.
            away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec3(0.0f, 1.0f, 0.0f);
            fireAttack(w, static_cast<int>(i), 0.55f * e.damage, away * 2.2f);
        }
    fireBurst(w, end, w.colour, 42, 5.5f);
}

// The host takes a shot only from near its shooter, so the freeze starts at the eye.
void freezeRockets(UltraFireWorld& w, const glm::vec3& eye, bool frozen)
{
    // The damage field carries the flag in this message: 1 freezes, 0 releases.
    if (w.client)
        w.client->sendProjectile(kRocketFreeze, eye, glm::vec3(0.0f), frozen ? 1.0f : 0.0f);
    else if (w.entities)
        w.entities->setUltraRocketsFrozen(frozen);
    if (w.say)
        w.say(frozen ? "[ULTRA] ROCKETS FROZEN" : "[ULTRA] ROCKETS RELEASED");
}

} // namespace

void fireUltraShot(UltraFireWorld& w, const UltraFireEvent& e, const glm::vec3& eye, const glm::vec3& look)
{
    const float len = glm::length(look);
    // A look vector too short to normalise falls back to -z, so the helpers can rely on a unit
    // direction.
    glm::vec3 dir = len > 1e-6f ? look / len : glm::vec3(0.0f, 0.0f, -1.0f);
    float damage = e.damage;
    switch (e.kind) {
    case UK::Revolver:
    case UK::PiercerBeam:
    case UK::ElectricRail: {
        coinCheck(w, eye, dir, damage);
        const int rays = std::max(e.count, 1);
        // The damage is shared among rays along the same line, after the coin bonus: 12 over 3
        // rays is 4 each. Only the Revolver stops at its first target.
        for (int i = 0; i < rays; ++i)
            hitScan(w, eye, dir, damage / static_cast<float>(rays), e.kind != UK::Revolver, kHitScanRange);
        return;
    }
    case UK::Sharpshooter:
        coinCheck(w, eye, dir, damage);
        sharpshooter(w, e, eye, dir, damage);
        return;
    case UK::Shotgun:
        // A count of 0 marks the overpumped blast, which has no pellets.
        if (e.count == 0) {
            overpumpedShotgun(w, e);
            return;
        }
        // Each pellet carries the full damage rather than a share of it, and reaches 42.
        for (int i = 0; i < e.count; ++i)
            hitScan(w, eye, sunflowerPellet(w, dir, i, e.count, e.spread), damage, false, 42.0f);
        return;
    case UK::Jackhammer:
        hitScan(w, eye, dir, damage, false, 4.6f);
        if (w.player)
            w.player->vel -= dir * std::min(0.22f * damage, 7.0f);
        return;
    case UK::Chainsaw:
        // Speed tells the two uses apart: at 0 or below it is a close strike reaching 1 beyond the
        // radius, otherwise the blade is launched as a projectile.
        if (e.speed <= 0.0f) {
            hitScan(w, eye, dir, damage, false, e.radius + 1.0f);
            // Healing is 35% of the damage, so 10 restores 3.5, and it stops at maxHealth.
            if (w.player)
                w.player->health = std::min(w.player->health + 0.35f * damage, w.player->maxHealth);
        } else {
            spawnShot(w, 34, eye, dir, dir * e.speed, damage);
        }
        return;
    case UK::Overheat:
        for (int i = 0; i < e.count; ++i) {
            const glm::vec3 d = sunflowerPellet(w, dir, i, e.count, e.spread);
            spawnShot(w, e.alternate ? 36 : 42, eye, d, d * e.speed, damage);
        }
        return;
    case UK::Jumpstart: {
        // The radius serves as the ray's reach here, and the second burst is added at its end on
        // top of hitScan's own.
        const glm::vec3 end = hitScan(w, eye, dir, damage, false, e.radius);
        fireBurst(w, end, glm::vec3(0.42f, 0.78f, 1.0f), 30, 4.0f);
        return;
    }
    case UK::MaliciousRail: maliciousRail(w, e, eye, dir); return;
    case UK::FreezeRockets: freezeRockets(w, eye, e.frozen); return;
    default: {
        glm::vec3 vel = dir * e.speed;
        if (e.kind == UK::Coin && w.player)
            vel += w.player->vel + glm::vec3(0.0f, 4.8f, 0.0f);
        spawnShot(w, ultraProjectileForFire(e.kind), eye, dir, vel, damage);
        // The freeze is set again after the spawn so that it takes in the new rocket, and only
        // where this machine runs the entities itself.
        if (e.kind == UK::Rocket && e.frozen && !w.client && w.entities)
            w.entities->setUltraRocketsFrozen(true);
        return;
    }
    }
}

} // namespace tevak2
