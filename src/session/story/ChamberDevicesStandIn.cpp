// The no-op body of the use press on a button until it lands.

#include "session/story/ChamberDevices.h"

namespace tevak2 {

bool pressChamberButton(ActiveWorldState&, const glm::ivec3& /*cell*/)
{
    return false;
}

} // namespace tevak2
