/*
 * Steps ViewBob at a fixed 60 Hz with scripted inputs and checks that camera offset, roll and hand
 * pose stay within bounds yet still visibly move. Each scenario has its own ViewBob, whose state
 * builds up over the updates, so the order of the loops within a scenario matters. The input is
 * rebuilt through frame() between scenarios so that earlier settings don't carry over. The hand
 * matrix is checked separately, from poses built by hand.
 */
#include "player/ViewBob.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kBobbingStepDt = 1.0f / 60.0f;

ViewBobInput frame()
{
    ViewBobInput in;
    in.dt = kBobbingStepDt;
    return in;
}

float maxDeltaFromIdentity(const glm::mat4& m)
{
    float d = 0.0f;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            d = std::max(d, std::fabs(m[c][r] - (c == r ? 1.0f : 0.0f)));
    return d;
}

// A default pose at this swing must give the identity, and its mirrored form must take (0.45,
// -0.35, -0.8) to (-0.45, -0.35, -0.8). The callers pass 0 and 1, so both ends of the swing have
// to match the rest pose.
void checkHandMatrix(float swing)
{
    HandPose rest;
    rest.swing = swing;
    CHECK(maxDeltaFromIdentity(handPoseMatrix(rest)) < 1e-4f);
    HandPose offHand = rest;
    offHand.mirrored = true;
    const glm::vec4 left = handPoseMatrix(offHand) * glm::vec4(0.45f, -0.35f, -0.8f, 1.0f);
    CHECK(std::fabs(left.x + 0.45f) < 1e-4f && std::fabs(left.y + 0.35f) < 1e-4f &&
          std::fabs(left.z + 0.8f) < 1e-4f);
}

} // namespace

void testViewBobbing()
{
    selftest::describe("view bobbing + hand motion");

    ViewBob walk;
    ViewBobInput in = frame();
    in.onGround = true;
    in.speed = 4.3f;
    float minY = 0.0f;
    float maxAbsX = 0.0f;
    for (int i = 0; i < 240; ++i) {
        walk.update(in);
        const glm::vec3 o = walk.cameraOffset();
        CHECK(std::fabs(o.x) < 0.06f && o.y > -0.10f && o.y < 0.02f);
        // The extremes are kept because the bounds above would also pass for a camera that never
        // moves.
        minY = std::min(minY, o.y);
        maxAbsX = std::max(maxAbsX, std::fabs(o.x));
    }
    CHECK(minY < -0.025f);
    CHECK(maxAbsX > 0.008f);
    CHECK(std::fabs(walk.cameraRollDeg()) < 1.5f);
    in.speed = 0.0f;
    for (int i = 0; i < 120; ++i)
        walk.update(in);
    CHECK(std::fabs(walk.cameraOffset().y) < 0.006f && std::fabs(walk.cameraOffset().x) < 0.006f);

    ViewBob land;
    in = frame();
    in.verticalVelocity = -18.0f;
    for (int i = 0; i < 30; ++i)
        land.update(in);
    CHECK(std::fabs(land.cameraOffset().y) < 0.002f);
    in = frame();
    in.onGround = true;
    float deepest = 0.0f;
    for (int i = 0; i < 12; ++i) {
        // Reusing land matters: the dip has to come from what it kept of the 30 falling steps. The
        // lowest value over 12 steps (0.2 s) is recorded because the camera recovers afterwards.
        land.update(in);
        deepest = std::min(deepest, land.cameraOffset().y);
    }
    CHECK(deepest < -0.05f);
    for (int i = 0; i < 60; ++i)
        land.update(in);
    CHECK(std::fabs(land.cameraOffset().y) < 0.012f);

    ViewBob airRise;
    ViewBob airFall;
    in = frame();
    in.verticalVelocity = 7.0f;
    for (int i = 0; i < 40; ++i)
        airRise.update(in);
    in.verticalVelocity = -14.0f;
    for (int i = 0; i < 40; ++i)
        airFall.update(in);
    CHECK(airRise.handPose(0.0f).offset.y < -0.03f);
    CHECK(airFall.handPose(0.0f).offset.y > 0.05f);
    CHECK(airFall.handPose(0.0f).pitchDeg < -5.0f);

    ViewBob swimBob;
    in = frame();
    in.inLiquid = true;
    in.speed = 1.2f;
    bool sawMotion = false;
    for (int i = 0; i < 300; ++i) {
        swimBob.update(in);
        const glm::vec3 o = swimBob.cameraOffset();
        CHECK(std::fabs(o.x) < 0.05f && std::fabs(o.y) < 0.05f);
        sawMotion = sawMotion || std::fabs(o.y) > 0.004f;
    }
    CHECK(sawMotion);
    CHECK(std::fabs(swimBob.handPose(0.0f).rollDeg) < 8.0f);

    ViewBob sway;
    in = frame();
    in.onGround = true;
    sway.update(in);
    // Yaw climbs by 6 per step to 54 and then holds, so the hand must trail with a negative yaw
    // during the turn and settle once it stops.
    for (int i = 1; i <= 9; ++i) {
        in.yaw = 6.0f * static_cast<float>(i);
        sway.update(in);
    }
    CHECK(sway.handPose(0.0f).yawDeg < -0.4f);
    for (int i = 0; i < 60; ++i)
        sway.update(in);
    CHECK(std::fabs(sway.handPose(0.0f).yawDeg) < 0.1f);

    ViewBob wrap;
    in = frame();
    in.yaw = 179.0f;
    wrap.update(in);
    // Going from 179 to -179 is a turn of 2 degrees; plain subtraction would give -358 and a large
    // sway.
    in.yaw = -179.0f;
    wrap.update(in);
    CHECK(std::fabs(wrap.handPose(0.0f).yawDeg) < 1.5f);

    ViewBob demo;
    for (const char* name : {"idle", "walk", "run", "rise", "fall", "swim", "land", "sway"})
        CHECK(demo.forceDemoPose(name));
    CHECK(!demo.forceDemoPose("nonsense"));

    checkHandMatrix(0.0f);
    checkHandMatrix(1.0f);
}

} // namespace tevak2
