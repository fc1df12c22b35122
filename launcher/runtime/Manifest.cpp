#include "runtime/Manifest.h"

#include <cstdlib>
#include <optional>

#include "runtime/Json.h"
#include "runtime/Signature.h"
#include "runtime/Text.h"

#ifndef TEVAK2_LINK_SERVICE
#define TEVAK2_LINK_SERVICE "https://links.tevak2.invalid"
#endif

namespace tevak2::launcher {

namespace {

constexpr std::string_view kManifestMembers[] = {"version", "platform", "url", "sha256", "executable"};
constexpr std::string_view kSignatureMember[] = {"signature"};
constexpr std::string_view kSizeMember[] = {"size"};

bool isHexDigest(std::string_view s) {
    if (s.size() != 64) return false;
    for (const char c : s) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

// Plain decimal without a sign or leading zeros, so one size has one text.
std::optional<std::uint64_t> sizeOf(std::string_view s) {
    if (s.empty() || s.size() > 19 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    std::uint64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return v;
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

    // Nothing of the manifest is believed before its signature is.
    static constexpr RecordShape kSignatureShape{"struct Manifest", kSignatureMember};
    Result<std::vector<std::string>> signature = readStringRecord(text, kSignatureShape);
    if (!signature) return makeError("The update manifest is not signed");
    static constexpr RecordShape kSizeShape{"struct Manifest", kSizeMember};
    Result<std::vector<std::string>> size = readStringRecord(text, kSizeShape);
    if (!size) return makeError("Invalid update manifest", size.error().message);
    Result<ReleaseKey> key = releaseKeyFor(runtime);
    if (!key) return key.error();
    const std::string signedValues[] = {f[0], f[1], f[2], f[3], size.value()[0], f[4]};
    if (!signatureMatches(key.value(), signedBytes(signedValues), signature.value()[0]))
        return makeError("The update manifest's signature does not match the release key");

    Manifest m{std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4]), 0,
               std::move(signature.value()[0])};
    if (!version_parts(m.version)) return makeError("Invalid update version");
    if (m.platform != runtime.platform) return makeError("The update is for another platform");
    if (m.executable != runtime.executable) return makeError("Unexpected game executable in the update manifest");
    if (!isHexDigest(m.sha256)) return makeError("Invalid update checksum");
    const std::optional<std::uint64_t> bytes = sizeOf(size.value()[0]);
    if (!bytes) return makeError("Invalid update size");
    m.size = *bytes;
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
