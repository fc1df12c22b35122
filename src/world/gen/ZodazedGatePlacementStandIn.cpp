// The Zodazed's gate lookup, declared with no effect until its gate placement lands.

#include "world/gen/WorldGen.h"

namespace tevak2 {

bool WorldGen::zodazedLatteGateNear(int x, int z, int& gateX, int& gateZ, int& gateY) const
{
    (void)x;
    (void)z;
    gateX = gateZ = gateY = 0;
    return false;
}

} // namespace tevak2
