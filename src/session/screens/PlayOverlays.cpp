/*
 * Ends the open overlays on the play state, leaving the hotbar search for last.
 */
#include "session/screens/PlayOverlays.h"

#include "inventory/Inventory.h"
#include "session/state/PlayState.h"
#include "ui/QuickHotbarSearch.h"

namespace tevak2 {

void closeDeathOverlays(PlayState& play, Inventory& inventory, double now)
{
    ScreenInputState& st = play.screens;
    st.catCreator.close();
    st.trade.close();
    st.jorvWheel.close();
    play.modeWheel.close();
    st.journal.close();
    st.achievements.close();
    st.viewer.close();
    st.stats.open = false;
    // Closing the search is handed the inventory, so it is skipped when no search is active.
    if (st.quick.active)
        closeQuickSearch(st.quick, inventory, now, false);
}

} // namespace tevak2
