// The start-up sequence with the real window and OpenGL device.

#include "session/world/DimensionRenders.h"
#include "session/run/TravelWiring.h"
#include "session/travel/TravelScreen.h"
#include "session/run/GameLoop.h"
#include "server/BlockChanges.h"
#include "session/run/Startup.h"
#include "session/state/InventoryHandOff.h"
#include "entity/EntityManager.h"
#include "block/ItemIds.h"
#include "support/EntityTestWorld.h"
#include "world/World.h"
#include "player/PlayerController.h"

#include "support/GlTestSupport.h"
#include "support/TempDir.h"
#include "support/TempHome.h"
#include "staging/StagedRuns.h"
#include "world/Lighting.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

using testsupport::ScopedHome;

fs::path freshHome(const char* name)
{
    return testsupport::freshTempDir(name);
}

fs::path saveFolder(const fs::path& home)
{
    return testsupport::dataFolderOf(home);
}

std::vector<char> bytesOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<int> run(Session& s, std::vector<std::string> words)
{
    std::vector<const char*> argv{"tevak2"};
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    return startUp(s, static_cast<int>(argv.size()), argv.data());
}

// The names of the controller's hooks the session left empty (the shake hook,
// set by staging when it shakes, is not asked).
std::string unsetControllerHooks(const PlayerController& c)
{
    const std::pair<const char*, bool> hooks[] = {
        {"onBlockBroken", bool(c.onBlockBroken)},   {"onImpact", bool(c.onImpact)},
        {"onBlockPlaced", bool(c.onBlockPlaced)},   {"onRemeshChunk", bool(c.onRemeshChunk)},
        {"onPortalFrameUse", bool(c.onPortalFrameUse)}, {"pickEntity", bool(c.pickEntity)},
        {"useItem", bool(c.useItem)},               {"useBlock", bool(c.useBlock)},
        {"onCreativePick", bool(c.onCreativePick)}, {"openTierViewer", bool(c.openTierViewer)},
        {"attackEntity", bool(c.attackEntity)},     {"onAte", bool(c.onAte)},
        {"onPuff", bool(c.onPuff)},                 {"solHit", bool(c.solHit)},
        {"solSound", bool(c.solSound)},             {"onSpeedBanner", bool(c.onSpeedBanner)},
        {"ultraHit", bool(c.ultraHit)},             {"ultraSound", bool(c.ultraSound)},
        {"onUltraRankChange", bool(c.onUltraRankChange)}, {"ultraFire", bool(c.ultraFire)},
        {"parryProjectiles", bool(c.parryProjectiles)}, {"deflectEntity", bool(c.deflectEntity)},
        {"solGrabTarget", bool(c.solGrabTarget)},   {"solGrab", bool(c.solGrab)},
        {"solCarry", bool(c.solCarry)},             {"solRelease", bool(c.solRelease)},
        {"onBlockSmashed", bool(c.onBlockSmashed)}, {"onBlockThrown", bool(c.onBlockThrown)},
    };
    std::string unset;
    for (const auto& [name, set] : hooks)
        if (!set)
            unset += std::string(unset.empty() ? "" : " ") + name;
    return unset;
}

} // namespace

TEST(Startup, FreshInstallCountsLaunchesAndSavesSettings)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const fs::path home = freshHome("tevak2_startup_fresh");
    ScopedHome scoped(home);
    for (uint64_t launch = 1; launch <= 2; ++launch) {
        Session s;
        testing::internal::CaptureStderr();
        ASSERT_FALSE(run(s, {}).has_value());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.freshInstall, launch == 1);
        EXPECT_NE(err.find(launch == 1 ? "startup presentation: fresh install" : "startup presentation: returning player"),
                  std::string::npos);
        EXPECT_NE(err.find("rhi backend: "), std::string::npos);
        EXPECT_TRUE(s.world.interactiveRun);
        ASSERT_NE(s.world.dimensions[0], nullptr);
        EXPECT_EQ(s.world.seed, 1337u);
        // The widgets read the input and speak through the menu cues.
        EXPECT_EQ(s.ui.input, &s.input);
        EXPECT_TRUE(s.ui.onHover && s.ui.onClick && s.ui.onChange && s.ui.onType && s.ui.onErase);
        shutDown(s);
        Settings stored;
        stored.load((testsupport::configFolderOf(home) / "settings.cfg").string());
        EXPECT_EQ(stored.launchCount, launch);
    }
}

