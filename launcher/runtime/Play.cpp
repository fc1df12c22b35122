#include "runtime/Play.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "runtime/AtomicFile.h"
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

void warn(const std::string& text) { std::fprintf(stderr, "[warn]  update: %s\n", text.c_str()); }

Result<GameProcess> startWithoutLink(const Runtime& rt, const Build& build) {
    // The link may carry a join code: it stays out of the log.
    warn("version " + build.version + " refused the invite link it was given; it starts without it");
    Result<GameProcess> started = start(build.path / rt.executable, std::nullopt, rt.limits.startGrace);
    if (started)
        started.value().notice = "The invite link was refused: version " + build.version +
                                 " cannot read it (it ended with exit status: 2), so it started without the link";
    return started;
}

// Starts a build with the invite link. A game that refuses its command line
// (a link it cannot read) is no broken build: it starts again without the
// link, and its notice says so.
Result<GameProcess> startBuild(const Runtime& rt, const Build& build, const std::optional<std::string>& invite) {
    std::optional<int> ended;
    Result<GameProcess> started = start(build.path / rt.executable, invite, rt.limits.startGrace, &ended);
    if (started || !invite || !ended || !refusedCommandLine(*ended)) return started;
    return startWithoutLink(rt, build);
}

// Which build started and what vouches for it, as the window says it.
std::string startedText(const Runtime& rt, const Build& b) {
    if (rt.seed && b.path == rt.seed->path) return "Version " + b.version + ", which came with the launcher, started";
    if (b.receipt) return "Installed version " + b.version + " started: its game executable matches its signed record";
    return "Installed version " + b.version + " started: it has no signed record, and none was kept here when the "
           "launch began";
}

std::string unvouchedText(const std::string& version) {
    return "Version " + version + " has no signed record here, so it is not started by itself (it can be chosen "
           "from the version list)";
}

// Sentences given without their full stops, as one text.
std::string sentences(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        out += (out.empty() ? "" : " ") + p + ".";
    }
    return out;
}

// The archive may take the request time-out plus its signed size at the slowest rate allowed.
std::chrono::milliseconds archiveDeadline(const Limits& l, std::uint64_t size) {
    const std::uint64_t rate = std::max<std::uint64_t>(l.minArchiveRate, 1);
    const std::uint64_t ms = std::min<std::uint64_t>(size / rate, 1ull << 40) * 1000 + (size % rate) * 1000 / rate;
    return l.requestTimeout + std::chrono::milliseconds(static_cast<std::int64_t>(ms));
}

