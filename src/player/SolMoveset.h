#pragma once

// The acrobatic third-person moveset of the Sol modes: camera-relative running
// with its own facing and a signed forward speed, three chained jumps, long
// jumps (a backwards one compounds its speed on every repeat), backflips and
// side flips, wall slides and kicks, dives into belly slides, rollouts, a
// ground pound, a three-hit punch combo, riding, and a lift and glide from a
// carried bird. A plain state record: once per frame the controller fills a
// SolInput, update moves the player through the world, and the SolStepOut
// tells what happened; the moveset itself breaks and plays nothing.
// Main thread only.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

namespace Physics {
struct MoveContext;
}

class World;
struct Player;
enum class GameMode : int32_t;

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
    COUNT = 27, // in a step report: no action entered
};

// "IDLE", "LONG JUMP", ...; "?" beyond the 27 actions.
const char* solActionName(SolAction a);
// Spaces, hyphens and underscores dropped and case ignored; COUNT for no match or null.
SolAction solActionFromName(const char* name);
bool solActionAerial(SolAction a);
bool solActionOffensive(SolAction a);
// A degree value wrapped into [-180, 180).
float solWrap(float deg);

// Per-mode scaling, refreshed every tick by the controller.
struct SolTuning {
    float speed = 1.0f;   // horizontal speeds and accelerations
    float jump = 1.0f;    // launch velocities and fall caps
    float gravity = 1.0f; // of the gravity passed in
    float size = 1.0f;    // reaches and the step-up height
};

inline constexpr float kSolQuorrinGravity = 0.45f;

SolTuning solTuningFor(GameMode mode, float scale);

struct SolInput {
    glm::vec2 move{0.0f}; // camera-relative: x right, y forward, each -1..1
    float cameraYawDeg = 0.0f;
    bool jumpHeld = false;
    bool jumpPressed = false;
    bool crouchHeld = false;
    bool crouchPressed = false;
    bool attackPressed = false;
    // The holes and portal record the body's moves pass through; null: the plain world.
    const Physics::MoveContext* moves = nullptr;
};

struct SolStepOut {
    bool attackFrame = false;
    float breakPower = 0.0f;
    float damage = 0.0f;
    float meleeReach = 0.0f; // a radius for the ground pound
    bool poundImpact = false;
    bool bljLaunch = false; // a long jump launched from a backwards speed
    bool landed = false;
    float fallDistance = 0.0f;
    bool landSafe = false;
    SolAction newAction = SolAction::COUNT;
};

// The avatar's skeleton pose for the third-person skin: the whole body turns
// about a pivot above the feet, each limb about its shoulder or hip. Angles in
// degrees; limb pitch is positive forward, splay positive away from the torso.
struct SolPose {
    float bodyPitchDeg = 0.0f;
    float bodyRollDeg = 0.0f;
    float bodyYawDeg = 0.0f;
    float bodyLiftY = 0.0f; // blocks
    float headPitchDeg = 0.0f;
    float headYawDeg = 0.0f;
    float armRPitchDeg = 0.0f;
    float armLPitchDeg = 0.0f;
    float armRSplayDeg = 0.0f;
    float armLSplayDeg = 0.0f;
    float legRPitchDeg = 0.0f;
    float legLPitchDeg = 0.0f;
    float legRSplayDeg = 0.0f;
    float legLSplayDeg = 0.0f;
};

