#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <random>

#include "runtime/Download.h"
#include "runtime/Play.h"
#include "runtime/Start.h"
#include "support/Fixture.h"

extern char** environ;

namespace tevak2::launcher {
namespace {

using namespace test;
using namespace std::chrono_literals;

constexpr std::uint64_t kBigBytes = 50ull << 20;

pid_t spawnProbe(const fs::path& ca) {
    std::string exe = TEVAK2_LAUNCHER_PROBE_EXE, caArg = ca.string();
    char* argv[] = {exe.data(), caArg.data(), nullptr};
    pid_t pid = -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

TEST(LauncherKillProbe, InstallKilledAtRandomMomentsNeverBreaksTheCurrentBuild) {
    TestServer server;
    Scratch scratch;
    EnvGuard xdg("XDG_DATA_HOME", scratch.dir().string());
    EnvGuard manifestEnv("TEVAK2_UPDATE_MANIFEST", server.url("/m.json"));
    EnvGuard keyEnv(kReleaseKeyVariable, testReleaseKeyHex());
    const fs::path root = scratch.dir() / "Tevak2" / "launcher";
    const fs::path ca = TestServer::caFile(scratch.dir());
    const fs::path big = scratch.dir() / "big.tar.gz";
    writeBigTarGz(big, "#!/bin/sh\nexec sleep 1\n", kBigBytes);

    Route m;
    m.body = signedManifestFor("2.0.0", server.url("/b.tar.gz"), readFile(big));
    server.route("/m.json", m);
    Route a;
    a.bodyFile = big;
    server.route("/b.tar.gz", a);

    const fs::path old = installBuild(root, "1.0.0", "#!/bin/sh\nexec sleep 1\n");
    const Runtime rt = testRuntime(scratch.dir() / "app");
    ASSERT_TRUE(keepSignedRecord(rt, "1.0.0", "#!/bin/sh\nexec sleep 1\n"));
    ASSERT_TRUE(rt.save_current(Build{"1.0.0", old}));
    const fs::path fresh = root / "versions" / "2.0.0";

    std::mt19937 rng(1234);
    int landedNew = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const pid_t pid = spawnProbe(ca);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 800));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        const std::optional<Build> cur = rt.current();
        ASSERT_TRUE(cur);
        if (cur->version == "2.0.0") {
            // Once it is current, the new build is whole.
            ASSERT_EQ(cur->path, fresh);
            EXPECT_EQ(fs::file_size(fresh / "data/world.pak"), kBigBytes);
            ++landedNew;
        } else {
            ASSERT_EQ(cur->path, old);
        }
        EXPECT_TRUE(start(cur->path / "tevak2", std::nullopt, 20ms)) << "the current build starts";

        // Put the old build back so later kills land mid-install again; keep only the
        // newest leftover update folder, which the next run must ignore.
        if (cur->version == "2.0.0" || fs::exists(root / "highest-signed.json")) {
            ASSERT_TRUE(rt.save_current(Build{"1.0.0", old}));
            fs::remove_all(fresh);
            // Its records go too, so that each round starts from the same install.
            fs::remove(root / "signed/2.0.0");
            fs::remove(root / "highest-signed.json");
            fs::remove(rt.floorFile());
        }
        std::vector<fs::path> leftovers;
        for (const auto& e : fs::directory_iterator(root))
            if (e.path().filename().string().starts_with(".tmp")) leftovers.push_back(e.path());
        std::sort(leftovers.begin(), leftovers.end(), [](const fs::path& x, const fs::path& y) {
            return fs::last_write_time(x) < fs::last_write_time(y);
        });
        for (size_t i = 0; i + 1 < leftovers.size(); ++i) fs::remove_all(leftovers[i]);
    }

    // Left alone, the next run completes the install.
    const pid_t pid = spawnProbe(ca);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(rt.current()->path, fresh);
    EXPECT_EQ(fs::file_size(fresh / "data/world.pak"), kBigBytes);
    std::printf("kills after the pointer moved: %d of 50\n", landedNew);
}

