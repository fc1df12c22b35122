/*
 * Aims the turrets: tests whether boxes lie in a line of fire, and packs a laser beam into one
 * 32-bit word. Both box tests go through aimSlab and differ in the range they hand it. packLaser
 * writes yaw in bits 0 to 9, pitch in 10 to 17, length in 18 to 29 and two flags on top; laserDir
 * and laserLength must use the same layout and scales.
 */
#include "world/crucible/CrucibleTurretAim.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

glm::vec3 facingDir(float yawDeg)
{
    const float r = glm::radians(yawDeg);
    return {std::cos(r), 0.0f, std::sin(r)};
}

namespace {

// The entry and exit parameters of a segment through a box; false on a miss.
bool aimSlab(const glm::vec3& a, const glm::vec3& d, const AABB& box, float& t0, float& t1)
{
    // t0 and t1 come in as the range to search and are narrowed in place. shotBlocked passes the
    // full eye-to-aim vector with 0 to 1; rayEntersBox passes a unit direction, so its t0 is a
    // distance.
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-9f) {
            if (a[axis] < box.min[axis] || a[axis] > box.max[axis])
                return false;
            continue;
        }
        float ta = (box.min[axis] - a[axis]) / d[axis], tb = (box.max[axis] - a[axis]) / d[axis];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

bool shotBlocked(const glm::vec3& eye, const glm::vec3& aim, const std::vector<AABB>& boxes)
{
    for (const AABB& b : boxes) {
        float t0 = 0.0f, t1 = 1.0f;
        if (aimSlab(eye, aim - eye, b, t0, t1))
            return true;
    }
    return false;
}

float rayEntersBox(const glm::vec3& origin, const glm::vec3& dir, float maxDist, const AABB& box)
{
    float t0 = 0.0f, t1 = maxDist;
    return aimSlab(origin, dir, box, t0, t1) ? t0 : -1.0f;
}

uint32_t packLaser(const glm::vec3& dir, float length, bool locked)
{
    float yaw = glm::degrees(std::atan2(dir.z, dir.x));
    if (yaw < 0.0f)
        yaw += 360.0f;
    // Yaw was brought to 0 to 360 above because the code is unsigned. 90 degrees gives 255.75,
    // stored as 256 and read back as about 90.09.
    const uint32_t yawCode = static_cast<uint32_t>(std::lround(yaw / 360.0f * 1023.0f)) & 0x3FFu;
    const float pitch = glm::degrees(std::asin(std::clamp(dir.y, -1.0f, 1.0f)));
    uint32_t pitchCode;
    if (pitch < -90.0f)
        pitchCode = 0;
    else if (pitch > 90.0f)
        pitchCode = 255;
    else
        pitchCode = static_cast<uint32_t>(std::lround((pitch + 90.0f) / 180.0f * 255.0f));
    // Lengths are kept in 1/32 blocks, so 5 blocks become 160; the clamp keeps the value inside
    // its 12 bits.
    const long len = std::clamp(std::lround(length * 32.0f), 0l, 4064l);
    return yawCode | pitchCode << 10 | static_cast<uint32_t>(len) << 18 | (locked ? kLaserLockedBit : 0u) |
           kLaserShownBit;
}

glm::vec3 laserDir(uint32_t word)
{
    const float yaw = glm::radians(static_cast<float>(word & 0x3FFu) / 1023.0f * 360.0f);
    const float pitch = glm::radians(static_cast<float>((word >> 10) & 0xFFu) / 255.0f * 180.0f - 90.0f);
    return {std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch)};
}

float laserLength(uint32_t word)
{
    return static_cast<float>((word >> 18) & 0xFFFu) / 32.0f;
}

glm::vec3 idleLaserDir(float yawDeg, uint32_t entityId, double time)
{
    // The id shifts the phase, so turrets with neighbouring ids do not swing in step; ids 97 apart
    // share a phase.
    const double sweep = yawDeg + kLaserIdleSweepDeg * std::sin((entityId % 97) * 0.37 + time * 0.9);
    const double y = glm::radians(sweep), p = glm::radians(-3.0);
    return glm::vec3(static_cast<float>(std::cos(y) * std::cos(p)), static_cast<float>(std::sin(p)),
                     static_cast<float>(std::sin(y) * std::cos(p)));
}

} // namespace tevak2
