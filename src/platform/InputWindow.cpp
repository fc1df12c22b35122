/*
 * Connects a GLFW window to an Input along two paths. Callbacks push clicks, scrolling,
 * characters, keys and cursor positions into the attached instance, while the functions stored in
 * its device let it ask GLFW for the current state. attachInput sets up both, and a later call for
 * another instance redirects the callbacks, since they share a single target pointer.
 */
#include "platform/InputWindow.h"

#include "input/Input.h"
#include "platform/Window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace tevak2 {

namespace {

// The instance the callbacks write into; null: they do nothing.
Input* gAttached = nullptr;

constexpr int kLastPadSlot = 15;

void onMouseButtonCb(GLFWwindow* w, int button, int action, int)
{
    // A click is where a player comes back to the window after another one closed.
    if (action == GLFW_PRESS)
        takeFocusUnderPointer(w);
    // Focus is handled before this check, so a click does that even with no input attached.
    if (gAttached == nullptr)
        return;
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(w, &x, &y);
    gAttached->onMouseButton(button, action, x, y);
}

void onCursorPosCb(GLFWwindow*, double x, double y)
{
    if (gAttached != nullptr)
        gAttached->reportedPos = glm::dvec2(x, y);
}

void onScrollCb(GLFWwindow*, double, double dy)
{
    if (gAttached != nullptr)
        gAttached->onScroll(dy);
}

void onCharCb(GLFWwindow*, unsigned codepoint)
{
    if (gAttached != nullptr)
        gAttached->onChar(codepoint);
}

void onKeyCb(GLFWwindow*, int key, int, int action, int mods)
{
    if (gAttached != nullptr)
        gAttached->onKey(key, action, mods);
}

bool usablePad(int slot)
{
    return glfwJoystickPresent(slot) && glfwJoystickIsGamepad(slot);
}

// Keeps the current pad while it is usable, otherwise takes the lowest usable slot, and writes the
// choice back through slot. With none found, slot is -1, the state call is skipped and reading
// stays as it was.
bool readPad(int32_t& slot, Input::PadReading& reading)
{
    if (slot < 0 || slot > kLastPadSlot || !usablePad(slot)) {
        slot = -1;
        for (int s = 0; s <= kLastPadSlot && slot < 0; ++s) {
            if (usablePad(s))
                slot = s;
        }
    }
    GLFWgamepadstate state;
    if (slot < 0 || !glfwGetGamepadState(slot, &state))
        return false;
    for (int i = 0; i < Input::kPadButtons; ++i)
        reading.buttons[static_cast<size_t>(i)] = state.buttons[i] == GLFW_PRESS;
    for (int a = 0; a < 6; ++a)
        reading.axes[static_cast<size_t>(a)] = state.axes[a];
    const char* name = glfwGetGamepadName(slot);
    reading.name = name != nullptr ? name : "";
    return true;
}

} // namespace

void attachInput(Input& input, GLFWwindow* w)
{
    auto device = std::make_unique<Input::Device>();
    device->time = [] { return glfwGetTime(); };
    // This and the other window functions hold the bare pointer, so the window must outlive their
    // use.
    device->keyDown = [w](int key) { return glfwGetKey(w, key) == GLFW_PRESS; };
    device->mouseDown = [w](int button) { return glfwGetMouseButton(w, button) == GLFW_PRESS; };
    device->cursorCaptured = [w] { return glfwGetInputMode(w, GLFW_CURSOR) == GLFW_CURSOR_DISABLED; };
    device->cursor = [w] {
        glm::dvec2 p(0.0);
        glfwGetCursorPos(w, &p.x, &p.y);
        return p;
    };
    device->moveCursor = [w](glm::dvec2 p) { glfwSetCursorPos(w, p.x, p.y); };
    device->windowSize = [w] {
        glm::ivec2 size(1);
        glfwGetWindowSize(w, &size.x, &size.y);
        return size;
    };
    device->readPad = readPad;
    Input* target = &input;
    device->detach = [target] {
        // The comparison keeps an instance that has been superseded from cutting off the one
        // attached after it.
        if (gAttached == target)
            gAttached = nullptr;
    };
    input.device = std::move(device);
    gAttached = &input;

    // GLFW treats a joystick as a gamepad when it has a mapping, so the entries added here affect
    // what usablePad accepts.
    glfwUpdateGamepadMappings(Input::extraPadMappings());
    input.lastTime = glfwGetTime();
    // Sticky mode holds a press until it has been polled, so a tap that ends between two polls
    // still reads as down once.
    glfwSetInputMode(w, GLFW_STICKY_KEYS, GLFW_TRUE);
    glfwSetInputMode(w, GLFW_STICKY_MOUSE_BUTTONS, GLFW_TRUE);
    glfwSetMouseButtonCallback(w, onMouseButtonCb);
    glfwSetScrollCallback(w, onScrollCb);
    glfwSetCursorPosCallback(w, onCursorPosCb);
    glfwSetCharCallback(w, onCharCb);
    glfwSetKeyCallback(w, onKeyCb);
}

} // namespace tevak2
