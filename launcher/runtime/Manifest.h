#pragma once
// The release manifest: which build is the newest for this platform, signed
// by the release key over every member that says what to install.
#include <cstdint>
#include <string>

#include "runtime/Error.h"
#include "runtime/Http.h"
#include "runtime/Receipt.h"
#include "runtime/Runtime.h"

namespace tevak2::launcher {

struct Manifest {
    std::string version;
    std::string platform;
    std::string url;
    std::string sha256;
    std::string executable;
    // The archive's length in bytes; the download must be exactly this long.
    std::uint64_t size = 0;
    std::string signature;  // 128 hexadecimal digits
    // The unpacked game executable's digest and its own signature; both empty
    // in a manifest of the first form, which signs the archive alone.
    std::string executableSha256 = {};
    std::string executableSignature = {};
};

inline constexpr size_t kManifestMaxBytes = 65536;

// TEVAK2_UPDATE_MANIFEST when set to UTF-8, else the link service's release path.
std::string manifestUrl(const Runtime& runtime);
// Reads and checks a manifest document (the checks after the transfer): its
// form, then its signature, then its members.
Result<Manifest> parseManifest(std::string_view text, const Runtime& runtime);
Result<Manifest> fetch_manifest(HttpClient& client, const Runtime& runtime);

// The manifest's signed record, with the executable digest the install found
// when the manifest signed none.
Receipt receiptOf(const Manifest& m, std::string_view executableSha256);

}  // namespace tevak2::launcher
