#pragma once

// The world folders inside the saves folder. Main thread only.

#include <string>

namespace tevak2 {

// Removes a world folder that lies directly inside the saves folder, never
// following a symbolic link; false with the reason otherwise.
bool deleteWorldFolder(const std::string& savesFolder, const std::string& folder, std::string& error);

} // namespace tevak2
