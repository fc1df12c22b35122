// The no-op body of the later overlays until those screens land; the stats and
// the achievements, which have, close already.

#include "session/screens/PlayOverlays.h"

#include "session/Session.h"

namespace tevak2 {

void closeDeathOverlays(Session& s)
{
    s.play.screens.viewer.close();
    s.play.screens.stats.close();
    s.play.screens.achievements.close();
}

} // namespace tevak2