TEST(Startup, SessionBindsEveryControllerHook)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const fs::path home = freshHome("tevak2_startup_hooks");
    ScopedHome scoped(home);
    Session s;
    TravelRefs travel = travelRefs(s);
    EXPECT_FALSE(drawTravelScreen(travel, 0.5f, "early")) << "no travel screen before start-up ends";
    ASSERT_FALSE(run(s, {"--screenshot", (home / "shot.png").string(), "--rd", "3"}).has_value());
    EXPECT_TRUE(s.world.travel.loadingScreensEnabled);
    EXPECT_FALSE(drawTravelScreen(travel, 0.5f, "dark")) << "a screenshot run keeps the travel screen dark";
    s.staging = stagedRuns();
    ASSERT_FALSE(startSession(s).has_value());
    EXPECT_EQ(unsetControllerHooks(*s.controller), "") << "every hook but the shake hook is bound";
    const BlockHookRefs& rules = s.world.blockHooks;
    EXPECT_TRUE(rules.rollBlockDrops && rules.rollForageFind && rules.spillBrokenContainer &&
                rules.dropChiselMaterials && rules.popUnsupportedPlants && rules.vacuumAround && rules.refreshWires)
        << "every rule of the broken-block hook is bound";
    shutDown(s, false);
}

// Staging warms up at the distance the command line asked for; the session's
// clamp to at least 3 comes after it.
TEST(Startup, StagingWarmsUpBeforeTheSettingsApply)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const fs::path home = freshHome("tevak2_startup_order");
    ScopedHome scoped(home);
    Session s;
    ASSERT_FALSE(run(s, {"--screenshot", (home / "shot.png").string(), "--rd", "2"}).has_value());
    s.staging = stagedRuns();
    ASSERT_FALSE(startSession(s).has_value());
    EXPECT_EQ(s.frame.renderDistance, 3);
    EXPECT_EQ(s.world.args.rd, 3);
    const ChunkRenderMap* renders = chunkRendersOf(*s.world.dimensions[0]);
    ASSERT_NE(renders, nullptr);
    ASSERT_FALSE(renders->empty());
    const int cx = static_cast<int>(std::floor(s.world.player.pos.x / 16.0f));
    const int cz = static_cast<int>(std::floor(s.world.player.pos.z / 16.0f));
    int reach = 0;
    for (const auto& [pos, render] : *renders)
        reach = std::max({reach, std::abs(pos.x - cx), std::abs(pos.z - cz)});
    EXPECT_EQ(reach, 2);
    shutDown(s, false);
}

// A "--host" run starts in its world, and enters it as any world is entered:
// the mode guide comes up when mode hints are on; a capture stages its own.
TEST(Startup, AHostRunStartsTheModeGuide)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const fs::path home = freshHome("tevak2_startup_host_guide");
    ScopedHome scoped(home);
    struct Case {
        bool hints;
        bool capture;
        bool guide;
    };
    const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.hints ? "hints" : "no hints") << (c.capture ? ", capture" : ""));
        Settings settings;
        settings.renderDistance = 3;
        settings.gameModeHints = c.hints;
        fs::create_directories(testsupport::configFolderOf(home));
        ASSERT_TRUE(settings.save((testsupport::configFolderOf(home) / "settings.cfg").string()));
        Session s;
        std::vector<std::string> words{"--host", "0"};
        if (c.capture)
            words.insert(words.begin(), {"--screenshot", (home / "shot.png").string()});
        ASSERT_FALSE(run(s, words).has_value());
        s.staging = stagedRuns();
        // A bar left from before goes with the entry; a capture keeps what it stages.
        s.modeGuide.actionBarUntil = 1.0e9;
        ASSERT_FALSE(startSession(s).has_value());
        EXPECT_EQ(s.frame.gameState, GameState::Playing);
        EXPECT_EQ(s.modeGuide.open, c.guide);
        EXPECT_EQ(s.modeGuide.actionBarUntil == 0.0, !c.capture);
        shutDown(s, false);
    }
}

