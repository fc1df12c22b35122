#pragma once
// Release signatures: a manifest is believed only when its Ed25519 signature
// over the signed bytes verifies against the release key the launcher holds.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/Error.h"

namespace tevak2::launcher {

struct Runtime;

using ReleaseKey = std::array<unsigned char, 32>;

inline constexpr size_t kSignatureHexChars = 128;
// Replaces the built-in key for a private release channel (64 hexadecimal digits).
inline constexpr const char* kReleaseKeyVariable = "TEVAK2_UPDATE_PUBLIC_KEY";

// The members a signature covers, in this order.
inline constexpr std::string_view kSignedMembers[] = {"version", "platform", "url", "sha256", "size", "executable"};

// The members the executable's signature covers: the release's and the digest
// of the game executable it unpacks to, so the installed file can be checked.
inline constexpr std::string_view kExecutableSignedMembers[] = {"version", "platform", "url",       "sha256",
                                                                "size",    "executable", "executable_sha256"};

// Each member as name, length and value on a line of its own behind a fixed
// first line, so no two manifests share their signed bytes.
std::string signedBytes(std::span<const std::string> values);
std::string executableSignedBytes(std::span<const std::string> values);

std::optional<ReleaseKey> parseReleaseKey(std::string_view hex);
ReleaseKey builtinReleaseKey();
// The key setting when it is set, else the runtime's own (a test's) or the built-in one.
Result<ReleaseKey> releaseKeyFor(const Runtime& runtime);

bool signatureMatches(const ReleaseKey& key, std::string_view message, std::string_view signatureHex);

struct Receipt;
// The release signature verifies, and the executable's too when there is one.
bool receiptVouched(const Receipt& r, const ReleaseKey& key);
// The executable's digest is one the release key signed.
bool executableVouched(const Receipt& r, const ReleaseKey& key);

std::string hexOf(std::span<const unsigned char> bytes);
// Bytes of an even-length hexadecimal text, either case; nothing for anything else.
std::optional<std::string> bytesOfHex(std::string_view hex);

}  // namespace tevak2::launcher
