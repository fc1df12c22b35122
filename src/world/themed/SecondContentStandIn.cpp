// The no-op bodies of the zones of The Second until they land.

#include "world/themed/SecondContent.h"

namespace tevak2 {

int SecondContent::zoneAt(uint32_t seed, int x, int z) { return 0; }

bool SecondContent::shelterAt(unsigned int seed, const glm::vec3& position)
{
    (void)seed;
    (void)position;
    return false;
}

uint8_t SecondContent::lootKindAt(uint32_t seed, const glm::ivec3& cell)
{
    return 0;
}

} // namespace tevak2
