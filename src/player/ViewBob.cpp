/*
 * Keeps a small set of eased amounts and running phases that update advances, and derives the
 * camera offset, camera roll and hand pose from them without changing them. The eased amounts move
 * toward a target by min(rate * dt, 1), so they cannot overshoot, while the landing dip is a
 * damped spring kicked by the speed of the fall. forceDemoPose writes the same fields directly, so
 * a later update starts easing them away again.
 */
#include "player/ViewBob.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2 {

namespace {

// Moves v toward target by the fraction k.
float approach(float v, float target, float k) { return v + (target - v) * k; }

// Maps an angle to -180 up to but not including 180, so a turn across the seam stays short: from
// 179 to -179 the difference is -358, which becomes 2.
float wrapDegrees(float d)
{
    d = std::fmod(d + 180.0f, 360.0f);
    // fmod keeps the sign of its dividend, so negative results need one more turn.
    if (d < 0.0f)
        d += 360.0f;
    return d - 180.0f;
}

} // namespace

void ViewBob::reset() { *this = ViewBob{}; }

void ViewBob::update(const ViewBobInput& in)
{
    // A long frame counts as 0.05 s, which keeps the spring step below bounded. A zero or negative
    // dt leaves all state alone, the last look included.
    const float dt = std::clamp(in.dt, 0.0f, 0.05f);
    if (dt <= 0.0f)
        return;

    const bool walking = in.onGround && !in.flying && !in.inLiquid && !in.riding && !in.detached;
    float targetAmp = 0.0f;
    // A speed of 4.4 gives an amplitude of 1; sprinting at 5.94 would give 1.35 * 1.18 = 1.593 and
    // is held at 1.5.
    if (walking && in.speed > 0.35f)
        targetAmp = std::min(std::clamp(in.speed / 4.4f, 0.0f, 1.35f) * (in.sprinting ? 1.18f : 1.0f), 1.5f);
    amplitude = approach(amplitude, targetAmp, std::min(9.0f * dt, 1.0f));
    if (amplitude > 0.012f)
        phase += dt * (1.05f * in.speed + 4.6f);

    if (in.onGround) {
        if (!wasOnGround && !in.flying && !in.inLiquid) {
            // The fastest fall is remembered while airborne, so the kick does not depend on the
            // velocity at touchdown. Landing at -14.5 gives g = 10 and a kick of 3; falls slower
            // than 4.5 give none.
            const float g = -4.5f - minAirVelocity;
            if (g > 0.0f)
                dipVelocity += std::min(0.3f * g, 5.0f);
        }
        minAirVelocity = 0.0f;
    } else if (in.flying || in.inLiquid) {
        minAirVelocity = 0.0f;
    } else {
        minAirVelocity = std::min(minAirVelocity, in.verticalVelocity);
    }
    wasOnGround = in.onGround;

    dipVelocity += (-170.0f * dip - 16.0f * dipVelocity) * dt;
    dip = std::clamp(dip + dipVelocity * dt, -0.06f, 0.3f);

    const bool airborne = !in.onGround && !in.flying && !in.inLiquid;
    // The hand trails the motion: falling at 10 gives 0.11, rising at 7 is held at -0.075.
    const float lagTarget = airborne ? std::clamp(-0.011f * in.verticalVelocity, -0.075f, 0.12f) : 0.0f;
    airLag = approach(airLag, lagTarget, std::min(5.5f * dt, 1.0f));
    swim = approach(swim, in.inLiquid ? 1.0f : 0.0f, std::min(3.0f * dt, 1.0f));
    if (swim > 0.01f)
        swimPhase += dt * (0.35f * in.speed + 1.9f);
    idleTime += dt;

    sprintBlend = approach(sprintBlend, walking && in.speed > 3.0f && in.sprinting ? 1.0f : 0.0f,
                           std::min(7.0f * dt, 1.0f));
    sneakBlend = approach(sneakBlend, in.sneaking ? 1.0f : 0.0f, std::min(8.0f * dt, 1.0f));

    // The first frame has no earlier look to compare with and would otherwise read the whole yaw
    // as a turn.
    if (hasLastLook) {
        const float dYaw = std::clamp(wrapDegrees(in.yaw - lastYaw), -14.0f, 14.0f);
        const float dPitch = std::clamp(in.pitch - lastPitch, -14.0f, 14.0f);
        const float decay = std::exp(-9.5f * dt);
        swayYaw = std::clamp(swayYaw - 0.42f * dYaw, -5.5f, 5.5f) * decay;
        swayPitch = std::clamp(swayPitch - 0.42f * dPitch, -5.0f, 5.0f) * decay;
    }
    lastYaw = in.yaw;
    lastPitch = in.pitch;
    hasLastLook = true;
}

