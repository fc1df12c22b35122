#pragma once

// Which camera is in charge of a view of the world: a scripted rig, the
// player's override camera, the third-person chase camera, or the first-person
// camera shifted by a view offset. Main thread only.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace tevak2 {

struct Camera;
enum class GameMode : int32_t;

struct ViewCameraInputs {
    bool scripted = false; // a scripted camera rig is in charge
    glm::vec3 rigEye{0.0f};
    glm::vec3 rigTarget{0.0f};
    bool overrideView = false; // the player's override camera
    glm::vec3 overrideEye{0.0f};
    glm::vec3 overrideForward{0.0f, 0.0f, -1.0f};
    glm::vec3 overrideUp{0.0f, 1.0f, 0.0f};
    bool inWorld = false;
    bool thirdPerson = false;
    bool chaseValid = false;
    glm::vec3 chaseEye{0.0f};
    glm::vec3 viewOffset{0.0f}; // added to the first-person camera position
};

// The view matrix of the camera in charge; its eye in world space goes to eye.
glm::mat4 selectViewCamera(const ViewCameraInputs& in, const Camera& camera, GameMode mode, glm::vec3& eye);

} // namespace tevak2
