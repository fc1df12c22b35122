// The desktop programs on Linux, with stand-in programs on a scratch search
// path: the opener, the terminal and the file chooser are found there, each
// gets its arguments one by one (a path full of shell characters arrives
// whole), and a desktop without them starts nothing.

#include "net/Playit.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tevak2::playit {
namespace {

namespace fs = std::filesystem;

// A path no shell would leave alone.
const std::string kAwkwardName = "My Game; $(touch pwned) 'x' & more.nes";

class DesktopProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bin = home.dir() / "bin";
        fs::create_directories(bin);
        const char* old = std::getenv("PATH");
        savedPath = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        setenv("PATH", bin.c_str(), 1);
        setenv("TEVAK2_FAKE_OUT", (home.dir() / "ran").c_str(), 1);
    }
    void TearDown() override
    {
        if (savedPath)
            setenv("PATH", savedPath->c_str(), 1);
        else
            unsetenv("PATH");
        unsetenv("TEVAK2_FAKE_OUT");
        unsetenv("TEVAK2_FAKE_CHOICE");
        unsetenv("TEVAK2_FAKE_STATUS");
    }
    // A stand-in that writes its arguments, one a line, to ran.<name>; a chooser
    // also prints TEVAK2_FAKE_CHOICE and exits with TEVAK2_FAKE_STATUS.
    void fake(const std::string& name, bool executable = true, const fs::path& folder = {})
    {
        const fs::path at = (folder.empty() ? bin : folder) / name;
        std::ofstream(at) << "#!/bin/sh\n"
                             "out=\"$TEVAK2_FAKE_OUT.${0##*/}\"\n"
                             ": > \"$out.part\"\n"
                             "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                             "/bin/mv \"$out.part\" \"$out\"\n"
                             "[ -n \"$TEVAK2_FAKE_CHOICE\" ] && printf '%s\\r\\n' \"$TEVAK2_FAKE_CHOICE\"\n"
                             "exit ${TEVAK2_FAKE_STATUS:-0}\n";
        ::chmod(at.c_str(), executable ? 0755 : 0644);
    }
    // The arguments a stand-in was started with; waits a while for a detached one.
    std::vector<std::string> ran(const std::string& name) const
    {
        const fs::path file = home.dir() / ("ran." + name);
        for (int i = 0; i < 250 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::string rom(const std::string& name) const
    {
        const fs::path p = home.dir() / name;
        std::ofstream(p) << "NES\x1a";
        return p.string();
    }

    testsupport::TempHome home{"desktop_programs"};
    fs::path bin;
    std::optional<std::string> savedPath;
};

TEST_F(DesktopProgramsTest, WithoutDesktopProgramsNothingStartsAndEachLackIsTold)
{
    fake("xdg-open", false); // there, but not a program
    const fs::path here = home.dir() / "here";
    fs::create_directories(here);
    fake("zenity", true, here);
    setenv("PATH", (bin.string() + "::" + "here").c_str(), 1); // relative folders are not searched
    const DesktopPrograms d = desktopPrograms();
    EXPECT_TRUE(d.opener.empty());
    EXPECT_TRUE(d.terminal.empty());
    EXPECT_TRUE(d.chooser.empty());
    EXPECT_FALSE(openUrl("https://example.invalid/"));
    EXPECT_EQ(chooseNesRom(), "");
    EXPECT_EQ(launchNesRom(rom("game.nes")), NesLaunchResult::LaunchFailed);
    EXPECT_FALSE(launchInteractive());
    for (const char* text : {openerMissingText(), terminalMissingText(), chooserMissingText()})
        EXPECT_NE(std::string(text).find("install"), std::string::npos) << text;
}

TEST_F(DesktopProgramsTest, TheOpenerGetsTheTargetAsOneArgument)
{
    fake("xdg-open");
    const DesktopPrograms d = desktopPrograms();
    ASSERT_EQ(d.opener, std::vector<std::string>{(bin / "xdg-open").string()});
    const std::string target = rom(kAwkwardName);
    EXPECT_EQ(launchNesRom(target), NesLaunchResult::Started);
    EXPECT_EQ(ran("xdg-open"), (std::vector<std::string>{(bin / "xdg-open").string(), target}));
    EXPECT_FALSE(fs::exists(home.dir() / "pwned")) << "no shell read the path";
    EXPECT_FALSE(openUrl("--help")) << "a target never reads as an option";
    EXPECT_EQ(launchNesRom(rom("notes.txt")), NesLaunchResult::InvalidRom);
}

TEST_F(DesktopProgramsTest, TheAgentRunsInTheFirstTerminalFound)
{
    struct Case {
        const char* terminal;
        const char* run;
    };
    const Case cases[] = {{"xterm", "-e"}, {"gnome-terminal", "--"}, {"x-terminal-emulator", "-e"}};
    fake("playit");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terminal);
        fake(c.terminal); // each one added ranks above the last
        fs::remove(home.dir() / (std::string("ran.") + c.terminal));
        ASSERT_TRUE(launchInteractive());
        EXPECT_EQ(ran(c.terminal),
                  (std::vector<std::string>{(bin / c.terminal).string(), c.run, (bin / "playit").string()}));
    }
}

TEST_F(DesktopProgramsTest, TheChooserGivesThePathOrNothingWhenCancelled)
{
    fake("kdialog");
    setenv("TEVAK2_FAKE_CHOICE", ("/roms/" + kAwkwardName).c_str(), 1);
    EXPECT_EQ(chooseNesRom(), "/roms/" + kAwkwardName) << "kdialog, the line end stripped";
    const std::vector<std::string> asked = ran("kdialog");
    ASSERT_GE(asked.size(), 2u);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "--getopenfilename"), asked.end());

    fake("zenity"); // preferred when both are there
    EXPECT_EQ(desktopPrograms().chooser.front(), (bin / "zenity").string());
    EXPECT_EQ(chooseNesRom(), "/roms/" + kAwkwardName);
    EXPECT_NE(ran("zenity").size(), 0u);
    setenv("TEVAK2_FAKE_STATUS", "1", 1);
    EXPECT_EQ(chooseNesRom(), "") << "cancel";
    EXPECT_FALSE(fs::exists(home.dir() / "pwned"));
}

// The ids of this process's children that ended and were never waited for.
std::vector<int> defunctChildren()
{
    std::vector<int> out;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
        std::ifstream in(e.path() / "stat");
        std::string line;
        if (!std::getline(in, line))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (state == 'Z' && parent == ::getpid())
            out.push_back(std::stoi(line));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What the game starts and lets go of (the opener, the agent's terminal) leaves
// no defunct entry behind once it ends.
TEST_F(DesktopProgramsTest, ProgramsStartedAndLetGoLeaveNothingBehind)
{
    fake("xdg-open");
    fake("xterm");
    fake("playit");
    const std::vector<int> before = defunctChildren();
    ASSERT_TRUE(openDashboard());
    ASSERT_TRUE(launchInteractive());
    std::vector<int> left;
    for (int i = 0; i < 300; ++i) {
        const std::vector<int> now = defunctChildren();
        left.clear();
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(left));
        if (left.empty() && !ran("xdg-open").empty() && !ran("xterm").empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(ran("xdg-open").empty());
    EXPECT_FALSE(ran("xterm").empty());
    EXPECT_EQ(left, std::vector<int>{}) << "a program it let go of is still listed after it ended";
}

} // namespace
} // namespace tevak2::playit
