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
uint32_t tickShotgun(ShotgunState&, float /*dt*/, int32_t /*shells*/, int32_t /*slugs*/);
// The shotgun's first-person pose: an offset, three rotations in degrees applied
// in order, and whether it is firing.
struct ShotgunPose {
    glm::vec3 offset{0.28f, -0.3f, -0.55f};
    glm::vec3 rotationDeg{0.0f};
    bool firing = false;
};
ShotgunPose shotgunPose(const ShotgunState&, float /*clock*/, float /*horizontalSpeed*/, bool /*aim*/);
glm::vec3 shotgunJointOffset(const std::string& /*joint*/, const ShotgunState&, float /*clock*/);
void shotgunBeginReload(ShotgunState&, int32_t /*shells*/, int32_t /*slugs*/);
bool shotgunCanFire(const ShotgunState&);
void shotgunCancelReload(ShotgunState& s);

// The pump shotgun's spread in radians: none, yet.
float shotgunSpreadRadians();

} // namespace tevak2
