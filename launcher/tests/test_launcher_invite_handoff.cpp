#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "invites/Invites.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using namespace test;

// A private runtime folder whose socket path cannot fit an address: no
// launcher can listen there, so the link must not count as handed over.
TEST(LauncherInviteHandoff, NoReachableSocketMeansNotHanded) {
    Scratch scratch;
    std::filesystem::path run = scratch.dir() / std::string(120, 'r');
    std::filesystem::create_directories(run);
    ASSERT_EQ(::chmod(run.c_str(), 0700), 0);
    EnvGuard env("XDG_RUNTIME_DIR", run.string());
    EXPECT_FALSE(invites::handToRunningLauncher(std::nullopt));
    EXPECT_FALSE(invites::handToRunningLauncher(std::string("tevak2://join/abc")));
}

}  // namespace
}  // namespace tevak2::launcher
