// The no-op body of the chest loot lookup until the loot kind of a chest position lands.

#include "world/structures/Structures.h"

namespace tevak2 {

uint8_t Structures::lootKindAt(const WorldGen& gen, const glm::ivec3& cell)
{
    return 0;
}

} // namespace tevak2
