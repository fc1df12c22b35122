// The Jorv shot's no-op bodies until the portal guns land.

#include "game/portalguns/JorvPortalShot.h"

namespace tevak2 {

void JorvPortalShot::fire(const glm::vec3& origin, const glm::vec3& direction, int32_t dimId, bool homeShot, float power) {}

int JorvPortalShot::tick(World& w, float dt)
{
    return 0;
}

} // namespace tevak2
