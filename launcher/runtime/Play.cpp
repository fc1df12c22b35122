#include "runtime/Play.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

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

// The archive may take the request time-out plus its signed size at the slowest rate allowed.
std::chrono::milliseconds archiveDeadline(const Limits& l, std::uint64_t size) {
    const std::uint64_t rate = std::max<std::uint64_t>(l.minArchiveRate, 1);
    const std::uint64_t ms = std::min<std::uint64_t>(size / rate, 1ull << 40) * 1000 + (size % rate) * 1000 / rate;
    return l.requestTimeout + std::chrono::milliseconds(static_cast<std::int64_t>(ms));
}

// Download, verify, unpack and publish the offered build as `target`.
Status install(const Runtime& rt, HttpClient& client, const Manifest& manifest, const fs::path& target,
               const StatusSink& sink) {
    sink.post(kStatusDownloading);
    if (manifest.size > rt.limits.downloadCap) return makeError("The update download exceeds its size limit");
    std::error_code ec;
    fs::create_directories(rt.root / rt.versions, ec);
    if (ec) return makeError(ec.message());
    UpdateFolder folder;
    if (Status s = folder.create(rt.root); !s) return s;
    if (Status s = folder.createArchiveFile(); !s) return s;

    Result<Response> response = get(client, manifest.url, archiveDeadline(rt.limits, manifest.size));
    if (!response) return response.error();
    if (Status s = download(std::move(response.value().body), folder.archiveFd(), manifest.sha256,
                            rt.limits.downloadCap, manifest.size);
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

// What the update attempt chose: a build to start and whether it is new, so
// that it becomes current only once it has started.
struct Choice {
    Build build;
    bool fresh = false;
};

// A build newer than the signed offer holds the launcher back only when a
// signed manifest (or the launcher itself, for the seed) vouched for it: a
// forged top version installed by an older launcher must not pin it for good.
bool outranksOffer(const Runtime& rt, const Build& fallback, const Manifest& m) {
    if (!version_parts(fallback.version)) return false;
    const int order = compareVersions(fallback.version, m.version);
    if (order == 0) return true;
    if (order < 0) return false;
    const bool vouched = !fallback.signature.empty() || (rt.seed && fallback.path == rt.seed->path);
    if (!vouched)
        std::fprintf(stderr, "[warn]  update: installed version %s was never signed; the signed release is %s\n",
                     fallback.version.c_str(), m.version.c_str());
    return vouched;
}

// Steps of the update attempt: the build to start, or the error that ended it.
Result<Choice> updateAttempt(const Runtime& rt, const std::optional<Build>& fallback, const StatusSink& sink) {
    HttpClient client(rt);
    Result<Manifest> manifest = fetch_manifest(client, rt);
    if (!manifest) return manifest.error();
    const Manifest& m = manifest.value();

    if (fallback && outranksOffer(rt, *fallback, m)) return Choice{*fallback, false};
    if (rt.markedBad(m.version))
        return makeError("Version " + m.version + " did not start on this computer before; it is not tried again");

    const fs::path target = rt.root / rt.versions / m.version;
    if (!Runtime::usable(rt.executable, target)) {
        if (Status s = install(rt, client, m, target, sink); !s) return s.error();
    }
    return Choice{Build{m.version, target, m.signature}, true};
}

// Starts the build the attempt chose; a new one becomes current only once it
// has started and stayed up past the start grace, and is marked bad otherwise.
Result<GameProcess> startChoice(const Runtime& rt, const Choice& choice, const std::optional<std::string>& invite) {
    Result<GameProcess> started = startBuild(rt, choice.build, invite);
    if (!choice.fresh) return started;
    if (!started) {
        if (Status s = rt.markBad(choice.build.version); !s)
            std::fprintf(stderr, "[warn]  update: could not mark version %s bad: %s\n", choice.build.version.c_str(),
                         s.error().fullText().c_str());
        return started.error().wrappedIn("Version " + choice.build.version + " did not start");
    }
    // The game runs already: a pointer that cannot be written costs only the next start's choice.
    if (Status s = rt.save_current(choice.build); !s)
        std::fprintf(stderr, "[warn]  update: could not make version %s current: %s\n", choice.build.version.c_str(),
                     s.error().fullText().c_str());
    return started;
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
    Result<Choice> chosen = updateAttempt(*this, fallback, sink);
    Error failure;
    if (chosen) {
        sink.post(kStatusStarting);
        Result<GameProcess> started = startChoice(*this, chosen.value(), invite);
        if (started || !chosen.value().fresh) return started;
        failure = started.error();
    } else {
        failure = chosen.error();
    }

    // Said on screen and in the log even when an installed build starts instead.
    std::fprintf(stderr, "[warn]  update: not installed: %s\n", failure.fullText().c_str());
    if (!fallback) return failure;
    sink.post(kStatusFallback);
    Result<GameProcess> started = startBuild(*this, *fallback, invite);
    if (started) {
        started.value().notice = "The update was not installed: " + failure.fullText() + ". Installed version " +
                                 fallback->version + " started.";
        return started;
    }
    Error e = makeError("The update was unavailable: " + failure.fullText());
    e.causes.push_back(started.error().message);
    e.causes.insert(e.causes.end(), started.error().causes.begin(), started.error().causes.end());
    return e;
}

}  // namespace tevak2::launcher
