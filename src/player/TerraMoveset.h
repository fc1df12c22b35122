#pragma once

// The Terra moveset. Declared with no effect until the movesets land: the
// state the controller hands over on a launch is kept, and nothing moves.

namespace tevak2 {

struct TerraMoveset {
    bool ducked = false;
    bool surfing = false;
    bool onGround = true;
    float speed = 0.0f;
    float peakY = 0.0f;
    float coyoteTimer = 0.0f;
};

} // namespace tevak2
