/*
 * Finds the copies set aside beside a live file by parsing file names, and keeps them in two maps
 * keyed by the live file's name, one per kind of suffix. The first query scans the folder; later
 * ones answer from memory, which kept() and gone() keep in step for damaged copies. The maps and
 * the listed flag are shared between threads, so each public method locks the mutex before
 * touching them, and listOnce() relies on its caller holding it.
 */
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
    // A bare trailing "-" is turned away here, since all_of below would accept an empty digit
    // string.
    if (name.size() <= stem.size() + 1 || name.compare(0, stem.size() + 1, stem + "-") != 0)
        return 0;
    const std::string digits = name.substr(stem.size() + 1);
    // Four digits at most keep atoi in range. "-12" gives 12, while "-0" gives 0 and so counts as
    // no copy.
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
    if (listed_)
        return;
    // Set before the scan, so a folder that cannot be opened counts as listed and empty and is not
    // tried again.
    listed_ = true;
    std::error_code ec;
    fs::directory_iterator it(folder_, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (const std::string file = liveFileOf(name); !file.empty())
            of_[file].push_back(it->path().string());
        else if (const std::string taken = liveFileOf(name, kTaken); !taken.empty())
            taken_[taken].push_back(it->path().string());
    }
}

std::vector<std::string> KeptCopies::takeLeftTaken(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mtx_);
    listOnce();
    const auto it = taken_.find(fs::path(path).filename().string());
    if (it == taken_.end())
        return {};
    // Moved out and erased under one lock, so two callers cannot both receive the same paths.
    std::vector<std::string> left = std::move(it->second);
    taken_.erase(it);
    return left;
}

std::vector<std::string> KeptCopies::beside(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mtx_);
    listOnce();
    const auto it = of_.find(fs::path(path).filename().string());
    return it != of_.end() ? it->second : std::vector<std::string>{};
}

void KeptCopies::kept(const std::string& path)
{
    const std::string file = liveFileOf(fs::path(path).filename().string());
    if (file.empty())
        return;
    std::lock_guard<std::mutex> lock(mtx_);
    // Before the first listing the folder itself will tell.
    if (!listed_)
        return;
    std::vector<std::string>& copies = of_[file];
    // The scan may already have found a copy that was on disk before this call.
    if (std::find(copies.begin(), copies.end(), path) == copies.end())
        copies.push_back(path);
}

void KeptCopies::gone(const std::string& path)
{
    const std::string file = liveFileOf(fs::path(path).filename().string());
    std::lock_guard<std::mutex> lock(mtx_);
    const auto it = of_.find(file);
    if (it == of_.end())
        return;
    // Paths are compared as text, so the spelling must match the stored one.
    std::erase(it->second, path);
    if (it->second.empty())
        of_.erase(it);
}

} // namespace tevak2
