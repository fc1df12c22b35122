// The game run end to end with the real window and OpenGL device: a capture that
// writes its image and touches no files, the title flow driven by scripted keys
// on a scripted clock, and a dedicated host that writes its status file and ends
// through the orderly path on SIGTERM.

#include "support/GlTestSupport.h"
#include "support/TempHome.h"
#include "dimension/Dimension.h"
#include "server/Args.h"
#include "session/run/FrameHead.h"
#include "session/run/FramePacing.h"
#include "session/run/GameLoop.h"
#include "session/run/ScreenWiring.h"
#include "render/Screenshots.h"
#include "session/run/Startup.h"
#include "session/screens/TitleFlow.h"
#include "session/screens/WorldPages.h"
#include "player/PlayerController.h"
#include "softbody/SoftbodyLattice.h"
#include "settings/Settings.h"
#include "util/Paths.h"
#include "world/ChunkManager.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

// Sets one environment variable for the lifetime of the object and puts the former state back at
// the end of the scope, also when a failed ASSERT returns early from the test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        // The old value is copied before setenv runs, because the pointer from getenv may be
        // invalid once the variable changes. The optional stays empty when the variable was not
        // set, which differs from set but empty.
        if (const char* old = std::getenv(name))
            saved_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that did not exist before is removed again rather than left as an empty
        // string, since code that only tests getenv for null would see a difference.
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char* name_;
    std::optional<std::string> saved_;
};

using testsupport::freshTempDir;
using testsupport::ScopedHome;

// Lists what a run left behind under a folder, at any depth. Paths with a ".config" folder in them
// are left out, so settings files do not count, and neither do directories themselves.
std::vector<fs::path> regularFiles(const fs::path& dir)
{
    std::vector<fs::path> files;
    // The iterator throws when the folder does not exist, so the caller has to create it first.
    // The order of the entries is unspecified.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().string().find("/.config/") == std::string::npos)
            files.push_back(e.path());
    return files;
}

// A clock that moves one 60th of a second per pass, from `start`.
struct ScriptedClock {
    // Seconds. Reading the clock does not move it: a test adds to this value in its afterFrame
    // hook, so all reads within one pass give the same time and a run does not depend on the speed
    // of the machine.
    double t;
    double operator()() { return t; }
};

// Tests on this fixture open a real window. Those that need none use plain suites with other
// names, so they still run on a machine without a display.
class GameLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip inside SetUp also keeps the test body from running, so no test here has to ask
        // for the display itself.
        if (!test::glDisplayAvailable())
            GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    }
};

