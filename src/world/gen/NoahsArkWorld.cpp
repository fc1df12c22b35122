#include "world/gen/WorldGen.h"

namespace tevak2 {

// The ark world is not generated yet: its chunks stay empty.
void WorldGen::generateNoahsArk(Chunk&) const
{
}

} // namespace tevak2
