/*
 * Answers whether a mob can walk, climb, drop or stand somewhere, and turns a wanted direction
 * into a move the terrain allows. The probes shift the body box a short way ahead and test it
 * against the world, together with the cells under it. smartGroundWish ties them together: it
 * tries a level step, a jump, a drop and then a sidestep, and may change the mob's height and
 * upward speed on the way. The rest covers sight, turning, teleporting and clinging to surfaces.
 */
#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "block/FaceSteps.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "collision/Physics.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tevak2 {

using namespace detail;

namespace {

float stepReach(const Entity& e) { return std::max(e.size.x, e.size.z) * 0.65f + 0.18f; }
float dropReach(const Entity& e) { return std::max(e.size.x, e.size.z) * 0.65f + 0.25f; }

// The body box with its feet at p.
AABB boxAt(const Entity& e, const glm::vec3& p) { return AABB::fromFeet(p, e.size); }

// Cells behind an open portal count as open, as they do for the body's moves.
bool solidAt(const Physics::MoveContext& c, int x, int y, int z)
{
    return BlockRegistry::get(c.world.getBlock(x, y, z)).solid && !Physics::cellInPortalHole(c, x, y, z);
}
bool liquidAt(const World& w, int x, int y, int z) { return BlockRegistry::get(w.getBlock(x, y, z)).liquid; }
bool lavaAt(const World& w, int x, int y, int z) { return w.getBlock(x, y, z) == BlockId::Lava; }

// The deepest drop groundDropClear accepts.
int dropScanDepth(const Entity& e)
{
    // navMaxDrop gives the slime and the Tosko cube the same depths; keep the two in step.
    switch (canonicalEntityType(e.type)) {
    case EntityType::Slime:
        return 8;
    case EntityType::ToskoCube:
        return e.ridden ? 48 : 20;
    default:
        return 4;
    }
}

// Brings an angle into -180 up to but not including 180: 190 becomes -170. fmod keeps the sign of
// its input, hence the correction for negatives.
float wrapDegrees(float a)
{
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f)
        a += 360.0f;
    return a - 180.0f;
}

// Up first: of two surfaces equally near the preferred up, the earlier wins.
constexpr int kStickyFaces[6] = {FACE_POS_Y, FACE_POS_X, FACE_NEG_X, FACE_NEG_Y, FACE_POS_Z, FACE_NEG_Z};

} // namespace

// Samples the line every 0.35 blocks and fails on the first solid cell. The end points aren't
// tested, so a line of 1 block checks only 0.35 and 0.70; points almost together always see each
// other.
bool EntityManager::hasLineOfSight(const glm::vec3& from, const glm::vec3& to) const
{
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len < 0.01f)
        return true;
    const int n = static_cast<int>(std::ceil(len / 0.35f));
    const glm::vec3 unit = d / len;
    for (int k = 1; k < n; ++k) {
        const glm::ivec3 c = cellOf(from + unit * (0.35f * static_cast<float>(k)));
        if (world_.isSolid(c.x, c.y, c.z))
            return false;
    }
    return true;
}

// Level ground ahead: the body fits and there is a floor, or liquid at foot level. No direction
// counts as clear here, while the step-up and drop probes refuse it.
bool EntityManager::groundStepClear(const Entity& e, const glm::vec3& dir) const
{
    const Physics::MoveContext ctx = moveContext();
    const glm::vec3 d = flatUnit(dir);
    if (d == glm::vec3(0.0f))
        return true;
    const glm::vec3 p = e.pos + d * stepReach(e);
    // Raised by 0.06 so that the floor the mob stands on doesn't register as a collision.
    if (Physics::boxCollides(ctx, boxAt(e, p + glm::vec3(0.0f, 0.06f, 0.0f))))
        return false;
    const int x = floorInt(p.x);
    const int z = floorInt(p.z);
    // The small offset finds the supporting cell when the feet rest exactly on a boundary: at y
    // 64.0 it gives 63.
    const int under = floorInt(e.pos.y - 0.08f);
    return solidAt(ctx, x, under, z) || liquidAt(world_, x, under + 1, z);
}

