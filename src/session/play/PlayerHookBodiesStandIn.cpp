// The no-op hook bodies of the player controller until they land.

#include "session/play/PlayerHookBodies.h"

namespace tevak2 {

void impactBody(Session&, float /*speed*/)
{
}

void portalFrameUseBody(Session&, const glm::ivec3& /*cell*/, int32_t /*kind*/)
{
}

int32_t pickEntityBody(Session&, const glm::vec3& /*eye*/, const glm::vec3& /*dir*/, float /*reach*/)
{
    return -1;
}

bool useBlockBody(Session&, const glm::ivec3& /*cell*/, BlockId /*block*/)
{
    return false;
}

void creativePickBody(Session&, int32_t /*entity*/)
{
}

bool openTierViewerBody(Session&, BlockId /*block*/)
{
    return false;
}

bool useItemBody(Session&, int32_t /*entity*/)
{
    return false;
}

void attackEntityBody(Session&, int32_t /*entity*/, float /*damage*/, const glm::vec3& /*knockback*/, bool /*critical*/,
                      bool /*sweep*/)
{
}

PlayerController::SolGrabTarget solGrabTargetBody(Session&, const glm::vec3& /*origin*/, const glm::vec3& /*dir*/,
                                                  float /*reach*/)
{
    return {};
}

uint32_t solGrabBody(Session&, int32_t /*entity*/)
{
    return 0;
}

bool solCarryBody(Session&, uint32_t /*netId*/, const glm::vec3& /*hands*/, float /*facingYaw*/)
{
    return false;
}

void solReleaseBody(Session&, uint32_t /*netId*/, const glm::vec3& /*vel*/, bool /*thrown*/)
{
}

void blockSmashedBody(Session&, const glm::ivec3& /*cell*/, BlockId /*block*/, uint8_t /*state*/)
{
}

void blockThrownBody(Session&, const glm::vec3& /*from*/, const glm::vec3& /*vel*/, BlockId /*block*/)
{
}

void puffBody(Session&)
{
}

void ateBody(Session&, uint16_t /*item*/)
{
}

} // namespace tevak2
