#pragma once

// The gateway frames a player builds: a lapis frame (the Zodazed gateway) and a
// lumenite frame (the way to Liminal Latte), each found from a cell inside it:
// a rectangle 2 to 21 cells wide and 3 to 21 high inside, corners included,
// upright along x or along z.

#include <glm/vec3.hpp>

#include <vector>

namespace tevak2 {

class World;

// The cells inside the lapis frame around start, column by column from the
// bottom up; empty when no frame encloses it.
std::vector<glm::ivec3> zodazedPortalInterior(const World&, const glm::ivec3&);

// The same for a lumenite frame.
std::vector<glm::ivec3> cirrusPortalInterior(const World&, const glm::ivec3&);

} // namespace tevak2
