#include "world/gen/DecorPasses.h"

namespace tevak2::decor {

// No ponds, oases, ice features, water plants or spring falls are made yet.
void pondCell(Stamper&, const WorldGen&, int, int, uint32_t)
{
}

void waterPlantColumn(Stamper&, const WorldGen&, int, int, uint32_t)
{
}

void desertOasis(Stamper&, const WorldGen&, uint32_t)
{
}

void purpleIceRing(Stamper&, const WorldGen&, uint32_t)
{
}

void purpleIceSpireCell(Stamper&, const WorldGen&, int, int, uint32_t)
{
}

void cliffSpringFalls(Stamper&, const WorldGen&, int, int)
{
}

} // namespace tevak2::decor
