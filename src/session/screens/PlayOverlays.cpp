#include "session/screens/PlayOverlays.h"

#include "session/Session.h"

namespace tevak2 {

void closeDeathOverlays(Session& s)
{
    ScreenInputState& st = s.play.screens;
    st.catCreator.close();
    st.trade.close();
    st.jorvWheel.close();
    s.play.modeWheel.close();
    st.journal.close();
    st.achievements.close();
    st.viewer.close();
    st.stats.close();
    if (st.quick.active)
        closeQuickSearch(st.quick, s.world.inventory, s.world.now, false);
}

} // namespace tevak2
