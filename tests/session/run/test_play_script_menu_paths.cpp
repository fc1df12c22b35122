// The loop on scripted input along a new player's first hour with the menus:
// walking with W held into the pause menu, counting Down to QUIT TO MENU, the
// new-world form typed into while W still repeats, a second world whose pause
// menu opens on RESUME again, SAVE saying so, Settings reopening on its first
// row, and F1 opening the mode guide while the frame-rate overlay has its own key.
// At twelve frames a second: W held and repeating into the pause, QUIT TO MENU,
// and the new-world form's name field that opens after it holds none of it.

#include "support/GlTestSupport.h"
#include "support/PastMenusRun.h"
#include "render/Screenshots.h"
#include "server/Args.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "session/run/GameLoop.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/WorldPages.h"
#include "settings/Settings.h"
#include "util/Paths.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

constexpr int kHourEscape = 256;
constexpr int kHourEnter = 257;
constexpr int kHourDown = 264;
constexpr int kHourUp = 265;
constexpr int kHourF1 = 290;

// One press as a hand makes it: down for `hold` passes, its character typed with it.
struct HourPress {
    int start = 0;
    int hold = 0;
    int key = 0;
    unsigned ch = 0;
};

void hourApplyKeys(Input& in, const std::vector<HourPress>& keys, int t)
{
    for (const HourPress& k : keys) {
        if (t >= k.start && t < k.start + k.hold)
            in.scripted.keys[static_cast<size_t>(k.key)] = 1;
        if (t == k.start)
            in.onKey(k.key, 1, 0);
        if (t == k.start && k.ch != 0)
            in.onChar(k.ch);
    }
}

void hourShot(Session& s, const char* name)
{
    writeScreenshot(*s.device, paths::exeDir() + "/" + name, s.window->fbWidth, s.window->fbHeight);
}

// The two worlds' schedules, in passes from each world's first playing pass.
constexpr int kWalkFrom = 2, kRepeatFrom = 24, kFirstPause = 20;
constexpr int kDownsFrom = 26, kQuitEnter = 52, kFormOpen = 56, kTypeFrom = 70, kWalkTo = 100;
constexpr int kToCreate = 104, kCreateEnter = 112;
constexpr int kGuideKey = 6, kGuideShut = 10, kOverlayKeys = 14;
constexpr int kSecondPause = 30, kSaveEnter = 40, kSaveCheck = 44, kSettingsEnter = 52;
constexpr int kSettingsBack = 66, kSettingsAgain = 72, kSettingsCheck = 76, kResumeBack = 82;
constexpr int kThirdPause = 90, kThirdEnter = 94, kEnd = 100;

struct HourRun {
    int world = 0;      // 1 the first world, 2 the one made with the form
    int worldStart = -1; // the pass its play began
    std::vector<HourPress> keys;
    int walkKey = 0;
    // first world
    bool firstPaused = false, firstResumesOnEnter = false, quitToMenu = false;
    std::string typedName;
    int caret = -1;
    bool formShown = false;
    // second world
    bool guideOnF1 = false, guideShut = false, guideAgain = false, guideShutByEscape = false;
    int overlayWithGuide = -1, overlayAfterShut = -1, overlayAfterThird = -1;
    int32_t stateAfterEscape = -1;
    bool secondPaused = false, stillPausedAfterSave = false, savedNoticeDue = false;
    int settingsRowMoved = -1, settingsRowReopened = -1;
    bool backOnPause = false, resumed = false, thirdOnSettings = false;
};

