/*
 * Turns a yaw, a pitch and a freely tilted up axis into directions and matrices. frameOf derives
 * two level axes from worldUp; front() mixes them by the angles and lookAt() solves the same mix
 * backwards, so both must keep using that one frame. viewFrom() takes its direction from front()
 * but its roll from viewUp(), which may differ from what up() returns. easeWorldUp() changes
 * worldUp and then rewrites yaw and pitch through lookAt(), because the old angles mean another
 * direction in the new frame.
 */
#include "entity/Camera.h"
#include "util/Numeric.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;

struct Frame {
    glm::vec3 a; // yaw 0
    glm::vec3 b; // yaw 90
    glm::vec3 n; // up
};

glm::vec3 safeNormalize(const glm::vec3& v, const glm::vec3& fallback, float minLength)
{
    float len = glm::length(v);
    return len < minLength ? fallback : v / len;
}

Frame frameOf(const glm::vec3& up)
{
    Frame f;
    f.n = safeNormalize(up, glm::vec3(0.0f, 1.0f, 0.0f), 0.001f);
    glm::vec3 a = glm::vec3(1.0f, 0.0f, 0.0f) - f.n * f.n.x;
    // When up lies almost along x, nothing of the x axis is left after the projection, so z
    // becomes the yaw 0 axis.
    if (glm::length(a) < 0.01f)
        a = glm::vec3(0.0f, 0.0f, 1.0f) - f.n * f.n.z;
    f.a = glm::normalize(a);
    // The order of the cross product fixes the sense of yaw: with up at +y, a is +x and b comes
    // out as +z.
    f.b = glm::normalize(glm::cross(f.a, f.n));
    return f;
}

// v rotated about the unit axis k by angle (Rodrigues).
glm::vec3 rotateAbout(const glm::vec3& v, const glm::vec3& k, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    return v * c + glm::cross(k, v) * s + k * glm::dot(k, v) * (1.0f - c);
}

// The component of v normal to the unit vector f, normalised; zero when degenerate.
glm::vec3 projectNormal(const glm::vec3& v, const glm::vec3& f, bool& ok)
{
    glm::vec3 p = v - f * glm::dot(v, f);
    float len = glm::length(p);
    ok = len >= 0.01f;
    return ok ? p / len : glm::vec3(0.0f);
}

// Picks the up vector for the view by turning the world's vertical towards worldUp, both seen
// across the view direction f. The share g of that turn is 1 in a surface frame; otherwise it
// grows with how steeply f points.
glm::vec3 viewUp(const glm::vec3& f, const glm::vec3& worldUp, bool surfaceFrame)
{
    float g = 1.0f;
    if (!surfaceFrame) {
        // A smooth step over |f.y| from 0.6 to 0.985: at 0.7925 k and g are both 0.5. At 0.6 or
        // less g is 0 and the plain vertical serves.
        float k = std::clamp((std::fabs(f.y) - 0.6f) / 0.385f, 0.0f, 1.0f);
        g = k * k * (3.0f - 2.0f * k);
        if (g == 0.0f)
            return glm::vec3(0.0f, 1.0f, 0.0f);
    }
    bool pOk = false;
    bool qOk = false;
    glm::vec3 p = projectNormal(glm::vec3(0.0f, 1.0f, 0.0f), f, pOk);
    glm::vec3 q = projectNormal(worldUp, f, qOk);
    if (!pOk && !qOk)
        return safeNormalize(glm::cross(f, worldUp), glm::vec3(0.0f, 1.0f, 0.0f), 0.0001f);
    if (!pOk)
        return q;
    // With q equal to p the angle below is zero, so no turn is made.
    if (!qOk)
        q = p;
    float angle = std::atan2(glm::dot(glm::cross(p, q), f), glm::dot(p, q));
    // Near half a turn, rounding can flip the sign of the angle; snapping to +pi keeps the view
    // from rolling the other way between frames.
    if (angle < -3.12f)
        angle = kPi;
    return rotateAbout(p, f, g * angle);
}

} // namespace

glm::vec3 Camera::front() const
{
    Frame fr = frameOf(worldUp);
    float y = yaw * kDeg;
    float p = pitch * kDeg;
    return glm::normalize((fr.a * std::cos(y) + fr.b * std::sin(y)) * std::cos(p) + fr.n * std::sin(p));
}

glm::vec3 Camera::right() const
{
    return glm::normalize(glm::cross(front(), glm::normalize(worldUp)));
}

glm::vec3 Camera::up() const
{
    return glm::normalize(glm::cross(right(), front()));
}

