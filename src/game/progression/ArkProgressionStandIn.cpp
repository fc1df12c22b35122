// The gate's site, reward and compass rules: declared with no effect until the
// gate's sites and encounter land.

#include "game/progression/ArkProgression.h"

namespace tevak2 {

int ArkProgression::socketAt(const Site&, const glm::vec3&)
{
    return -1;
}

bool ArkProgression::rewardDue(const State&, bool levelRewardBit)
{
    return false;
}

ArkProgression::State ArkProgression::withReward(const State& s)
{
    return s;
}

std::string ArkProgression::compassLine(Target, int32_t targetDim, const glm::ivec3&, int32_t playerDim, const glm::vec3&)
{
    return {};
}

} // namespace tevak2
