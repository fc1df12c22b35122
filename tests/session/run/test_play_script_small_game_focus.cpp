// The game on an X server of its own with no window manager, as a player meets
// it after a small game: the real tevak8 is started as the Extras row starts it
// and quits on a real Escape, which leaves the keyboard focus with nobody. Then
// a click on the game's window gives its keys back, and in a world entered
// afterwards the real pointer turns the view, before and after a pause.

#include "session/Session.h"
#include "session/run/GameLoop.h"
#include "session/screens/ExtraGames.h"
#include "session/screens/WorldPages.h"
#include "session/state/GameState.h"
#include "server/Args.h"
#include "staging/StagedRuns.h"
#include "support/PlayWindow.h"
#include "support/PrivateDisplay.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

constexpr int kFocusEnter = 257, kFocusEscape = 256, kFocusUp = 265, kFocusDown = 264, kFocusAnyKey = 65;
constexpr int kFocusPassLimit = 6000;
constexpr auto kFocusTimeLimit = std::chrono::seconds(240);
constexpr int kTevak8Row = 4; // of the Extras rows

// The real small game, from the folder the game's own search looks in.
ExtraSearchDirs smallGameDirs()
{
    const fs::path exe = TEVAK2_TEST_SMALL_GAME; // <build>/extras/tevak8/tevak8
    return {exe.parent_path().parent_path().parent_path().string(), "", ""};
}

