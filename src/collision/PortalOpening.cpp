/*
 * Carries points, velocities and view directions between two openings and tests bodies against an
 * opening's plane and rectangle. The functions share no state: each works on the values passed in.
 * Travel starts from portalLink, which joins two portalFrame matrices; mapMotion then handles
 * velocity and look, and the body variants finish with insideExit. The tests project an offset
 * from the centre onto normal, right and up, so they rely on those axes being unit length and
 * perpendicular. The crossing tests set t as soon as the plane is reached, even if the sideways
 * test then returns false.
 */
#include "collision/PortalOpening.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kHalfWidth = 0.5f;
constexpr float kHalfHeight = 1.0f;
constexpr float kMinExitSpeed = 3.2f;
constexpr float kExitClearance = 0.02f;
constexpr float kStraddleClearance = 0.004f;
// Slack of the oval box for bodies already moving through it.
constexpr float kOvalSlack = 0.02f;

// Half extent of a body of full size s along the unit vector k.
float halfExtent(const glm::vec3& k, const glm::vec3& s)
{
    // Taking absolute values picks the box corner that reaches furthest along k. A 0.6 x 1.8 x 0.6
    // body reaches 0.9 along (0, 1, 0) and about 0.42 along (0.707, 0, 0.707).
    return std::abs(k.x) * s.x * 0.5f + std::abs(k.y) * s.y * 0.5f + std::abs(k.z) * s.z * 0.5f;
}

// w = 1 applies the matrix's translation; mapDirection uses w = 0, so a velocity is turned but not
// shifted by the portals' positions.
glm::vec3 mapPoint(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }
glm::vec3 mapDirection(const glm::mat4& m, const glm::vec3& d) { return glm::vec3(m * glm::vec4(d, 0.0f)); }

// Velocity and look carried through; the exit never slows a body below the
// minimum speed along its normal.
void mapMotion(const glm::mat4& link, const PortalOpening& to, const PortalTraveller& tr, PortalTraveller& out)
{
    out.vel = mapDirection(link, tr.vel);
    const float along = glm::dot(out.vel, to.normal);
    // Only the part along the normal is raised, sideways speed stays. With along = 1.0 the exit
    // adds 2.2; with along = -1.0 it adds 4.2, and both leave at 3.2.
    if (along < kMinExitSpeed)
        out.vel += to.normal * (kMinExitSpeed - along);
    out.look = mapDirection(link, tr.look);
    const float len = glm::length(out.look);
    // A look of almost zero length stays as it is, since dividing by its length would give huge or
    // non-finite values.
    if (len > 1e-5f)
        out.look /= len;
}

// Places a centre depth in front of the exit with its sideways offsets
// clamped so that a body of the given size stays inside the oval.
glm::vec3 insideExit(const PortalOpening& to, const glm::vec3& mapped, float depth, const glm::vec3& size)
{
    const glm::vec3 g = mapped - to.center;
    // Sideways room left for the centre: a 0.6 wide body has 0.5 - 0.3 = 0.2, so an offset of 0.35
    // becomes 0.2. A body larger than the opening gets 0 and is centred; without the max, clamp
    // would receive a lower bound above its upper one.
    const float ra = std::max(kHalfWidth - halfExtent(to.right, size), 0.0f);
    const float rb = std::max(kHalfHeight - halfExtent(to.up, size), 0.0f);
    const float a = std::clamp(glm::dot(g, to.right), -ra, ra);
    const float b = std::clamp(glm::dot(g, to.up), -rb, rb);
    return to.center + to.normal * depth + to.right * a + to.up * b;
}

} // namespace

glm::mat4 portalFrame(const PortalOpening& o)
{
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(o.right, 0.0f);
    m[1] = glm::vec4(o.up, 0.0f);
    m[2] = glm::vec4(o.normal, 0.0f);
    m[3] = glm::vec4(o.center, 1.0f);
    return m;
}

AABB portalHole(const PortalOpening& o)
{
    // The cap keeps the loop inside the supports array whatever supportCount holds.
    const int count = std::min<int>(o.supportCount, PortalOpening::kMaxSupports);
    if (count == 0)
        return {o.center - glm::vec3(1.0f), o.center + glm::vec3(1.0f)};
    glm::ivec3 lo = o.supports[0];
    glm::ivec3 hi = o.supports[0];
    for (int i = 1; i < count; ++i) {
        lo = glm::min(lo, o.supports[i]);
        hi = glm::max(hi, o.supports[i]);
    }
    // A cell's coordinates name its low corner, so the high side needs one more: cells 3 to 4 span
    // 3.0 to 5.0.
    return {glm::vec3(lo), glm::vec3(hi + glm::ivec3(1))};
}

