#pragma once

// What the world step reads of the client's frame, handed in each pass; a
// dedicated host fills it with its own values.

#include <cstdint>

namespace tevak2 {

struct WorldStepFacts {
    bool joined = false;        // a client of a host: the host runs the world
    int32_t renderDistance = 8; // the flora sweep's reach is capped by it
    int32_t frameCounter = 0;   // the fluid captures run on frame time
};

} // namespace tevak2
