#include "world/themed/ScatlingContent.h"

#include "world/gen/WorldGen.h"

namespace tevak2::ScatlingContent {

// The sea's biome map is not built yet: the whole world is its open sea.
Biome biomeAt(uint32_t, int, int)
{
    return Biome::PoopSea;
}

} // namespace tevak2::ScatlingContent
