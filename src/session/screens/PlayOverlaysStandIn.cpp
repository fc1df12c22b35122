// The no-op body of the later overlays until those screens land; the crafting
// viewer is real and closes here.

#include "session/screens/PlayOverlays.h"

#include "session/Session.h"

namespace tevak2 {

void closeDeathOverlays(Session& s)
{
    s.play.screens.viewer.close();
}

} // namespace tevak2
