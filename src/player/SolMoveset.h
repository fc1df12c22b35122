#pragma once

// The Sol moveset's actions and state. Declared with no effect until the
// movesets land: the state the controller hands over on a launch is kept, and
// nothing moves.

#include <cstdint>
#include <optional>
#include <string>

namespace tevak2 {

enum class SolAction : uint8_t {
    Idle = 0,
    Walk = 1,
    Run = 2,
    Skid = 3,
    Crouch = 4,
    Jump = 5,
    DoubleJump = 6,
    TripleJump = 7,
    LongJump = 8,
    Backflip = 9,
    SideFlip = 10,
    WallSlide = 11,
    WallKick = 12,
    Freefall = 13,
    Dive = 14,
    DiveSlide = 15,
    Rollout = 16,
    PoundSpin = 17,
    PoundFall = 18,
    PoundLand = 19,
    Punch1 = 20,
    Punch2 = 21,
    Kick = 22,
    Hurt = 23,
    Ride = 24,
    BirdLift = 25,
    BirdGlide = 26,
    COUNT = 27,
};

inline std::optional<SolAction> solActionFromName(const std::string& name)
{
    return std::nullopt;
}

struct SolMoveset {
    struct Pose {};
    static Pose poseFor(SolAction action) { return {}; }

    bool entered = false; // set up for this stay in a Sol mode
    bool launched = false;
    SolAction action = SolAction::Idle;
    float actionTime = 0.0f;
    float coyoteTimer = 0.0f;
    bool onGround = true;
    float forwardSpeed = 0.0f;
    float facingYaw = -90.0f;
};

} // namespace tevak2
