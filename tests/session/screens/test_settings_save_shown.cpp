// A settings save that fails when the settings screen closes is shown to the
// player in the banner over every screen, with the system's reason.

#include "support/GlTestSupport.h"
#include "support/TempHome.h"
#include "render/Screenshots.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "session/Session.h"
#include "staging/StagedRuns.h"
#include "util/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

// Drives the whole game loop through hooks on a driver: each test counts passes, stages state at
// chosen passes and copies results into locals that are checked once runGame returns. The first
// test opens the settings, closes them with Escape and reads the banner a few frames later, with
// the save working and with it blocked. The second changes settings behind the open screen and
// reads what reached the running game. The clock moves a sixtieth of a second per frame, and
// closing the window ends the loop.
TEST(SettingsSaveShown, FailedSaveOnClosingTheSettingsIsShown)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    struct Row {
        const char* name;
        bool blocked;
    };
    for (const Row row : {Row{"saved", false}, Row{"blocked", true}}) {
        SCOPED_TRACE(row.name);
        const fs::path home = testsupport::freshTempDir("tevak2_settings_save_shown");
        testsupport::ScopedHome env(home);
        const fs::path config = testsupport::configFolderOf(home);
        Args args;
        args.vsync = false;
        double clock = 10.0;
        LoopDriver driver;
        // The clock is captured by reference, so the step added in afterFrame is what moves the
        // game's time, however long a frame really takes.
        driver.clock = [&clock] { return clock; };
        int pass = 0;
        std::string banner;
        int32_t stateAfter = -1;
        driver.afterEvents = [&](Session& s) {
            // Staged once, before the counter first moves; repeated on later passes, it would put
            // the main menu back over the settings opened below.
            if (pass == 0) {
                s.input.device = nullptr;
                s.frame.noticeFlag = false;
                s.frame.gameState = GameState::MainMenu;
            }
            s.input.scripted.keys.fill(0);
            s.input.scripted.mouse.fill(0);
            // The settings open as the counter reaches 10, so they get ten frames, counts 10 to
            // 19, before Escape goes down. It is down for one pass only.
            s.input.scripted.keys[256] = pass == 20 ? 1 : 0; // Escape closes the settings
        };
        driver.beforePresent = [&](Session& s) {
            // The counter rises in afterFrame, so 23 here is the same frame that reads the banner
            // as 24, and the picture shows what the checks judge.
            if (row.blocked && pass == 23)
                writeScreenshot(*s.device, paths::exeDir() + "/settings_not_saved.png", s.window->fbWidth,
                                s.window->fbHeight);
        };
        driver.afterFrame = [&](Session& s) {
            clock += 1.0 / 60.0;
            if (++pass == 10) {
                // A folder where the temporary file goes makes every save fail.
                if (row.blocked)
                    fs::create_directories(config / "settings.cfg.tmp");
                // The state is set directly instead of through a menu row, so the screen Escape
                // leads back to has to be set as well.
                s.frame.settingsReturnState = GameState::MainMenu;
                s.frame.gameState = GameState::SettingsMenu;
            }
            if (pass == 24) {
                // Text whose time has run out counts as no banner, so the row that saves compares
                // against an empty string.
                banner = s.frame.skinMessage.until > s.world.now ? s.frame.skinMessage.text : std::string();
                stateAfter = s.frame.gameState;
                s.window->setShouldClose(true);
            }
        };
        EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
        EXPECT_EQ(stateAfter, GameState::MainMenu) << "Escape closes the settings";
        if (row.blocked) {
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means the banner begins with this prefix.
            EXPECT_EQ(banner.rfind("SETTINGS NOT SAVED: ", 0), 0u) << banner;
            EXPECT_NE(banner.find("Is a directory"), std::string::npos) << banner;
        } else {
            EXPECT_EQ(banner, "");
        }
        fs::remove_all(home);
    }
}

// What the settings screen edits takes hold in the game behind it: the look
// sensitivity the walking step turns the view by, and where pick-ups go.
TEST(SettingsApplied, TheLookAndPickUpSettingsReachTheRunningGame)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    const fs::path home = testsupport::freshTempDir("tevak2_settings_applied");
    testsupport::ScopedHome env(home);
    Args args;
    args.vsync = false;
    double clock = 10.0;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    int pass = 0;
    float sensitivity = 0.0f, fov = 0.0f;
    // Starts as the opposite of the expected value, so the check fails if pass 8 is never reached.
    bool collect = true;
    driver.afterEvents = [&](Session& s) {
        if (pass == 0) {
            s.input.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::MainMenu;
        }
        s.input.scripted.keys.fill(0);
        s.input.scripted.mouse.fill(0);
    };
    driver.afterFrame = [&](Session& s) {
        clock += 1.0 / 60.0;
        if (++pass == 5) {
            s.frame.settingsReturnState = GameState::MainMenu;
            s.frame.gameState = GameState::SettingsMenu;
            s.settings.sensitivity = 0.31f;
            s.settings.collectIntoHotbarFirst = false;
            s.settings.fov = 97.0f;
        }
        // The values are written after the fifth frame and read after the eighth, which gives the
        // loop three frames to carry them over.
        if (pass == 8) {
            sensitivity = s.frame.lookSensitivity;
            collect = s.world.inventory.collectToHotbar;
            fov = s.world.player.camera.fovDeg;
            s.window->setShouldClose(true);
        }
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    EXPECT_FLOAT_EQ(sensitivity, 0.31f);
    EXPECT_FALSE(collect);
    EXPECT_FLOAT_EQ(fov, 97.0f);
}

} // namespace
} // namespace tevak2
