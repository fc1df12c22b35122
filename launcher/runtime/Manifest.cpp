#include "runtime/Manifest.h"

#include <cstdlib>

#include "runtime/Json.h"
#include "runtime/Text.h"

#ifndef TEVAK2_LINK_SERVICE
#define TEVAK2_LINK_SERVICE "https://links.tevak2.invalid"
#endif

namespace tevak2::launcher {

namespace {

constexpr std::string_view kManifestMembers[] = {"version", "platform", "url", "sha256", "executable"};

bool isHexDigest(std::string_view s) {
    if (s.size() != 64) return false;
    for (const char c : s) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

}  // namespace

std::string manifestUrl(const Runtime& runtime) {
    if (const char* env = std::getenv("TEVAK2_UPDATE_MANIFEST"); env && validUtf8(env)) return env;
    return std::string(TEVAK2_LINK_SERVICE) + "/release" + "/" + runtime.platform + "-manifest.json";
}

Result<Manifest> parseManifest(std::string_view text, const Runtime& runtime) {
    static constexpr RecordShape kShape{"struct Manifest", kManifestMembers};
    Result<std::vector<std::string>> fields = readStringRecord(text, kShape);
    if (!fields) return makeError("Invalid update manifest", fields.error().message);
    std::vector<std::string>& f = fields.value();
    Manifest m{std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4])};
    if (!version_parts(m.version)) return makeError("Invalid update version");
    if (m.platform != runtime.platform) return makeError("The update is for another platform");
    if (m.executable != runtime.executable) return makeError("Unexpected game executable in the update manifest");
    if (!isHexDigest(m.sha256)) return makeError("Invalid update checksum");
    return m;
}

Result<Manifest> fetch_manifest(HttpClient& client, const Runtime& runtime) {
    Result<Response> response = get(client, manifestUrl(runtime));
    if (!response) return response.error();
    BodyReader body = std::move(response.value().body);

    std::string text;
    char buf[16384];
    while (text.size() <= kManifestMaxBytes) {
        const size_t want = std::min(sizeof buf, kManifestMaxBytes + 1 - text.size());
        Result<size_t> n = body.read(buf, want);
        if (!n) return n.error();
        if (n.value() == 0) break;
        text.append(buf, n.value());
    }
    body.release();
    if (text.size() > kManifestMaxBytes) return makeError("The update manifest is too large");
    return parseManifest(text, runtime);
}

}  // namespace tevak2::launcher
