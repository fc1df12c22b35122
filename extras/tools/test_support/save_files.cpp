// Scratch folders and the save files the small games leave next to each other.
#include "test_support.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string fresh_folder(const std::string& name)
{
    std::string dir = test_scratch() + "/" + name;
    fs::remove_all(dir);
    fs::remove_all(dir + ".xdg");
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> refused_files(const std::string& path)
{
    std::vector<std::string> found;
    fs::path p(path);
    std::error_code ec;
    // With ec a missing folder ends the loop instead of throwing, and the list stays empty.
    for (fs::directory_iterator it(p.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        // Position 0 makes this a prefix test: for a.sav, a.sav.refused-1 matches and
        // b-a.sav.refused-1 does not.
        if (it->path().filename().string().rfind(p.filename().string() + ".refused-", 0) == 0) {
            found.push_back(it->path().string());
        }
    }
    return found;
}

void remove_all_saves(const std::string& path)
{
    fs::remove(path);
    fs::remove(path + ".tmp");
    // The list is complete before the first removal, so no directory walk is disturbed.
    for (const std::string& f : refused_files(path)) {
        fs::remove(f);
    }
}
