// The command line, run against the real program: what is accepted, what is
// refused with which line on standard error, and the exit status of each.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Starts the built program through the shell for each check and compares its exit status and
// captured output. run gives each start its own scratch folder and returns an Outcome, which the
// table test and the single tests below examine. The tests share no state, so they can run in any
// order.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// A file that can't be opened reads as an empty string, so an empty err alone doesn't prove that
// the program ran; the status has to be checked too.
std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program with its arguments (plain words, joined by spaces) in a scratch folder.
Outcome run(const std::string& args)
{
    // mkdtemp writes the final name into this array, so it can't be a string constant. A failure
    // gives status -1, which matches none of the expected values 0, 1 and 2.
    char dir[] = "/tmp/tevak8-cli-XXXXXX";
    if (!mkdtemp(dir)) return Outcome{-1, "", ""};
    std::string d = dir;
    // The arguments are not quoted, so the shell splits them at spaces and would act on any
    // special characters. The output files have relative names and land in the scratch folder
    // because of the cd.
    std::string cmd = "cd '" + d + "' && SDL_VIDEODRIVER=none SDL_AUDIODRIVER=none '" TEVAK8_EXE "' " + args +
                      " >out.txt 2>err.txt";
    int raw = system(cmd.c_str());
    // Both files must be read before the folder is removed.
    Outcome r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(d + "/out.txt"), slurp(d + "/err.txt")};
    system(("rm -rf '" + d + "'").c_str());
    return r;
}

// The error text is compared in full, so an accepted line must leave standard error empty.
struct Case {
    const char* args;
    int status;
    const char* err;  // the whole of standard error
};

// An accepted value is followed by --help, which ends the run with 0 once everything before it was read.
const Case CASES[] = {
    {"--players 1", 2, "Invalid option: --players 1\n"},
    {"--players 24 --help", 0, ""},
    {"--players 25", 2, "Invalid option: --players 25\n"},
    {"--players 2x", 2, "Invalid option: --players 2x\n"},
    {"--res 959x540", 2, "Invalid option: --res 959x540\n"},
    {"--res 960x540x", 2, "Invalid option: --res 960x540x\n"},
    {"--res 2560x1441", 2, "Invalid option: --res 2560x1441\n"},
    {"--res 99999999999999999999x540", 2, "Invalid option: --res 99999999999999999999x540\n"},
    {"--res 2560x1440 --help", 0, ""},
    {"--seed 0 --help", 0, ""},
    {"--seed 18446744073709551615 --help", 0, ""},
    {"--seed 18446744073709551616", 2, "Invalid option: --seed 18446744073709551616\n"},
    {"--seed -1", 2, "Invalid option: --seed -1\n"},
    {"--frames 0", 2, "Invalid option: --frames 0\n"},
    {"--frames 1000000 --help", 0, ""},
    {"--frames 1000001", 2, "Invalid option: --frames 1000001\n"},
    {"--window-frames 0", 2, "Invalid option: --window-frames 0\n"},
    {"--scene podium", 2, "Invalid option: --scene podium\n"},
    {"--scene win --autoplay --mute --help", 0, ""},
    {"--screenshot", 2, "Missing value: --screenshot\n"},
    {"--autoplay --players", 2, "Missing value: --players\n"},
    {"--fast word", 2, "Invalid option: --fast word\n"},
    {"--fast", 2, "Missing value: --fast\n"},
    {"--help --players 1", 0, ""},
};

// Limits are tested from both sides: 24 players pass and 25 don't, and the largest 64-bit seed
// passes while one more is refused. An unknown flag at the end reports a missing value, but with a
// word after it counts as invalid.
TEST(Tevak8CommandLine, AcceptsAndRefusesAsTheTableSays)
{
    for (const Case& c : CASES) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
}

TEST(Tevak8CommandLine, HelpPrintsTheUsageOnStandardOutput)
{
    Outcome r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: tevak8 [flags]\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("  --res WxH           960x540 to 2560x1440 (default 960x540)\n"), std::string::npos);
    // The usage is exactly 12 lines long, so adding or removing one means changing this number.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 12);
}

// The unknown option after --selftest must not be refused, as reading stops before it. A failed
// check prints a line with FAIL, hence the search for that word.
TEST(Tevak8CommandLine, SelftestEndsTheReading)
{
    Outcome r = run("--selftest --no-such-option");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("SELFTEST: "), std::string::npos);
    EXPECT_EQ(r.out.find("FAIL"), std::string::npos);
}

// A failed save exits with 1, unlike the 2 of a refused option.
TEST(Tevak8CommandLine, ScreenshotToAnUnwritablePlaceFailsWithItsLine)
{
    Outcome r = run("--screenshot /nonexistent-folder/shot.png --scene title");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "save failed: /nonexistent-folder/shot.png\n");
}

}  // namespace