// "--host" plays a new world under a random seed in a folder of its own; a
// capture that hosts keeps the world it staged.
TEST(Startup, HostOptionMakesAFreshWorld)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const fs::path home = freshHome("tevak2_startup_host");
    ScopedHome scoped(home);
    Settings small;
    small.renderDistance = 3;
    fs::create_directories(testsupport::configFolderOf(home));
    ASSERT_TRUE(small.save((testsupport::configFolderOf(home) / "settings.cfg").string()));

    std::vector<uint32_t> seeds;
    std::vector<std::string> folders;
    for (int i = 0; i < 2; ++i) {
        Session s;
        ASSERT_FALSE(run(s, {"--host"}).has_value());
        s.staging = stagedRuns();
        ASSERT_FALSE(startSession(s).has_value());
        EXPECT_TRUE(s.world.worldLoaded);
        EXPECT_EQ(s.world.level.worldName, "hosted");
        EXPECT_EQ(s.world.level.seed, s.world.seed);
        EXPECT_EQ(s.world.level.difficulty, static_cast<int32_t>(s.world.player.difficulty));
        EXPECT_EQ(s.world.level.lastBiome, -1);
        EXPECT_EQ(fs::path(s.world.worldFolder).parent_path(), saveFolder(home) / "saves");
        seeds.push_back(s.world.seed);
        folders.push_back(s.world.worldFolder);
        shutDown(s, false);
    }
    EXPECT_NE(seeds[0], seeds[1]);
    EXPECT_NE(folders[0], folders[1]);
    EXPECT_EQ(fs::path(folders[0]).filename(), "hosted");

    Session capture;
    ASSERT_FALSE(run(capture, {"--screenshot", (home / "shot.png").string(), "--rd", "3", "--host"}).has_value());
    capture.staging = stagedRuns();
    ASSERT_FALSE(startSession(capture).has_value());
    EXPECT_EQ(capture.world.seed, 1337u);
    EXPECT_NE(capture.world.level.worldName, "hosted");
    shutDown(capture, false);
}

TEST(Startup, RelayHostKeepsAPersistentWorld)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const fs::path home = freshHome("tevak2_startup_relay");
    ScopedHome scoped(home);
    Settings small;
    small.renderDistance = 3;
    fs::create_directories(testsupport::configFolderOf(home));
    ASSERT_TRUE(small.save((testsupport::configFolderOf(home) / "settings.cfg").string()));
    const std::string folder = (home / "persistent" / "world").string();
    auto relayRun = [&](const char* name, bool dedicated) {
        // An address that names no relay: the relay session cannot open.
        std::vector<std::string> words{"--host-relay", "0.0.0.0:9", "--server-world", folder,
                                       "--server-name", name,         "--server-seed", "4242"};
        if (dedicated)
            words.push_back("--dedicated");
        return words;
    };
    {
        // Made at first start and written at once.
        Session s;
        ASSERT_FALSE(run(s, relayRun("FIRST", false)).has_value());
        s.world.player.mode = GameMode::Creative;
        s.world.player.difficulty = Difficulty::Hard;
        s.staging = stagedRuns();
        EXPECT_FALSE(startSession(s).has_value()); // no relay to register at: an interactive run goes on
        EXPECT_TRUE(s.world.worldLoaded);
        EXPECT_EQ(s.world.level.worldName, "FIRST");
        EXPECT_EQ(s.world.level.seed, 4242u);
        EXPECT_EQ(s.world.seed, 4242u);
        EXPECT_EQ(s.world.level.difficulty, 2);
        EXPECT_EQ(s.world.player.mode, GameMode::Survival);
        EXPECT_EQ(s.world.player.difficulty, Difficulty::Normal);
        EXPECT_FALSE(s.world.host);
        EXPECT_TRUE(fs::exists(fs::path(folder) / "level.dat"));
        shutDown(s, false);
    }
    {
        // Reopened, not made anew: the stored name stays.
        Session s;
        ASSERT_FALSE(run(s, relayRun("SECOND", false)).has_value());
        s.staging = stagedRuns();
        EXPECT_FALSE(startSession(s).has_value());
        EXPECT_EQ(s.world.level.worldName, "FIRST");
        EXPECT_EQ(s.world.level.seed, 4242u);
        shutDown(s, false);
    }
    {
        // A dedicated host whose relay session fails ends with status 2.
        Session s;
        ASSERT_FALSE(run(s, relayRun("THIRD", true)).has_value());
        s.staging = stagedRuns();
        EXPECT_EQ(startSession(s), std::optional<int>(2));
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        shutDown(s, false);
    }
}

