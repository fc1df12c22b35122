#include "world/gen/ThemedWorlds.h"

namespace tevak2 {

// The Revav Ari world's terrain is not generated yet: its chunks stay empty.
void ThemedWorldGenerator::revavAri(Chunk& chunk) const
{
}

} // namespace tevak2
