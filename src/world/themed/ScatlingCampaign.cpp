#include "world/themed/ScatlingCampaign.h"

namespace tevak2::ScatlingCampaign {

const char* raftUpgradeName(uint8_t bit)
{
    switch (bit) {
    case 1: return "storage rack";
    case 2: return "methane engine";
    case 4: return "harpoon";
    case 8: return "lantern";
    case 16: return "septic armor";
    case 32: return "dredging rig";
    default: return "unknown attachment";
    }
}

} // namespace tevak2::ScatlingCampaign
