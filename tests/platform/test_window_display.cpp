// A window asked for where there is no display: one line that says so and a
// plain exit 1, never an abort with a core dump.

#include "support/ChildProcess.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace tevak2 {
namespace {

TEST(WindowWithoutDisplay, SaysADisplayIsNeededAndExitsOne)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The window is built in a forked child because the expected outcome ends the process, which
    // would otherwise take the test runner down with it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], STDERR_FILENO);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        // The constructor itself must exit with 1; if it returns, the _exit(0) after it gives a
        // status that fails the check below.
        Window window(64, 64, "no display", false, true, false);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string err;
    char buf[512];
    // Reading stops at end of file, which needs the parent's own write end closed first, or on a
    // read error, or when nothing arrives within 60 s. Draining before the wait keeps the child
    // from blocking on a full pipe.
    for (ssize_t n;
         testsupport::readableWithin(fds[0], std::chrono::seconds(60)) && (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        err.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    const std::optional<int> waited = testsupport::waitForChild(child, std::chrono::seconds(60));
    ASSERT_TRUE(waited.has_value()) << "the child was still running after 60 s";
    const int status = *waited;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(err.find("a display is needed"), std::string::npos) << err;
    EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

} // namespace
} // namespace tevak2
