#include "world/gen/ThemedWorlds.h"

namespace tevak2 {

// The Zodazed world's terrain is not generated yet: its chunks stay empty.
void ThemedWorldGenerator::zodazed(Chunk& chunk) const
{
}

} // namespace tevak2
