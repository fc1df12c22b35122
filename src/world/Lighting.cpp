#include "world/Lighting.h"

namespace tevak2 {

namespace Lighting {

void computeRegion(World& world, ChunkPos centre, int radius)
{
    // Filled by the light engine.
}

} // namespace Lighting

} // namespace tevak2
