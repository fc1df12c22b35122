#include "world/gen/WorldGen.h"

namespace tevak2 {

// The small world kinds are not generated yet: their chunks stay empty.
void WorldGen::generateEnd(Chunk&) const
{
}

void WorldGen::generateSkyblock(Chunk&) const
{
}

void WorldGen::generateSkygridWorld(Chunk&) const
{
}

void WorldGen::generateSuperflat(Chunk&) const
{
}

void WorldGen::generateDungeon(Chunk&) const
{
}

} // namespace tevak2
