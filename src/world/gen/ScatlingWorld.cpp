#include "world/gen/WorldGen.h"

namespace tevak2 {

// The Scatling world's terrain is not generated yet: its chunks stay empty.
void WorldGen::generatePoop(Chunk&) const
{
}

} // namespace tevak2
