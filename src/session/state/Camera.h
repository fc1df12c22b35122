#pragma once

// What the player's camera keeps between frames beyond the player record: the
// ragdoll's switch to third person and the camera of the world pass that the
// story's scenes, the car and the weapons' shake steer. Main thread only.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

enum class CarCamera : uint8_t;

// What the ragdoll camera remembers between frames.
struct RagdollCamera {
    bool wasRagdolled = false;
    bool switched = false;      // the ragdoll's start moved the camera to third person
    bool rememberedThird = false; // the mode before it
};

// The camera state the main loop keeps for the world pass; items marked
// written are changed by the pass.
struct WorldPassCameraState {
    bool inGame = true;
    bool thirdPerson = false;
    bool farOrbit = false;
    bool fartherOrbit = false;
    bool orbitInitialised = false; // written
    glm::vec3 orbitPos{0.0f};      // written
    bool carCameraActive = false;  // written
    int32_t drivenCar = -1;
    CarCamera* carCameraMode = nullptr;
    glm::vec3 carEye{0.0f}; // written: the car view
    glm::vec3 carTarget{0.0f};
    float carDistance = 0.0f;
    double cutsceneTimer = 0.0;
    glm::vec3 cutsceneEye{0.0f};
    glm::vec3 cutsceneTarget{0.0f};
    bool captureCamera = false;
    glm::vec3 captureEye{0.0f};
    glm::vec3 captureTarget{0.0f};
    float shakeImpulse = 0.0f; // written
    float shakeAmount = 0.0f;  // written
    glm::mat4 publishedVP{1.0f}; // written
};

} // namespace tevak2
