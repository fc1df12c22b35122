#pragma once

// Small camera and first-person hand motions from the player's movement: the
// walking bob, a landing dip on a spring, the hand trailing in the air, a
// swimming sway, idle breathing, sprint and sneak poses and a lag behind
// quick turns of the view. The game feeds it once per frame and applies
// cameraOffset and cameraRollDeg to the camera; the held-item renderer draws
// from handPose through handPoseMatrix. Lengths in blocks, angles in degrees.
// Main thread only.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct ViewBobInput {
    float dt = 0.0f;
    bool onGround = false;
    bool inLiquid = false;
    bool flying = false;
    bool sprinting = false;
    bool riding = false;
    bool detached = false; // the view is not attached to the walking body
    bool sneaking = false;
    float speed = 0.0f;            // horizontal speed
    float verticalVelocity = 0.0f; // up positive
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// The first-person hand pose. The last three fields belong to the renderer:
// the placement direction of a held directional block (-1 none), a firing
// pulse (1 at a shot, decaying) and the colour of the last portal shot.
struct HandPose {
    float swing = 0.0f; // 0..1 progress of the swing animation
    glm::vec3 offset{0.0f};
    float pitchDeg = 0.0f;
    float yawDeg = 0.0f;
    float rollDeg = 0.0f;
    bool mirrored = false; // the left hand: mirrors the pose
    int32_t heldDirection = -1;
    float weaponPulse = 0.0f;
    bool orange = false;
};

// The view-space matrix of a hand pose: the hand turns about its rest
// position (0.6, -0.46, -0.88); a left hand mirrors x. The zero pose is the
// identity.
glm::mat4 handPoseMatrix(const HandPose& pose);

class ViewBob {
public:
    void reset();
    void update(const ViewBobInput& in);
    glm::vec3 cameraOffset() const;
    float cameraRollDeg() const;
    HandPose handPose(float swing) const;
    // Holds a named pose for screenshots and checks: "idle", "walk", "run",
    // "sprint", "rise", "fall", "swim", "land", "sway"; false, after a reset,
    // for any other name.
    bool forceDemoPose(const char* name);

    float phase = 0.0f; // radians
    float amplitude = 0.0f;
    float dip = 0.0f;
    float dipVelocity = 0.0f;
    float airLag = 0.0f;
    float swim = 0.0f;
    float swimPhase = 0.0f;
    float idleTime = 0.0f;
    float sprintBlend = 0.0f;
    float sneakBlend = 0.0f;
    float swayYaw = 0.0f;
    float swayPitch = 0.0f;
    float lastYaw = 0.0f;
    float lastPitch = 0.0f;
    bool hasLastLook = false;
    bool wasOnGround = true;
    float minAirVelocity = 0.0f;
};

} // namespace tevak2
