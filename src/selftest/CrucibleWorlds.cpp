#include "selftest/CrucibleWorlds.h"

#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"

#include <algorithm>

namespace tevak2 {

void buildCrucibleChamber(World& world, int k)
{
    const crucible::Chamber& c = crucible::chamber(k);
    for (int y = std::max(c.lo.y, 0); y <= std::min(c.hi.y, 255); ++y)
        for (int z = c.lo.z; z <= c.hi.z; ++z)
            for (int x = c.lo.x; x <= c.hi.x; ++x) {
                uint8_t state = 0;
                const uint16_t b = crucible::blockAt(x, y, z, state);
                if (b != 0)
                    world.setBlockWithState(x, y, z, static_cast<BlockId>(b), state);
            }
}

} // namespace tevak2
