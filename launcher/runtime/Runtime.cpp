/*
 * Decides which build of the game may be started and keeps the files that decision rests on.
 * Runtime::create() fixes the folders, platform and keys; the other methods keep nothing in memory
 * and read the install tree afresh on each call. Receipts are gathered from the per-version files,
 * the pointer and two highest-version files, and count only once vouches() accepts them.
 * chooseCurrent() weighs those records against the pointer, the version folders, the bad and trial
 * marks and the seed, and checkInstalled() compares the executable with its recorded digest.
 */
#include "runtime/Runtime.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "runtime/AtomicFile.h"
#include "runtime/Download.h"
#include "runtime/Json.h"
#include "runtime/Signature.h"
#include "runtime/Text.h"

namespace fs = std::filesystem;

namespace tevak2::launcher {

#if defined(__aarch64__)
// vouches() compares a receipt's platform with this text, so a build signed for the other
// architecture is refused.
const std::string_view kPlatform = "linux-arm64";
#else
const std::string_view kPlatform = "linux-x86_64";
#endif
const std::string_view kPointerName = "current-linux.json";

namespace {

constexpr std::string_view kBuildMembers[] = {"version", "path"};
// Written since builds are installed from signed manifests; older pointers lack it.
constexpr std::string_view kSignedBuildMembers[] = {"version", "path", "signature"};
// Read on its own after the two-member form, so a pointer without a signature still parses.
constexpr std::string_view kSignatureMember[] = {"signature"};
// Third form: the whole signed record of the build, so it can be verified.
constexpr std::string_view kVouchedBuildMembers[] = {"version",    "path",      "platform",          "url",
                                                     "sha256",     "size",      "executable",        "signature",
                                                     "executable_sha256", "executable_signature"};
// Also caps the receipts and the highest-version records, not just the pointer.
constexpr size_t kPointerMaxBytes = 65536;

// The kernel keeps this link to the running binary, so the result depends neither on argv[0] nor
// on the working directory.
std::optional<fs::path> ownExecutable() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return p;
}

// Stops reading once the limit is passed, so a huge file costs at most one buffer beyond it. With
// a limit of 65536, a file of exactly 65536 bytes is returned and one of 65537 gives nullopt.
std::optional<std::string> readSmallFile(const fs::path& path, size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string data;
    char buf[16384];
    while (data.size() <= limit) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt a read before any data arrives; without the retry that would pass
        // for the end of the file.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (data.size() > limit) return std::nullopt;
    return data;
}

}  // namespace

std::optional<fs::path> userDataFolder() {
    // A relative XDG_DATA_HOME is ignored, as the XDG convention asks; otherwise the install would
    // move with the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg);
    const char* home = std::getenv("HOME");
    std::string homeDir = home ? home : "";
    if (homeDir.empty()) {
        // The account database covers a process started with HOME unset or empty.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    if (homeDir.empty()) return std::nullopt;
    return fs::path(homeDir) / ".local" / "share";
}

// Fails only when no data folder can be found or an explicitly given game path is bad. A missing
// seed is no error and just leaves seed empty.
Result<Runtime> Runtime::create(RuntimeSetup setup) {
    Runtime rt;
    const std::optional<fs::path> data = userDataFolder();
    if (!data) return makeError("Could not locate your application data folder");
    rt.root = *data / "Tevak2" / "launcher";

    if (setup.game) {
        std::error_code ec;
        // Resolves links and fails for a path that does not exist, so rt.game is absolute and
        // independent of later directory changes.
        fs::path canonical = fs::canonical(*setup.game, ec);
        if (ec) return makeError("Could not open the local game executable", ec.message());
        if (!fs::is_regular_file(canonical, ec))
            return makeError("The local game path must point to an executable");
        rt.game = std::move(canonical);
    }

    rt.executable = "tevak2";
    const std::optional<fs::path> self = setup.selfPath ? setup.selfPath : ownExecutable();
    if (self && self->has_parent_path()) {
        const fs::path seedDir = self->parent_path() / "SeedRuntime";
        // Needs rt.executable to be set already: the folder counts as a seed only when the game
        // executable is in it.
        if (usable(rt.executable, seedDir)) rt.seed = Build{std::string(kSeedVersion), seedDir};
    }

    rt.platform = std::string(kPlatform);
    rt.versions = "versions";
    rt.pointer = std::string(kPointerName);
    rt.limits = setup.limits;
    rt.trustAnchors = std::move(setup.trustAnchors);
    rt.releaseKey = setup.releaseKey;
    return rt;
}

std::optional<std::array<std::uint32_t, 3>> version_parts(std::string_view text) {
    std::array<std::uint32_t, 3> parts{};
    size_t index = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        const std::string_view piece = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // Tested before parts is written, so a fourth piece cannot run past the array. A trailing
        // dot, as in "1.2.3.", also ends here.
        if (index >= 3 || piece.empty()) return std::nullopt;
        std::uint64_t value = 0;
        for (const char c : piece) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            // Checking after each digit keeps value below 2^32, so the next multiplication cannot
            // overflow 64 bits: 4294967295 passes, 4294967296 is refused.
            if (value > 0xFFFFFFFFull) return std::nullopt;
        }
        parts[index++] = static_cast<std::uint32_t>(value);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (index != 3) return std::nullopt;
    return parts;
}

