#include "world/structures/Structures.h"

#include <cmath>

namespace tevak2::Structures {

// No structure kinds exist yet: nothing is stamped and no site blocks decoration.
void stamp(const WorldGen&, Chunk&)
{
}

bool nearSurfaceStructure(const WorldGen&, int, int, int)
{
    return false;
}

glm::ivec3 boymoderHutCenter(const glm::ivec3& village, int index)
{
    const double a = index * 1.0471976 + 0.26;
    return {village.x + static_cast<int>(std::lround(11.0 * std::cos(a))), village.y,
            village.z + static_cast<int>(std::lround(11.0 * std::sin(a)))};
}

} // namespace tevak2::Structures