// Download, verify, unpack and publish the offered build as `target`; gives
// the signed record it was installed by.
Result<Receipt> install(const Runtime& rt, HttpClient& client, const Manifest& manifest, const fs::path& target,
                        const StatusSink& sink) {
    sink.post(kStatusDownloading);
    if (manifest.size > rt.limits.downloadCap) return makeError("The update download exceeds its size limit");
    std::error_code ec;
    fs::create_directories(rt.root / rt.versions, ec);
    if (ec) return makeError(ec.message());
    // A link in its place would publish the build outside the install.
    if (fs::symlink_status(rt.root / rt.versions, ec).type() != fs::file_type::directory)
        return makeError("The install folder's \"" + rt.versions + "\" is not a folder of its own");
    UpdateFolder folder;
    if (Status s = folder.create(rt.root); !s) return s.error();
    if (Status s = folder.createArchiveFile(); !s) return s.error();

    Result<Response> response = get(client, manifest.url, archiveDeadline(rt.limits, manifest.size));
    if (!response) return response.error();
    if (Status s = download(std::move(response.value().body), folder.archiveFd(), manifest.sha256,
                            rt.limits.downloadCap, manifest.size);
        !s)
        return s.error();

    sink.post(kStatusInstalling);
    const fs::path unpackDir = folder.path() / "runtime";
    if (::mkdir(unpackDir.c_str(), 0777) != 0) return makeError(systemText(errno));
    const UnpackLimits limits{rt.limits.entryCap, rt.limits.expansionBudget};
    if (Status s = unpack(folder.archiveFd(), unpackDir, archiveIsZip(rt.platform, manifest.url), limits); !s)
        return s.error();
    if (!Runtime::usable(rt.executable, unpackDir))
        return makeError("The archive did not contain the game executable");
    Result<std::string> digest = fileSha256Hex(unpackDir / rt.executable);
    if (!digest) return digest.error();
    if (!manifest.executableSha256.empty() && !sameDigest(manifest.executableSha256, digest.value()))
        return makeError("The archive's game executable does not match its signed digest");
    const Receipt receipt = receiptOf(manifest, manifest.executableSha256.empty() ? digest.value()
                                                                                 : manifest.executableSha256);

    // Whatever holds the version's place (a damaged build, a planted folder) moves aside first.
    if (Status s = rt.setAside(manifest.version); !s) return s.error();
    if (::rename(unpackDir.c_str(), target.c_str()) != 0) {
        const int err = errno;
        // Another launcher may have published the same version a moment ago.
        Build theirs{manifest.version, target, manifest.signature, receipt};
        if (!rt.insideInstall(theirs) || !rt.checkInstalled(theirs))
            return makeError("Could not publish the verified game", systemText(err));
    }
    syncFolder(rt.root / rt.versions);
    if (Status s = rt.saveReceipt(receipt); !s) return s.error();
    if (Status s = rt.raiseHighestSigned(receipt); !s) return s.error();
    return receipt;
}

// What the update attempt chose: a build to start and whether it is new, so
// that it becomes current only once it has run.
struct Choice {
    Build build;
    bool fresh = false;
};

bool vouched(const Runtime& rt, const Build& b) { return b.receipt || (rt.seed && b.path == rt.seed->path); }

// A build as new as the signed offer or newer holds the launcher back only when
// a verified record (or the launcher itself, for the seed) vouches for it: a
// forged top version must not pin it for good.
bool outranksOffer(const Runtime& rt, const Build& fallback, const Manifest& m) {
    if (!version_parts(fallback.version)) return false;
    const int order = compareVersions(fallback.version, m.version);
    if (order < 0) return false;
    if (vouched(rt, fallback)) return true;
    if (order > 0)
        warn("installed version " + fallback.version + " has no signed record here; the signed release is " +
             m.version);
    return false;
}

// A folder already in the offered version's place is taken only when its
// executable is the one the manifest signed.
std::optional<Receipt> adoptable(const Runtime& rt, const Manifest& m, const fs::path& target) {
    if (m.executableSha256.empty() || !rt.insideInstall(Build{m.version, target})) return std::nullopt;
    Result<std::string> digest = fileSha256Hex(target / rt.executable);
    if (!digest || !sameDigest(digest.value(), m.executableSha256)) return std::nullopt;
    return receiptOf(m, m.executableSha256);
}

// Steps of the update attempt: the build to start, or the error that ended it.
Result<Choice> updateAttempt(const Runtime& rt, const std::optional<Build>& fallback, const StatusSink& sink) {
    HttpClient client(rt);
    Result<Manifest> manifest = fetch_manifest(client, rt);
    if (!manifest) return manifest.error();
    const Manifest& m = manifest.value();

    if (fallback && outranksOffer(rt, *fallback, m)) return Choice{*fallback, rt.onTrial(fallback->version)};
    // Kept apart from the pointer, so a lost or rewritten pointer opens no way back.
    if (const std::optional<std::string> highest = rt.highestSigned();
        highest && compareVersions(m.version, *highest) < 0)
        return makeError("The update server offers version " + m.version + ", older than version " + *highest +
                         " installed here before; it is not installed (an older version can be chosen from the "
                         "version list)");
    if (rt.markedBad(m.version))
        return makeError("Version " + m.version + " did not start on this computer before; it is not tried again");

    const fs::path target = rt.root / rt.versions / m.version;
    std::optional<Receipt> receipt = adoptable(rt, m, target);
    if (receipt) {
        if (Status s = rt.saveReceipt(*receipt); !s) return s.error();
        if (Status s = rt.raiseHighestSigned(*receipt); !s) return s.error();
    } else {
        Result<Receipt> installed = install(rt, client, m, target, sink);
        if (!installed) return installed.error();
        receipt = installed.value();
    }
    Build build{m.version, target, m.signature, receipt};
    // The current build, now verified: it starts as it is, and the pointer stays,
    // unless its trial was cut short.
    const bool same = fallback && fallback->version == m.version && fallback->path == target;
    return Choice{std::move(build), !same || rt.onTrial(m.version)};
}

