// A suite keeps its scratch files in a folder of its own run. Whatever another
// run, or another user, left under a fixed name in the shared temporary folder
// must not decide the outcome: a file there owned by someone else cannot be
// replaced, and a run beside this one removes what it finds.

#include "support/SuiteTally.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "selftest/Suites.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

using namespace tevak2;

TEST(SelfCheckScratch, SuitesPassWhileTheSharedNamesAreTaken)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const struct {
        const char* suite;
        void (*run)();
        const char* sharedName; // a fixed name in the shared temporary folder
    } rows[] = {
        {"testSolMode", testSolMode, "/tmp/tevak2_sol_level_test.dat"},
    };
    for (const auto& r : rows) {
        std::error_code ec;
        // Taken by a folder: nothing can be written or renamed onto the name.
        const bool took = std::filesystem::create_directory(r.sharedName, ec);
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
