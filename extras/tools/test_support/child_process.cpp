/*
 * Starts other programs with posix_spawn and follows them until they end. start_game hands back a
 * running child whose pid the caller later gives to finish, while run_program does the whole cycle
 * itself: it redirects both output streams, waits, reads the files back and deletes them. Both
 * share one spawn helper, which reports a failed start as pid -1.
 */
#include "test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

std::vector<std::string> child_environment(const std::string& xdg, const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // The 14 characters include the equals sign, so a longer name with the same beginning
        // stays. An inherited entry left in place would come before the one pushed below, and a
        // lookup usually stops at the first match.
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
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

pid_t spawn(const std::string& exe, const std::vector<std::string>& args, std::vector<std::string> env,
            posix_spawn_file_actions_t* actions)
{
    std::vector<char*> envp;
    // These pointers lead into the strings of env, which is this function's own copy. Neither
    // string list may change before posix_spawn returns, or the pointers would dangle.
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_s = {exe};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argv_s) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), actions, nullptr, argv.data(), envp.data()) != 0) {
        pid = -1;
    }
    return pid;
}

}  // namespace

Child start_game(const std::string& exe, const std::string& xdg, const std::vector<std::string>& args,
                 const std::vector<std::string>& extra_env, const std::string& out_path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.empty() ? "/dev/null" : out_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child run;
    run.xdg = xdg;
    run.pid = spawn(exe, args, child_environment(xdg, extra_env), &actions);
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

bool catches_sigint(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            // The mask is hexadecimal and signal n sits at bit n - 1. SIGINT is 2, so a mask
            // ending in 4002 shifted right by 1 ends in a set bit and gives true.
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

int finish(pid_t pid, int timeout_ms)
{
    int status = 0;
    for (int waited = 0; waited < timeout_ms; waited += 10) {
        // WNOHANG makes waitpid return 0 while the child still runs. A match also reaps it, so a
        // pid can be finished just once.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // An exit code of 3 comes back as 3, a death by signal 9 as 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

int run_program(const std::string& exe, const std::vector<std::string>& args, const std::string& work,
                std::string* out, std::string* err, const std::vector<std::string>& extra_env)
{
    // Output files and the preference folder sit beside the working folder, which
    // then holds only what the program itself writes there.
    const std::string out_path = work + ".stdout";
    const std::string err_path = work + ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order they were added, so a relative path would be opened from
    // inside work; pass an absolute one.
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = spawn(exe, args, child_environment(work + ".xdg", extra_env), &actions);
    posix_spawn_file_actions_destroy(&actions);
    // A pid of -1 must not reach finish: waitpid would take it as any child, and kill as every
    // process it may signal.
    int status = pid > 0 ? finish(pid, 120000) : -1;
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    if (out) *out = slurp(out_path);
    if (err) *err = slurp(err_path);
    unlink(out_path.c_str());
    unlink(err_path.c_str());
    return status;
}