glm::mat4 portalLink(const PortalOpening& from, const PortalOpening& to)
{
    // A half turn about up. Motion into the entry runs along local -z and must come out along the
    // exit's +z; flipping x as well keeps this a rotation instead of a mirror image.
    glm::mat4 turn(1.0f);
    turn[0][0] = -1.0f;
    turn[2][2] = -1.0f;
    // Read from right to left: world to entry-local, half turn, exit-local to world. A point 0.3
    // behind the entry plane therefore lands 0.3 in front of the exit plane.
    return portalFrame(to) * turn * glm::inverse(portalFrame(from));
}

bool portalSwallowed(const PortalOpening& o, const glm::vec3& p)
{
    if (!o.open)
        return false;
    const glm::vec3 d = p - o.center;
    const float behind = glm::dot(d, o.normal);
    return behind > -1.0f && behind <= 0.0f && std::abs(glm::dot(d, o.right)) <= kHalfWidth &&
           std::abs(glm::dot(d, o.up)) <= kHalfHeight;
}

bool portalCenterCrossed(const PortalOpening& o, const glm::vec3& from, const glm::vec3& to, const glm::vec3& size,
                         float& t, float margin)
{
    if (!o.open)
        return false;
    const float m = glm::dot(from - o.center, o.normal);
    const float g = glm::dot(to - o.center, o.normal);
    // A start up to 1e-4 behind the plane still counts as in front, which absorbs rounding. The
    // remaining tests demand an end behind the plane and inward motion, so the divisor m - g is
    // above zero.
    if (m < -1e-4f || g >= 0.0f || m <= g)
        return false;
    // From m = 0.3 to g = -0.1 the plane lies at t = 0.75. A start slightly behind would give a
    // negative fraction, which the clamp turns into 0.
    t = std::clamp(m / (m - g), 0.0f, 1.0f);
    const glm::vec3 q = from + (to - from) * t - o.center;
    const float e = margin + kOvalSlack;
    return std::abs(glm::dot(q, o.right)) <= kHalfWidth + e && std::abs(glm::dot(q, o.up)) <= kHalfHeight + e;
}

bool portalStraddleAllowed(const PortalOpening& o, const glm::vec3& center, const glm::vec3& size, float depth)
{
    if (!o.open)
        return false;
    const glm::vec3 d = center - o.center;
    const float h0 = glm::dot(d, o.normal);
    // A negative depth counts as 0. With depth 0.1 and a half extent of 0.3 the centre may be up
    // to 0.4 in front.
    if (h0 < -0.001f || h0 > std::max(depth, 0.0f) + halfExtent(o.normal, size))
        return false;
    return std::abs(glm::dot(d, o.right)) <= kHalfWidth + kOvalSlack &&
           std::abs(glm::dot(d, o.up)) <= kHalfHeight + kOvalSlack;
}

PortalTraveller portalTravel(const PortalOpening& from, const PortalOpening& to, const PortalTraveller& tr,
                             float exitDepth)
{
    const glm::mat4 link = portalLink(from, to);
    PortalTraveller out;
    out.center = mapPoint(link, tr.center) + to.normal * std::max(exitDepth, kExitClearance);
    mapMotion(link, to, tr, out);
    return out;
}

PortalTraveller portalTravelBody(const PortalOpening& from, const PortalOpening& to, const PortalTraveller& tr,
                                 const glm::vec3& size)
{
    PortalTraveller flat = tr;
    flat.center = tr.center - from.normal * glm::dot(tr.center - from.center, from.normal);
    // Leaves the box's rear face 0.02 in front of the exit plane: a 0.6 thick body is centred at
    // 0.32.
    const float depth = halfExtent(to.normal, size) + kExitClearance;
    PortalTraveller out = portalTravel(from, to, flat, depth);
    // insideExit sets the depth anew and takes only the sideways offsets from the mapped centre.
    out.center = insideExit(to, out.center, depth, size);
    return out;
}

PortalTraveller portalTravelStraddle(const PortalOpening& from, const PortalOpening& to, const PortalTraveller& tr,
                                     const glm::vec3& size)
{
    // The slack lets a body 1.0 wide through here, while one 1.1 wide (half 0.55 against 0.52)
    // takes the whole-body route.
    if (halfExtent(to.right, size) > kHalfWidth + kOvalSlack || halfExtent(to.up, size) > kHalfHeight + kOvalSlack)
        return portalTravelBody(from, to, tr, size);
    const glm::mat4 link = portalLink(from, to);
    PortalTraveller out;
    mapMotion(link, to, tr, out);
    const glm::vec3 mapped = mapPoint(link, tr.center);
    // A centre 0.1 behind the entry comes out 0.1 deep. One still in front of the entry maps to a
    // negative depth and is lifted to 0.004, so it never starts behind the exit.
    const float depth = std::max(glm::dot(mapped - to.center, to.normal), kStraddleClearance);
    out.center = insideExit(to, mapped, depth, size);
    return out;
}

