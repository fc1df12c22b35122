#pragma once

// The process-wide menu look. Declared with no effect until the menu kit lands.

namespace tevak2 {

class Texture;

namespace menukit {

inline void setDreamscape(const Texture& picture) {}
inline void setHand(const Texture& cursor) {}
inline void setCorvanelTiles(const Texture& dirt, const Texture& stone) {}

} // namespace menukit
} // namespace tevak2
