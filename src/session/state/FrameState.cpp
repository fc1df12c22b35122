#include "session/state/FrameState.h"

namespace tevak2 {

void endRunAtOnce(FrameState& frame, int32_t status)
{
    frame.exitStatus = status;
    frame.endAtOnce = true;
}

} // namespace tevak2
