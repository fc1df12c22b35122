#pragma once
// The update engine's fixed facts and the install folder it keeps: installed
// builds under "versions", the pointer file naming the current one, the seed
// build beside the launcher and an optional local game executable.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Receipt.h"

namespace tevak2::launcher {

struct Build {
    std::string version;
    std::filesystem::path path;
    // The signature of the release manifest it was installed from, as a pointer
    // of the second form gives it; not checked, so it vouches for nothing.
    std::string signature = {};
    // The signed record of the build, present only once its signature verified
    // against the release key.
    std::optional<Receipt> receipt = {};
};

// Caps and waits of an update run. The defaults are the product's; tests use
// small ones.
struct Limits {
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds tlsTimeout{10000};
    // From the request to the end of the final answer's headers, interim answers included.
    std::chrono::milliseconds headersTimeout{20000};
    // Each wait for a piece of the body.
    std::chrono::milliseconds readTimeout{30000};
    // The whole manifest request; an archive gets this plus its signed size at minArchiveRate.
    std::chrono::milliseconds requestTimeout{60000};
    std::uint64_t minArchiveRate = 16384;
    std::uint64_t downloadCap = 2147483648ull;
    std::uint64_t expansionBudget = 8589934592ull;
    std::uint32_t entryCap = 50000;
    std::chrono::milliseconds startGrace{750};
    // A new build that ends with an error this soon after it started is marked
    // bad: the game tells the launcher nothing, so its exit status and time decide.
    std::chrono::milliseconds trialPeriod{60000};
};

struct GameProcess;
class StatusSink;

// The build that starting without an update would use, and why others were not.
struct CurrentChoice {
    std::optional<Build> build;
    // Versions that would have come first had a verified record vouched for
    // them (a planted folder, one named by a rewritten pointer), newest first.
    std::vector<std::string> unvouched;
};

// Where Runtime::create looks: the real environment unless a test says otherwise.
struct RuntimeSetup {
    std::optional<std::filesystem::path> game;
    // PEM certificates that replace the built-in authorities (tests only).
    std::shared_ptr<const std::string> trustAnchors;
    // The release key that replaces the built-in one (tests only).
    std::optional<std::array<unsigned char, 32>> releaseKey;
    // The launcher's own executable; by default the running program.
    std::optional<std::filesystem::path> selfPath;
    Limits limits;
};

struct Runtime {
    std::filesystem::path root;
    std::optional<std::filesystem::path> game;
    std::optional<Build> seed;
    std::string platform;
    std::string versions;
    std::string pointer;
    std::string executable;
    Limits limits;
    std::shared_ptr<const std::string> trustAnchors;
    std::optional<std::array<unsigned char, 32>> releaseKey;

    static Result<Runtime> create(RuntimeSetup setup);
    static Result<Runtime> create(std::optional<std::filesystem::path> game) {
        RuntimeSetup setup;
        setup.game = std::move(game);
        return create(std::move(setup));
    }

    static bool usable(std::string_view executable, const std::filesystem::path& folder);
    // Builds marked bad (they did not start here) are left out; each carries
    // the verified record of its version, if any.
    std::vector<Build> installed() const;
    std::optional<Build> current() const { return chooseCurrent().build; }
    // A build no verified record vouches for is never picked by itself; the
    // seed is, having come with the launcher.
    CurrentChoice chooseCurrent() const;
    Status save_current(const Build& build) const;
    // A build that failed its first start is marked bad and never made current.
    bool markedBad(std::string_view version) const;
    Status markBad(std::string_view version) const;
    // A new build is on trial from its start until it has run through the trial
    // or failed it. A mark left behind means the launcher died in between: the
    // build is unproven, tried again on its next start and never trusted by itself.
    bool onTrial(std::string_view version) const;
    Status markOnTrial(std::string_view version) const;
    Status endTrial(std::string_view version) const;

    // A build folder lies inside the install: root/versions/<version>, a real
    // folder (no link) holding a regular executable.
    bool insideInstall(const Build& build) const;
    // The record verifies against the release key and is for this platform and game.
    bool vouches(const Receipt& receipt) const;
    // The verified receipt of an installed version, if any.
    std::optional<Receipt> receiptOf(std::string_view version) const;
    // The verified record of a version from any that names it: its receipt,
    // the pointer's signed record, the record of the highest signed version or the floor.
    std::optional<Receipt> recordOf(std::string_view version) const;
    // Every verified record kept here, in that order.
    std::vector<Receipt> verifiedRecords() const;
    Status saveReceipt(const Receipt& receipt) const;
    // The highest version a verified record says was installed here: the record
    // kept for it, the receipts, the pointer and the floor.
    std::optional<std::string> highestSigned() const;
    // Raises the record of the highest signed version and the floor.
    Status raiseHighestSigned(const Receipt& receipt) const;
    // The floor: the record of the highest signed version once more, beside the
    // data folder, so that removing the folder's records opens no way back.
    std::filesystem::path floorFile() const;
    // Checks a build's executable against the signed digest of its version's
    // verified record (looked up when the build carries none), and that it lies
    // inside the install; the seed, and a build of a version no record names,
    // pass unchecked.
    Status checkInstalled(const Build& build) const;
    // Moves a build folder out of "versions" so a verified one can take its place.
    Status setAside(std::string_view version) const;

    // Update (when no build is requested and no local game is set) and start
    // the game; defined with the update flow.
    Result<GameProcess> play(std::optional<Build> requested, std::optional<std::string> invite,
                             const StatusSink& sink) const;
};

extern const std::string_view kPlatform;
extern const std::string_view kPointerName;
// Folder of bad-build marks inside the data folder: one empty file per version.
inline constexpr std::string_view kBadFolder = "bad";
// Folder of trial marks: one empty file per version whose trial is under way.
inline constexpr std::string_view kTrialFolder = "trial";
// Folder of receipts, one per installed version; the record of the highest
// signed version; the folder that damaged or unverified builds are moved into.
inline constexpr std::string_view kReceiptFolder = "signed";
inline constexpr std::string_view kHighestSignedName = "highest-signed.json";
inline constexpr std::string_view kFloorName = "launcher-floor.json";
inline constexpr std::string_view kSetAsideFolder = "set-aside";
inline constexpr std::string_view kSeedVersion = "0.1.196";

std::optional<std::array<std::uint32_t, 3>> version_parts(std::string_view text);
// Negative, zero or positive as a is older, equal or newer than b; both valid.
int compareVersions(std::string_view a, std::string_view b);

// Pointer file text of a build; fails for a path that is not valid UTF-8.
Result<std::string> pointerJson(const Build& build);
std::optional<Build> parsePointer(std::string_view text);

// Per-user data folder: $XDG_DATA_HOME, else ~/.local/share.
std::optional<std::filesystem::path> userDataFolder();

}  // namespace tevak2::launcher
