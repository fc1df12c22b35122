#include "world/gen/WorldGen.h"

namespace tevak2 {

// The Zodazed world's terrain is not generated yet: its chunks stay empty.
void WorldGen::generateZodazed(Chunk&) const
{
}

} // namespace tevak2
