#pragma once

// The pump shotgun of the side modes. Declared with no effect until the side
// modes land: nothing is ever loaded, pumped or fired.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

struct ShotgunState {
    int32_t loaded = 0;  // rounds in the magazine
    bool reloading = false;
    bool operator==(const ShotgunState&) const = default;
};

// One pass of the shotgun: bit 0 pump sound, bit 8 a round was loaded, bit 16
// that round was a slug.
inline uint32_t tickShotgun(ShotgunState&, float /*dt*/, int32_t /*shells*/, int32_t /*slugs*/)
{
    return 0;
}
// The shotgun's first-person pose: an offset, three rotations in degrees applied
// in order, and whether it is firing.
struct ShotgunPose {
    glm::vec3 offset{0.28f, -0.3f, -0.55f};
    glm::vec3 rotationDeg{0.0f};
    bool firing = false;
};
inline ShotgunPose shotgunPose(const ShotgunState&, float /*clock*/, float /*horizontalSpeed*/, bool /*aim*/)
{
    return {};
}
inline glm::vec3 shotgunJointOffset(const std::string& /*joint*/, const ShotgunState&, float /*clock*/)
{
    return glm::vec3(0.0f);
}
inline void shotgunBeginReload(ShotgunState&, int32_t /*shells*/, int32_t /*slugs*/) {}
inline bool shotgunCanFire(const ShotgunState&)
{
    return false;
}
inline void shotgunCancelReload(ShotgunState& s)
{
    s.reloading = false;
}

} // namespace tevak2
