#include "world/gen/ThemedWorlds.h"

namespace tevak2 {

// The Scatling world's terrain is not generated yet: its chunks stay empty.
void ThemedWorldGenerator::scatling(Chunk& chunk) const
{
}

} // namespace tevak2