// Compares by number, so 1.10.0 is newer than 1.9.0. Zero means equal or that either text is not a
// version; a caller that must tell these apart tests version_parts() first.
int compareVersions(std::string_view a, std::string_view b) {
    const auto pa = version_parts(a);
    const auto pb = version_parts(b);
    if (!pa || !pb) return 0;
    if (*pa < *pb) return -1;
    if (*pb < *pa) return 1;
    return 0;
}

// Follows links and treats an error as not usable; insideInstall() is the stricter test for builds
// under the versions folder.
bool Runtime::usable(std::string_view executable, const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / fs::path(std::string(executable)), ec);
}

namespace {

// Matches the exact text and takes the first hit, so the order in which verifiedRecords() collects
// decides between records of one version.
std::optional<Receipt> recordFor(const std::vector<Receipt>& records, std::string_view version) {
    for (const Receipt& r : records)
        if (r.version == version) return r;
    return std::nullopt;
}

// Lists the usable version folders, newest first. Builds without a record are included with an
// empty receipt, so that chooseCurrent() can report them. A missing versions folder gives an empty
// list.
std::vector<Build> installedWith(const Runtime& rt, const std::vector<Receipt>& records) {
    std::vector<Build> builds;
    std::error_code ec;
    const fs::path dir = rt.root / rt.versions;
    fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    if (ec) return builds;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        // Passes over folders whose names are not versions, and makes the name fit for the path
        // checks below.
        if (!validUtf8(name) || !version_parts(name)) continue;
        std::error_code typeEc;
        // The entry's own type: a link to a folder is not a build.
        if (it->symlink_status(typeEc).type() != fs::file_type::directory) continue;
        Build build{name, dir / name};
        if (!rt.insideInstall(build)) continue;
        if (rt.markedBad(name)) continue;
        build.receipt = recordFor(records, name);
        builds.push_back(std::move(build));
    }
    std::stable_sort(builds.begin(), builds.end(), [](const Build& a, const Build& b) {
        return compareVersions(a.version, b.version) > 0;
    });
    return builds;
}

// The build the pointer names, with its record, when both hold.
std::optional<Build> pointerBuild(const Runtime& rt, const std::vector<Receipt>& records) {
    const auto text = readSmallFile(rt.root / rt.pointer, kPointerMaxBytes);
    if (!text) return std::nullopt;
    std::optional<Build> b = parsePointer(*text);
    // A bad mark outweighs the pointer: a build marked bad is not chosen again even while the
    // pointer still names it.
    if (!b || !version_parts(b->version) || !rt.insideInstall(*b) || rt.markedBad(b->version)) return std::nullopt;
    // A signed pointer that does not verify is forged or damaged: it names nothing.
    if (b->receipt) {
        if (b->receipt->version != b->version || !rt.vouches(*b->receipt)) return std::nullopt;
    } else {
        // The two shorter pointer forms carry no receipt, so one is looked up by version. It may
        // stay empty, and chooseCurrent() then counts the build as unvouched.
        b->receipt = recordFor(records, b->version);
    }
    return b;
}

}  // namespace

std::vector<Build> Runtime::installed() const { return installedWith(*this, verifiedRecords()); }

