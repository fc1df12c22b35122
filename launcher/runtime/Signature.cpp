/*
 * Builds the exact bytes a release signature covers and checks Ed25519 signatures over them with
 * libsodium. Both receipt checks end in signatureMatches, where a wrong length, bad hexadecimal
 * digits and a library that cannot start all count as no match. The key is chosen separately by
 * releaseKeyFor and handed in, so the checks themselves depend on their arguments alone.
 */
#include "runtime/Signature.h"

#include <sodium.h>

#include <cstdlib>

#include "runtime/Receipt.h"
#include "runtime/Runtime.h"

#ifndef TEVAK2_RELEASE_PUBLIC_KEY
#error "TEVAK2_RELEASE_PUBLIC_KEY names the release channel's public key"
#endif

namespace tevak2::launcher {

namespace {

// The two headers differ so that a signature made for one kind of text never matches the other.
// Changing either one voids the signatures already made over it.
constexpr std::string_view kSignedHeader = "tevak2 release manifest 1\n";
constexpr std::string_view kExecutableHeader = "tevak2 release executable 1\n";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string linesOf(std::string_view header, std::span<const std::string_view> names,
                    std::span<const std::string> values) {
    std::string out(header);
    // Stops at the shorter list, so a missing value leaves its line out instead of failing.
    for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
        out += names[i];
        out += ' ';
        // The length is in bytes: version 0.1.196 becomes "version 7 0.1.196". With it, a newline
        // inside a value cannot pass for the start of another member.
        out += std::to_string(values[i].size());
        out += ' ';
        out += values[i];
        out += '\n';
    }
    return out;
}

}  // namespace

std::string signedBytes(std::span<const std::string> values) {
    return linesOf(kSignedHeader, kSignedMembers, values);
}

std::string executableSignedBytes(std::span<const std::string> values) {
    return linesOf(kExecutableHeader, kExecutableSignedMembers, values);
}

bool receiptVouched(const Receipt& r, const ReleaseKey& key) {
    if (!signatureMatches(key, releaseBytes(r), r.signature)) return false;
    // A receipt without an executable signature passes here but fails executableVouched, so only
    // the latter vouches for the executable's digest.
    return r.executableSignature.empty() || executableVouched(r, key);
}

bool executableVouched(const Receipt& r, const ReleaseKey& key) {
    return !r.executableSignature.empty() && signatureMatches(key, executableBytes(r), r.executableSignature);
}

std::string hexOf(std::span<const unsigned char> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (const unsigned char b : bytes) {
        s += kHex[b >> 4];
        s += kHex[b & 15];
    }
    return s;
}

std::optional<std::string> bytesOfHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out(hex.size() / 2, '\0');
    for (size_t i = 0; i < out.size(); ++i) {
        const int hi = hexValue(hex[2 * i]), lo = hexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // For "7f" this is 7 * 16 + 15 = 127.
        out[i] = static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::optional<ReleaseKey> parseReleaseKey(std::string_view hex) {
    const std::optional<std::string> bytes = bytesOfHex(hex);
    if (!bytes || bytes->size() != crypto_sign_PUBLICKEYBYTES) return std::nullopt;
    ReleaseKey key{};
    std::copy(bytes->begin(), bytes->end(), reinterpret_cast<char*>(key.data()));
    return key;
}

ReleaseKey builtinReleaseKey() {
    static const ReleaseKey key = parseReleaseKey(TEVAK2_RELEASE_PUBLIC_KEY).value_or(ReleaseKey{});
    return key;
}

Result<ReleaseKey> releaseKeyFor(const Runtime& runtime) {
    if (const char* setting = std::getenv(kReleaseKeyVariable)) {
        // A setting that is present but malformed, even empty, is an error; falling back to
        // another key would hide the mistake.
        if (std::optional<ReleaseKey> key = parseReleaseKey(setting)) return *key;
        return makeError(std::string(kReleaseKeyVariable) + " is not a release key (64 hexadecimal digits)");
    }
    if (runtime.releaseKey) return *runtime.releaseKey;
    return builtinReleaseKey();
}

bool signatureMatches(const ReleaseKey& key, std::string_view message, std::string_view signatureHex) {
    if (signatureHex.size() != kSignatureHexChars) return false;
    const std::optional<std::string> sig = bytesOfHex(signatureHex);
    if (!sig || sig->size() != crypto_sign_BYTES) return false;
    // sodium_init may be called again and then returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig->data()),
                                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                       key.data()) == 0;
}

}  // namespace tevak2::launcher
