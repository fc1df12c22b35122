#include "world/gen/WorldGen.h"

#include "world/gen/JorvGenome.h"

// Neutral answers for queries whose own modules have not landed yet: each
// definition moves to its module's source when that module is written.

namespace tevak2 {

void WorldGen::generateJorvV2(Chunk&) const
{
}

JorvColumn WorldGen::jorvColumnAt(int, int, bool) const
{
    return JorvColumn{};
}

} // namespace tevak2
