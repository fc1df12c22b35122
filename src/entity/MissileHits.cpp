// What missiles do to the creatures and the player they meet, and the clocks
// of drops and orbs. A missile's box is swept along this frame's flight, up to
// the first solid block, so a fast shot cannot skip a body between frames.

#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/ManagerMath.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "world/dynamics/Burning.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;

namespace {

using K = EntityType;

// When the box (centre c, half extents h) moving by delta first overlaps the
// target strictly: 0 when it already does, else the fraction of delta.
bool sweepHits(const glm::vec3& c, const glm::vec3& h, const glm::vec3& delta, const AABB& target, float maxT,
               float& tOut)
{
    // The target is grown by the missile's half extents, so the moving box can be treated as a
    // point crossing three slabs. On one axis, c 0, h 0.25 and delta 10 against a target from 5 to
    // 6 give slab 4.75 to 6.25, entered at 0.475 and left at 0.625. With a wall at maxT 0.4 the
    // interval is empty and the body behind it is missed.
    float enter = 0.0f;
    float exit = maxT;
    for (int a = 0; a < 3; ++a) {
        const float lo = target.min[a] - h[a];
        const float hi = target.max[a] + h[a];
        // Without motion on this axis there is no crossing time, and dividing would blow up. The
        // point must already lie strictly inside the slab, or no time can give an overlap.
        if (std::abs(delta[a]) < 1e-9f) {
            if (!(c[a] > lo && c[a] < hi))
                return false;
            continue;
        }
        float t1 = (lo - c[a]) / delta[a];
        float t2 = (hi - c[a]) / delta[a];
        // Moving in the negative direction meets the high side first, so the two times are put in
        // order.
        if (t1 > t2)
            std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        // The interval must have some length, so merely touching a face or an edge is no hit.
        if (!(enter < exit))
            return false;
    }
    tOut = enter;
    return true;
}

// Indexed by a fireball's variant minus 10, so the order of entries decides which effect each of
// the variants 10 to 19 gives.
constexpr EffectType kCurseEffects[10] = {
    EffectType::DungeonFire,  EffectType::DungeonWater, EffectType::DungeonThunder, EffectType::DungeonLeaf,
    EffectType::DungeonMoon,  EffectType::DungeonSun,   EffectType::DungeonShiny,   EffectType::DungeonDusk,
    EffectType::DungeonDawn,  EffectType::DungeonIce,
};

AABB remoteBody(const EntityManager::ActivityAnchor& a) { return guestBodyAt(a.pos, a.gameMode); }

} // namespace

