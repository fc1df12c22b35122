// The Scatling sea's catch until the sewer loot lands.

#include "world/themed/ScatlingCatch.h"

namespace tevak2::ScatlingContent {

uint16_t fishingReward(uint32_t /*seed*/, const glm::vec3& /*at*/, uint32_t /*index*/)
{
    return 512;
}

} // namespace tevak2::ScatlingContent
