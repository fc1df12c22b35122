// The no-op bodies of the gateway frame finders until they land.

#include "world/themed/GatewayFrames.h"

namespace tevak2 {

std::vector<glm::ivec3> zodazedPortalInterior(const World&, const glm::ivec3&)
{
    return {};
}

std::vector<glm::ivec3> cirrusPortalInterior(const World&, const glm::ivec3&)
{
    return {};
}

} // namespace tevak2