TEST(Startup, CaptureRunLeavesSettingsAndWorldUntouched)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const fs::path home = freshHome("tevak2_startup_capture");
    ScopedHome scoped(home);
    const fs::path save = saveFolder(home);
    fs::create_directories(save / "saves/world");
    Settings mine;
    mine.renderDistance = 17;
    mine.launchCount = 41;
    ASSERT_TRUE(mine.save((save / "settings.cfg").string()));
    std::ofstream(save / "saves/world/level.dat", std::ios::binary) << "a saved world";
    const std::vector<char> settingsBefore = bytesOf(save / "settings.cfg");
    const std::vector<char> levelBefore = bytesOf(save / "saves/world/level.dat");

    Session s;
    ASSERT_FALSE(run(s, {"--screenshot", (home / "shot.png").string(), "--tutorial"}).has_value());
    EXPECT_FALSE(s.world.interactiveRun);
    EXPECT_EQ(s.settings.renderDistance, Settings{}.renderDistance); // defaults, not the file
    EXPECT_EQ(s.world.seed, 3602012u);
    EXPECT_EQ(glfwGetWindowAttrib(s.window->handle, GLFW_VISIBLE), 0);
    shutDown(s);
    EXPECT_EQ(bytesOf(save / "settings.cfg"), settingsBefore);
    EXPECT_EQ(bytesOf(save / "saves/world/level.dat"), levelBefore);
}

// A capture's --solpose names the pose the Sol body is drawn in (by the
// moveset's action names); an unknown name forces nothing. Either way the
// capture plays Sol with the moveset facing the camera's way.
TEST(Startup, SolPoseSwitchForcesTheBodysPose)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    struct Case {
        const char* name;
        bool forced;
        float bodyPitch;
    };
    for (const Case c : {Case{"dive", true, 82.0f}, Case{"Long Jump", true, 56.0f}, Case{"cartwheel", false, 0.0f}}) {
        SCOPED_TRACE(c.name);
        const fs::path home = freshHome("tevak2_startup_solpose");
        ScopedHome scoped(home);
        Session s;
        s.staging = stagedRuns();
        s.world.player.camera.yaw = 37.0f;
        ASSERT_FALSE(run(s, {"--screenshot", (home / "shot.png").string(), "--solpose", c.name}).has_value());
        EXPECT_EQ(s.worldPassContext.solPoseOverride, c.forced);
        ASSERT_FALSE(startSession(s).has_value());
        ASSERT_NE(s.controller, nullptr);
        EXPECT_EQ(s.world.player.mode, GameMode::Sol);
        // The moveset starts facing where the camera looks, so the body is seen from behind.
        EXPECT_FLOAT_EQ(s.controller->sol.facingYaw, s.world.player.camera.yaw);
        if (c.forced) {
            EXPECT_FLOAT_EQ(s.worldPassContext.solPose.bodyPitchDeg, c.bodyPitch);
        }
        shutDown(s);
    }
}

// The check and showcase switches reach the world pass that reads them.
TEST(Startup, QaSwitchesReachTheWorldPass)
{
    struct Case {
        std::vector<std::string> switches;
        bool portalCheck, tetrominoTest, gaitTest;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{"--gaittest"}, false, false, true},
        {{"--tetrominotest"}, false, true, false},
        {{"--portal-travel-check"}, true, false, false},
        {{"--portal-crossdim"}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches.empty() ? "no switch" : c.switches[0]);
        const fs::path home = freshHome("tevak2_startup_qa");
        ScopedHome scoped(home);
        Session s;
        std::vector<std::string> args = {"--dedicated"};
        args.insert(args.end(), c.switches.begin(), c.switches.end());
        ASSERT_FALSE(run(s, args).has_value());
        EXPECT_EQ(s.worldPassContext.portalCheck, c.portalCheck);
        EXPECT_EQ(s.worldPassContext.tetrominoTest, c.tetrominoTest);
        EXPECT_EQ(s.worldPassContext.gaitTest, c.gaitTest);
        shutDown(s);
    }
}

TEST(Startup, DedicatedHostHasNoWindowNorDeviceAndSigtermRequestsShutdown)
{
    const fs::path home = freshHome("tevak2_startup_dedicated");
    ScopedHome scoped(home);
    Session s;
    ASSERT_FALSE(run(s, {"--dedicated", "--rd", "20"}).has_value());
    EXPECT_FALSE(s.window.has_value());
    EXPECT_EQ(s.device, nullptr);
    EXPECT_EQ(s.world.args.rd, 8);
    EXPECT_EQ(s.loadedSettings.launchCount, 0u); // a dedicated host counts no launch

    gShutdownRequested.store(false);
    std::raise(SIGTERM);
    EXPECT_TRUE(gShutdownRequested.load());
    gShutdownRequested.store(false);
    std::raise(SIGINT);
    EXPECT_TRUE(gShutdownRequested.load());
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    gShutdownRequested.store(false);
    shutDown(s);
}

