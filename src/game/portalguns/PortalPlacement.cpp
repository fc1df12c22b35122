/*
 * Fits an opening 1 wide and 2 tall onto a block face or an entity's box. Both entry points build
 * a frame of normal, up and right, and fill a local PortalOpening that is copied out only on
 * success. For blocks, the aim point is projected onto the face and candidate centres around it
 * are tried in a fixed order until one has support behind and room in front at each sample. For
 * entities, the centre is nudged toward the inside of the box and then checked once.
 */
#include "game/portalguns/PortalPlacement.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tevak2 {

namespace {

// Zero counts as negative, so the result is a usable axis sign and never 0.
float signOf(float v)
{
    return v > 0.0f ? 1.0f : -1.0f;
}

glm::ivec3 floorCell(const glm::vec3& p)
{
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), static_cast<int>(std::floor(p.z))};
}

// Picks the grid axis nearest to the aim: (0.3, -0.9, 0.5) gives +z, and a tie goes to x. A
// vertical aim has no heading and falls back to -z.
glm::vec3 horizontalAxisOf(const glm::vec3& aim)
{
    if (std::fabs(aim.x) < 1e-4f && std::fabs(aim.z) < 1e-4f)
        return {0.0f, 0.0f, -1.0f};
    if (std::fabs(aim.x) >= std::fabs(aim.z))
        return {signOf(aim.x), 0.0f, 0.0f};
    return {0.0f, 0.0f, signOf(aim.z)};
}

// Drops the part of upHint along the normal; if little remains, the aim is used instead, then a
// grid axis. On a floor with the hint straight up, aim (0.6, -0.8, 0) gives (1, 0, 0). On walls
// the result is flipped if needed so the opening never stands upside down.
glm::vec3 projectedUp(const glm::vec3& normal, const glm::vec3& aim, const glm::vec3& upHint)
{
    glm::vec3 u = upHint - normal * glm::dot(upHint, normal);
    if (glm::dot(u, u) < 1e-5f) {
        u = aim - normal * glm::dot(aim, normal);
        if (glm::dot(u, u) < 1e-5f)
            u = horizontalAxisOf(aim);
    }
    u = glm::normalize(u);
    if (std::fabs(normal.y) < 0.5f && u.y < 0.0f)
        u = -u;
    return u;
}

struct PlacementOffset {
    int a;
    int b;
};

// Nearest first; then the smaller sideways slide; then lower; then left.
std::vector<PlacementOffset> placementOffsets(int radius)
{
    std::vector<PlacementOffset> out;
    for (int a = -radius; a <= radius; ++a)
        for (int b = -radius; b <= radius; ++b)
            out.push_back({a, b});
    std::stable_sort(out.begin(), out.end(), [](const PlacementOffset& x, const PlacementOffset& y) {
        const int dx = x.a * x.a + x.b * x.b;
        const int dy = y.a * y.a + y.b * y.b;
        if (dx != dy)
            return dx < dy;
        if (std::abs(x.a) != std::abs(y.a))
            return std::abs(x.a) < std::abs(y.a);
        if (x.b != y.b)
            return x.b < y.b;
        // This last tie-break leaves no two offsets equal, so the order is fully fixed. At
        // distance 1 it runs (0, -1), (0, 1), (-1, 0), (1, 0).
        return x.a < y.a;
    });
    return out;
}

const std::vector<PlacementOffset>& offsetsFor(PortalPlacementMode mode)
{
    static const std::vector<PlacementOffset> kSnapOffsets = placementOffsets(3);
    static const std::vector<PlacementOffset> kFreeOffsets = placementOffsets(8);
    return mode == PortalPlacementMode::BlockSnap ? kSnapOffsets : kFreeOffsets;
}