void markBadSaying(const Runtime& rt, const std::string& version) {
    if (Status s = rt.markBad(version); !s)
        warn("could not mark version " + version + " bad: " + s.error().fullText());
    // Only once the bad mark stands: a launcher dying in between leaves the build unproven.
    if (Status s = rt.endTrial(version); !s)
        warn("could not end the trial of version " + version + ": " + s.error().fullText());
}

// Starts the build the attempt chose; a new one becomes current only once it
// has run through its trial without an error, and is marked bad otherwise.
Result<GameProcess> startChoice(const Runtime& rt, const Choice& choice, const std::optional<std::string>& invite,
                                const StatusSink& sink) {
    const std::string& version = choice.build.version;
    if (!choice.fresh) return startBuild(rt, choice.build, invite);
    // Written before the start, so a launcher killed during the trial leaves the build unproven.
    if (Status s = rt.markOnTrial(version); !s)
        warn("could not mark version " + version + " on trial: " + s.error().fullText());
    Result<GameProcess> started = startBuild(rt, choice.build, invite);
    if (!started) {
        markBadSaying(rt, version);
        return started.error().wrappedIn("Version " + version + " did not start");
    }
    sink.running();
    std::optional<int> ended;
    Status ran = watchFirstRun(started.value(), rt.limits.trialPeriod, &ended);
    if (!ran && started.value().withLink && ended && refusedCommandLine(*ended)) {
        // It read the link only after its start: the trial begins again without it.
        started = startWithoutLink(rt, choice.build);
        if (!started) {
            markBadSaying(rt, version);
            return started.error().wrappedIn("Version " + version + " did not start");
        }
        ran = watchFirstRun(started.value(), rt.limits.trialPeriod);
    }
    if (!ran) {
        markBadSaying(rt, version);
        return ran.error().wrappedIn("Version " + version + " did not run");
    }
    // The game has run: a pointer that cannot be written costs only the next start's choice.
    if (Status s = rt.endTrial(version); !s)
        warn("could not end the trial of version " + version + ": " + s.error().fullText());
    if (Status s = rt.save_current(choice.build); !s)
        warn("could not make version " + version + " current: " + s.error().fullText());
    return started;
}

// The current build, its executable checked against its signed digest; one that
// fails is set aside (the update fetches it again) and the next one is tried.
// The builds passed over for want of a verified record go to unvouched.
std::optional<Build> checkedCurrent(const Runtime& rt, std::vector<std::string>& notes,
                                    std::vector<std::string>& unvouched) {
    auto choose = [&] {
        CurrentChoice c = rt.chooseCurrent();
        for (std::string& v : c.unvouched)
            if (std::find(unvouched.begin(), unvouched.end(), v) == unvouched.end()) unvouched.push_back(std::move(v));
        return std::move(c.build);
    };
    std::optional<Build> b = choose();
    bool checked = false;
    for (int tries = 0; b && tries < 4; ++tries) {
        const Status s = rt.checkInstalled(*b);
        if (s) {
            checked = true;
            break;
        }
        const Status aside = rt.setAside(b->version);
        notes.push_back(s.error().fullText() + (aside ? "; it was set aside to be fetched again" : ""));
        warn(notes.back());
        if (!aside) b.reset();
        else b = choose();
    }
    if (b && !checked && !rt.checkInstalled(*b)) b.reset();
    return b;
}

