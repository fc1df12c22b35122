// Bodies pushing bodies: the player against mobs and props (standing on
// them, being carried, shoving them), the player against a joined game's copy
// of the host's entities, and balls against balls and mobs. Mobs never push
// each other here.

#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/ManagerMath.h"
#include "entity/Player.h"
#include "collision/Physics.h"
#include "collision/PortalMotion.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;

namespace {

using K = EntityType;

// Decides which entities the player can stand on, bump into or shove: the listed props and every
// mob type. Dead entities never block.
bool collidesWithPlayer(const Entity& e)
{
    if (!e.alive)
        return false;
    switch (canonicalEntityType(e.type)) {
    case K::RetroPhone:
    case K::PhysicsBall:
    case K::ChamberCube:
    case K::ChamberTurret:
    case K::ChamberPlatform:
        return true;
    default:
        return isMobType(e.type);
    }
}

AABB playerBox(const Player& p) { return AABB::fromFeet(p.pos, p.size); }

bool isBall(const Entity& e)
{
    const K t = canonicalEntityType(e.type);
    return e.alive && (t == K::PhysicsBall || t == K::SoftbodyBall);
}

// An entity's position is at its feet, while the oriented box is given by its centre, hence the
// lift by half the height.
Physics::OrientedBox ballBox(const Entity& e)
{
    return {e.pos + glm::vec3(0.0f, e.size.y * 0.5f, 0.0f), e.size, EntityManager::ballOrientation(e)};
}

// How far a body and the player overlap on each horizontal axis. penX and penZ are positive only
// when the boxes overlap on that axis; full also demands overlap in height.
struct Overlap {
    float penX = 0.0f;
    float penZ = 0.0f;
    bool full = false;
};

Overlap overlapOf(const AABB& body, const AABB& player)
{
    Overlap o;
    // The smaller of the two ways out. A body over 0..1 and a player over 0.8..1.4 give min(0.2,
    // 1.4) = 0.2.
    o.penX = std::min(body.max.x - player.min.x, player.max.x - body.min.x);
    o.penZ = std::min(body.max.z - player.min.z, player.max.z - body.min.z);
    o.full = body.min.x < player.max.x && body.max.x > player.min.x && body.min.y < player.max.y &&
             body.max.y > player.min.y && body.min.z < player.max.z && body.max.z > player.min.z;
    return o;
}

// Moves the player by d when the moved box is free of blocks.
bool tryMovePlayer(const World& w, Player& p, const glm::vec3& d)
{
    // All or nothing: if the target box hits a block the player stays put, with no partial move or
    // sliding.
    if (Physics::boxCollides(w, AABB::fromFeet(p.pos + d, p.size)))
        return false;
    p.pos += d;
    return true;
}

// Standing on the body's top; true when the player now stands there.
bool standOn(Player& p, float top, float allowance)
{
    // Feet may be up to 0.35 below the top, plus the allowance, or 0.18 above it. A player rising
    // faster than 0.25 is jumping and must not be pulled back down.
    if (p.flying || p.vel.y > 0.25f || p.pos.y < top - 0.35f - allowance || p.pos.y > top + 0.18f)
        return false;
    // The small gap keeps the player's box from overlapping the body it stands on, which would
    // otherwise count as a sideways collision.
    p.pos.y = top + 0.003f;
    p.vel.y = std::max(p.vel.y, 0.0f);
    p.onGround = true;
    return true;
}

void carry(const World& w, Player& p, const glm::vec3& bodyVel, float dt)
{
    // Only the horizontal motion is passed on; height is settled by standOn.
    const glm::vec3 d(bodyVel.x * dt, 0.0f, bodyVel.z * dt);
    if (glm::length(d) > 0.00001f)
        tryMovePlayer(w, p, d);
}

} // namespace

// A platform's size follows from its variant, not from e.size, so collision code should ask here
// rather than read the field.
glm::vec3 entityBodySize(const Entity& e)
{
    if (canonicalEntityType(e.type) != EntityType::ChamberPlatform)
        return e.size;
    return glm::vec3(crucible::platformSize(e.variant));
}