// Tries the fullest form first, so that a receipt in the pointer is kept. The result is only
// parsed: neither path nor signature has been checked yet.
std::optional<Build> parsePointer(std::string_view text) {
    static constexpr RecordShape kVouchedShape{"struct Build", kVouchedBuildMembers};
    if (Result<std::vector<std::string>> f = readStringRecord(text, kVouchedShape); f) {
        std::vector<std::string>& v = f.value();
        // v[0] and v[7] are copied here because the Build below needs them too; moving them would
        // leave its version and signature empty.
        Receipt r{v[0], std::move(v[2]), std::move(v[3]), std::move(v[4]), std::move(v[5]),
                  std::move(v[6]), v[7], std::move(v[8]), std::move(v[9])};
        return Build{std::move(v[0]), fs::path(std::move(v[1])), std::move(v[7]), std::move(r)};
    }
    static constexpr RecordShape kShape{"struct Build", kBuildMembers};
    Result<std::vector<std::string>> fields = readStringRecord(text, kShape);
    if (!fields) return std::nullopt;
    Build build{std::move(fields.value()[0]), fs::path(std::move(fields.value()[1])), {}};
    static constexpr RecordShape kSignatureShape{"struct Build", kSignatureMember};
    if (Result<std::vector<std::string>> sig = readStringRecord(text, kSignatureShape); sig)
        build.signature = std::move(sig.value()[0]);
    return build;
}

// What the build holds selects the form: ten members with a receipt, three with only a signature,
// otherwise two. The ten-member form stores one version, which parsePointer() gives to both the
// build and its receipt.
Result<std::string> pointerJson(const Build& build) {
    if (build.receipt) {
        const Receipt& r = *build.receipt;
        const std::string values[] = {build.version, build.path.string(), r.platform,         r.url,
                                      r.sha256,      r.size,              r.executable,       r.signature,
                                      r.executableSha256, r.executableSignature};
        return writeStringRecord(kVouchedBuildMembers, values);
    }
    if (build.signature.empty()) {
        const std::string values[] = {build.version, build.path.string()};
        return writeStringRecord(kBuildMembers, values);
    }
    const std::string values[] = {build.version, build.path.string(), build.signature};
    return writeStringRecord(kSignedBuildMembers, values);
}

// The mark is a file named after the version, and its existence is all that counts. The version
// becomes part of the path, so pointerBuild() and installedWith() parse it first.
bool Runtime::markedBad(std::string_view version) const {
    std::error_code ec;
    return fs::exists(root / kBadFolder / std::string(version), ec);
}

Status Runtime::markBad(std::string_view version) const {
    if (!version_parts(version)) return makeError("Invalid build version");
    std::error_code ec;
    fs::create_directories(root / kBadFolder, ec);
    if (ec) return makeError(ec.message());
    return writeFileAtomically(root / kBadFolder / std::string(version), "");
}

// A trial mark only ranks a build behind the proven ones in chooseCurrent(), whereas a bad mark
// rules it out.
bool Runtime::onTrial(std::string_view version) const {
    std::error_code ec;
    return version_parts(version) && fs::exists(root / kTrialFolder / std::string(version), ec);
}

Status Runtime::markOnTrial(std::string_view version) const {
    if (!version_parts(version)) return makeError("Invalid build version");
    std::error_code ec;
    fs::create_directories(root / kTrialFolder, ec);
    if (ec) return makeError(ec.message());
    return writeFileAtomically(root / kTrialFolder / std::string(version), "");
}

Status Runtime::endTrial(std::string_view version) const {
    if (!version_parts(version)) return makeError("Invalid build version");
    std::error_code ec;
    // Removing a mark that is not there sets no error, so ending a trial twice succeeds.
    fs::remove(root / kTrialFolder / std::string(version), ec);
    if (ec) return makeError(ec.message());
    return success();
}

// Order of preference: the pointer's build, the newest vouched build not on trial, then the newest
// vouched one on trial. The seed replaces that pick only when strictly newer, or when there is no
// pick.
CurrentChoice Runtime::chooseCurrent() const {
    const std::vector<Receipt> records = verifiedRecords();
    // A build none vouches for (planted, named by a rewritten pointer, or one
    // whose records were removed) is never picked by itself, with records kept
    // here or without: only the seed comes with the launcher's own word.
    CurrentChoice out;
    // The pointer wins even over a newer installed folder, and its trial mark is not consulted.
    std::optional<Build> candidate = pointerBuild(*this, records);
    if (candidate && !candidate->receipt) {
        out.unvouched.push_back(candidate->version);
        // Clearing the candidate lets the search through the installed folders run.
        candidate.reset();
    }
    if (!candidate) {
        // A build whose trial was cut short comes only after every proven one.
        std::optional<Build> unproven;
        for (Build& b : installedWith(*this, records)) {
            if (b.receipt) {
                if (!onTrial(b.version)) {
                    candidate = std::move(b);
                    break;
                }
                // The list runs from newest to oldest, so the first build on trial is the newest
                // one.
                if (!unproven) unproven = std::move(b);
                continue;
            }
            // The pointer may have put this version on the list already. As the loop stops at the
            // first proven build, older unvouched ones are not listed.
            if (std::find(out.unvouched.begin(), out.unvouched.end(), b.version) == out.unvouched.end())
                out.unvouched.push_back(b.version);
        }
        if (!candidate) candidate = std::move(unproven);
    }
    out.build = std::move(candidate);
    if (!seed) return out;
    // With an installed 1.4.0, a seed of 1.4.0 loses and one of 1.5.0 wins. The version_parts()
    // tests are needed because compareVersions() returns 0 for unreadable text.
    const bool seedWins = !out.build || (version_parts(seed->version) &&
                                         (!version_parts(out.build->version) ||
                                          compareVersions(seed->version, out.build->version) > 0));
    if (!seedWins) return out;
    out.build = seed;
    // Older ones would have lost to the seed even with a record; one of its own version would have won.
    std::erase_if(out.unvouched, [&](const std::string& v) { return compareVersions(v, seed->version) < 0; });
    return out;
}

