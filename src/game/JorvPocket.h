#pragma once

// Addresses and folders of Jorv pocket worlds. Declared with no effect until the
// portal guns land: no address is ever handed out and every pocket shares the
// dimension's own folder.

#include "world/DimId.h"

#include <cstdint>
#include <string>

namespace tevak2 {

// The pocket address for a world seed and a counter; 0 is no address.
inline uint32_t jorvPocketAddress(uint32_t seed, uint32_t counter)
{
    return 0;
}

// The save folder of the pocket with that address.
inline std::string jorvPocketDirectory(const std::string& worldFolder, uint32_t address)
{
    return dimDir(worldFolder, DimId::JorvPocket);
}

} // namespace tevak2
