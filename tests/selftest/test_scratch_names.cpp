// A suite keeps its scratch files in a folder of its own run. Whatever another
// run, or another user, left under a fixed name in the shared temporary folder
// must not decide the outcome: a file there owned by someone else cannot be
// replaced, and a run beside this one removes what it finds.

#include "support/SuiteTally.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "selftest/Suites.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

using namespace tevak2;

TEST(SelfCheckScratch, SuitesPassWhileTheSharedNamesAreTaken)
{
    BlockRegistry::init();
    ItemRegistry::init();
    // A file name is taken by a folder, a folder name by a file: either way
    // nothing can be written, renamed or made under the name.
    enum class Kind { File, Folder };
    const struct {
        const char* suite;
        void (*run)();
        const char* sharedName; // a fixed name in the shared temporary folder
        Kind kind;
    } rows[] = {
        {"testSolMode", testSolMode, "/tmp/tevak2_sol_level_test.dat", Kind::File},
        {"testAchievements", testAchievements, "/tmp/tevak2_achievement_test.dat", Kind::File},
        {"testJorvPortalGun", testJorvPortalGun, "/tmp/tevak2_test_jorv_portal.dat", Kind::File},
        {"testLiquidLubeCrucible", testLiquidLubeCrucible, "/tmp/tevak2_latte_journal_lube.dat", Kind::File},
        {"testCrucibleExitRoute", testCrucibleExitRoute, "/tmp/tevak2-crucible-checkpoint.dat", Kind::File},
        {"testMovementSounds", testMovementSounds, "/tmp/tevak2-sfx-override", Kind::Folder},
    };
    for (const auto& r : rows) {
        std::error_code ec;
        bool took = false;
        if (r.kind == Kind::File) {
            took = std::filesystem::create_directory(r.sharedName, ec);
        } else if (!std::filesystem::exists(r.sharedName, ec)) {
            std::ofstream(r.sharedName) << "taken\n";
            took = std::filesystem::is_regular_file(r.sharedName, ec);
        }
        const testsupport::SuiteTally tally = testsupport::runTallied(r.run);
        if (took)
            std::filesystem::remove(r.sharedName, ec);
        EXPECT_GT(tally.checks, 0) << r.suite;
        EXPECT_EQ(tally.failed, 0) << r.suite << "\n" << tally.out;
    }
}

// The presence suite talks over a Unix socket in its scratch folder, and a
// socket's address holds little more than a hundred bytes: a temporary folder
// that lies deep (as build sandboxes' often do) must not cost it its server.
TEST(SelfCheckScratch, PresenceSuitePassesUnderADeepTemporaryFolder)
{
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    ASSERT_FALSE(ec);
    std::string tmpl = (base / ("tevak2-deep-tmp-" + std::string(96, 'd') + "-XXXXXX")).string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path deep = tmpl;
    const char* saved = std::getenv("TMPDIR");
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("TMPDIR", deep.c_str(), 1);
    const testsupport::SuiteTally tally = testsupport::runTallied(testDiscordPresence);
    if (saved != nullptr)
        setenv("TMPDIR", savedValue.c_str(), 1);
    else
        unsetenv("TMPDIR");
    std::filesystem::remove_all(deep, ec);
    EXPECT_GT(tally.checks, 0);
    EXPECT_EQ(tally.failed, 0) << tally.out;
}

namespace {

// In a child of its own user and mount namespace, with a read-only /tmp laid
// over the real one: the failed checks of one suite run there, or -1 when the
// namespace could not be made here.
int failedWithReadOnlyTmp(void (*run)())
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            _exit(255);
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        if (mount("none", "/tmp", "tmpfs", MS_RDONLY, nullptr) != 0)
            _exit(255);
        // Not captured: capturing writes a file under /tmp.
        const int before = selftest::failed;
        run();
        const int failed = selftest::failed - before;
        _exit(failed < 250 ? failed : 250);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// A scratch folder that cannot be made is one failed check, counted by the
// folder itself; the suite ends there.
TEST(SelfCheckScratch, AFolderThatCannotBeMadeFailsOneCheck)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const int failed = failedWithReadOnlyTmp(testDiscordPresence);
    if (failed < 0)
        GTEST_SKIP() << "no user and mount namespace here";
    EXPECT_EQ(failed, 1);
}