void portalOvalRing(const PortalOpening& o, int n, glm::vec3* out, float scale)
{
    if (n < 1 || out == nullptr)
        return;
    const glm::vec3 base = o.center + o.normal * 0.014f;
    for (int i = 0; i < n; ++i) {
        // Point 0 lies on the right axis and the angle turns towards up: with n = 8, point 2 is
        // the top. The last point does not repeat the first, so a closed outline must join n - 1
        // back to 0.
        const float a = 6.28318530718f * static_cast<float>(i) / static_cast<float>(n);
        out[i] = base + o.right * (0.5f * scale * std::cos(a)) + o.up * (scale * std::sin(a));
    }
}

} // namespace tevak2

namespace tevak2 {

bool portalsOverlap(const PortalOpening& a, const PortalOpening& b)
{
    if (!a.open || !b.open || a.dim != b.dim || a.address != b.address)
        return false;
    const glm::vec3 d = b.center - a.center;
    // The absolute value accepts normals that point the same way or opposite ways; the planes may
    // lie up to 0.08 apart.
    if (std::abs(glm::dot(a.normal, b.normal)) < 0.999f || std::abs(glm::dot(d, a.normal)) > 0.08f)
        return false;
    // The axes are the edge directions of both rectangles, and one axis with a gap settles it.
    // Aligned openings 1.0 apart along right are separate, since 1.0 is not below 0.5 + 0.5 -
    // 0.025; at 0.9 that axis no longer separates them.
    for (const glm::vec3& k : {a.right, a.up, b.right, b.up}) {
        const float ra = 0.5f * std::abs(glm::dot(k, a.right)) + 1.0f * std::abs(glm::dot(k, a.up));
        const float rb = 0.5f * std::abs(glm::dot(k, b.right)) + 1.0f * std::abs(glm::dot(k, b.up));
        // Written as a negated less-than so that a NaN distance counts as no overlap.
        if (!(std::abs(glm::dot(d, k)) < ra + rb - 0.025f))
            return false;
    }
    return true;
}

float portalFacing(const PortalOpening& o, const glm::vec3& p)
{
    return glm::dot(p - o.center, o.normal);
}

bool portalContains(const PortalOpening& o, const glm::vec3& p, float margin)
{
    const glm::vec3 d = p - o.center;
    // Ignores the open flag, so a closed opening is measured too.
    return std::abs(glm::dot(d, o.right)) <= 0.5f + margin && std::abs(glm::dot(d, o.up)) <= 1.0f + margin;
}

bool portalCarvesCollision(const PortalPair& pair, const PortalOpening& o, int32_t dim)
{
    return pair.linked() && o.open && o.dim == dim && o.anchorEntity == 0;
}

bool portalBodyCrossed(const PortalOpening& o, const glm::vec3& from, const glm::vec3& to, const glm::vec3& size,
                       float& t, float margin)
{
    if (!o.open)
        return false;
    const auto half = [&size](const glm::vec3& k) {
        return std::abs(k.x) * size.x * 0.5f + std::abs(k.y) * size.y * 0.5f + std::abs(k.z) * size.z * 0.5f;
    };
    const float b = glm::dot(from - o.center, o.normal) - half(o.normal);
    const float c = glm::dot(to - from, o.normal);
    // b is the gap between the box's leading face and the plane, c the travel along the normal.
    // With b = 0.2 and c = -0.5 the face arrives at t = 0.4; b + c above 0 means it stops short.
    // The bound on c keeps the division below away from zero.
    if (b < -0.002f || c >= -1e-6f || b + c > 0.0f)
        return false;
    t = std::clamp(-b / c, 0.0f, 1.0f);
    const glm::vec3 q = from + (to - from) * t - o.center;
    // The centre's room shrinks by the body's half extent but stays at least 0.01, so an oversized
    // body still passes when almost centred.
    return std::abs(glm::dot(q, o.right)) <= std::max(0.5f - half(o.right), 0.01f) + margin &&
           std::abs(glm::dot(q, o.up)) <= std::max(1.0f - half(o.up), 0.01f) + margin;
}

bool portalStraddling(const PortalOpening& o, const glm::vec3& center, const glm::vec3& size)
{
    if (!o.open)
        return false;
    const glm::vec3 d = center - o.center;
    const float h0 = glm::dot(d, o.normal);
    const float hn = std::abs(o.normal.x) * size.x * 0.5f + std::abs(o.normal.y) * size.y * 0.5f +
                     std::abs(o.normal.z) * size.z * 0.5f;
    // A box merely touching the plane is not straddling: a 0.6 thick body counts from -0.001 up to
    // just under 0.299.
    return h0 >= -0.001f && h0 < hn - 0.001f && std::abs(glm::dot(d, o.right)) <= 0.5f &&
           std::abs(glm::dot(d, o.up)) <= 1.0f;
}

} // namespace tevak2