// Runs four frames as a capture and checks three things: the options reach the session in their
// clamped form, the image shows a world, and the image is the only file left in the home folder
// outside the settings folder.
TEST_F(GameLoop, CaptureRunWritesItsImageOfTheWorldAndTouchesNoFiles)
{
    const fs::path home = freshTempDir("tevak2_loop_capture");
    ScopedHome env(home);
    Args args;
    args.screenshot = (home / "shot.png").string();
    args.frames = 4;
    args.rd = 2; // below the least distance: 3
    args.vsync = false;
    args.timeSpeed = 5000.0f;
    int passes = 0;
    int32_t renderDistance = 0;
    float speed = 0.0f;
    LoopDriver driver;
    // The session is reachable only inside the hooks, so values to be checked after the run are
    // copied out on every pass and the last pass wins.
    driver.afterFrame = [&](Session& s) {
        ++passes;
        renderDistance = s.frame.renderDistance;
        speed = s.frame.clock.scale;
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(renderDistance, 3);
    EXPECT_EQ(speed, 1000.0f) << "the time speed is applied once play starts, at most 1000";

    int w = 0, h = 0, n = 0;
    // The final 3 makes the loader deliver three bytes per pixel whatever the file holds; n
    // receives the channel count of the file itself.
    unsigned char* px = stbi_load(args.screenshot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no screenshot";
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Sky above (blue over red), terrain below: many colours, not one clear colour.
    std::set<int> colours;
    // Takes every 97th pixel, about 9500 of the 921600. As 97 does not divide the width of 1280,
    // the samples wander across the columns instead of staying in a few. Each colour is packed
    // into one int so that the set can count distinct ones.
    for (int i = 0; i < w * h; i += 97)
        colours.insert(px[i * 3] << 16 | px[i * 3 + 1] << 8 | px[i * 3 + 2]);
    // The pixel in row 10 at the middle column: 10 * 1280 + 640 = 13440, times three bytes. Bytes
    // 0 and 2 are red and blue.
    const unsigned char* top = px + (10 * w + w / 2) * 3;
    EXPECT_GT(top[2], top[0]);
    EXPECT_GT(colours.size(), 200u);
    stbi_image_free(px);

    const std::vector<fs::path> files = regularFiles(home);
    ASSERT_EQ(files.size(), 1u) << files.back();
    EXPECT_EQ(files[0].filename(), "shot.png");
    fs::remove_all(home);
}

// A capture whose image cannot be written (here the path is a folder) says so
// and fails the run, rather than ending with 0 and no file.
TEST_F(GameLoop, CaptureThatCannotWriteItsImageFailsTheRun)
{
    const fs::path home = freshTempDir("tevak2_loop_unwritable");
    ScopedHome env(home);
    Args args;
    args.screenshot = (home / "shot.png").string();
    // A directory already sitting at the image's path is what makes the write fail, without
    // depending on file permissions, which would not stop a test run as root.
    fs::create_directory(args.screenshot);
    args.frames = 1;
    args.rd = 3;
    args.vsync = false;
    testing::internal::CaptureStderr();
    const int status = runGame(args, LoopDriver{}, stagedRuns());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("main: could not write the screenshot " + args.screenshot + "\n"), std::string::npos) << err;
    // The success message must be absent as well, so a run that reports both outcomes does not
    // pass.
    EXPECT_EQ(err.find("wrote screenshot"), std::string::npos) << err;
    fs::remove_all(home);
}

// "--boot" picks the theme by name or alias in any letter case; an unknown name
// is named in a warning and the default theme starts.
TEST_F(GameLoop, BootOptionChoosesTheThemeByName)
{
    // The rows cover a name in another letter case, an alias with a space, and two unknown names.
    // "blank room" is one of the unknown ones: it resembles a theme but ends in the default,
    // Ribbonmenu, with the warning that lists the accepted names.
    const struct {
        const char* name;
        BootShell shell;
        const char* line;
    } rows[] = {
        {"Orbital", BootShell::Orbital, "[info]  boot shell: orbital\n"},
        {"white space", BootShell::Whitespace, "[info]  boot shell: whitespace\n"},
        {"blank room", BootShell::Ribbonmenu,
         "[warn]  --boot blank room: expected ribbonmenu, herocard, orbital, portalverse, tonal3, cubeboot, corvanel, "
         "first-run or whitespace\n"},
        {"nope", BootShell::Ribbonmenu,
         "[warn]  --boot nope: expected ribbonmenu, herocard, orbital, portalverse, tonal3, cubeboot, corvanel, "
         "first-run or whitespace\n"},
    };
    for (const auto& row : rows) {
        // The home folder is made anew for each row, so settings written by one run cannot choose
        // the theme of the next.
        const fs::path home = freshTempDir("tevak2_loop_boot");
        ScopedHome env(home);
        Args args;
        args.screenshot = (home / "shot.png").string();
        args.frames = 1;
        args.rd = 3;
        args.vsync = false;
        args.boot = row.name;
        // Starts at a value that no row expects, so a run whose hook was not called fails the
        // comparison.
        BootShell seen = BootShell::Shuffle;
        LoopDriver driver;
        driver.afterFrame = [&](Session& s) { seen = s.frame.runBootShell; };
        testing::internal::CaptureStderr();
        EXPECT_EQ(runGame(args, driver, stagedRuns()), 0) << row.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(seen, row.shell) << row.name;
        EXPECT_NE(err.find(row.line), std::string::npos) << err;
        fs::remove_all(home);
    }
}

// Low-memory mode releases the two title pictures at the next pass of play, and
// the particle density reaches the particles clamped.
TEST_F(GameLoop, FrameHeadReleasesTitlePicturesAndHandsOverParticleDensity)
{
    const fs::path home = freshTempDir("tevak2_loop_lowmem");
    ScopedHome env(home);
    Args args;
    args.screenshot = (home / "shot.png").string();
    args.frames = 3;
    args.rd = 3;
    args.vsync = false;
    // What one pass left behind: whether both pictures still have a handle, whether the session
    // marked them released, and the density the particles hold.
    struct Seen {
        bool pictures;
        bool released;
        float density;
    };
    std::vector<Seen> seen;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        // The list is filled in afterFrame, so it is empty only during the first pass and the
        // pictures are created once. The 16 zero bytes are 2 x 2 pixels of four bytes.
        if (seen.empty()) { // the pictures ship apart from the build: stand-ins
            const uint8_t rgba[16] = {};
            s.titleBackground.create2D(*s.device, 2, 2, rgba, false);
            s.lightbulbs.create2D(*s.device, 2, 2, rgba, false);
        }
        // Both settings are written after the events of the pass. The density shows in the same
        // pass, while the release, which comes earlier in a pass, shows one pass later.
        s.settings.lowMemory = true;
        s.settings.particleDensity = -2.0f;
    };
    driver.afterFrame = [&](Session& s) {
        seen.push_back({s.titleBackground.handle.id != 0 && s.lightbulbs.handle.id != 0,
                        s.frame.titlePicturesReleased, s.particles.density});
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    // Asserted because the checks below index the first three entries.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].pictures) << "they came after the first pass's release step";
    EXPECT_FALSE(seen[0].released);
    EXPECT_FALSE(seen[1].pictures);
    EXPECT_TRUE(seen[1].released);
    EXPECT_FALSE(seen[2].pictures);
    EXPECT_EQ(seen[0].density, 0.0f);
    fs::remove_all(home);
}

// Values outside 0 to 1 go to the nearer end, so 7 becomes 1. Not-a-number becomes 0; it needs its
// own row because comparisons with it are false, which lets it slip through a plain clamp.
TEST(GameLoopTexts, ParticleDensityIsClampedForTheParticles)
{
    const std::pair<float, float> rows[] = {{-2.0f, 0.0f}, {0.0f, 0.0f}, {0.4f, 0.4f},
                                            {1.0f, 1.0f},  {7.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& [setting, density] : rows)
        EXPECT_EQ(particleDensityFor(setting), density) << setting;
}

// Four values are copied from the settings into the tune. The fuzzy flag is set to true beforehand
// and must still be true afterwards, which shows that the push does not overwrite the whole
// struct.
TEST(GameLoopTexts, SoftBodySettingsReachTheSolverTune)
{
    Settings w;
    w.softbodyStiffness = 0.9f;
    w.softbodyDamping = 0.1f;
    w.softbodyVolume = 0.2f;
    w.softbodyJiggle = 0.3f;
    SoftbodyTune tune;
    tune.fuzzy = true;
    pushSoftbodyTune(w, tune);
    EXPECT_EQ(tune.stiffness, 0.9f);
    EXPECT_EQ(tune.damping, 0.1f);
    EXPECT_EQ(tune.volume, 0.2f);
    EXPECT_EQ(tune.jiggle, 0.3f);
    EXPECT_TRUE(tune.fuzzy); // the session's own switch
}

// The mode counts only while ragdolls are switched on: off with mode 2 gives 0. A mode past the
// last one is held at 2, so 7 gives 2.
TEST(GameLoopTexts, PlayerPhysicsSettingGivesTheRagdollMode)
{
    struct Row {
        bool ragdolls;
        uint8_t mode;
        uint8_t want;
    };
    const Row rows[] = {{true, 0, 0}, {true, 1, 1}, {true, 2, 2}, {false, 2, 0}, {true, 7, 2}};
    for (const Row& r : rows) {
        Settings w;
        w.playerRagdolls = r.ragdolls;
        w.playerPhysicsMode = r.mode;
        EXPECT_EQ(ragdollModeFor(w), r.want) << int(r.mode) << (r.ragdolls ? " on" : " off");
    }
}

// Changes the mode on each of three passes and reads the mode from the running controller, so it
// covers the way from the settings into play and not just the conversion.
TEST_F(GameLoop, PlayerPhysicsChangedInPlayReachesTheRunningController)
{
    const fs::path home = freshTempDir("tevak2_loop_ragdoll_mode");
    ScopedHome env(home);
    Args args;
    args.screenshot = (home / "shot.png").string();
    args.frames = 3;
    args.rd = 3;
    args.vsync = false;
    const uint8_t asked[3] = {2, 0, 1};
    std::vector<int> seen;
    int pass = 0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        // The index is held at 2, the last entry, so an extra pass would repeat that entry instead
        // of reading past the array.
        s.settings.playerPhysicsMode = asked[std::min(pass, 2)];
        // Mode 0 goes together with the switch turned off, so the pair of settings stays
        // consistent.
        s.settings.playerRagdolls = s.settings.playerPhysicsMode != 0;
    };
    driver.afterFrame = [&](Session& s) {
        // -1 stands for a pass without a controller, a value that none of the expected modes has.
        seen.push_back(s.controller ? s.controller->ragdollMode : -1);
        ++pass;
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    // The settings are pushed at the head of the pass: a change shows from the next.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    fs::remove_all(home);
}

// Runs a benchmark of 20 frames and checks how the passes divide between the plain frame series
// and the pass-by-pass timings, how far the camera turned, and that no image was written.
TEST_F(GameLoop, BenchmarkSamplesAfterItsFirstTenthAndWritesNoImage)
{
    const fs::path home = freshTempDir("tevak2_loop_bench");
    ScopedHome env(home);
    const fs::path cwd = fs::current_path();
    // "__bench__" is a relative path. With the home folder as the working directory, an image
    // written by mistake would land where the check near the end looks for it.
    fs::current_path(home);
    Args args;
    // Both counts are set to 20 because the test fills Args by hand and no option parser does it.
    args.benchFrames = args.frames = 20;
    args.screenshot = "__bench__";
    args.rd = 3;
    args.vsync = false;
    size_t samples = 0;
    size_t split = 0;
    std::vector<std::array<double, PassClock::kPassCount>> passes;
    float yaw = 0.0f;
    LoopDriver driver;
    driver.afterFrame = [&](Session& s) {
        // Read after each pass and overwritten, so the sizes from the last pass are the ones
        // checked.
        samples = s.frame.bench.frameMs.size();
        split = s.frame.bench.splitFrameMs.size();
        passes = s.frame.bench.passMs;
        yaw = s.world.player.camera.yaw;
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    // The old working directory is put back before the home folder is deleted, so the process does
    // not stay in a removed directory.
    fs::current_path(cwd);
    // Passes 2 .. 19 of 20; those after frames 5, 10 and 15 are split pass by
    // pass and kept out of the frame series.
    EXPECT_EQ(split, 3u);
    // The first tenth of 20 is two passes, which leaves 18. Three of those are split, so 15 are in
    // the plain series.
    EXPECT_EQ(samples + split, 18u);
    // Each split frame has one entry of pass times. Asserted so that the loop below cannot pass by
    // running over an empty list.
    ASSERT_EQ(passes.size(), split);
    for (const auto& p : passes) {
        EXPECT_GT(p[PassClock::Opaque], 0.0) << "the world's terrain pass was timed";
        EXPECT_GT(p[PassClock::Present], 0.0) << "the swap was timed";
    }
    // One full turn is spread over the 20 frames. The last pass has index 19, so the yaw ends at
    // 19 * 18 = 342 degrees and not at 360.
    EXPECT_FLOAT_EQ(yaw, 19.0f * 360.0f / 20.0f);
    EXPECT_FALSE(fs::exists(home / "__bench__"));
    fs::remove_all(home);
}

// Plays the start of the game by frame number. At 60 passes a second, the key on frame 30 comes at
// 0.5 s and the one on frame 60 at 1.0 s, one on each side of the 0.7 s limit. The click on frame
// 64 ends the boot and the key on frame 100 closes the menu.
TEST_F(GameLoop, NoticeThenMainMenuThenQuitOnScriptedKeys)
{
    const fs::path home = freshTempDir("tevak2_loop_title");
    ScopedHome env(home);
    Args args;
    args.vsync = false;
    ScriptedClock clock{10.0};
    LoopDriver driver;
    // Captures the clock by reference: the steps that afterFrame adds to t must be seen by the
    // loop's next read.
    driver.clock = [&clock] { return clock(); };
    std::vector<int32_t> states;
    bool noticeAtHalfSecond = false;
    int frame = 0;
    driver.afterEvents = [&](Session& s) {
        // The scripted source instead of the window: a key held on the frames named.
        if (frame == 0)
            s.input.device = nullptr;
        // Everything is cleared first on every pass, so a key is down on exactly the frames named
        // and up again on the next, which makes each one a separate press.
        s.input.scripted.keys.fill(0);
        const bool anyKey = frame == 30 || frame == 60;
        s.input.scripted.keys[65] = anyKey ? 1 : 0;
        s.input.scripted.mouse.fill(0);
        s.input.scripted.mouse[0] = frame == 64 ? 1 : 0; // skips the boot after the notice
        // Key 256 is Escape in GLFW's numbering.
        s.input.scripted.keys[256] = frame == 100 ? 1 : 0;
    };
    // The notice and the main menu as a player sees them, beside the test program.
    driver.beforePresent = [&](Session& s) {
        // The picture is read before the swap, because the content of the back buffer is undefined
        // after it.
        if (frame == 10 || frame == 80)
            writeScreenshot(*s.device, paths::exeDir() + (frame == 10 ? "/loop_notice.png" : "/loop_main_menu.png"),
                            s.window->fbWidth, s.window->fbHeight);
    };
    driver.afterFrame = [&](Session& s) {
        states.push_back(s.frame.gameState);
        // One frame after the early key, so the game has had a whole further pass in which it
        // could have ended the notice.
        if (frame == 31)
            noticeAtHalfSecond = s.frame.noticeFlag;
        // The counter moves only here, at the end, so afterEvents, beforePresent and afterFrame of
        // one pass all see the same number.
        ++frame;
        clock.t += 1.0 / 60.0;
        if (frame > 400)
            s.window->setShouldClose(true); // a safety net: the script should end it long before
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    EXPECT_TRUE(noticeAtHalfSecond) << "a key within 0.7 s must not end the notice";
    // Guards the indexed reads below, and fails clearly if the run ended too early.
    ASSERT_GE(states.size(), 101u);
    EXPECT_EQ(states[59], GameState::Title);
    EXPECT_EQ(states[62], GameState::Title) << "the boot follows the notice; a key does not skip it";
    EXPECT_EQ(states[70], GameState::MainMenu) << "the key after 0.7 s ends the notice, the click the boot";
    // Frames 0 to 100 make 101 states: the pass that sees Escape is the last one. Reaching the
    // safety net would give far more.
    EXPECT_EQ(states.size(), 101u) << "Escape on the main menu closes the window";
    // An interactive run counts its launch and saves the settings.
    EXPECT_TRUE(fs::exists(testsupport::configFolderOf(home) / "settings.cfg"));
    fs::remove_all(home);
}

TEST_F(GameLoop, NoticeEndsByItselfAfterFourAndAHalfSeconds)
{
    const fs::path home = freshTempDir("tevak2_loop_notice");
    ScopedHome env(home);
    Args args;
    args.vsync = false;
    ScriptedClock clock{10.0};
    LoopDriver driver;
    driver.clock = [&clock] { return clock(); };
    std::vector<bool> notice;
    // Cuts off the real window's input, so a key touched during the test run cannot end the notice
    // early.
    driver.afterEvents = [&](Session& s) { s.input.device = nullptr; };
    driver.afterFrame = [&](Session& s) {
        notice.push_back(s.frame.noticeFlag);
        clock.t += 0.1;
        if (notice.size() == 60)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ASSERT_EQ(notice.size(), 60u);
    // The checks stand two and one tenths away from 4.5 s. Adding 0.1 repeatedly is not exact in
    // binary, so a check right at the limit could go either way.
    EXPECT_TRUE(notice[43]);  // 4.3 s after the first notice frame
    EXPECT_FALSE(notice[46]); // 4.6 s
    fs::remove_all(home);
}

// Reads a whole file byte for byte. A file that cannot be opened gives an empty string and no
// error, so callers that compare two texts must make sure that one of them is not empty.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// No display is needed: a dedicated host makes no window.
// "--join" with a port that is none (past 65535, 0, not a number) dials
// nothing: the game opens the online page with the reason, as the page's own
// join does.
TEST_F(GameLoop, AJoinWithNoPortOpensTheOnlinePageWithTheReason)
{
    for (const char* address : {"127.0.0.1:70000", "127.0.0.1:0", "127.0.0.1:abc"}) {
        SCOPED_TRACE(address);
        const fs::path home = freshTempDir("tevak2_loop_join_port");
        ScopedHome env(home);
        Args args;
        args.vsync = false;
        args.joinAddress = address;
        int frame = 0;
        bool dialled = false;
        std::string status;
        LoopDriver driver;
        driver.afterFrame = [&](Session& s) {
            // Once true it stays true, so a client that was made and dropped again within the run
            // still counts as dialled.
            dialled = dialled || s.frame.client != nullptr;
            // The counter moves only on passes outside the online page. If the page has not opened
            // after 120 passes the run is closed anyway, and the text check then reports the
            // failure instead of the test hanging.
            if (s.frame.gameState == GameState::OnlinePlay || ++frame > 120) {
                status = s.frame.onlineStatusText;
                s.window->setShouldClose(true);
            }
        };
        EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
        EXPECT_FALSE(dialled) << "no client was made for a port that is none";
        EXPECT_EQ(status, "Enter an address and a port from 1 to 65535.");
        fs::remove_all(home);
    }
}

// Follows a dedicated host from start to signal with no window or device. It checks the last text
// of the status file, the number of passes after the signal, and that the settings file of the
// machine's user keeps its bytes.
TEST(GameLoopWithoutDisplay, DedicatedHostWritesItsStatusAndEndsOnSigterm)
{
    const fs::path home = freshTempDir("tevak2_loop_dedicated");
    ScopedHome env(home);
    const fs::path status = home / "status.json";
    // Names the file the host writes its status to. It lies in the temporary home and the variable
    // is restored when the test ends.
    ScopedEnv statusEnv("TEVAK2_STATUS_FILE", status.string());
    // The settings of whoever plays on this machine.
    const fs::path settingsDir = testsupport::configFolderOf(home);
    fs::create_directories(settingsDir);
    {
        Settings mine;
        // Values saved in advance, so that a host run which stored its own settings would change
        // the file.
        mine.volume = 0.8f;
        mine.renderDistance = 12;
        ASSERT_TRUE(mine.save((settingsDir / "settings.cfg").string()));
    }
    const std::string settingsBefore = fileText(settingsDir / "settings.cfg");
    Args args;
    args.dedicated = true;
    args.vsync = false;
    // The quotes in the name check the escaping: in the JSON each must appear with a backslash in
    // front.
    args.serverName = "loop \"test\"";
    args.maxPlayers = 4;
    ScriptedClock clock{10.0};
    LoopDriver driver;
    driver.clock = [&clock] { return clock(); };
    int frames = 0;
    std::vector<std::string> seen;
    driver.afterFrame = [&](Session& s) {
        ++frames;
        // A quarter of a second per pass, so the twelve passes before the signal cover three
        // seconds of the host's clock without any real waiting.
        clock.t += 0.25;
        std::ifstream in(status);
        std::stringstream ss;
        ss << in.rdbuf();
        // Only a changed text is added, so the list holds the successive versions of the file and
        // the last entry is the final one seen.
        if (seen.empty() || seen.back() != ss.str())
            seen.push_back(ss.str());
        // raise returns only after the handler has run, so the request is in place before this
        // pass ends. One more pass still reaches this hook, hence the 13 checked below.
        if (frames == 12)
            std::raise(SIGTERM);
        EXPECT_FALSE(s.window.has_value());
        EXPECT_EQ(s.device, nullptr);
        if (frames > 200)
            gShutdownRequested.store(true);
    };
    // The flag is global to the process. A value left over from an earlier run would end this one
    // before its checks.
    gShutdownRequested.store(false);
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    EXPECT_EQ(frames, 13) << "the loop ends at the head of the pass after the request";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "{\"online\":false,\"name\":\"loop \\\"test\\\"\",\"players\":0,\"capacity\":4,"
                           "\"relay\":\"\",\"code\":\"\",\"invite\":\"\"}\n");
    EXPECT_EQ(fileText(settingsDir / "settings.cfg"), settingsBefore) << "the host's muted run settings were saved";
    // The run leaves its handlers installed. With the defaults back, a signal sent to the test
    // program ends it again instead of only setting a flag.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    gShutdownRequested.store(false);
    fs::remove_all(home);
}

// Nobody answers the death screen of a dedicated host's own player: its world
// keeps its clock and its autosave all the same.
TEST(GameLoopWithoutDisplay, DedicatedHostWorldGoesOnAfterItsPlayerDies)
{
    // Marks the host's player dead after pass 2 and compares the world clock and the autosave
    // clock with their values after pass 14. Twelve passes of five seconds lie between, a minute
    // of scripted time.
    const fs::path home = freshTempDir("tevak2_loop_dedicated_dead");
    ScopedHome env(home);
    Args args;
    args.dedicated = true;
    args.vsync = false;
    ScriptedClock clock{10.0};
    LoopDriver driver;
    driver.clock = [&clock] { return clock(); };
    int frames = 0;
    double worldTimeAtDeath = 0.0;
    double autosaveAtDeath = 0.0;
    double worldTimeAtEnd = 0.0;
    double autosaveAtEnd = 0.0;
    driver.afterFrame = [&](Session& s) {
        ++frames;
        clock.t += 5.0;
        if (frames == 2) {
            // The state is set directly, without killing the player, so the test depends only on
            // what the loop does in that state.
            s.frame.gameState = GameState::Dead;
            worldTimeAtDeath = s.world.clockStep.worldTime;
            autosaveAtDeath = s.world.autosaveClock;
        }
        if (frames == 14) {
            worldTimeAtEnd = s.world.clockStep.worldTime;
            autosaveAtEnd = s.world.autosaveClock;
            // No signal is needed here: the shared flag asks for the same orderly end.
            gShutdownRequested.store(true);
        }
    };
    gShutdownRequested.store(false);
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    EXPECT_GT(worldTimeAtEnd, worldTimeAtDeath) << "the world clock stopped with the host's player";
    EXPECT_GT(autosaveAtEnd, autosaveAtDeath) << "no autosave after the host's player died";
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    gShutdownRequested.store(false);
    fs::remove_all(home);
}

// A dedicated host that cannot host stops with status 2 and says why, hosting
// directly or through a relay; nothing of its loop runs.
TEST(GameLoopWithoutDisplay, DedicatedHostThatCannotHostExitsWithTheReason)
{
    // One way of hosting: the key file to damage, whether a relay is used, and a part of the
    // message that must name the cause.
    struct Row {
        const char* name;
        const char* keyFile;
        bool relay;
        const char* reason;
    };
    const Row rows[] = {
        {"direct, damaged identity key", "host-identity.key", false, "host identity key does not read back"},
        {"relay, damaged relay key", "relay-host.key", true, "relay host key does not read back"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path home = freshTempDir("tevak2_loop_dedicated_cannot");
        ScopedHome env(home);
        const fs::path saves = testsupport::dataFolderOf(home);
        fs::create_directories(saves);
        // The temporary stream is destroyed at the end of the statement, which writes and closes
        // the file before the game reads it.
        std::ofstream(saves / row.keyFile, std::ios::binary) << "not a key";
        Args args;
        args.dedicated = true;
        args.vsync = false;
        if (row.relay) {
            // The row decides the kind of hosting: either a relay address is given or direct
            // hosting is switched on, not both, so each run reaches its own key file.
            args.hostRelay = "127.0.0.1:9";
        } else {
            args.host = true;
            args.hostPort = 0;
        }
        LoopDriver driver;
        ScriptedClock clock{10.0};
        driver.clock = [&clock] { return clock(); };
        int passes = 0;
        driver.afterFrame = [&](Session&) {
            // Only a way out if the host starts after all. The run then ends and the check for
            // zero passes fails, instead of the test running on.
            if (++passes > 2)
                gShutdownRequested.store(true);
        };
        gShutdownRequested.store(false);
        testing::internal::CaptureStderr();
        const int status = runGame(args, driver, stagedRuns());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2);
        EXPECT_EQ(passes, 0) << "no pass runs";
        EXPECT_NE(said.find(row.reason), std::string::npos) << said;
        EXPECT_NE(said.find("[error]"), std::string::npos) << said;
        gShutdownRequested.store(false);
        fs::remove_all(home);
    }
}

// An interactive run with a world in play ends either through the close request
// (the shut-down saves the world and the settings) or through a failed check,
// which ends it at once with the check's status and writes nothing.
TEST_F(GameLoop, FailedCheckEndsAtOnceWithoutTheShutdownSaves)
{
    // The two ends share all their set-up and differ in failCheck; saves says whether both the
    // settings file and the level file are expected to be written.
    struct Row {
        const char* name;
        bool failCheck;
        int status;
        bool saves;
    };
    const Row rows[] = {{"close request", false, 0, true}, {"failed check", true, 1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path home = freshTempDir("tevak2_loop_early_end");
        ScopedHome env(home);
        const fs::path settingsFile = testsupport::configFolderOf(home) / "settings.cfg";
        const fs::path world = home / "world";
        // The folder starts out empty, so a level file found in it afterwards can only come from a
        // save made by this run.
        fs::create_directories(world);
        Args args;
        args.vsync = false;
        ScriptedClock clock{10.0};
        LoopDriver driver;
        driver.clock = [&clock] { return clock(); };
        driver.afterEvents = [&](Session& s) { s.input.device = nullptr; };
        int frames = 0;
        std::string settingsAtStart;
        driver.afterFrame = [&](Session& s) {
            clock.t += 1.0 / 60.0;
            if (++frames == 3) {
                // Taken on the third pass, after the start-up has written the file, so a later
                // difference comes from the end of the run.
                settingsAtStart = fileText(settingsFile);
                // Marks a world as loaded and gives it a folder, which is what gives the shut-down
                // something to save. No world has to be made through the menus.
                s.world.worldLoaded = true;
                s.world.worldFolder = world.string();
                s.settings.fov = 97.0f; // the working copy differs from the file
                // The same pass asks for the end in both rows, so the pass count is 3 either way
                // and only the path taken afterwards differs.
                if (row.failCheck)
                    endRunAtOnce(s.frame, 1);
                else
                    s.window->setShouldClose(true);
            }
            if (frames > 50)
                s.window->setShouldClose(true);
        };
        EXPECT_EQ(runGame(args, driver, stagedRuns()), row.status);
        EXPECT_EQ(frames, 3) << "the loop ends after the pass that asked";
        // fileText gives an empty string for a missing file, which would make the comparison below
        // say nothing.
        ASSERT_FALSE(settingsAtStart.empty()) << "the launch counter writes the settings at start-up";
        // Both sides are truth values: the file must have changed when saves is true and must be
        // unchanged when it is false.
        EXPECT_EQ(fileText(settingsFile) != settingsAtStart, row.saves);
        EXPECT_EQ(fs::exists(world / "level.dat"), row.saves);
        fs::remove_all(home);
    }
}

// Back on the main menu the world behind it shows nothing of the trip of the
// last frame played, not even a trip the command line asked for.
TEST_F(GameLoop, MainMenuShowsNoTripOfTheWorldLeft)
{
    // The two rows differ in where the trip comes from, since one given by an option could be
    // applied again after play is left.
    struct Row {
        const char* name;
        float option; // --mushroom; below 0 the trip is taken in play
    };
    const Row rows[] = {{"trip taken in play", -1.0f}, {"trip asked for on the command line", 1.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path home = freshTempDir("tevak2_loop_trip_menu");
        ScopedHome env(home);
        Args args;
        args.screenshot = (home / "shot.png").string();
        args.frames = 20;
        args.rd = 3;
        args.vsync = false;
        args.mushroom = row.option;
        bool lookInPlay = false;
        // The menu values start out as the failing ones. If the second pass does not run, they
        // cannot pass by accident.
        bool lookInMenu = true;
        bool tripInMenu = true;
        int madeUpLinesInMenu = -1;
        int passes = 0;
        LoopDriver driver;
        driver.afterFrame = [&](Session& s) {
            if (++passes == 1) {
                if (row.option < 0.0f) {
                    s.trip.debugSimulate(2.2f, false, 99);
                    // The look is copied by hand because this hook runs at the end of the pass,
                    // and the check below needs it before another pass can refresh it.
                    s.tripLook = s.trip.visuals();
                }
                s.chat.addHallucination("<Wanderer> you can see the sounds");
                lookInPlay = !s.tripLook.neutral();
                // Leaves play at the end of the first pass, so the second is the first one on the
                // menu. Whatever it still shows was not cleared by the change of state.
                s.frame.gameState = GameState::MainMenu;
                return;
            }
            // Read after that single menu pass: the clearing has to happen at once, not fade out
            // over several frames.
            lookInMenu = !s.tripLook.neutral();
            tripInMenu = s.trip.active();
            madeUpLinesInMenu = s.chat.hallucinationCount();
            s.window->setShouldClose(true);
        };
        runGame(args, driver, stagedRuns());
        // Two passes mean that one was played and one shown on the menu. Asserted because the
        // values below are set only in the second.
        ASSERT_EQ(passes, 2);
        ASSERT_TRUE(lookInPlay) << "the trip showed in the last frame played";
        EXPECT_FALSE(lookInMenu) << "the menu's world is drawn with the trip's look";
        EXPECT_FALSE(tripInMenu);
        EXPECT_EQ(madeUpLinesInMenu, 0);
        fs::remove_all(home);
    }
}

// The world behind the title with no saved world is the world "world" of
// saves/world: its chunks go there, its level is never saved, and it is
// nobody's, so the player's first world named "world" takes the folder over
// (and none of the title world's chunks), unless a level file of any kind
// says a world lives there.
TEST_F(GameLoop, FreshInstallTitleWorldLeavesTheFirstWorldItsFolder)
{
    // Runs the title world once by itself, then once per row with files already in saves/world,
    // creating a world named "world" from the menu each time. The rows show when the new world
    // gets that folder and when it goes to "world-2".
    const fs::path home = freshTempDir("tevak2_loop_title_world");
    ScopedHome env(home);
    const fs::path data = testsupport::dataFolderOf(home);
    const fs::path saves = data / "saves";
    // One complete run to the main menu. onMenu is called once, after the 30th pass, when the
    // title world has had time to come up, and two more passes follow before the window closes.
    const auto titleRun = [](const std::function<void(Session&)>& onMenu) {
        Args args;
        args.vsync = false;
        args.rd = 3;
        ScriptedClock clock{10.0};
        LoopDriver driver;
        driver.clock = [&clock] { return clock(); };
        int pass = 0;
        driver.afterEvents = [&](Session& s) {
            // Goes straight to the main menu on the first pass, past the notice and the boot, and
            // cuts off the window's real input.
            if (pass == 0) {
                s.input.device = nullptr;
                s.frame.noticeFlag = false;
                s.frame.gameState = GameState::MainMenu;
            }
        };
        driver.afterFrame = [&](Session& s) {
            clock.t += 1.0 / 60.0;
            if (++pass == 30)
                onMenu(s);
            if (pass >= 32)
                s.window->setShouldClose(true);
        };
        return runGame(args, driver, stagedRuns());
    };
    // Creates the missing parent folders first, because opening a stream for writing does not make
    // them and would fail without a message.
    const auto put = [](const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    };

    // The title run alone: its folder and region store, and no level written.
    std::string titleFolder = "unset";
    bool titleSaves = false;
    EXPECT_EQ(titleRun([&](Session& s) {
                  titleFolder = s.world.worldFolder;
                  // The dimension is tested before it is used. A region store that is present
                  // means that chunks have somewhere to be written.
                  titleSaves = s.world.dimensions[0] && s.world.dimensions[0]->cm->regions != nullptr;
              }),
              0);
    EXPECT_EQ(fs::path(titleFolder), saves / "world");
    EXPECT_TRUE(titleSaves) << "the title world's chunks go to its folder";
    EXPECT_FALSE(fs::exists(saves / "world" / "level.dat")) << "no one's world has no level saved";

    // The files laid out before the run, as pairs of path and content, and whether the new world
    // is expected to take the folder. Without a level file, region files alone do not claim it; a
    // damaged or unreadable level does.
    struct Row {
        const char* what;
        std::vector<std::pair<std::string, std::string>> before; // under saves/world
        bool takesFolder;
    };
    const std::vector<Row> rows = {
        {"a fresh install", {}, true},
        {"left by this and earlier title runs", {{"region/r.9.9.bin", "old chunks"}}, true},
        {"a damaged level kept aside", {{"level.dat.damaged", "lost"}, {"region/r.9.9.bin", "chunks"}}, false},
        {"an unreadable level file", {{"level.dat", "not a level"}, {"region/r.9.9.bin", "chunks"}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // All rows share one home folder, so the saves of the run before are removed here. Without
        // that, a row would find a folder already taken.
        fs::remove_all(saves);
        for (const auto& [name, bytes] : row.before)
            put(saves / "world" / name, bytes);
        std::string created;
        EXPECT_EQ(titleRun([&](Session& s) {
                      // Fills in the form and calls the same function the page uses, so the choice
                      // of folder is the game's own and not repeated in the test.
                      s.worldPages.form.name = "world";
                      ScreenRefs screens = screenRefs(s);
                      createWorldFromForm(screens);
                      created = s.world.worldFolder;
                  }),
                  0);
        const fs::path mine = row.takesFolder ? saves / "world" : saves / "world-2";
        EXPECT_EQ(fs::path(created), mine);
        EXPECT_TRUE(fs::exists(mine / "level.dat")) << "the new world is saved where it was made";
        EXPECT_EQ(fs::exists(saves / "world-2"), !row.takesFolder);
        // Holds for both outcomes: a folder taken over has lost its old region file, and "world-2"
        // did not receive a copy.
        EXPECT_FALSE(fs::exists(mine / "region" / "r.9.9.bin")) << "the new world opens none of the old chunks";
        if (!row.takesFolder)
            for (const auto& [name, bytes] : row.before) {
                std::ifstream in(saves / "world" / name, std::ios::binary);
                // The extra parentheses around the first argument keep this from being read as the
                // declaration of a function.
                const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                EXPECT_EQ(kept, bytes) << name << " of the world already there";
            }
    }
    fs::remove_all(home);
}

// Checks the error list as data: the stated count, no duplicates, and the common prefix.
TEST(GameLoopTexts, NoticeAndJokeErrors)
{
    EXPECT_EQ(kJokeErrorCount, 37);
    // Built from the pointer range of the array. A text that occurs twice is stored once, so a
    // size below 37 would reveal it.
    std::set<std::string> unique(kJokeErrors, kJokeErrors + kJokeErrorCount);
    EXPECT_EQ(unique.size(), 37u);
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the text starts with "E_".
    for (int i = 0; i < kJokeErrorCount; ++i)
        EXPECT_EQ(std::string(kJokeErrors[i]).rfind("E_", 0), 0u) << kJokeErrors[i];
    EXPECT_FALSE(std::string(kNoticeLine).empty());
}

} // namespace
} // namespace tevak2
