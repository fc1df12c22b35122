#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <random>

#include "runtime/Download.h"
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
            // Its records go too: with them the install is a signed one, which no longer starts 1.0.0 by itself.
            fs::remove_all(root / "signed");
            fs::remove(root / "highest-signed.json");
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

}  // namespace
}  // namespace tevak2::launcher
