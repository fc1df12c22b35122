// The game on an X server of its own with no window manager, as a player meets
// it around the small games: each is the real program started as its Extras row
// starts it. A small game quit with a real Escape hands the keys back to the
// window under the pointer, and a click on the game's window keeps them; in a
// world entered afterwards the real pointer turns the view, before and after a
// pause. With a small game open, a click on either window moves the keys to it,
// and a clicked small game comes to the front.

#include "session/Session.h"
#include "session/run/GameLoop.h"
#include "session/screens/ExtraGames.h"
#include "session/screens/WorldPages.h"
#include "session/state/GameState.h"
#include "net/Socket.h"
#include "server/Args.h"
#include "staging/StagedRuns.h"
#include "support/PlayWindow.h"
#include "support/PrivateDisplay.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace tevak2 {
namespace {

constexpr int kFocusEnter = 257, kFocusEscape = 256, kFocusUp = 265, kFocusDown = 264, kFocusAnyKey = 65;
constexpr int kFocusPassLimit = 6000;
constexpr auto kFocusTimeLimit = std::chrono::seconds(240);
constexpr int kTevak6Row = 2, kTevak8Row = 4; // of the Extras rows; 1 to 4 are the SDL games

// Where the game itself looks for the small games: beside its executable.
ExtraSearchDirs smallGameDirs()
{
    return {TEVAK2_TEST_GAME_DIR, "", ""};
}

// Polls an xdotool query every 50 ms for up to 5 s until it prints `want`
// (or, with an empty `want`, until it prints anything); what it printed last.
std::string awaitXdotool(const std::string& query, const std::string& want = "")
{
    std::string got;
    for (int i = 0; i < 100; ++i) {
        got = testsupport::xdotoolOutput(query);
        if (want.empty() ? !got.empty() : got == want)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return got;
}

// Starts a small game as its Extras row does and waits for its window to have
// the focus; its window id, or empty with the reason. On a loaded machine a
// small game may take longer to show its window than one bounded search
// waits, and a search may meet a window that is being made again: the wait is
// for the single window of the title that has the focus, bounded in time.
std::string startSmallGame(int row, std::string& why)
{
    const ExtraGame& game = kExtraGames[row];
    if (!launchExtraFrom(game, smallGameDirs())) {
        why = std::string(game.title) + " did not start";
        return "";
    }
    const std::string search = "search --onlyvisible --name '^" + std::string(game.title) + "'";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(45);
    std::string id;
    do {
        id = testsupport::xdotoolOutput(search);
        if (!id.empty() && id.find('\n') == std::string::npos && testsupport::xdotoolOutput("getwindowfocus") == id)
            return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    if (id.empty() || id.find('\n') != std::string::npos)
        why = std::string("no single window of ") + game.title;
    else
        why = std::string(game.title) + " never had the focus";
    return "";
}

// Waits until the window is gone; false after 10 s.
bool windowGone(const std::string& id)
{
    for (int i = 0; i < 200; ++i) {
        if (!testsupport::xdotool("getwindowname " + id))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Starts a small game (tevak8 unless told) and quits it with Escape typed into
// it; false with the reason on failure.
bool playAndQuitSmallGame(std::string& why, int row = kTevak8Row)
{
    const std::string id = startSmallGame(row, why);
    if (id.empty())
        return false;
    testsupport::xdotool("key Escape"); // the title quits on Escape
    if (windowGone(id))
        return true;
    why = std::string(kExtraGames[row].title) + " did not quit on Escape";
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
// `options` adds to the command line.
int runOnPrivateDisplay(const char* homeName, const std::function<bool(Session&, int pass)>& agent,
                        const std::function<void(Args&)>& options = {})
{
    testsupport::TempHome home(homeName);
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 2;
    args.boot = "ribbonmenu";
    if (options)
        options(args);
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

// tevak6 and then tevak8 quit with their own Escape: a key typed with the
// pointer resting on the game's window reaches it without a click; after a
// click the keys are still the game's.
TEST(PlaySmallGameFocus, KeysComeBackAfterASmallGameQuitsAndAClickKeepsThem)
{
    if (!testsupport::xdotoolInstalled())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    testsupport::PrivateDisplay display;
    ASSERT_TRUE(display.ready());
    constexpr int kRows[] = {kTevak6Row, kTevak8Row};
    std::string why;
    bool arrived[std::size(kRows) + 1] = {};
    size_t round = 0;
    int typedAt = -1;
    runOnPrivateDisplay("small_game_keys", [&](Session& s, int pass) {
        if (typedAt < 0) {
            if (!atMainMenu(s, pass))
                return true;
            // The pointer rests on an empty corner of the game's window.
            testsupport::xdotool("mousemove 20 340");
            if (round < std::size(kRows)) {
                if (!playAndQuitSmallGame(why, kRows[round]))
                    return false;
            } else {
                testsupport::xdotool("click 1");
            }
            typedAt = pass;
            return true;
        }
        if (pass == typedAt + 10)
            testsupport::xdotool("key Down");
        arrived[round] = arrived[round] || typedKey(s.input, kFocusDown);
        if (!arrived[round] && pass < typedAt + 60)
            return true;
        typedAt = -1;
        return ++round <= std::size(kRows);
    });
    ASSERT_TRUE(why.empty()) << why;
    for (size_t i = 0; i < std::size(kRows); ++i)
        EXPECT_TRUE(arrived[i]) << "a key typed after " << kExtraGames[kRows[i]].title
                                << " quit never reached the game without a click";
    EXPECT_TRUE(arrived[std::size(kRows)]) << "a key typed after the click never reached the game";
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

// Another program taking the keys while a world is played pauses the game and frees the
// pointer; a focus lost in the menus before the world was entered pauses nothing.
TEST(PlaySmallGameFocus, LosingTheFocusWhilePlayingPausesTheGame)
{
    if (!testsupport::xdotoolInstalled())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    testsupport::PrivateDisplay display;
    ASSERT_TRUE(display.ready());
    std::string why, id;
    bool menuChildDone = false, playingAfterMenuLoss = false, paused = false, cursorFree = false;
    int playFrom = -1, lostAt = -1;
    runOnPrivateDisplay("small_game_pause", [&](Session& s, int pass) {
        if (!menuChildDone) {
            if (!atMainMenu(s, pass))
                return true;
            testsupport::xdotool("mousemove 320 180");
            menuChildDone = playAndQuitSmallGame(why);
            testsupport::xdotool("click 1"); // the keys back to the game before the world
            return menuChildDone;
        }
        if (playFrom < 0) {
            if (s.frame.gameState != GameState::Playing) {
                towardAWorld(s, pass);
                return true;
            }
            playFrom = pass;
        }
        if (pass == playFrom + 30) {
            playingAfterMenuLoss = s.frame.gameState == GameState::Playing;
            id = startSmallGame(kTevak8Row, why);
            lostAt = pass;
            return !id.empty();
        }
        if (lostAt < 0 || pass < lostAt + 10)
            return true;
        paused = s.frame.gameState == GameState::Paused;
        cursorFree = !s.window->cursorCaptured;
        testsupport::xdotool("windowkill " + id);
        windowGone(id);
        return false;
    });
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_GE(lostAt, 0) << "no world was played";
    EXPECT_TRUE(playingAfterMenuLoss) << "a focus lost in the menus paused the world entered later";
    EXPECT_TRUE(paused) << "the game kept playing with another program's window focused";
    EXPECT_TRUE(cursorFree) << "the paused game kept the pointer";
}

// A game hosting a world straight from its command line, its window opening
// where the pointer rests (where the last window that held it left it, its
// middle): the world starts in play with its mode's guide up and the pointer
// held, not paused, and once the guide is put away the pointer turns the view.
TEST(PlaySmallGameFocus, AWorldEnteredFromTheCommandLineUnderTheRestingPointerStartsInPlay)
{
    if (!testsupport::xdotoolInstalled())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    testsupport::PrivateDisplay display;
    ASSERT_TRUE(display.ready());
    ASSERT_TRUE(testsupport::xdotool("mousemove 320 180"));
    uint16_t port = 0;
    {
        net::UdpSocket probe;
        ASSERT_TRUE(probe.open(0, ""));
        port = probe.localPort();
    }
    int playFrom = -1, pausedAt = -1;
    bool captured = false, guideShown = false;
    float yaw0 = 0.0f, yaw1 = 0.0f;
    runOnPrivateDisplay(
        "command_line_world",
        [&](Session& s, int pass) {
            if (s.frame.gameState == GameState::Paused && pausedAt < 0)
                pausedAt = pass;
            if (s.frame.gameState != GameState::Playing)
                return pass < 600 && pausedAt < 0;
            if (playFrom < 0)
                playFrom = pass;
            const int t = pass - playFrom;
            // Entering the world brings up its mode's guide; Space puts it away.
            if (t == 2)
                guideShown = s.modeGuide.open;
            if (t == 4 && s.modeGuide.open)
                testsupport::xdotool("key space");
            if (t == 20) {
                captured = s.window->cursorCaptured;
                yaw0 = s.world.player.camera.yaw;
            }
            if (t >= 21 && t <= 23)
                testsupport::xdotool("mousemove_relative -- 60 0");
            if (t == 40)
                yaw1 = s.world.player.camera.yaw;
            return t < 40;
        },
        [port](Args& args) {
            args.host = true;
            args.hostPort = port;
        });
    EXPECT_LT(pausedAt, 0) << "the world opened in the pause menu, at pass " << pausedAt;
    ASSERT_GE(playFrom, 0) << "the world was never played";
    EXPECT_TRUE(guideShown) << "the world started without its mode's guide";
    EXPECT_TRUE(captured) << "the game in play does not hold the pointer";
    EXPECT_GT(std::fabs(yawTurned(yaw0, yaw1)), 5.0f) << "the pointer did not turn the view";
}

// One small game's round: the game's window and the small game's are clicked in turn.
struct ClickRound {
    std::string id; // the small game's window
    int clickedMainAt = -1;
    bool mainTookKeys = false, smallTookKeys = false, smallInFront = false, closed = false;
};

// With the small game open: a click on the strip of the game's window above it, then, once
// the game has the focus, a click on the part of the small game below the game's window.
bool clickBetween(Session& s, ClickRound& r, int pass)
{
    if (r.clickedMainAt < 0) {
        testsupport::xdotool("mousemove 10 140 click 1");
        r.clickedMainAt = pass;
        return false;
    }
    if (!s.window->focused && pass < r.clickedMainAt + 60)
        return false;
    r.mainTookKeys = s.window->focused;
    testsupport::xdotool("mousemove 1000 600 click 1");
    r.smallTookKeys = awaitXdotool("getwindowfocus", r.id) == r.id;
    // Over the part the game's window covered until then.
    testsupport::xdotool("mousemove 320 250");
    const std::string under = testsupport::xdotoolOutput("getmouselocation --shell");
    const std::string last = "WINDOW=" + r.id; // the last line
    r.smallInFront = under.size() >= last.size() && under.compare(under.size() - last.size(), last.size(), last) == 0;
    testsupport::xdotool("windowkill " + r.id);
    r.closed = windowGone(r.id);
    return true;
}

TEST(PlaySmallGameFocus, AClickMovesTheKeysBetweenTheGameAndEverySmallGame)
{
    if (!testsupport::xdotoolInstalled())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    testsupport::PrivateDisplay display;
    ASSERT_TRUE(display.ready());
    ClickRound rounds[4];
    std::string why;
    int row = 1;
    runOnPrivateDisplay("small_game_clicks", [&](Session& s, int pass) {
        if (!atMainMenu(s, pass))
            return true;
        ClickRound& r = rounds[row - 1];
        if (r.id.empty()) {
            r.id = startSmallGame(row, why);
            return !r.id.empty();
        }
        if (!clickBetween(s, r, pass))
            return true;
        return r.closed && ++row <= 4;
    });
    ASSERT_TRUE(why.empty()) << why;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kExtraGames[i + 1].title);
        EXPECT_TRUE(rounds[i].mainTookKeys) << "a click on the game's window left the keys with the small game";
        EXPECT_TRUE(rounds[i].smallTookKeys) << "a click on the small game left the keys with the game";
        EXPECT_TRUE(rounds[i].smallInFront) << "the clicked small game stayed behind the game";
        EXPECT_TRUE(rounds[i].closed);
    }
}

} // namespace
} // namespace tevak2
