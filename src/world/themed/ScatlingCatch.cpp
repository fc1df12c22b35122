#include "world/themed/ScatlingCatch.h"

#include "world/themed/ScatlingContent.h"

#include <cmath>

namespace tevak2::ScatlingContent {

// A cast is judged at the column its bobber floats over.
uint16_t fishingReward(uint32_t seed, const glm::vec3& at, uint32_t index)
{
    return fishingReward(seed, static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.z)), index);
}

} // namespace tevak2::ScatlingContent