// Starts tevak8 as the Extras row does, waits for its window to take the focus
// and quits it with Escape typed into it; false with the reason on failure.
bool playAndQuitSmallGame(std::string& why)
{
    if (!launchExtraFrom(kExtraGames[kTevak8Row], smallGameDirs())) {
        why = "tevak8 did not start";
        return false;
    }
    const std::string id = testsupport::xdotoolOutput("search --sync --onlyvisible --name '^TEVAK 8$'");
    if (id.empty()) {
        why = "no TEVAK 8 window";
        return false;
    }
    bool focused = false;
    for (int i = 0; i < 100 && !focused; ++i) {
        focused = testsupport::xdotoolOutput("getwindowfocus") == id;
        if (!focused)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!focused) {
        why = "TEVAK 8 never had the focus";
        return false;
    }
    testsupport::xdotool("key Escape"); // the title quits on Escape
    for (int i = 0; i < 200; ++i) {
        if (testsupport::xdotoolOutput("search --onlyvisible --name '^TEVAK 8$'").empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why = "TEVAK 8 did not quit on Escape";
    return false;
}

// Yaw change in degrees, the short way round.
float yawTurned(float from, float to)
{
    return std::remainder(to - from, 360.0f);
}

bool typedKey(const Input& in, int key)
{
    for (uint64_t edit : in.keyEdits)
        if (static_cast<int>(edit & 0xffffffffu) == key)
            return true;
    return false;
}

// Runs the game on the private display with the agent called after each
// pass's events; the loop ends when the agent says so or at the limits.
int runOnPrivateDisplay(const char* homeName, const std::function<bool(Session&, int pass)>& agent)
{
    testsupport::TempHome home(homeName);
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 2;
    args.boot = "ribbonmenu";
    int pass = 0;
    const auto start = std::chrono::steady_clock::now();
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        s.settings.gameModeHints = false;
        s.frame.renderDistance = std::min(s.frame.renderDistance, 2);
        if (!agent(s, pass))
            s.window->setShouldClose(true);
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        if (pass > kFocusPassLimit || std::chrono::steady_clock::now() - start > kFocusTimeLimit)
            s.window->setShouldClose(true);
    };
    return runGame(args, driver, stagedRuns());
}

// Past the title with a key now and then; true once on the main menu.
bool atMainMenu(Session& s, int pass)
{
    if (s.frame.gameState == GameState::Title && pass % 15 == 14)
        s.input.pulseKey(kFocusAnyKey);
    return s.frame.gameState == GameState::MainMenu;
}

TEST(PlaySmallGameFocus, AClickAfterASmallGameGivesTheMenusTheirKeysBack)
{
    if (!testsupport::xdotoolInstalled())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    testsupport::PrivateDisplay display;
    ASSERT_TRUE(display.ready());
    std::string why;
    bool quitChild = false, keyArrived = false;
    int clickedAt = -1;
    runOnPrivateDisplay("small_game_keys", [&](Session& s, int pass) {
        if (clickedAt < 0) {
            if (!atMainMenu(s, pass))
                return true;
            // The pointer rests on an empty corner of the game's window.
            testsupport::xdotool("mousemove 20 340");
            quitChild = playAndQuitSmallGame(why);
            if (!quitChild)
                return false;
            testsupport::xdotool("click 1");
            clickedAt = pass;
            return true;
        }
        if (pass == clickedAt + 10)
            testsupport::xdotool("key Down");
        keyArrived = keyArrived || typedKey(s.input, kFocusDown);
        return !keyArrived && pass < clickedAt + 60;
    });
    ASSERT_TRUE(quitChild) << why;
    EXPECT_TRUE(keyArrived) << "a key typed after the click never reached the game";
}

struct LookRun {
    bool quitChild = false;
    std::string why;
    int playFrom = -1;
    float yaw0 = 0.0f, yaw1 = 0.0f, yawPaused = 0.0f, yawResumed = 0.0f, yaw2 = 0.0f;
    bool paused = false, resumed = false, done = false;
};

// Through NEW GAME and the form's CREATE WORLD with the game's own key presses.
void towardAWorld(Session& s, int pass)
{
    if (pass % 10 != 0)
        return;
    if (s.frame.gameState == GameState::MainMenu) {
        s.input.pulseKey(kFocusEnter); // NEW GAME is the first row
    } else if (s.frame.gameState == GameState::CreateWorld) {
        const NewWorldForm& form = s.worldPages.form;
        const bool onCreate = newWorldRows(form.worldType)[static_cast<size_t>(form.focusedRow)].kind == 4;
        s.input.pulseKey(onCreate ? kFocusEnter : kFocusUp);
    }
}

// In play: the pointer moves right, the game pauses and resumes, the pointer moves again.
bool lookAround(Session& s, LookRun& r, int t)
{
    float& yaw = s.world.player.camera.yaw;
    if (t == 30)
        r.yaw0 = yaw;
    if (t >= 31 && t <= 33)
        testsupport::xdotool("mousemove_relative -- 60 0");
    if (t == 60) {
        r.yaw1 = yaw;
        s.input.pulseKey(kFocusEscape);
    }
    if (t == 80) {
        r.paused = s.frame.gameState == GameState::Paused;
        r.yawPaused = yaw;
        s.input.pulseKey(kFocusEnter); // RESUME
    }
    if (t == 100) {
        r.resumed = s.frame.gameState == GameState::Playing;
        r.yawResumed = yaw;
    }
    if (t >= 101 && t <= 103)
        testsupport::xdotool("mousemove_relative -- 60 0");
    if (t == 130) {
        r.yaw2 = yaw;
        r.done = true;
        return false;
    }
    return true;
}

TEST(PlaySmallGameFocus, ThePointerTurnsTheViewInAWorldEnteredAfterASmallGame)
{
    if (!testsupport::xdotoolInstalled())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    testsupport::PrivateDisplay display;
    ASSERT_TRUE(display.ready());
    LookRun r;
    bool childDone = false;
    runOnPrivateDisplay("small_game_look", [&](Session& s, int pass) {
        if (!childDone) {
            if (!atMainMenu(s, pass))
                return true;
            // The pointer rests over the game's window, and nothing clicks it afterwards.
            testsupport::xdotool("mousemove 320 180");
            r.quitChild = playAndQuitSmallGame(r.why);
            childDone = true;
            return r.quitChild;
        }
        if (s.frame.gameState != GameState::Playing && r.playFrom < 0) {
            towardAWorld(s, pass);
            return true;
        }
        if (r.playFrom < 0)
            r.playFrom = pass;
        return lookAround(s, r, pass - r.playFrom);
    });
    ASSERT_TRUE(r.quitChild) << r.why;
    ASSERT_TRUE(r.done) << "no world was played";
    EXPECT_GT(std::fabs(yawTurned(r.yaw0, r.yaw1)), 5.0f) << "the pointer did not turn the view";
    EXPECT_TRUE(r.paused);
    EXPECT_TRUE(r.resumed);
    EXPECT_NEAR(yawTurned(r.yaw1, r.yawPaused), 0.0f, 0.5f);
    EXPECT_NEAR(yawTurned(r.yawPaused, r.yawResumed), 0.0f, 0.5f) << "RESUME changed the view";
    EXPECT_GT(std::fabs(yawTurned(r.yawResumed, r.yaw2)), 5.0f) << "the pointer did not turn the view after RESUME";
}

} // namespace
} // namespace tevak2
