#include "world/gen/DecorPasses.h"

namespace tevak2::decor {

// No hairdryers, roadside stores, meme pillars or chip foundries are built yet.
void hairdryerCell(Stamper&, const WorldGen&, int, int, uint32_t)
{
}

void roadsideStoreCell(Stamper&, const WorldGen&, int, int, uint32_t)
{
}

void memePillar(Stamper&, const WorldGen&, int, int)
{
}

void chipFoundry(Stamper&, const WorldGen&, int, int)
{
}

} // namespace tevak2::decor
