/*
 * Lists the cells of a rounded ball around a centre, from the lowest layer up.
 */
#include "game/sidemodes/SuperSucky.h"

namespace tevak2::SuperSucky {

std::vector<glm::ivec3> carveCells(const glm::ivec3& centre)
{
    std::vector<glm::ivec3> cells;
    // Exactly 81 offsets have a squared length of 6 or less, so the vector never regrows.
    cells.reserve(81);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dz = -2; dz <= 2; ++dz)
            for (int dx = -2; dx <= 2; ++dx)
                if (dx * dx + dy * dy + dz * dz <= 6)
                    cells.push_back(centre + glm::ivec3(dx, dy, dz));
    return cells;
}

} // namespace tevak2::SuperSucky
