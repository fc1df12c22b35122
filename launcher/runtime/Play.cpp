#include "runtime/Play.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/Download.h"
#include "runtime/Http.h"
#include "runtime/Manifest.h"
#include "runtime/Text.h"
#include "runtime/Unpack.h"

namespace fs = std::filesystem;

namespace tevak2::launcher {

namespace {

// The update folder of one attempt; removed with everything in it when the attempt ends.
class UpdateFolder {
public:
    ~UpdateFolder() {
        if (archiveFd_ >= 0) ::close(archiveFd_);
        if (!path_.empty()) {
            std::error_code ec;
            fs::remove_all(path_, ec);
        }
    }

    Status create(const fs::path& root) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path p = root / (".tmp" + randomSuffix());
            if (::mkdir(p.c_str(), 0700) == 0) {
                path_ = std::move(p);
                return success();
            }
            if (errno != EEXIST) break;
        }
        return makeError(systemText(errno));
    }

    // An anonymous file: it has no name in the folder and vanishes when closed.
    Status createArchiveFile() {
        archiveFd_ = ::open(path_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (archiveFd_ >= 0) return success();
        // File systems without anonymous files: a named one, unlinked at once.
        const fs::path named = path_ / ("archive" + randomSuffix());
        archiveFd_ = ::open(named.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (archiveFd_ < 0) return makeError(systemText(errno));
        ::unlink(named.c_str());
        return success();
    }

    const fs::path& path() const { return path_; }
    int archiveFd() const { return archiveFd_; }

private:
    fs::path path_;
    int archiveFd_ = -1;
};

void syncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

Result<GameProcess> startBuild(const Runtime& rt, const Build& build, const std::optional<std::string>& invite) {
    return start(build.path / rt.executable, invite, rt.limits.startGrace);
}

// Download, verify, unpack and publish the offered build as `target`.
Status install(const Runtime& rt, HttpClient& client, const Manifest& manifest, const fs::path& target,
               const StatusSink& sink) {
    sink.post(kStatusDownloading);
    std::error_code ec;
    fs::create_directories(rt.root / rt.versions, ec);
    if (ec) return makeError(ec.message());
    UpdateFolder folder;
    if (Status s = folder.create(rt.root); !s) return s;
    if (Status s = folder.createArchiveFile(); !s) return s;

    Result<Response> response = get(client, manifest.url);
    if (!response) return response.error();
    if (Status s = download(std::move(response.value().body), folder.archiveFd(), manifest.sha256,
                            rt.limits.downloadCap);
        !s)
        return s;

    sink.post(kStatusInstalling);
    const fs::path unpackDir = folder.path() / "runtime";
    if (::mkdir(unpackDir.c_str(), 0777) != 0) return makeError(systemText(errno));
    const UnpackLimits limits{rt.limits.entryCap, rt.limits.expansionBudget};
    if (Status s = unpack(folder.archiveFd(), unpackDir, archiveIsZip(rt.platform, manifest.url), limits); !s)
        return s;
    if (!Runtime::usable(rt.executable, unpackDir))
        return makeError("The archive did not contain the game executable");

    if (::rename(unpackDir.c_str(), target.c_str()) != 0) {
        const int err = errno;
        // Another launcher may have published the same version a moment ago.
        if (!Runtime::usable(rt.executable, target))
            return makeError("Could not publish the verified game", systemText(err));
    }
    syncFolder(rt.root / rt.versions);
    return success();
}

// Steps of the update attempt: the build to start, or the error that ended it.
Result<Build> updateAttempt(const Runtime& rt, const std::optional<Build>& fallback, const StatusSink& sink) {
    HttpClient client(rt);
    Result<Manifest> manifest = fetch_manifest(client, rt);
    if (!manifest) return manifest.error();
    const Manifest& m = manifest.value();

    if (fallback && version_parts(fallback->version) && compareVersions(fallback->version, m.version) >= 0)
        return *fallback;

    const fs::path target = rt.root / rt.versions / m.version;
    if (!Runtime::usable(rt.executable, target)) {
        if (Status s = install(rt, client, m, target, sink); !s) return s.error();
    }
    const Build chosen{m.version, target};
    if (Status s = rt.save_current(chosen); !s) return s.error();
    return chosen;
}

}  // namespace

Result<GameProcess> Runtime::play(std::optional<Build> requested, std::optional<std::string> invite,
                                  const StatusSink& sink) const {
    if (requested) {
        sink.post(kStatusStartingInstalled);
        return startBuild(*this, *requested, invite);
    }
    if (game) {
        sink.post(kStatusStartingLocal);
        return start(*game, invite, limits.startGrace);
    }

    const std::optional<Build> fallback = current();
    sink.post(kStatusChecking);
    Result<Build> chosen = updateAttempt(*this, fallback, sink);
    if (chosen) {
        sink.post(kStatusStarting);
        return startBuild(*this, chosen.value(), invite);
    }

    if (!fallback) return chosen.error();
    sink.post(kStatusFallback);
    Result<GameProcess> started = startBuild(*this, *fallback, invite);
    if (started) return started;
    Error e = makeError("The update was unavailable: " + chosen.error().fullText());
    e.causes.push_back(started.error().message);
    e.causes.insert(e.causes.end(), started.error().causes.begin(), started.error().causes.end());
    return e;
}

}  // namespace tevak2::launcher
