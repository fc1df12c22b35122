#pragma once

// One snapshot per frame of keyboard, mouse, text and gamepad, read by every
// screen and by the game. A gamepad is mapped onto the same keys and mouse
// buttons, so most code never asks about it. Main thread only: the window's
// callbacks run inside its event poll and write into the attached instance
// through the on* entry points, which a scripted source may call too. The
// window system is reached only through the Device a window side attaches
// (platform/InputWindow.h), so the world's libraries read input without it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace tevak2 {

class ControllerInputTestAccess;

struct Input {
    // Pad style, from the pad's name: which glyphs the prompts show.
    enum class PadStyle : int32_t { Standard = 0, Symbols = 1, Swapped = 2 };

    static constexpr int kKeyCount = 349; // the window's key codes 0..348 (util/KeyCodes.h)
    static constexpr int kMouseButtons = 8;
    static constexpr int kPadButtons = 15; // the window's gamepad buttons 0..14
    static constexpr size_t kMaxKeyEdits = 64;
    static constexpr int kPulseMouseBase = 65536; // pulseKey code of mouse button 0

    // One reading of a pad: its gamepad buttons and its six axes.
    struct PadReading {
        std::array<uint8_t, kPadButtons> buttons{};
        std::array<float, 6> axes{0.0f, 0.0f, 0.0f, 0.0f, -1.0f, -1.0f};
        std::string name;
    };

    // What the window would report, used while no window is attached.
    struct Scripted {
        std::array<uint8_t, kKeyCount> keys{};
        std::array<uint8_t, kMouseButtons> mouse{};
        glm::dvec2 cursor{0.0};
        glm::ivec2 windowSize{1, 1};
        bool captured = false;
        std::optional<PadReading> pad;
    };

    // What an attached window answers each frame; filled by the window side.
    struct Device {
        Device() = default;
        ~Device();
        Device(const Device&) = delete;
        Device& operator=(const Device&) = delete;

        std::function<double()> time;
        std::function<bool(int key)> keyDown;
        std::function<bool(int button)> mouseDown;
        std::function<bool()> cursorCaptured;
        std::function<glm::dvec2()> cursor;
        std::function<void(glm::dvec2)> moveCursor;
        std::function<glm::ivec2()> windowSize;
        // The first usable pad, starting with the one in slot (-1 none), which
        // it updates: false when there is none.
        std::function<bool(int32_t& slot, PadReading& reading)> readPad;
        // Run when the device goes, so the window's events stop writing here.
        std::function<void()> detach;
    };

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Builds this frame's state; once per frame after the window's event poll.
    void beginFrame();
    void beginFrame(double now);

    bool keyDown(int k) const;
    bool keyPressed(int k) const;
    int firstKeyPressed() const;
    // Presses and repeats of a key this frame, from the key edits not yet taken:
    // a tap that went down and up between two frames counts too.
    int keyStrokes(int k) const;
    bool mouseDown(int b) const;
    bool mousePressed(int b) const;
    bool mouseReleased(int b) const;
    bool padDown(int i) const;
    bool padPressed(int i) const;
    // The controller's "Hold Alt" stands in for either Alt key where a pad has none.
    bool keyLatched(int k) const;
    // Either Alt key down, or the latch standing in for them.
    bool altHeld() const;
    void toggleAltLatch();

    double scrollDelta();
    int scrollSteps();
    std::string consumeText();
    // What was typed after the key's last press, left unread: its own character
    // and the repeats of held keys left out. A line that this press opens takes
    // it, so a quick hand at a slow frame loses nothing typed in the same frame.
    std::string typedAfterPress(int key) const;
    std::vector<uint64_t> consumeKeyEdits();
    void consumeCurrentPresses();
    // The keys down now type and edit nothing more until released (their presses
    // still count), and the repeats already queued are dropped: a screen that opens
    // under a held key takes none of its repeats, even those a slow frame let pile up.
    void markHeldKeysStale();
    // Before the window's events: what earlier frames typed and nobody read never
    // reaches a text field that opens later.
    void dropUnread();
    void recoverAfterStall();
    // After a frame slower than the stall limit: the mouse's jump goes, but what
    // this frame's events typed stays for the line it opens or fills (a slow
    // joining game loses no letter of a quick hand), and held keys stay stale.
    void settleAfterSlowFrame();
    // 1..348 a key, kPulseMouseBase + b a mouse button: one fresh press next frame.
    void pulseKey(int code);

    // The callbacks' work; the window's actions: 0 release, 1 press, 2 repeat.
    void onMouseButton(int button, int action, double x, double y);
    void onScroll(double dy);
    void onChar(unsigned codepoint);
    void onKey(int key, int action, int mods);

