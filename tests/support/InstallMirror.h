#pragma once

// A game install in a scratch folder: a binary linked in beside "shaders" and
// "assets" trees whose files link to the real ones, less the files named, so
// that a run can be started on a damaged install and its exit status read.

#include "support/ChildProcess.h"

#include <fcntl.h>
#include <unistd.h>

extern char** environ;

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

namespace detail {

inline bool mirrorTree(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& rel,
                       const std::set<std::string>& omit)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    bool onTheWay = false;
    for (const std::string& o : omit)
        onTheWay = onTheWay || o.rfind(rel + "/", 0) == 0;
    if (!onTheWay) {
        fs::create_symlink(from, to, ec);
        return !ec;
    }
    fs::create_directories(to, ec);
    if (ec)
        return false;
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
        const std::string name = e.path().filename().string();
        if (omit.count(rel + "/" + name) == 0 && !mirrorTree(e.path(), to / name, rel + "/" + name, omit))
            return false;
    }
    return !ec;
}

} // namespace detail

// Links `exe` into `dir` (a copy where a link cannot be made) and mirrors the
// "shaders" and "assets" folders of `base` less `omit` ("assets/fonts/x.png").
inline bool mirrorInstall(const std::filesystem::path& dir, const std::filesystem::path& exe,
                          const std::filesystem::path& base, const std::set<std::string>& omit)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::create_hard_link(exe, dir / exe.filename(), ec);
    if (ec) {
        ec.clear();
        fs::copy_file(exe, dir / exe.filename(), ec);
        if (ec)
            return false;
    }
    return detail::mirrorTree(base / "shaders", dir / "shaders", "shaders", omit) &&
           detail::mirrorTree(base / "assets", dir / "assets", "assets", omit);
}

// The environment of a program this test starts: this one's, HOME at `home`,
// and none of the test runner's own variables (a shard index, an output file),
// which would make a child test program run another share of its tests or
// write over this run's report.
inline std::vector<std::string> childEnvironment(const std::filesystem::path& home)
{
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("GTEST_", 0) != 0 && entry.rfind("HOME=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("HOME=" + home.string());
    return env;
}

// Runs the program with its output in `log` and HOME at `home`; its exit
// status, or nullopt when it did not end by itself within `limit`.
inline std::optional<int> runInstalled(const std::filesystem::path& program, const std::vector<std::string>& args,
                                       const std::filesystem::path& home, const std::filesystem::path& log,
                                       std::chrono::milliseconds limit)
{
    // Made before the fork: the child of a threaded process only opens, duplicates and executes.
    std::string path = program.string();
    std::vector<std::string> words(args);
    std::vector<char*> argv;
    argv.push_back(path.data());
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = childEnvironment(home);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    const std::optional<int> status = waitForChild(child, limit);
    if (!status || !WIFEXITED(*status))
        return std::nullopt;
    return WEXITSTATUS(*status);
}

} // namespace testsupport
