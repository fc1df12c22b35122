// The no-op portal frames until they land.

#include "dimension/PortalFrames.h"

namespace tevak2::Portal {

std::vector<glm::ivec3> igniteInferno(World&, const glm::ivec3&)
{
    return {};
}

std::vector<glm::ivec3> activateSecond(World&, const glm::ivec3&)
{
    return {};
}

} // namespace tevak2::Portal
