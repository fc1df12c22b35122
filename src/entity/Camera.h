#pragma once

// The player's view: a position, yaw and pitch in a frame whose up axis can tilt
// away from the world's vertical (gel walking, tilted mounts), a field of view,
// and the view bob's offset and roll. Angles in degrees; the view looks down -z.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace tevak2 {

struct Camera {
    glm::vec3 pos{8.0f, 90.0f, 8.0f};
    float yaw = -90.0f;  // within the up frame; 0 looks along +x, 90 along +z
    float pitch = 0.0f;  // -89..89 through addLook
    float fovDeg = 70.0f; // vertical
    glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
    // The up axis fully orients the view; otherwise only when looking steeply.
    bool surfaceFrame = false;
    glm::vec3 viewOffset{0.0f}; // along right, up and forward
    float viewRollDeg = 0.0f;

    glm::vec3 front() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::mat4 view() const { return viewFrom(pos); }
    glm::mat4 viewFrom(const glm::vec3& eye) const;
    // Right-handed, clip depth -1..1; an aspect of 0 or less counts as 1.
    glm::mat4 proj(float aspect, float nearPlane, float farPlane) const;
    void addLook(float dYaw, float dPitch);
    // Unclamped: a point straight above gives pitch 90.
    void lookAt(const glm::vec3& target);
    // Turns the up axis towards targetUp and keeps the view on the same point.
    void easeWorldUp(const glm::vec3& targetUp, float dt, float rate);
};

} // namespace tevak2
