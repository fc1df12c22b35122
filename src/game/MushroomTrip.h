#pragma once

// The mushroom trip. Declared with no effect until the side modes land.

#include <cstdint>

namespace tevak2 {

class MushroomTrip {
public:
    // The post-effect inputs of a trip; a staged trip keeps them for the first frames.
    struct Visuals {
        float intensity = 0.0f;
    };
    void reset() {}
    Visuals debugSimulate(float dose, bool down, uint32_t seed) { return {}; }
};

} // namespace tevak2
