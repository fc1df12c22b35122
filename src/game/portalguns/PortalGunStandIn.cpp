// The portal gun's no-op bodies until it lands.

#include "game/portalguns/PortalGun.h"

namespace tevak2 {

void firePortalShot(int portal, const glm::vec3& origin, const glm::vec3& direction) {}

bool portalPeek(const PortalOpening& o, const glm::vec3& eye, const glm::vec3& front, float reach)
{
    return false;
}

bool portalContains(const PortalOpening& o, const glm::vec3& p, float margin)
{
    return false;
}

bool portalStraddling(const PortalOpening& o, const glm::vec3& position, const glm::vec3& size)
{
    return false;
}

// A zero plane evaluates to 0 for every point, so it tells no front from back.
glm::vec4 portalClipPlane(const PortalOpening& o)
{
    return glm::vec4(0.0f);
}

// The near plane stays where proj has it, whatever plane is passed.
glm::mat4 portalObliqueProjection(const glm::mat4& proj, const glm::mat4& view, const glm::vec4& plane)
{
    return proj;
}

// The pose comes back untouched, so a shot gives no kick and the base swing is kept.
HandPose portalFirePose(HandPose base, float /*sinceShot*/, PortalColor)
{
    return base;
}

HeldGun heldGunOf(uint16_t item)
{
    return HeldGun::None;
}

bool portalTravelAllowed(const PortalGunState&)
{
    return true;
}

const char* liquidModeName(uint8_t mode)
{
    return "";
}

glm::vec3 liquidModeColor(uint8_t mode)
{
    return glm::vec3(1.0f);
}

CarryHold carriedHoldPoint(const World& world, const std::array<PortalPair, 9>& pairs, int32_t dim, const glm::vec3& eye,
                           const glm::vec3& dir, float distance)
{
    // The full distance is used whatever blocks or openings lie on the way, and the sight origin
    // is the eye itself.
    return {eye + dir * distance, eye};
}

// The result is empty for every input, so a caller has to cope with a prop that finds no place.
std::optional<glm::vec3> findPropDropSpot(const World& world, const glm::vec3& wanted, const glm::vec3& size,
                                          const AABB& body, const glm::vec3& sightFrom, const DropBounds* bounds)
{
    return std::nullopt;
}

} // namespace tevak2
