// Which world a "--host" game plays, and the remembered last hosted world that a
// dedicated host reopens.

#include "session/netplay/HostWorldChoice.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

// Walks a table of inputs through chooseHostWorld to pin its order of precedence: capture wins
// over everything, then a server world, then the remembered world if the host is dedicated, and
// otherwise a new one. Rows fill in lower-ranked inputs too, so the first, with both folders set,
// still expects Staged and no folder.
TEST(HostWorldChoice, ServerWorldThenRememberedWorldThenANewOne)
{
    struct Row {
        const char* name;
        bool capture, dedicated;
        const char* serverWorld;
        const char* lastHosted;
        HostWorldSource source;
        const char* folder;
    };
    const Row rows[] = {
        {"capture keeps its staged world", true, true, "/w/server", "/w/last", HostWorldSource::Staged, ""},
        {"dedicated with a server world", false, true, "/w/server", "/w/last", HostWorldSource::ServerWorld,
         "/w/server"},
        {"interactive with a server world", false, false, "/w/server", "", HostWorldSource::ServerWorld,
         "/w/server"},
        {"dedicated reopens its last world", false, true, "", "/w/last", HostWorldSource::LastHosted, "/w/last"},
        {"dedicated with nothing remembered", false, true, "", "", HostWorldSource::NewHosted, ""},
        {"interactive never reopens", false, false, "", "/w/last", HostWorldSource::NewHosted, ""},
    };
    for (const Row& r : rows) {
        // Names the row in any failure below; the EXPECT checks don't stop the loop, so later rows
        // still run.
        SCOPED_TRACE(r.name);
        const HostWorldChoice c = chooseHostWorld(r.capture, r.dedicated, r.serverWorld, r.lastHosted);
        EXPECT_EQ(c.source, r.source);
        EXPECT_EQ(c.folder, r.folder);
    }
}

// Follows one save folder through a sequence of writes and reads, so each step depends on what the
// earlier ones left there.
TEST(HostWorldChoice, TheRememberedWorldNeedsItsLevelFile)
{
    const fs::path save = testsupport::freshTempDir("tevak2_last_hosted");
    const fs::path world = save / "saves" / "hosted-3";
    EXPECT_EQ(lastHostedWorld(save.string()), "") << "nothing remembered yet";

    // The world folder has not been created here, yet remembering it succeeds: the level.dat check
    // shows up on reading.
    ASSERT_TRUE(rememberHostedWorld(save.string(), world.string()));
    EXPECT_FALSE(fs::exists(save / "last-hosted-world.txt.tmp"));
    EXPECT_EQ(lastHostedWorld(save.string()), "") << "a folder without level.dat is not reopened";

    fs::create_directories(world);
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // next read.
    std::ofstream(world / "level.dat") << "x";
    EXPECT_EQ(lastHostedWorld(save.string()), world.string());

    // A later host replaces the memory whole; a bad folder name leaves it.
    const fs::path other = save / "elsewhere";
    fs::create_directories(other);
    std::ofstream(other / "level.dat") << "y";
    ASSERT_TRUE(rememberHostedWorld(save.string(), other.string()));
    EXPECT_EQ(lastHostedWorld(save.string()), other.string());
    EXPECT_FALSE(rememberHostedWorld(save.string(), ""));
    EXPECT_FALSE(rememberHostedWorld(save.string(), "a\nb"));
    EXPECT_EQ(lastHostedWorld(save.string()), other.string());

    // Overwrites the memory file directly, bypassing rememberHostedWorld, with 5000 characters and
    // no newline.
    std::ofstream(save / "last-hosted-world.txt", std::ios::trunc) << std::string(5000, 'p');
    EXPECT_EQ(lastHostedWorld(save.string()), "") << "an overlong line is refused";
    fs::remove_all(save);
}

} // namespace
} // namespace tevak2
