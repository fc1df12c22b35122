#pragma once

// The neighbour orders the fluid's rules walk, shared by its source files.

#include <glm/vec3.hpp>

namespace tevak2 {

// +x, -x, +z, -z.
inline constexpr glm::ivec3 kDirs4[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
// The cell itself, +y, -y, +x, -x, +z, -z.
inline constexpr glm::ivec3 kDirs7[7] = {{0, 0, 0}, {0, 1, 0},  {0, -1, 0}, {1, 0, 0},
                                              {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

} // namespace tevak2
