#pragma once

// The sentry turrets' line of fire and their packed view laser: the word that
// carries a beam's direction, length and flags in the turret's cosmeticColor.

#include "util/AABB.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

inline constexpr float kTurretEyeHeight = 0.92f;
inline constexpr float kTurretMuzzleOffset = 0.26f;
inline constexpr float kTurretRange = 22.0f;
inline constexpr float kTurretSightCos = 0.7f;
inline constexpr float kTurretLockSeconds = 1.1f;
inline constexpr float kLaserIdleSweepDeg = 14.0f;
inline constexpr uint32_t kLaserLockedBit = 1u << 30;
inline constexpr uint32_t kLaserShownBit = 1u << 31;

// The level direction of a yaw in degrees: (cos yaw, 0, sin yaw).
glm::vec3 facingDir(float yawDeg);
// The segment from eye to aim meets at least one box; touching a face counts.
bool shotBlocked(const glm::vec3& eye, const glm::vec3& aim, const std::vector<AABB>& boxes);
// The distance along a unit direction at which a ray enters the box (0 from
// inside), or a negative value when it misses within maxDist.
float rayEntersBox(const glm::vec3& origin, const glm::vec3& dir, float maxDist, const AABB& box);

// Packs a unit direction, a length in blocks and the locked flag; the shown
// bit is always set. Lengths beyond 4095/32 blocks are clamped.
uint32_t packLaser(const glm::vec3& dir, float length, bool locked);
glm::vec3 laserDir(uint32_t word);
float laserLength(uint32_t word);
inline bool laserShown(uint32_t word)
{
    return (word & kLaserShownBit) != 0;
}
inline bool laserLocked(uint32_t word)
{
    return (word & kLaserLockedBit) != 0;
}
// An unalarmed turret's beam at a time: a sweep about its yaw, pitched 3 degrees down.
glm::vec3 idleLaserDir(float yawDeg, uint32_t entityId, double time);

} // namespace tevak2
