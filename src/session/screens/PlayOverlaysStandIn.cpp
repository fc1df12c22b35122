// The no-op body of the later overlays until those screens land.

#include "session/screens/PlayOverlays.h"

namespace tevak2 {

void closeDeathOverlays(Session&)
{
}

} // namespace tevak2
