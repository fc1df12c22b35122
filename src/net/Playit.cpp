#include "net/Playit.h"

#include "util/Paths.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tevak2::playit {

namespace {

constexpr const char* kPlayitNames[2] = {"playit", "playit-cli"};
constexpr const char* kPlayitTunnelPage = "https://playit.gg/account/tunnels";
constexpr const char* kDesktopOpener = "/usr/bin/open";

bool regularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& folder, const char* name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A detached child in a new session; the game neither waits for it nor reads its status.
bool spawnDetached(std::vector<std::string> args)
{
    bool searchPath = false;
    if (!regularFile(args[0])) {
        // Desktops without the system opener use the freedesktop one.
        if (args[0] != kDesktopOpener)
            return false;
        if (args.size() >= 3 && args[1] == "-a") {
            args = {"x-terminal-emulator", "-e", args.back()};
        } else {
            args[0] = "xdg-open";
        }
        searchPath = true;
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
#ifdef POSIX_SPAWN_SETSID
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
#endif
    pid_t pid = 0;
    const int rc = searchPath ? posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ)
                              : posix_spawn(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
}

} // namespace

std::string agentPath()
{
    const std::string tools = paths::saveDir() + "/tools";
    for (const char* name : kPlayitNames)
        if (const std::string p = joinPath(tools, name); regularFile(p))
            return p;
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return {};
    const std::string all = path;
    size_t start = 0;
    for (;;) {
        const size_t colon = all.find(':', start);
        const std::string element = all.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        for (const char* name : kPlayitNames)
            if (const std::string p = joinPath(element, name); regularFile(p))
                return p;
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return {};
}

bool installed()
{
    return !agentPath().empty();
}

bool launchInteractive()
{
    const std::string agent = agentPath();
    if (agent.empty())
        return false;
    return spawnDetached({kDesktopOpener, "-a", "Terminal", agent});
}

bool openUrl(const char* target)
{
    if (target == nullptr)
        return false;
    return spawnDetached({kDesktopOpener, target});
}

bool openDashboard()
{
    return openUrl(kPlayitTunnelPage);
}

std::string chooseNesRom()
{
    if (!regularFile("/usr/bin/osascript"))
        return {};
    std::FILE* pipe = ::popen("/usr/bin/osascript -e 'POSIX path of (choose file with prompt \"Choose a NES ROM\" of "
                              "type {\"nes\"})' 2>/dev/null",
                              "r");
    if (pipe == nullptr)
        return {};
    std::string out;
    char buf[1024];
    size_t n = 0;
    while ((n = std::fread(buf, 1, 1023, pipe)) > 0)
        out.append(buf, n);
    const int status = ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return status == 0 ? out : std::string();
}

bool isNesRomPath(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".nes";
}

NesLaunchResult launchNesRom(const std::string& path)
{
    if (path.empty() || !isNesRomPath(path) || !regularFile(path))
        return NesLaunchResult::InvalidRom;
    return spawnDetached({kDesktopOpener, path}) ? NesLaunchResult::Started : NesLaunchResult::LaunchFailed;
}

} // namespace tevak2::playit
