#include "util/Paths.h"

#include "util/Log.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#elif defined(__linux__)
#include <unistd.h>
#endif

#ifndef TEVAK2_DATA_DIR
#define TEVAK2_DATA_DIR "."
#endif
#ifndef TEVAK2_GENERATED_ASSETS
#define TEVAK2_GENERATED_ASSETS ""
#endif

namespace tevak2::paths {

namespace {

// The executable's path as the system reports it; empty when it cannot.
std::string executablePath()
{
    char buf[4096];
#if defined(__APPLE__)
    uint32_t size = sizeof buf;
    if (_NSGetExecutablePath(buf, &size) != 0)
        return {};
    return std::string(buf);
#elif defined(__linux__)
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf)
        return {};
    return std::string(buf, static_cast<size_t>(n));
#else
    (void)buf;
    return {};
#endif
}

// True for any kind of entry, dangling links included.
bool entryExists(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

} // namespace

std::string exeDir()
{
    std::string exe = executablePath();
    if (exe.empty())
        return ".";
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(exe, ec);
    if (ec)
        p = exe;
    return p.parent_path().string();
}

std::string baseDir()
{
    static const std::string dir = [] {
        std::string exe = exeDir();
        if (!exe.empty() && entryExists(std::filesystem::path(exe) / "shaders"))
            return exe;
        return std::string(TEVAK2_DATA_DIR);
    }();
    return dir;
}

std::string shaderPath(const std::string& name)
{
    return baseDir() + "/shaders/" + name;
}

std::string assetPath(const std::string& relative)
{
    std::string shipped = baseDir() + "/assets/" + relative;
    // Run from its build folder, the game finds what the build made (the voice
    // recordings, the mob pictures) there; installed, those sit beside the other assets.
    if (baseDir() == TEVAK2_DATA_DIR && TEVAK2_GENERATED_ASSETS[0] != '\0' && !entryExists(shipped)) {
        std::string made(TEVAK2_GENERATED_ASSETS);
        made.append("/").append(relative);
        if (entryExists(made))
            return made;
    }
    return shipped;
}

namespace {

// The account's home folder from the password database; empty when it has none.
std::string accountHome()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

} // namespace

#if defined(__APPLE__)
std::string saveDirFrom(const std::string& home, const std::string& accountHome, const std::string& dataHome,
                        const std::string& exe, std::string& rule)
{
    if (!home.empty()) {
        rule = "HOME";
        return home + "/Library/Application Support/Tevak2";
    }
    if (!accountHome.empty() && accountHome[0] == '/') {
        rule = "the account's home folder (HOME is not set)";
        return accountHome + "/Library/Application Support/Tevak2";
    }
    if (!dataHome.empty() && dataHome[0] == '/') {
        rule = "XDG_DATA_HOME (neither HOME nor an account home folder)";
        return dataHome + "/Tevak2";
    }
    rule = "the program's folder (no HOME, account home folder or XDG_DATA_HOME)";
    return exe + "/Library/Application Support/Tevak2";
}
#else
std::string saveDirFrom(const std::string& home, const std::string& accountHome, const std::string& dataHome,
                        const std::string& exe, std::string& rule)
{
    return userFolderFrom(home, accountHome, dataHome, exe, "XDG_DATA_HOME", ".local/share", rule);
}
#endif

std::string userFolderFrom(const std::string& home, const std::string& accountHome, const std::string& xdg,
                           const std::string& exe, const char* xdgName, const char* homeRelative, std::string& rule)
{
    if (!xdg.empty() && xdg[0] == '/') {
        rule = xdgName;
        return xdg + "/Tevak2";
    }
    if (!home.empty()) {
        rule = std::string("HOME (") + xdgName + " is not set)";
        return home + "/" + homeRelative + "/Tevak2";
    }
    if (!accountHome.empty() && accountHome[0] == '/') {
        rule = std::string("the account's home folder (neither ") + xdgName + " nor HOME is set)";
        return accountHome + "/" + homeRelative + "/Tevak2";
    }
    rule = std::string("the program's folder (no ") + xdgName + ", HOME or account home folder)";
    return exe + "/" + homeRelative + "/Tevak2";
}

namespace {

// The home the per-user folders hang from: HOME, else the account's.
std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    return home && home[0] ? std::string(home) : accountHome();
}

#if !defined(__APPLE__)
// Moves what `from` holds into `to`, entry by entry, each move a single rename;
// entries already in `to` stay where they are. False when something stayed.
bool mergeInto(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    bool all = true;
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
        const fs::path target = to / e.path().filename();
        std::error_code step;
        if (!entryExists(target)) {
            fs::rename(e.path(), target, step);
        } else if (e.is_directory(step) && fs::is_directory(target, step)) {
            if (!mergeInto(e.path(), target))
                all = false;
            fs::remove(e.path(), step); // only when it is empty now
            step.clear();
        } else {
            logWarn("paths: %s is kept where it is: %s already exists", e.path().c_str(), target.c_str());
            all = false;
        }
        if (step) {
            logWarn("paths: could not move %s to %s: %s", e.path().c_str(), target.c_str(), step.message().c_str());
            all = false;
        }
    }
    return all && !ec;
}

