// Program, data and save folders.

#include "support/TempDir.h"
#include "support/TempHome.h"
#include "util/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

using testsupport::ScopedHome;

using testsupport::freshTempDir;

} // namespace

TEST(Paths, SafeWorldFolderNameTrimsReplacesAndCuts)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"Castle.", "Castle"},
        {"  ..word", "word"},
        {"a\tb\x7f" "c", "a_b_c"},
        {"why? <not> \"this\"|*", "why_ _not_ _this___"},
        {"...", "world"},
        {"", "world"},
        {"Café Ünïcode", "Café Ünïcode"},
        // Cut at 64 bytes, then the trailing space the cut left is trimmed.
        {std::string(63, 'x') + " tail", std::string(63, 'x')},
        // A cut through a two-byte character drops its first half.
        {std::string(63, 'x') + "é", std::string(63, 'x')},
        {std::string(62, 'x') + "é" + "yy", std::string(62, 'x') + "é"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths::safeWorldFolderName(c.in), c.out) << "input: " << c.in;
}

TEST(Paths, SaveAndWorldFoldersLiveUnderHome)
{
    fs::path home = freshTempDir("tevak2_test_paths_home");
    ScopedHome scoped(home.string());

    std::string save = paths::saveDir();
    EXPECT_EQ(save, testsupport::dataFolderOf(home).string());
    EXPECT_TRUE(fs::is_directory(save));

    std::string world = paths::worldDir("slot1");
    EXPECT_EQ(world, save + "/saves/slot1");
    EXPECT_TRUE(fs::is_directory(world));

    // "My World" and "My World-2" are taken (one of them by a plain file).
    fs::create_directories(save + "/saves/My World");
    std::ofstream(save + "/saves/My World-2") << "x";
    std::string unique = paths::uniqueWorldDir("My World");
    EXPECT_EQ(unique, save + "/saves/My World-3");
    EXPECT_TRUE(fs::is_directory(unique));
    EXPECT_EQ(paths::uniqueWorldDir("My World"), save + "/saves/My World-4");
    EXPECT_EQ(paths::uniqueWorldDir("../../x"), save + "/saves/_.._x");

    fs::remove_all(home);
}

#if !defined(__APPLE__)
TEST(Paths, SavesFollowTheDesktopDataFolderThenHomeThenTheAccount)
{
    struct Case {
        const char* home;
        const char* account;
        const char* data;
        const char* folder;
        const char* rule;
    };
    const Case cases[] = {
        {"/h", "/acct", "/data", "/data/Tevak2", "XDG_DATA_HOME"},
        {"/h", "/acct", "", "/h/.local/share/Tevak2", "HOME"},
        {"/h", "/acct", "relative", "/h/.local/share/Tevak2", "HOME"},
        {"", "/acct", "", "/acct/.local/share/Tevak2", "account"},
        {"", "relative", "also-relative", "/exe/.local/share/Tevak2", "program"},
        {"", "", "", "/exe/.local/share/Tevak2", "program"},
    };
    for (const Case& c : cases) {
        std::string rule;
        EXPECT_EQ(paths::saveDirFrom(c.home, c.account, c.data, "/exe", rule), c.folder) << c.home << c.account;
        EXPECT_NE(rule.find(c.rule), std::string::npos) << rule;
    }
    // The folder in use is logged with its rule; a fresh home gets no macOS folder.
    fs::path home = freshTempDir("tevak2_test_paths_rule");
    ScopedHome scoped(home.string());
    testing::internal::CaptureStderr();
    paths::saveDir();
    paths::configDir();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("saves go to " + home.string() + "/.local/share/Tevak2, chosen by HOME"), std::string::npos)
        << log;
    EXPECT_NE(log.find("settings go to " + home.string() + "/.config/Tevak2"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(home / "Library"));
    fs::remove_all(home);
}

// The folder an earlier build kept under ~/Library moves to the data folder: whole
// when there is none yet, entry by entry beside what is there already; the
// settings move on to the configuration folder.
TEST(Paths, AnEarlierBuildsFolderMovesWithItsWorldsAndSettings)
{
    for (const bool launcherFirst : {false, true}) {
        SCOPED_TRACE(launcherFirst ? "the data folder already exists" : "no data folder yet");
        fs::path home = freshTempDir(launcherFirst ? "tevak2_test_paths_adopt_merge" : "tevak2_test_paths_adopt");
        ScopedHome scoped(home.string());
        const fs::path old = home / "Library/Application Support/Tevak2";
        fs::create_directories(old / "saves/Castle");
        std::ofstream(old / "saves/Castle/level.dat") << "world";
        std::ofstream(old / "settings.cfg") << "settings";
        std::ofstream(old / "account.nsec") << "key";
        const fs::path data = testsupport::dataFolderOf(home);
        if (launcherFirst) {
            fs::create_directories(data / "launcher");
            fs::create_directories(data / "saves/Other");
        }
        testing::internal::CaptureStderr();
        const std::string save = paths::saveDir();
        const std::string config = paths::configDir();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(save, data.string());
        EXPECT_EQ(config, testsupport::configFolderOf(home).string());
        std::ifstream level(data / "saves/Castle/level.dat");
        std::string text;
        level >> text;
        EXPECT_EQ(text, "world");
        EXPECT_TRUE(fs::exists(data / "account.nsec"));
        EXPECT_TRUE(fs::exists(fs::path(config) / "settings.cfg"));
        EXPECT_FALSE(fs::exists(data / "settings.cfg"));
        EXPECT_EQ(fs::exists(data / "saves/Other"), launcherFirst);
        EXPECT_FALSE(fs::exists(home / "Library")) << "the emptied folders are not left behind";
        fs::remove_all(home);
    }
}
#endif