void hourFirstWorld(Session& s, HourRun& r, int t)
{
    Input& in = s.input;
    // W held from the walk into the form, repeating as a held key does.
    if (t >= kWalkFrom && t < kWalkTo)
        in.scripted.keys[static_cast<size_t>(r.walkKey)] = 1;
    if (t == kWalkFrom)
        in.onKey(r.walkKey, 1, 0);
    if (t >= kRepeatFrom && t < kWalkTo) {
        in.onKey(r.walkKey, 2, 0);
        in.onChar('w');
    }
    if (t == kFirstPause)
        r.keys.push_back({t, 1, kHourEscape, 0});
    if (t == kDownsFrom) // six Downs from RESUME: QUIT TO MENU on the solo menu's seven rows
        for (int i = 0; i < 6; ++i)
            r.keys.push_back({t + 4 * i, 2, kHourDown, 0});
    if (t == kQuitEnter)
        r.keys.push_back({t, 2, kHourEnter, 0});
    if (t == kFormOpen) { // the main menu's NEW GAME
        ScreenRefs screens = screenRefs(s);
        resetNewWorldForm(screens);
        s.frame.gameState = GameState::CreateWorld;
    }
    if (t == kTypeFrom)
        for (int i = 0; i < 5; ++i) {
            const char c = "surv1"[i];
            r.keys.push_back({t + 4 * i, 2, std::toupper(static_cast<unsigned char>(c)), static_cast<unsigned>(c)});
        }
    if (t == kToCreate) { // Up twice from the name wraps past BACK onto CREATE WORLD
        r.keys.push_back({t, 2, kHourUp, 0});
        r.keys.push_back({t + 4, 2, kHourUp, 0});
        s.worldPages.form.seedText = "1337";
    }
    if (t == kCreateEnter)
        r.keys.push_back({t, 2, kHourEnter, 0});
}

void hourSecondWorld(Session& s, HourRun& r, int t)
{
    if (t == kGuideKey)
        r.keys.push_back({t, 2, kHourF1, 0});
    if (t == kGuideShut)
        r.keys.push_back({t, 2, kHourF1, 0});
    if (t == kOverlayKeys) { // F1 once more opens the guide and turns the overlay off; Escape shuts the guide
        r.keys.push_back({t, 2, kHourF1, 0});
        r.keys.push_back({t + 4, 2, kHourEscape, 0});
    }
    // The second Escape out of the settings goes back to the pause menu first.
    if (t == kSecondPause || t == kSettingsBack || t == kSettingsCheck + 2 || t == kResumeBack || t == kThirdPause)
        r.keys.push_back({t, 2, kHourEscape, 0});
    if (t == kSecondPause + 4) { // the row the first world's pause was left on, QUIT TO MENU, round to SAVE
        r.keys.push_back({t, 2, kHourDown, 0});
        r.keys.push_back({t + 3, 2, kHourDown, 0});
    }
    if (t == kSaveEnter || t == kSettingsEnter || t == kSettingsAgain || t == kThirdEnter)
        r.keys.push_back({t, 2, kHourEnter, 0});
    if (t == kSaveCheck + 2) { // SAVE to MODE GUIDE to SETTINGS
        r.keys.push_back({t, 2, kHourDown, 0});
        r.keys.push_back({t + 4, 2, kHourDown, 0});
    }
    if (t == kSettingsEnter + 4) { // two rows down inside the settings
        r.keys.push_back({t, 2, kHourDown, 0});
        r.keys.push_back({t + 4, 2, kHourDown, 0});
    }
}

void hourCheckFirst(Session& s, HourRun& r, int t)
{
    const int32_t state = s.frame.gameState;
    if (t == kFirstPause + 2)
        r.firstPaused = state == GameState::Paused;
    if (t == kQuitEnter + 2)
        r.quitToMenu = state == GameState::MainMenu;
    if (t == kFormOpen + 2)
        r.formShown = state == GameState::CreateWorld;
    if (t == kWalkTo - 1) {
        r.typedName = s.worldPages.form.name;
        r.caret = s.worldPages.form.nameEdit.caret;
        hourShot(s, "play_hour_form.png");
    }
}

