// The pump shotgun's no-op bodies until the side modes land.

#include "game/sidemodes/Shotgun.h"

namespace tevak2 {

uint32_t tickShotgun(ShotgunState&, float /*dt*/, int32_t /*shells*/, int32_t /*slugs*/)
{
    return 0;
}

ShotgunPose shotgunPose(const ShotgunState&, float /*clock*/, float /*horizontalSpeed*/, bool /*aim*/)
{
    return {};
}

glm::vec3 shotgunJointOffset(const std::string& /*joint*/, const ShotgunState&, float /*clock*/)
{
    return glm::vec3(0.0f);
}

void shotgunBeginReload(ShotgunState&, int32_t /*shells*/, int32_t /*slugs*/) {}

bool shotgunCanFire(const ShotgunState&)
{
    return false;
}

void shotgunCancelReload(ShotgunState& s)
{
    s.reloading = false;
}

float shotgunSpreadRadians()
{
    return 0.0f;
}

} // namespace tevak2