// True only when the build's path is exactly its own version folder and both folder and executable
// are real entries, not links. The executable must exist, so a half-filled folder fails as well.
bool Runtime::insideInstall(const Build& build) const {
    if (!version_parts(build.version)) return false;
    const fs::path expected = root / versions / build.version;
    // A comparison of text alone, which touches no disk; it refuses a pointer whose path leads to
    // some other folder.
    if (build.path.lexically_normal() != expected.lexically_normal()) return false;
    std::error_code ec;
    // symlink_status() looks at the entry itself, where status() would follow a link and report
    // its target.
    if (fs::symlink_status(expected, ec).type() != fs::file_type::directory) return false;
    if (fs::symlink_status(expected / executable, ec).type() != fs::file_type::regular) return false;
    // No folder on the way is a link out of the install either.
    const fs::path real = fs::canonical(expected, ec);
    if (ec) return false;
    // The root is resolved too, so an install whose home folder is itself reached through a link
    // still passes, while a linked versions folder does not.
    const fs::path realRoot = fs::canonical(root, ec);
    return !ec && real == realRoot / versions / build.version;
}

// The platform and executable name must match as well as the signature, so a genuine receipt for
// another platform is refused. Without a usable key nothing is vouched for.
bool Runtime::vouches(const Receipt& r) const {
    if (!version_parts(r.version) || r.platform != platform || r.executable != executable) return false;
    Result<ReleaseKey> key = releaseKeyFor(*this);
    return key && receiptVouched(r, key.value());
}

std::optional<Receipt> Runtime::receiptOf(std::string_view version) const {
    if (!version_parts(version)) return std::nullopt;
    const auto text = readSmallFile(root / kReceiptFolder / std::string(version), kPointerMaxBytes);
    if (!text) return std::nullopt;
    std::optional<Receipt> r = parseReceipt(*text);
    // The version inside must equal the file name; otherwise a valid receipt copied under another
    // name would speak for the wrong build.
    if (!r || r->version != version || !vouches(*r)) return std::nullopt;
    return r;
}

// Stores the receipt without verifying it, since receiptOf() does so on each read.
Status Runtime::saveReceipt(const Receipt& r) const {
    if (!version_parts(r.version)) return makeError("Invalid build version");
    Result<std::string> json = receiptJson(r);
    if (!json) return json.error();
    std::error_code ec;
    fs::create_directories(root / kReceiptFolder, ec);
    if (ec) return makeError(ec.message());
    return writeFileAtomically(root / kReceiptFolder / r.version, json.value());
}

// Gathers each receipt that verifies, from four places. One version can appear more than once;
// per-version files come first, so recordFor() prefers them.
std::vector<Receipt> Runtime::verifiedRecords() const {
    std::vector<Receipt> records;
    std::error_code ec;
    fs::directory_iterator it(root / kReceiptFolder, ec);
    // A missing folder sets ec and skips the loop. Stray files drop out in receiptOf(), because
    // their names do not parse or their contents do not verify.
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec))
        if (std::optional<Receipt> r = receiptOf(it->path().filename().string())) records.push_back(std::move(*r));
    auto keep = [&](std::optional<Receipt> r) {
        if (r && vouches(*r)) records.push_back(std::move(*r));
    };
    // The pointer's record vouches for its own version, whatever the pointer names.
    if (const auto text = readSmallFile(root / pointer, kPointerMaxBytes))
        if (std::optional<Build> b = parsePointer(*text)) keep(std::move(b->receipt));
    if (const auto text = readSmallFile(root / kHighestSignedName, kPointerMaxBytes)) keep(parseReceipt(*text));
    if (const auto text = readSmallFile(floorFile(), kPointerMaxBytes)) keep(parseReceipt(*text));
    return records;
}

