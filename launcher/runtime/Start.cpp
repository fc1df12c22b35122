/*
 * Launches the game with posix_spawn and follows it through waitpid calls that do not block. The
 * start sleeps through a short grace and looks once, watchFirstRun polls the same process to the
 * end of its trial, and reapIfEnded serves later looks. A wait status can be collected only once,
 * so the call that finds the game ended takes it from the others.
 */
#include "runtime/Start.h"

#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace tevak2::launcher {

std::string exitStatusText(int waitStatus) {
    if (WIFEXITED(waitStatus)) return "exit status: " + std::to_string(WEXITSTATUS(waitStatus));
    if (WIFSIGNALED(waitStatus)) {
        const int sig = WTERMSIG(waitStatus);
        std::string text = "signal: " + std::to_string(sig);
        // sigabbrev_np gives the name without its "SIG" prefix, and null for a number it does not
        // know.
        if (const char* abbrev = sigabbrev_np(sig)) text += std::string(" (SIG") + abbrev + ")";
        return text;
    }
    return "unknown status";
}

bool refusedCommandLine(int waitStatus) { return WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 2; }

Result<GameProcess> start(const fs::path& executable, const std::optional<std::string>& invite,
                          std::chrono::milliseconds grace, std::optional<int>* ended) {
    std::error_code ec;
    // The canonical path is absolute, so it still names the program after the child has changed
    // folder. The call also fails when the file does not exist.
    const fs::path canonical = fs::canonical(executable, ec);
    if (ec) return makeError("The game executable is missing", ec.message());
    const fs::path folder = canonical.parent_path();
    if (folder.empty() || canonical == folder) return makeError("The game folder is missing");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // The game gets the standard streams only, none of the launcher's sockets or files.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    std::string program = canonical.string();
    // argv points into program and link, so both strings must stay alive and unchanged until the
    // spawn returns.
    std::vector<char*> argv{program.data()};
    std::string link = invite.value_or("");
    if (invite) argv.push_back(link.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const auto startedAt = std::chrono::steady_clock::now();
    const int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number; errno is not the place to look.
    if (err != 0) return makeError("Could not start " + program, systemText(err));

    std::this_thread::sleep_for(grace);
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r < 0) return makeError(systemText(errno));
    // Ending within the grace is a failure even with status 0, unlike in watchFirstRun. The
    // process is reaped at this point, so `ended` is the caller's one chance at its status.
    if (r == pid) {
        if (ended) *ended = status;
        return makeError("TEVAK 2 closed during startup (" + exitStatusText(status) + ")");
    }
    return GameProcess{pid, {}, startedAt, invite.has_value()};
}

Status watchFirstRun(const GameProcess& game, std::chrono::milliseconds period, std::optional<int>* ended) {
    using Clock = std::chrono::steady_clock;
    // Counted from the start, so the grace is part of the period: after 750 ms of grace, a 60 s
    // period leaves 59.25 s to watch.
    const Clock::time_point until = game.startedAt + period;
    while (true) {
        int status = 0;
        const pid_t r = ::waitpid(game.pid, &status, WNOHANG);
        if (r < 0) return makeError(systemText(errno));
        if (r == game.pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return success();
            if (ended) *ended = status;
            const double ran = std::chrono::duration<double>(Clock::now() - game.startedAt).count();
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.1f", ran);
            return makeError("TEVAK 2 closed with an error " + std::string(seconds) + " s after it started (" +
                             exitStatusText(status) + ")");
        }
        // The clock is read after the process was checked, so even a period that has already
        // passed gets one look.
        const Clock::time_point now = Clock::now();
        if (now >= until) return success();
        std::this_thread::sleep_for(std::min<Clock::duration>(until - now, std::chrono::milliseconds(25)));
    }
}

std::optional<int> reapIfEnded(pid_t pid) {
    // waitpid takes 0 and negative values for groups of children and could reap some other
    // process.
    if (pid <= 0) return std::nullopt;
    int status = 0;
    pid_t r = -1;
    do {
        r = ::waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r != pid) return std::nullopt;
    return status;
}

std::string closedText(int waitStatus) { return "TEVAK 2 has closed (" + exitStatusText(waitStatus) + ")."; }

}  // namespace tevak2::launcher
