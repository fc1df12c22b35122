// The no-op bodies of the test-chamber devices until they land.

#include "session/story/ChamberDevices.h"

namespace tevak2 {

void chamberButtons(ActiveWorldRefs&, int /*chamber*/)
{
}

void chamberQaStaging(ActiveWorldRefs&, int /*chamber*/, double /*now*/)
{
}

void chamberDevices(ActiveWorldRefs&, int /*chamber*/, double /*now*/, float /*dt*/)
{
}

void chamberGlowBoxes(ActiveWorldRefs&, int /*chamber*/, double /*now*/)
{
}

bool pressChamberButton(ActiveWorldState&, const glm::ivec3& /*cell*/)
{
    return false;
}

} // namespace tevak2
