/*
 * Finds, downloads and vets the manifest that says which build to install. fetch_manifest collects
 * a bounded body and hands it to parseManifest, which reads the same text several times with
 * different shapes and checks the signature before it interprets a value. receiptOf turns an
 * accepted manifest into the record that the executable's signature is checked against here and
 * that an install saves later.
 */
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

// The order fixes the indexes f[0] to f[4] in parseManifest.
constexpr std::string_view kManifestMembers[] = {"version", "platform", "url", "sha256", "executable"};
// These members have shapes of their own because a shape requires every name it lists; read apart,
// each absence gets its own outcome.
constexpr std::string_view kSignatureMember[] = {"signature"};
constexpr std::string_view kSizeMember[] = {"size"};
constexpr std::string_view kExecutableDigestMember[] = {"executable_sha256"};
constexpr std::string_view kExecutableSignatureMember[] = {"executable_signature"};

// A missing member, a repeated one and one that is not a string all give nullopt.
std::optional<std::string> optionalMember(std::string_view text, std::span<const std::string_view> member) {
    Result<std::vector<std::string>> v = readStringRecord(text, RecordShape{"struct Manifest", member});
    if (!v) return std::nullopt;
    return std::move(v.value()[0]);
}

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
    // Nineteen digits at most keep the sum below from overflowing: 9999999999999999999 still fits
    // in 64 bits. "0" is accepted, "007" is not.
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
    // A value that is not UTF-8 is ignored and the default address is used.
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
    // This read also rules out the array form: an array long enough for the five members above is
    // too long for a shape of one.
    Result<std::vector<std::string>> signature = readStringRecord(text, kSignatureShape);
    if (!signature) return makeError("The update manifest is not signed");
    static constexpr RecordShape kSizeShape{"struct Manifest", kSizeMember};
    Result<std::vector<std::string>> size = readStringRecord(text, kSizeShape);
    if (!size) return makeError("Invalid update manifest", size.error().message);
    Result<ReleaseKey> key = releaseKeyFor(runtime);
    if (!key) return key.error();
    // The signed order differs from the member order: size stands before executable. It is signed
    // as its original text, so it goes in before being converted to a number.
    const std::string signedValues[] = {f[0], f[1], f[2], f[3], size.value()[0], f[4]};
    if (!signatureMatches(key.value(), signedBytes(signedValues), signature.value()[0]))
        return makeError("The update manifest's signature does not match the release key");

    // Moves the strings out of f, so it has to follow the signature check that reads them.
    Manifest m{std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4]), 0,
               std::move(signature.value()[0])};
    if (!version_parts(m.version)) return makeError("Invalid update version");
    // A genuine signature does not settle this: a manifest signed for another platform can match
    // the key too.
    if (m.platform != runtime.platform) return makeError("The update is for another platform");
    if (m.executable != runtime.executable) return makeError("Unexpected game executable in the update manifest");
    if (!isHexDigest(m.sha256)) return makeError("Invalid update checksum");
    const std::optional<std::uint64_t> bytes = sizeOf(size.value()[0]);
    if (!bytes) return makeError("Invalid update size");
    m.size = *bytes;

    std::optional<std::string> exeDigest = optionalMember(text, kExecutableDigestMember);
    std::optional<std::string> exeSignature = optionalMember(text, kExecutableSignatureMember);
    // With neither member the manifest signs the archive alone, and both fields stay empty.
    if (!exeDigest && !exeSignature) return m;
    // One member without the other is an error, not a fall back to the first form.
    if (!exeDigest || !exeSignature || !isHexDigest(*exeDigest))
        return makeError("Invalid game executable checksum in the update manifest");
    m.executableSha256 = std::move(*exeDigest);
    m.executableSignature = std::move(*exeSignature);
    // receiptOf reads the size and the executable signature from m, so both must be set by now.
    if (!executableVouched(receiptOf(m, m.executableSha256), key.value()))
        return makeError("The update manifest's executable signature does not match the release key");
    return m;
}

// sizeOf admits only plain decimals without leading zeros, so to_string gives back exactly the
// text that was signed. The digest is a parameter because the manifest may carry none.
Receipt receiptOf(const Manifest& m, std::string_view executableSha256) {
    return Receipt{m.version,     m.platform, m.url, m.sha256, std::to_string(m.size), m.executable, m.signature,
                   std::string(executableSha256), m.executableSignature};
}

Result<Manifest> fetch_manifest(HttpClient& client, const Runtime& runtime) {
    Result<Response> response = get(client, manifestUrl(runtime));
    if (!response) return response.error();
    BodyReader body = std::move(response.value().body);

    std::string text;
    char buf[16384];
    while (text.size() <= kManifestMaxBytes) {
        // Reads up to one byte past the limit to tell a full manifest from an oversized one. At
        // 65530 bytes it asks for 7; a body of exactly 65536 then ends with a read of 0 and
        // passes, while 65537 is refused below.
        const size_t want = std::min(sizeof buf, kManifestMaxBytes + 1 - text.size());
        Result<size_t> n = body.read(buf, want);
        if (!n) return n.error();
        if (n.value() == 0) break;
        text.append(buf, n.value());
    }
    // Lets go of the connection before the parsing and signature work starts.
    body.release();
    if (text.size() > kManifestMaxBytes) return makeError("The update manifest is too large");
    return parseManifest(text, runtime);
}

}  // namespace tevak2::launcher
