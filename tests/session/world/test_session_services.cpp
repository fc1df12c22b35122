// The world save of the running game as the player meets it: a save that
// fails says so in the chat with its reason, keeps the previous level file,
// and the next save that can be made clears the reason.

#include "support/TempDir.h"

#include "session/Session.h"
#include "session/run/WorldWiring.h"
#include "session/world/SessionServices.h"
#include "level/LevelData.h"
#include "ui/Chat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

std::string fileTextForServicesTest(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(SessionServices, AFailedSaveTellsTheChatWhyAndKeepsTheLevelFile)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_services_save");
    Session s;
    s.world.worldFolder = dir.string();
    s.world.worldLoaded = true;
    s.world.worldState.savingEnabled = true;
    ClientWorldRefs r = clientWorldRefs(s);
    ASSERT_TRUE(saveRunningWorld(r));
    const std::string first = fileTextForServicesTest(dir / "level.dat");
    ASSERT_FALSE(first.empty());

    s.world.level.worldName = "changed";
    fs::create_directories(dir / "level.dat.tmp");
    EXPECT_FALSE(saveRunningWorld(r));
    EXPECT_EQ(s.world.worldState.saveProblem, "level.dat: cannot create the file: Is a directory");
    ASSERT_FALSE(s.chat.lines.empty());
    EXPECT_EQ(s.chat.lines.back().text,
              "[SAVE] World not saved: level.dat: cannot create the file: Is a directory. The previous save is kept.");
    EXPECT_EQ(fileTextForServicesTest(dir / "level.dat"), first);

    fs::remove_all(dir / "level.dat.tmp");
    EXPECT_TRUE(saveRunningWorld(r));
    EXPECT_EQ(s.world.worldState.saveProblem, "");
    LevelData read;
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), read));
    EXPECT_EQ(read.worldName, "changed");
    fs::remove_all(dir);
}