// Reports at most one victim: a creature as the returned index into entities_, the host's player
// through playerHit, or a remote player as an anchor index in guest. Creatures take precedence,
// and players are tested only when none was struck. Passing a null player leaves all players out,
// remote ones included.
int EntityManager::firstStruckAlong(const Entity& missile, float dt, const std::function<bool(const Entity&)>& counts,
                                    const Player* player, bool& playerHit, int* guest) const
{
    playerHit = false;
    if (guest)
        *guest = -1;
    const glm::vec3 delta = missile.vel * dt;
    const glm::vec3 half = missile.size * 0.5f;
    float maxT = 1.0f;
    // These two variants ignore blocks here just as stepHomingVolley moves them without a block
    // test; the two places have to agree.
    const bool throughTerrain = canonicalEntityType(missile.type) == K::Projectile &&
                                (missile.variant == 6 || missile.variant == 3);
    if (!throughTerrain) {
        const PathHit wall = firstSolidAlong(missile.pos, missile.pos + delta);
        if (wall.hit)
            maxT = wall.fraction;
    }
    int best = -1;
    // Sweep times stay below 1, so 2 means that nothing has been found yet and the first hit is
    // accepted.
    float bestT = 2.0f;
    for (size_t i = 0; i < entities_.size(); ++i) {
        const Entity& o = entities_[i];
        // The caller's filter is asked last, so it sees only living creatures other than the
        // missile itself.
        if (&o == &missile || !o.alive || !isMobType(o.type) || !counts(o))
            continue;
        float t = 0.0f;
        if (sweepHits(missile.pos, half, delta, bodyBox(o), maxT, t) && t < bestT) {
            bestT = t;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0 || !player)
        return best;
    // A player's own shot leaves from inside its body: it never strikes that player.
    const int spared = missile.playerShot ? missile.ownerPlayer : -1;
    float nearest = 2.0f;
    float t = 0.0f;
    // Id 0 stands for the host's own player here, so a shot owned by player 0 skips this test,
    // while spared -1 excludes nobody.
    if (spared != 0 && sweepHits(missile.pos, half, delta, AABB::fromFeet(player->pos, player->size), maxT, t)) {
        playerHit = true;
        nearest = t;
    }
    // The remote players count as the host's own: the first body met takes it.
    if (!guest || !onRemotePlayerHit)
        return best;
    // Entry 0 is skipped because the host's player was tested above with its exact position and
    // size.
    for (size_t i = 1; i < anchors_.size(); ++i) {
        const ActivityAnchor& a = anchors_[i];
        if (a.playerId < 1 || a.playerId > 255 || static_cast<int>(a.playerId) == spared || a.health <= 0.0f ||
            a.gameMode == static_cast<uint32_t>(GameMode::Spectator))
            continue;
        // The distance found for the host's player carries over, so a remote player wins only by
        // being met earlier. playerHit is then cleared so that one shot never reports two victims.
        if (sweepHits(missile.pos, half, delta, remoteBody(a), maxT, t) && t < nearest) {
            nearest = t;
            *guest = static_cast<int>(i);
            playerHit = false;
        }
    }
    return best;
}

// Does nothing for an index out of range or without a callback. The id fits a byte because
// firstStruckAlong picks only anchors with ids from 1 to 255.
void EntityManager::hitGuest(size_t anchor, float damage, const glm::vec3& source, uint8_t kind)
{
    if (anchor < anchors_.size() && onRemotePlayerHit)
        onRemotePlayerHit(static_cast<uint8_t>(anchors_[anchor].playerId), damage, source, kind);
}

void EntityManager::stepLooseThing(Entity& e, Player& player, float dt)
{
    switch (canonicalEntityType(e.type)) {
    case K::Arrow:
        strikeWithArrow(e, player, dt);
        break;
    case K::Projectile:
        strikeWithProjectile(e, player, dt);
        break;
    case K::Fireball:
        strikeWithFireball(e, player, dt);
        break;
    case K::DroppedItem:
        e.lifetime += dt;
        e.pickupDelay = std::max(0.0f, e.pickupDelay - dt);
        e.wishDir = glm::vec3(0.0f);
        break;
    case K::XpOrb: {
        e.lifetime += dt;
        e.pickupDelay = std::max(0.0f, e.pickupDelay - dt);
        // The delay must run out first, so a fresh orb flies on its spawn velocity before any pull
        // starts.
        if (e.pickupDelay > 0.0f)
            break;
        // Drawn to the nearest living player, the host's own or a remote one.
        const OrbTaker taker = nearestOrbTaker(e, player);
        // Range is measured to the eye but the pull aims at the chest. The pull is an acceleration
        // of 12 units per second squared, added to the present velocity, and the length check
        // avoids dividing by zero on top of the target.
        if (taker.anchor >= 0 && glm::length(e.pos - taker.eye) < 4.0f) {
            const glm::vec3 to = taker.chest - e.pos;
            const float len = glm::length(to);
            if (len > 0.0001f)
                e.vel += to / len * 12.0f * dt;
        }
        break;
    }
    default:
        break;
    }
}

// An angry villager turns back arrows, pebbles, lunar shots and fireballs.
bool EntityManager::deflects(Entity& missile, const Entity& struck)
{
    if (canonicalEntityType(struck.type) != K::Villager || !struck.angry)
        return false;
    // The shot goes back 1.35 times as fast and is at once moved 0.04 s along its new path, to get
    // it away from the body it struck. At speed 20 that is 27 and a shift of 1.08 units. On true
    // the caller must return without damage and leave the missile alive.
    missile.vel *= -1.35f;
    missile.pos += missile.vel * 0.04f;
    return true;
}

// The push is a horizontal unit vector, whatever the missile's speed. A missile that has almost
// stopped gives none.
static glm::vec3 knockOf(const Entity& missile)
{
    return glm::length(missile.vel) <= 0.01f ? glm::vec3(0.0f) : flatUnit(missile.vel);
}

// Variant 2 deals a fixed 256 and strikes only buffalo; it passes no player, so players are never
// hit by it. The others scale with projectileDamage: at 2, variant 4 deals 3.2, variant 5 deals
// 4.4 and the rest 8. A negative value counts as 0.
void EntityManager::strikeWithArrow(Entity& e, Player& player, float dt)
{
    const bool buffaloOnly = e.variant == 2;
    const float power = std::max(e.projectileDamage, 0.0f);
    const float damage = buffaloOnly ? 256.0f : e.variant == 4 ? 1.6f * power : e.variant == 5 ? 2.2f * power
                                                                                             : 4.0f * power;
    bool playerHit = false;
    int guest = -1;
    const int hit = firstStruckAlong(
        e, dt,
        [&](const Entity& o) {
            // An arrow starts within reach of its shooter's own box, so that creature is left out.
            // Id 0 means there is no such shooter.
            if (e.shooterNetId != 0 && o.netId == e.shooterNetId)
                return false;
            return !buffaloOnly || canonicalEntityType(o.type) == K::Buffalo;
        },
        buffaloOnly ? nullptr : &player, playerHit, &guest);
    if (hit >= 0) {
        if (deflects(e, entities_[static_cast<size_t>(hit)]))
            return;
        damageEntity(hit, damage, knockOf(e), false, e.ownerPlayer);
        applyProjectileLeafBacklash(e, damage);
        e.alive = false;
        return;
    }
    if (guest >= 0) {
        hitGuest(static_cast<size_t>(guest), damage, e.pos, kRemoteHitPlain);
        applyProjectileLeafBacklash(e, damage);
        e.alive = false;
        return;
    }
    if (playerHit) {
        // Without a callback no damage or backlash follows, but the arrow is still used up.
        if (onPlayerHurt) {
            onPlayerHurt(damage, e.pos);
            applyProjectileLeafBacklash(e, damage);
        }
        e.alive = false;
    }
}

void EntityManager::strikeWithProjectile(Entity& e, Player& player, float dt)
{
    const uint8_t v = e.variant;
    bool playerHit = false;
    int guest = -1;
    if (v == 9) {
        // Only shots by creatures can reach players, since the player pointer is null otherwise.
        // Those shots also pass through their own shooter and the four kinds listed by number in
        // the filter.
        const bool byMob = e.shooterNetId != 0;
        const int hit = firstStruckAlong(
            e, dt,
            [&](const Entity& o) {
                const int t = static_cast<int>(canonicalEntityType(o.type));
                if (o.netId == e.shooterNetId && byMob)
                    return false;
                return !(byMob && (t == 146 || t == 154 || t == 155 || t == 47));
            },
            byMob ? &player : nullptr, playerHit, &guest);
        if (hit >= 0) {
            const Entity& o = entities_[static_cast<size_t>(hit)];
            // The place is worked out before damageEntity, so the pool lies where the victim stood
            // when it was struck, whatever the damage does to the entry.
            const glm::vec3 poolAt(o.pos.x, o.pos.y + 0.02f, o.pos.z);
            damageEntity(hit, e.projectileDamage, knockOf(e) * 0.25f, false, byMob ? -1 : e.ownerPlayer);
            bloodPools_.add(poolAt, 0.3f, 0.0f);
            e.alive = false;
        } else if (playerHit) {
            if (onPlayerHurt)
                onPlayerHurt(e.projectileDamage, e.pos);
            bloodPools_.add(player.pos + glm::vec3(0.0f, 0.02f, 0.0f), 0.36f, 0.0f);
            e.alive = false;
        } else if (guest >= 0) {
            const glm::vec3 at = anchors_[static_cast<size_t>(guest)].pos;
            hitGuest(static_cast<size_t>(guest), e.projectileDamage, e.pos, kRemoteHitPlain);
            bloodPools_.add(at + glm::vec3(0.0f, 0.02f, 0.0f), 0.36f, 0.0f);
            e.alive = false;
        }
        return;
    }
    if (isUltraProjectileVariant(v)) {
        // These two pass through creatures without effect; blocks or their lifetime end them in
        // the movement step.
        if (v == 32 || v == 37)
            return;
        const int hit = firstStruckAlong(e, dt, [](const Entity&) { return true; }, nullptr, playerHit);
        if (hit < 0)
            return;
        // A power above zero marks an exploding variant. The explosion call takes 0.42 of it, so
        // variant 39 passes 1.764, while the damage call takes the full 4.2. The struck creature
        // gets no separate direct hit.
        const float power = v == 39 ? 4.2f : v == 40 ? 3.2f : v == 33 ? 4.8f : 0.0f;
        if (power > 0.0f) {
            const glm::vec3 at = e.pos;
            explode(at, power * 0.42f);
            applyExplosionDamage(player, &e, at, power, e.projectileDamage, false);
            e.alive = false;
            return;
        }
        // A piercing shot overlaps its victim for several steps; the cooldown stops it from
        // dealing damage in each of them.
        if (e.attackCooldown > 0.0f)
            return;
        damageEntity(hit, std::max(e.projectileDamage, 0.0f), knockOf(e), false, e.ownerPlayer);
        Entity& o = entities_[static_cast<size_t>(hit)];
        // These variants pierce, with health as the number of hits left: a shot with 3 can strike
        // three times, at least 0.14 s apart. Variant 36 also pays for its bounces from the same
        // health in stepUltraShot.
        if (v == 34 || v == 36) {
            e.health -= 1.0f;
            e.attackCooldown = 0.14f;
            if (e.health <= 0.0f)
                e.alive = false;
            return;
        }
        // Taking the larger time means a new hit can prolong a burn but never shorten a longer
        // one.
        if (v == 38)
            o.burnTime = std::max(o.burnTime, 4.0f);
        else if (v == 41)
            o.burnTime = std::max(o.burnTime, 6.0f);
        e.alive = false;
        return;
    }
    const bool homing = v == 6 || v == 3;
    const int hit = firstStruckAlong(
        e, dt,
        [&](const Entity& o) {
            // Homing shots fly through tamed creatures, which stepHomingVolley does not pick as
            // targets either.
            if (!homing)
                return true;
            const int t = static_cast<int>(canonicalEntityType(o.type));
            return !(o.tamed || (o.variant == 255 && (t == 67 || t == 68 || t == 77)));
        },
        nullptr, playerHit);
    if (hit < 0)
        return;
    // Variant 3 cannot be turned back, so it damages even an angry villager.
    if (v != 3 && deflects(e, entities_[static_cast<size_t>(hit)]))
        return;
    // Here projectileDamage is a multiplier: at 0.5 the shot deals 18 for variant 6, 7 for variant
    // 3 and 1.5 otherwise.
    const float damage = (v == 6 ? 36.0f : v == 3 ? 14.0f : 3.0f) * e.projectileDamage;
    damageEntity(hit, damage, knockOf(e), false, e.ownerPlayer);
    applyProjectileLeafBacklash(e, damage);
    e.alive = false;
}

void EntityManager::strikeWithFireball(Entity& e, Player& player, float dt)
{
    // The subtraction wraps in a byte, so one comparison checks both ends: variant 13 gives 3, a
    // curse, while variant 0 gives 246 and is plain fire. stepMissile tests the same range of 10
    // to 19.
    const uint8_t element = static_cast<uint8_t>(e.variant - 10);
    const bool curse = element < 10;
    bool playerHit = false;
    int guest = -1;
    const int hit = firstStruckAlong(
        e, dt,
        [&](const Entity& o) {
            // A caster's shot leaves from inside its body: it never strikes the one that fired it.
            if (e.shooterNetId != 0 && o.netId == e.shooterNetId)
                return false;
            // Plain fire passes through fire-immune creatures, while a curse can strike them.
            return curse || !isFireImmune(canonicalEntityType(o.type));
        },
        &player, playerHit, &guest);
    if (hit >= 0) {
        // All writes through this reference come before explode, so they do not depend on what the
        // explosion does to the list.
        Entity& o = entities_[static_cast<size_t>(hit)];
        if (deflects(e, o))
            return;
        if (curse) {
            addEffect(o.effects, kCurseEffects[element], 10.0f, 0);
            o.hurtTime = 0.35f;
            applyProjectileLeafBacklash(e, 6.0f);
        } else {
            o.burnTime = std::max(o.burnTime, 6.0f);
            o.hurtTime = 0.35f;
            applyProjectileLeafBacklash(e, 6.0f);
            explode(e.pos, 1.6f);
        }
        e.alive = false;
        return;
    }
    // A remote player's burn time and effects are not touched here. The kind byte tells its side
    // what to apply: the curse's index from 0 to 9, or setting alight.
    if (guest >= 0) {
        // Its game burns or curses it, as the host's player here.
        hitGuest(static_cast<size_t>(guest), 6.0f, e.pos, curse ? element : kRemoteHitSetsAlight);
        applyProjectileLeafBacklash(e, 6.0f);
        if (!curse)
            explode(e.pos, 1.6f);
        e.alive = false;
        return;
    }
    if (!playerHit)
        return;
    if (!curse)
        player.burnTime = std::max(player.burnTime, 6.0f);
    // The host's player loses health only through this callback; the burn, curse and explosion
    // around it happen without it.
    if (onPlayerHurt)
        onPlayerHurt(6.0f, e.pos);
    if (curse) {
        if (onElementalCurse)
            onElementalCurse(element, e.pos);
        applyProjectileLeafBacklash(e, 6.0f);
    } else {
        applyProjectileLeafBacklash(e, 6.0f);
        explode(e.pos, 1.6f);
    }
    e.alive = false;
}

// Adapter to the common brain signature. The frame's sight and distance values are not needed,
// because missiles find their victims by sweeping.
void looseThingBrain(Entity& e, const MobBrainCall& c)
{
    c.mobs.stepLooseThing(e, c.player, c.dt);
}

} // namespace tevak2
