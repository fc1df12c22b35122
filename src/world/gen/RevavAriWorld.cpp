#include "world/gen/WorldGen.h"

namespace tevak2 {

// The Revav Ari world's terrain is not generated yet: its chunks stay empty.
void WorldGen::generateRevavAri(Chunk&) const
{
}

} // namespace tevak2
