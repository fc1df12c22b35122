#include "session/state/PlayState.h"

#include "session/state/ModeGuide.h"

namespace tevak2 {

bool miniGameRuns(const ScreenInputState& st)
{
    return st.school.open() || st.pong.active || st.worldCup.open();
}

bool pageScreenOpen(const ScreenInputState& st, const ModeGuideState& guide)
{
    return st.stats.isOpen() || st.achievements.isOpen() || st.viewer.isOpen() || st.journal.isOpen() ||
           st.bookcasePage || guide.open;
}

int32_t pollutionPhase(int32_t points)
{
    return points <= 1000 ? 1 : points <= 2000 ? 2 : 3;
}

} // namespace tevak2