namespace {

// The way out of a full overlap along its shallower side, for a body at `at`
// against a mob at `mob`.
glm::vec3 separation(const Overlap& o, const glm::vec3& at, const glm::vec3& mob)
{
    glm::vec3 p(0.0f);
    // With penX 0.2, penZ 0.5 and the body on the mob's lower x side, the result is -0.2 along x.
    // Equal depths go to z.
    if (o.penX < o.penZ)
        p.x = at.x < mob.x ? -o.penX : o.penX;
    else
        p.z = at.z < mob.z ? -o.penZ : o.penZ;
    return p;
}

// A player's body leaving the overlap by p shoves the mob the other way;
// false when there is nothing to shove.
bool shoveMob(const Physics::MoveContext& ctx, Entity& e, const glm::vec3& p)
{
    // The mob takes three quarters of the overlap, in the opposite direction.
    const glm::vec3 b = -0.75f * p;
    const float bLen = glm::length(b);
    if (bLen <= 0.0001f)
        return false;
    // The move works on a copy of the velocity, so a blocked push can't alter the mob's own; the
    // shove is added below.
    glm::vec3 keep = e.vel;
    Physics::moveEntity(ctx, e.pos, e.size, keep, b);
    e.vel.x += b.x / bLen * 2.4f;
    e.vel.z += b.z / bLen * 2.4f;
    return true;
}

// A remote player's body shoves a mob as the host's own does. The guest's own
// game moves the guest out of its copy of the mob; the host never moves it.
void pushMobsOutOfGuests(const std::vector<EntityManager::ActivityAnchor>& anchors, std::vector<Entity>& entities,
                         const Physics::MoveContext& ctx)
{
    for (size_t i = 1; i < anchors.size(); ++i) {
        const EntityManager::ActivityAnchor& a = anchors[i];
        // Written as a negated comparison, so a NaN health is refused along with zero and below.
        if (a.playerId < 1 || a.playerId > 255 || !(a.health > 0.0f) ||
            a.gameMode == static_cast<uint32_t>(GameMode::Spectator))
            continue;
        const AABB guest = guestBodyAt(a.pos, a.gameMode);
        for (Entity& e : entities) {
            if (!collidesWithPlayer(e) || e.ridden || e.heldByPlayer ||
                canonicalEntityType(e.type) == K::ChamberPlatform)
                continue;
            const glm::vec3 size = entityBodySize(e);
            const Overlap o = overlapOf(AABB::fromFeet(e.pos, size), guest);
            // Standing on the mob is the guest's own game's to settle.
            if (!o.full || a.pos.y >= e.pos.y + size.y - 0.35f)
                continue;
            shoveMob(ctx, e, separation(o, a.pos, e.pos));
        }
    }
}

} // namespace

// Settles the local player against each entity in turn: standing on it comes first, then being
// pushed apart. Guests' shoves run before the spectator check, so they still work while the host
// is spectating.
void EntityManager::resolvePlayerMobCollisions(Player& player, float dt)
{
    pushMobsOutOfGuests(anchors_, entities_, moveContext());
    if (player.mode == GameMode::Spectator)
        return;
    const glm::vec3 start = player.pos;
    for (Entity& e : entities_) {
        if (!collidesWithPlayer(e) || e.ridden || e.heldByPlayer)
            continue;
        const K type = canonicalEntityType(e.type);
        const glm::vec3 size = entityBodySize(e);
        const AABB body = AABB::fromFeet(e.pos, size);
        // Rebuilt for every entity, because an earlier one may have moved the player.
        const AABB me = playerBox(player);
        const Overlap o = overlapOf(body, me);
        // Height is not tested yet: a player just above the top has no full overlap but may still
        // land.
        if (o.penX <= 0.0f || o.penZ <= 0.0f)
            continue;
        const float top = e.pos.y + size.y;
        // A fast fall could carry the feet past the landing window in one frame. Falling at 10
        // with dt 0.05 widens it by 0.5; the limit is 0.9.
        const float allowance =
            (type == K::ChamberPlatform && player.vel.y < 0.0f) ? std::min(-player.vel.y * dt, 0.9f) : 0.0f;
        if (standOn(player, top, allowance)) {
            carry(world_, player, e.vel, dt);
            // The body picks up a twentieth of its rider's horizontal speed each frame.
            e.vel.x += 0.05f * player.vel.x;
            e.vel.z += 0.05f * player.vel.z;
            continue;
        }
        if (!o.full)
            continue;
        glm::vec3 p = separation(o, player.pos, e.pos);
        if (type == K::ChamberPlatform) {
            // How far the head has entered the platform from below. When that is the shallowest
            // way out, the player is pushed down instead of sideways.
            const float headIn = me.max.y - e.pos.y;
            if (me.max.y > e.pos.y && player.pos.y < e.pos.y && headIn < o.penX && headIn < o.penZ)
                p = glm::vec3(0.0f, -(headIn + 0.003f), 0.0f);
            // The rise is stopped only if the downward move succeeded. Platforms themselves are
            // never shoved.
            if (tryMovePlayer(world_, player, p) && p.y < 0.0f)
                player.vel.y = std::min(player.vel.y, 0.0f);
            continue;
        }
        const glm::vec3 before = e.pos;
        if (!shoveMob(moveContext(), e, p))
            continue;
        const float moved = glm::length(e.pos - before);
        const float bLen = glm::length(-0.75f * p);
        // A mob that moved less than 35 % of its shove is probably against a wall, so the player
        // gives way more. For an overlap of 0.4 the shove is 0.3: if the mob moved under 0.105 the
        // player moves 0.18, otherwise 0.048.
        tryMovePlayer(world_, player, p * (moved < 0.35f * bLen ? 0.45f : 0.12f));
    }
    // The camera follows the corrected position at once, so the view does not lag behind the body.
    if (player.pos != start)
        player.camera.pos = player.eyePos();
}

