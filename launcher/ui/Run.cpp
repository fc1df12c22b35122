/*
 * Opens the launcher window through GLFW and OpenGL and runs its frame loop on the calling thread
 * until the window is told to close. run walks a table of back ends; runOpenGl sets up GLFW, the
 * GL context and ImGui in that order, then creates the Launcher and draws it. Between frames the
 * loop sleeps in waitForFrame, and the shared repaint state holds both the deadline that ends the
 * sleep and the hook that cuts it short.
 */
#include "ui/Run.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GL/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <cstdint>
#include <vector>

#include "invites/Invites.h"
#include "ui/Fonts.h"
#include "ui/Launcher.h"

namespace tevak2::launcher {

namespace {

struct WindowOptions {
    const char* title = "TEVAK 2 Launcher";
    int width = 920;
    int height = 584;
    int minWidth = 660;
    int minHeight = 465;
    const char* appId = "game.tevak2.launcher";
};

std::string gGlfwError;  // main thread only: the last error GLFW reported

void onGlfwError(int, const char* text) { gGlfwError = text ? text : "unknown window system error"; }

// GLFW allows this call from any thread; it makes a blocked glfwWaitEvents return.
void wakeWindow() { glfwPostEmptyEvent(); }

// Needs the GL context to be current on this thread, so it can run only between
// glfwMakeContextCurrent and the teardown.
std::optional<Texture> uploadTexture(std::string_view, int w, int h, const unsigned char* rgba) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    if (tex == 0) return std::nullopt;
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Texture{reinterpret_cast<void*>(static_cast<std::intptr_t>(tex)), w, h};
}

// Sleeps until an event arrives or the earliest requested frame is due.
void waitForFrame(RepaintState& repaint) {
    const std::int64_t deadline = repaint.deadline.load();
    const std::int64_t now = RepaintState::now();
    // Tested first, since kNever marks the absence of a request and must not be turned into a
    // waiting time.
    if (deadline == RepaintState::kNever) {
        glfwWaitEvents();
    } else if (deadline > now) {
        // Times are in nanoseconds and GLFW wants seconds: 16,000,000 becomes 0.016.
        glfwWaitEventsTimeout(static_cast<double>(deadline - now) * 1e-9);
    } else {
        glfwPollEvents();
    }
    // The request is spent whatever ended the wait, input included, so an animation has to ask
    // again for its next frame.
    repaint.deadline.store(RepaintState::kNever);
}

void drawFrame(GLFWwindow* w, Launcher& launcher, const FrameContext& frame) {
    // Both back ends start their frame before ImGui does, and widgets may be submitted only
    // between NewFrame and Render, which is where update runs.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    launcher.update(frame);
    ImGui::Render();
    int fbw = 0, fbh = 0;
    // The viewport is in pixels, which can differ from the window's size on a scaled display.
    glfwGetFramebufferSize(w, &fbw, &fbh);
    glViewport(0, 0, fbw, fbh);
    glClearColor(43 / 255.0f, 23 / 255.0f, 61 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(w);
}

// The OpenGL back end: a GLFW window, ImGui on top, frames on demand.
Status runOpenGl(const WindowOptions& opt, bool& created, Runtime runtime, std::optional<std::string> invite,
                 const RunHooks& hooks) {
    // An old message must not explain a new failure. The callback goes in before glfwInit so that
    // a failure there is captured too.
    gGlfwError.clear();
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) return makeError(gGlfwError.empty() ? "the window system is unavailable" : gGlfwError);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, opt.appId);
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "tevak2-launcher");
    GLFWwindow* w = glfwCreateWindow(opt.width, opt.height, opt.title, nullptr, nullptr);
    if (!w) {
        // The error is built before GLFW shuts down, and `created` is still false, so run may go
        // on to another back end.
        Error e = makeError(gGlfwError.empty() ? "the window could not be created" : gGlfwError);
        glfwTerminate();
        return e;
    }
    glfwSetWindowSizeLimits(w, opt.minWidth, opt.minHeight, GLFW_DONT_CARE, GLFW_DONT_CARE);
    glfwMakeContextCurrent(w);
    glfwSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Keeps ImGui from writing its settings file.
    ImGui::GetIO().IniFilename = nullptr;
    bakeFonts();
    ImGui_ImplGlfw_InitForOpenGL(w, true);
    // GLSL 1.50 belongs to OpenGL 3.2, the version asked for above; change them together.
    ImGui_ImplOpenGL3_Init("#version 150");

    const RepaintHandle repaint;
    // Set before the Launcher exists, so a worker it starts can already wake the loop.
    repaint.state()->wake.store(wakeWindow);
    {
        // From here run no longer tries another back end. The enclosing braces destroy the
        // Launcher while GLFW, ImGui and the GL context still exist.
        created = true;
        Launcher launcher = Launcher::create(CreationContext{uploadTexture, repaint}, std::move(runtime),
                                             std::move(invite));
        const FrameContext frame{repaint, [w] { glfwSetWindowShouldClose(w, GLFW_TRUE); }, [w](bool shown) {
                                     if (shown) glfwShowWindow(w);
                                     else glfwHideWindow(w);
                                 }};
        for (int n = 0; !glfwWindowShouldClose(w); ++n) {
            // The first frame goes at once; later ones wait for input or a repaint request.
            if (n > 0) waitForFrame(*repaint.state());
            // Two passes: immediate-mode widgets settle hover and layout on the second.
            drawFrame(w, launcher, frame);
            // Skipped when the first pass asked to close. Both passes count as one frame `n` for
            // the hook.
            if (!glfwWindowShouldClose(w)) drawFrame(w, launcher, frame);
            if (hooks.afterFrame) hooks.afterFrame(launcher, n);
        }
    }
    // A worker still running may ask for frames: it must no longer reach GLFW.
    repaint.state()->wake.store(nullptr);
    // Undone in reverse order: the ImGui back ends go while their context and the GL context are
    // alive, and GLFW goes last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(w);
    glfwTerminate();
    return success();
}

}  // namespace

Status run(Runtime runtime, std::optional<std::string> invite, const RunHooks& hooks) {
    tevak2_register_invite_receiver();
    const WindowOptions options;
    struct Backend {
        const char* name;
        Status (*open)(const WindowOptions&, bool&, Runtime, std::optional<std::string>, const RunHooks&);
    };
    // Tried from first to last.
    static constexpr Backend kBackends[] = {{"OpenGL", runOpenGl}};

    bool created = false;
    std::vector<std::string> failures;
    for (const Backend& b : kBackends) {
        // `runtime` and `invite` are passed as copies, so a later back end would still get them
        // whole.
        Status s = b.open(options, created, runtime, invite, hooks);
        if (s) return s;
        failures.push_back(std::string(b.name) + ": " + s.error().fullText());
        if (created) break;
    }
    std::string text =
        "No graphics backend could open the launcher window. Update your graphics driver and try again.";
    // Adds one line per failed back end, its name followed by its error.
    for (const std::string& f : failures) text += "\n" + f;
    return makeError(text);
}

}  // namespace tevak2::launcher
