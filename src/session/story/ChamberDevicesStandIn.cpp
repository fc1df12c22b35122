// The no-op bodies of the staged QA checks and the use press on a button until
// they land.

#include "session/story/ChamberDevices.h"

namespace tevak2 {

void chamberQaStaging(ActiveWorldRefs&, int /*chamber*/, double /*now*/)
{
}

bool pressChamberButton(ActiveWorldState&, const glm::ivec3& /*cell*/)
{
    return false;
}

} // namespace tevak2
