/*
 * Brings up GLFW and one window, then mirrors the window's state into public fields that other
 * code reads without asking the window system. The constructor stores its own address as the
 * window's user pointer; the event callbacks find the object through it and write sizes, focus,
 * iconify state and dropped paths. Those fields change as pollEvents runs, while setFullscreen
 * refreshes the framebuffer size itself. Calls that need an OpenGL context do nothing when the
 * window was made without one. The clipboard and focus helpers at the end work on a bare GLFW
 * handle.
 */
#include "platform/Window.h"

#include "util/Log.h"

#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <stb_image.h>

#include <cstdlib>

namespace tevak2 {

namespace {

void onGlfwError(int code, const char* description)
{
    logError("GLFW error %d: %s", code, description ? description : "");
}

// Null until the constructor has stored the pointer, which is why each callback tests the result
// before writing.
Window* owner(GLFWwindow* w)
{
    return static_cast<Window*>(glfwGetWindowUserPointer(w));
}

void onFramebufferSize(GLFWwindow* w, int width, int height)
{
    Window* self = owner(w);
    if (self == nullptr)
        return;
    self->fbWidth = width;
    self->fbHeight = height;
    // The GL viewport does not follow the framebuffer by itself. Without a context there is no GL
    // call to make, so only the sizes are kept.
    if (self->gl)
        glViewport(0, 0, width, height);
}

void onWindowSize(GLFWwindow* w, int width, int height)
{
    Window* self = owner(w);
    if (self == nullptr)
        return;
    self->width = width;
    self->height = height;
}

void onFocus(GLFWwindow* w, int focused)
{
    Window* self = owner(w);
    if (self == nullptr)
        return;
    self->focused = focused == GLFW_TRUE;
    if (!self->focused)
        self->focusLost = true;
}

void onIconify(GLFWwindow* w, int iconified)
{
    if (Window* self = owner(w))
        self->iconified = iconified == GLFW_TRUE;
}

// GLFW owns the path strings and keeps them only until the callback returns, so they are copied.
// The cap counts what is still waiting from earlier drops too: with 15 held and 3 more dropped,
// the first is kept and the other two are ignored.
void onDrop(GLFWwindow* w, int count, const char** paths)
{
    Window* self = owner(w);
    if (self == nullptr)
        return;
    for (int i = 0; i < count; ++i) {
        if (self->droppedFiles.size() >= Window::kMaxDroppedFiles)
            break;
        if (paths[i] != nullptr && paths[i][0] != '\0')
            self->droppedFiles.emplace_back(paths[i]);
    }
}

// glGetString returns null on an error, and building a std::string from null is undefined, so an
// empty string stands in.
const char* glString(GLenum name)
{
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

} // namespace

Window::Window(int w, int h, const std::string& title, bool vsync, bool withGl, bool visible) : gl(withGl)
{
    // Without a display there is nothing to draw on: one line and a plain exit,
    // not an abort and a core dump.
    glfwSetErrorCallback(nullptr);
    if (!glfwInit()) {
        const char* description = nullptr;
        // With no error callback set, the reason for the failure has to be fetched by hand. The
        // text belongs to GLFW.
        glfwGetError(&description);
        logError("platform: a display is needed to open a window (%s); run with a display or under xvfb-run",
                 description != nullptr ? description : "no display");
        std::exit(1);
    }
    glfwSetErrorCallback(onGlfwError);
    // Hints stay set from one window to the next, so they start from the defaults and must all be
    // in place before glfwCreateWindow.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    if (gl) {
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        // macOS gives a core profile above 3.2 only to a forward-compatible request.
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_SAMPLES, 0);
    } else {
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    }
    handle = glfwCreateWindow(w, h, title.c_str(), nullptr, nullptr);
    if (handle == nullptr) {
        glfwTerminate();
        logFatal("glfwCreateWindow failed");
        std::abort();
    }
    // The swap interval and the glGetString calls below act on the current context, so this comes
    // before them.
    if (gl)
        glfwMakeContextCurrent(handle);

    glfwSetWindowUserPointer(handle, this);
    glfwSetFramebufferSizeCallback(handle, onFramebufferSize);
    glfwSetWindowSizeCallback(handle, onWindowSize);
    glfwSetDropCallback(handle, onDrop);
    glfwSetWindowFocusCallback(handle, onFocus);
    glfwSetWindowIconifyCallback(handle, onIconify);
    // The callbacks report changes only, so the starting focus, iconify state and sizes are read
    // once here.
    focused = glfwGetWindowAttrib(handle, GLFW_FOCUSED) != 0;
    iconified = glfwGetWindowAttrib(handle, GLFW_ICONIFIED) != 0;
    glfwGetWindowSize(handle, &width, &height);
    glfwGetFramebufferSize(handle, &fbWidth, &fbHeight);

    if (gl) {
        glfwSwapInterval(vsync ? 1 : 0);
        logInfo("OpenGL %s", glString(GL_VERSION));
        gpuName = glString(GL_RENDERER);
        logInfo("Renderer %s", gpuName.c_str());
        logInfo("GLSL %s", glString(GL_SHADING_LANGUAGE_VERSION));
    }
    logInfo("Window %dx%d points, %dx%d pixels", width, height, fbWidth, fbHeight);
}

// glfwTerminate shuts down the whole library, not just this window, so no other GLFW use may
// outlive this object.
Window::~Window()
{
    if (handle != nullptr)
        glfwDestroyWindow(handle);
    glfwTerminate();
}

