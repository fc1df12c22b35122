#include "world/gen/WorldGen.h"

namespace tevak2 {

// The Jade world's terrain is not generated yet: its chunks stay empty.
void WorldGen::generateJade(Chunk&) const
{
}

} // namespace tevak2
