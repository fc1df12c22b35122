// A game-mode switch and what it shows: the mode guide, the short action bar, or nothing.

#include "entity/Player.h"
#include "server/Args.h"
#include "session/state/ModeGuide.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Each row sets up a guide state, options and hints, makes one switch at time 50 and reads back
// the modes, the guide's open flag and the bar's end time. An unforced switch to the mode already
// held leaves guide and bar alone, while a real change opens the guide with hints on, or closes it
// and shows the bar with hints off. The second test follows one state through several switches, so
// that a bar is already showing when the next one comes.
TEST(ModeSwitch, GuideOrActionBarByHintsAndOptions)
{
    constexpr double kNow = 50.0;
    struct Case {
        const char* what;
        int from;       // the guide's mode before the switch
        bool openBefore;
        int to;
        bool forced;
        bool hints;
        bool noGuide, modeGuide;
        bool openAfter;
        // A point on the same clock as kNow, not a length: a bar shown at 50 ends at 53, and 0
        // means no bar.
        double barUntil;
    };
    const Case cases[] = {
        {"same mode", 1, false, 1, false, true, false, false, false, 0.0},
        {"same mode, guide stays open", 1, true, 1, false, false, false, false, true, 0.0},
        {"new mode, hints on", 0, false, 1, false, true, false, false, true, 0.0},
        {"new mode, hints off", 0, true, 2, false, false, false, false, false, kNow + 3.0},
        {"forced, hints on", 3, false, 3, true, true, false, false, true, 0.0},
        {"forced, hints off", 0, true, 5, true, false, false, false, false, 0.0},
        {"--noguide", 0, false, 1, false, true, true, false, false, 0.0},
        {"--noguide, hints off", 0, false, 1, false, false, true, false, false, 0.0},
        {"--noguide with --modeguide", 0, false, 1, false, false, true, true, false, kNow + 3.0},
    };
    for (const Case& c : cases) {
        ModeGuideState guide;
        guide.guideMode = guide.hudMode = c.from;
        guide.open = c.openBefore;
        Args args;
        args.noGuide = c.noGuide;
        args.modeGuide = c.modeGuide;
        Settings settings;
        settings.gameModeHints = c.hints;
        switchGameMode(guide, static_cast<GameMode>(c.to), c.forced, args, settings, kNow);
        // Both modes must follow the switch even in the rows where nothing is shown.
        EXPECT_EQ(guide.guideMode, c.to) << c.what;
        EXPECT_EQ(guide.hudMode, c.to) << c.what;
        EXPECT_EQ(guide.open, c.openAfter) << c.what;
        EXPECT_DOUBLE_EQ(guide.actionBarUntil, c.barUntil) << c.what;
    }
}

// A bar still showing from an earlier switch is wiped by a forced one, left by a quiet one.
TEST(ModeSwitch, ForcedSwitchClearsAShowingBar)
{
    Args args;
    Settings settings;
    settings.gameModeHints = false;
    ModeGuideState guide;
    switchGameMode(guide, GameMode::Creative, false, args, settings, 10.0);
    EXPECT_DOUBLE_EQ(guide.actionBarUntil, 13.0);
    // Same mode and not forced, so the end stays at 13 and is not pushed on to 14.
    switchGameMode(guide, GameMode::Creative, false, args, settings, 11.0);
    EXPECT_DOUBLE_EQ(guide.actionBarUntil, 13.0);
    args.noGuide = true;
    switchGameMode(guide, GameMode::Survival, true, args, settings, 12.0);
    EXPECT_DOUBLE_EQ(guide.actionBarUntil, 0.0);
    EXPECT_FALSE(guide.open);
}

} // namespace
} // namespace tevak2
