#include "world/gen/WorldGen.h"

namespace tevak2 {

// The Weed world's terrain is not generated yet: its chunks stay empty.
void WorldGen::generateWeed(Chunk&) const
{
}

} // namespace tevak2
