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

// How the dislocator model looks: all zero with the vial attached is at rest.
struct DislocatorLook {
    float pump = 0.0f; // fore-end travel, 1 racked back
    float earLeft = 0.0f;
    float earRight = 0.0f;
    float legSwing = 0.0f; // radians
    float squirm = 0.0f;
    float nose = 0.0f;  // twitch 0..1
    float blink = 0.0f; // 0 open .. 1 shut
    float vialOffset = 0.0f;
    float vialLevel = 0.0f;
    float flash = 0.0f;
    float drip = 0.0f;
    bool vialAttached = true;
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
