/*
 * Moves a body over coated floors, walls and ceilings by sweeping its box through the block grid
 * and then deciding which face holds it. step takes a State by value and returns the next one, so
 * the caller has to feed the result back in; nothing is remembered here between calls. Within a
 * step the order is: jump off, sweep, take over to a coated wall that blocked the way, keep the
 * present grip, round an outer corner, and last let go with walking false and an upright box.
 * coatedFace is the test underneath grip and both handovers.
 */
#include "collision/GelWalk.h"

#include "block/BlockRegistry.h"
#include "collision/LiquidGun.h"
#include "collision/Physics.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2::gelwalk {

namespace {

constexpr float kWalkPull = 25.0f;
constexpr float kJumpOffSpeed = 6.5f;
constexpr float kProbeDepth = 0.05f;
constexpr float kGripCorner = 0.85f;
constexpr float kCornerSpeed = 0.5f;
constexpr float kCornerReach = 0.1f;

glm::ivec3 walkCell(const glm::vec3& p)
{
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), static_cast<int>(std::floor(p.z))};
}

bool walkSolid(const World& world, const glm::ivec3& c)
{
    return BlockRegistry::get(world.getBlock(c.x, c.y, c.z)).solid;
}

glm::vec3 axisVector(int axis, float sign)
{
    glm::vec3 v(0.0f);
    v[axis] = sign;
    return v;
}

glm::ivec3 roundedAxis(const glm::vec3& u)
{
    return {static_cast<int>(std::round(u.x)), static_cast<int>(std::round(u.y)), static_cast<int>(std::round(u.z))};
}

// The wall of side cell b - d coated toward d, with b solid.
bool sideCoat(const World& world, const glm::ivec3& b, const glm::ivec3& d)
{
    const glm::ivec3 g = b - d;
    if (world.getBlock(g.x, g.y, g.z) != static_cast<BlockId>(kFirstGelBlockId + 3))
        return false;
    const uint8_t code = world.getBlockState(g.x, g.y, g.z) & 7;
    return code >= 2 && code <= 5 && gelDir(code) == d && walkSolid(world, b);
}

AABB uprightBox(const glm::vec3& feet, const glm::vec3& s)
{
    return {{feet.x - s.x * 0.5f, feet.y, feet.z - s.z * 0.5f}, {feet.x + s.x * 0.5f, feet.y + s.y, feet.z + s.z * 0.5f}};
}

// Finds room for the standing box around the lying box's centre. Shifts grow from 0 to 1.1 in
// steps of 0.1, first along up, then straight up or down, skipping the vertical direction that
// leads back into the surface. If none is free, the unshifted position is returned.
glm::vec3 uprightFeet(const World& world, const AABB& box, const glm::vec3& up, const glm::vec3& size)
{
    const glm::vec3 c = (box.min + box.max) * 0.5f;
    const glm::vec3 start(c.x, c.y - size.y * 0.5f, c.z);
    for (int i = 0; i < 12; ++i) {
        const float e = 0.1f * static_cast<float>(i);
        glm::vec3 tries[3];
        int n = 0;
        tries[n++] = start + e * up;
        if (!(up.y < -0.5f))
            tries[n++] = start + glm::vec3(0.0f, e, 0.0f);
        if (!(up.y > 0.5f))
            tries[n++] = start - glm::vec3(0.0f, e, 0.0f);
        for (int k = 0; k < n; ++k)
            if (!Physics::boxCollides(world, uprightBox(tries[k], size)))
                return tries[k];
    }
    return start;
}

// Moves the box by delta through the block grid; vel is clipped on blocked axes.
AABB sweepBox(const World& world, const AABB& box, glm::vec3& vel, const glm::vec3& delta, MoveResult& hit)
{
    // moveEntity takes bottom-centre feet and world-axis extents, so a 0.6 by 1.8 body on an x
    // wall goes in as 1.8 x 0.6 x 0.6.
    const glm::vec3 size = box.max - box.min;
    glm::vec3 feet((box.min.x + box.max.x) * 0.5f, box.min.y, (box.min.z + box.max.z) * 0.5f);
    hit = Physics::moveEntity(world, feet, size, vel, delta);
    return AABB::fromFeet(feet, size);
}

} // namespace

