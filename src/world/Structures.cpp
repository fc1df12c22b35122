#include "world/Structures.h"

namespace tevak2::Structures {

// No structure kinds exist yet: nothing is stamped and no site blocks decoration.
void stamp(const WorldGen&, Chunk&)
{
}

bool nearSurfaceStructure(const WorldGen&, int, int, int)
{
    return false;
}

} // namespace tevak2::Structures
