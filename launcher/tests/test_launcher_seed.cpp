// The seed build of a fresh checkout: the game built in the same build folder
// as the launcher, which the launcher starts when nothing is installed and no
// update can be had.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "runtime/Play.h"
#include "support/Fixture.h"
#include "support/Xwd.h"

namespace tevak2::launcher {
namespace {

using namespace test;

// Ends a game the test started, and reaps it; bounded in time.
void stopSeedGame(pid_t pid) {
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST(LauncherSeedBuild, FreshCheckoutStartsTheGameBuiltBesideIt) {
#ifndef TEVAK2_GAME_EXE
    GTEST_SKIP() << "this build folder does not build the game";
#else
    const fs::path launcherDir = fs::path(TEVAK2_LAUNCHER_EXE).parent_path();
    const fs::path game = fs::canonical(TEVAK2_GAME_EXE);
    Scratch scratch;
    // Nothing installed, and the update service (on loopback) has no release.
    EnvGuard xdg{"XDG_DATA_HOME", scratch.dir().string()};
    EnvGuard home{"HOME", (scratch.dir() / "home").string()};
    fs::create_directories(scratch.dir() / "home");
    TestServer server;
    Route none;
    none.status = 404;
    server.route("/m.json", none);
    EnvGuard manifest{"TEVAK2_UPDATE_MANIFEST", server.url("/m.json")};

    Limits limits = fastLimits();
    limits.startGrace = std::chrono::milliseconds(750);
    const Runtime rt = testRuntime(launcherDir, limits);
    ASSERT_TRUE(rt.seed) << "no usable SeedRuntime beside " << launcherDir;
    EXPECT_EQ(rt.seed->path, launcherDir / "SeedRuntime");
    EXPECT_EQ(fs::canonical(rt.seed->path / rt.executable), game) << "the seed is the game of this build folder";
    EXPECT_TRUE(rt.installed().empty());
    ASSERT_TRUE(rt.current());
    EXPECT_EQ(rt.current()->path, rt.seed->path);

    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') GTEST_SKIP() << "no display for the game's window";
    std::vector<std::string> statuses;
    const Result<GameProcess> started =
        rt.play(std::nullopt, std::nullopt, StatusSink([&](const std::string& s) { statuses.push_back(s); }));
    ASSERT_TRUE(started) << started.error().fullText();
    const pid_t pid = started.value().pid;
    std::error_code ec;
    const fs::path running = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    const fs::path folder = fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", ec);
    // What the player sees once the game has drawn its first screens.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const fs::path shot = fs::path(TEVAK2_TEST_OUTPUT_DIR) / "seed_build_game.png";
    fs::create_directories(shot.parent_path());
    const std::string shotError = screenshotPng(shot, 1280, 720);
    const bool stillRunning = ::waitpid(pid, nullptr, WNOHANG) == 0;
    if (stillRunning) stopSeedGame(pid);
    EXPECT_TRUE(stillRunning) << "the game closed while it was shown";
    EXPECT_EQ(shotError, "");
    EXPECT_EQ(statuses, (std::vector<std::string>{std::string(kStatusChecking), std::string(kStatusFallback)}));
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(running, game) << "the game ran from the build folder";
    EXPECT_EQ(folder, game.parent_path()) << "in its own folder";
#endif
}

}  // namespace
}  // namespace tevak2::launcher