glm::vec3 ViewBob::cameraOffset() const
{
    // The sideways sway uses the sine and the drop its square, so the view sinks twice per sway
    // cycle, once for each step.
    const float s = std::sin(phase);
    return {0.02f * amplitude * s + 0.01f * swim * std::sin(0.45f * swimPhase),
            -dip - 0.042f * amplitude * s * s + 0.015f * swim * std::sin(0.9f * swimPhase), 0.0f};
}

float ViewBob::cameraRollDeg() const
{
    return 0.5f * amplitude * std::sin(phase) + 0.7f * swim * std::sin(0.45f * swimPhase);
}

HandPose ViewBob::handPose(float swing) const
{
    const float u = 1.0f + 0.6f * sprintBlend;
    const float s = std::sin(phase);
    HandPose h;
    h.swing = swing;
    h.offset.x = u * 0.016f * amplitude * s + 0.05f * swim * std::sin(swimPhase);
    h.offset.y = airLag - 0.028f * u * amplitude * s * s - 0.45f * dip + 0.0055f * std::sin(1.55f * idleTime) +
                 swim * (0.035f * std::cos(swimPhase) - 0.02f) - 0.055f * sneakBlend;
    h.offset.z = 0.02f * swim * std::sin(0.5f * swimPhase) - 0.05f * sprintBlend;
    h.pitchDeg = 0.55f * swayPitch - 95.0f * airLag + 6.0f * sprintBlend - 4.0f * sneakBlend +
                 6.0f * swim * std::sin(swimPhase);
    h.yawDeg = 0.6f * swayYaw;
    h.rollDeg = 1.1f * u * amplitude * s + 2.2f * swim * std::sin(0.45f * swimPhase) +
                0.35f * std::sin(1.55f * idleTime + 0.7f);
    return h;
}

glm::mat4 handPoseMatrix(const HandPose& p)
{
    // Zero at both ends of the swing and 1 halfway, so the hand returns to where it started.
    const float w = std::sin(std::clamp(p.swing, 0.0f, 1.0f) * glm::pi<float>());
    // Being leftmost, the mirror acts last on the finished pose. It also flips the winding of
    // triangles drawn with this matrix.
    glm::mat4 m = glm::scale(glm::mat4(1.0f), glm::vec3(p.mirrored ? -1.0f : 1.0f, 1.0f, 1.0f));
    m = glm::translate(m, glm::vec3(0.6f + p.offset.x - 0.34f * w, -0.46f + p.offset.y - 0.1f * w,
                                    -0.88f + p.offset.z - 0.26f * w));
    m = glm::rotate(m, glm::radians(p.yawDeg - 10.0f * w), glm::vec3(0.0f, 1.0f, 0.0f));
    m = glm::rotate(m, glm::radians(p.pitchDeg - 30.0f * w), glm::vec3(1.0f, 0.0f, 0.0f));
    m = glm::rotate(m, glm::radians(p.rollDeg + 8.0f * w), glm::vec3(0.0f, 0.0f, 1.0f));
    // Brings the rest position to the origin so that the rotations turn about it; with a zero pose
    // it cancels the first translation.
    return glm::translate(m, glm::vec3(-0.6f, 0.46f, 0.88f));
}

bool ViewBob::forceDemoPose(const char* name)
{
    reset();
    idleTime = 0.9f;
    if (!name)
        return false;
    const auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
    if (is("idle"))
        return true;
    if (is("walk")) {
        phase = 2.2f;
        amplitude = 1.0f;
    } else if (is("run") || is("sprint")) {
        sprintBlend = 1.0f;
        phase = 2.2f;
        amplitude = 1.45f;
    } else if (is("rise")) {
        airLag = -0.075f;
        // Lets a following grounded update count as a touchdown.
        wasOnGround = false;
    } else if (is("fall")) {
        airLag = 0.12f;
        wasOnGround = false;
    } else if (is("swim")) {
        swim = 1.0f;
        swimPhase = 1.3f;
    } else if (is("land")) {
        dip = 0.11f;
        dipVelocity = -0.4f;
    } else if (is("sway")) {
        swayYaw = 4.5f;
        swayPitch = -3.0f;
    } else {
        return false;
    }
    return true;
}

} // namespace tevak2
