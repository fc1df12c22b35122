#include "runtime/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "runtime/Text.h"

namespace fs = std::filesystem;

namespace tevak2::launcher {

namespace {

constexpr std::string_view kTemporaryPrefix = ".tmp";
// Long past any write in progress: a writer holds its lock while it writes and
// syncs, and renames its temporary a moment later.
constexpr std::time_t kStaleAfterSeconds = 10;

bool temporaryName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + 6 || !name.starts_with(kTemporaryPrefix)) return false;
    for (const char c : name.substr(kTemporaryPrefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

Status writeFileAtomically(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    int fd = -1;
    fs::path tmp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = folder / (std::string(kTemporaryPrefix) + randomSuffix());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return makeError("Could not write " + file.string(), systemText(errno));
    // Tells a sweep of the folder that this temporary is still being written.
    ::flock(fd, LOCK_EX | LOCK_NB);

    auto failWith = [&](int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return Status(makeError("Could not write " + file.string(), systemText(err)));
    };
    if (!writeAll(fd, bytes)) return failWith(errno);
    if (::fsync(fd) != 0) return failWith(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return makeError("Could not write " + file.string(), systemText(err));
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return makeError("Could not write " + file.string(), systemText(err));
    }
    // The rename lives in the folder: sync it so the new file survives a crash.
    if (const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return success();
}

void removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path path = it->path();
        if (!temporaryName(path.filename().native())) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // An update in progress is a folder of the same name: it is never touched here.
        const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                           st.st_mtime + kStaleAfterSeconds < std::time(nullptr) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale) ::unlink(path.c_str());
        ::close(fd);
    }
}

}  // namespace tevak2::launcher