TEST(Paths, BuildFolderFindsDataInTheSourceTree)
{
    std::string exe = paths::exeDir();
    EXPECT_TRUE(fs::path(exe).is_absolute()) << exe;
    EXPECT_TRUE(fs::is_directory(exe)) << exe;
    // The test program runs from the build folder, which has no shaders of its own.
    ASSERT_FALSE(fs::exists(fs::path(exe) / "shaders"));
    std::string base = paths::baseDir();
    EXPECT_NE(base, exe);
    EXPECT_TRUE(fs::exists(paths::shaderPath("hud_solid.vert"))) << paths::shaderPath("hud_solid.vert");
    EXPECT_EQ(paths::shaderPath("msl/x.metal"), base + "/shaders/msl/x.metal");
    EXPECT_EQ(paths::assetPath("fonts/ui_text_sdf.png"), base + "/assets/fonts/ui_text_sdf.png");
}

// Every mix of a desktop folder variable, HOME and the account's home, set, empty or relative,
// for both folders the rule picks, with the rule it says it used: an absolute desktop folder
// first, then a non-empty HOME, then an absolute account home, else the program's folder.
TEST(Paths, EveryMixOfFolderVariablesPicksItsFolderAndSaysWhy)
{
    enum class By { Desktop, Home, Account, Program };
    const struct {
        const char *xdg, *home, *account;
        By by;
    } cases[] = {
        {"", "", "", By::Program},        {"", "", "acct", By::Program},      {"", "", "/a", By::Account},
        {"", "/h", "", By::Home},         {"", "/h", "acct", By::Home},       {"", "/h", "/a", By::Home},
        {"rel", "", "", By::Program},     {"rel", "", "acct", By::Program},   {"rel", "", "/a", By::Account},
        {"rel", "/h", "", By::Home},      {"rel", "/h", "acct", By::Home},    {"rel", "/h", "/a", By::Home},
        {"/x", "", "", By::Desktop},      {"/x", "", "acct", By::Desktop},    {"/x", "", "/a", By::Desktop},
        {"/x", "/h", "", By::Desktop},    {"/x", "/h", "acct", By::Desktop},  {"/x", "/h", "/a", By::Desktop},
    };
    const auto expected = [](By by, const std::string& variable, const std::string& tail, std::string& why) {
        switch (by) {
        case By::Desktop:
            why = variable;
            return std::string("/x/Tevak2");
        case By::Home:
            why = "HOME (" + variable + " is not set)";
            return "/h/" + tail + "/Tevak2";
        case By::Account:
            why = "the account's home folder (neither " + variable + " nor HOME is set)";
            return "/a/" + tail + "/Tevak2";
        case By::Program:
            break;
        }
        why = "the program's folder (no " + variable + ", HOME or account home folder)";
        return "/e/" + tail + "/Tevak2";
    };
    for (const auto& c : cases) {
        const std::string what = std::string("xdg '") + c.xdg + "' home '" + c.home + "' account '" + c.account + "'";
        std::string rule, why;
        EXPECT_EQ(paths::saveDirFrom(c.home, c.account, c.xdg, "/e", rule),
                  expected(c.by, "XDG_DATA_HOME", ".local/share", why))
            << what;
        EXPECT_EQ(rule, why) << what;
        EXPECT_EQ(paths::userFolderFrom(c.home, c.account, c.xdg, "/e", "XDG_CONFIG_HOME", ".config", rule),
                  expected(c.by, "XDG_CONFIG_HOME", ".config", why))
            << what;
        EXPECT_EQ(rule, why) << what;
    }
}

// A name cut at 64 bytes through a character of every length, at every place the cut can fall:
// the name is kept whole up to 64 bytes, and a character the cut would split is dropped whole.
TEST(Paths, ACutThroughACharacterOfEveryLengthDropsItWhole)
{
    const struct {
        const char* ch;
        size_t kept[7]; // bytes kept with 58 .. 64 x's before the character and "yz" after
    } cuts[] = {
        {"\xC3\xA9", {62, 63, 64, 64, 64, 63, 64}},
        {"\xE2\x82\xAC", {63, 64, 64, 64, 62, 63, 64}},
        {"\xF0\x9F\x98\x80", {64, 64, 64, 61, 62, 63, 64}},
    };
    for (const auto& c : cuts)
        for (size_t before = 58; before <= 64; ++before) {
            const std::string name = std::string(before, 'x') + c.ch + "yz";
            EXPECT_EQ(paths::safeWorldFolderName(name), name.substr(0, c.kept[before - 58]))
                << std::char_traits<char>::length(c.ch) << "-byte character after " << before;
        }
    const std::pair<std::string, std::string> names[] = {
        {std::string(64, 'x'), std::string(64, 'x')},
        {std::string(65, 'x'), std::string(64, 'x')},
        {std::string(63, 'x') + ".", std::string(63, 'x')},
        {std::string(64, 'x') + "\xC3\xA9", std::string(64, 'x')},
        {"\x80\x80", "\x80\x80"},
        {" . a . ", "a"},
        {"\x1f\x20\x7e\x7f", "_ ~_"},
        {"a\"b*c/d:e<f>g?h\\i|j", "a_b_c_d_e_f_g_h_i_j"},
    };
    for (const auto& [name, folder] : names)
        EXPECT_EQ(paths::safeWorldFolderName(name), folder) << name.size() << " bytes";
}
