#pragma once

// The Ultra mode's fast first-person combat moveset: direct velocity running,
// a slide, three dash charges with invulnerability, a slam whose height can be
// stored into the next jump, long jumps out of slides, wall jumps, a punch
// that opens a parry window, and a whiplash pull. Moves earn style points
// that decay when the player stops scoring; the points give ranks from D to
// UNSTOPPABLE. A plain state record: the controller fills an UltraInput,
// update moves the player, and the UltraStepOut tells what happened; hits,
// parries and sounds are the controller's. Main thread only.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

namespace Physics {
struct MoveContext;
}

class World;
struct Player;

enum class UltraAction : uint8_t {
    Idle = 0,
    Walk = 1,
    Run = 2,
    Slide = 3,
    Dash = 4,
    Jump = 5,
    LongJump = 6,
    WallJump = 7,
    Slam = 8,
    SlamLand = 9,
    Punch = 10,
    Parry = 11,
    Whiplash = 12,
    COUNT = 13, // in a step report: no action entered
};

enum class UltraRank : uint8_t { None = 0, D = 1, C = 2, B = 3, A = 4, S = 5, SS = 6, SSS = 7, Ultra = 8 };

enum class UltraStyleEvent : uint8_t {
    Punch = 0,
    Parry = 1,
    Slam = 2,
    Dash = 3,
    Slide = 4,
    LongJump = 5,
    Whiplash = 6,
    Reserved = 7,
    Kill = 8,
    BossKill = 9,
};

const char* ultraActionName(UltraAction a);
UltraAction ultraActionFromName(const char* name);
bool ultraActionAerial(UltraAction a);
bool ultraActionOffensive(UltraAction a);
// "D" .. "SSS", "UNSTOPPABLE"; "" outside 1..8.
const char* ultraRankName(UltraRank r);
UltraRank ultraRankFromName(const char* name);
UltraRank ultraRankFromStyle(float style);
int32_t ultraStylePoints(UltraStyleEvent e);
// Style loses 22 per second once 1.4 s have passed without an award; never below 0.
float ultraStyleAfterDecay(float style, float idleSeconds, float dt);

struct UltraInput {
    glm::vec2 move{0.0f}; // camera-relative: x right, y forward
    float cameraYawDeg = 0.0f;
    float cameraPitchDeg = 0.0f;
    bool jumpHeld = false;
    bool jumpPressed = false;
    bool crouchHeld = false;    // slide on the ground
    bool crouchPressed = false; // slam in the air
    bool dashPressed = false;
    bool punchPressed = false;
    bool whiplashPressed = false; // only while a creature is within the whiplash's reach
    glm::vec3 whiplashPoint{0.0f};
    // The holes and portal record the body's moves pass through; null: the plain world.
    const Physics::MoveContext* moves = nullptr;
};

struct UltraStepOut {
    bool attackFrame = false;
    float breakPower = 0.0f;
    float damage = 0.0f;
    float meleeReach = 0.0f;
    bool slamImpact = false;
    bool parryWindow = false; // a punch started: look for a projectile to parry
    bool dashStarted = false;
    bool whiplashFired = false;
    bool landed = false;
    float fallDistance = 0.0f;
    bool landSafe = false;
    UltraAction newAction = UltraAction::COUNT;
    UltraRank rankBefore = UltraRank::None;
    UltraRank rankAfter = UltraRank::None;
    bool styleAwarded = false;
    UltraStyleEvent styleEvent = UltraStyleEvent::Punch;
};

struct UltraMoveset {
    static constexpr float kWalkSpeed = 5.4f;
    static constexpr float kRunSpeed = 9.2f;
    static constexpr float kSlideMin = 6.4f;
    static constexpr float kSlideCap = 14.0f;
    static constexpr float kDashSpeed = 26.0f;
    static constexpr float kDashTime = 0.18f;
    static constexpr int32_t kDashCharges = 3;
    static constexpr float kDashRecharge = 0.95f;
    static constexpr float kJump = 10.4f;
    static constexpr float kLongJumpSpeed = 17.5f;
    static constexpr float kLongJumpUp = 8.8f;
    static constexpr float kWallJumpOut = 10.5f;
    static constexpr float kWallJumpUp = 9.6f;
    static constexpr float kSlamSpeed = 38.0f;
    static constexpr float kSlamPower = 8.0f;
    static constexpr float kSlamStorageMax = 12.0f;
    static constexpr float kPunchPower = 2.2f;
    static constexpr float kPunchDamage = 4.0f;
    static constexpr float kStyleDecayDelay = 1.4f;
    static constexpr float kStyleDecayPerSec = 22.0f;
    static constexpr float kRankD = 20.0f;
    static constexpr float kRankC = 50.0f;
    static constexpr float kRankB = 90.0f;
    static constexpr float kRankA = 150.0f;
    static constexpr float kRankS = 230.0f;
    static constexpr float kRankSS = 330.0f;
    static constexpr float kRankSSS = 460.0f;
    static constexpr float kRankU = 620.0f;

    bool launched = false; // momentum carried in from a launch
    UltraAction action = UltraAction::Idle;
    float actionTime = 0.0f;
    float coyoteTimer = 0.0f;
    float wallTimer = 0.0f;
    glm::vec3 wallNormal{0.0f};
    float dashTimer = 0.0f;
    int32_t dashCharges = kDashCharges;
    float dashRecharge = 0.0f;
    float style = 0.0f;
    float styleIdle = 0.0f; // seconds since the last award
    UltraStyleEvent lastStyleEvent = UltraStyleEvent::Punch;
    bool attackEmitted = false;
    bool onGround = true;
    bool crouched = false; // the short hull is in use
    float peakY = 0.0f;
    float slamStartY = 0.0f;
    float slamStorage = 0.0f; // height bonus for the next jump
    bool slamStoreArmed = false;
    float slideStyleCooldown = 0.0f;

    static bool parryCone(const glm::vec3& eye, const glm::vec3& look, const glm::vec3& projectile,
                          const glm::vec3& projectileVel, float range = 4.6f, float cosMin = 0.45f);

    void reset() { *this = UltraMoveset{}; }
    void park();
    void enter(UltraAction a, UltraStepOut& out);
    void confirmParry();
    void awardKill(bool boss);
    void debugSetStyle(float value);
    void syncPlayer(Player& p) const;
    UltraRank rank() const { return ultraRankFromStyle(style); }

    // For the first-person hands and camera.
    float punchSwing() const;
    float slideLean() const;
    float dashKick() const;
    float cameraRollDeg() const;

    UltraStepOut update(Player& p, World& world, const UltraInput& in, float dt, float gravity);
    // The hull: short while crouched, sliding or slamming, or under a low ceiling.
    void applyStance(Player& p, const Physics::MoveContext& moves);

private:
    struct Frame;
    void award(UltraStyleEvent e, UltraStepOut& out);
    void award(UltraStyleEvent e, float points, UltraStepOut& out);
    void actions(Player& p, const UltraInput& in, Frame& f, UltraStepOut& out);
    void jumpPress(Player& p, const UltraInput& in, Frame& f, UltraStepOut& out);
    void horizontal(Player& p, const UltraInput& in, Frame& f, UltraStepOut& out);
    void vertical(Player& p, const UltraInput& in, Frame& f, UltraStepOut& out);
    void move(Player& p, World& world, const UltraInput& in, Frame& f, UltraStepOut& out);
};

} // namespace tevak2
