// The named demo poses of the view bob, each with the camera and both hands it gives (mid-swing
// too, as matrices), and the hand's sway when the view turns across the back of the compass.

#include "player/ViewBob.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace tevak2 {
namespace {

std::string matrixText(const glm::mat4& m)
{
    std::string text;
    char buf[24];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            std::snprintf(buf, sizeof buf, " %.3f", static_cast<double>(m[c][r]));
            text += buf;
        }
    return text;
}

std::string poseText(const ViewBob& bob)
{
    char buf[320];
    const glm::vec3 o = bob.cameraOffset();
    std::snprintf(buf, sizeof buf, "  cam %.4f %.4f %.4f roll %.3f\n", static_cast<double>(o.x),
                  static_cast<double>(o.y), static_cast<double>(o.z), static_cast<double>(bob.cameraRollDeg()));
    std::string text = buf;
    for (const float swing : {0.0f, 0.5f, 1.4f}) {
        HandPose h = bob.handPose(swing);
        std::snprintf(buf, sizeof buf, "  swing %.1f hand %.4f %.4f %.4f rot %.2f %.2f %.2f\n",
                      static_cast<double>(swing), static_cast<double>(h.offset.x), static_cast<double>(h.offset.y),
                      static_cast<double>(h.offset.z), static_cast<double>(h.pitchDeg), static_cast<double>(h.yawDeg),
                      static_cast<double>(h.rollDeg));
        text += buf;
        text += "   right" + matrixText(handPoseMatrix(h)) + "\n";
        h.leftHand = true;
        text += "   left " + matrixText(handPoseMatrix(h)) + "\n";
    }
    return text;
}

TEST(ViewPosesHeld, EveryNamedPoseGivesTheRecordedCameraAndHands)
{
    std::string text;
    EXPECT_EQ(handPoseMatrix(HandPose{}), glm::mat4(1.0f)) << "the zero pose is the identity";
    const char* names[] = {"idle", "walk", "run", "sprint", "rise", "fall", "swim", "land", "sway", "jump", "", nullptr};
    for (const char* name : names) {
        ViewBob bob;
        bob.phase = 1.0f; // stale state a pose must clear
        bob.swim = 0.5f;
        const bool known = bob.forceDemoPose(name);
        text += std::string(name ? (*name ? name : "(empty)") : "(none)") + (known ? " known" : " unknown") +
                (bob.wasOnGround ? " grounded" : " airborne") + "\n";
        text += poseText(bob);
    }
    testsupport::expectMatchesRecord("view_demo_poses", text);
}

// A turn through the back of the compass is a small turn, either way round; the hand lags it and
// settles again.
TEST(ViewPosesHeld, TheHandSwaysAgainstATurnAcrossTheBackOfTheCompass)
{
    // Yaw readings as the game keeps them, wrapped into -180..180, and one far outside that range.
    const float turns[][6] = {
        {170.0f, 176.0f, -178.0f, -172.0f, -166.0f, -166.0f},
        {-170.0f, -176.0f, 178.0f, 172.0f, 166.0f, 166.0f},
        {10.0f, 4.0f, -2.0f, -8.0f, -14.0f, -14.0f},
        {-30.0f, -10.0f, 10.0f, 30.0f, 60.0f, 60.0f},
        {540.0f, -535.0f, -530.0f, -530.0f, -530.0f, -530.0f},
    };
    std::string text;
    char buf[200];
    for (const auto& yaws : turns) {
        ViewBob bob;
        ViewBobInput in;
        in.dt = 1.0f / 60.0f;
        in.onGround = true;
        for (int frame = 0; frame < 10; ++frame) {
            in.yaw = yaws[std::min(frame, 5)];
            in.pitch = -in.yaw / 20.0f;
            bob.update(in);
            std::snprintf(buf, sizeof buf, " %.3f/%.3f", static_cast<double>(bob.swayYaw),
                          static_cast<double>(bob.swayPitch));
            text += buf;
        }
        text += "\n";
    }
    testsupport::expectMatchesRecord("view_turn_sway", text);
}

} // namespace
} // namespace tevak2
