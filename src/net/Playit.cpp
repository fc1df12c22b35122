/*
 * Finds helper programs of the desktop and starts them with ready argument lists. desktopPrograms
 * gives command prefixes, plus() adds the one target, and spawnDetached starts the result without
 * waiting. The ROM chooser goes through runReading instead, which blocks until the program ends
 * and returns what it printed. Nothing is remembered between calls, and failures come back as
 * false, an empty string or a result code.
 */
#include "net/Playit.h"

#include "util/Paths.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to each child, so it inherits the game's environment, including what it needs to reach
// the display.
extern char** environ;

namespace tevak2::playit {

namespace {

// In order of preference: within one folder the first name wins.
constexpr const char* kPlayitNames[2] = {"playit", "playit-cli"};
constexpr const char* kPlayitTunnelPage = "https://playit.gg/account/tunnels";
constexpr const char* kRomPrompt = "Choose a NES ROM";

bool regularFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file passes, while a folder or a
    // dangling link does not.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& folder, const char* name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The search path's elements in order, the empty ones included.
std::vector<std::string> searchPath()
{
    std::vector<std::string> out;
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return out;
    const std::string all = path;
    // "/usr/bin::/bin" gives "/usr/bin", "" and "/bin". A PATH that is set but empty gives one
    // empty element, an unset one gives no elements.
    size_t start = 0;
    for (;;) {
        const size_t colon = all.find(':', start);
        out.push_back(all.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            return out;
        start = colon + 1;
    }
}

// The full path of an executable program on the search path; empty when none.
// Only absolute folders count: a program is never taken from the working folder.
std::string programOnPath(const char* name)
{
    for (const std::string& folder : searchPath()) {
        if (folder.empty() || folder.front() != '/')
            continue;
        const std::string p = joinPath(folder, name);
        // The execute test alone is not enough, since a folder that may be entered passes it too.
        if (regularFile(p) && ::access(p.c_str(), X_OK) == 0)
            return p;
    }
    return {};
}

std::vector<std::string> plus(std::vector<std::string> command, const std::string& last)
{
    // The command is a copy, so the caller's prefix stays as it was. The target stays one argument
    // even with spaces in it.
    command.push_back(last);
    return command;
}

std::vector<char*> argvOf(std::vector<std::string>& args)
{
    // The pointers lead into the strings of args, which must outlive the result and stay unchanged
    // while it is used. The closing null marks the end of the list for posix_spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// A detached child in a new session; the game does not wait for it, and reads nothing of its status.
bool spawnDetached(std::vector<std::string> args)
{
    if (args.empty())
        return false;
    std::vector<char*> argv = argvOf(args);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
#ifdef POSIX_SPAWN_SETSID
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
#endif
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must already be a full path. It returns an
    // error number rather than setting errno.
    const int rc = posix_spawn(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return false;
    // Its exit is taken when it comes, so no defunct entry of it stays while the game runs.
    std::thread([pid] {
        // The thread outlives this call, so it holds its own copy of pid. A wait broken by a
        // signal is taken up again.
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// Runs a program to its end and keeps what it prints (its errors go to
// /dev/null); false when it could not start. status: its exit code, -1 when it
// did not exit normally.
bool runReading(std::vector<std::string> args, std::string& out, int& status)
{
    int fds[2];
    if (args.empty() || ::pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these out in the order added: the pipe's write end must become standard
    // output before the original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = argvOf(args);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return false;
    }
    // read reports the end only when no write end is open, which is why the parent closed its own
    // above; otherwise this loop would wait forever.
    char buf[1024];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, 1023);
        if (n > 0)
            out.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int st = 0;
    // Waiting comes after reading: a child that filled the pipe would block on writing and never
    // exit.
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    // A program killed by a signal has no exit code and gives -1, which chooseNesRom treats like a
    // cancel.
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return true;
}

#ifndef __APPLE__
// The terminals tried in order, each with the option after which it runs a program.
struct Terminal {
    const char* name;
    const char* run;
};
constexpr Terminal kTerminals[] = {
    {"x-terminal-emulator", "-e"}, {"gnome-terminal", "--"}, {"konsole", "-e"},
    {"xfce4-terminal", "-x"},      {"xterm", "-e"},
};
#endif

} // namespace

DesktopPrograms desktopPrograms()
{
    DesktopPrograms d;
#ifdef __APPLE__
    d.opener = {"/usr/bin/open"};
    d.terminal = {"/usr/bin/open", "-a", "Terminal"};
    d.chooser = {"/usr/bin/osascript", "-e",
                 std::string("POSIX path of (choose file with prompt \"") + kRomPrompt + "\" of type {\"nes\"})"};
#else
    if (std::string p = programOnPath("xdg-open"); !p.empty())
        d.opener = {p};
    for (const Terminal& t : kTerminals) {
        if (std::string p = programOnPath(t.name); !p.empty()) {
            // The run option stands last, so the program that plus() appends follows it directly,
            // as in "xterm -e agent".
            d.terminal = {p, t.run};
            break;
        }
    }
    if (std::string p = programOnPath("zenity"); !p.empty())
        d.chooser = {p, "--file-selection", std::string("--title=") + kRomPrompt, "--file-filter=NES ROMs | *.nes *.NES"};
    else if (std::string k = programOnPath("kdialog"); !k.empty())
        d.chooser = {k, "--title", kRomPrompt, "--getopenfilename", ".", "*.nes *.NES|NES ROMs"};
#endif
    return d;
}

const char* openerMissingText()
{
    return "No desktop opener was found: install xdg-utils (xdg-open).";
}

const char* terminalMissingText()
{
    return "No terminal was found: install x-terminal-emulator, gnome-terminal, konsole, xfce4-terminal or xterm.";
}

const char* chooserMissingText()
{
    return "No file chooser was found: install zenity or kdialog.";
}

std::string agentPath()
{
    // The game's own tools folder goes before the search path. On the path the folder counts more
    // than the name: "playit-cli" in an earlier folder wins over "playit" in a later one.
    const std::string tools = paths::saveDir() + "/tools";
    for (const char* name : kPlayitNames)
        if (const std::string p = joinPath(tools, name); regularFile(p))
            return p;
    for (const std::string& element : searchPath())
        for (const char* name : kPlayitNames)
            if (const std::string p = joinPath(element, name); regularFile(p))
                return p;
    return {};
}

bool installed()
{
    return !agentPath().empty();
}

bool launchInteractive()
{
    const std::string agent = agentPath();
    const DesktopPrograms d = desktopPrograms();
    if (agent.empty() || d.terminal.empty())
        return false;
    return spawnDetached(plus(d.terminal, agent));
}

bool openUrl(const char* target)
{
    // A leading dash would read as one of the opener's options.
    if (target == nullptr || target[0] == '\0' || target[0] == '-')
        return false;
    const DesktopPrograms d = desktopPrograms();
    return !d.opener.empty() && spawnDetached(plus(d.opener, target));
}

bool openDashboard()
{
    return openUrl(kPlayitTunnelPage);
}

std::string chooseNesRom()
{
    const DesktopPrograms d = desktopPrograms();
    std::string out;
    int status = -1;
    if (d.chooser.empty() || !runReading(d.chooser, out, status))
        return {};
    // The chooser ends its output with a line break, which would otherwise become part of the
    // path.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    // Choosers exit with a nonzero code on cancel, so anything printed then is dropped.
    return status == 0 ? out : std::string();
}

bool isNesRomPath(const std::string& path)
{
    // Only the part from the last dot counts, so "Game.v1.NES" passes. A file called just ".nes"
    // has no extension by the library's rule and fails.
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".nes";
}

NesLaunchResult launchNesRom(const std::string& path)
{
    if (path.empty() || !isNesRomPath(path) || !regularFile(path))
        return NesLaunchResult::InvalidRom;
    std::error_code ec;
    // An absolute path starts with a slash, so a ROM named "-x.nes" is not turned away by the dash
    // test in openUrl. Started means only that the opener was launched, not that an emulator took
    // the file.
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    return !ec && openUrl(absolute.c_str()) ? NesLaunchResult::Started : NesLaunchResult::LaunchFailed;
}

} // namespace tevak2::playit