void hourCheckSecond(Session& s, HourRun& r, int t)
{
    const int32_t state = s.frame.gameState;
    if (t == kGuideKey + 1) {
        r.guideOnF1 = s.modeGuide.open;
        r.overlayWithGuide = s.frame.overlayLevel;
        hourShot(s, "play_hour_guide.png");
    }
    if (t == kGuideShut + 1) {
        r.guideShut = !s.modeGuide.open;
        r.overlayAfterShut = s.frame.overlayLevel;
    }
    if (t == kOverlayKeys + 1) {
        r.guideAgain = s.modeGuide.open;
        r.overlayAfterThird = s.frame.overlayLevel;
    }
    if (t == kOverlayKeys + 9) {
        r.guideShutByEscape = !s.modeGuide.open;
        r.stateAfterEscape = state;
    }
    if (t == kSecondPause + 2) {
        r.secondPaused = state == GameState::Paused;
        hourShot(s, "play_hour_second_pause.png");
    }
    if (t == kSaveCheck) {
        r.stillPausedAfterSave = state == GameState::Paused;
        r.savedNoticeDue = s.frame.pauseSavedAt >= 0.0;
        hourShot(s, "play_hour_saved.png");
    }
    if (t == kSettingsBack - 1)
        r.settingsRowMoved = state == GameState::SettingsMenu ? s.menus.settings.row : -1;
    if (t == kSettingsBack + 3)
        r.backOnPause = state == GameState::Paused;
    if (t == kSettingsCheck) {
        r.settingsRowReopened = state == GameState::SettingsMenu ? s.menus.settings.row : -1;
        hourShot(s, "play_hour_settings_again.png");
    }
    if (t == kResumeBack + 3)
        r.resumed = state == GameState::Playing;
    if (t == kThirdEnter + 3)
        r.thirdOnSettings = state == GameState::SettingsMenu;
}

// The slow run's schedule, in passes of a twelfth of a second from the first playing pass.
constexpr int kSlowWalk = 2, kSlowRepeat = 8, kSlowPause = 20, kSlowDowns = 26, kSlowQuit = 52, kSlowLetGo = 58;
constexpr int kSlowForm = 64, kSlowFormCheck = 70, kSlowType = 74, kSlowEnd = 100;

struct SlowRun {
    int start = -1;
    int walkKey = 0;
    std::vector<HourPress> keys;
    bool paused = false, quit = false;
    std::string suggested, nameOnOpen, typedName;
};

void slowSteps(Session& s, SlowRun& r, int t)
{
    Input& in = s.input;
    // W held from play into the menus; at this frame rate two repeats come with each frame's events.
    if (t >= kSlowWalk && t < kSlowLetGo)
        in.scripted.keys[static_cast<size_t>(r.walkKey)] = 1;
    if (t == kSlowWalk)
        in.onKey(r.walkKey, 1, 0);
    if (t >= kSlowRepeat && t < kSlowLetGo)
        for (int i = 0; i < 2; ++i) {
            in.onKey(r.walkKey, 2, 0);
            in.onChar('w');
        }
    if (t == kSlowLetGo)
        in.onKey(r.walkKey, 0, 0);
    if (t == kSlowPause)
        r.keys.push_back({t, 1, kHourEscape, 0});
    if (t == kSlowDowns)
        for (int i = 0; i < 6; ++i)
            r.keys.push_back({t + 3 * i, 1, kHourDown, 0});
    if (t == kSlowQuit)
        r.keys.push_back({t, 1, kHourEnter, 0});
    if (t == kSlowForm) {
        ScreenRefs screens = screenRefs(s);
        resetNewWorldForm(screens);
        r.suggested = s.worldPages.form.name;
        s.frame.gameState = GameState::CreateWorld;
    }
    if (t == kSlowType)
        for (int i = 0; i < 3; ++i) {
            const char c = "sun"[i];
            r.keys.push_back({t + 3 * i, 1, std::toupper(static_cast<unsigned char>(c)), static_cast<unsigned>(c)});
        }
}

} // namespace

