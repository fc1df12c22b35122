// On a slope the bus's nose follows the ground ahead: up where the ground ahead
// rises, down where it falls, level across it, whichever way it heads.

#include "game/sidemodes/BusDrive.h"

#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <cmath>

using namespace tevak2;

TEST(BusPitch, TheNoseFollowsTheGroundAhead)
{
    const float up = glm::degrees(std::atan2(2.5f, 10.0f));
    const struct {
        float yaw;
        float riseX, riseZ; // height gained per block along x and z
        float pitch;        // degrees, once settled
    } slopes[] = {
        {0.0f, 0.25f, 0.0f, up},    {180.0f, 0.25f, 0.0f, -up}, {90.0f, 0.0f, 0.25f, up},
        {270.0f, 0.0f, 0.25f, -up}, {90.0f, 0.25f, 0.0f, 0.0f}, {0.0f, -0.25f, 0.0f, -up},
    };
    const BusDriveInput coast;
    for (const auto& s : slopes) {
        BusWorldProbe ramp;
        ramp.groundHeight = [s](float x, float z, int) { return 65.0f + s.riseX * x + s.riseZ * z; };
        ramp.solidAt = [](int, int y, int) { return y <= 40; };
        BusDriveState bus;
        bus.yaw = s.yaw;
        bus.pos.y = 65.0f;
        for (int i = 0; i < 60; ++i)
            stepBus(bus, coast, ramp, 0.05f);
        EXPECT_NEAR(bus.pitch, s.pitch, 0.5f) << "yaw " << s.yaw << ", rise " << s.riseX << " " << s.riseZ;
    }
}
