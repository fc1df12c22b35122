// The world save of the running game as the player meets it: a save that
// fails says so in the chat with its reason, keeps the previous level file,
// and the next save that can be made clears the reason. A settings save that
// fails says so on a banner for a few seconds.

#include "support/TempDir.h"
#include "support/TempHome.h"

#include "session/Session.h"
#include "session/run/WorldWiring.h"
#include "session/world/SessionServices.h"
#include "level/LevelData.h"
#include "settings/Settings.h"
#include "util/Paths.h"
#include "ui/Chat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// Drives the world save and the settings save of a real Session, reached through clientWorldRefs,
// against real files in temporary folders. Both tests make one good save and keep the file's
// bytes, put a directory where the temporary file belongs so that the next save fails, then remove
// it and save again. The helper reads whole files as bytes for those comparisons. A file that
// can't be opened reads as empty text, which is why the first read is checked for content before
// it serves as the reference.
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
    // A directory under the temporary name blocks the creation of the file there, which gives the
    // "Is a directory" reason without touching level.dat itself.
    fs::create_directories(dir / "level.dat.tmp");
    EXPECT_FALSE(saveRunningWorld(r));
    EXPECT_EQ(s.world.worldState.saveProblem, "level.dat: cannot create the file: Is a directory");
    ASSERT_FALSE(s.chat.lines.empty());
    EXPECT_EQ(s.chat.lines.back().text,
              "[SAVE] World not saved: level.dat: cannot create the file: Is a directory. The previous save is kept.");
    EXPECT_EQ(fileTextForServicesTest(dir / "level.dat"), first);

    // The new name has so far lived in memory only, so reading it back from disk below proves that
    // this save really wrote.
    fs::remove_all(dir / "level.dat.tmp");
    EXPECT_TRUE(saveRunningWorld(r));
    EXPECT_EQ(s.world.worldState.saveProblem, "");
    LevelData read;
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), read));
    EXPECT_EQ(read.worldName, "changed");
    fs::remove_all(dir);
}

TEST(SessionServices, AFailedSettingsSaveShowsItsReasonOnABannerForSixSeconds)
{
    testsupport::TempHome home("tevak2_services_settings");
    const fs::path file = fs::path(paths::configDir()) / "settings.cfg";
    Session s;
    // The banner's end is counted from this clock: 100 plus six seconds gives 106.
    s.world.now = 100.0;
    ClientWorldRefs r = clientWorldRefs(s);
    const auto shownAt = [&](double t) { return !s.frame.skinMessage.text.empty() && t < s.frame.skinMessage.until; };

    s.settings.playerName = "first";
    ASSERT_TRUE(saveSettingsShown(r));
    EXPECT_TRUE(s.frame.skinMessage.text.empty()) << s.frame.skinMessage.text;
    const std::string first = fileTextForServicesTest(file);
    ASSERT_FALSE(first.empty());

    s.settings.playerName = "second";
    fs::create_directories(fs::path(file.string() + ".tmp"));
    EXPECT_FALSE(saveSettingsShown(r));
    EXPECT_EQ(s.frame.skinMessage.text, "SETTINGS NOT SAVED: cannot create the file: Is a directory");
    EXPECT_EQ(fileTextForServicesTest(file), first);
    // 105.9 lies just before the end at 106 and 106.1 just after it; the exact end is left out.
    for (const auto& [t, shown] : {std::pair{100.0, true}, {105.9, true}, {106.1, false}})
        EXPECT_EQ(shownAt(t), shown) << "at " << t;

    fs::remove_all(fs::path(file.string() + ".tmp"));
    // Emptied by hand, so the check after the save shows that a good save raises no banner, not
    // that it removes an old one.
    s.frame.skinMessage = {};
    EXPECT_TRUE(saveSettingsShown(r));
    EXPECT_TRUE(s.frame.skinMessage.text.empty()) << s.frame.skinMessage.text;
    EXPECT_NE(fileTextForServicesTest(file), first);
}
