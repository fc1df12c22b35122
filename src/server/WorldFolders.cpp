#include "server/WorldFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tevak2 {

bool deleteWorldFolder(const std::string& savesFolder, const std::string& folder, std::string& error)
{
    std::error_code ec;
    const fs::path saves = fs::weakly_canonical(savesFolder, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    const fs::path target = fs::path(folder).lexically_normal();
    // The entry itself must be a real folder directly inside the real saves folder.
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        error = "not a folder";
        return false;
    }
    const fs::path parent = fs::weakly_canonical(target.parent_path(), ec);
    if (ec || parent != saves || target.filename().empty() || target.filename() == "." || target.filename() == "..") {
        error = "outside the saves folder";
        return false;
    }
    // remove_all unlinks symbolic links inside without following them.
    fs::remove_all(target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

} // namespace tevak2
