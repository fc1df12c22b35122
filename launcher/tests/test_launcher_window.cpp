/*
 * Drives the launcher through a real GLFW window, or through the launcher executable, against a
 * local test server and a scratch data folder. The window tests hand run() an afterFrame hook that
 * plays the user: a small step machine looks at the launcher after a frame, acts once the awaited
 * state shows, takes a screenshot and moves on. What the hook saw is kept in locals captured by
 * reference, and most checks on it follow once run() has returned. The games are shell scripts,
 * some of which write their folder and arguments to a record file, which shows which build ran and
 * how.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdio>
#include <set>
#include <thread>

#include "invites/Invites.h"
#include "runtime/Download.h"
#include "runtime/Play.h"
#include "support/Fixture.h"
#include "support/OwnProcess.h"
#include "support/Xwd.h"
#include "ui/Launcher.h"
#include "ui/Run.h"

namespace tevak2::launcher {
namespace {

using namespace test;
using namespace std::chrono_literals;

const std::string kInvite = "tevak2://join/ABCDEF123456";

// Which of these games this process still lists: ended and never waited for, or running.
std::vector<pid_t> stillListed(const std::set<pid_t>& games) {
    std::vector<pid_t> out;
    // Signal 0 delivers nothing; kill() then only reports whether the pid exists. A child that has
    // ended still exists until its parent waits for it, so a game nobody reaped is returned as
    // well as a running one.
    for (const pid_t pid : games)
        if (::kill(pid, 0) == 0) out.push_back(pid);
    return out;
}
const fs::path kScreens = TEVAK2_TEST_OUTPUT_DIR;

class LauncherWindow : public ::testing::Test {
public:
    // Declaration order matters: the guards below use the server's URL and the scratch folder, so
    // both must be built first, and they are destroyed only after the guards.
    TestServer server;
    Scratch scratch;
    EnvGuard xdg{"XDG_DATA_HOME", scratch.dir().string()};
    EnvGuard manifestEnv{"TEVAK2_UPDATE_MANIFEST", server.url("/m.json")};
    EnvGuard keyEnv{kReleaseKeyVariable, testReleaseKeyHex()};
    fs::path root = scratch.dir() / "Tevak2" / "launcher";
    // The fake 2.0.0 game writes its folder and arguments here, so the file's presence is the sign
    // that the game ran.
    fs::path record = scratch.dir() / "records" / "2.0.0";

    void SetUp() override {
        // GTEST_SKIP returns from SetUp, and gtest then leaves out the test body too, so without a
        // display nothing is installed and no window is opened.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        // installBuild leaves 1.0.0 without a signed record; the texts expected in
        // ABadBuildAndARefusedOfferAreToldInTheWindow depend on that.
        installBuild(root, "1.0.0", "#!/bin/sh\nexec sleep 2\n");
        const std::string archive = makeTarGz({fileEntry("tevak2", fakeGame(record), 0755)});
        Route m;
        m.body = signedManifestFor("2.0.0", server.url("/b.tar.gz"), archive);
        // Holding the manifest back for 1.5 s keeps the launch busy long enough for a frame to be
        // drawn and captured while busy() is true.
        m.stallBeforeHeaders = 1500ms;
        server.route("/m.json", m);
        Route a;
        a.body = archive;
        server.route("/b.tar.gz", a);
    }
};

// The invite wakes the window the inbox knows: the first that took from it in the process.
TEST_F(LauncherWindow, InviteFromAnotherThreadRunsTheWholeRoad) {
    // A fresh process makes this window the first to take from the inbox, whatever other tests of
    // the program did before.
    inOwnProcess([this] {
        enum class Step { Idle, Splash, Changelog, Invite, Busy, Done } step = Step::Idle;
        std::thread inviter;
        std::vector<std::string> statuses;
        const auto t0 = std::chrono::steady_clock::now();
        std::chrono::milliseconds firstFrame{0};
        RunHooks hooks;
        // A change made in the hook is drawn by the following frame, so each case captures what
        // the case before it set up: Idle sets splash_index to 1, and Splash takes the picture of
        // it.
        hooks.afterFrame = [&](Launcher& l, int n) {
            if (n == 0)
                firstFrame = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
            // Only changes are kept, not one entry per frame, so the front is the text of the
            // first frame, which must be kStatusReady.
            if (statuses.empty() || statuses.back() != l.status) statuses.push_back(l.status);
            switch (step) {
            case Step::Idle:
                EXPECT_EQ(screenshotPng(kScreens / "launcher-idle.png", 920, 584), "");
                l.splash_index = 1;
                step = Step::Splash;
                // Wakes an event loop that may be waiting for input; without it the next step
                // could wait for a frame that no one asks for.
                glfwPostEmptyEvent();
                break;
            case Step::Splash:
                EXPECT_EQ(screenshotPng(kScreens / "launcher-splash-deep.png", 920, 584), "");
                l.show_changelog = true;
                step = Step::Changelog;
                glfwPostEmptyEvent();
                break;
            case Step::Changelog:
                EXPECT_EQ(screenshotPng(kScreens / "launcher-changelog.png", 920, 584), "");
                l.show_changelog = false;
                step = Step::Invite;
                // Unlike the steps before, this one posts no event of its own: waking the window
                // is left to tevak2_accept_invite, called from the other thread.
                inviter = std::thread([] { tevak2_accept_invite(kInvite.c_str()); });
                break;
            case Step::Invite:
                // A frame may be drawn before the invite is taken, so the step holds until one
                // finds the launcher busy.
                if (l.busy()) {
                    EXPECT_EQ(screenshotPng(kScreens / "launcher-busy.png", 920, 584), "");
                    step = Step::Busy;
                }
                break;
            default:
                break;
            }
        };
        // The hook never asks this window to close, so run() returns here because the launch
        // closed it after starting the game.
        const Status s = run(testRuntime(scratch.dir() / "app"), std::nullopt, hooks);
        // Joined before the first ASSERT: a failed ASSERT returns, and destroying a thread that is
        // still joinable ends the process.
        inviter.join();
        ASSERT_TRUE(s) << s.error().fullText();
        EXPECT_EQ(step, Step::Busy);
        std::printf("first window frame: %lld ms\n", static_cast<long long>(firstFrame.count()));
        // The game is a process of its own and may write its record after the window has gone, so
        // the test waits for the file.
        const std::optional<std::string> game = awaitFile(record);
        ASSERT_TRUE(game);
        EXPECT_EQ(*game, (root / "versions" / "2.0.0").string() + "\nargc:1\narg:" + kInvite + "\n");
        EXPECT_EQ(statuses.front(), kStatusReady);
    });
}

TEST_F(LauncherWindow, CommandLineInviteStartsTheGameWithoutAClick) {
    const fs::path ca = TestServer::caFile(scratch.dir());
    // The variable is set for this one command only. The invite can stand unquoted because it
    // holds nothing but letters, digits, a colon and slashes.
    const std::string cmd = "TEVAK2_UPDATE_TEST_CA='" + ca.string() + "' " TEVAK2_LAUNCHER_TESTING_EXE " " + kInvite;
    const auto t0 = std::chrono::steady_clock::now();
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code; WEXITSTATUS has a meaning only once
    // WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    // Covers everything from opening the window to its closing by itself, including the 1.5 s for
    // which the fixture's server stalls.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 20s);
    const std::optional<std::string> game = awaitFile(record);
    ASSERT_TRUE(game);
    EXPECT_EQ(*game, (root / "versions" / "2.0.0").string() + "\nargc:1\narg:" + kInvite + "\n");
}

// What the player reads in the window: the window steps aside while a new
// build is on trial, comes back when that build failed with the reason, and a
// replayed older release is refused in words.
TEST_F(LauncherWindow, ABadBuildAndARefusedOfferAreToldInTheWindow) {
    // There is no exec before kill, so $$ is the game's own shell, and the launcher sees its child
    // end by signal 11.
    const std::string crashing = makeTarGz({fileEntry("tevak2", "#!/bin/sh\nsleep 1.2\nkill -SEGV $$\n", 0755)});
    const std::string older = makeTarGz({fileEntry("tevak2", "#!/bin/sh\nexec sleep 2\n", 0755)});
    // Also called from the hook, so that the offer changes between two launches of the same
    // window.
    auto serve = [&](const std::string& version, const std::string& archive) { offerRelease(server, version, archive); };
    serve("2.0.0", crashing);
    Limits limits = fastLimits();
    // The crash at 1.2 s falls between 750 ms and 3000 ms: late enough for the window to have
    // stepped aside, early enough to end the trial as a failure.
    limits.startGrace = 750ms;
    limits.trialPeriod = 3000ms;

    enum class Step { Start, BadBuild, Refusal, Done } step = Step::Start;
    bool hiddenDuringTrial = false;
    std::vector<std::string> told;
    RunHooks hooks;
    hooks.afterFrame = [&](Launcher& l, int) {
        GLFWwindow* w = glfwGetCurrentContext();
        // Sampled before the busy check returns, because the window is hidden only while the
        // launch is still running.
        if (l.busy() && !glfwGetWindowAttrib(w, GLFW_VISIBLE)) hiddenDuringTrial = true;
        if (l.busy()) return;
        switch (step) {
        case Step::Start:
            // No build is named, so the launch asks the update server first.
            l.start(RepaintHandle(), std::nullopt);
            step = Step::BadBuild;
            break;
        case Step::BadBuild:
            // Searched for anywhere in the text, since the status opens with the sentence about
            // 1.0.0 and gives the failed update after it.
            if (l.status.find("Version 2.0.0 did not run") == std::string::npos) break;
            EXPECT_TRUE(glfwGetWindowAttrib(w, GLFW_VISIBLE)) << "the window came back to say why";
            EXPECT_EQ(screenshotPng(kScreens / "launcher-bad-build.png", 920, 584), "");
            told.push_back(l.status);
            // 1.5.0 is newer than the installed 1.0.0 and older than the failed 2.0.0, so only the
            // memory of 2.0.0 can make the launcher refuse it.
            serve("1.5.0", older);
            l.start(RepaintHandle(), std::nullopt);
            step = Step::Refusal;
            break;
        case Step::Refusal:
            // The text of the first failure begins the same way; the full comparison of told[1]
            // below tells the two apart.
            if (!l.status.starts_with("Version 1.0.0 has no signed record")) break;
            EXPECT_EQ(screenshotPng(kScreens / "launcher-refused-offer.png", 920, 584), "");
            told.push_back(l.status);
            step = Step::Done;
            // A launch that ends with a message leaves the window open, so the hook has to close
            // it for run() to return.
            glfwSetWindowShouldClose(w, GLFW_TRUE);
            break;
        case Step::Done:
            break;
        }
        // Keeps frames coming while idle, so that a case that broke off to wait for its text gets
        // another look.
        glfwPostEmptyEvent();
    };
    const Status s = run(testRuntime(scratch.dir() / "app", limits), std::nullopt, hooks);
    ASSERT_TRUE(s) << s.error().fullText();
    ASSERT_EQ(step, Step::Done);
    EXPECT_TRUE(hiddenDuringTrial);
    ASSERT_EQ(told.size(), 2u);
    // No record vouches for 1.0.0: it does not start by itself, and the player reads why.
    EXPECT_TRUE(told[0].starts_with("Version 1.0.0 has no signed record here, so it is not started by itself (it "
                                    "can be chosen from the version list). The update failed: Version 2.0.0 did not "
                                    "run: TEVAK 2 closed with an error "))
        << told[0];
    // The running time in the middle of the text differs from run to run, so only the parts before
    // and after it are compared.
    EXPECT_TRUE(told[0].ends_with(" s after it started (signal: 11 (SIGSEGV))")) << told[0];
    // The old build stays the player's to pick, and the failed update's record refuses an older offer.
    EXPECT_EQ(told[1], "Version 1.0.0 has no signed record here, so it is not started by itself (it can be chosen "
                       "from the version list). The update failed: The update server offers version 1.5.0, older "
                       "than version 2.0.0 installed here before; it is not installed (an older version can be "
                       "chosen from the version list)");
}

// Offline, the window names the build that starts and what vouches for it,
// and the folder it passed over; a link the new build cannot read is refused
// in words while that build starts and is kept.
TEST_F(LauncherWindow, TheWindowSaysWhichBuildStartsAndWhy) {
    // The first build runs until released too: its end, reaped in the frame the
    // next build's words arrive, would say it closed before the test read them.
    const fs::path releaseThree = scratch.dir() / "records/3.0.0.release";
    const std::string three =
        makeTarGz({fileEntry("tevak2", gameUntil(scratch.dir() / "records/3.0.0", releaseThree), 0755)});
    offerRelease(server, "3.0.0", three);
    // Played without a window, to leave 3.0.0 installed together with its signed record.
    const Result<GameProcess> first = testRuntime(scratch.dir() / "app").play(std::nullopt, std::nullopt, StatusSink());
    ASSERT_TRUE(first);
    writeFile(releaseThree, "");
    ::waitpid(first.value().pid, nullptr, 0);  // the test's own child, not the window's
    // The window will start 3.0.0 again; with the file still there, that game would end at once
    // instead of running until released.
    fs::remove(releaseThree);
    // told[0] still expects 3.0.0 to match its signed record, so the launcher must manage without
    // this folder and without current-linux.json.
    fs::remove_all(root / "signed");
    fs::remove(root / "current-linux.json");
    // The highest version number has no record. A choice by number alone would start it and create
    // records/planted, which must not exist at the end.
    installBuild(root, "9.9.9", fakeGame(scratch.dir() / "records/planted"));
    EnvGuard offline("TEVAK2_UPDATE_MANIFEST", TestServer::unreachableUrl("/m.json"));

    // The second game runs until the window has been seen saying it started.
    const fs::path release = scratch.dir() / "records/4.0.0.release";
    const std::string four =
        makeTarGz({fileEntry("tevak2", linkReadingGame(scratch.dir() / "records/4.0.0", "", release), 0755)});
    Limits limits = fastLimits();
    limits.trialPeriod = 1000ms;
    enum class Step { Start, Offline, Link, Closed, Done } step = Step::Start;
    std::vector<std::string> told;
    // Gathers the pids over all frames, because l.games drops a game once it has ended.
    std::set<pid_t> windowGames;
    std::vector<pid_t> defunct;
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    RunHooks hooks;
    hooks.afterFrame = [&](Launcher& l, int) {
        GLFWwindow* w = glfwGetCurrentContext();
        // Each step waits for a certain text and keeps asking for frames, so a wrong text would
        // loop without end. The deadline closes the window and reports the text that stood there
        // instead.
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the window never said it; it says: " << l.status;
            glfwSetWindowShouldClose(w, GLFW_TRUE);
            return;
        }
        // Done before the busy check, so a game that shows up while the launch is still running is
        // recorded too.
        windowGames.insert(l.games.begin(), l.games.end());
        if (l.busy()) return;
        switch (step) {
        case Step::Start:
            l.start(RepaintHandle(), std::nullopt);
            step = Step::Offline;
            break;
        case Step::Offline:
            if (!l.status.starts_with("Installed version 3.0.0")) break;
            EXPECT_EQ(screenshotPng(kScreens / "launcher-offline-vouched.png", 920, 584), "");
            told.push_back(l.status);
            ::setenv("TEVAK2_UPDATE_MANIFEST", server.url("/m.json").c_str(), 1);
            // The variable points at the live server again before the second launch starts, which
            // therefore finds 4.0.0, while the first one was offline.
            offerRelease(server, "4.0.0", four);
            l.invite = "tevak2://%%%garbage";
            l.start(RepaintHandle(), std::nullopt);
            step = Step::Link;
            break;
        case Step::Link:
            if (!l.status.starts_with("Installed version 4.0.0")) break;
            EXPECT_TRUE(glfwGetWindowAttrib(w, GLFW_VISIBLE));
            EXPECT_EQ(screenshotPng(kScreens / "launcher-link-refused.png", 920, 584), "");
            told.push_back(l.status);
            writeFile(release, "");
            // 3.0.0 has been running beside 4.0.0 until now; l.games can become empty only after
            // both have ended.
            writeFile(releaseThree, "");
            step = Step::Closed;
            break;
        case Step::Closed:
            // The window stayed open: the game it started ends, and leaves nothing behind.
            if (!l.status.starts_with("TEVAK 2 has closed") || !l.games.empty()) break;
            told.push_back(l.status);
            // Checked while the window is still open, so the result shows what it reaped as it
            // ran, not what its closing may tidy up.
            defunct = stillListed(windowGames);
            step = Step::Done;
            glfwSetWindowShouldClose(w, GLFW_TRUE);
            break;
        case Step::Done:
            break;
        }
        glfwPostEmptyEvent();
    };
    const Status s = run(testRuntime(scratch.dir() / "app", limits), std::nullopt, hooks);
    ASSERT_TRUE(s) << s.error().fullText();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[2], "TEVAK 2 has closed (exit status: 0).");
    // The two are 3.0.0 and the 4.0.0 that was started again without the link.
    EXPECT_EQ(windowGames.size(), 2u) << "both games the window started were watched";
    EXPECT_EQ(defunct, std::vector<pid_t>{}) << "a started game that ended is still listed";
    const std::string passedOver = "Version 9.9.9 has no signed record here, so it is not started by itself (it can "
                                   "be chosen from the version list).";
    EXPECT_TRUE(told[0].starts_with("Installed version 3.0.0 started: its game executable matches its signed record. " +
                                    passedOver + " The update was not installed: The update server is unavailable: "))
        << told[0];
    EXPECT_EQ(told[1], "Installed version 4.0.0 started: its game executable matches its signed record. The invite "
                       "link was refused: version 4.0.0 cannot read it (it ended with exit status: 2), so it started "
                       "without the link. " + passedOver);
    EXPECT_FALSE(fs::exists(scratch.dir() / "records/planted"));
    // argc:0 shows that the game that stayed was started without the link.
    EXPECT_EQ(readFile(scratch.dir() / "records/4.0.0"), (root / "versions/4.0.0").string() + "\nargc:0\n");
    EXPECT_EQ(testRuntime(scratch.dir() / "app").current()->version, "4.0.0");
}

}  // namespace
}  // namespace tevak2::launcher
