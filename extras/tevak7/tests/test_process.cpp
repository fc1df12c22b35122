// The real program in a normal run: SIGINT is a quit with the exit save, and a
// SIGKILL at any moment never leaves a file that the next start would refuse.
#include "progress.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Child {
    pid_t pid = -1;
    std::string xdg;
};

std::string save_path_in(const std::string& xdg)
{
    return xdg + "/tevak2/tevak7/tevak7_progress.t7s";
}

// Starts tevak7 with its own preference folder, sound off and software drawing;
// on the display the tests run under, or offscreen when there is none.
Child start(const std::string& xdg, const std::vector<std::string>& args)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (strncmp(*e, "XDG_DATA_HOME=", 14) != 0) {
            env.push_back(*e);
        }
    }
    env.push_back("XDG_DATA_HOME=" + xdg);
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("SDL_RENDER_DRIVER=software");
    env.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
    if (!getenv("DISPLAY")) {
        env.push_back("SDL_VIDEODRIVER=offscreen");
    }
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_s = {TEVAK7_EXE};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argv_s) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Child run;
    run.xdg = xdg;
    if (posix_spawn(&run.pid, TEVAK7_EXE, &actions, nullptr, argv.data(), envp.data()) != 0) {
        run.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// True once the program has SDL's SIGINT handler in place.
bool catches_sigint(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long mask = strtoull(line.c_str() + 7, nullptr, 16);
            return (mask >> (SIGINT - 1)) & 1;
        }
    }
    return false;
}

bool wait_until_catching(pid_t pid, int timeout_ms)
{
    for (int waited = 0; waited < timeout_ms; waited += 10) {
        if (catches_sigint(pid)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The exit status, or -1 when the program did not end in time (it is then killed).
int finish(pid_t pid, int timeout_ms)
{
    int status = 0;
    for (int waited = 0; waited < timeout_ms; waited += 10) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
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