// cell is the solid block and dir points out of it; the coat sits in cell + dir and must face back
// along -dir.
bool coatedFace(const World& world, const glm::ivec3& cell, const glm::ivec3& dir)
{
    const glm::ivec3 g = cell + dir;
    if (world.getBlock(g.x, g.y, g.z) != static_cast<BlockId>(kFirstGelBlockId + 3))
        return false;
    return gelDir(world.getBlockState(g.x, g.y, g.z)) == -dir &&
           (world.getBlockState(g.x, g.y, g.z) & 7) < 6 && walkSolid(world, cell);
}

bool grip(const World& world, const glm::vec3& pos, const glm::vec3& up, float radius)
{
    float sign = 1.0f;
    const int a = dominantAxis(up, sign);
    const glm::vec3 t1 = axisVector((a + 1) % 3, 1.0f);
    const glm::vec3 t2 = axisVector((a + 2) % 3, 1.0f);
    const glm::ivec3 u = roundedAxis(up);
    const float r = kGripCorner * radius;
    const glm::vec3 probes[5] = {pos, pos - r * t1 - r * t2, pos + r * t1 - r * t2, pos - r * t1 + r * t2,
                                 pos + r * t1 + r * t2};
    for (const glm::vec3& p : probes)
        if (coatedFace(world, walkCell(p - kProbeDepth * up), u))
            return true;
    return false;
}

glm::vec3 wallToTake(const World& world, const glm::vec3& pos, const glm::vec3& size, const glm::vec3& wish)
{
    const float e = std::sqrt(wish.x * wish.x + wish.z * wish.z);
    if (e < 0.2f)
        return glm::vec3(0.0f);
    const float q = size.x * 0.5f + 0.08f;
    for (const glm::ivec3 d : {glm::ivec3(1, 0, 0), glm::ivec3(-1, 0, 0), glm::ivec3(0, 0, 1), glm::ivec3(0, 0, -1)}) {
        // The quotient is the cosine between wish and wall, so walls within 60 degrees count. A
        // diagonal wish gives 0.707 for both +x and +z, and +x is tried first.
        if ((wish.x * static_cast<float>(d.x) + wish.z * static_cast<float>(d.z)) / e < 0.5f)
            continue;
        const int bx = static_cast<int>(std::floor(pos.x + q * static_cast<float>(d.x)));
        const int bz = static_cast<int>(std::floor(pos.z + q * static_cast<float>(d.z)));
        for (const float h : {0.3f, 0.55f * size.y})
            if (sideCoat(world, {bx, static_cast<int>(std::floor(pos.y + h)), bz}, d))
                return -glm::vec3(d);
    }
    return glm::vec3(0.0f);
}

