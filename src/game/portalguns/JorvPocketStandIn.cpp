// The Jorv pockets' no-op bodies until the portal guns land.

#include "game/portalguns/JorvPocket.h"

namespace tevak2 {

uint32_t jorvPocketAddress(uint32_t seed, uint32_t counter)
{
    return 0;
}

std::string jorvPocketDirectory(const std::string& worldFolder, uint32_t address)
{
    return dimDir(worldFolder, DimId::JorvPocket);
}

JorvBias jorvTuningBias(const std::vector<JorvSample>& samples)
{
    return {};
}

} // namespace tevak2
