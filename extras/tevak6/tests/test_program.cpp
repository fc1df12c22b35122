// The real program: its command line, QA runs that leave the progress file alone,
// SIGINT as a quit with the exit save, and kills that never leave a refused file.
#include "progress.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the built program as a child process and judges it from outside, by exit status, printed
// text and the files it leaves. Runs that end by themselves go through run_program(), while the
// signal tests start the game, send signals and collect it with finish(). This path must match the
// one the program builds below its xdg folder, or the checks that no progress file exists would
// pass without testing anything.
std::string save_path_in(const std::string& xdg)
{
    return xdg + "/tevak2/tevak6/tevak6_progress.t6s";
}

TEST(Program, CommandLineExitsAndMessages)
{
    // An option that lacks its value is reported like an unknown one. In the last case --autoplay
    // is accepted and the message names only --max-frames.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* err;     // start of standard error
        bool usage;          // the usage text on standard output
    } cases[] = {
        {{"--help"}, 0, "", true},
        {{"-h"}, 0, "", true},
        {{"--bogus"}, 2, "unknown argument: --bogus\n", true},
        {{"--song"}, 2, "unknown argument: --song\n", true},
        {{"--autoplay", "--max-frames"}, 2, "unknown argument: --max-frames\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // Emptied for each case, so the check at the end covers this run alone.
        std::string work = fresh_folder("cli");
        std::string out;
        std::string err;
        EXPECT_EQ(run_program(TEVAK6_EXE, c.args, work, &out, &err), c.status);
        EXPECT_EQ(err, c.err);
        // Searching backwards from position 0 can only match at the very start, so this tests how
        // the output begins.
        EXPECT_EQ(out.rfind("TEVAK 6 - original four-lane rhythm game\n  --selftest\n", 0) == 0, c.usage) << out;
        EXPECT_NE(out.find("  --autoplay\n"), std::string::npos);
        EXPECT_TRUE(fs::is_empty(work));
    }
}

TEST(Program, SelftestPrintsBothSummariesAndLeavesNothing)
{
    std::string work = fresh_folder("selftest");
    std::string out;
    std::string err;
    ASSERT_EQ(run_program(TEVAK6_EXE, {"--selftest"}, work, &out, &err), 0) << err;
    // The number of checks is part of the expected text, so adding or removing a selftest check
    // means changing it here too.
    EXPECT_EQ(out, "TEVAK 6 selftest: 507 checks, 0 failed\nTEVAK 6 pad selftest: 26 checks, 0 failed\n");
    EXPECT_EQ(err, "");
    EXPECT_TRUE(fs::is_empty(work));
    // The xdg folder lies beside the work folder, so the emptiness check above does not cover it.
    EXPECT_FALSE(fs::exists(save_path_in(work + ".xdg")));
}

TEST(Program, QaRunsWriteTheirShotAndNeverTheProgressFile)
{
    // A screenshot can be asked for by option or by environment variable. Song numbers outside the
    // list, 42 and -5, must still end with status 0.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> env;
        bool shot;
    } cases[] = {
        {{"--max-frames", "1"}, {}, false},
        {{"--screenshot", "shot.bmp"}, {}, true},
        {{}, {"TEVAK6_SCREENSHOT=shot.bmp", "TEVAK6_SONG=42", "TEVAK6_AUTOPLAY=0"}, true},
        {{"--screen", "freeplay", "--max-frames", "2", "--song", "-5"}, {}, false},
    };
    for (const auto& c : cases) {
        std::string work = fresh_folder("qa");
        std::string out;
        std::string err;
        EXPECT_EQ(run_program(TEVAK6_EXE, c.args, work, &out, &err, c.env), 0) << err;
        EXPECT_EQ(fs::exists(work + "/shot.bmp"), c.shot);
        EXPECT_EQ(out, c.shot ? "screenshot: shot.bmp\n" : "");
        EXPECT_FALSE(fs::exists(save_path_in(work + ".xdg"))) << "QA runs never write the progress file";
    }
    std::string work = fresh_folder("qa");
    EXPECT_EQ(run_program(TEVAK6_EXE, {"--screenshot", "no/such/folder/shot.bmp"}, work, nullptr, nullptr), 1)
        << "a screenshot that cannot be written fails the run";
}

TEST(Program, SigintOnTheTitleQuitsWithTheExitSave)
{
    std::string xdg = test_scratch() + "/xdg-sigint";
    // With no earlier file, the one read back below can only come from this run.
    fs::remove_all(xdg);
    Child run = start_game(TEVAK6_EXE, xdg, {});
    ASSERT_GT(run.pid, 0);
    // Until the program catches SIGINT, the signal would simply end it and no save would be
    // written.
    ASSERT_TRUE(wait_until_catching(run.pid, 20000)) << "the program did not start";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(run.pid, SIGINT);
    EXPECT_EQ(finish(run.pid, 20000), 0);
    Progress back;
    ASSERT_EQ(save_read_path(&back, save_path_in(xdg).c_str()), 1) << "the exit save landed";
    // Nothing changed the settings, so the file holds the starting volume.
    EXPECT_EQ(back.volume, 8);
}

TEST(Program, KillsAtRandomMomentsNeverLeaveARefusedFile)
{
    std::string xdg = test_scratch() + "/xdg-kill";
    // Cleared once and not for each run, so every start has to cope with what the previous kill
    // left behind.
    fs::remove_all(xdg);
    // The fixed seed repeats the same delays, though where a kill lands in the program still
    // depends on the machine.
    std::mt19937 random(6606);
    std::uniform_int_distribution<int> before_ms(0, 700);
    std::uniform_int_distribution<int> after_sigint_ms(0, 40);
    for (int run_index = 0; run_index < 20; ++run_index) {
        Child run = start_game(TEVAK6_EXE, xdg, {});
        ASSERT_GT(run.pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(before_ms(random)));
        // Every third run asks for a normal quit first, then kills 0 to 40 ms later, while the
        // save may be under way.
        if (run_index % 3 == 0 && catches_sigint(run.pid)) {
            kill(run.pid, SIGINT);  // aim at the exit save itself
            std::this_thread::sleep_for(std::chrono::milliseconds(after_sigint_ms(random)));
        }
        kill(run.pid, SIGKILL);
        // Collects the dead child before its file is read, so nothing can still be writing to it.
        finish(run.pid, 20000);
        Progress back;
        char reason[SAVE_REASON_MAX] = "";
        // A missing file is accepted, since an early kill can come before any save. Only a file
        // that is refused fails.
        EXPECT_NE(progress_load(&back, save_path_in(xdg).c_str(), reason, sizeof reason), SAVE_READ_REFUSED)
            << "run " << run_index << ": " << reason;
    }
    // The folder may not exist if no run got as far as saving. A file name marked as refused also
    // fails the test, whichever run left it.
    if (fs::exists(xdg + "/tevak2/tevak6")) {
        for (const auto& e : fs::directory_iterator(xdg + "/tevak2/tevak6")) {
            EXPECT_EQ(e.path().filename().string().find(".refused-"), std::string::npos) << e.path();
        }
    }
}

}  // namespace
