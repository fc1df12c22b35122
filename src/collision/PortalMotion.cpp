/*
 * Carries one body through linked openings and moves rotated boxes against the block grid. For the
 * carried body, portalSubStep rebuilds the passable cells around the openings, looks for the
 * nearest crossing of the body's centre, and then either makes an ordinary moveStep or splits the
 * sub-step into an approach and a remainder on the exit side. Position, velocity, step and look
 * are turned together there, and PortalMotion records each crossing for its owner. Rotated boxes
 * take another path: moveOrientedBox advances first, then pushes the box out along the normals
 * found by the separating-axis test.
 */
#include "collision/PortalMotion.h"

#include "collision/PortalOpening.h"
#include "collision/CollisionScan.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tevak2 {

namespace {

constexpr int kMaxCrossings = 4;
constexpr float kObbSubStep = 0.3f;
constexpr int kObbPasses = 6;
// Added to each push so that the strict overlap test of the next pass does not find the same
// contact again through rounding.
constexpr float kObbSkin = 0.001f;
// Smallest normal component that counts as a contact on an axis. A normal of (0.707, 0.707, 0)
// sets both the X and the Y flag.
constexpr float kContactAxis = 0.35f;
constexpr float kHoleReachPad = 0.05f;

using Physics::detail::CarryHoles;

struct BoxAxes {
    glm::vec3 axis[3];
};

glm::vec3 normalizedOr(const glm::vec3& v, const glm::vec3& fallback)
{
    const float len = glm::length(v);
    return len > 0.0f && std::isfinite(len) ? v / len : fallback;
}

// Columns of the normalised rotation; a zero (or broken) quaternion is the identity.
BoxAxes obbAxes(const glm::quat& q)
{
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negated comparison so that a NaN length also ends in the identity.
    if (!(len > 0.0f) || !std::isfinite(len))
        return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const float x = q.x / len;
    const float y = q.y / len;
    const float z = q.z / len;
    const float w = q.w / len;
    // For a quarter turn about Z (z = w = 0.7071) this gives a0 = (0, 1, 0) and a1 = (-1, 0, 0).
    const glm::vec3 a0(1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y));
    const glm::vec3 a1(2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x));
    const glm::vec3 a2(2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y));
    return {{normalizedOr(a0, {1, 0, 0}), normalizedOr(a1, {0, 1, 0}), normalizedOr(a2, {0, 0, 1})}};
}

// Half the length of the box's shadow on l. The axis must be of unit length, or overlaps on
// different axes could not be compared. An unrotated box of size (2, 4, 2) on (0.6, 0.8, 0) gives
// 0.6 * 1 + 0.8 * 2 = 2.2.
float projectedRadius(const BoxAxes& axes, const glm::vec3& size, const glm::vec3& l)
{
    return std::abs(glm::dot(axes.axis[0], l)) * size.x * 0.5f + std::abs(glm::dot(axes.axis[1], l)) * size.y * 0.5f +
           std::abs(glm::dot(axes.axis[2], l)) * size.z * 0.5f;
}

