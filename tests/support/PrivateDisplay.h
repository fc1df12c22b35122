#pragma once

// An X server of the test's own, without a window manager, for the play tests
// that move the real pointer and pass the keyboard focus between programs: on
// the display a whole test run shares, other tests' windows would take the
// focus in between. Xvfb picks a free display number and writes it to a pipe.
// The pointer and keys are driven through the server with xdotool.

#include "support/ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

class PrivateDisplay {
public:
    PrivateDisplay()
    {
        if (const char* old = std::getenv("DISPLAY"))
            saved_ = old;
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            // Like a desktop's server, it keeps its state (the pointer where it was left) while no program is connected.
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (pid_ > 0 && readableWithin(fds[0], std::chrono::seconds(10)) && ::read(fds[0], &c, 1) == 1 &&
               c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            return;
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
    }
    ~PrivateDisplay()
    {
        if (saved_)
            setenv("DISPLAY", saved_->c_str(), 1);
        else
            unsetenv("DISPLAY");
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            waitForChild(pid_, std::chrono::seconds(5));
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool ready() const { return !name_.empty(); }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::optional<std::string> saved_;
};

// One xdotool command on the current display, bounded in time; true when it succeeded.
inline bool xdotool(const std::string& args)
{
    return std::system(("timeout 20 xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

// What an xdotool command printed, without the trailing newline; empty on failure.
inline std::string xdotoolOutput(const std::string& args)
{
    std::string out;
    FILE* p = ::popen(("timeout 20 xdotool " + args + " 2>/dev/null").c_str(), "r");
    if (p == nullptr)
        return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr)
        out += buf;
    ::pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

inline bool xdotoolInstalled()
{
    return std::system("command -v xdotool >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0;
}

} // namespace testsupport
