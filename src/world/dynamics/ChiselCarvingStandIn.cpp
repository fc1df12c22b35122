// The no-op bodies of carving until it lands.

#include "world/dynamics/ChiselCarving.h"

namespace tevak2::Chisel {

bool chiselable(BlockId block)
{
    return false;
}

BitHit raycast(const BitVolume& volume, const glm::vec3& origin, const glm::vec3& dir, float maxT)
{
    return {};
}

StrokeResult stroke(World& world, const Target& target, BlockId block, bool fill)
{
    return {};
}

} // namespace tevak2::Chisel
