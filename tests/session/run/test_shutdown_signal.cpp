// A windowed game in a world ended by SIGTERM or SIGINT goes the orderly way:
// the frame loop closes the window and the shut-down saves the world, as a
// dedicated host does.

#include "support/GlTestSupport.h"
#include "support/TempHome.h"
#include "level/LevelData.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "session/run/ScreenWiring.h"
#include "session/run/Startup.h"
#include "session/screens/WorldPages.h"
#include "session/Session.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

TEST(ShutdownSignal, WindowedGameInAWorldSavesOnSigtermAndSigint)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const fs::path home = testsupport::freshTempDir("tevak2_shutdown_signal");
        testsupport::ScopedHome env(home);
        Args args;
        args.vsync = false;
        args.rd = 3;
        double clock = 10.0;
        LoopDriver driver;
        driver.clock = [&clock] { return clock; };
        int pass = 0;
        int playing = 0;
        bool signalled = false;
        std::string folder;
        driver.afterEvents = [&](Session& s) {
            if (pass == 0) {
                s.input.device = nullptr;
                s.frame.noticeFlag = false;
                s.frame.gameState = GameState::MainMenu;
            }
        };
        driver.afterFrame = [&](Session& s) {
            clock += 1.0 / 60.0;
            if (++pass == 5) {
                s.worldPages.form.name = "signalled";
                ScreenRefs screens = screenRefs(s);
                createWorldFromForm(screens);
                folder = s.world.worldFolder;
            }
            // The mode guide holds a single-player world still; the player closes it.
            if (s.frame.gameState == GameState::Playing)
                s.modeGuide.open = false;
            if (s.frame.gameState == GameState::Playing && ++playing == 30) {
                // Only a save after the signal can write this name.
                s.world.level.worldName = "saved at the signal";
                signalled = true;
                std::raise(sig);
            }
            if (pass > 4000)
                s.window->setShouldClose(true);
        };
        gShutdownRequested.store(false);
        EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        gShutdownRequested.store(false);
        ASSERT_TRUE(signalled) << "the world was never played";
        EXPECT_EQ(playing, 31) << "the pass after the signal closes the window and is the last";

        LevelData back;
        std::string why;
        ASSERT_TRUE(loadLevel(folder + "/level.dat", back, why)) << why;
        EXPECT_EQ(back.worldName, "saved at the signal");
        EXPECT_GT(back.playTime, 0.4f) << "the play up to the signal is kept";
        fs::remove_all(home);
    }
}

// The first signal asks for the orderly end; a second one, sent because the run
// did not end, ends the process at once with that signal.
TEST(ShutdownSignal, ASecondSignalEndsTheRunAtOnce)
{
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            gShutdownRequested.store(false);
            installShutdownSignals();
            std::raise(sig);
            if (!gShutdownRequested.load())
                ::_exit(3);
            std::raise(sig);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), sig);
    }
}

} // namespace
} // namespace tevak2
