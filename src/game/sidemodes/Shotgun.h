#pragma once

// The pump shotgun of the side modes: its state machine, reload rules, pellet
// fan, damage by distance, camera kick and view-model pose. Pure functions:
// the world, clock and random source all come in through the arguments.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tevak2 {

inline constexpr int32_t kShotgunCapacity = 5;
inline constexpr int32_t kShotgunPellets = 9;
inline constexpr float kShotgunRange = 42.0f;

enum class ShotgunPhase : uint8_t { Idle = 0, Fire = 1, Pump = 2, Reload = 3 };

struct ShotgunState {
    int32_t shells = 0;      // in the tube, drill shells included
    int32_t drillShells = 0; // fired first
    ShotgunPhase phase = ShotgunPhase::Idle;
    float phaseTime = 0.0f;
    float recoil = 0.0f; // 1 right after a shot
    float pump = 0.0f;   // fore-end travel 0..1
    float bloom = 0.0f;  // follow-up spread 0..1
    bool operator==(const ShotgunState&) const = default;
};

struct ShotgunTick {
    bool pumped = false;      // the pump stroke ended
    bool shellLoaded = false; // one shell went into the tube
    bool drillLoaded = false; // and it was a drill shell
};

// The view-model pose: an offset in view space, pitch/yaw/roll in degrees, a scale.
struct ShotgunPose {
    glm::vec3 offset{0.0f};
    glm::vec3 eulerDeg{0.0f};
    float scale = 1.0f;
};

// reserve and drillReserve: the inventory's counts before this tick.
ShotgunTick tickShotgun(ShotgunState& s, float dt, int32_t reserve, int32_t drillReserve);
// The cone half-angle the next shot will have.
float shotgunSpreadRadians(const ShotgunState& s);
bool shotgunCanFire(const ShotgunState& s);
bool shotgunCanReload(const ShotgunState& s, int32_t reserve, int32_t drillReserve);
void shotgunBeginReload(ShotgunState& s, int32_t reserve, int32_t drillReserve);
void shotgunCancelReload(ShotgunState& s);
// Clears pellets, then on a shot fills it with kShotgunPellets unit directions
// (the first is the aim) and advances seed. firedDrill may be null.
bool shotgunFire(ShotgunState& s, const glm::vec3& aim, uint32_t& seed, std::vector<glm::vec3>& pellets,
                 bool* firedDrill);
float shotgunPelletDamage(float distance);
float shotgunCameraKickDeg(const ShotgunState& s);
ShotgunPose shotgunPose(const ShotgunState& s, float bobAngle, float moveSpeed, bool shouldered);
// The offset of the model's moving nodes "Trigger", "Pump" and "Shell"; zero for any other.
glm::vec3 shotgunJointOffset(std::string_view joint, const ShotgunState& s, float modelScale);

} // namespace tevak2
