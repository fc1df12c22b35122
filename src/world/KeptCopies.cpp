#include "world/KeptCopies.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tevak2 {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDamaged = ".damaged";
constexpr const char* kTaken = ".taken";

// The n of "<file><kind>" (1) or "<file><kind>-N"; 0 for any other name.
int copyNumber(const std::string& name, const std::string& file, const char* kind)
{
    const std::string stem = file + kind;
    if (name == stem)
        return 1;
    if (name.size() <= stem.size() + 1 || name.compare(0, stem.size() + 1, stem + "-") != 0)
        return 0;
    const std::string digits = name.substr(stem.size() + 1);
    if (digits.size() > 4 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::atoi(digits.c_str());
}

// The live file a copy's name belongs to; empty when it is no copy of that kind.
std::string liveFileOf(const std::string& name, const char* kind = kDamaged)
{
    // Only the last kind can be followed by nothing or "-" and digits.
    const size_t at = name.rfind(kind);
    if (at == std::string::npos)
        return {};
    std::string file = name.substr(0, at);
    return copyNumber(name, file, kind) != 0 ? file : std::string{};
}

} // namespace

int damagedCopyNumber(const std::string& name, const std::string& file)
{
    return copyNumber(name, file, kDamaged);
}

void KeptCopies::listOnce()
{
    if (m_listed)
        return;
    m_listed = true;
    std::error_code ec;
    fs::directory_iterator it(m_folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (const std::string file = liveFileOf(name); !file.empty())
            m_of[file].push_back(it->path().string());
        else if (const std::string taken = liveFileOf(name, kTaken); !taken.empty())
            m_taken[taken].push_back(it->path().string());
    }
}

std::vector<std::string> KeptCopies::takeLeftTaken(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    listOnce();
    const auto it = m_taken.find(fs::path(path).filename().string());
    if (it == m_taken.end())
        return {};
    std::vector<std::string> left = std::move(it->second);
    m_taken.erase(it);
    return left;
}

std::vector<std::string> KeptCopies::beside(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    listOnce();
    const auto it = m_of.find(fs::path(path).filename().string());
    return it != m_of.end() ? it->second : std::vector<std::string>{};
}

void KeptCopies::kept(const std::string& path)
{
    const std::string file = liveFileOf(fs::path(path).filename().string());
    if (file.empty())
        return;
    std::lock_guard<std::mutex> lock(m_mtx);
    // Before the first listing the folder itself will tell.
    if (!m_listed)
        return;
    std::vector<std::string>& copies = m_of[file];
    if (std::find(copies.begin(), copies.end(), path) == copies.end())
        copies.push_back(path);
}

void KeptCopies::gone(const std::string& path)
{
    const std::string file = liveFileOf(fs::path(path).filename().string());
    std::lock_guard<std::mutex> lock(m_mtx);
    const auto it = m_of.find(file);
    if (it == m_of.end())
        return;
    std::erase(it->second, path);
    if (it->second.empty())
        m_of.erase(it);
}

} // namespace tevak2
