#pragma once

// The Inferno round a point made into the rim of a ledge over a drop to a lava
// sea: lava up to y 30, open air above it, and a ledge of ashrock three blocks
// thick with its top at y 108 from `rim` columns east of the point on. A
// trip that leads to the point finds its nearest standing place on the rim.

#include "block/BlockId.h"
#include "world/World.h"

#include <glm/vec3.hpp>

#include <cmath>

namespace testsupport {

inline constexpr int kLedgeTop = 108;
inline constexpr int kLedgeReach = 17; // columns each way: past every landing a trip there looks for

inline void shapeInfernoLedge(tevak2::World& world, const glm::vec3& point, int rim)
{
    using tevak2::BlockId;
    const int cx = static_cast<int>(std::floor(point.x)), cz = static_cast<int>(std::floor(point.z));
    for (int z = cz - kLedgeReach; z <= cz + kLedgeReach; ++z)
        for (int x = cx - kLedgeReach; x <= cx + kLedgeReach; ++x)
            for (int y = 1; y <= 180; ++y) {
                const bool ledge = x >= cx + rim && y >= kLedgeTop - 2 && y <= kLedgeTop;
                world.setBlockWithState(x, y, z, y <= 30 ? BlockId::Lava : ledge ? BlockId::Ashrock : BlockId::Air,
                                        0);
            }
}

} // namespace testsupport