// The support cells of a candidate centre; false when a sample rests on no
// portal surface, has no room in front or needs a thirteenth cell.
bool fitCandidate(const glm::vec3& c, const glm::vec3& n, const glm::vec3& u, const glm::vec3& r,
                  const PortalSurface& surface, std::array<glm::ivec3, PortalOpening::kMaxSupports>& cells, int& count)
{
    // The outer samples stop 0.01 short of the edges, so an opening flush with a block boundary
    // does not ask the neighbouring cell for support.
    static constexpr float kSampleX[5] = {-0.49f, -0.25f, 0.0f, 0.25f, 0.49f};
    static constexpr float kSampleY[7] = {-0.99f, -0.67f, -0.33f, 0.0f, 0.33f, 0.67f, 0.99f};
    count = 0;
    for (const float y : kSampleY)
        for (const float x : kSampleX) {
            const glm::vec3 s = c + r * x + u * y;
            const glm::ivec3 behind = floorCell(s - n * 0.035f);
            if (!surface.holdsPortal(surface.context, behind) || !surface.isClear(surface.context, floorCell(s + n * 0.035f)))
                return false;
            // Many samples share a block, and each block is stored once: a snapped opening on a
            // wall turns 35 samples into 2 cells.
            if (std::find(cells.begin(), cells.begin() + count, behind) != cells.begin() + count)
                continue;
            if (count == PortalOpening::kMaxSupports)
                return false;
            cells[static_cast<size_t>(count++)] = behind;
        }
    return true;
}

} // namespace

PortalPlacement placePortal(PortalOpening& out, int dim, const glm::ivec3& cell, const glm::ivec3& face,
                            const glm::vec3& hit, const glm::vec3& aim, const PortalSurface& surface,
                            const glm::vec3& upHint, PortalPlacementMode mode)
{
    // A zero face must be turned away here, because normalizing it below would divide by zero.
    if (surface.holdsPortal == nullptr || surface.isClear == nullptr || face == glm::ivec3(0))
        return PortalPlacement::Invalid;
    if (!surface.holdsPortal(surface.context, cell))
        return PortalPlacement::BadSurface;
    const glm::vec3 n = glm::normalize(glm::vec3(face));
    const bool snap = mode == PortalPlacementMode::BlockSnap;
    glm::vec3 u;
    if (snap)
        u = std::fabs(n.y) < 0.5f ? glm::vec3(0.0f, 1.0f, 0.0f) : horizontalAxisOf(aim);
    else
        u = projectedUp(n, aim, upHint);
    const glm::vec3 r = glm::normalize(glm::cross(u, n));
    const glm::vec3 planePoint = glm::vec3(cell) + glm::vec3(0.5f) + n * 0.5f;
    // Slides the hit along the normal onto the struck face. For cell (4, 2, 7) and face +x the
    // plane is x = 5, so a hit at (4.98, 2.3, 7.6) becomes (5, 2.3, 7.6).
    glm::vec3 p = hit - n * glm::dot(n, hit - planePoint);
    if (snap) {
        for (int k = 0; k < 3; ++k) {
            // Across its width the opening centres on the block; along its height it centres on
            // the nearest block boundary, so it covers two whole blocks. The hit above ends at (5,
            // 2, 7.5), spanning y 1 to 3.
            if (std::fabs(r[k]) > 0.5f)
                p[k] = static_cast<float>(cell[k]) + 0.5f;
            else if (std::fabs(u[k]) > 0.5f)
                p[k] = std::floor(hit[k] + 0.5f);
        }
    }
    // The search reaches 3 blocks along each axis when snapping and 8 * 0.25 = 2 blocks when free.
    const float step = snap ? 1.0f : 0.25f;
    // Reused for each candidate; only the first count entries belong to the current one.
    std::array<glm::ivec3, PortalOpening::kMaxSupports> cells{};
    int count = 0;
    for (const PlacementOffset& o : offsetsFor(mode)) {
        const glm::vec3 c = p + r * (step * static_cast<float>(o.a)) + u * (step * static_cast<float>(o.b));
        if (!fitCandidate(c, n, u, r, surface, cells, count))
            continue;
        PortalOpening placed;
        placed.open = 1;
        placed.dim = dim;
        placed.center = c;
        placed.normal = n;
        placed.up = u;
        placed.right = r;
        placed.cellLow = cells[0];
        placed.cellHigh = cells[0];
        for (int i = 0; i < count; ++i) {
            placed.supports[i] = cells[static_cast<size_t>(i)];
            placed.cellLow = glm::min(placed.cellLow, cells[static_cast<size_t>(i)]);
            placed.cellHigh = glm::max(placed.cellHigh, cells[static_cast<size_t>(i)]);
        }
        placed.supportCount = static_cast<uint8_t>(count);
        out = placed;
        return PortalPlacement::Placed;
    }
    return PortalPlacement::NoRoom;
}

