#pragma once

// The single audio object: the playback device and its mixer. Declared with no
// effect until audio lands: no device is opened and nothing plays.

#include <cstdint>

namespace tevak2 {

class AudioManager {
public:
    bool init() { return false; }
    void shutdown() {}
    void playMenuMusic(int bootShell) {}
    void playDimensionMusic(uint32_t seed, uint8_t dim, bool flag, uint8_t biome) {}
};

} // namespace tevak2