Physics::OrientedBox blockAsBox(const AABB& b)
{
    return {(b.min + b.max) * 0.5f, b.max - b.min, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
}

void mergeFlags(MoveResult& into, const MoveResult& r)
{
    into.onGround |= r.onGround;
    into.hitX |= r.hitX;
    into.hitY |= r.hitY;
    into.hitZ |= r.hitZ;
}

// A carried body stops pushing along an axis it hit: its motion may have been
// turned by a crossing.
void zeroBlockedAxes(glm::vec3& step, const MoveResult& r)
{
    if (r.hitX)
        step.x = 0.0f;
    if (r.hitY)
        step.y = 0.0f;
    if (r.hitZ)
        step.z = 0.0f;
}

glm::vec3 bodyCentre(const glm::vec3& feet, const glm::vec3& size) { return feet + glm::vec3(0.0f, size.y * 0.5f, 0.0f); }

// Address 0 matches the body in any instance of the dimension; another address must equal the
// body's instance.
bool openingMatches(const PortalOpening& o, const Physics::PortalMotion& motion)
{
    return o.dim == motion.dimension && (o.address == 0 || o.address == static_cast<uint32_t>(motion.instance));
}

// Makes the cells behind every opening the body is partly through passable
// for this move, in place of the context's holes.
void buildTemporaryHoles(CarryHoles& holes, const Physics::PortalMotion& motion, const glm::vec3& feet,
                         const glm::vec3& size, float reach)
{
    int count = 0;
    if (motion.openings) {
        const glm::vec3 c = bodyCentre(feet, size);
        for (int i = 0; i < Physics::PortalMotion::kPairs; ++i) {
            const PortalPair& pair = motion.openings[i];
            if (!pair.linked())
                continue;
            for (const PortalOpening& o : pair.p) {
                if (!openingMatches(o, motion) || !portalStraddleAllowed(o, c, size, reach))
                    continue;
                const int cells = std::min<int>(o.supportCount, PortalOpening::kMaxSupports);
                // An opening without listed support cells falls back to the single box of
                // portalHole.
                if (cells == 0) {
                    if (count < CarryHoles::kMaxBoxes)
                        holes.boxes[count++] = portalHole(o);
                    continue;
                }
                for (int k = 0; k < cells && count < CarryHoles::kMaxBoxes; ++k) {
                    // A unit box holds just its own cell's centre: support (3, 64, -2) spans to
                    // (4, 65, -1) around (3.5, 64.5, -1.5), so neighbouring cells stay solid.
                    const glm::vec3 cell(o.supports[k]);
                    holes.boxes[count++] = {cell, cell + glm::vec3(1.0f)};
                }
            }
        }
    }
    // The list refers to holes.boxes, so the next rebuild overwrites what it shows. Without
    // openings it is empty and no cell is passable.
    holes.list = {holes.boxes, count};
}

struct CrossingPick {
    int entry = -1;
    int exit = -1;
    // Starts beyond the whole step, so the first crossing found replaces it.
    float t = 2.0f;
};

// Inverse of the numbering 2i + side: index 5 is p[1] of pair 2.
const PortalOpening& openingAt(const Physics::PortalMotion& motion, int index)
{
    return motion.openings[index >> 1].p[index & 1];
}

// The opening the body's centre passes first on this sub-step, if any.
CrossingPick findCrossing(const Physics::PortalMotion& motion, const glm::vec3& c, const glm::vec3& s,
                          const glm::vec3& size, float margin)
{
    // Reads motion.openings without a null test, so the caller checks it first. On equal t the
    // earlier opening is kept.
    CrossingPick best;
    for (int i = 0; i < Physics::PortalMotion::kPairs; ++i) {
        const PortalPair& pair = motion.openings[i];
        if (!pair.linked())
            continue;
        for (int side = 0; side < 2; ++side) {
            const PortalOpening& o = pair.p[side];
            if (!openingMatches(o, motion))
                continue;
            float t = 0.0f;
            if (portalCenterCrossed(o, c, c + s, size, t, margin) && t < best.t)
                best = {2 * i + side, 2 * i + (1 - side), t};
        }
    }
    return best;
}

} // namespace