// The start-up reads the full-relight switch from the environment, set even
// when empty; without it edits keep their incremental relight.
TEST(Startup, FullRelightVariableTurnsIncrementalLightingOff)
{
    struct Case {
        const char* value; // nullptr: unset
        bool incremental;
    };
    for (const Case c : {Case{nullptr, true}, Case{"", false}, Case{"1", false}}) {
        const fs::path home = freshHome("tevak2_startup_relight");
        ScopedHome scoped(home);
        if (c.value != nullptr)
            setenv("TEVAK2_FULL_RELIGHT", c.value, 1);
        else
            unsetenv("TEVAK2_FULL_RELIGHT");
        Lighting::setIncremental(true);
        Session s;
        testing::internal::CaptureStderr();
        const std::optional<int> status = run(s, {"--dedicated"});
        const std::string log = testing::internal::GetCapturedStderr();
        unsetenv("TEVAK2_FULL_RELIGHT");
        ASSERT_FALSE(status.has_value());
        EXPECT_EQ(Lighting::incrementalEnabled(), c.incremental) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(log.find("incremental lighting disabled (TEVAK2_FULL_RELIGHT)") != std::string::npos,
                  !c.incremental)
            << log;
        Lighting::setIncremental(true);
        shutDown(s);
    }
}

// A dedicated host told to keep its world where a file stands ends with status
// 2 and the reason in the log, on a port and through a relay alike; the file stays.
TEST(Startup, DedicatedHostWithNoWorldFolderEndsWithStatusTwo)
{
    const fs::path home = freshHome("tevak2_startup_no_world");
    ScopedHome scoped(home);
    const fs::path file = home / "world.txt";
    std::ofstream(file) << "not a world";
    for (const std::vector<std::string>& way :
         {std::vector<std::string>{"--host", "0"}, std::vector<std::string>{"--host-relay", "0.0.0.0:9"}}) {
        SCOPED_TRACE(way.front());
        std::vector<std::string> words{"--dedicated", "--server-world", file.string()};
        words.insert(words.end(), way.begin(), way.end());
        Session s;
        ASSERT_FALSE(run(s, words).has_value());
        s.staging = stagedRuns();
        testing::internal::CaptureStderr();
        EXPECT_EQ(startSession(s), std::optional<int>(2));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("[error] the "), std::string::npos) << log;
        EXPECT_NE(log.find(file.string() + " is not a folder and none can be made there; nothing is hosted"),
                  std::string::npos)
            << log;
        EXPECT_FALSE(s.world.host);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        shutDown(s, false);
        EXPECT_EQ(bytesOf(file), std::vector<char>({'n', 'o', 't', ' ', 'a', ' ', 'w', 'o', 'r', 'l', 'd'}));
    }
}

// A level file in the world slot that this build cannot read, such as one of
// a later build's step, stays where it is at start-up, with its bytes also
// kept aside; the world behind the title still has the slot as its folder.
TEST(Startup, AnUnreadableLevelFileOfTheWorldSlotStaysInPlace)
{
    const fs::path home = freshHome("tevak2_startup_later_level");
    ScopedHome scoped(home);
    const fs::path slot = saveFolder(home) / "saves" / "world";
    fs::create_directories(slot / "region");
    const std::string later = "T2MZ: a level file of a step this build does not know";
    std::ofstream(slot / "level.dat", std::ios::binary) << later;
    Session s;
    testing::internal::CaptureStderr();
    ASSERT_FALSE(run(s, {"--dedicated", "--host", "0"}).has_value());
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(s.world.worldLoaded);
    EXPECT_EQ(fs::path(s.world.worldFolder), slot);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    shutDown(s, false);
    EXPECT_EQ(bytesOf(slot / "level.dat"), std::vector<char>(later.begin(), later.end()));
    EXPECT_EQ(bytesOf(slot / "level.dat.damaged"), std::vector<char>(later.begin(), later.end()));
}

