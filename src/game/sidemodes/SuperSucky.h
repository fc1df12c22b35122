#pragma once

// The Super Sucky Machine's vacuum: the ball of cells it swallows when placed.

#include <glm/vec3.hpp>

#include <vector>

namespace tevak2::SuperSucky {

// The 81 cells within squared distance 6 (each axis within 2) of the centre,
// dy outermost, then dz, then dx, each from -2 up.
std::vector<glm::ivec3> carveCells(const glm::ivec3& centre);

} // namespace tevak2::SuperSucky
