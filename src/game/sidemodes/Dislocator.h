#pragma once

// The cervical dislocator of the side modes. Declared with no effect until the
// side modes land: it never dislocates and makes no sound.

#include <glm/mat4x4.hpp>

#include <cstdint>

namespace tevak2 {

struct DislocatorState {
    bool equipped = false;
};

// What one pass gives the dislocator; while a screen takes the input only dt.
struct DislocatorInput {
    float dt = 0.0f;
    bool leftHeld = false;
    bool reloadPressed = false;
    bool rightHeld = false;
    bool sprinting = false;
    bool onGround = false;
    float horizontalSpeed = 0.0f;
    float yawDelta = 0.0f; // degrees since the last pass; 0 for a jump above 180
};

// The device and both arms in first person.
struct DislocatorPose {
    glm::mat4 rightArm{1.0f};
    glm::mat4 leftArm{1.0f};
    glm::mat4 device{1.0f};
};
DislocatorPose dislocatorPose(const DislocatorState&, float /*now*/);

void dislocatorEquip(DislocatorState& s);

// Bits: 0 run the dislocation, 8 a grip sound, 24 a snap sound, 32 a release sound.
uint64_t tickDislocator(DislocatorState&, const DislocatorInput&);

} // namespace tevak2
