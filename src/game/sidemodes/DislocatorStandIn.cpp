// The dislocator's no-op bodies until the side modes land.

#include "game/sidemodes/Dislocator.h"

namespace tevak2 {

DislocatorPose dislocatorPose(const DislocatorState&, float /*now*/)
{
    return {};
}

void dislocatorEquip(DislocatorState& s)
{
    s.equipped = true;
}

uint64_t tickDislocator(DislocatorState&, const DislocatorInput&)
{
    return 0;
}

} // namespace tevak2
