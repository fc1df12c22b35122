#pragma once

// One clock for the whole process: the time-speed commands and the frame head
// change it, and fluid and fire add its offset to the wall times they are given.

#include <cstdint>

namespace tevak2 {

// World time under a time-speed factor. Main thread only.
struct WorldClock {
    struct Step {
        double previousWorldTime = 0.0;
        double worldTime = 0.0;
        double offset = 0.0;
        float scaledStep = 0.0f;
        int32_t subSteps = 0;      // 1..8 while the scaled step is above 0
        float subStepLength = 0.0f; // at most 0.05
        float playerStep = 0.0f;
    };

    static WorldClock& get();

    Step advance(double now, double rawDelta, float stepLength);

    float scale = 1.0f;
    bool affectPlayer = false;
    double offset = 0.0; // world time minus real time
};

} // namespace tevak2