// True only if a solid block stands at foot level and the body fits on top of it. Fenced livestock
// refuse fences, or they would jump out of their pens.
bool EntityManager::groundStepUpClear(const Entity& e, const glm::vec3& dir) const
{
    const Physics::MoveContext ctx = moveContext();
    const glm::vec3 d = flatUnit(dir);
    if (d == glm::vec3(0.0f))
        return false;
    const glm::vec3 p = e.pos + d * stepReach(e);
    const int x = floorInt(p.x);
    const int z = floorInt(p.z);
    const int feet = floorInt(e.pos.y + 0.05f);
    const BlockId ahead = world_.getBlock(x, feet, z);
    if (!solidAt(ctx, x, feet, z) || (isFencedLivestock(e.type) && ahead == BlockId::Fence))
        return false;
    // With feet in cell 64 the box is tested at 65.03, just clear of the block's top.
    return !Physics::boxCollides(ctx, boxAt(e, {p.x, static_cast<float>(feet) + 1.03f, p.z}));
}

// Looks for a landing below the edge ahead. Lava at the edge or on the landing refuses the drop,
// and so does finding no floor within the allowed depth.
bool EntityManager::groundDropClear(const Entity& e, const glm::vec3& dir) const
{
    const Physics::MoveContext ctx = moveContext();
    const glm::vec3 d = flatUnit(dir);
    if (d == glm::vec3(0.0f))
        return false;
    const glm::vec3 p = e.pos + d * dropReach(e);
    if (Physics::boxCollides(ctx, boxAt(e, p + glm::vec3(0.0f, 0.06f, 0.0f))))
        return false;
    const int x = floorInt(p.x);
    const int z = floorInt(p.z);
    const int under = floorInt(e.pos.y - 0.08f);
    if (lavaAt(world_, x, under, z) || lavaAt(world_, x, under + 1, z))
        return false;
    const int depth = dropScanDepth(e);
    // The first solid cell decides. With under at 63 and a depth of 4, cells 62 to 59 are
    // searched; a floor at 60 then needs room for the body at 61.03. Liquid isn't a landing, so
    // the search passes through it.
    for (int k = 1; k <= depth; ++k) {
        const int y = under - k;
        if (!solidAt(ctx, x, y, z))
            continue;
        if (lavaAt(world_, x, y + 1, z))
            return false;
        return !Physics::boxCollides(ctx, boxAt(e, {p.x, static_cast<float>(y + 1) + 0.03f, p.z}));
    }
    return false;
}

// Tells whether the mob could walk straight to the target: at each sample the body must fit, have
// footing and keep off lava. Height differences above 0.55 are refused at once, since no step or
// jump is considered.
bool EntityManager::groundLineClear(const Entity& e, const glm::vec3& target) const
{
    const Physics::MoveContext ctx = moveContext();
    const float dist = horizontalDistance(target, e.pos);
    if (dist < 0.05f)
        return true;
    const float dy = target.y - e.pos.y;
    if (std::abs(dy) > 0.55f)
        return false;
    // Steps are at most 0.35 long, and even a short line gets two samples, the last at the target
    // itself.
    const int n = std::max(2, static_cast<int>(std::ceil(dist / 0.35f)));
    const float hw = e.size.x * 0.5f;
    const float hd = e.size.z * 0.5f;
    for (int k = 1; k <= n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        const glm::vec3 s(e.pos.x + (target.x - e.pos.x) * t, e.pos.y + dy * t + 0.02f,
                          e.pos.z + (target.z - e.pos.z) * t);
        if (Physics::boxCollides(ctx, boxAt(e, s)))
            return false;
        // A thin slab across the whole base. The sample sits 0.02 above the line, so the slab
        // reaches 0.07 below it; support under any part of the body is enough.
        const AABB footing{{s.x - hw, s.y - 0.09f, s.z - hd}, {s.x + hw, s.y + 0.001f, s.z + hd}};
        if (!Physics::boxCollides(ctx, footing))
            return false;
        const glm::ivec3 c = cellOf(s);
        if (lavaAt(world_, c.x, c.y, c.z) || lavaAt(world_, c.x, c.y - 1, c.z))
            return false;
    }
    return true;
}