// The launcher killed while a new build is on trial (the game has started and
// still runs) leaves that build unproven: the next launcher does not count the
// trial as passed but runs it again, so a build that then fails is marked bad
// and never made current, one that runs through it is; a proven build that was
// current stays current meanwhile.
TEST(LauncherKillProbe, ATrialCutShortByTheLaunchersDeathIsRunAgain) {
    TestServer server;
    Scratch scratch;
    EnvGuard xdg("XDG_DATA_HOME", scratch.dir().string());
    EnvGuard manifestEnv("TEVAK2_UPDATE_MANIFEST", server.url("/m.json"));
    EnvGuard keyEnv(kReleaseKeyVariable, testReleaseKeyHex());
    const fs::path root = scratch.dir() / "Tevak2" / "launcher";
    const fs::path ca = TestServer::caFile(scratch.dir());
    const fs::path records = scratch.dir() / "records";
    const struct {
        const char* name;
        bool oldCurrent;      // a proven 1.0.0 is current before the update
        bool offline;         // the next launcher cannot reach the update server
        const char* nextRun;  // what the game does when started again
        bool passes;          // that run gets through the trial
    } cases[] = {
        {"first install, online, then an error", false, false, "sleep 0.5; exit 1", false},
        {"first install, offline, then an error", false, true, "sleep 0.5; exit 1", false},
        {"first install, online, then it runs", false, false, "exec sleep 2", true},
        {"over a proven build, online, then an error", true, false, "sleep 0.5; exit 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.dir() / "Tevak2");
        fs::remove_all(records);
        fs::create_directories(records);
        const fs::path ranOnce = records / "ran-once", pid = records / "pid";
        // The first run stays up far into the probe's minute-long trial; it is marked
        // as run before it tells its pid, so killing it cannot lose the mark.
        const std::string game = "#!/bin/sh\nif [ -e '" + ranOnce.string() + "' ]; then\n  echo again > '" +
                                 (records / "again").string() + "'\n  " + c.nextRun + "\nfi\ntouch '" + ranOnce.string() +
                                 "'\necho $$ > '" + pid.string() + ".part'\nmv '" + pid.string() + ".part' '" +
                                 pid.string() + "'\nexec sleep 30\n";
        const auto offer = [&](const std::string& version, const std::string& script) {
            offerRelease(server, version, makeTarGz({fileEntry("tevak2", script, 0755)}));
        };
        // A game left running would take the invites of the tests that follow.
        const auto endGame = [](const Result<GameProcess>& g) {
            if (!g) return;
            ::kill(g.value().pid, SIGKILL);
            ::waitpid(g.value().pid, nullptr, 0);
        };
        Limits limits = fastLimits();
        limits.trialPeriod = std::chrono::milliseconds(1500);
        const Runtime rt = testRuntime(scratch.dir() / "app", limits);
        if (c.oldCurrent) {
            // Installed, run through its trial and made current by the launcher itself.
            offer("1.0.0", fakeGame(records / "old", 3));
            const Result<GameProcess> old = rt.play(std::nullopt, std::nullopt, StatusSink());
            endGame(old);
            ASSERT_TRUE(old);
            ASSERT_EQ(rt.current()->version, "1.0.0");
        }
        offer("2.0.0", game);

        const pid_t probe = spawnProbe(ca);
        ASSERT_GT(probe, 0);
        // Fetched, unpacked and started by the probe: up to ten seconds on a busy machine.
        std::optional<std::string> gamePid;
        for (int i = 0; i < 5 && !gamePid; ++i) gamePid = awaitFile(pid);
        ::kill(probe, SIGKILL);
        int status = 0;
        ::waitpid(probe, &status, 0);
        ASSERT_TRUE(gamePid) << "the new build never started";
        ::kill(std::stoi(*gamePid), SIGKILL);
        EXPECT_TRUE(rt.onTrial("2.0.0"));
        EXPECT_EQ(rt.current()->version, c.oldCurrent ? "1.0.0" : "2.0.0");

        std::optional<EnvGuard> offline;
        if (c.offline) offline.emplace("TEVAK2_UPDATE_MANIFEST", TestServer::unreachableUrl("/m.json"));
        const Result<GameProcess> next = rt.play(std::nullopt, std::nullopt, StatusSink());
        endGame(next);
        EXPECT_TRUE(awaitFile(records / "again")) << "the build on trial was not started again";
        EXPECT_FALSE(rt.onTrial("2.0.0"));
        if (c.passes) {
            ASSERT_TRUE(next) << next.error().fullText();
            EXPECT_FALSE(rt.markedBad("2.0.0"));
            EXPECT_EQ(rt.current()->version, "2.0.0");
            continue;
        }
        EXPECT_TRUE(rt.markedBad("2.0.0")) << "a build that failed its trial again was not marked bad";
        EXPECT_EQ(static_cast<bool>(next), c.oldCurrent) << "only a proven build starts instead";
        const std::optional<Build> current = rt.current();
        EXPECT_EQ(current ? current->version : "none", c.oldCurrent ? "1.0.0" : "none");
    }
}

}  // namespace
}  // namespace tevak2::launcher
