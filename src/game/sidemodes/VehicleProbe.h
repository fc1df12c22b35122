#pragma once

// The ground check the car and the bus share before they move.

#include <glm/vec3.hpp>

namespace tevak2 {

struct VehicleWorldProbe;

// True when the ground reach ahead of next (behind it when reversing) rises more
// than maxRise above the ground under pos, or a two-high wall stands there.
bool vehicleBlockedAhead(const VehicleWorldProbe& probe, const glm::vec3& pos, const glm::vec3& next,
                         const glm::vec3& fwd, float speed, float reach, float maxRise, int yHint);

} // namespace tevak2
