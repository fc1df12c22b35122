#pragma once

// The start-up shells. Declared with no effect until the boot shells land.

#include <string>
#include <vector>

namespace tevak2 {

class Texture;

namespace whitespace {
inline void setArt(const std::vector<const Texture*>& art) {}
} // namespace whitespace

namespace orbital {
inline void setTracks(const std::vector<std::string>& numberedTitles) {}
} // namespace orbital

} // namespace tevak2
