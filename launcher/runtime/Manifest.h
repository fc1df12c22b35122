#pragma once
// The release manifest: which build is the newest for this platform.
#include <string>

#include "runtime/Error.h"
#include "runtime/Http.h"
#include "runtime/Runtime.h"

namespace tevak2::launcher {

struct Manifest {
    std::string version;
    std::string platform;
    std::string url;
    std::string sha256;
    std::string executable;
};

inline constexpr size_t kManifestMaxBytes = 65536;

// TEVAK2_UPDATE_MANIFEST when set to UTF-8, else the link service's release path.
std::string manifestUrl(const Runtime& runtime);
// Reads and checks a manifest document (the checks after the transfer).
Result<Manifest> parseManifest(std::string_view text, const Runtime& runtime);
Result<Manifest> fetch_manifest(HttpClient& client, const Runtime& runtime);

}  // namespace tevak2::launcher