struct SolMoveset {
    static constexpr float kWalkSpeed = 4.6f;
    static constexpr float kRunSpeed = 9.0f;
    static constexpr float kJump1 = 10.6f;
    static constexpr float kJump2 = 12.4f;
    static constexpr float kJump3 = 15.4f;
    static constexpr float kLongJumpMul = 1.5f;
    static constexpr float kLongJumpCap = 22.0f;
    static constexpr float kLongJumpMin = 13.0f;
    static constexpr float kBljSpeedCap = 200.0f;
    static constexpr float kLongJumpUp = 7.6f;
    static constexpr float kBackflipUp = 15.2f;
    static constexpr float kSideFlipUp = 14.2f;
    static constexpr float kDiveBoost = 6.0f;
    static constexpr float kDivePower = 3.0f;
    static constexpr float kRolloutUp = 9.4f;
    static constexpr float kPoundFallSpeed = 36.0f;
    static constexpr float kPoundPower = 9.0f;
    static constexpr float kPoundRadius = 3.0f;
    static constexpr float kPunchPower = 2.2f;
    static constexpr float kKickPower = 4.4f;
    static constexpr float kPunchDamage = 3.0f;
    static constexpr int32_t kWallKicksPerAir = 4;
    static constexpr float kBirdLiftTime = 5.0f;
    static constexpr float kBirdGlideFall = 2.2f;
    static constexpr float kGrabReach = 3.4f;
    static constexpr float kCamPitchMin = -40.0f;
    static constexpr float kCamPitchMax = 16.0f;
    static constexpr float kCamRest = -13.0f;

    struct CamState {
        float yawDeg = 0.0f;
        float pitchDeg = 0.0f;
        float idleSeconds = 0.0f; // without camera input
    };

    bool launched = false; // carries momentum it was launched with
    SolTuning tuning;
    SolAction action = SolAction::Idle;
    float actionTime = 0.0f;
    float facingYaw = 0.0f; // the body moves along (cos, sin) of it in x-z
    float forwardSpeed = 0.0f; // signed, along the facing
    float animPhase = 0.0f;
    float spinDeg = 0.0f;
    int32_t jumpChain = 0; // 1 after a single jump, 2 after a double
    float jumpChainTimer = 0.0f;
    float coyoteTimer = 0.0f;
    float wallTimer = 0.0f;
    glm::vec3 wallNormal{0.0f};     // out of the wall
    glm::vec3 lastKickNormal{0.0f}; // this air time
    int32_t wallKicks = 0;
    int32_t punchCombo = 0;
    float punchComboTimer = 0.0f;
    bool attackEmitted = false;
    bool onGround = true;
    bool holdingBird = false;
    float birdLiftLeft = 0.0f;
    float peakY = 0.0f;
    bool entered = false; // set up for this stay in a Sol mode; reset leaves it

    void reset(float yawDeg);
    void park(bool riding);
    // A carried bird: the lift time starts full when a bird is first taken.
    void holdBird();
    void releaseBird();
    void enter(SolAction a, SolStepOut& out);
    // The long-jump speed rule on the current speed; whether it was backwards.
    bool applyLongJumpSpeed();
    static bool wallKickAllowed(const glm::vec3& wall, const glm::vec3& lastKick, int kicks, float vy);
    static CamState stepCamera(CamState c, float facingYawDeg, float speed, bool cameraInput, float dt);
    SolStepOut update(Player& p, World& world, const SolInput& in, float dt, float gravity);

    // The magnitude of a backwards speed, else 0.
    float bljSpeed() const { return forwardSpeed < 0.0f ? -forwardSpeed : 0.0f; }
    SolPose pose() const
    {
        return poseFor(action, actionTime, forwardSpeed < 0.0f ? -forwardSpeed : forwardSpeed, animPhase, spinDeg);
    }
    // The pose of an action t seconds in, at a forward speed, walk-cycle clock
    // and flip spin angle; the rest pose for an unknown action.
    static SolPose poseFor(SolAction a, float t, float speed, float phase, float angle);

private:
    struct Frame;
    void jumpPress(Player& p, const SolInput& in, Frame& f, SolStepOut& out);
    bool horizontalControl(const SolInput& in, Frame& f, SolStepOut& out);
    void verticalMotion(Player& p, const SolInput& in, Frame& f, SolStepOut& out);
    void landing(Player& p, World& world, const SolInput& in, Frame& f, SolStepOut& out);
};

} // namespace tevak2
