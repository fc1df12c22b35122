/*
 * Finishes a pass: it draws the menu pointer, brings the system cursor into line, counts the
 * frame, closes a run of counted frames, presents, and then sleeps off the rest of the frame's
 * time. The order matters, because the pointer and the final screenshot both need the frame before
 * the device ends it. The limiter keeps its place between passes in s.frame.nextFrameDeadline.
 */
#include "session/run/Present.h"

#include "render/Screenshots.h"
#include "session/Session.h"
#include "ui/InventoryScreen.h"
#include "ui/MenuKit.h"
#include "util/FrameProfiler.h"
#include "util/PassClock.h"
#include "util/Log.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <chrono>
#include <thread>

namespace tevak2 {

namespace {

void drawPointer(Session& s)
{
    const int32_t state = s.frame.gameState;
    if (state == GameState::Title || state == GameState::Playing || state == GameState::Loading)
        return;
    if (s.inventoryScreen && s.inventoryScreen->isOpen())
        return; // the screen draws its own pointer
    s.device->beginPass({}, false, false, glm::vec4(0.0f));
    // The HUD works in framebuffer pixels here, and both skins centre their shapes on the pointer:
    // at (100, 50) the outer shape covers 92 to 108 across and 42 to 58 down.
    s.hud.begin(s.window->fbWidth, s.window->fbHeight, 0, 0);
    const glm::vec2 p = s.frame.pointer;
    if (menukit::skin() == menukit::Skin::Tonal3) {
        // A corner radius of half the side turns each square into a disc.
        s.hud.roundedRect(p.x - 8.0f, p.y - 8.0f, 16.0f, 16.0f, 8.0f, menukit::mdColor(menukit::MaterialRole::Primary));
        s.hud.roundedRect(p.x - 4.0f, p.y - 4.0f, 8.0f, 8.0f, 4.0f, menukit::mdColor(menukit::MaterialRole::OnPrimary));
    } else {
        s.hud.rect(p.x - 8.0f, p.y - 8.0f, 16.0f, 16.0f, glm::vec4(0.42f, 0.72f, 1.0f, 0.16f));
        s.hud.rect(p.x - 4.0f, p.y - 4.0f, 8.0f, 8.0f, glm::vec4(0.94f, 0.98f, 1.0f, 0.92f));
        const glm::vec4 cross(0.98f, 1.0f, 1.0f, 0.82f);
        s.hud.rect(p.x - 1.0f, p.y - 7.0f, 2.0f, 14.0f, cross);
        s.hud.rect(p.x - 7.0f, p.y - 1.0f, 14.0f, 2.0f, cross);
    }
    s.device->endPass(s.device->currentEncoder());
}

// Releasing the pointer shows the system cursor; over a drawn pointer it goes
// hidden again, so a pause or death menu shows one pointer, not two.
void syncSystemCursor(Session& s)
{
    // GLFW keeps a single cursor mode per window, so hiding a captured cursor would end the
    // capture; a captured cursor is left alone.
    if (!s.world.interactiveRun || !s.window || !s.window->handle || s.window->cursorCaptured)
        return;
    const bool inventoryOpen = s.inventoryScreen && s.inventoryScreen->isOpen();
    const bool hide = systemCursorHidden(s.frame.gameState, inventoryOpen);
    // Compared with the mode GLFW reports, not with a remembered flag, so the window is called
    // only when the mode has to change.
    if (hide != (glfwGetInputMode(s.window->handle, GLFW_CURSOR) == GLFW_CURSOR_HIDDEN))
        s.window->setCursorHidden(hide);
}

// Reports come before the image. A benchmark run writes no image, and a failed write sets exit
// status 1 but still closes the window.
void endOfRun(Session& s)
{
    if (s.staging.runEndReports)
        s.staging.runEndReports(s);
    if (!s.world.args.screenshot.empty() && s.world.args.benchFrames < 1) {
        if (s.world.args.tornado)
            logInfo("tornado visual QA: %zu particles, funnel=%s", s.particles.particles.size(),
                    s.particles.funnels.empty() ? "inactive" : "active");
        if (!writeScreenshot(*s.device, s.world.args.screenshot, s.window->fbWidth, s.window->fbHeight)) {
            logError("main: could not write the screenshot %s", s.world.args.screenshot.c_str());
            s.frame.exitStatus = 1;
        }
    }
    s.window->setShouldClose(true);
}

bool inBackground(const Session& s)
{
    return !s.window->focused || s.window->iconified;
}

void frameCap(Session& s)
{
    const FrameCap cap = frameCapOf(s.settings, inBackground(s), s.world.args.benchFrames, s.world.args.captureRun(),
                                    s.world.args.pacing);
    // Past this point the cap is at least 1, so the division below cannot be by zero.
    if (!cap.limiter)
        return;
    const double wait = frameCapSleep(s.world.clock(), 1.0 / cap.cap, s.frame.nextFrameDeadline);
    if (wait > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

} // namespace

FrameCap frameCapOf(const Settings& settings, bool background, int benchFrames, bool capture, int pacing)
{
    FrameCap c;
    c.cap = settings.effectiveFpsCap(background);
    // With vsync on, the limiter steps in only for the background or stream mode: a cap of 60 in a
    // focused window with vsync leaves it off. Benchmark, capture and pacing runs are not held
    // back at all.
    c.limiter = c.cap >= 1 && (background || settings.discordStreamMode || !settings.vsync) && benchFrames < 1 &&
                !capture && pacing < 1;
    return c;
}

double frameCapSleep(double now, double interval, double& deadline)
{
    // With an interval of 0.02 and a deadline of 10.02, a call at 10.005 sleeps 0.015 and moves
    // the deadline to 10.04. A call at 10.03 is late: it sleeps nothing and restarts at 10.05. The
    // upper bound matters when the cap rises, since a deadline left by a slow cap would otherwise
    // cause one long sleep.
    if (deadline <= now || deadline > now + 2.0 * interval) {
        deadline = now + interval;
        return 0.0;
    }
    const double wait = deadline - now;
    // Stepped from the old deadline and not from now, so a sleep that overruns does not slow the
    // following frames.
    deadline += interval;
    return wait;
}

bool systemCursorHidden(int32_t gameState, bool inventoryOpen)
{
    return gameState != GameState::Playing || inventoryOpen;
}

void presentFrame(Session& s)
{
    drawPointer(s);
    syncSystemCursor(s);
    ++s.frame.frameCounter;
    // Tested for equality after the increment, so a run of 3 frames ends on the third pass, and a
    // count of 0 sets no end.
    if (s.world.args.frames >= 1 && s.frame.frameCounter == s.world.args.frames)
        endOfRun(s);
    PassClock::get().enter(PassClock::Present);
    {
        // The zone closes with the braces, so the limiter's sleep is not counted as present time.
        ProfScope zone(FrameProfiler::Present);
        s.device->endFrame();
        s.window->swapBuffers();
    }
    frameCap(s);
}

} // namespace tevak2
