#pragma once

// The program's single GLFW window, with an OpenGL 4.1 core context or with no
// client API. Main thread only; callbacks run inside pollEvents.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GLFWwindow;

extern "C" void tevak2_set_dock_icon(const char* path);

namespace tevak2 {

class Window {
public:
    // Ends the program when GLFW or the window cannot be brought up.
    Window(int width, int height, const std::string& title, bool vsync, bool gl, bool visible);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool shouldClose() const;
    void setShouldClose(bool close);
    void pollEvents();
    void swapBuffers(); // OpenGL only
    void setVsync(bool on); // OpenGL only: the swap interval
    int refreshRate() const; // Hz of the monitor the window is on; 0 when unknown
    void setFullscreen(bool on);
    void setCursorCaptured(bool on);
    void setCursorHidden(bool on);
    void setIcon(const std::string& imagePath);
    void hide(); // a dedicated host runs without a visible window
    std::vector<std::string> consumeDroppedFiles();

    static constexpr size_t kMaxDroppedFiles = 16;

    GLFWwindow* handle = nullptr;
    int32_t width = 0; // points
    int32_t height = 0;
    int32_t fbWidth = 0; // pixels
    int32_t fbHeight = 0;
    bool gl = false;
    bool fullscreen = false;
    bool cursorCaptured = false;
    // Kept by the window's focus and iconify events, so the frame cap reads them
    // without asking the window system.
    bool focused = true;
    bool iconified = false;
    // Set by each focus-out event until the frame loop takes it, so a focus lost
    // and regained between two polls still counts.
    bool focusLost = false;
    int32_t savedX = 0;
    int32_t savedY = 0;
    int32_t savedWidth = 0;
    int32_t savedHeight = 0;
    std::vector<std::string> droppedFiles;
    std::string gpuName; // GL renderer string; empty without a GL context
};

// The system clipboard as a window sees it: its text, or nothing when it holds
// none; and replacing it. Main thread only, like the window.
std::optional<std::string> clipboardText(GLFWwindow* window);
void setClipboardText(GLFWwindow* window, const std::string& text);

// Asks for the keyboard focus when the window lacks it and is the topmost one
// under the pointer. Without a window manager nobody gives the focus back once
// another program's window (a small game's) has closed, and the window system
// holds the pointer only for a focused window.
void takeFocusUnderPointer(GLFWwindow* window);

} // namespace tevak2
