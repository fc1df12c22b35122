#pragma once

// The scripted visit to the fractal world after a trip's breakthrough: 68 s of
// dissolving phases, then contact with aveldra and sixteen passages turned by
// throwing a glowing point against a side of the screen, one question on the
// way, and the shore at the end. Holding the leave input for 2 s ends it at any
// time. Pure logic over time and input, main thread only.

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace tevak2 {

class FractalJourney {
public:
    enum class Phase : uint8_t { Unravel = 0, Contradiction = 1, EgoDeath = 2, Contact = 3 };
    static constexpr int kQuestion = 5;
    static constexpr int kLastPassage = 15;
    static constexpr int kSlots = 9;

    // Filled by the game each frame; the pointer is in screen units 0..1 and
    // non-finite when there is none.
    struct Input {
        float mouseX = 0.5f;
        float mouseY = 0.5f;
        float aspect = 16.0f / 9.0f;
        bool mousePressed = false;
        bool mouseDown = false;
        bool mouseReleased = false;
        bool push = false;
        bool toggleInventory = false;
        bool leaveHeld = false;
        int32_t choice = -1; // 0..2 answers; anything else is none
    };
    struct Result {
        bool contact = false;
        bool impact = false;
        bool escaped = false;
        bool completed = false;
    };

    Result update(float dt, const Input& input);

    Phase phase() const;
    bool contact() const { return secondsInside_ >= kContactSeconds; }
    float dissolution() const;
    std::string text() const;
    const char* phaseName() const;
    static const std::array<const char*, 3>& answers();
    const char* impossibleItem(int slot) const;
    const char* impossibleMode() const;
    const char* impossibleDimension() const;

    float secondsInside() const { return secondsInside_; }
    float passageTime() const { return passageTime_; }
    float edgeGlow() const { return edgeGlow_; }
    float returnHold() const { return returnHold_; }
    glm::vec2 ball() const { return ball_; }
    glm::vec2 ballVelocity() const { return ballVelocity_; }
    bool inventoryOpen() const { return inventoryOpen_; }
    bool over() const { return over_; }
    int32_t passage() const { return passage_; }
    int32_t answer() const { return answer_; }
    bool choosing() const { return passage_ == kQuestion && answer_ == -1; }

    int32_t selectedSlot = 0; // hotbar slot of the impossible inventory, 0..8

    static constexpr float kContactSeconds = 68.0f;

private:
    bool turnPage(Result& r);

    float secondsInside_ = 0.0f;
    float passageTime_ = 0.0f;
    float edgeGlow_ = 0.0f;
    float returnHold_ = 0.0f;
    glm::vec2 ball_{0.5f, 0.34f};
    glm::vec2 ballVelocity_{0.0f};
    bool grabbed_ = false;
    bool thrown_ = false;
    bool inventoryOpen_ = false;
    bool over_ = false;
    int32_t passage_ = 0;
    int32_t answer_ = -1;
};

} // namespace tevak2
