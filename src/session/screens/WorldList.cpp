/*
 * Finds the saved worlds in a saves folder and turns each into an entry for the selection screen.
 * scanWorldsIn first asks unreadableFolderReason whether a candidate can be looked into, then has
 * readEntry read the level file, and sorts the result at the end. Failures go into the entry's
 * problem text instead of dropping the world. anyWorldExistsIn is the cheap question: it stops at
 * the first hit and reads no level file.
 */
#include "session/screens/WorldList.h"

#include "render/Screenshots.h"
#include "util/Paths.h"
#include "level/LevelData.h"

#include <algorithm>
#include <system_error>

namespace tevak2 {

namespace fs = std::filesystem;

namespace {

constexpr int kThumbnailLimit = 2048;

std::string savesFolder()
{
    return paths::saveDir() + "/saves";
}

// The later of the level file's and the snapshot's times, else the folder's.
fs::file_time_type lastWritten(const fs::path& folder)
{
    fs::file_time_type best = fs::file_time_type::min();
    bool any = false;
    for (const char* name : {"level.dat", "snapshot.png"}) {
        std::error_code ec;
        const fs::file_time_type t = fs::last_write_time(folder / name, ec);
        // A missing file is passed over, so a world without a snapshot is dated by its level file
        // alone.
        if (ec)
            continue;
        if (!any || t > best)
            best = t;
        any = true;
    }
    if (any)
        return best;
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(folder, ec);
    return ec ? fs::file_time_type::min() : t;
}

bool readEntry(const fs::directory_entry& dir, rhi::Device& device, WorldEntry& entry)
{
    const fs::path levelFile = dir.path() / "level.dat";
    std::error_code ec;
    // The status of the link itself is asked for, so a level.dat that is a link to nowhere still
    // counts as present and is listed with its problem.
    if (!fs::exists(fs::symlink_status(levelFile, ec)))
        return false;
    LevelData level;
    entry.path = dir.path().string();
    if (!loadLevel(levelFile.string(), level, entry.problem)) {
        // A refused level has no usable world name, so the folder name stands in; true is returned
        // because the damaged world must still be listed.
        entry.name = dir.path().filename().string();
        entry.modified = lastWritten(dir.path());
        return true;
    }
    entry.name = level.worldName.empty() ? dir.path().filename().string() : level.worldName;
    entry.gamemode = level.gamemode;
    entry.playTime = level.playTime;
    entry.lastBiome = level.lastBiome;
    entry.modified = lastWritten(dir.path());
    const fs::path snapshot = dir.path() / "snapshot.png";
    if (fs::exists(snapshot, ec))
        entry.hasThumbnail = loadImageTexture(device, entry.thumbnail, snapshot.string(), false, kThumbnailLimit);
    return true;
}

// Why an entry of the saves folder that may be a world cannot be looked into:
// a link that loops or leads nowhere, or a folder that cannot be entered. Empty
// for a folder that can be read and for a plain file.
std::string unreadableFolderReason(const fs::directory_entry& dir)
{
    std::error_code ec;
    const fs::file_status link = dir.symlink_status(ec);
    if (ec)
        return "cannot be read: " + ec.message();
    const fs::file_status st = fs::status(dir.path(), ec);
    if (ec && fs::is_symlink(link))
        return "cannot be read: " + ec.message();
    if (!fs::is_directory(st))
        return {};
    (void)fs::symlink_status(dir.path() / "level.dat", ec);
    // A folder without level.dat is just not a world; other errors, such as a denied permission,
    // are reported.
    if (ec && ec != std::errc::no_such_file_or_directory)
        return "cannot be read: " + ec.message();
    return {};
}

} // namespace

bool anyWorldExistsIn(const std::string& saves)
{
    std::error_code ec;
    fs::directory_iterator it(saves, ec);
    if (ec)
        return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return false;
        std::error_code e2;
        if (it->is_directory(e2) && fs::exists(it->path() / "level.dat", e2))
            return true;
    }
    return false;
}

std::vector<WorldEntry> scanWorldsIn(const std::string& saves, rhi::Device& device)
{
    std::vector<WorldEntry> list;
    std::error_code ec;
    if (!fs::exists(saves, ec))
        return list;
    fs::directory_iterator it(saves, ec);
    if (ec)
        return list;
    // A failed step ends the walk, and the worlds found so far are still returned.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        WorldEntry entry;
        const std::string unreadable = unreadableFolderReason(*it);
        if (!unreadable.empty()) {
            entry.path = it->path().string();
            entry.name = it->path().filename().string();
            entry.problem = unreadable;
            list.push_back(std::move(entry));
            continue;
        }
        // The entry has its own error code, so a file that cannot be examined is skipped without
        // looking like a failed step of the walk.
        std::error_code e2;
        if (!it->is_directory(e2))
            continue;
        if (readEntry(*it, device, entry))
            list.push_back(std::move(entry));
    }
    std::stable_sort(list.begin(), list.end(), [](const WorldEntry& a, const WorldEntry& b) {
        // Times decide first and names only break ties; entries equal in both keep the order of
        // the walk.
        if (a.modified != b.modified)
            return a.modified > b.modified;
        return a.name < b.name;
    });
    return list;
}

bool anyWorldExists()
{
    return anyWorldExistsIn(savesFolder());
}

std::vector<WorldEntry> scanWorlds(rhi::Device& device)
{
    return scanWorldsIn(savesFolder(), device);
}

} // namespace tevak2
