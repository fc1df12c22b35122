#include "world/gen/DecorPasses.h"

namespace tevak2::decor {

// No hairdryers or roadside stores are built yet.
void hairdryerCell(Stamper&, const WorldGen&, int, int, uint32_t)
{
}

void roadsideStoreCell(Stamper&, const WorldGen&, int, int, uint32_t)
{
}

} // namespace tevak2::decor
