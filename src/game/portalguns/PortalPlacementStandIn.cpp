// Portal placement's no-op body until the portal gun lands.

#include "game/portalguns/PortalPlacement.h"

namespace tevak2 {

PortalPlacement placePortal(PortalOpening& out, int dim, const glm::ivec3& cell, const glm::ivec3& face,
                            const glm::vec3& hit, const glm::vec3& aim, const PortalSurface& surface,
                            const glm::vec3& upHint, PortalPlacementMode mode)
{
    return PortalPlacement::Invalid;
}

} // namespace tevak2