State step(const World& world, State state, const glm::vec3& wish, bool jump, float speed, float dt,
           const glm::vec3& size)
{
    const float h = size.y * 0.5f;
    const float r = size.x * 0.5f;
    glm::vec3 u = glm::normalize(state.up);
    float sign = 1.0f;
    const int a = dominantAxis(u, sign);
    const AABB start = bodyBox(state.pos, u, size);
    if (jump) {
        state.walking = false;
        state.pos = uprightFeet(world, start, u, size);
        state.vel = (state.vel - u * glm::dot(state.vel, u)) + kJumpOffSpeed * u;
        return state;
    }
    glm::vec3 w = wish - u * glm::dot(wish, u);
    if (glm::length(w) > 1.0f)
        w = glm::normalize(w);
    // Outward speed is dropped and inward speed kept, so the pull builds up only while nothing
    // stops the body. At dt 0.02 it adds 0.5 toward the surface.
    const float n = std::min(glm::dot(u, state.vel), 0.0f) - kWalkPull * dt;
    const glm::vec3 desired = speed * w + n * u;
    // desired must survive the sweep, which zeroes vel on blocked axes; the wall and corner tests
    // need the wanted motion.
    glm::vec3 vel = desired;
    MoveResult hit;
    const AABB moved = sweepBox(world, start, vel, vel * dt, hit);
    glm::vec3 pos = baseOf(moved, u);

    // A coated wall in the way takes the body over.
    const bool blocked[3] = {hit.hitX, hit.hitY || hit.onGround, hit.hitZ};
    for (int i = 0; i < 3; ++i) {
        if (i == a || !blocked[i] || std::fabs(desired[i]) < 0.05f)
            continue;
        const float wsign = desired[i] < 0.0f ? -1.0f : 1.0f;
        const glm::vec3 toWall = axisVector(i, wsign);
        const float face = wsign > 0.0f ? moved.max[i] : moved.min[i];
        bool coated = false;
        for (const float k : {0.3f, h, size.y - 0.3f}) {
            glm::vec3 p = pos + k * u;
            // Going 0.05 past the box side crosses the gap left by the sweep and reaches the
            // wall's own cell.
            p[i] = face + 0.05f * wsign;
            if (coatedFace(world, walkCell(p), roundedAxis(-toWall))) {
                coated = true;
                break;
            }
        }
        if (!coated)
            continue;
        // The new base starts half a width off the old surface, since the turned box extends r to
        // either side of it, then climbs by up to 0.95 until it is free and grips.
        glm::vec3 p0 = pos + r * u;
        p0[i] = face;
        for (int c = 0; c < 20; ++c) {
            const glm::vec3 p = p0 + (0.05f * static_cast<float>(c)) * u;
            if (!Physics::boxCollides(world, bodyBox(p, -toWall, size)) && grip(world, p, -toWall, r)) {
                pos = p;
                u = -toWall;
                vel = glm::vec3(0.0f);
                break;
            }
        }
        // grip has already held for this position and up, so the check after the loop returns the
        // new state.
        if (u == -toWall)
            break;
    }

    if (grip(world, pos, u, r)) {
        if (glm::dot(vel, u) < 0.0f)
            vel -= u * glm::dot(vel, u);
        return {pos, u, vel, true};
    }

    // Round a coated outer corner onto the face behind the edge.
    const glm::vec3 t = desired - u * glm::dot(desired, u);
    if (glm::length(t) > kCornerSpeed) {
        float ds = 1.0f;
        const int da = dominantAxis(t, ds);
        const glm::vec3 d = axisVector(da, ds);
        // Looks back at the block just left. Leaving a top face at y 10 over the edge x 5, with r
        // 0.3 and pos.x 5.26, gives x 4.86 and y 9.5, so cell x 4, y 9; the new base then starts
        // at x 5.
        const glm::ivec3 behind = walkCell(pos - 0.5f * u - (r + kCornerReach) * d);
        if (coatedFace(world, behind, roundedAxis(d))) {
            glm::vec3 p1 = pos - r * u;
            p1[da] = static_cast<float>(behind[da]) + (ds > 0.0f ? 1.0f : 0.0f);
            for (int c = 0; c < 9; ++c) {
                const glm::vec3 p = p1 + (0.05f * static_cast<float>(c)) * d;
                if (!Physics::boxCollides(world, bodyBox(p, d, size)) && grip(world, p, d, r))
                    return {p, d, 0.3f * t - 2.0f * d, true};
            }
        }
    }

    state.walking = false;
    state.vel = vel;
    if (!(a == 1 && u.y > 0.0f))
        pos = uprightFeet(world, moved, u, size);
    state.pos = pos;
    return state;
}

} // namespace tevak2::gelwalk
