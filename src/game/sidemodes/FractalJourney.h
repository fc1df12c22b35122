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
    bool contact() const { return m_secondsInside >= kContactSeconds; }
    float dissolution() const;
    std::string text() const;
    const char* phaseName() const;
    static const std::array<const char*, 3>& answers();
    const char* impossibleItem(int slot) const;
    const char* impossibleMode() const;
    const char* impossibleDimension() const;

    float secondsInside() const { return m_secondsInside; }
    float pageTime() const { return m_pageTime; }
    float flash() const { return m_flash; }
    float leaveHold() const { return m_leaveHold; }
    glm::vec2 ball() const { return m_ball; }
    glm::vec2 ballVelocity() const { return m_ballVelocity; }
    bool inventoryOpen() const { return m_inventoryOpen; }
    bool over() const { return m_over; }
    int32_t passage() const { return m_passage; }
    int32_t answer() const { return m_answer; }
    bool choosing() const { return m_passage == kQuestion && m_answer == -1; }

    int32_t selectedSlot = 0; // hotbar slot of the impossible inventory, 0..8

    static constexpr float kContactSeconds = 68.0f;

private:
    bool turnPage(Result& r);

    float m_secondsInside = 0.0f;
    float m_pageTime = 0.0f;
    float m_flash = 0.0f;
    float m_leaveHold = 0.0f;
    glm::vec2 m_ball{0.5f, 0.34f};
    glm::vec2 m_ballVelocity{0.0f};
    bool m_grabbed = false;
    bool m_thrown = false;
    bool m_inventoryOpen = false;
    bool m_over = false;
    int32_t m_passage = 0;
    int32_t m_answer = -1;
};

} // namespace tevak2
