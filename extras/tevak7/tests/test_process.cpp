// The real program in a normal run: SIGINT is a quit with the exit save, and a
// SIGKILL at any moment never leaves a file that the next start would refuse.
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

std::string save_path_in(const std::string& xdg)
{
    return xdg + "/tevak2/tevak7/tevak7_progress.t7s";
}

Child start(const std::string& xdg, const std::vector<std::string>& args)
{
    return start_game(TEVAK7_EXE, xdg, args);
}

TEST(Program, SigintOnTheTitleQuitsWithTheExitSave)
{
    const struct {
        std::vector<std::string> args;
        int text_speed;
    } runs[] = {
        {{}, SPEED_NORMAL},                // no arguments: the title, progress loaded and saved
        {{"--instant"}, SPEED_INSTANT},    // an option that lives in the progress block
    };
    for (const auto& r : runs) {
        std::string xdg = test_scratch() + "/xdg-sigint";
        fs::remove_all(xdg);
        Child run = start(xdg, r.args);
        ASSERT_GT(run.pid, 0);
        ASSERT_TRUE(wait_until_catching(run.pid, 20000)) << "the program did not start";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(run.pid, SIGINT);
        EXPECT_EQ(finish(run.pid, 20000), 0);
        Progress back;
        ASSERT_EQ(save_read_path(&back, save_path_in(xdg).c_str()), 1) << "the exit save landed";
        EXPECT_EQ(back.text_speed, r.text_speed);
    }
}

TEST(Program, KillsAtRandomMomentsNeverLeaveARefusedFile)
{
    std::string xdg = test_scratch() + "/xdg-kill";
    fs::remove_all(xdg);
    std::mt19937 random(4404);
    std::uniform_int_distribution<int> before_ms(0, 700);
    std::uniform_int_distribution<int> after_sigint_ms(0, 40);
    for (int run_index = 0; run_index < 20; ++run_index) {
        Child run = start(xdg, {run_index % 2 ? "--instant" : "--no-letterbox"});
        ASSERT_GT(run.pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(before_ms(random)));
        if (run_index % 3 == 0 && catches_sigint(run.pid)) {
            // Aim at the exit save itself.
            kill(run.pid, SIGINT);
            std::this_thread::sleep_for(std::chrono::milliseconds(after_sigint_ms(random)));
        }
        kill(run.pid, SIGKILL);
        finish(run.pid, 20000);
        Progress back;
        char reason[SAVE_REASON_MAX] = "";
        EXPECT_NE(progress_load(&back, save_path_in(xdg).c_str(), reason, sizeof reason), SAVE_READ_REFUSED)
            << "run " << run_index << ": " << reason;
    }
    for (const auto& e : fs::directory_iterator(xdg + "/tevak2/tevak7")) {
        EXPECT_EQ(e.path().filename().string().find(".refused-"), std::string::npos) << e.path();
    }
}

}  // namespace

namespace {

// The self-tests make the checks their steps name, so a check added beside
// them (or one lost) changes the first summary.
TEST(Program, SelftestPrintsItsSummariesAndLeavesNothing)
{
    std::string work = fresh_folder("selftest");
    std::string out;
    std::string err;
    ASSERT_EQ(run_program(TEVAK7_EXE, {"--selftest"}, work, &out, &err), 0) << err;
    EXPECT_EQ(out, "TEVAK 7 selftest: 5011 checks, 0 failed\n"
                   "script: 5 episodes, 607 beats, 454 spoken lines\n"
                   "TEVAK 7 pad selftest: 13 checks, 0 failed\n");
    EXPECT_EQ(err, "");
    EXPECT_TRUE(fs::is_empty(work));
}

}  // namespace
