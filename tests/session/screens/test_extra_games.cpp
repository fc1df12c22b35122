// Finding and starting the small games and restarting the program: the order of
// the candidate places, folders with spaces and quotes, the working folder and
// output of the started program, and the failures.

#include "support/TempDir.h"
#include "session/screens/ExtraGames.h"
#include "session/screens/TitleFlow.h"
#include "session/state/FrameState.h"
#include "ui/Chat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

const ExtraGame& game8()
{
    return kExtraGames[4];
}

// A program that writes its working folder and argument count into "ran.txt".
void writeProgram(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\necho started\necho oops >&2\npwd > ran.txt\necho $# >> ran.txt\n";
    fs::permissions(file, fs::perms::owner_all);
}

// The started program runs detached: wait a moment for its file.
std::string waitForFile(const fs::path& p)
{
    for (int i = 0; i < 200 && !fs::exists(p); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ExtraGames, TableOfEntries)
{
    const int actions[] = {15, 16, 17, 18, 19};
    const char* exes[] = {"sprig", "tevak5", "tevak6", "tevak7", "tevak8"};
    for (int i = 0; i < kExtraGameCount; ++i) {
        EXPECT_EQ(kExtraGames[i].action, actions[i]);
        EXPECT_STREQ(kExtraGames[i].executable, exes[i]);
    }
    EXPECT_STREQ(kExtraGames[0].title, "TEVAK 3 DELUXE");
    EXPECT_STREQ(kExtraGames[0].assetFolder, "nes_rom");
}

TEST(ExtraGames, CandidatePlacesInOrder)
{
    const fs::path root = testsupport::freshTempDir("tevak2_extras");
    ExtraSearchDirs dirs{(root / "game").string(), (root / "base").string(), (root / "inst/a/assets").string()};
    fs::create_directories(dirs.assetDir);
    EXPECT_FALSE(findExtra(game8(), dirs));

    // Last candidate first, so that each step shows a better place winning.
    writeProgram(root / "inst/tevak8/tevak8");
    auto found = findExtra(game8(), dirs);
    ASSERT_TRUE(found);
    EXPECT_EQ(fs::path(found->folder), (root / "inst/tevak8").lexically_normal());
    EXPECT_EQ(found->file, "tevak8");

    writeProgram(root / "inst/tevak8/bin/tevak8");
    found = findExtra(game8(), dirs);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->file, "bin/tevak8");

    writeProgram(root / "base/tevak8/tevak8");
    found = findExtra(game8(), dirs);
    ASSERT_TRUE(found);
    EXPECT_EQ(fs::path(found->folder), root / "base/tevak8");

    writeProgram(root / "game/extras/tevak8/tevak8");
    found = findExtra(game8(), dirs);
    ASSERT_TRUE(found);
    EXPECT_EQ(fs::path(found->folder), root / "game/extras/tevak8");

    // A folder of that name is not a program.
    fs::remove(root / "game/extras/tevak8/tevak8");
    fs::create_directory(root / "game/extras/tevak8/tevak8");
    EXPECT_EQ(fs::path(findExtra(game8(), dirs)->folder), root / "base/tevak8");
    fs::remove_all(root);
}

TEST(ExtraGames, StartsInItsOwnFolderWithoutArgumentsWhateverTheName)
{
    const fs::path root = testsupport::freshTempDir("tevak2_extras_run");
    const fs::path odd = root / "game \"quoted\" $HOME; touch pwned";
    ExtraSearchDirs dirs{odd.string(), (root / "none").string(), (root / "none/assets").string()};
    writeProgram(odd / "extras/tevak8/tevak8");
    ASSERT_TRUE(launchExtraFrom(game8(), dirs));
    const std::string ran = waitForFile(odd / "extras/tevak8/ran.txt");
    EXPECT_EQ(ran, (odd / "extras/tevak8").string() + "\n0\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(odd / "extras/tevak8/pwned"));

    // Not found, and found but not runnable.
    EXPECT_FALSE(launchExtraFrom(kExtraGames[0], dirs));
    fs::permissions(odd / "extras/tevak8/tevak8", fs::perms::owner_read);
    EXPECT_FALSE(launchExtraFrom(game8(), dirs));
    fs::remove_all(root);
}

TEST(ExtraGames, RestartRunsTheAbsolutePathFromItsFolder)
{
    const fs::path root = testsupport::freshTempDir("tevak2_restart");
    writeProgram(root / "bin dir/prog");
    EXPECT_FALSE(restartCurrentExecutable((root / "missing").string()));
    EXPECT_FALSE(restartCurrentExecutable((root / "bin dir").string()));
    const fs::path cwd = fs::current_path();
    fs::current_path(root);
    EXPECT_TRUE(restartCurrentExecutable("bin dir/prog"));
    fs::current_path(cwd);
    EXPECT_EQ(waitForFile(root / "bin dir/ran.txt"), (root / "bin dir").string() + "\n0\n");
    fs::remove_all(root);
}

// The error list's restart that cannot start the game says so where the
// player looks: a chat line and the flag the list shows it by.
TEST(ExtraGames, AFailedRestartTellsThePlayer)
{
    const fs::path root = testsupport::freshTempDir("tevak2_restart_fail");
    Chat chat;
    FrameState frame;
    EXPECT_FALSE(restartFromErrors((root / "missing").string(), chat, frame));
    ASSERT_FALSE(chat.lines.empty());
    EXPECT_EQ(chat.lines.back().text, kRestartFailedLine);
    EXPECT_TRUE(frame.restartFailed);

    writeProgram(root / "bin/prog");
    Chat quiet;
    FrameState started;
    EXPECT_TRUE(restartFromErrors((root / "bin/prog").string(), quiet, started));
    EXPECT_TRUE(quiet.lines.empty());
    EXPECT_FALSE(started.restartFailed);
    waitForFile(root / "bin/ran.txt");
    fs::remove_all(root);
}

} // namespace
} // namespace tevak2
