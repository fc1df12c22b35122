#pragma once
// Unpacks a verified build archive (ZIP or gzip tar) into an empty folder,
// refusing anything that could leave that folder, make links or special
// files, or blow up in count or size.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/Error.h"
#include "runtime/Runtime.h"

namespace tevak2::launcher {

struct UnpackLimits {
    std::uint32_t entryCap = 50000;
    std::uint64_t expansionBudget = 8589934592ull;
};

Result<std::filesystem::path> entry_path(std::string_view name);

// ZIP for Windows builds or when the URL (before any "?") ends with ".zip".
bool archiveIsZip(std::string_view platform, std::string_view url);

// fd: the archive, positioned at its start; destination: an existing empty folder.
// On success every written file and folder has been synced to storage.
Status unpack(int fd, const std::filesystem::path& destination, bool zip, const UnpackLimits& limits = {});

// The SHA-256 of the file `executable` at the archive's top, for the release
// tool that signs it (the archive is held whole in memory).
Result<std::string> executableSha256In(std::string_view archiveBytes, std::string_view executable);

}  // namespace tevak2::launcher