bool Window::shouldClose() const
{
    return glfwWindowShouldClose(handle) != 0;
}

void Window::setShouldClose(bool close)
{
    glfwSetWindowShouldClose(handle, close ? GLFW_TRUE : GLFW_FALSE);
}

void Window::pollEvents()
{
    glfwPollEvents();
}

void Window::swapBuffers()
{
    if (gl)
        glfwSwapBuffers(handle);
}

void Window::setVsync(bool on)
{
    if (gl)
        glfwSwapInterval(on ? 1 : 0);
}

// A windowed window has no monitor of its own in GLFW, so the one that holds its centre is taken.
// A window at x 1800, 400 wide, has its centre at 2000 and so belongs to a monitor that spans 1920
// to 3839. A centre that lies on no monitor falls back to the primary one.
int Window::refreshRate() const
{
    GLFWmonitor* monitor = glfwGetWindowMonitor(handle);
    if (monitor == nullptr) {
        int wx = 0, wy = 0, ww = 0, wh = 0;
        glfwGetWindowPos(handle, &wx, &wy);
        glfwGetWindowSize(handle, &ww, &wh);
        int cx = wx + ww / 2;
        int cy = wy + wh / 2;
        int count = 0;
        GLFWmonitor** monitors = glfwGetMonitors(&count);
        for (int i = 0; monitors != nullptr && i < count; ++i) {
            const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
            if (mode == nullptr)
                continue;
            int mx = 0, my = 0;
            glfwGetMonitorPos(monitors[i], &mx, &my);
            if (cx >= mx && cx < mx + mode->width && cy >= my && cy < my + mode->height) {
                monitor = monitors[i];
                break;
            }
        }
        if (monitor == nullptr)
            monitor = glfwGetPrimaryMonitor();
        if (monitor == nullptr)
            return 0;
    }
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    return mode ? mode->refreshRate : 0;
}

void Window::setFullscreen(bool on)
{
    // Also guards the saved placement: a second switch to fullscreen would otherwise overwrite it
    // with the fullscreen size, and the way back would be lost.
    if (on == fullscreen)
        return;
    if (on) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (mode == nullptr)
            return; // nowhere to go fullscreen; stay windowed
        glfwGetWindowPos(handle, &savedX, &savedY);
        glfwGetWindowSize(handle, &savedWidth, &savedHeight);
        glfwSetWindowMonitor(handle, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(handle, nullptr, savedX, savedY, savedWidth, savedHeight, 0);
    }
    fullscreen = on;
    // Read at once, so the pixel size is right before the next poll delivers its event.
    glfwGetFramebufferSize(handle, &fbWidth, &fbHeight);
}

void Window::setCursorCaptured(bool on)
{
    cursorCaptured = on;
    if (on)
        takeFocusUnderPointer(handle);
    glfwSetInputMode(handle, GLFW_CURSOR, on ? GLFW_CURSOR_DISABLED : GLFW_CURSOR_NORMAL);
    // GLFW applies raw motion only while the cursor is disabled, so it need not be turned off when
    // the capture ends.
    if (on && glfwRawMouseMotionSupported())
        glfwSetInputMode(handle, GLFW_RAW_MOUSE_MOTION, GLFW_TRUE);
}

void Window::setCursorHidden(bool on)
{
    // The hidden and the captured cursor are values of one GLFW mode, so setting either ends the
    // other.
    cursorCaptured = false;
    glfwSetInputMode(handle, GLFW_CURSOR, on ? GLFW_CURSOR_HIDDEN : GLFW_CURSOR_NORMAL);
}

void Window::setIcon(const std::string& imagePath)
{
#if !defined(__APPLE__)
    // Without a dock the icon belongs to the window itself.
    int w = 0, h = 0, channels = 0;
    // Four channels are forced because GLFWimage takes 8-bit RGBA. GLFW copies the pixels, so they
    // can be freed right after. An image that fails to load leaves the icon as it was.
    unsigned char* pixels = stbi_load(imagePath.c_str(), &w, &h, &channels, 4);
    if (pixels != nullptr) {
        GLFWimage image{w, h, pixels};
        glfwSetWindowIcon(handle, 1, &image);
        stbi_image_free(pixels);
    }
#endif
    tevak2_set_dock_icon(imagePath.c_str());
}

void Window::hide()
{
    glfwHideWindow(handle);
}

std::vector<std::string> Window::consumeDroppedFiles()
{
    // The swap hands over the list and leaves an empty one, which makes room for a full 16 paths
    // again.
    std::vector<std::string> out;
    out.swap(droppedFiles);
    return out;
}

std::optional<std::string> clipboardText(GLFWwindow* window)
{
    // Null when the clipboard is empty or holds no text. The string is GLFW's and lasts only until
    // the next clipboard call, hence the copy.
    const char* s = glfwGetClipboardString(window);
    if (s == nullptr)
        return std::nullopt;
    return std::string(s);
}

void setClipboardText(GLFWwindow* window, const std::string& text)
{
    glfwSetClipboardString(window, text.c_str());
}

void takeFocusUnderPointer(GLFWwindow* window)
{
    if (glfwGetWindowAttrib(window, GLFW_FOCUSED) == 0 && glfwGetWindowAttrib(window, GLFW_HOVERED) != 0)
        glfwFocusWindow(window);
}

} // namespace tevak2

#if !defined(__APPLE__)
// Only a system with a dock has an application icon apart from the window's.
extern "C" void tevak2_set_dock_icon(const char* path)
{
    (void)path;
}
#endif
