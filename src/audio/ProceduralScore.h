#pragma once

// Music composed while it plays. Declared with no effect until the score lands.

#include <cstdint>

namespace tevak2 {

class ProceduralScore {
public:
    // The place music is chosen for.
    struct Context {
        uint32_t seed = 1;
        uint8_t dimension = 0;
        uint8_t biome = 0xFF; // 0xFF: none
        bool dream = false;
        bool menu = false;
        bool combat = false;
    };
};

} // namespace tevak2