// A kill during a save leaves "<file>.tmp" beside the file it would have
// replaced. A dedicated host opening a new world folder says nothing of a
// failed load, makes the world there, and removes the temporaries of that
// folder, of the save and settings folders and of its status file; a folder
// of such a name is no temporary and stays.
TEST(Startup, DedicatedHostOnANewWorldFolderClearsWhatKilledSavesLeft)
{
    const fs::path home = freshHome("tevak2_startup_leftovers");
    ScopedHome scoped(home);
    const fs::path world = home / "served";
    const fs::path data = saveFolder(home);
    const fs::path config = testsupport::configFolderOf(home);
    const fs::path status = home / "status.json";
    for (const fs::path& f : {world / "region", data / "progression-escrow", config, data / "kept.tmp"})
        fs::create_directories(f);
    const std::vector<fs::path> leftovers = {world / "level.dat.tmp",        world / "region" / "r.0.0.t2r.tmp",
                                             data / "friends.cfg.tmp",       data / "account.nsec.tmp",
                                             data / "progression-escrow" / "7.dat.tmp", config / "settings.cfg.tmp",
                                             status.string() + ".tmp"};
    for (const fs::path& f : leftovers)
        std::ofstream(f, std::ios::binary) << "cut";
    setenv("TEVAK2_STATUS_FILE", status.c_str(), 1);
    Session s;
    testing::internal::CaptureStderr();
    const std::optional<int> started = run(s, {"--dedicated", "--host", "0", "--server-world", world.string()});
    s.staging = stagedRuns();
    const std::optional<int> session = started ? started : startSession(s);
    const std::string log = testing::internal::GetCapturedStderr();
    unsetenv("TEVAK2_STATUS_FILE");
    EXPECT_FALSE(session.has_value()) << log;
    EXPECT_EQ(log.find("load failed"), std::string::npos) << log;
    EXPECT_NE(log.find("created persistent hosted world"), std::string::npos) << log;
    for (const fs::path& f : leftovers) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(f))) << f;
        EXPECT_NE(log.find("removed " + f.string() + " left by an interrupted write"), std::string::npos) << f;
    }
    EXPECT_TRUE(fs::is_directory(data / "kept.tmp"));
    EXPECT_TRUE(fs::exists(world / "level.dat"));
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    shutDown(s);
}

// A damaged level file under the world a host is told to keep is refused: no
// new world is made over its chunks, its bytes stay where they were and a copy
// is kept. A dedicated host ends with status 2 and the reason in the log; a
// player's host is told in the banner and the chat.
TEST(Startup, HostRefusesADamagedLevelFileAndKeepsIt)
{
    for (const bool dedicated : {true, false}) {
        SCOPED_TRACE(dedicated ? "dedicated" : "player");
        if (!dedicated && !test::glDisplayAvailable())
            continue;
        const fs::path home = freshHome("tevak2_startup_damaged_level");
        ScopedHome scoped(home);
        const fs::path world = home / "hosted";
        fs::create_directories(world / "region");
        const std::string damaged = "T2L? not a level file";
        std::ofstream(world / "level.dat", std::ios::binary) << damaged;
        std::vector<std::string> words{"--server-world", world.string(), "--host", "0", "--rd", "3"};
        if (dedicated)
            words.insert(words.begin(), "--dedicated");
        Session s;
        ASSERT_FALSE(run(s, words).has_value());
        s.staging = stagedRuns();
        testing::internal::CaptureStderr();
        EXPECT_EQ(startSession(s), dedicated ? std::optional<int>(2) : std::nullopt);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("level.dat refused: "), std::string::npos) << log;
        EXPECT_NE(log.find("[error] the hosted world " + world.string() + " is not opened"), std::string::npos) << log;
        EXPECT_FALSE(s.world.host);
        if (dedicated) {
            EXPECT_TRUE(s.frame.skinMessage.text.empty()) << s.frame.skinMessage.text;
        } else {
            EXPECT_EQ(s.frame.skinMessage.text, "WORLD NOT HOSTED: ITS LEVEL FILE IS DAMAGED AND KEPT ASIDE");
            ASSERT_FALSE(s.chat.lines.empty());
            EXPECT_EQ(s.chat.lines.back().text, "[START] " + world.string() +
                                                    "/level.dat refused; it is kept, and no new world is made over it.");
        }
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        shutDown(s, false);
        EXPECT_EQ(bytesOf(world / "level.dat"), std::vector<char>(damaged.begin(), damaged.end()));
        EXPECT_EQ(bytesOf(world / "level.dat.damaged"), std::vector<char>(damaged.begin(), damaged.end()));
        EXPECT_TRUE(fs::is_empty(world / "region"));
    }
}

