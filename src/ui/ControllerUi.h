#pragma once

// What the game shows while a gamepad is the active input: button glyphs in the
// style of the controller family, prompt bars of glyph-and-label pairs, the table
// of the gameplay button layout, a drawn pointer, and the action menu in which the
// player picks an action that has no button of its own. Main thread only.

#include "input/Input.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace tevak2 {

class HudRenderer;

namespace padui {

// Buttons by position: 0..3 are the face buttons bottom, right, left, top.
enum class Glyph : int {
    A = 0,
    B = 1,
    X = 2,
    Y = 3,
    LB = 4,
    RB = 5,
    LT = 6,
    RT = 7,
    LS = 8,
    RS = 9,
    LStick = 10,
    RStick = 11,
    DpadUp = 12,
    DpadDown = 13,
    DpadLeft = 14,
    DpadRight = 15,
    Dpad = 16,
    View = 17,
    Menu = 18,
};

struct Prompt {
    Glyph glyph = Glyph::A;
    std::string label;
};

struct MapRow {
    Glyph glyph;
    const char* action;
};

struct Action {
    std::string label;
    std::string hint;    // may be empty
    int id = 0;          // non-zero; returned when chosen
    Glyph glyph = Glyph::A;
    bool showGlyph = false; // draw the glyph at the row's right end
};

// Styles other than the three families read as the standard one.
std::string glyphLabel(Glyph glyph, Input::PadStyle style);
float glyphWidth(const HudRenderer& hud, Glyph glyph, Input::PadStyle style, float size);
// One glyph in the square (x, y, size, size); keys and pills are wider.
void glyph(HudRenderer& hud, float x, float y, float size, Glyph glyph, Input::PadStyle style, float alpha);
float promptBarWidth(const HudRenderer& hud, const std::vector<Prompt>& prompts, Input::PadStyle style, float size);
// Draws the bar ending at rightX; returns its width.
float promptBar(HudRenderer& hud, float rightX, float centreY, const std::vector<Prompt>& prompts,
                Input::PadStyle style, float alpha, float size);
void pointer(HudRenderer& hud, glm::vec2 tip);
// The 18 rows of the gameplay button layout.
const std::vector<MapRow>& gameplayButtonMap();

// A modal list opened from a controller button.
class ActionMenu {
public:
    struct Rect {
        float x, y, w, h;
    };
    // This frame's navigation, as update reads it from the input.
    struct Nav {
        bool up = false;
        bool down = false;
        bool confirm = false;
        bool cancel = false;
        int scrollSteps = 0;
        float pointerMotion = 0.0f; // length of the pointer's motion this frame
    };

    static constexpr int kVisibleRows = 9;

    // Replaces the list; opens on row 0 unless the list is empty.
    void open(std::vector<Action> list);
    bool isOpen() const { return open_; }
    // One frame of navigation: the chosen action's id, or 0. Choosing or cancelling
    // closes the menu and consumes the frame's presses.
    int update(Input& input, glm::vec2 pointer, bool click);
    // The same on navigation handed in (presses are not consumed).
    int navigate(const Nav& nav, glm::vec2 pointer, bool click);
    void render(HudRenderer& hud, Input::PadStyle style, float time);
    Rect panelRect(glm::vec2 view) const;
    Rect rowRect(glm::vec2 view, int i) const;

    std::vector<Action> actions;
    int selected = 0;
    int scroll = 0; // first visible row
    float viewWidth = 0.0f; // HUD size recorded by the last render, for pointer tests
    float viewHeight = 0.0f;

private:
    bool open_ = false;
};

} // namespace padui
} // namespace tevak2
