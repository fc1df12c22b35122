#include "world/gen/DecorPasses.h"

namespace tevak2::decor {

// No ores or Ohio underground features are placed yet.
void oreVeins(Stamper&, DecorStream&)
{
}

void uraniumDeposits(Stamper&, const WorldGen&, DecorStream&)
{
}

void ohioMemeOre(Stamper&, const WorldGen&, DecorStream&)
{
}

void ohioCaveFloorColumn(Stamper&, const WorldGen&, int, int)
{
}

void ohioCavernCell(Stamper&, const WorldGen&, int, int, uint32_t)
{
}

void ohioSinkholeCell(Stamper&, const WorldGen&, int, int, uint32_t)
{
}

} // namespace tevak2::decor
