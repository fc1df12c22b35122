// A program a test starts runs in the HOME it is given and without the test
// runner's variables: a child copy of the test program that saw this run's
// shard would run another share of its tests, often none at all.

#include "support/InstallMirror.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Sets a variable for the guard's life and puts back what was there.
struct SetVariable {
    std::string name;
    std::optional<std::string> was;
    SetVariable(const char* n, const char* value) : name(n)
    {
        if (const char* old = std::getenv(n))
            was = old;
        ::setenv(n, value, 1);
    }
    ~SetVariable()
    {
        if (was)
            ::setenv(name.c_str(), was->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

TEST(InstallMirror, AStartedProgramHasItsHomeAndNoneOfTheRunnersVariables)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2-child-environment");
    const SetVariable shards("GTEST_TOTAL_SHARDS", "6");
    const SetVariable index("GTEST_SHARD_INDEX", "5");
    const SetVariable output("GTEST_OUTPUT", "xml:/nowhere/report.xml");
    const SetVariable kept("TEVAK2_CHILD_ENVIRONMENT_PROBE", "kept");
    const std::optional<int> status =
        testsupport::runInstalled("/usr/bin/env", {}, dir / "home", dir / "log.txt", std::chrono::seconds(20));
    ASSERT_EQ(status, std::optional<int>(0));
    std::ifstream in(dir / "log.txt");
    int homes = 0;
    bool probe = false;
    for (std::string line; std::getline(in, line);) {
        EXPECT_NE(line.rfind("GTEST_", 0), 0u) << line;
        if (line.rfind("HOME=", 0) == 0) {
            ++homes;
            EXPECT_EQ(line, "HOME=" + (dir / "home").string());
        }
        probe = probe || line == "TEVAK2_CHILD_ENVIRONMENT_PROBE=kept";
    }
    EXPECT_EQ(homes, 1);
    EXPECT_TRUE(probe) << "the rest of the environment is passed on";
    std::filesystem::remove_all(dir);
}

} // namespace
