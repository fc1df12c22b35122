#pragma once

// How a blast meets bodies: harm by distance, exposure of a box to the blast
// and whether a point is under water. Declared with no effect until the
// explosive system lands: no harm, no exposure, nothing submerged.

#include <glm/vec3.hpp>

namespace tevak2 {

class World;

namespace BlastPhysics {

bool submerged(const World& world, const glm::vec3& point);
// 0..1; 0 at or beyond the radius.
float harmFraction(float distance, float radius);
// 0..1: how much of the box the blast reaches.
float exposure(const World& world, const glm::vec3& centre, const glm::vec3& boxMin, const glm::vec3& boxMax);

} // namespace BlastPhysics
} // namespace tevak2
