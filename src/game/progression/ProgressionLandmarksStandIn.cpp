// The gate landmarks' no-op bodies until the gate progression lands.

#include "game/progression/ProgressionLandmarks.h"

namespace tevak2 {

ArkProgression::Site ProgressionLandmarks::locateArkReturn(Dimension&)
{
    return {};
}

std::vector<ProgressionLandmarks::Placement> ProgressionLandmarks::edits(const ArkProgression::State&, DimId, bool)
{
    return {};
}

} // namespace tevak2