// Looks in all the places verifiedRecords() reads, so it can still find a record after the
// version's own receipt file is gone, unlike receiptOf().
std::optional<Receipt> Runtime::recordOf(std::string_view version) const {
    if (!version_parts(version)) return std::nullopt;
    return recordFor(verifiedRecords(), version);
}

// Gives nullopt when no record verifies, which is different from a lowest version. The build
// itself need not be installed.
std::optional<std::string> Runtime::highestSigned() const {
    std::optional<std::string> best;
    for (const Receipt& r : verifiedRecords())
        if (!best || compareVersions(r.version, *best) > 0) best = r.version;
    return best;
}

// Lies one level above root, so with root at Tevak2/launcher it sits in Tevak2 and outlives a
// deleted launcher folder.
fs::path Runtime::floorFile() const { return root.parent_path() / kFloorName; }

namespace {

// Keeps the record in file unless a verified one there is of its version or newer.
Status raiseRecordIn(const Runtime& rt, const fs::path& file, const Receipt& r) {
    if (const auto text = readSmallFile(file, kPointerMaxBytes)) {
        const std::optional<Receipt> kept = parseReceipt(*text);
        // With 1.5.0 kept, a record of 1.4.0 or 1.5.0 changes nothing and 1.6.0 replaces it. A
        // kept record that does not parse or verify holds nothing back and is overwritten.
        if (kept && rt.vouches(*kept) && compareVersions(kept->version, r.version) >= 0) return success();
    }
    Result<std::string> json = receiptJson(r);
    if (!json) return json.error();
    return writeFileAtomically(file, json.value());
}

}  // namespace

// Each file is compared on its own, so if one was lost or lags behind, the next call fills it
// again. A failure on the first leaves the second untouched.
Status Runtime::raiseHighestSigned(const Receipt& r) const {
    if (Status s = raiseRecordIn(*this, root / kHighestSignedName, r); !s) return s;
    return raiseRecordIn(*this, floorFile(), r);
}

Status Runtime::checkInstalled(const Build& build) const {
    // The seed lies beside the launcher, not under versions, so the folder check below would
    // refuse it.
    if (seed && build.path == seed->path) return success();
    std::optional<Receipt> record = build.receipt;
    if (!record) record = recordOf(build.version);
    // Without a record there is no digest to compare. chooseCurrent() does not pick such a build
    // by itself but lists it as unvouched.
    if (!record) return success();
    const std::string named = "Version " + build.version;
    // Comes before hashing, so that the file read is the one in the install folder and not the
    // target of a link.
    if (!insideInstall(build)) return makeError(named + " does not lie inside the install folder");
    Result<std::string> digest = fileSha256Hex(build.path / executable);
    if (!digest) return digest.error().wrappedIn(named + " cannot be checked");
    if (!sameDigest(record->executableSha256, digest.value())) return makeError(named + " was changed after it was installed: its game executable does not match the signed digest");
    return success();
}

// Moves the version folder away instead of deleting it, which frees its name for a new install. A
// version that is not there counts as done.
Status Runtime::setAside(std::string_view version) const {
    if (!version_parts(version)) return makeError("Invalid build version");
    const fs::path from = root / versions / std::string(version);
    std::error_code ec;
    if (fs::symlink_status(from, ec).type() == fs::file_type::not_found) return success();
    fs::create_directories(root / kSetAsideFolder, ec);
    if (ec) return makeError("Could not set aside version " + std::string(version), ec.message());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path to = root / kSetAsideFolder / (std::string(version) + "-" + randomSuffix());
        // Only a name already taken leads to another attempt; a failed rename ends the loop at
        // once with the system's reason.
        if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) continue;
        if (::rename(from.c_str(), to.c_str()) == 0) return success();
        return makeError("Could not set aside version " + std::string(version), systemText(errno));
    }
    return makeError("Could not set aside version " + std::string(version));
}

// Writes the build as handed over; pointerBuild() does the checking when the pointer is read back.
Status Runtime::save_current(const Build& build) const {
    Result<std::string> json = pointerJson(build);
    if (!json) return json.error();
    return writeFileAtomically(root / pointer, json.value());
}

}  // namespace tevak2::launcher
