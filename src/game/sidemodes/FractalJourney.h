#pragma once

// The journey of the Fractal dimension; phase 3 is the shore's answers. Declared
// with no effect until the side modes land: it never leaves its first phase.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2 {

// One pass of input for the journey.
struct JourneyInput {
    bool leftPressed = false, leftHeld = false, leftReleased = false;
    bool jump = false;      // Space or pad A
    bool inventory = false; // the inventory bind or pad X
    bool holdX = false;     // X or pad B held
    glm::vec2 look{0.0f};
    glm::vec3 move{0.0f};
    int32_t answer = -1;
};

// Where the journey lets the traveller out.
struct JourneyExit {
    int32_t dim = 0;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f, pitch = 0.0f;
    bool flag = false;
};

class FractalJourney {
public:
    // Result bits of update.
    static constexpr uint32_t kReleasePointer = 1u;
    static constexpr uint32_t kInstrumentTone = 1u << 8;
    static constexpr uint32_t kLeave = 1u << 16;
    static constexpr uint32_t kAveldraGift = 1u << 24;
    // The journey's own steps come with the journey: until then nothing
    // happens and it never ends.
    uint32_t update(float dt, const JourneyInput& input);
    void resetWith(int32_t code, const JourneyInput& input, float aspect);
    JourneyExit exit() const;
    bool fromShore() const;
    // The shore's answer under the pointer, -1 none.
    int32_t aveldraAnswerAt(glm::vec2 pointer) const;
    int32_t noteIndex = 0;   // 0..8
    uint32_t noteCounter = 0;
    int phase() const;
    float dissolution() const;
    // Back to the journey's start at that clock time.
    void reset(double now);
    // What the aveldra layer draws of the journey.
    const char* phaseName() const;
    const char* text() const; // the current passage, lines split by newlines
    std::array<const char*, 3> answers() const;
    const char* impossibleDimension() const;
    const char* impossibleMode() const;
    const char* impossibleItem(int i) const;

    float elapsed = 0.0f; // seconds of the journey
    glm::vec2 dropPos{0.5f};
    glm::vec2 dropVel{0.0f};
    float impactPulse = 0.0f;
    float passageTime = 0.0f; // seconds since the passage appeared
    float edgeGlow = 0.0f;    // 0..1
    float returnHold = 0.0f;  // seconds, 0..2
    bool inventoryOpen = false;
    int32_t passage = 0; // 0..15
    int32_t answer = -1; // the chosen reply 0..2, -1 none
    int32_t selectedSlot = 0;
};

} // namespace tevak2
