// The vacuum's no-op body until the side modes land.

#include "game/sidemodes/SuperSucky.h"

namespace tevak2::SuperSucky {

std::vector<glm::ivec3> carveCells(const glm::ivec3& centre)
{
    return {};
}

} // namespace tevak2::SuperSucky
