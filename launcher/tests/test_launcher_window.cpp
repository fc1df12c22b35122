#include <gtest/gtest.h>
#include <sys/wait.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdio>
#include <thread>

#include "invites/Invites.h"
#include "runtime/Download.h"
#include "runtime/Play.h"
#include "support/Fixture.h"
#include "support/Xwd.h"
#include "ui/Launcher.h"
#include "ui/Run.h"

namespace tevak2::launcher {
namespace {

using namespace test;
using namespace std::chrono_literals;

const std::string kInvite = "tevak2://join/ABCDEF123456";
const fs::path kScreens = TEVAK2_TEST_OUTPUT_DIR;

class LauncherWindow : public ::testing::Test {
public:
    TestServer server;
    Scratch scratch;
    EnvGuard xdg{"XDG_DATA_HOME", scratch.dir().string()};
    EnvGuard manifestEnv{"TEVAK2_UPDATE_MANIFEST", server.url("/m.json")};
    EnvGuard keyEnv{kReleaseKeyVariable, testReleaseKeyHex()};
    fs::path root = scratch.dir() / "Tevak2" / "launcher";
    fs::path record = scratch.dir() / "records" / "2.0.0";

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        installBuild(root, "1.0.0", "#!/bin/sh\nexec sleep 2\n");
        const std::string archive = makeTarGz({fileEntry("tevak2", fakeGame(record), 0755)});
        Route m;
        m.body = signedManifestFor("2.0.0", server.url("/b.tar.gz"), archive);
        m.stallBeforeHeaders = 1500ms;
        server.route("/m.json", m);
        Route a;
        a.body = archive;
        server.route("/b.tar.gz", a);
    }
};

TEST_F(LauncherWindow, InviteFromAnotherThreadRunsTheWholeRoad) {
    enum class Step { Idle, Splash, Changelog, Invite, Busy, Done } step = Step::Idle;
    std::thread inviter;
    std::vector<std::string> statuses;
    const auto t0 = std::chrono::steady_clock::now();
    std::chrono::milliseconds firstFrame{0};
    RunHooks hooks;
    hooks.afterFrame = [&](Launcher& l, int n) {
        if (n == 0) firstFrame = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
        if (statuses.empty() || statuses.back() != l.status) statuses.push_back(l.status);
        switch (step) {
        case Step::Idle:
            EXPECT_EQ(screenshotPng(kScreens / "launcher-idle.png", 920, 584), "");
            l.splash_index = 1;
            step = Step::Splash;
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
            inviter = std::thread([] { tevak2_accept_invite(kInvite.c_str()); });
            break;
        case Step::Invite:
            if (l.busy()) {
                EXPECT_EQ(screenshotPng(kScreens / "launcher-busy.png", 920, 584), "");
                step = Step::Busy;
            }
            break;
        default:
            break;
        }
    };
    const Status s = run(testRuntime(scratch.dir() / "app"), std::nullopt, hooks);
    inviter.join();
    ASSERT_TRUE(s) << s.error().fullText();
    EXPECT_EQ(step, Step::Busy);
    std::printf("first window frame: %lld ms\n", static_cast<long long>(firstFrame.count()));
    const std::optional<std::string> game = awaitFile(record);
    ASSERT_TRUE(game);
    EXPECT_EQ(*game, (root / "versions" / "2.0.0").string() + "\nargc:1\narg:" + kInvite + "\n");
    EXPECT_EQ(statuses.front(), kStatusReady);
}

TEST_F(LauncherWindow, CommandLineInviteStartsTheGameWithoutAClick) {
    const fs::path ca = TestServer::caFile(scratch.dir());
    const std::string cmd = "TEVAK2_UPDATE_TEST_CA='" + ca.string() + "' " TEVAK2_LAUNCHER_TESTING_EXE " " + kInvite;
    const auto t0 = std::chrono::steady_clock::now();
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 20s);
    const std::optional<std::string> game = awaitFile(record);
    ASSERT_TRUE(game);
    EXPECT_EQ(*game, (root / "versions" / "2.0.0").string() + "\nargc:1\narg:" + kInvite + "\n");
}

}  // namespace
}  // namespace tevak2::launcher
