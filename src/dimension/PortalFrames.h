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
// The same search without writing: the opening's cells, counting cells already
// lit as opening when lit is set; empty when the cell is in no closed frame.
std::vector<glm::ivec3> infernoOpening(const World& world, const glm::ivec3& cell, bool planeYZ, bool lit);

// Whether the cell lies in the opening of a whole frame, in either plane, that
// holds nothing but air and cells already lit: a lit frame's cells one by one.
bool infernoFrameAround(const World& world, const glm::ivec3& cell);
// Whether the cell is one of the nine opening cells of a whole ring of twelve
// frames whose opening holds nothing but air and cells already opened.
bool secondRingAround(const World& world, const glm::ivec3& cell);

} // namespace Portal
} // namespace tevak2