// A refused settings file and friends list are shown to the player: the banner
// at the top of every screen names both, and each leaves a chat line with its
// reason for when a world opens; both files are kept aside.
TEST(Startup, RefusedSettingsAndFriendsAreShownOnScreen)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const fs::path home = freshHome("tevak2_startup_refused");
    ScopedHome scoped(home);
    const fs::path config = testsupport::configFolderOf(home);
    fs::create_directories(config);
    fs::create_directories(saveFolder(home));
    std::ofstream(config / "settings.cfg", std::ios::binary) << "not settings at all";
    std::ofstream(saveFolder(home) / "friends.cfg", std::ios::binary) << "#friends 3\nx\ty\t\n#end 1 00000000\n";
    Session s;
    ASSERT_FALSE(run(s, {"--rd", "3"}).has_value());
    s.staging = stagedRuns();
    ASSERT_FALSE(startSession(s).has_value());
    EXPECT_NE(s.frame.skinMessage.text.find("SETTINGS FILE REFUSED AND KEPT ASIDE; DEFAULTS IN USE"), std::string::npos)
        << s.frame.skinMessage.text;
    EXPECT_NE(s.frame.skinMessage.text.find("FRIENDS LIST REFUSED AND KEPT ASIDE; IT STARTS EMPTY"), std::string::npos)
        << s.frame.skinMessage.text;
    EXPECT_GT(s.frame.skinMessage.until, s.world.now + 5.0);
    std::string chat;
    for (const Chat::Line& line : s.chat.lines)
        chat += line.text + "\n";
    EXPECT_NE(chat.find("[START] settings.cfg refused: "), std::string::npos) << chat;
    EXPECT_NE(chat.find("[START] friends.cfg refused: damaged; kept as "), std::string::npos) << chat;
    EXPECT_TRUE(fs::exists(config / "settings.cfg.damaged"));
    EXPECT_TRUE(fs::exists(saveFolder(home) / "friends.cfg.damaged"));
    shutDown(s, false);
}

// A settings file cut short is shown as such, and the values it held before
// the cut are the ones the game starts with; the cut file is kept aside.
TEST(Startup, ACutSettingsFileIsShownAndKeepsWhatItHeld)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const fs::path home = freshHome("tevak2_startup_cut_settings");
    ScopedHome scoped(home);
    const fs::path config = testsupport::configFolderOf(home);
    fs::create_directories(config);
    Settings mine;
    mine.fov = 91.0f;
    mine.playerName = "keeper";
    mine.installId = std::string(32, 'c');
    ASSERT_TRUE(mine.save((config / "whole.cfg").string()));
    std::vector<char> cut = bytesOf(config / "whole.cfg");
    cut.resize(cut.size() / 2);
    std::ofstream(config / "settings.cfg", std::ios::binary)
        .write(cut.data(), static_cast<std::streamsize>(cut.size()));
    Session s;
    ASSERT_FALSE(run(s, {"--rd", "3"}).has_value());
    s.staging = stagedRuns();
    ASSERT_FALSE(startSession(s).has_value());
    EXPECT_NE(s.frame.skinMessage.text.find("SETTINGS FILE CUT SHORT AND KEPT ASIDE; DEFAULTS FOR WHAT IT LOST"),
              std::string::npos)
        << s.frame.skinMessage.text;
    std::string chat;
    for (const Chat::Line& line : s.chat.lines)
        chat += line.text + "\n";
    EXPECT_NE(chat.find("[START] settings.cfg refused: cut short inside its items"), std::string::npos) << chat;
    EXPECT_NE(chat.find("The values it held before the cut are kept; the rest are defaults."), std::string::npos)
        << chat;
    EXPECT_EQ(s.loadedSettings.fov, 91.0f);
    EXPECT_EQ(s.loadedSettings.playerName, "keeper");
    EXPECT_EQ(s.loadedSettings.installId, mine.installId);
    EXPECT_EQ(bytesOf(config / "settings.cfg.damaged"), cut);
    shutDown(s, false);
}

// A settings save that fails while the game starts (the launch count) is shown
// in the banner with the system's reason.
TEST(Startup, FailedSettingsSaveAtStartIsShownOnScreen)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const fs::path home = freshHome("tevak2_startup_not_saved");
    ScopedHome scoped(home);
    // A folder where the temporary file goes makes every save fail.
    fs::create_directories(testsupport::configFolderOf(home) / "settings.cfg.tmp");
    Session s;
    ASSERT_FALSE(run(s, {"--rd", "3"}).has_value());
    EXPECT_EQ(s.frame.skinMessage.text.rfind("SETTINGS NOT SAVED: ", 0), 0u) << s.frame.skinMessage.text;
    EXPECT_NE(s.frame.skinMessage.text.find("Is a directory"), std::string::npos) << s.frame.skinMessage.text;
    ASSERT_FALSE(s.chat.lines.empty());
    EXPECT_EQ(s.chat.lines.back().text.rfind("[START] Settings not saved: ", 0), 0u) << s.chat.lines.back().text;
    shutDown(s, false);
}