// Moves e.pos itself onto the block ahead, in one step. It does so only for bouncy ground mobs
// facing a solid cell, and applies the same fence rule as groundStepUpClear.
bool EntityManager::tryStepLift(Entity& e, const glm::vec3& dir) const
{
    const Physics::MoveContext ctx = moveContext();
    const glm::vec3 d = flatUnit(dir);
    if (!isBouncyGroundMob(e.type) || d == glm::vec3(0.0f))
        return false;
    const glm::vec3 p = e.pos + d * stepReach(e);
    const int feet = floorInt(e.pos.y + 0.05f);
    const BlockId ahead = world_.getBlock(floorInt(p.x), feet, floorInt(p.z));
    if (!solidAt(ctx, floorInt(p.x), feet, floorInt(p.z)) || (isFencedLivestock(e.type) && ahead == BlockId::Fence))
        return false;
    // The forward shift grows with the body: 1.4 wide gives 0.392, while 0.9 would give 0.252 and
    // is raised to 0.32.
    const float lift = std::clamp(std::max(e.size.x, e.size.z) * 0.28f, 0.32f, 0.48f);
    const float height = std::max(e.pos.y, static_cast<float>(feet) + 1.03f);
    const glm::vec3 forward(e.pos.x + d.x * lift, height, e.pos.z + d.z * lift);
    if (!Physics::boxCollides(ctx, boxAt(e, forward))) {
        e.pos = forward;
        return true;
    }
    // With no room further forward, rising on the spot still gets the feet above the block, and
    // the wish carries the body over it.
    const glm::vec3 raised(e.pos.x, height, e.pos.z);
    if (!Physics::boxCollides(ctx, boxAt(e, raised))) {
        e.pos = raised;
        return true;
    }
    return false;
}

// Returns the velocity to wish for, or zero if there is no direction, no speed or no way on.
// Besides the result it can lift e.pos and raise e.vel.y, so call it only when the mob is really
// meant to move.
glm::vec3 EntityManager::smartGroundWish(Entity& e, const glm::vec3& dir, float speed) const
{
    const glm::vec3 d = flatUnit(dir);
    if (speed <= 0.0f || d == glm::vec3(0.0f))
        return glm::vec3(0.0f);
    if (groundStepClear(e, d))
        return d * speed;
    if (canStepJump(e.type) && groundStepUpClear(e, d)) {
        // The jump starts only from the ground, but the forward wish is returned in the air too;
        // without it the mob would lose its push halfway up the block.
        if (e.onGround) {
            tryStepLift(e, d);
            e.vel.y = std::max(e.vel.y, jumpSpeedOf(e.type));
        }
        return d * speed;
    }
    if (groundDropClear(e, d)) {
        if (canonicalEntityType(e.type) == EntityType::ToskoCube && e.onGround)
            e.vel.y = std::max(e.vel.y, 3.5f);
        return d * speed;
    }
    // The two horizontal perpendiculars: for d along +x they are +z and -z. The parity of sideKey
    // decides which is tried first, so mobs with different keys can part around an obstacle.
    const glm::vec3 s1(-d.z, 0.0f, d.x);
    const glm::vec3 s2(d.z, 0.0f, -d.x);
    const bool even = (sideKey(e) & 1) == 0;
    for (const glm::vec3& side : {even ? s1 : s2, even ? s2 : s1}) {
        if (groundStepClear(e, side) || groundDropClear(e, side))
            return glm::normalize(d * 0.35f + side) * speed;
    }
    return glm::vec3(0.0f);
}

// Checks two points ahead, just past the body and 0.3 further on, and both need footing within
// maxDrop cells. A body 0.9 wide is checked at 0.57 and 0.87.
bool EntityManager::footingSafe(const Entity& e, const glm::vec3& dir, int maxDrop, bool liquidUnsafe) const
{
    const Physics::MoveContext ctx = moveContext();
    const glm::vec3 d = flatUnit(dir);
    const float half = std::max(e.size.x, e.size.z) * 0.5f;
    const int under = floorInt(e.pos.y - 0.08f);
    bool safe = false;
    for (const float reach : {half + 0.12f, half + 0.42f}) {
        const glm::vec3 p = e.pos + d * reach;
        if (Physics::boxCollides(ctx, boxAt(e, p + glm::vec3(0.0f, 0.06f, 0.0f))))
            return true;
        // A negative maxDrop allows no ground at all, so only a wall passes.
        if (maxDrop < 0)
            return false;
        const int x = floorInt(p.x);
        const int z = floorInt(p.z);
        safe = false;
        for (int k = 0; k <= maxDrop; ++k) {
            const int y = under - k;
            // Tested before liquid, so lava is refused even if its block is also marked as liquid.
            if (lavaAt(world_, x, y, z) || lavaAt(world_, x, y + 1, z))
                return false;
            if (liquidAt(world_, x, y, z) || liquidAt(world_, x, y + 1, z)) {
                if (liquidUnsafe)
                    return false;
                safe = true;
                break;
            }
            if (solidAt(ctx, x, y, z)) {
                safe = true;
                break;
            }
        }
        if (!safe)
            return false;
    }
    return safe;
}

