#include "world/gen/WorldGen.h"

namespace tevak2 {

// The nether's caverns are not generated yet: its chunks stay empty.
void WorldGen::generateNether(Chunk&) const
{
}

} // namespace tevak2
