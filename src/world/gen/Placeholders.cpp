#include "world/gen/WorldGen.h"

// Neutral answers for queries whose own modules have not landed yet: each
// definition moves to its module's source when that module is written.

namespace tevak2 {

int WorldGen::themedSurfaceHeight(int, int) const
{
    return 64;
}

int WorldGen::zodazedTerrainHeight(int x, int z) const
{
    return surfaceHeight(x, z);
}

bool WorldGen::rudovovRegionAt(int, int) const
{
    return false;
}

bool WorldGen::jadeCityRegionAt(int, int) const
{
    return false;
}

Biome WorldGen::jadeLowlandBiomeAt(int, int) const
{
    return Biome::SakuraForest;
}

Biome WorldGen::weedBiomeAt(int, int) const
{
    return Biome::Weedlands;
}

void WorldGen::generateRickV2(Chunk&) const
{
}

} // namespace tevak2
