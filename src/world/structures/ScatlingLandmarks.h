#pragma once

// The Scatling world's fixed landmarks: the arrival dock at the origin, the
// Grand Purifier and the Great Clog's place, all from the world seed alone.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <functional>

namespace tevak2 {

class WorldGen;

namespace Structures {

glm::ivec3 scatlingDockTerminal();
glm::vec3 scatlingDockArrival();
// The dock's blocks in writing order (1646 puts), for restoring a dock in a
// world generated before it.
void stampScatlingDock(const std::function<void(int x, int y, int z, BlockId block)>& put);
// False, the output untouched, outside the Scatling world.
bool grandPurifierLocation(const WorldGen& gen, glm::ivec3& out);
// The Great Clog's place, which is the World Cup stadium's.
bool greatClogLocation(const WorldGen& gen, glm::ivec3& out);
bool worldCupStadiumLocation(const WorldGen& gen, glm::ivec3& out);

} // namespace Structures
} // namespace tevak2
