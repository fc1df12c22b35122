#pragma once

// Saves under faults: a child killed at random points of its save loop, and a
// save made where the file size limit stops its writes as a full disk would.

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// kills times: a child runs save(1), save(2), ... and reports each that returned
// true; it is killed after up to maxWaitMicros (the first time only once a save
// is done, so that a file exists). Then check(kill, lastDone) reads the file:
// it must hold save lastDone or lastDone + 1 (lastDone 0: none reported).
inline void killDuringSaves(int kills, uint32_t seed, int maxWaitMicros, const std::function<bool(uint32_t)>& save,
                            const std::function<void(int, uint32_t)>& check)
{
    std::mt19937 rng(seed);
    for (int kill = 0; kill < kills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(fds[0]);
            for (uint32_t n = 1;; ++n)
                if (!save(n) || ::write(fds[1], &n, sizeof n) != sizeof n)
                    ::_exit(1);
        }
        ::close(fds[1]);
        uint32_t n = 0, lastDone = 0;
        if (kill == 0 && ::read(fds[0], &n, sizeof n) == sizeof n)
            lastDone = n;
        std::this_thread::sleep_for(std::chrono::microseconds(100 + rng() % static_cast<uint32_t>(maxWaitMicros)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(fds[0], &n, sizeof n) == sizeof n)
            lastDone = n;
        ::close(fds[0]);
        check(kill, lastDone);
    }
}

// What save() returns in a child whose writes stop after limitBytes, as on a full disk.
inline bool saveWithFileLimit(size_t limitBytes, const std::function<bool()>& save)
{
    const pid_t child = ::fork();
    if (child < 0)
        return true;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{limitBytes, limitBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(save() ? 1 : 0);
    }
    // A child still saving after a minute counts as a failed save.
    const std::optional<int> status = waitForChild(child, std::chrono::seconds(60));
    return !(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

} // namespace testsupport
