/*
 * Checks which way is up on screen in the matrices from Camera::view(), for a camera on a floor, a
 * wall and a ceiling. Each case changes pitch, offset or roll and reads the up axis back out of
 * the matrix. The last camera checks that an eye offset moves the view without turning it, and
 * that roll turns it by the requested angle.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "entity/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

Camera screenUpCamera(const glm::vec3& pos, float yaw, float pitch, const glm::vec3& worldUp)
{
    Camera c;
    c.pos = pos;
    c.yaw = yaw;
    c.pitch = pitch;
    c.fovDeg = 70.0f;
    c.worldUp = worldUp;
    return c;
}

// glm indexes column first, so this reads row 1 of the rotation part, which in a view matrix is
// the camera's up axis in world space.
glm::vec3 screenUpOf(const glm::mat4& v) { return {v[0][1], v[1][1], v[2][1]}; }

float screenUpMaxDelta(const glm::mat4& a, const glm::mat4& b)
{
    float m = 0.0f;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m = std::max(m, std::abs(a[c][r] - b[c][r]));
    return m;
}

} // namespace

void testCameraScreenUpBlend()
{
    selftest::describe("camera screen-up blend");
    Camera level = screenUpCamera({4.0f, 70.0f, -3.0f}, -63.0f, 0.0f, {0.0f, 1.0f, 0.0f});
    for (const float pitch : {0.0f, 40.0f, 84.0f, 88.5f}) {
        level.pitch = pitch;
        const glm::vec3 f = level.front();
        glm::vec3 up(0.0f, 1.0f, 0.0f);
        // Close to vertical, world up is nearly parallel to front and lookAt becomes unstable, so
        // up is first made perpendicular to front. With f.y as the sine of pitch, 84 degrees gives
        // 0.9945 and keeps world up, while 88.5 gives 0.9997 and lands here.
        if (std::abs(f.y) > 0.995f)
            up = glm::normalize(level.worldUp - f * glm::dot(level.worldUp, f));
        const float maxDelta = screenUpMaxDelta(glm::lookAt(level.pos, level.pos + f, up), level.view());
        CHECK(maxDelta < 0.0002f);
    }

    Camera wall = screenUpCamera({0.0f, 0.0f, 0.0f}, -90.0f, 0.0f, {-1.0f, 0.0f, 0.0f});
    glm::vec3 prevUp(0.0f);
    float maxStep = 0.0f;
    for (int i = 0; i <= 320; ++i) {
        wall.pitch = 0.25f * static_cast<float>(i);
        const glm::vec3 u = screenUpOf(wall.view());
        CHECK(std::isfinite(u.x) && std::isfinite(u.y) && std::isfinite(u.z));
        CHECK(std::abs(glm::length(u) - 1.0f) < 0.01f);
        // The first step has no previous up to compare with. Later steps clamp the dot product
        // because rounding can push it just past 1, where acos returns NaN.
        if (i == 0)
            CHECK(glm::dot(u, glm::vec3(-1, 0, 0)) > 0.99f);
        else
            maxStep = std::max(maxStep, std::acos(std::clamp(glm::dot(u, prevUp), -1.0f, 1.0f)));
        prevUp = u;
    }
    const glm::vec3 f = wall.front();
    const glm::vec3 sky(0.0f, 1.0f, 0.0f);
    const glm::vec3 projCelestial = glm::normalize(sky - f * glm::dot(sky, f));
    CHECK(glm::dot(prevUp, projCelestial) > 0.995f);
    // 0.045 radians is about 2.6 degrees of turn per quarter degree of pitch, so a sudden jump
    // between up directions fails here.
    CHECK(maxStep < 0.045f);

    Camera ceiling = screenUpCamera({0.0f, 0.0f, 0.0f}, -90.0f, 0.0f, {0.0f, -1.0f, 0.0f});
    for (int i = -88; i <= 88; ++i) {
        ceiling.pitch = static_cast<float>(i);
        const glm::vec3 u = screenUpOf(ceiling.view());
        CHECK(std::isfinite(u.x) && std::isfinite(u.y) && std::isfinite(u.z));
        CHECK(std::abs(glm::length(u) - 1.0f) < 0.01f);
    }

    Camera eye = screenUpCamera({10.0f, 64.0f, -2.0f}, -90.0f, 0.0f, {0.0f, 1.0f, 0.0f});
    const glm::mat4 base = eye.view();
    eye.viewOffset = {0.03f, -0.08f, 0.0f};
    const glm::mat4 shifted = eye.view();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            CHECK(std::abs(base[c][r] - shifted[c][r]) < 1e-5f);
    // The offset runs along the camera's own right and up axes, so the displaced eye point must
    // land on the view-space origin.
    const glm::vec4 origin = shifted * glm::vec4(eye.pos + 0.03f * eye.right() - 0.08f * eye.up(), 1.0f);
    CHECK(glm::length(glm::vec3(origin)) < 0.0001f);
    eye.viewOffset = glm::vec3(0.0f);
    eye.viewRollDeg = 10.0f;
    const glm::vec3 a = glm::normalize(screenUpOf(base));
    const glm::vec3 b = glm::normalize(screenUpOf(eye.view()));
    // 57.29578 turns radians into degrees. The angle from acos has no sign, so this checks the
    // amount of roll and not its direction.
    const float rollAng = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) * 57.29578f;
    CHECK(std::abs(rollAng - 10.0f) < 0.2f);
}

} // namespace tevak2
