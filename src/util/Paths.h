#pragma once

#include <string>

namespace tevak2::paths {

// Creates the directory and any missing parents; logs and returns false on failure.
bool ensureDir(const std::string& path);

} // namespace tevak2::paths
