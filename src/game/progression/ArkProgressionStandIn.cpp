// The encounter's reward rules: declared with no effect until the gate's
// encounter lands.

#include "game/progression/ArkProgression.h"

namespace tevak2 {

bool ArkProgression::rewardDue(const State&, bool levelRewardBit)
{
    return false;
}

ArkProgression::State ArkProgression::withReward(const State& s)
{
    return s;
}

} // namespace tevak2
