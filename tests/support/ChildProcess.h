#pragma once

// Waiting for a forked child with a time limit: a child that hangs is killed
// and reported instead of holding the whole test run.

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>

namespace testsupport {

// The child's wait status, or nullopt when it was still running after `limit`
// (it is then killed with SIGKILL and reaped).
inline std::optional<int> waitForChild(pid_t child, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t got = ::waitpid(child, &status, WNOHANG);
        if (got == child)
            return status;
        if (got < 0)
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return std::nullopt;
}

// Whether fd has bytes to read, or its writer has closed it, within limit: a
// read from a child's pipe never waits longer than that.
inline bool readableWithin(int fd, std::chrono::milliseconds limit)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(limit.count())) > 0;
}

} // namespace testsupport
