#pragma once
// Streams a build archive to a file under a size cap while proving its SHA-256.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Error.h"
#include "runtime/Http.h"

namespace tevak2::launcher {

inline constexpr std::uint64_t kDefaultDownloadCap = 2147483648ull;

// fd: an open, empty file; on success it holds the archive, positioned at its start.
// With `size` (the signed length) the archive must be exactly that long.
Status download(BodyReader body, int fd, std::string_view expected, std::uint64_t cap = kDefaultDownloadCap,
                std::optional<std::uint64_t> size = std::nullopt);

// Lower-case hexadecimal SHA-256 of a byte string (for fixtures and checks).
std::string sha256Hex(std::string_view bytes);
// The same of a regular file, read without following a link.
Result<std::string> fileSha256Hex(const std::filesystem::path& file);
// Two hexadecimal digests are equal, letters compared without case.
bool sameDigest(std::string_view a, std::string_view b);

}  // namespace tevak2::launcher
