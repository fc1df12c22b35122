#pragma once

// The immediate-mode widget layer: every screen with clickable widgets calls the
// widget functions each frame; each call draws into the HudRenderer and answers at
// once. What survives between frames (eased values, drags, the last hovered
// widget) lives here, keyed by the FNV-1a hash of a kind prefix and the widget's
// label. One context for the program, owned by the main loop; main thread only.

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct GLFWwindow;

namespace tevak2 {

class HudRenderer;
struct Input;
struct TextEdit;

// 32-bit FNV-1a of the bytes of a text; parts hashes them as one concatenated text.
uint32_t fnv1a(std::string_view text);
uint32_t fnv1a(std::string_view prefix, std::string_view text);

// What a slider takes besides the pointer, for a caller that hands it the
// keyboard and the wheel: once pressed, the arrows step it by one and typed
// digits replace its value on Enter (a press on its number starts an empty
// entry); the wheel steps it while the pointer is over it. Esc drops the entry.
struct SliderKeys {
    bool keyed = false;  // pressed last: the arrows and digits go to it
    bool typing = false; // digits wait for Enter
    std::string digits;
    int wheel = 0;        // the frame's wheel steps, set by the caller; taken while hovered
    bool pressed = false; // the slider took a press this frame
};

class UIContext {
public:
    UIContext();

    // Starts a frame: pointer in HUD units, press edge and held state of the
    // primary button, and a monotonic clock in seconds.
    void begin(HudRenderer* hud, glm::vec2 mouse, bool clicked, bool mouseDown, float now);
    // Any hook may be empty; empty hooks are skipped.
    void setSoundHooks(std::function<void(const std::string&)> hover, std::function<void()> click,
                       std::function<void()> change, std::function<void()> type, std::function<void()> erase);

    // Whether the pointer lies in the closed rectangle.
    bool hit(float x, float y, float w, float h) const;
    bool isHover(float x, float y, float w, float h) const { return hit(x, y, w, h); }
    bool clickedIn(float x, float y, float w, float h) const { return hit(x, y, w, h) && clicked; }

    // Eased value of an id; a new id starts at its target.
    float animate(const std::string& id, float target, float rate);
    float animTo(uint32_t key, float target, float rate);
    // Plays the hover sound once for each newly hovered widget.
    void noteHover(const std::string& id);
    // Text in the menu text colour, centred on cx.
    void centerLabel(float cx, float y, float scale, const std::string& text);

    // Press widgets: true in the frame they are activated.
    bool button(float x, float y, float w, float h, const std::string& label);
    bool toggle(float x, float y, float w, float h, const std::string& label, bool& value);
    // The caller steps its setting on activation and passes the new text next frame;
    // choiceStep then says which way: -1 for a press on the back chevron, else +1.
    bool choiceRow(float x, float y, float w, float h, const std::string& label, const std::string& valueText);
    // Whether a press at pointerX on a row (x, w) whose value text is valueWidth wide
    // falls on the back chevron: from its left edge to the middle of the value.
    static bool onChoiceBackChevron(float x, float w, float valueWidth, float pointerX);

    // Value widgets. Sliders are told apart by call order within the frame; they
    // answer true in each frame a drag changes the value. min < max.
    bool sliderF(float x, float y, float w, float h, const std::string& label, float& value, float min, float max);
    bool sliderI(float x, float y, float w, float h, const std::string& label, int& value, int min, int max,
                 SliderKeys* keys = nullptr);
    // A one-line box under its label; true when clicked (the caller then focuses it).
    // Without an edit the field only shows the text.
    bool textField(float x, float y, float w, float h, const std::string& label, std::string& text, bool focused,
                   TextEdit* edit, size_t maxLen, bool password);

    HudRenderer* hud = nullptr;
    Input* input = nullptr;       // set once by the owner
    GLFWwindow* window = nullptr; // set once by the owner; the clipboard only
    glm::vec2 mouse{0.0f, 0.0f};
    bool clicked = false;
    bool mouseDown = false;
    bool flatRows = false; // rows sit on a card of the caller's: no glass of their own
    float time = 0.0f;
    float lastTime = -1.0f;
    float dt = 1.0f / 60.0f;
    int choiceStep = 1; // the way the last activated choice row steps
    glm::vec2 prevMouse{-4096.0f, -4096.0f};
    bool mouseMoved = false;
    std::unordered_map<uint32_t, float> anims;
    std::unordered_map<uint32_t, uint32_t> choiceValues;
    int widgetSeq = 1;
    int activeSlider = 0;
    int changeSoundSlider = 0;
    uint32_t dragField = 0;
    std::string lastHover;
    std::function<void(const std::string&)> onHover;
    std::function<void()> onClick;
    std::function<void()> onChange;
    std::function<void()> onType;
    std::function<void()> onErase;

private:
    // noteHover of prefix + label without building the text unless it is new.
    void noteHoverParts(std::string_view prefix, const std::string& label);
    float animParts(std::string_view prefix, const std::string& label, float target, float rate);
    // The pointer test of press widgets, with the Tonal 3 touch target.
    bool pressHover(float x, float y, float w, float h) const;
    void click();
    // The light band sweeping across a widget of the glass skins.
    void sheen(float x, float y, float w, float h, uint32_t seedHash, bool emptySeed, float alpha);
    // The compact skin's one-line row text, fitted and centred, in white.
    void compactRowText(float x, float y, float w, float h, const std::string& text);
    void drawSwitch(float x, float y, float w, float h, float vt);
    void drawChoiceText(float x, float y, float w, float h, const std::string& label, const std::string& valueText,
                        float hc, float flash);
    // Draws a slider and handles its press; the drag position 0..1 while this
    // slider is dragged, else a negative value.
    float sliderFrame(int seq, float x, float y, float w, float h, const std::string& label, float norm,
                      int tickRange, const std::string& number);
    // One change sound per drag.
    void sliderChanged(int seq);
    // The keys, wheel and typed digits of a slider given SliderKeys; true when the value changed.
    bool sliderKeyed(SliderKeys& keys, float x, float y, float w, float h, int& value, int min, int max);
    float fieldWidth(const std::string& shown, int a, int b) const;
    void drawFieldBox(float x, float y, float w, float h, const std::string& label, bool focused, bool hovered,
                      float ht, float hf);
};

} // namespace tevak2
