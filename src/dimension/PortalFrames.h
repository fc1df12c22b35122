#pragma once

// Lighting a portal in a frame the player built: the Inferno's obsidian frame
// and The Second's ring of twelve frames. Each returns the cells it turned into
// portal blocks, in write order; empty means nothing was lit or written.

#include <glm/vec3.hpp>

#include <vector>

namespace tevak2 {

class World;

namespace Portal {

// The cells lit in the obsidian frame around the cell; empty when it is no frame.
std::vector<glm::ivec3> igniteInferno(World& world, const glm::ivec3& cell);
// The cells opened in a ring of 12 frames around a clear 3 x 3 centre; empty otherwise.
std::vector<glm::ivec3> activateSecond(World& world, const glm::ivec3& cell);

// The frame search of igniteInferno in one vertical plane: false the x-y plane,
// true the y-z plane.
std::vector<glm::ivec3> tryPlane(World& world, const glm::ivec3& cell, bool planeYZ);

} // namespace Portal
} // namespace tevak2
