// The real program: its command line, QA runs that never write the player's world,
// SIGINT as a quit with the exit save of a world made through the title, and kills
// that never leave a refused file.
#include "game.h"
#include "save_header.h"
#include "test_support.h"
#include "world_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string save_path_in(const std::string& xdg)
{
    return xdg + "/tevak2/tevak5/tevak5_world.t5w";
}

std::string shell_output(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        return out;
    }
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
    return out;
}

bool can_type()
{
    return getenv("DISPLAY") && system("command -v xdotool >/dev/null 2>&1") == 0;
}

// The game's mapped window once it has stayed the same for a moment: making the
// renderer may replace the first window with a new one. Empty when none shows.
std::string settled_window(pid_t pid)
{
    const std::string search =
        "timeout 20 xdotool search --sync --onlyvisible --pid " + std::to_string(pid) + " --name 'TEVAK 5' 2>/dev/null";
    std::string last;
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::string found = shell_output(search + " | tail -1");
        found = found.substr(0, found.find('\n'));
        if (!found.empty() && found == last) {
            return found;
        }
        last = found;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return "";
}

// Sends key presses straight to the game's window (no focus needed, so windows
// of tests running beside this one cannot take them).
bool type_keys(pid_t pid, const std::string& keys)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string id = settled_window(pid);
        if (!id.empty() &&
            system(("timeout 20 xdotool key --window " + id + " --delay 80 " + keys + " 2>/dev/null").c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// Ends the game when a check stops the test early: it holds ctest's output pipe.
struct KillAtExit {
    pid_t pid;
    ~KillAtExit()
    {
        if (pid > 0 && kill(pid, 0) == 0) {
            kill(pid, SIGKILL);
            finish(pid, 20000);
        }
    }
};

// NEW WORLD, then Return through the name and seed fields onto CREATE WORLD. Play
// ignores Return, so a second round completes the walk when early keys were lost.
bool create_world_through_title(pid_t pid)
{
    const std::string keys = "Return Return Return Return";
    if (!type_keys(pid, keys)) {
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return type_keys(pid, keys);
}

std::unique_ptr<Game> load(const std::string& path)
{
    auto g = std::make_unique<Game>();
    memset(g.get(), 0, sizeof(Game));
    return game_load(g.get(), path.c_str()) ? std::move(g) : nullptr;
}

TEST(Program, CommandLine)
{
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
        bool usage;
    } cases[] = {
        {{"--help"}, {}, 0, true},
        {{"--max-frames", "2", "--help"}, {}, 0, true},
        {{"--bogus", "--max-frames", "2"}, {}, 0, false},
        {{"--max-frames"}, {"TEVAK5_MAX_FRAMES=2"}, 0, false},
        {{"--screen", "nowhere", "--max-frames", "1"}, {}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::string work = fresh_folder("cli");
        std::string out;
        std::string err;
        EXPECT_EQ(run_program(TEVAK5_EXE, c.args, work, &out, &err, c.env), c.status) << err;
        EXPECT_EQ(out == "TEVAK 5\n  --selftest\n  --max-frames N\n  --screenshot FILE.bmp\n  --debug-game\n"
                         "  --screen title|create|game|inventory|pause\n",
                  c.usage)
            << out;
        EXPECT_TRUE(fs::is_empty(work));
        EXPECT_FALSE(fs::exists(save_path_in(work + ".xdg")));
    }
}

TEST(Program, SelftestPrintsBothSummariesAndLeavesNothing)
{
    std::string work = fresh_folder("selftest");
    std::string out;
    std::string err;
    ASSERT_EQ(run_program(TEVAK5_EXE, {"--selftest"}, work, &out, &err), 0) << err;
    EXPECT_EQ(out, "TEVAK 5 selftest: 26 checks, 0 failed\nTEVAK 5 pad selftest: 12 checks, 0 failed\n");
    EXPECT_EQ(err, "");
    EXPECT_TRUE(fs::is_empty(work));
}

TEST(Program, QaRunsWriteTheirShotAndNeverTheWorldFile)
{
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> env;
        bool shot;
    } cases[] = {
        {{"--screen", "inventory", "--screenshot", "shot.bmp"}, {}, true},
        {{"--debug-game", "--max-frames", "3"}, {}, false},
        {{}, {"TEVAK5_DEBUG_GAME=1", "TEVAK5_SCREENSHOT=shot.bmp"}, true},
        {{"--screen", "create", "--max-frames", "2"}, {}, false},
    };
    for (const auto& c : cases) {
        std::string work = fresh_folder("qa");
        std::string out;
        std::string err;
        EXPECT_EQ(run_program(TEVAK5_EXE, c.args, work, &out, &err, c.env), 0) << err;
        EXPECT_EQ(fs::exists(work + "/shot.bmp"), c.shot);
        EXPECT_EQ(out, c.shot ? "screenshot: shot.bmp\n" : "");
        EXPECT_FALSE(fs::exists(save_path_in(work + ".xdg")));
    }
    std::string work = fresh_folder("qa");
    EXPECT_EQ(run_program(TEVAK5_EXE, {"--screenshot", "no/such/folder/shot.bmp"}, work, nullptr, nullptr), 1)
        << "a screenshot that cannot be written fails the run";
}

// A QA world without a frame limit runs until quit and still never saves.
TEST(Program, QaWorldQuitBySigintDoesNotSave)
{
    std::string xdg = test_scratch() + "/xdg-qa-sigint";
    fs::remove_all(xdg);
    Child run = start_game(TEVAK5_EXE, xdg, {"--debug-game"});
    ASSERT_GT(run.pid, 0);
    KillAtExit guard{run.pid};
    ASSERT_TRUE(wait_until_catching(run.pid, 20000)) << "the program did not start";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(run.pid, SIGINT);
    EXPECT_EQ(finish(run.pid, 20000), 0);
    EXPECT_FALSE(fs::exists(save_path_in(xdg)));
}

TEST(Program, SigintSavesTheWorldMadeThroughTheTitle)
{
    if (!can_type()) {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    std::string xdg = test_scratch() + "/xdg-sigint";
    // Under load xdotool's keys can be dropped before the title reads them: then
    // no world exists and there is rightly nothing to save. Such a run proves
    // nothing either way, so the whole run is tried again from a fresh start.
    std::unique_ptr<Game> saved;
    for (int attempt = 0; attempt < 3 && !saved; ++attempt) {
        fs::remove_all(xdg);
        Child run = start_game(TEVAK5_EXE, xdg, {});
        ASSERT_GT(run.pid, 0);
        KillAtExit guard{run.pid};
        ASSERT_TRUE(wait_until_catching(run.pid, 20000)) << "the program did not start";
        // Play ignores Return, so further rounds are harmless once it runs.
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(create_world_through_title(run.pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        }
        kill(run.pid, SIGINT);
        ASSERT_EQ(finish(run.pid, 20000), 0);
        saved = load(save_path_in(xdg));
        EXPECT_TRUE(saved || !fs::exists(save_path_in(xdg))) << "a file was left that cannot be read";
    }
    ASSERT_TRUE(saved) << "the exit save landed";
    EXPECT_STREQ(saved->name, "LANTERN WORLD");
    EXPECT_EQ(saved->seed, 5010501u);
}

TEST(Program, KillsAtRandomMomentsNeverLeaveARefusedFile)
{
    if (!can_type()) {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    std::string xdg = test_scratch() + "/xdg-kill";
    fs::remove_all(xdg);
    std::mt19937 random(5505);
    std::uniform_int_distribution<int> before_ms(0, 400);
    std::uniform_int_distribution<int> after_sigint_ms(0, 60);
    int saved = 0;
    for (int run_index = 0; run_index < 20; ++run_index) {
        Child run = start_game(TEVAK5_EXE, xdg, {});
        ASSERT_GT(run.pid, 0);
        KillAtExit guard{run.pid};
        ASSERT_TRUE(wait_until_catching(run.pid, 20000)) << "run " << run_index << " did not start";
        if (run_index % 2 == 0) {
            EXPECT_TRUE(create_world_through_title(run.pid)) << "run " << run_index << ": no window to type into";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(before_ms(random)));
        const bool quits = run_index % 8 == 0;  // a whole exit save now and then
        if ((quits || run_index % 3 != 2) && catches_sigint(run.pid)) {
            kill(run.pid, SIGINT);  // aim at the exit save itself
            std::this_thread::sleep_for(std::chrono::milliseconds(quits ? 0 : after_sigint_ms(random)));
        }
        if (!quits) {
            kill(run.pid, SIGKILL);
        }
        finish(run.pid, 20000);
        if (fs::exists(save_path_in(xdg))) {
            ++saved;
            char reason[SAVE_REASON_MAX] = "";
            auto scratch = std::make_unique<Game>();
            EXPECT_EQ(world_file_read(save_path_in(xdg).c_str(), scratch.get(), reason, sizeof reason), WORLD_READ_OK)
                << "run " << run_index << ": " << reason;
        }
    }
    EXPECT_GT(saved, 0) << "some exit saves landed";
    for (const auto& e : fs::directory_iterator(xdg + "/tevak2/tevak5")) {
        EXPECT_EQ(e.path().filename().string().find(".refused-"), std::string::npos) << e.path();
    }
}

}  // namespace
