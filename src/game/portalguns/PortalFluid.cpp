/*
 * Tests fluid cells and moving points against openings by projecting them onto each opening's
 * normal, right and up vectors, which gives the distance from the plane and the position within
 * it.
 */
#include "game/portalguns/PortalFluid.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

float absSum(const glm::vec3& v)
{
    return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
}

bool insideOval(const PortalOpening& o, const glm::vec3& q)
{
    return std::fabs(glm::dot(q - o.center, o.right)) <= 0.5f &&
           std::fabs(glm::dot(q - o.center, o.up)) <= 1.0f;
}

} // namespace

int portalFluidEntrance(const PortalPair& pair, int32_t dim, const glm::ivec3& cell, uint32_t address)
{
    if (!pair.p[0].open || !pair.p[1].open)
        return -1;
    if (pair.p[0].anchorEntity != 0 || pair.p[1].anchorEntity != 0)
        return -1;
    const glm::vec3 p = glm::vec3(cell) + glm::vec3(0.5f);
    for (int k = 0; k < 2; ++k) {
        const PortalOpening& o = pair.p[k];
        if (o.dim != dim || (o.address != 0 && o.address != address))
            continue;
        const float b = glm::dot(p - o.center, o.normal);
        // Half the cell's extent along the normal plus a tolerance: 0.501 for an axis-aligned unit
        // normal, about 0.708 at 45 degrees.
        const float h = absSum(o.normal) * 0.5f + 0.001f;
        if (!(b > 1e-4f && b <= h))
            continue;
        const glm::vec3 q = p - o.normal * b;
        // The box is widened by the cell's own half extent, so a cell overlapping just the edge
        // counts.
        if (std::fabs(glm::dot(q - o.center, o.right)) <= absSum(o.right) * 0.5f + 0.5f + 0.001f &&
            std::fabs(glm::dot(q - o.center, o.up)) <= absSum(o.up) * 0.5f + 1.0f + 0.001f)
            return k;
    }
    return -1;
}

bool portalCrossed(const PortalOpening& o, const glm::vec3& from, const glm::vec3& to, float& t)
{
    if (!o.open)
        return false;
    const float da = glm::dot(from - o.center, o.normal);
    const float db = glm::dot(to - o.center, o.normal);
    if (!(da > 0.0f) || !(db <= 0.0f))
        return false;
    // Distances 0.3 and -0.1 give t = 0.75. t is written even if the oval test then fails.
    t = da - db > 1e-6f ? da / (da - db) : 0.0f;
    return insideOval(o, from + (to - from) * t);
}

} // namespace tevak2
