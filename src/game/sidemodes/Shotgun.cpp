/*
 * Drives a shotgun held entirely in a ShotgunState that the caller owns. A shot moves it from Idle
 * to Fire, and tickShotgun then carries it through Pump back to Idle; a reload loops in its own
 * phase, one shell at a time. Firing and reloading both start from Idle, so the phases also set
 * the rate of fire. The pose, joint and kick functions read the same state and change nothing, so
 * they can be called at any time between ticks.
 */
#include "game/sidemodes/Shotgun.h"

#include "util/Numeric.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kShotgunFireTime = 0.1f;
constexpr float kShotgunPumpTime = 0.46f;
constexpr float kShotgunShellTime = 0.42f;
constexpr uint32_t kShotgunZeroSeed = 625341585u;

// Xorshift maps zero to zero, so a zero seed is replaced or every pellet would get the same
// numbers.
uint32_t shotgunStep(uint32_t x)
{
    return xorshift32(x == 0 ? kShotgunZeroSeed : x);
}

float shotgunUnit24(uint32_t v) { return static_cast<float>(v & 0xFFFFFFu) / 16777216.0f; }

void shotgunToIdle(ShotgunState& s)
{
    s.phase = ShotgunPhase::Idle;
    s.phaseTime = 0.0f;
}

} // namespace

// At most one phase change happens per call, and time left over at a change is dropped. A long
// frame therefore cannot skip the pump or load two shells.
ShotgunTick tickShotgun(ShotgunState& s, float dt, int32_t reserve, int32_t drillReserve)
{
    ShotgunTick out;
    dt = std::max(dt, 0.0f);
    // Full recoil is gone in about 0.22 seconds, while the 0.5 bloom of one shot takes about 0.59.
    s.recoil = std::max(s.recoil - 4.6f * dt, 0.0f);
    s.bloom = std::max(s.bloom - 0.85f * dt, 0.0f);
    s.phaseTime += dt;
    switch (s.phase) {
    case ShotgunPhase::Fire:
        if (s.phaseTime >= kShotgunFireTime) {
            s.phase = ShotgunPhase::Pump;
            s.phaseTime = 0.0f;
        }
        break;
    case ShotgunPhase::Pump:
        // A triangle wave: 0 at the start, 1 at 0.23 seconds, and 0 again at the end of the
        // stroke.
        s.pump = 1.0f - std::fabs(1.0f - 2.0f * std::clamp(s.phaseTime / kShotgunPumpTime, 0.0f, 1.0f));
        if (s.phaseTime >= kShotgunPumpTime) {
            shotgunToIdle(s);
            s.pump = 0.0f;
            out.pumped = true;
        }
        break;
    case ShotgunPhase::Reload: {
        if (s.phaseTime < kShotgunShellTime)
            break;
        s.phaseTime = 0.0f;
        // Checked again for each shell, since the reserves may have run out since the reload
        // began.
        if ((reserve < 1 && drillReserve < 1) || s.shells >= kShotgunCapacity) {
            shotgunToIdle(s);
            break;
        }
        s.shells += 1;
        out.shellLoaded = true;
        // Drill shells load first. The reserves are not changed here; the flags in the result tell
        // the caller what to take.
        const bool drill = drillReserve >= 1;
        if (drill) {
            s.drillShells += 1;
            out.drillLoaded = true;
        }
        // The counts still include the shell just loaded, so that one is discounted. With one
        // drill shell and no others, nothing is left and the reload ends now.
        const bool more = drill ? (reserve > 0 || drillReserve > 1) : reserve > 1;
        if (s.shells >= kShotgunCapacity || !more)
            shotgunToIdle(s);
        break;
    }
    case ShotgunPhase::Idle: s.pump = 0.0f; break;
    }
    return out;
}

float shotgunSpreadRadians(const ShotgunState& s)
{
    // Gives 4.7 degrees with no bloom and 6 degrees from a bloom of 0.5 upward.
    const float deg = std::min(s.bloom + 0.5f, 1.0f) * 2.6f + 3.4f;
    return deg * kPi / 180.0f;
}

bool shotgunCanFire(const ShotgunState& s) { return s.phase == ShotgunPhase::Idle && s.shells > 0; }

bool shotgunCanReload(const ShotgunState& s, int32_t reserve, int32_t drillReserve)
{
    return s.phase == ShotgunPhase::Idle && s.shells <= kShotgunCapacity - 1 && (reserve > 0 || drillReserve > 0);
}

void shotgunBeginReload(ShotgunState& s, int32_t reserve, int32_t drillReserve)
{
    if (!shotgunCanReload(s, reserve, drillReserve))
        return;
    s.phase = ShotgunPhase::Reload;
    s.phaseTime = 0.0f;
}

// Shells already in the tube stay; the time spent on the current one is lost.
void shotgunCancelReload(ShotgunState& s)
{
    if (s.phase == ShotgunPhase::Reload)
        shotgunToIdle(s);
}

