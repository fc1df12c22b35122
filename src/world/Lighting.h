#pragma once

#include "world/ChunkPos.h"

namespace tevak2 {

class World;

namespace Lighting {
// Recomputes the light of the loaded chunks within radius of centre and
// carries it across their borders.
void computeRegion(World& world, ChunkPos centre, int radius);
} // namespace Lighting

} // namespace tevak2
