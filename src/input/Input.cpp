/*
 * Turns window events, polled devices and a controller into one set of key, mouse and pointer
 * states per frame. The callbacks queue text, key edits, clicks and scrolling between frames.
 * beginFrame then saves the old states, polls, lets the controller write into the same key and
 * mouse arrays, adds pulses and forced keys, and places the pointer last. Presses and releases
 * come from comparing the current and previous arrays, so beginFrame has to run once per frame
 * before the queries. Consumed flags hide a press that was already handled until its key or button
 * is up.
 */
#include "input/Input.h"
#include "util/KeyCodes.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tevak2 {

namespace {

constexpr int kRelease = 0;
constexpr int kPress = 1;
constexpr int kRepeat = 2;
constexpr int kFirstPolledKey = 32;
constexpr int kMaxKey = 348;
constexpr int kEscape = 256;
constexpr double kRepeatDelay = 0.38;
constexpr double kRepeatInterval = 0.09;

// Rescales what lies beyond the dead zone so that output starts at 0 instead of jumping: length
// 0.59 with a zone of 0.18 gives 0.41 / 0.82 = 0.5. Lengths above 1 are cut to 1, and the negated
// test sends NaN to zero.
glm::vec2 deadZone(glm::vec2 v, float dz)
{
    const float len = glm::length(v);
    if (!(len > dz))
        return glm::vec2(0.0f);
    return v / len * std::clamp((len - dz) / (1.0f - dz), 0.0f, 1.0f);
}

std::string lowered(const std::string& s)
{
    std::string out = s;
    // tolower is undefined for negative values, so the character goes through unsigned char first.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool containsAny(const std::string& hay, std::initializer_list<const char*> needles)
{
    for (const char* n : needles) {
        if (hay.find(n) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

Input::Device::~Device()
{
    if (detach)
        detach();
}

// Keeps where a press happened, because the cursor may have moved on before trackPointer runs. A
// second press of the same button within a frame overwrites the first.
void Input::onMouseButton(int button, int action, double x, double y)
{
    if (action != kPress || button < 0 || button >= kMouseButtons)
        return;
    clickPos[static_cast<size_t>(button)] = glm::dvec2(x, y);
    clickPending[static_cast<size_t>(button)] = 1;
}

void Input::onScroll(double dy)
{
    scrollAcc += dy;
}

void Input::onChar(unsigned codepoint)
{
    // onKey sets this for a stale key, whose character must not reach the text.
    if (dropNextChar) {
        dropNextChar = false;
        return;
    }
    if (codepoint >= 32 && codepoint <= 126) {
        // The character belongs to the latest press only if the text has not grown since that
        // press; typedAfterPress then leaves it out.
        if (markAwaitsChar && !pressMarks.empty() && pressMarks.back().at == text.size())
            pressMarks.back().ownChar = true;
        text += static_cast<char>(codepoint);
        textRepeated.push_back(lastKeyRepeated ? 1 : 0);
    }
    markAwaitsChar = false;
    lastKeyRepeated = false;
}

void Input::onKey(int key, int action, int mods)
{
    if (key >= 0 && key < kKeyCount) {
        const auto i = static_cast<size_t>(key);
        // A release ends staleness, so the next press of the key types again.
        if (action == kRelease)
            keyStale[i] = 0;
        keyLetGo[i] = action == kRelease ? 1 : 0;
        // The window reports a key's character right after the key itself.
        dropNextChar = keyStale[i] != 0 && action != kRelease;
        // Leaving here keeps a stale key out of both the press marks and the edit queue.
        if (dropNextChar)
            return;
    }
    lastKeyRepeated = action == kRepeat;
    markAwaitsChar = false;
    if (action == kPress && pressMarks.size() < kMaxKeyEdits) {
        // The mark stores the text length at the moment of the press, which is where text typed
        // after it begins.
        pressMarks.push_back({key, static_cast<uint32_t>(text.size()), false});
        markAwaitsChar = true;
    }
    if (action != kPress && action != kRepeat)
        return;
    if (keyEdits.size() >= kMaxKeyEdits)
        return;
    // The key goes in the low 32 bits and the modifiers in the high ones: key 65 with mods 2 is (2
    // << 32) | 65. Casting to uint32_t first stops a negative key from spilling into the
    // modifiers.
    keyEdits.push_back(static_cast<uint64_t>(static_cast<uint32_t>(key)) |
                       (static_cast<uint64_t>(static_cast<uint32_t>(mods)) << 32));
    editRepeated.push_back(lastKeyRepeated ? 1 : 0);
}

bool Input::cursorCaptured() const
{
    if (device)
        return device->cursorCaptured();
    return scripted.captured;
}

void Input::beginFrame()
{
    // Without a device the time does not advance, so the frame time is 0.
    beginFrame(device ? device->time() : lastTime);
}

void Input::beginFrame(double now)
{
    // Must come before polling. The copy includes keys the controller or a pulse set last frame,
    // so those get press and release edges too.
    keyPrev = keyNow;
    mousePrev = mouseNow;
    padPrev = padNow;
    pollDevices();
    for (int k = 0; k < kKeyCount; ++k)
        keyNow[static_cast<size_t>(k)] |= heldKeys[static_cast<size_t>(k)];
    for (int b = 0; b < kMouseButtons; ++b)
        mouseNow[static_cast<size_t>(b)] |= heldMouse[static_cast<size_t>(b)];
    for (int k = 0; k < kKeyCount; ++k) {
        // Runs before the controller writes its keys, so a key driven only by a button loses its
        // consumed flag here; padConsumed holds that button back instead.
        if (!keyNow[static_cast<size_t>(k)]) {
            keyConsumed[static_cast<size_t>(k)] = 0;
            keyStale[static_cast<size_t>(k)] = 0;
        }
    }
    dropNextChar = false;
    for (int b = 0; b < kMouseButtons; ++b) {
        if (!mouseNow[static_cast<size_t>(b)])
            mouseConsumed[static_cast<size_t>(b)] = 0;
    }

    // Only fresh presses count, and keys held by the program are left out, so they do not end
    // controller mode.
    bool keyboardOrMouse = false;
    for (int k = kFirstPolledKey; k <= kMaxKey && !keyboardOrMouse; ++k) {
        const auto i = static_cast<size_t>(k);
        keyboardOrMouse = keyNow[i] && !keyPrev[i] && !heldKeys[i];
    }
    for (int b = 0; b < kMouseButtons && !keyboardOrMouse; ++b) {
        const auto i = static_cast<size_t>(b);
        keyboardOrMouse = mouseNow[i] && !mousePrev[i] && !heldMouse[i];
    }

    pollController();

    if (padSlot < 0) {
        usingPad = false;
    } else {
        // An idle trigger rests at -1, so -0.5 means a quarter of its travel.
        bool padActivity = glm::length(leftStick) > 0.35f || glm::length(rightStick) > 0.35f ||
                           leftTrigger > -0.5f || rightTrigger > -0.5f;
        for (int i = 0; i < kPadButtons && !padActivity; ++i)
            padActivity = padNow[static_cast<size_t>(i)] && !padPrev[static_cast<size_t>(i)];
        if (padActivity)
            usingPad = true;
    }
    // Keyboard or mouse wins when both were used in the same frame; only the forced style below
    // overrides it.
    if (keyboardOrMouse)
        usingPad = false;
    if (forcePadStyle) {
        usingPad = true;
        padStyle = forcedPadStyle;
    }

    if (padPressed(kPadStart))
        keyNow[kEscape] = 1;
    if (cursorCaptured())
        mapPadInPlay();
    else
        mapPadInMenus(now);
    if (padSlot >= 0) {
        if (rightTrigger > -0.5f)
            mouseNow[0] = 1;
        if (leftTrigger > -0.5f)
            mouseNow[1] = 1;
    }
    if (padPressed(kPadLeftBumper))
        scrollAcc += 1.0;
    if (padPressed(kPadRightBumper))
        scrollAcc -= 1.0;

    // Has to follow polling and mapping: it rewrites both the current and the previous state to
    // build a fresh press.
    injectPulses();
    for (int k = 0; k < kKeyCount; ++k)
        keyNow[static_cast<size_t>(k)] |= forcedKeys[static_cast<size_t>(k)];

    // lastTime still holds the previous frame's time here; trackPointer replaces it.
    const double previous = lastTime;
    trackPointer(now, now - previous);
}

void Input::pollDevices()
{
    for (int k = kFirstPolledKey; k <= kMaxKey; ++k) {
        const auto i = static_cast<size_t>(k);
        keyNow[i] = device ? device->keyDown(k) : scripted.keys[i];
    }
    for (int b = 0; b < kMouseButtons; ++b) {
        const auto i = static_cast<size_t>(b);
        mouseNow[i] = device ? device->mouseDown(b) : scripted.mouse[i];
    }
}

void Input::pollController()
{
    // Everything returns to rest first, so a controller that disappears leaves no button or stick
    // engaged.
    padNow.fill(0);
    leftStick = rightStick = glm::vec2(0.0f);
    leftTrigger = rightTrigger = -1.0f;

    if (!device) {
        padSlot = scripted.pad ? 0 : -1;
        if (scripted.pad) {
            padName = scripted.pad->name.empty() ? "Controller" : scripted.pad->name;
            padStyle = styleForName(padName);
            applyPadState(*scripted.pad);
        } else {
            padName.clear();
        }
        return;
    }

    PadReading reading;
    if (!device->readPad(padSlot, reading)) {
        // A negative slot means no controller; beginFrame and trackPointer test for it.
        padSlot = -1;
        padName.clear();
        return;
    }
    padName = reading.name.empty() ? "Controller" : reading.name;
    padStyle = styleForName(padName);
    applyPadState(reading);
}

void Input::applyPadState(const PadReading& pad)
{
    for (int i = 0; i < kPadButtons; ++i) {
        const auto b = static_cast<size_t>(i);
        padNow[b] = pad.buttons[b] ? 1 : 0;
        if (!padNow[b])
            padConsumed[b] = 0;
    }
    // The y axes are flipped so that up is positive, which menuDirection and the pointer movement
    // count on.
    leftStick = deadZone(glm::vec2(pad.axes[0], -pad.axes[1]), 0.18f);
    rightStick = deadZone(glm::vec2(pad.axes[2], -pad.axes[3]), 0.16f);
    leftTrigger = pad.axes[4];
    rightTrigger = pad.axes[5];
}

void Input::mapPadInPlay()
{
    // A code outside 0..348 is ignored, so an entry of -1 leaves its button without a key.
    auto press = [this](int button, int code) {
        const auto b = static_cast<size_t>(button);
        if (padNow[b] && !padConsumed[b] && code >= 0 && code <= kMaxKey)
            keyNow[static_cast<size_t>(code)] = 1;
    };
    press(kPadA, padKeys[0]);
    press(kPadB, padKeys[1]);
    press(kPadLeftStick, padKeys[2]);
    if (padYMapped)
        press(kPadY, padKeys[3]);
    // The places in padKeys do not follow the button order: up, down, left and right use 6, 4, 5
    // and 7.
    press(kPadUp, padKeys[6]);
    press(kPadDown, padKeys[4]);
    press(kPadLeft, padKeys[5]);
    press(kPadRight, padKeys[7]);
    if (padNow[kPadRightStick] && !padConsumed[kPadRightStick]) {
        mouseNow[2] = 1;
        keyNow[82] = 1;
    }
}

void Input::mapPadInMenus(double now)
{
    auto held = [this](int button) {
        const auto b = static_cast<size_t>(button);
        return padNow[b] && !padConsumed[b];
    };
    if (held(kPadB))
        keyNow[kEscape] = 1;
    if (held(kPadLeftStick))
        keyNow[341] = 1;
    if (held(kPadRightStick))
        mouseNow[2] = 1;
    // While a menu has controller focus, this button clicks only if padMenuClick allows it.
    if (held(kPadA) && !(padMenuFocus && !padMenuClick))
        mouseNow[0] = 1;

    glm::ivec2 dir(0);
    // The directional buttons win over the stick, and left wins over right when both are held.
    dir.x = held(kPadLeft) ? -1 : held(kPadRight) ? 1 : 0;
    if (held(kPadUp))
        dir.y = -1;
    else if (held(kPadDown))
        dir.y = 1;
    else if (dir.x == 0 && padMenuFocus)
        dir = menuDirection(leftStick);

    // A new direction acts at once and then waits. Pushed at 10.00 s, its key stays down until
    // 10.38, is up for one frame, and after that repeats about every 0.09 s.
    if (dir != repeatDir) {
        repeatDir = dir;
        repeatTime = now + kRepeatDelay;
    }
    if (dir == glm::ivec2(0))
        return;
    if (now < repeatTime) {
        // One released frame after each interval makes the next one a fresh press.
        if (dir.x < 0)
            keyNow[263] = 1;
        if (dir.x > 0)
            keyNow[262] = 1;
        if (dir.y < 0)
            keyNow[265] = 1;
        if (dir.y > 0)
            keyNow[264] = 1;
    } else {
        repeatTime = now + kRepeatInterval;
    }
}

void Input::injectPulses()
{
    for (int32_t code : pulseQueue) {
        if (code >= 1 && code <= kMaxKey) {
            const auto k = static_cast<size_t>(code);
            keyNow[k] = 1;
            // Clearing the previous and consumed states makes this a fresh press even if the key
            // was already down. Codes in neither range are dropped.
            keyPrev[k] = 0;
            keyConsumed[k] = 0;
        } else if (code >= kPulseMouseBase && code < kPulseMouseBase + kMouseButtons) {
            const auto b = static_cast<size_t>(code - kPulseMouseBase);
            mouseNow[b] = 1;
            mousePrev[b] = 0;
            mouseConsumed[b] = 0;
        }
    }
    pulseQueue.clear();
}

void Input::trackPointer(double now, double frameTime)
{
    const bool captured = cursorCaptured();
    if (device) {
        // A captured cursor is the window's own virtual one (no query); a free
        // one is asked for once after each change of mode, then followed by its events.
        if (captured || !reportedKnown || reportedCaptured) {
            mousePos = device->cursor();
            reportedPos = mousePos;
            reportedKnown = true;
        } else {
            mousePos = reportedPos;
        }
        reportedCaptured = captured;
    } else {
        mousePos = scripted.cursor;
    }
    for (int b = 0; b < kMouseButtons; ++b) {
        const auto i = static_cast<size_t>(b);
        // A short click is reported where it happened.
        if (!captured && clickPending[i] && mouseNow[i] && !mousePrev[i])
            mousePos = clickPos[i];
        // Cleared even when unused, so an old click position cannot move the pointer in a later
        // frame.
        clickPending[i] = 0;
    }
    // Starting from the current position makes this frame's mouse movement zero, which hides a
    // jump of the cursor.
    if (resetDelta) {
        lastMousePos = mousePos;
        resetDelta = false;
    }
    lastTime = now;

    glm::dvec2 d = mousePos - lastMousePos;
    const double moved = std::fabs(d.x) + std::fabs(d.y);
    // Small jitter does not end controller mode, and neither does movement while the left stick is
    // pushed, since the stick moves the pointer itself.
    if (moved > (captured ? 1.0 : 3.0) && glm::length(leftStick) < 0.01f)
        usingPad = false;

    if (!captured && !padMenuFocus && padSlot >= 0 && glm::length(leftStick) > 0.01f) {
        glm::ivec2 size = scripted.windowSize;
        if (device)
            size = device->windowSize();
        size = glm::max(size, glm::ivec2(1));
        // Full tilt moves 850 pixels per second, about 13.6 in a 16 ms frame. The 0.05 s cap
        // limits a slow frame to 42.5.
        const double step = 850.0 * std::clamp(frameTime, 0.0, 0.05);
        mousePos.x = std::clamp(mousePos.x + leftStick.x * step, 0.0, static_cast<double>(size.x - 1));
        mousePos.y = std::clamp(mousePos.y - leftStick.y * step, 0.0, static_cast<double>(size.y - 1));
        if (device) {
            device->moveCursor(mousePos);
            // The next frame reads reportedPos instead of asking the window, so it must hold the
            // moved position.
            reportedPos = mousePos;
        } else
            scripted.cursor = mousePos;
        d = mousePos - lastMousePos;
    }
    mouseDelta = glm::vec2(d);
    lastMousePos = mousePos;
}

bool Input::keyDown(int k) const
{
    if (k < 0 || k >= kKeyCount)
        return false;
    const auto i = static_cast<size_t>(k);
    return keyNow[i] && !keyConsumed[i];
}

bool Input::keyPressed(int k) const
{
    // keyDown checks the range first, which keeps the index into keyPrev valid.
    return keyDown(k) && !keyPrev[static_cast<size_t>(k)];
}

bool Input::keyLatched(int k) const
{
    return altLatch_ && (k == kKeyLeftAlt || k == kKeyRightAlt);
}

bool Input::altHeld() const
{
    return keyDown(kKeyLeftAlt) || keyDown(kKeyRightAlt) || altLatch_;
}

void Input::toggleAltLatch()
{
    altLatch_ = !altLatch_;
}

int Input::keyStrokes(int k) const
{
    int n = 0;
    for (const uint64_t e : keyEdits)
        n += static_cast<int>(static_cast<uint32_t>(e)) == k ? 1 : 0;
    // The queue counts repeats and several presses within a frame. The maximum adds keys pressed
    // without an event, such as pulses, without counting an ordinary press twice.
    return std::max(n, keyPressed(k) ? 1 : 0);
}

int Input::firstKeyPressed() const
{
    for (int k = kFirstPolledKey; k <= kMaxKey; ++k) {
        if (keyPressed(k))
            return k;
    }
    return 0;
}

bool Input::mouseDown(int b) const
{
    if (b < 0 || b >= kMouseButtons)
        return false;
    const auto i = static_cast<size_t>(b);
    return mouseNow[i] && !mouseConsumed[i];
}

bool Input::mousePressed(int b) const
{
    return mouseDown(b) && !mousePrev[static_cast<size_t>(b)];
}

bool Input::mouseReleased(int b) const
{
    if (b < 0 || b >= kMouseButtons)
        return false;
    const auto i = static_cast<size_t>(b);
    // Ignores the consumed flag, so the release is still reported after its press was consumed.
    return !mouseNow[i] && mousePrev[i];
}

bool Input::padDown(int b) const
{
    if (b < 0 || b >= kPadButtons)
        return false;
    const auto i = static_cast<size_t>(b);
    return padNow[i] && !padConsumed[i];
}

bool Input::padPressed(int b) const
{
    return padDown(b) && !padPrev[static_cast<size_t>(b)];
}

double Input::scrollDelta()
{
    const double d = scrollAcc;
    scrollAcc = 0.0;
    return d;
}

int Input::scrollSteps()
{
    const double s = scrollAcc + scrollFrac;
    scrollAcc = 0.0;
    // Truncates toward zero and keeps the rest: 0.75 gives 0 steps, and a further 0.5 makes 1.25,
    // giving 1 step and keeping 0.25.
    const double whole = std::trunc(s);
    scrollFrac = s - whole;
    return static_cast<int>(whole);
}

std::string Input::consumeText()
{
    std::string out;
    out.swap(text);
    textRepeated.clear();
    // The marks are positions in the text just taken, so they must go with it.
    pressMarks.clear();
    markAwaitsChar = false;
    return out;
}

// Returns what was typed after the latest press of the key, without that key's own character or
// repeats. With text "xt12" and a press marked at 1 that owns its character, the result is "12".
std::string Input::typedAfterPress(int key) const
{
    std::string out;
    for (auto m = pressMarks.rbegin(); m != pressMarks.rend(); ++m) {
        if (m->key != key)
            continue;
        // If the lengths differ, the flags no longer match the characters and no repeat is
        // filtered out.
        const bool flagged = textRepeated.size() == text.size();
        for (size_t i = m->at + (m->ownChar ? 1u : 0u); i < text.size(); ++i)
            if (!flagged || !textRepeated[i])
                out += text[i];
        break;
    }
    return out;
}

std::vector<uint64_t> Input::consumeKeyEdits()
{
    std::vector<uint64_t> out;
    out.swap(keyEdits);
    editRepeated.clear();
    return out;
}

void Input::consumeCurrentPresses()
{
    for (size_t k = 0; k < keyNow.size(); ++k) {
        if (keyNow[k]) {
            keyConsumed[k] = 1;
            // A key whose release event has arrived may still read as down in this frame's state;
            // marking it stale would swallow its next press.
            keyStale[k] = keyLetGo[k] ? 0 : 1;
        }
    }
    for (size_t b = 0; b < mouseNow.size(); ++b) {
        if (mouseNow[b])
            mouseConsumed[b] = 1;
    }
    for (size_t b = 0; b < padNow.size(); ++b) {
        if (padNow[b])
            padConsumed[b] = 1;
    }
    dropUnread();
    scrollAcc = 0.0;
    scrollFrac = 0.0;
}

namespace {

// Keeps the entries whose flag is clear; nothing when the flags do not match
// (the owner wrote the queue itself).
template <typename T>
void dropFlagged(T& queue, std::vector<uint8_t>& flags)
{
    if (flags.size() != queue.size())
        return;
    size_t kept = 0;
    // Compacts in place; kept never passes i, so no unread entry is overwritten.
    for (size_t i = 0; i < queue.size(); ++i)
        if (!flags[i])
            queue[kept++] = queue[i];
    queue.resize(kept);
    flags.assign(kept, 0);
}

} // namespace

// Unlike consumeCurrentPresses, this leaves the keys readable as down. It only stops their further
// characters and edits until release, and removes queued repeats while keeping first presses.
void Input::markHeldKeysStale()
{
    for (size_t k = 0; k < keyNow.size(); ++k)
        if (keyNow[k] && !keyLetGo[k])
            keyStale[k] = 1;
    dropFlagged(text, textRepeated);
    dropFlagged(keyEdits, editRepeated);
    pressMarks.clear(); // their places moved
    markAwaitsChar = false;
}

void Input::dropUnread()
{
    text.clear();
    keyEdits.clear();
    textRepeated.clear();
    editRepeated.clear();
    pressMarks.clear();
    markAwaitsChar = false;
}

// Also forgets staleness, so a key still held may type again; settleAfterSlowFrame alone keeps
// both the stale flags and the queues.
void Input::recoverAfterStall()
{
    dropUnread();
    keyStale.fill(0);
    settleAfterSlowFrame();
}

void Input::settleAfterSlowFrame()
{
    mouseDelta = glm::vec2(0.0f);
    // A key or button that is still down reads as down again once its consumed flag is gone.
    keyConsumed.fill(0);
    mouseConsumed.fill(0);
    padConsumed.fill(0);
    scrollAcc = 0.0;
    scrollFrac = 0.0;
}

void Input::pulseKey(int code)
{
    // Takes effect in the next beginFrame, which empties the queue.
    pulseQueue.push_back(code);
}

bool Input::appendClipboardText(std::string& text, const char* clip, size_t maxLen)
{
    if (clip == nullptr || text.size() >= maxLen)
        return false;
    bool appended = false;
    // maxLen limits the whole text, not the added part: with 3 characters, a limit of 5 and
    // "a\tbc" on the clipboard, only "a " is added.
    for (const char* p = clip; *p != '\0' && text.size() < maxLen; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
        // Only printable ASCII passes, so the bytes of a multi-byte UTF-8 character are all
        // skipped.
        if (c < 32 || c > 126)
            continue;
        text += static_cast<char>(c);
        appended = true;
    }
    return appended;
}

glm::vec2 Input::filterStick(glm::vec2 v, float dz)
{
    return deadZone(v, dz);
}

glm::ivec2 Input::menuDirection(glm::vec2 v)
{
    const float ax = std::fabs(v.x);
    const float ay = std::fabs(v.y);
    if (std::max(ax, ay) < 0.55f)
        return glm::ivec2(0);
    // The larger axis wins and a tie goes to the vertical: (0.7, 0.2) gives (1, 0), and (0.6, 0.6)
    // gives (0, -1), which is up in menus.
    if (ax > ay)
        return glm::ivec2(v.x > 0.0f ? 1 : -1, 0);
    return glm::ivec2(0, v.y > 0.0f ? -1 : 1);
}

Input::PadStyle Input::styleForName(const std::string& name)
{
    const std::string n = lowered(name);
    // The lists are tried in order, so a name matching both gets Symbols; a name matching neither,
    // such as the fallback "Controller", gets Standard.
    if (containsAny(n, {"dualsense", "dualshock", "playstation", "ps3", "ps4", "ps5", "sony"}))
        return PadStyle::Symbols;
    if (containsAny(n, {"nintendo", "switch", "pro controller", "joy-con", "joycon"}))
        return PadStyle::Swapped;
    return PadStyle::Standard;
}

} // namespace tevak2
