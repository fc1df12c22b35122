// The no-op bodies of blast physics until the explosive system lands.

#include "world/dynamics/BlastPhysics.h"

namespace tevak2::BlastPhysics {

bool submerged(const World&, const glm::vec3&) { return false; }

float harmFraction(float, float) { return 0.0f; }

float exposure(const World&, const glm::vec3&, const glm::vec3&, const glm::vec3&) { return 0.0f; }

} // namespace tevak2::BlastPhysics
