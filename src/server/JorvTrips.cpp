/*
 * Plain functions over LevelData and a counter, without world state of their own. storeJorvReturn
 * fills the return fields on the way into a pocket and jorvHomeDestination reads them on the way
 * back, so both must agree on them.
 */
#include "server/JorvTrips.h"

#include "level/LevelData.h"
#include "world/DimId.h"

namespace tevak2 {

namespace {

constexpr float kOpenEnough = 0.8f;
constexpr double kCrossingGap = 1.0;
constexpr int kAddressTries = 64;

} // namespace

bool jorvCrossingReady(float openAmount, double now, double lastCrossing)
{
    return openAmount > kOpenEnough && now - lastCrossing > kCrossingGap;
}

JorvDestination jorvHomeDestination(const LevelData& level)
{
    JorvDestination d;
    // A stored dimension outside 0 to kDimCount - 1 counts as no return point, since the crossing
    // casts it to DimId; the defaults of d then stand.
    if (level.jorvReturnValid && level.jorvReturnDim >= 0 && level.jorvReturnDim < kDimCount) {
        d.dim = level.jorvReturnDim;
        d.pos = glm::dvec3(level.jorvReturnX, level.jorvReturnY, level.jorvReturnZ);
    }
    return d;
}

void storeJorvReturn(LevelData& level, int32_t dim, const glm::vec3& playerPos, const glm::vec3& portalNormal)
{
    const glm::vec3 at = playerPos + portalNormal * 2.0f;
    level.jorvReturnValid = true;
    level.jorvReturnDim = dim;
    level.jorvReturnX = at.x;
    level.jorvReturnY = at.y;
    level.jorvReturnZ = at.z;
}

uint32_t nextPocketAddress(uint32_t worldSeed, uint32_t& counter,
                           const std::function<uint32_t(uint32_t, uint32_t)>& addressOf)
{
    const uint32_t start = counter;
    for (int i = 0; i < kAddressTries; ++i) {
        // Raised before use: with counter 7 the first address tried comes from 8.
        ++counter;
        const uint32_t address = addressOf(worldSeed, counter);
        if (address != 0)
            return address;
    }
    counter = start;
    return 0;
}

} // namespace tevak2
