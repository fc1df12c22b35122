#pragma once

// The ground check the car and the bus share before they move.

#include <glm/vec3.hpp>

namespace tevak2 {

struct VehicleWorldProbe;

// True when the ground reach ahead of next (behind it when reversing) rises more
// than maxRise above the ground under pos, or a two-high wall stands there.
bool vehicleBlockedAhead(const VehicleWorldProbe& probe, const glm::vec3& pos, const glm::vec3& next,
                         const glm::vec3& fwd, float speed, float reach, float maxRise, int yHint);

// The ground reach ahead of the body and behind it.
struct VehicleGround {
    float front = 0.0f;
    float back = 0.0f;
};

// The body rests on the highest ground under its middle and reach ahead and
// behind: at once on the first step, then eased at `rate` per second.
VehicleGround settleVehicleHeight(const VehicleWorldProbe& probe, glm::vec3& pos, bool& settled,
                                  const glm::vec3& fwd, float reach, int yHint, float rate, float dt);

} // namespace tevak2
