#include "world/themed/TutorialWorld.h"

namespace tevak2 {

bool TutorialWorld::isSeed(uint32_t seed)
{
    return seed == kSeed || seed == kLegacySeed;
}

bool TutorialWorld::isBridgeBuildCell(const glm::ivec3& c)
{
    return c.y == 66 && c.z >= 15 && c.z <= 17 && c.x >= -2 && c.x <= 2;
}

bool TutorialWorld::inCampus(int x, int z)
{
    return x >= -96 && x <= 96 && z >= -48 && z <= 150;
}

// The campus layout is not built yet; chunks keep their generated terrain.
void TutorialWorld::stamp(const WorldGen&, Chunk&)
{
}

} // namespace tevak2
