#include "world/gen/DecorPasses.h"

namespace tevak2::decor {

// No trees, bushes, stumps or boulders are planted yet.
void treeCell(Stamper&, const WorldGen&, int, int, uint32_t)
{
}

void shrubCell(Stamper&, const WorldGen&, int, int, uint32_t)
{
}

} // namespace tevak2::decor