// The folder of an earlier build, kept where macOS keeps it, moves to `dir`:
// in one rename when `dir` is new, else entry by entry. When the one rename
// fails (another file system) the earlier folder stays in use.
std::string adoptEarlierFolder(const std::string& dir)
{
    namespace fs = std::filesystem;
    const std::string home = homeFolder();
    if (home.empty())
        return dir;
    const fs::path library = fs::path(home) / "Library";
    const fs::path old = library / "Application Support" / "Tevak2";
    std::error_code ec;
    if (!fs::is_directory(old, ec) || fs::equivalent(old, dir, ec))
        return dir;
    if (!entryExists(dir)) {
        fs::create_directories(fs::path(dir).parent_path(), ec);
        fs::rename(old, dir, ec);
        if (ec) {
            logWarn("paths: could not move %s to %s (%s); using it where it is", old.c_str(), dir.c_str(),
                    ec.message().c_str());
            return old.string();
        }
    } else if (mergeInto(old, dir)) {
        fs::remove(old, ec);
    }
    logInfo("paths: moved the files of %s to %s", old.c_str(), dir.c_str());
    // The parents are removed only when they hold nothing else.
    fs::remove(library / "Application Support", ec);
    fs::remove(library, ec);
    return dir;
}
#endif

} // namespace

std::string saveDir()
{
    const char* home = std::getenv("HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    const bool homeSet = home && home[0];
    std::string rule;
    std::string dir = saveDirFrom(homeSet ? home : "", homeSet ? "" : accountHome(), data ? data : "",
                                  homeSet ? "" : exeDir(), rule);
    // Said (and an earlier build's folder adopted) once per folder, not at every call.
    static std::mutex said;
    static std::string last, chosen;
    {
        std::lock_guard<std::mutex> lock(said);
        if (last != dir) {
            last = dir;
#if defined(__APPLE__)
            chosen = dir;
#else
            chosen = adoptEarlierFolder(dir);
#endif
            logInfo("paths: saves go to %s, chosen by %s", chosen.c_str(), rule.c_str());
        }
        dir = chosen;
    }
    ensureDir(dir);
    return dir;
}

std::string configDir()
{
#if defined(__APPLE__)
    return saveDir();
#else
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const bool homeSet = home && home[0];
    std::string rule;
    const std::string dir = userFolderFrom(homeSet ? home : "", homeSet ? "" : accountHome(), config ? config : "",
                                           homeSet ? "" : exeDir(), "XDG_CONFIG_HOME", ".config", rule);
    static std::mutex said;
    static std::string last;
    std::lock_guard<std::mutex> lock(said);
    ensureDir(dir);
    if (last != dir) {
        last = dir;
        // Settings an earlier build kept beside the saves come along once.
        namespace fs = std::filesystem;
        const fs::path earlier = fs::path(saveDir()) / "settings.cfg";
        const fs::path now = fs::path(dir) / "settings.cfg";
        std::error_code ec;
        if (!entryExists(now) && fs::is_regular_file(earlier, ec)) {
            fs::rename(earlier, now, ec);
            if (ec && fs::copy_file(earlier, now, ec))
                fs::remove(earlier, ec);
        }
        logInfo("paths: settings go to %s, chosen by %s", dir.c_str(), rule.c_str());
    }
    return dir;
#endif
}

bool ensureDir(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // An existing entry that is not a folder is a failure too.
    if (!ec && !std::filesystem::is_directory(path, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        logWarn("failed to create dir %s: %s", path.c_str(), std::strerror(ec.value()));
        return false;
    }
    return true;
}

std::string worldDir(const std::string& folder)
{
    std::string dir = saveDir() + "/saves/" + folder;
    ensureDir(dir);
    return dir;
}

std::string safeWorldFolderName(const std::string& name)
{
    constexpr size_t kMaxBytes = 64;
    std::string out;
    for (char ch : name) {
        if (out.size() >= kMaxBytes)
            break;
        auto c = static_cast<unsigned char>(ch);
        bool bad = c < 32 || c == 127 || std::strchr("\"*/:<>?\\|", c) != nullptr;
        out += bad ? '_' : ch;
    }
    // A cut through a multi-byte character would leave invalid UTF-8, which some
    // file systems refuse as a name: drop the partial character.
    if (name.size() > out.size() && !out.empty()) {
        size_t lead = out.size();
        while (lead > 0 && (static_cast<unsigned char>(out[lead - 1]) & 0xC0) == 0x80)
            --lead;
        if (lead > 0) {
            auto c = static_cast<unsigned char>(out[lead - 1]);
            size_t want = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (want > 1 && out.size() - (lead - 1) < want)
                out.resize(lead - 1);
        }
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    size_t start = 0;
    while (start < out.size() && (out[start] == '.' || out[start] == ' '))
        ++start;
    out.erase(0, start);
    if (out.empty())
        out = "world";
    return out;
}

std::string uniqueWorldDir(const std::string& name, const std::string& vacant)
{
    std::string root = saveDir() + "/saves";
    ensureDir(root);
    std::string folder = safeWorldFolderName(name);
    std::string candidate = root + "/" + folder;
    for (unsigned long n = 2; entryExists(candidate) && candidate != vacant; ++n)
        candidate = root + "/" + folder + "-" + std::to_string(n);
    ensureDir(candidate);
    return candidate;
}

} // namespace tevak2::paths
