/*
 * Works out where things go when they pass, or are seen, through a linked pair of openings, and
 * where a carried prop floats and lands. Eyes, view directions, fluid cells and held props go
 * through the matrix from portalLink, points with its translation and directions without. Carrying
 * has two halves: carriedHoldPoint gives a prop centre and a sight origin, while findPropDropSpot
 * searches around a wanted feet position for a place in view of a sight origin. Nothing is kept
 * between calls except one table of drop offsets, built on first use.
 */
#include "game/portalguns/PortalGun.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "collision/Physics.h"
#include "game/portalguns/PortalFluid.h"
#include "player/Raycast.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// The w of 1 lets the matrix's translation apply, as a position needs.
glm::vec3 linkPoint(const glm::mat4& m, const glm::vec3& p)
{
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// With w at 0 the translation drops out, so a direction is not shifted by the distance between the
// openings.
glm::vec3 linkDir(const glm::mat4& m, const glm::vec3& d)
{
    return glm::vec3(m * glm::vec4(d, 0.0f));
}

// Zero stays zero so that, in portalObliqueProjection, a plane square to the view does not favour
// one side.
float sgnOrZero(float v)
{
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// A held 0.8 cube is obstructed when a corner sits in a solid block.
bool carryObstructed(const World& world, const glm::vec3& c)
{
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i pick the signs on x, y and z: i = 5 is the corner (+0.4, -0.4,
        // +0.4).
        const glm::vec3 p = c + glm::vec3((i & 1) ? 0.4f : -0.4f, (i & 2) ? 0.4f : -0.4f, (i & 4) ? 0.4f : -0.4f);
        // A plain cast rounds toward zero and would put x = -0.3 in cell 0 instead of -1, hence
        // the floor.
        const BlockId id = world.getBlock(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                                          static_cast<int>(std::floor(p.z)));
        if (BlockRegistry::get(id).solid)
            return true;
    }
    return false;
}

bool dropFits(const World& world, const glm::vec3& p, const glm::vec3& size, const AABB& body,
              const glm::vec3& sightFrom, const DropBounds* bounds)
{
    const AABB box = AABB::fromFeet(p, size);
    if (bounds != nullptr) {
        // The lo and hi cells count as walls: with lo 0 and hi 10 the box must stay between 1 and
        // 10 on that axis.
        for (int a = 0; a < 3; ++a)
            if (box.min[a] < static_cast<float>(bounds->lo[a] + 1) || box.max[a] > static_cast<float>(bounds->hi[a]))
                return false;
    }
    if (box.min.x < body.max.x && box.max.x > body.min.x && box.min.y < body.max.y && box.max.y > body.min.y &&
        box.min.z < body.max.z && box.max.z > body.min.z)
        return false;
    // Shrinking by 0.01 per side keeps a box resting flush on a floor or against a wall from
    // counting as a collision.
    const AABB shrunk{box.min + glm::vec3(0.01f), box.max - glm::vec3(0.01f)};
    if (Physics::boxCollides(world, shrunk))
        return false;
    const glm::vec3 centre = (box.min + box.max) * 0.5f;
    const float dist = glm::length(centre - sightFrom);
    // The distance check avoids dividing by zero when the centre lies on the sight origin.
    if (dist > 0.001f && raycast(world, sightFrom, (centre - sightFrom) / dist, dist, false).hit)
        return false;
    return true;
}

struct DropOffset {
    glm::vec3 d;
    float len2;
};

// Seven heights by 13 by 13 half-block steps, less the zero offset that findPropDropSpot has
// already tried, give 1182 entries. The stable sort keeps build order among equal distances, so at
// 0.5 away the level spots come first, then the raised one, then the lowered one.
std::vector<DropOffset> buildDropOffsets()
{
    std::vector<DropOffset> out;
    for (const float dy : {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, 2.0f})
        for (int iz = -6; iz <= 6; ++iz)
            for (int ix = -6; ix <= 6; ++ix) {
                const glm::vec3 d(0.5f * static_cast<float>(ix), dy, 0.5f * static_cast<float>(iz));
                if (d == glm::vec3(0.0f))
                    continue;
                out.push_back({d, glm::dot(d, d)});
            }
    std::stable_sort(out.begin(), out.end(), [](const DropOffset& a, const DropOffset& b) { return a.len2 < b.len2; });
    return out;
}

} // namespace

PortalPeek portalPeek(const PortalOpening& o, const glm::vec3& eye, const glm::vec3& look, float amount)
{
    PortalPeek r;
    r.eye = eye;
    const glm::vec3 d = eye - o.center;
    const float u = glm::dot(d, o.normal);
    if (!o.open || u < 0.0f || u > 1.25f || glm::dot(o.normal, look) > -0.2f ||
        std::fabs(glm::dot(d, o.right)) > 0.38f || std::fabs(glm::dot(d, o.up)) > 0.88f)
        return r;
    // The shift grows with the distance u to the plane, so a full peek ends 0.35 behind it: u =
    // 0.25 moves the eye 0.6. With amount 0.25 the shift is only 0.15 and the eye stays 0.1 in
    // front.
    const float x = std::clamp(amount, 0.0f, 1.0f) * std::min(u + 0.35f, 1.6f);
    r.active = true;
    r.eye = eye - o.normal * x;
    r.behind = glm::dot(r.eye - o.center, o.normal) < -0.005f;
    return r;
}

void portalVirtualCamera(const PortalOpening& from, const PortalOpening& to, const glm::vec3& eye,
                         const glm::vec3& front, const glm::vec3& up, glm::vec3& eyeOut, glm::vec3& frontOut,
                         glm::vec3& upOut)
{
    const glm::mat4 m = portalLink(from, to);
    eyeOut = linkPoint(m, eye);
    frontOut = glm::normalize(linkDir(m, front));
    upOut = glm::normalize(linkDir(m, up));
}

glm::vec4 portalClipPlane(const PortalOpening& o)
{
    return {o.normal, -glm::dot(o.normal, o.center)};
}

// Takes the world plane into view space, finds the view-space point opposite the near plane that
// the plane faces, and scales the plane so the depth range still reaches that point. It relies on
// a perspective matrix whose w is -z and whose depth runs from -1 to 1. A plane edge-on to the
// view, or a vanishing divisor, leaves proj as it was.
glm::mat4 portalObliqueProjection(const glm::mat4& proj, const glm::mat4& view, const glm::vec4& plane)
{
    const glm::mat4 w = glm::inverse(view);
    const glm::vec4 c(glm::dot(w[0], plane), glm::dot(w[1], plane), glm::dot(w[2], plane), glm::dot(w[3], plane));
    if (std::fabs(c.z) < 1e-6f)
        return proj;
    const glm::vec4 q((sgnOrZero(c.x) + proj[2][0]) / proj[0][0], (sgnOrZero(c.y) + proj[2][1]) / proj[1][1], -1.0f,
                      (1.0f + proj[2][2]) / proj[3][2]);
    const float k = glm::dot(c, q);
    if (std::fabs(k) < 1e-6f)
        return proj;
    const glm::vec4 cp = c * (2.0f / k);
    glm::mat4 out = proj;
    out[0][2] = cp.x;
    out[1][2] = cp.y;
    // The 1 cancels the -1 of the w row, so depth -1 falls exactly on the plane.
    out[2][2] = cp.z + 1.0f;
    out[3][2] = cp.w;
    return out;
}

void portalLookAngles(const glm::vec3& dir, float& yaw, float& pitch)
{
    const float len = glm::length(dir);
    if (len < 1e-5f)
        return;
    const glm::vec3 n = dir / len;
    pitch = std::asin(std::clamp(n.y, -1.0f, 1.0f)) * 57.29578f;
    if (std::fabs(n.x) <= 1e-5f && std::fabs(n.z) <= 1e-5f)
        return;
    yaw = std::atan2(n.z, n.x) * 57.29578f;
}

bool portalFluidDestination(const PortalPair& pair, int32_t dim, const glm::ivec3& cell, glm::ivec3& out)
{
    const int k = portalFluidEntrance(pair, dim, cell, 0);
    if (k < 0)
        return false;
    const PortalOpening& e = pair.p[k];
    const PortalOpening& x = pair.p[1 - k];
    if (x.dim != dim)
        return false;
    const glm::vec3 p = glm::vec3(cell) + glm::vec3(0.5f);
    const glm::vec3 q = p - e.normal * glm::dot(p - e.center, e.normal);
    // Half a unit cube's extent along the normal plus a sliver, so the point lands in the cell in
    // front of the exit: 0.51 for an axis-aligned normal.
    const float t = (std::fabs(x.normal.x) + std::fabs(x.normal.y) + std::fabs(x.normal.z)) * 0.5f + 0.01f;
    const glm::vec3 m = linkPoint(portalLink(e, x), q) + x.normal * t;
    out = glm::ivec3(static_cast<int>(std::floor(m.x)), static_cast<int>(std::floor(m.y)),
                     static_cast<int>(std::floor(m.z)));
    // A cell that would pour into itself is no destination; out is already written by then, so
    // read it only after true.
    return out != cell;
}

HandPose portalFirePose(HandPose base, float sinceShot, PortalColor color)
{
    // The pulse fades linearly and the kick by its square: 0.16 s after a shot k is 0.5 and q
    // 0.25, which pitches the hand by 3 degrees. A negative sinceShot gives no kick.
    const float k = sinceShot >= 0.0f ? std::max(1.0f - sinceShot / 0.32f, 0.0f) : 0.0f;
    const float q = k * k;
    base.swing = 0.0f;
    base.orange = color == PortalColor::Orange;
    base.weaponPulse = k;
    base.offset.y += 0.035f * q;
    base.offset.z += 0.13f * q;
    base.pitchDeg += 12.0f * q;
    base.rollDeg += (color == PortalColor::Orange ? -6.0f : 6.0f) * q;
    return base;
}

HeldGun heldGunOf(uint16_t item)
{
    switch (item) {
    case items::PortalGun:
        return HeldGun::Crucible;
    case items::JorvsPortalGun:
        return HeldGun::Jorv;
    case items::HappyBobDimensionalGun:
        return HeldGun::RevavAri;
    default:
        return HeldGun::None;
    }
}

bool portalTravelAllowed(const PortalGunState&)
{
    return true;
}

CarriedHold carriedHoldPoint(const World& world, const std::array<PortalPair, 9>& pairs, int32_t dim,
                             const glm::vec3& eye, const glm::vec3& dir, float distance)
{
    const glm::vec3 end = eye + dir * distance;
    // The first crossed opening in array order decides. Both ends must lie in dim and share an
    // address, since the prop stays in this world.
    for (const PortalPair& pair : pairs) {
        if (!pair.linked() || pair.p[0].dim != dim || pair.p[1].dim != dim || pair.p[0].address != pair.p[1].address)
            continue;
        for (int k = 0; k < 2; ++k) {
            float t = 0.0f;
            if (!portalCrossed(pair.p[k], eye, end, t))
                continue;
            const PortalOpening& exit = pair.p[1 - k];
            const glm::mat4 m = portalLink(pair.p[k], exit);
            const glm::vec3 entry = linkPoint(m, eye + dir * (t * distance));
            const glm::vec3 out = glm::normalize(linkDir(m, dir));
            // What is left of the reach continues beyond the exit, but at least 0.62 to keep the
            // cube out of the exit's surface: distance 3 crossed at t = 0.5 leaves 1.5. Once the
            // loop gets down to that minimum, the spot is taken even if obstructed.
            float j = std::max((1.0f - t) * distance, 0.62f);
            while (j > 0.62f && carryObstructed(world, entry + out * j))
                j -= 0.1f;
            return {entry + out * j, entry + exit.normal * 0.05f, true};
        }
    }
    float d = distance;
    while (d > 0.7f && carryObstructed(world, eye + dir * d))
        d -= 0.1f;
    return {eye + dir * d, eye, false};
}

std::optional<glm::vec3> findPropDropSpot(const World& world, const glm::vec3& wanted, const glm::vec3& size,
                                          const AABB& body, const glm::vec3& sightFrom, const DropBounds* bounds)
{
    if (dropFits(world, wanted, size, body, sightFrom, bounds))
        return wanted;
    // Being sorted by distance, the first offset that fits is also the nearest one in the table.
    static const std::vector<DropOffset> kDropOffsets = buildDropOffsets();
    for (const DropOffset& o : kDropOffsets)
        if (dropFits(world, wanted + o.d, size, body, sightFrom, bounds))
            return wanted + o.d;
    return std::nullopt;
}

} // namespace tevak2
