#pragma once

// Feeds an Input from a window: its key, pointer, text and scroll events, and
// each frame's key, button, cursor and gamepad readings. Main thread only.

struct GLFWwindow;

namespace tevak2 {

struct Input;

// The window's events write into this Input from now on (one Input at a time);
// the Input stops reading the window when its device is reset or it goes.
void attachInput(Input& input, GLFWwindow* window);

} // namespace tevak2
