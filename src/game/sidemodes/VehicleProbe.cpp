/*
 * Samples ground heights around a vehicle to tell whether its way is blocked and to set its
 * height. Neither function moves the vehicle sideways, and the settling step writes pos.y and the
 * settled flag through references.
 */
#include "game/sidemodes/VehicleProbe.h"

#include "game/sidemodes/BusDrive.h"
#include "util/Numeric.h"

#include <algorithm>

namespace tevak2 {

bool vehicleBlockedAhead(const VehicleWorldProbe& probe, const glm::vec3& pos, const glm::vec3& next,
                         const glm::vec3& fwd, float speed, float reach, float maxRise, int yHint)
{
    const float h0 = probe.groundHeight(pos.x, pos.z, yHint);
    const glm::vec3 ahead = next + fwd * (speed < 0.0f ? -reach : reach);
    const float h1 = probe.groundHeight(ahead.x, ahead.z, yHint);
    const int px = floorToInt(ahead.x), pz = floorToInt(ahead.z), py = static_cast<int>(h1);
    // Both cells must be solid, so one solid cell at ground level does not block by itself.
    return h1 - h0 > maxRise || (probe.solidAt(px, py, pz) && probe.solidAt(px, py + 1, pz));
}

VehicleGround settleVehicleHeight(const VehicleWorldProbe& probe, glm::vec3& pos, bool& settled,
                                  const glm::vec3& fwd, float reach, int yHint, float rate, float dt)
{
    const glm::vec3 fp = pos + fwd * reach, bp = pos - fwd * reach;
    const VehicleGround g{probe.groundHeight(fp.x, fp.z, yHint), probe.groundHeight(bp.x, bp.z, yHint)};
    const float mid = probe.groundHeight(pos.x, pos.z, yHint);
    const float target = std::max({mid, g.front, g.back});
    if (!settled) {
        pos.y = target;
        settled = true;
    } else {
        // With rate 10 and dt 0.05 half the gap closes; the cap prevents overshooting on a long
        // step.
        pos.y += (target - pos.y) * std::min(rate * dt, 1.0f);
    }
    return g;
}

} // namespace tevak2