// Tells the builds passed over that might have started in place of the one
// that did (none started: all of them); an older one would not have.
void tellPassedOver(const std::vector<std::string>& unvouched, const Build* started, std::vector<std::string>& notes) {
    for (const std::string& v : unvouched) {
        if (started && compareVersions(v, started->version) < 0) continue;
        notes.push_back(unvouchedText(v));
        warn(notes.back());
    }
}

std::string joined(const std::vector<std::string>& notes) {
    std::string out;
    for (const std::string& n : notes) out += n + ". ";
    return out;
}

void removeStaleTemporariesOf(const Runtime& rt) {
    for (const fs::path& dir : {rt.root, rt.root / kReceiptFolder, rt.root / kBadFolder, rt.root / kTrialFolder})
        removeStaleTemporaries(dir);
}

}  // namespace

Result<GameProcess> Runtime::play(std::optional<Build> requested, std::optional<std::string> invite,
                                  const StatusSink& sink) const {
    // A launcher killed while it wrote a record left its temporary behind.
    removeStaleTemporariesOf(*this);
    if (requested) {
        sink.post(kStatusStartingInstalled);
        const Build& b = *requested;
        if (Status s = checkInstalled(b); !s) {
            const Status aside = setAside(b.version);
            return s.error().wrappedIn(aside ? "Version " + b.version + " was set aside to be fetched again"
                                             : "Version " + b.version + " cannot be started");
        }
        Result<GameProcess> started = startBuild(*this, b, invite);
        if (started && !started.value().notice.empty())
            started.value().notice =
                sentences({"Version " + b.version + ", chosen from the version list, started", started.value().notice});
        return started;
    }
    if (game) {
        sink.post(kStatusStartingLocal);
        return start(*game, invite, limits.startGrace);
    }

    std::vector<std::string> notes;
    std::vector<std::string> unvouched;
    std::optional<Build> fallback = checkedCurrent(*this, notes, unvouched);
    sink.post(kStatusChecking);
    Result<Choice> chosen = updateAttempt(*this, fallback, sink);
    Error failure;
    if (chosen) {
        sink.post(kStatusStarting);
        Result<GameProcess> started = startChoice(*this, chosen.value(), invite, sink);
        if (started) {
            GameProcess& g = started.value();
            tellPassedOver(unvouched, &chosen.value().build, notes);
            if (!notes.empty() || !g.notice.empty()) {
                notes.insert(notes.begin(), {startedText(*this, chosen.value().build), g.notice});
                g.notice = sentences(notes);
            }
            return started;
        }
        if (!chosen.value().fresh) return started;
        failure = started.error();
    } else {
        failure = chosen.error();
    }

    // Said on screen and in the log even when an installed build starts instead.
    warn("not installed: " + failure.fullText());
    // The fallback itself may be what just failed its trial.
    if (fallback && markedBad(fallback->version)) fallback.reset();
    if (!fallback) {
        tellPassedOver(unvouched, nullptr, notes);
        if (notes.empty()) return failure;
        return failure.wrappedIn(joined(notes) + "The update failed");
    }
    sink.post(kStatusFallback);
    // A fallback whose trial was cut short runs it again.
    Result<GameProcess> started = startChoice(*this, Choice{*fallback, onTrial(fallback->version)}, invite, sink);
    if (started) {
        tellPassedOver(unvouched, &*fallback, notes);
        // Which build started comes first: a long notice is cut at the foot of the status line.
        notes.insert(notes.begin(), {startedText(*this, *fallback), started.value().notice});
        notes.push_back("The update was not installed: " + failure.fullText());
        started.value().notice = sentences(notes);
        return started;
    }
    Error e = makeError("The update was unavailable: " + failure.fullText());
    e.causes.push_back(started.error().message);
    e.causes.insert(e.causes.end(), started.error().causes.begin(), started.error().causes.end());
    return e;
}

}  // namespace tevak2::launcher