TEST(Startup, PresetOptionOverridesTheRunOnly)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const fs::path home = freshHome("tevak2_startup_preset");
    ScopedHome scoped(home);
    {
        Session s;
        ASSERT_FALSE(run(s, {"--screenshot", "x.png", "--preset", "potato"}).has_value());
        EXPECT_EQ(s.world.args.rd, Settings::kPotatoRenderDistance);
        EXPECT_TRUE(s.settings.lowMemory);
        EXPECT_EQ(Settings::fullRenderCap(), Settings::kLowMemoryFullRenderDistance);
        shutDown(s);
    }
    {
        Session s;
        ASSERT_FALSE(run(s, {"--screenshot", "x.png", "--preset", "potato", "--rd", "12"}).has_value());
        EXPECT_EQ(s.world.args.rd, 12);
        shutDown(s);
    }
    Settings::setLowMemoryActive(false);
}

TEST(Startup, Helpers)
{
    for (uint64_t launch : {0ull, 1ull, 2ull, 4ull, 5ull, 7ull, 100ull})
        EXPECT_FALSE(drawJokeScreen(launch)) << launch;

    EXPECT_EQ(numberedTrackTitles({"/a/01.2 Intro.mp3", "/a/Moth Radio.flac", "/a/12 .wav", "/a/2024.mp3"}),
              (std::vector<std::string>{"01  Intro", "02  Moth Radio", "03  ", "04  2024"}));

    const fs::path dir = freshHome("tevak2_soundfonts");
    EXPECT_EQ(chooseSoundFont((dir / "nothing").string()).find(dir.string()), std::string::npos);
    std::ofstream(dir / "b.SF2") << "x";
    std::ofstream(dir / "a.sf2") << "x";
    EXPECT_EQ(chooseSoundFont(dir.string()), (dir / "a.sf2").string());
    // Each named font, put in, goes before those already there.
    fs::create_directories(dir / "soundfonts");
    for (const char* name : {"soundfonts/GeneralUser-GS.sf2", "TimGM6mb.sf2", "RetroPlatformer.sf2"}) {
        std::ofstream(dir / name) << "x";
        EXPECT_EQ(chooseSoundFont(dir.string()), (dir / name).string());
    }
}

// Closing the inventory hands the stack remembered for a mob to that mob as its
// first carried stack, a slot made for one that carried nothing; a mob that is
// gone, or no mob at all, changes nothing. The hand-off is forgotten either way.
TEST(Startup, ClosingTheInventoryHandsTheRememberedStackToItsMob)
{
    testsupport::initBlockTables();
    World world;
    struct Case {
        const char* what;
        bool manager;
        int mob; // 0: none; 1: a mob carrying two stacks; 2: one carrying none; 3: one that is gone
        std::vector<ItemStack> carried;
    };
    const ItemStack given(items::Apple, 5), coal(items::Coal, 2), stick(items::Stick, 1);
    const Case cases[] = {
        {"a mob carrying stacks", true, 1, {given, stick}},
        {"a mob carrying nothing", true, 2, {given}},
        {"a mob that is gone", true, 3, {}},
        {"no mob remembered", true, 0, {coal, stick}},
        {"no entity manager", false, 1, {coal, stick}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntityManager m(world, 1, DimId::Overworld);
        Entity& carrier = m.spawn(EntityType::Zombie, {0.5f, 70.0f, 0.5f});
        carrier.inventory = {coal, stick};
        const uint32_t carrierId = carrier.netId;
        const uint32_t emptyId = m.spawn(EntityType::Cow, {2.5f, 70.0f, 0.5f}).netId;
        m.flushPending();
        InventoryHandOff handOff;
        handOff.manager = c.manager ? &m : nullptr;
        handOff.mobId = c.mob == 1 ? carrierId : c.mob == 2 ? emptyId : c.mob == 3 ? 9999u : 0u;
        handOff.stack = given;
        onInventoryClosed(handOff);
        const Entity* shown = m.entityByNetId(c.mob == 2 ? emptyId : carrierId);
        ASSERT_NE(shown, nullptr);
        if (c.mob != 3)
            EXPECT_EQ(shown->inventory, c.carried);
        else
            EXPECT_EQ(m.entityByNetId(carrierId)->inventory, (std::vector<ItemStack>{coal, stick}));
        EXPECT_EQ(handOff.manager, nullptr);
        EXPECT_EQ(handOff.mobId, 0u);
        EXPECT_TRUE(handOff.stack.empty());
    }
}
