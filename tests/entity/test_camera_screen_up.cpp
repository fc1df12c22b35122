// The camera's screen-up beyond the suite's sweeps: a forward eye offset, the
// turn of the view roll and the blend between the world's up and a wall's.

#include "entity/Camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

using namespace tevak2;

namespace {

Camera screenUpCamera(const glm::vec3& pos, float pitch, const glm::vec3& worldUp)
{
    Camera c;
    c.pos = pos;
    c.yaw = -90.0f;
    c.pitch = pitch;
    c.fovDeg = 70.0f;
    c.worldUp = worldUp;
    return c;
}

glm::vec3 screenUpOf(const glm::mat4& v) { return {v[0][1], v[1][1], v[2][1]}; }

} // namespace

TEST(CameraScreenUp, AForwardEyeOffsetMovesTheEyeAheadAlongTheView)
{
    Camera eye = screenUpCamera({10.0f, 64.0f, -2.0f}, 0.0f, {0.0f, 1.0f, 0.0f});
    eye.viewOffset = {0.03f, -0.08f, 0.05f};
    const glm::vec4 ahead =
        eye.view() * glm::vec4(eye.pos + 0.03f * eye.right() - 0.08f * eye.up() + 0.05f * eye.front(), 1.0f);
    EXPECT_LT(glm::length(glm::vec3(ahead)), 0.0001f);
}

// Looking along -z, a positive roll turns the up about the front by the right
// hand, toward +x; a negative one toward -x.
TEST(CameraScreenUp, TheRollTurnsTheUpByTheRightHand)
{
    Camera eye = screenUpCamera({10.0f, 64.0f, -2.0f}, 0.0f, {0.0f, 1.0f, 0.0f});
    for (const float roll : {10.0f, -10.0f}) {
        eye.viewRollDeg = roll;
        const glm::vec3 u = glm::normalize(screenUpOf(eye.view()));
        EXPECT_NEAR(u.x, std::sin(roll * 0.01745329f), 1e-3f) << "roll " << roll;
    }
}

// Facing along the wall's up, the world vertical and the wall's up are opposite
// once projected, so the screen-up turns by G times half a turn, G the
// smoothstep of k = (|f.y| - 0.6) / 0.385: k 0, 1/4, 1/2, 3/4 and 1 give G 0,
// 5/32, 1/2, 27/32 and 1.
TEST(CameraScreenUp, TheBlendFollowsASmoothstepOfHowSteepTheViewIs)
{
    const struct {
        float k, g;
    } rows[] = {{0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1.0f, 1.0f}};
    const glm::vec3 sky(0.0f, 1.0f, 0.0f);
    for (const auto& b : rows) {
        const float fy = 0.6f + 0.385f * b.k;
        const Camera side = screenUpCamera(glm::vec3(0.0f), std::acos(fy) * 57.29578f, {-1.0f, 0.0f, 0.0f});
        const glm::vec3 fw = side.front();
        const glm::vec3 s = glm::normalize(sky - fw * glm::dot(sky, fw));
        const glm::vec3 u = glm::normalize(screenUpOf(side.view()));
        const float turn = b.g * 3.14159265f;
        EXPECT_NEAR(glm::dot(u, s), std::cos(turn), 2e-3f) << "k " << b.k;
        EXPECT_NEAR(u.z, -std::sin(turn), 2e-3f) << "k " << b.k;
    }
}
