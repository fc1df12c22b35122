/*
 * Checks an opening's fields one after another and rejects it at the first that breaks a rule; a
 * closed opening passes without its other fields being read.
 */
#include "collision/PortalOpening.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr float kOpeningAxisSlack = 0.002f;

bool openingFinite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool openingUnit(const glm::vec3& v)
{
    return openingFinite(v) && std::abs(glm::length(v) - 1.0f) <= kOpeningAxisSlack;
}

} // namespace

bool validPortalOpening(const PortalOpening& o)
{
    if (!o.open)
        return true;
    if (o.dim < 0 || o.dim >= 15 || o.dim == 6)
        return false;
    const glm::vec3& c = o.center;
    // Finiteness comes first because comparisons with NaN are false and would let it through the
    // range tests.
    if (!openingFinite(c) || std::abs(c.x) > 10000000.0f || std::abs(c.z) > 10000000.0f || c.y < 0.0f || c.y > 256.0f)
        return false;
    if (!openingUnit(o.normal) || !openingUnit(o.up) || !openingFinite(o.right))
        return false;
    // Matching up x normal also settles right's length and direction, so right needs only a
    // finiteness test above.
    if (glm::length(o.right - glm::cross(o.up, o.normal)) > kOpeningAxisSlack ||
        std::abs(glm::dot(o.up, o.normal)) > kOpeningAxisSlack)
        return false;
    if (!openingFinite(o.anchorOffset) || o.supportCount > PortalOpening::kMaxSupports)
        return false;
    // The count was bounded above, so the index stays inside the array.
    for (uint8_t i = 0; i < o.supportCount; ++i)
        if (glm::length(glm::vec3(o.supports[i]) + glm::vec3(0.5f) - c) > 3.0f)
            return false;
    return true;
}

} // namespace tevak2
