#pragma once
// Starts the game as a process of its own, from its own folder, with the
// invite link as its only argument, and checks that it did not die at once.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/Error.h"

namespace tevak2::launcher {

// The started game. The launcher lets go of it without waiting: the game runs on.
struct GameProcess {
    pid_t pid = -1;
    // When an installed build started in place of an update: why the update was not installed.
    std::string notice = {};
    std::chrono::steady_clock::time_point startedAt = {};
    // It was handed the invite link.
    bool withLink = false;
};

// `ended`, when given, receives the wait status of a game that ended within the grace.
Result<GameProcess> start(const std::filesystem::path& executable, const std::optional<std::string>& invite,
                          std::chrono::milliseconds grace = std::chrono::milliseconds(750),
                          std::optional<int>* ended = nullptr);

// Watches the game until `period` after its start has passed: one that ends
// with an error in that time fails with its status and the time it ran; a
// clean exit (the player quit) passes. `ended` receives the wait status of a
// game that ended with an error.
Status watchFirstRun(const GameProcess& game, std::chrono::milliseconds period, std::optional<int>* ended = nullptr);

// The wait status of a started game once it has ended, taken from the system so
// that no defunct entry of it stays behind; nothing while it runs, or when it is
// no child of this process (already taken).
std::optional<int> reapIfEnded(pid_t pid);

// "TEVAK 2 has closed (exit status: 0)." for the status line of a window that
// stayed open after the game it started ended.
std::string closedText(int waitStatus);

// The game ends with status 2 when it refuses its command line, as it does a
// link it cannot read: that says nothing of the build.
bool refusedCommandLine(int waitStatus);

// "exit status: 3" or "signal: 9 (SIGKILL)" for a wait status.
std::string exitStatusText(int waitStatus);

}  // namespace tevak2::launcher
