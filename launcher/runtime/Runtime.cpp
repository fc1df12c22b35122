#include "runtime/Runtime.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "runtime/AtomicFile.h"
#include "runtime/Json.h"
#include "runtime/Text.h"

namespace fs = std::filesystem;

namespace tevak2::launcher {

#if defined(__aarch64__)
const std::string_view kPlatform = "linux-arm64";
#else
const std::string_view kPlatform = "linux-x86_64";
#endif
const std::string_view kPointerName = "current-linux.json";

namespace {

constexpr std::string_view kBuildMembers[] = {"version", "path"};
// Written since builds are installed from signed manifests; older pointers lack it.
constexpr std::string_view kSignedBuildMembers[] = {"version", "path", "signature"};
constexpr std::string_view kSignatureMember[] = {"signature"};
constexpr size_t kPointerMaxBytes = 65536;

std::optional<fs::path> ownExecutable() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return p;
}

std::optional<std::string> readSmallFile(const fs::path& path, size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string data;
    char buf[16384];
    while (data.size() <= limit) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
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
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg);
    const char* home = std::getenv("HOME");
    std::string homeDir = home ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    if (homeDir.empty()) return std::nullopt;
    return fs::path(homeDir) / ".local" / "share";
}

Result<Runtime> Runtime::create(RuntimeSetup setup) {
    Runtime rt;
    const std::optional<fs::path> data = userDataFolder();
    if (!data) return makeError("Could not locate your application data folder");
    rt.root = *data / "Tevak2" / "launcher";

    if (setup.game) {
        std::error_code ec;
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
        if (index >= 3 || piece.empty()) return std::nullopt;
        std::uint64_t value = 0;
        for (const char c : piece) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            if (value > 0xFFFFFFFFull) return std::nullopt;
        }
        parts[index++] = static_cast<std::uint32_t>(value);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (index != 3) return std::nullopt;
    return parts;
}

int compareVersions(std::string_view a, std::string_view b) {
    const auto pa = version_parts(a);
    const auto pb = version_parts(b);
    if (!pa || !pb) return 0;
    if (*pa < *pb) return -1;
    if (*pb < *pa) return 1;
    return 0;
}

bool Runtime::usable(std::string_view executable, const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / fs::path(std::string(executable)), ec);
}

std::vector<Build> Runtime::installed() const {
    std::vector<Build> builds;
    std::error_code ec;
    const fs::path dir = root / versions;
    fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    if (ec) return builds;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (!validUtf8(name) || !version_parts(name)) continue;
        std::error_code typeEc;
        // The entry's own type: a link to a folder is not a build.
        if (it->symlink_status(typeEc).type() != fs::file_type::directory) continue;
        if (!usable(executable, it->path())) continue;
        if (markedBad(name)) continue;
        builds.push_back(Build{name, dir / name});
    }
    std::stable_sort(builds.begin(), builds.end(), [](const Build& a, const Build& b) {
        return compareVersions(a.version, b.version) > 0;
    });
    return builds;
}

std::optional<Build> parsePointer(std::string_view text) {
    static constexpr RecordShape kShape{"struct Build", kBuildMembers};
    Result<std::vector<std::string>> fields = readStringRecord(text, kShape);
    if (!fields) return std::nullopt;
    Build build{std::move(fields.value()[0]), fs::path(std::move(fields.value()[1])), {}};
    static constexpr RecordShape kSignatureShape{"struct Build", kSignatureMember};
    if (Result<std::vector<std::string>> sig = readStringRecord(text, kSignatureShape); sig)
        build.signature = std::move(sig.value()[0]);
    return build;
}

Result<std::string> pointerJson(const Build& build) {
    if (build.signature.empty()) {
        const std::string values[] = {build.version, build.path.string()};
        return writeStringRecord(kBuildMembers, values);
    }
    const std::string values[] = {build.version, build.path.string(), build.signature};
    return writeStringRecord(kSignedBuildMembers, values);
}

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

std::optional<Build> Runtime::current() const {
    std::optional<Build> candidate;
    if (const auto text = readSmallFile(root / pointer, kPointerMaxBytes)) {
        std::optional<Build> b = parsePointer(*text);
        if (b && version_parts(b->version) && usable(executable, b->path) && !markedBad(b->version))
            candidate = std::move(b);
    }
    if (!candidate) {
        std::vector<Build> builds = installed();
        if (!builds.empty()) candidate = std::move(builds.front());
    }
    if (!seed) return candidate;
    if (!candidate) return seed;
    const bool seedValid = version_parts(seed->version).has_value();
    const bool candidateValid = version_parts(candidate->version).has_value();
    if (seedValid && (!candidateValid || compareVersions(seed->version, candidate->version) > 0))
        return seed;
    return candidate;
}

Status Runtime::save_current(const Build& build) const {
    Result<std::string> json = pointerJson(build);
    if (!json) return json.error();
    return writeFileAtomically(root / pointer, json.value());
}

}  // namespace tevak2::launcher