glm::mat4 Camera::viewFrom(const glm::vec3& eyeIn) const
{
    glm::vec3 f = glm::normalize(front());
    glm::vec3 up = viewUp(f, worldUp, surfaceFrame);
    if (viewRollDeg != 0.0f)
        up = rotateAbout(up, f, viewRollDeg * kDeg);
    glm::vec3 eye = eyeIn;
    if (viewOffset != glm::vec3(0.0f)) {
        // The offset's axes come from worldUp and not from the rolled up vector, so the roll does
        // not swing the eye.
        glm::vec3 r = glm::normalize(glm::cross(f, glm::normalize(worldUp)));
        glm::vec3 u = glm::normalize(glm::cross(r, f));
        eye += f * viewOffset.z + r * viewOffset.x + u * viewOffset.y;
    }
    glm::vec3 s = glm::normalize(glm::cross(f, up));
    // Rebuilt from s and f, so the axes stay at right angles even when up was not normal to f.
    glm::vec3 u = glm::cross(s, f);
    glm::mat4 m(1.0f);
    // glm indexes the column first, so s, u and -f form the rows of the rotation, and the last
    // column moves the eye to the origin.
    m[0][0] = s.x;
    m[1][0] = s.y;
    m[2][0] = s.z;
    m[0][1] = u.x;
    m[1][1] = u.y;
    m[2][1] = u.z;
    m[0][2] = -f.x;
    m[1][2] = -f.y;
    m[2][2] = -f.z;
    m[3][0] = -glm::dot(s, eye);
    m[3][1] = -glm::dot(u, eye);
    m[3][2] = glm::dot(f, eye);
    return m;
}

glm::mat4 Camera::proj(float aspect, float nearPlane, float farPlane) const
{
    if (!(aspect > 0.0f))
        aspect = 1.0f;
    // Half the vertical angle: at 90 degrees g is 1 and so is m[1][1].
    float g = std::tan(fovDeg * kDeg * 0.5f);
    glm::mat4 m(0.0f);
    m[0][0] = 1.0f / (aspect * g);
    m[1][1] = 1.0f / g;
    m[2][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    m[2][3] = -1.0f;
    m[3][2] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    return m;
}

void Camera::addLook(float dYaw, float dPitch)
{
    yaw += dYaw;
    // Stopping short of 90 keeps front() off the up axis, where the cross product in right() would
    // have no length.
    pitch = std::clamp(pitch + dPitch, -89.0f, 89.0f);
}

void Camera::lookAt(const glm::vec3& target)
{
    glm::vec3 d = target - pos;
    float len = glm::length(d);
    if (len < 0.001f)
        return;
    d /= len;
    Frame fr = frameOf(worldUp);
    glm::vec3 u = fr.n;
    float s = glm::dot(d, u);
    // Rounding can push s slightly past 1, and asin would then give NaN.
    pitch = std::asin(std::clamp(s, -1.0f, 1.0f)) / kDeg;
    glm::vec3 h = d - u * s;
    // Straight along the up axis there is no heading to read, so the old yaw stays.
    if (glm::length(h) >= 0.001f)
        yaw = std::atan2(glm::dot(h, fr.b), glm::dot(h, fr.a)) / kDeg;
}

void Camera::easeWorldUp(const glm::vec3& targetUp, float dt, float rate)
{
    if (dt <= 0.0f || glm::length(targetUp) < 0.001f)
        return;
    glm::vec3 t = glm::normalize(targetUp);
    glm::vec3 w = glm::normalize(worldUp);
    float a = std::acos(std::clamp(glm::dot(t, w), -1.0f, 1.0f));
    if (a < 0.0001f) {
        worldUp = t;
        return;
    }
    float half = kPi * 0.5f;
    // The two branches meet at a quarter turn, both giving 0.5333, so the speed has no jump. At 45
    // degrees the factor is about 1.667: with rate 2 and dt 0.02 the step is about 0.067 radians.
    // The cap at a stops it from overshooting.
    float b = a <= half ? 0.5333f + 1.1333f * std::sin(2.0f * a) : 0.5333f + 1.1333f * (a - half) / half;
    float step = std::min(std::min(dt, 0.05f) * std::max(rate, 0.0f) * b, a);
    // Read before worldUp changes, since front() depends on it.
    glm::vec3 f = front();
    glm::vec3 axis = glm::cross(w, t);
    // Opposite axes have no cross product. The turn then goes about the view's sideways axis, or
    // about x when the view lies along the up axis.
    if (glm::length(axis) < 0.001f) {
        axis = glm::cross(f, w);
        if (glm::length(axis) < 0.001f)
            axis = glm::vec3(1.0f, 0.0f, 0.0f);
    }
    axis = glm::normalize(axis);
    worldUp = glm::normalize(rotateAbout(w, axis, step));
    glm::vec3 turned = rotateAbout(f, axis, step);
    lookAt(pos + turned);
}

} // namespace tevak2
