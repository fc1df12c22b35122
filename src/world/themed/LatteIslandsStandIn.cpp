// The no-op bodies of the islands' landmarks until they land.

#include "world/themed/LatteIslands.h"

namespace tevak2 {

const char* latte::islandNameAt(int, int)
{
    return nullptr;
}

latte::MapBounds latte::mapBounds()
{
    return {};
}

glm::ivec3 latte::cageCenter(uint32_t)
{
    return glm::ivec3(0);
}

glm::ivec3 latte::cageLockPos(uint32_t)
{
    return glm::ivec3(0);
}

} // namespace tevak2
