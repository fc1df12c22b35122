#include "world/gen/WorldGen.h"

#include "world/gen/RickGenome.h"

// Neutral answers for queries whose own modules have not landed yet: each
// definition moves to its module's source when that module is written.

namespace tevak2 {

void WorldGen::generateRickV2(Chunk&) const
{
}

RickColumn WorldGen::rickColumnAt(int, int, bool) const
{
    return RickColumn{};
}

} // namespace tevak2
