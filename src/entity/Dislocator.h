#pragma once

// The cervical dislocator: a two-round pump gun that throws a fan of blood
// globs and reloads by pulling its vial out and plugging it back in. Its
// state machine, spring-driven view-model motion, glob fan, damage, camera
// kick and first-person pose are pure functions of their arguments.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

inline constexpr int32_t kDislocatorCapacity = 2;
inline constexpr int32_t kDislocatorGlobs = 7;
inline constexpr float kDislocatorRange = 30.0f;
inline constexpr float kDislocatorReloadTime = 2.9f;
// A mob's reload after both rounds, longer than a player's.
inline constexpr float kDislocatorMobReloadTime = 4.8f;

enum class DislocatorPhase : uint8_t { Draw = 0, Idle = 1, Fire = 2, Cycle = 3, Reload = 4, Inspect = 5 };

struct DislocatorState {
    DislocatorPhase phase = DislocatorPhase::Idle;
    float phaseTime = 0.0f;
    int32_t loaded = kDislocatorCapacity;
    float kick = 0.0f, kickVel = 0.0f; // recoil spring
    float side = 0.0f;                 // +1 or -1, flips with every shot
    float ads = 0.0f;                  // aim-down-sights blend
    float sprint = 0.0f;
    float swayX = 0.0f, swayY = 0.0f, swayXVel = 0.0f, swayYVel = 0.0f; // look lag
    float walkPhase = 0.0f; // radians, wrapped at 128 pi
    float walkAmount = 0.0f;
    float slosh = 0.0f, sloshVel = 0.0f; // blood level of the vial
    float ear = 0.0f, earVel = 0.0f;     // the rabbit's ear flap
    float flash = 0.0f;
    float heat = 0.0f; // 0..2, widens the fan and the kick
    int32_t shotCount = 0;
};

// Built by the game each frame; trigger, reload and aim are cleared while a
// screen has the input.
struct DislocatorInput {
    float dt = 0.0f;
    bool trigger = false; // left button held
    bool reload = false;  // R pressed this frame
    bool aim = false;     // right button held
    bool sprint = false;
    bool grounded = false;
    float moveSpeed = 0.0f; // horizontal, blocks per second
    float lookYaw = 0.0f;   // degrees this frame; 0 for a wrap above 180
    float lookPitch = 0.0f;
};

struct DislocatorTick {
    bool fired = false;
    bool cycled = false;
    bool reloadStarted = false;
    bool vialOut = false;
    bool vialIn = false;
    bool reloaded = false;
};

// How the dislocator model looks: all zero with the vial attached is at rest.
struct DislocatorLook {
    float pump = 0.0f; // fore-end travel, 1 racked back
    float earLeft = 0.0f;
    float earRight = 0.0f;
    float legSwing = 0.0f; // radians
    float squirm = 0.0f;
    float nose = 0.0f;  // twitch 0..1
    float blink = 0.0f; // 0 open .. 1 shut
    float vialOffset = 0.0f;
    float vialLevel = 0.0f;
    float flash = 0.0f;
    float drip = 0.0f;
    float pulse = 0.5f; // the vial's throb 0..1, faster while it is squeezed
    bool vialAttached = true;
};

// A view-model transform in eye space (x right, y up, -z ahead).
struct VmXform {
    glm::vec3 pos{0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::mat4 matrix() const;
};

struct DislocatorPose {
    VmXform gun, rightHand, leftHand, vial;
    DislocatorLook look;
};

void dislocatorEquip(DislocatorState& s);
bool dislocatorCanFire(const DislocatorState& s);
DislocatorTick tickDislocator(DislocatorState& s, const DislocatorInput& in);
float dislocatorSpreadRadians(const DislocatorState& s);
// Seven unit directions, the first the aim; seed is advanced.
void dislocatorFan(const DislocatorState& s, const glm::vec3& aim, uint32_t& seed, std::vector<glm::vec3>& dirs);
float dislocatorGlobDamage(float distance);
float dislocatorCameraKickDeg(const DislocatorState& s);
// The fan of a shot of the given half-angle, for the entity manager's guards.
std::vector<glm::vec3> dislocatorFanAt(const glm::vec3& aim, float halfAngle, uint32_t seed);
// time: the game clock in seconds, for breathing and twitches.
DislocatorPose dislocatorPose(const DislocatorState& s, float time);

} // namespace tevak2