TEST(PlayScriptFirstHour, AHeldKeyAtTwelveFramesASecondTypesNothingIntoTheNextName)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::PastMenusRun run("tevak2_play_slow_typing", 3);
    SlowRun r;
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        if (run.pass == 0)
            r.walkKey = s.settings.key(Bind::MoveForward);
        if (r.start < 0)
            return;
        const int t = run.pass - r.start;
        slowSteps(s, r, t);
        hourApplyKeys(s.input, r.keys, t);
    };
    run.driver.afterFrame = [&](Session& s) {
        const bool loading = r.start < 0;
        // Loading at the usual rate; play and the menus at twelve frames a second.
        run.endPass(loading ? 1.0 / 60.0 : 1.0 / 12.0);
        if (loading && s.frame.gameState == GameState::Playing)
            r.start = run.pass;
        const int t = r.start < 0 ? -1 : run.pass - r.start;
        if (t == kSlowPause + 2)
            r.paused = s.frame.gameState == GameState::Paused;
        if (t == kSlowQuit + 3)
            r.quit = s.frame.gameState == GameState::MainMenu;
        if (t == kSlowFormCheck)
            r.nameOnOpen = s.worldPages.form.name;
        if (t == kSlowEnd - 1)
            r.typedName = s.worldPages.form.name;
        if (t >= kSlowEnd || run.pass > 4000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(r.start, 0) << "the world never finished loading";
    EXPECT_TRUE(r.paused);
    EXPECT_TRUE(r.quit) << "six Downs and Enter on the pause menu quit to the menu";
    EXPECT_FALSE(r.suggested.empty());
    EXPECT_EQ(r.nameOnOpen, r.suggested) << "the repeats queued before the form opened type nothing into it";
    EXPECT_EQ(r.typedName, r.suggested + "sun") << "letters pressed once the form shows are typed";
}

TEST(PlayScriptFirstHour, PauseRowsFieldsSettingsAndTheGuideKey)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::PastMenusRun run("tevak2_play_first_hour", 3);
    HourRun r;
    run.driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        run.beginPass(s);
        if (run.pass == 0)
            r.walkKey = s.settings.key(Bind::MoveForward);
        if (r.worldStart < 0)
            return;
        const int t = run.pass - r.worldStart;
        if (r.world == 1)
            hourFirstWorld(s, r, t);
        else
            hourSecondWorld(s, r, t);
        hourApplyKeys(in, r.keys, t);
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        const bool playing = s.frame.gameState == GameState::Playing;
        if (r.world == 0 && playing) {
            r.world = 1;
            r.worldStart = run.pass;
        } else if (r.world == 1 && run.pass - r.worldStart > kCreateEnter && playing) {
            r.world = 2;
            r.worldStart = run.pass;
            r.keys.clear();
        } else if (r.worldStart >= 0) {
            const int t = run.pass - r.worldStart;
            if (r.world == 1)
                hourCheckFirst(s, r, t);
            else
                hourCheckSecond(s, r, t);
        }
        if ((r.world == 2 && run.pass - r.worldStart >= kEnd) || run.pass > 5000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(r.world, 1) << "the first world never finished loading";

    EXPECT_TRUE(r.firstPaused) << "Escape while walking pauses";
    EXPECT_TRUE(r.quitToMenu) << "six Downs from the first row reach QUIT TO MENU";
    EXPECT_TRUE(r.formShown);
    EXPECT_EQ(r.typedName, "worldsurv1") << "typing goes after the suggested name; the held W types nothing";
    EXPECT_EQ(r.caret, 10) << "the caret ends after the typed letters";
    ASSERT_EQ(r.world, 2) << "the form's CREATE WORLD never reached play";

    // F1 is the mode guide's key and the frame-rate overlay's both.
    EXPECT_TRUE(r.guideOnF1) << "F1 opens the mode guide";
    EXPECT_EQ(r.overlayWithGuide, 1) << "and shows the frame rate";
    EXPECT_TRUE(r.guideShut) << "F1 again closes the guide";
    EXPECT_EQ(r.overlayAfterShut, 2) << "and adds the profiler rows";
    EXPECT_TRUE(r.guideAgain) << "a third F1 opens the guide again";
    EXPECT_EQ(r.overlayAfterThird, 0) << "and returns the overlay to off";
    EXPECT_TRUE(r.guideShutByEscape) << "Escape shuts the guide";
    EXPECT_EQ(r.stateAfterEscape, GameState::Playing) << "and opens no pause menu";

    EXPECT_TRUE(r.secondPaused);
    EXPECT_TRUE(r.stillPausedAfterSave) << "the pause opens on QUIT TO MENU, where the first world's was left: two Downs reach SAVE";
    EXPECT_TRUE(r.savedNoticeDue) << "the save says it went through";
    EXPECT_EQ(r.settingsRowMoved, 2) << "Down twice in the settings";
    EXPECT_TRUE(r.backOnPause) << "Escape in the settings returns to the pause menu";
    EXPECT_EQ(r.settingsRowReopened, 0) << "Settings reopen on their first row";
    EXPECT_TRUE(r.resumed) << "Escape on the pause menu resumes";
    EXPECT_TRUE(r.thirdOnSettings) << "the pause menu left on SETTINGS opens there next time: Enter opens the settings";
}

} // namespace tevak2
