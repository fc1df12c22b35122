#pragma once

// The Super Sucky Machine's vacuum. Declared with no effect until the side
// modes land: the carving ball is empty.

#include <glm/vec3.hpp>

#include <vector>

namespace tevak2::SuperSucky {

// The cells the vacuum swallows around its centre.
std::vector<glm::ivec3> carveCells(const glm::ivec3& centre);

} // namespace tevak2::SuperSucky