// The slime and the Tosko cube are settled before idleLife is looked at, so they keep their deep
// drops while idling; the others go down at most 2 when idle.
int EntityManager::navMaxDrop(const Entity& e)
{
    switch (canonicalEntityType(e.type)) {
    case EntityType::Slime:
        return 8;
    case EntityType::ToskoCube:
        return e.ridden ? 48 : 20;
    default:
        break;
    }
    if (e.idleLife)
        return 2;
    return isPassive(e.type) ? 3 : 4;
}

// Turns yaw the short way round by at most rate times dt and returns the degrees still to go. From
// 170 to -170 the difference is 20; at 100 degrees per second and a dt of 0.1 it turns 10, reaches
// -180 and returns 10. It can't overshoot.
float EntityManager::yawTurnToward(float& yaw, float targetYaw, float rateDegPerSec, float dt)
{
    const float diff = wrapDegrees(targetYaw - yaw);
    const float step = std::min(std::max(rateDegPerSec * dt, 0.0f), std::abs(diff));
    yaw = wrapDegrees(yaw + (diff < 0.0f ? -step : step));
    return std::abs(diff) - step;
}

// Tries up to ten random columns within 16 blocks of the given point. On success the mob stands
// still in the middle of a cell; on failure it is left unchanged and the result is false.
bool EntityManager::teleport(Entity& e, const glm::vec3& around)
{
    const Physics::MoveContext ctx = moveContext();
    const int bx = floorInt(around.x);
    const int bz = floorInt(around.z);
    const int y = static_cast<int>(around.y);
    // The limits keep the highest cell read, cy + 2, at 255 and the lowest floor at 1 for heights
    // near either end.
    const int top = std::min(y, 243) + 10;
    const int bottom = std::max(y, 11) - 10;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const uint32_t a = rng();
        const uint32_t b = rng();
        const int x = bx + static_cast<int>(a % 33) - 16;
        const int z = bz + static_cast<int>(b % 33) - 16;
        // Landing in or beside the cell it aims at would put it inside the player it follows.
        if (std::abs(x - bx) <= 1 && std::abs(z - bz) <= 1)
            continue;
        // Searching downward takes the highest fitting surface in the column: solid, with two open
        // cells above it.
        for (int cy = top; cy >= bottom; --cy) {
            if (solidAt(ctx, x, cy, z) && !solidAt(ctx, x, cy + 1, z) && !solidAt(ctx, x, cy + 2, z)) {
                e.pos = glm::vec3(x + 0.5f, static_cast<float>(cy + 1), z + 0.5f);
                e.vel = glm::vec3(0.0f);
                return true;
            }
        }
    }
    return false;
}

// Returns the normal of the touched surface closest to the preferred up, or the zero vector if
// nothing is touched. A preferred direction shorter than 0.5 is replaced by straight up.
glm::vec3 EntityManager::findStickySurface(const Entity& e, const glm::vec3& preferredUp) const
{
    const glm::vec3 prefer = glm::length(preferredUp) < 0.5f ? glm::vec3(0, 1, 0) : glm::normalize(preferredUp);
    glm::vec3 best(0.0f);
    // Lower than the dot product of any two unit vectors, so the first contact is always taken.
    float bestDot = -2.0f;
    for (const int face : kStickyFaces) {
        const glm::vec3 n(faceStep(face));
        if (!stickySurfaceContact(e, n, 0.09f))
            continue;
        const float dot = glm::dot(n, prefer);
        if (dot > bestDot) {
            best = n;
            bestDot = dot;
        }
    }
    return best;
}

// The normal points away from the surface, so the body box is pushed against it by distance; a
// collision there means contact. A normal shorter than 0.5 means no surface.
bool EntityManager::stickySurfaceContact(const Entity& e, const glm::vec3& normal, float distance) const
{
    const Physics::MoveContext ctx = moveContext();
    if (glm::length(normal) < 0.5f)
        return false;
    return Physics::boxCollides(ctx, boxAt(e, e.pos - normal * distance));
}

} // namespace tevak2
