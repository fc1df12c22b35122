// The no-op bodies of burning bodies until they land.

#include "world/dynamics/Burning.h"

namespace tevak2 {

bool isFireImmune(EntityType type)
{
    return false;
}

int tickBurning(float& burnTime, float& burnTick, float dt, bool inLiquid, bool rainExposed)
{
    return 0;
}

} // namespace tevak2
