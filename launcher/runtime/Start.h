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
};

Result<GameProcess> start(const std::filesystem::path& executable, const std::optional<std::string>& invite,
                          std::chrono::milliseconds grace = std::chrono::milliseconds(750));

// Watches the game until `period` after its start has passed: one that ends
// with an error in that time fails with its status and the time it ran; a
// clean exit (the player quit) passes.
Status watchFirstRun(const GameProcess& game, std::chrono::milliseconds period);

// "exit status: 3" or "signal: 9 (SIGKILL)" for a wait status.
std::string exitStatusText(int waitStatus);

}  // namespace tevak2::launcher
