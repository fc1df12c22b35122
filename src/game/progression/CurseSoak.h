#pragma once

// The rabbit curse's soak: how long a player must stand in blood before it
// takes hold. Out of the blood the soak drains slowly.

namespace tevak2 {

inline constexpr float kCurseSoakSeconds = 3.5f;

struct CurseSoak {
    float soak = 0.0f; // seconds of blood soaked up

    // True on the step the curse takes hold; an immune player never soaks.
    bool tick(bool standing, float dt, bool immune);
};

} // namespace tevak2