// The snapshot is read-only, so only the player moves here; the mobs' share of a shove is handled
// on the host by pushMobsOutOfGuests.
void EntityManager::resolvePlayerSnapshotCollisions(Player& player, const std::vector<Entity>& snapshot,
                                                    float dt) const
{
    if (player.mode == GameMode::Spectator || player.riding)
        return;
    const glm::vec3 start = player.pos;
    const auto mode = static_cast<uint32_t>(player.mode);
    const bool bounces = (mode == 0 || mode == 2 || (mode >= 5 && mode <= 9)) && player.health > 0.0f;
    for (const Entity& e : snapshot) {
        if (!collidesWithPlayer(e) || e.heldByPlayer)
            continue;
        const glm::vec3 size = entityBodySize(e);
        // Landing on a dough springs the player up, as the host's own player.
        if (e.type == K::DealDough && bounces && player.vel.y <= 0.0f && e.attackCooldown <= 0.0f &&
            horizontalDistance(player.pos, e.pos) < 0.92f && player.pos.y >= e.pos.y + size.y - 0.22f &&
            player.pos.y <= e.pos.y + size.y + 0.42f) {
            player.pos.y = e.pos.y + size.y + 0.04f;
            // The upward speed also fails the falling test on the next call, so one landing gives
            // one bounce.
            player.vel.y = 10.8f;
            player.onGround = false;
            continue;
        }
        const AABB body = AABB::fromFeet(e.pos, size);
        const Overlap o = overlapOf(body, playerBox(player));
        if (o.penX <= 0.0f || o.penZ <= 0.0f)
            continue;
        // No fall allowance is given here, not even for platforms.
        if (standOn(player, e.pos.y + size.y, 0.0f)) {
            carry(world_, player, e.vel, dt);
            continue;
        }
        if (!o.full)
            continue;
        glm::vec3 p(0.0f);
        if (o.penX < o.penZ)
            p.x = player.pos.x < e.pos.x ? -o.penX : o.penX;
        else
            p.z = player.pos.z < e.pos.z ? -o.penZ : o.penZ;
        // Less than half the overlap is removed per call, so the player eases out over several
        // frames instead of jumping.
        tryMovePlayer(world_, player, p * 0.45f);
    }
    if (player.pos != start)
        player.camera.pos = player.eyePos();
}

