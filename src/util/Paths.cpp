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
    return baseDir() + "/assets/" + relative;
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

std::string saveDir()
{
    const char* home = std::getenv("HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    const bool homeSet = home && home[0];
    std::string rule;
    std::string dir = saveDirFrom(homeSet ? home : "", homeSet ? "" : accountHome(), data ? data : "",
                                  homeSet ? "" : exeDir(), rule);
    // Said once per folder, not at every call.
    static std::mutex said;
    static std::string last;
    {
        std::lock_guard<std::mutex> lock(said);
        if (last != dir) {
            last = dir;
            logInfo("paths: saves go to %s, chosen by %s", dir.c_str(), rule.c_str());
        }
    }
    ensureDir(dir);
    return dir;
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

std::string uniqueWorldDir(const std::string& name)
{
    std::string root = saveDir() + "/saves";
    ensureDir(root);
    std::string folder = safeWorldFolderName(name);
    std::string candidate = root + "/" + folder;
    for (unsigned long n = 2; entryExists(candidate); ++n)
        candidate = root + "/" + folder + "-" + std::to_string(n);
    ensureDir(candidate);
    return candidate;
}

} // namespace tevak2::paths
