#pragma once
// The launcher's one way to write a file: whole or not at all.
#include <filesystem>
#include <string_view>

#include "runtime/Error.h"

namespace tevak2::launcher {

// Writes all of `data` to `fd`, retrying short writes and interruptions; false
// with errno set on failure.
bool writeAll(int fd, std::string_view data);

// Writes `bytes` to a new temporary beside `file`, syncs it, renames it over
// `file` and syncs the folder. On any failure the old file is left as it was,
// the temporary is removed, and the error names what failed.
// The temporary is locked while it is written.
Status writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Removes from `folder` the temporaries of writers that were killed mid-write:
// files named as this writer names them, that no writer holds locked and that
// have not changed for a while. Only for folders the launcher alone writes to.
void removeStaleTemporaries(const std::filesystem::path& folder);

}  // namespace tevak2::launcher