    static bool appendClipboardText(std::string& text, const char* clip, size_t maxLen);
    static glm::vec2 filterStick(glm::vec2 v, float deadZone = 0.18f);
    static glm::ivec2 menuDirection(glm::vec2 v);
    static PadStyle styleForName(const std::string& name);
    // Gamepad mapping lines that the window system's built-in database lacks, in
    // the SDL game-controller format, one per line.
    static const char* extraPadMappings();

    std::unique_ptr<Device> device; // null: the scripted source
    std::array<uint8_t, kKeyCount> keyNow{};
    std::array<uint8_t, kKeyCount> keyPrev{};
    std::array<uint8_t, kMouseButtons> mouseNow{};
    std::array<uint8_t, kMouseButtons> mousePrev{};
    std::array<uint8_t, kMouseButtons> clickPending{};
    std::array<glm::dvec2, kMouseButtons> clickPos{};
    std::array<uint8_t, kPadButtons> padNow{};
    std::array<uint8_t, kPadButtons> padPrev{};
    std::array<uint8_t, kKeyCount> keyConsumed{};
    // Down when the presses were last consumed (a screen opened): until released
    // its repeats edit and type nothing, so a key held in play never fills a field.
    std::array<uint8_t, kKeyCount> keyStale{};
    // Let go by its last event: up, though the poll of a slow frame may still
    // report the tap as down; such a key is not held and goes stale for nobody.
    std::array<uint8_t, kKeyCount> keyLetGo{};
    bool dropNextChar = false; // the stale key's character that follows it
    std::array<uint8_t, kMouseButtons> mouseConsumed{};
    std::array<uint8_t, kKeyCount> heldKeys{}; // held down by script; never cleared here
    std::array<uint8_t, kMouseButtons> heldMouse{};
    std::array<uint8_t, kPadButtons> padConsumed{};
    int32_t padSlot = -1;
    std::string padName;
    PadStyle padStyle = PadStyle::Standard;
    // Keys the pad gives in play: A, B, left stick, Y, D-pad down, left, up, right.
    std::array<int32_t, 8> padKeys{32, 340, 341, 69, 81, 70, 294, 84};
    std::array<int32_t, 22> bindKeys{}; // refreshed by main from the settings, one per bind
    bool forcePadStyle = false;
    PadStyle forcedPadStyle = PadStyle::Standard;
    bool padYMapped = true;
    std::vector<int32_t> pulseQueue;
    std::array<uint8_t, kKeyCount> forcedKeys{};
    bool usingPad = false;
    glm::ivec2 repeatDir{0};
    double repeatTime = 0.0;
    float leftTrigger = -1.0f; // -1 released .. 1 fully pressed
    float rightTrigger = -1.0f;
    glm::vec2 leftStick{0.0f}; // after the dead zone; y positive is up
    glm::vec2 rightStick{0.0f};
    bool padMenuFocus = false;
    bool padMenuClick = false;
    glm::dvec2 mousePos{0.0}; // window points
    // Where the window's pointer events last put the cursor: asking the window
    // system every frame costs a round trip.
    glm::dvec2 reportedPos{0.0};
    bool reportedKnown = false;
    bool reportedCaptured = false;
    glm::dvec2 lastMousePos{0.0};
    double lastTime = 0.0;
    glm::vec2 mouseDelta{0.0f};
    bool resetDelta = true;
    double scrollAcc = 0.0;
    double scrollFrac = 0.0;
    std::string text;
    std::vector<uint64_t> keyEdits; // key in the low 32 bits, modifier bits in the high 32
    // One flag per byte of text and per key edit: it came from a key's repeat.
    std::vector<uint8_t> textRepeated;
    std::vector<uint8_t> editRepeated;
    bool lastKeyRepeated = false; // the character that follows belongs to a repeat
    // Where in the unread text each fresh press came, and whether the character
    // right after it is the key's own.
    struct PressMark {
        int key = 0;
        uint32_t at = 0;
        bool ownChar = false;
    };
    std::vector<PressMark> pressMarks;
    bool markAwaitsChar = false;
    Scripted scripted;

private:
    friend class ControllerInputTestAccess;

    bool altLatch_ = false; // full objective panels, field notes and Ultra world use

    bool cursorCaptured() const;
    void pollDevices();
    void pollController();
    void applyPadState(const PadReading& pad);
    void mapPadInPlay();
    void mapPadInMenus(double now);
    void injectPulses();
    void trackPointer(double now, double frameTime);
};

} // namespace tevak2