PortalPlacement placePortalOnEntity(PortalOpening& out, int dim, uint32_t netId, const glm::vec3& entityPos,
                                    const glm::vec3& entitySize, const glm::vec3& hit, const glm::vec3& hitNormal,
                                    const glm::vec3& aim, const glm::vec3& upHint)
{
    if (netId == 0 || glm::dot(hitNormal, hitNormal) < 0.5f)
        return PortalPlacement::Invalid;
    const glm::vec3 n = glm::normalize(hitNormal);
    const glm::vec3 u = projectedUp(n, aim, upHint);
    const glm::vec3 r = glm::normalize(glm::cross(u, n));
    // The position is at the feet, so the box is centred on x and z but starts at entityPos.y.
    const glm::vec3 lo(entityPos.x - entitySize.x * 0.5f, entityPos.y, entityPos.z - entitySize.z * 0.5f);
    const glm::vec3 hi(entityPos.x + entitySize.x * 0.5f, entityPos.y + entitySize.y, entityPos.z + entitySize.z * 0.5f);
    const auto corners = [&](const glm::vec3& c) {
        return std::array<glm::vec3, 4>{c - r * 0.5f - u, c + r * 0.5f - u, c - r * 0.5f + u, c + r * 0.5f + u};
    };
    glm::vec3 c = hit;
    // Each pass moves the centre by a quarter of the summed corner corrections. An overhang on one
    // side involves two corners, so it halves each time: 0.32 past the inset limit shrinks to
    // 0.01, which the 0.015 inset absorbs. On a box too narrow for the opening, opposite corners
    // pull against each other and the check below refuses it.
    for (int pass = 0; pass < 5; ++pass) {
        glm::vec3 d(0.0f);
        for (const glm::vec3& k : corners(c))
            for (int a = 0; a < 3; ++a) {
                // The box's extent along the facing axis does not limit an opening lying on that
                // side.
                if (std::fabs(n[a]) > 0.5f)
                    continue;
                if (k[a] > hi[a] - 0.015f)
                    d[a] += hi[a] - 0.015f - k[a];
                else if (k[a] < lo[a] + 0.015f)
                    d[a] += lo[a] + 0.015f - k[a];
            }
        d -= n * glm::dot(d, n);
        c += d * 0.25f;
    }
    for (const glm::vec3& k : corners(c))
        for (int a = 0; a < 3; ++a)
            if (std::fabs(n[a]) <= 0.5f && (k[a] < lo[a] || k[a] > hi[a]))
                return PortalPlacement::NoRoom;
    PortalOpening placed;
    placed.open = 1;
    placed.dim = dim;
    placed.center = c;
    placed.normal = n;
    placed.up = u;
    placed.right = r;
    placed.cellLow = floorCell(c);
    placed.cellHigh = placed.cellLow;
    placed.anchorEntity = netId;
    // Kept relative to the feet, so the centre can be worked out again after the entity moves.
    placed.anchorOffset = c - entityPos;
    out = placed;
    return PortalPlacement::Placed;
}

} // namespace tevak2
