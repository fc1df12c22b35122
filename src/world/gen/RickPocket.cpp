#include "world/gen/WorldGen.h"

namespace tevak2 {

// Legacy Rick pockets are not generated yet: their chunks stay empty.
void WorldGen::generateRickPocket(Chunk&) const
{
}

} // namespace tevak2