namespace Physics {

namespace detail {

// The body is recognised by the address of its feet vector, not by value: a move on a copy of the
// position is an ordinary one.
PortalMotion* carriedBody(const MoveContext& ctx, const glm::vec3& pos)
{
    if (!ctx.carried || ctx.carried->body != &pos)
        return nullptr;
    return ctx.carried;
}

// Returns false when the body must change worlds, which ends its move here. Otherwise step comes
// back with blocked axes zeroed and turned by any crossing, ready for the next sub-step; the
// caller keeps it and the crossing count between calls.
bool portalSubStep(const World& world, PortalMotion& motion, CarryHoles& holes, glm::vec3& pos, const glm::vec3& size,
                   glm::vec3& vel, glm::vec3& step, int& crossings, MoveResult& result)
{
    const float w = glm::length(step);
    buildTemporaryHoles(holes, motion, pos, size, w + kHoleReachPad);

    CrossingPick pick;
    // Once the limit is reached the sub-step is plain collision, so openings facing each other
    // cannot pass the body on without end.
    if (motion.openings && crossings < kMaxCrossings)
        pick = findCrossing(motion, bodyCentre(pos, size), step, size, w + 0.001f);
    if (pick.entry < 0) {
        const MoveResult r = moveStep(world, holes.list, pos, size, vel, step);
        mergeFlags(result, r);
        zeroBlockedAxes(step, r);
        return true;
    }

    // Up to just before the opening, then the rest through it.
    const float f = std::max(pick.t - (w < 0.001f ? 1.0f : 0.001f / w), 0.0f);
    // The approach stops 0.001 units short of the crossing. With w = 0.4 and t = 0.5, f is 0.4975
    // and the body moves 0.199. A step shorter than 0.001 has no approach, as f becomes 0.
    const MoveResult approach = moveStep(world, holes.list, pos, size, vel, step * f);
    zeroBlockedAxes(step, approach);
    const glm::vec3 rest = step * (1.0f - f);
    const glm::vec3 c = bodyCentre(pos, size);

    const PortalOpening& entry = openingAt(motion, pick.entry);
    const PortalOpening& exit = openingAt(motion, pick.exit);
    float t2 = 0.0f;
    // Blocks may have stopped or deflected the approach, so the crossing is tested again from the
    // actual centre. t2 is a fraction of rest, not of step.
    if (!portalCenterCrossed(entry, c, c + rest, size, t2, 0.0f)) {
        // Held back before the opening: an ordinary sub-step after all.
        mergeFlags(result, approach);
        const MoveResult r = moveStep(world, holes.list, pos, size, vel, rest);
        mergeFlags(result, r);
        zeroBlockedAxes(step, r);
        return true;
    }

    const PortalTraveller far = portalTravelStraddle(entry, exit, {c + rest * t2, vel, motion.look}, size);
    const glm::vec3 farFeet = far.center - glm::vec3(0.0f, size.y * 0.5f, 0.0f);
    motion.crossings.push_back({pick.exit, farFeet});

    // The exit is compared with the entry's address, not motion.instance, because an entry of
    // address 0 serves any instance. Two openings of address 0 in one dimension therefore stay
    // within the world.
    if (exit.dim != motion.dimension || exit.address != entry.address) {
        // The caller carries the body to the other world; it stays where the approach left it.
        motion.exit = pick.exit;
        motion.destinationDimension = exit.dim;
        motion.destinationInstance = static_cast<int>(exit.address);
        motion.destinationPosition = farFeet;
        motion.destinationVelocity = far.vel;
        motion.destinationLook = far.look;
        return false;
    }

    pos = farFeet;
    vel = far.vel;
    motion.look = far.look;
    motion.exit = pick.exit;
    const glm::mat3 turn(portalLink(entry, exit));
    // The newest turn goes on the left, so the product applies the crossings to a vector in the
    // order they happened.
    motion.rotation = turn * motion.rotation;
    // Only the part of rest behind the plane remains. In the example of 0.4, after 0.199 of
    // approach and 0.001 to the plane, 0.2 is left to travel on the exit side.
    const glm::vec3 turnedRest = turn * rest * (1.0f - t2);
    step = turn * step;
    // The earlier holes were chosen around the entry. The body now stands partly inside the exit,
    // whose backing cells would block it without this rebuild.
    buildTemporaryHoles(holes, motion, pos, size, glm::length(turnedRest) + kHoleReachPad);
    ++crossings;
    // Flags gathered so far refer to axes before the turn, so only contacts on the exit side are
    // kept.
    result = {};
    const MoveResult r = moveStep(world, holes.list, pos, size, vel, turnedRest);
    mergeFlags(result, r);
    zeroBlockedAxes(step, r);
    return true;
}

} // namespace detail

PortalMotion::PortalMotion(PortalMotion&& other) noexcept
{
    *this = std::move(other);
}

PortalMotion& PortalMotion::operator=(PortalMotion&& other) noexcept
{
    // Without this test a self-move would clear the crossing list below.
    if (this == &other)
        return *this;
    // The pointers are borrowed, so after the move both records still name the same openings and
    // body.
    openings = other.openings;
    body = other.body;
    dimension = other.dimension;
    look = other.look;
    exit = other.exit;
    rotation = other.rotation;
    instance = other.instance;
    destinationDimension = other.destinationDimension;
    destinationInstance = other.destinationInstance;
    destinationPosition = other.destinationPosition;
    destinationVelocity = other.destinationVelocity;
    destinationLook = other.destinationLook;
    crossings = std::move(other.crossings);
    other.crossings.clear();
    return *this;
}

// Each extent sums the half sizes projected on a world axis. A unit cube turned 45 degrees about Y
// reaches 0.707 along X and Z and 0.5 along Y.
AABB orientedBoxBounds(const OrientedBox& box)
{
    const BoxAxes a = obbAxes(box.rotation);
    const glm::vec3 h = box.size * 0.5f;
    glm::vec3 ext;
    for (int j = 0; j < 3; ++j)
        ext[j] = std::abs(a.axis[0][j]) * h.x + std::abs(a.axis[1][j]) * h.y + std::abs(a.axis[2][j]) * h.z;
    return {box.center - ext, box.center + ext};
}

bool orientedBoxesIntersect(const OrientedBox& a, const OrientedBox& b, glm::vec3* normal, float* depth)
{
    const BoxAxes aa = obbAxes(a.rotation);
    const BoxAxes ba = obbAxes(b.rotation);
    // Three face axes of each box and up to nine edge cross products.
    glm::vec3 candidates[15];
    int n = 0;
    for (const glm::vec3& axis : aa.axis)
        candidates[n++] = axis;
    for (const glm::vec3& axis : ba.axis)
        candidates[n++] = axis;
    for (const glm::vec3& ai : aa.axis) {
        for (const glm::vec3& bj : ba.axis) {
            const glm::vec3 c = glm::cross(ai, bj);
            const float len2 = glm::dot(c, c);
            // Nearly parallel edges give a cross product too short to normalise; the face axes
            // already cover that direction.
            if (len2 > 1e-8f)
                candidates[n++] = c / std::sqrt(len2);
        }
    }

    const glm::vec3 d = b.center - a.center;
    float best = 1e30f;
    glm::vec3 bestNormal(0.0f);
    for (int i = 0; i < n; ++i) {
        const glm::vec3& l = candidates[i];
        const float distance = glm::dot(d, l);
        const float overlap =
            projectedRadius(aa, a.size, l) + projectedRadius(ba, b.size, l) - std::abs(distance);
        // One axis without overlap separates the boxes. Touching counts as separate, and so does a
        // NaN overlap.
        if (!(overlap > 0.0f))
            return false;
        // The axis of least overlap gives the shortest way out. Ties keep the earlier candidate,
        // so face axes win over edge axes.
        if (overlap < best) {
            best = overlap;
            bestNormal = distance < 0.0f ? -l : l;
        }
    }
    if (normal)
        *normal = bestNormal;
    if (depth)
        *depth = best;
    return true;
}

bool orientedBoxCollides(const MoveContext& ctx, const OrientedBox& box)
{
    struct Probe {
        const OrientedBox* box;
        AABB bounds;
    } probe{&box, orientedBoxBounds(box)};
    return detail::scanSolidBoxes(ctx.world, detail::contextHoles(ctx), probe.bounds, &probe,
                                  [](void* context, const AABB& solid) {
        const Probe& p = *static_cast<const Probe*>(context);
        return p.bounds.intersects(solid) && orientedBoxesIntersect(*p.box, blockAsBox(solid));
    });
}

MoveResult moveOrientedBox(const MoveContext& ctx, OrientedBox& box, glm::vec3& velocity, const glm::vec3& delta)
{
    MoveResult result;
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z))
        return result;
    const float longest = std::max({std::abs(delta.x), std::abs(delta.y), std::abs(delta.z)});
    // Bounded so that an absurd delta cannot overflow the count.
    const int steps = static_cast<int>(std::clamp(std::ceil(longest / kObbSubStep), 1.0f, 1.0e6f));
    // A delta of (1, 0, 0) gives 4 steps of 0.25. A zero delta still makes one step, so a box that
    // already overlaps a block is pushed out.
    const glm::vec3 sub = delta / static_cast<float>(steps);

    struct Push {
        OrientedBox* box;
        glm::vec3* velocity;
        AABB bounds;
        MoveResult* result;
        bool contact;
    };
    const detail::HoleList holes = detail::contextHoles(ctx);
    for (int i = 0; i < steps; ++i) {
        box.center += sub;
        // A push can drive the box into another block, so bounds and contacts are worked out
        // afresh until a pass finds none or the passes run out.
        for (int pass = 0; pass < kObbPasses; ++pass) {
            Push push{&box, &velocity, orientedBoxBounds(box), &result, false};
            detail::scanSolidBoxes(ctx.world, holes, push.bounds, &push, [](void* context, const AABB& solid) {
                Push& p = *static_cast<Push*>(context);
                // These bounds date from the start of the pass, while the exact test uses the
                // centre as already pushed; blocks newly reached outside them are left to the next
                // pass.
                if (!p.bounds.intersects(solid))
                    return false;
                glm::vec3 n(0.0f);
                float depth = 0.0f;
                if (!orientedBoxesIntersect(*p.box, blockAsBox(solid), &n, &depth))
                    return false;
                p.contact = true;
                p.box->center -= n * (depth + kObbSkin);
                // Only motion into the block is removed, so the box slides on: velocity (3, -2, 0)
                // against a floor normal (0, -1, 0) becomes (3, 0, 0).
                const float into = glm::dot(*p.velocity, n);
                if (into > 0.0f)
                    *p.velocity -= n * into;
                if (std::abs(n.x) > kContactAxis)
                    p.result->hitX = true;
                if (std::abs(n.y) > kContactAxis)
                    p.result->hitY = true;
                // The normal points from the box to the block, so a negative Y means the block is
                // below.
                if (n.y < -kContactAxis)
                    p.result->onGround = true;
                if (std::abs(n.z) > kContactAxis)
                    p.result->hitZ = true;
                // False even after a contact, so that the scan goes on to the other blocks.
                return false;
            });
            if (!push.contact)
                break;
        }
    }
    return result;
}

} // namespace Physics

} // namespace tevak2