// Runs two passes: balls against each other, then each ball against the mobs. The first only
// separates and bounces; the second can also deal damage.
void EntityManager::resolveBallCollisions(float dt)
{
    // Ball against ball, each unordered pair once. Two soft balls meet through
    // their lattices when those exist.
    for (size_t i = 0; i < entities_.size(); ++i) {
        if (!isBall(entities_[i]))
            continue;
        for (size_t j = i + 1; j < entities_.size(); ++j) {
            Entity& a = entities_[i];
            Entity& b = entities_[j];
            if (!isBall(b))
                continue;
            const bool softA = canonicalEntityType(a.type) == K::SoftbodyBall;
            const bool softB = canonicalEntityType(b.type) == K::SoftbodyBall;
            // Without a meet callback, two soft balls fall through to the box test used for the
            // other pairs.
            if (softA && softB && softBalls.meet) {
                const glm::vec3 gap = glm::abs((a.pos + glm::vec3(0.0f, 0.5f * a.size.y, 0.0f)) -
                                               (b.pos + glm::vec3(0.0f, 0.5f * b.size.y, 0.0f)));
                // Boxes touch at half the summed sizes; 0.6 leaves a margin, so the costlier
                // lattice test runs only for balls that are close.
                const glm::vec3 reach = 0.6f * (a.size + b.size);
                if (gap.x <= reach.x && gap.y <= reach.y && gap.z <= reach.z)
                    softBalls.meet(a, b);
                continue;
            }
            glm::vec3 n(0.0f);
            float depth = 0.0f;
            if (!Physics::orientedBoxesIntersect(ballBox(a), ballBox(b), &n, &depth))
                continue;
            // The normal points from a to b. Each ball gives up half the depth plus a sliver, so
            // the pair ends just clear of each other.
            const glm::vec3 apart = n * (depth * 0.5f + 0.001f);
            a.pos -= apart;
            b.pos += apart;
            // Negative while the balls approach. Overlap is removed either way, but only an
            // approaching pair bounces.
            const float vn = glm::dot(n, b.vel - a.vel);
            const float shake = vn < 0.0f ? -0.35f * vn * softBallJiggle : 0.0f;
            if (softA && softBalls.nudge)
                softBalls.nudge(a, -apart, -n * shake);
            if (softB && softBalls.nudge)
                softBalls.nudge(b, apart, n * shake);
            if (vn >= 0.0f)
                continue;
            // Equal shares with bounce: at vn -4, two hard balls each change by 3.1, turning a
            // closing speed of 4 into a parting speed of 2.2. Soft balls keep 78 % instead of 55
            // %.
            const float k = -0.5f * vn * ((softA || softB) ? 1.78f : 1.55f);
            a.vel -= n * k;
            b.vel += n * k;
            const float knock = std::min(-0.12f * vn, 2.4f);
            if (softA)
                a.wobble += knock;
            if (softB)
                b.wobble += knock;
        }
    }

    // Balls against mobs.
    for (size_t i = 0; i < entities_.size(); ++i) {
        if (!isBall(entities_[i]))
            continue;
        // Counted down once per ball and call, outside the mob loop, so the number of mobs does
        // not speed it up.
        entities_[i].attackCooldown = std::max(entities_[i].attackCooldown - dt, 0.0f);
        for (size_t j = 0; j < entities_.size(); ++j) {
            Entity& ball = entities_[i];
            Entity& mob = entities_[j];
            if (i == j || !mob.alive || !isMobType(mob.type) || mob.heldByPlayer || mob.ridden)
                continue;
            const AABB bounds = Physics::orientedBoxBounds(ballBox(ball));
            const AABB box = bodyBox(mob);
            if (!(bounds.min.x < box.max.x && bounds.max.x > box.min.x && bounds.min.y < box.max.y &&
                  bounds.max.y > box.min.y && bounds.min.z < box.max.z && bounds.max.z > box.min.z))
                continue;
            const glm::vec3 r(ball.vel.x - mob.vel.x, 0.0f, ball.vel.z - mob.vel.z);
            const float s = glm::length(r);
            // The lower bound avoids dividing by zero when ball and mob move alike.
            glm::vec3 d = r / std::max(s, 1e-6f);
            // At low relative speed the direction of motion means little, so the line from ball to
            // mob is used, or +x when they share a spot.
            if (s <= 0.5f) {
                const glm::vec3 off(mob.pos.x - ball.pos.x, 0.0f, mob.pos.z - ball.pos.z);
                const float len = glm::length(off);
                d = len < 0.001f ? glm::vec3(1.0f, 0.0f, 0.0f) : off / len;
            }
            // No damage up to a relative speed of 7. A speed of 10 gives 4.4, and the cap of 14 is
            // reached near 18.7.
            const float damage = s > 7.0f ? std::min((s - 6.0f) * 1.1f, 14.0f) : 0.0f;
            // A ball at 10 hitting a still mob keeps 5.5, and the mob gains 5.5 below.
            ball.vel.x = ball.vel.x + mob.vel.x * 0.5f - d.x * s * 0.45f;
            ball.vel.z = ball.vel.z + mob.vel.z * 0.5f - d.z * s * 0.45f;
            if (s > 1.0f)
                ball.vel.y = std::max(ball.vel.y, std::min(0.18f * s, 3.5f));
            ball.pos.x -= d.x * 0.04f;
            ball.pos.z -= d.z * 0.04f;
            const K mt = canonicalEntityType(mob.type);
            // These two are too heavy to budge: the ball still rebounds and can still hurt them.
            if (mt != K::Zorvek && mt != K::Buffalo) {
                mob.vel.x += d.x * s * 0.55f;
                mob.vel.z += d.z * s * 0.55f;
                if (s > 2.0f && mob.onGround)
                    mob.vel.y = std::max(mob.vel.y, std::min(0.3f * s, 4.5f));
            }
            // The cooldown belongs to the ball, so after one hit it harms no mob for 0.35 s, even
            // while it stays in contact.
            if (damage > 0.0f && ball.attackCooldown <= 0.0f) {
                ball.attackCooldown = 0.35f;
                ball.hurtTime = 0.2f;
                damageEntity(static_cast<int>(j), damage, {d.x, 0.0f, d.z}, false, -1);
            }
        }
    }
}

} // namespace tevak2
