// The no-op bodies of the side modes' hand weapons until the side modes land.

#include "session/play/SideModeWeapons.h"

namespace tevak2 {

void shotgunShotStep(Session&)
{
}

void dislocationStep(Session&)
{
}

} // namespace tevak2
