/*
 * Records the new mode for the guide and the HUD, then picks the full guide, the three-second
 * action bar or neither.
 */
#include "session/state/ModeGuide.h"

#include "entity/Player.h"
#include "server/Args.h"
#include "settings/Settings.h"

namespace tevak2 {

void switchGameMode(ModeGuideState& guide, GameMode mode, bool forced, const Args& args, const Settings& settings,
                    double now)
{
    const int32_t previous = guide.guideMode;
    const auto m = static_cast<int32_t>(mode);
    guide.guideMode = guide.hudMode = m;
    if (forced) {
        guide.actionBarUntil = 0.0;
        guide.open = false;
    }
    // The modes are already stored here, so suppressing the guide still leaves the HUD's mode
    // right; modeGuide overrides noGuide.
    if (args.noGuide && !args.modeGuide)
        return;
    // 0 leaves the display alone, as when an unforced switch repeats the mode.
    int decision = 0;
    if (forced)
        decision = settings.gameModeHints ? 1 : 0;
    else if (m != previous)
        decision = settings.gameModeHints ? 1 : 2;
    if (decision == 1) {
        guide.open = true;
        guide.actionBarUntil = 0.0;
    } else if (decision == 2) {
        guide.open = false;
        guide.actionBarUntil = now + 3.0;
    }
}

} // namespace tevak2
