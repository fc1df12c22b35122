#include "game/portalguns/JorvPocket.h"

#include "util/Numeric.h"

#include <cstdio>

namespace tevak2 {

uint32_t jorvPocketAddress(uint32_t seed, uint32_t serial)
{
    return lowbias32(seed ^ 0xC137B00Bu ^ (serial * 0x9E3779B9u));
}

std::string jorvPocketDirectory(const std::string& base, uint32_t address)
{
    if (base.empty())
        return {}; // a world with no folder keeps no pocket folders
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08X", address);
    return base + "/DIM-JORV-" + digits;
}

} // namespace tevak2