// A refused shot still empties pellets and clears firedDrill, but leaves the state and the seed
// alone.
bool shotgunFire(ShotgunState& s, const glm::vec3& aimIn, uint32_t& seed, std::vector<glm::vec3>& pellets,
                 bool* firedDrill)
{
    pellets.clear();
    if (firedDrill)
        *firedDrill = false;
    if (!shotgunCanFire(s))
        return false;
    const float len = glm::length(aimIn);
    // An aim too short to normalise becomes straight ahead along -z.
    const glm::vec3 aim = len > 1e-4f ? aimIn / len : glm::vec3(0.0f, 0.0f, -1.0f);
    s.shells -= 1;
    if (s.drillShells >= 1) {
        s.drillShells -= 1;
        if (firedDrill)
            *firedDrill = true;
    }
    // This shot's cone is min(new bloom, 1): what the spread foretold before it.
    const float spread = shotgunSpreadRadians(s);
    s.phase = ShotgunPhase::Fire;
    s.phaseTime = 0.0f;
    s.recoil = 1.0f;
    s.bloom = std::min(s.bloom + 0.5f, 1.0f);
    pellets.push_back(aim);
    // Near the vertical, y is almost parallel to the aim and the cross product would shrink toward
    // zero, so x takes over.
    const glm::vec3 up = std::fabs(aim.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 first = glm::normalize(glm::cross(aim, up));
    const glm::vec3 second = glm::cross(aim, first);
    for (int i = 1; i < kShotgunPellets; ++i) {
        // Two steps per pellet, one for the radius and one for the angle. The second is stored
        // back, so the next shot continues the sequence.
        const uint32_t a = shotgunStep(seed);
        const uint32_t b = shotgunStep(a);
        seed = b;
        const float phi = shotgunUnit24(b) * kTwoPi;
        // The square root spreads pellets evenly over the cone's disc; without it they would bunch
        // at the centre. The tangent turns the angle into an offset at unit distance.
        const float r = std::tan(spread * std::sqrt(shotgunUnit24(a)));
        pellets.push_back(glm::normalize(aim + r * (first * std::cos(phi) + second * std::sin(phi))));
    }
    return true;
}

float shotgunPelletDamage(float distance)
{
    if (distance <= 0.0f)
        return 5.0f;
    if (distance >= kShotgunRange)
        return 0.0f;
    // Falls off with the square: at 21, half the range, a pellet does 5 * 0.25 = 1.25.
    const float f = 1.0f - distance / kShotgunRange;
    return 5.0f * f * f;
}

float shotgunCameraKickDeg(const ShotgunState& s) { return s.recoil * s.recoil * 7.5f; }

ShotgunPose shotgunPose(const ShotgunState& s, float bobAngle, float moveSpeed, bool shouldered)
{
    // The walking sway reaches full size at a speed of 6.
    const float bob = std::clamp(moveSpeed / 6.0f, 0.0f, 1.0f);
    const float sb = std::sin(bobAngle);
    const float r2 = s.recoil * s.recoil;
    ShotgunPose p;
    p.offset.x = (shouldered ? 0.02f : 0.32f) + 0.022f * sb * bob;
    p.offset.y = (shouldered ? -0.14f : -0.34f) + 0.016f * std::sin(2.0f * bobAngle) * bob + 0.045f * r2 -
                 0.075f * s.pump;
    p.offset.z = (shouldered ? -0.8f : -0.98f) + 0.16f * r2 + 0.05f * s.pump;
    p.eulerDeg.x = (shouldered ? 0.0f : -3.0f) + 15.0f * r2;
    p.eulerDeg.y = (shouldered ? 0.0f : 4.0f) - 3.0f * r2;
    p.eulerDeg.z = (shouldered ? 0.0f : 2.0f) + 2.2f * sb * bob + 7.0f * s.pump;
    p.scale = shouldered ? 1.04f : 1.0f;
    if (s.phase == ShotgunPhase::Reload) {
        // The half sine is zero at both ends of a shell's time, so the dip repeats for each shell
        // without a jump.
        const float w = std::sin(std::clamp(s.phaseTime / kShotgunShellTime, 0.0f, 1.0f) * kPi);
        p.offset.y -= 0.14f * w;
        p.eulerDeg.z += 22.0f * w;
        p.eulerDeg.x -= 9.0f * w;
    }
    return p;
}

glm::vec3 shotgunJointOffset(std::string_view joint, const ShotgunState& s, float modelScale)
{
    glm::vec3 o(0.0f);
    if (joint == "Trigger") {
        if (s.phase == ShotgunPhase::Fire)
            o = glm::vec3(0.0f, 0.0f, 0.006f);
    } else if (joint == "Pump") {
        o = glm::vec3(0.0f, 0.0f, 0.12f * s.pump);
    } else if (joint == "Shell") {
        if (s.phase == ShotgunPhase::Reload) {
            // The shell starts low and to the side and slides to its rest position just as
            // tickShotgun counts it.
            const float c = 1.0f - std::clamp(s.phaseTime / kShotgunShellTime, 0.0f, 1.0f);
            o = glm::vec3(0.1f * c, -0.24f * c, 0.1f * c);
        } else if (s.phase == ShotgunPhase::Pump) {
            const float c = std::clamp(s.phaseTime / kShotgunPumpTime, 0.0f, 1.0f);
            // The spent shell flies out sideways, rising briefly before the squared term pulls it
            // down.
            o = glm::vec3(0.7f * c, 0.12f * c - 0.8f * c * c, 0.12f * c);
        }
    }
    return o * modelScale;
}

} // namespace tevak2
